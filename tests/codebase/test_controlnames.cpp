// Domain code names the fields of a form by what they mean; only a window knows its controls.
// The one place a control-like name stays in domain code is the name of a procedure, which titles
// the error box ("Error in cmdSave_Click"): an argument of a function whose parameter is called
// `procedure`, or what is assigned to a `procedure`.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

const std::regex& controlName() {
    static const std::regex r(R"re("(cbo|txt|cmd|grd|lst|chk|opt|lbl|fra|sld|tab)[A-Z]\w*)re");
    return r;
}

// The functions that take a procedure's name, from their declarations.
std::set<std::string> procedureTakers(const std::string& code) {
    static const std::regex decl(
        R"re(\b(\w+)\s*\([^;{()]*\b(?:const\s+char\s*\*|const\s+std::string\s*&|std::string)\s*procedure\s*[,)=])re");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), decl); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

// "line: literal" for each control name outside a procedure's name.
std::vector<std::string> strays(const std::string& code, const std::set<std::string>& takers) {
    std::vector<std::string> out;
    std::string names;
    for (const std::string& f : takers) names += (names.empty() ? "" : "|") + f;
    const std::regex call("\\b(" + names + ")\\s*\\(");
    std::size_t start = 0;
    int line = 1;
    while (start <= code.size()) {
        const std::size_t end = std::min(code.find('\n', start), code.size());
        const std::string text = code.substr(start, end - start);
        std::smatch m;
        if (text.find('"') != std::string::npos && std::regex_search(text, m, controlName()) &&
            text.find("procedure =") == std::string::npos && !std::regex_search(text, call))
            out.push_back(std::to_string(line) + ": " + m.str());
        start = end + 1;
        ++line;
    }
    return out;
}

std::vector<std::filesystem::path> domainFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& file : codeFiles(sourceRoot()))
        if (file.parent_path().filename() != "ui" && file.parent_path() != sourceRoot() / "app") out.push_back(file);
    return out;
}

TEST(ControlNames, DomainCodeNamesNoControlButAProceduresTitle) {
    std::set<std::string> takers;
    const auto files = domainFiles();
    for (const auto& file : files) takers.merge(procedureTakers(withoutComments(readFile(file))));
    ASSERT_TRUE(takers.count("runAction") && takers.count("trap") && takers.count("rethrowIn"));
    ASSERT_GT(files.size(), 100u);
    std::string report;
    for (const auto& file : files)
        for (const std::string& s : strays(withoutComments(readFile(file)), takers))
            report += "  " + file.lexically_relative(sourceRoot()).string() + ":" + s + "\n";
    EXPECT_TRUE(report.empty()) << "control names in domain code (name the field by its meaning):\n" << report;
}

// The rule finds a refusal or a table naming a control, and lets a procedure's title pass.
TEST(ControlNames, TheRuleTellsATitleFromAControl) {
    const std::string code = withoutComments(R"(
bool runAction(const std::string& procedure, const std::function<void()>& body);
void check() {
    runAction("cmdSave_Click", [&] { save(); });
    run.procedure = "cmdPrint";
    if (ships == 0) return refuse("Please enter number of ships firing", "txtNumShips");
    // a comment may say "cboRace"
    static const Row rows[] = {{"cmdClose", Enabled}};
    log("tabulated", "optimal", "txt");
}
)");
    const auto takers = procedureTakers(code);
    EXPECT_EQ(takers, std::set<std::string>{"runAction"});
    EXPECT_EQ(strays(code, takers), (std::vector<std::string>{"6: \"txtNumShips", "8: \"cmdClose"}));
}

}  // namespace
