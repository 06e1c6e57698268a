#include "universe/icn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/ids.h"
#include "core/errors.h"

namespace vt {

namespace {

int32_t nearestEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int32_t pairTerm(const SystemPosition& a, const SystemPosition& b) {
    const int32_t d = CalculateDistance(static_cast<int16_t>(a.Distance), static_cast<int16_t>(a.Radian),
                                        static_cast<int16_t>(b.Distance), static_cast<int16_t>(b.Radian));
    return std::max(0, d - 2);
}

}  // namespace

int16_t CalculateDistance(int16_t Distance1, int16_t Radian1, int16_t Distance2, int16_t Radian2) {
    if (Radian1 > 12 || Radian2 > 12) return -1;
    const int32_t L = std::max(Distance1, Distance2), S = std::min(Distance1, Distance2);
    const int32_t k = std::abs(Radian1 - Radian2);
    int32_t r = 0;
    if (k == 0) r = L - S;
    else if (k == 1 || k == 11) r = nearestEven((L - S) + S / 2.0);
    else if (k == 2 || k == 10) r = L;
    else if (k == 3 || k == 9) r = nearestEven((L - S) + 1.5 * S);
    else if (k >= 4 && k <= 8) r = L + S;
    if (r > INT16_MAX || r < INT16_MIN) return 0;
    return static_cast<int16_t>(r);
}

IcnFigures IcnFor(const std::vector<SystemPosition>& wps, IcnKind kind) {
    IcnFigures f;
    const int32_t n = static_cast<int32_t>(wps.size());
    f.nICNWarpPoints = n;
    if (kind == IcnKind::AllToAll) {
        if (n == 1) return f;  // nothing to link: no buoys, no cost
        int32_t total = 0;
        for (size_t i = 0; i < wps.size(); ++i)
            for (size_t j = i + 1; j < wps.size(); ++j) total += pairTerm(wps[i], wps[j]);
        f.nICNBuoys = total;
        f.nICNCost = 10.0 * total + 100.0 * n;
        return f;
    }
    int32_t total = 0, lastRadian = 0;
    for (const auto& w : wps) {
        if (w.Radian == lastRadian) continue;
        total += std::max(0, w.Distance - 2);
        lastRadian = w.Radian;
    }
    f.nICNBuoys = total + 6;
    f.nICNCost = 100.0 * n + 60 + 10.0 * total;
    if (kind == IcnKind::Both) {
        int32_t p = 0;
        for (size_t i = 0; i < wps.size(); ++i)
            for (size_t j = i + 1; j < wps.size(); ++j)
                if (wps[i].Radian != wps[j].Radian) p += pairTerm(wps[i], wps[j]);
        f.nICNBuoys += p;
        f.nICNCost += 10.0 * p;
    }
    return f;
}

namespace {

// Where a charted warp point lies in its system.
struct ChartedPoint {
    double Distance{}, Radian{};
    VT_COLUMNS(ChartedPoint, Distance, Radian)
};

}  // namespace

int64_t missingBuoysCost(int64_t needC, int64_t needNcd, int64_t heldC, int64_t heldNcd) {
    return 10 * std::max<int64_t>(0, needC - heldC) + 100 * std::max<int64_t>(0, needNcd - heldNcd);
}

IcnFigures CalculateICN(SystemId SystemID, IcnKind kind, RaceId RaceID) {
    return trap("CalculateICN", [&] {
        std::vector<SystemPosition> wps;
        for (const ChartedPoint& w : rows::query<ChartedPoint>(
                 dbVeltrane(),
                 "select w.Distance, w.Radian from WarpPoint w join System s on s.SystemID = w.SystemID "
                 "join RaceWPSurvey r on r.WarpPointID = w.WarpPointID and r.RaceID = ? and r.Charted = 1 "
                 "where w.SystemID = ? order by w.Distance desc, w.WarpPointID",
                 {RaceId(RaceID), SystemId(SystemID)}))
            wps.push_back({static_cast<int32_t>(w.Distance), static_cast<int32_t>(w.Radian)});
        return IcnFor(wps, kind);
    });
}

}  // namespace vt
