// Rights on the ships actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "ships/unit.h"

namespace vt::test {
namespace {

// The unit window's state on one ship of the race's fleet.
ships::UnitState unitOf(const Rights& t, const RaceAccess& x, int32_t shipID) {
    ships::UnitState u;
    u.access = x;
    u.raceID = RaceId(t.a);
    u.baseGradeID = 4;
    u.classID = ShipClassId(static_cast<int32_t>(t.cls));
    u.fleetID = FleetId(t.fleet.id);
    u.fleetSystemID = SystemId(t.sys.id);
    u.shipID = ShipId(shipID);
    return u;
}

TEST_F(Rights, ShipsActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The unit window's first stage of a battle.
        {"ships::startShipBattle", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { std::string refusal; ships::startShipBattle(unitOf(t, x, s), refusal); };
         }}},
        // The unit window's lists and choices of the race.
        {"ships::shipEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::shipEntries(x, RaceId(t.a), false); }; }}},
        {"ships::classEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::classEntries(x, RaceId(t.a)); }; }}},
        {"ships::fleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::fleetEntries(x, RaceId(t.a)); }; }}},
        {"ships::readClassChoice", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::readClassChoice(x, ShipClassId(t.cls), RaceId(t.a)); }; }}},
        {"ships::readFleetChoice", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::readFleetChoice(x, FleetId(t.F()), RaceId(t.a)); }; }}},
        {"ships::readShipView", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { ships::readShipView(x, ShipId(s), RaceId(t.a)); };
         }}},
    };
    tryActions("ships", table);
}

void addShipsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // Ships made, copied or given a free magazine are the referee's; the rest the race's own.
        {"ships.newShip", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(ships::NewShip{{}, ShipClassId(static_cast<int32_t>(t.cls)), FleetId(t.F())}, x);
             };
         }},
        {"ships.copyShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ships::CopyShip{{}, ShipId(s), 2, true}, x); };
         }},
        {"ships.standardMagazine", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) {
                 return runAs(ships::StandardMagazine{{}, ShipId(s), ShipClassId(static_cast<int32_t>(t.cls))}, x);
             };
         }},
        {"ships.saveShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             ships::ShipEdits e;
             e.name = "Spare " + std::to_string(++t.made);
             e.battles = "0";
             e.built = "1";
             e.maxSupply = "0";
             // The "Current" box as the window shows the stored sheet.
             e.currentControl = t.data().scalar("SELECT IFNULL(CurrentControl, '') FROM Ship WHERE ShipID = ?", {s}).toText();
             // The crew's grade and status as the window shows them.
             t.data().execute("UPDATE Ship SET CrewGradeAdvanceID = 1 WHERE ShipID = ?", {s});
             e.gradeID = CrewGradeId(4);
             e.advanceID = CrewGradeAdvanceId(1);
             std::string refusal;
             const ships::SaveShip save = *ships::shipSaveOf(unitOf(t, RaceAccess(), s), e, false, refusal);
             return [save](const RaceAccess& x) { return runAs(save, x); };
         }},
        {"ships.deleteShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ships::DeleteShip{{}, ShipId(s)}, x); };
         }},
        {"ships.deleteCarried", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("ShipSC", {{"ShipID", s}, {"ExpendID", 1}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(ships::DeleteCarried{{}, ShipId(s), true}, x); };
         }},
        {"ships.recordBattle", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(ships::RecordBattle{{}, ShipId(s), "Rigel " + std::to_string(++t.made), 2}, x); };
         }},
        // A freighter with spare holds handed to the government pool.
        {"ships.sellToCFN", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             t.data().execute("UPDATE ShipClass SET AvailableHolds = 10 WHERE ShipClassID = ?", {c});
             const int32_t s = static_cast<int32_t>(t.data().scalar("SELECT ShipID FROM Ship WHERE ShipClassID = ?", {c}).toLongOr(0));
             return [s](const RaceAccess& x) { return runAs(ships::SellToCFN{{}, ShipId(s), false}, x); };
         }},
    });
}

TEST_F(Rights, ShipsCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addShipsSamples(samples);
    walkCommands("ships", samples);
}


TEST_F(CampaignRights, ShipsCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addShipsSamples(samples);
    walkCommands("ships", samples);
}
TEST_F(CampaignRights, ShipsFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addShipsSamples(samples);
    walkFigureEnds("ships", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
