#pragma once
// The attack of one minefield pattern on one defending ship, shot by shot against its point
// defence and energy weapons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "combat/calcinput.h"
#include "combat/rulestables.h"

namespace vt::combat {

struct MinefieldSelector {
    std::optional<PointDefenceType> type;  // none chosen: no shots
    std::string number;
};

struct MinefieldBoxes {
    std::string hullSize{}, energy{}, em{};
    std::array<MinefieldSelector, 3> pd{};
    int32_t gradeMod = 0;  // the chosen crew grade's AttackMod
    bool ecm = false, ecm4 = false, edm = false, sweeping = false, noQuarters = false, transit = false;
};

struct MinefieldResult {
    std::string minesAttacking, onTarget, totalHits, report;
};

// The window's caption, with the note when the game lowers point defence by 1.
std::string minefieldCaption(bool pdMod);
// `pdMod`: the game's rule that every point defence type is 1 lower to hit.
Checked<MinefieldResult> resolveMinefield(const MinefieldBoxes& boxes, bool pdMod);

}  // namespace vt::combat
