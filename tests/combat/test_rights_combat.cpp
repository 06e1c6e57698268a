// Rights on the combat actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include <algorithm>
#include <set>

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
        // The referee's log, a turn's heading reaching the race's log too.
        {"combat.writeGameCombatLog", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(combat::WriteGameCombatLog{{}, "Turn " + std::to_string(++t.made), t.made % 2 == 0, {RaceId(t.A())}}, x);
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
        // The battle's turn moves the other side on too: its ship's decoy of the turn left goes.
        {"combat.nextTurn", [](Rights& t) -> Try {
             const ShipId s(t.ship()), foe(t.enemyShip());
             t.data().execute("UPDATE Ship SET EDM1 = 1 WHERE ShipID = ?", {foe.value()});
             return [s, foe](const RaceAccess& x) {
                 combat::NextTurn c;
                 c.ships = {s}, c.otherShips = {foe}, c.turn = 1;
                 return runAs(c, x);
             };
         }},
        // A volley from the race's ship at the other race's: its owner or the Space Master fires it
        // (logged, and the firer marked for the battle turn).
        // One round of a weapon fired by the race's ship at the other race's, hitting once for a
        // point of damage: the slot's figures then reach the target and the log.
        {"combat.applyVolley", [](Rights& t) -> Try {
             const ShipId firer(t.ship()), target(t.enemyShip());
             const WeaponId w(static_cast<int32_t>(
                 weapon(t.data(), "Bolt " + std::to_string(++t.made), ordnanceType(t.data(), "Bolt"), 0, 0, {{"D0", 1}, {"MultipleShots", 1}})));
             t.add("ShipWeapon", {{"ShipID", firer.value()}, {"WeaponID", w.value()}, {"Number", 10}, {"OrdnanceName", "Bolt"}, {"LauncherType", 1}});
             return [&t, firer, target, w](const RaceAccess& x) {
                 combat::VolleyTarget v;
                 v.targetShipID = target;
                 v.firingShipID[0] = firer;
                 v.attackerText = "Volley " + std::to_string(++t.made);
                 v.battleTurn = t.made;
                 combat::ResolverSetup setup;
                 setup.weapons[0].weapon = 0;
                 setup.weapons[0].numbers[0] = "1";
                 combat::VolleyResult result;
                 result.weaponSlots[0].Name = "Bolt";
                 result.weaponSlots[0].WeaponID = w;
                 result.weaponSlots[0].MultipleShots = 1;
                 result.weaponSlots[0].weaponsFired = 1;
                 result.weaponSlots[0].groupHits[0] = 1;
                 result.weaponSlots[0].Hits = 1;
                 result.weaponSlots[0].groupDamagePerHit[0] = 1;
                 result.volleyDamage = 1;
                 return runAs(combat::ApplyVolley{{}, result, setup, v}, x);
             };
         }},
    });
}

// The other race's rows as a snapshot: its rows of every table with a race column and the rows of
// its ships in the tables keyed by ship, with what the battle turn changes left out (the decoy
// slots, and what a shield's recharge rebuilds: the damage rows, the ship's damage totals and its
// control sheet).
std::string otherSideRows(Database& db, long long race) {
    std::string out;
    for (const std::string& table : db.tableNames()) {
        if (table == "DamagedDesignComp" || table == "DamagedComponent") continue;
        const auto columns = db.tableInfo(table).columns;
        const auto has = [&](const char* name) {
            return std::any_of(columns.begin(), columns.end(), [&](const ColumnInfo& c) { return c.name == name; });
        };
        std::string where;
        if (has("RaceID")) where = "RaceID = ?1";
        else if (has("ShipID")) where = "ShipID IN (SELECT ShipID FROM Ship WHERE RaceID = ?1)";
        else continue;
        std::string row = "''";
        for (const ColumnInfo& c : columns)
            if (table != "Ship" || !std::set<std::string>{"EDM1", "EDM2", "EDM3", "CurrentControl", "DamagedHull", "RepairCost"}.count(c.name))
                row += " || '|' || quote(\"" + c.name + "\")";
        out += table + ": " +
               db.scalar("SELECT count(*) || ':' || coalesce(group_concat(" + row + ", char(10)), '') FROM (SELECT * FROM \"" + table +
                             "\" WHERE " + where + " ORDER BY rowid)",
                         {Variant(race)})
                   .toText() +
               "\n";
    }
    return out;
}

