// Windows are named only through the one table of window ids, and every form is in it.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "codebase/sourcetree.h"
#include "core/windowids.h"

using namespace vt::test;

namespace {

std::set<std::string> tableIds() { return {std::begin(vt::win::all), std::end(vt::win::all)}; }

TEST(WindowIds, CodeNamesWindowsOnlyThroughTheTable) {
    const std::regex literal(R"re("(frm[A-Za-z0-9]*|MDI)")re");
    std::vector<std::string> found;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.filename() == "windowids.h") continue;
        const std::string code = withoutComments(readFile(file));
        for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
            found.push_back(file.lexically_relative(sourceRoot()).string() + ":" +
                            std::to_string(lineOf(code, static_cast<std::size_t>(m->position()))) + " " + m->str());
    }
    EXPECT_TRUE(found.empty()) << "window names written out instead of taken from core/windowids.h:\n"
                               << [&] {
                                      std::string s;
                                      for (const auto& f : found) s += "  " + f + "\n";
                                      return s;
                                  }();
}

TEST(WindowIds, EveryFormIsInTheTableOnce) {
    const auto ids = tableIds();
    EXPECT_EQ(ids.size(), std::size(vt::win::all));
    const std::regex formClass("<class>([A-Za-z0-9_]+)</class>");
    int forms = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sourceRoot())) {
        if (e.path().extension() != ".ui") continue;
        const std::string ui = readFile(e.path());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(ui, m, formClass)) << e.path();
        ++forms;
        EXPECT_TRUE(ids.count(m[1].str())) << e.path() << ": form " << m[1].str() << " is not in the window table";
    }
    EXPECT_GT(forms, 0);
}

}  // namespace
