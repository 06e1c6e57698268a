#pragma once
// Maintenance failure: a ship whose fleet went short of supply counts the unsupplied share of the
// month, and each of its systems and carried craft may fail, the more likely the longer it has
// gone without: a roll of 1 to 1000 at or below (T + 1)^2 x 10 x the crew grade's modifier
// (half that for life support).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/db/rows.h"
#include "row/ShipSC.h"
#include "row/ids.h"
#include "supply/controlsheet.h"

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

// A ship whose report ends at `at` in a report and waits for its control sheet.
struct SheetAt {
    size_t at;
    ShipId ship;
};
// The writes of failure passes, gathered to be made set-based together (nothing reads those rows
// before): new damage records (ship, component row, systems lost, a row after another, inserted in
// that order), the new counts of records found and carried craft left or lost, each by its row.
struct DamageWrites {
    struct Added {
        ShipId ship;
        int32_t order{}, number{};  // DesignCompOrderID, NumberDamaged
    };
    std::vector<Added> added;
    std::vector<std::pair<int64_t, int32_t>> damaged;  // DamagedDesignComp rowid, NumberDamaged
    std::vector<std::pair<int64_t, int32_t>> craftLeft;  // ShipSCID, Number
    std::vector<int64_t> craftLost;                      // ShipSCID
    void append(DamageWrites&& other);
    // Makes the writes and empties the lists.
    void write();
};

// A fleet's report whose ships' sheets (and damage totals) are still to be rebuilt.
struct FleetFailure {
    std::string report;
    std::vector<SheetAt> waiting;
    // The live ships' months without maintenance, when PutSheets writes them (with their sheets for
    // the waiting ships).
    ShipMonths months;  // in ship order
    // The waiting ships' class and damage after the pass (when it had them at hand), so that the
    // rebuild need not read them again; in ship order.
    KnownDamage damage;
    // The pass's writes to rows it found, made by PutSheets.
    DamageWrites writes;
};
// The same pass, leaving the rebuild to PutSheets: the damage and sheets of many fleets' ships are
// then rebuilt in one pass (each ship's records are its own, so nothing between the passes and the
// rebuild reads them).
FleetFailure FleetMaintenanceFailureLater(FleetId fleetID, float unsupplied);
struct FleetShip;
// The component slots of the designs the failure passes of a step have read, by design and
// component order, kept for the step's next fleets (nothing in the pass changes a design).
struct DesignSlots {
    struct Slot {
        int32_t DesignCompOrderID{}, NumberOfSystems{};
        TechSystemId TechSystemID;
        int8_t risk{};  // how its systems face failure, from its tech system: 0 never, 1 the full threshold, 2 half
    };
    std::map<int32_t, std::vector<Slot>> byDesign;
};
// The damage records and carried craft of many fleets' ships, read together once and walked
// beside each fleet's ships: a pass writes only its own ships' rows, and no other fleet's pass
// reads them.
struct DamageReading {
    struct Record {
        ShipId ShipID;
        int32_t DesignCompOrderID{}, NumberDamaged{};
        int64_t rowid{};
        VT_COLUMNS(Record, ShipID, DesignCompOrderID, NumberDamaged, rowid)
    };
    std::vector<Record> damage;      // by ship and component order
    std::vector<row::ShipSC> craft;  // by ship and row
    std::vector<HeldTotal> totals;   // by ship and component kind (readAllDamage only)
};
// The reading of the ships (through a keyed temporary table: two statements for any number).
DamageReading readDamage(const std::vector<ShipId>& ships);
// The reading of every ship at once (a pass over each table, no keyed table), their damage
// totals with them: for a month whose failing ships, race after race, are most of the damaged
// ones. A race's pass writes only its own ships' rows, so one reading serves every race.
DamageReading readAllDamage();
// The same for the fleet's ships `ships[0, n)` of a reading (see fleetships.h), its live ones
// among them, with their damage and craft from `damage` (a reading that holds them); their months
// without maintenance are written by PutSheets, which must follow, those of the ships that lost
// systems with their sheets.
FleetFailure FleetMaintenanceFailureLater(FleetId fleetID, float unsupplied, const FleetShip* ships, size_t n, DesignSlots& designs,
                                          DamageReading& damage);
// Rebuilds the damage and sheets of every waiting ship of the failures and puts each sheet into
// its report, as FleetMaintenanceFailure does. The ships `paidUp` (none of them failing) are back
// at no months without maintenance: every changed Ship row is written once, in one statement.
// With `reading`, the ships' damage totals come from it (see readAllDamage).
void PutSheets(std::vector<FleetFailure>& failures, const std::vector<ShipId>& paidUp = {}, const DamageReading* reading = nullptr);

}  // namespace vt::supply
