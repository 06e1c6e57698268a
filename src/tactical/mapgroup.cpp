// A map group: its ships, their speeds and turn rates, what others learn of it, and its icon.
#include "tactical/battlemap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/HullType.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "supply/controlsheet.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

std::string joinEntries(const std::vector<std::string>& entries, bool csv) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (csv) out += (i ? ", " : "") + entries[i];
        else out += entries[i] + "\r\n";
    }
    return out;
}

}  // namespace

// ---- MapGroup ------------------------------------------------------------------------------------

Ship& MapGroup::Add(Ship ship) {
    ship.ParentGroupID = MapGroupID;
    ship.CreateLoadout();
    ship.LoadCargoSC();
    ship.LoadComponents();
    const std::string k = idKey(ship.ShipID);
    return add(std::move(ship), k);
}

std::string MapGroup::LoadAllShips(const std::string& raceName, MapGroupId mgid) {
    return trap("LoadAllShips", [&] {
        clear();
        if (mgid.real()) MapGroupID = mgid;
        auto hulls = rules<row::HullType>();
        std::string unreadable;
        for (const auto& [s, c, d] : rows::join<row::Ship, row::ShipClass, row::ShipDesign>(
                 db(),
                 "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID JOIN ShipDesign ON "
                 "ShipDesign.ShipDesignID = ShipClass.DesignID WHERE Ship.MapGroupID = ?",
                 {MapGroupID})) {
            const row::HullType* h = hulls->find(d.HullTypeID);
            if (!h) continue;
            Ship ship;
            // A sheet without its bracket pairs gives this ship no speed; it never takes another's.
            if (s.CurrentControl.size() < 2) unreadable += (unreadable.empty() ? "" : ", ") + s.ShipName;
            ship.MaxSpeed = supply::speedOf(s.CurrentControl);
            ship.RateOfTurn = supply::rateOfTurn(supply::turnModeOf(s.CurrentControl), ship.MaxSpeed);
            ship.ShipName = s.ShipName;
            ship.ShipClassName = h->HullAbbr + " " + c.ClassName;
            ship.DatagroupID = s.DatagroupID;
            ship.ControlSheet = s.CurrentControl;
            ship.GradeID = s.CrewGradeID;
            ship.LastFired = s.LastFired;
            ship.Active = s.Active;
            ship.Destroyed = s.Destroyed;
            ship.ShipID = s.ShipID;
            ship.RaceID = c.RaceID;
            ship.FleetID = s.FleetID;
            ship.ShipClassID = c.ShipClassID;
            ship.RaceName = raceName;
            Add(std::move(ship));
        }
        std::string message;
        if (!unreadable.empty()) message = "The control sheet of " + unreadable + " cannot be read: speed 0 is taken";
        const int32_t worst = GetWorstSpeed();
        if (worst < Speed) {
            if (!message.empty()) message += "\r\n";
            message += "Slowest ship in " + GroupName + " is only speed " + std::to_string(worst) +
                       " and group was set to Speed " + std::to_string(Speed) + ". Speed of group has been adjusted";
            Speed = worst;
        }
        return message;
    });
}

bool MapGroup::CheckForShip(ShipId shipID) const {
    for (const Ship& s : *this)
        if (s.ShipID == shipID) return true;
    return false;
}

bool MapGroup::RemoveShip(ShipId shipID) {
    if (!CheckForShip(shipID)) return false;
    remove(idKey(shipID));
    return true;
}

bool MapGroup::UpdateComponents(ShipId shipID, const std::string& cs) {
    for (Ship& s : *this)
        if (s.ShipID == shipID) {
            s.ControlSheet = cs;
            s.LoadComponents();
            return true;
        }
    return false;
}

std::vector<Line> MapGroup::ListShips() const {
    std::vector<Line> out;
    for (const Ship& s : *this) out.emplace_back(s.ShipName + " (" + s.ShipClassName + ")", s.ShipID.value());
    return out;
}

int32_t MapGroup::GetBestSpeed() const {
    int32_t best = 0;
    for (const Ship& s : *this) best = std::max(best, s.MaxSpeed);
    return best;
}
int32_t MapGroup::GetWorstSpeed() const {
    int32_t worst = 100;
    for (const Ship& s : *this) worst = std::min(worst, s.MaxSpeed);
    return worst;
}
int32_t MapGroup::GetBestROT() const {
    double best = 0;
    for (const Ship& s : *this) best = std::max(best, s.RateOfTurn);
    return roundEven(best);
}
int32_t MapGroup::GetWorstROT() const {
    double worst = 1000;
    for (const Ship& s : *this) worst = std::min(worst, s.RateOfTurn);
    return roundEven(worst);
}
int32_t MapGroup::GetMaxGroupRange() const {
    int32_t best = 0;
    for (const Ship& s : *this) best = std::max(best, s.GetMaxShipRange());
    return best;
}
int32_t MapGroup::GetBestSensorType() const {
    int32_t best = 0;
    for (const Ship& s : *this) best = std::max(best, s.SensorCapability);
    return best;
}
bool MapGroup::CheckForSetMaxSpeed(int32_t speed) const {
    for (const Ship& s : *this)
        if (s.MaxSpeed == speed) return true;
    return false;
}
bool MapGroup::CheckForSpecifiedTurnRate(int32_t rate) const {
    for (const Ship& s : *this)
        if (s.RateOfTurn == rate) return true;
    return false;
}

