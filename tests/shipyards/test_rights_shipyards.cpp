// Rights on the shipyards actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "core/db/rows.h"
#include "row/Shipyards.h"
#include "shipyards/construction.h"
#include "shipyards/history.h"
#include "shipyards/panel.h"

namespace vt::test {
namespace {

// A refit of the race's ship into its class at a yard of its own, keyed apart from the yard (a
// task read by its yard's key, or the yard by the task's, names another row or none).
int32_t refitTask(Rights& t) {
    const long long yard = t.add("Shipyards", {{"RaceID", t.a}, {"ShipyardName", "Yards " + std::to_string(++t.made)}, {"ComplexFleetID", t.fleet.id}});
    const int32_t ship = t.ship();
    return static_cast<int32_t>(t.add("ShipyardTask", {{"TaskID", yard + 1000}, {"RaceID", t.a}, {"ShipyardID", yard}, {"SystemID", t.S()},
                                                       {"TaskTypeID", 7}, {"FleetID", t.F()}, {"ShipID", ship}, {"ClassID", t.cls},
                                                       {"RefitID", t.cls}, {"TotalSpaces", 10}, {"BuildRate", 1}, {"UnitName", "Old"}}));
}


TEST_F(Rights, ShipyardsActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Shipyard tasks.
        {"shipyards::loadTaskEdit", {true, [](Rights& t) -> Act {
             const int32_t k = refitTask(t);
             return [&t, k](const RaceAccess& x) {
                 if (!shipyards::loadTaskEdit(x, TaskId(k)).found)
                     throw VtError::condition(err::AccessRefused, kProgramSource, "You are not authorised: the task did not show");
             };
         }}},
        // The analysis of the race's yards.
        {"shipyards::analysisLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { shipyards::analysisLines(x, RaceId(t.A()), false); }; }}},
        // The shipyards' history of the race.
        {"shipyards::conHistoryLines", {true, [](Rights& t) -> Act {
             t.add("ConHistory", {{"RaceID", t.a}, {"Turn", 2}, {"Description", "Kestrel"}, {"Cost", 40.0}});
             return [&t](const RaceAccess& x) { shipyards::conHistoryLines(x, RaceId(t.A())); };
         }}},
    };
    tryActions("shipyards", table);
}

void addShipyardsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"shipyards.addTask", [](Rights& t) -> Try {
             shipyards::AddTask add;
             add.shipyardID = ShipyardId(static_cast<int32_t>(
                 t.add("Shipyards", {{"RaceID", t.a}, {"ShipyardName", "Yards " + std::to_string(++t.made)}, {"ComplexFleetID", t.fleet.id}})));
             add.taskType = TaskTypeId(1);
             add.classID = ShipClassId(static_cast<int32_t>(t.cls));
             add.fleetID = FleetId(t.F());
             add.unitName = "Kestrel " + std::to_string(t.made);
             add.description = "Build Kestrel";
             add.cost = 10;
             add.spaces = 10;
             add.rate = 1;
             // The fleet carries no yards: the ship is built on planetary industry.
             add.planetary = true;
             return [add](const RaceAccess& x) { return runAs(add, x); };
         }},
        // A kind that builds a number of craft, for the system: the number is the player's to type.
        {"shipyards.addTask#craft", [](Rights& t) -> Try {
             shipyards::AddTask add;
             add.shipyardID = ShipyardId(static_cast<int32_t>(
                 t.add("Shipyards", {{"RaceID", t.a}, {"ShipyardName", "Yards " + std::to_string(++t.made)}, {"ComplexFleetID", t.fleet.id}})));
             add.taskType = TaskTypeId(shipyards::kSmallCraft);
             add.toSystem = true;
             add.planetary = true;
             add.classID = ShipClassId(static_cast<int32_t>(t.cls));
             // A craft of a system the race has developed, as the panel offers it.
             const long long craft = t.data().scalar("SELECT min(ExpendID) FROM Expendables WHERE Type = 1").toLongOr(0);
             t.add("RaceTech", {{"RaceID", t.a}, {"TechID", t.data().scalar("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {craft})},
                                {"Researching", 0}});
             add.expendID = ExpendId(static_cast<int32_t>(craft));
             add.number = 2;
             add.unitName = "Craft " + std::to_string(t.made);
             add.description = "Build 2 craft";
             add.cost = 10;
             add.spaces = 10;
             add.rate = 1;
             return [add](const RaceAccess& x) { return runAs(add, x); };
         }},
        {"shipyards.changeTaskRate", [](Rights& t) -> Try {
             const int32_t k = refitTask(t);
             return [k](const RaceAccess& x) { return runAs(shipyards::ChangeTaskRate{{}, TaskId(k), false}, x); };
         }},
        {"shipyards.deleteTask", [](Rights& t) -> Try {
             const int32_t k = refitTask(t);
             return [k](const RaceAccess& x) { return runAs(shipyards::DeleteTask{{}, TaskId(k)}, x); };
         }},
        {"shipyards.editTask", [](Rights& t) -> Try {
             const int32_t k = refitTask(t);
             return [k](const RaceAccess& x) { return runAs(shipyards::EditTask{{}, TaskId(k), "New", 1, 0, FleetId()}, x); };
         }},
        {"shipyards.newComplex", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(shipyards::NewComplex{{}, RaceId(t.A()), FleetId(t.F())}, x); };
         }},
        // A new name, the module counts (the referee's) as stored.
        {"shipyards.saveComplex", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [&t, yard](const RaceAccess& x) {
                 const auto y = rows::find<row::Shipyards>(t.data(), yard);
                 return runAs(shipyards::SaveComplex{{}, yard, "Yards " + std::to_string(++t.made), y ? y->Modules : 0, y ? y->Mobiles : 0,
                                                     y ? y->Machines : 0, false, FleetId(t.F())},
                              x);
             };
         }},
        {"shipyards.deleteComplex", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [yard](const RaceAccess& x) { return runAs(shipyards::DeleteComplex{{}, yard}, x); };
         }},
        {"shipyards.setYardChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto which = ++t.made % 2 == 0 ? shipyards::YardChoice::Sort : shipyards::YardChoice::Names;
                 const int value = which == shipyards::YardChoice::Sort ? 1 + t.made % 3 : 1;
                 return runAs(shipyards::SetYardChoice{{}, RaceId(t.A()), which, value}, x);
             };
         }},
        {"shipyards.setDefaultFleet", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [&t, yard](const RaceAccess& x) { return runAs(shipyards::SetDefaultFleet{{}, yard, FleetId(t.F())}, x); };
         }},
        // The fleet's ship goes for repair to the complex in its system.
        {"shipyards.sendToShipyard", [](Rights& t) -> Try {
             t.task();
             const int32_t s = t.ship();
             t.data().execute("UPDATE Ship SET RepairCost = 2, DamagedHull = 1 WHERE ShipID = ?", {s});
             return [&t, s](const RaceAccess& x) { return runAs(shipyards::SendToShipyard{{}, FleetId(t.F()), SystemId(t.S()), {ShipId(s)}}, x); };
         }},
    });
}

// The domain's commands in 2 shares, a test each, so that ctest runs them side by side.
constexpr int kShipyardsShares = 2;

TEST_P(RightsShare, ShipyardsCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addShipyardsSamples(samples);
    walkCommands("shipyards", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kShipyardsShares)), walkShareName);

TEST_P(CampaignRightsShare, ShipyardsCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addShipyardsSamples(samples);
    walkCommands("shipyards", samples, GetParam());
}
TEST_P(CampaignRightsShare, ShipyardsFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addShipyardsSamples(samples);
    walkFigureEnds("shipyards", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kShipyardsShares)), walkShareName);

}  // namespace
}  // namespace vt::test
