// Rights on every action and command, over the whole code: every function of the domains that
// takes a race access, itself or inside a struct it takes, is read from the code, and its body
// must check the access or hand it on to a function that checks it in turn (a helper that ignores
// it covers nothing), so a new action is covered without a change here. The actions and commands
// are tried, as three users and on rows they may not act on, by each domain's rights file
// (tests/<domain>/test_rights_<domain>.cpp, on support/rights.h); here every listed command's
// domain is held to having one that walks its commands.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "codebase/sourcetree.h"
#include "core/command.h"
#include "support/rights.h"

namespace vt::test {
namespace {

TEST(Rights, EveryActionTakingAnAccessChecksItOrHandsItOn) {
    const std::vector<Action> actions = actionsTakingAnAccess();
    std::set<std::string> listed;
    int throughStructs = 0;
    for (const Action& a : actions) {
        listed.insert(a.name);
        if (!a.member.empty()) ++throughStructs;
        EXPECT_TRUE(a.checks) << a.name << " (" << a.file << ":" << a.line << ") takes an access in '" << a.carrier
                              << "' but neither checks it nor hands it on";
    }
    // The scan still finds the actions: with the listed commands they are the program's writers,
    // and an action made a command leaves this list for that one.
    EXPECT_GE(listed.size() + commandList().size(), 150u);
    EXPECT_GE(throughStructs, 4);
}

// Every command the code defines is in the list (an unlisted one is refused at run by its name).
TEST(CommandList, HoldsEveryCommandTheCodeDefinesOnce) {
    std::set<std::string> listed;
    for (const CommandEntry& e : commandList()) EXPECT_TRUE(listed.insert(e.name).second) << e.name << " is listed twice";
    const std::regex defined(R"re(static\s+constexpr\s+const\s+char\s*\*\s*command\s*=\s*"([^"]+)")re");
    int found = 0;
    for (const auto& f : codeFiles(sourceRoot())) {
        const std::string code = readFile(f);
        for (std::sregex_iterator m(code.begin(), code.end(), defined), end; m != end; ++m, ++found)
            EXPECT_TRUE(listed.count((*m)[1])) << (*m)[1] << " (" << f.filename().string() << ") is not in the command list";
    }
    EXPECT_EQ(found, static_cast<int>(listed.size())) << "a listed command that no code defines";
}

// Each domain's program walks the listed commands of its domain and fails one without a sample;
// a domain whose tests hold no rights file walking its commands would leave them untried, so
// every listed command's domain must have one.
TEST(CommandList, EveryListedCommandIsWalkedByItsDomainsRightsFile) {
    const std::filesystem::path tests = sourceRoot().parent_path() / "tests";
    std::set<std::string> domains;
    for (const CommandEntry& e : commandList()) {
        const std::string name = e.name;
        const auto dot = name.find('.');
        ASSERT_NE(dot, std::string::npos) << name << " names no domain";
        domains.insert(name.substr(0, dot));
    }
    for (const std::string& d : domains) {
        const std::filesystem::path file = tests / d / ("test_rights_" + d + ".cpp");
        const std::string code = withoutComments(readFile(file));
        EXPECT_NE(code.find("walkCommands(\"" + d + "\""), std::string::npos)
            << "the listed commands of " << d << " are walked by no rights file (" << file.string() << ")";
    }
}

// A player's command acts for the race of its subject rows: the runner refuses one whose rows
// name no race, to every user, unless its list entry says why it may go without: the game's combat
// log, which the battle window writes before a side is chosen. A command given that leave (a
// transfer from no race, a design stored for none) fails here until it is named with its reason.
TEST(CommandList, EveryPlayersCommandNeedsARaceUnlessNamedHere) {
    const std::set<std::string> withoutRace = {"combat.writeCombatLog"};
    int players = 0;
    for (const CommandEntry& e : commandList()) {
        if (e.right != Right::Player) {
            EXPECT_FALSE(needsRace(e.name)) << e.name << " is the referee's, and his commands may name no race";
            continue;
        }
        ++players;
        EXPECT_EQ(needsRace(e.name), !withoutRace.count(e.name))
            << e.name << (needsRace(e.name) ? " needs a race, though named here" : " goes without a race, and is not named here");
    }
    // The player's commands the no-race rule holds most plainly to.
    for (const char* name : {"economy.makeTransfer", "autodesign.storeShipDesign", "fleets.newFleet"}) EXPECT_TRUE(needsRace(name)) << name;
    EXPECT_GE(players, 100);
}

}  // namespace
}  // namespace vt::test
