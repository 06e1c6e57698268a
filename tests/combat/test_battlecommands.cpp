// The battle window's commands on two fleets: grid rows, selections, fired status, activation,
// ammunition, EDMs, transit, the next turn and the fire set-up.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "combat/volley.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "core/gamedb.h"
#include "core/statereset.h"
#include "core/state.h"
#include "ordnance/combatlog.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/ruleproblems.h"

using namespace vt;
using namespace vt::combat;
using namespace vt::test;

namespace {

class BattleTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Orion Reach").insert();
        setCurrentGameId(GameId(g));
        a = build::race(db(), g).title("Arcturan League").hashedPassword("pw-a").insert();
        b = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").insert();
        setLoggedOnRace(RaceId(a));
        mine = currentAccess();
        techSystem(db(), 9001, "H", {{"Name", Variant("Hull")}});
    }
    void TearDown() override {
        resetStateForStartUp();
        dice::clearScript();
        DbTest::TearDown();
    }
    // A class of the race with the components given (hull systems by default).
    long long cls(long long race, const std::vector<std::pair<long long, int>>& comps = {{9001, 4}}, const std::string& name = "Kestrel") {
        auto d = build::design(db(), race).hull(3);
        for (auto [t, n] : comps) d.component(t, n);
        return build::shipClass(db(), d.insert()).name(name).insert();
    }
    // A fleet of ships of one class, each with its own extra columns.
    FireIDEW lanceVolleyAtTwoArrays(int toHit, int damageType, double number);
    BuiltFleet fleet(long long race, long long shipClass, const std::vector<Columns>& ships, const std::string& name = "First") {
        auto f = build::fleet(db(), race).name(name);
        int n = 0;
        for (const auto& c : ships) {
            Columns cols = c;
            for (const char* column : {"CrewGradeID", "CurrentControl"})
                if (std::none_of(c.begin(), c.end(), [&](const auto& kv) { return kv.first == column; }))
                    cols.emplace_back(column, column == std::string("CrewGradeID") ? Variant(4) : Variant("[2] ABC"));
            f.ship(shipClass, "Ship " + std::to_string(++n), cols);
        }
        return f.insert();
    }
    ShipIds ids(const BuiltFleet& f) {
        ShipIds out;
        for (long long s : f.ships) out.push_back(ShipId(static_cast<int32_t>(s)));
        return out;
    }
    int32_t shipInt(long long ship, const char* column) {
        return static_cast<int32_t>(db().scalar(std::string("SELECT ") + column + " FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong());
    }
    long long g = 0, a = 0, b = 0;
    RaceAccess mine;  // the default race's own
};

const TextWidth wide = [](const std::string& t) { return static_cast<int>(t.size()) * 100; };

ShipIds shipIds(std::initializer_list<int32_t> v) {
    ShipIds out;
    for (int32_t id : v) out.push_back(ShipId(id));
    return out;
}
ShipId sid(long long id) { return ShipId(static_cast<int32_t>(id)); }

}  // namespace

TEST_F(BattleTest, GridRowsShowDatagroupsMarkersFiredTurnsAndLongSheets) {
    const long long dg = insert("Datagroups", {{"FleetID", 0}, {"ShortName", "DG 01"}});
    const std::string longSheet(300, 'x');
    auto f = fleet(a, cls(a), {{{"DatagroupID", 0}, {"EDM1", 3}},
                               {{"DatagroupID", dg}, {"EDM1", 2}, {"EDM2", 4}, {"EDM3", 5}, {"Active", true}, {"LastFired", 2}},
                               {{"DatagroupID", dg}, {"Destroyed", true}, {"EDM1", 7}},
                               {{"DatagroupID", dg}, {"CurrentControl", longSheet}}});
    const auto rows = fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].dg, " -");
    EXPECT_EQ(rows[0].sheet, "[2] ABC  (EDM)");
    EXPECT_EQ(rows[0].fired, "0 (N)");
    EXPECT_EQ(rows[1].dg, "DG 01");
    EXPECT_EQ(rows[1].sheet, "[2] ABC  (EDMx3)");
    EXPECT_EQ(rows[1].fired, "2");
    EXPECT_EQ(rows[1].edm, "2,4,5");
    EXPECT_EQ(rows[2].dg, "");
    EXPECT_EQ(rows[2].sheet, "Destroyed");
    EXPECT_EQ(rows[3].lines, 4);  // 95, 95, 95 and the rest
    EXPECT_EQ(rows[3].sheet, std::string(95, 'x') + "\r\n" + std::string(95, 'x') + "\r\n" + std::string(95, 'x') + "\r\n" + std::string(15, 'x'));
    // A text no wider than 8500 twips is never split; a missing fleet lists nothing.
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), [](const std::string&) { return 100; })[3].lines, 1);
    EXPECT_TRUE(fleetRows(mine, FleetId(999999), wide).empty());
}

