// The battle window's commands on two fleets: grid rows, selections, fired status, activation,
// ammunition, EDMs, transit, the next turn and the fire set-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "support/builders.h"
#include "support/fixture.h"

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
        game().nGameID = static_cast<long>(g);
        a = build::race(db(), g).title("Arcturan League").hashedPassword("pw-a").insert();
        b = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").insert();
        logon().nDefaultRaceID = RaceId(a);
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
    std::vector<int32_t> ids(const BuiltFleet& f) { return {f.ships.begin(), f.ships.end()}; }
    int32_t shipInt(long long ship, const char* column) {
        return static_cast<int32_t>(db().scalar(std::string("SELECT ") + column + " FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong());
    }
    long long g = 0, a = 0, b = 0;
    RaceAccess mine;  // the default race's own
};

const TextWidth wide = [](const std::string& t) { return static_cast<int>(t.size()) * 100; };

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

TEST(BattleSelection, CtrlToggleAltRangesFromTheAnchorAndKeepsOnlyShownShips) {
    const std::vector<int32_t> order{11, 12, 13, 14, 15, 16, 17, 18};
    ShipSelection s;
    for (int32_t id : {13, 17, 15}) s.click(id, order, true, false);
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{13, 17, 15}));
    s.click(17, order, true, false);
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{13, 15}));
    s.click(15, order, false, false);  // plain click: alone, and the anchor
    s.click(12, order, false, true);
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{15, 14, 13, 12}));
    s.click(18, order, false, true);
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{15, 16, 17, 18}));
    s.click(15, order, true, true);  // Ctrl wins over Alt
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{16, 17, 18}));
    s.keepOnly({16, 18});
    EXPECT_EQ(s.ids(), (std::vector<int32_t>{16, 18}));
}

