// Rights on the ordnance actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "ordnance/ammo.h"
#include "ordnance/classloadout.h"
#include "ordnance/magazines.h"
#include "ordnance/smallcraft.h"
#include "ordnance/xo.h"

namespace vt::test {
namespace {

TEST_F(Rights, OrdnanceActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's design philosophy boxes.
        // Ordnance moved between the race's ships, and the race's shown expendables.
        {"ordnance::filteredShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ordnance::filteredShips(x, RaceId(t.A()), {}); }; }}},
        {"ordnance::shipsInSystem", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { ordnance::shipsInSystem(x, RaceId(t.A()), SystemId(t.S()), 0, {}); };
         }}},
        {"ordnance::readShipCard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { ordnance::readShipCard(x, RaceId(t.A()), ShipId(s)); };
         }}},
        {"ordnance::smallCraftAboard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { ordnance::smallCraftAboard(x, ShipId(s)); };
         }}},
        {"ordnance::cargoAboard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { ordnance::cargoAboard(x, ShipId(s)); };
         }}},
    };
    tryActions("ordnance", table);
}

void addOrdnanceSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"ordnance.transferXO", [](Rights& t) -> Try {
             // Rounds of an ordnance that has both launches, from the racks into the magazine.
             const int32_t xo = static_cast<int32_t>(t.data().scalar(
                 "SELECT x.WeaponID FROM Weapons x JOIN Weapons m ON m.OrdnanceID = x.OrdnanceID AND m.MissileModID = x.MissileModID"
                 " AND m.FiringMode = 0 WHERE x.FiringMode = 2 ORDER BY x.WeaponID LIMIT 1").toLongOr(0));
             t.data().execute("UPDATE ShipClass SET MagazineCapacity = 100 WHERE ShipClassID = ?", {t.cls});
             const int32_t s = t.ship();
             t.add("ShipXO", {{"ShipID", s}, {"WeaponID", xo}, {"Number", 2}, {"XOSize", 1}});
             return [s, xo](const RaceAccess& x) { return runAs(ordnance::TransferXO{{}, ShipId(s), WeaponId(xo), 1, 1}, x); };
         }},
        {"ordnance.transferAmmo", [](Rights& t) -> Try {
             const int32_t one = t.ship(), two = t.ship();
             return [one, two](const RaceAccess& x) {
                 return runAs(ordnance::TransferAmmo{{}, ordnance::AmmoSides{ShipId(one), ShipId(two), {}}, WeaponId(1), 1, 1}, x);
             };
         }},
        {"ordnance.saveClassLoadout", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const ShipClassId c(static_cast<int32_t>(t.cls));
                 return runAs(ordnance::SaveClassLoadout{{}, c, ordnance::LoadoutCalc(c, RaceId(t.A()), false)}, x);
             };
         }},
        {"ordnance.transferCraft", [](Rights& t) -> Try {
             const int32_t one = t.ship(), two = t.ship();
             return [&t, one, two](const RaceAccess& x) {
                 ordnance::CraftState s;
                 s.raceID = RaceId(t.A());
                 s.shipA = ShipId(one);
                 s.shipB = ShipId(two);
                 s.scMode = ordnance::ShipToShip;
                 return runAs(ordnance::TransferCraft{{}, s, ExpendId(1), 1, true, true}, x);
             };
         }},
        {"ordnance.setClassSC", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const int32_t expend = static_cast<int32_t>(t.data().scalar("SELECT MIN(ExpendID) FROM Expendables").toLongOr(1));
             t.add("ClassSC", {{"ClassID", t.cls}, {"ExpendID", expend}, {"Number", 1}});
             return [s](const RaceAccess& x) { return runAs(ordnance::SetClassSC{{}, ShipId(s)}, x); };
         }},
        {"ordnance.deleteAllAboard", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ordnance::DeleteAllAboard{{}, ShipId(s), true}, x); };
         }},
        {"ordnance.toggleShowExp", [](Rights& t) -> Try {
             t.research(0);
             return [&t](const RaceAccess& x) { return runAs(ordnance::ToggleShowExp{{}, RaceId(t.A()), TechSystemId(9001)}, x); };
         }},
        {"ordnance.reloadShipXO", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ordnance::ReloadShipXO{{}, ShipId(s)}, x); };
         }},
    });
}

TEST_F(Rights, OrdnanceCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addOrdnanceSamples(samples);
    walkCommands("ordnance", samples);
}

TEST_F(CampaignRights, OrdnanceCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addOrdnanceSamples(samples);
    walkCommands("ordnance", samples);
}
TEST_F(CampaignRights, OrdnanceFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addOrdnanceSamples(samples);
    walkFigureEnds("ordnance", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
