#include "universe/placement.h"

#include <cstdlib>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/RaceSysSurvey.h"

namespace vt {

namespace {

// Where a system sits on a race's map.
struct MapSpot {
    SystemId SystemID;
    int32_t Xcor{}, Ycor{};
    VT_COLUMNS(MapSpot, SystemID, Xcor, Ycor)
};

bool takenBy(const std::vector<MapPoint>& taken, MapPoint p) {
    for (const MapPoint& t : taken)
        if (std::abs(t.x - p.x) < kMapStep && std::abs(t.y - p.y) < kMapStep) return true;
    return false;
}

// The points of ring k (k steps out) in a fixed order: from the lower right corner leftwards
// along the bottom, up the left side, rightwards along the top, down the right side.
std::vector<MapPoint> ring(MapPoint c, int k) {
    std::vector<MapPoint> out;
    out.reserve(static_cast<size_t>(8 * k));
    auto at = [&](int i, int j) { out.push_back({c.x + i * kMapStep, c.y + j * kMapStep}); };
    for (int i = k; i > -k; --i) at(i, k);
    for (int j = k; j > -k; --j) at(-k, j);
    for (int i = -k; i < k; ++i) at(i, -k);
    for (int j = -k; j < k; ++j) at(k, j);
    return out;
}

std::vector<MapPoint> racePoints(RaceId raceID, const char* extra = "", const Params& more = {}) {
    Params p{RaceId(raceID)};
    p.insert(p.end(), more.begin(), more.end());
    std::vector<MapPoint> out;
    for (const MapSpot& s : rows::query<MapSpot>(
             dbVeltrane(), std::string("SELECT SystemID, Xcor, Ycor FROM RaceSysSurvey WHERE RaceID = ?") + extra, p))
        out.push_back({s.Xcor, s.Ycor});
    return out;
}

}  // namespace

MapPoint firstFreeSpot(const std::vector<MapPoint>& taken, MapPoint from) {
    for (int k = 1;; ++k)
        for (const MapPoint& p : ring(from, k))
            if (!takenBy(taken, p)) return p;
}

MapPoint freeMapSpot(RaceId raceID, MapPoint from) {
    // Most spots are found within a few rings: read only the systems near them first.
    constexpr int kNearRings = 6;
    const int32_t reach = (kNearRings + 1) * kMapStep;
    const std::vector<MapPoint> near =
        racePoints(raceID, " AND Xcor > ? AND Xcor < ? AND Ycor > ? AND Ycor < ?",
                   {Variant(from.x - reach), Variant(from.x + reach), Variant(from.y - reach), Variant(from.y + reach)});
    for (int k = 1; k <= kNearRings; ++k)
        for (const MapPoint& p : ring(from, k))
            if (!takenBy(near, p)) return p;
    return firstFreeSpot(racePoints(raceID), from);
}

int spreadSystems(RaceId raceID) {
    Database& db = dbVeltrane();
    const auto spots = rows::query<MapSpot>(
        db, "SELECT SystemID, Xcor, Ycor FROM RaceSysSurvey WHERE RaceID = ? ORDER BY TurnDiscovered, SystemID",
        {RaceId(raceID)});
    std::vector<MapPoint> placed;
    placed.reserve(spots.size());
    int moved = 0;
    for (const MapSpot& s : spots) {
        const MapPoint at{s.Xcor, s.Ycor};
        if (!takenBy(placed, at)) {
            placed.push_back(at);
            continue;
        }
        const MapPoint to = firstFreeSpot(placed, at);
        row::RaceSysSurvey survey;
        survey.RaceID = RaceId(raceID);
        survey.SystemID = s.SystemID;
        survey.Xcor = to.x;
        survey.Ycor = to.y;
        rows::update(db, survey, &row::RaceSysSurvey::Xcor, &row::RaceSysSurvey::Ycor);
        placed.push_back(to);
        ++moved;
    }
    return moved;
}

}  // namespace vt
