// Add Task against what the rows say: the yard's own system, the ships worked on there, and the
// figures a player's task is costed and bounded by.
#include <gtest/gtest.h>

#include "core/gamesettings.h"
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

// A repair, a conversion and a reactivation work on a ship at the yard: the lists offer only the
// ships of fleets in the complex's stored system (a complex fleet chosen and not saved moves
// nothing), and a ship of a fleet elsewhere is refused to the referee and the player alike.
TEST_F(PanelTest, WorkOnAShipTakesOnlyShipsInTheComplexsSystem) {
    const BuiltFleet away = build::fleet(db(), race).name("Far Fleet").at(far).ship(alpha, "Baker").insert();
    db().execute("UPDATE Ship SET RepairCost = 12.5, DamagedHull = 3");
    db().execute("UPDATE Fleet SET ReadinessID = 1 WHERE FleetID IN (?, ?)", {homeFleet.id, away.id});
    p.chooseComplexFleet(p.complexFleet.find(static_cast<int32_t>(away.id)));
    for (int k : {kRepair, kRefit, kReactivate}) {
        kind(k);
        pickClass(alpha);
        EXPECT_EQ(texts(p.ship), std::vector<std::string>{"Able"}) << k;
    }
    kind(kRepair);
    pickClass(alpha);
    std::string refusal;
    const auto order = p.taskToAdd(refusal);
    ASSERT_TRUE(order) << refusal;
    for (bool referee : {true, false}) {
        AddTask a = *order;
        a.access = referee ? spaceMaster() : playerOf(race);
        a.shipID = ShipId(static_cast<int32_t>(away.ships[0]));
        EXPECT_EQ(runOn(a), kShipAway);
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    // The ship at the yard is repaired there.
    p.access = spaceMaster();
    EXPECT_EQ(add(), "");
    EXPECT_EQ(number("SELECT SystemID FROM ShipyardTask"), sol);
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

}  // namespace
}  // namespace vt::test
