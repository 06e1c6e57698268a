// Rights on the economy actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "economy/colonies.h"
#include "economy/colonisation.h"
#include "economy/groundforces.h"
#include "economy/iupurchase.h"
#include "economy/ledger.h"
#include "economy/modifyplanet.h"
#include "economy/occupation.h"
#include "economy/popfigures.h"
#include "economy/populations.h"
#include "economy/racechoice.h"
#include "economy/raceeconomies.h"
#include "economy/transfers.h"

namespace vt::test {
namespace {

TEST_F(Rights, EconomyActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Industry bought with the race's money: the race's own.
        {"economy::maxoutCost", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::maxoutCost(x, RaceId(t.A()), {}); }; }}},
        {"economy::percentageCost", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::percentageCost(x, RaceId(t.A()), 10); }; }}},
        // The population grid, its update and the race's own sort: the race's own.
        {"economy::populationGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::populationGrid(x, RaceId(t.A()), true, false); }; }}},
        {"economy::populationRowUpdate", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { economy::populationRowUpdate(x, RaceId(t.A()), "P", t.planet()); };
         }}},
        {"economy::savedSort", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::savedSort(x, RaceId(t.A())); }; }}},
        {"economy::availableColonies", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::availableColonies(x, RaceId(t.A()), false); }; }}},
        {"economy::readFactoryShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::readFactoryShips(x, RaceId(t.A())); }; }}},
        {"economy::readMachineGrowth", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::readMachineGrowth(x, RaceId(t.A())); }; }}},
    };
    tryActions("economy", table);
}

void addEconomySamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"economy.makeTransfer", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::MakeTransfer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), 12.5, false}, x);
             };
         }},
        {"economy.endTransfer", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM FundTransfer");
             t.add("FundTransfer", {{"SendingRaceID", t.a}, {"ReceivingRaceID", t.b}, {"Amount", 5.0}});
             return [&t](const RaceAccess& x) { return runAs(economy::EndTransfer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x); };
         }},

        {"economy.maxoutIU", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             // The populations of the system of one body of the race's.
             return [&t](const RaceAccess& x) {
                 return runAs(economy::MaxoutIU{{}, RaceId(t.A()), {economy::IUScope::System, 0, "P", {PlanetId(t.planet()), {}}, "Home"}}, x);
             };
         }},
        {"economy.setIUPercentage", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { return runAs(economy::SetIUPercentage{{}, RaceId(t.A()), 10}, x); };
         }},
        {"economy.setPCF", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetPCF{{}, {RaceId(t.A()), PCFTypeId(1), {PlanetId(t.planet()), {}}}, 4.0 + ++t.made}, x);
             };
         }},
        {"economy.buyPCF", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::BuyPCF{{}, {RaceId(t.A()), PCFTypeId(1), {PlanetId(t.planet()), {}}}, 2.0}, x); };
         }},
        {"economy.upgradePCF", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RacePCF");
             t.add("RacePCF", {{"RaceID", t.a}, {"PCFTypeID", 1}, {"PlanetID", t.planet()}, {"NumberPCF", 6.0}});
             return [&t](const RaceAccess& x) {
                 return runAs(economy::UpgradePCF{{}, {RaceId(t.A()), PCFTypeId(1), {PlanetId(t.planet()), {}}}, PCFTypeId(2), 2.0}, x);
             };
         }},
        {"economy.setOccupied", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetOccupied{{}, RaceId(t.A()), "P", {PlanetId(t.planet()), {}}, RaceId(static_cast<int32_t>(t.b)), false}, x);
             };
         }},
        {"economy.setAmalgamated", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetAmalgamated{{}, RaceId(t.A()), "P", {PlanetId(t.planet()), {}}, RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"economy.saveSlotFigures", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET Population = 40, IU = 2 WHERE PlanetID = ?", {t.planet()});
             // Figures within the slot's Max Pop, which the command reads from the rows.
             const auto u = economy::populationRowUpdate(spaceMaster(), RaceId(t.A()), "P", static_cast<int32_t>(t.planet()));
             const double most = std::min(2400.0, u.row ? LeadingNumber(u.row->cells[economy::kPopMaxPop]) : 0.0);
             return [&t, most](const RaceAccess& x) {
                 return runAs(economy::SaveSlotFigures{{}, "P", {PlanetId(t.planet()), {}}, {most, std::floor(most / 2), 0, 0}}, x);
             };
         }},
        {"economy.saveFunds", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveFunds{{}, RaceId(t.A()), 18.0 + ++t.made, 5}, x); };
         }},
        {"economy.storeSwitch", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::StoreSwitch{{}, RaceId(t.A()), economy::PopSwitch::Moons, ++t.made % 2 == 0}, x); };
         }},
        {"economy.saveSortType", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveSortType{{}, RaceId(t.A()), economy::kPopGPV, ++t.made % 2 == 0}, x); };
         }},
        {"economy.saveFactoryShips", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveFactoryShips{{}, RaceId(t.A()), {10.0 + ++t.made, 4, 6, 0}}, x); };
         }},
        // The ledger's misc lines and the chances of native populations are the referee's.
        {"economy.saveMiscFigures", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveMiscFigures{{}, RaceId(t.A()), 1.0 + ++t.made, 5, {}}, x); };
         }},
        {"economy.savePopChances", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SavePopChances{{}, {50, 80, 90, 95 + ++t.made % 3}}, x); };
         }},
        {"economy.saveMachineGrowth", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto g = ++t.made % 2 ? economy::Growth::Normal : economy::Growth::None;
                 return runAs(economy::SaveMachineGrowth{{}, RaceId(t.A()), {g, g, g, g, g}}, x);
             };
         }},
    });
}

// The domain's commands in 2 shares, a test each, so that ctest runs them side by side.
constexpr int kEconomyShares = 2;

TEST_P(RightsShare, EconomyCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addEconomySamples(samples);
    walkCommands("economy", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kEconomyShares)), walkShareName);

TEST_P(CampaignRightsShare, EconomyCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addEconomySamples(samples);
    walkCommands("economy", samples, GetParam());
}
TEST_P(CampaignRightsShare, EconomyFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addEconomySamples(samples);
    walkFigureEnds("economy", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kEconomyShares)), walkShareName);

}  // namespace
}  // namespace vt::test
