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

// A group of the map the viewing race may order: on the map, and held there under the race its
// rows are of (`owner`, the command's race).
CommandRefusal ownGroupRefusal(BattleMap* map, MapGroupId groupID, RaceId owner) {
    MapGroup* g = map ? map->group(groupID) : nullptr;
    if (!g || !owner) return std::string(kGroupGone);
    if (g->ParentRaceID != owner || !mayOrder(*map, *g)) return std::string(kNotOwnGroup);
    return std::nullopt;
}

}  // namespace

CommandRefusal OrderGroupSpeed::check(RaceId race) const {
    if (auto r = ownGroupRefusal(map, groupID, race)) return r;
    const std::string refusal = speedOrderQuestions(*map->group(groupID), speedType).refusal;
    if (!refusal.empty()) return refusal;
    return std::nullopt;
}

void OrderGroupSpeed::apply() { UpdateGroupSpeed(*map, *map->group(groupID), speedType, names); }

CommandRefusal OrderGroupCourse::check(RaceId race) const {
    if (auto r = ownGroupRefusal(map, groupID, race)) return r;
    const std::string refusal = courseOrderQuestions(*map->group(groupID), rateOfTurn).refusal;
    if (!refusal.empty()) return refusal;
    return std::nullopt;
}

void OrderGroupCourse::apply() { UpdateGroupCourse(*map, *map->group(groupID), rateOfTurn, newCourse, names); }

SaveSideGroups SaveSideGroups::of(const RaceAccess& access, MapGroupCollection* side) {
    // The command carries the access: run checks it on the rows below.
    SaveSideGroups c{access, side};
    if (!side) return c;
    c.sideRaceID = side->SideRaceID;
    for (const MapGroup& g : *side) {
        c.groupIDs.push_back(g.MapGroupID);
        c.fleetIDs.push_back(g.FleetID);
    }
    for (const auto& [id, known] : side->stored)
        if (!side->CheckForGroup(id)) c.leavingIDs.push_back(id);
    return c;
}

CommandRefusal SaveSideGroups::check() const {
    // The rows declared are the rows the save writes: the side as it is now.
    const SaveSideGroups now = of(access, side);
    if (!side || now.sideRaceID != sideRaceID || now.groupIDs != groupIDs || now.fleetIDs != fleetIDs || now.leavingIDs != leavingIDs)
        return std::string(kGroupGone);
    return std::nullopt;
}

void SaveSideGroups::apply() { side->SaveAllGroups(); }

CommandRefusal NewTaskGroup::check(RaceId race) const { return ownGroupRefusal(map, templateID, race); }

void NewTaskGroup::apply() {
    const MapGroup& tpl = *map->group(templateID);
    MapGroup g;
    g.GroupName = name;
    g.Course = tpl.Course, g.Speed = tpl.Speed, g.Xcor = tpl.Xcor, g.Ycor = tpl.Ycor;
    g.GroupSystemID = tpl.GroupSystemID, g.FleetID = tpl.FleetID;
    made = map->sideOfGroup(templateID)->AddNew(*map, std::move(g)).MapGroupID;
}

CommandRefusal TransferGroupShip::check(RaceId race) const {
    for (MapGroupId id : {fromID, toID})
        if (auto r = ownGroupRefusal(map, id, race)) return r;
    if (map->sideOfGroup(fromID) != map->sideOfGroup(toID)) return std::string(kNotOwnGroup);
    if (!shipID || !map->group(fromID)->CheckForShip(shipID)) return std::string(kShipGone);
    return std::nullopt;
}

void TransferGroupShip::apply() { TransferShip(*map->sideOfGroup(fromID), fromID, toID, shipID); }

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
