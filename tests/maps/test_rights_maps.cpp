// Rights on the maps actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "core/gamesettings.h"
#include "support/campaignrights.h"
#include "support/rights.h"

#include "maps/empire.h"
#include "maps/hexmap.h"
#include "maps/mapboxes.h"
#include "maps/mapwindow.h"
#include "maps/systemmap.h"

namespace vt::test {
namespace {

// The race's home system as the galactic map holds it.
System mapSystemOf(const Rights& t) {
    System s;
    s.SystemID = SystemId(static_cast<int32_t>(t.sys.id));
    s.SystemName = "Sol";
    return s;
}

TEST_F(Rights, MapsActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's own map as its windows read it.
        {"maps::findSystem", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::findSystem(x, RaceId(t.A()), "Sol"); }; }}},
        {"maps::findSystemID", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::findSystemID(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::fleetSystemName", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::fleetSystemName(x, RaceId(t.A()), "First"); }; }}},
        {"maps::fleetsAt", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::fleetsAt(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::systemNotes", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::systemNotes(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::readRaceMapDisplay", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { readRaceMapDisplay(x, RaceId(t.A())); }; }}},
        {"maps::readMapRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { readMapRace(x, RaceId(t.A())); }; }}},
        {"maps::systemNoteText", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemNoteText(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::raceSectorEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { raceSectorEntries(x, RaceId(t.A())); }; }}},
        {"maps::raceFleetsIn", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { raceFleetsIn(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // Readers of the race's map, economies and known tech, and its item totals.
        {"maps::mapCaption", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { mapCaption(x, RaceId(t.A()), 3, std::nullopt); }; }}},
        {"maps::displaySystems", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { systemmap::displaySystems(x, RaceId(t.A()), 15, {}, 1, [](const std::string&, double) { return 10.0; }); };
         }}},
        {"maps::warpLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::warpLines(x, RaceId(t.A()), {}, false, {}, 1, false); }; }}},
    };
    tryActions("maps", table);
}

void addMapsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // The galactic map's purchases, layouts and sectors: the race's own; free grants: the referee's.
        {"maps.buyDSBCom", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(BuyDSBCom{{}, RaceId(t.A()), mapSystemOf(t).SystemID}, x); };
         }},
        {"maps.buySensorNet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(BuySensorNet{{}, RaceId(t.A()), mapSystemOf(t).SystemID, SensorNetId(1)}, x); };
         }},
        {"maps.setICNLayout", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET ICNStatus = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(SetICNLayout{{}, RaceId(t.A()), mapSystemOf(t).SystemID, 1}, x); };
         }},
        {"maps.createSector", [](Rights& t) -> Try {
             // A second system of the race's beside the capital, which the walk makes one it has no record of.
             const auto rim = build::system(t.data(), t.gameId().value()).number(60 + ++t.made).surveyedBy(t.A(), "Rim").insert();
             const SystemId second(static_cast<int32_t>(rim.id));
             return [&t, second](const RaceAccess& x) {
                 return runAs(CreateSector{{}, RaceId(t.A()), "Rim " + std::to_string(++t.made), SystemId(t.S()), {SystemId(t.S()), second}}, x);
             };
         }},
        {"maps.giveSystemItem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s = mapSystemOf(t);
                 return runAs(GiveSystemItem{{}, RaceId(t.A()), {&s}, kItemDSBCom, ++t.made}, x);
             };
         }},
        {"maps.giveSensorNet", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET SensorNet = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 System s = mapSystemOf(t);
                 return runAs(GiveSensorNet{{}, RaceId(t.A()), {&s}, SensorNetId(1)}, x);
             };
         }},
        {"maps.giveICN", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s = mapSystemOf(t);
                 s.WPs = ++t.made;
                 return runAs(GiveICN{{}, RaceId(t.A()), {&s}}, x);
             };
         }},
        {"maps.populateSystems", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(PopulateSystems{{}, RaceId(t.A()), {}, PopPlan{}}, x); };
         }},
        {"maps.transferPops", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(TransferPops{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {SystemId(t.S())}}, x);
             };
         }},
        {"maps.transferSystems", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s;
                 s.SystemID = SystemId(t.S());
                 s.SystemName = "Sol";
                 s.ControlRaceID = RaceId(t.A());
                 return runAs(TransferSystems{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {s}, true, true}, x);
             };
         }},
        {"maps.savePositions", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SavePositions{{}, RaceId(t.A()), {{SystemId(t.S()), "Sol", 100 + ++t.made, 200}}, {{"Core"}}}, x);
             };
         }},
        // The race's own map: its layout, notes, colours, options and what it knows of a system.
        {"maps.changeLocation", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(systemmap::ChangeLocation{{}, RaceId(t.A()), SystemId(t.S()), {100.0 + ++t.made, 200}}, x);
             };
         }},
        {"maps.shiftAll", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(systemmap::ShiftAll{{}, RaceId(t.A()), 6}, x); };
         }},
        {"maps.lineUp", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET Xcor = 333 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(systemmap::LineUp{{}, RaceId(t.A())}, x); };
         }},
        {"maps.storeNotes", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(systemmap::StoreNotes{{}, RaceId(t.A()), SystemId(t.S()), "Pirates " + std::to_string(++t.made)}, x);
             };
         }},
        {"maps.saveMapDisplay", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 MapDisplayValues v;
                 v.FleetImp = ++t.made % 9;
                 v.boxes[mapOptionName(mapOptionColumns().front())] = 1;
                 return runAs(SaveMapDisplay{{}, RaceId(t.A()), v}, x);
             };
         }},
        {"maps.saveViewOption", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveViewOption{{}, RaceId(t.A()), 1 + ++t.made % 3}, x); };
         }},
        {"maps.saveReverseST", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveReverseST{{}, RaceId(t.A()), ++t.made % 2 == 1}, x); };
         }},
        {"maps.saveMapColour", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveMapColour{{}, RaceId(t.A()), ++t.made % 255, 2, 3}, x); };
         }},
        {"maps.setSystemKnowledge", [](Rights& t) -> Try {
             // A sector of the race's: the column that names a row of the race's own.
             const int32_t sector = t.command(true);
             return [&t, sector](const RaceAccess& x) {
                 return runAs(SetSystemKnowledge::of({}, RaceId(t.A()), SystemId(t.S()), Knowledge::Sector, sector), x);
             };
         }},
        {"maps.saveSystemNote", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemNote{{}, RaceId(t.A()), SystemId(t.S()), "Note " + std::to_string(++t.made)}, x);
             };
         }},
        {"maps.saveGridSize", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveGridSize{{}, RaceId(t.A()), 400.0 + ++t.made}, x); };
         }},
        // Survey figures typed by a player only while the game lets players update them.
        {"maps.saveSurveyPoints", [](Rights& t) -> Try {
             game().bPlayerUpdate = true;
             return [&t](const RaceAccess& x) {
                 SurveyPoints p;
                 p.values[2] = ++t.made % 50;
                 return runAs(SaveSurveyPoints{{}, RaceId(t.A()), SystemId(t.S()), p}, x);
             };
         }},

        {"maps.placeBuoy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(hexmap::PlaceBuoy{{}, RaceId(t.A()), SystemId(t.S()), {++t.made, 0}, {}}, x);
             };
         }},
        {"maps.removeBuoy", [](Rights& t) -> Try {
             t.data().execute("INSERT INTO DSBPosition (RaceID, SystemID, ExpendID) VALUES (?, ?, 7)", {t.a, Variant(t.S())});
             const DSBPosId id(static_cast<int32_t>(t.data().lastInsertId()));
             return [id](const RaceAccess& x) { return runAs(hexmap::RemoveBuoy{{}, id}, x); };
         }},
    });
}

// The domain's commands in 6 shares, a test each, so that ctest runs them side by side.
constexpr int kMapsShares = 6;
// On the campaign with a battle each command's trials cost more: in more shares.
constexpr int kMapsCampaignShares = 8;
// The domain's command of many undeclared numbers, whose trials are most of the walk: dealt among the shares.
const std::set<std::string> kMapsSpread = {"maps.transferSystems"};

TEST_P(RightsShare, MapsCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addMapsSamples(samples);
    walkCommands("maps", samples, GetParam(), kMapsSpread);
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kMapsShares)), walkShareName);

TEST_P(CampaignRightsShare, MapsCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addMapsSamples(samples);
    walkCommands("maps", samples, GetParam(), kMapsSpread);
}
TEST_P(CampaignRightsShare, MapsFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addMapsSamples(samples);
    walkFigureEnds("maps", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kMapsCampaignShares)), walkShareName);

}  // namespace
}  // namespace vt::test
