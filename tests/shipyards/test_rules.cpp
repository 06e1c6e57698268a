// The shipyard rules: capacity, look-ups, refit cost, tasks for fleet ships, construction spending,
// the task panel's figures and commands, the history and the analysis.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "row/NumOrder.h"
#include "designs/campaign.h"
#include "shipyards/campaign.h"
#include "shipyards/capacity.h"
#include "shipyards/construction.h"
#include "shipyards/history.h"
#include "shipyards/lookups.h"
#include "shipyards/panel.h"
#include "shipyards/refit.h"
#include "support/logon.h"
#include "yard_fixture.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace vt::shipyards;

// ---- capacity ----------------------------------------------------------------------------------

TEST_F(YardTest, ThreeModulesAtHalfModifierGiveSevenAndAHalf) {
    const ComplexCapacity c = GetComplexCapacity(ShipyardId(complex));
    EXPECT_FLOAT_EQ(c.module, 7.5f);
    EXPECT_EQ(c.moduleRate, 2);  // 5 × 0.5 = 2.5, halves to even
    EXPECT_FLOAT_EQ(c.construction, 7.5f);
    EXPECT_FLOAT_EQ(c.repair, 15.0f);
    EXPECT_FLOAT_EQ(c.reactivation, 30.0f);
    EXPECT_FLOAT_EQ(c.refit, 15.0f);
    // 3 × 0.5 = 1.5 rounds to 2 as well.
    ASSERT_TRUE(raceRates(-2, 0.5));
    EXPECT_EQ(raceRates(-2, 0.5)->module, 2);
}

TEST_F(YardTest, RunningTasksTakeCapacityByTheirKind) {
    struct Case {
        int kind;
        double rate;
        Columns more;
        float module;
    };
    const Case cases[] = {
        {1, 2, {{"TotalSpaces", 100}}, 5.5f},                       // a build takes its rate
        {1, 2, {{"TotalSpaces", 6}}, 8.5f},                         // 6 spaces give 3 back
        {1, 5, {{"TotalSpaces", 20}, {"CompletedSpaces", 15}}, 6.5f},  // completes: 4 back
        {1, 5, {{"TotalSpaces", 20}, {"CompletedSpaces", 14}}, 2.5f},
        {4, 3, {}, 6.0f},                                           // repair: rate 2, load 1.5
        {1, 6, {{"PlanetaryBuild", 1}}, 7.5f},                      // planetary industry: nothing
        {12, 6, {}, 7.5f},                                          // PDCs take nothing
        {13, 6, {}, 7.5f},
    };
    for (const auto& k : cases) {
        db().execute("DELETE FROM ShipyardTask");
        task(k.kind, k.rate, k.more);
        EXPECT_FLOAT_EQ(GetComplexCapacity(ShipyardId(complex)).module, k.module) << "kind " << k.kind << " rate " << k.rate;
    }
}

TEST_F(YardTest, UnknownComplexIsSaidAndKeepsTheFigures) {
    ComplexCapacity before;
    before.module = 2;
    std::vector<std::string> told;
    const ComplexCapacity c = GetComplexCapacity(ShipyardId(9999), before, &told);
    EXPECT_EQ(told, std::vector<std::string>{kYardNotRecognised});
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_FLOAT_EQ(c.construction, 2.0f);
    EXPECT_FLOAT_EQ(c.repair, 4.0f);
    const ComplexDisplay d = complexDisplay(ShipyardId(9999), RaceId(race), 0, 0.5);
    EXPECT_FALSE(d.found);
    EXPECT_EQ(d.refusal, kNoComplexRecord);
}

TEST_F(YardTest, CapacityBoxesFollowTheirFourFormulas) {
    // A machine shop on a second ship: M = 5 × 0.5 = 2.5 beside Y = 7.5.
    const long long shopDesign = build::design(db(), race).name("Shop").component(kMachineShop, 1).insert();
    const long long shopClass = build::shipClass(db(), shopDesign).name("Shop").insert();
    insertRow(db(), "Ship", {{"RaceID", race}, {"FleetID", yardFleet}, {"ShipClassID", shopClass}, {"ShipName", "Shop One"}});
    ComplexDisplay d = complexDisplay(ShipyardId(complex), RaceId(race), 0, 0.5);
    EXPECT_EQ(d.SY, "3");
    EXPECT_EQ(d.MS, "1");
    EXPECT_EQ(d.CC, "7.5");   // Rate 1 × Y
    EXPECT_EQ(d.RC, "20.0");  // Rate 2 × (Y + M)
    EXPECT_EQ(d.AC, "17.5");  // Rate 2 × (Y + M/2)
    EXPECT_EQ(d.FAC, "8.8");  // Rate 1 × 8.75, half away from zero
    EXPECT_EQ(d.RAC, "40.0");
    EXPECT_EQ(d.PF, "18.0");  // Rate 2 × (Y + 0.6 M)
    EXPECT_EQ(d.RFC, "11.3");  // Rate 1.5 × Y without machine shop refits
    game().bMSCanRefit = true;
    EXPECT_EQ(complexDisplay(ShipyardId(complex), RaceId(race), 0, 0.5).RFC, "15.0");
    EXPECT_EQ(d.SCSystem, "Sol");
    EXPECT_EQ(d.Supply, "500");
    EXPECT_EQ(d.Available, "400");
}

// ---- look-ups and names ------------------------------------------------------------------------

