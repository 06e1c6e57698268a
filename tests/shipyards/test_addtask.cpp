// Add Task against what the rows say: the yard's own system, the ships worked on there, and the
// figures a player's task is costed and bounded by.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "shipyards/lookups.h"
#include "shipyards/panel.h"
#include "support/access.h"
#include "universe/links.h"
#include "yard_fixture.h"

namespace vt::test {
namespace {

using namespace vt::shipyards;

std::vector<std::string> texts(const Choice& c) {
    std::vector<std::string> out;
    for (const auto& i : c.items) out.push_back(i.text);
    return out;
}

// A repair, a conversion and a reactivation list the ships of fleets where the chosen complex
// fleet stands, following the choice at once. A ship there, away from the complex as stored, is
// asked about for a repair and a conversion: No stores nothing, Yes stores the task at the
// complex's own system, for the referee and the player alike. A fleet chosen where the race has
// no ship leaves nothing on offer.
TEST_F(PanelTest, AComplexFleetChosenAwayOffersItsShipsAndAddTaskAsks) {
    const BuiltFleet away = build::fleet(db(), race).name("Far Fleet").at(far).ship(alpha, "Alpha 002").insert();
    const long long empty = build::system(db(), gameID).number(3).surveyedBy(race, "Void").insert().id;
    const BuiltFleet bare = build::fleet(db(), race).name("Bare Fleet").at(empty).insert();
    db().execute("UPDATE Ship SET RepairCost = 12.5, DamagedHull = 3");
    db().execute("UPDATE Fleet SET ReadinessID = 1 WHERE FleetID IN (?, ?)", {homeFleet.id, away.id});
    p.PopulateFleetList();
    kind(kRepair);
    EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Able"});
    p.pickComplexFleet(p.complexFleet.find(static_cast<int32_t>(away.id)));
    EXPECT_EQ(p.nSystemID, SystemId(static_cast<int32_t>(far)));
    EXPECT_EQ(p.cls.text(), "Alpha");
    EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Alpha 002"});
    for (int k : {kRepair, kRefit, kReactivate}) {
        kind(k);
        pickClass(alpha);
        EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Alpha 002"}) << k;
    }
    const std::string shipAway =
        "Selected ship belongs to a fleet which is not in same system as the shipyard. Do you still wish to proceed?";
    for (int k : {kRepair, kRefit})
        for (bool referee : {true, false}) {
            p.access = referee ? spaceMaster() : currentAccess();
            kind(k);
            pickClass(alpha);
            db().begin();
            EXPECT_EQ(add(p, false), "answered No") << k << referee;
            EXPECT_EQ(asked, std::vector<std::string>{shipAway}) << k << referee;
            EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0) << k << referee;
            EXPECT_EQ(add(), "") << k << referee;
            EXPECT_EQ(asked, std::vector<std::string>{shipAway}) << k << referee;
            EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask WHERE ShipID = ? AND SystemID = ? AND ShipyardID = ?",
                             {away.ships[0], sol, complex}),
                      1)
                << k << referee;
            db().rollback();
        }
    kind(kRepair);
    p.pickComplexFleet(p.complexFleet.find(static_cast<int32_t>(bare.id)));
    EXPECT_TRUE(p.cls.items.empty());
    EXPECT_TRUE(p.ship.items.empty());
    EXPECT_EQ(add(), "No class selected");
    // The complex's own fleet again: the ships at the yard.
    p.pickComplexFleet(p.complexFleet.find(static_cast<int32_t>(yardFleet)));
    EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Able"});
}

// A ship whose fleet has left since the list was filled is asked about for a repair and a
// conversion, and its task stored on Yes, for the referee and the player alike; a reactivation
// asks only about the fleet chosen for it.
TEST_F(PanelTest, WorkOnAShipAwayIsAskedAboutAndStoredOnYes) {
    const BuiltFleet away = build::fleet(db(), race).name("Far Fleet").at(far).ship(alpha, "Baker").insert();
    db().execute("UPDATE Ship SET RepairCost = 12.5, DamagedHull = 3");
    db().execute("UPDATE Fleet SET ReadinessID = 1 WHERE FleetID IN (?, ?)", {homeFleet.id, away.id});
    p.PopulateFleetList();
    for (int k : {kRepair, kRefit, kReactivate}) {
        kind(k);
        pickClass(alpha);
        EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Able"}) << k;
    }
    const std::string shipAway =
        "Selected ship belongs to a fleet which is not in same system as the shipyard. Do you still wish to proceed?";
    const std::string fleetAway = "Selected fleet is not in same system as shipyard. Do you still wish to proceed?";
    struct Case {
        int kind;
        long long fleetChosen;  // reactivation: the fleet the ship joins
        std::vector<std::string> asked;
    };
    for (const Case& c : {Case{kRepair, 0, {shipAway}}, Case{kRefit, 0, {shipAway}}, Case{kReactivate, yardFleet, {}},
                          Case{kReactivate, away.id, {fleetAway}}}) {
        for (bool referee : {true, false}) {
            p.access = referee ? spaceMaster() : currentAccess();
            kind(c.kind);
            pickClass(alpha);
            if (c.fleetChosen) p.chooseFleet(p.fleet.find(static_cast<int32_t>(c.fleetChosen)));
            ASSERT_EQ(p.ship.text(), "Able");
            db().begin();
            // Able's fleet leaves the complex's system after the list was filled.
            db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {far, homeFleet.id});
            EXPECT_EQ(add(p, false), c.asked.empty() ? "" : "answered No") << c.kind << referee;
            EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), c.asked.empty() ? 1 : 0) << c.kind << referee;
            db().execute("DELETE FROM ShipyardTask");
            EXPECT_EQ(add(), "") << c.kind << referee;
            EXPECT_EQ(asked, c.asked) << c.kind << referee;
            EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask WHERE ShipID = ? AND SystemID = ?", {homeFleet.ships[0], sol}), 1)
                << c.kind << referee;
            db().rollback();
        }
    }
}

