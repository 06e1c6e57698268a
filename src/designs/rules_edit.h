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
#include "core/fillers.h"

namespace vt {

inline const char* kMaintenanceRange = "Please choose a maintenance percentage between 1 and 100";

// ---- Hull types ---------------------------------------------------------------------------

// Hull types by display order: description and HullTypeID.
std::vector<FillItem> hullEditorList();

struct HullFields {
    std::string abbr, hullClass;  // shown only
    std::string size, cost, turnMode, milSpeed, commSpeed, jSpeed;
};
// The boxes of one hull type; nullopt when the hull or its design type has no row.
std::optional<HullFields> hullFields(HullTypeId hullTypeID);

// Checks the boxes and saves them; a speed that changed recomputes the engines reaching it
// (and the standard engine count of that kind). Returns the refusal (the window shows it), or nullopt
// when saved.
std::optional<std::string> saveHullFields(const RaceAccess& access, HullTypeId hullTypeID, const HullFields& f);

// ---- Maintenance --------------------------------------------------------------------------

// The percentage of each design type 1 to 8 ("" for a missing type).
std::array<std::string, 8> maintenancePercentages();
// Saves all eight or none. Returns the index of the box refused (the window says
// kMaintenanceRange), or -1 when saved.
int saveMaintenancePercentages(const RaceAccess& access, const std::array<std::string, 8>& boxes);

}  // namespace vt
