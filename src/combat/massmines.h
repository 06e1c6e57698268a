#pragma once
// A minefield against the ships of a fleet: the ships under attack, largest first, and the
// patterns thrown at them in turn, each with its point defence, damage and reports.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/numberbox.h"
#include "core/numbers.h"
#include "row/ids.h"

namespace vt::combat {

struct MineTargetShip {
    ShipId ShipID;
    std::string ShipText;
    bool MSM = false, EDM = false;
    int32_t HullSpaces = 0, Patterns = 0, Attackers = 0;
    bool Transit = false, Destroyed = false;
    int32_t TotalDamage = 0, EW = 0, HeldEW = 0;
};

// Mines of one pattern that attack a ship of that many hull spaces: 10 to 50.
int32_t minesPerPattern(int32_t hullSpaces);
// The ships under attack, largest first (equal sizes in the order given). Empty records and
// ships outside 1 to 500 hull spaces are left out.
std::vector<MineTargetShip> buildMineAttackShips(const std::vector<MineTargetShip>& targets);
// The list row of a ship.
std::string mineShipRow(const MineTargetShip& s);
// Hold Energy: the number typed at its prompt (the field below: any figure), rounded, at most the
// ship's usable energy weapons, never below 0 (holding back fewer than none would fire more
// weapons than the ship has); a cancelled prompt holds none back.
inline constexpr NumberField kHoldEnergyField{"Energy weapons held back", -kLargestShownFigure, kLargestShownFigure, false};
inline const char* kHoldEnergyPrompt = "How many energy weapons should each ship hold back?";
void holdEnergy(MineTargetShip& s, double count);

struct MassMineOptions {
    bool collapsibleDetails = true;  // "View details of collapsible damage "
    bool totalsOnly = true;          // "Do not show results of individual point defence shots"
    bool reportEachRound = true;     // "Display updated control sheets after each round of attacks"
    bool sheetEachPattern = false;   // "Display updated control sheet after each pattern attacks"
};

struct MassMineResult {
    std::string breakdown;
    int32_t patternsFired = 0;
    int64_t minesFired = 0;
    std::string expended;  // the text of the "Mines Expended" box
};

// One point defence entry of a pattern: shots left, to-hit number, how many may combine.
struct PDEntry {
    int32_t Shots = 0, ToHit = 0, Multiple = 0;
};
// The mines of M on target that get through the entries' fire; appends to `text`.
int32_t MineAttack(int32_t M, std::vector<PDEntry>& entries, bool totalsOnly, std::string& text);

// Throws the typed number of patterns at the live ships in turn. `showRound` shows a round's
// damage report (modally, before the attack goes on); `tell` a note as it comes (a ship's sheet
// after each pattern when asked for, a ship destroyed).
MassMineResult ResolveAttack(std::vector<MineTargetShip>& ships, const std::string& patterns, const MassMineOptions& options,
                             const std::function<void(const std::string&)>& showRound,
                             const std::function<void(const std::string&)>& tell);

}  // namespace vt::combat
