// Rights on the supply actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "supply/depots.h"
#include "supply/network.h"

namespace vt::test {
namespace {

void addSupplySamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"supply.generateNetwork", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(supply::GenerateSupplyNetwork{{}, RaceId(t.A())}, x); };
         }},
        {"supply.moveDepot", [](Rights& t) -> Try {
             const SystemId from(static_cast<int32_t>(build::system(t.data(), t.g).surveyedBy(t.a, "Depot World").insert().id));
             t.add("Depot", {{"RaceID", t.a}, {"SystemID", from}, {"PlacementTurn", 1}});
             return [&t, from](const RaceAccess& x) { return runAs(supply::MoveDepot{{}, RaceId(t.A()), from, SystemId(t.S())}, x); };
         }},
    });
}

TEST_F(Rights, SupplyCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addSupplySamples(samples);
    walkCommands("supply", samples);
}

TEST_F(CampaignRights, SupplyCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addSupplySamples(samples);
    walkCommands("supply", samples);
}
TEST_F(CampaignRights, SupplyFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addSupplySamples(samples);
    walkFigureEnds("supply", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
