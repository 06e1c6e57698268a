#pragma once
// The record of a battle: the combat log of the current game (Game.CombatLog), which lives in the
// game between volleys whether or not the battle window is open, and the per-ship battle flags
// that the battle window sets for a whole fleet at once.
#include <cstdint>
#include <string>

#include "row/ids.h"

namespace vt::ordnance {

// With `read` the stored log of the current game (empty without a Game row); otherwise stores
// `text` as the whole log and returns "".
std::string SaveCombatLog(const std::string& text, bool read);
// Appends one volley's report to the stored log of the current game. The resolver adds the line
// break that ends each report.
void AddToCombatLog(const std::string& report);

// Ship.Active / Ship.LastFired of every ship of the fleet; no other fleet is touched.
void SetFleetActivationStatus(FleetId fleetID, bool active);
void SetFleetFiredStatus(FleetId fleetID, int32_t turn);

}  // namespace vt::ordnance
