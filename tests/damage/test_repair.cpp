// The damage phrase, repair cost, removing and scrapping ships, shields, and the unit window's
// damage and repair commands.
#include <gtest/gtest.h>

#include <functional>

#include "damage/damage.h"
#include "damage/repair.h"
#include "core/rules/catalogue.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/ruleproblems.h"

using namespace vt;
using namespace vt::damage;
using namespace vt::test;

namespace {

// A command built in place, run once.
template <class C>
CommandResult runCopy(C c) {
    return run(c);
}

class RepairTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        setSpaceMasterMode(true);
    }
    int32_t id(long long v) { return static_cast<int32_t>(v); }
    void lose(long long ship, long long tech, int n) {
        db().execute("insert or replace into DamagedComponent (ShipID, ComponentID, Number) values (?, ?, ?)", {ship, tech, n});
    }
    Variant shipCol(long long ship, const std::string& col) {
        return db().scalar("select " + col + " from Ship where ShipID = ?", {ship});
    }
    int damagedOf(long long ship, long long tech) {
        const Variant v = db().scalar("select Number from DamagedComponent where ShipID = ? and ComponentID = ?", {ship, tech});
        return v.isEmpty() ? -1 : v.toLong();
    }
    std::vector<long long> compRows(long long design) {
        std::vector<long long> ids;
        for (Recordset rs = db().openRecordset("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ? order by 1",
                                               {design}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            ids.push_back(rs.field(0).toLong());
        return ids;
    }
    void damagedRow(long long ship, long long row, int n) {
        insert("DamagedDesignComp", {{"ShipID", ship}, {"DesignCompOrderID", row}, {"NumberDamaged", n}, {"SubDamage", 0}});
    }
    int rowDamage(long long ship, long long row) {
        const Variant v =
            db().scalar("select NumberDamaged from DamagedDesignComp where ShipID = ? and DesignCompOrderID = ?", {ship, row});
        return v.isEmpty() ? -1 : v.toLong();
    }
};

}  // namespace

TEST_F(RepairTest, AssessmentPhrases) {
    techSystem(db(), 9001, "S", {{"NoteID", 34}});
    techSystem(db(), 9002, "A", {{"NoteID", 26}});
    techSystem(db(), 9003, "I");
    techSystem(db(), 22, "E", {{"Engine", 1}});
    auto s = damageableShip(db(), {{9001, 3}, {9002, 4}, {9003, 200}, {22, 2}});
    const int32_t ship = id(s.ship);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), "");
    lose(s.ship, 9003, 0);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), "");
    lose(s.ship, 9001, 1);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), " (66% Shields)");
    EXPECT_EQ(AssessDamage(ShipId(ship), false), " is reduced to 66% Shields");
    lose(s.ship, 9001, 3);
    lose(s.ship, 9003, 1);  // 0.5%: no level, the shields stay
    EXPECT_EQ(AssessDamage(ShipId(ship), true), " (Shields Down)");
    EXPECT_EQ(AssessDamage(ShipId(ship), false), " has lost Shields");
    lose(s.ship, 9003, 0);
    lose(s.ship, 9002, 4);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), " (0% Armour)");
    // Internal levels at their bounds (the engines count as internal too: 202 mounted).
    db().execute("update ShipComponent set NumberOfSystems = 98 where TechSystemID = 9003");
    for (auto [n, phrase] : std::vector<std::pair<int, std::string>>{{5, " (Streaming Air)"},
                                                                     {6, " (Minor Internal Damage)"},
                                                                     {15, " (Minor Internal Damage)"},
                                                                     {16, " (Moderate Internal Damage)"},
                                                                     {41, " (Serious Internal Damage)"},
                                                                     {66, " (Massive Internal Damage)"},
                                                                     {86, " (Crippled)"},
                                                                     {98, " (Crippled)"}}) {
        lose(s.ship, 9003, n);
        EXPECT_EQ(AssessDamage(ShipId(ship), true), phrase) << n;
    }
    EXPECT_EQ(AssessDamage(ShipId(ship), false), " is Crippled");
    lose(s.ship, 22, 2);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), " (Drive Field Down)");
    EXPECT_EQ(AssessDamage(ShipId(ship), false), "  has lost its Drive Field");
    // Damage to a system the design no longer mounts is passed over, not divided by nothing.
    db().execute("delete from DamagedComponent");
    techSystem(db(), 9004, "X", {{"NoteID", 26}});
    lose(s.ship, 9004, 2);
    EXPECT_EQ(AssessDamage(ShipId(ship), true), "");
}

