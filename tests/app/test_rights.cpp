// Rights on every action and command, over the whole code: every function of the domains that
// takes a race access, itself or inside a struct it takes, is read from the code, and its body
// must check the access or hand it on to a function that checks it in turn (a helper that ignores
// it covers nothing), so a new action is covered without a change here. The actions and commands
// are tried, as three users and on rows they may not act on, by each domain's rights file
// (tests/<domain>/test_rights_<domain>.cpp, on support/rights.h); here every listed command's
// domain is held to having one that walks its commands.
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "codebase/sourcetree.h"
#include "core/command.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "fleets/fleetchoices.h"
#include "fleets/organise.h"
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
// name no race, to every user, unless its list entry says why it may go without; none does now
// (a player's combat log is his race's). A command given that leave (a transfer from no race, a
// design stored for none) fails here until it is named with its reason.
TEST(CommandList, EveryPlayersCommandNeedsARaceUnlessNamedHere) {
    const std::set<std::string> withoutRace = {};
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
    for (const char* name : {"economy.makeTransfer", "autodesign.storeShipDesign", "fleets.newFleet", "combat.writeCombatLog"}) EXPECT_TRUE(needsRace(name)) << name;
    EXPECT_GE(players, 100);
}


// What a command may do to a second race's rows, named here for each command the list marks, so a
// mark added or dropped in the list fails: a command on two races' rows needs each race's right,
// one that writes another race's rows needs its subject race's alone; every other is of one race.
TEST(CommandList, TheCommandsOnTwoRacesAreNamedHere) {
    const std::set<std::string> each = {"ordnance.transferCraft", "ordnance.transferAmmo", "designs.raceCopyDesign"};
    const std::set<std::string> writes = {
        "classes.giveFleet", "classes.amalgamate", "combat.nextTurn", "combat.applyVolley", "economy.makeTransfer", "economy.endTransfer",
        "maps.transferPops", "maps.transferSystems", "messages.sendMessage", "messages.deleteMessage", "races.giveSurveyData",
        "races.transferSystemKnowledge", "races.setCommunicationStatus", "races.setSupplyAllowed"};
    std::set<std::string> seenEach, seenWrites;
    for (const CommandEntry& e : commandList()) {
        if (e.twoRaces == TwoRaces::Each) seenEach.insert(e.name);
        if (e.twoRaces == TwoRaces::Writes) seenWrites.insert(e.name);
    }
    EXPECT_EQ(seenEach, each);
    EXPECT_EQ(seenWrites, writes);
    // Ships moved between fleets are one race's: the fleet they join is its own.
    EXPECT_EQ(twoRacesOf("fleets.transferShips"), TwoRaces::No);
}

// The walk's census, pure arithmetic over the list: the shares a domain's walk is dealt into walk
// each of its commands once between them, whatever their count; a spread command's undeclared
// numbers each go to one share; and each listed command meets the pinned ladder of trials.
TEST(WalkCensus, TheSharesOfEachDomainWalkEveryCommandOnceAndDealEachNumberOnce) {
    std::map<std::string, std::vector<std::string>> domains;
    for (const CommandEntry& e : commandList()) {
        const std::string name = e.name;
        domains[name.substr(0, name.find('.'))].push_back(name);
    }
    ASSERT_GE(domains.size(), 10u);
    for (int of = 1; of <= 16; ++of) {
        const std::vector<WalkShare> shares = walkShares(of);
        ASSERT_EQ(shares.size(), static_cast<std::size_t>(of)) << "walkShares(" << of << ")";
        for (int i = 0; i < of; ++i) EXPECT_TRUE(shares[static_cast<std::size_t>(i)].index == i && shares[static_cast<std::size_t>(i)].of == of);
        for (const auto& [domain, names] : domains) {
            // Every command of the domain spread, so each is dealt in every share.
            const std::set<std::string> all(names.begin(), names.end());
            for (const std::set<std::string>& spread : {std::set<std::string>{}, all}) {
                std::map<std::string, int> whole, numbersOnly;
                std::map<std::string, std::vector<WalkShare>> numberShares;
                for (const WalkShare& share : shares)
                    for (const DealtCommand& d : dealShare(domain, share, spread)) {
                        ++(d.whole ? whole : numbersOnly)[d.entry->name];
                        if (spread.count(d.entry->name)) numberShares[d.entry->name].push_back(d.numbers);
                        else EXPECT_TRUE(d.numbers.index == 0 && d.numbers.of == 1) << d.entry->name << ": a command not spread tries all its numbers";
                    }
                for (const std::string& name : names) {
                    EXPECT_EQ(whole[name], 1) << name << " is walked whole by " << whole[name] << " of " << of << " shares";
                    EXPECT_EQ(numbersOnly[name], spread.count(name) ? of - 1 : 0) << name << ": its numbers alone in " << numbersOnly[name] << " of " << of << " shares";
                    if (!spread.count(name)) continue;
                    // Each undeclared number, of any count, is tried by exactly one share.
                    for (int count : {0, 1, of - 1, of, of + 1, 3 * of + 2}) {
                        std::vector<int> tried(static_cast<std::size_t>(std::max(count, 0)), 0);
                        for (const WalkShare& n : numberShares[name])
                            for (int i : dealtNumbers(n, count)) {
                                ASSERT_TRUE(i >= 0 && i < count) << name << ": number " << i << " of " << count;
                                ++tried[static_cast<std::size_t>(i)];
                            }
                        for (int i = 0; i < count; ++i)
                            EXPECT_EQ(tried[static_cast<std::size_t>(i)], 1) << name << ": undeclared number " << i << " of " << count << " in " << of << " shares";
                    }
                }
                for (const auto& [name, n] : whole) EXPECT_TRUE(all.count(name)) << name << " walked as " << domain << "'s";
            }
        }
    }
    // A command not spread tries every one of its numbers.
    EXPECT_EQ(dealtNumbers({}, 3), (std::vector<int>{0, 1, 2}));
}

