#include "tactical/battlemap.h"
#include "tactical/labellayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/MapGroup.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Ship.h"
#include "row/System.h"
#include "supply/controlsheet.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

}  // namespace

// ---- BattleMap -----------------------------------------------------------------------------------

void BattleMap::LoadAllRaces(const std::function<void(const std::string&)>& progress) {
    trap("LoadAllRaces", [&] {
        sides.clear();
        game = currentGameId();
        for (const row::Race& r : rows::select<row::Race>(db(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {game})) {
            if (progress) progress("Loading All Task Groups - " + r.RaceTitle);
            MapGroupCollection s;
            s.IconColour = rgb(r.Red, r.Green, r.Blue);
            s.SideName = r.RaceTitle;
            s.SideRaceID = r.RaceID;
            MapGroupCollection& added = sides.add(std::move(s), idKey(r.RaceID));
            added.LoadAllGroups(*this);
        }
    });
}

MapGroupCollection* BattleMap::side(RaceId raceID) { return sides.find(idKey(raceID)); }

MapGroupCollection* BattleMap::sideOfGroup(MapGroupId id) {
    for (MapGroupCollection& s : sides)
        if (s.CheckForGroup(id)) return &s;
    return nullptr;
}

MapGroup* BattleMap::group(MapGroupId id) {
    MapGroupCollection* s = sideOfGroup(id);
    return s ? &s->item(idKey(id)) : nullptr;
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
            // Both sides fight in the shown system: a group at the same coordinates of another
            // system is not there.
            if (g.GroupSystemID != m.systemID || !near(g, own ? 2200 : 15200)) continue;
            for (const Ship& ship : g) (own ? out.one : out.two).push_back(ship.ShipID);
        }
    }
    return out;
}

std::vector<SeenShip> seenShips(BattleMap& m, const std::vector<ShipId>& shipIDs) {
    const auto find = [&](ShipId id) -> std::optional<SeenShip> {
        for (const MapGroupCollection& side : m.sides)
            for (const MapGroup& g : side)
                for (const Ship& ship : g) {
                    if (ship.ShipID != id) continue;
                    SeenShip seen{id, g.MapGroupID, g.SensorStatus, g.Designation, {}, {}};
                    if (g.SensorStatus >= 3) {
                        // In the contact list's words: "Strength-2 military drive field".
                        std::string kind;
                        for (const char* k : {"military", "commercial", "tactical"})
                            if (ship.EngineType.size() == std::strlen(k) && std::equal(ship.EngineType.begin(), ship.EngineType.end(), k,
                                                                                       [](char x, char y) { return std::tolower(x) == y; }))
                                kind = std::string(" ") + k;
                        seen.driveField = "Strength-" + std::to_string(ship.EngineStrength) + kind + " drive field";
                    }
                    if (g.SensorStatus >= 4) seen.className = ship.ShipClassName;
                    return seen;
                }
        return std::nullopt;
    };
    std::vector<SeenShip> out;
    for (ShipId id : shipIDs)
        if (auto seen = find(id)) out.push_back(std::move(*seen));
    return out;
}

MapGroup* BattleMap::selected() {
    MapGroupCollection* s = sides.find(groupSide);
    return s ? s->find(idKey(groupID)) : nullptr;
}

ContactLists BattleMap::contactLists() {
    return [this](RaceId race) -> RaceContacts* {
        MapGroupCollection* s = side(race);
        return s ? &s->CurrentContacts : nullptr;
    };
}

