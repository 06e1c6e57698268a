#pragma once
// The record of a battle: the combat log of the current game (Game.CombatLog, the referee's whole
// log), which lives in the game between volleys whether or not the battle window is open, each
// race's own log of the battles it took part in (RaceCombatLog), and the per-ship battle flags
// that the battle window sets for a whole fleet at once.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::ordnance {

// With `read` the stored log of the current game (empty without a Game row); otherwise stores
// `text` as the whole log and returns "".
std::string SaveCombatLog(const std::string& text, bool read);
// The same for one race's own log ("" before its first report).
std::string SaveRaceCombatLog(RaceId raceID, const std::string& text, bool read);
// Appends one report to the stored log of the current game and to the logs of `races`, those
// that took part (each once). The resolver adds the line break that ends each report.
void AddToCombatLog(const std::string& report, const std::vector<RaceId>& races);
// Appends to one race's own log alone (its player's turn heading).
void AddToRaceCombatLog(RaceId raceID, const std::string& report);

// Ship.Active / Ship.LastFired of every ship of the fleet; no other fleet is touched.
void SetFleetActivationStatus(FleetId fleetID, bool active);
void SetFleetFiredStatus(FleetId fleetID, int32_t turn);

}  // namespace vt::ordnance