// A player's Next Turn in a battle his race fights: the other side's ships, contacts to him, move
// on with the turn, and of them only what the turn changes: the decoys of the turn left go and a
// shield recharges. A ship of the other race in another system is in no battle of his: the turn is
// refused whole, nothing written.
TEST_F(Rights, APlayersNextTurnChangesOfTheOtherSideOnlyWhatTheTurnChanges) {
    insert("TechSystem", {{"TechSystemID", 9003}, {"Name", "Screen"}, {"NoteID", 34}, {"Spaces", 1.0}, {"TechLevel", 1}});
    reloadRules();
    const long long design = build::design(db(), b).name("Picket").component(9003, 3).insert();
    const long long picket = build::shipClass(db(), design).name("Picket").insert();
    const long long slot = db().scalar("SELECT DesignCompOrderID FROM DesignCompOrder WHERE ShipDesignID = ?", {design}).toLongLong();
    const auto foe = [&](long long system) {
        const long long f = build::fleet(db(), b).name("Beta " + std::to_string(++made)).at(system).insert().id;
        const long long s = insert("Ship", {{"RaceID", b}, {"FleetID", f}, {"ShipClassID", picket}, {"ShipName", "Foe"}, {"CrewGradeID", 4},
                                            {"EDM1", 1}, {"EDM2", 2}, {"EDM3", 1}, {"DamageTurn", 0}});
        insert("DamagedDesignComp", {{"ShipID", s}, {"DesignCompOrderID", slot}, {"NumberDamaged", 2}});
        return ShipId(static_cast<int32_t>(s));
    };
    const ShipId near = foe(sys.id), far = foe(unknownSys.id);
    const auto shipInt = [&](ShipId s, const char* column) {
        return db().scalar(std::string("SELECT ") + column + " FROM Ship WHERE ShipID = ?", {s.value()}).toLongLong();
    };
    const auto damaged = [&](ShipId s) {
        return db().scalar("SELECT COALESCE(SUM(NumberDamaged), 0) FROM DamagedDesignComp WHERE ShipID = ?", {s.value()}).toLongLong();
    };
    combat::NextTurn turn;
    turn.access = playerOf(a);
    turn.ships = {ShipId(ship())};
    turn.turn = 1;

    turn.otherShips = {near, far};
    const FileState untouched = fileState();
    const CommandResult refused = run(turn);
    EXPECT_EQ(refused.refusal, combat::kNotInThisBattle);
    EXPECT_EQ(changedTables(untouched, fileState()), "");

    turn.otherShips = {near};
    const std::string before = otherSideRows(db(), b);
    const CommandResult played = run(turn);
    ASSERT_TRUE(played.done) << played.refusal;
    EXPECT_EQ(turn.next, 2);
    EXPECT_EQ(shipInt(near, "EDM1"), 0);
    EXPECT_EQ(shipInt(near, "EDM2"), 2);
    EXPECT_EQ(shipInt(near, "EDM3"), 0);
    EXPECT_EQ(damaged(near), 1);
    EXPECT_EQ(otherSideRows(db(), b), before);
    EXPECT_EQ(shipInt(far, "EDM1"), 1);
    EXPECT_EQ(damaged(far), 2);
}

// The domain's commands in 4 shares, a test each, so that ctest runs them side by side.
constexpr int kCombatShares = 4;
// On the campaign with a battle each command's trials cost more: in more shares.
constexpr int kCombatCampaignShares = 6;
// The domain's command of many undeclared numbers, whose trials are most of the walk: dealt among the shares.
const std::set<std::string> kCombatSpread = {"combat.applyVolley"};

TEST_P(RightsShare, CombatCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addCombatSamples(samples);
    walkCommands("combat", samples, GetParam(), kCombatSpread);
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kCombatShares)), walkShareName);

TEST_P(CampaignRightsShare, CombatCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addCombatSamples(samples);
    walkCommands("combat", samples, GetParam(), kCombatSpread);
}
TEST_P(CampaignRightsShare, CombatFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addCombatSamples(samples);
    walkFigureEnds("combat", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kCombatCampaignShares)), walkShareName);

}  // namespace
}  // namespace vt::test
