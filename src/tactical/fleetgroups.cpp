#include "tactical/fleetgroups.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "fleets/fleetdata.h"
#include "row/CrewGrade.h"
#include "row/Fleet.h"
#include "row/MapGroup.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "supply/controlsheet.h"
#include "tactical/bodies.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

constexpr int32_t kFastestGroup = 20;

// The fleet's race must be covered; a fleet that is gone has nothing to guard.
void requireFleetsRace(const RaceAccess& access, FleetId fleetID) {
    if (const auto f = rows::find<row::Fleet>(db(), fleetID)) access.require(f->RaceID);
}

// The group when it is one of the fleet's.
std::optional<row::MapGroup> fleetGroup(FleetId fleetID, MapGroupId groupID) {
    auto g = rows::find<row::MapGroup>(db(), groupID);
    if (!g || g->FleetID != fleetID || fleetID.value() <= 0) return std::nullopt;
    return g;
}

std::vector<ShipLine> fgShipLines(const std::string& where, const Params& params, bool withGrade) {
    std::vector<ShipLine> out;
    auto grades = rules<row::CrewGrade>();
    for (const auto& [ship, cls] : rows::join<row::Ship, row::ShipClass>(
             db(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID " + where + " ORDER BY Ship.ShipID",
             params)) {
        const row::CrewGrade* grade = grades->find(ship.CrewGradeID);
        if (!grade) continue;
        std::string text = ship.ShipName + "  (" + cls.ClassName;
        text += withGrade ? " class) - " + grade->CrewGrade_ : std::string(" class) ");
        out.push_back({ship.ShipID, std::move(text)});
    }
    return out;
}

// The refusal of a name typed for a group of the fleet: empty, or one another group of the fleet has.
// The fleet, the group (none: not named) and the ships a command names: there and the fleet's.
CommandRefusal rowsRefusal(FleetId fleetID, MapGroupId groupID = MapGroupId(), const std::vector<ShipId>& ships = {}) {
    const auto fleet = rows::find<row::Fleet>(db(), fleetID);
    if (!fleet) return std::string(kGroupsFleetGone);
    if (groupID && !fleetGroup(fleetID, groupID)) return std::string(kNotTheFleetsGroup);
    for (ShipId id : ships) {
        const auto ship = rows::find<row::Ship>(db(), id);
        if (!ship || ship->FleetID != fleetID) return std::string(kNotTheFleetsShip);
    }
    return std::nullopt;
}

CommandRefusal nameRefusal(FleetId fleetID, MapGroupId exceptGroup, const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    if (name->empty()) return std::string(kEmptyMapGroupName);
    if (rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MapGroupName = ? AND MapGroupID <> ?",
                                   {fleetID, *name, exceptGroup}))
        return std::string(kDuplicateMapGroupName);
    return std::nullopt;
}

}  // namespace

FleetGroupList fleetMapGroups(const RaceAccess& access, FleetId fleetID) {
    requireFleetsRace(access, fleetID);
    FleetGroupList out;
    for (const row::MapGroup& g : rows::select<row::MapGroup>(db(), "WHERE FleetID = ? ORDER BY MapGroupID", {fleetID})) {
        if (g.MainGroup) {
            out.mainGroupID = g.MapGroupID;
            out.mainName = g.MapGroupName;
        } else {
            out.additional.push_back({g.MapGroupID, g.MapGroupName});
        }
    }
    return out;
}

std::vector<ShipLine> primaryGroupShips(const RaceAccess& access, FleetId fleetID, bool withGrade) {
    requireFleetsRace(access, fleetID);
    return fgShipLines("WHERE Ship.FleetID = ? AND EXISTS (SELECT 1 FROM MapGroup WHERE MapGroup.MapGroupID = Ship.MapGroupID "
                       "AND MapGroup.MainGroup <> 0)",
                       {fleetID}, withGrade);
}

std::vector<ShipLine> groupShips(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, bool withGrade) {
    requireFleetsRace(access, fleetID);
    return fgShipLines("WHERE Ship.FleetID = ? AND Ship.MapGroupID = ?", {fleetID, groupID}, withGrade);
}

std::optional<SystemId> mapGroupSystem(MapGroupId groupID) {
    const auto g = rows::find<row::MapGroup>(db(), groupID);
    if (!g) return std::nullopt;
    return g->SystemID;
}

int32_t GetCurrentGroupSpeed(MapGroupId groupID) {
    const auto g = rows::find<row::MapGroup>(db(), groupID);
    return g ? g->Speed : 0;
}