TEST_F(RepairTest, RepairCostOfTheWorkedExamples) {
    techSystem(db(), 9001, "A", {{"Cost", 3}, {"Spaces", 1}});
    techSystem(db(), 9002, "B", {{"Cost", 0.375}, {"Spaces", 0}});
    db().execute("delete from TechSystemModifiers");
    insert("TechSystemModifiers", {{"XORackCost", 1}, {"XOARackCost", 2}, {"XOGRackCost", 5}});
    reloadRules();
    auto s = damageableShip(db(), {{9001, 4}, {9002, 2}}, {{"HullCost", 0.5}}, {{"XORacks", 4}, {"XOGRacks", 2}});
    lose(s.ship, 9001, 2);
    DamageXORacks(ShipId(id(s.ship)), 1, false);
    UpdateRepairCost(ShipId(id(s.ship)));
    EXPECT_FLOAT_EQ(shipCol(s.ship, "RepairCost").toDouble(), 2.67);
    EXPECT_FLOAT_EQ(shipCol(s.ship, "DamagedHull").toDouble(), 2);
    // Three armoured XO racks alone: 6 / 3.
    db().execute("delete from DamagedComponent");
    db().execute("update ShipDesign set Armoured = 1");
    DamageXORacks(ShipId(id(s.ship)), 2, false);
    UpdateRepairCost(ShipId(id(s.ship)));
    EXPECT_FLOAT_EQ(shipCol(s.ship, "RepairCost").toDouble(), 2);
    EXPECT_FLOAT_EQ(shipCol(s.ship, "DamagedHull").toDouble(), 0);
    // An exact half goes down.
    db().execute("update Ship set DamagedXO = 0");
    lose(s.ship, 9002, 1);
    UpdateRepairCost(ShipId(id(s.ship)));
    EXPECT_FLOAT_EQ(shipCol(s.ship, "RepairCost").toDouble(), 0.12);
    // Rack damage is held to the racks mounted and never goes below 0.
    DamageXORacks(ShipId(id(s.ship)), 9, true);
    EXPECT_EQ(GetDamagedXO(ShipId(id(s.ship)), true), 2);
    DamageXORacks(ShipId(id(s.ship)), -5, true);
    EXPECT_EQ(GetDamagedXO(ShipId(id(s.ship)), true), 2);
    EXPECT_EQ(GetDamagedXO(ShipId(999999), true), 0);
}

TEST_F(RepairTest, DamageThroughTheComponentOrderKeepsTheRepairCost) {
    techSystem(db(), 9001, "A", {{"Cost", 3}, {"Spaces", 1}});
    auto s = damageableShip(db(), {{9001, 4}}, {{"HullCost", 0}});
    int32_t p = 2;
    cmdApplyDamage(ShipId(id(s.ship)), 0, p, 0, true, false);
    EXPECT_FLOAT_EQ(shipCol(s.ship, "RepairCost").toDouble(), 2);
    EXPECT_FLOAT_EQ(shipCol(s.ship, "DamagedHull").toDouble(), 2);
}

