#pragma once
// A ship's current control sheet (`Ship.CurrentControl`): its turn mode, every system of its
// design in component order with the destroyed ones marked, and its speed after engine damage,
// e.g. "[3] xAABxC(xEEE-It)xxDx4xxxF [1]". An undamaged ship's sheet is its class's DesignCode.
//
// This is the one writer and the one reader of the column: the tactical map, the impulse, the
// month and every window go through it. The writers: `UpdateControlSheet` rebuilds a sheet from
// the damage records, `giveClassSheets` hands ships their class's sheet, `storeControlSheet` keeps
// a sheet typed by hand. The readers take only the two bracket pairs: the turn mode is the number
// in the first, the speed the number in the last, with all their digits ("[12]" is 12); a pair
// holding anything but digits reads as 0.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/rows.h"
#include "core/db/variant.h"
#include "row/ids.h"

namespace vt {
class Database;
}

namespace vt::supply {

// ---- Reading -------------------------------------------------------------------------------------

// The turn mode and speed a sheet gives.
int32_t turnModeOf(std::string_view sheet);
int32_t speedOf(std::string_view sheet);
// The rate of turn at a speed: 10 / turn mode x speed, half to even; 0 for turn mode 0.
int32_t rateOfTurn(int32_t turnMode, int32_t speed);
// Whether a ship's sheet shows damage: it differs from its class's DesignCode (a missing or empty
// value on either side counts as no difference). `damagedSql` is the same test in SQL over the
// aliases.
bool sheetShowsDamage(const std::string& current, const std::string& designCode);
std::string damagedSql(std::string_view ship, std::string_view shipClass);

// A live ship `s` whose sheet gives speed 0 (a yard module, a hull without engines, engines gone),
// as an SQL condition read from the sheet's end only. Word for word the condition of the index
// ix_Ship_Stalled (data/schema/game/13_fleets.sql), so that such ships are found through it.
inline const char* kSpeedZeroSheetSql =
    "s.Destroyed = 0 AND s.CurrentControl <> '' AND (substr(s.CurrentControl, -3) = '[0]' OR "
    "(substr(s.CurrentControl, -1) <> ']' AND substr(s.CurrentControl, -2, 1) NOT GLOB '[1-9]'))";

// The ship's sheet; empty when the ship does not exist.
std::string GetCurrentControlFromShip(ShipId ship);
// The ship's speed from its sheet; 0 when the ship does not exist.
int32_t GetSpeedFromControl(ShipId ship);
// The ship's rate of turn at the speed; 0 when the ship does not exist or its turn mode is 0.
int32_t GetROTFromControl(ShipId ship, int32_t speed);
// The ship's turn mode; 0 when the ship does not exist. A sheet with no value is an error.
int32_t GetCurrentTurnMode(ShipId ship);
// The speed of each ship given (a ship that does not exist is left out), read in one pass.
std::map<ShipId, int32_t> shipSpeeds(const std::vector<ShipId>& ships);

// Whether `code` is a design code, the part of a sheet between its bracket pairs as the component
// order writes it for an undamaged ship: pieces of the system codes given, each a code, a code
// followed by "x" and a count, an engine group "(EEE)" or "(EEE-It)", or a tuner "-It)" standing
// after the piece before it. Blanks and line breaks between pieces are allowed; anything else
// (digits alone, signs, brackets, unknown letters, nothing at all) is not.
bool isDesignCode(std::string_view code, const std::vector<std::string>& systemCodes);

// ---- Writing -------------------------------------------------------------------------------------

// Rebuilds the ship's damage per tech system from its damage per component row, and its repair
// cost; the destroyed systems counted before and after.
struct CompDamageSums {
    int64_t removed = 0, added = 0;
};
CompDamageSums UpdateCompDamage(ShipId shipID);

// The ship's speed with its intact engines, and its turn mode after engine losses.
int32_t CalculateSpeed(ShipId shipID, int32_t& turnMode);
// Builds the line from the damage records, stores it in the ship's CurrentControl and returns it.
std::string UpdateControlSheet(ShipId shipID);
// The same line, only read: what the ship's sheet should be after its damage.
std::string controlSheetFromDamage(ShipId shipID);
// UpdateCompDamage (the repair cost with it) then UpdateControlSheet for every ship given, in one
// pass over their records; the sheets by ship (a ship that does not exist is left out). A ship in `months` has its months
// without maintenance written with its sheet, in the same write of its row.
// A ship in `known` is taken with the class, damage and damaged racks given (its damage per
// component row of its class's design, as its caller has just written them) rather than read again.
// A ship's damage per component row, in component row order, each row once: a sorted list, as the
// failure pass walks the rows, where a map cost an allocation a row.
using RowDamage = std::vector<std::pair<DesignCompOrderId, int32_t>>;
struct ShipDamage {
    ShipClassId ShipClassID;
    size_t first = 0, count = 0;  // its rows in its KnownDamage's `rows`
    int32_t xo = 0, xog = 0;      // DamagedXO, DamagedXOG
};
// Figures and damage by ship, in ship order, each ship once: sorted lists, as the month gathers
// them fleet by fleet, where a map cost an allocation a ship.
using ShipMonths = std::vector<std::pair<ShipId, double>>;
struct KnownDamage {
    std::vector<std::pair<ShipId, ShipDamage>> ships;
    RowDamage rows;  // every ship's rows, a ship's together: one list, where a list a ship cost an allocation a ship
    // Adds the other's ships and rows after these (its ships' places in `rows` moved with them),
    // leaving it empty.
    void append(KnownDamage&& other);
    bool empty() const { return ships.empty(); }
    void clear() {
        ships.clear();
        rows.clear();
    }
};
// The sheets rebuilt, by ship (in ship order, each once).
using RebuiltSheets = std::vector<std::pair<ShipId, std::string>>;
struct HeldTotal {
    int64_t rowid{};
    ShipId ShipID;
    int32_t ComponentID{}, Number{};
    VT_COLUMNS(HeldTotal, rowid, ShipID, ComponentID, Number)
};
std::vector<HeldTotal> readAllHeldTotals();
std::map<ShipId, std::string> UpdateDamageAndSheets(std::vector<ShipId> ships, const ShipMonths& months = {},
                                                    const KnownDamage& known = {});
// The same with the sheets in a list. With `allHeld` (a readAllHeldTotals taken before any of
// these ships' totals changed), their totals held are taken from it rather than read.
RebuiltSheets rebuildDamageAndSheets(std::vector<ShipId> ships, const ShipMonths& months, const KnownDamage& known,
                                     const std::vector<HeldTotal>* allHeld);

// Gives every ship matching `shipWhere` (a condition on the Ship table, with ? values) its class's
// DesignCode; a ship whose class is gone keeps its sheet. With `keepDamaged`, ships that carry
// damage records keep theirs too (their marks would be lost): their number is returned.
int64_t giveClassSheets(Database& db, std::string_view shipWhere, const Params& params, bool keepDamaged);
// Stores a sheet as given (typed by hand); line breaks are dropped.
void storeControlSheet(Database& db, ShipId ship, std::string_view sheet);
// The sheet as storeControlSheet keeps it: the line breaks of a box taken out.
std::string storedControlSheet(std::string_view sheet);

}  // namespace vt::supply