// A player's battle window holds of another race's ships what its contacts on the map show:
// the count, the drive fields, the class once detected; never a name, grade, sheet or magazine.
TEST_F(BattleTest, AnotherRacesShipsShowOnlyWhatTheContactsShow) {
    auto ours = fleet(a, cls(a), {{}});
    auto theirs = fleet(b, cls(b, {{9001, 4}}, "Raider"),
                        {{{"CurrentControl", "[3] SECRET"}, {"CrewGradeID", 6}}, {{"CurrentControl", "[3] SECRET"}}, {}, {}, {}, {}},
                        "Raiders");
    insert("ShipWeapon", {{"ShipID", theirs.ships[0]}, {"WeaponID", 101}, {"Number", 4}, {"OrdnanceName", "Harpoon"}});
    const auto seenAs = [&](size_t i, long long group, int quality, const std::string& designation) {
        return tactical::SeenShip{sid(theirs.ships[i]), MapGroupId(static_cast<int32_t>(group)), quality, designation,
                                  quality >= 3 ? "Strength-2 military drive field" : "", quality >= 4 ? "DD Raider" : ""};
    };
    // Six ships in four groups: one undetected, two seen as a drive field alone, then a count,
    // drive fields, classes.
    const std::vector<tactical::SeenShip> seen = {seenAs(0, 1, 0, "Undetected"),        seenAs(1, 2, 1, "Sierra #1 (DF Contact)"),
                                                  seenAs(2, 2, 1, "Sierra #1 (DF Contact)"), seenAs(3, 3, 2, "Sierra #2 (1 contacts)"),
                                                  seenAs(4, 4, 3, "Sierra #3 (1 units)"),    seenAs(5, 5, 4, "Bellatrix Union #4 (1 units)")};
    ShipIds both = ids(ours);
    for (ShipId id : ids(theirs)) both.push_back(id);
    const auto rows = shipRows(mine, both, seen, wide);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].shipName, "Ship 1");  // the player's own, whole
    EXPECT_EQ(rows[0].sheet, "[2] ABC");
    const struct {
        std::string className, shipName, sheet;
    } contacts[] = {{"", "Sierra #1 (DF Contact)", kContactUnknown},
                    {"Unknown", "Sierra #2 (1 contacts)", kTypeUnknown},
                    {"Unknown", "Sierra #3 (1 units)", "Strength-2 military drive field"},
                    {"DD Raider", "Bellatrix Union #4 (1 units)", "Strength-2 military drive field"}};
    for (size_t i = 0; i < 4; ++i) {
        const BattleShipRow& r = rows[i + 1];
        EXPECT_EQ(r.className, contacts[i].className) << i;
        EXPECT_EQ(r.shipName, contacts[i].shipName) << i;
        EXPECT_EQ(r.sheet, contacts[i].sheet) << i;
        EXPECT_EQ(r.grade + r.fired + r.magazine + r.xo + r.edm + r.dg, "") << i;
    }
    // Nothing of a ship the map holds no contact of, nor of its magazine.
    EXPECT_EQ(shipRows(mine, ids(theirs), {}, wide).size(), 0u);
    EXPECT_FALSE(ammoChoices(mine, sid(theirs.ships[0])).hasMagazine);
    // Nor of its defences: fire at a contact is the Space Master's to set up.
    FireInput in;
    in.targets = {sid(theirs.ships[4])};
    in.firers = ids(ours);
    in.rangeText = "1";
    in.targetAccess = mine;
    EXPECT_EQ(prepareFire(mine, in).refusal, kTargetIsContact);
    EXPECT_FALSE(setupFire(mine, in));
    // The Space Master sees every ship whole.
    setSpaceMasterMode(true);
    in.targetAccess = currentAccess();
    EXPECT_EQ(prepareFire(mine, in).refusal, std::nullopt);
    const auto referee = shipRows(currentAccess(), ids(theirs), seen, wide);
    ASSERT_EQ(referee.size(), 6u);
    EXPECT_EQ(referee[0].sheet, "[3] SECRET");
    EXPECT_TRUE(ammoChoices(currentAccess(), sid(theirs.ships[0])).hasMagazine);
}

TEST(BattleSelection, CtrlToggleAltRangesFromTheAnchorAndKeepsOnlyShownShips) {
    const ShipIds order = shipIds({11, 12, 13, 14, 15, 16, 17, 18});
    ShipSelection s;
    for (int32_t id : {13, 17, 15}) s.click(ShipId(id), order, true, false);
    EXPECT_EQ(s.ids(), shipIds({13, 17, 15}));
    s.click(ShipId(17), order, true, false);
    EXPECT_EQ(s.ids(), shipIds({13, 15}));
    s.click(ShipId(15), order, false, false);  // plain click: alone, and the anchor
    s.click(ShipId(12), order, false, true);
    EXPECT_EQ(s.ids(), shipIds({15, 14, 13, 12}));
    s.click(ShipId(18), order, false, true);
    EXPECT_EQ(s.ids(), shipIds({15, 16, 17, 18}));
    s.click(ShipId(15), order, true, true);  // Ctrl wins over Alt
    EXPECT_EQ(s.ids(), shipIds({16, 17, 18}));
    s.keepOnly(shipIds({16, 18}));
    EXPECT_EQ(s.ids(), shipIds({16, 18}));
}

