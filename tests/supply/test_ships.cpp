// Supplies on board, supply ships, maintenance failure and the control sheet it rebuilds.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/dice.h"
#include "supply/controlsheet.h"
#include "supply/craft.h"
#include "supply/fleetships.h"
#include "core/rules/catalogue.h"
#include "supply/maintfailure.h"
#include "supply/repaircost.h"
#include "supply/network.h"
#include "supply/runsort.h"
#include "supply/supplyships.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::supply {
namespace {

namespace build = test::build;

class ShipSupply : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(7).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(7);
        race = build::race(db(), gameID).title("Terrans").insert();
        sys = build::system(db(), gameID).surveyedBy(race, "Home", {{"SupplyStatus", 50.0}, {"SupplyUsed", 37.66}}).insert().id;
        design = build::design(db(), race).name("Hauler").insert();
        supplyClass = build::shipClass(db(), design).name("Hauler").set("SupplyShip", 1).insert();
        plainClass = build::shipClass(db(), design).name("Escort").insert();
        insert("EconomicTurns", {{"RaceID", race}, {"Maintenance", 100.0}});
    }
    long long ship(long long fleet, long long cls, const std::string& name, double maxSupply, double onBoard) {
        return insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", cls}, {"ShipName", name},
                               {"MaxSupply", maxSupply}, {"OBSupplies", onBoard}});
    }
    double onBoard(long long s) { return db().scalar("SELECT OBSupplies FROM Ship WHERE ShipID = ?", {s}).toDouble(); }
    long long count(const std::string& sql) { return db().scalar(sql).toLongLong(); }
    long long gameID = 0, race = 0, sys = 0, design = 0, supplyClass = 0, plainClass = 0;
};

