// Rights on the racewizard actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "racewizard/newrace.h"

namespace vt::test {
namespace {

void addRacewizardSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // The wizard's race is the referee's to make: a player race without a home system.
        {"racewizard.createRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 racewizard::NewRace r = racewizard::startNewRace(true);
                 r.title = "Gamma " + std::to_string(++t.made);
                 r.shortName = "Gammas";
                 r.password = r.confirmPassword = "pg";
                 r.home = racewizard::HomeOption::None;
                 return runAs(racewizard::CreateNewRace{{}, r}, x);
             };
         }},
        // What windows stored on opening or finishing outside the list before: the referee's.
        {"racewizard.adoptCustomHome", [](Rights& t) -> Try {
             const SystemId home(static_cast<int32_t>(t.add("System", {{"GameID", t.g}, {"SystemNumber", 700 + ++t.made}})));
             return [&t, home](const RaceAccess& x) { return runAs(racewizard::AdoptCustomHome{{}, RaceId(t.A()), home, false}, x); };
         }},
    });
}

TEST_F(Rights, RacewizardCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addRacewizardSamples(samples);
    walkCommands("racewizard", samples);
}

TEST_F(CampaignRights, RacewizardCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addRacewizardSamples(samples);
    walkCommands("racewizard", samples);
}
TEST_F(CampaignRights, RacewizardFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addRacewizardSamples(samples);
    walkFigureEnds("racewizard", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
