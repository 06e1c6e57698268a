#pragma once
// ICN layouts of a system: buoys, warp points served and cost of linking the warp points a race
// has charted, and the distance between two positions inside a system.
#include <cstdint>
#include <vector>
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt {

// The ICN statuses a race's record of a system takes: none (0) to DSB-com at every warp point (5).
inline constexpr NumberField kICNStatusField{"ICN status", 0, 5, true};

// The computed layouts, by the kind the ICN status lists ask for.
enum class IcnKind : int16_t { AllToAll = 1, ViaStar = 2, Both = 3 };

struct IcnFigures {
    double nICNCost = 0;        // MCr: 10 per buoy, 100 per warp point (+60 for the star's ring)
    int32_t nICNBuoys = 0;
    int32_t nICNWarpPoints = 0;
    bool operator==(const IcnFigures&) const = default;
};

// A position inside a system: distance from the primary and clock radian 1 to 12.
struct SystemPosition {
    int32_t Distance = 0;
    int32_t Radian = 0;
};

// Distance between two positions; -1 when a radian is above 12. Halves round to even.
int16_t CalculateDistance(int16_t Distance1, int16_t Radian1, int16_t Distance2, int16_t Radian2);

// The figures for warp points given in descending order of distance (ties in a fixed order).
// A single warp point needs no buoys and costs nothing for the all-to-all layout; a warp point
// closer than 2 needs no buoys on the way to the star.
IcnFigures IcnFor(const std::vector<SystemPosition>& warpPoints, IcnKind kind);

// The figures for the warp points of the system that the race has charted.
IcnFigures CalculateICN(SystemId SystemID, IcnKind kind, RaceId RaceID);

// MCr for the buoys a layout lacks: 10 for each DSB-c and 100 for each DSB-ncd short. A kind held
// beyond its need pays nothing towards the other.
int64_t missingBuoysCost(int64_t needC, int64_t needNcd, int64_t heldC, int64_t heldNcd);

}  // namespace vt
