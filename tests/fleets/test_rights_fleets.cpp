// Rights on the fleets actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/currentgame.h"
#include "support/campaignrights.h"
#include "support/rights.h"

#include "fleets/fleetchoices.h"
#include "fleets/fleetdata.h"
#include "fleets/impulse.h"
#include "fleets/movement.h"
#include "fleets/organise.h"
#include "fleets/reload.h"

namespace vt::test {
namespace {

TEST_F(Rights, FleetsActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Fleet movement.
        {"fleets::loadFleetMove", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::loadFleetMove(x, FleetId(t.fleet.id), RaceId(t.a)); }; }}},
        {"fleets::movableFleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::movableFleetEntries(x, RaceId(t.A())); }; }}},
        // The fleet window's read before recording a battle: the race's own.
        {"fleets::battleQuestions", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { fleets::battleQuestions(x, RaceId(t.A()), FleetId(t.F()), "Rigel"); };
         }}},
        {"fleets::unassignedCommanders", {true, [](Rights& t) -> Act { t.officer(t.rank()); return [&t](const RaceAccess& x) { fleets::unassignedCommanders(x, RaceId(t.A())); }; }}},
        {"fleets::adjacentSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::adjacentSystems(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // The fleet window's lists of the race and the view and filter it keeps: the race's own.
        {"fleets::fleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::fleetEntries(x, RaceId(t.A())); }; }}},
        {"fleets::systemEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::systemEntries(x, t.gameId(), RaceId(t.A())); }; }}},
        {"fleets::adminCommandEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::adminCommandEntries(x, RaceId(t.A())); }; }}},
        {"fleets::readImportanceFilter", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::readImportanceFilter(x, RaceId(t.A())); }; }}},
        {"fleets::listShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::listShips(x, RaceId(t.A()), FleetId(t.F()), 0, {}); }; }}},
        {"fleets::systemSupplyBox", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::systemSupplyBox(x, RaceId(t.A()), SystemId(t.S()), 10, true); }; }}},
        {"fleets::fleetViewOption", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleetViewOption(x, RaceId(t.A())); }; }}},
    };
    tryActions("fleets", table);
}

void addFleetsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"fleets.saveFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).insert().id;
             const int32_t higher = t.command(false);
             return [&t, f, higher](const RaceAccess& x) {
                 fleets::FleetEdits e;
                 e.FleetID = FleetId(f);
                 e.RaceID = RaceId(t.A());
                 e.HigherCommandID = AdminCommandId(higher);  // the command the fleet serves under
                 e.FleetName = "Renamed " + std::to_string(++t.made);
                 e.SystemID = SystemId(t.S());
                 e.readinessID = ReadinessId(3);
                 return runAs(fleets::SaveFleet{{}, e, {}, 0, SystemId(t.S())}, x);
             };
         }},
        // Moved to another system the race knows: its map group goes with it.
        {"fleets.saveFleet#moved", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).insert().id;
             t.add("MapGroup", {{"FleetID", f}, {"SystemID", t.sys.id}, {"MapGroupName", "Main Body"}, {"MainGroup", 1}});
             const auto to = SystemId(static_cast<int32_t>(
                 t.data().scalar("SELECT SystemID FROM WarpPoint WHERE WarpPointID = ?", {t.warpPair(false, true).value()}).toLongOr(0)));
             return [&t, f, to](const RaceAccess& x) {
                 fleets::FleetEdits e;
                 e.FleetID = FleetId(f);
                 e.RaceID = RaceId(t.A());
                 e.FleetName = "Moved " + std::to_string(++t.made);
                 e.SystemID = to;
                 e.readinessID = ReadinessId(3);
                 return runAs(fleets::SaveFleet{{}, e, {}, 0, SystemId(t.S())}, x);
             };
         }},
        {"fleets.newFleet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::NewFleet{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"fleets.copyFleet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::CopyFleet{{}, FleetId(t.F()), true, ""}, x); };
         }},
        {"fleets.deleteFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [f](const RaceAccess& x) { return runAs(fleets::DeleteFleet{{}, FleetId(f)}, x); };
         }},
        {"fleets.deleteAllSC", [](Rights& t) -> Try {
             t.add("ShipSC", {{"ShipID", t.ship()}, {"ExpendID", 7}, {"Number", 2}});
             return [&t](const RaceAccess& x) { return runAs(fleets::DeleteAllSC{{}, FleetId(t.F()), ExpendId(7)}, x); };
         }},
        {"fleets.combineFleets", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [&t, f](const RaceAccess& x) { return runAs(fleets::CombineFleets{{}, FleetId(f), FleetId(t.F())}, x); };
         }},
        {"fleets.destroyShips", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(fleets::DestroyShips{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.govtPool", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.data().execute("UPDATE ShipClass SET AvailableHolds = 5 WHERE ShipClassID = ?", {t.cls});
             return [&t, s](const RaceAccess& x) { return runAs(fleets::GovtPool{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.destroyFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [&t, f](const RaceAccess& x) { return runAs(fleets::DestroyFleet{{}, FleetId(f)}, x); };
         }},
        {"fleets.setAllSC", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM ClassSC");
             t.add("ClassSC", {{"ClassID", t.cls}, {"ExpendID", 7}, {"Number", 2}});
             return [&t](const RaceAccess& x) { return runAs(fleets::SetAllSC{{}, FleetId(t.F())}, x); };
         }},
        {"fleets.saveDrills", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) {
                 return runAs(fleets::SaveDrills{{}, FleetId(t.F()), {{ShipId(s), "Spare", true}}}, x);
             };
         }},
        {"fleets.recordBattle", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(fleets::RecordBattle{{}, FleetId(t.F()), "First", 2, "Rigel " + std::to_string(++t.made)}, x);
             };
         }},
        {"fleets.repairShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.data().execute("UPDATE Ship SET CurrentControl = 'damaged' WHERE ShipID = ?", {s});
             return [s](const RaceAccess& x) { return runAs(fleets::RepairShields{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.saveFleetMoves", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 fleets::MoveOrders o;
                 o.fleetID = FleetId(t.F());
                 o.startSystemID = SystemId(t.S());
                 o.speedText = std::to_string(++t.made % 5);
                 o.path = {SystemId(t.S())};
                 return runAs(fleets::SaveFleetMoves{{}, o}, x);
             };
         }},
        {"fleets.setSystemDefence", [](Rights& t) -> Try {
             t.data().execute("UPDATE Fleet SET ShowFleet = 1 WHERE FleetID = ?", {t.fleet.id});
             return [&t](const RaceAccess& x) { return runAs(fleets::SetSystemDefence{{}, FleetId(t.F())}, x); };
         }},
        // Each choice a sample of its own, so each value's range is walked whatever ran before.
        {"fleets.setRaceFleetChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), RaceFleetChoice::View, 4}, x); };
         }},
        {"fleets.setRaceFleetChoice#filterType", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), RaceFleetChoice::FilterType, 2}, x); };
         }},
        {"fleets.setRaceFleetChoice#filterValue", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), RaceFleetChoice::FilterValue, 2.5}, x); };
         }},
        {"fleets.setFleetChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetFleetChoice{{}, FleetId(t.F()), FleetChoice::MapDisplay, 3}, x); };
         }},
        {"fleets.setFleetChoice#allies", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetFleetChoice{{}, FleetId(t.F()), FleetChoice::VisibleToAllies, 1}, x); };
         }},
        {"fleets.setFleetChoice#importance", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetFleetChoice{{}, FleetId(t.F()), FleetChoice::Importance, 2.5}, x); };
         }},
        {"fleets.transferShips", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const long to = build::fleet(t.data(), t.a).name("Second " + std::to_string(++t.made)).at(t.sys.id).insert().id;
             return [&t, s, to](const RaceAccess& x) { return runAs(fleets::TransferShips{{}, {ShipId(s)}, FleetId(to)}, x); };
         }},
        {"fleets.assignCommander", [](Rights& t) -> Try {
             const long c = t.add("Commander", {{"RaceID", t.a}, {"Name", "Rhee " + std::to_string(++t.made)}, {"FleetID", 0}});
             return [&t, c](const RaceAccess& x) {
                 return runAs(fleets::AssignCommander{{}, FleetId(t.F()), "First", CommanderId(static_cast<int32_t>(c))}, x);
             };
         }},
        {"fleets.playImpulse", [](Rights& t) -> Try {
             setCurrentGameImpulse(1);
             t.data().execute("UPDATE Game SET GameImpulse = 1 WHERE GameID = ?", {t.g});
             return [](const RaceAccess& x) { return runAs(fleets::PlayImpulse{}, x); };
         }},

        // A depot of the race's moved on its map from a system of its own.
        {"fleets.reloadFleetMagazines", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::ReloadFleetMagazines{{}, FleetId(t.F())}, x); };
         }},
        {"fleets.reloadShipMagazine", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(fleets::ReloadShipMagazine{{}, ShipId(s), FleetId(t.F())}, x); };
         }},
        {"fleets.reloadFleetXO", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::ReloadFleetXO{{}, FleetId(t.F())}, x); };
         }},
    });
}

// The domain's commands in 2 shares, a test each, so that ctest runs them side by side.
constexpr int kFleetsShares = 2;

TEST_P(RightsShare, FleetsCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addFleetsSamples(samples);
    walkCommands("fleets", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kFleetsShares)), walkShareName);

TEST_P(CampaignRightsShare, FleetsCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addFleetsSamples(samples);
    walkCommands("fleets", samples, GetParam());
}
TEST_P(CampaignRightsShare, FleetsFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addFleetsSamples(samples);
    walkFigureEnds("fleets", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kFleetsShares)), walkShareName);

}  // namespace
}  // namespace vt::test