TEST_F(BattleTest, FiredAndFireAmmoRefuseBadSelectionsOtherRacesAndSpendTheAnsweredShots) {
    auto f = fleet(a, cls(a), {{}, {}, {}, {}, {}, {}, {}});
    auto all = ids(f);
    SetFired none{mine, {}, 2}, seven{mine, all, 2};
    EXPECT_EQ(run(none).refusal, kSelectAttacker);
    EXPECT_EQ(run(seven).refusal, kSixShips);
    EXPECT_EQ(shipInt(f.ships[0], "LastFired"), 0);

    auto theirs = fleet(b, cls(b), {{}});
    SetFired other{mine, ids(theirs), 2};
    EXPECT_EQ(run(other).refusal, kNotYourShips);
    // Ships of two races are refused, whoever asks.
    SetFired mixed{mine, {all[0], ids(theirs)[0]}, 2};
    EXPECT_EQ(run(mixed).refusal, kRowsOfTwoRaces);
    EXPECT_EQ(shipInt(f.ships[0], "LastFired"), 0);

    const long long ship = f.ships[0];
    insert("ShipWeapon", {{"ShipID", ship}, {"Number", 10}, {"OrdnanceName", "Light"}, {"LauncherType", 1}, {"CurrentType", true}});
    // Only the ship with a current magazine row is asked.
    const auto asked = shotsAsked({sid(ship), sid(f.ships[1])});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].ship, sid(ship));
    EXPECT_EQ(asked[0].question, "Please enter the number of shots fired by Ship 1");
    const auto rounds = [&] { return db().scalar("SELECT COALESCE(SUM(Number), -1) FROM ShipWeapon WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong(); };
    struct Case {
        int32_t shots;
        long left;
    };
    for (const Case& c : {Case{3, 7}, Case{0, 7}, Case{12, -1}}) {
        SetFiredWithAmmo cmd{mine, {sid(ship)}, 4, {{sid(ship), c.shots}}};
        EXPECT_TRUE(run(cmd).done);
        EXPECT_EQ(rounds(), c.left) << c.shots;
        EXPECT_EQ(shipInt(ship, "LastFired"), 4);
        EXPECT_TRUE(shipInt(ship, "Active"));
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(BattleTest, ActivationAtTurnOneGradeFourNeedsThreeAndLogsTheActivated) {
    auto f = fleet(a, cls(a), {{}, {{"CrewGradeID", 2}}});
    const auto all = ids(f);
    EXPECT_FALSE(CheckForDatalink(all));  // the window asks kNoDatalinkActivate
    dice::script({3});
    Activate cmd{mine, all, 1, {}};
    ASSERT_TRUE(run(cmd).done);
    EXPECT_EQ(cmd.summary, "Base Number Required for Current Turn: 3\r\n\r\nShip 1:  Required Roll = 3\r\n"
                           "Ship 2:  Grade Modifier -2  Required Roll = 1\r\n\r\nActivation Roll: 3");
    EXPECT_TRUE(shipInt(f.ships[0], "Active"));
    EXPECT_FALSE(shipInt(f.ships[1], "Active"));
    EXPECT_EQ(shipInt(f.ships[1], "LastFired"), 1);
    // The referee's log and the ships' race's own take the lines; another race's takes nothing.
    EXPECT_NE(ordnance::SaveCombatLog({}, true).find(" Ship 1 activated\r\n\r\n"), std::string::npos);
    EXPECT_NE(combatLog(mine).find(" Ship 1 activated\r\n\r\n"), std::string::npos);
    EXPECT_EQ(ordnance::SaveRaceCombatLog(RaceId(static_cast<int32_t>(b)), {}, true), "");
}

TEST_F(BattleTest, EDMLaunchesFillSlotsAndNextTurnFreesThoseOfTheTurnLeft) {
    const long long ord = ordnanceType(db(), "Decoy");
    const long long rackEdm = weapon(db(), "Decoy XO", ord, 0, 2, {{"WeaponTypeID", 23}, {"Duration", 3}});
    const long long magEdm = weapon(db(), "Decoy", ord, 0, 0, {{"WeaponTypeID", 23}, {"Duration", 1}, {"TwoSpaceMissile", true}});
    auto f = fleet(a, cls(a), {{}, {{"EDM1", 5}, {"EDM3", 7}}});
    const ShipId launcher = sid(f.ships[0]);
    insert("ShipXO", {{"ShipID", launcher.value()}, {"WeaponID", rackEdm}, {"Number", 1}});
    insert("ShipWeapon", {{"ShipID", launcher.value()}, {"WeaponID", magEdm}, {"Number", 3}, {"LauncherType", 2}});

    // A three-turn rack decoy (so the window asks whom it protects) onto the other ship on turn 6:
    // its free middle slot takes 8.
    EXPECT_EQ(edmDuration(launcher), 3);
    LaunchEDM rack{mine, launcher, sid(f.ships[1]), 6, {}, false};
    ASSERT_TRUE(run(rack).done);
    EXPECT_TRUE(rack.launched);
    EXPECT_EQ(rack.note, "");
    EXPECT_EQ(shipInt(f.ships[1], "EDM2"), 8);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipXO").toLong(), 0);
    // The next is a one-turn magazine decoy (no question): onto the launcher.
    EXPECT_EQ(edmDuration(launcher), 1);
    LaunchEDM magazine{mine, launcher, {}, 1, {}, false};
    ASSERT_TRUE(run(magazine).done);
    EXPECT_EQ(shipInt(launcher.value(), "EDM1"), 1);
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].sheet, "[2] ABC  (EDM)");
    // A ship without decoys says so and changes nothing.
    EXPECT_EQ(edmDuration(sid(f.ships[1])), 0);
    LaunchEDM none{mine, sid(f.ships[1]), {}, 1, {}, false};
    run(none);
    EXPECT_FALSE(none.launched);
    EXPECT_EQ(none.note, kNoEDMs);
    EXPECT_EQ(shipInt(f.ships[1], "EDM1"), 5);
    // A ship whose three slots are taken keeps them, and says so.
    db().execute("UPDATE Ship SET EDM1 = 4, EDM2 = 4, EDM3 = 4 WHERE ShipID = ?", {Variant(static_cast<long>(launcher.value()))});
    insert("ShipWeapon", {{"ShipID", launcher.value()}, {"WeaponID", magEdm}, {"Number", 1}, {"LauncherType", 2}});
    LaunchEDM full{mine, launcher, {}, 2, {}, false};
    ASSERT_TRUE(run(full).done);
    EXPECT_EQ(full.note, kThreeEDMs);
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].edm, "4,4,4");

    db().execute("UPDATE Ship SET EDM1 = 3, EDM2 = 5, EDM3 = 0 WHERE ShipID = ?", {Variant(static_cast<long>(launcher.value()))});
    NextTurn next;
    next.access = mine, next.ships = ids(f), next.turn = 3;
    ASSERT_TRUE(run(next).done);
    EXPECT_EQ(next.next, 4);
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].edm, "0,5,0");
    next.turn = 4;
    ASSERT_TRUE(run(next).done);  // a slot of an earlier turn stays
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].edm, "0,5,0");
    // The other side's ships move on with the battle under the acting side's access, though it
    // does not cover them: those in the system of its ships. One elsewhere is in no battle of
    // this side's, and nothing moves.
    const long long sol = build::system(db(), g).number(3).surveyedBy(a, "Sol").insert().id;
    const long long far = build::system(db(), g).number(4).insert().id;
    auto theirs = fleet(b, cls(b), {{{"EDM1", 4}, {"EDM2", 5}}});
    auto away = fleet(b, cls(b), {{{"EDM1", 4}}}, "Away");
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID IN (?, ?)", {sol, f.id, theirs.id});
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {far, away.id});
    next.otherShips = ids(theirs);
    const CommandResult played = run(next);
    EXPECT_TRUE(played.done) << played.refusal;
    EXPECT_EQ(shipInt(theirs.ships[0], "EDM1"), 0);
    EXPECT_EQ(shipInt(theirs.ships[0], "EDM2"), 5);
    next.otherShips.push_back(ids(away)[0]);
    db().execute("UPDATE Ship SET EDM1 = 4 WHERE ShipID = ?", {theirs.ships[0]});
    EXPECT_EQ(run(next).refusal, kNotInThisBattle);
    EXPECT_EQ(shipInt(theirs.ships[0], "EDM1"), 4);
    EXPECT_EQ(shipInt(away.ships[0], "EDM1"), 4);
    // Nor may the acting side name ships of a race it does not cover as its own.
    NextTurn forged = next;
    forged.ships = ids(away), forged.otherShips = ids(f);
    EXPECT_EQ(run(forged).refusal, kNotYourShips);
    EXPECT_EQ(shipInt(away.ships[0], "EDM1"), 4);
}