TEST(WalkCensus, EveryListedCommandMeetsThePinnedLadderOfTrials) {
    static const NumberField whole{"Whole", 1, 10, true};
    static const NumberField fraction{"Fraction", 0, 100, false};
    // The control runs of a command that has one of everything a trial reads: a race, two rows of
    // a race (one in a list), a rules row, a place it must know and one it passes over, a whole
    // and a fraction value both users type, and a referee's field.
    Walked w;
    w.named = {{"Race", 1}, {"Fleet", 10, true}, {"Fleet", 11}, {"CrewGrade", 4}, {"System", 20}};
    w.othersNamed.assign(w.named.size(), false);
    w.declares = w.done = true;
    w.declared = {{&rowKind(SystemId()), 20, Role::Known}, {&rowKind(SystemId()), 21, Role::IfKnown}};
    w.values = w.playerValues = {{&whole, 3}, {&fraction, 50}};
    w.refereeFields = 1;
    using V = std::vector<std::string>;
    auto valueLadder = [](bool wholeField, bool player) {
        V out = {"value below its range", "value above its range", "value at NaN", "value at 1e308", "value at the largest int32", "value at -1"};
        if (wholeField) out.push_back("value at a fraction");
        for (const char* end : {"value at its low end", "value at its high end"}) {
            out.push_back(std::string(end) + " as the Space Master");
            if (player) out.push_back(std::string(end) + " as the race's player");
        }
        return out;
    };
    const V rows = {"forged", "a row that does not exist", "a row that does not exist", "a row that does not exist",
                    "a row that does not exist", "a row of another game", "a row of another game", "a row of another game",
                    "a row of another game", "rows all of another game", "rows that all do not exist"};
    const V playersRows = {"forged", "a row that does not exist", "a row that does not exist", "another race's row",
                           "another race's row first in the list", "a row that does not exist", "another race's row",
                           "a row that does not exist", "a row of another game", "a row of another game",
                           "a row of another game", "a row of another game", "rows all of another game",
                           "rows that all do not exist", "rows all another race's", "a place the race has no record of",
                           "a place it passes over"};
    int players = 0, referees = 0;
    for (const CommandEntry& e : commandList()) {
        const bool player = e.right == Right::Player;
        V due = player ? playersRows : rows;
        if (player && !e.withoutRace) due.insert(due.end(), {"no race as the race's player", "no race as the Space Master"});
        for (const V& v : {valueLadder(true, player), valueLadder(false, player)}) due.insert(due.end(), v.begin(), v.end());
        if (player) due.push_back("a referee's field changed by the player");
        V got;
        for (const Judged& j : trialsDue(e, w, 2)) {
            got.push_back(j.kind);
            // What makes a rung the trial it is named.
            const std::string& k = j.kind;
            EXPECT_EQ(j.first, k == "another race's row first in the list") << e.name << ": " << k;
            EXPECT_EQ(j.all, k.rfind("rows ", 0) == 0) << e.name << ": " << k;
            EXPECT_EQ(j.passedOver, k == "a place it passes over") << e.name << ": " << k;
            EXPECT_EQ(j.high, k == "value above its range") << e.name << ": " << k;
            EXPECT_EQ(j.sentence, k == "value at a fraction") << e.name << ": " << k;
            EXPECT_EQ(j.legal, k.find(" end as ") != std::string::npos) << e.name << ": " << k;
            if (k == "no race as the Space Master" || k.find("end as the Space Master") != std::string::npos || (!player && j.alter == Alter::Value))
                { EXPECT_TRUE(j.asReferee) << e.name << ": " << k; }
            if (k == "no race as the race's player" || k.find("as the race's player") != std::string::npos) { EXPECT_FALSE(j.asReferee) << e.name << ": " << k; }
            if (k == "value at a fraction") { EXPECT_EQ(j.valueTo.value_or(0), 1.5) << e.name; }
        }
        EXPECT_EQ(got, due) << e.name;
        ++(player ? players : referees);
    }
    EXPECT_GE(players, 100);
    EXPECT_GE(referees, 20);
    // A row of the other race the command takes by design meets no other race's copy of it; a
    // command that declares no rows meets none of the trials its declarations call for.
    w.othersNamed = {false, true, true, false, false};
    Walked bare = w;
    bare.declares = false;
    for (const CommandEntry& e : commandList()) {
        if (e.right != Right::Player) continue;
        V got;
        for (const Judged& j : trialsDue(e, w, 2)) got.push_back(j.kind);
        EXPECT_EQ(std::count(got.begin(), got.end(), "another race's row"), 0) << e.name;
        got.clear();
        for (const Judged& j : trialsDue(e, bare, 2)) got.push_back(j.kind);
        EXPECT_EQ(got, (V{"forged", "a row that does not exist", "a row that does not exist", "a row that does not exist", "a row that does not exist"})) << e.name;
        break;
    }
    // Each undeclared number, as each user, at each of these.
    V numbers;
    for (const NumberTrial& t : numberTrials()) numbers.push_back(t.as);
    EXPECT_EQ(numbers, (V{"0", "-1", "1000", "the largest value", "1e308", "NaN"}));
}