TEST_F(BattleTest, FiredAndFireAmmoRefuseBadSelectionsOtherRacesAndBadShotCounts) {
    auto f = fleet(a, cls(a), {{}, {}, {}, {}, {}, {}, {}});
    auto all = ids(f);
    EXPECT_FALSE(setFired(mine, {}, 2));
    EXPECT_FALSE(setFired(mine, all, 2));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kSelectAttacker, kSixShips}));
    EXPECT_EQ(shipInt(f.ships[0], "LastFired"), 0);

    auto theirs = fleet(b, cls(b), {{}});
    EXPECT_FALSE(runAction("test", [&] { setFired(mine, ids(theirs), 2); }));
    EXPECT_EQ(dlg.lastMessage(), kNotYourShips);

    const long long ship = f.ships[0];
    insert("ShipWeapon", {{"ShipID", ship}, {"Number", 10}, {"OrdnanceName", "Light"}, {"LauncherType", 1}, {"CurrentType", true}});
    const auto rounds = [&] { return db().scalar("SELECT COALESCE(SUM(Number), -1) FROM ShipWeapon WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong(); };
    struct Case {
        std::vector<std::optional<std::string>> typed;
        long left;
    };
    for (const Case& c : {Case{{"3"}, 7}, Case{{"-2", "abc", "0"}, 7}, Case{{std::nullopt}, 7}, Case{{"12"}, -1}}) {
        dlg.clear();
        for (const auto& t : c.typed) dlg.inputs.push_back(t);
        EXPECT_TRUE(setFiredWithAmmo(mine, {static_cast<int32_t>(ship)}, 4));
        EXPECT_EQ(rounds(), c.left);
        EXPECT_EQ(shipInt(ship, "LastFired"), 4);
        EXPECT_TRUE(shipInt(ship, "Active"));
    }
}

TEST_F(BattleTest, ActivationAtTurnOneGradeFourNeedsThreeAndLogsTheActivated) {
    auto f = fleet(a, cls(a), {{}, {{"CrewGradeID", 2}}});
    const auto all = ids(f);
    dlg.answers.push_back(Answer::Yes);  // no datalinks
    dice::script({3});
    ASSERT_TRUE(activate(mine, all, 1));
    EXPECT_TRUE(dlg.sawText("One or more ships does not have datalink. Do you wish to continue with the attempted activation?"));
    const Shown* box = dlg.last();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Activation Roll");
    EXPECT_EQ(box->text, "Base Number Required for Current Turn: 3\r\n\r\nShip 1:  Required Roll = 3\r\n"
                         "Ship 2:  Grade Modifier -2  Required Roll = 1\r\n\r\nActivation Roll: 3");
    EXPECT_TRUE(shipInt(f.ships[0], "Active"));
    EXPECT_FALSE(shipInt(f.ships[1], "Active"));
    EXPECT_EQ(shipInt(f.ships[1], "LastFired"), 1);
    EXPECT_NE(combatLog().find(" Ship 1 activated\r\n\r\n"), std::string::npos);
}

TEST_F(BattleTest, EDMLaunchesFillSlotsAndNextTurnFreesThoseOfTheTurnLeft) {
    const long long ord = ordnanceType(db(), "Decoy");
    const long long rackEdm = weapon(db(), "Decoy XO", ord, 0, 2, {{"WeaponTypeID", 23}, {"Duration", 3}});
    const long long magEdm = weapon(db(), "Decoy", ord, 0, 0, {{"WeaponTypeID", 23}, {"Duration", 1}, {"TwoSpaceMissile", true}});
    auto f = fleet(a, cls(a), {{}, {{"EDM1", 5}, {"EDM3", 7}}});
    const auto launcher = static_cast<int32_t>(f.ships[0]);
    insert("ShipXO", {{"ShipID", launcher}, {"WeaponID", rackEdm}, {"Number", 1}});
    insert("ShipWeapon", {{"ShipID", launcher}, {"WeaponID", magEdm}, {"Number", 3}, {"LauncherType", 2}});
    int picked = 0;
    const auto pick = [&](FleetId) { ++picked; return static_cast<int32_t>(f.ships[1]); };

    // A three-turn rack decoy onto the other ship on turn 6: its free middle slot takes 8.
    dlg.answers.push_back(Answer::No);
    ASSERT_TRUE(launchEDM(mine, ShipId(launcher), FleetId(static_cast<int32_t>(f.id)), 6, pick));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(shipInt(f.ships[1], "EDM2"), 8);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipXO").toLong(), 0);
    // The next press takes a one-turn magazine decoy onto the launcher without asking.
    dlg.clear();
    ASSERT_TRUE(launchEDM(mine, ShipId(launcher), FleetId(static_cast<int32_t>(f.id)), 1, pick));
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(shipInt(launcher, "EDM1"), 1);
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].sheet, "[2] ABC  (EDM)");
    // A ship without decoys says so and changes nothing.
    EXPECT_FALSE(launchEDM(mine, ShipId(static_cast<int32_t>(f.ships[1])), FleetId(0), 1, pick));
    EXPECT_EQ(dlg.lastMessage(), kNoEDMs);
    EXPECT_EQ(shipInt(f.ships[1], "EDM1"), 5);

    db().execute("UPDATE Ship SET EDM1 = 3, EDM2 = 5, EDM3 = 0 WHERE ShipID = ?", {Variant(static_cast<long>(launcher))});
    EXPECT_EQ(nextTurn(3, ids(f)), 4);
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].edm, "0,5,0");
    EXPECT_EQ(nextTurn(4, ids(f)), 5);  // a slot of an earlier turn stays
    EXPECT_EQ(fleetRows(mine, FleetId(static_cast<int32_t>(f.id)), wide)[0].edm, "0,5,0");
}