TEST_F(RepairTest, ShieldAndArmourChecks) {
    techSystem(db(), 9001, "S", {{"NoteID", 34}});
    techSystem(db(), 9002, "L", {{"AntiLaser", 1}});
    auto s = damageableShip(db(), {{9001, 4}, {9002, 2}});
    EXPECT_TRUE(CheckForShields(ShipId(id(s.ship))));
    lose(s.ship, 9001, 3);
    EXPECT_TRUE(CheckForShields(ShipId(id(s.ship))));
    lose(s.ship, 9001, 5);
    EXPECT_FALSE(CheckForShields(ShipId(id(s.ship))));
    EXPECT_TRUE(CheckForALArmour(ShipId(id(s.ship))));
    lose(s.ship, 9002, 2);
    EXPECT_FALSE(CheckForALArmour(ShipId(id(s.ship))));
    // A ship whose design cannot be read is reported, never taken as shielded.
    db().execute("delete from ShipClass");
    Notices said;
    EXPECT_FALSE(CheckForShields(ShipId(id(s.ship)), &said));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "ERROR: Unable to read the design of ship " + std::to_string(s.ship));
}

// The race's own setting: stored for its player, refused for another race's or a ship gone.
TEST_F(RepairTest, NoAutoReplenishIsTheRacesOwn) {
    techSystem(db(), 9001, "A");
    auto s = damageableShip(db(), {{9001, 2}}, {}, {}, {});
    const long long other =
        build::race(db(), db().scalar("select GameID from Race where RaceID = ?", {s.race}).toLongLong()).title("Other").insert();
    SetNoRep set{playerOf(s.race), ShipId(id(s.ship)), true};
    EXPECT_TRUE(run(set).done);
    EXPECT_EQ(shipCol(s.ship, "NoRep").toLong(), 1);
    SetNoRep foreign{playerOf(other), ShipId(id(s.ship)), false};
    EXPECT_EQ(run(foreign).refusal, kRaceNotCovered);
    EXPECT_EQ(shipCol(s.ship, "NoRep").toLong(), 1);
    SetNoRep gone{playerOf(s.race), ShipId(999999), true};
    EXPECT_EQ(run(gone).refusal, "The ship is gone");
    SetNoRep none{playerOf(s.race), ShipId(), true};
    EXPECT_EQ(run(none).refusal, "No Record of ship in chkNoRep_Click");
}

TEST_F(RepairTest, DestroyingSettlesTheOrdnanceFunds) {
    techSystem(db(), 9001, "A");
    auto s = damageableShip(db(), {{9001, 2}}, {}, {}, {{"MagazineCapacity", 40}, {"AmmoCost", 2.5}});
    db().execute("update Race set MissileLoadout = 50, MissileFund = 300 where RaceID = ?", {s.race});
    insert("EconomicTurns", {{"RaceID", s.race}, {"OldMFBalance", 300}});
    setCurrentGameTurn(3);
    lose(s.ship, 9001, 1);
    const long long task = insert("ShipyardTask", {{"ShipID", s.ship}});
    RemoveShip destroy{currentAccess(), ShipId(id(s.ship))};
    EXPECT_EQ(run(destroy).refusal, "Cannot destroy this ship as there are related Shipyard Tasks.");
    EXPECT_FALSE(IsDestroyed(ShipId(id(s.ship))));
    db().execute("delete from ShipyardTask where rowid = ?", {task});
    EXPECT_EQ(removeShipQuestion(destroy.shipID, false), "Are you sure you want to destroy this ship, Target?");
    EXPECT_EQ(removeShipQuestion(destroy.shipID, true), "Are you sure you want to scrap this ship, Target?");
    EXPECT_TRUE(run(destroy).done);
    EXPECT_TRUE(destroy.told.empty());
    EXPECT_DOUBLE_EQ(db().scalar("select MissileFund from Race where RaceID = ?", {s.race}).toDouble(), 250);
    EXPECT_DOUBLE_EQ(db().scalar("select OldMFBalance from EconomicTurns where RaceID = ?", {s.race}).toDouble(), 250);
    EXPECT_TRUE(IsDestroyed(ShipId(id(s.ship))));
    EXPECT_EQ(damagedOf(s.ship, 9001), -1);  // the rows naming the ship went with it
    // A ship that is not there is refused, not "removed".
    EXPECT_EQ(run(destroy).refusal, "The ship is gone");
    EXPECT_EQ(removeShipQuestion(destroy.shipID, false), "Are you sure you want to destroy this ship?");
}

