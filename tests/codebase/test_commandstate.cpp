// Commands read no process-wide state: what a command needs is a field, filled by its window. Its
// race(), check() and apply() (and the questions it hands its window) never read the log-on or the
// windows' flags, never ask for a password, never show anything. Nor does any code of the domains
// ask for a race's password: the windows ask and hand the access on. The commands are read from
// the code, so a new one is covered without a change here.
#include <gtest/gtest.h>

#include <cctype>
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

// No command, month step or rule reaches a window: a refresh called inside the action's
// transaction shows rows not yet committed (or rolled back after). The windows show what changed
// from the change notice, after the commit. The services that reach an open window are read from
// their installers (a lambda of src/<domain>/ui that looks a window up), so a new one is covered.
TEST(CommandState, NoCodeBesideTheWindowsReachesAWindow) {
    // The name that follows `at` in the code, spaces and a dot skipped: "displayRaceEconomics" of
    // "services().displayRaceEconomics".
    const auto nameAfter = [](const std::string& code, std::size_t at, bool dot) {
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
        if (dot) {
            if (at >= code.size() || code[at] != '.') return std::string();
            ++at;
            while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
        }
        std::size_t end = at;
        while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
        return code.substr(at, end - at);
    };
    const auto word = [](const std::string& code, std::size_t at) {
        return at == 0 || !(std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_');
    };
    const std::regex looksUp(R"re(\b(findForm|openBattleWindow|openWindow)\s*\(|::loaded\s*\(\s*\))re");
    std::set<std::string> reaching;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (!inUi(file)) continue;
        const std::string code = withoutComments(readFile(file), true);
        // An installer: "s.name = [...] { ... }".
        for (std::size_t at = code.find("s."); at != std::string::npos; at = code.find("s.", at + 2)) {
            if (!word(code, at)) continue;
            const std::string name = nameAfter(code, at + 2, false);
            std::size_t next = at + 2 + name.size();
            while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next]))) ++next;
            if (name.empty() || next >= code.size() || code[next] != '=' || code.compare(next, 2, "==") == 0) continue;
            const std::size_t lambda = code.find_first_not_of(" \t\n", next + 1);
            if (lambda == std::string::npos || code[lambda] != '[') continue;
            const std::size_t open = code.find('{', lambda);
            if (open == std::string::npos) continue;
            if (std::regex_search(code.substr(open, closingBrace(code, open) - open), looksUp)) reaching.insert(name);
        }
    }
    // The refreshes the month and the freight network's commands once called from inside.
    for (const char* named : {"displayRaceEconomics", "refreshPopulations", "centreMap", "followSystemItems", "battleMapOpen"})
        EXPECT_TRUE(reaching.count(named)) << named << " is not read as a service that reaches a window";
    std::string report;
    int files = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        // The flags and the registry themselves.
        if (inUi(file) || rel.rfind("core/state.", 0) == 0 || rel.rfind("core/services.", 0) == 0) continue;
        ++files;
        const std::string code = withoutComments(readFile(file), true);
        const auto note = [&](std::size_t at, const std::string& what) {
            report += "  " + rel + ":" + std::to_string(lineOf(code, at)) + " " + what + "\n";
        };
        for (std::size_t at = code.find("windowFlags"); at != std::string::npos; at = code.find("windowFlags", at + 1))
            if (word(code, at) && code.find_first_not_of(" \t\n", at + 11) != std::string::npos &&
                code[code.find_first_not_of(" \t\n", at + 11)] == '(')
                note(at, "windowFlags()");
        for (std::size_t at = code.find("services"); at != std::string::npos; at = code.find("services", at + 1)) {
            if (!word(code, at)) continue;
            const std::size_t call = code.find_first_not_of(" \t\n", at + 8);
            if (call == std::string::npos || code.compare(call, 1, "(") != 0) continue;
            const std::size_t close = code.find_first_not_of(" \t\n", call + 1);
            if (close == std::string::npos || code[close] != ')') continue;
            const std::string name = nameAfter(code, close + 1, true);
            if (reaching.count(name)) note(at, "services()." + name);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(report.empty()) << "code beside the windows reaching a window:\n" << report;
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