TEST_F(ShipSupply, SupplyShipsShareWhatTheirSystemHasLeft) {
    const long long fleet = build::fleet(db(), race).at(sys).insert().id;
    const long long first = ship(fleet, supplyClass, "Cornucopia", 20, 0);
    const long long second = ship(fleet, supplyClass, "Horn", 20, 5);
    const long long full = ship(fleet, supplyClass, "Brimming", 20, 20);
    const long long escort = ship(fleet, plainClass, "Escort", 20, 0);
    // Another game's supply ship in the same system is none of this month's business.
    const long long otherRace = build::race(db(), build::game(db()).name("Other").insert()).insert();
    const long long otherFleet = build::fleet(db(), otherRace).at(sys).insert().id;
    const long long foreign = insert("Ship", {{"RaceID", otherRace}, {"FleetID", otherFleet}, {"ShipClassID", supplyClass},
                                              {"MaxSupply", 20.0}});
    LoadAllSupplyShips();
    EXPECT_NEAR(onBoard(first), 12.34, 1e-9);
    EXPECT_DOUBLE_EQ(onBoard(second), 5);
    EXPECT_DOUBLE_EQ(onBoard(full), 20);
    EXPECT_DOUBLE_EQ(onBoard(escort), 0);
    EXPECT_DOUBLE_EQ(onBoard(foreign), 0);
    EXPECT_NEAR(GetAvailableSystemSupply(RaceId(race), SystemId(sys)), 0, 1e-9);
    EXPECT_NEAR(db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 112.34, 1e-9);
    // One history row and one message, for the ship that loaded.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MaintenanceHistory WHERE Description = 'Loading Supply Ships' AND GameTurn = 8"), 1);
    EXPECT_NEAR(db().scalar("SELECT Maintenance FROM MaintenanceHistory").toDouble(), 12.34, 1e-9);
    auto msg = db().openRecordset("SELECT * FROM Message", {}, RecordsetType::Snapshot);
    ASSERT_FALSE(msg.eof());
    EXPECT_EQ(msg["MessageText"].toText(),
              "Sir,\r\n\r\nSupply Ship Cornucopia has loaded 12.3 MC of maintenance supplies.\r\n\r\nRespectfully, \r\nLogistics Minister");
    EXPECT_EQ(msg["Subject"].toText(), "Maintenance Supplies Loaded");
    EXPECT_EQ(msg["Time"].toText(), "Turn 8, Imp 0");
    EXPECT_EQ(msg["MessageTypeID"].toLong(), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message"), 1);
}

TEST_F(ShipSupply, DrawingOnSuppliesCarried) {
    const long long fleet = build::fleet(db(), race).at(sys).insert().id;
    const long long elsewhere = build::fleet(db(), race).at(sys + 100).insert().id;
    const struct {
        double a, b, need, drawn, leftA, leftB;
    } cases[] = {{10, 50, 30, 30, 0, 30}, {50, 10, 30, 30, 20, 10}, {10, 15, 30, 25, 0, 0}, {10, 20, 10, 10, 0, 20}, {10, 50, 0, 0, 10, 50}};
    for (const auto& c : cases) {
        db().execute("DELETE FROM Ship");
        const long long a = ship(fleet, plainClass, "A", 100, c.a), b = ship(fleet, plainClass, "B", 100, c.b);
        const long long away = ship(elsewhere, plainClass, "Away", 100, 40);
        EXPECT_DOUBLE_EQ(FindSupplyShips(RaceId(race), SystemId(sys), c.need), c.drawn) << c.a << "/" << c.b << " need " << c.need;
        EXPECT_DOUBLE_EQ(onBoard(a), c.leftA);
        EXPECT_DOUBLE_EQ(onBoard(b), c.leftB);
        EXPECT_DOUBLE_EQ(onBoard(away), 40);
    }
    db().execute("UPDATE Ship SET NoMaintTurns = 2.5");
    SetFleetSupplied(FleetId(fleet));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE NoMaintTurns = 0"), 2);
    EXPECT_FLOAT_EQ(SetShipUnsupplied(ShipId(count("SELECT MAX(ShipID) FROM Ship")), 0.4f), 2.9f);
    EXPECT_FLOAT_EQ(SetShipUnsupplied(ShipId(99999), 1), 0);
}

// The reading of many races in one walk holds for each race what its own reading holds, in the
// same order: by fleet, then datagroup, then ship, whatever order the ships were made in; a ship
// goes with its fleet's race, a ship without a fleet nowhere, a race without ships reads empty.
TEST_F(ShipSupply, OneReadingOfManyRacesHoldsEachRacesOwn) {
    const long long other = build::race(db(), gameID).title("Others").insert();
    const long long idle = build::race(db(), gameID).title("Idle").insert();
    const long long late = insert("Fleet", {{"RaceID", race}, {"FleetName", "Late"}, {"SystemID", sys}});
    const long long early = insert("Fleet", {{"RaceID", other}, {"FleetName", "Early"}, {"SystemID", sys}});
    const long long home = insert("Fleet", {{"RaceID", race}, {"FleetName", "Home"}, {"SystemID", sys}});
    auto put = [&](long long fleet, long long cls, long long datagroup, const std::string& name) {
        const long long s = ship(fleet, cls, name, 10, 1);
        db().execute("UPDATE Ship SET DatagroupID = ? WHERE ShipID = ?", {datagroup, s});
        return s;
    };
    put(late, plainClass, 2, "L2");
    put(home, supplyClass, 5, "H5");
    const long long e0 = put(early, plainClass, 0, "E0");
    put(late, plainClass, 1, "L1");
    put(home, 999, 0, "H0 classless");
    put(late, supplyClass, 1, "L1b");
    put(12345, plainClass, 0, "Fleetless");
    db().execute("UPDATE Ship SET RaceID = ? WHERE ShipID = ?", {race, e0});
    const auto all = readFleetShips(std::vector<RaceId>{RaceId(static_cast<int32_t>(race)), RaceId(static_cast<int32_t>(other)),
                                                         RaceId(static_cast<int32_t>(idle))});
    ASSERT_EQ(all.size(), 3u);
    auto names = [](const std::vector<FleetShip>& ships) {
        std::string out;
        for (const FleetShip& s : ships) out += s.ShipName + (s.live ? "" : " (not live)") + "; ";
        return out;
    };
    for (const auto& [id, ships] : all) {
        const std::vector<FleetShip> own = readFleetShips(id);
        EXPECT_EQ(names(ships), names(own));
        ASSERT_EQ(ships.size(), own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(ships[i].ShipID, own[i].ShipID);
            EXPECT_EQ(ships[i].FleetID, own[i].FleetID);
            EXPECT_EQ(ships[i].SystemID, own[i].SystemID);
            EXPECT_EQ(ships[i].maintenance, own[i].maintenance);
            EXPECT_EQ(ships[i].onBoard, own[i].onBoard);
        }
    }
    EXPECT_EQ(names(all.at(RaceId(static_cast<int32_t>(race)))), "L1; L1b; L2; H0 classless (not live); H5; ");
    EXPECT_EQ(names(all.at(RaceId(static_cast<int32_t>(other)))), "E0; ");
    EXPECT_TRUE(all.at(RaceId(static_cast<int32_t>(idle))).empty());
}

class Failure : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(7).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        grade = insert("CrewGrade", {{"CrewGrade", "Trained"}, {"SysFailureMod", 1.0}});
        armour = tech("Armour", "A");
        lifeSupport = tech("Life Support", "L", {{"NoteID", 7}});
        exempt = tech("Hull Frame", "H", {{"NoMaintFailure", 1}});
        hull = insert("HullType", {{"HullTypeDesc", "Test"}, {"HullAbbr", "T"}, {"MaxMilSpeed", 6}, {"EngPerMP", 2.0}, {"AM3Loss", 2}});
        db().execute("UPDATE TechSystem SET Code = 'E', Engine = 1 WHERE TechSystemID = 22");
        db().execute("UPDATE TechSystem SET Code = 'T', Engine = 0 WHERE TechSystemID = 74");
    }
    long long tech(const std::string& name, const std::string& code, test::Columns more = {}) {
        test::Columns c{{"Name", name}, {"Code", code}};
        c.insert(c.end(), more.begin(), more.end());
        return insert("TechSystem", c);
    }
    std::vector<long long> designSlots(long long designID) {
        std::vector<long long> out;
        for (auto rs = db().openRecordset("SELECT DesignCompOrderID FROM DesignCompOrder WHERE ShipDesignID = ? ORDER BY DesignCompOrderID",
                                          {designID}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out.push_back(rs.field(0).toLongLong());
        return out;
    }
    void damage(long long shipID, long long slot, int n) {
        insert("DamagedDesignComp", {{"ShipID", shipID}, {"DesignCompOrderID", slot}, {"NumberDamaged", n}});
    }
    long long gameID = 0, race = 0, grade = 0, armour = 0, lifeSupport = 0, exempt = 0, hull = 0;
};

TEST_F(Failure, FirstMonthWithoutSupplyAtFortyInAThousand) {
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1)
                            .component(armour, 2).component(lifeSupport, 1).component(exempt, 3).insert();
    const long long cls = build::shipClass(db(), d).name("Lancer").set("DesignCode", "[2] AALHHH [0]").set("TurnMode", 2).insert();
    const auto f = build::fleet(db(), race).ship(cls, "Vigilant", {{"CrewGradeID", grade}}).insert();
    const long long ship = f.ships[0];
    const long long fighter = test::expendable(db(), "Fighter", 2), pinnace = test::expendable(db(), "Pinnace", 1);
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", fighter}, {"Number", 3}});
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", pinnace}, {"Number", 1}});

    // Armour fails at 40 and holds at 41; life support holds at 21 (its threshold is 20); the
    // exempt frame rolls nothing; two fighters and the pinnace are lost.
    dice::script({40, 41, 21, 1, 700, 40, 40});
    std::string report = "before\r\n";
    MaintenanceFailure(ShipId(static_cast<int32_t>(ship)), "Vigilant", static_cast<int32_t>(grade), 1, report);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(report,
              "before\r\n"
              "Vigilant has suffered the loss of 1 onboard system, 2x Fighter, 1x Pinnace\r\n"
              "Chance of maintenance failure was 4.0%.\r\n"
              "Total turns without maintenance: 1.00\r\n"
              "Modification for grade: x1\r\n"
              "[2] xALHx3 [0]\r\n\r\n");
    EXPECT_EQ(db().scalar("SELECT Number FROM DamagedComponent WHERE ShipID = ? AND ComponentID = ?", {ship, armour}).toLong(), 1);
    EXPECT_EQ(db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {ship}).toText(), "[2] xALHx3 [0]");
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipSC WHERE ExpendID = ?", {fighter}).toLong(), 1);
    EXPECT_TRUE(db().scalar("SELECT Number FROM ShipSC WHERE ExpendID = ?", {pinnace}).isEmpty());

    // The next month: T = 2, C = 90; the damaged armour slot rolls only its intact system.
    // Nothing fails, so nothing is reported; craft lost alone are still reported.
    dice::script({91, 46, 91});
    std::string quiet;
    MaintenanceFailure(ShipId(static_cast<int32_t>(ship)), "Vigilant", static_cast<int32_t>(grade), 1, quiet);
    EXPECT_EQ(quiet, "");
    dice::script({500, 500, 5});
    MaintenanceFailure(ShipId(static_cast<int32_t>(ship)), "Vigilant", static_cast<int32_t>(grade), 0.6f, quiet);
    EXPECT_EQ(quiet,
              "Vigilant has suffered the loss of 0 onboard systems, 1x Fighter\r\n"
              "Chance of maintenance failure was 13.0%.\r\n"
              "Total turns without maintenance: 2.60\r\n"
              "Modification for grade: x1\r\n\r\n");
}

