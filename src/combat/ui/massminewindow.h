#pragma once
// The minefield attack on a fleet's ships. The battle window hands over the ships under attack.
#include <vector>

#include "combat/massmines.h"

namespace vt::ui {

// Opens the window on `targets` (its table is built from them, largest first), or, when it is
// open, shows its table again and brings it to the front.
void showMassMineAttack(const std::vector<combat::MineTargetShip>& targets);

}  // namespace vt::ui