TEST_F(YardTest, LookUpsOfComplexesShipsAndHulls) {
    EXPECT_EQ(GetShipyardName(ShipyardId(complex)), "Home Yards");
    EXPECT_EQ(GetShipyardCmdrName(ShipyardId(complex)), "C.O. Home Yards");
    EXPECT_EQ(GetShipyardCmdrName(ShipyardId(9999)), "");
    // A datagroup's commander is not the complex's; the complex fleet's own is, by its ordinal.
    const long long commodore = insert("Ranks", {{"RaceID", race}, {"RankName", "Commodore"}});
    insert("Commander", {{"RaceID", race}, {"FleetID", yardFleet}, {"DatagroupID", 7}, {"RankID", commodore}, {"Seniority", 1}, {"Name", "Vance"}});
    EXPECT_EQ(GetShipyardCmdrName(ShipyardId(complex)), "C.O. Home Yards");
    insert("Commander", {{"RaceID", race}, {"FleetID", yardFleet}, {"DatagroupID", 0}, {"RankID", commodore}, {"Seniority", 3}, {"Name", "Ruiz"}});
    EXPECT_EQ(GetShipyardCmdrName(ShipyardId(complex)), rules<row::NumOrder>()->find(3)->Full + " Commodore Ruiz\r\nC.O. Home Yards");
    EXPECT_EQ(GetShipyardLocation(ShipyardId(complex)), sol);
    const int32_t able = static_cast<int32_t>(homeFleet.ships[0]);
    EXPECT_FALSE(CheckForShipyardTask(ShipId(able)));
    task(6, 1, {{"ShipID", able}});
    EXPECT_TRUE(CheckForShipyardTask(ShipId(able)));
    EXPECT_EQ(GetShipyardStatus(ShipId(able)), " - assembly underway");
    db().execute("UPDATE HullType SET HullCost = 0.3 WHERE HullTypeID = 3");
    db().execute("UPDATE ShipClass SET HullSpaces = 75 WHERE ShipClassID = ?", {alpha});
    reloadRules();
    EXPECT_EQ(GetHullCost(ShipClassId(alpha)), 22.5);  // single precision, not 22.500000894
}

// ---- refit cost --------------------------------------------------------------------------------

TEST_F(YardTest, RefitCostChargesTheHullAndWhatTheNewDesignGains) {
    db().execute("UPDATE HullType SET HullCost = 2 WHERE HullTypeID = 3");
    db().execute("UPDATE TechSystemModifiers SET XORackCost = 5");
    reloadRules();
    const long long racked = build::design(db(), race).name("Racked").hull(3).set("XORacks", 2).insert();
    const long long gamma = build::shipClass(db(), racked).name("Gamma").set("HullSpaces", 30).insert();
    std::string breakdown;
    double costDifference = 7, spacesDifference = 9;
    EXPECT_DOUBLE_EQ(CalculateRefitCost(ShipClassId(alpha), ShipClassId(gamma), breakdown, costDifference, spacesDifference),
                     22.0);
    EXPECT_EQ(breakdown, "Breakdown of new systems and cost:\r\n\r\nRefit of hull  12 MC \r\n2x XO rack  10 MC\r\n");
    EXPECT_EQ(costDifference, 0);
    EXPECT_EQ(spacesDifference, 9);
    // A class on a like design: the hull charge alone.
    EXPECT_DOUBLE_EQ(CalculateRefitCost(ShipClassId(alpha), ShipClassId(beta), breakdown, costDifference, spacesDifference),
                     12.0);
}

TEST_F(YardTest, RefitBetweenHullTypesIsRefusedAndHull14GoesByDifference) {
    const long long otherHull = build::design(db(), race).name("Other").hull(4).insert();
    const long long delta = build::shipClass(db(), otherHull).name("Delta").insert();
    std::string breakdown;
    double costDifference = 0, spacesDifference = 3;
    std::vector<std::string> told;
    EXPECT_EQ(CalculateRefitCost(ShipClassId(alpha), ShipClassId(delta), breakdown, costDifference, spacesDifference, &told), 0);
    EXPECT_EQ(told, std::vector<std::string>{kDifferentHulls});
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(breakdown, "Breakdown of new systems and cost:\r\n\r\n");
    EXPECT_EQ(spacesDifference, 3);
    db().execute("UPDATE ShipClass SET HullTypeID = 14, Cost = 250, HullSpaces = 30 WHERE ShipClassID = ?", {alpha});
    db().execute("UPDATE ShipClass SET HullTypeID = 14, Cost = 300, HullSpaces = 40 WHERE ShipClassID = ?", {beta});
    EXPECT_EQ(CalculateRefitCost(ShipClassId(alpha), ShipClassId(beta), breakdown, costDifference, spacesDifference), 0);
    EXPECT_EQ(costDifference, 50);
    EXPECT_EQ(spacesDifference, 10);
    // Both the fleet window and the panel charge such a refit by the difference, not 0.
    const RefitFigures f = refitFigures(ShipClassId(alpha), ShipClassId(beta));
    EXPECT_EQ(f.cost, 50);
    EXPECT_EQ(f.spaces, 20);
}

TEST_F(YardTest, EngineCostTakesTheCostliestGroupRoundedAsItGoes) {
    techSystem(db(), 9001, "E1", {{"Name", "Drive A"}, {"NoteID", 1}, {"Cost", 2.5}, {"Spaces", 2}});
    techSystem(db(), 9002, "E2", {{"Name", "Drive A2"}, {"NoteID", 4}, {"Cost", 1.5}, {"Spaces", 1}});
    const long long d = build::design(db(), race).name("Engines").component(9001, 1).component(9002, 1).insert();
    EXPECT_EQ(GetDesignEngineCost(ShipDesignId(d)), 4);  // 2.5 -> 2, then 3.5 -> 4
    EXPECT_DOUBLE_EQ(GetDesignEngineSpaces(ShipDesignId(d)), 3);
}

// ---- tasks for fleet ships and spending --------------------------------------------------------

TEST_F(YardTest, ConvertTaskDescribesBothClassesAndCutsItsHistoryRow) {
    db().execute("UPDATE ShipClass SET ClassName = ? WHERE ShipClassID = ?", {std::string(50, 'B'), beta});
    const int32_t id = CreateShipyardTask(ShipId(homeFleet.ships[0]), ShipyardId(complex), kRefit, 30, 2, 40,
                                          FleetId(homeFleet.id), ShipClassId(beta), ExpendId(), 0);
    const std::string whole = "Convert Alpha to " + std::string(50, 'B');
    EXPECT_EQ(value("SELECT TaskDescription FROM ShipyardTask WHERE TaskID = ?", {id}).toText(), whole);
    EXPECT_EQ(value("SELECT RefitID FROM ShipyardTask WHERE TaskID = ?", {id}).toLongOr(0), beta);
    EXPECT_EQ(value("SELECT Description FROM ConHistory WHERE TaskID = ?", {id}).toText(), whole.substr(0, 60));
    EXPECT_EQ(value("SELECT Turn FROM ConHistory WHERE TaskID = ?", {id}).toLongOr(0), 5);
    EXPECT_EQ(value("SELECT ShipyardName FROM ConHistory WHERE TaskID = ?", {id}).toText(), "Home Yards");
}