TEST_F(Failure, WithoutACrewGradeRowNothingFails) {
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1).component(armour, 3).insert();
    const long long cls = build::shipClass(db(), d).insert();
    const auto f = build::fleet(db(), race).ship(cls, "Vigilant", {{"NoMaintTurns", 20.0}}).insert();
    dice::script({1, 1, 1});
    std::string report;
    MaintenanceFailure(ShipId(static_cast<int32_t>(f.ships[0])), "Vigilant", 9999, 1, report);
    EXPECT_EQ(report, "");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DamagedDesignComp").toLong(), 0);
}

TEST_F(Failure, ControlSheetOfTheWorkedExample) {
    const long long b = tech("Bridge", "B"), cc = tech("Cargo", "C"), dd = tech("Drive Coil", "D"), ff = tech("Fuel", "F");
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1).set("AdvMan", 1)
                            .component(armour, 3).component(b, 1).component(cc, 2).component(22, 4).component(74, 1)
                            .component(dd, 6).component(ff, 5).insert();
    const long long cls = build::shipClass(db(), d).set("DesignCode", "[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]").set("TurnMode", 2).insert();
    const long long ship = build::fleet(db(), race).ship(cls).insert().ships[0];
    const auto s = designSlots(d);
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]");
    damage(ship, s[0], 1);
    damage(ship, s[2], 1);
    damage(ship, s[3], 1);
    damage(ship, s[5], 2);
    damage(ship, s[6], 4);
    insert("DamagedComponent", {{"ShipID", ship}, {"ComponentID", 22}, {"Number", 1}});
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[3] xAABxC(xEEE-It)xxDx4xxxF [1]");
    // A class code in the compact form gives the compact line.
    db().execute("UPDATE ShipClass SET DesignCode = '[2]Ax3BCC(EEEE-It)Dx6Fx5[2]'");
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[3]xAABxC(xEEE-It)xxDx4xxxF[1]");
    db().execute("UPDATE ShipClass SET DesignCode = '[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]'");
    damage(ship, s[4], 1);
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[3] xAABxC(xEEE-x)xxDx4xxxF [1]");
    db().execute("UPDATE ShipClass SET DesignCode = '[2]Ax3BCC(EEEE-It)Dx6Fx5[2]'");
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[3]xAABxC(xEEE-x)xxDx4xxxF[1]");
    db().execute("UPDATE ShipClass SET DesignCode = '[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]'");
    db().execute("UPDATE ShipDesign SET AdvMan3 = 1, AdvMan = 0");
    db().execute("UPDATE DamagedDesignComp SET NumberDamaged = 2 WHERE DesignCompOrderID = ?", {s[3]});
    db().execute("UPDATE DamagedDesignComp SET NumberDamaged = 0 WHERE DesignCompOrderID = ?", {s[4]});
    db().execute("UPDATE DamagedComponent SET Number = 2");
    EXPECT_EQ(UpdateControlSheet(ShipId(static_cast<int32_t>(ship))), "[4] xAABxC(xxEE-It)xxDx4xxxF [1]");
    int32_t turnMode = 0;
    EXPECT_EQ(CalculateSpeed(ShipId(static_cast<int32_t>(ship)), turnMode), 1);
    EXPECT_EQ(turnMode, 4);
    EXPECT_EQ(db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {ship}).toText(), "[4] xAABxC(xxEE-It)xxDx4xxxF [1]");
}

