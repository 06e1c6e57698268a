// Rights on the combat actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/rights.h"

#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "combat/volley.h"

namespace vt::test {
namespace {

TEST_F(Rights, CombatActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The battle window's commands on the race's ships and fleets.
        {"combat::requireShips", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::requireShips(x, {ShipId(s)}); }; }}},
        {"combat::battleFleetList", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::battleFleetList(x, RaceId(t.A())); }; }}},
        {"combat::fleetRows", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::fleetRows(x, FleetId(t.F()), {}); }; }}},
        {"combat::setupFire", {true, [](Rights& t) -> Act {
             combat::FireInput in;
             in.firers = {ShipId(t.ship())};
             in.targets = {ShipId(t.ship())};
             in.rangeText = "1";
             return [in](const RaceAccess& x) {
                 const combat::FirePreface p = combat::prepareFire(x, in);
                 if (p.refusal) dialogs().message(*p.refusal);
                 else combat::setupFire(x, in);
             };
         }}},
    };
    tryActions("combat", table);
}

void addCombatSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"combat.writeCombatLog", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(combat::WriteCombatLog{{}, RaceId(t.A()), "Turn " + std::to_string(++t.made), t.made % 2 == 0}, x);
             };
         }},
        {"combat.setFired", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::SetFired{{}, {s}, 2}, x); };
         }},
        {"combat.setFiredWithAmmo", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             t.add("ShipWeapon", {{"ShipID", s.value()}, {"Number", 10}, {"OrdnanceName", "Light"}, {"LauncherType", 1}, {"CurrentType", true}});
             return [s](const RaceAccess& x) { return runAs(combat::SetFiredWithAmmo{{}, {s}, 2, {{s, 1}}}, x); };
         }},
        {"combat.setFleetFired", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(combat::SetFleetFired{{}, FleetId(t.F()), 2}, x); };
         }},
        {"combat.setFleetActive", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(combat::SetFleetActive{{}, FleetId(t.F()), true}, x); };
         }},
        {"combat.activate", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::Activate{{}, {s}, 1, {}}, x); };
         }},
        {"combat.chooseAmmo", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             const WeaponId w(static_cast<int32_t>(weapon(t.data(), "Dart " + std::to_string(++t.made), ordnanceType(t.data(), "Dart"), 0, 0)));
             t.add("ShipWeapon", {{"ShipID", s.value()}, {"WeaponID", w.value()}, {"Number", 10}, {"OrdnanceName", "Dart"}, {"LauncherType", 1}});
             return [s, w](const RaceAccess& x) { return runAs(combat::ChooseAmmo{{}, s, 1, w, true}, x); };
         }},
        {"combat.launchEDM", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::LaunchEDM{{}, s, {}, 1, {}, false}, x); };
         }},
        {"combat.simTransit", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::SimTransit{{}, {s}, {}}, x); };
         }},
        {"combat.burnout", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::Burnout{{}, {s}, combat::kFleetOne, {}}, x); };
         }},
        {"combat.fireIDEW", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             const WeaponId w(static_cast<int32_t>(weapon(t.data(), "Beam " + std::to_string(++t.made), ordnanceType(t.data(), "Beam"), 0, 0,
                                                           {{"IDEW", true}, {"MaxRange", 5}})));
             reloadRules();
             return [s, w](const RaceAccess& x) {
                 combat::FireIDEW c;
                 c.weaponID = w, c.idewName = "Beam", c.range = 1, c.number = 1, c.ships = {s};
                 return runAs(c, x);
             };
         }},
        {"combat.nextTurn", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) {
                 combat::NextTurn c;
                 c.ships = {s}, c.turn = 1;
                 c.otherAccess = x;
                 return runAs(c, x);
             };
         }},
        // A volley from the race's ship at the other race's: its owner or the Space Master fires it
        // (logged, and the firer marked for the battle turn).
        // One round of a weapon fired by the race's ship at the other race's, missing.
        {"combat.applyVolley", [](Rights& t) -> Try {
             const ShipId firer(t.ship()), target(t.enemyShip());
             const WeaponId w(static_cast<int32_t>(weapon(t.data(), "Bolt " + std::to_string(++t.made), ordnanceType(t.data(), "Bolt"), 0, 0)));
             t.add("ShipWeapon", {{"ShipID", firer.value()}, {"WeaponID", w.value()}, {"Number", 10}, {"OrdnanceName", "Bolt"}, {"LauncherType", 1}});
             return [&t, firer, target, w](const RaceAccess& x) {
                 combat::VolleyTarget v;
                 v.targetShipID = target;
                 v.firingShipID[0] = firer;
                 v.attackerText = "Volley " + std::to_string(++t.made);
                 v.battleTurn = t.made;
                 combat::ResolverLists lists;
                 lists.weapons = {{"Bolt", w.value()}};
                 combat::ResolverSetup setup;
                 setup.weapons[0].weapon = 0;
                 setup.weapons[0].numbers[0] = "1";
                 combat::VolleyResult result;
                 result.weaponSlots[0].Name = "Bolt";
                 result.weaponSlots[0].WeaponID = w;
                 result.boxes[0].damage = "0";
                 return runAs(combat::ApplyVolley{{}, result, setup, lists, v}, x);
             };
         }},
    });
}

TEST_F(Rights, CombatCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addCombatSamples(samples);
    walkCommands("combat", samples);
}

}  // namespace
}  // namespace vt::test
