#include "tactical/campaigngroups.h"

#include <algorithm>
#include <map>

#include "core/db/rows.h"
#include "core/shorthand.h"
#include "row/Fleet.h"
#include "row/MapGroup.h"
#include "row/Ship.h"
#include "supply/controlsheet.h"

namespace vt::tactical {

namespace {
using vt::shorthand::db;
}

CampaignBattle deployCampaignGroups(const std::vector<RaceId>& raceIDs, int perRace) {
    CampaignBattle out;
    // Every main group: its slowest ship's speed, a course by its number and a place a light-second
    // apart from the next, rings of groups round the primary.
    std::map<int32_t, int32_t> slowest;
    for (const auto& [ship] : rows::join<row::Ship>(db(), "Ship WHERE MapGroupID > 0")) {
        const int32_t v = supply::speedOf(ship.CurrentControl);
        auto [it, fresh] = slowest.emplace(ship.MapGroupID.value(), v);
        if (!fresh) it->second = std::min(it->second, v);
    }
    for (row::MapGroup g : rows::select<row::MapGroup>(db())) {
        const int32_t id = g.MapGroupID.value();
        const auto it = slowest.find(id);
        g.Speed = it == slowest.end() ? 0 : it->second;
        g.Course = g.NewCourse = (id * 37) % 360;
        // Groups of one system follow each other north to south, so that their names, written
        // beside them, stand on lines of their own.
        g.Xcor = ((id / 20) % 20 - 10) * 1000;
        g.Ycor = (id % 20 - 10) * 1000;
        rows::update(db(), g, &row::MapGroup::Speed, &row::MapGroup::Course, &row::MapGroup::NewCourse,
                     &row::MapGroup::Xcor, &row::MapGroup::Ycor);
    }
    if (raceIDs.size() < 2) return out;
    const auto first = rows::first<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetID", {raceIDs[0]});
    if (!first) return out;
    out.systemID = first->SystemID;
    for (std::size_t r = 0; r < 2; ++r) {
        // The second race's groups stand 40 light-seconds east, heading west. A fleet comes whole,
        // with every group it has, so that no group stands away from its fleet; the yards stay.
        const auto fleets = rows::select<row::Fleet>(
            db(), "WHERE RaceID = ? AND FleetID NOT IN (SELECT ComplexFleetID FROM Shipyards) ORDER BY FleetID", {raceIDs[r]});
        int i = 0;
        for (row::Fleet f : fleets) {
            if (i >= perRace) break;
            f.SystemID = out.systemID;
            rows::update(db(), f, &row::Fleet::SystemID);
            for (row::MapGroup g : rows::select<row::MapGroup>(db(), "WHERE FleetID = ? ORDER BY MapGroupID", {f.FleetID})) {
                g.SystemID = out.systemID;
                g.Xcor = (r ? 40000 : 0) + (i / 10) * 800;
                g.Ycor = (i % 10) * 800 - 4000;
                g.Course = g.NewCourse = r ? 270 : 90;
                rows::update(db(), g, &row::MapGroup::SystemID, &row::MapGroup::Xcor, &row::MapGroup::Ycor,
                             &row::MapGroup::Course, &row::MapGroup::NewCourse);
                ++i, ++out.groups;
            }
        }
    }
    return out;
}

}  // namespace vt::tactical