TEST_F(YardTest, TurnConstructionIsThisTurnsHistory) {
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 5}, {"Cost", 10.5}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 5}, {"Cost", 4}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 4}, {"Cost", 100}});
    insertRow(db(), "EconomicTurns", {{"RaceID", other}, {"Construction", 77}});
    UpdateTurnConstruction();
    UpdateTurnConstruction();
    EXPECT_DOUBLE_EQ(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}), 14.5);
    EXPECT_DOUBLE_EQ(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {other}), 0);
}

TEST_F(YardTest, ShipyardCommandRepairsRefitsAndOrdersSmallCraft) {
    const int32_t able = static_cast<int32_t>(homeFleet.ships[0]);
    db().execute("UPDATE Ship SET RepairCost = 12, DamagedHull = 6.25 WHERE ShipID = ?", {able});
    db().execute("UPDATE ShipClass SET RefitClassID = ? WHERE ShipClassID = ?", {beta, alpha});
    const long long baker = insertRow(db(), "Ship", {{"RaceID", race}, {"FleetID", homeFleet.id}, {"ShipClassID", alpha}, {"ShipName", "Baker"}});
    const long long craft = expendable(db(), "Wasp", 1, 2);
    db().execute("UPDATE TechSystem SET Cost = 5 WHERE TechSystemID = (SELECT TechSystemID FROM Expendables WHERE ExpendID = ?)", {craft});
    db().execute("UPDATE Expendables SET BuildSpace = 1 WHERE ExpendID = ?", {craft});
    reloadRules();
    db().execute("UPDATE ShipClass SET BoatBayPoints = 10 WHERE ShipClassID = ?", {alpha});
    insertRow(db(), "ClassSC", {{"ClassID", alpha}, {"ExpendID", craft}, {"Number", 6}});
    auto send = [&](SystemId at, std::vector<ShipId> ships, std::string* refusal = nullptr) {
        SendToShipyard c{test::accessFor(race), FleetId(homeFleet.id), at, std::move(ships)};
        const CommandResult r = run(c);
        if (refusal) *refusal = r.refusal;
        return c.summary;
    };
    // Another race's ship named with the fleet's refuses the whole order: nothing is half done.
    const long long theirs = build::fleet(db(), other).name("Theirs").at(sol).ship(alpha, "Stray").insert().ships[0];
    std::string mixed;
    send(SystemId(sol), {ShipId(able), ShipId(static_cast<int32_t>(baker)), ShipId(static_cast<int32_t>(theirs))}, &mixed);
    EXPECT_EQ(mixed, "The ship is another race's");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    const std::string summary = send(SystemId(sol), {ShipId(able), ShipId(static_cast<int32_t>(baker))});
    // Repair: twice the module rate (4), within the damage cut to one decimal (6.2).
    EXPECT_NE(summary.find("Able is now under repair. Task Size: 6.2HS, Repair Rate: 4HS per Turn"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Baker is being refitted to a Beta class."), std::string::npos) << summary;
    EXPECT_NE(summary.find("5x Wasp being constructed for Able"), std::string::npos) << summary;
    EXPECT_EQ(value("SELECT TaskDescription FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID = 9", {able}).toText(), "Construct 5x Wasp");
    EXPECT_GT(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}), 0);
    // A second press finds both ships in the shipyard.
    EXPECT_NE(send(SystemId(sol), {ShipId(able)}).find("Able is already in a shipyard so no additional task is possible"), std::string::npos);
    std::string refusal;
    send(SystemId(far), {ShipId(able)}, &refusal);
    EXPECT_EQ(refusal, kFleetElsewhere);
    // A fleet away from the yard is worked on by none: not by the yard of a system it is not in,
    // and not where it is without a yard.
    db().execute("DELETE FROM ShipyardTask");
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {far, homeFleet.id});
    send(SystemId(sol), {ShipId(able)}, &refusal);
    EXPECT_EQ(refusal, kFleetElsewhere);
    send(SystemId(far), {ShipId(able)}, &refusal);
    EXPECT_EQ(refusal, kNoComplexHere);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    // Another race's player sends nothing.
    SendToShipyard foreign{test::playerOf(other), FleetId(homeFleet.id), SystemId(sol), {ShipId(static_cast<int32_t>(baker))}};
    EXPECT_FALSE(run(foreign));
}

// ---- the task panel ----------------------------------------------------------------------------

TEST_F(PanelTest, OpensOnTheDefaultRacesComplex) {
    EXPECT_EQ(p.nRaceID, RaceId(race));
    EXPECT_EQ(p.nShipyardID, ShipyardId(complex));
    EXPECT_EQ(p.nSystemID, SystemId(sol));
    EXPECT_EQ(p.box.SY, "3");
    EXPECT_EQ(p.box.CC, "7.5");
    EXPECT_EQ(p.nModuleRate, 2);
    EXPECT_TRUE(p.shown.taskFrame);
    EXPECT_EQ(p.nTaskTypeID.value(), 1);
}

TEST_F(PanelTest, BuildCostFollowsFirstInClassPrototypeAndPlanetaryIndustry) {
    kind(1);
    pickClass(alpha);
    EXPECT_EQ(p.box.Cost, "100.0");
    EXPECT_EQ(p.box.Spaces, "30");
    EXPECT_EQ(p.box.Rate, "2");  // Rate 1 × module rate 2
    p.setFirst(true);
    EXPECT_EQ(p.box.Cost, "120.0");
    p.setHull(true);
    EXPECT_EQ(p.box.Cost, "480.0");  // (100 + 4 × 75) × 1.2
    EXPECT_EQ(p.box.Rate, "5");      // tech level 0 + 5
    p.setPlanet(true);
    EXPECT_EQ(p.box.Cost, "960");  // the surcharge is shown plain
    p.setHull(false);
    EXPECT_FALSE(p.tick.hull);
    EXPECT_TRUE(p.tick.first);
    EXPECT_EQ(p.box.Cost, "240");
}

