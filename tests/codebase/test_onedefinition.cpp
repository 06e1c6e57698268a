// A class or struct is defined once in each namespace. Two definitions of one name (say two
// `PrintLine`s of different shapes in two domains) link without a word, and then one domain's
// vector code runs over the other's layout and tramples the heap.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "sourcetree.h"

namespace vt::test {
namespace {

TEST(OneDefinition, NoClassIsDefinedTwiceInOneNamespace) {
    // Where each named namespace's class or struct is defined (a file's own header and source
    // count as one place).
    std::map<std::string, std::set<std::string>> places;
    const std::regex open(R"(^namespace\s*([\w:]*)\s*\{)");
    const std::regex close(R"(^\}\s*//\s*namespace)");
    const std::regex type(R"(^(?:struct|class)\s+(\w+)\b[^;]*$)");
    for (const auto& f : codeFiles(sourceRoot())) {
        const std::string code = withoutComments(readFile(f));
        std::vector<std::string> spaces;
        std::istringstream lines(code);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_search(line, m, open)) {
                spaces.push_back(m[1]);
            } else if (std::regex_search(line, close)) {
                if (!spaces.empty()) spaces.pop_back();
            } else if (std::regex_search(line, m, type) && !spaces.empty() &&
                       std::find(spaces.begin(), spaces.end(), "") == spaces.end()) {
                std::string space;
                for (const std::string& s : spaces) space += (space.empty() ? "" : "::") + s;
                auto place = std::filesystem::relative(f, sourceRoot());
                places[space + "::" + std::string(m[1])].insert(place.replace_extension().generic_string());
            }
        }
    }
    EXPECT_GT(places.size(), 100u) << "the scan found no classes";
    for (const auto& [name, where] : places) {
        std::string files;
        for (const std::string& w : where) files += " " + w;
        EXPECT_EQ(where.size(), 1u) << name << " is defined in" << files;
    }
}

}  // namespace
}  // namespace vt::test
