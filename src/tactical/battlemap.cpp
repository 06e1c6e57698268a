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
#include "core/passwords.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "row/Fleet.h"
#include "row/HullType.h"
#include "row/MapGroup.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "row/System.h"
#include "supply/controlsheet.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

std::string key(int32_t id) { return std::to_string(id); }

// Contact quality of a group's sensors of the grade on a point d light-seconds away.
int32_t groupQuality(int32_t grade, double d) {
    const double whole = std::floor(d);
    switch (grade) {
    case 0: return d < 5.01 ? 4 : d < 7.51 ? 1 : 0;
    case 1: return whole < 11 ? 4 : 0;
    case 2:
        if (whole <= 10) return 4;
        if (whole <= 15) return 3;
        if (whole <= 720) return 2;
        if (whole <= 4320) return 1;
        return 0;
    default: return 0;
    }
}

std::string joinEntries(const std::vector<std::string>& entries, bool csv) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (csv) out += (i ? ", " : "") + entries[i];
        else out += entries[i] + "\r\n";
    }
    return out;
}

using Stored = MapGroupCollection::StoredRow;
Stored storedOf(const MapGroup& g) {
    return {g.GroupSystemID, g.FleetID, g.Course, g.Speed, g.NewCourse, g.Xcor, g.Ycor, g.DestX, g.DestY, g.GroupName,
            g.MainGroup};
}

}  // namespace

// ---- MapGroup ------------------------------------------------------------------------------------

Ship& MapGroup::Add(Ship ship) {
    ship.ParentGroupID = MapGroupID;
    ship.CreateLoadout();
    ship.LoadCargoSC();
    ship.LoadComponents();
    const std::string k = key(ship.ShipID);
    return add(std::move(ship), k);
}