TEST_F(RepairTest, ScrappingBooksItsIncomeAndHistory) {
    techSystem(db(), 9001, "A");
    struct Case {
        double cost, repair;
        std::string message;
        double income;
    };
    const Case cases[] = {
        {200, 0, "30% of ship cost (60 MC) added to Income", 60},
        {200, 45, "30% of ship cost (60 MC) minus one half of repair cost (22.5 MC) added to Income. Total income gain: 37.5MC.", 37.5},
        {100, 100, "30% of ship cost (30 MC) minus one half of repair cost (50 MC) added to Income. Total income gain: -20MC.", -20},
    };
    setCurrentGameTurn(4);
    for (const Case& c : cases) {
        auto s = damageableShip(db(), {{9001, 1}}, {}, {}, {{"Cost", c.cost}, {"ClassName", "Hawk"}}, {{"RepairCost", c.repair}});
        insert("EconomicTurns", {{"RaceID", s.race}, {"ScrapShips", 10}});
        RemoveShip scrap{currentAccess(), ShipId(id(s.ship)), true};
        EXPECT_TRUE(run(scrap).done);
        EXPECT_EQ(scrap.told, c.message);
        EXPECT_DOUBLE_EQ(db().scalar("select ScrapShips from EconomicTurns where RaceID = ?", {s.race}).toDouble(), 10 + c.income);
        Recordset h = db().openRecordset("select GameTurn, ShipName, ScrapValue from ScrapHistory where RaceID = ?", {s.race},
                                         RecordsetType::Snapshot);
        ASSERT_FALSE(h.eof());
        EXPECT_EQ(h.field(0).toLong(), 4);
        EXPECT_EQ(h.field(1).toText(), "Target (Hawk class)");
        EXPECT_DOUBLE_EQ(h.field(2).toDouble(), c.income);
    }
    // Without its class a ship would scrap for nothing less its repairs: refused.
    auto s = damageableShip(db(), {{9001, 1}}, {}, {}, {}, {{"RepairCost", 40}});
    insert("EconomicTurns", {{"RaceID", s.race}});
    db().execute("update Ship set ShipClassID = 999999 where ShipID = ?", {s.ship});
    RemoveShip scrap{currentAccess(), ShipId(id(s.ship)), true};
    EXPECT_EQ(run(scrap).refusal, "Error: Ship not known in GetBuildCostFromShip");
    EXPECT_FALSE(shipCol(s.ship, "ShipID").isEmpty());
    EXPECT_EQ(db().scalar("select count(*) from ScrapHistory where RaceID = ?", {s.race}).toLong(), 0);
}

