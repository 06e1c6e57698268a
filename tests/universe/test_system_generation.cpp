#include <algorithm>
#include <set>

#include "core/context.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/state.h"
#include "gen_support.h"
#include "support/logon.h"
#include "universe/homesystem.h"

namespace vt::test {
namespace {

class SystemNumberTest : public GenTest {};

TEST_F(SystemNumberTest, LocalNumbersWrapAroundTheGalaxy) {
    game().nLocalSystemChance = 40;
    game().nLocalSystemSpread = 3;
    struct Case {
        int current, secondDie, expected;
    } cases[] = {
        {2, 1, 50}, {2, 2, 1}, {2, 4, 3}, {2, 5, 4}, {2, 6, 5},  // raw 0 wraps to 50; raw 2 is rolled again
        {49, 1, 47}, {49, 2, 48}, {49, 4, 50}, {49, 5, 1}, {49, 6, 2},
    };
    for (const auto& c : cases) {
        SystemGenerator g;
        g.nGenerationMode = 1;
        g.shown.SystemNumber = c.current;
        dice::clearScript();
        dice::script({40, c.secondDie});
        EXPECT_EQ(g.drawSystemNumber(), c.expected) << c.current << " die " << c.secondDie;
    }
    // The current number itself is rolled again with the second die.
    SystemGenerator g;
    g.nGenerationMode = 1;
    g.shown.SystemNumber = 2;
    dice::clearScript();
    dice::script({40, 3, 6});
    EXPECT_EQ(g.drawSystemNumber(), 5);
    // Over many draws only the five local numbers and distant ones come; local ones stay in range.
    dice::clearScript();
    std::set<int> local;
    for (int i = 0; i < 2000; ++i) {
        int v = g.drawSystemNumber();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 50);
        ASSERT_NE(v, 2);
    }
    game().nLocalSystemChance = 100;
    for (int i = 0; i < 500; ++i) local.insert(g.drawSystemNumber());
    EXPECT_EQ(local, (std::set<int>{50, 1, 3, 4, 5}));
}

TEST_F(SystemNumberTest, SpreadWiderThanTheGalaxyStillGivesANumberInIt) {
    game().nNumberOfSystems = 5;
    game().nLocalSystemChance = 100;
    game().nLocalSystemSpread = 12;
    SystemGenerator g;
    g.nGenerationMode = 1;
    g.shown.SystemNumber = 3;
    for (int i = 0; i < 500; ++i) {
        int v = g.drawSystemNumber();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        ASSERT_NE(v, 3);
    }
}

TEST_F(SystemNumberTest, RaceRangeHoldsRandomRunsOnlyAndImpossibleDrawsStop) {
    windowValues().nRaceMinSystem = 10;
    windowValues().nRaceMaxSystem = 20;
    SystemGenerator g;
    for (int i = 0; i < 300; ++i) {
        int v = g.drawSystemNumber();
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 20);
    }
    // A one-system game showing its only system has no number to give.
    windowValues().nRaceMinSystem = 0;
    game().nNumberOfSystems = 1;
    g.shown.SystemNumber = 1;
    EXPECT_THROW(g.drawSystemNumber(), GenerationStopped);
    // Force New with every number in use.
    game().nNumberOfSystems = 3;
    g.shown.SystemNumber = 0;
    for (int n = 1; n <= 3; ++n) addSystem(n);
    g.bForceNew = true;
    EXPECT_THROW(g.drawSystemNumber(), GenerationStopped);
}

TEST_F(SystemNumberTest, ForceNewOrAOneSystemGameWritesNothingAndSaysSo) {
    game().nNumberOfSystems = 1;
    addSystem(1);
    SystemGenerator g;
    g.shown.SystemNumber = 1;
    const RunResult r = newSystem(g);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(r.message, kNoFreeSystemNumber);
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_FALSE(g.bGeneratingSystem);
}

