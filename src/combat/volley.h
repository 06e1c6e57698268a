#pragma once
// A resolved volley applied to its target ship as one action: the damage through the damage
// domain, the racks and the ordnance on them, the firers' ordnance expended, the firers marked as
// having fired, and the combat report appended to the combat log. A volley that fails anywhere
// applies nothing. A target left with no systems is marked destroyed within the action; whether
// to delete it is asked afterwards, when the volley is stored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "combat/resolver.h"
#include "core/access.h"
#include "core/command.h"
#include "damage/repaircost.h"

namespace vt::combat {

// Who is fired at and who fires: what the battle window hands over with a volley.
struct VolleyTarget {
    ShipId targetShipID;  // none: no target, Fire only shows the volley report
    // The ship whose weapons stand in grade group g at index g - 1; none for none.
    std::array<ShipId, kGradeGroups> firingShipID{};
    std::string attackerText;  // "Fleet One Attacking:  " + the firers' hulls and names
    std::string defenderText;  // the target's hull abbreviation and name
    // The battle turn of the open battle window; nullopt when it is closed.
    std::optional<Typed<kBattleTurnField, int32_t>> battleTurn;
    // The access of the side that fires: the firers' races it covers fire without a question;
    // anyone else needs the Space Master's password.
    RaceAccess access;
};

struct VolleyApplied {
    bool applied = false;         // the action committed
    bool destroyed = false;       // every system of the target is gone
    bool targetDeleted = false;   // the target was then deleted
    std::string deleteQuestion;   // when destroyed: asked (titled kUnitDestroyedTitle) before deleteDestroyedTarget
    std::string combatReport;     // what went into the combat log
    std::string controlSheet;     // the target's new control sheet (empty without damage)
    damage::Notices notices;      // what the damage told, shown once the volley is stored
};

inline const char* kUnitDestroyedTitle = "Unit Destroyed";
inline constexpr const char* kFireNeedsRights = "Only the Space Master or the owner of the firing ships may fire them";
inline constexpr const char* kVolleyNeedsTarget = "Please select a target ship";

// Whether each firer of the handed-over volley holds the rounds its groups would fire: nullopt
// when they all do, else why the salvo cannot fire (checked before the volley is rolled, so no
// result is shown for a salvo that is then refused).
std::optional<std::string> checkRounds(const ResolverSetup& s, const ResolverLists& lists, const VolleyTarget& target);

// Applies the resolved volley to `target.targetShipID`. The firers' player fires (every firer of
// the volley must be there and of a race `access` covers), else only the Space Master: the window
// asks for the password first (refusalNow says kFireNeedsRights) and fires with that access.
// `target.access` is the side's, read by checkRounds only. `applied` holds what was done. The
// weapon types fired are those the result holds a weapon for, and each one's damage and the
// volley's total are worked out from its hits (weaponDamage), so no figure the window shows can
// disagree with the hits applied.
// The destroyed target is deleted once the referee said so (VolleyApplied::deleteQuestion) by the
// window, through damage::RemoveShip.
struct ApplyVolley {
    static constexpr const char* command = "combat.applyVolley";
    static constexpr const char* notCovered = kFireNeedsRights;
    RaceAccess access;
    VolleyResult result;
    ResolverSetup setup;
    VolleyTarget target;
    VolleyApplied applied{};
    // The firers are the subject; the target is any race's; the weapons are the rules' rows the
    // volley was resolved with.
    NamedRows rows() const {
        NamedRows r;
        r.subject(std::vector<ShipId>(target.firingShipID.begin(), target.firingShipID.end())).named(target.targetShipID);
        for (const VolleyWeapon& w : result.weaponSlots) r.named(w.WeaponID);
        return r;
    }
    // The turn only where the volley is fired in a battle.
    auto typedNumbers() const { return typedMembers(when(target.battleTurn.has_value(), target.battleTurn)); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::combat
