#include "tactical/itemgroups.h"

#include <cmath>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/removal.h"
#include "core/shorthand.h"
#include "row/ItemGroup.h"
#include "row/RaceSysSurvey.h"
#include "row/SystemItem.h"
#include "tactical/bodies.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

// The refusal of a name for a group of the race in the system: empty, or another group's.
CommandRefusal nameRefusal(const std::optional<std::string>& name, RaceId raceID, SystemId systemID, ItemGroupId exceptGroup) {
    if (!name) return std::nullopt;
    if (name->empty()) return std::string(kEmptyGroupName);
    if (rows::first<row::ItemGroup>(db(), "WHERE RaceID = ? AND SystemID = ? AND ItemGroupName = ? AND ItemGroupID <> ?",
                                    {raceID, systemID, *name, exceptGroup}))
        return std::string(kDuplicateGroupName);
    return std::nullopt;
}

std::optional<row::SystemItem> heldTotal(const SaveItemTotal& c) {
    return rows::first<row::SystemItem>(db(), "WHERE SystemID = ? AND ExpendID = ? AND RaceID = ?", {c.systemID, c.expendID, c.raceID});
}

}  // namespace


CommandRefusal NewItemGroup::check() const {
    // A group lies in a system the race knows: the window may still hold another race's system.
    if (!rows::find<row::RaceSysSurvey>(db(), raceID, systemID)) return std::string(kSelectSystem);
    return nameRefusal(name, raceID, systemID, ItemGroupId());
}

void NewItemGroup::apply() {
    if (!name) return;
    row::ItemGroup g;
    g.RaceID = raceID;
    g.SystemID = systemID;
    g.ItemGroupName = *name;
    rows::insert(db(), g);
    made = g.ItemGroupID;
}

CommandRefusal RenameItemGroup::check() const {
    const auto g = rows::get<row::ItemGroup>(db(), groupID);
    return nameRefusal(name, g.RaceID, g.SystemID, groupID);
}

void RenameItemGroup::apply() {
    auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g || !name) return;
    g->ItemGroupName = *name;
    rows::update(db(), *g, &row::ItemGroup::ItemGroupName);
    renamed = true;
}

void SaveGroupPosition::apply() {
    auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g) return;
    double dx = 0, dy = 0;
    GetOffsetFromRadian(roundEven(distance * 250), roundEven(radian), dx, dy);
    g->Xcor = bodyX + dx;
    g->Ycor = bodyY + dy;
    g->BodyName = bodyName;
    rows::update(db(), *g, &row::ItemGroup::Xcor, &row::ItemGroup::Ycor, &row::ItemGroup::BodyName);
}

GroupStatus groupStatus(const RaceAccess& access, ItemGroupId groupID, RaceId raceID) {
    GroupStatus s;
    auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g) return s;
    access.require(g->RaceID);
    s.fromPrimary = GetBearingText(g->Xcor, g->Ycor, GetSystemName(raceID, g->SystemID) + " primary", false);
    SystemBodies bodies;
    bodies.SetupSystem(g->SystemID, raceID);
    s.fromNearest = bodies.ReturnProximity(g->Xcor, g->Ycor, false);
    return s;
}

CommandRefusal SaveItemTotal::check() const {
    if (expendID.value() <= 0) return std::string(kSelectItemType);
    if (systemID.value() <= 0) return std::string(kSelectSystem);
    // The race's items lie in a system it knows; a gone race knows none.
    if (!rows::find<row::RaceSysSurvey>(db(), raceID, systemID)) return std::string(kSelectSystem);
    if (number == 0 && !heldTotal(*this)) return std::string(kSelectNumber);
    return std::nullopt;
}

std::optional<std::string> SaveItemTotal::question() const {
    if (number != 0 || !heldTotal(*this)) return std::nullopt;
    return "Are you sure you want to delete all " + typeName + "s";
}

void SaveItemTotal::apply() {
    const int32_t n = number;
    auto row = heldTotal(*this);
    if (!row) {
        row::SystemItem r;
        r.SystemID = systemID;
        r.ExpendID = expendID;
        r.RaceID = raceID;
        r.NumExpend = n;
        rows::insert(db(), r);
        return;
    }
    if (n != 0) {
        row->NumExpend = n;
        rows::update(db(), *row, &row::SystemItem::NumExpend);
        return;
    }
    removal::removeOrRaise(db(), "SystemItem", "SELECT ?", {Variant(static_cast<long>(row->SystemItemID.value()))}, "this item total");
}

}  // namespace vt::tactical