TEST_F(SystemNumberTest, NumberInUseEndsNewSystemWithItsMessage) {
    game().nNumberOfSystems = 2;
    addSystem(2, 4, true, "Sol");
    SystemGenerator g;
    g.shown.SystemNumber = 1;
    RunResult r = newSystem(g);
    EXPECT_EQ(r.outcome, RunOutcome::NotCreated);
    EXPECT_EQ(r.message, "System 2 already exists. It is Sol System");
    db().execute("delete from RaceSysSurvey");
    r = newSystem(g);
    EXPECT_EQ(r.outcome, RunOutcome::NotCreated);
    EXPECT_EQ(r.message, "System already exists");
    EXPECT_EQ(count("select count(*) from System"), 1);
}

class NameTest : public GenTest {};

TEST_F(NameTest, DefaultNamesByThemeAndType) {
    SystemGenerator full(SystemLayout::Full), small(SystemLayout::Small);
    struct Case {
        bool themes, noThemeNexi;
        int type;
        const char* fullName;
        const char* smallName;
    } cases[] = {
        {false, false, 1, "BH 7", "System 7"},     {false, false, 2, "SN 7", "System 7"},
        {false, false, 3, "System 7", "System 7"}, {false, false, 0, "System 7", "System 7"},
        {true, false, 1, "System 7", "System 7"},  {true, true, 2, "SN 7", "System 7"},  // race theme 1: no pool
    };
    for (const auto& c : cases) {
        game().bUseThemes = c.themes;
        game().bNoThemeNexi = c.noThemeNexi;
        EXPECT_EQ(full.getSystemName(7, SystemTypeId(c.type), nullptr, true), c.fullName);
        EXPECT_EQ(small.getSystemName(7, SystemTypeId(c.type), nullptr, true), c.smallName);
    }
    // A themed race takes its pool's names one by one; an empty pool or no race gives the number.
    game().bUseThemes = true;
    game().bNoThemeNexi = false;
    db().execute("update Race set ThemeID = 3");
    full.runRace = RaceId(raceID);  // the names are the run race's
    EXPECT_EQ(full.getSystemName(7, SystemTypeId(4), nullptr, true), "System 7");
    insert("RaceSystemName", {{"RaceID", raceID}, {"RaceSystemName", "Vega"}});
    insert("RaceSystemName", {{"RaceID", raceID}, {"RaceSystemName", "Rigel"}});
    std::optional<std::string> pool;
    EXPECT_EQ(full.getSystemName(7, SystemTypeId(2), &pool, false), "Vega");  // a nexus takes a theme name too
    EXPECT_EQ(pool, "Vega");
    EXPECT_EQ(count("select count(*) from RaceSystemName"), 2);
    EXPECT_EQ(full.getSystemName(7, SystemTypeId(4), nullptr, true), "Vega");
    EXPECT_EQ(full.getSystemName(8, SystemTypeId(4), nullptr, true), "Rigel");
    EXPECT_EQ(count("select count(*) from RaceSystemName"), 0);
    full.runRace = RaceId(999);
    EXPECT_EQ(full.getSystemName(9, SystemTypeId(4), nullptr, true), "System 9");
}

class WarpPointTest : public GenTest {};

TEST_F(WarpPointTest, RadiansKeepClearOfTheCompanion) {
    SystemGenerator g;
    struct Case {
        int companion;
        std::set<int> accepted;
    } cases[] = {
        {1, {4, 5, 6, 7, 8, 9, 10}},
        {6, {1, 2, 3, 9, 10, 11, 12}},
        {12, {3, 4, 5, 6, 7, 8, 9}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) seen.insert(g.generateWPRadian(c.companion));
        EXPECT_EQ(seen, c.accepted) << "companion " << c.companion;
    }
    dice::script({12, 1, 2, 3, 11, 7});
    EXPECT_EQ(g.generateWPRadian(1), 7);
}

// A New System run from Space Master mode, random, answered Yes or No to the full survey.
RunResult newRandomSystem(SystemGenerator& g, ScriptedChooser& c, bool fullSurvey) {
    g.chooser = &c;
    c.yesNos.push_back(fullSurvey);
    return newSystem(g);
}

