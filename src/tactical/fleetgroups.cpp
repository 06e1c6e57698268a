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

const NumberField kGroupRadian{"Radian", 1, 12, false};
const NumberField kGroupDistance{"Distance", 0, 1e6, false};
const NumberField kGroupSpeed{"Set speed", 0, 1e4, true};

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
        out.push_back({ship.ShipID.value(), std::move(text)});
    }
    return out;
}

// The name typed for a group of the fleet, or nullopt after Cancel, an empty name or one another
// group of the fleet has.
std::optional<std::string> fgAskName(FleetId fleetID, MapGroupId exceptGroup, const char* prompt) {
    const auto name = dialogs().inputText(prompt, kMapGroupNameTitle);
    if (!name) return std::nullopt;
    if (name->empty()) {
        dialogs().message(kEmptyMapGroupName);
        return std::nullopt;
    }
    if (rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MapGroupName = ? AND MapGroupID <> ?",
                                   {fleetID, *name, exceptGroup})) {
        dialogs().message(kDuplicateMapGroupName);
        return std::nullopt;
    }
    return name;
}

std::optional<double> fgRead(const std::string& text, const NumberField& f) {
    std::string why;
    const auto v = readNumberBox(text, f, &why);
    if (!v) dialogs().message(why);
    return v;
}

}  // namespace

FleetGroupList fleetMapGroups(const RaceAccess& access, FleetId fleetID) {
    requireFleetsRace(access, fleetID);
    FleetGroupList out;
    for (const row::MapGroup& g : rows::select<row::MapGroup>(db(), "WHERE FleetID = ? ORDER BY MapGroupID", {fleetID})) {
        if (g.MainGroup) {
            out.mainGroupID = g.MapGroupID.value();
            out.mainName = g.MapGroupName;
        } else {
            out.additional.push_back({g.MapGroupID.value(), g.MapGroupName});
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

int32_t mapGroupSystem(MapGroupId groupID) {
    const auto g = rows::find<row::MapGroup>(db(), groupID);
    return g ? g->SystemID.value() : -1;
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

int32_t newMapGroup(const RaceAccess& access, FleetId fleetID, SystemId locationSystemID) {
    requireFleetsRace(access, fleetID);
    if (fleetID.value() <= 0) return 0;
    const auto name = fgAskName(fleetID, MapGroupId(), kNewMapGroupPrompt);
    if (!name) return 0;
    row::MapGroup g;
    g.FleetID = fleetID;
    g.SystemID = locationSystemID;
    g.MapGroupName = *name;
    rows::insert(db(), g);
    return g.MapGroupID.value();
}

std::string renameMapGroup(const RaceAccess& access, FleetId fleetID, MapGroupId groupID) {
    requireFleetsRace(access, fleetID);
    auto g = fleetGroup(fleetID, groupID);
    if (!g || g->MainGroup) return "";
    const auto name = fgAskName(fleetID, groupID, kRenameMapGroupPrompt);
    if (!name) return "";
    g->MapGroupName = *name;
    rows::update(db(), *g, &row::MapGroup::MapGroupName);
    return *name;
}

void nameMainGroup(const RaceAccess& access, FleetId fleetID, const std::string& name) {
    requireFleetsRace(access, fleetID);
    auto g = rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID", {fleetID});
    if (!g || fleetID.value() <= 0 || g->MapGroupName == name) return;
    g->MapGroupName = name;
    rows::update(db(), *g, &row::MapGroup::MapGroupName);
}

bool deleteMapGroup(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, const std::string& name) {
    requireFleetsRace(access, fleetID);
    const auto g = fleetGroup(fleetID, groupID);
    if (!g || g->MainGroup) return false;
    const FleetGroupList groups = fleetMapGroups(access, fleetID);
    if (groups.mainGroupID <= 0) {
        dialogs().message(kNoPrimaryGroup);
        return false;
    }
    if (!dialogs().yesNo("Are you sure you want to delete " + name, kDeleteGroupTitle)) return false;
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE MapGroupID = ?",
                 {Variant(static_cast<long>(groups.mainGroupID)), Variant(groupID)});
    removal::removeOrRaise(db(), "MapGroup", "SELECT ?", {Variant(groupID)}, "this map group");
    return true;
}

int32_t moveShipsToGroup(const RaceAccess& access, FleetId fleetID, MapGroupId receiving, const std::string& name, const std::vector<int32_t>& shipIDs) {
    requireFleetsRace(access, fleetID);
    if (!fleetGroup(fleetID, receiving)) return 0;
    int32_t s = GetCurrentGroupSpeed(receiving);
    const int32_t before = s;
    std::vector<ShipId> moving;
    for (int32_t id : shipIDs) {
        const auto ship = rows::find<row::Ship>(db(), ShipId(id));
        if (!ship || ship->FleetID != fleetID || ship->MapGroupID == receiving) continue;
        const int32_t v = supply::speedOf(ship->CurrentControl);
        if (v < s) {
            const std::string question = "The maximum speed of " + ship->ShipName + " is " + std::to_string(v) +
                                         ". The current speed of " + name + " is " + std::to_string(s) + ". \r\n\r\n" +
                                         "Do you wish to reduce group speed to accomodate " + ship->ShipName + "?" +
                                         " A No answer will abort the transfer of this ship but others may be "
                                         "transferred if their speed is sufficient";
            if (!dialogs().yesNo(question)) continue;
            s = v;
        }
        moving.push_back(ship->ShipID);
    }
    // Every answer is in: write the move as one.
    if (s != before) {
        auto g = rows::get<row::MapGroup>(db(), receiving);
        g.Speed = s;
        rows::update(db(), g, &row::MapGroup::Speed);
    }
    for (ShipId id : moving) {
        auto ship = rows::get<row::Ship>(db(), id);
        ship.MapGroupID = receiving;
        rows::update(db(), ship, &row::Ship::MapGroupID);
    }
    return static_cast<int32_t>(moving.size());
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

bool saveMapGroupPlace(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, bool position, SystemId systemID, int32_t bodyX, int32_t bodyY,
                       const std::string& radian, const std::string& distance, const std::string& speed) {
    requireFleetsRace(access, fleetID);
    auto g = fleetGroup(fleetID, groupID);
    if (!g) return false;
    std::optional<double> setSpeed;
    if (!position) {
        setSpeed = readNumberBox(speed, kGroupSpeed);
        if (!setSpeed || *setSpeed <= 0) {
            dialogs().message(kSpeedForDestination);
            return false;
        }
    }
    const auto r = fgRead(radian, kGroupRadian);
    if (!r) return false;
    const auto d = fgRead(distance, kGroupDistance);
    if (!d) return false;
    double dx = 0, dy = 0;
    GetOffsetFromRadian(roundEven(*d * kHexUnits), roundEven(*r), dx, dy);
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
        g->Speed = static_cast<int32_t>(*setSpeed);
        rows::update(db(), *g, &row::MapGroup::Speed, &row::MapGroup::DestX, &row::MapGroup::DestY);
    }
    return true;
}

void deleteMapGroupPlot(const RaceAccess& access, FleetId fleetID, MapGroupId groupID) {
    requireFleetsRace(access, fleetID);
    auto g = fleetGroup(fleetID, groupID);
    if (!g) return;
    g->DestX = 0;
    g->DestY = 0;
    rows::update(db(), *g, &row::MapGroup::DestX, &row::MapGroup::DestY);
}

}  // namespace vt::tactical