TEST_F(RepairTest, CommandsThatChangeDamageNeedTheSpaceMaster) {
    techSystem(db(), 9001, "A");
    auto s = damageableShip(db(), {{9001, 3}});
    lose(s.ship, 9001, 1);
    const ShipId ship(id(s.ship));
    // The race's own player, logged on: refused with the reason, nothing written.
    const RaceAccess player = playerOf(s.race);
    const ShipDesignId design(id(s.design));
    const std::vector<std::string> refusals = {
        runCopy(RepairAll{player, ship}).refusal,
        runCopy(DamageSystem{player, ship, TechSystemId(9001), 1, design}).refusal,
        runCopy(RepairSystem{player, ship, TechSystemId(9001), 1}).refusal,
        runCopy(DamageAll{player, ship, design}).refusal,
        runCopy(ApplyDamage{player, ship, 0, 2}).refusal,
        runCopy(MarkDestroyed{player, ship}).refusal,
        runCopy(RepairAllShields{player, ship}).refusal,
        runCopy(RepairSomeShields{player, ship, ShipDesignId(id(s.design)), 0}).refusal,
        runCopy(RemoveShip{player, ship}).refusal,
        runCopy(RemoveShip{player, ship, true}).refusal,
    };
    for (const std::string& r : refusals) EXPECT_EQ(r, kNeedSMForDamage);
    EXPECT_EQ(damagedOf(s.ship, 9001), 1);
    EXPECT_FALSE(IsDestroyed(ship));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RepairTest, ShieldRecharge) {
    techSystem(db(), 9001, "S", {{"NoteID", 34}, {"Spaces", 1}});
    techSystem(db(), 9002, "T", {{"NoteID", 34}, {"Spaces", 2}});
    techSystem(db(), 9003, "Z", {{"NoteID", 34}, {"Spaces", 0}});
    auto s = damageableShip(db(), {{9001, 4}, {9002, 2}, {9003, 2}}, {}, {}, {}, {{"DamageTurn", 5}});
    const auto r = compRows(s.design);
    damagedRow(s.ship, r[0], 3);
    CheckShieldRecharge(ShipId(id(s.ship)), 7);
    EXPECT_EQ(rowDamage(s.ship, r[0]), 3);
    CheckShieldRecharge(ShipId(id(s.ship)), 8);
    EXPECT_EQ(rowDamage(s.ship, r[0]), 2);
    EXPECT_EQ(damagedOf(s.ship, 9001), 2);
    db().execute("update Ship set DamageTurn = 0");
    db().execute("update DamagedDesignComp set NumberDamaged = 1");
    damagedRow(s.ship, r[1], 1);
    CheckShieldRecharge(ShipId(id(s.ship)), 1);
    EXPECT_EQ(rowDamage(s.ship, r[0]), -1);  // only the first row comes back
    EXPECT_EQ(rowDamage(s.ship, r[1]), 1);
    CheckShieldRecharge(ShipId(id(s.ship)), 1);  // two spaces: never by recharge
    EXPECT_EQ(rowDamage(s.ship, r[1]), 1);
    db().execute("delete from DamagedDesignComp");
    damagedRow(s.ship, r[2], 1);
    CheckShieldRecharge(ShipId(id(s.ship)), 9);  // no space at all: no division, no recharge
    EXPECT_EQ(rowDamage(s.ship, r[2]), 1);
}

TEST_F(RepairTest, PartialAndFullShieldRepair) {
    techSystem(db(), 9001, "S", {{"NoteID", 34}});
    techSystem(db(), 9002, "A");
    auto s = damageableShip(db(), {{9001, 2}, {9001, 4}, {9002, 1}});
    const auto r = compRows(s.design);
    damagedRow(s.ship, r[0], 2);
    damagedRow(s.ship, r[1], 4);
    damagedRow(s.ship, r[2], 1);
    UpdateCompDamage(ShipId(id(s.ship)));
    const ShipId ship(id(s.ship));
    const ShipDesignId design(id(s.design));
    // Any count: beyond what the class mounts its own sentence, below 1 nothing repaired.
    for (const int32_t k : {7, 2000000, 2147483647})
        EXPECT_EQ(runCopy(RepairSomeShields{currentAccess(), ship, design, k}).refusal, "This class of ship only mounts 6 shield systems") << k;
    EXPECT_TRUE(runCopy(RepairSomeShields{currentAccess(), ship, design, -3}).done);
    EXPECT_EQ(rowDamage(s.ship, r[0]), 2);
    EXPECT_EQ(rowDamage(s.ship, r[1]), 4);
    EXPECT_TRUE(runCopy(RepairSomeShields{currentAccess(), ship, design, 3}).done);
    EXPECT_EQ(rowDamage(s.ship, r[0]), -1);
    EXPECT_EQ(rowDamage(s.ship, r[1]), 3);
    EXPECT_EQ(damagedOf(s.ship, 9001), 3);
    EXPECT_TRUE(runCopy(RepairSomeShields{currentAccess(), ship, design, 0}).done);
    EXPECT_EQ(rowDamage(s.ship, r[1]), 3);
    RepairAllShields all{currentAccess(), ship};
    ASSERT_TRUE(run(all).done);
    EXPECT_EQ(all.sheet, shipCol(s.ship, "CurrentControl").toText());
    EXPECT_EQ(damagedOf(s.ship, 9001), -1);
    EXPECT_EQ(rowDamage(s.ship, r[2]), 1);  // other systems keep their damage
}