TEST_F(PanelTest, KindFiguresOfRepairFastAssemblyAndReactivation) {
    db().execute("UPDATE ShipClass SET Cost = 101 WHERE ShipClassID = ?", {alpha});
    kind(8);  // reactivate: the class has a ship in the complex's system
    pickClass(alpha);
    EXPECT_EQ(p.box.Cost, "4.50");  // maintenance 1.5 × 3
    kind(4);
    pickClass(alpha);
    EXPECT_EQ(p.box.Cost, "??");
    EXPECT_EQ(p.nTaskRate, 4);  // Rate 2 × module rate 2
    // An undamaged ship: nothing to repair, said so, and no task.
    EXPECT_EQ(add(), p.ship.text() + " has no damage to repair");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    db().execute("UPDATE Ship SET RepairCost = 12.5, DamagedHull = 3 WHERE ShipID = ?", {homeFleet.ships[0]});
    p.chooseShip(0);
    EXPECT_EQ(p.box.Cost, "12.50");
    EXPECT_EQ(p.box.Spaces, "3.0");
    EXPECT_EQ(p.box.Rate, "3.0");
    // Refit: the repair's cost does not stay as the refit's; without a refit class there is none.
    kind(7);
    pickClass(alpha);
    EXPECT_NE(p.box.Cost, "12.50");
    if (p.refit.items.empty()) {
        EXPECT_EQ(p.box.Cost, "??");
    }
    // Assembly and fast assembly of a parts class of cost 101: nothing further, and half the
    // class's cost; on planetary industry the half doubles for a class that cannot work in an
    // atmosphere, shown plain, while the assembly stays "0".
    const long long parts = build::shipClass(db(), warDesign).name("Alpha Parts").cost(101).set({{"HullSpaces", 30}, {"PrefabID", alpha}}).insert();
    build::fleet(db(), race).name("Parts Fleet").at(sol).ship(parts, "Kit").insert();
    for (bool planetary : {false, true}) {
        p.setPlanet(planetary);
        kind(kAssemble);
        pickClass(parts);
        ASSERT_TRUE(p.cls.chosen());
        EXPECT_EQ(p.box.Cost, "0") << planetary;
        kind(kFastAssemble);
        pickClass(parts);
        EXPECT_EQ(p.box.Cost, planetary ? "101" : "50.50");
    }
}

// One reactivation, one price: the fleet window's Shipyard command books what the task panel
// shows, three times the class's maintenance.
TEST_F(PanelTest, ReactivationCostsTheSameFromTheFleetWindowAndThePanel) {
    db().execute("UPDATE Fleet SET ReadinessID = 1 WHERE FleetID = ?", {homeFleet.id});
    kind(8);
    pickClass(alpha);
    EXPECT_EQ(p.box.Cost, "4.50");
    const int32_t able = static_cast<int32_t>(homeFleet.ships[0]);
    SendToShipyard send{test::accessFor(race), FleetId(homeFleet.id), SystemId(sol), {ShipId(able)}};
    ASSERT_TRUE(run(send));
    EXPECT_DOUBLE_EQ(number("SELECT Cost FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID = 8", {able}), 4.5);
}

TEST_F(PanelTest, NumberedNamesRunOnFromTheClassCount) {
    SetYardChoice names{test::accessFor(race), RaceId(race), YardChoice::Names, 1};
    ASSERT_TRUE(run(names));
    p.setNames(true);
    EXPECT_EQ(value("SELECT ShipNames FROM Race WHERE RaceID = ?", {race}).toLongOr(0), 1);
    const std::pair<int, const char*> cases[] = {{0, "Alpha 001"}, {8, "Alpha 009"}, {9, "Alpha 010"},
                                                 {98, "Alpha 099"}, {99, "Alpha 100"}, {1000, "Alpha 1001"}};
    for (const auto& [total, name] : cases) {
        db().execute("UPDATE ShipClass SET TotalNumber = ? WHERE ShipClassID = ?", {total, alpha});
        kind(1);
        pickClass(alpha);
        EXPECT_EQ(p.box.Ship, name) << total;
    }
}

