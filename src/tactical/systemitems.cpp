#include "tactical/systemitems.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/shorthand.h"
#include "core/listedraces.h"
#include "row/Expendables.h"
#include "row/GroupItems.h"
#include "row/ItemGroup.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/RaceTech.h"
#include "row/SensorNetType.h"
#include "row/SystemItem.h"
#include "row/TechSystem.h"
#include "tactical/itemgroups.h"
#include "tactical/battlemap.h"
#include "tactical/bodies.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

// Expendable types never kept as system totals: craft carried in hangar bays, and type 6.
constexpr int32_t kHangarCraftType = 2, kUnlistedType6 = 6;

// The name shown for an expendable: its tech system's; empty when either is missing.
const row::TechSystem* techOf(ExpendId expendID) {
    const row::Expendables* e = rules<row::Expendables>()->find(expendID);
    return e ? rules<row::TechSystem>()->find(e->TechSystemID) : nullptr;
}

std::vector<row::SystemItem> itemsIn(RaceId raceID, SystemId systemID) {
    return rows::select<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemItemID",
                                         {raceID, systemID});
}

// The unassigned count of each item type the race holds in the system.
std::vector<SICount> unassigned(RaceId raceID, SystemId systemID) {
    int32_t netNumber = 0, netType = 0;
    if (auto s = rows::first<row::RaceSysSurvey>(db(), "WHERE SystemID = ? AND RaceID = ?",
                                                 {systemID, raceID}))
        if (const row::SensorNetType* net = rules<row::SensorNetType>()->find(SensorNetId(s->SensorNet))) {
            netNumber = net->Number;
            netType = net->Type;
        }
    std::map<int32_t, int64_t> grouped;
    for (const row::GroupItems& gi : rows::select<row::GroupItems>(
             db(), "WHERE ItemGroupID IN (SELECT ItemGroupID FROM ItemGroup WHERE SystemID = ? AND RaceID = ?)",
             {systemID, raceID}))
        grouped[gi.ExpendID.value()] += gi.Amount;
    std::vector<SICount> out;
    for (const row::SystemItem& item : itemsIn(raceID, systemID)) {
        const row::TechSystem* t = techOf(item.ExpendID);
        if (!t) continue;
        int64_t n = item.NumExpend;
        if (auto g = grouped.find(item.ExpendID.value()); g != grouped.end()) n -= g->second;
        if (netType > 0 && item.ExpendID.value() == netType) n -= netNumber;
        out.push_back({item.ExpendID, t->Name, static_cast<int32_t>(n)});
    }
    return out;
}

// The group's race must be covered; a missing group asks nothing.
void requireGroup(const RaceAccess& access, ItemGroupId groupID) {
    if (auto g = rows::find<row::ItemGroup>(db(), groupID)) access.require(g->RaceID, kNotAuthorisedItems);
}

}  // namespace

std::vector<SIEntry> siRaces() {
    std::vector<SIEntry> out;
    for (const row::Race& r : listedRaces(RaceOrder::ByTitle))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

SIRaceChoice siRaceAccess(RaceId raceID, const AccessQuestion& ask) {
    SIRaceChoice out;
    if (!rows::find<row::Race>(db(), raceID)) {
        out.refusal = kNoRaceRecord;
        return out;
    }
    out.known = true;
    out.access = ask(raceID);
    if (!out.access.covers(raceID)) out.refusal = kNotAuthorisedItems;
    return out;
}

std::vector<SIEntry> siSystems(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kNotAuthorisedItems);
    std::vector<SIEntry> out;
    for (const row::RaceSysSurvey& s : rows::select<row::RaceSysSurvey>(
             db(), "WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM System WHERE GameID = ?) ORDER BY Name COLLATE NATURALSORT",
             {raceID, currentGameId()}))
        out.push_back({s.SystemID.value(), s.Name});
    return out;
}

std::vector<SIEntry> siItemTypes(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kNotAuthorisedItems);
    auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return {};
    std::set<int32_t> known;
    for (const row::RaceTech& r : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID}))
        known.insert(r.TechID);
    std::vector<std::pair<const row::TechSystem*, SIEntry>> found;
    for (const row::Expendables& e : rules<row::Expendables>()->rows()) {
        if (e.Type == kHangarCraftType || e.Type == kUnlistedType6 || !known.count(e.TechSystemID.value())) continue;
        const row::TechSystem* t = rules<row::TechSystem>()->find(e.TechSystemID);
        if (!t) continue;
        if (t->NoteID == NoteKind::TechLevelLimited && t->TechLevel > race->TechLevel) continue;
        found.push_back({t, {e.ExpendID.value(), t->Name}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.first->TechLevel != y.first->TechLevel) return x.first->TechLevel < y.first->TechLevel;
        return x.second.text < y.second.text;
    });
    std::vector<SIEntry> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::vector<SICount> siTotals(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID, kNotAuthorisedItems);
    std::vector<SICount> out;
    for (const row::SystemItem& item : itemsIn(raceID, systemID))
        if (const row::TechSystem* t = techOf(item.ExpendID)) out.push_back({item.ExpendID, t->Name, item.NumExpend});
    return out;
}