// The fleet's pass rebuilds the damage and sheets of every ship that lost systems at once: each
// ship's report gets its own sheet, and the stored figures are those of the ship-by-ship rebuild.
TEST_F(Failure, AFleetsShipsGetTheirOwnSheetsFromOnePass) {
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1).set("AdvMan", 1)
                            .component(armour, 2).component(22, 4).insert();
    const long long cls = build::shipClass(db(), d).name("Lancer").set("DesignCode", "[2] AA(EEEE) [2]").set("TurnMode", 2).insert();
    const long long other = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1).component(armour, 1).insert();
    const long long refitted = build::shipClass(db(), other).name("Refit").set("DesignCode", "[1] A [0]").set("TurnMode", 1).insert();
    const auto f = build::fleet(db(), race)
                       .ship(cls, "First", {{"CrewGradeID", grade}, {"NoMaintTurns", 1.0}})
                       .ship(cls, "Spared", {{"CrewGradeID", grade}, {"NoMaintTurns", 1.0}})
                       .ship(cls, "Third", {{"CrewGradeID", grade}, {"NoMaintTurns", 1.0}})
                       .ship(refitted, "Changed", {{"CrewGradeID", grade}})
                       .ship(cls, "Wreck", {{"CrewGradeID", grade}, {"NoMaintTurns", 1.0}, {"Destroyed", 1}})
                       .insert();
    const auto s = designSlots(d);
    // A destroyed ship among them takes no roll and keeps its records and craft, though the
    // fleet's reads pass over them.
    const long long wreck = f.ships[4];
    damage(wreck, s[0], 1);
    insert("ShipSC", {{"ShipID", wreck}, {"ExpendID", test::expendable(db(), "Drone", 2)}, {"Number", 3}});
    // The third ship has an engine down already; the last ship's records name its old design's
    // rows, which count for nothing now.
    damage(f.ships[2], s[1], 1);
    damage(f.ships[3], s[0], 2);
    insert("DamagedComponent", {{"ShipID", f.ships[3]}, {"ComponentID", armour}, {"Number", 7}});
    // T = 2, C = 90: the first ship loses an armour system and an engine, the second nothing, the
    // third an armour system; the last ship's one armour system holds.
    dice::script({50, 999, 10, 999, 999, 999, /* spared */ 999, 999, 999, 999, 999, 999, /* third */ 5, 999, 999, 999, 999, /* changed */ 999});
    const std::string sparedSheet = db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {f.ships[1]}).toTextOr("");
    std::string report;
    FleetMaintenanceFailure(FleetId(static_cast<int32_t>(f.id)), 1, report);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(report,
              "First has suffered the loss of 2 onboard systems.\r\n"
              "Chance of maintenance failure was 9.0%.\r\n"
              "Total turns without maintenance: 2.00\r\n"
              "Modification for grade: x1\r\n"
              "[3] xA(xEEE) [1]\r\n\r\n"
              "Third has suffered the loss of 1 onboard system.\r\n"
              "Chance of maintenance failure was 9.0%.\r\n"
              "Total turns without maintenance: 2.00\r\n"
              "Modification for grade: x1\r\n"
              "[3] xA(xEEE) [1]\r\n\r\n");
    EXPECT_EQ(db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {f.ships[1]}).toTextOr(""), sparedSheet);
    EXPECT_EQ(db().scalar("SELECT NumberDamaged FROM DamagedDesignComp WHERE ShipID = ?", {wreck}).toLong(), 1);
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipSC WHERE ShipID = ?", {wreck}).toLong(), 3);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT NoMaintTurns FROM Ship WHERE ShipID = ?", {wreck}).toDouble(), 1.0);

    // The same rebuild ship by ship leaves every figure as it is.
    auto figures = [&] {
        std::string out;
        for (auto rs = db().openRecordset("SELECT s.ShipID, s.CurrentControl, d.ComponentID, d.Number FROM Ship s LEFT JOIN"
                                          " DamagedComponent d ON d.ShipID = s.ShipID ORDER BY s.ShipID, d.ComponentID",
                                          {}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out += rs.field(0).toTextOr("") + " " + rs.field(1).toTextOr("") + " " + rs.field(2).toTextOr("") + " " + rs.field(3).toTextOr("") + "\n";
        return out;
    };
    const std::vector<ShipId> all{ShipId(f.ships[3]), ShipId(f.ships[0]), ShipId(f.ships[1]), ShipId(f.ships[2])};
    const auto sheets = UpdateDamageAndSheets(all);
    const std::string once = figures();
    for (ShipId ship : all) {
        UpdateCompDamage(ship);
        EXPECT_EQ(UpdateControlSheet(ship), sheets.at(ship));
    }
    EXPECT_EQ(figures(), once);
    EXPECT_EQ(sheets.at(ShipId(f.ships[3])), "[1] A [0]");
    EXPECT_TRUE(UpdateDamageAndSheets({ShipId(999999)}).empty());
}

// The pass over a reading of the race's fleets' ships leaves what the fleet's own pass leaves: the
// same report, damage, sheets and months without maintenance (those of a ship that lost systems
// written with its sheet), a destroyed ship untouched. The first ship already carries damage (a
// record and a total that grow, and a record of a design it no longer has, which counts for
// nothing); the second has none until now, and loses one kind of craft whole and another in part.
// A damaged ship of another fleet of the race, in the race's reading, is left as it was. Each ship
// that lost systems is costed as the one rule costs it, its damaged XO racks included.
TEST_F(Failure, APassOverAReadingLeavesWhatTheFleetsOwnPassLeaves) {
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).set("DesignTypeID", 1).component(armour, 2).component(22, 4).insert();
    const long long cls = build::shipClass(db(), d).name("Lancer").set("DesignCode", "[2] AA(EEEE) [2]").set("TurnMode", 2).insert();
    const long long before = build::design(db(), race).hull(static_cast<int>(hull)).component(armour, 3).insert();
    const long long bystander = build::fleet(db(), race).ship(cls, "Bystander", {{"CrewGradeID", grade}}).insert().ships[0];
    const auto f = build::fleet(db(), race)
                       .ship(cls, "First", {{"CrewGradeID", grade}, {"NoMaintTurns", 1.0}})
                       .ship(cls, "Second", {{"CrewGradeID", grade}, {"NoMaintTurns", 0.5}})
                       .ship(cls, "Wreck", {{"CrewGradeID", grade}, {"NoMaintTurns", 3.0}, {"Destroyed", 1}})
                       .insert();
    const long long first = f.ships[0];
    auto order = [&](long long design) {
        return db().scalar("SELECT MIN(DesignCompOrderID) FROM DesignCompOrder WHERE ShipDesignID = ?", {design}).toLongLong();
    };
    insert("DamagedDesignComp", {{"ShipID", first}, {"DesignCompOrderID", order(d)}, {"NumberDamaged", 1}});
    insert("DamagedDesignComp", {{"ShipID", first}, {"DesignCompOrderID", order(before)}, {"NumberDamaged", 3}});
    insert("DamagedComponent", {{"ShipID", first}, {"ComponentID", armour}, {"Number", 1}});
    insert("DamagedDesignComp", {{"ShipID", bystander}, {"DesignCompOrderID", order(d)}, {"NumberDamaged", 1}});
    db().execute("UPDATE TechSystem SET Cost = 6, Spaces = 1 WHERE TechSystemID IN (?, 22)", {armour});
    db().execute("UPDATE HullType SET HullCost = 2 WHERE HullTypeID = ?", {hull});
    db().execute("DELETE FROM TechSystemModifiers");
    insert("TechSystemModifiers", {{"XORackCost", 4}, {"XOARackCost", 7}, {"XOGRackCost", 5}});
    db().execute("UPDATE Ship SET DamagedXO = 1 WHERE ShipID = ?", {first});
    reloadRules();
    insert("ShipSC", {{"ShipID", f.ships[1]}, {"ExpendID", test::expendable(db(), "Drone", 2)}, {"Number", 2}});
    insert("ShipSC", {{"ShipID", f.ships[1]}, {"ExpendID", test::expendable(db(), "Probe", 3)}, {"Number", 3}});
    auto figures = [&] {
        std::string out;
        for (auto rs = db().openRecordset("SELECT ShipSCID, ShipID, Number FROM ShipSC ORDER BY ShipSCID", {}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out += rs.field(0).toTextOr("-") + " " + rs.field(1).toTextOr("-") + " " + rs.field(2).toTextOr("-") + "\n";
        for (auto rs = db().openRecordset("SELECT s.ShipID, s.NoMaintTurns, s.CurrentControl, d.DesignCompOrderID, d.NumberDamaged, c.Number,"
                                          " s.RepairCost, s.DamagedHull"
                                          " FROM Ship s LEFT JOIN DamagedDesignComp d ON d.ShipID = s.ShipID LEFT JOIN DamagedComponent c"
                                          " ON c.ShipID = s.ShipID ORDER BY s.ShipID, d.DesignCompOrderID, c.ComponentID",
                                          {}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            for (int i = 0; i < 8; ++i) out += rs.field(i).toTextOr("-") + (i == 7 ? "\n" : " ");
        return out;
    };
    // The first ship loses its last armour system and an engine; the second an armour system, both
    // its drones and one of its probes.
    auto roll = [] { dice::script({5, 7, 999, 999, 999, 3, 999, 999, 999, 999, 999, 1, 1, 1, 999, 999}); };
    db().execute("SAVEPOINT own");
    roll();
    std::string own;
    FleetMaintenanceFailure(FleetId(static_cast<int32_t>(f.id)), 0.5f, own);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    const std::string ownFigures = figures();
    db().execute("ROLLBACK TO own");
    db().execute("RELEASE own");
    roll();
    const std::vector<FleetShip> ships = readFleetShips(RaceId(static_cast<int32_t>(race)));
    DesignSlots designs;
    size_t at = 0;
    const FleetRun run = shipsOfFleet(ships, at, FleetId(static_cast<int32_t>(f.id)));
    // The reading holds the other fleet's ship too, before the fleet's.
    std::vector<ShipId> read{ShipId(bystander)};
    for (size_t i = run.first; i < run.last; ++i) read.push_back(ships[i].ShipID);
    DamageReading damage = readDamage(read);
    std::vector<FleetFailure> failures{FleetMaintenanceFailureLater(FleetId(static_cast<int32_t>(f.id)), 0.5f, ships.data() + run.first,
                                                                    run.last - run.first, designs, damage)};
    PutSheets(failures);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(failures[0].report, own);
    EXPECT_NE(own.find("First has suffered the loss of 2 onboard systems"), std::string::npos) << own;
    // Each ship's figures are its own, the second's after the first's other months.
    EXPECT_NE(own.find("First has suffered the loss of 2 onboard systems.\r\nChance of maintenance failure was 6.2%.\r\n"
                       "Total turns without maintenance: 1.50\r\n"),
              std::string::npos)
        << own;
    EXPECT_NE(own.find("Second has suffered the loss of 1 onboard system, 2x Drone, 1x Probe\r\nChance of maintenance failure was 4.0%.\r\n"
                       "Total turns without maintenance: 1.00\r\nModification for grade: x1\r\n"),
              std::string::npos)
        << own;
    EXPECT_EQ(figures(), ownFigures);
    EXPECT_NE(ownFigures.find(" 1.5 "), std::string::npos) << ownFigures;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipSC WHERE ShipID = ?", {f.ships[1]}).toLongLong(), 1);
    EXPECT_EQ(db().scalar("SELECT NumberDamaged FROM DamagedDesignComp WHERE ShipID = ?", {bystander}).toLongLong(), 1);
    // A third of two armour systems, an engine and an XO rack, and the three hull spaces at 2.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT RepairCost FROM Ship WHERE ShipID = ?", {first}).toDouble(), 9.33);
    for (const long long ship : {first, f.ships[1]})
        EXPECT_DOUBLE_EQ(db().scalar("SELECT RepairCost FROM Ship WHERE ShipID = ?", {ship}).toDouble(),
                         repairFigures(ShipId(static_cast<int32_t>(ship)), ShipDesignId(static_cast<int32_t>(d))).cost)
            << ship;
    // The first ship's armour total is now both its systems; the old design's record stays as it was.
    EXPECT_EQ(db().scalar("SELECT Number FROM DamagedComponent WHERE ShipID = ? AND ComponentID = ?", {first, armour}).toLongLong(), 2);
    EXPECT_EQ(db().scalar("SELECT NumberDamaged FROM DamagedDesignComp WHERE ShipID = ? AND DesignCompOrderID = ?", {first, order(before)})
                  .toLongLong(),
              3);
}

// Rows in runs of key order (each month's rows after the earlier months', as the damage tables
// hold them) come out as a whole sort gives them, whatever their runs: none, one, an odd number
// with a run of one row at the end, a year's, or too many to merge (rows in no order, descending).
TEST(SortRuns, GivesWhatASortGives) {
    auto runs = [](int count, int length) {  // run r holds r, r + count, r + 2 count, ...
        std::vector<int> rows;
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < length; ++i) rows.push_back(r + i * count);
        return rows;
    };
    std::vector<int> oddTail = runs(3, 50);
    oddTail.push_back(-1);
    std::vector<int> noOrder;
    for (int i = 0; i < 2000; ++i) noOrder.push_back(i * 7919 % 2003);
    std::vector<int> descending;
    for (int i = 300; i > 0; --i) descending.push_back(i);
    for (std::vector<int> rows : {std::vector<int>{}, std::vector<int>{4}, runs(1, 100), runs(2, 1), oddTail, runs(12, 500), noOrder, descending}) {
        std::vector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        sortRuns(rows, std::less<int>());
        EXPECT_EQ(rows, sorted) << rows.size();
    }
}

// Rows led by their ship come out as a whole sort gives them: a year of months of damage rows
// (each month's ships in order, a ship's rows over several months), ships far apart (merged
// instead), one ship with many rows in no order, one row, none.
TEST(SortRuns, ByShipGivesWhatASortGives) {
    struct Row {
        ShipId ShipID;
        int key = 0;
        bool operator==(const Row&) const = default;
    };
    const auto less = [](const Row& a, const Row& b) { return a.ShipID != b.ShipID ? a.ShipID < b.ShipID : a.key < b.key; };
    std::vector<Row> year, apart, oneShip;
    for (int month = 0; month < 12; ++month)
        for (int ship = 1; ship <= 400; ship += 1 + month % 3)
            for (int k = 0; k < 3; ++k) year.push_back({ShipId(ship), (month * 7 + k * 13) % 40 * 100 + month * 3 + k});
    for (int i = 0; i < 50; ++i) apart.push_back({ShipId((i * 7919) % 50 * 100000), i});
    for (int i = 0; i < 300; ++i) oneShip.push_back({ShipId(9), (i * 131) % 301});
    for (std::vector<Row> rows : {std::vector<Row>{}, std::vector<Row>{{ShipId(4), 1}}, year, apart, oneShip}) {
        std::vector<Row> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), less);
        sortByShip(rows, less);
        EXPECT_TRUE(rows == sorted) << rows.size();
    }
}

// The search from a place finds what a search of the rows from there finds, for ships a row on,
// far on, between two ships' rows, before the place, past the last row, and in no rows at all.
TEST(SortRuns, FirstRowFromFindsWhatASearchFromThereFinds) {
    struct Row {
        ShipId ShipID;
    };
    std::vector<Row> rows;
    for (int ship = 2; ship <= 600; ship += 1 + ship % 5)
        for (int k = 0; k <= ship % 4; ++k) rows.push_back({ShipId(ship)});
    for (const std::vector<Row>& all : {std::vector<Row>{}, std::vector<Row>{{ShipId(5)}}, rows})
        for (size_t at = 0; at <= all.size(); at += 1 + at / 7)
            for (int ship : {0, 1, 2, 3, 5, 6, 50, 301, 599, 600, 601, 900}) {
                const auto expected = static_cast<size_t>(
                    std::lower_bound(all.begin() + static_cast<std::ptrdiff_t>(at), all.end(), ShipId(ship),
                                     [](const Row& r, ShipId id) { return r.ShipID < id; }) -
                    all.begin());
                EXPECT_EQ(firstRowFrom(all, at, ShipId(ship)), expected) << all.size() << " rows from " << at << ", ship " << ship;
            }
}

TEST_F(Failure, SmallCraftRoomOnShipsAndClasses) {
    const long long boat = test::expendable(db(), "Cutter", 1, 3), fighter = test::expendable(db(), "Fighter", 2),
                    rack = test::expendable(db(), "Pod", 5), cargo = test::expendable(db(), "Crate", 3),
                    shuttle = test::expendable(db(), "Shuttle", 1, 1.5);
    const long long d = build::design(db(), race).insert();
    const long long cls = build::shipClass(db(), d).insert();
    const long long ship = build::fleet(db(), race).ship(cls).insert().ships[0];
    for (auto [e, n] : {std::pair{boat, 2}, std::pair{fighter, 4}, std::pair{cargo, 9}})
        insert("ShipSC", {{"ShipID", ship}, {"ExpendID", e}, {"Number", n}});
    insert("ShipyardTask", {{"ShipID", ship}, {"SCID", boat}, {"Number", 1}});
    const SCUsage u = ShipSCUsage(ShipId(static_cast<long>(ship)));
    EXPECT_FLOAT_EQ(u.BoatBayPointsUsed, 9);
    EXPECT_EQ(u.HangarBaysUsed, 4);
    EXPECT_EQ(u.XOGRacksUsed, 0);
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", rack}, {"Number", 1}});
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", shuttle}, {"Number", 2}});
    const SCUsage c = ClassSCUsage(static_cast<long>(cls));
    EXPECT_FLOAT_EQ(c.BoatBayPointsUsed, 3);
    EXPECT_EQ(c.HangarBaysUsed, 0);
    EXPECT_EQ(c.XOGRacksUsed, 1);
    const SCUsage none = ShipSCUsage(ShipId(999999));
    EXPECT_EQ(none.HangarBaysUsed + none.XOGRacksUsed, 0);
}


// ---- The control sheet's readers and writers ------------------------------------------------------

TEST_F(Failure, ControlSheetReadersTakeOnlyTheTwoBracketPairs) {
    struct Case {
        const char* sheet;
        int turnMode, speed;
    } cases[] = {
        {"[2] Ax3BCC(EEEE-It)Dx6Fx5 [6]", 2, 6}, {"[3]xAABxC(xEEE-x)xxDx4xxxF[1]", 3, 1}, {"[0] AB [5]", 0, 5},
        {"[T] AB [Q]", 0, 0}, {"[9]", 9, 9}, {"7", 0, 0}, {"", 0, 0},
        // Speeds and turn modes of 10 and more keep all their digits.
        {"[12] AB [10]", 12, 10}, {"[3] AB [24]", 3, 24}, {"[3] AB [2x]", 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turnModeOf(c.sheet), c.turnMode) << c.sheet;
        EXPECT_EQ(speedOf(c.sheet), c.speed) << c.sheet;
    }
    // 10 / T x speed, half to even; no turn mode, no turning.
    EXPECT_EQ(rateOfTurn(3, 5), 17);
    EXPECT_EQ(rateOfTurn(4, 5), 12);
    EXPECT_EQ(rateOfTurn(2, 6), 30);
    EXPECT_EQ(rateOfTurn(0, 6), 0);

    const long long d = build::design(db(), race).insert();
    const long long cls = build::shipClass(db(), d).set("DesignCode", "[2] AB [6]").insert();
    const auto f = build::fleet(db(), race).ship(cls, "Swift", {{"CurrentControl", "[2] AB [6]"}})
                       .ship(cls, "Lame", {{"CurrentControl", "[3] xB [4]"}}).insert();
    const ShipId swift(static_cast<int32_t>(f.ships[0])), lame(static_cast<int32_t>(f.ships[1])), none(987654);
    EXPECT_EQ(GetCurrentControlFromShip(swift), "[2] AB [6]");
    EXPECT_EQ(GetSpeedFromControl(lame), 4);
    EXPECT_EQ(GetROTFromControl(swift, GetSpeedFromControl(swift)), 30);
    EXPECT_EQ(GetCurrentTurnMode(lame), 3);
    EXPECT_EQ(GetCurrentControlFromShip(none), "");
    EXPECT_EQ(GetSpeedFromControl(none) + GetROTFromControl(none, 6) + GetCurrentTurnMode(none), 0);
    const auto speeds = shipSpeeds({swift, lame, none});
    EXPECT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds.at(swift), 6);
    EXPECT_EQ(speeds.at(lame), 4);

    // A sheet with no value is an error of the reader, titled after it.
    db().execute("UPDATE Ship SET CurrentControl = NULL WHERE ShipID = ?", {swift});
    EXPECT_FALSE(runAction("cmdFire_Click", [&] { GetCurrentTurnMode(swift); }));
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Error in GetCurrentTurnMode");
    EXPECT_EQ(dlg.shown[0].text.rfind("Error 94 was generated by", 0), 0u) << dlg.shown[0].text;
}