TEST_F(PanelTest, AddTaskChecksInOrderAndStoresNothingWhenRefused) {
    p.access = spaceMaster();  // the figures typed into the boxes are the referee's
    kind(1);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    struct Case {
        std::function<void(ShipyardPanel&)> set;
        const char* message;
    };
    const Case cases[] = {
        {[](ShipyardPanel& q) { q.cls.current = -1; }, "No class selected"},
        {[](ShipyardPanel& q) { q.fleet.current = -1; }, "No fleet selected"},
        {[](ShipyardPanel& q) { q.box.Ship.clear(); }, "No unit name chosen"},
        {[](ShipyardPanel& q) { q.box.Ship = std::string(41, 'n'); }, "Maximum length of ship name is  40 characters"},
        {[](ShipyardPanel& q) { q.box.Rate = "8"; }, "Construction rate exceeds construction capacity"},
        {[](ShipyardPanel& q) { q.box.Rate = "2,5"; }, "Build rate must be a number from 0 to 3.4e+38: below 0 the task would give its complex capacity and undo its own work"},
        {[](ShipyardPanel& q) { q.box.Cost = "-4"; }, "Task cost must be a number from 0 to 3.4e+38: below 0 the task would pay its race and its system's supply"},
    };
    for (const auto& k : cases) {
        ShipyardPanel q = p;
        k.set(q);
        EXPECT_EQ(add(q), k.message);
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_EQ(number("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {alpha}), 0);
    // A rate of 7 passes a construction capacity of at least 3 for a build; No to the first of
    // class stores nothing.
    p.box.Rate = "7";
    EXPECT_EQ(add(p, false), "answered No");
    EXPECT_EQ(asked, std::vector<std::string>{"This appears to be the first of this class to be built but the First in Class box has not "
                                              "been ticked. Do you still wish to create the task?"});
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_EQ(add(), "");
    EXPECT_EQ(number("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {alpha}), 1);
    EXPECT_EQ(value("SELECT TaskDescription FROM ShipyardTask").toText(), "Build Alpha");
    EXPECT_EQ(value("SELECT UnitName FROM ShipyardTask").toText(), "Able Two");
    EXPECT_EQ(number("SELECT TaskID FROM ConHistory"), number("SELECT TaskID FROM ShipyardTask"));
    EXPECT_EQ(p.tasks.size(), 1u);
    // A fleet away from the yard is asked about first.
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {far, homeFleet.id});
    p.box.Ship = "Able Three";
    p.box.Rate = "0.5";
    EXPECT_EQ(add(p, false), "answered No");
    EXPECT_EQ(asked, std::vector<std::string>{"Selected fleet is not in same system as shipyard. Do you still wish to proceed?"});
    // Another race's fleet is refused, whatever the panel holds.
    ShipyardPanel q = p;
    q.nFleetID = FleetId(static_cast<int32_t>(build::fleet(db(), other).name("Theirs").at(sol).insert().id));
    EXPECT_EQ(add(q), "The fleet is another race's");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 1);
    // A unit that names nothing (deleted since the panel read it) stores no task that would name it.
    std::string refusal;
    const auto order = p.taskToAdd(refusal);
    ASSERT_TRUE(order) << refusal;
    const std::string tasks = value("SELECT group_concat(TaskID) FROM ShipyardTask").toText();
    for (const auto& [gone, why] : std::vector<std::pair<std::function<void(AddTask&)>, const char*>>{
             {[](AddTask& a) { a.classID = ShipClassId(99999); }, "The class is gone"},
             {[](AddTask& a) { a.fleetID = FleetId(99999); }, "The fleet is gone"},
             {[](AddTask& a) { a.shipID = ShipId(99999); }, "The ship is gone"},
             {[](AddTask& a) { a.refitID = ShipClassId(99999); }, "The class is gone"}}) {
        AddTask a = *order;
        gone(a);
        EXPECT_EQ(runOn(a), why);
        EXPECT_EQ(value("SELECT group_concat(TaskID) FROM ShipyardTask").toText(), tasks);
    }
}

// The capacity a rate is judged by is the complex's as its rows give it (7.5 free), not the
// figures the panel last showed: boxes that say more let no larger rate through, boxes that say
// less refuse none the yards can take.
TEST_F(PanelTest, AddTaskJudgesTheRateByTheComplexNotThePanelsBoxes) {
    p.access = spaceMaster();  // the figures typed into the boxes are the referee's
    kind(1);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.tick.first = true;
    p.box.Ship = "Able Two";
    p.box.Rate = "8";
    p.box.CC = "100";
    EXPECT_EQ(add(), "Construction rate exceeds construction capacity");
    p.box.Rate = "7.5";
    p.box.CC = "0";
    EXPECT_EQ(add(), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 7.5);
}

// A complex without yards builds on planetary industry alone: unticking it after the build was
// set up leaves a rate of 0 that no month would ever complete, so Add Task refuses it.
TEST_F(PanelTest, ABuildAtAComplexWithoutYardsNeedsPlanetaryIndustry) {
    db().execute("DELETE FROM Ship WHERE FleetID = ?", {yardFleet});
    p.showRace(RaceId(static_cast<int32_t>(race)), currentAccess());
    ASSERT_EQ(p.box.SY, "0");
    p.setPlanet(true);
    kind(1);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    p.setPlanet(false);
    EXPECT_EQ(add(), kNoFacilities);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    p.setPlanet(true);
    EXPECT_EQ(add(), "");
    EXPECT_EQ(value("SELECT PlanetaryBuild FROM ShipyardTask").toLongOr(-1), 1);
}

TEST_F(PanelTest, ScheduledOrdnanceBecomesAChildTaskWithItsOwnHistory) {
    p.access = spaceMaster();  // the figures typed into the boxes are the referee's
    insertRow(db(), "ClassOrdnance", {{"ShipClassID", alpha}, {"OrdnanceName", "Missile"}, {"Number", 40}, {"MgSpace", 1}, {"Cost", 2}});
    db().execute("UPDATE ShipClass SET TotalNumber = 3 WHERE ShipClassID = ?", {alpha});
    kind(1);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    p.box.Rate = p.box.Spaces = "5";
    p.tick.missiles = true;
    ASSERT_EQ(add(), "");
    const long long parent = static_cast<long long>(number("SELECT TaskID FROM ShipyardTask WHERE TaskTypeID = 1"));
    EXPECT_EQ(number("SELECT BuildMissiles FROM ShipyardTask WHERE TaskID = ?", {parent}), 1);
    const long long child = static_cast<long long>(number("SELECT TaskID FROM ShipyardTask WHERE TaskTypeID = 13"));
    EXPECT_NEAR(number("SELECT TotalSpaces FROM ShipyardTask WHERE TaskID = ?", {child}), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(number("SELECT Cost FROM ShipyardTask WHERE TaskID = ?", {child}), 80);
    EXPECT_EQ(value("SELECT TaskDescription FROM ShipyardTask WHERE TaskID = ?", {child}).toText(), "Magazine Loadout (80 Mc)");
    EXPECT_EQ(number("SELECT ParentTaskID FROM ShipyardTask WHERE TaskID = ?", {child}), parent);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ConHistory WHERE TaskID = ?", {child}), 1);
    EXPECT_DOUBLE_EQ(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}), 180);
    // Deleting the parent takes the child and both history rows of the month.
    p.selectTask(TaskId(static_cast<int32_t>(parent)));
    ASSERT_EQ(runOn(p.taskToDelete()), "");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ConHistory"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}), 0);
}

TEST_F(PanelTest, SupplyIsDrawnOrTheTaskRefusedAndOnlyWhatWasDrawnComesBack) {
    p.access = spaceMaster();  // the figures typed into the boxes are the referee's
    game().bSYSupplyRulesActive = true;
    kind(1);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    p.tick.first = true;
    p.box.Cost = "500";
    EXPECT_EQ(add(), kInsufficientSupply);
    // An Available box older than the supply lets the task past the first check: the draw still
    // refuses it, and nothing of it is stored (the class's count stays).
    const double builtBefore = number("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {alpha});
    p.box.Available = "1000";
    EXPECT_EQ(add(), kInsufficientSupply);
    EXPECT_EQ(number("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {alpha}), builtBefore);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    p.box.Cost = "150";
    ASSERT_EQ(add(), "");
    EXPECT_DOUBLE_EQ(number("SELECT SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sol}), 250);
    // A task that drew nothing (added before the rule) gives nothing back.
    const long long old = task(1, 1, {{"Cost", 40}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 5}, {"TaskID", old}, {"Cost", 40}});
    p.selectTask(TaskId(static_cast<int32_t>(old)));
    ASSERT_EQ(runOn(p.taskToDelete()), "");
    EXPECT_DOUBLE_EQ(number("SELECT SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sol}), 250);
    p.selectTask(TaskId(static_cast<int32_t>(number("SELECT TaskID FROM ShipyardTask"))));
    ASSERT_EQ(runOn(p.taskToDelete()), "");
    EXPECT_DOUBLE_EQ(number("SELECT SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sol}), 100);
}

TEST_F(PanelTest, RateLadderStepsByTenthsThenWholeUnits) {
    p.access = spaceMaster();  // the ladder bound by capacity alone is the referee's
    const long long t = task(1, 0.9, {{"TotalSpaces", 50}});
    p.DisplayComplexInfo();
    p.selectTask(TaskId(static_cast<int32_t>(t)));
    ASSERT_EQ(runOn(p.rateChange(true)), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 1.0);
    ASSERT_EQ(runOn(p.rateChange(true)), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 2.0);
    p.taskChanged(false);
    EXPECT_EQ(p.nTaskID.value(), t);
    ASSERT_EQ(runOn(p.rateChange(false)), "");
    ASSERT_EQ(runOn(p.rateChange(false)), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 0.9);
    db().execute("UPDATE ShipyardTask SET BuildRate = 0");
    EXPECT_EQ(runOn(p.rateChange(false)), kBelowZero);
    // Up stops at the complex's free construction capacity (7.5 less the task's own rate).
    db().execute("UPDATE ShipyardTask SET BuildRate = 7");
    EXPECT_EQ(runOn(p.rateChange(true)), "Construction rate exceeds construction capacity");
    // "Use Planetary Industry" ticked in the window lifts the bound, for a yard's task too.
    p.setPlanet(true);
    ASSERT_EQ(runOn(p.rateChange(true)), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 8.0);
    p.setPlanet(false);
    p.selectTask(TaskId());
    EXPECT_EQ(runOn(p.rateChange(true)), kNoTaskSelected);
    EXPECT_EQ(runOn(p.taskToDelete()), kNoTaskSelected);
    // Edit Task refuses the same way rather than doing nothing.
    std::string refusal;
    EXPECT_FALSE(p.editTask(TaskId(), refusal));
    EXPECT_EQ(refusal, kNoTaskSelected);
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 8);
}

TEST_F(PanelTest, AnAccessNotCoveringTheRaceLeavesNoRaceAndAComplexNeedsAName) {
    p.showRace(RaceId(static_cast<int32_t>(other)), currentAccess());  // the logged-on race's access
    EXPECT_EQ(p.notices, std::vector<std::string>{kRefusedRace});
    p.notices.clear();
    EXPECT_EQ(p.nRaceID, RaceId());
    EXPECT_TRUE(p.shipyard.items.empty());
    EXPECT_FALSE(p.shown.taskFrame);
    p.showRace(RaceId(static_cast<int32_t>(race)), currentAccess());
    // A complex from nothing is the referee's: the race's own player is refused.
    const long long complexes = number("SELECT COUNT(*) FROM Shipyards");
    std::string refusal;
    ASSERT_TRUE(p.complexToMake(refusal));
    EXPECT_EQ(runOn(*p.complexToMake(refusal)), kRefereeOnly);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Shipyards"), complexes);
    setSpaceMasterMode(true);
    p.showRace(RaceId(static_cast<int32_t>(race)), currentAccess());
    // The fleet holding the modules is asked for.
    ShipyardPanel q = p;
    q.complexFleet.current = -1;
    EXPECT_EQ(runOn(*q.complexToMake(refusal)), "Please choose the fleet in which the complex's shipyard modules are located");
    ASSERT_EQ(runOn(*p.complexToMake(refusal)), "");
    p.complexMade();
    EXPECT_EQ(p.shipyardText, kPlaceholder);
    EXPECT_FALSE(p.enabled.cmdNew);
    EXPECT_EQ(runOn(p.complexToSave()), kUniqueName);
    p.shipyardText = "Outer Yards";
    ASSERT_EQ(runOn(p.complexToSave()), "");
    p.complexSaved(true, "Outer Yards");
    EXPECT_EQ(value("SELECT Modules FROM Shipyards WHERE ShipyardName = 'Outer Yards'").toLongOr(0), 3);
    EXPECT_TRUE(p.enabled.cmdNew);
    // A name of blanks is stored as typed; no name at all is refused.
    p.shipyardText = "";
    EXPECT_EQ(runOn(p.complexToSave()), kUniqueName);
    p.shipyardText = "   ";
    ASSERT_EQ(runOn(p.complexToSave()), "");
    EXPECT_EQ(value("SELECT ShipyardName FROM Shipyards WHERE ShipyardID = ?", {p.nShipyardID}).toText(), "   ");
}

// Two complexes of a race may bear one name, whoever saves it; Save SC keeps on the one saved,
// not the first of that name in the list.
TEST_F(PanelTest, ComplexNamesAreNotComparedAndTheSavedOneStaysChosen) {
    const long long outer = insertRow(db(), "Shipyards", {{"RaceID", race}, {"ShipyardName", "Outer"}, {"ComplexFleetID", yardFleet}});
    for (const bool referee : {false, true}) {
        setSpaceMasterMode(referee);
        p.showRace(RaceId(static_cast<int32_t>(race)), currentAccess());
        for (const char* name : {"Home Yards", "home yards", "Outer", " Home Yards"}) {
            p.chooseComplex(p.shipyard.find(static_cast<int32_t>(outer)));
            p.shipyardText = name;
            ASSERT_EQ(runOn(p.complexToSave()), "") << referee << name;
            p.complexSaved(true, name);
            EXPECT_EQ(p.nShipyardID, ShipyardId(static_cast<int32_t>(outer))) << referee << name;
            EXPECT_EQ(value("SELECT ShipyardName FROM Shipyards WHERE ShipyardID = ?", {outer}).toText(), name);
            EXPECT_EQ(value("SELECT ShipyardName FROM Shipyards WHERE ShipyardID = ?", {complex}).toText(), "Home Yards");
        }
    }
}

TEST_F(PanelTest, ListsAndFiguresOfTheRaceShownNeedAnAccessThatStillCoversIt) {
    ASSERT_EQ(p.nRaceID, RaceId(race));
    // Each filler, after the access the race was chosen with has gone to another race's player
    // (by that race's password: the log-on stays as it is).
    const RaceAccess theirs = raceAccessByPassword(RaceId(other), "secret");
    ASSERT_TRUE(theirs.covers(RaceId(static_cast<int32_t>(other))));
    const std::vector<std::pair<const char*, std::function<void(ShipyardPanel&)>>> fillers = {
        {"chooseSort", [](ShipyardPanel& q) { q.chooseSort(2); }},
        {"PopulateShipyards", [](ShipyardPanel& q) { q.PopulateShipyards(); }},
        {"chooseComplex", [](ShipyardPanel& q) { q.chooseComplex(0); }},
        {"chooseComplexFleet", [](ShipyardPanel& q) { q.chooseComplexFleet(0); }},
        {"DisplayComplexInfo", [](ShipyardPanel& q) { q.DisplayComplexInfo(); }},
        {"PopulateTaskGrid", [](ShipyardPanel& q) { q.PopulateTaskGrid(); }},
        {"PopulateFleetList", [](ShipyardPanel& q) { q.PopulateFleetList(); }},
        {"PopulateClassList", [](ShipyardPanel& q) { q.PopulateClassList(); }},
        {"PopulateRefitClasses", [&](ShipyardPanel& q) { q.PopulateRefitClasses(ShipClassId(static_cast<int32_t>(alpha))); }},
        {"PopulateSCList", [](ShipyardPanel& q) { q.PopulateSCList(0); }},
        {"PopulateShipList", [](ShipyardPanel& q) { q.PopulateShipList(); }},
        {"refreshFigures", [](ShipyardPanel& q) { q.refreshFigures(); }},
    };
    const std::string sortOf = "SELECT AlphaShipyards FROM Race WHERE RaceID = " + std::to_string(race);
    for (const auto& [name, fill] : fillers) {
        const double sort = number(sortOf);
        ShipyardPanel q = p;
        q.access = theirs;
        EXPECT_THROW(fill(q), VtError) << name;
        EXPECT_EQ(number(sortOf), sort) << name;
        // The race's own access shows them.
        ShipyardPanel own = p;
        EXPECT_NO_THROW(fill(own)) << name;
    }
}

TEST_F(PanelTest, DeletingAComplexTakesItsTasks) {
    task(1, 1);
    p.DisplayComplexInfo();
    EXPECT_EQ(p.deleteComplexQuestions().size(), 2u);  // the tasks are asked about again
    ASSERT_EQ(runOn(p.complexToDelete()), "");
    p.complexDeleted(true);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Shipyards"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_FALSE(p.enabled.cmdDelete);
}

// The editor is the referee's override: a rate beyond the task's size or the complex's free
// capacity, and completed spaces beyond the size, are stored as he types them; only what is no
// number of spaces, and names the ship could not take, are refused, to him and the player alike.
TEST_F(PanelTest, TaskEditorOverridesSizeAndCapacityButRefusesLetters) {
    const long long t = task(1, 2, {{"TotalSpaces", 10}, {"UnitName", "Old"}});
    const RaceAccess own = test::accessFor(race);
    std::string refusal;
    const TaskEdit e = loadTaskEdit(own, TaskId(t));
    ASSERT_TRUE(e.found);
    EXPECT_EQ(e.rate, "2");
    EXPECT_FALSE(loadTaskEdit(test::playerOf(other), TaskId(t)).found);
    auto save = [&](const RaceAccess& x, const std::string& name, const std::string& rate, const std::string& done) {
        const auto edit = taskEditOf(x, TaskId(t), name, rate, done, FleetId(), refusal);
        return edit ? runOn(*edit) : refusal;
    };
    EXPECT_EQ(save(test::playerOf(other), "New", "3", "0"), kRefusedRace);
    EXPECT_EQ(save(test::accessFor(race), "New", "abc", "0"), "Build rate must be a number from 0 to 3.4e+38: below 0 the task would give its complex capacity and undo its own work");
    EXPECT_EQ(save(test::accessFor(race), "New", "-1", "0"), "Build rate must be a number from 0 to 3.4e+38: below 0 the task would give its complex capacity and undo its own work");
    EXPECT_EQ(save(test::accessFor(race), "New", "3", "x"), "Completed spaces must be a number from -3.4e+38 to 3.4e+38");
    EXPECT_EQ(save(test::accessFor(race), "", "3", "0"), kNoUnitName);
    EXPECT_EQ(save(test::accessFor(race), std::string(41, 'n'), "3", "0"), "Maximum length of unit name is  40 characters");
    EXPECT_EQ(value("SELECT UnitName FROM ShipyardTask").toText(), "Old");
    EXPECT_EQ(save(spaceMaster(), "New's", "3", "1.5"), "");
    EXPECT_EQ(value("SELECT UnitName FROM ShipyardTask").toText(), "New's");
    EXPECT_EQ(save(spaceMaster(), std::string(40, 'n'), "3", "1.5"), "");
    EXPECT_DOUBLE_EQ(number("SELECT CompletedSpaces FROM ShipyardTask"), 1.5);
    // Beyond the complex's free capacity (a rate of 9 is) and beyond the task's size.
    struct C { const char* rate; const char* done; double storedRate, storedDone; };
    for (const C& c : {C{"9", "0", 9, 0}, C{"12", "0", 12, 0}, C{"3", "11", 3, 11}, C{"40.5", "25", 40.5, 25}}) {
        EXPECT_EQ(save(spaceMaster(), "New", c.rate, c.done), "") << c.rate << " " << c.done;
        EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), c.storedRate);
        EXPECT_DOUBLE_EQ(number("SELECT CompletedSpaces FROM ShipyardTask"), c.storedDone);
    }
    // The size shrank after the boxes were read: stored all the same.
    const auto late = taskEditOf(spaceMaster(), TaskId(t), "New", "3", "0", FleetId(), refusal);
    ASSERT_TRUE(late);
    db().execute("UPDATE ShipyardTask SET TotalSpaces = 2");
    EXPECT_EQ(runOn(*late), "");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 3);
}

// ---- history and analysis ----------------------------------------------------------------------

TEST_F(YardTest, HistoryGroupsTurnsWithRoundedTotals) {
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 2}, {"Description", "B"}, {"Cost", 1.5}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 2}, {"Description", "A"}, {"Cost", 1.5}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 1}, {"Description", "C"}, {"Cost", 10.5}});
    insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 1}, {"Description", "D"}, {"Cost", 10.5}});
    const auto lines = conHistoryLines(spaceMaster(), RaceId(race));
    ASSERT_EQ(lines.size(), 4u + 3 * 2 + 1);
    EXPECT_EQ(lines[0].text, "Turn 1");
    EXPECT_TRUE(lines[0].bold);
    EXPECT_EQ(lines[3].value, "20");
    EXPECT_EQ(lines[5].text, "Turn 2");
    EXPECT_EQ(lines[6].text, "A");
    EXPECT_EQ(lines[8].value, "4");
    EXPECT_TRUE(conHistoryLines(spaceMaster(), RaceId(other)).empty());
}

