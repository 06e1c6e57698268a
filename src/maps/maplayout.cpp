#include "maps/maplayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/RaceSysSurvey.h"

namespace vt {

namespace {

// The points placed so far, by square cells of one spacing: a point can only be too close to
// those of its own and the eight neighbouring cells.
class PlacedPoints {
public:
    explicit PlacedPoints(int32_t spacing) : spacing_(spacing) {}

    bool taken(MapPoint p) const {
        const auto [cx, cy] = cell(p);
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto it = cells_.find(key(i, j));
                if (it == cells_.end()) continue;
                for (const MapPoint& q : it->second)
                    if (std::llabs(int64_t{q.x} - p.x) < spacing_ && std::llabs(int64_t{q.y} - p.y) < spacing_) return true;
            }
        return false;
    }
    void add(MapPoint p) {
        const auto [cx, cy] = cell(p);
        cells_[key(cx, cy)].push_back(p);
    }

private:
    std::pair<int64_t, int64_t> cell(MapPoint p) const {
        auto floorDiv = [this](int64_t v) { return v >= 0 ? v / spacing_ : -((-v + spacing_ - 1) / spacing_); };
        return {floorDiv(p.x), floorDiv(p.y)};
    }
    static int64_t key(int64_t i, int64_t j) { return (i << 32) ^ (j & 0xffffffff); }

    int64_t spacing_;
    std::unordered_map<int64_t, std::vector<MapPoint>> cells_;
};

bool inLong(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// The first free spot on the square rings around `from`, in the order the placement of new
// systems walks them: the lower right corner leftwards, up the left side, along the top, down
// the right side.
MapPoint freeSpotAround(const PlacedPoints& placed, MapPoint from, int32_t spacing) {
    for (int64_t k = 1;; ++k) {
        auto at = [&](int64_t i, int64_t j, MapPoint& out) {
            const int64_t x = from.x + i * spacing, y = from.y + j * spacing;
            if (!inLong(x) || !inLong(y)) return false;
            out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
            return !placed.taken(out);
        };
        MapPoint p;
        for (int64_t i = k; i > -k; --i)
            if (at(i, k, p)) return p;
        for (int64_t j = k; j > -k; --j)
            if (at(-k, j, p)) return p;
        for (int64_t i = -k; i < k; ++i)
            if (at(i, -k, p)) return p;
        for (int64_t j = -k; j < k; ++j)
            if (at(k, j, p)) return p;
    }
}

struct LaidOutSpot {
    SystemId SystemID;
    int32_t Xcor{}, Ycor{};
    VT_COLUMNS(LaidOutSpot, SystemID, Xcor, Ycor)
};

}  // namespace

std::vector<size_t> spreadApart(std::vector<MapPoint>& points, int32_t spacing) {
    spacing = std::max(spacing, 1);
    PlacedPoints placed(spacing);
    std::vector<size_t> moved;
    for (size_t i = 0; i < points.size(); ++i) {
        if (placed.taken(points[i])) {
            points[i] = freeSpotAround(placed, points[i], spacing);
            moved.push_back(i);
        }
        placed.add(points[i]);
    }
    return moved;
}

int layOutCampaignMap(RaceId raceID) {
    Database& db = dbVeltrane();
    // Home first, then in the order the race came to know them.
    const auto spots = rows::query<LaidOutSpot>(
        db,
        "SELECT s.SystemID, s.Xcor, s.Ycor FROM RaceSysSurvey s LEFT JOIN Race r ON r.RaceID = s.RaceID "
        "WHERE s.RaceID = ? ORDER BY CASE WHEN s.SystemID = r.SystemID THEN 0 ELSE 1 END, s.TurnDiscovered, s.SystemID",
        {RaceId(raceID)});
    if (spots.empty()) return 0;
    constexpr int64_t widen = kSystemSpacing / kMapStep;
    const int64_t ox = spots.front().Xcor, oy = spots.front().Ycor;
    std::vector<MapPoint> points;
    points.reserve(spots.size());
    for (const LaidOutSpot& s : spots) {
        const int64_t x = ox + (s.Xcor - ox) * widen, y = oy + (s.Ycor - oy) * widen;
        // A system too far out to widen keeps its place; the spreading below still frees it.
        points.push_back(inLong(x) && inLong(y) ? MapPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)}
                                                : MapPoint{s.Xcor, s.Ycor});
    }
    spreadApart(points, kSystemSpacing);
    int64_t left = points.front().x, top = points.front().y;
    for (const MapPoint& p : points) {
        left = std::min<int64_t>(left, p.x);
        top = std::min<int64_t>(top, p.y);
    }
    const int64_t dx = kSystemSpacing - left, dy = kSystemSpacing - top;
    for (MapPoint& p : points)
        if (inLong(p.x + dx) && inLong(p.y + dy)) p = {static_cast<int32_t>(p.x + dx), static_cast<int32_t>(p.y + dy)};
    // Line Up then keeps the layout as it stands: every place lies on a grid of one spacing.
    db.execute("UPDATE Race SET RaceGridSize = ? WHERE RaceID = ?", {Variant(kSystemSpacing / 100.0), RaceId(raceID)});
    int changed = 0;
    for (size_t i = 0; i < spots.size(); ++i) {
        if (points[i].x == spots[i].Xcor && points[i].y == spots[i].Ycor) continue;
        row::RaceSysSurvey survey;
        survey.RaceID = raceID;
        survey.SystemID = spots[i].SystemID;
        survey.Xcor = points[i].x;
        survey.Ycor = points[i].y;
        rows::update(db, survey, &row::RaceSysSurvey::Xcor, &row::RaceSysSurvey::Ycor);
        ++changed;
    }
    return changed;
}

}  // namespace vt