TEST_F(WarpPointTest, FullSurveyGivesSurveyValuesAndChartedWarpPoints) {
    for (bool full : {true, false}) {
        SystemGenerator g;
        ScriptedChooser c;
        g.shown = {SystemId(), 0, 100, 200};
        RunResult r;
        // Black holes have no warp points to chart; roll until the system has some.
        do {
            r = newRandomSystem(g, c, full);
            ASSERT_EQ(r.outcome, RunOutcome::Generated);
            EXPECT_EQ(c.decided, std::vector<std::string>{kFullSurveyQuestion});
            c.decided.clear();
            if (!g.plan().warpPoints.empty()) break;
            ASSERT_TRUE(cancelSystem(g).done);
        } while (true);
        auto s = db().openRecordset("select * from RaceSysSurvey where SystemID = ?", {r.systemID});
        EXPECT_EQ(s["Probe"].toLong(), 1);
        EXPECT_EQ(s["RoughPoints"].toLong(), full ? 200 : 0);
        EXPECT_EQ(s["DetailedPoints"].toLong(), full ? 200 : 0);
        for (const char* c : {"HWPoints", "NHWPoints", "AstPoints", "CHWPoints", "CNHWPoints", "CAstPoints"})
            EXPECT_EQ(s[c].toLong(), full ? 50 : 0) << c;
        // A free spot on the first ring around the system shown (100, 200): 450, 550 unless the
        // system of the first pass took it.
        const long x = s["Xcor"].toLong(), y = s["Ycor"].toLong();
        EXPECT_EQ(std::max(std::abs(x - 100), std::abs(y - 200)), 350) << x << "," << y;
        if (full) {
            EXPECT_EQ(x * 10000 + y, 450 * 10000 + 550);
        }
        EXPECT_EQ(count("select count(*) from RaceSysSurvey where Xcor = ? and Ycor = ?", {Variant(x), Variant(y)}), 1);
        EXPECT_EQ(s["TurnDiscovered"].toLong(), 3);
        EXPECT_EQ(s["ControlRaceID"].toLong(), raceID);
        EXPECT_EQ(count("select count(*) from RaceWPSurvey s join WarpPoint w on w.WarpPointID = s.WarpPointID "
                        "where w.SystemID = ? and s.Charted = ? and s.Explored = 0 and s.RaceID = ?",
                        {r.systemID, Variant(full ? 1 : 0), Variant(raceID)}),
                  static_cast<int64_t>(g.plan().warpPoints.size()));
        EXPECT_EQ(g.nWPSurveyLevel, full ? 2 : 0);
        EXPECT_EQ(g.bHWSurveyed, full);
    }
}