// The referee's Remove Sys leaves the race's fleets and yards where they are: the yard's own
// system is the yard's, so the player's build there goes on; the other places a task names are
// still the race's own rows.
TEST_F(PanelTest, AYardsBuildGoesOnAfterTheRaceForgetsItsSystem) {
    RemoveSystemKnowledge forget{spaceMaster(), RaceId(static_cast<int32_t>(race)), "Terrans", SystemId(static_cast<int32_t>(sol))};
    ASSERT_TRUE(run(forget));
    ASSERT_EQ(number("SELECT COUNT(*) FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sol}), 0);
    p.showRace(RaceId(static_cast<int32_t>(race)), playerOf(race));
    kind(kBuild);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    p.tick.first = true;
    EXPECT_EQ(add(), "");
    EXPECT_EQ(number("SELECT SystemID FROM ShipyardTask"), sol);
}

// A build's cost with the planetary surcharge shows plain in the task panel and with one decimal
// in the task grid; classes of one name (a given fleet's copy beside the race's own) are told
// apart in the class and refit lists, while a task's description is its type and the class names.
TEST_F(PanelTest, BoxAndGridShowACostInTheirFormsAndClassesOfOneNameApart) {
    p.access = spaceMaster();
    db().execute("UPDATE ShipClass SET Cost = 99 WHERE ShipClassID = ?", {alpha});
    p.setPlanet(true);
    kind(kBuild);
    pickClass(alpha);
    p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
    p.box.Ship = "Able Two";
    EXPECT_EQ(p.box.Cost, "198");
    ASSERT_EQ(add(), "");
    ASSERT_EQ(p.tasks.size(), 1u);
    EXPECT_EQ(p.tasks[0].cost, "198.0");
    const long long copy = build::shipClass(db(), warDesign).name("Alpha").insert();
    const std::string a = "Alpha (class " + std::to_string(alpha) + ")", c = "Alpha (class " + std::to_string(copy) + ")";
    kind(kBuild);
    EXPECT_EQ(texts(p.cls), (std::vector<std::string>{a, c, "Beta"}));
    kind(kRefit);
    pickClass(alpha);
    EXPECT_EQ(texts(p.refit), (std::vector<std::string>{c, "Beta"}));
    std::string refusal;
    const auto order = p.taskToAdd(refusal);
    ASSERT_TRUE(order) << refusal;
    EXPECT_EQ(order->description, "Convert Alpha (PI) to Alpha");
    db().execute("UPDATE Ship SET RepairCost = 11, DamagedHull = 2");
    kind(kRepair);
    pickClass(alpha);
    ASSERT_TRUE(p.cls.text() == a && p.ship.chosen());
    EXPECT_EQ(p.taskToAdd(refusal).value_or(AddTask{}).description, "Repair Alpha (PI)") << refusal;
}

// The task row a command stores (its figures, description and planetary flag), read back and
// undone; the refusal when it is refused.
class ForgedTask : public PanelTest {
protected:
    std::string stored(AddTask a) {
        db().begin();
        const CommandResult r = run(a);
        const std::string out =
            r.done ? value("SELECT printf('%g %g %g %s %d', Cost, TotalSpaces, BuildRate, TaskDescription, coalesce(PlanetaryBuild, 0))"
                           " FROM ShipyardTask WHERE ParentTaskID IS NULL OR ParentTaskID = 0")
                         .toText()
                   : "refused: " + r.refusal;
        db().rollback();
        return out;
    }
    // The build the panel sets up: Alpha, first of its class, for the home fleet.
    AddTask build() {
        kind(kBuild);
        pickClass(alpha);
        p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
        p.box.Ship = "Able Two";
        p.setFirst(true);
        std::string refusal;
        const auto order = p.taskToAdd(refusal);
        EXPECT_TRUE(order) << refusal;
        return order.value_or(AddTask{});
    }
};

// A player's task is costed, sized and rated as his panel shows it, worked out from the rows:
// whatever figures his command carries (none, the middle or either end of the boxes' ranges, or
// the testers' free Destroyer on planetary industry), it stores what the honest command stores.
TEST_F(ForgedTask, APlayersTaskStoresThePanelsFiguresWhateverItCarries) {
    p.access = playerOf(race);
    const AddTask honest = build();
    EXPECT_EQ(stored(honest), "120 30 2 Build Alpha 0");
    struct Forge {
        const char* what;
        std::function<void(AddTask&)> set;
    };
    std::vector<Forge> forged;
    using Setter = std::function<void(AddTask&, double)>;
    const std::tuple<const char*, Setter, double> figures[] = {{"cost", [](AddTask& a, double v) { a.cost = v; }, kCostField.high},
                                                               {"spaces", [](AddTask& a, double v) { a.spaces = v; }, kSpacesField.high},
                                                               {"rate", [](AddTask& a, double v) { a.rate = v; }, kRateField.high}};
    for (const auto& [name, setter, high] : figures)
        for (double v : {0.0, high / 2, high}) forged.push_back({name, [setter = setter, v](AddTask& a) { setter(a, v); }});
    for (const Forge& f : forged) {
        AddTask a = honest;
        f.set(a);
        EXPECT_EQ(stored(a), stored(honest)) << f.what;
    }
    // On planetary industry: the panel's planetary figures, not the ones handed.
    p.setPlanet(true);
    const AddTask planetary = build();
    AddTask free = planetary;
    free.cost = 0, free.spaces = 1, free.rate = 1e6;
    EXPECT_EQ(stored(free), stored(planetary));
    EXPECT_EQ(stored(planetary), "240 30 " + plain(number("SELECT PlanetaryRate FROM BuildRates WHERE TechLevelID = 0") * 0.5) +
                                     " Build Alpha (PI) 1");
    // A choice the panel does not offer (an obsolete class) has no figures to take.
    db().execute("UPDATE ShipClass SET Obsolete = 1 WHERE ShipClassID = ?", {alpha});
    EXPECT_EQ(stored(honest), "refused: No class selected");
}

// The referee's typed figures are stored as typed, planetary industry taking any rate; each is
// still a number of its box's range.
TEST_F(ForgedTask, TheRefereesFiguresAreStoredAsTypedWithinTheirRanges) {
    p.access = spaceMaster();
    p.setPlanet(true);
    AddTask a = build();
    a.cost = 0, a.spaces = 1, a.rate = 1e6;
    EXPECT_EQ(stored(a), "0 1 1e+06 Build Alpha (PI) 1");
    a.cost = -1;
    EXPECT_EQ(stored(a), "refused: " + rangeMessage(kCostField));
}

// A small craft task carries the number typed, 1 at least, for the referee and the player alike;
// a kind without a number stores none.
TEST_F(ForgedTask, TheNumberOfCraftIsInItsRangeForEveryone) {
    const long long wasp = expendable(db(), "Wasp", 1);
    db().execute("UPDATE TechSystem SET Cost = 5 WHERE TechSystemID = (SELECT TechSystemID FROM Expendables WHERE ExpendID = ?)", {wasp});
    insertRow(db(), "RaceTech", {{"RaceID", race}, {"TechID", value("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {wasp})}});
    reloadRules();
    for (bool referee : {true, false}) {
        p.access = referee ? spaceMaster() : playerOf(race);
        kind(kSmallCraft);
        p.chooseSC(p.sc.find(static_cast<int32_t>(wasp)));
        std::string refusal;
        auto order = p.taskToAdd(refusal);
        ASSERT_TRUE(order) << refusal;
        EXPECT_EQ(stored(*order).rfind("refused", 0), std::string::npos) << referee;
        order->number = 0;
        EXPECT_EQ(stored(*order), "refused: " + rangeMessage(kNumberField)) << referee;
    }
    // The craft's cost follows the planetary tick as soon as it is ticked, as the player's task
    // stores it.
    const double cost = boxValue(p.box.Cost);
    ASSERT_EQ(cost, 5);
    p.setPlanet(true);
    EXPECT_DOUBLE_EQ(boxValue(p.box.Cost), cost * 1.5);
    std::string refusal;
    const auto planetary = p.taskToAdd(refusal);
    ASSERT_TRUE(planetary) << refusal;
    EXPECT_DOUBLE_EQ(boxValue(stored(*planetary)), cost * 1.5);
    p.setPlanet(false);
    p.access = playerOf(race);
    AddTask a = build();
    a.number = 7;
    db().begin();
    ASSERT_TRUE(run(a));
    EXPECT_EQ(number("SELECT Number FROM ShipyardTask"), 0);
    db().rollback();
}

}  // namespace
}  // namespace vt::test