// Bases on both sides: a hull that cannot move has its sheet rebuilt at turn mode 0 by the next
// turn's shield recharge and by a burnout, and `vtdb check` takes that sheet as the class's.
TEST_F(BattleTest, ThePlayersNextTurnAndABurnoutLeaveBasesSheetsTheCheckTakes) {
    const long long hull = insert("HullType", {{"HullTypeDesc", "Base"}, {"MaxMilSpeed", 0}, {"EngPerMP", 1}});
    reloadRules();
    const auto base = [&](long long race) {
        const long long d = build::design(db(), race).hull(static_cast<int>(hull)).component(9001, 2).insert();
        const long long c = build::shipClass(db(), d).set({{"TurnMode", 6}, {"DesignCode", "[6] HH [0]"}}).insert();
        return fleet(race, c, {{{"CurrentControl", "[6] HH [0]"}}});
    };
    const long long sol = build::system(db(), g).number(3).surveyedBy(a, "Sol").insert().id;
    auto ours = base(a), theirs = base(b);
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID IN (?, ?)", {sol, ours.id, theirs.id});
    const auto sheetProblems = [] { return test::ruleProblemsNaming("control sheet"); };
    ASSERT_EQ(sheetProblems(), "");
    NextTurn next{mine, ids(ours), ids(theirs), 1};
    const CommandResult played = run(next);
    ASSERT_TRUE(played.done) << played.refusal;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Ship WHERE CurrentControl = '[0] HH [0]'").toLong(), 2);
    EXPECT_EQ(sheetProblems(), "");
    db().execute("UPDATE Ship SET CurrentControl = '[6] HH [0]'");
    dice::script({1});
    Burnout burnt{mine, ids(ours), kFleetOne, {}};
    ASSERT_TRUE(run(burnt).done);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(sheetProblems(), "");
}

