#pragma once
// A fleet's movement orders: its plotted path (FleetMove rows), its switches and speed, the
// systems it can move to next, the save of the movement window, the system defence order, the
// move lines of its history and the test of the fleet chain.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fleets/fleetchoices.h"
#include "fleets/fleetdata.h"
#include "row/ids.h"
#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "supply/controlsheet.h"

namespace vt::fleets {

// A switch column holds 1 for on; any other value is off.
inline bool switchOn(long value) { return value == 1; }

// The race a fleet belongs to; 0 without a row.
RaceId fleetRace(FleetId fleetID);

// The movement orders of one Fleet row: the columns the impulse and the movement window use.
struct FleetOrders {
    FleetId FleetID;
    RaceId RaceID;
    SystemId SystemID;
    FleetId HigherFleetID;
    std::string FleetName;
    double Speed = 0;
    long ShowFleet = 0;
    long Patrol = 0, ArrivalMessage = 0, AutoSurveyWP = 0, AutoSurveyHab = 0, AutoSurveyNonHab = 0, AutoSurveyAst = 0;
    bool surveys() const {
        return switchOn(AutoSurveyWP) || switchOn(AutoSurveyHab) || switchOn(AutoSurveyNonHab) || switchOn(AutoSurveyAst);
    }
};
// The fleet's orders; nullopt when it has no row.
std::optional<FleetOrders> readFleetOrders(FleetId fleetID);

// Appends "Turn T  Impulse I:  <the race's name of the system>  (Plotted)" (or "  (Manual
// Change)") and CR LF to the fleet's history. Writes nothing for a missing fleet or a system the
// race has no record of.
void UpdateFleetMove(FleetId fleet, RaceId race, SystemId system, bool plotted);
// The same line's text before the system name: "Turn T  Impulse I:  ".
std::string moveLinePrefix();

// Whether `sought` is `upper` or stands anywhere below it through HigherFleetID. Ends on any data,
// also when the chain runs in a loop.
bool CheckForSubordinates(FleetId upper, FleetId sought);

// The fleets the movement window offers: the race's fleets whose display type is none of
// "Do not display", "System Defence" and "Shipyard Complex", by name. `access` must cover the race.
std::vector<ListEntry> movableFleetEntries(const RaceAccess& access, RaceId raceID);

constexpr long kShowSystemDefence = 4;

// A line of the plotted path: its text and the system (0 for a pause).
struct PathLine {
    std::string text;
    SystemId systemID;
    bool operator==(const PathLine&) const = default;
};
inline const char* kPauseLine = "Pause";
inline const char* kUnknownSystemLine = "Unknown System";

// What the movement window shows of a fleet.
struct FleetMoveView {
    FleetOrders orders;
    std::string location;        // the race's name of the fleet's system
    std::vector<PathLine> path;  // its stored path, first step first
    SystemId lastMoveSystem;     // the system of the path's last move line; 0 without one
};
inline const char* kNoRecordOfFleet = "No Record of Fleet in cboFleets_Click";
// The fleet for `raceID` (refused unless `access` covers it); nullopt when it, its system or the race's record of that system is
// missing. Steps into systems the race has no record of are kept, shown as kUnknownSystemLine.
std::optional<FleetMoveView> loadFleetMove(const RaceAccess& access, FleetId fleetID, RaceId raceID);
// The fleet's stored path as lines, with the system of its last move line.
std::vector<PathLine> plottedPath(FleetId fleetID, RaceId raceID, SystemId* lastMoveSystem = nullptr);

// Systems one jump from `systemID` through a warp point whose far end the race has explored and
// whose system it knows, by the race's name (a system reached by two such links is listed twice).
// `access` must cover the race.
std::vector<ListEntry> adjacentSystems(const RaceAccess& access, RaceId raceID, SystemId systemID);
// The end of a path: the system of its last move line, else `startSystemID`.
SystemId pathEnd(const std::vector<PathLine>& path, SystemId startSystemID);

// What the movement window's Save hands over.
struct MoveOrders {
    FleetId fleetID;             // 0: no fleet shown
    SystemId startSystemID;      // where the fleet stood when it was shown
    std::vector<SystemId> path;  // systems, 0 for a pause
    bool patrol = false, arrival = false, subFleets = false, setSubSpeed = false;
    bool wp = false, hab = false, nonHab = false, ast = false;
    std::string speedText;
};
inline const char* kSelectFleet = "Please select a fleet";
// The race chosen has no fleet to list.
inline const char* kNoFleetToMove = "The race has no fleet to move: make one with New Fleet in the Fleets window (F4) first";
inline const char* kPatrolMustReturn = "When using the Patrol option, the last plotted move must be the start system";
enum class MoveSave { Saved, NoFleet, BadPatrol, BadSpeed };
// The speed box: a whole speed from the slowest to the fastest row of the movement table.
NumberField speedField();
// What stands in the way of the orders (kind Saved and no text: nothing): no fleet, a patrol that
// does not end at its start, a speed that is no number or has no row in the movement table. The
// window puts the focus on the box the kind names.
struct MoveRefusal {
    MoveSave kind = MoveSave::Saved;
    std::string text;
};
MoveRefusal moveRefusal(const MoveOrders& o);
// Save of the movement window: stores the path as rows 1..n and the switches and speed of the
// fleet, and, when asked, the path (with Patrol, and the speed when asked) of its subordinates one
// and two levels down in the same system; the first level also takes ArrivalMessage. `note` names
// a ship that will hold the fleet (the path is stored all the same).
struct SaveFleetMoves {
    static constexpr const char* command = "fleets.saveFleetMoves";
    static constexpr const char* notCovered = kNotAuthorisedFleets;
    RaceAccess access;
    MoveOrders orders;
    std::string note{};
    // The start and every stop: where the fleet stands is the race's to name (a patrol ends there).
    NamedRows rows() const;
    CommandRefusal check() const;
    void apply();
};

// A ship `s` that cannot move (supply/controlsheet's speed-0 sheet): one such ship holds its
// whole fleet in the impulse.
inline const char* kStalledSheetSql = supply::kSpeedZeroSheetSql;
// The same as a SELECT of the names of such ships of the fleet `f`, for EXISTS or a first name.
inline const std::string kStalledShipSql = std::string("SELECT s.ShipName FROM Ship s WHERE s.FleetID = f.FleetID AND ") + kStalledSheetSql;
std::string stalledFleetText(const std::string& fleetName, const std::string& shipName);
// The first ship (by id) that holds the fleet, empty when none does.
std::string stalledShipName(FleetId fleetID);

inline const char* kNoFleetForSysDefence = "No Record of Fleet in cboMap";
inline const char* kClearMovesForSysDefence =
    "A system defence fleet does not move. Clear this fleet's plotted moves and make it a system defence fleet?";
// Marks the fleet as a system defence fleet (display type 4). A fleet with plotted moves
// (hasPlottedMoves) is asked about first (kClearMovesForSysDefence) and loses them, since the
// impulse never moves a defence fleet.
bool hasPlottedMoves(FleetId fleetID);
struct SetSystemDefence {
    static constexpr const char* command = "fleets.setSystemDefence";
    static constexpr const char* notCovered = kNotAuthorisedFleets;
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::fleets
