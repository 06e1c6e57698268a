#include "autodesign/componentorder.h"

#include <algorithm>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "designs/catalogue.h"
#include "row/DesignCompOrder.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"

namespace vt::autodesign {

namespace {

bool separateRuns(int32_t techSystemID) { return techSystemID == 19 || techSystemID == 22 || techSystemID == 169; }

[[noreturn]] void outsideSlots(const char* procedure) {
    throw VtError(err::InvalidArgument, kProgramSource, "The component order has no free slot up to slot 2500",
                  procedure);
}

}  // namespace

ComponentOrderEntry& ComponentOrder::at(int32_t slot) {
    if (slot < 0 || slot > kLastSlot) outsideSlots("ComponentOrder");
    return slots_[static_cast<std::size_t>(slot)];
}

const ComponentOrderEntry& ComponentOrder::at(int32_t slot) const {
    return const_cast<ComponentOrder*>(this)->at(slot);
}

void ComponentOrder::AddToComponentOrder(TechSystemId techSystemID, int32_t numberOfSystems, int32_t& index,
                                         int32_t placementGroup) {
    if (index < 0) outsideSlots("AddToComponentOrder");
    int32_t slot = index;
    while (slot <= kLastSlot && slots_[static_cast<std::size_t>(slot)].NumberOfSystems != 0) ++slot;
    if (slot > kLastSlot) outsideSlots("AddToComponentOrder");
    slots_[static_cast<std::size_t>(slot)] = {techSystemID, numberOfSystems, placementGroup};
    index = slot;
}

void ComponentOrder::InsertIntoComponentOrder(TechSystemId techSystemID, int32_t numberOfSystems, int32_t placementGroup,
                                              int32_t percentage, int32_t& lastIndex, bool groupOnly) {
    --lastIndex;
    const int32_t last = std::min(lastIndex, kLastSlot);
    auto counts = [&](const ComponentOrderEntry& e) { return e.NumberOfSystems > 0 && (!groupOnly || e.PlacementGroup == 1); };
    int64_t total = 0;
    for (int32_t s = kFirstPlacedSlot; s <= last; ++s)
        if (counts(slots_[static_cast<std::size_t>(s)])) total += slots_[static_cast<std::size_t>(s)].NumberOfSystems;
    const int64_t product = total * std::min(percentage, 100);
    int64_t target = product >= 0 ? product / 100 : -((-product + 99) / 100);
    int64_t running = 0;
    for (int32_t s = kFirstPlacedSlot; s <= last; ++s) {
        const auto& e = slots_[static_cast<std::size_t>(s)];
        if (counts(e)) running += e.NumberOfSystems;
        if (running >= target) {
            target = s + 1;
            break;
        }
    }
    int32_t index = static_cast<int32_t>(std::clamp<int64_t>(target, 0, kLastSlot + 1));
    AddToComponentOrder(techSystemID, numberOfSystems, index, placementGroup);
}

int32_t ComponentOrder::FindLastComponentOrder(TechSystemId techSystemID, int32_t occurrence) const {
    int32_t seen = 0;
    for (int32_t s = kLastSlot; s >= 0; --s)
        if (slots_[static_cast<std::size_t>(s)].TechSystemID == techSystemID && ++seen == occurrence) return s;
    return 0;
}

int32_t ComponentOrder::GetLastComponentOrderID() const {
    for (int32_t s = kLastSlot; s >= 0; --s)
        if (slots_[static_cast<std::size_t>(s)].NumberOfSystems > 0) return s;
    return 0;
}

std::vector<OrderLine> ComponentOrder::runs() const {
    std::vector<OrderLine> out;
    for (const auto& e : slots_) {
        if (e.NumberOfSystems <= 0) continue;
        if (!out.empty() && out.back().techSystemID == e.TechSystemID.value() && !separateRuns(e.TechSystemID.value()))
            out.back().count += e.NumberOfSystems;
        else
            out.push_back({e.TechSystemID.value(), e.NumberOfSystems});
    }
    return out;
}

void CreateComponentOrder(ShipDesignId shipDesignID, const ComponentOrder& order) {
    trap("CreateComponentOrder", [&] {
        Database& db = dbVeltrane();
        const auto runs = order.runs();
        for (const OrderLine& run : runs) {
            if (run.count <= 0) continue;
            row::DesignCompOrder r;
            r.ShipDesignID = shipDesignID;
            r.TechSystemID = TechSystemId(run.techSystemID);
            r.NumberOfSystems = run.count;
            rows::insert(db, r);
        }
        if (auto design = rows::find<row::ShipDesign>(db, shipDesignID)) {
            design->ControlSheet = controlSheetText(runs, TechCatalogue::load());
            rows::update(db, *design, &row::ShipDesign::ControlSheet);
        }
    });
}

void AddComponent(ShipDesignId shipDesignID, TechSystemId techSystemID, int32_t numberOfSystems) {
    if (!techSystemID.real() || numberOfSystems <= 0) return;
    trap("AddComponent", [&] {
        row::ShipComponent r{shipDesignID, techSystemID, numberOfSystems};
        rows::insert(dbVeltrane(), r);
    });
}

void ModifyComponent(ShipDesignId shipDesignID, TechSystemId techSystemID, int32_t change) {
    trap("ModifyComponent", [&] {
        Database& db = dbVeltrane();
        const Params key{shipDesignID, Variant(techSystemID)};
        if (db.scalar("SELECT COUNT(*) FROM ShipComponent WHERE ShipDesignID = ? AND TechSystemID = ?", key).toLongOr(0) > 0) {
            db.execute("UPDATE ShipComponent SET NumberOfSystems = NumberOfSystems + ? WHERE rowid = (SELECT rowid FROM "
                       "ShipComponent WHERE ShipDesignID = ? AND TechSystemID = ? LIMIT 1)",
                       {Variant(static_cast<long>(change)), key[0], key[1]});
            return;
        }
        row::ShipComponent r{shipDesignID, TechSystemId(techSystemID), change};
        rows::insert(db, r);
    });
}

}  // namespace vt::autodesign
