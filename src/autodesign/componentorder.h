#pragma once
// The component order of an automatic design while it is built: 2501 slots (0 to 2500) into
// which the run places systems by slot, by "first empty slot from here" and by percentage
// position; then written as the design's component order runs and control sheet. And the
// design's component rows.
#include <array>
#include <cstdint>
#include <vector>

#include "designs/classtexts.h"

namespace vt::autodesign {

struct ComponentOrderEntry {
    TechSystemId TechSystemID;
    int32_t NumberOfSystems = 0;  // 0: the slot is empty
    int32_t PlacementGroup = 0;   // 1 marks the armament that group-only placement counts
};

class ComponentOrder {
public:
    static constexpr int32_t kLastSlot = 2500;
    // Slots 0 to 58 are the head of the sheet; percentage placement works from here on.
    static constexpr int32_t kFirstPlacedSlot = 59;

    void clear() { slots_.fill({}); }
    // A slot 0 to 2500; raises for any other.
    ComponentOrderEntry& at(int32_t slot);
    const ComponentOrderEntry& at(int32_t slot) const;

    // Writes into the first empty slot from `index` on and leaves `index` there. No empty slot up
    // to 2500, or an index outside the slots: raises, nothing written.
    void AddToComponentOrder(TechSystemId techSystemID, int32_t numberOfSystems, int32_t& index, int32_t placementGroup);
    // Lowers `lastIndex` by one, then places the entry after `percentage` per cent of the systems
    // in slots 59 to `lastIndex` (only the armament when `groupOnly`). Percentages above 100 count
    // as 100.
    void InsertIntoComponentOrder(TechSystemId techSystemID, int32_t numberOfSystems, int32_t placementGroup,
                                  int32_t percentage, int32_t& lastIndex, bool groupOnly);
    // The slot of the `occurrence`-th entry of the system counted from the end; 0 when none.
    int32_t FindLastComponentOrder(TechSystemId techSystemID, int32_t occurrence) const;
    // The highest occupied slot; 0 when none (a slot, not a record's id).
    int32_t GetLastComponentOrderID() const;
    // The runs of the sheet: occupied slots in order, a system following itself merged, except the
    // three engines (19, 22, 169), whose every room stays a run of its own.
    std::vector<OrderLine> runs() const;

private:
    std::array<ComponentOrderEntry, kLastSlot + 1> slots_{};
};

// Writes the runs as the design's DesignCompOrder rows (runs of no systems left out) and its
// control sheet, when the design row exists.
void CreateComponentOrder(ShipDesignId shipDesignID, const ComponentOrder& order);

// A component row of the design; a system of 0 or a count of 0 or less adds nothing.
void AddComponent(ShipDesignId shipDesignID, TechSystemId techSystemID, int32_t numberOfSystems);
// Adds `change` to the design's row of the system (which may reach 0 or below), or adds the row.
void ModifyComponent(ShipDesignId shipDesignID, TechSystemId techSystemID, int32_t change);

}  // namespace vt::autodesign