// A base's hull cannot move, so a rebuilt sheet gives it turn mode 0 where its class's DesignCode
// gives the class's; `vtdb check` takes either, and the sheet damage outside the order leaves as it
// was, but still finds a sheet that neither gives.
TEST_F(RepairTest, EveryDamageCommandLeavesABaseASheetTheCheckTakes) {
    techSystem(db(), 9001, "S", {{"NoteID", 34}});
    techSystem(db(), 9002, "H");
    const std::string code = "[6] SSHH [0]";
    auto s = damageableShip(db(), {{9001, 2}, {9002, 2}}, {{"MaxMilSpeed", 0}, {"EngPerMP", 1}}, {},
                            {{"TurnMode", 6}, {"DesignCode", code}}, {{"CurrentControl", code}});
    const ShipId ship(id(s.ship));
    const ShipDesignId design(id(s.design));
    const auto sheetProblems = [] { return test::ruleProblemsNaming("control sheet"); };
    ASSERT_EQ(sheetProblems(), "");
    const std::vector<std::pair<const char*, std::function<CommandResult()>>> commands = {
        {"Apply Damage of 0 points", [&] { return runCopy(ApplyDamage{currentAccess(), ship, 0, 0}); }},
        {"Repair All Shields", [&] { return runCopy(RepairAllShields{currentAccess(), ship}); }},
        {"Repair Some Shields", [&] { return runCopy(RepairSomeShields{currentAccess(), ship, design, 0}); }},
        {"Damage All", [&] { return runCopy(DamageAll{currentAccess(), ship, design}); }},
        {"Repair All", [&] { return runCopy(RepairAll{currentAccess(), ship}); }},
    };
    for (const auto& [name, command] : commands) {
        // Each on the ship as it was made.
        db().execute("delete from DamagedComponent");
        db().execute("delete from DamagedDesignComp");
        db().execute("update Ship set CurrentControl = ?", {code});
        ASSERT_TRUE(command().done) << name;
        EXPECT_EQ(sheetProblems(), "") << name << " left " << shipCol(s.ship, "CurrentControl").toText();
    }
    // What a rebuild wrote: the shield marked, turn mode 0.
    EXPECT_TRUE(runCopy(ApplyDamage{currentAccess(), ship, 0, 1, true}).done);
    EXPECT_EQ(shipCol(s.ship, "CurrentControl").toText(), "[0] xSHH [0]");
    EXPECT_EQ(sheetProblems(), "");
    db().execute("delete from DamagedDesignComp");
    db().execute("delete from DamagedComponent");
    db().execute("update Ship set CurrentControl = '[6] SSHH [1]'");
    EXPECT_NE(sheetProblems(), "");
    db().execute("update Ship set CurrentControl = '[0] xSHH [0]'");  // marks no damage record gives
    EXPECT_NE(sheetProblems(), "");
    // A ship without a sheet is the referee's Save Ship of an emptied Current box, or New Ship
    // without its class row: sound.
    for (const Variant& none : {Variant(""), Variant::null()}) {
        db().execute("update Ship set CurrentControl = ?", {none});
        EXPECT_EQ(sheetProblems(), "");
    }
}

