// The Space Master's gifts and the known tech systems list with its print-out.
#include "core/action.h"
#include "core/command.h"
#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "core/menuguards.h"
#include "reports/engine.h"
#include "research/gifts.h"
#include "research/research.h"
#include "research/techlist.h"
#include "support.h"
#include "support/access.h"

namespace vt::test {
namespace {

class GiftsTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        tech(9001, "Root", 3, 10);
        tech(9002, "Branch", 5, 10, {{"AutoDevelopID", 9001}});
        tech(9003, "Twig", 6, 10, {{"AutoDevelopID", 9001}});
        tech(9004, "Leaf", 6, 10, {{"AutoDevelopID", 9002}});
        tech(9005, "Dorvess Root", 3, 10, {{"DorvessTech", 1}});
        tech(9006, "KZR Root", 3, 10, {{"KZRStatus", 1}});
    }
    std::vector<long long> given() {
        std::vector<long long> out;
        auto rs = db().openRecordset("select TechID from RaceTech where RaceID = ? and TechID > 9000 order by TechID",
                                     {Variant(race)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs["TechID"].toLongLong());
        return out;
    }
    bool act(const std::function<bool()>& f) {
        bool done = false;
        EXPECT_TRUE(runAction("test", [&] { done = f(); }));
        return done;
    }
};

template <class C>
CommandResult runOnce(C c) {
    return run(c);
}

TEST_F(GiftsTest, GiveTechTakesOneStepOfDependentsAndNoDuplicates) {
    raceTech(9003, 1);  // already under research: no second row
    EXPECT_EQ(research::giveTechQuestion("Root  (TL3)", "Valdari"), "Are you sure you want to give Root  (TL3) to the Valdari?");
    research::GiveTech gift{spaceMaster(), raceId(), TechSystemId(9001)};
    EXPECT_TRUE(run(gift));
    EXPECT_TRUE(gift.given);
    EXPECT_EQ(given(), (std::vector<long long>{9001, 9002, 9003}));
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID > 9000 and Researching = 0", {Variant(race)}), 2);
}

TEST_F(GiftsTest, GiftsAreTheSpaceMastersAndNeedTheirSelections) {
    const long long before = changes();
    struct Case {
        CommandResult result;
        std::string refusal;
    };
    const RaceAccess sm = spaceMaster();
    for (const Case& c : {Case{runOnce(research::GiveTech{sm, raceId(), TechSystemId()}), research::kSelectTech},
                          Case{runOnce(research::GiveData{sm, RaceId(), TechSystemId(9001)}), research::kSelectRace},
                          Case{runOnce(research::GiveTech{sm, raceId(), TechSystemId(), false}), research::kChooseTechToAdd},
                          Case{runOnce(research::GiveTech{sm, RaceId(), TechSystemId(9001), false}), research::kChooseRace},
                          Case{runOnce(research::GiveTechLevel{sm, RaceId(), 3}), research::kChooseRace}})
        EXPECT_EQ(c.result.refusal, c.refusal);
    // The race's own player gives nothing, whatever the gift.
    const RaceAccess player = playerOf(race);
    EXPECT_TRUE(runOnce(research::GiveTech{player, raceId(), TechSystemId(9001)}).refused());
    EXPECT_TRUE(runOnce(research::GiveData{player, raceId(), TechSystemId(9002)}).refused());
    EXPECT_TRUE(runOnce(research::GiveTechLevel{player, raceId(), 3}).refused());
    EXPECT_EQ(changes(), before);
    research::GiveData data{spaceMaster(), raceId(), TechSystemId(9002)};
    EXPECT_TRUE(run(data));
    EXPECT_TRUE(data.given);
    EXPECT_EQ(count("select count(*) from AvailTech where RaceID = ? and TechSystemID = 9002", {Variant(race)}), 1);
    // Sensor data is given once.
    data.given = false;
    EXPECT_TRUE(run(data));
    EXPECT_FALSE(data.given);
    EXPECT_EQ(count("select count(*) from AvailTech where RaceID = ? and TechSystemID = 9002", {Variant(race)}), 1);
}

// Any whole level is taken: one below every system gives none, one above all gives every one.
TEST_F(GiftsTest, AddTechLevelTakesAnyLevel) {
    EXPECT_TRUE(runOnce(research::GiveTechLevel{spaceMaster(), raceId(), -5}));
    EXPECT_EQ(given(), std::vector<long long>{});
    EXPECT_TRUE(runOnce(research::GiveTechLevel{spaceMaster(), raceId(), 100000}));
    EXPECT_EQ(given(), (std::vector<long long>{9001, 9002, 9003, 9004, 9005, 9006}));
}

// Dorvess and KZR tech are given whatever the switches say; a second run writes nothing.
TEST_F(GiftsTest, AddTechLevelGivesPastTheSwitchesTakesANumberAndGivesNothingTwice) {
    EXPECT_FALSE(readNumberBox("3x", research::kGiftLevelField));
    ASSERT_FALSE(game().bKZR);
    EXPECT_TRUE(runOnce(research::GiveTechLevel{spaceMaster(), raceId(), 3}));
    EXPECT_EQ(research::giveLevelQuestion(3, true), "Are you sure you want to provide knowledge of all tech systems which are TL 3 or lower?");
    // Root and its dependents one step on, Leaf (from Branch, above 3) not.
    EXPECT_EQ(given(), (std::vector<long long>{9001, 9002, 9003, 9005, 9006}));
    const long long rows = count("select count(*) from RaceTech");
    EXPECT_TRUE(runOnce(research::GiveTechLevel{spaceMaster(), raceId(), 3}));
    EXPECT_EQ(research::giveLevelQuestion(3, false), "Are you sure you want to provide knowledge of all tech systems which are TL3 or lower?");
    EXPECT_EQ(count("select count(*) from RaceTech"), rows);
}

TEST_F(GiftsTest, TheKnownListNarrowsAndOrdersAndTheNoteTwentyRule) {
    tech(9007, "Hidden Note", 4, 10, {{"NoteID", 20}, {"Military", 1}, {"TechLevel", 4}});
    tech(9008, "Ancient", 0, 10, {{"Code", "AN"}, {"Cost", 2.5}});
    for (long long t : {9001, 9002, 9007, 9008}) raceTech(t, 0);
    raceTech(9004, 1);  // under research: not known
    auto names = [&](research::TechListOptions o, bool accepted = true) {
        std::vector<std::string> out;
        for (const auto& r : research::techSystemList(test::spaceMaster(), raceId(), accepted, o).rows) out.push_back(r.name);
        return out;
    };
    research::TechListOptions o;
    EXPECT_EQ(names(o), (std::vector<std::string>{"Ancient", "Root", "Branch"}));  // note 20 above level 2 hidden
    o.alphabetical = true;
    EXPECT_EQ(names(o), (std::vector<std::string>{"Ancient", "Branch", "Root"}));
    o.level = research::TechListOptions::Level::Max;
    o.max = "4.5";
    EXPECT_EQ(names(o).size(), 3u);
    o.max = "3";
    EXPECT_EQ(names(o), (std::vector<std::string>{"Ancient", "Root"}));
    const auto ancient = research::techSystemList(test::spaceMaster(), RaceId(), false, o).rows;
    auto it = std::find_if(ancient.begin(), ancient.end(), [](const auto& r) { return r.TechSystemID == TechSystemId(9008); });
    ASSERT_NE(it, ancient.end());
    EXPECT_EQ(it->level, "IND2");
    EXPECT_EQ(it->military, "No");
    EXPECT_EQ(it->cost, "2.5");
    o.max.clear();
    EXPECT_TRUE(names(o).empty());
    EXPECT_EQ(research::techSystemList(test::spaceMaster(), raceId(), true, o).message, research::kEnterMaxLevel);
    o.max = "3x";
    const auto typed = research::techSystemList(test::spaceMaster(), raceId(), true, o);
    EXPECT_EQ(typed.refusal, research::ListRefusal::MaxBox);
    EXPECT_FALSE(typed.message.empty());
    o.level = research::TechListOptions::Level::All;
    const auto refused = research::techSystemList(test::spaceMaster(), raceId(), false, o);
    EXPECT_EQ(refused.refusal, research::ListRefusal::Race);
    EXPECT_EQ(refused.message, research::kRefusedTechnology);
}

TEST_F(GiftsTest, RemoveAsksAndPrintFillsTheReportByItsOwnRule) {
    tech(9007, "Hidden Note", 4, 10, {{"NoteID", 20}});
    for (long long t : {9001, 9002, 9007}) raceTech(t, 0);
    EXPECT_EQ(research::removeTechQuestion("Root", "Valdari"), "Are you sure you want to remove 'Root' from the Valdari");
    research::RemoveKnownTech remove{test::spaceMaster(), raceId(), TechSystemId(9001), false};
    EXPECT_EQ(run(remove).refusal, research::kRefusedTechnology);
    EXPECT_EQ(given(), (std::vector<long long>{9001, 9002, 9007}));
    remove.accepted = true;
    EXPECT_TRUE(run(remove));
    EXPECT_TRUE(remove.removed);
    EXPECT_EQ(given(), (std::vector<long long>{9002, 9007}));
    research::RemoveKnownTech none{test::spaceMaster(), RaceId(), TechSystemId(9002), true};
    EXPECT_EQ(run(none).refusal, research::kNoRaceSelected);

    // The print keeps what develops automatically only up to the race's level; note 20 plays no part.
    ASSERT_TRUE(runAction("test", [&] { research::fillTechReport(test::spaceMaster(), raceId()); }));
    EXPECT_EQ(report().scalar("select group_concat(Name) from ReportTech where TechSystemID > 9000").toText(), "Hidden Note");
}

}  // namespace
}  // namespace vt::test
