// Rights on the core's commands, the main menu's maintenance entries: each tried as another race's
// player, the race's own player and the Space Master, and handed rows it may not act on
// (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "core/maintenance.h"

namespace vt::test {
namespace {

void addCoreSamples(std::map<std::string, Sample>& m) {
    m.insert({
        // The main menu's entries for the logged-on race: its own systems and fleets.
        {"core.updateSysControl", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET ControlRaceID = 0");
             return [&t](const RaceAccess& x) { return runAs(UpdateSysControl{{}, RaceId(t.A())}, x); };
         }},
        {"core.makeFleetsVisible", [](Rights& t) -> Try {
             t.data().execute("UPDATE Fleet SET Visible = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(MakeFleetsVisible{{}, RaceId(t.A()), true}, x); };
         }},
    });
}

TEST_F(Rights, CoreCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addCoreSamples(samples);
    walkCommands("core", samples);
}

TEST_F(CampaignRights, CoreCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addCoreSamples(samples);
    walkCommands("core", samples);
}
TEST_F(CampaignRights, CoreFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addCoreSamples(samples);
    walkFigureEnds("core", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