// The walk itself, on commands made to fault: each fault fails it, naming the command.
class Walk : public Rights {
protected:
    const CommandEntry& entry(const char* name) {
        for (const CommandEntry& e : commandList())
            if (std::string_view(e.name) == name) return e;
        throw std::logic_error(std::string(name) + " is not listed");
    }
    // The failures `body` reports, kept out of this test's own result.
    static std::string failuresOf(const std::function<void()>& body) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                 &results);
            body();
        }
        std::string out;
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed()) out += std::string(results.GetTestPartResult(i).message()) + "\n";
        return out;
    }
};

// A player's command of the list, under a listed name, whose race the walk is not meant to
// reach: held behind a function, as a design's race once sat inside a pointer the walk did not
// follow. `also` is a second race whose title it writes too; `orphan`, a ship it stores in a fleet
// that is not there; `stray`, a map group of its fleet in a system the fleet is not in (a rule of
// the game the check holds, where no row names a record that is gone).
struct Faulty {
    static constexpr const char* command = "races.setSelectRace";
    RaceAccess access;
    std::function<RaceId()> race;
    RaceId also{};
    bool orphan = false;
    bool stray = false;
    NamedRows rows() const { return NamedRows().subject(race()); }
    void apply(RaceId r) {
        dbVeltrane().execute("UPDATE Race SET RaceTitle = RaceTitle || '+' WHERE RaceID IN (?, ?)", {r, also});
        if (orphan) dbVeltrane().execute("INSERT INTO Ship (RaceID, FleetID, ShipName) VALUES (?, 987654, 'Adrift')", {r});
        if (stray) {
            // A group of the race's first fleet in a system next to its fleet's, read by key so the
            // statement stays selective.
            auto& db = dbVeltrane();
            const long fleet = db.scalar("SELECT min(FleetID) FROM Fleet WHERE RaceID = ?", {r}).toLongOr(0);
            const long at = db.scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {fleet}).toLongOr(0);
            const long other = db.scalar("SELECT coalesce((SELECT min(SystemID) FROM System WHERE SystemID > ?),"
                                         " (SELECT max(SystemID) FROM System WHERE SystemID < ?))",
                                         {at, at})
                                   .toLongOr(0);
            db.execute("INSERT INTO MapGroup (FleetID, SystemID, MapGroupName, MainGroup) VALUES (?, ?, 'Stray', 0)", {fleet, other});
        }
    }
};

