// The battle map's writes as commands: orders that split groups, Save Positions, the task-group
// editor's New and moves, and the view kept for the next opening.
#include "tactical/battlemap.h"

#include "core/db/rows.h"
#include "core/shorthand.h"
#include "row/Fleet.h"
#include "row/MapGroup.h"
#include "row/RaceSysSurvey.h"
#include "row/Ship.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

RaceId raceOfFleetRow(FleetId fleetID) {
    const auto f = rows::find<row::Fleet>(db(), fleetID);
    return f ? f->RaceID : RaceId();
}

// The race a group of the map belongs to by its rows: its MapGroup row's fleet, or, for a group
// whose row is not made yet, the fleet the map gives it.
RaceId raceOfMapGroup(const MapGroup& g) {
    if (const RaceId r = raceOfGroup(g.MapGroupID)) return r;
    return raceOfFleetRow(g.FleetID);
}

// A group of the map the viewing race may order: on the map, its rows there and of the race the
// map holds it under.
CommandRefusal ownGroupRefusal(BattleMap* map, MapGroupId groupID) {
    MapGroup* g = map ? map->group(groupID) : nullptr;
    const RaceId owner = raceOfGroup(groupID);
    if (!g || !owner) return std::string(kGroupGone);
    if (g->ParentRaceID != owner || !mayOrder(*map, *g)) return std::string(kNotOwnGroup);
    return std::nullopt;
}

}  // namespace

RaceId raceOfGroup(MapGroupId groupID) {
    const auto g = rows::find<row::MapGroup>(db(), groupID);
    return g ? raceOfFleetRow(g->FleetID) : RaceId();
}

RaceId raceOfShip(ShipId shipID) {
    const auto s = rows::find<row::Ship>(db(), shipID);
    return s ? s->RaceID : RaceId();
}

CommandRefusal OrderGroupSpeed::check() const {
    if (auto r = ownGroupRefusal(map, groupID)) return r;
    const std::string refusal = speedOrderQuestions(*map->group(groupID), speedType).refusal;
    if (!refusal.empty()) return refusal;
    return std::nullopt;
}

void OrderGroupSpeed::apply() { UpdateGroupSpeed(*map, *map->group(groupID), speedType, names); }

CommandRefusal OrderGroupCourse::check() const {
    if (auto r = ownGroupRefusal(map, groupID)) return r;
    const std::string refusal = courseOrderQuestions(*map->group(groupID), rateOfTurn).refusal;
    if (!refusal.empty()) return refusal;
    return std::nullopt;
}

void OrderGroupCourse::apply() { UpdateGroupCourse(*map, *map->group(groupID), rateOfTurn, newCourse, names); }

RaceId SaveSideGroups::race() const {
    if (!side) return {};
    for (const MapGroup& g : *side)
        if (const RaceId r = raceOfMapGroup(g)) return r;
    for (const auto& [id, known] : side->stored)
        if (const RaceId r = raceOfGroup(id)) return r;
    return {};
}

CommandRefusal SaveSideGroups::check() const {
    if (!side) return std::string(kGroupGone);
    // Every row the save writes or deletes is of the one race the save is for.
    const RaceId owner = race();
    for (const MapGroup& g : *side) {
        const RaceId r = raceOfMapGroup(g);
        if (!r) return std::string(kGroupGone);
        if (r != owner || r != side->SideRaceID) return std::string(kNotAuthorisedMapSave);
    }
    for (const auto& [id, known] : side->stored) {
        if (side->CheckForGroup(id)) continue;
        const RaceId r = raceOfGroup(id);
        if (r && (r != owner || r != side->SideRaceID)) return std::string(kNotAuthorisedMapSave);
    }
    return std::nullopt;
}

void SaveSideGroups::apply() { side->SaveAllGroups(); }

CommandRefusal NewTaskGroup::check() const { return ownGroupRefusal(map, templateID); }

void NewTaskGroup::apply() {
    const MapGroup& tpl = *map->group(templateID);
    MapGroup g;
    g.GroupName = name;
    g.Course = tpl.Course, g.Speed = tpl.Speed, g.Xcor = tpl.Xcor, g.Ycor = tpl.Ycor;
    g.GroupSystemID = tpl.GroupSystemID, g.FleetID = tpl.FleetID;
    made = map->sideOfGroup(templateID)->AddNew(*map, std::move(g)).MapGroupID;
}

CommandRefusal TransferGroupShip::check() const {
    for (MapGroupId id : {fromID, toID})
        if (auto r = ownGroupRefusal(map, id)) return r;
    if (map->sideOfGroup(fromID) != map->sideOfGroup(toID)) return std::string(kNotOwnGroup);
    if (!map->group(fromID)->CheckForShip(shipID) || !raceOfShip(shipID)) return std::string(kShipGone);
    if (raceOfShip(shipID) != raceOfGroup(fromID) || raceOfGroup(toID) != raceOfGroup(fromID)) return std::string(kNotOwnGroup);
    return std::nullopt;
}

void TransferGroupShip::apply() { TransferShip(*map->sideOfGroup(fromID), fromID, toID, shipID); }

RaceId RecordLastRacialView::race() const {
    return rows::find<row::RaceSysSurvey>(db(), raceID, systemID) ? raceID : RaceId();
}

CommandRefusal RecordLastRacialView::check() const {
    if (!rows::find<row::RaceSysSurvey>(db(), raceID, systemID)) return std::string(kNoSurveyForView);
    return std::nullopt;
}

void RecordLastRacialView::apply() {
    auto r = rows::find<row::RaceSysSurvey>(db(), raceID, systemID);
    r->ZoomLevel = view.zoom;
    r->ViewXcor = view.x;
    r->ViewYcor = view.y;
    rows::update(db(), *r, &row::RaceSysSurvey::ZoomLevel, &row::RaceSysSurvey::ViewXcor, &row::RaceSysSurvey::ViewYcor);
}

}  // namespace vt::tactical
