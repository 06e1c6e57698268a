#pragma once
// Editing the design rules shared by every game of the database: the hull types and the
// maintenance rate of each design type. Both are the Space Master's: a writer refuses any other
// access before anything else, refuses what is no number, and writes everything or nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/fillers.h"
#include "core/numberbox.h"
#include "core/typednumber.h"

namespace vt {

inline constexpr const char* kMaintenanceRange = "Please choose a maintenance percentage between 1 and 100";

// ---- Hull types ---------------------------------------------------------------------------

// Hull types by display order: description and HullTypeID.
std::vector<FillItem> hullEditorList();

struct HullFields {
    std::string abbr, hullClass;  // shown only
    std::string size, cost, turnMode, milSpeed, commSpeed, jSpeed;
};
// The boxes of one hull type; nullopt when the hull or its design type has no row.
std::optional<HullFields> hullFields(HullTypeId hullTypeID);

// Saves the boxes of one hull type: the referee's. check() refuses a hull that is gone and the
// first box that is no number in its range; a speed that changed recomputes the engines reaching
// it (and the standard engine count of that kind).
struct SaveHullType {
    static constexpr const char* command = "designs.saveHullType";
    RaceAccess access;
    HullTypeId hullTypeID;
    HullFields fields;
    NamedRows rows() const { return NamedRows().named(hullTypeID); }
    CommandRefusal check() const;
    void apply();
};

// ---- Maintenance --------------------------------------------------------------------------

// The percentage of each design type 1 to 8 ("" for a missing type).
std::array<std::string, 8> maintenancePercentages();
// The eight boxes, a percentage from 1 to 100 each; any other is refused with kMaintenanceRange.
inline constexpr std::array<NumberField, 8> kMaintenanceFields{
    NumberField{"Maintenance of design type 1", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 2", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 3", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 4", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 5", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 6", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 7", 1, 100, false, nullptr, nullptr, kMaintenanceRange},
    NumberField{"Maintenance of design type 8", 1, 100, false, nullptr, nullptr, kMaintenanceRange}};
using MaintenancePercentages = TypedTable<kMaintenanceFields>;
// The boxes read: each percentage (a box that does not read stands at its lowest), and the first
// box that does not read, or -1 when all do.
struct MaintenanceRead {
    MaintenancePercentages percentages{};
    int refused = -1;
};
MaintenanceRead readMaintenanceBoxes(const std::array<std::string, 8>& boxes);
// The first box that is no percentage from 1 to 100, or -1 when all are.
int refusedMaintenanceBox(const std::array<std::string, 8>& boxes);
// Saves all eight: the referee's. The window reads the boxes and tells kMaintenanceRange for one
// that does not read, after the right (putting the caret in it); run holds each to its range.
struct SaveMaintenance {
    static constexpr const char* command = "designs.saveMaintenance";
    RaceAccess access;
    MaintenancePercentages percentages{};
    NamedRows rows() const { return NamedRows(); }
    auto typedNumbers() const { return typedMembers(percentages); }
    void apply();
};

}  // namespace vt