std::vector<SICount> siUnassigned(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID, kNotAuthorisedItems);
    std::vector<SICount> out = unassigned(raceID, systemID);
    out.erase(std::remove_if(out.begin(), out.end(), [](const SICount& c) { return c.count == 0; }), out.end());
    return out;
}

std::vector<SIEntry> siItemGroups(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID, kNotAuthorisedItems);
    std::vector<SIEntry> out;
    for (const row::ItemGroup& g : rows::select<row::ItemGroup>(db(), "WHERE SystemID = ? AND RaceID = ? ORDER BY ItemGroupID",
                                                               {systemID, raceID}))
        out.push_back({g.ItemGroupID.value(), g.ItemGroupName});
    return out;
}

std::vector<SICount> siGroupContents(const RaceAccess& access, ItemGroupId groupID) {
    requireGroup(access, groupID);
    std::vector<SICount> out;
    for (const row::GroupItems& gi :
         rows::select<row::GroupItems>(db(), "WHERE ItemGroupID = ? ORDER BY ExpendID", {groupID}))
        if (const row::TechSystem* t = techOf(gi.ExpendID)) out.push_back({gi.ExpendID, t->Name, gi.Amount});
    return out;
}

std::string siLine(const SICount& c) { return std::to_string(c.count) + "x " + c.Name; }

std::vector<SIBody> siBodies(SystemId systemID, RaceId raceID) {
    SystemBodies bodies;
    bodies.SetupSystem(systemID, raceID);
    std::vector<SIBody> out;
    for (const SystemBody& b : bodies) out.push_back({b.BodyName, b.Xcor, b.Ycor});
    return out;
}

int32_t siMoveCount(int32_t step, int32_t available) { return std::max(0, std::min(step, available)); }

// The group's race, whichever way the items go: the race shown is the window's, not the row's.
CommandRefusal MoveGroupItems::check() const {
    const auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g || g->RaceID != raceID || g->SystemID != systemID) return std::string(kItemGroupGone);
    return std::nullopt;
}

void MoveGroupItems::apply() {
    SIMove& m = result;
    m = {};
    if (intoGroup) {
        auto group = rows::find<row::ItemGroup>(db(), groupID);
        if (!group || group->RaceID != raceID || group->SystemID != systemID) return;
        for (const SICount& c : unassigned(raceID, systemID))
            if (c.ExpendID == expendID) m.available = c.count;
        m.moved = siMoveCount(step, m.available);
        if (m.moved == 0) return;
        auto row = rows::find<row::GroupItems>(db(), groupID, expendID);
        if (!row) {
            row::GroupItems r;
            r.ItemGroupID = groupID;
            r.ExpendID = expendID;
            r.Amount = m.moved;
            rows::insert(db(), r);
        } else {
            row->Amount += m.moved;
            rows::update(db(), *row, &row::GroupItems::Amount);
        }
        return;
    }
    auto row = rows::find<row::GroupItems>(db(), groupID, expendID);
    if (!row) return;
    m.available = row->Amount;
    m.moved = siMoveCount(step, m.available);
    if (m.moved < row->Amount) {
        row->Amount -= m.moved;
        rows::update(db(), *row, &row::GroupItems::Amount);
    } else {
        removal::removeOrRaise(db(), "GroupItems", "SELECT rowid FROM GroupItems WHERE ItemGroupID = ? AND ExpendID = ?",
                               {Variant(groupID), Variant(expendID)}, "these group items");
    }
}

std::optional<std::string> DeleteItemGroup::question() const {
    const auto g = rows::find<row::ItemGroup>(db(), groupID);
    if (!g) return std::nullopt;
    return "Are you sure you want to delete the item group " + g->ItemGroupName + "? Its items become unassigned.";
}

void DeleteItemGroup::apply() {
    if (!rows::find<row::ItemGroup>(db(), groupID)) return;
    removal::removeOrRaise(db(), "ItemGroup", "SELECT ?", {Variant(groupID)}, "this item group");
    deleted = true;
}

}  // namespace vt::tactical
