#pragma once
// The game history print-out, a race's events text and the default race's turn notes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"

namespace vt::history {

// A long text is shown as its end: beyond kShowLimit characters only the last kShownTail show.
inline constexpr std::size_t kShowLimit = 60000;
inline constexpr std::size_t kShownTail = 50000;

struct ShownText {
    std::string text;    // what the box shows
    std::string hidden;  // the beginning left out of the box
};
ShownText shownPart(const std::string& whole);

struct RaceItem {
    RaceId RaceID;
    std::string Title;
};
// The listed races of the current game (Default 0) by title.
std::vector<RaceItem> listedRaces();

// Race events: the race's events text, or the refusal when access is not granted (the default
// race and Space Master mode see it at once, any other race after its password).
inline constexpr const char* kEventsRefused = "You are not authorised to view the history of this race";
struct EventsView {
    bool granted = false;
    std::string text;  // shown part of the events, or the refusal
};
// The race's events as the access lets them be seen: a missing race shows nothing, a race the
// access does not cover the refusal.
EventsView raceEvents(const RaceAccess& access, RaceId raceID);

// Turn notes of the default race.
inline constexpr const char* kNoDefaultRace = "Please select a default race before making historical notes";
inline constexpr const char* kNoNotesAtTurn0 = "History Notes cannot be entered for Turn 0";
struct TurnNote {
    bool found = false;  // the race has a row for the turn
    ShownText note;
};
// The race's notes are its own: both refuse unless the access covers the race.
TurnNote readTurnNote(const RaceAccess& access, RaceId raceID, int turn);
// Stores `hidden` + `shown` whole; refused, naming the turn, when the race has no row for it.
struct SaveTurnNote {
    static constexpr const char* command = "messages.saveTurnNote";
    RaceAccess access;
    RaceId raceID;
    int turn = 0;
    std::string hidden, shown;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// The game history report: the rows of the current game from turn `from` to `to` (both included),
// of one race unless `raceID` is 0, copied into the report database's ReportTurn. Empty texts of
// the four report columns become "None"; a missing one stays missing. Returns the rows copied.
int fillGameHistory(int from, int to, RaceId raceID);
// The turns typed into "From" and "To": whole numbers, else a refusal naming the box.
std::optional<std::string> turnRangeRefusal(const std::string& from, const std::string& to, int& first, int& last);

}  // namespace vt::history