// Each race keeps its own log beside the referee's: a player writes his race's alone (before he
// has chosen a side too), never another race's nor the referee's; the referee writes his own, with
// a turn's heading to the races in the battle, and any race's. Each reads only his own.
TEST_F(BattleTest, APlayerWritesAndReadsOnlyHisRacesLogAndTheRefereeAny) {
    const RaceId ra(static_cast<int32_t>(a)), rb(static_cast<int32_t>(b));
    ASSERT_TRUE(runAction("Fire", [&] { ordnance::AddToCombatLog("B alone\r\n", {rb}); })) << dlg.lastMessage();
    const auto logs = [&] {
        return std::tuple(ordnance::SaveCombatLog({}, true), ordnance::SaveRaceCombatLog(ra, {}, true),
                          ordnance::SaveRaceCombatLog(rb, {}, true));
    };
    ASSERT_FALSE(mine.spaceMaster());
    struct Case {
        RaceId race;
        std::string text;
        bool append;
        std::string own;  // his race's log after
    };
    for (const Case& c : std::vector<Case>{{ra, turnHeading(2), true, "Turn 2\r\n\r\n"},
                                           {ra, "typed\r\n", true, "Turn 2\r\n\r\ntyped\r\n"},
                                           {ra, turnHeading(1), false, "Turn 1\r\n\r\n"}}) {
        WriteCombatLog w{mine, c.race, c.text, c.append};
        const CommandResult r = run(w);
        EXPECT_TRUE(r.done) << c.text << ": " << r.refusal;
        EXPECT_EQ(logs(), std::tuple("B alone\r\n", c.own, "B alone\r\n")) << c.text;
        EXPECT_EQ(combatLog(mine), c.own);
    }
    // Another race's log, no race's, the referee's: refused, every log as it was.
    WriteCombatLog theirs{mine, rb, "", false}, none{mine, RaceId(), "", false};
    WriteGameCombatLog referees{mine, "", false, {}};
    for (const CommandResult& r : {run(theirs), run(none), run(referees)}) EXPECT_TRUE(r.refused());
    EXPECT_EQ(logs(), std::tuple("B alone\r\n", "Turn 1\r\n\r\n", "B alone\r\n"));

    const RaceAccess referee = spaceMaster();
    EXPECT_EQ(combatLog(referee), "B alone\r\n");
    EXPECT_EQ(combatLog(RaceAccess()), "");
    WriteGameCombatLog heading{referee, turnHeading(3), true, {ra, rb}};
    ASSERT_TRUE(run(heading).done);
    EXPECT_EQ(logs(), std::tuple("B alone\r\nTurn 3\r\n\r\n", "Turn 1\r\n\r\nTurn 3\r\n\r\n", "B alone\r\nTurn 3\r\n\r\n"));
    WriteGameCombatLog cleared{referee, turnHeading(4), false, {}};
    WriteCombatLog forB{referee, rb, "kept\r\n", false};
    ASSERT_TRUE(run(cleared).done);
    ASSERT_TRUE(run(forB).done);
    EXPECT_EQ(logs(), std::tuple("Turn 4\r\n\r\n", "Turn 1\r\n\r\nTurn 3\r\n\r\n", "kept\r\n"));
}

// A file from before the races' own logs opens with the referee's log as it was, and the races'
// logs start empty and take what is written.
TEST_F(BattleTest, AFileWithoutTheRacesLogsKeepsTheRefereesAndTakesTheirs) {
    db().execute("DROP TABLE RaceCombatLog");
    db().execute("UPDATE Game SET CombatLog = 'Turn 1\r\n\r\nold volley\r\n' WHERE GameID = ?", {g});
    addNewTables(db());
    EXPECT_EQ(combatLog(spaceMaster()), "Turn 1\r\n\r\nold volley\r\n");
    const RaceAccess player = playerOf(a);
    EXPECT_EQ(combatLog(player), "");
    WriteCombatLog w{player, RaceId(static_cast<int32_t>(a)), turnHeading(2), true};
    ASSERT_TRUE(run(w).done);
    EXPECT_EQ(combatLog(player), "Turn 2\r\n\r\n");
    EXPECT_EQ(ordnance::SaveCombatLog({}, true), "Turn 1\r\n\r\nold volley\r\n");
}

TEST_F(BattleTest, SimTransitRollsPairsAndSkipsDestroyedShips) {
    auto f = fleet(a, cls(a), {{}, {}, {}, {}, {}, {}, {}, {{"Destroyed", true}}});
    dice::script({2, 7, 9});  // the first pair is lost; the pair and the last three survive
    SimTransit cmd{mine, ids(f), {}};
    ASSERT_TRUE(run(cmd).done);
    EXPECT_EQ(cmd.report, "2 out of 7 ships (28%) have been destroyed by interpenetration");
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_TRUE(shipInt(f.ships[1], "Destroyed"));
    EXPECT_FALSE(shipInt(f.ships[2], "Destroyed"));
    SimTransit none{mine, {}, {}};
    EXPECT_EQ(run(none).refusal, kSelectAttacker);
}

