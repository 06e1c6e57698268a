// One race's side of the battle map: its groups read and saved, moved impulse by impulse, and
// the sensor pass that rates what the viewing race sees of them.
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
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/Fleet.h"
#include "row/MapGroup.h"
#include "row/Ship.h"
#include "row/ShipComponent.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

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

using Stored = MapGroupCollection::StoredRow;
Stored storedOf(const MapGroup& g) {
    return {g.GroupSystemID, g.FleetID, g.Course, g.Speed, g.NewCourse, g.Xcor, g.Ycor, g.DestX, g.DestY, g.GroupName,
            g.MainGroup};
}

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

}  // namespace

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

// ---- MapGroupCollection --------------------------------------------------------------------------

void MapGroupCollection::LoadAllGroups(BattleMap& m) {
    trap("LoadAllGroups", [&] {
                stored.clear();
        for (const auto& [r, f] : rows::join<row::MapGroup, row::Fleet>(
                 db(), "MapGroup JOIN Fleet ON Fleet.FleetID = MapGroup.FleetID WHERE Fleet.RaceID = ?",
                 {SideRaceID})) {
            MapGroup g;
            g.MapGroupID = r.MapGroupID;
            g.GroupName = r.MapGroupName;
            g.Course = roundEven(r.Course);
            g.Speed = r.Speed;
            g.Xcor = r.Xcor, g.Ycor = r.Ycor;
            g.NewCourse = r.NewCourse;
            g.GroupSystemID = r.SystemID;
            g.MainGroup = r.MainGroup;
            g.FleetID = r.FleetID;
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
    const std::string k = idKey(g.MapGroupID);
    return add(std::move(g), k);
}

MapGroup& MapGroupCollection::AddNew(BattleMap& m, MapGroup g) {
    row::MapGroup r;
    r.FleetID = g.FleetID;
    r.SystemID = g.GroupSystemID;
    r.MapGroupName = g.GroupName;
    rows::insert(db(), r);
    g.MapGroupID = r.MapGroupID;
    m.lastMapGroupID = g.MapGroupID;
    // The new row holds only these; the next save writes the rest.
    MapGroup bare;
    bare.GroupSystemID = g.GroupSystemID, bare.FleetID = g.FleetID, bare.GroupName = g.GroupName;
    stored[g.MapGroupID] = storedOf(bare);
    return Add(m, std::move(g));
}

void MapGroupCollection::SaveAllGroups() {
    trap("SaveAllGroups", [&] {
                // Rows this window knew whose groups have left the side go; rows other windows made
        // meanwhile are not the window's to delete.
        for (auto it = stored.begin(); it != stored.end();) {
            if (contains(idKey(it->first))) {
                ++it;
                continue;
            }
            removal::removeOrRaise(db(), "MapGroup", "SELECT ?", {it->first}, "this task group");
            it = stored.erase(it);
        }
        for (MapGroup& g : *this) {
            const Stored now = storedOf(g);
            auto known = stored.find(g.MapGroupID);
            auto row = rows::find<row::MapGroup>(db(), g.MapGroupID);
            if (row && known != stored.end() && known->second == now) continue;  // unchanged
            row::MapGroup r = row ? *row : row::MapGroup{};
            // The map never moves a group to another system: the system and fleet a row gained
            // elsewhere while the map was open (its fleet's move) are kept.
            const bool placedHere = !row || known == stored.end();
            if (placedHere || known->second.SystemID != g.GroupSystemID) r.SystemID = g.GroupSystemID;
            if (placedHere || known->second.FleetID != g.FleetID) r.FleetID = g.FleetID;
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

void MapGroupCollection::LoadSystemShips(SystemId systemID, std::vector<std::string>* messages) {
    for (MapGroup& g : *this)
        if (g.GroupSystemID == systemID) {
            // A group slowed by an earlier reading keeps its note for a viewer who has not heard it.
            if (const std::string msg = g.LoadAllShips(SideName); !msg.empty()) g.LoadingNote = msg;
            if (!g.LoadingNote.empty() && messages) messages->push_back(g.LoadingNote);
        }
}

bool MapGroupCollection::CheckForGroup(MapGroupId groupID) const { return contains(idKey(groupID)); }

int32_t MapGroupCollection::CheckNearestGroup(const MapView& v, double x, double y, MapGroupId& groupID) const {
    int32_t best = 10000000;
    for (const MapGroup& g : *this) {
        const double dx = std::fabs(v.sx(g.Xcor) - x) / 1000, dy = std::fabs(v.sy(g.Ycor) - y) / 1000;
        const int32_t d = roundEven(std::sqrt(dx * dx + dy * dy) * 1000);
        if (d < best) best = d, groupID = g.MapGroupID;
    }
    return best;
}

bool MapGroupCollection::FindShipCoordinates(ShipId shipID, double& X, double& Y) const {
    X = 0, Y = 0;
    for (const MapGroup& g : *this)
        if (g.CheckForShip(shipID)) {
            X = g.Xcor, Y = g.Ycor;
            return true;
        }
    return false;
}

void MapGroupCollection::PopulateDataGroupMembers(DatagroupId dg, std::vector<Line>& out, ShipId exShipID, int32_t X,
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

void MapGroupCollection::CheckAllSysSenStatus(BattleMap& m, int32_t X, int32_t Y, SystemId systemID, MapGroupId groupID,
                                              RaceId groupRace) {
    for (const MapGroup& g : *this) {
        if (g.GroupSystemID != systemID) continue;
        const int32_t q = groupQuality(g.GetBestSensorType(), GetDistanceFromLong(X, Y, g.Xcor, g.Ycor));
        if (q <= 0) continue;
        if (MapGroupCollection* s = m.side(g.ParentRaceID))
            s->CurrentContacts.Add({systemID, kMovingDetector, {}, {}, g.MapGroupID, groupID, groupRace, q, double(g.Xcor),
                                    double(g.Ycor)});
    }
}

void MapGroupCollection::UpdateSenStatus(BattleMap& m) {
    for (MapGroup& g : *this) {
        if (g.GroupSystemID == m.systemID) {
            const int32_t before = g.SensorStatus;
            rateGroup(m, *this, g, SideRaceID == m.viewRaceID);
            if (g.SensorStatus != before) m.newContact = true;
        } else if (m.allSensors) {
            g.SensorStatus = 0;
            if (m.universe) {
                if (SystemBodies* s = m.universe->find(idKey(g.GroupSystemID)); s && s->Populated)
                    s->GiveSystemSensorStatus(g.MapGroupID, g.ParentRaceID, g.Xcor, g.Ycor, m.contactLists());
            }
            m.CheckAllSystemsSensorStatus(g.ParentRaceID, g.GroupSystemID, g.Xcor, g.Ycor, g.MapGroupID);
        }
    }
}

void MapGroupCollection::SetAlliedStatus(RaceId viewRace) {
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
                     {g.MapGroupID})) {
                if (c.TechSystemID.value() == 51) {
                    g.BestSensorNoShips = 2;
                    break;
                }
                g.BestSensorNoShips = 1;
            }
        });
}

bool MapGroupCollection::DelShip(ShipId shipID) {
    for (MapGroup& g : *this)
        if (g.RemoveShip(shipID)) {
            if (g.empty()) remove(idKey(g.MapGroupID));
            return true;
        }
    return false;
}

bool MapGroupCollection::UpdateShipDamage(ShipId shipID, const std::string& cs) {
    for (MapGroup& g : *this)
        if (g.UpdateComponents(shipID, cs)) return true;
    return false;
}
}  // namespace vt::tactical