std::string MapGroup::LoadAllShips(const std::string& raceName, int32_t mgid) {
    return trap("LoadAllShips", [&] {
        clear();
        if (mgid > 0) MapGroupID = mgid;
        auto hulls = rules<row::HullType>();
        std::string unreadable;
        for (const auto& [s, c, d] : rows::join<row::Ship, row::ShipClass, row::ShipDesign>(
                 db(),
                 "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID JOIN ShipDesign ON "
                 "ShipDesign.ShipDesignID = ShipClass.DesignID WHERE Ship.MapGroupID = ?",
                 {MapGroupId(MapGroupID)})) {
            const row::HullType* h = hulls->find(d.HullTypeID);
            if (!h) continue;
            Ship ship;
            // A sheet without its bracket pairs gives this ship no speed; it never takes another's.
            if (s.CurrentControl.size() < 2) unreadable += (unreadable.empty() ? "" : ", ") + s.ShipName;
            ship.MaxSpeed = supply::speedOf(s.CurrentControl);
            ship.RateOfTurn = supply::rateOfTurn(supply::turnModeOf(s.CurrentControl), ship.MaxSpeed);
            ship.ShipName = s.ShipName;
            ship.ShipClassName = h->HullAbbr + " " + c.ClassName;
            ship.DatagroupID = s.DatagroupID.value();
            ship.ControlSheet = s.CurrentControl;
            ship.GradeID = s.CrewGradeID.value();
            ship.LastFired = s.LastFired;
            ship.Active = s.Active;
            ship.Destroyed = s.Destroyed;
            ship.ShipID = s.ShipID.value();
            ship.RaceID = c.RaceID.value();
            ship.FleetID = s.FleetID.value();
            ship.ShipClassID = c.ShipClassID.value();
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

bool MapGroup::CheckForShip(int32_t shipID) const {
    for (const Ship& s : *this)
        if (s.ShipID == shipID) return true;
    return false;
}

bool MapGroup::RemoveShip(int32_t shipID) {
    if (!CheckForShip(shipID)) return false;
    remove(key(shipID));
    return true;
}

bool MapGroup::UpdateComponents(int32_t shipID, const std::string& cs) {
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
    for (const Ship& s : *this) out.emplace_back(s.ShipName + " (" + s.ShipClassName + ")", s.ShipID);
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

void MapGroup::PopulateDGMembers(int32_t dg, std::vector<Line>& out, int32_t exShipID, int32_t X, int32_t Y) const {
    for (const Ship& s : *this) {
        if (s.DatagroupID != dg || s.ShipID == exShipID) continue;
        std::string line = s.ShipName + " (" + s.ShipClassName + ") - " + GroupName;
        if (Xcor != X || Ycor != Y) line += " - " + fixedAway(GetDistanceFromLong(X, Y, Xcor, Ycor), 2) + " LS";
        out.emplace_back(line, s.ShipID);
    }
}

std::string MapGroup::SortClassData(bool csv) const {
    struct Slot {
        int32_t id;
        std::string name;
        int count;
    };
    std::vector<Slot> slots;
    for (const Ship& s : *this) {
        if (s.ShipClassID == 0) continue;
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

void MapGroup::DisplayIcon(MapPainter& p, const MapView& v, const RangeDisplays& r, int32_t iconColour, bool selected,
                           bool groupNames, bool courseSpeed) const {
    const int32_t sx = v.sx(Xcor), sy = v.sy(Ycor);
    const auto on = [&](bool box, bool all) { return box && (all || selected); };
    const auto scaled = [&](double units) { return roundEven(units / v.zoom); };
    if (AutoVisibleToViewRace && r.sensor && (selected || r.sensorAll)) {
        const int32_t grade = GetBestSensorType();
        const double radius = grade == 0 ? 7500 : grade == 1 ? 10000 : grade == 2 ? 4320000 : 0;
        p.circle(sx, sy, scaled(radius), rgb(0, 0, 255), false, 0, 1);
    }
    if (sx < 0 || sy < 0 || sx > 40000 || sy > 40000) return;
    const bool mobile = GetBestSpeed() > 0;
    if (SensorStatus <= 0) return;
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
    if (!label.empty()) p.text(sx - 150, sy - 350, label, iconColour);
}

// ---- MapGroupCollection --------------------------------------------------------------------------

void MapGroupCollection::LoadAllGroups(BattleMap& m) {
    trap("LoadAllGroups", [&] {
                stored.clear();
        for (const auto& [r, f] : rows::join<row::MapGroup, row::Fleet>(
                 db(), "MapGroup JOIN Fleet ON Fleet.FleetID = MapGroup.FleetID WHERE Fleet.RaceID = ?",
                 {RaceId(SideRaceID)})) {
            MapGroup g;
            g.MapGroupID = r.MapGroupID.value();
            g.GroupName = r.MapGroupName;
            g.Course = roundEven(r.Course);
            g.Speed = r.Speed;
            g.Xcor = r.Xcor, g.Ycor = r.Ycor;
            g.NewCourse = r.NewCourse;
            g.GroupSystemID = r.SystemID.value();
            g.MainGroup = r.MainGroup;
            g.FleetID = r.FleetID.value();
            g.DestX = r.DestX, g.DestY = r.DestY;
            MapGroup& added = Add(m, std::move(g));
            stored[added.MapGroupID] = storedOf(added);
        }
    });
}

MapGroup& MapGroupCollection::Add(BattleMap& m, MapGroup g) {
    g.ParentRaceID = SideRaceID;
    g.Designation.clear();
    g.AutoVisibleToViewRace = SideRaceID == m.viewRaceID;
    if (g.MapGroupID == 0) {
        row::MapGroup r;
        r.FleetID = FleetId(g.FleetID);
        r.SystemID = SystemId(g.GroupSystemID);
        r.MapGroupName = g.GroupName;
        rows::insert(db(), r);
        g.MapGroupID = r.MapGroupID.value();
        m.lastMapGroupID = g.MapGroupID;
        // The new row holds only these; the next save writes the rest.
        MapGroup bare;
        bare.GroupSystemID = g.GroupSystemID, bare.FleetID = g.FleetID, bare.GroupName = g.GroupName;
        stored[g.MapGroupID] = storedOf(bare);
    }
    const std::string k = key(g.MapGroupID);
    return add(std::move(g), k);
}

void MapGroupCollection::SaveAllGroups() {
    trap("SaveAllGroups", [&] {
                // Rows this window knew whose groups have left the side go; rows other windows made
        // meanwhile are not the window's to delete.
        for (auto it = stored.begin(); it != stored.end();) {
            if (contains(key(it->first))) {
                ++it;
                continue;
            }
            removal::removeOrRaise(db(), "MapGroup", "SELECT ?", {Variant(static_cast<long>(it->first))}, "this task group");
            it = stored.erase(it);
        }
        for (MapGroup& g : *this) {
            const Stored now = storedOf(g);
            auto known = stored.find(g.MapGroupID);
            auto row = rows::find<row::MapGroup>(db(), MapGroupId(g.MapGroupID));
            if (row && known != stored.end() && known->second == now) continue;  // unchanged
            row::MapGroup r = row ? *row : row::MapGroup{};
            r.SystemID = SystemId(g.GroupSystemID);
            r.FleetID = FleetId(g.FleetID);
            r.MapGroupName = g.GroupName;
            r.Course = g.Course;
            r.Speed = g.Speed;
            r.NewCourse = g.NewCourse;
            r.Xcor = g.Xcor, r.Ycor = g.Ycor;
            r.DestX = g.DestX, r.DestY = g.DestY;
            r.MainGroup = g.MainGroup;
            if (row) rows::update(db(), r);
            else {
                r.MapGroupID = MapGroupId();
                rows::insert(db(), r);
            }
            stored[g.MapGroupID] = now;
        }
    });
}

void MapGroupCollection::LoadSystemShips(int32_t systemID, std::vector<std::string>* messages) {
    for (MapGroup& g : *this)
        if (g.GroupSystemID == systemID) {
            const std::string msg = g.LoadAllShips(SideName);
            if (!msg.empty() && messages) messages->push_back(msg);
        }
}

bool MapGroupCollection::CheckForGroup(int32_t groupID) const { return contains(key(groupID)); }

int32_t MapGroupCollection::CheckNearestGroup(const MapView& v, double x, double y, int32_t& groupID) const {
    int32_t best = 10000000;
    for (const MapGroup& g : *this) {
        const double dx = std::fabs(v.sx(g.Xcor) - x) / 1000, dy = std::fabs(v.sy(g.Ycor) - y) / 1000;
        const int32_t d = roundEven(std::sqrt(dx * dx + dy * dy) * 1000);
        if (d < best) best = d, groupID = g.MapGroupID;
    }
    return best;
}

bool MapGroupCollection::FindShipCoordinates(int32_t shipID, double& X, double& Y) const {
    X = 0, Y = 0;
    for (const MapGroup& g : *this)
        if (g.CheckForShip(shipID)) {
            X = g.Xcor, Y = g.Ycor;
            return true;
        }
    return false;
}

void MapGroupCollection::PopulateDataGroupMembers(int32_t dg, std::vector<Line>& out, int32_t exShipID, int32_t X,
                                                  int32_t Y) const {
    for (const MapGroup& g : *this) g.PopulateDGMembers(dg, out, exShipID, X, Y);
}

void MapGroupCollection::MoveShips(BattleMap& m, int32_t impulses) {
    trap("MoveShips", [&] {
        // Every impulse is a step of its own, so long moves turn as they go.
        for (int32_t step = 0; step < impulses; ++step)
            for (MapGroup& g : *this) {
                const int32_t x = g.Xcor, y = g.Ycor, dx = g.DestX, dy = g.DestY, course = g.Course;
                if (g.Speed <= 0 && course == g.NewCourse && (dx == 0 && dy == 0)) continue;  // at rest
                const int64_t travel = int64_t(g.Speed) * kUnitsPerSpeed;
                if (travel > INT32_MAX) throw VtError(err::Overflow, kProgramSource, "Overflow");
                const double D = static_cast<double>(travel);
                if ((dx != 0 || dy != 0) && (x != dx || y != dy)) {
                    const double remaining = GetRange(x, y, dx, dy) * 1000;
                    if (remaining < D) {
                        g.Xcor = dx, g.Ycor = dy;
                        g.DestX = g.DestY = 0;
                        g.SetTurnRate = 0;
                        g.Speed = 0;
                        g.NewCourse = g.Course;
                    } else {
                        g.NewCourse = static_cast<int32_t>(std::floor(GetCourse(x, y, dx, dy)));
                        g.SetTurnRate = g.GetWorstROT();
                    }
                }
                if (g.Speed > 0) {
                    const float c = static_cast<float>(course);
                    const auto rad = [](double deg) { return deg * kPi / 180; };
                    double nx = g.Xcor, ny = g.Ycor;
                    const double X = g.Xcor, Y = g.Ycor;
                    if (c == 0) ny = Y - D;
                    else if (c > 0 && c < 90) nx = X + D * std::cos(rad(90 - c)), ny = Y - D * std::sin(rad(90 - c));
                    else if (c == 90) nx = X + D;
                    else if (c > 90 && c < 180) nx = X + D * std::sin(rad(180 - c)), ny = Y + D * std::cos(rad(180 - c));
                    else if (c == 180) ny = Y + D;
                    else if (c > 180 && c < 270) nx = X - D * std::sin(rad(c - 180)), ny = Y + D * std::cos(rad(c - 180));
                    else if (c == 270) nx = X - D;
                    else if (c > 270) nx = X - D * std::cos(rad(c - 270)), ny = Y - D * std::sin(rad(c - 270));
                    g.Xcor = roundEven(nx);
                    g.Ycor = roundEven(ny);
                }
                if (course != g.NewCourse) {
                    const int32_t diff = g.NewCourse - course, tr = g.SetTurnRate;
                    if (std::abs(diff) <= tr || std::abs(diff + 360) <= tr || std::abs(diff - 360) <= tr)
                        g.Course = g.NewCourse;
                    else {
                        if ((diff > 0 && diff < 181) || diff < -180) g.Course += tr;
                        else if (diff > 180 || (diff > -181 && diff < 0)) g.Course -= tr;
                        if (g.Course > 359) g.Course -= 360;
                        if (g.Course < 0) g.Course += 360;
                    }
                    if (g.MapGroupID == m.groupID) m.selectedHeading = g.Course;
                }
            }
    });
}

int32_t MapGroupCollection::CheckSenStatus(const BattleMap& m, int32_t X, int32_t Y) const {
    int32_t best = 0;
    for (const MapGroup& g : *this) {
        if (g.GroupSystemID != m.systemID || !(g.ParentRaceID == m.viewRaceID || g.AutoVisibleToViewRace)) continue;
        best = std::max(best, groupQuality(g.GetBestSensorType(), GetDistanceFromLong(X, Y, g.Xcor, g.Ycor)));
        if (best == 4) return 4;
    }
    return best;
}

void MapGroupCollection::CheckAllSysSenStatus(BattleMap& m, int32_t X, int32_t Y, int32_t systemID, int32_t groupID,
                                              int32_t groupRace) {
    for (const MapGroup& g : *this) {
        if (g.GroupSystemID != systemID) continue;
        const int32_t q = groupQuality(g.GetBestSensorType(), GetDistanceFromLong(X, Y, g.Xcor, g.Ycor));
        if (q <= 0) continue;
        if (MapGroupCollection* s = m.side(g.ParentRaceID))
            s->CurrentContacts.Add({systemID, kMovingDetector, g.MapGroupID, groupID, groupRace, q, double(g.Xcor),
                                    double(g.Ycor)});
    }
}

namespace {

// The viewing race's designation of a group of the quality.
std::string designationOf(const MapGroupCollection& side, const MapGroup& g, int32_t q, int32_t n) {
    const std::string num = std::to_string(n), ships = std::to_string(g.count());
    switch (q) {
    case 1: return "Sierra #" + num + " (DF Contact)";
    case 2: return "Sierra #" + num + " (" + ships + " contacts)";
    case 3: return "Sierra #" + num + " (" + ships + " units)";
    case 4: return side.SideName + " #" + num + " (" + ships + " units)";
    default: return "Undetected";
    }
}

// Sensor status of a group in the shown system as the viewing race sees it.
void rateGroup(BattleMap& m, const MapGroupCollection& side, MapGroup& g, bool ownSide) {
    g.SensorStatus = 0;
    if (ownSide) {
        g.SensorStatus = 5;
        g.Designation = g.GroupName;
        return;
    }
    if (g.AutoVisibleToViewRace) {
        g.SensorStatus = 4;
        g.Designation = g.GroupName;
        return;
    }
    int32_t q = m.bodies.GiveSensorStatus(g.Xcor, g.Ycor);
    if (q < 4) q = std::max(q, m.CheckSensorStatus(g.Xcor, g.Ycor));
    if (q < 4) {
        // The shown system's sensor items of the viewing race and of races friendly towards it.
        for (const SystemItem& i : m.items) {
            if (i.SensorType <= 1 || i.RaceID == g.ParentRaceID) continue;
            if (i.RaceID != m.viewRaceID && !CheckRelationshipFriendly(i.RaceID, m.viewRaceID)) continue;
            q = std::max(q, contactQuality(i.SensorType, i.Xcor, i.Ycor, g.Xcor, g.Ycor));
            if (q == 4) break;
        }
    }
    g.SensorStatus = q;
    g.Designation = designationOf(side, g, q, m.contactNumber);
    if (q >= 1) ++m.contactNumber;
}

}  // namespace

void MapGroupCollection::UpdateSenStatus(BattleMap& m) {
    for (MapGroup& g : *this) {
        if (g.GroupSystemID == m.systemID) {
            const int32_t before = g.SensorStatus;
            rateGroup(m, *this, g, SideRaceID == m.viewRaceID);
            if (g.SensorStatus != before) m.newContact = true;
        } else if (m.allSensors) {
            g.SensorStatus = 0;
            if (m.universe) {
                if (SystemBodies* s = m.universe->find(key(g.GroupSystemID)); s && s->Populated)
                    s->GiveSystemSensorStatus(g.MapGroupID, g.ParentRaceID, g.Xcor, g.Ycor, m.contactLists());
            }
            m.CheckAllSystemsSensorStatus(g.ParentRaceID, g.GroupSystemID, g.Xcor, g.Ycor, g.MapGroupID);
        }
    }
}

void MapGroupCollection::SetAlliedStatus(int32_t viewRace) {
    AlliedToViewingRace = SideRaceID == viewRace || CheckRelationshipFriendly(SideRaceID, viewRace);
    for (MapGroup& g : *this) g.AutoVisibleToViewRace = AlliedToViewingRace;
}

void MapGroupCollection::SetBestGroupSensors() {
    for (MapGroup& g : *this)
        trap("GetBestSensorWithoutShips", [&] {
            g.BestSensorNoShips = 0;
            for (const auto& [c] : rows::join<row::ShipComponent>(
                     db(),
                     "ShipComponent WHERE TechSystemID IN (51, 335) AND ShipDesignID IN (SELECT ShipClass.DesignID FROM "
                     "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.MapGroupID = ?)",
                     {MapGroupId(g.MapGroupID)})) {
                if (c.TechSystemID.value() == 51) {
                    g.BestSensorNoShips = 2;
                    break;
                }
                g.BestSensorNoShips = 1;
            }
        });
}

bool MapGroupCollection::DelShip(int32_t shipID) {
    for (MapGroup& g : *this)
        if (g.RemoveShip(shipID)) {
            if (g.empty()) remove(key(g.MapGroupID));
            return true;
        }
    return false;
}

bool MapGroupCollection::UpdateShipDamage(int32_t shipID, const std::string& cs) {
    for (MapGroup& g : *this)
        if (g.UpdateComponents(shipID, cs)) return true;
    return false;
}

// ---- BattleMap -----------------------------------------------------------------------------------

void BattleMap::LoadAllRaces(const std::function<void(const std::string&)>& progress) {
    trap("LoadAllRaces", [&] {
        sides.clear();
        for (const row::Race& r :
             rows::select<row::Race>(db(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {GameId(game().nGameID)})) {
            if (progress) progress("Loading All Task Groups - " + r.RaceTitle);
            MapGroupCollection s;
            s.IconColour = rgb(r.Red, r.Green, r.Blue);
            s.SideName = r.RaceTitle;
            s.SideRaceID = r.RaceID.value();
            MapGroupCollection& added = sides.add(std::move(s), key(r.RaceID.value()));
            added.LoadAllGroups(*this);
        }
    });
}

MapGroupCollection* BattleMap::side(int32_t raceID) { return sides.find(key(raceID)); }

MapGroupCollection* BattleMap::sideOfGroup(int32_t id) {
    for (MapGroupCollection& s : sides)
        if (s.CheckForGroup(id)) return &s;
    return nullptr;
}

MapGroup* BattleMap::group(int32_t id) {
    MapGroupCollection* s = sideOfGroup(id);
    return s ? &s->item(key(id)) : nullptr;
}

CombatSides combatSides(BattleMap& m) {
    CombatSides out;
    const MapGroup* at = m.selected();
    if (!at) return out;
    const int32_t X = at->Xcor, Y = at->Ycor;
    const auto near = [&](const MapGroup& g, int32_t within) { return std::abs(g.Xcor - X) < within && std::abs(g.Ycor - Y) < within; };
    for (const MapGroupCollection& side : m.sides) {
        const bool own = side.SideRaceID == m.viewRaceID;
        // Side B is every race the viewer does not hold friendly, whatever that race thinks of it.
        if (!own && CheckRelationshipFriendly(m.viewRaceID, side.SideRaceID)) continue;
        for (const MapGroup& g : side) {
            if (own ? !near(g, 2200) : (g.GroupSystemID != m.systemID || !near(g, 15200))) continue;
            for (const Ship& ship : g) (own ? out.one : out.two).push_back(ship.ShipID);
        }
    }
    return out;
}

MapGroup* BattleMap::selected() {
    MapGroupCollection* s = sides.find(groupSide);
    return s ? s->find(key(groupID)) : nullptr;
}

ContactLists BattleMap::contactLists() {
    return [this](int32_t race) -> RaceContacts* {
        MapGroupCollection* s = side(race);
        return s ? &s->CurrentContacts : nullptr;
    };
}

std::vector<std::string> BattleMap::LoadSystemGroupShips(int32_t sys) {
    std::vector<std::string> messages;
    for (MapGroupCollection& s : sides) {
        s.LoadSystemShips(sys, &messages);
        s.SetAlliedStatus(viewRaceID);
    }
    return messages;
}

void BattleMap::UpdateSensorStatus() {
    contactNumber = 1;
    for (MapGroupCollection& s : sides) s.CurrentContacts.clear();
    for (MapGroupCollection& s : sides) s.UpdateSenStatus(*this);
}

int32_t BattleMap::CheckSensorStatus(int32_t X, int32_t Y) const {
    int32_t best = 0;
    for (const MapGroupCollection& s : sides) {
        if (s.SideRaceID != viewRaceID && !CheckRelationshipFriendly(s.SideRaceID, viewRaceID)) continue;
        best = std::max(best, s.CheckSenStatus(*this, X, Y));
        if (best == 4) return 4;
    }
    return best;
}

void BattleMap::CheckAllSystemsSensorStatus(int32_t groupRace, int32_t sys, int32_t X, int32_t Y, int32_t gid) {
    for (MapGroupCollection& s : sides)
        if (s.SideRaceID != groupRace) s.CheckAllSysSenStatus(*this, X, Y, sys, gid, groupRace);
}

void BattleMap::SetAllGroupBestSensors() {
    for (MapGroupCollection& s : sides) s.SetBestGroupSensors();
}

std::vector<GroupEntry> BattleMap::DisplayAllSysGroups(int32_t sys) const {
    std::vector<GroupEntry> out;
    if (const MapGroupCollection* own = sides.find(key(viewRaceID)))
        for (const MapGroup& g : *own)
            if (g.GroupSystemID == sys) out.push_back({g.GroupName, g.MapGroupID});
    for (const MapGroupCollection& s : sides) {
        if (s.SideRaceID == viewRaceID) continue;
        for (const MapGroup& g : s) {
            if (g.GroupSystemID != sys) continue;
            if (g.AutoVisibleToViewRace) out.push_back({g.GroupName, g.MapGroupID});
            else if (g.SensorStatus > 0) out.push_back({g.Designation, g.MapGroupID});
        }
    }
    return out;
}

std::vector<GroupEntry> BattleMap::allGroups() const {
    std::vector<GroupEntry> out;
    for (const MapGroupCollection& s : sides)
        for (const MapGroup& g : s) out.push_back({g.GroupName, g.MapGroupID});
    return out;
}

void BattleMap::advance(int32_t impulses, bool spaceMaster) {
    selectedHeading.reset();
    for (MapGroupCollection& s : sides)
        if (spaceMaster || s.SideRaceID == viewRaceID) s.MoveShips(*this, impulses);
    newContact = false;
    UpdateSensorStatus();
}

void BattleMap::SaveRaceGroups(bool spaceMaster) {
    trap("SaveRaceGroups", [&] {
        for (MapGroupCollection& s : sides)
            if (spaceMaster || s.SideRaceID == viewRaceID) s.SaveAllGroups();
    });
}

bool BattleMap::DamageShip(int32_t shipID, const std::string& cs) {
    for (MapGroupCollection& s : sides)
        if (s.UpdateShipDamage(shipID, cs)) return true;
    return false;
}

bool BattleMap::DeleteShip(int32_t shipID) {
    for (MapGroupCollection& s : sides)
        if (s.DelShip(shipID)) return true;
    return false;
}

bool BattleMap::FollowShipChanges(const std::vector<int64_t>& shipIDs) {
    bool changed = false;
    for (const int64_t id64 : shipIDs) {
        const auto id = static_cast<int32_t>(id64);
        bool held = false;
        for (const MapGroupCollection& s : sides)
            for (const MapGroup& g : s) held = held || g.CheckForShip(id);
        if (!held) continue;
        if (rows::find<row::Ship>(db(), ShipId(id)))
            changed = DamageShip(id, supply::GetCurrentControlFromShip(ShipId(id))) || changed;
        else
            changed = DeleteShip(id) || changed;
    }
    return changed;
}

void BattleMap::draw(MapPainter& p, const MapView& v, const RangeDisplays& r, bool groupNames, bool courseSpeed) const {
    bodies.DisplayBodyIcons(p, v);
    items.DisplayIcons(p, v);
    p.line(4200, 3000, 5200, 3000, rgb(255, 255, 255), 1);
    p.text(4200, 2700, scaleText(v.zoom), rgb(255, 255, 255));
    for (const MapGroupCollection& s : sides)
        for (const MapGroup& g : s)
            if (g.GroupSystemID == systemID)
                g.DisplayIcon(p, v, r, s.IconColour, g.MapGroupID == groupID, groupNames, courseSpeed);
}

// ---- Orders --------------------------------------------------------------------------------------

bool mayOrder(const BattleMap& m, const MapGroup& g) { return g.ParentRaceID == m.viewRaceID; }

namespace {

// Splits the ships of the given maximum speed (or rate of turn) off into a new group.
void splitOff(BattleMap& m, MapGroup& g, const std::string& name, int32_t value, bool bySpeed, int32_t speed,
              int32_t newCourse, int32_t turnRate) {
    MapGroupCollection& side = m.sides.item(m.groupSide);
    MapGroup n;
    n.GroupName = name;
    n.Course = g.Course, n.Xcor = g.Xcor, n.Ycor = g.Ycor;
    n.GroupSystemID = g.GroupSystemID, n.FleetID = g.FleetID;
    n.DestX = g.DestX, n.DestY = g.DestY;
    n.Speed = speed, n.NewCourse = newCourse, n.SetTurnRate = turnRate;
    const int32_t sender = g.MapGroupID;
    MapGroup& added = side.Add(m, std::move(n));
    const int32_t receiver = added.MapGroupID;
    std::vector<int32_t> moving;
    for (const Ship& s : side.item(key(sender)))
        if (bySpeed ? s.MaxSpeed == value : s.RateOfTurn == value) moving.push_back(s.ShipID);
    for (int32_t id : moving) TransferShip(side, sender, receiver, id);
    for (MapGroup* x : {&side.item(key(receiver)), &side.item(key(sender))})
        if (x->GroupSystemID == m.systemID) rateGroup(m, side, *x, side.SideRaceID == m.viewRaceID);
}

std::string splitPrompt(bool bySpeed, int32_t v) {
    return std::string("Please select a group name for the those ships with a maxmimum ") +
           (bySpeed ? "speed" : "turn rate") + " of " + std::to_string(v) + ".";
}

std::string askName(bool bySpeed, int32_t v) {
    return dialogs().inputText(splitPrompt(bySpeed, v), "Task Group Name").value_or("");
}

void storeSpeed(const MapGroup& g) {
    db().execute("UPDATE MapGroup SET Speed = ? WHERE MapGroupID = ?",
                 {Variant(static_cast<long>(g.Speed)), Variant(static_cast<long>(g.MapGroupID))});
}

}  // namespace

bool UpdateGroupSpeed(BattleMap& m, MapGroup& g, int32_t speedType) {
    if (speedType == 1) {
        const int32_t best = g.GetBestSpeed(), worst = g.GetWorstSpeed();
        if (g.Speed + 1 > best) {
            dialogs().message(kNoFasterShip);
            return false;
        }
        if (g.Speed + 1 > worst &&
            !dialogs().yesNo("This speed increase will cause the group to split into two as the slower ships will be "
                             "unable to keep up. Do you wish to proceed with the increase?",
                             kSplitTitle))
            return false;
        if (g.CheckForSetMaxSpeed(g.Speed)) {
            const std::string name = askName(true, g.Speed);
            splitOff(m, g, name, g.Speed, true, g.Speed, 0, 0);
        }
        g.Speed += 1;
    } else if (speedType == -1) {
        if (g.Speed > 1) g.Speed -= 1;
    } else if (speedType == 0) {
        const int32_t best = g.GetBestSpeed(), worst = g.GetWorstSpeed();
        if (worst < best &&
            !dialogs().yesNo("This speed increase will cause the group to split into two or more parts as the slower "
                             "ships will be unable to keep up. Do you wish to proceed with the increase?",
                             kSplitTitle))
            return false;
        // Every name is asked before anything is written.
        std::vector<std::pair<int32_t, std::string>> splits;
        for (int32_t n = 1; n < best; ++n)
            if (g.CheckForSetMaxSpeed(n)) splits.emplace_back(n, askName(true, n));
        for (const auto& [n, name] : splits) splitOff(m, g, name, n, true, n, 0, 0);
        g.Speed = best;
    }
    storeSpeed(g);
    return true;
}

bool UpdateGroupCourse(BattleMap& m, MapGroup& g, int32_t rot, int32_t newCourse) {
    const int32_t best = g.GetBestROT(), worst = g.GetWorstROT();
    if (rot > best) {
        dialogs().message(kNoTurnRate);
        return false;
    }
    if (rot > worst &&
        !dialogs().yesNo("This turn rate will cause the group to split into two or more parts as the slower-turning "
                         "ships will be unable to keep up. Do you wish to proceed with the turn rate change?",
                         kSplitTitle))
        return false;
    g.NewCourse = newCourse;
    std::vector<std::pair<int32_t, std::string>> splits;
    for (int32_t n = 1; n < rot; ++n)
        if (g.CheckForSpecifiedTurnRate(n)) splits.emplace_back(n, askName(false, n));
    for (const auto& [n, name] : splits) splitOff(m, g, name, n, false, g.Speed, g.NewCourse, n);
    g.SetTurnRate = rot;
    return true;
}

bool TransferShip(MapGroupCollection& side, int32_t sendID, int32_t receiveID, int32_t shipID) {
    if (sendID == receiveID) return false;
    MapGroup& sender = side.item(key(sendID));
    MapGroup& receiver = side.item(key(receiveID));
    const Ship& moving = sender.item(key(shipID));
    bool slow = false;
    if (receiver.Speed > moving.MaxSpeed) {
        if (!dialogs().yesNo("The maximum speed of " + moving.ShipName + " is " + std::to_string(moving.MaxSpeed) +
                             ". The speed of " + receiver.GroupName + " is " + std::to_string(receiver.Speed) +
                             ". \r\n\r\nDo you wish to reduce group speed to accomodate " + moving.ShipName +
                             "? A No answer will abort the transfer of this ship but others may be transferred if "
                             "their speed is sufficient"))
            return false;
        slow = true;
    }
    // Everything that can fail comes first; the groups change only once it has all worked.
    Ship copy;
    copy.ShipName = moving.ShipName, copy.ShipClassName = moving.ShipClassName;
    copy.MaxSpeed = moving.MaxSpeed, copy.RateOfTurn = moving.RateOfTurn;
    copy.DatagroupID = moving.DatagroupID, copy.ControlSheet = moving.ControlSheet;
    copy.GradeID = moving.GradeID, copy.LastFired = moving.LastFired;
    copy.Active = moving.Active, copy.Destroyed = moving.Destroyed;
    copy.ShipID = moving.ShipID, copy.RaceID = moving.RaceID, copy.FleetID = moving.FleetID;
    copy.ShipClassID = moving.ShipClassID, copy.RaceName = moving.RaceName;
    copy.ParentGroupID = receiveID;
    copy.CreateLoadout();
    copy.LoadCargoSC();
    copy.LoadComponents();
    copy.EngineStrength = moving.EngineStrength, copy.EngineType = moving.EngineType;
    copy.SensorCapability = moving.SensorCapability;
    if (receiver.contains(key(shipID)))
        throw VtError(457, kProgramSource, "The ship is already in " + receiver.GroupName);
    if (slow)
        db().execute("UPDATE MapGroup SET Speed = ? WHERE MapGroupID = ?",
                     {Variant(static_cast<long>(moving.MaxSpeed)), Variant(static_cast<long>(receiveID))});
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?",
                 {Variant(static_cast<long>(receiveID)), Variant(static_cast<long>(shipID))});
    if (slow) receiver.Speed = moving.MaxSpeed;
    receiver.add(std::move(copy), key(shipID));
    sender.remove(key(shipID));
    return true;
}

// ---- Clock ---------------------------------------------------------------------------------------

int32_t TacClock::increment(int32_t button) {
    const int32_t oldTurn = turn, oldImpulse = impulse;
    static constexpr int32_t steps[] = {0, 0, 10, 60, 480, 2880};
    if (button == 0) {
        if (impulse == 6) ++turn, impulse = 1;
        else ++impulse;
    } else if (button == 1) {
        if (impulse == 6) ++turn;
        impulse = 6;
    } else if (button >= 2 && button <= 5) {
        const int32_t n = steps[button];
        turn = turn - turn % n + n;
        impulse = 6;
    }
    return (turn - oldTurn) * 6 + (impulse - oldImpulse);
}

std::string TacClock::caption() const {
    if (impulse == 0) return "Tactical Map: Turn 1  No Impulses Completed:";
    const int64_t T = turn - 1, r = T % 120;
    int64_t days = T / 2880, hours = (T % 2880) / 120, minutes = r / 2, seconds = 5 * impulse + (r % 2 ? 30 : 0);
    minutes += seconds / 60, seconds %= 60;
    hours += minutes / 60, minutes %= 60;
    days += hours / 24, hours %= 24;
    const auto two = [](int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    const std::string time = two(days) + ":" + two(hours) + ":" + two(minutes) + ":" + two(seconds);
    const std::string t = "Tactical Map: Turn " + std::to_string(turn);
    if (impulse == 6) return t + "  All Impulses Completed   Time: " + time;
    return t + "  Impulses Completed: " + std::to_string(impulse) + "   Time: " + time;
}

// ---- Contact list --------------------------------------------------------------------------------

int32_t ReturnBestContact(const RaceContacts& contacts, int32_t groupID) {
    int32_t best = 0;
    for (const Contact& c : contacts) {
        if (c.DetectedGroupID != groupID) continue;
        if (c.ContactQuality == 4) return 4;
        best = std::max(best, c.ContactQuality);
    }
    return best;
}

std::vector<Line> ListContacts(BattleMap& m, int32_t listRaceID) {
    std::vector<Line> out;
    MapGroupCollection* own = m.side(listRaceID);
    if (!own) return out;
    trap("ListContacts", [&] {
        const RaceContacts& cur = own->CurrentContacts;
        std::vector<bool> displayed(cur.count(), false);
        std::size_t i = 0;
        for (const Contact& c : cur) {
            ++i;
            bool skip = false;
            std::size_t j = 0;
            for (const Contact& d : cur) {
                ++j;
                if (d.DetectedGroupID == c.DetectedGroupID &&
                    ((d.ContactQuality == c.ContactQuality && displayed[j - 1]) || d.ContactQuality > c.ContactQuality)) {
                    skip = true;
                    break;
                }
            }
            if (skip) continue;
            displayed[i - 1] = true;
            double gx = 0, gy = 0;
            if (MapGroupCollection* s = m.side(c.DetectedRaceID))
                if (MapGroup* g = s->find(key(c.DetectedGroupID))) gx = g->Xcor, gy = g->Ycor;
            std::string unit;
            switch (c.DetectingUnitType) {
            case 1: unit = GetBodyName(listRaceID, c.DetectingUnitID, false); break;
            case 2: unit = GetBodyName(listRaceID, c.DetectingUnitID, true); break;
            case 3: unit = "Asteroid Belt"; break;
            case 4: unit = "Star"; break;
            case 5: unit = "Warp Point"; break;
            case kItemDetector: unit = "SensorBuoy"; break;
            case kMovingDetector:
                if (MapGroup* g = own->find(key(c.DetectingUnitID))) unit = g->GroupName;
                break;
            default: break;
            }
            const int32_t old = ReturnBestContact(own->OldContacts, c.DetectedGroupID);
            std::string line = old == 0 ? "NEW CONTACT! " : old != c.ContactQuality ? "STATUS CHANGE " : "";
            line += GetSystemName(listRaceID, c.ContactSystemID) + ": ";
            const std::string bearing = GetBearingText(gx - c.SensorX, gy - c.SensorY, unit, false);
            long ships = 0;
            if (c.ContactQuality > 1)
                ships = db().scalar("SELECT COUNT(*) FROM Ship WHERE MapGroupID = ?",
                                    {Variant(static_cast<long>(c.DetectedGroupID))})
                            .toLongOr(0);
            const auto summary = [&](bool classes) {
                MapGroup bare;
                bare.LoadAllShips("RaceName", c.DetectedGroupID);
                return classes ? bare.SortClassData(true) : bare.SortEngineStrengths(true);
            };
            switch (c.ContactQuality) {
            case 1: line += "Unknown drive field contact detected " + bearing; break;
            case 2: line += std::to_string(ships) + " unknown drive field contacts detected " + bearing; break;
            case 3: line += std::to_string(ships) + " alien units detected " + bearing + " (" + summary(false) + ")"; break;
            case 4:
                line += std::to_string(ships) + " " + GetRaceTitle(c.DetectedRaceID) + " units detected " + bearing + " (" +
                        summary(true) + ")";
                break;
            default: break;
            }
            out.emplace_back(line, c.DetectedGroupID);
        }
        own->OldContacts.clear();
        for (const Contact& c : cur) own->OldContacts.Add(c);
    });
    return out;
}

// ---- Window lists and view memory -----------------------------------------------------------------

std::vector<SystemEntry> viewRaceSystems(const RaceAccess& access, int32_t raceID) {
    access.require(raceID);
    std::vector<SystemEntry> out;
    for (const auto& [s, r] : rows::join<row::System, row::RaceSysSurvey>(
             db(),
             "System JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = System.SystemID WHERE System.GameID = ? AND "
             "RaceSysSurvey.RaceID = ? ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT",
             {GameId(game().nGameID), RaceId(raceID)}))
        out.push_back({s.SystemID.value(), r.Name});
    return out;
}

std::vector<RaceEntry> battleRaces() {
    std::vector<RaceEntry> out;
    for (const row::Race& r :
         rows::select<row::Race>(db(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {GameId(game().nGameID)}))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

RaceAccess chooseMapRace(int32_t raceID) {
    if (!rows::find<row::Race>(db(), RaceId(raceID))) {
        dialogs().message(kNoRaceRecord);
        return {};
    }
    RaceAccess access = askRaceAccess(raceID);
    if (!access.covers(raceID)) dialogs().message(kNotAuthorisedMap);
    return access;
}

std::optional<StoredView> SetLastRacialView(int32_t raceID, int32_t systemID) {
    auto r = rows::first<row::RaceSysSurvey>(db(), "WHERE RaceID = ? AND SystemID = ?", {RaceId(raceID), SystemId(systemID)});
    if (!r) return std::nullopt;
    return StoredView{r->ZoomLevel > 0 ? r->ZoomLevel : 1, r->ViewXcor, r->ViewYcor};
}

void RecordLastRacialView(int32_t raceID, int32_t systemID, const StoredView& v) {
    db().execute("UPDATE RaceSysSurvey SET ZoomLevel = ?, ViewXcor = ?, ViewYcor = ? WHERE RaceID = ? AND SystemID = ?",
                 {Variant(v.zoom), Variant(static_cast<long>(v.x)), Variant(static_cast<long>(v.y)),
                  Variant(static_cast<long>(raceID)), Variant(static_cast<long>(systemID))});
}

std::string scaleText(double z) {
    if (z < 61) return "Scale = " + fixedAway(z, 2) + " LS";
    if (z < 3601) return "Scale = " + fixedAway(z / 60, 2) + " LM";
    return "Scale = " + fixedAway(z / 3600, 2) + " LH";
}

}  // namespace vt::tactical

namespace vt::tactical {

}  // namespace vt::tactical