TEST_F(WarpPointTest, ControlledRunAsksInOrderAndAllRandomEndsTheQuestions) {
    ScriptedChooser c;
    c.select(option::SystemNumber, 12);
    c.select(option::SystemType, 4);
    c.select(option::StarType, 3);
    c.press(option::FirstPlanet, OptionButton::StarRandom);
    c.select(option::WarpPointCount, 3);
    c.select(option::WarpPointType, 5);
    c.select(option::WarpPointRadian, 4);
    c.select(option::WarpPointDistance, 33);
    c.press(option::WarpPointType, OptionButton::AllRandom);
    SystemGenerator g;
    g.chooser = &c;
    c.yesNos = {false};
    RunResult r = newSystem(g, true);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    auto captions = c.captions();
    std::vector<std::string> expected = {"Select system number",
                                         "Select system type",
                                         "Select single star type",
                                         "Select distance of first planet",
                                         "Select number of warp points",
                                         "Select warp point type (1-15) for WP 1",
                                         "Select warp point radian (1-12) for WP 1",
                                         "Select warp point distance for WP 1",
                                         "Select warp point type (1-15) for WP 2"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(g.plan().SystemNumber, 12);
    ASSERT_EQ(g.plan().warpPoints.size(), 3u);
    EXPECT_EQ(g.plan().warpPoints[0].WarpPointType, 5);
    EXPECT_EQ(g.plan().warpPoints[0].Radian, 4);
    EXPECT_EQ(g.plan().warpPoints[0].Distance, 33);
    EXPECT_FALSE(g.bManualGeneration);
    EXPECT_EQ(count("select SystemTypeID from System where SystemID = ?", {r.systemID}), 4);
    EXPECT_EQ(count("select StarTypeID from Star where SystemID = ?", {r.systemID}), 3);
}

// Every question a controlled run asks can end it: the run stops there, nothing is written and
// no further question is asked. The questions are those of a run left to the dice, which the same
// dice then ask again.
TEST_F(WarpPointTest, EscapeAtAnyQuestionEndsTheRunWithNothingWritten) {
    dice::seed(4242);
    ScriptedChooser all;
    SystemGenerator first;
    first.chooser = &all;
    all.yesNos = {false};
    ASSERT_EQ(newSystem(first, true).outcome, RunOutcome::Generated);
    ASSERT_TRUE(cancelSystem(first).done);
    std::vector<int> codes;
    std::vector<size_t> firstAsked;
    for (size_t i = 0; i < all.asked.size(); ++i)
        if (std::find(codes.begin(), codes.end(), all.asked[i].nOptionType) == codes.end()) {
            codes.push_back(all.asked[i].nOptionType);
            firstAsked.push_back(i);
        }
    ASSERT_GE(codes.size(), 8u);
    const int64_t systems = count("select count(*) from System"), stars = count("select count(*) from Star"),
                  warpPoints = count("select count(*) from WarpPoint"), planets = count("select count(*) from Planet");
    for (size_t k = 0; k < codes.size(); ++k) {
        SCOPED_TRACE(all.asked[firstAsked[k]].sOptionCaption);
        dice::seed(4242);
        ScriptedChooser c;
        // Random up to the first question of this kind, which is ended.
        for (size_t i = 0; i < firstAsked[k]; ++i)
            if (all.asked[i].nOptionType == codes[k]) c.press(codes[k], OptionButton::Random);
        c.press(codes[k], OptionButton::Ended);
        SystemGenerator g;
        g.chooser = &c;
        c.yesNos = {false};
        const RunResult r = newSystem(g, true);
        EXPECT_EQ(r.outcome, RunOutcome::Stopped);
        EXPECT_EQ(r.message, kGenerationEnded);
        EXPECT_EQ(c.asked.size(), firstAsked[k] + 1);
        EXPECT_FALSE(g.runWaiting());
        EXPECT_EQ(count("select count(*) from System"), systems);
        EXPECT_EQ(count("select count(*) from Star"), stars);
        EXPECT_EQ(count("select count(*) from WarpPoint"), warpPoints);
        EXPECT_EQ(count("select count(*) from Planet"), planets);
    }
}

TEST_F(WarpPointTest, StarRandomRollsTheRestOfOneStarThenAsksAgain) {
    ScriptedChooser c;
    c.select(option::SystemType, 3);
    c.select(option::StarType, 3);
    c.select(option::StarType, 4);
    c.select(option::CompanionDistance, 200);
    c.select(option::CompanionRadian, 6);
    c.press(option::FirstPlanet, OptionButton::StarRandom);
    c.press(option::FirstPlanet, OptionButton::AllRandom);
    SystemGenerator g;
    g.chooser = &c;
    c.yesNos = {false};
    ASSERT_EQ(newSystem(g, true).outcome, RunOutcome::Generated);
    std::vector<std::string> expected = {"Select system number",         "Select system type",
                                         "Select first star type",       "Select second star type",
                                         "Select distance of companion", "Select radian of companion",
                                         "Select distance of first planet", "Select distance of first planet"};
    EXPECT_EQ(c.captions(), expected);
    ASSERT_EQ(g.plan().stars.size(), 2u);
    EXPECT_EQ(g.plan().stars[0].StarTypeID, StarTypeId(3));  // the heavier yellow star is the primary
    EXPECT_EQ(g.plan().stars[1].CompanionDist, 200);
    EXPECT_EQ(g.plan().stars[1].CompanionRad, 6);
    for (const auto& w : g.plan().warpPoints) EXPECT_TRUE(radianClearOfCompanion(w.Radian, 6)) << w.Radian;
    for (const auto& p : g.plan().stars[1].planets)
        if (p.TwinDistance == 0) {
            EXPECT_NE(p.Name.find(" B-"), std::string::npos) << p.Name;
        }
}

TEST_F(WarpPointTest, OutsideSpaceMasterModeTheRunNeedsTheSpaceMastersAccess) {
    setSpaceMasterMode(false);
    SystemGenerator g;
    RunResult r = newSystem(g);  // the race's player
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, kRefereeOnly);
    // Nor may he call it his new race's home.
    EXPECT_EQ(newSystem(g, false, false, true).message, kRefereeOnly);
    const int32_t wp = addWarpPoint(addSystem(1));
    const int64_t systems = count("select count(*) from System");
    r = explore(g, wp);
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, kRefereeOnly);
    EXPECT_EQ(count("select count(*) from System"), systems);
}

