// Commands read no process-wide state: what a command needs is a field, filled by its window. Its
// race(), check() and apply() (and the questions it hands its window) never read the log-on or the
// windows' flags, never ask for a password, never show anything. Nor does any code of the domains
// ask for a race's password: the windows ask and hand the access on. The commands are read from
// the code, so a new one is covered without a change here.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

const std::regex& processState() {
    static const std::regex r(
        R"re(\b(logon|loggedOnRace|loggedOnRaceTitle|spaceMasterMode|windowValues|windowFlags|askRaceAccess|askSpaceMasterAccess|currentAccess|dialogs|openWindow|SetMDICaption)\s*\()re");
    return r;
}

// The position just past the brace that closes the one at `open`.
std::size_t closingBrace(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        else if (code[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

bool inUi(const std::filesystem::path& file) {
    const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
    return rel.find("/ui/") != std::string::npos;
}

TEST(CommandState, CommandsReadNoLogOnAndAskNothing) {
    // The command types: a struct naming its entry in the command list.
    const std::regex head(R"re(\bstruct\s+(\w+)\s*\{\s*static\s+constexpr\s+const\s+char\s*\*\s*command\s*=)re");
    std::map<std::string, std::string> commands;  // name -> header
    std::string report;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.extension() != ".h" || inUi(file)) continue;
        const std::string code = withoutComments(readFile(file), true);
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
            commands[(*m)[1]] = rel;
            // Members defined in the struct itself.
            const std::size_t open = code.find('{', static_cast<std::size_t>(m->position(0)));
            const std::string body = code.substr(open, closingBrace(code, open) - open);
            std::smatch s;
            if (std::regex_search(body, s, processState()))
                report += "  " + rel + ": " + (*m)[1].str() + " reads " + s[1].str() + "()\n";
        }
    }
    ASSERT_GT(commands.size(), 100u);
    // Their members defined out of the struct.
    const std::regex member(R"re(\b(\w+)::(race|check|apply|questions|question)\s*\(\s*(?:RaceId\s+\w+\s*)?\)\s*(?:const\s*)?\{)re");
    std::set<std::string> defined;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.extension() != ".cpp" || inUi(file)) continue;
        const std::string code = withoutComments(readFile(file), true);
        for (std::sregex_iterator m(code.begin(), code.end(), member), end; m != end; ++m) {
            if (!commands.count((*m)[1])) continue;
            defined.insert((*m)[1]);
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::string body = code.substr(open, closingBrace(code, open) - open);
            std::smatch s;
            if (std::regex_search(body, s, processState()))
                report += "  " + file.lexically_relative(sourceRoot()).generic_string() + ":" +
                          std::to_string(lineOf(code, static_cast<std::size_t>(m->position(0)))) + " " + (*m)[1].str() +
                          "::" + (*m)[2].str() + " reads " + s[1].str() + "()\n";
        }
    }
    EXPECT_GT(defined.size(), 100u);
    EXPECT_TRUE(report.empty()) << "commands reading process-wide state:\n" << report;
}

// A command's race is read from the rows it declares, inside the transaction, by run itself: no
// command has a race() of its own that could hand back a field the window filled, and every
// command declares its rows (core/declared.h), so run decides the right from them.
TEST(CommandState, EveryCommandDeclaresItsRowsAndReadsNoRaceOfItsOwn) {
    const std::regex head(R"re(\bstruct\s+(\w+)\s*\{\s*static\s+constexpr\s+const\s+char\s*\*\s*command\s*=)re");
    const std::regex ownRace(R"re(\bRaceId\s+race\s*\(\s*\)\s*const\b)re");
    const std::regex declares(R"re(\bNamedRows\s+rows\s*\(\s*\)\s*const\b)re");
    std::string report;
    int commands = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.extension() != ".h" || inUi(file)) continue;
        const std::string code = withoutComments(readFile(file), true);
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            ++commands;
            const std::size_t open = code.find('{', static_cast<std::size_t>(m->position(0)));
            const std::string body = code.substr(open, closingBrace(code, open) - open);
            if (std::regex_search(body, ownRace)) report += "  " + rel + ": " + (*m)[1].str() + " has a race() of its own\n";
            if (!std::regex_search(body, declares)) report += "  " + rel + ": " + (*m)[1].str() + " declares no rows\n";
        }
    }
    EXPECT_GT(commands, 280);
    EXPECT_TRUE(report.empty()) << "commands whose race is not read from declared rows:\n" << report;
}

TEST(CommandState, TheDomainsAskNoPassword) {
    const std::regex ask(R"re(\b(askRaceAccess|askSpaceMasterAccess)\s*\()re");
    std::string report;
    int files = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        if (inUi(file) || rel.rfind("core/", 0) == 0 || rel.rfind("app/", 0) == 0) continue;
        ++files;
        const std::string code = withoutComments(readFile(file), true);
        std::smatch m;
        if (std::regex_search(code, m, ask))
            report += "  " + rel + ":" + std::to_string(lineOf(code, static_cast<std::size_t>(m.position()))) + " " + m[1].str() + "\n";
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(report.empty()) << "domain code asking for a password (the window asks):\n" << report;
}

}  // namespace