// Ships fight in one system: side two is offered only the race's fleets in the battle's system
// (side one's fleet's), and a volley from one system into another is refused by the set-up and
// by the resolver, naming both systems as the ships' races know them (by number where a race has
// no name for one).
TEST_F(BattleTest, AVolleyIsOfShipsInOneSystem) {
    const long long sol = build::system(db(), g).number(5).surveyedBy(a, "Sol").surveyedBy(b, "Helios").insert().id;
    const long long far = build::system(db(), g).number(56).surveyedBy(b, "Outpost").insert().id;
    const auto placed = [&](long long race, const std::string& name, long long system) {
        const BuiltFleet f = fleet(race, cls(race), {{}}, name);
        db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {system, f.id});
        db().execute("UPDATE Ship SET ShipName = ? WHERE ShipID = ?", {name + " 001", f.ships[0]});
        return f;
    };
    const BuiltFleet here = placed(a, "Warship One", sol), away = placed(a, "Warship Two", far);
    const BuiltFleet guard = placed(b, "Guard", sol), raiders = placed(b, "Raiders", far), pickets = placed(b, "Pickets", sol);
    ASSERT_EQ(fleetSystem(FleetId(static_cast<int32_t>(here.id))), SystemId(static_cast<int32_t>(sol)));
    const auto names = [](const std::vector<Entry>& list) {
        std::vector<std::string> out;
        for (const Entry& e : list) out.push_back(e.text);
        return out;
    };
    EXPECT_EQ(names(battleFleetList(spaceMaster(), RaceId(static_cast<int32_t>(b)), SystemId(static_cast<int32_t>(sol)))),
              (std::vector<std::string>{"Guard", "Pickets"}));
    EXPECT_EQ(battleFleetList(spaceMaster(), RaceId(static_cast<int32_t>(b))).size(), 3u);

    FireInput in;
    in.rangeText = "4";
    in.firers = {sid(here.ships[0]), sid(away.ships[0])};
    in.targets = {sid(guard.ships[0])};
    const std::string refused = "Warship Two 001 is in System 56 and Guard 001 in the Helios system: ships in two systems cannot fire on each other";
    EXPECT_EQ(prepareFire(mine, in).refusal, refused);
    EXPECT_EQ(setupFire(mine, in), std::nullopt);
    in.firers = {sid(here.ships[0])};
    EXPECT_EQ(prepareFire(mine, in).refusal, std::nullopt);
    in.targets = {sid(raiders.ships[0])};
    EXPECT_EQ(prepareFire(mine, in).refusal,
              "Warship One 001 is in the Sol system and Raiders 001 in the Outpost system: ships in two systems cannot fire on each other");

    // The resolver takes no volley of two systems either, whoever fires it.
    VolleyTarget target;
    target.targetShipID = sid(guard.ships[0]);
    target.firingShipID[0] = sid(here.ships[0]);
    target.firingShipID[2] = sid(away.ships[0]);
    ApplyVolley volley{spaceMaster(), {}, {}, target};
    EXPECT_EQ(volley.check(), refused);
    target.firingShipID[2] = {};
    target.targetShipID = sid(pickets.ships[0]);
    EXPECT_EQ((ApplyVolley{spaceMaster(), {}, {}, target}.check()), std::nullopt);
}