TEST_F(BattleTest, SimTransitRollsPairsAndSkipsDestroyedShips) {
    auto f = fleet(a, cls(a), {{}, {}, {}, {}, {}, {}, {}, {{"Destroyed", true}}});
    dice::script({2, 7, 9});  // the first pair is lost; the pair and the last three survive
    ASSERT_TRUE(simTransit(mine, ids(f)));
    EXPECT_EQ(dlg.last()->text, "2 out of 7 ships (28%) have been destroyed by interpenetration");
    EXPECT_EQ(dlg.last()->title, "Sim Transit Losses");
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_TRUE(shipInt(f.ships[1], "Destroyed"));
    EXPECT_FALSE(shipInt(f.ships[2], "Destroyed"));
    EXPECT_FALSE(simTransit(mine, {}));
    EXPECT_EQ(dlg.lastMessage(), kSelectAttacker);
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
    std::optional<FireSetup> v;
    v = setupFire(mine, in);
    in.targets = ids(theirs);
    if (!v) v = setupFire(mine, in);
    in.targets = {static_cast<int32_t>(theirs.ships[0])};
    if (!v) v = setupFire(mine, in);
    in.firers = ids(ours);
    if (!v) v = setupFire(mine, in);
    in.firers = {static_cast<int32_t>(theirs.ships[1])};  // the other race's ship
    if (!v) {
        EXPECT_FALSE(runAction("test", [&] { v = setupFire(mine, in); }));
    }
    EXPECT_FALSE(v);
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Please select a target ship from Fleet 2", kOneTarget, kSelectAttacker,
                                                        kSixShips, kNotYourShips}));

    // Two firers without datalinks at range 4 against a jammer: both questions, then the volley.
    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    in.firers = {static_cast<int32_t>(ours.ships[0]), static_cast<int32_t>(ours.ships[1])};
    v = setupFire(mine, in);
    ASSERT_TRUE(v);
    EXPECT_TRUE(dlg.sawText(kNoDatalinkFire));
    EXPECT_TRUE(dlg.sawText(kJammer));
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
    EXPECT_EQ(v->firingShipIDs[1], ours.ships[1]);
    // The target of grade 6 without quarters: to-hit 6 + 2 - 2, its box ticked, grade 6.
    EXPECT_EQ(v->defender.pd[0].pointDefenceID, pd);
    EXPECT_EQ(v->defender.pd[0].number, 4);
    EXPECT_EQ(v->defender.pd[0].toHit, 6);
    EXPECT_TRUE(v->defender.pd[0].noQuarters);
    EXPECT_EQ(v->defender.pd[0].crewGradeID, 6);
    EXPECT_EQ(v->defender.pd[1].techSystemID, 0);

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
    EXPECT_EQ(t.targetShipID, theirs.ships[0]);
    EXPECT_EQ(t.firingShipID[1], ours.ships[1]);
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
    const std::vector<int32_t> ids{static_cast<int32_t>(ships[0]), static_cast<int32_t>(ships[1]), static_cast<int32_t>(ships[2])};
    Field focus = Field::None;
    const auto fire = [&](const std::string& range, const std::vector<int32_t>& targets) {
        return fireIDEW(mine, static_cast<int32_t>(idew), "Beam", range, "2", targets, kFleetOne, true, focus);
    };
    EXPECT_FALSE(fire("32", ids));
    EXPECT_EQ(focus, Field::IDEWRange);
    EXPECT_FALSE(fire("41", {}));  // a valid band beyond the weapon's reach, before the selection
    EXPECT_FALSE(fire("2.5", {}));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60.",
                                                        "Specified range is greater than the maximum range of this weapon",
                                                        "Please select at least one ship from Fleet 1 to be attacked by IDEW"}));
    dice::script({1, 10});  // the 120 is hit, the 90 missed
    const auto report = fire("2.5", ids);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rfind("Base Chance to hit for Beam: 7\r\nDamage per Hit: 4\r\n", 0), 0u);
    EXPECT_EQ(report->find("EW Effects"), std::string::npos);  // in transit
    const auto at = [&](const std::string& t) { return report->find(t); };
    EXPECT_LT(at(" Ship 1\r\nAttacked by 1x Beam\r\nHits: 1\r\nTotal Damage: 4"), at("Attacked by 1x Beam\r\nHits: 0"));
    EXPECT_NE(at("Attacked by 0x Beam\r\nHits: 0\r\nTotal Damage: 0"), std::string::npos);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

TEST_F(BattleTest, BurnoutRollsLiveShipsOnlyAndReportsThoseBurntOut) {
    techSystem(db(), 9201, "M", {{"Name", Variant("Engine")}, {"Engine", true}});
    auto f = fleet(a, cls(a, {{9001, 2}, {9201, 2}}), {{}, {}, {{"Destroyed", true}}});
    dice::script({1, 5});  // the destroyed third ship rolls nothing
    ASSERT_TRUE(burnout(mine, ids(f), kFleetOne));
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    ASSERT_TRUE(dlg.last());
    EXPECT_EQ(dlg.last()->title, "Affected Ships");
    EXPECT_NE(dlg.last()->text.find(" Ship 1\r\n"), std::string::npos);
    EXPECT_EQ(dlg.last()->text.find(" Ship 2\r\n"), std::string::npos);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM DamagedDesignComp").toLong(), 0);
    dlg.clear();
    EXPECT_FALSE(burnout(mine, {}, kFleetTwo));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Please select at least one ship from Fleet 2 to be checked for engine burnout"}));
}
