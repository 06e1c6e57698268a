// Rights on the ships actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/rights.h"

#include <unistd.h>

#include <filesystem>

#include "core/context.h"
#include "core/installsettings.h"
#include "core/maintenance.h"
#include "core/statereset.h"
#include "ships/unit.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"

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


// The walk on a campaign as `vtdb campaign` makes it, with months ended: its classes, yards with
// tasks, freight and research under way, map groups made for its fleets and a damaged ship, its
// first race's fleet and class the ones the samples name, its second race the other.
class CampaignRights : public Rights {
protected:
    static std::filesystem::path& root() {
        static std::filesystem::path r = std::filesystem::temp_directory_path() / ("vt-campaign-rights-" + std::to_string(::getpid()));
        return r;
    }
    static void SetUpTestSuite() {
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        CampaignSize size;
        size.races = 2;
        size.systems = 10;
        size.seed = 7;
        size.fleets = 4;
        size.ships = 16;
        std::string password;
        tools::writeCampaign(root() / "c", size, password);
        ASSERT_EQ(tools::runMonthsInFolder(root() / "c", 3, 5).ended, 3);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root()); }

    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        const InstallSettings s = InstallSettings::load((root() / "c" / InstallSettings::kFileName).string());
        std::filesystem::copy_file(root() / "c" / "Veltrane.mdb", dir / "Campaign.mdb");
        ctx().game = Database::open((dir / "Campaign.mdb").string(), s.databasePassword);
        g = db().scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
        turn = static_cast<int>(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {g}).toLongOr(0));
        ASSERT_GE(turn, 3) << "the months did not end";
        setCurrentGameId(GameId(static_cast<int32_t>(g)));
        setCurrentGameTurn(turn);
        const char* races = "SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID LIMIT 1 OFFSET ?";
        a = db().scalar(races, {g, 0}).toLongOr(0);
        b = db().scalar(races, {g, 1}).toLongOr(0);
        ASSERT_TRUE(a > 0 && b > 0);
        // The first race's fleet with the most ships, where it lies, and the class of its first ship.
        fleet.id = db().scalar("SELECT FleetID FROM Ship WHERE RaceID = ? AND Destroyed = 0 GROUP BY FleetID ORDER BY COUNT(*) DESC, FleetID LIMIT 1", {a})
                       .toLongOr(0);
        ASSERT_GT(fleet.id, 0) << "the campaign gave the race no ships";
        sys.id = db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {fleet.id}).toLongOr(0);
        sys.starID = db().scalar("SELECT MIN(StarID) FROM Star WHERE SystemID = ?", {sys.id}).toLongOr(0);
        for (long long p : {db().scalar("SELECT MIN(PlanetID) FROM Planet WHERE StarID = ?", {sys.starID}).toLongOr(0)}) sys.planets.push_back(p);
        fleet.ships.push_back(db().scalar("SELECT MIN(ShipID) FROM Ship WHERE FleetID = ?", {fleet.id}).toLongOr(0));
        cls = db().scalar("SELECT ShipClassID FROM Ship WHERE ShipID = ?", {fleet.ships[0]}).toLongOr(0);
        ASSERT_FALSE(db().scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {a, sys.id}).isEmpty());
        // What the referee's maintenance makes of a campaign before its battles, and a ship hit.
        createInitialMapGroups();
        db().execute("UPDATE Ship SET DamagedHull = 2, DamageTurn = ? WHERE ShipID = ?", {turn, fleet.ships[0]});
        addWalkRows(900);
        ASSERT_GT(db().scalar("SELECT COUNT(*) FROM MapGroup").toLongOr(0), 0);
        ASSERT_GT(db().scalar("SELECT COUNT(*) FROM ShipyardTask").toLongOr(0), 0);
        ASSERT_GT(db().scalar("SELECT COUNT(*) FROM ShipClass WHERE RaceID = ?", {a}).toLongOr(0), 1);
    }
};

TEST_F(CampaignRights, ShipsCommandsOnACampaignWithMonthsEnded) {
    std::map<std::string, Sample> samples;
    addShipsSamples(samples);
    walkCommands("ships", samples);
}

}  // namespace
}  // namespace vt::test
