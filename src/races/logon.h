#pragma once
// Logging on as a race (the default race), the race list of the Select Race window, and the race
// window's Default button and its "Include on 'Select Race' window." box.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
#include "core/windowids.h"
#include "row/ids.h"

namespace vt {

// One race offered by the Select Race window, with its stored password.
struct SelectRaceEntry {
    RaceId RaceID;
    std::string RaceTitle;
    std::string Password;  // as stored; a Null column reads as empty (no password)
};

// The races of the current game offered by the Select Race window, in title order: Default 0,
// SelectRace 1 and, when `pickRaceID` is above 0, every race but that one. No game: none.
std::vector<SelectRaceEntry> PopulateRaces(RaceId pickRaceID);

// Log-on as the race. Unless Space Master mode is on, `entered` must match the race's stored
// password, read afresh (a clear-text password of an old database is then stored hashed); a mismatch gives `refusal` "Incorrect
// Password" and returns false with nothing changed. On success the race becomes the default race,
// the main caption is rebuilt and, with music on, the race's tune plays. Space Master mode and the
// picker hand-over stay as they are. Closing the one-race windows is the window's part.
bool LogOnAsRace(const SelectRaceEntry& race, const std::string& entered, std::string& refusal);

// The windows that show one race's view and close when another race logs on.
inline constexpr const char* kOneRaceWindows[] = {win::frmMap,    win::frmAltMap,     win::frmSystemMap, win::frmSystem,
                                                  win::frmSystem1024, win::frmDesign, win::frmFleetTree};

// Plays the race's theme tune: "blank" or no tune stops the player; no row leaves it alone.
// The stored name is reduced to a bare file name inside the "Music" folder; a tune whose file
// is not there stops the player too.
void PlayRaceTune(RaceId RaceID);

// The race window's Default button: the race (0 = none chosen: nothing happens) becomes the
// default race under the title its list shows, its tune plays with music on and the caption is
// rebuilt. `access` must cover the race. True when it became default.
bool MakeDefaultRace(const RaceAccess& access, RaceId RaceID, const std::string& RaceTitle);

// The box "Include on 'Select Race' window.": writes Race.SelectRace (1 ticked, 0 not) of the
// race at once. A race without a row is refused.
struct SetSelectRace {
    static constexpr const char* command = "races.setSelectRace";
    static constexpr const char* rowGone = "ERROR: No Record";
    RaceAccess access;
    RaceId raceID;
    bool ticked = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