TEST_F(BattleTest, FireSetUpRefusesInOrderThenFillsGroupsSlotsAndTheDefender) {
    techSystem(db(), 9101, "L", {{"Name", Variant("Laser")}, {"WeaponType", 3}, {"AttDefBonus", 1}});
    techSystem(db(), 9102, "Q", {{"Name", Variant("Quarters")}, {"NoteID", 8}});
    techSystem(db(), 9103, "PD", {{"Name", Variant("Point Defence")}, {"WeaponType", 5}});
    techSystem(db(), 9104, "E", {{"Name", Variant("Jammer")}, {"NoteID", 36}});
    const long long laser = weapon(db(), "Laser", ordnanceType(db(), "Beam"), 0, 0, {{"TechSystemID", 9101}});
    const long long pd = insert("PointDefence", {{"TechSystemID", 9103}, {"Name", "Test PD"}, {"ToHit", 6}});
    reloadRules();
    auto ours = fleet(a, cls(a, {{9101, 3}, {9102, 1}}), {{}, {}, {}, {}, {}, {}, {}});
    auto theirs = fleet(b, cls(b, {{9103, 4}, {9104, 1}}), {{{"CrewGradeID", 6}}, {}});
    db().execute("INSERT INTO DamagedComponent (ShipID, ComponentID, Number) VALUES (?, 9101, 1)", {Variant(static_cast<long>(ours.ships[1]))});

    FireInput in;
    in.rangeText = "4";
    std::vector<std::string> refusals;
    const auto refuse = [&] {
        const FirePreface p = prepareFire(mine, in);
        refusals.push_back(p.refusal.value_or("none"));
        EXPECT_FALSE(setupFire(mine, in));
    };
    refuse();
    in.targets = ids(theirs);
    refuse();
    in.targets = {sid(theirs.ships[0])};
    refuse();
    in.firers = ids(ours);
    refuse();
    in.firers = {sid(theirs.ships[1])};  // the other race's ship
    refuse();
    EXPECT_EQ(refusals, (std::vector<std::string>{"Please select a target ship from Fleet 2", kOneTarget, kSelectAttacker,
                                                  kSixShips, kNotYourShips}));

    // Two firers without datalinks at range 4 against a jammer: both questions, then the volley.
    in.firers = {sid(ours.ships[0]), sid(ours.ships[1])};
    const FirePreface p = prepareFire(mine, in);
    EXPECT_FALSE(p.refusal);
    EXPECT_TRUE(p.notes.empty());
    EXPECT_EQ(p.questions, (std::vector<std::string>{kNoDatalinkFire, kJammer}));
    // One firer is asked nothing.
    in.firers = {sid(ours.ships[0])};
    EXPECT_TRUE(prepareFire(mine, in).questions.empty());
    in.firers = {sid(ours.ships[0]), sid(ours.ships[1])};
    const auto v = setupFire(mine, in);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->notes.empty());
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(v->weapons[0], laser);  // one slot for both ships' lasers
    EXPECT_EQ(v->groups[0].numbers[0], 3);
    EXPECT_EQ(v->groups[1].numbers[0], 2);
    EXPECT_FALSE(v->groups[0].noQuarters);
    EXPECT_EQ(v->groups[0].range, "4");
    EXPECT_EQ(v->groups[1].fireControl, 1);
    EXPECT_FALSE(v->groups[2].used);
    EXPECT_EQ(v->attackerText.rfind("Fleet One Attacking:  ", 0), 0u);
    EXPECT_NE(v->attackerText.find(" Ship 1, "), std::string::npos);
    EXPECT_EQ(v->attackerCaption.rfind("Attacking Ships:  ", 0), 0u);
    EXPECT_NE(v->attackerCaption.find(" Ship 1,  "), std::string::npos);
    EXPECT_EQ(v->firingShipIDs[1], sid(ours.ships[1]));
    // The target of grade 6 without quarters: to-hit 6 + 2 - 2, its box ticked, grade 6.
    EXPECT_EQ(v->defender.pd[0].pointDefenceID.value(), pd);
    EXPECT_EQ(v->defender.pd[0].number, 4);
    EXPECT_EQ(v->defender.pd[0].toHit, 6);
    EXPECT_TRUE(v->defender.pd[0].noQuarters);
    EXPECT_EQ(v->defender.pd[0].crewGradeID.value(), 6);
    EXPECT_FALSE(v->defender.pd[1].techSystemID);

    // The resolver's boxes: list positions and texts, the unused groups cleared.
    const ResolverLists lists = readResolverLists();
    ResolverSetup r = freshSetup(lists);
    fillResolver(*v, r, lists);
    EXPECT_EQ(r.weapons[0].weapon, lists.weaponPosition(static_cast<int32_t>(laser)));
    EXPECT_EQ(r.weapons[1].weapon, -1);
    EXPECT_EQ(r.weapons[0].numbers[0], "3");
    EXPECT_EQ(r.weapons[0].numbers[1], "2");
    EXPECT_EQ(r.weapons[0].numbers[2], "0");
    EXPECT_EQ(r.groups[0].grade, 3);
    EXPECT_EQ(r.groups[1].fireControl, "1");
    EXPECT_EQ(r.defender.pd[0].type, pd - 1);
    EXPECT_EQ(r.defender.pd[0].grade, 5);
    EXPECT_EQ(r.defender.pd[0].number, "4");
    const VolleyTarget t = volleyTarget(*v, 3);
    EXPECT_EQ(t.targetShipID, sid(theirs.ships[0]));
    EXPECT_EQ(t.firingShipID[1], sid(ours.ships[1]));
    EXPECT_EQ(t.battleTurn, 3);
}

TEST_F(BattleTest, IDEWChecksItsEntriesThenSpreadsOverTheLargestHullsFirst) {
    const long long idew = weapon(db(), "Beam", ordnanceType(db(), "Beam"), 0, 0,
                                  {{"IDEW", true}, {"R2", 7}, {"D2", 4}, {"MaxRange", 5}, {"DamageType", 0}});
    std::vector<long long> ships;
    for (int hull : {60, 120, 90}) {
        auto d = build::design(db(), a).hull(3).component(9001, 20);
        const long long c = build::shipClass(db(), d.insert()).set("HullSpaces", hull).insert();
        ships.push_back(fleet(a, c, {{}}).ships[0]);
    }
    const ShipIds ids{sid(ships[0]), sid(ships[1]), sid(ships[2])};
    const auto fire = [&](double range, const ShipIds& targets, double number = 2) {
        FireIDEW c;
        c.access = mine, c.weaponID = WeaponId(static_cast<int32_t>(idew)), c.idewName = "Beam";
        c.range = range, c.number = number, c.ships = targets, c.side = kFleetOne, c.inTransit = true;
        return c;
    };
    struct Refused {
        FireIDEW cmd;
        std::string refusal;
        Field focus;
    };
    for (Refused r : {Refused{fire(32, ids), "Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60.", Field::IDEWRange},
                      // a valid band beyond the weapon's reach, before the selection
                      Refused{fire(41, {}), "Specified range is greater than the maximum range of this weapon", Field::IDEWRange},
                      Refused{fire(2.5, {}), "Please select at least one ship from Fleet 1 to be attacked by IDEW", Field::None},
                      // the figures as typed, held by their fields before the rules
                      Refused{fire(2, ids, 2147483647.5), "Number of IDEW must be a number from -2147483648 to 2147483647", Field::IDEWs},
                      Refused{fire(2, ids, std::nan("")), "Number of IDEW must be a number from -2147483648 to 2147483647", Field::IDEWs},
                      Refused{fire(-1, ids), "Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60.", Field::IDEWRange},
                      Refused{fire(std::nan(""), ids), "Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60.", Field::IDEWRange}}) {
        EXPECT_EQ(run(r.cmd).refusal, r.refusal);
        EXPECT_EQ(r.cmd.focus != Field::None ? r.cmd.focus : r.cmd.valueFocus(), r.focus) << r.refusal;
    }
    EXPECT_TRUE(fire(0.5, ids).zeroRange());  // the window asks kIDEWZeroRange
    EXPECT_FALSE(fire(2.5, ids).zeroRange());
    dice::script({1, 10});  // the 120 is hit, the 90 missed
    FireIDEW hit = fire(2.5, ids);
    ASSERT_TRUE(run(hit).done);
    const std::string* report = &hit.report;
    EXPECT_EQ(report->rfind("Base Chance to hit for Beam: 7\r\nDamage per Hit: 4\r\n", 0), 0u);
    EXPECT_EQ(report->find("EW Effects"), std::string::npos);  // in transit
    const auto at = [&](const std::string& t) { return report->find(t); };
    EXPECT_LT(at(" Ship 1\r\nAttacked by 1x Beam\r\nHits: 1\r\nTotal Damage: 4"), at("Attacked by 1x Beam\r\nHits: 0"));
    EXPECT_NE(at("Attacked by 0x Beam\r\nHits: 0\r\nTotal Damage: 0"), std::string::npos);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    // No bound is placed on the number: a hundred thousand and one spread 33334, 33334, 33333; a
    // negative number gives every ship a share of none.
    dice::seed(3);
    for (const auto& [number, shares] : {std::pair<double, std::vector<std::string>>{100001, {"33334", "33334", "33333"}},
                                         {-1, {"0", "0", "0"}}}) {
        FireIDEW many = fire(2, ids, number);
        ASSERT_TRUE(run(many).done) << number;
        std::size_t from = 0;
        for (const std::string& share : shares) {
            from = many.report.find("Attacked by " + share + "x Beam\r\n", from);
            ASSERT_NE(from, std::string::npos) << number << ": " << share;
            ++from;
        }
    }
}