// The home run is the referee's, for a race of the game without a home, and is controlled whatever
// the control question would have said; it reads the race from the command, not the log-on.
TEST_F(WarpPointTest, AHomeRunIsControlledAndOnlyForARaceWithoutAHome) {
    const int32_t other = static_cast<int32_t>(insert("Race", {{"GameID", gameID}, {"RaceTitle", "Newcomers"}}));
    SystemGenerator g;
    ScriptedChooser c;
    c.press(option::SystemNumber, OptionButton::AllRandom);
    c.yesNos = {false};  // full survey
    g.chooser = &c;
    GenerateNewSystem home{currentAccess(), &g, false, RaceId(other), true};
    ASSERT_EQ(ranRun(home).outcome, RunOutcome::Generated);
    EXPECT_EQ(c.asked.size(), 1u);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(other), home.out.systemID}), 1);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(raceID)}), 0);
    EXPECT_TRUE(saveSystem(g, "Haven").done);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(other)}), home.out.systemID.value());
    // Once it has a home, and for no race or a race of another game, there is no home run.
    const int32_t elsewhere = static_cast<int32_t>(insert("Race", {{"GameID", gameID + 1}, {"RaceTitle", "Far"}}));
    for (const int32_t race : {other, 0, elsewhere, 99999}) {
        GenerateNewSystem again{currentAccess(), &g, false, RaceId(race), true};
        EXPECT_EQ(ranRun(again).outcome, RunOutcome::Refused) << race;
    }
    EXPECT_EQ(count("select count(*) from System"), 1);
}

// A home run for a race that has chosen where it lives (the race wizard's custom home system): the
// first T world whose index is rolled takes the race's third benign index (or the highest of
// fewer) and the race's people, so the system suits the race; a race without tolerances (the race
// window's New) keeps every rolled index and gets no world of its own.
TEST_F(WarpPointTest, AHomeRunGivesARaceWithTolerancesItsHomeWorld) {
    struct Case {
        std::vector<int> benign;
        int32_t home;  // the index the home world takes; 0: no home world
    } cases[] = {{{4}, 4}, {{2, 5, 8, 9}, 8}, {{}, 0}};
    for (const Case& k : cases) {
        std::string trace = "benign";
        for (int i : k.benign) trace += " " + std::to_string(i);
        SCOPED_TRACE(trace);
        std::vector<std::pair<std::string, Variant>> cols{{"GameID", gameID}, {"RaceTitle", "Newcomers"}};
        for (int i : k.benign) cols.push_back({"HI" + std::to_string(i), 1});
        const int32_t race = static_cast<int32_t>(insert("Race", cols));
        int runsWithWorlds = 0;
        for (unsigned seed = 1; seed <= 40 && runsWithWorlds < 5; ++seed) {
            dice::seed(seed);
            SystemGenerator g;
            ScriptedChooser c;
            c.press(option::SystemNumber, OptionButton::AllRandom);
            c.yesNos = {false};  // full survey
            g.chooser = &c;
            GenerateNewSystem run{currentAccess(), &g, false, RaceId(race), true};
            ASSERT_EQ(ranRun(run).outcome, RunOutcome::Generated) << seed;
            const Variant sys(run.out.systemID.value());
            const std::string worlds =
                "from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? and p.Type = 'T'";
            if (count("select count(*) " + worlds, {sys}) > 0) {
                ++runsWithWorlds;
                const int64_t home = count("select count(*) " + worlds + " and p.RaceID = ?", {sys, Variant(race)});
                EXPECT_EQ(home, k.home ? 1 : 0) << seed;
                if (k.home) {
                    EXPECT_EQ(count("select p.HabIndex " + worlds + " and p.RaceID = ?", {sys, Variant(race)}), k.home) << seed;
                    EXPECT_EQ(count("select p.Population " + worlds + " and p.RaceID = ?", {sys, Variant(race)}), 2000) << seed;
                    EXPECT_TRUE(homeSystemSuitsRace(run.out.systemID, RaceId(race))) << seed;
                }
            }
            ASSERT_TRUE(cancelSystem(g).done);
        }
        EXPECT_GT(runsWithWorlds, 0) << "no run made a T world to look at";
    }
}