TEST_F(Walk, ATrialThatCannotReachWhatItTriesFailsNamingTheCommand) {
    const Sample hidden = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(Faulty{{}, [&t] { return RaceId(t.A()); }}, x); };
    };
    Judged j;
    j.alter = Alter::NoRace;
    j.as = " with every subject id at 0";
    std::string failures = failuresOf([&] { judge(entry(Faulty::command), hidden, j); });
    EXPECT_NE(failures.find("races.setSelectRace with every subject id at 0: the walk cannot change its subject rows to name no race"), std::string::npos) << failures;
    // A row replaced by one that is not there, where the command carries no row to replace.
    j.alter = Alter::Missing;
    j.target = 0;
    j.as = " on a row that does not exist";
    failures = failuresOf([&] { judge(entry(Faulty::command), hidden, j); });
    EXPECT_NE(failures.find("races.setSelectRace on a row that does not exist: the walk altered nothing, so the trial tried nothing"), std::string::npos)
        << failures;
}

TEST_F(Walk, ACommandOfOneRaceThatWritesAnothersRowsOrLeavesTheGameBrokenFails) {
    const Sample writesBoth = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(Faulty{{}, [&t] { return RaceId(t.A()); }, RaceId(static_cast<int32_t>(t.b))}, x); };
    };
    const Sample leavesOrphan = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(Faulty{{}, [&t] { return RaceId(t.A()); }, {}, true}, x); };
    };
    // The list says Select Race touches one race: read from its entry, not from a comment.
    ASSERT_EQ(entry(Faulty::command).twoRaces, TwoRaces::No);
    std::string failures = failuresOf([&] { runAsEach(entry(Faulty::command), writesBoth); });
    EXPECT_NE(failures.find("races.setSelectRace as the race's player changed the other race's rows"), std::string::npos) << failures;
    const Sample breaksARule = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(Faulty{{}, [&t] { return RaceId(t.A()); }, {}, false, true}, x); };
    };
    for (const Sample& broken : {leavesOrphan, breaksARule}) {
        failures = failuresOf([&] { runAsEach(entry(Faulty::command), broken); });
        EXPECT_NE(failures.find("races.setSelectRace as the Space Master left what vtdb check reports"), std::string::npos) << failures;
        EXPECT_NE(failures.find("races.setSelectRace as the race's player left what vtdb check reports"), std::string::npos) << failures;
    }
}

// A command whose check of a count is lost, writing rows without end: the trial stops it at its
// bound and fails, naming the command.
struct Runaway {
    static constexpr const char* command = "races.setSelectRace";
    RaceAccess access;
    RaceId race;
    NamedRows rows() const { return NamedRows().subject(race); }
    void apply(RaceId r) {
        for (int i = 0; i < 10000000; ++i) dbVeltrane().execute("UPDATE Race SET RaceTitle = RaceTitle WHERE RaceID = ?", {r});
    }
};

TEST_F(Walk, ATrialThatWritesMoreRowsThanItsBoundIsStoppedAndFailsNamingTheCommand) {
    trialRowBound = 50;
    const Sample runaway = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(Runaway{{}, RaceId(t.A())}, x); };
    };
    const std::string failures = failuresOf([&] { runAsEach(entry(Runaway::command), runaway); });
    EXPECT_NE(failures.find("races.setSelectRace as the Space Master wrote more than 50 rows, and was stopped"), std::string::npos) << failures;
    EXPECT_NE(failures.find("races.setSelectRace as the race's player wrote more than 50 rows, and was stopped"), std::string::npos) << failures;
    // Stopped, and rolled back: the title is as it was.
    EXPECT_EQ(db().scalar("SELECT RaceTitle FROM Race WHERE RaceID = ?", {a}).toText(), "Alpha");
}

