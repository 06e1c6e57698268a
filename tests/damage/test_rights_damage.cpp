// Rights on the damage actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "damage/repair.h"

namespace vt::test {
namespace {

TEST_F(Rights, DamageActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Damage.
        {"damage::damagedShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { damage::damagedShips(x, RaceId(t.A())); }; }}},
    };
    tryActions("damage", table);
}

// The design of the race's class, mounting three of the Alpha Array.
ShipDesignId mountsArray(Rights& t) {
    const ShipDesignId design(static_cast<int32_t>(t.data().scalar("SELECT DesignID FROM ShipClass WHERE ShipClassID = ?", {Variant(t.cls)}).toLongOr(0)));
    t.add("ShipComponent", {{"ShipDesignID", design.value()}, {"TechSystemID", 9001}, {"NumberOfSystems", 3}});
    return design;
}

void addDamageSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"damage.setNoRep", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::SetNoRep{{}, ShipId(s), true}, x); };
         }},
        // Changing damage and removing units are the referee's.
        {"damage.removeShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::RemoveShip{{}, ShipId(s), true}, x); };
         }},
        {"damage.repairAllShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::RepairAllShields{{}, ShipId(s)}, x); };
         }},
        {"damage.repairSomeShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const ShipDesignId design(static_cast<int32_t>(t.data().scalar("SELECT DesignID FROM ShipClass WHERE ShipClassID = ?", {Variant(t.cls)}).toLongOr(0)));
             return [s, design](const RaceAccess& x) { return runAs(damage::RepairSomeShields{{}, ShipId(s), design, 0}, x); };
         }},
        {"damage.damageSystem", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const ShipDesignId design = mountsArray(t);
             return [s, design](const RaceAccess& x) { return runAs(damage::DamageSystem{{}, ShipId(s), TechSystemId(9001), 1, design}, x); };
         }},
        {"damage.repairSystem", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("DamagedComponent", {{"ShipID", s}, {"ComponentID", 9001}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(damage::RepairSystem{{}, ShipId(s), TechSystemId(9001), 1}, x); };
         }},
        {"damage.damageAll", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const ShipDesignId design = mountsArray(t);
             return [s, design](const RaceAccess& x) { return runAs(damage::DamageAll{{}, ShipId(s), design}, x); };
         }},
        {"damage.repairAll", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("DamagedComponent", {{"ShipID", s}, {"ComponentID", 9001}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(damage::RepairAll{{}, ShipId(s)}, x); };
         }},
        // A ship hit, its sheet marked by the rebuild, repaired whole: its class's sheet again.
        {"damage.repairAll#hit", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const ShipDesignId design = mountsArray(t);
             t.add("DesignCompOrder", {{"ShipDesignID", design.value()}, {"TechSystemID", 9001}, {"NumberOfSystems", 3}});
             const std::string before = t.sheet();
             damage::ApplyDamage hit{spaceMaster(), ShipId(s), 0, 2};
             EXPECT_TRUE(run(hit).done);
             EXPECT_NE(t.data().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {s}).toTextOr(""), before) << "the hit marked no sheet";
             return [s](const RaceAccess& x) { return runAs(damage::RepairAll{{}, ShipId(s)}, x); };
         }},
        // The points land on a component row, so a number the command does not declare shows.
        {"damage.applyDamage", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const ShipDesignId design = mountsArray(t);
             t.add("DesignCompOrder", {{"ShipDesignID", design.value()}, {"TechSystemID", 9001}, {"NumberOfSystems", 3}});
             return [s](const RaceAccess& x) { return runAs(damage::ApplyDamage{{}, ShipId(s), 0, 1}, x); };
         }},
        {"damage.markDestroyed", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::MarkDestroyed{{}, ShipId(s)}, x); };
         }},
    });
}

TEST_F(Rights, DamageCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addDamageSamples(samples);
    walkCommands("damage", samples);
}

TEST_F(CampaignRights, DamageCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addDamageSamples(samples);
    walkCommands("damage", samples);
}
TEST_F(CampaignRights, DamageFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addDamageSamples(samples);
    walkFigureEnds("damage", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
