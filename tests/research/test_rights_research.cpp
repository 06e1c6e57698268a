// Rights on the research actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "reports/ui/reportrun.h"
#include "research/economiclevel.h"
#include "research/gifts.h"
#include "research/oldtechedit.h"
#include "research/research.h"
#include "research/techcatalogue.h"
#include "research/techlist.h"
#include "research/techmodifiers.h"

namespace vt::test {
namespace {

TEST_F(Rights, ResearchActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Research.
        {"research::orderQuestion", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::orderQuestion(x, RaceId(t.A()), TechSystemId(9002)); };
         }}},
        {"research::stopQuestionFor", {true, [](Rights& t) -> Act {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { research::stopQuestionFor(x, RaceId(t.A()), RaceTechId(r)); };
         }}},
        {"research::researchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::researchGrid(x, RaceId(t.A()), false); }; }}},
        {"research::olderResearchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::olderResearchGrid(x, RaceId(t.A())); }; }}},
        {"research::newTechList", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::newTechList(x, RaceId(t.A()), 2, GovTypeId(kGov), false, research::ListKind::Research); };
         }}},
        // The race's economic level research.
        {"research::elFrame", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::elFrame(x, RaceId(t.A()), false); }; }}},
        {"research::elFigures", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::elFigures(x, RaceId(t.A()), ELResearchTypeId(1)); }; }}},
        {"research::chooseElType", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::chooseElType(x, RaceId(t.A()), ELResearchTypeId(1)); }; }}},
        {"research::newLevelQuestion", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::newLevelQuestion(x, RaceId(t.A())); };
         }}},
        // The race's known tech systems: listed and removed by the race's own player too.
        {"research::techSystemList", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::techSystemList(x, RaceId(t.A()), true, {}); };
         }}},
        {"research::printKnownTech", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::No);
                 reports::ReportRun run = research::printKnownTech(x, RaceId(t.A()), true);
                 outsideAction([&] { reports::runReport(std::move(run)); });
             };
         }}},
        {"research::fillTechReport", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::fillTechReport(x, RaceId(t.A())); }; }}},
    };
    tryActions("research", table);
}

void addResearchSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"research.orderResearch", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceTech WHERE RaceID = ? AND TechID = 9002", {t.a});
             return [&t](const RaceAccess& x) {
                 return runAs(research::OrderResearch{{}, RaceId(t.A()), TechSystemId(9002), SystemId(), research::kOrdered}, x);
             };
         }},
        {"research.nextResearchType", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) {
                 // A research row, then the race's economic level research.
                 return runAs(research::NextResearchType{{}, RaceId(t.A()), RaceTechId(++t.made % 2 == 0 ? r : 0)}, x);
             };
         }},
        {"research.giveData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM AvailTech WHERE RaceID = ? AND TechSystemID = 9002", {t.a});
             return [&t](const RaceAccess& x) { return runAs(research::GiveData{{}, RaceId(t.A()), TechSystemId(9002)}, x); };
         }},
        {"research.giveTech", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::GiveTech{{}, RaceId(t.A()), TechSystemId(9002), false}, x); };
         }},
        {"research.giveTechLevel", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::GiveTechLevel{{}, RaceId(t.A()), 2}, x); };
         }},
        {"research.newEconomicLevel", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::NewEconomicLevel{{}, RaceId(t.A()), false}, x); };
         }},
        {"research.removeKnownTech", [](Rights& t) -> Try {
             t.add("RaceTech", {{"RaceID", t.a}, {"TechID", 9002}, {"Researching", 0}});
             return [&t](const RaceAccess& x) { return runAs(research::RemoveKnownTech{{}, RaceId(t.A()), TechSystemId(9002), true}, x); };
         }},
        {"research.stopResearch", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { return runAs(research::StopResearch{{}, RaceTechId(r)}, x); };
         }},
        // The corrections of points and the head start are the referee's.
        {"research.saveTechPoints", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { return runAs(research::SaveTechPoints{{}, RaceTechId(r), 17.0 + ++t.made}, x); };
         }},
        {"research.headStart", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET ResearchStatus = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(research::HeadStart{{}, RaceId(t.A())}, x); };
         }},
        {"research.saveElPoints", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::SaveElPoints{{}, RaceId(t.A()), ++t.made}, x); };
         }},
        // The catalogue serves every game: the referee's.
        {"research.saveModifiers", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM TechSystemModifiers");
             t.add("TechSystemModifiers", {{"AMCost", 0.5}});
             reloadRules();
             return [&t](const RaceAccess& x) {
                 research::ModifierValues v{1, 1, 1, 1, 1, 1, 1, 1, 1};
                 v[8] = ++t.made;
                 return runAs(research::SaveModifiers{{}, research::modifierFigures(v)}, x);
             };
         }},
        {"research.newTechSystem", [](Rights&) -> Try {
             return [](const RaceAccess& x) { return runAs(research::NewTechSystem{}, x); };
         }},
        {"research.saveTechSystem", [](Rights& t) -> Try {
             research::TechForm f = *research::showTechSystem(TechSystemId(9001));
             f.code = "AA";
             return [&t, f](const RaceAccess& x) {
                 research::TechForm typed = f;
                 typed.name = "Alpha Array " + std::to_string(++t.made);
                 return runAs(research::SaveTechSystem{{}, TechSystemId(9001), typed}, x);
             };
         }},
        {"research.deleteTechSystem", [](Rights& t) -> Try {
             const int32_t id = 9100 + ++t.made;
             t.add("TechSystem", {{"TechSystemID", id}, {"Name", "Spare"}, {"TechLevel", 2}, {"DevelopCost", 100}});
             reloadRules();
             return [id](const RaceAccess& x) { return runAs(research::DeleteTechSystem{{}, TechSystemId(id)}, x); };
         }},
        {"research.saveOldTechSystem", [](Rights& t) -> Try {
             research::OldTechForm f = *research::showOldTechSystem(TechSystemId(9001));
             f.code = "AA";
             return [&t, f](const RaceAccess& x) {
                 research::OldTechForm typed = f;
                 typed.name = "Alpha Array " + std::to_string(++t.made);
                 return runAs(research::SaveOldTechSystem{{}, TechSystemId(9001), typed, {}}, x);
             };
         }},
    });
}

TEST_F(Rights, ResearchCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addResearchSamples(samples);
    walkCommands("research", samples);
}

TEST_F(CampaignRights, ResearchCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addResearchSamples(samples);
    walkCommands("research", samples);
}
TEST_F(CampaignRights, ResearchFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addResearchSamples(samples);
    walkFigureEnds("research", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