void MapGroup::PopulateDGMembers(DatagroupId dg, std::vector<Line>& out, ShipId exShipID, int32_t X, int32_t Y) const {
    for (const Ship& s : *this) {
        if (s.DatagroupID != dg || s.ShipID == exShipID) continue;
        std::string line = s.ShipName + " (" + s.ShipClassName + ") - " + GroupName;
        if (Xcor != X || Ycor != Y) line += " - " + fixedAway(GetDistanceFromLong(X, Y, Xcor, Ycor), 2) + " LS";
        out.emplace_back(line, s.ShipID.value());
    }
}

std::string MapGroup::SortClassData(bool csv) const {
    struct Slot {
        ShipClassId id;
        std::string name;
        int count;
    };
    std::vector<Slot> slots;
    for (const Ship& s : *this) {
        if (!s.ShipClassID) continue;
        auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& x) { return x.id == s.ShipClassID; });
        if (it != slots.end()) ++it->count;
        else if (slots.size() < 51) slots.push_back({s.ShipClassID, s.ShipClassName, 1});
    }
    std::vector<std::string> entries;
    for (const Slot& x : slots) entries.push_back(std::to_string(x.count) + "x " + x.name);
    return joinEntries(entries, csv);
}

std::string MapGroup::SortEngineStrengths(bool csv) const {
    static const char* kinds[] = {"Military", "Commercial", "Tactical"};
    static const char* words[] = {" military drive fields", " commercial drive fields", " tactical drive fields"};
    int counts[3][31] = {};
    for (const Ship& s : *this)
        for (int k = 0; k < 3; ++k)
            if (s.EngineType == kinds[k] && s.EngineStrength >= 0 && s.EngineStrength <= 30) ++counts[k][s.EngineStrength];
    std::vector<std::string> entries;
    for (int strength = 30; strength >= 0; --strength)
        for (int k = 0; k < 3; ++k)
            if (counts[k][strength] > 0)
                entries.push_back(std::to_string(counts[k][strength]) + "x Strength-" + std::to_string(strength) + words[k]);
    return joinEntries(entries, csv);
}

std::string MapGroup::contactInformation() const {
    const std::string n = std::to_string(count());
    switch (SensorStatus) {
    case 1: return "Drive Field contact\r\nNumber of units unknown";
    case 2: return n + " Drive Fields detected\r\nType of units unknown";
    case 3: return n + " Drive Fields detected\r\n" + SortEngineStrengths(false);
    case 4: return n + " Drive Fields detected\r\n" + SortClassData(false);
    default: return {};
    }
}

bool MapGroup::DisplayIcon(MapPainter& p, const MapView& v, const RangeDisplays& r, int32_t iconColour, bool selected,
                           bool groupNames, bool courseSpeed, int labelLine) const {
    const int32_t sx = v.sx(Xcor), sy = v.sy(Ycor);
    const auto on = [&](bool box, bool all) { return box && (all || selected); };
    const auto scaled = [&](double units) { return roundEven(units / v.zoom); };
    if (AutoVisibleToViewRace && r.sensor && (selected || r.sensorAll)) {
        const int32_t grade = GetBestSensorType();
        const double radius = grade == 0 ? 7500 : grade == 1 ? 10000 : grade == 2 ? 4320000 : 0;
        p.circle(sx, sy, scaled(radius), rgb(0, 0, 255), false, 0, 1);
    }
    if (sx < 0 || sy < 0 || sx > 40000 || sy > 40000) return false;
    const bool mobile = GetBestSpeed() > 0;
    if (SensorStatus <= 0) return false;
    if (mobile && on(r.blindSpot, r.blindSpotAll)) {
        const Wedge w = triangleAngles(Course);
        p.wedge(sx, sy, scaled(2500), w.start, w.end, rgb(176, 226, 255), false, 0);
    }
    const int32_t colour = SensorStatus < 4 ? rgb(255, 0, 0) : iconColour;
    if (mobile) {
        const Wedge w = triangleAngles(Course);
        p.wedge(sx, sy, 150, w.start, w.end, colour, true, colour);
    } else
        p.circle(sx, sy, 75, colour, true, colour, 1);
    if (AutoVisibleToViewRace && on(r.weapon, r.weaponAll))
        p.circle(sx, sy, scaled(GetMaxGroupRange() * 250.0), rgb(255, 0, 0), false, 0, 1);
    if (on(r.green, r.greenAll)) p.circle(sx, sy, scaled(r.greenValue * 250), rgb(0, 255, 0), false, 0, 1);
    if (on(r.yellow, r.yellowAll)) p.circle(sx, sy, scaled(r.yellowValue * 250), rgb(255, 255, 0), false, 0, 1);
    if (on(r.cyan, r.cyanAll)) p.circle(sx, sy, scaled(r.cyanValue * 250), rgb(0, 255, 255), false, 0, 1);
    const std::string cs = "C" + fixedAway(Course, 1) + "  S" + std::to_string(Speed);
    std::string label;
    if (groupNames && courseSpeed) label = mobile ? Designation + "  " + cs : Designation;
    else if (groupNames) label = Designation;
    else if (courseSpeed && mobile) label = cs;
    if (label.empty()) return false;
    p.text(sx - 150, sy - 350 - labelLine * kLabelLine, label, iconColour);
    return true;
}
}  // namespace vt::tactical
