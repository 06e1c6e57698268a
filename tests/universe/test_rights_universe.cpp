// Rights on the universe actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "core/gamesettings.h"
#include "support/logon.h"
#include "support/campaignrights.h"
#include "support/rights.h"

#include "core/db/rows.h"
#include "row/WarpPoint.h"
#include "universe/generation.h"
#include "universe/links.h"
#include "universe/survey.h"
#include "universe/systemedit.h"
#include "universe/systemstats.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"
#include "universe/wpchance.h"

namespace vt::test {
namespace {

// The game has room for generated systems, and race Alpha is at the keyboard.
void generationGame(const Rights& t) {
    game().nNumberOfSystems = 500;
    setLoggedOnRace(RaceId(t.A()));
}

// A generated system of race Alpha waiting for Save or Cancel.
std::shared_ptr<SystemGenerator> waitingRun(const Rights& t) {
    generationGame(t);
    auto gen = std::make_shared<SystemGenerator>();
    gen->bForceNew = true;  // a free number
    for (int i = 0; i < 20 && !gen->runWaiting(); ++i) {
        GenerateNewSystem c{spaceMaster(), gen.get(), false, RaceId(t.A())};
        EXPECT_TRUE(run(c).done);
    }
    EXPECT_TRUE(gen->runWaiting());
    return gen;
}

TEST_F(Rights, UniverseActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's systems and colony sites.
        {"universe::CalculateSystemStats", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { CalculateSystemStats(x, RaceId(t.A())); }; }}},
        // The surveying window's figures, read and saved while the game lets players survey.
        {"universe::ReadSystemSurvey", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 SystemSurveyRecord rec;
                 ReadSystemSurvey(x, RaceId(t.A()), SystemId(t.S()), rec);
             };
         }}},
    };
    tryActions("universe", table);
}

void addUniverseSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // Generation runs for race Alpha, each on a generator of its own; a new race's home
        // system is the referee's too.
        {"universe.newSystem", [](Rights& t) -> Try {
             // A home run is for a race without a home: an earlier sample may have given Alpha one.
             t.data().execute("UPDATE Race SET SystemID = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 generationGame(t);
                 SystemGenerator gen;
                 return runAs(GenerateNewSystem{{}, &gen, false, RaceId(t.A()), true}, x);
             };
         }},
        {"universe.exploreWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false, true);
             return [&t, wp](const RaceAccess& x) {
                 generationGame(t);
                 SystemGenerator gen;
                 gen.shown.SystemID = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ExploreWarpPoint{{}, &gen, wp, "Unexplored", RaceId(t.A())}, x);
             };
         }},
        {"universe.saveGeneratedSystem", [](Rights& t) -> Try {
             auto gen = waitingRun(t);
             return [&t, gen](const RaceAccess& x) { return runAs(SaveGeneratedSystem{{}, gen.get(), "Found " + std::to_string(++t.made)}, x); };
         }},
        {"universe.cancelGeneratedSystem", [](Rights& t) -> Try {
             auto gen = waitingRun(t);
             return [gen](const RaceAccess& x) { return runAs(CancelGeneratedSystem{{}, gen.get()}, x); };
         }},
        // Each warp network edit on a system of its own: two warp points, linked when `linked`.
        {"universe.addWarpPoint", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).insert();
             return [s](const RaceAccess& x) { return runAs(AddWarpPoint{{}, SystemId(static_cast<int32_t>(s.id)), {1, 3, 3}}, x); };
         }},
        {"universe.changeWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [wp](const RaceAccess& x) { return runAs(ChangeWarpPoint{{}, wp, {2, 9, 9}}, x); };
         }},
        {"universe.deleteWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [wp](const RaceAccess& x) { return runAs(DeleteWarpPoint{{}, wp}, x); };
         }},
        {"universe.linkWarpPoints", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [wp](const RaceAccess& x) { return runAs(LinkWarpPoints{{}, wp, WarpPointId(wp.value() + 1)}, x); };
         }},
        {"universe.breakWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [wp](const RaceAccess& x) { return runAs(BreakWarpLink{{}, wp}, x); };
         }},
        {"universe.hideWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true, true);
             return [&t, wp](const RaceAccess& x) { return runAs(HideWarpLink{{}, RaceId(t.A()), wp}, x); };
         }},
        {"universe.chartWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ChartWarpPoint{{}, RaceId(t.A()), "Alpha", s, "Far", wp, "1"}, x);
             };
         }},
        {"universe.exploreWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ExploreWarpLink{{}, RaceId(t.A()), "Alpha", s, "Far", wp, "1"}, x);
             };
         }},
        {"universe.teachStartSystem", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).insert();
             return [&t, s](const RaceAccess& x) {
                 return runAs(TeachStartSystem{{}, RaceId(t.A()), "Alpha", SystemId(static_cast<int32_t>(s.id)), "Far"}, x);
             };
         }},
        {"universe.removeSystemKnowledge", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).surveyedBy(t.a, "Far").insert();
             return [&t, s](const RaceAccess& x) {
                 return runAs(RemoveSystemKnowledge{{}, RaceId(t.A()), "Alpha", SystemId(static_cast<int32_t>(s.id))}, x);
             };
         }},
        // The system window's own edits, on the race's own records of a system of its own.
        {"universe.revealWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false, true);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 const RaceWPSurveyId row(static_cast<int32_t>(t.data().scalar("SELECT RaceWPSurvey FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?",
                                                                                {t.a, wp}).toLong()));
                 return runAs(RevealWarpPoint{{}, RaceId(t.A()), s, row}, x);
             };
         }},
        {"universe.hideOwnWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true, true);
             return [&t, wp](const RaceAccess& x) { return runAs(HideOwnWarpLink{{}, RaceId(t.A()), wp, "Far"}, x); };
         }},
        {"universe.setProbe", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 game().bPlayerUpdate = true;  // the game lets players update their surveys
                 const CommandResult r = runAs(SetProbe{{}, RaceId(t.A()), SystemId(t.S()), true}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.setNotEntered", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetNotEntered{{}, RaceId(t.A()), SystemId(t.S()), true}, x); };
         }},
        {"universe.addSurveyOrder", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(AddSurveyOrder{{}, RaceId(t.A()), SystemId(t.S()), 1}, x); };
         }},
        {"universe.removeLastSurveyOrder", [](Rights& t) -> Try {
             t.add("SystemSurvey", {{"RaceID", t.a}, {"SystemID", t.S()}, {"SurveyID", 2}});
             return [&t](const RaceAccess& x) { return runAs(RemoveLastSurveyOrder{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"universe.depopulateSystem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(DepopulateSystem{{}, SystemId(t.S())}, x); };
         }},
        // A system of its own, deleted.
        {"universe.deleteSystem", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             return [s](const RaceAccess& x) { return runAs(DeleteSystem{{}, SystemId(static_cast<int32_t>(s.id))}, x); };
         }},
        {"universe.setControlRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SetControlRace{{}, RaceId(t.A()), SystemId(t.S()), RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"universe.setSector", [](Rights& t) -> Try {
             const AdminCommandId sector(t.command());
             return [&t, sector](const RaceAccess& x) { return runAs(SetSector{{}, RaceId(t.A()), SystemId(t.S()), sector}, x); };
         }},
        {"universe.setICNStatus", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetICNStatus{{}, RaceId(t.A()), SystemId(t.S()), 1}, x); };
         }},
        {"universe.saveSystemNotes", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO SystemNotes (RaceID, SystemID, Notes) VALUES (?, ?, 'No notes')", {t.a, t.S()});
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemNotes{{}, RaceId(t.A()), SystemId(t.S()), "Noted " + std::to_string(++t.made)}, x);
             };
         }},
        // The system window's body edits: the race's own name for its planet, the referee's slots,
        // belts and bodies on a system of their own.
        {"universe.savePopulation", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 // The slots as they stand: the name alone changes.
                 const BodyRecord now = *ReadBody(BodyKey::ofPlanet(PlanetId(t.planet())));
                 PopulationFigures same;
                 same.race[0] = now.RaceID;
                 same.race[1] = now.RaceID2;
                 same.pop1 = now.Population;
                 same.pop2 = now.Population2;
                 same.iu1 = now.IU;
                 same.iu2 = now.IU2;
                 return runAs(SavePopulation{{}, RaceId(t.A()), BodyKey::ofPlanet(PlanetId(t.planet())),
                                             "Sol " + std::to_string(++t.made), same, std::nullopt},
                              x);
             };
         }},
        {"universe.setGrowthSwitch", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SetGrowthSwitch{{}, BodyKey::ofPlanet(PlanetId(t.planet())), 1, ++t.made % 2 == 0}, x);
             };
         }},
        {"universe.createAsteroidColonies", [](Rights& t) -> Try {
             const int n = 100 + ++t.made;
             const auto s = build::system(t.data(), t.g).number(n).planet("Ast", {{"Distance", 5}}).surveyedBy(t.a, "Belt " + std::to_string(n)).insert();
             const PlanetId belt(static_cast<int32_t>(s.planets[0]));
             return [&t, belt](const RaceAccess& x) {
                 game().bPlayerUpdate = true;  // the game lets players place their colonies
                 const CommandResult r = runAs(CreateAsteroidColonies{{}, RaceId(t.A()), belt, {2, 5}}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.addAsteroid", [](Rights& t) -> Try {
             const int n = 100 + ++t.made;
             const auto s = build::system(t.data(), t.g).number(n).planet("Ast", {{"Distance", 5}}).surveyedBy(t.a, "Belt " + std::to_string(n)).insert();
             const PlanetId belt(static_cast<int32_t>(s.planets[0]));
             return [&t, belt](const RaceAccess& x) {
                 game().bPlayerUpdate = true;
                 const CommandResult r = runAs(AddAsteroid{{}, RaceId(t.A()), belt, 3}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.renameSystem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(RenameSystem{{}, RaceId(t.A()), SystemId(t.S()), "Sol " + std::to_string(++t.made), false}, x);
             };
         }},
        {"universe.savePlanet", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(SavePlanet{{}, p, {"T", MinContentId(3), 5, 5, 3}}, x); };
         }},
        {"universe.deletePlanet", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(DeletePlanet{{}, p}, x); };
         }},
        {"universe.addMoon", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("G").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(AddMoon{{}, p, {"O2", MinContentId(3), 4, 2}}, x); };
         }},
        {"universe.saveMoon", [](Rights& t) -> Try {
             const MoonId m(static_cast<int32_t>(t.add("Moon", {{"PlanetID", t.planet()}, {"Type", "O2"}})));
             return [m](const RaceAccess& x) { return runAs(SaveMoon{{}, m, {"O1", MinContentId(3), 4, 2}}, x); };
         }},
        // Rules shared by every game: the referee's.
        {"universe.saveWPModifiers", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 SaveWPModifiers c;
                 c.modifiers.star[2] = ++t.made % 100;
                 return runAs(c, x);
             };
         }},
        // The race's survey record, while the game lets players survey.
        {"universe.saveSystemSurvey", [](Rights& t) -> Try {
             game().bPlayerUpdate = true;
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemSurvey{{}, RaceId(t.A()), SystemId(t.S()), {1 + ++t.made % 150, 0, 0, 0, 0, 0, 0, 0}}, x);
             };
         }},
        {"universe.deleteMoon", [](Rights& t) -> Try {
             const MoonId m(static_cast<int32_t>(t.add("Moon", {{"PlanetID", t.planet()}, {"Type", "O2"}})));
             return [m](const RaceAccess& x) { return runAs(DeleteMoon{{}, m}, x); };
         }},
    });
}

// The domain's commands in 4 shares, a test each, so that ctest runs them side by side.
constexpr int kUniverseShares = 4;

TEST_P(RightsShare, UniverseCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addUniverseSamples(samples);
    walkCommands("universe", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kUniverseShares)), walkShareName);

TEST_P(CampaignRightsShare, UniverseCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addUniverseSamples(samples);
    walkCommands("universe", samples, GetParam());
}
TEST_P(CampaignRightsShare, UniverseFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addUniverseSamples(samples);
    walkFigureEnds("universe", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kUniverseShares)), walkShareName);

}  // namespace
}  // namespace vt::test
