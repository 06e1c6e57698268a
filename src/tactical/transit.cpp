#include "tactical/transit.h"

#include <algorithm>
#include <limits>

#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "ordnance/combatlog.h"
#include "row/MapGroup.h"
#include "tactical/fleetgroups.h"
#include "tactical/geometry.h"

namespace vt::tactical {

using vt::shorthand::db;

TransitPoint nearestWarpPoint(const BattleMap& m, const MapGroup& g) {
    TransitPoint out;
    double best = std::numeric_limits<double>::max();
    for (const SystemBody& b : m.bodies) {
        if (b.BodyType != body::WarpPoint) continue;
        const double d = GetDistanceFromLong(g.Xcor, g.Ycor, roundEven(b.Xcor), roundEven(b.Ycor));
        if (d < best) best = d, out = {true, b.BodyName, d};
    }
    return out;
}

std::string transitRefusal(const BattleMap& m, const MapGroup& g) {
    if (!mayOrder(m, g)) return kNotOwnGroup;
    const TransitPoint wp = nearestWarpPoint(m, g);
    if (!wp.found) return "There is no charted warp point in this system for " + g.GroupName + " to transit";
    if (wp.distanceLS >= kTransitReachLS)
        return g.GroupName + " is " + fixedAway(wp.distanceLS, 2) + " LS from " + wp.name +
               ": a group transits only from less than a quarter of a light second from a warp point";
    return {};
}

std::vector<Line> transitOrder(const MapGroup& g) {
    std::vector<Line> out;
    const auto line = [](const Ship& s) { return Line{s.ShipName + " (" + s.ShipClassName + ")", s.ShipID.value()}; };
    for (ShipId id : g.TransitShips)
        if (const Ship* s = g.find(idKey(id))) out.push_back(line(*s));
    for (const Ship& s : g)
        if (std::find(g.TransitShips.begin(), g.TransitShips.end(), s.ShipID) == g.TransitShips.end()) out.push_back(line(s));
    return out;
}

bool moveInTransitOrder(MapGroup& g, int index, int step) {
    std::vector<ShipId> ids;
    for (const auto& [text, id] : transitOrder(g)) ids.push_back(ShipId(id));
    const int to = index + step;
    if (index < 0 || to < 0 || index >= static_cast<int>(ids.size()) || to >= static_cast<int>(ids.size())) return false;
    std::swap(ids[static_cast<std::size_t>(index)], ids[static_cast<std::size_t>(to)]);
    g.TransitShips = std::move(ids);
    return true;
}

std::string transitRecord(const MapGroup& g, const std::string& warpPoint) {
    std::string out = "Transit order of " + g.GroupName + " through " + warpPoint + ":\r\n";
    int n = 0;
    for (const auto& [text, id] : transitOrder(g)) out += std::to_string(++n) + ". " + text + "\r\n";
    return out + "\r\n";
}

void RecordTransitOrder::apply(RaceId race) {
    if (!record.empty()) ordnance::AddToCombatLog(record, {race});
}

}  // namespace vt::tactical