TEST_F(RepairTest, DamageAndRepairOutsideTheOrderSurviveARebuild) {
    techSystem(db(), 9001, "A");
    techSystem(db(), 9002, "B");
    auto s = damageableShip(db(), {{9001, 2}, {9001, 3}, {9002, 4}});
    const int32_t ship = id(s.ship);
    auto panel = PopulateSystems(ShipId(ship), ShipDesignId(id(s.design)));
    ASSERT_EQ(panel.ok.size(), 2u);
    EXPECT_EQ(panel.ok[0].text, "5x A system");
    EXPECT_EQ(stepCount(panel.ok[0].text, false, true), 5);
    EXPECT_EQ(stepCount("25x B", true, false), 10);
    EXPECT_EQ(stepCount("0x B", true, false), 0);
    const RaceAccess sm = currentAccess();
    const ShipDesignId design(id(s.design));
    EXPECT_TRUE(runCopy(DamageSystem{sm, ShipId(ship), TechSystemId(9001), 3, design}).done);
    EXPECT_EQ(damagedOf(s.ship, 9001), 3);
    UpdateCompDamage(ShipId(ship));
    EXPECT_EQ(damagedOf(s.ship, 9001), 3);
    EXPECT_TRUE(runCopy(RepairSystem{sm, ShipId(ship), TechSystemId(9001), 1}).done);
    UpdateCompDamage(ShipId(ship));
    EXPECT_EQ(damagedOf(s.ship, 9001), 2);
    EXPECT_TRUE(runCopy(RepairSystem{sm, ShipId(ship), TechSystemId(9001), 10}).done);
    UpdateCompDamage(ShipId(ship));
    EXPECT_EQ(damagedOf(s.ship, 9001), -1);
    EXPECT_TRUE(runCopy(DamageAll{sm, ShipId(ship), design}).done);
    EXPECT_EQ(damagedOf(s.ship, 9001), 5);
    EXPECT_EQ(damagedOf(s.ship, 9002), 4);
    EXPECT_TRUE(CheckForDestruction(ShipId(ship)));
    // Apply Damage on a ship with nothing left says so (the window asks); marked when kept.
    ApplyDamage hit{sm, ShipId(ship), 0, 0};
    ASSERT_TRUE(run(hit).done);
    EXPECT_TRUE(hit.nothingLeft);
    EXPECT_EQ(nothingLeftQuestion(ShipId(ship)), "All systems on board Target have been eliminated. Do you wish to destroy this unit?");
    EXPECT_FALSE(IsDestroyed(ShipId(ship)));
    EXPECT_TRUE(runCopy(MarkDestroyed{sm, ShipId(ship)}).done);
    EXPECT_TRUE(IsDestroyed(ShipId(ship)));
    EXPECT_EQ(damagedOf(s.ship, 9002), 4);
    // Repair All brings it back as its class was built.
    DamageXORacks(ShipId(ship), 1, false);
    db().execute("update ShipClass set DesignCode = '[1]AAAAABBBB[1]'");
    RepairAll repair{sm, ShipId(ship)};
    ASSERT_TRUE(run(repair).done);
    EXPECT_EQ(repair.sheet, "[1]AAAAABBBB[1]");
    EXPECT_TRUE(repair.notice.empty());
    EXPECT_FALSE(IsDestroyed(ShipId(ship)));
    EXPECT_EQ(shipCol(s.ship, "CurrentControl").toText(), "[1]AAAAABBBB[1]");
    EXPECT_EQ(GetDamagedXO(ShipId(ship), false), 0);
    EXPECT_EQ(db().scalar("select count(*) from DamagedDesignComp where ShipID = ?", {s.ship}).toLong(), 0);
}

// A double-click's step and Damage All take what the panel lists of the design it shows (which
// may be another class's than the ship's), never more than is intact there.
TEST_F(RepairTest, DamageOutsideTheOrderTakesNoMoreThanThePanelsDesignHasIntact) {
    techSystem(db(), 9001, "A");
    techSystem(db(), 9002, "B");
    auto s = damageableShip(db(), {{9001, 4}});
    const ShipId ship(id(s.ship));
    const ShipDesignId design(id(s.design));
    const RaceAccess sm = currentAccess();
    EXPECT_TRUE(runCopy(DamageSystem{sm, ship, TechSystemId(9001), 100, design}).done);
    EXPECT_EQ(damagedOf(s.ship, 9001), 4);
    EXPECT_TRUE(runCopy(DamageSystem{sm, ship, TechSystemId(9001), 10, design}).done);
    EXPECT_EQ(damagedOf(s.ship, 9001), 4);
    EXPECT_TRUE(runCopy(DamageSystem{sm, ship, TechSystemId(9002), 10, design}).done);
    EXPECT_EQ(damagedOf(s.ship, 9002), -1);
    // The class combo on another class of the race: its design's systems are the panel's.
    const ShipDesignId other(id(build::design(db(), s.race).component(9002, 2).insert()));
    EXPECT_TRUE(runCopy(DamageAll{sm, ship, other}).done);
    EXPECT_EQ(damagedOf(s.ship, 9002), 2);
    EXPECT_EQ(damagedOf(s.ship, 9001), 4);
}

