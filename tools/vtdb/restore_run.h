#pragma once
// Takes a month back from the command line: the kept copies of a folder's default game and the
// restore of one of them, as "Restore an Earlier Month" does.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/keptmonths.h"

namespace vt::tools {

struct KeptListing {
    months::KeptMonth copy;
    std::string damage;  // empty when the copy is whole
    std::string pages;   // its page check: "whole", "damaged: page 12", "cut short: ..."
    bool unreadable = false;  // the file itself cannot be read: out of reach, not damaged
};

// The kept copies of DIR's default game, newest first, each as it says of itself (see months::list)
// and with every page checked. `gameDamage`, when given, is set to why the game file itself is
// damaged ("" when it is not found so). A copy's check is remembered beside the copies, so only
// those not checked before (a folder put back from a backup) are read; `tell`, when given, hears a
// line as their checks start and as each ends.
// `gameTurn`, when given, is set to the turn the game is at (-1 when it is not known).
std::vector<KeptListing> listKeptMonths(const std::filesystem::path& dir, std::string* gameDamage = nullptr,
                                        const std::function<void(const std::string&)>& tell = {}, int* gameTurn = nullptr);

// Restores the newest kept copy of `turn` of DIR's default game (checked whole first); returns the
// copy of the game kept before (none when the game's own pages were damaged). Raises VtError when
// there is none, when it is damaged, or when the file cannot be written.
// `taken`, when given, is set to the copy restored and `ofTurn` to how many copies of `turn` are kept.
std::optional<months::KeptMonth> restoreTurn(const std::filesystem::path& dir, int turn, months::KeptMonth* taken = nullptr,
                                             int* ofTurn = nullptr);

// One line of the list: "turn 12  2026-12-18 11:35:02  4.1 MB  before the month  whole" (then the
// damage).
std::string listingLine(const KeptListing& l);

}  // namespace vt::tools
