#pragma once
// Rights as a value. A RaceAccess is the proof that the user at the keyboard may see and act for
// one race (a player's access) or for every race as the referee (the Space Master's access). Only
// the makers below create one: they are the log-on and Space Master checks. Every action that
// reads a race's private data or changes the game takes one and checks it against the rows it
// touches; an action never trusts a bare race id.
//
// An access lives only as long as what made it: one made because Space Master mode was on ends
// when the mode goes off; one made because the race was the logged-on race ends when another race
// (or none) is logged on; every access ends when another game database is opened. An ended access
// covers nothing. Windows that hold one close when it ends (core/ui/accesswatch.h).
#include <cstdint>
#include <functional>
#include <string>

#include "row/ids.h"

namespace vt {

inline const char* kRaceNotCovered = "You are not authorised to do this for this race";
inline const char* kRefereeOnly = "Only the Space Master may do this";

class RaceAccess {
public:
    RaceAccess() = default;  // no access at all

    // Made and not ended.
    bool live() const;
    explicit operator bool() const { return live(); }
    // Made by a check at all (live or ended since).
    bool wasMade() const { return kind_ != Kind::None; }
    // A live Space Master access.
    bool spaceMaster() const { return kind_ == Kind::SpaceMaster && live(); }
    // The race of a player's access (0 for the Space Master's and for none).
    RaceId race() const { return RaceId(kind_ == Kind::Player ? race_ : 0); }
    // May see and act for the race: the Space Master for every race, a player for their own.
    bool covers(RaceId raceID) const;
    // Raise a refusal (a plain message; the action is rolled back) unless covers(raceID).
    void require(RaceId raceID, const char* refusal = kRaceNotCovered) const;
    // Raise a refusal unless this is the Space Master's access.
    void requireSpaceMaster(const char* refusal = kRefereeOnly) const;
    // Made before another copy of the program ended the month (core/monthwatch): the window that
    // holds it was opened on the month before.
    bool madeBeforeMonthMoved() const;

private:
    enum class Kind : std::uint8_t { None, Player, SpaceMaster };
    // What made it, which decides what ends it.
    enum class Basis : std::uint8_t { Password, LoggedOnRace, SpaceMasterMode };
    RaceAccess(Kind k, Basis b, int32_t race);

    Kind kind_ = Kind::None;
    Basis basis_ = Basis::Password;
    int32_t race_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t month_ = 0;  // months ended elsewhere when it was made

    friend RaceAccess askRaceAccess(RaceId raceID);
    friend RaceAccess currentAccess();
    friend RaceAccess askSpaceMasterAccess(bool);
    friend RaceAccess raceAccessByPassword(RaceId, const std::string&);
};

// The access the user has now without a question: the Space Master's in Space Master mode, the
// logged-on race's otherwise, none without a race.
RaceAccess currentAccess();
// Access to one race: without a question in Space Master mode (the Space Master's access) or for
// the logged-on race; otherwise the race's password is asked. None when refused or raceID <= 0.
RaceAccess askRaceAccess(RaceId raceID);
// The log-on check without a window: `entered` against the race's stored password (a race just
// made has none, so its maker gets in with the empty text). None on a mismatch or without a row.
RaceAccess raceAccessByPassword(RaceId raceID, const std::string& entered);
// The Space Master's access: without a question in Space Master mode (unless
// `evenInSpaceMasterMode`), otherwise the Space Master password is asked (Space Master mode stays
// as it was). None when refused.
RaceAccess askSpaceMasterAccess(bool evenInSpaceMasterMode = false);

// Ends what depends on Space Master mode (the mode has gone off), on the logged-on race (another
// race or none is logged on now), or everything (another game, or another game database; the
// file's month is followed still: only another database forgets it). Each tells the watchers.
void endSpaceMasterAccess();
void endLoggedOnAccess();
void endAllAccess();

// Watchers run after some access has ended (windows check theirs). The id removes it again.
int watchAccess(std::function<void()> fn);
void unwatchAccess(int id);

}  // namespace vt