int32_t GetBestGroupSpeed(MapGroupId groupID) {
    std::vector<ShipId> ships;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE MapGroupID = ?", {groupID}))
        ships.push_back(s.ShipID);
    if (ships.empty()) return 0;
    int32_t best = kFastestGroup;
    for (const auto& [id, speed] : supply::shipSpeeds(ships)) best = std::min(best, speed);
    return best;
}


namespace {

// A group's system is its fleet's: one named elsewhere (a window shown before the fleet moved)
// is refused, so no group stands where none of its ships are.
CommandRefusal outsideFleetRefusal(FleetId fleetID, SystemId systemID) {
    const auto fleet = rows::find<row::Fleet>(db(), fleetID);
    if (fleet && fleet->SystemID != systemID) return std::string(kGroupInFleetSystem);
    return std::nullopt;
}

}  // namespace

NamedRows NewMapGroup::rows() const {
    NamedRows r = NamedRows().subject(fleetID);
    fleets::fleetPlace(r, fleetID, locationSystemID);
    return r;
}

CommandRefusal NewMapGroup::check() const {
    if (CommandRefusal r = rowsRefusal(fleetID)) return r;
    if (CommandRefusal r = outsideFleetRefusal(fleetID, locationSystemID)) return r;
    return nameRefusal(fleetID, MapGroupId(), name);
}

void NewMapGroup::apply() {
    if (!name || fleetID.value() <= 0 || !rows::find<row::Fleet>(db(), fleetID)) return;
    row::MapGroup g;
    g.FleetID = fleetID;
    g.SystemID = locationSystemID;
    g.MapGroupName = *name;
    rows::insert(db(), g);
    made = g.MapGroupID;
}

CommandRefusal RenameMapGroup::check() const {
    if (CommandRefusal r = rowsRefusal(fleetID, groupID)) return r;
    return nameRefusal(fleetID, groupID, name);
}

void RenameMapGroup::apply() {
    auto g = fleetGroup(fleetID, groupID);
    if (!name || !g || g->MainGroup) return;
    g->MapGroupName = *name;
    rows::update(db(), *g, &row::MapGroup::MapGroupName);
    renamed = true;
}

CommandRefusal NameMainGroup::check() const { return rowsRefusal(fleetID); }

void NameMainGroup::apply() {
    auto g = rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID", {fleetID});
    if (!g || fleetID.value() <= 0 || g->MapGroupName == name) return;
    g->MapGroupName = name;
    rows::update(db(), *g, &row::MapGroup::MapGroupName);
}

std::string deleteMapGroupQuestion(const std::string& name) { return "Are you sure you want to delete " + name; }

CommandRefusal DeleteMapGroup::check() const {
    if (CommandRefusal r = rowsRefusal(fleetID, groupID)) return r;
    const auto g = fleetGroup(fleetID, groupID);
    if (!g || g->MainGroup) return std::nullopt;
    if (!fleetMapGroups(access, fleetID).mainGroupID.real()) return std::string(kNoPrimaryGroup);
    return std::nullopt;
}

void DeleteMapGroup::apply() {
    const auto g = fleetGroup(fleetID, groupID);
    if (!g || g->MainGroup) return;
    const FleetGroupList groups = fleetMapGroups(access, fleetID);
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE MapGroupID = ?", {Variant(groups.mainGroupID), Variant(groupID)});
    removal::removeOrRaise(db(), "MapGroup", "SELECT ?", {Variant(groupID)}, "this map group");
    deleted = true;
}

MovePlan planMove(const RaceAccess& access, FleetId fleetID, MapGroupId receiving, const std::vector<ShipId>& shipIDs) {
    requireFleetsRace(access, fleetID);
    MovePlan out;
    if (!fleetGroup(fleetID, receiving)) return out;
    out.groupSpeed = GetCurrentGroupSpeed(receiving);
    for (ShipId id : shipIDs) {
        const auto ship = rows::find<row::Ship>(db(), id);
        if (!ship || ship->FleetID != fleetID || ship->MapGroupID == receiving) continue;
        out.candidates.push_back({ship->ShipID, ship->ShipName, supply::speedOf(ship->CurrentControl)});
    }
    return out;
}

std::optional<std::string> lowerSpeedQuestion(const MoveCandidate& c, int32_t speedSoFar, const std::string& groupName) {
    if (c.speed >= speedSoFar) return std::nullopt;
    return "The maximum speed of " + c.name + " is " + std::to_string(c.speed) + ". The current speed of " + groupName + " is " +
           std::to_string(speedSoFar) + ". \r\n\r\n" + "Do you wish to reduce group speed to accomodate " + c.name + "?" +
           " A No answer will abort the transfer of this ship but others may be transferred if their speed is sufficient";
}

CommandRefusal MoveShipsToGroup::check() const { return rowsRefusal(fleetID, receiving, ships); }