class SaveCancelTest : public GenTest {};

TEST_F(SaveCancelTest, SaveChecksTheNameAgainstTheRacesOtherSystems) {
    addSystem(40, 4, true, "Alpha");
    SystemGenerator g;
    ScriptedChooser c;
    RunResult r = newRandomSystem(g, c, false);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    EXPECT_EQ(saveSystem(g, "").refusal, kEnterSystemName);
    EXPECT_EQ(saveSystem(g, "aLPHA").refusal, kSystemNameExists);
    EXPECT_TRUE(g.bGeneratingSystem);
    // The proposed name is the run's own and saves.
    EXPECT_TRUE(saveSystem(g, g.plan().Name).done);
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where SystemID = ?", {r.systemID}).toText(),
              g.plan().Name);
    EXPECT_FALSE(g.bGeneratingSystem);
    // With the run over, Save and Cancel have nothing to do and nothing to say: the saved system stays.
    const CommandResult again = saveSystem(g, "Other"), cancel = cancelSystem(g);
    EXPECT_FALSE(again.done || again.refused() || cancel.done || cancel.refused());
    EXPECT_EQ(count("select count(*) from System where SystemID = ?", {r.systemID}), 1);
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where SystemID = ?", {r.systemID}).toText(), g.plan().Name);
}

// The race window's home run reminds the referee of the tolerances still to fill in; the wizard's,
// whose race has them already, says the system is its home instead.
TEST_F(SaveCancelTest, SaveInTheRaceFlowsRemindsAndSetsTheHomeSystem) {
    for (const bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "race window");
        db().execute("update Race set SystemID = 0 where RaceID = ?", {Variant(raceID)});
        SystemGenerator g;
        ScriptedChooser c;
        c.press(option::SystemNumber, OptionButton::AllRandom);
        c.yesNos = {false};
        g.chooser = &c;
        RunResult r = newSystem(g, false, false, true);
        ASSERT_EQ(r.outcome, RunOutcome::Generated);
        const std::string name = wizard ? "Wizard's Home" : "O'Neil's Home";
        SaveGeneratedSystem save{currentAccess(), &g, name, wizard};
        EXPECT_TRUE(run(save).done);
        EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where SystemID = ?", {r.systemID}).toText(), name);
        EXPECT_EQ(save.reminder, wizard ? "" : kHomeSystemReminder);
        EXPECT_EQ(save.wizardHomeSet, wizard);
        EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(raceID)}), r.systemID.value());
        EXPECT_EQ(g.nNewSystemID, r.systemID);
    }
}

// Every table that holds rows of a system, counted for the system.
int64_t rowsOf(GenTest& t, Database& db, int32_t systemID) {
    (void)t;
    const Params id{Variant(systemID)};
    int64_t n = 0;
    for (const char* sql :
         {"select count(*) from System where SystemID = ?", "select count(*) from RaceSysSurvey where SystemID = ?",
          "select count(*) from Star where SystemID = ?",
          "select count(*) from Planet where StarID in (select StarID from Star where SystemID = ?)",
          "select count(*) from Moon where PlanetID in (select PlanetID from Planet where StarID in (select StarID "
          "from Star where SystemID = ?))",
          "select count(*) from WarpPoint where SystemID = ?",
          "select count(*) from RaceWPSurvey where WarpPointID in (select WarpPointID from WarpPoint where SystemID = ?)"})
        n += db.scalar(sql, id).toLongLong();
    return n;
}

