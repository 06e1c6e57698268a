#include "tactical/itemgroups.h"

#include <cmath>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/removal.h"
#include "core/shorthand.h"
#include "row/ItemGroup.h"
#include "row/SystemItem.h"
#include "tactical/bodies.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

// The name typed, or nullopt (after saying why) when it is cancelled, empty or already taken by
// another group of the race in the system.
std::optional<std::string> askGroupName(const std::string& prompt, const std::string& title, RaceId raceID,
                                        SystemId systemID, ItemGroupId exceptGroup) {
    const std::optional<std::string> name = dialogs().inputText(prompt, title);
    if (!name) return std::nullopt;
    if (name->empty()) {
        dialogs().message(kEmptyGroupName);
        return std::nullopt;
    }
    if (rows::first<row::ItemGroup>(db(), "WHERE RaceID = ? AND SystemID = ? AND ItemGroupName = ? AND ItemGroupID <> ?",
                                    {raceID, systemID, *name, exceptGroup})) {
        dialogs().message(kDuplicateGroupName);
        return std::nullopt;
    }
    return name;
}

}  // namespace

std::optional<int32_t> newItemGroup(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    const auto name = askGroupName(kNewGroupPrompt, kNewGroupTitle, raceID, systemID, ItemGroupId());
    if (!name) return std::nullopt;
    row::ItemGroup g;
    g.RaceID = raceID;
    g.SystemID = systemID;
    g.ItemGroupName = *name;
    rows::insert(db(), g);
    return g.ItemGroupID.value();
}

bool renameItemGroup(ItemGroupId groupID) {
    auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g) return false;
    const auto name = askGroupName(kRenamePrompt, "", g->RaceID, g->SystemID, groupID);
    if (!name) return false;
    g->ItemGroupName = *name;
    rows::update(db(), *g, &row::ItemGroup::ItemGroupName);
    return true;
}

void saveGroupPosition(ItemGroupId groupID, int32_t bodyX, int32_t bodyY, double radian, double distance,
                       const std::string& bodyName) {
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

bool saveItemTotal(RaceId raceID, SystemId systemID, int32_t expendID, const std::string& typeName, double number) {
    if (expendID <= 0) {
        dialogs().message(kSelectItemType);
        return false;
    }
    if (systemID.value() <= 0) {
        dialogs().message(kSelectSystem);
        return false;
    }
    if (number < 0 || number != std::floor(number)) {
        dialogs().message(kSelectNumber);
        return false;
    }
    auto row = rows::first<row::SystemItem>(db(), "WHERE SystemID = ? AND ExpendID = ? AND RaceID = ?",
                                            {systemID, ExpendId(expendID), raceID});
    const int32_t n = static_cast<int32_t>(number);
    if (!row) {
        if (n <= 0) {
            dialogs().message(kSelectNumber);
            return false;
        }
        row::SystemItem r;
        r.SystemID = systemID;
        r.ExpendID = ExpendId(expendID);
        r.RaceID = raceID;
        r.NumExpend = n;
        rows::insert(db(), r);
        return true;
    }
    if (n != 0) {
        row->NumExpend = n;
        rows::update(db(), *row, &row::SystemItem::NumExpend);
        return true;
    }
    if (!dialogs().yesNo("Are you sure you want to delete all " + typeName + "s")) return false;
    removal::removeOrRaise(db(), "SystemItem", "SELECT ?", {Variant(static_cast<long>(row->SystemItemID.value()))},
                           "this item total");
    return true;
}

namespace {

const NumberField kItemNumber{"Number", 0, 1e9, true};
const NumberField kClockPosition{"Clock position", 0, 12, true};
const NumberField kQuarterLS{"Distance", 0, 1e7, false};

std::optional<double> readBox(const std::string& text, const NumberField& f) {
    std::string why;
    const auto v = readNumberBox(text, f, &why);
    if (!v) dialogs().message(why);
    return v;
}

}  // namespace

bool saveTypedItemTotal(const RaceAccess& access, RaceId raceID, SystemId systemID, int32_t expendID, const std::string& typeName,
                        const std::string& number) {
    access.require(raceID);
    if (expendID <= 0) {
        dialogs().message(kSelectItemType);
        return false;
    }
    if (systemID.value() <= 0) {
        dialogs().message(kSelectSystem);
        return false;
    }
    const auto n = readBox(number, kItemNumber);
    return n && saveItemTotal(raceID, systemID, expendID, typeName, *n);
}

bool saveTypedGroupPosition(ItemGroupId groupID, int32_t bodyX, int32_t bodyY, const std::string& radian,
                            const std::string& distance, const std::string& bodyName) {
    const auto d = readBox(distance, kQuarterLS);
    if (!d) return false;
    const auto r = readBox(radian, kClockPosition);
    if (!r) return false;
    saveGroupPosition(groupID, bodyX, bodyY, *r, *d, bodyName);
    return true;
}

}  // namespace vt::tactical
