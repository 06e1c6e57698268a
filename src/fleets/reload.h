#pragma once
// Magazine reloads from a fleet's colliers (ships whose class has Collier set). They move ordnance
// between ships and cost nothing.
#include <string>

#include "core/command.h"
#include "row/ids.h"

namespace vt::fleets {

// Tops the ship's magazine (ShipWeapon) up to its class's standard load (ClassOrdnance), weapon by
// weapon, with ordnance taken from the magazine rows of the fleet's colliers in row order: a row
// used up is deleted, the last one drawn on is reduced. What is taken goes onto the ship's row of
// the weapon, or onto a new row with the class row's figures. A ship at or above its standard, or
// a fleet whose colliers hold none of what it lacks, is left as it is. A collier never draws on its
// own rows. Runs inside the caller's action. Says how much the ship lacked and how much it got.
struct Reloaded {
    long lacking = 0;  // rounds short of the class's load before the reload
    long taken = 0;    // rounds drawn from the colliers
};
Reloaded ReloadMgFromCollier(ShipId shipID, FleetId fleetID);

// Reload Mg of the fleet window: every ship of the fleet that is no collier, the classes of higher
// reload priority (Resupply) first, so that they draw first on a short stock. `done` says what
// came of it, for the window to tell.
struct ReloadFleetMagazines {
    static constexpr const char* command = "fleets.reloadFleetMagazines";
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply();
    Reloaded done;
};

// Reload Mg of the unit window: the ship from the colliers of the fleet chosen, which must be of
// the ship's race.
struct ReloadShipMagazine {
    static constexpr const char* command = "fleets.reloadShipMagazine";
    RaceAccess access;
    ShipId shipID;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(shipID).own(fleetID); }
    CommandRefusal check() const;
    void apply() { done = ReloadMgFromCollier(shipID, fleetID); }
    Reloaded done;
};

// What a reload tells the user: nothing lacking, nothing the colliers carried, or what was done.
std::string fleetReloadText(const Reloaded& r, const std::string& fleet);
std::string shipReloadText(const Reloaded& r, const std::string& ship, const std::string& fleet);

// Reload XO of the fleet window: the XO racks of every ship of the fleet itself (not of fleets
// below it), in key order, each from its own magazine through services().reloadXOFromMagazine;
// nothing when that service is not installed.
struct ReloadFleetXO {
    static constexpr const char* command = "fleets.reloadFleetXO";
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::fleets