TEST_F(YardTest, AnalysisCountsMajorUnitsAndSumsItems) {
    const long long gamma = build::shipClass(db(), warDesign).name("Gamma").insert();
    task(7, 1, {{"ClassID", alpha}, {"RefitID", beta}});
    task(7, 1, {{"ClassID", alpha}, {"RefitID", gamma}});
    const long long craft = expendable(db(), "Wasp", 1);
    task(9, 1, {{"SCID", craft}, {"Number", 6}});
    task(9, 1, {{"SCID", craft}, {"Number", 4}});
    // Refits are no major units in the rules data; make them one for the count.
    db().execute("UPDATE TaskType SET MajorUnit = 1 WHERE TaskTypeID = 7");
    reloadRules();
    const auto byHull = analysisLines(playerOf(race), RaceId(race), false);
    ASSERT_EQ(byHull.size(), 2u);
    EXPECT_EQ(byHull[0].value, "2");
    EXPECT_EQ(byHull[1].text, "Construct Wasp");
    EXPECT_EQ(byHull[1].value, "10");
    const auto byClass = analysisLines(playerOf(race), RaceId(race), true);
    ASSERT_EQ(byClass.size(), 3u);
    EXPECT_NE(byClass[0].text.find("Alpha to Gamma"), std::string::npos);
    EXPECT_NE(byClass[1].text.find("Alpha to Beta"), std::string::npos);
}