std::vector<std::string> BattleMap::LoadSystemGroupShips(SystemId sys) {
    std::vector<std::string> messages;
    for (MapGroupCollection& s : sides) {
        std::vector<std::string> said;
        s.LoadSystemShips(sys, &said);
        s.SetAlliedStatus(viewRaceID);
        // The viewing race hears of its own groups only, and of each once while the map is open:
        // every reading starts again from the stored speed.
        if (s.SideRaceID != viewRaceID) continue;
        for (std::string& m : said)
            if (toldOnLoading.insert(m).second) messages.push_back(std::move(m));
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

void BattleMap::CheckAllSystemsSensorStatus(RaceId groupRace, SystemId sys, int32_t X, int32_t Y, MapGroupId gid) {
    for (MapGroupCollection& s : sides)
        if (s.SideRaceID != groupRace) s.CheckAllSysSenStatus(*this, X, Y, sys, gid, groupRace);
}

void BattleMap::SetAllGroupBestSensors() {
    for (MapGroupCollection& s : sides) s.SetBestGroupSensors();
}

std::vector<GroupEntry> BattleMap::DisplayAllSysGroups(SystemId sys) const {
    std::vector<GroupEntry> out;
    if (const MapGroupCollection* own = sides.find(idKey(viewRaceID)))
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

std::vector<MapGroupCollection*> BattleMap::sidesOf(const RaceAccess& access) {
    std::vector<MapGroupCollection*> out;
    for (MapGroupCollection& s : sides)
        if (access.covers(s.SideRaceID)) out.push_back(&s);
    return out;
}

void BattleMap::advance(int32_t impulses, const RaceAccess& access) {
    selectedHeading.reset();
    for (MapGroupCollection* s : sidesOf(access)) s->MoveShips(*this, impulses);
    newContact = false;
    UpdateSensorStatus();
}

bool BattleMap::DamageShip(ShipId shipID, const std::string& cs) {
    for (MapGroupCollection& s : sides)
        if (s.UpdateShipDamage(shipID, cs)) return true;
    return false;
}

bool BattleMap::DeleteShip(ShipId shipID) {
    for (MapGroupCollection& s : sides)
        if (s.DelShip(shipID)) return true;
    return false;
}

bool BattleMap::FollowShipChanges(const std::vector<ShipId>& shipIDs) {
    bool changed = false;
    for (const ShipId id : shipIDs) {
        bool held = false;
        for (const MapGroupCollection& s : sides)
            for (const MapGroup& g : s) held = held || g.CheckForShip(id);
        if (!held) continue;
        if (rows::find<row::Ship>(db(), id))
            changed = DamageShip(id, supply::GetCurrentControlFromShip(id)) || changed;
        else
            changed = DeleteShip(id) || changed;
    }
    return changed;
}

bool BattleMap::FollowGroupSystems(const std::vector<MapGroupId>& groupIDs) {
    bool changed = false;
    const std::set<MapGroupId> wanted(groupIDs.begin(), groupIDs.end());
    for (MapGroupCollection& s : sides)
        for (MapGroup& g : s) {
            if (!wanted.empty() && !wanted.count(g.MapGroupID)) continue;
            const auto row = rows::find<row::MapGroup>(db(), g.MapGroupID);
            if (!row || row->SystemID == g.GroupSystemID) continue;
            g.GroupSystemID = row->SystemID;
            // What the map last read of the row, so that its save writes no stale system back.
            if (auto known = s.stored.find(g.MapGroupID); known != s.stored.end()) known->second.SystemID = g.GroupSystemID;
            changed = true;
        }
    return changed;
}

void BattleMap::draw(MapPainter& surface, const MapView& v, const RangeDisplays& r, bool groupNames, bool courseSpeed) const {
    LabelLayout p(surface);
    // The scale first, then the groups' labels, the items' codes and the bodies' names: where
    // they crowd, a group's label keeps its place and a body's name moves aside.
    p.rank(3);
    bodies.DisplayBodyIcons(p, v);
    p.rank(2);
    items.DisplayIcons(p, v);
    p.rank(0);
    p.line(4200, 3000, 5200, 3000, rgb(255, 255, 255), 1);
    p.text(4200, 2700, scaleText(v.zoom), rgb(255, 255, 255));
    p.rank(1);
    // Groups at one point (new groups stand at the primary until moved) stack their labels there,
    // one line each: drawn over each other none could be read.
    std::map<std::pair<int32_t, int32_t>, int> labelsAt;
    for (const MapGroupCollection& s : sides)
        for (const MapGroup& g : s)
            if (g.GroupSystemID == systemID) {
                int& line = labelsAt[{v.sx(g.Xcor), v.sy(g.Ycor)}];
                if (g.DisplayIcon(p, v, r, s.IconColour, g.MapGroupID == groupID, groupNames, courseSpeed, line)) ++line;
            }
    p.finish();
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
    if (impulse == 0) return "Battle Map: Turn 1  No Impulses Completed:";
    const int64_t T = turn - 1, r = T % 120;
    int64_t days = T / 2880, hours = (T % 2880) / 120, minutes = r / 2, seconds = 5 * impulse + (r % 2 ? 30 : 0);
    minutes += seconds / 60, seconds %= 60;
    hours += minutes / 60, minutes %= 60;
    days += hours / 24, hours %= 24;
    const auto two = [](int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    const std::string time = two(days) + ":" + two(hours) + ":" + two(minutes) + ":" + two(seconds);
    const std::string t = "Battle Map: Turn " + std::to_string(turn);
    if (impulse == 6) return t + "  All Impulses Completed   Time: " + time;
    return t + "  Impulses Completed: " + std::to_string(impulse) + "   Time: " + time;
}

// ---- Window lists and view memory -----------------------------------------------------------------

std::vector<SystemEntry> viewRaceSystems(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    std::vector<SystemEntry> out;
    for (const auto& [s, r] : rows::join<row::System, row::RaceSysSurvey>(
             db(),
             "System JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = System.SystemID WHERE System.GameID = ? AND "
             "RaceSysSurvey.RaceID = ? ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT",
             {currentGameId(), raceID}))
        out.push_back({s.SystemID, r.Name});
    return out;
}

std::vector<RaceEntry> battleRaces() {
    std::vector<RaceEntry> out;
    for (const row::Race& r :
         rows::select<row::Race>(db(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {currentGameId()}))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

MapRaceChoice chooseMapRace(RaceId raceID, const AccessQuestion& ask) {
    MapRaceChoice out;
    if (!rows::find<row::Race>(db(), raceID)) {
        out.refusal = kNoRaceRecord;
        return out;
    }
    out.access = ask(raceID);
    if (!out.access.covers(raceID)) out.refusal = kNotAuthorisedMap;
    return out;
}

std::optional<StoredView> SetLastRacialView(RaceId raceID, SystemId systemID) {
    auto r = rows::first<row::RaceSysSurvey>(db(), "WHERE RaceID = ? AND SystemID = ?", {raceID, systemID});
    if (!r) return std::nullopt;
    return StoredView{r->ZoomLevel > 0 ? r->ZoomLevel : 1, r->ViewXcor, r->ViewYcor};
}

std::string scaleText(double z) {
    if (z < 61) return "Scale = " + fixedAway(z, 2) + " LS";
    if (z < 3601) return "Scale = " + fixedAway(z / 60, 2) + " LM";
    return "Scale = " + fixedAway(z / 3600, 2) + " LH";
}
}  // namespace vt::tactical
