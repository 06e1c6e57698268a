// Rights on the races actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "core/db/rows.h"
#include "races/diplomacy.h"
#include "races/govtypes_edit.h"
#include "races/logon.h"
#include "races/npr.h"
#include "races/race.h"
#include "races/racialrelations.h"
#include "races/relations.h"
#include "races/relationsgrid.h"
#include "races/survey_transfer.h"
#include "row/Race.h"

namespace vt::test {
namespace {

TEST_F(Rights, RacesActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race window's own actions.
        {"races::MakeDefaultRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { MakeDefaultRace(x, RaceId(t.A()), "Alpha"); }; }}},
        {"races::relationLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { relations::relationLines(x, RaceId(t.A())); }; }}},
    };
    tryActions("races", table);
}

void addRacesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        // The race deleted inside a transaction undone afterwards, so the next command still has it.
        {"races.deleteRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 t.data().begin();
                 const CommandResult r = runAs(DeleteRace{{}, RaceId(t.A())}, x);
                 t.data().rollback();
                 return r;
             };
         }},

        // Supply through the race's own space is its own to allow; the pair's settings by hand are
        // the referee's.
        // The race window saves the race shown with its access (the race's own player too).
        {"races.setSelectRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetSelectRace{{}, RaceId(t.A()), ++t.made % 2 == 0}, x); };
         }},
        // A new short name, the race's rules state (the referee's) as the window shows it.
        {"races.saveRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const RaceRecord shown = readRaceRecord(*rows::find<row::Race>(t.data(), RaceId(static_cast<int32_t>(t.A()))));
                 RaceEdits e;
                 e.title = shown.RaceTitle;
                 e.name = "Alphans " + std::to_string(++t.made);
                 const std::pair<std::string*, int32_t> numbers[] = {
                     {&e.techLevel, shown.TechLevel}, {&e.contacts, shown.Contacts},   {&e.militancy, shown.Militancy},
                     {&e.chauvinism, shown.Chauvanism}, {&e.determination, shown.Determination}, {&e.outlook, shown.Outlook},
                     {&e.maxSystem, shown.MaxSystem}, {&e.minSystem, shown.MinSystem}, {&e.mapSize, shown.MapSize},
                     {&e.red, shown.Red},             {&e.green, shown.Green},         {&e.blue, shown.Blue}};
                 for (const auto& [text, value] : numbers) *text = std::to_string(value);
                 // The ticks as the window shows them stored.
                 e.atWar = shown.AtWar;
                 e.invertText = shown.InvertText, e.systemSummary = shown.SystemSummary, e.chartShow = shown.ChartShow;
                 for (std::size_t i = 0; i < e.hi.size(); ++i) e.hi[i] = shown.HI[i] != 0;
                 e.themeID = ThemeId(shown.ThemeID);  // the theme list's choice
                 // The home system as its list shows it chosen (none chosen clears it).
                 if (shown.SystemID > 0) e.homeSystem = FillItem{"Home", shown.SystemID};
                 e.govTypeID = GovTypeId(shown.GovTypeID);
                 e.baseGradeID = CrewGradeId(shown.BaseGradeID > 0 ? shown.BaseGradeID : 4);  // the list's choice
                 SaveRace save{{}, shown.RaceTitle, e};
                 save.shown = shown;
                 return runAs(save, x);
             };
         }},
        // New races are the referee's (a player race, no home system, nothing generated).
        {"races.createRace", [](Rights&) -> Try {
             return [](const RaceAccess& x) {
                 CreateRace c;
                 c.player = true;
                 return runAs(c, x);
             };
         }},
        {"races.storeRaceMedia", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(StoreRaceMedia{{}, MediaKind::Hull, RaceId(t.A()), "/elsewhere/Cruiser.gif"}, x); };
         }},
        // Government types serve every game: the referee's.
        {"races.saveGovType", [](Rights& t) -> Try {
             GovModifiers values{};
             values.values().fill(++t.made);
             return [values](const RaceAccess& x) { return runAs(SaveGovType{{}, GovTypeId(Rights::kGov), values}, x); };
         }},
        {"races.addGovType", [](Rights&) -> Try {
             GovModifiers values{};
             values.values().fill(1);
             return [values](const RaceAccess& x) { return runAs(AddGovType{{}, values, "Council"}, x); };
         }},
        {"races.deleteGovType", [](Rights& t) -> Try {
             const int32_t id = static_cast<int32_t>(t.add("GovType", {{"GovName", "Junta"}, {"UserDefined", 1}, {"SuccessStats", "UD"}}));
             reloadRules();
             return [id](const RaceAccess& x) { return runAs(DeleteGovType{{}, GovTypeId(id)}, x); };
         }},
        {"races.setFleetVisibility", [](Rights& t) -> Try {
             t.data().execute("UPDATE Fleet SET Visible = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(SetFleetVisibility{{}, RaceId(t.A()), true}, x); };
         }},
        // Survey knowledge handed on: the giving race's to give; all of it at once, the referee's.
        {"races.giveSurveyData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) {
                 return runAs(GiveSurveyData{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), false}, x);
             };
         }},
        {"races.giveAllSystemData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) { return runAs(GiveAllSystemData{{}, RaceId(t.A())}, x); };
         }},
        {"races.transferSystemKnowledge", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) {
                 TransferSystemKnowledge c;
                 c.giveRaceID = RaceId(t.A());
                 c.receiveRaceID = RaceId(static_cast<int32_t>(t.b));
                 c.systems = {SystemId(static_cast<int32_t>(t.sys.id))};
                 return runAs(c, x);
             };
         }},
        {"races.setSupplyAllowed", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"AllowSupply", 0}});
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetSupplyAllowed{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), true}, x);
             };
         }},
        {"races.toggleTrade", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.data().execute("DELETE FROM Trade");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"PoliticalStateID", 8}});
             return [&t](const RaceAccess& x) { return runAs(relations::ToggleTrade{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x); };
         }},
        {"races.setCommunicationStatus", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetCommunicationStatus{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), CommunicationStateId(6)}, x);
             };
         }},
        {"races.setPoliticalState", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetPoliticalState{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), PoliticalStateId(4)}, x);
             };
         }},
        // Diplomacy is rolled by the referee (the roll and the answer already given).
        {"races.communicationAttempt", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(diplomacy::CommunicationAttempt{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"races.politicalOffer", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             for (auto [one, two] : {std::pair{t.a, t.b}, std::pair{t.b, t.a}})
                 t.add("Relationship", {{"RaceOneID", one}, {"RaceTwoID", two}, {"GameID", t.g}, {"CommunicationStateID", 6}, {"PoliticalStateID", 4}});
             return [&t](const RaceAccess& x) {
                 return runAs(diplomacy::PoliticalOffer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), PoliticalStateId(5), 50}, x);
             };
         }},
        // The fog-of-war view is the referee's.
        {"races.saveKnownView", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RacialRelations");
             t.add("RacialRelations", {{"ViewingRaceID", t.a}, {"ViewedRaceID", t.b}, {"RelationsID", 0}, {"ViewedRaceName", "Unknown"}});
             return [&t](const RaceAccess& x) {
                 return runAs(racialrelations::SaveKnownView{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), std::nullopt, "Traders " + std::to_string(++t.made)}, x);
             };
         }},
        {"races.setRCModifier", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"PoliticalStateID", 4}});
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetRCModifier{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), true, 2}, x);
             };
         }},
        // What windows stored on opening or finishing outside the list before: the referee's.
        {"races.setUpRelations", [](Rights&) -> Try {
             return [](const RaceAccess& x) { return runAs(racialrelations::SetUpRelations{}, x); };
         }},
    });
}

// The domain's commands in 3 shares, a test each, so that ctest runs them side by side.
constexpr int kRacesShares = 3;
// The domain's command of many undeclared numbers, whose trials are most of the walk: dealt among the shares.
const std::set<std::string> kRacesSpread = {"races.saveRace"};

TEST_P(RightsShare, RacesCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addRacesSamples(samples);
    walkCommands("races", samples, GetParam(), kRacesSpread);
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kRacesShares)), walkShareName);

TEST_P(CampaignRightsShare, RacesCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addRacesSamples(samples);
    walkCommands("races", samples, GetParam(), kRacesSpread);
}
TEST_P(CampaignRightsShare, RacesFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addRacesSamples(samples);
    walkFigureEnds("races", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kRacesShares)), walkShareName);

}  // namespace
}  // namespace vt::test