// The state a refusal is held to sees every change of a value, however small, and nothing else:
// read twice it is the same; each change below (a real's last bit, a text's case, a null, a row
// more) names the one table changed.
TEST_F(Walk, TheFileStateSeesEveryChangeOfAValue) {
    ASSERT_TRUE(fileState().tables == fileState().tables);
    db().execute("UPDATE Race SET MissileFund = 0.1 WHERE RaceID = ?", {a});
    for (const char* change : {"UPDATE Race SET MissileFund = 0.10000000000000002 WHERE RaceID = ?",
                               "UPDATE Race SET RaceTitle = 'ALPHA' WHERE RaceID = ?", "UPDATE Race SET MissileFund = 1 WHERE RaceID = ?",
                               "UPDATE Race SET RaceName = NULL WHERE RaceID = ?",
                               "UPDATE Race SET RaceName = '' WHERE RaceID = ?",
                               "INSERT INTO Race (RaceID, RaceTitle) SELECT max(RaceID) + 1, 'Gamma' FROM Race WHERE ? > 0"}) {
        const FileState before = fileState();
        db().execute(change, {a});
        const FileState after = fileState();
        std::vector<std::string> changed;
        for (const auto& [table, rows] : after.tables)
            if (before.tables.at(table) != rows) changed.push_back(table.substr(table.rfind(':') + 1));
        EXPECT_EQ(changed, std::vector<std::string>{"Race"}) << change;
    }
}

// Ships of two races moved into one fleet: refused to the referee too, with nothing changed.
TEST_F(Walk, TransferShipsOfTwoRacesIsRefusedEvenToTheReferee) {
    const ShipId own(ship()), foe(enemyShip());
    const FileState before = fileState();
    fleets::TransferShips move{spaceMaster(), {own, foe}, FleetId(F())};
    EXPECT_EQ(run(move).refusal, kRowsOfTwoRaces);
    fleets::TransferShips first{spaceMaster(), {foe, own}, FleetId(F())};
    EXPECT_EQ(run(first).refusal, kRowsOfTwoRaces);
    EXPECT_TRUE(before.tables == fileState().tables) << changedTables(before, fileState());
}

// A sound command is walked through every trial its declarations call for, each reaching what it
// tries: forged, a race gone, no race for the player and for the referee, its value out of its
// range and at each end, and its undeclared numbers as both users.
TEST_F(Walk, EveryTrialASoundCommandIsDueRunsAndPasses) {
    const Sample sound = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), RaceFleetChoice::FilterType, 2}, x); };
    };
    std::set<std::string> unplaced;
    const std::string failures = failuresOf([&] { walkSample(entry(SetRaceFleetChoice::command), sound, unplaced); });
    EXPECT_EQ(failures, "");
    const std::string trials = [&] {
        std::string all;
        for (const std::string& t : trialsRun) all += t + "\n";
        return all;
    }();
    for (const char* due : {" as another race's player naming his own race", " as the Space Master on a Race that does not exist",
                            " as the Space Master on a Race of another game", " as the race's player with every subject id at 0",
                            " as the Space Master with every subject id at 0", " with Fleet filter type below its range",
                            " with Fleet filter type above its range", " with Fleet filter type at the end of its range 1.000000 as the Space Master",
                            " with Fleet filter type at the end of its range 3.000000 as the race's player"})
        EXPECT_NE(trials.find(std::string("fleets.setRaceFleetChoice") + due + "\n"), std::string::npos) << due << " was not tried:\n" << trials;
    EXPECT_NE(trials.find("fleets.setRaceFleetChoice with an undeclared number"), std::string::npos) << trials;
    // A whole field is tried at a fraction, and the fleet view is one.
    EXPECT_NE(trials.find("fleets.setRaceFleetChoice with Fleet filter type at 1.500000\n"), std::string::npos) << trials;
    trialsRun.clear();
    const Sample view = [](Rights& t) -> Try {
        return [&t](const RaceAccess& x) { return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), RaceFleetChoice::View, 2}, x); };
    };
    EXPECT_EQ(failuresOf([&] { walkSample(entry(SetRaceFleetChoice::command), view, unplaced); }), "");
    EXPECT_NE(std::find(trialsRun.begin(), trialsRun.end(), "fleets.setRaceFleetChoice with Fleet view at 0.500000"), trialsRun.end());
}

}  // namespace
}  // namespace vt::test
