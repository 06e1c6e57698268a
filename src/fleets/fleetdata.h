#pragma once
// What the fleet window shows, read from the game database: its selection lists, one fleet's
// record, the ship lines with their sums, and the organisation text. Nothing here writes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/declared.h"

#include "row/Fleet.h"
#include "row/Ship.h"
#include "row/ShipClass.h"

namespace vt {
class Recordset;
}

namespace vt::fleets {

inline const char* kNoHigherCommand = "No higher level command";
inline const char* kNewFleetName = "Enter Fleet Name";
inline const char* kNoDatagroup = "No datagroup assignment";

// One entry of a selection list: its text and the id it carries.
struct ListEntry {
    std::string text;
    long value = 0;
    bool operator==(const ListEntry&) const = default;
};

// A place a command on the fleet names: where the fleet stands now is the race's to name, known
// or not (the referee may have taken the race's record of the system away, and its fleets there
// stay), so it is only of this game; any other place must be one the race knows.
void fleetPlace(NamedRows& rows, FleetId fleetID, SystemId place);

// Races of the game that are not the rules' default rows, by title.
std::vector<ListEntry> raceEntries(GameId gameID);
// The race's fleets under its importance filter, by name. `raceFound` is false when the race has
// no row (then nothing is listed).
std::vector<ListEntry> fleetEntries(const RaceAccess& access, RaceId raceID, bool* raceFound = nullptr);
// Readiness states by id; entry i is ReadinessID i + 1.
std::vector<ListEntry> readinessEntries();
// Systems of the game the race knows, under its own names.
std::vector<ListEntry> systemEntries(const RaceAccess& access, GameId gameID, RaceId raceID);
// The race's administrative commands by description (without the "none" entry).
std::vector<ListEntry> adminCommandEntries(const RaceAccess& access, RaceId raceID);

// The importance filter stored on the race: 1 at most, 2 equal, 3 at least, other: none.
struct ImportanceFilter {
    int type = 0;
    double value = 0;
};
ImportanceFilter readImportanceFilter(const RaceAccess& access, RaceId raceID);
// The filter button's caption for a type; empty for a type without a caption.
std::string filterCaption(int type);
// The filter button's tooltip for a type, as the button sets it or (`onRaceChoice`) as choosing a
// race sets it; empty for a type without a caption.
std::string filterTooltip(int type, bool onRaceChoice);
// The type after the one whose caption is shown: "=<" -> 2, "=" -> 3, anything else -> 1.
int nextFilterType(const std::string& caption);

// One Fleet row as the window uses it.
using FleetRow = row::Fleet;
// The fleet's row; FleetID 0 when there is none.
FleetRow loadFleet(FleetId fleetID);

// The fleet's own commander (DatagroupID 0); id 0 without one.
struct FleetCommander {
    CommanderId CommanderID;
    long GradeID = 0;
    std::string Name;
};
FleetCommander fleetCommander(FleetId fleetID);

// The shipyard status suffix of a ship: its first task's kind, or "".
std::string shipyardStatus(ShipId shipID);

struct ShipLine {
    ShipId shipID;
    std::string text;
    bool ticked = false;  // drill list: the ship is being drilled
};

struct ShipListOptions {
    bool showGrade = false;
    bool showShipyard = false;
    bool subordinates = false;
};

// The ship lists of a fleet display with the sums under them.
// A fleet's own ships with their classes, largest hull first.
using FleetShips = std::vector<std::tuple<row::Ship, row::ShipClass>>;
FleetShips readFleetShips(FleetId fleetID);

struct ShipListing {
    std::vector<ShipLine> ships, shipyard, drill;
    FleetShips own;  // the rows of the fleet's own ships, for the tree of the same showing
    double maintenance = 0;  // summed class maintenance of ships not destroyed
    long wpSurvey = 0, bodySurvey = 0;
    std::string cycleMessage;  // set when the fleet hierarchy loops; the loop is not followed
};
// Lists the fleet's ships (and, when asked, those of its subordinate fleets at every depth). The
// drill list offers ships whose grade is below `commanderGradeID` - 1.
ShipListing listShips(const RaceAccess& access, RaceId raceID, FleetId fleetID, long commanderGradeID, const ShipListOptions& o);

// The secondary fleet's lines (no hull, destroyed or flagship marks).
std::vector<ShipLine> listOtherShips(FleetId fleetID, const ShipListOptions& o);

// The monthly maintenance shown: the sum times the readiness modifier, to one place.
double fleetMaintenance(double shipSum, ReadinessId readinessID);

// The supply the race has in the fleet's system, to one place, and whether that falls short of
// the fleet's monthly maintenance while the supply rules are on (the window then warns in red).
struct SupplyBox {
    std::string text;
    bool shortfall = false;
};
SupplyBox systemSupplyBox(const RaceAccess& access, RaceId raceID, SystemId systemID, double maintenance, bool supplyRules);

// The battlegroup organisation text of a fleet, each line ended by CR LF.
std::string organisationText(FleetId fleetID);

// The small craft and the cargo the fleet's own ships carry, a line per kind with its count, in
// ExpendID order, or "No Small Craft" / "No Cargo".
std::string ShowFleetSC(FleetId fleetID);
// The kinds of small craft the fleet's own ships carry, in ExpendID order, each with its ExpendID.
std::vector<ListEntry> ListFleetSC(FleetId fleetID);

// The fleet tree: the fleet, its classes with their ship counts, the ships with their grades and
// what each carries. A tag is the kind letter ("F" fleet, "C" class, "S" ship, "X" small craft or
// cargo of a ship) and the record's id.
struct TreeNode {
    std::string text, tag;
    std::vector<TreeNode> children;
};
// The fleet's tree; an empty tag when the fleet has no row.
TreeNode fleetTree(FleetId fleetID);
// The tree of a fleet whose row and ships were read already.
TreeNode fleetTree(const FleetRow& f, const FleetShips& ships);

// The speeds of the ships by ShipID, from their control sheets (supply/controlsheet); a ship
// without a row is not in the map.
std::map<ShipId, int> shipSpeeds(const std::vector<ShipId>& shipIDs);
// The speed box: the number at the start of the text (0 when none), halves to the even neighbour.
int speedBoxValue(const std::string& text);
// Whether a ship of `speed` matches comparison `compare` (0 ">", 1 "=", 2 "<"; any other: never)
// with `wanted`.
bool speedMatches(int compare, int speed, int wanted);

}  // namespace vt::fleets
