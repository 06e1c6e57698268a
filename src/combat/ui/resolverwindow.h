#pragma once
// The advanced weapon resolver window (frmWeapons): its controls are bound to a ResolverSetup that
// the window owns; Fire resolves it through the combat domain.
#include <functional>

#include "combat/resolver.h"
#include "combat/volley.h"

namespace vt::ui {

// The battle window's hand-over: opens the resolver when it is closed (its load clears the
// target), lets `fill` edit the window's set-up (start with combat::clearAttackGrid; choose a
// weapon by ResolverLists::weaponPosition, a grade G at position G - 1, a point defence type P at
// P - 1; set the countermeasures through tickECM, tickECM4 and setEMPoints so they exclude one
// another as typed), shows the edited set-up in the controls, then sets the target and firing
// ships and brings the window to the front.
void handOverVolley(const combat::VolleyTarget& target,
                    const std::function<void(combat::ResolverSetup&, const combat::ResolverLists&)>& fill);
// The battle window closing, or its EDM launch: the resolver keeps its set-up but has no target.
void clearResolverTarget();
// The battle window's current turn changed (its Next Turn); nullopt when the battle window closes.
void setResolverBattleTurn(std::optional<int32_t> turn);

// Puts frmWeapons into the menu's reach.
void installWeaponResolver();

}  // namespace vt::ui