TEST_F(RepairTest, PanelListsAndRacks) {
    techSystem(db(), 9001, "A");
    techSystem(db(), 9002, "B");
    auto s = damageableShip(db(), {{9001, 4}, {9002, 2}}, {}, {{"Armoured", 1}, {"XORacks", 3}, {"XOGRacks", 3}});
    lose(s.ship, 9001, 1);
    lose(s.ship, 9002, 2);
    DamageXORacks(ShipId(id(s.ship)), 2, false);
    DamageXORacks(ShipId(id(s.ship)), 1, true);
    const auto p = PopulateSystems(ShipId(id(s.ship)), ShipDesignId(id(s.design)));
    ASSERT_EQ(p.ok.size(), 1u);
    EXPECT_EQ(p.ok[0].text, "3x A system");
    std::vector<std::string> damaged;
    for (const auto& r : p.damaged) damaged.push_back(r.text);
    EXPECT_EQ(damaged, (std::vector<std::string>{"1x A system", "2x B system", "2x XOa Racks", "1x XOg Racks"}));
    EXPECT_FALSE(p.damaged.back().techID);
    // Showing the panel computes the figures and stores nothing: the ship window only reads.
    EXPECT_GT(p.figures.cost, 0);
    db().execute("update Ship set RepairCost = 7, DamagedHull = 1 where ShipID = ?", {Variant(id(s.ship))});
    const long long written = db().counters().rowsChanged;
    PopulateSystems(ShipId(id(s.ship)), ShipDesignId(id(s.design)));
    EXPECT_EQ(db().counters().rowsChanged, written);
    EXPECT_EQ(shipCol(s.ship, "RepairCost").toLongOr(0), 7);
}

TEST_F(RepairTest, DamagedShipsOfARace) {
    techSystem(db(), 9001, "A");
    auto s = damageableShip(db(), {{9001, 1}}, {}, {}, {{"ClassName", "Hawk"}}, {{"RepairCost", 3.33}, {"DamagedHull", 0}});
    const long long fleet = shipCol(s.ship, "FleetID").toLong();
    const long long system = db().scalar("select SystemID from Fleet where FleetID = ?", {fleet}).toLong();
    EXPECT_TRUE(damagedShips(currentAccess(), RaceId(id(s.race))).empty());  // its fleet's place is unknown to the race
    insert("RaceSysSurvey", {{"RaceID", s.race}, {"SystemID", system}, {"Name", "Vega"}});
    const auto rows = damagedShips(currentAccess(), RaceId(id(s.race)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].className, "Hawk");
    EXPECT_EQ(rows[0].location, "Vega");
    // The figures in the unit window's forms: the cost to the cent, as its Repair Cost box shows it.
    EXPECT_EQ(rows[0].hull, "0.0");
    EXPECT_EQ(rows[0].cost, "3.33");
    db().execute("update Ship set RepairCost = 12");
    EXPECT_EQ(damagedShips(currentAccess(), RaceId(id(s.race)))[0].cost, "12.00");
    db().execute("update Ship set RepairCost = 0, DamagedHull = 3");
    EXPECT_TRUE(damagedShips(currentAccess(), RaceId(id(s.race))).empty());
    // A race with no row has no password to match.
    setSpaceMasterMode(false);
    dlg.clear();
    EXPECT_FALSE(askRaceAccess(RaceId(999999)));
    EXPECT_TRUE(dlg.sawText("Password retrieval failure"));
    EXPECT_EQ(std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const Shown& x) { return x.kind == "password"; }), 0);
    // Another race's player sees nothing of them.
    setLoggedOnRace(RaceId(id(s.race) + 1));
    EXPECT_THROW(damagedShips(currentAccess(), RaceId(id(s.race))), VtError);
}