TEST_F(Failure, ASheetShowsDamageOnlyWhenBothSidesHoldDifferentTexts) {
    struct Case {
        Variant current, code;
        bool damaged;
    } cases[] = {
        {Variant("[2] AB [6]"), Variant("[2] AB [6]"), false}, {Variant("[2] xB [6]"), Variant("[2] AB [6]"), true},
        {Variant::null(), Variant("[2] AB [6]"), false},       {Variant("[2] xB [6]"), Variant::null(), false},
        {Variant(""), Variant("[2] AB [6]"), false},
    };
    const long long d = build::design(db(), race).insert();
    for (const Case& c : cases) {
        EXPECT_EQ(sheetShowsDamage(c.current.toTextOr(""), c.code.toTextOr("")), c.damaged);
        const long long cls = insert("ShipClass", {{"RaceID", race}, {"DesignID", d}, {"DesignCode", c.code}});
        const long long ship = insert("Ship", {{"RaceID", race}, {"ShipClassID", cls}, {"CurrentControl", c.current}});
        EXPECT_EQ(db().scalar("SELECT " + damagedSql("s", "c") +
                                  " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE s.ShipID = ?",
                              {ship})
                      .toLongOr(0) != 0,
                  c.damaged);
    }
}

TEST_F(Failure, ClassSheetsAndSheetsTypedByHand) {
    const long long d = build::design(db(), race).hull(static_cast<int>(hull)).component(armour, 2).insert();
    const long long cls = build::shipClass(db(), d).set("DesignCode", "[2] AA [3]").insert();
    const auto f = build::fleet(db(), race).ship(cls, "Whole", {{"CurrentControl", "old"}})
                       .ship(cls, "Hit", {{"CurrentControl", "[2] xA [3]"}}).insert();
    const long long whole = f.ships[0], hit = f.ships[1];
    const long long orphan = insert("Ship", {{"RaceID", race}, {"ShipClassID", 987654}, {"CurrentControl", "kept"}});
    damage(hit, designSlots(d)[0], 1);
    auto sheet = [&](long long s) { return GetCurrentControlFromShip(ShipId(static_cast<int32_t>(s))); };

    // Damage marks stay when asked; a ship without a class keeps its sheet either way.
    giveClassSheets(db(), "ShipID IN (?, ?, ?)", {whole, hit, orphan}, true);
    EXPECT_EQ(sheet(whole), "[2] AA [3]");
    EXPECT_EQ(sheet(hit), "[2] xA [3]");
    EXPECT_EQ(sheet(orphan), "kept");
    giveClassSheets(db(), "ShipID IN (?, ?, ?)", {whole, hit, orphan}, false);
    EXPECT_EQ(sheet(hit), "[2] AA [3]");
    EXPECT_EQ(sheet(orphan), "kept");

    storeControlSheet(db(), ShipId(static_cast<int32_t>(whole)), "[2] A\r\nA [3]");
    EXPECT_EQ(sheet(whole), "[2] AA [3]");
}

}  // namespace
}  // namespace vt::supply
