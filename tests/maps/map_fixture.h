#pragma once
// A small galaxy for the map tests: one game, the viewing race 1 and an alien race 2, and
// helpers that add systems as race 1 knows them, with stars, worlds, warp links and fleets.
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "maps/mapwindow.h"
#include "maps/systemlist.h"
#include "core/ui/keycommands_ui.h"
#include "support/access.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class MapTest : public DbTest {
protected:
    // The texts of what the list had to say since last asked (no window shows them here).
    static std::vector<std::string> told(SystemList& list) {
        std::vector<std::string> out;
        for (const SystemList::Notice& n : list.takeNotices()) out.push_back(n.text);
        return out;
    }

    static constexpr RaceId kMe{1};
    static constexpr RaceId kAlien{2};

    void SetUp() override {
        DbTest::SetUp();
        gameID = insert("Game", {{"GameName", "Map"}});
        setCurrentGameId(GameId(gameID));
        withoutNativeRaces();
        race(kMe, "Terran", 0, 0, 255);
        race(kAlien, "Zorg", 255, 0, 255);
        setLoggedOnRace(kMe);
        mapRunState() = MapRunState{};  // a fresh run's label template
        // The program fits every window to the screen as it first shows, through the key
        // dispatcher main() installs; the first window with hot keys installs it for the rest of
        // the process. Installed here, every map test sees the program's windows whatever ran first.
        ui::installKeyDispatcher();
    }

    void race(RaceId id, const std::string& title, int r, int g, int b) {
        insert("Race", {{"RaceID", id}, {"GameID", gameID}, {"RaceTitle", title}, {"RaceName", title + "s"},
                        {"FlagPic", ""}, {"HullPic", ""}, {"RacePic", ""}, {"Red", r}, {"Green", g}, {"Blue", b},
                        {"SystemID", 0}, {"TechLevel", 1}});
    }

    // A system known to `raceID` at map point (x, y); `survey` adds RaceSysSurvey columns.
    int32_t system(int32_t id, const std::string& name, int32_t x, int32_t y,
                   std::vector<std::pair<std::string, Variant>> survey = {},
                   std::vector<std::pair<std::string, Variant>> sys = {}, RaceId raceID = kMe) {
        if (db().scalar("select count(*) from System where SystemID = ?", {Variant(id)}).toLong() == 0) {
            std::vector<std::pair<std::string, Variant>> s{{"SystemID", id}, {"GameID", gameID}, {"SystemNumber", id},
                                                           {"SystemTypeID", 3}};
            s.insert(s.end(), sys.begin(), sys.end());
            insert("System", s);
        }
        std::vector<std::pair<std::string, Variant>> r{{"RaceID", raceID}, {"SystemID", id}, {"Name", name},
                                                       {"Xcor", x}, {"Ycor", y}, {"RoughPoints", 200},
                                                       {"DetailedPoints", 200}};
        for (auto& kv : survey) {
            bool replaced = false;
            for (auto& have : r)
                if (have.first == kv.first) have.second = kv.second, replaced = true;
            if (!replaced) r.push_back(kv);
        }
        insert("RaceSysSurvey", r);
        return id;
    }
    int32_t star(int32_t systemID, int32_t typeID = 3, double companionDist = 0) {
        return static_cast<int32_t>(
            insert("Star", {{"SystemID", systemID}, {"StarTypeID", typeID}, {"CompanionDist", companionDist}}));
    }
    int32_t planet(int32_t starID, const std::string& type, std::vector<std::pair<std::string, Variant>> more = {}) {
        std::vector<std::pair<std::string, Variant>> p{{"StarID", starID}, {"Type", type}};
        p.insert(p.end(), more.begin(), more.end());
        return static_cast<int32_t>(insert("Planet", p));
    }
    void moon(int32_t planetID, const std::string& type, double population = 0, int32_t content = 0) {
        insert("Moon", {{"PlanetID", planetID}, {"Type", type}, {"Population", population}, {"MinContentID", content}});
    }
    // A warp point in `systemID` charted by race 1; returns its id.
    int32_t warpPoint(int32_t systemID, int32_t type, int32_t explored = 1, int32_t hide = 0, int32_t charted = 1) {
        const auto id = static_cast<int32_t>(insert("WarpPoint", {{"SystemID", systemID}, {"WarpPointType", type}}));
        insert("RaceWPSurvey", {{"RaceID", kMe}, {"WarpPointID", id}, {"Charted", charted}, {"Explored", explored},
                                {"Hide", hide}});
        return id;
    }
    void link(int32_t a, int32_t b) {
        db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(b), Variant(a)});
        db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(a), Variant(b)});
    }
    int32_t fleet(int32_t systemID, int32_t show, double importance, RaceId raceID = kMe, bool immobile = false,
                  const std::string& name = "Fleet") {
        return static_cast<int32_t>(insert("Fleet", {{"RaceID", raceID}, {"SystemID", systemID}, {"ShowFleet", show},
                                                     {"Importance", importance}, {"Immobile", immobile},
                                                     {"FleetName", name}}));
    }

    long long gameID = 0;
};

}  // namespace vt::test
