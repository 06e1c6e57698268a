#include "universe/placement.h"

#include <cstdlib>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt {

namespace {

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

std::vector<MapPoint> racePoints(int32_t raceID, const char* extra = "", const Params& more = {}) {
    Params p{Variant(static_cast<long>(raceID))};
    p.insert(p.end(), more.begin(), more.end());
    std::vector<MapPoint> out;
    auto rs = dbVeltrane().openRecordset(std::string("SELECT Xcor, Ycor FROM RaceSysSurvey WHERE RaceID = ?") + extra, p,
                                         RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({static_cast<int32_t>(rs.field(0).toLongOr(0)), static_cast<int32_t>(rs.field(1).toLongOr(0))});
    return out;
}

}  // namespace

MapPoint firstFreeSpot(const std::vector<MapPoint>& taken, MapPoint from) {
    for (int k = 1;; ++k)
        for (const MapPoint& p : ring(from, k))
            if (!takenBy(taken, p)) return p;
}

MapPoint freeMapSpot(int32_t raceID, MapPoint from) {
    // Most spots are found within a few rings: read only the systems near them first.
    constexpr int kNearRings = 6;
    const int32_t reach = (kNearRings + 1) * kMapStep;
    const std::vector<MapPoint> near =
        racePoints(raceID, " AND Xcor > ? AND Xcor < ? AND Ycor > ? AND Ycor < ?",
                   {Variant(static_cast<long>(from.x - reach)), Variant(static_cast<long>(from.x + reach)),
                    Variant(static_cast<long>(from.y - reach)), Variant(static_cast<long>(from.y + reach))});
    for (int k = 1; k <= kNearRings; ++k)
        for (const MapPoint& p : ring(from, k))
            if (!takenBy(near, p)) return p;
    return firstFreeSpot(racePoints(raceID), from);
}

int spreadSystems(int32_t raceID) {
    Database& db = dbVeltrane();
    struct Row {
        int32_t systemID;
        MapPoint at;
    };
    std::vector<Row> rows;
    {
        auto rs = db.openRecordset(
            "SELECT SystemID, Xcor, Ycor FROM RaceSysSurvey WHERE RaceID = ? ORDER BY TurnDiscovered, SystemID",
            {Variant(static_cast<long>(raceID))}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({static_cast<int32_t>(rs.field(0).toLongOr(0)),
                            {static_cast<int32_t>(rs.field(1).toLongOr(0)), static_cast<int32_t>(rs.field(2).toLongOr(0))}});
    }
    std::vector<MapPoint> placed;
    placed.reserve(rows.size());
    int moved = 0;
    for (const Row& r : rows) {
        if (!takenBy(placed, r.at)) {
            placed.push_back(r.at);
            continue;
        }
        const MapPoint to = firstFreeSpot(placed, r.at);
        db.execute("UPDATE RaceSysSurvey SET Xcor = ?, Ycor = ? WHERE RaceID = ? AND SystemID = ?",
                   {Variant(static_cast<long>(to.x)), Variant(static_cast<long>(to.y)), Variant(static_cast<long>(raceID)),
                    Variant(static_cast<long>(r.systemID))});
        placed.push_back(to);
        ++moved;
    }
    return moved;
}

}  // namespace vt
