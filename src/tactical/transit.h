#pragma once
// A group's transit of a warp point: whether it lies near enough to one, and the order in which
// its ships go through, set by the referee and recorded in the combat log.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "tactical/battlemap.h"

namespace vt::tactical {

inline constexpr const char* kTransitCaption = "Please setup order of transit";
// A group transits only from closer than a quarter of a light second to a warp point.
inline constexpr double kTransitReachLS = 0.25;

// The charted warp point of the shown system nearest the group.
struct TransitPoint {
    bool found = false;
    std::string name;
    double distanceLS = 0;
};
TransitPoint nearestWarpPoint(const BattleMap& m, const MapGroup& g);
// Why the group cannot transit now: another race's group, no charted warp point in the system, or
// a quarter of a light second or more from the nearest. Empty when it can.
std::string transitRefusal(const BattleMap& m, const MapGroup& g);
// The group's ships in transit order: the order set before (ships gone since dropped, ships new
// since last), else the group's own order.
std::vector<Line> transitOrder(const MapGroup& g);
// Moves the ship at `index` of the order one place up (-1) or down (+1); false at either end.
bool moveInTransitOrder(MapGroup& g, int index, int step);
// "Transit order of Home Guard through Warp Point 1:" and a numbered line per ship.
std::string transitRecord(const MapGroup& g, const std::string& warpPoint);
// Record: the window's transitRecord of the group goes into the combat log and the log of the
// race of the group's fleet (nothing is added for a group without ships: `record` is then empty).
inline constexpr const char* kTransitGroupGone = "The group is no longer on the battle map";
struct RecordTransitOrder {
    static constexpr const char* command = "tactical.recordTransitOrder";
    static inline const char* const noRace = kTransitGroupGone;
    RaceAccess access;
    MapGroupId groupID;
    std::string record;
    NamedRows rows() const { return NamedRows().subject(groupID); }
    void apply(RaceId race);
};

}  // namespace vt::tactical
