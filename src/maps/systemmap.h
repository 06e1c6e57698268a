#pragma once
// The system mapping window's rules without widgets: centring the map on a system found by name,
// number or identifier, storing a dragged box's place as the race's map coordinates, and the
// notes of the right-click box.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"

namespace vt::systemmap {

inline constexpr int kScrollMax = 32000;
// The standard system box, in twips.
inline constexpr double kBoxWidth = 1215, kBoxHeight = 615;
inline constexpr const char* kNoNotes = "No Notes";
// A map command for no race (the map shows none).
inline constexpr const char* kMapRaceGone = "This race is no longer in the game: choose another default race.";

struct Scroll {
    int h = 0, v = 0;
};
// The scroll values that bring the middle of a standard box at (xcor, ycor) to the middle of a
// window of the given outer size (twips); a map scale below 1 counts as 1.
Scroll centreScroll(double xcor, double ycor, double windowWidth, double windowHeight, int mapScale);

struct Found {
    SystemId SystemID;
    int32_t Xcor = 0, Ycor = 0;
};
// The race's system of that name, else of the system number the text begins with.
std::optional<Found> findSystem(const RaceAccess& access, RaceId raceID, const std::string& text);
std::optional<Found> findSystemID(const RaceAccess& access, RaceId raceID, SystemId systemID);
std::string notFoundByName(const std::string& text);
std::string notFoundByID(SystemId systemID);

// A race's map coordinate of a system or a label, in twips. The old map reaches 32000 scroll
// steps of at most 100 twips (twice that in the overview), the galactic map as far as its drags
// go: a billion twips lies beyond any of them and keeps Shift All's steps inside 32 bits.
inline constexpr const char* kShiftAllWhy = "Shift All moves every system 2000 further at a press, and its row keeps 32 bits";
inline constexpr NumberField kMapPositionField{"Map position", -1e9, 1e9, false, nullptr, kShiftAllWhy};

// The map coordinates of a box dropped at (left, top) on the map scrolled to `s`.
struct Coordinates {
    Typed<kMapPositionField> x = 0, y = 0;
    auto typedNumbers() const { return typedMembers(x, y); }
};
Coordinates droppedAt(double left, double top, Scroll s, int mapScale, bool overview);
// Stores them as the race's coordinates of the system; refused when the race has no survey row of it.
struct ChangeLocation {
    static constexpr const char* command = "maps.changeLocation";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    Coordinates at;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(at); }
    CommandRefusal check() const;
    void apply();
};
std::string missingLocationRecord();

// Find Flt: the name under which the race knows the system of its fleet of that name (case
// ignored), or nothing.
inline constexpr const char* kFleetNotFound = "Fleet not found";
std::optional<std::string> fleetSystemName(const RaceAccess& access, RaceId raceID, const std::string& fleetName);
std::string fleetIsIn(const std::string& typed, const std::string& systemName);

// The right-click fleet list of a system: the race's own fleets (by name), then the visible
// fleets of races friendly toward it (political state above 6), "Name (Race)".
struct FleetEntry {
    FleetId FleetID;
    std::string text;
    bool allied = false;
};
std::vector<FleetEntry> fleetsAt(const RaceAccess& access, RaceId raceID, SystemId systemID);
// What a double click on an allied fleet shows: its units counted by class.
std::string alliedFleetUnits(FleetId fleetID);

// Ctrl with a keypad digit moves every system of the race by one step of 2000 twips in the
// digit's direction (7 up-left ... 3 down-right; 0 and 5 stay).
struct Step {
    int dx = 0, dy = 0;
};
Step keypadStep(int digit);
inline constexpr NumberField kKeypadDigitField{"Keypad digit", 0, 9, true};
struct ShiftAll {
    static constexpr const char* command = "maps.shiftAll";
    static inline const char* const noRace = kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    Typed<kKeypadDigitField, int32_t> digit = 0;  // the keypad digit pressed with Ctrl: its step (keypadStep)
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(digit); }
    CommandRefusal check() const;
    void apply();
};

// Line Up: every system of the race whose Xcor lies off the 400-twip grid goes to 100 twips into
// its cell, both coordinates. A second Line Up changes nothing.
struct LineUp {
    static constexpr const char* command = "maps.lineUp";
    static inline const char* const noRace = kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// The race's notes on the system, "No Notes" when it has none.
std::string systemNotes(const RaceAccess& access, RaceId raceID, SystemId systemID);
// Stores the notes box's text: "No Notes" as shown keeps what is stored, an empty text clears
// the notes.
struct StoreNotes {
    static constexpr const char* command = "maps.storeNotes";
    static inline const char* const noRace = kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    std::string text;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::systemmap
