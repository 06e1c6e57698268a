// Survey arithmetic: the fleet's pools, how warp point and body surveys spend them, and saving a
// race's survey record with the charting a completed survey brings.
#include <algorithm>

#include "core/command.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/statereset.h"
#include "row/GovType.h"
#include "row/TechSystem.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "universe/survey.h"

namespace vt::test {
namespace {

// The surveying window's Save: the boxes read, then the command run. The message it shows,
// empty when saved.
std::string saveSurvey(const RaceAccess& access, int32_t race, int32_t system, const SurveyEntry& e) {
    SaveSystemSurvey c{access, RaceId(race), SystemId(system)};
    if (std::string bad = CheckSurveyEntry(e, c.points.values()); !bad.empty()) return bad;
    const CommandResult r = run(c);
    return r.done ? std::string() : r.refusal.empty() ? "failed" : r.refusal;
}

struct SpendCase {
    bool warp;
    int32_t points;
    SurveyPools before;
    int32_t result;
    SurveyPools after;
};

TEST(SurveySpend, PoolsAreSpentInTheirOrderAndUnitsWhole) {
    const SpendCase cases[] = {
        {true, 180, {2, 1, 0}, 192, {0, 0, 0}},
        {true, 188, {3, 0, 0}, 200, {0, 0, 0}},
        {true, 199, {0, 1, 5}, 200, {0, 0, 5}},  // a two-point unit pays one point while ones remain
        {true, 0, {40, 0, 0}, 200, {0, 0, 0}},
        {true, 0, {41, 3, 2}, 200, {1, 3, 2}},
        {true, 150, {0, 0, 0}, 150, {0, 0, 0}},
        {true, 200, {4, 4, 4}, 200, {4, 4, 4}},  // already complete: nothing spent
        {false, 40, {2, 3, 4}, 50, {0, 0, 0}},
        {false, 0, {2, 1, 1}, 6, {0, 0, 0}},
        {false, 47, {1, 1, 1}, 50, {0, 0, 0}},
        {false, 45, {0, 0, 9}, 50, {0, 0, 4}},
        {false, 10, {0, 0, 0}, 10, {0, 0, 0}},
        {false, 60, {1, 1, 1}, 50, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SurveyPools p = c.before;
        const int32_t r = c.warp ? CheckWPSurvey(c.points, p) : CheckSBSurvey(c.points, p);
        EXPECT_EQ(r, c.result) << c.warp << " " << c.points;
        EXPECT_EQ(p, c.after) << c.warp << " " << c.points;
    }
}

TEST(SurveySpend, HugePoolsDoNotOverflow) {
    SurveyPools p{INT32_MAX, 0, 0};
    EXPECT_EQ(CheckWPSurvey(0, p), 200);
    EXPECT_EQ(p.SPUnits5, INT32_MAX - 40);
    SurveyPools q{INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(CheckSBSurvey(0, q), 50);
    EXPECT_EQ(q.SPUnits1, INT32_MAX - 50);
}

class SurveyTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameID = build::game(db()).insert();
        game().nGameID = GameId(gameID);
        setSpaceMasterMode(true);
        race = build::race(db(), gameID).insert();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long cls(std::initializer_list<std::pair<int, int>> comps) {
        auto d = build::design(db(), race);
        for (auto [t, n] : comps) d.component(t, n);
        return build::shipClass(db(), d.insert()).insert();
    }
    long long gameID = 0, race = 0;
};

TEST_F(SurveyTest, FleetPoolsCountEachShipInOnePoolAndSkipLostShips) {
    const long long big = cls({{442, 3}, {443, 1}});  // 3 five-point units, nothing more
    const long long mid = cls({{24, 1}, {51, 1}});    // a two-point unit
    const long long small = cls({{24, 2}});           // a one-point unit
    const long long none = cls({{51, 1}});            // 51 alone surveys nothing
    const long long cheap = cls({{443, 1}, {24, 1}}); // 443 wins over 24
    auto f = build::fleet(db(), race)
                 .ship(big).ship(big).ship(mid).ship(small).ship(none).ship(cheap)
                 .ship(big, "Wreck", {{"Destroyed", 1}})
                 .ship(mid, "Away", {{"Transit", 1}})
                 .insert();
    EXPECT_EQ(CalculateFleetSP(FleetId(static_cast<int32_t>(f.id))), (SurveyPools{6, 2, 1}));
    auto empty = build::fleet(db(), race).insert();
    EXPECT_EQ(CalculateFleetSP(FleetId(static_cast<int32_t>(empty.id))), SurveyPools{});
}

TEST_F(SurveyTest, NamedInstrumentsAndGovernmentsAreTheRulesRowsOfThoseNames) {
    const auto tech = rules<row::TechSystem>();
    for (const auto& [kind, name] : {std::pair{SurveyTech::SurveySensor, "Survey Sensor"},
                                     std::pair{SurveyTech::LongRangeSensor, "Long Range Sensor"},
                                     std::pair{SurveyTech::SurveyArray, "Survey Array"},
                                     std::pair{SurveyTech::SurveyLaboratory, "Survey Laboratory"}}) {
        const row::TechSystem* t = tech->find(techId(kind));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->Name, name);
    }
    const auto govs = rules<row::GovType>();
    const auto machine = std::find_if(govs->begin(), govs->end(),
                                      [](const row::GovType& g) { return g.GovTypeID == GovKind::MachineConsensus; });
    ASSERT_NE(machine, govs->end());
    EXPECT_EQ(machine->GovName, "Machine Consensus");
}

TEST_F(SurveyTest, SaveChecksEntriesStoresPointsAndChartsOnce) {
    auto sys = build::system(db(), gameID)
                   .warpPoint(10, {{"WarpPointType", 3}})
                   .warpPoint(20, {{"WarpPointType", 9}})
                   .warpPoint(30, {{"WarpPointType", 12}})
                   .surveyedBy(race, "Home", {{"RoughPoints", 150}})
                   .insert();
    for (long long w : sys.warpPoints) insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", w}});
    game().nGameTurn = 7;
    auto charted = [&] {
        return db().scalar("select group_concat(Charted) from (select Charted from RaceWPSurvey where RaceID = ? "
                           "order by WarpPointID)", {Variant(race)}).toText();
    };
    const int32_t r = static_cast<int32_t>(race), s = static_cast<int32_t>(sys.id);
    const RaceAccess sm = spaceMaster();

    // Bad entries: letters, fractions, negatives, above the threshold, huge; nothing written.
    for (const char* bad : {"abc", "12.5", "-1", "201", "99999999999"}) {
        SurveyEntry e{{bad, "0", "0", "0", "0", "0", "0", "0"}};
        EXPECT_EQ(saveSurvey(sm, r, s, e), "Please enter a whole number from 0 to 200 for Rough WP") << bad;
    }
    SurveyEntry body{{"0", "0", "0", "0", "0", "0", "0", "51"}};
    EXPECT_EQ(saveSurvey(sm, r, s, body), "Please enter a whole number from 0 to 50 for Companion Ast Belts");
    // The command holds its values to the same bounds.
    SaveSystemSurvey over{sm, RaceId(r), SystemId(s)};
    over.points[7] = 51;
    EXPECT_EQ(run(over).refusal, "Companion Ast Belts must be a whole number from 0 to 50");
    EXPECT_EQ(charted(), "0,0,0");

    SurveyEntry rough{{"200", "10", "1", "2", "3", "4", "5", "50"}};
    EXPECT_EQ(saveSurvey(sm, r, s, rough), "");
    EXPECT_EQ(charted(), "1,0,0");
    SystemSurveyRecord rec;
    ASSERT_TRUE(ReadSystemSurvey(RaceId(r), SystemId(s), rec));
    EXPECT_EQ(rec.points, (std::array<int32_t, 8>{200, 10, 1, 2, 3, 4, 5, 50}));
    EXPECT_EQ(rec.LastSaved, 7);

    // Saving with the rough survey already complete charts nothing more; lowering uncharts nothing.
    db().execute("update RaceWPSurvey set Charted = 0");
    SurveyEntry lower{{"100", "10", "1", "2", "3", "4", "5", "50"}};
    EXPECT_EQ(saveSurvey(sm, r, s, lower), "");
    EXPECT_EQ(charted(), "0,0,0");
    SurveyEntry detailed{{"200", "200", "0", "0", "0", "0", "0", "0"}};
    EXPECT_EQ(saveSurvey(sm, r, s, detailed), "");
    EXPECT_EQ(charted(), "1,1,0");  // type 12 is never charted by a survey
}

// A player's save needs the game's leave for players to survey; the Space Master's always goes,
// another race's player never. Nothing asks here: a window asks for the Space Master's first.
TEST_F(SurveyTest, SaveNeedsSpaceMasterRightsUnlessPlayersMaySurvey) {
    auto sys = build::system(db(), gameID).surveyedBy(race, "Home").insert();
    const long long other = build::race(db(), gameID).title("Other").insert();
    const int32_t r = static_cast<int32_t>(race), s = static_cast<int32_t>(sys.id);
    SurveyEntry e{{"120", "0", "0", "0", "0", "0", "0", "0"}};
    auto rough = [&] {
        SystemSurveyRecord rec;
        EXPECT_TRUE(ReadSystemSurvey(RaceId(r), SystemId(s), rec));
        return rec.points[0];
    };
    const RaceAccess own = playerOf(race);
    EXPECT_TRUE(surveyNeedsSpaceMaster(own));
    EXPECT_EQ(saveSurvey(own, r, s, e), "You are not cleared to change Survey Information - Sorry");
    EXPECT_TRUE(std::none_of(dlg.shown.begin(), dlg.shown.end(), [](const Shown& x) { return x.kind == "password"; }));
    EXPECT_EQ(rough(), 0);
    EXPECT_EQ(saveSurvey(playerOf(other), r, s, e), kRaceNotCovered);
    EXPECT_EQ(rough(), 0);

    const RaceAccess sm = spaceMaster();
    EXPECT_FALSE(surveyNeedsSpaceMaster(sm));
    EXPECT_EQ(saveSurvey(sm, r, s, e), "");
    EXPECT_EQ(rough(), 120);
    game().bPlayerUpdate = true;
    e.text[0] = "60";
    EXPECT_FALSE(surveyNeedsSpaceMaster(playerOf(race)));
    EXPECT_EQ(saveSurvey(playerOf(race), r, s, e), "");
    EXPECT_EQ(rough(), 60);
}

TEST_F(SurveyTest, SaveWithoutRecordReportsFailureAndChartsNothing) {
    auto sys = build::system(db(), gameID).warpPoint(10, {{"WarpPointType", 1}}).insert();
    insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", sys.warpPoints[0]}});
    SurveyEntry e{{"200", "200", "0", "0", "0", "0", "0", "0"}};
    EXPECT_EQ(saveSurvey(spaceMaster(), static_cast<int32_t>(race), static_cast<int32_t>(sys.id), e), kNoSurveyRecordToSave);
    EXPECT_EQ(db().scalar("select Charted from RaceWPSurvey").toLong(), 0);
}

}  // namespace
}  // namespace vt::test