TEST_F(SaveCancelTest, CancelRemovesTheWholeSystemUnlinksAndReturnsTheName) {
    game().bUseThemes = true;
    db().execute("update Race set ThemeID = 3");
    insert("RaceSystemName", {{"RaceID", raceID}, {"RaceSystemName", "Vega"}});
    const int32_t from = addSystem(1);
    const int32_t entry = addWarpPoint(from);
    SystemGenerator g;
    g.shown = {SystemId(from), 1, 0, 0};
    RunResult r = explore(g, entry);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    EXPECT_EQ(g.plan().Name, "Vega");
    EXPECT_EQ(count("select count(*) from RaceSystemName"), 0);
    const int32_t back = static_cast<int32_t>(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(entry)}));
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(back)}), entry);
    EXPECT_GT(rowsOf(*this, db(), r.systemID.value()), 0);

    EXPECT_TRUE(cancelSystem(g).done);
    EXPECT_EQ(rowsOf(*this, db(), r.systemID.value()), 0);
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(entry)}), 0);
    EXPECT_EQ(count("select count(*) from RaceSystemName where RaceSystemName = 'Vega'"), 1);
    EXPECT_FALSE(g.nNewSystemID);
    EXPECT_FALSE(g.bGeneratingSystem);
    // Nothing of any other system went.
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_EQ(count("select count(*) from WarpPoint"), 1);
}

class ExploreTest : public GenTest {};

TEST_F(ExploreTest, IntoANewSystemLinksBothEndsAndChartsOnlyTheWayBack) {
    const int32_t from = addSystem(1);
    const int32_t entry = addWarpPoint(from);
    db().execute("update RaceSysSurvey set SectorID = 7 where SystemID = ?", {Variant(from)});
    SystemGenerator g;
    g.shown = {SystemId(from), 1, 1000, 2000};
    RunResult r = explore(g, entry);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    EXPECT_EQ(g.nGenerationMode, 2);
    auto wps = db().openRecordset("select w.WarpPointID, w.WPLink, s.Charted, s.Explored from WarpPoint w join "
                                  "RaceWPSurvey s on s.WarpPointID = w.WarpPointID where w.SystemID = ? order by "
                                  "w.WarpPointID",
                                  {r.systemID}, RecordsetType::Snapshot);
    ASSERT_FALSE(wps.eof());
    EXPECT_EQ(wps["WPLink"].toLong(), entry);
    EXPECT_EQ(wps["Charted"].toLong(), 1);
    EXPECT_EQ(wps["Explored"].toLong(), 1);
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(entry)}), wps["WarpPointID"].toLong());
    for (wps.moveNext(); !wps.eof(); wps.moveNext()) {
        EXPECT_EQ(wps["WPLink"].toLong(), 0);
        EXPECT_EQ(wps["Charted"].toLong(), 0);
    }
    EXPECT_EQ(count("select Explored from RaceWPSurvey where WarpPointID = ?", {Variant(entry)}), 1);
    auto s = db().openRecordset("select * from RaceSysSurvey where SystemID = ?", {r.systemID});
    EXPECT_EQ(s["SectorID"].toLong(), 7);
    EXPECT_EQ(s["Probe"].toLong(), 0);
    EXPECT_EQ(s["Xcor"].toLong(), 1350);
    EXPECT_FALSE(g.nNewSectorID);
    // The sector does not leak into the next New System.
    RunResult next = newSystem(g);
    ASSERT_EQ(next.outcome, RunOutcome::Generated);
    EXPECT_EQ(count("select SectorID from RaceSysSurvey where SystemID = ?", {next.systemID}), 0);
}