void MoveShipsToGroup::apply() {
    moved = 0;
    auto g = fleetGroup(fleetID, receiving);
    if (!g) return;
    // The group keeps to its slowest ship: each Yes lowered it to the ship that joins.
    int32_t speed = g->Speed;
    for (ShipId id : ships) {
        auto ship = rows::find<row::Ship>(db(), id);
        if (!ship || ship->FleetID != fleetID || ship->MapGroupID == receiving) continue;
        speed = std::min(speed, supply::speedOf(ship->CurrentControl));
        ship->MapGroupID = receiving;
        rows::update(db(), *ship, &row::Ship::MapGroupID);
        ++moved;
    }
    if (g->Speed != speed) {
        g->Speed = speed;
        rows::update(db(), *g, &row::MapGroup::Speed);
    }
}

bool hasDestination(int32_t x, int32_t y, int32_t destX, int32_t destY) {
    return (destX != 0 || destY != 0) && (destX != x || destY != y);
}

MapGroupStatus mapGroupStatus(const RaceAccess& access, MapGroupId groupID, RaceId raceID, SystemId bodiesSystemID) {
    access.require(raceID);
    MapGroupStatus out;
    const auto g = rows::find<row::MapGroup>(db(), groupID);
    if (!g) return out;
    requireFleetsRace(access, g->FleetID);
    out.fromPrimary = GetBearingText(g->Xcor, g->Ycor, GetSystemName(raceID, g->SystemID) + " primary", false);
    SystemBodies bodies;
    bodies.SetupSystem(bodiesSystemID, raceID);
    out.fromNearest = bodies.ReturnProximity(g->Xcor, g->Ycor, false);
    if (!hasDestination(g->Xcor, g->Ycor, g->DestX, g->DestY)) {
        out.destination = "None set";
        return out;
    }
    std::string eta;
    const double d = GetRange(g->Xcor, g->Ycor, g->DestX, g->DestY, g->Speed, eta);
    std::ostringstream course;
    course << g->Course;
    out.destination = bodies.ReturnProximity(g->DestX, g->DestY, true) + "\r\nCourse " + course.str() + "   Speed " +
                      std::to_string(g->Speed) + "   Distance " + ConvertDistance(d) + "   ETA " + eta;
    return out;
}

std::string clampRadianText(const std::string& text) {
    const auto v = readNumberBox(text, {"Radian", -1e12, 1e12, false});
    if (!v || *v < 1) return "1";
    if (*v > 12) return "12";
    return text;
}

std::string clampSetSpeedText(const std::string& text, int32_t maxSpeed) {
    const auto v = readNumberBox(text, {"Set speed", -1e12, 1e12, false});
    return v && *v > maxSpeed ? std::to_string(maxSpeed) : text;
}

NamedRows SaveMapGroupPlace::rows() const {
    NamedRows r = NamedRows().subject(fleetID).own(groupID);
    fleets::fleetPlace(r, fleetID, systemID);
    return r;
}

CommandRefusal SaveMapGroupPlace::check() const {
    if (CommandRefusal r = rowsRefusal(fleetID, groupID)) return r;
    if (position)
        if (CommandRefusal r = outsideFleetRefusal(fleetID, systemID)) return r;
    if (!position && (!speed || *speed == 0)) return std::string(kSpeedForDestination);
    return std::nullopt;
}

void SaveMapGroupPlace::apply() {
    saved = false;
    auto g = fleetGroup(fleetID, groupID);
    if (!g) return;
    double dx = 0, dy = 0;
    GetOffsetFromRadian(roundEven(distance * kHexUnits), roundEven(radian), dx, dy);
    const int32_t x = roundEven(bodyX + dx), y = roundEven(bodyY + dy);
    g->DestX = x;
    g->DestY = y;
    if (position) {
        g->SystemID = systemID;
        g->Xcor = x;
        g->Ycor = y;
        rows::update(db(), *g, &row::MapGroup::SystemID, &row::MapGroup::Xcor, &row::MapGroup::Ycor, &row::MapGroup::DestX,
                     &row::MapGroup::DestY);
    } else {
        g->Speed = static_cast<int32_t>(*speed);
        rows::update(db(), *g, &row::MapGroup::Speed, &row::MapGroup::DestX, &row::MapGroup::DestY);
    }
    saved = true;
}

CommandRefusal DeleteMapGroupPlot::check() const { return rowsRefusal(fleetID, groupID); }

void DeleteMapGroupPlot::apply() {
    auto g = fleetGroup(fleetID, groupID);
    if (!g) return;
    g->DestX = 0;
    g->DestY = 0;
    rows::update(db(), *g, &row::MapGroup::DestX, &row::MapGroup::DestY);
}

}  // namespace vt::tactical
