#pragma once
// Another copy of the program on the same game file may end the month, or restore an earlier
// one, while this copy has windows open on the month before. This copy notes the month it reads
// the game in (when the game is loaded and after its own month) and compares it with the file at
// every command and whenever the main window looks (lookAtFile). A month ended elsewhere is
// taken into game() and counted; a command whose access was made before it (the window was
// opened on the month before) is refused, naming both months, with "open the window again".
// A restore elsewhere already refuses every save of this connection (Database); the caption and
// the windows that show the turn follow the file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "row/ids.h"

namespace vt {

class Database;
class RaceAccess;

// The game and the turn this copy works in now.
void noteMonthRead(GameId gameID, int turn);
// Forgets the game (another database, no game).
void forgetMonthRead();

// How many months ended elsewhere this copy has found (an access keeps the count it was made at).
std::uint64_t monthsEndedElsewhere();
// Whether the file was restored by another copy (or vtdb restore) after this copy opened it.
bool restoredElsewhere();
// Whether the open game's file was replaced, removed or changed in place by another program
// (nothing is saved then).
bool replacedElsewhere();

// The program's answer to a game file replaced or changed under it: it closes the game and opens
// the file again, outside any action (the main window sets it; none elsewhere, where a save
// into such a file is refused by the connection).
void setOnGameFileChanged(std::function<void()> answer);
bool answersGameFileChanges();
// Whether the open game's file was replaced or changed under it by another program; the first
// time it is found for the connection the answer is called. Every action asks before it runs,
// and the main window at each look.
bool gameFileChangedElsewhere();
// What happened to the open game's file, for the message of the answer: what another program
// did and that nothing was written to it from here since.
std::string gameFileChangedText();

struct FileChange {
    bool monthEnded = false;  // another copy ended the month: from -> to
    bool restored = false;    // another copy restored an earlier month (found now)
    int from = 0, to = 0;
    bool any() const { return monthEnded || restored; }
};
// The file compared with the month noted; a month ended elsewhere is taken in (game()'s turn and
// impulse, the count).
FileChange followFile(Database& db);
// The same, only when another connection has committed since the last look (cheap to ask often).
FileChange lookAtFile(Database& db);

// The main window's look: when another copy has moved the file on (a month ended, a restore), the
// caption is put again and a `Game` change announced, so what shows the turn reads it again.
// An error of the look itself is passed over (the next look tries again). True when it had moved.
bool followOtherCopies();

// The refusal of a command whose access was made before another copy ended the month.
std::string endedUnderWindow(int shownTurn, int storedTurn);
// That refusal for `access`, after following the file; none when the access is of this month.
std::optional<std::string> monthRefusal(const RaceAccess& access);

}  // namespace vt