TEST_F(ExploreTest, IntoAnExistingSystemTakesItsFreeWarpPointOrAddsOne) {
    game().nNumberOfSystems = 2;
    const int32_t from = addSystem(1);
    const int32_t entry = addWarpPoint(from);
    const int32_t far = addSystem(2, 4, false);
    const int32_t linked = addWarpPoint(far, 99999, false, 10, 1);
    const int32_t freeWP = addWarpPoint(far, 0, false, 20, 5);
    db().execute("delete from RaceWPSurvey where WarpPointID in (?, ?)", {Variant(linked), Variant(freeWP)});
    SystemGenerator g;
    g.shown = {SystemId(from), 1, 0, 0};
    RunResult r = explore(g, entry);
    ASSERT_EQ(r.outcome, RunOutcome::Linked);
    EXPECT_EQ(r.systemID, SystemId(far));
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(entry)}), freeWP);
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(freeWP)}), entry);
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ?", {Variant(far)}), 2);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(raceID), Variant(far)}), 1);
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where WarpPointID = ?", {Variant(freeWP)}), 2);
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where WarpPointID = ?", {Variant(linked)}), 0);
    EXPECT_FALSE(g.bGeneratingSystem);

    // Every warp point linked now: one is added, known uncharted to the other races knowing the system.
    const int32_t other = static_cast<int32_t>(insert("Race", {{"GameID", gameID}, {"RaceTitle", "Others"}}));
    insert("RaceSysSurvey", {{"RaceID", other}, {"SystemID", far}, {"Name", "Theirs"}});
    const int32_t entry2 = addWarpPoint(from, 0, true, 30, 7);
    r = explore(g, entry2);
    ASSERT_EQ(r.outcome, RunOutcome::Linked);
    const int32_t added = static_cast<int32_t>(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(entry2)}));
    EXPECT_EQ(count("select SystemID from WarpPoint where WarpPointID = ?", {Variant(added)}), far);
    EXPECT_EQ(count("select WPLink from WarpPoint where WarpPointID = ?", {Variant(added)}), entry2);
    EXPECT_EQ(count("select Charted from RaceWPSurvey where RaceID = ? and WarpPointID = ?", {Variant(raceID), Variant(added)}), 1);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ? and WarpPointID = ? and Charted = 0",
                    {Variant(other), Variant(added)}),
              1);
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ? and Distance = 20 and Radian = 5", {Variant(far)}), 1);
}

TEST_F(ExploreTest, AnAlreadyLinkedWarpPointTeachesTheFarSide) {
    const int32_t from = addSystem(1);
    const int32_t far = addSystem(9, 3, false);
    const int32_t farWP = addWarpPoint(far);
    const int32_t farOther = addWarpPoint(far, 0, false, 20, 6);
    db().execute("delete from RaceWPSurvey where WarpPointID in (?, ?)", {Variant(farWP), Variant(farOther)});
    const int32_t entry = addWarpPoint(from, farWP);
    db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(entry), Variant(farWP)});
    SystemGenerator g;
    g.shown = {SystemId(from), 1, 1000, 2000};
    RunResult r = explore(g, entry);
    ASSERT_EQ(r.outcome, RunOutcome::Linked);
    EXPECT_EQ(r.systemID, SystemId(far));
    EXPECT_EQ(r.message, "");
    auto s = db().openRecordset("select * from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                {Variant(raceID), Variant(far)});
    ASSERT_FALSE(s.eof());
    EXPECT_EQ(s["Name"].toText(), "System 9");
    EXPECT_EQ(s["Xcor"].toLong(), 1350);
    EXPECT_EQ(s["Ycor"].toLong(), 2350);
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where WarpPointID = ?", {Variant(farWP)}), 2);
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where WarpPointID = ?", {Variant(farOther)}), 0);
    EXPECT_EQ(count("select Explored from RaceWPSurvey where WarpPointID = ?", {Variant(entry)}), 1);
    EXPECT_EQ(count("select count(*) from System"), 2);
}

TEST_F(ExploreTest, PlainRefusalsWriteNothing) {
    const int32_t from = addSystem(1);
    const int32_t hole = addWarpPoint(from, -1);
    SystemGenerator g;
    g.shown = {SystemId(from), 1, 0, 0};
    const int32_t dangling = addWarpPoint(from, 4242);
    struct Case {
        int32_t warpPoint;
        const char* destination;
        std::string refusal;
    } cases[] = {
        {hole, "Black Hole", kAlreadyExplored},
        {hole, "unexplored", kAlreadyExplored},
        {hole, "Unexplored", kBlackHoleWarpPoint},
        {dangling, "Unexplored", "Error in cmdExplore. Notify " + ctx().settings.contactAddress},
    };
    for (const auto& c : cases) {
        const RunResult r = explore(g, c.warpPoint, c.destination);
        EXPECT_EQ(r.outcome, RunOutcome::Refused) << c.destination;
        EXPECT_EQ(r.message, c.refusal) << c.destination;
    }
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey"), 1);
}

}  // namespace
}  // namespace vt::test