// A volley of `number` IDEW "Lance" (to hit `toHit` at range 1, damage type `damageType`) at
// a ship of two laser-struck systems.
FireIDEW BattleTest::lanceVolleyAtTwoArrays(int toHit, int damageType, double number) {
    techSystem(db(), 9301, "Lz", {{"Name", Variant("Array")}, {"AffectedByL", true}, {"HTK", 1}});
    const long long lance = weapon(db(), "Lance", ordnanceType(db(), "Lance"), 0, 0,
                                   {{"IDEW", true}, {"R1", toHit}, {"D1", 1}, {"MaxRange", 5}, {"DamageType", damageType}});
    auto d = build::design(db(), a).hull(3).component(9301, 2);
    auto f = fleet(a, build::shipClass(db(), d.insert()).set("HullSpaces", 10).insert(), {{}});
    FireIDEW c;
    c.access = mine, c.weaponID = WeaponId(static_cast<int32_t>(lance)), c.idewName = "Lance";
    c.range = 1, c.number = number, c.ships = ids(f), c.side = kFleetOne, c.inTransit = true;
    return c;
}

// Laser damage goes on hit by hit only while a hit still finds something to damage: a million
// sure hits at a ship of two laser-struck systems destroy both and stop there.
TEST_F(BattleTest, IDEWLaserHitsStopOnceNothingIsLeftToDamage) {
    FireIDEW c = lanceVolleyAtTwoArrays(10, 1, 1e6);
    dice::seed(11);
    ASSERT_TRUE(run(c).done);
    EXPECT_NE(c.report.find("Attacked by 1000000x Lance"), std::string::npos);
    EXPECT_EQ(db().scalar("SELECT SUM(Number) FROM DamagedComponent").toLong(), 2);
}

// The field's largest volley is fired at once: beyond a million its hits are drawn together,
// as many as the chance makes of it.
TEST_F(BattleTest, IDEWVolleyOfTheLargestNumberDrawsItsHitsAtOnce) {
    FireIDEW c = lanceVolleyAtTwoArrays(3, 2, kIDEWNumberField.high);
    dice::seed(5);
    ASSERT_TRUE(run(c).done);
    EXPECT_NE(c.report.find("Attacked by 2147483647x Lance"), std::string::npos);
    const auto at = c.report.find("Hits: ");
    ASSERT_NE(at, std::string::npos);
    const double hits = LeadingNumber(c.report.substr(at + 6));
    // 3 in 10 of them: within six spreads of the count expected.
    EXPECT_NEAR(hits, 0.3 * 2147483647.0, 6 * std::sqrt(2147483647.0 * 0.3 * 0.7));
}

TEST_F(BattleTest, BurnoutRollsLiveShipsOnlyAndReportsThoseBurntOut) {
    techSystem(db(), 9201, "M", {{"Name", Variant("Engine")}, {"Engine", true}});
    auto f = fleet(a, cls(a, {{9001, 2}, {9201, 2}}), {{}, {}, {{"Destroyed", true}}});
    dice::script({1, 5});  // the destroyed third ship rolls nothing
    Burnout cmd{mine, ids(f), kFleetOne, {}};
    ASSERT_TRUE(run(cmd).done);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_NE(cmd.report.find(" Ship 1\r\n"), std::string::npos);
    EXPECT_EQ(cmd.report.find(" Ship 2\r\n"), std::string::npos);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM DamagedDesignComp").toLong(), 0);
    Burnout none{mine, {}, kFleetTwo, {}};
    EXPECT_EQ(run(none).refusal, "Please select at least one ship from Fleet 2 to be checked for engine burnout");
}
