#pragma once
// Maintenance failure: a ship whose fleet went short of supply counts the unsupplied share of the
// month, and each of its systems and carried craft may fail, the more likely the longer it has
// gone without: a roll of 1 to 1000 at or below (T + 1)^2 x 10 x the crew grade's modifier
// (half that for life support).
#include <cstdint>
#include <string>
#include "row/ids.h"

namespace vt::supply {

// Adds the months to the ship's months without maintenance and returns the new count; 0 when
// there is no such ship.
float SetShipUnsupplied(ShipId shipID, float months);

// One failure pass for the ship. Appends its report lines to `report` when it lost systems or
// craft; writes the damage records and its new control sheet when systems failed.
void MaintenanceFailure(ShipId shipID, const std::string& shipName, int32_t crewGradeID, float unsupplied, std::string& report);

// The pass for every live ship of the fleet (not destroyed, of a class that exists), in ship
// order, as MaintenanceFailure for each, with one read of their slots and craft.
void FleetMaintenanceFailure(FleetId fleetID, float unsupplied, std::string& report);

}  // namespace vt::supply