// Two classes of the race under one name (a given fleet's copy) are two rows told apart by their
// ids, as the conversion's target too; a name of its own is shown bare.
TEST_F(YardTest, AnalysisTellsApartClassesOfOneName) {
    const long long lancer = build::shipClass(db(), warDesign).name("Lancer").insert();
    const long long copy = build::shipClass(db(), warDesign).name("Lancer").insert();
    task(1, 1, {{"ClassID", lancer}});
    task(1, 1, {{"ClassID", copy}});
    task(1, 1, {{"ClassID", copy}});
    task(7, 1, {{"ClassID", alpha}, {"RefitID", copy}});
    db().execute("UPDATE TaskType SET MajorUnit = 1 WHERE TaskTypeID IN (1, 7)");
    reloadRules();
    const std::string abbr = value("SELECT HullAbbr FROM HullType WHERE HullTypeID = 3").toText();
    const std::string build = value("SELECT Description FROM TaskType WHERE TaskTypeID = 1").toText() + " " + abbr + " ";
    const std::string convert = value("SELECT Description FROM TaskType WHERE TaskTypeID = 7").toText() + " " + abbr + " ";
    const std::string lancerLabel = "Lancer (class " + std::to_string(lancer) + ")";
    const std::string copyLabel = "Lancer (class " + std::to_string(copy) + ")";
    std::vector<std::pair<std::string, std::string>> lines;
    for (const GridLine& l : analysisLines(playerOf(race), RaceId(race), true)) lines.emplace_back(l.text, l.value);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {build + copyLabel, "2"}, {build + lancerLabel, "1"}, {convert + "Alpha to " + copyLabel, "1"}};
    std::vector<std::pair<std::string, std::string>> sortedLines = lines, sortedExpected = expected;
    std::sort(sortedLines.begin(), sortedLines.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedLines, sortedExpected);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(YardTest, CampaignRaceGetsAHomeComplexWithTasksOnce) {
    const long long home = build::system(db(), gameID).number(3).surveyedBy(other, "Zeth Prime").insert().id;
    db().execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {home, other});
    const long long raider = build::design(db(), other).name("Destroyer").insert();
    build::shipClass(db(), raider).name("Raider").cost(80).insert();
    shipyards::makeCampaignShipyards(RaceId(other));
    shipyards::makeCampaignShipyards(RaceId(other));
    ASSERT_EQ(number("SELECT COUNT(*) FROM Shipyards WHERE RaceID = ?", {other}), 1);
    const long long yard = static_cast<long long>(number("SELECT ShipyardID FROM Shipyards WHERE RaceID = ?", {other}));
    EXPECT_EQ(shipyards::GetShipyardLocation(ShipyardId(yard)), home);
    EXPECT_EQ(value("SELECT TaskDescription FROM ShipyardTask WHERE ShipyardID = ? AND TaskTypeID = 1", {yard}).toText(), "Build Raider");
    EXPECT_GE(number("SELECT COUNT(DISTINCT TaskTypeID) FROM ShipyardTask WHERE ShipyardID = ?", {yard}), 3);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ConHistory WHERE ShipyardID = ?", {yard}),
              number("SELECT COUNT(*) FROM ShipyardTask WHERE ShipyardID = ?", {yard}));
    const shipyards::ComplexDisplay d = shipyards::complexDisplay(ShipyardId(yard), RaceId(other), 0, 0.5);
    EXPECT_EQ(d.SY, std::to_string(kCampaignDockModules));
    EXPECT_EQ(d.MS, std::to_string(kCampaignDockMachineShops));
    EXPECT_EQ(number("SELECT SystemID FROM Shipyards WHERE ShipyardID = ?", {yard}), home);
    EXPECT_EQ(d.SCSystem, "Zeth Prime");
}

}  // namespace
}  // namespace vt::test
