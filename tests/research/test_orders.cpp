// The New Tech lists, research orders and their refusals, the economic level frame and orders,
// and the progress texts.
#include "core/action.h"
#include "core/command.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "research/economiclevel.h"
#include "research/research.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using research::ListKind;

class OrdersTest : public ResearchTest {
protected:
    // Only this test's own systems, as listed.
    std::vector<std::string> listed(ListKind kind, bool dorvess = false, GovTypeId govType = GovTypeId(kGov)) {
        std::vector<std::string> out;
        for (const auto& e : research::newTechList(test::accessFor(race), raceId(), 2, govType, dorvess, kind))
            if (e.TechSystemID.value() > 9000) out.push_back(e.text);
        return out;
    }
    // An order as the window gives it: true when a row was written.
    bool order(TechSystemId tech, SystemId system, research::TechState state, const RaceAccess& x) {
        research::OrderResearch c{x, raceId(), tech, system, state};
        const CommandResult r = run(c);
        refusal = r.refusal;
        return r.done && c.ordered;
    }
    bool stop(long long raceTechID, const RaceAccess& x) {
        research::StopResearch c{x, RaceTechId(static_cast<int32_t>(raceTechID))};
        const CommandResult r = run(c);
        refusal = r.refusal;
        return r.done;
    }
    bool points(long long raceTechID, double value, const RaceAccess& x) {
        research::SaveTechPoints c{x, RaceTechId(static_cast<int32_t>(raceTechID)), value};
        const CommandResult r = run(c);
        refusal = r.refusal;
        return r.done;
    }
    bool headStart(const RaceAccess& x) {
        research::HeadStart c{x, raceId()};
        const CommandResult r = run(c);
        refusal = r.refusal;
        return r.done && c.started;
    }
    std::string refusal;
};

TEST_F(OrdersTest, TheNewTechListKeepsTheRulesOfEachWindow) {
    tech(9001, "Zeta Array", 2, 10);
    tech(9002, "Alpha Array", 2, 10);
    tech(9003, "Known Array", 1, 10);
    tech(9004, "High Array", 4, 10);
    tech(9005, "Data Array", 4, 10);
    tech(9006, "Free Array", 1, 0);
    tech(9007, "Guild Array", 1, 0, {{"NoteID", 23}});
    tech(9008, "Dorvess Array", 1, 10, {{"DorvessTech", 1}});
    tech(9009, "KZR Array", 1, 10, {{"KZRStatus", 1}});
    tech(9010, "PreKZR Array", 1, 10, {{"KZRStatus", 2}});
    raceTech(9003, 2);
    insert("AvailTech", {{"RaceID", race}, {"TechSystemID", 9005}});

    // Level first, then name; known, costless and Dorvess systems out; above the level only with data.
    EXPECT_EQ(listed(ListKind::Research), (std::vector<std::string>{"Alpha Array  (TL2)", "Zeta Array  (TL2)", "Data Array  (TL4)"}));
    EXPECT_EQ(listed(ListKind::Research, true).front(), "Dorvess Array  (TL1)");
    EXPECT_EQ(listed(ListKind::Research, false, GovTypeId(29)).front(), "Guild Array  (TL1)");
    game().bKZR = true;
    EXPECT_EQ(listed(ListKind::Research).front(), "KZR Array  (TL1)");
    game().bPreKZR = true;
    EXPECT_EQ(listed(ListKind::Research).size(), 5u);
    game().bKZR = false;
    EXPECT_EQ(listed(ListKind::Research).front(), "PreKZR Array  (TL1)");
    game().bPreKZR = false;
    // The gift window: no level bound, and what the race holds data on is out.
    EXPECT_EQ(listed(ListKind::Give), (std::vector<std::string>{"Alpha Array  (TL2)", "Zeta Array  (TL2)", "High Array  (TL4)"}));
    // The older window: neither the data rule nor the KZR switches.
    EXPECT_EQ(listed(ListKind::Older).size(), 6u);
}

TEST_F(OrdersTest, ResearchAboveTheLevelAsksAndNoLeavesNothing) {
    tech(9004, "High Array", 4, 100);
    const auto home = build::system(db(), g).number(7).surveyedBy(race, "Home").insert();
    EXPECT_EQ(research::orderQuestion(test::accessFor(race), raceId(), TechSystemId(9004)),
              "Warning: This tech system is 2TL above your Economic Level. Do you still wish to research it?");
    EXPECT_EQ(count("select count(*) from RaceTech"), 0);
    EXPECT_TRUE(order(TechSystemId(9004), SystemId(static_cast<int32_t>(home.id)), research::kOrdered, test::accessFor(race)));
    // Ordered, it is asked about no more, and a second press orders nothing twice.
    EXPECT_FALSE(research::orderQuestion(test::accessFor(race), raceId(), TechSystemId(9004)));
    EXPECT_FALSE(order(TechSystemId(9004), SystemId(static_cast<int32_t>(home.id)), research::kOrdered, test::accessFor(race)));
    EXPECT_EQ(count("select count(*) from RaceTech"), 1);
    EXPECT_EQ(count("select count(*) from RaceTech where Researching = 3 and Type = 1 and Points = 0 and SystemID = ?",
                    {Variant(home.id)}), 1);
    // The month's cost is booked at once: 100 x 1 x 1.25.
    EXPECT_EQ(count("select Research from EconomicTurns where RaceID = ?", {Variant(race)}), 125);
    const auto grid = research::researchGrid(test::accessFor(race), raceId(), false);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].cost, "125.00");
    EXPECT_EQ(grid[0].system, "Home");
    EXPECT_EQ(grid[1].RaceTechID, RaceTechId());
    // The older window's order (under way at once) is booked too: 40 x 1.25 more.
    tech(9005, "Low Array", 1, 40);
    EXPECT_FALSE(research::orderQuestion(test::accessFor(race), raceId(), TechSystemId(9005)));
    EXPECT_TRUE(order(TechSystemId(9005), SystemId(), research::kUnderWay, test::accessFor(race)));
    EXPECT_EQ(count("select Research from EconomicTurns where RaceID = ?", {Variant(race)}), 175);
}

TEST_F(OrdersTest, RefusalsSayWhyAndWriteNothing) {
    tech(9001, "Alpha Array", 2, 100);
    const long long done = raceTech(9001, 2);
    const long long running = raceTech(9001, 1, {{"Points", 12.0}});
    const long long before = changes();
    EXPECT_FALSE(order(TechSystemId(), SystemId(), research::kOrdered, test::accessFor(race)));
    EXPECT_EQ(refusal, research::kChooseTech);
    EXPECT_FALSE(stop(done, test::accessFor(race)));
    EXPECT_EQ(refusal, research::completedRefusal("Alpha Array"));
    // The corrections are the referee's, each with its own refusal; a row that is none is said first.
    EXPECT_FALSE(points(running, 20, test::accessFor(race)));
    EXPECT_EQ(refusal, kNoSMPermission);
    db().execute("update Race set ResearchStatus = 1 where RaceID = ?", {Variant(race)});
    const long long afterSetUp = changes();
    EXPECT_FALSE(headStart(test::accessFor(race)));
    EXPECT_EQ(refusal, research::kNoHeadStart);
    EXPECT_EQ((research::SaveTechPoints{test::accessFor(race), RaceTechId(), 20}.check(RaceId())),
              CommandRefusal(research::kNoRaceTech));
    EXPECT_EQ((research::HeadStart{test::accessFor(race), RaceId(4242)}.check(RaceId())), CommandRefusal(research::kChooseRace));
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(changes(), afterSetUp);
    EXPECT_EQ(afterSetUp, before + 1);
}

TEST_F(OrdersTest, StopTypeAndPointsWorkOnTheRacesOwnRowsOnly) {
    tech(9001, "Alpha Array", 2, 100);
    const long long row = raceTech(9001, 1, {{"Paid", 125.0}, {"Type", 4}});
    const long long otherRace = build::race(db(), g).title("Other").insert();
    const long long foreign = insert("RaceTech", {{"RaceID", otherRace}, {"TechID", 9001}, {"Researching", 1}});
    // The last type gives the first; a fully paid research owes nothing.
    research::NextResearchType next{test::accessFor(race), raceId(), RaceTechId(static_cast<int32_t>(row))};
    ASSERT_TRUE(run(next).done);
    const std::optional<research::TypeChange>& c = next.change;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->type, "Standard");
    EXPECT_EQ(c->cost, "0.00");
    setSpaceMasterMode(true);
    EXPECT_TRUE(points(row, 17.5, test::accessFor(race)));
    EXPECT_FALSE(points(foreign + 1000, 3, test::accessFor(race)));  // a research that is gone
    EXPECT_EQ(refusal, "The research is gone");
    EXPECT_FALSE(readNumberBox("lots", research::kTechPointsField));
    EXPECT_EQ(count("select Points * 10 from RaceTech where RaceTechID = ?", {Variant(row)}), 175);
    // Any points are taken, as far as the grid shows them.
    for (const double p : {-2500.0, 1e6, 3e38}) {
        EXPECT_TRUE(points(row, p, test::accessFor(race))) << p;
        EXPECT_EQ(db().scalar("select Points from RaceTech where RaceTechID = ?", {Variant(row)}).toDouble(), p);
    }
    EXPECT_FALSE(points(row, 1e39, test::accessFor(race)));
    EXPECT_EQ(refusal, rangeMessage(research::kTechPointsField));
    EXPECT_TRUE(points(row, 17.5, test::accessFor(race)));
    EXPECT_EQ(count("select Points from RaceTech where RaceTechID = ?", {Variant(foreign)}), 0);
    EXPECT_EQ(research::stopQuestionFor(test::accessFor(race), raceId(), RaceTechId(static_cast<int32_t>(row))),
              "Are you sure you want to stop research on Alpha Array?");
    EXPECT_TRUE(stop(row, test::accessFor(race)));
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}), 0);
    // Another race's research is not this race's player's to stop.
    setSpaceMasterMode(false);
    EXPECT_FALSE(stop(foreign, test::playerOf(race)));
    EXPECT_EQ(refusal, research::kResearchRefused);
    EXPECT_EQ(count("select count(*) from RaceTech where RaceTechID = ?", {Variant(foreign)}), 1);
}

TEST_F(OrdersTest, AnotherRacesPlayerSeesAndOrdersNothing) {
    tech(9001, "Alpha Array", 2, 100);
    tech(9002, "Beta Array", 2, 100);
    const long long row = raceTech(9001, 1);
    const long long other = build::race(db(), g).title("Other").insert();
    const RaceAccess theirs = test::playerOf(other);
    const long long type = count("select Type from RaceTech where RaceTechID = ?", {Variant(row)});
    EXPECT_FALSE(order(TechSystemId(9002), SystemId(), research::kOrdered, theirs));
    EXPECT_EQ(refusal, research::kResearchRefused);
    EXPECT_FALSE(stop(row, theirs));
    EXPECT_EQ(refusal, research::kResearchRefused);
    EXPECT_EQ(count("select count(*) from RaceTech where RaceTechID = ?", {Variant(row)}), 1);
    research::NextResearchType next{theirs, raceId(), RaceTechId(static_cast<int32_t>(row))};
    EXPECT_EQ(run(next).refusal, research::kResearchRefused);
    EXPECT_THROW(research::researchGrid(theirs, raceId(), false), VtError);
    EXPECT_THROW(research::newTechList(theirs, raceId(), 2, GovTypeId(kGov), false, ListKind::Research), VtError);
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}), 1);
    EXPECT_EQ(count("select Type from RaceTech where RaceTechID = ?", {Variant(row)}), type);
}

TEST_F(OrdersTest, ProgressTextsByRoll) {
    EXPECT_EQ(research::progressText(0, 25), "Just begun");        // roll 1
    EXPECT_EQ(research::progressText(12, 25), "Making headway");   // 5.8 gives 5
    EXPECT_EQ(research::progressText(25, 25), "Complete");         // 11
    EXPECT_EQ(research::progressText(1e9, 25), "");                // beyond every band
}

TEST_F(OrdersTest, TheEconomicLevelFrameAndItsFigures) {
    db().execute("update EconomicLevel set Startup = 250, Monthly = 80, Points = 200 where EconomicLevel = 3");
    reloadRules();
    insert("EconomicTurns", {{"RaceID", race}, {"Income", 800.0}});
    auto frame = research::elFrame(test::accessFor(race), raceId(), false);
    EXPECT_TRUE(frame.nextLevel);
    EXPECT_FALSE(frame.enabled);
    EXPECT_EQ(frame.caption, "No Economic Level Research");

    EXPECT_EQ(research::newLevelQuestion(test::accessFor(race), raceId()), std::nullopt);
    research::NewEconomicLevel level{test::accessFor(race), raceId(), true};
    EXPECT_TRUE(run(level));
    frame = research::elFrame(test::accessFor(race), raceId(), false);
    EXPECT_TRUE(frame.enabled && frame.headStart);
    EXPECT_EQ(frame.type, 1);
    auto f = research::elFigures(test::accessFor(race), raceId(), ELResearchTypeId(1));
    ASSERT_TRUE(f);
    // Monthly 80 is exactly a tenth of the income: the income's figures, no monthly cost in the start-up month.
    EXPECT_EQ(f->startUp, "300.00");
    EXPECT_EQ(f->monthly, "0.00");
    EXPECT_EQ(f->paid, "0.00");
    EXPECT_EQ(f->outstanding, "300.00");
    EXPECT_EQ(f->caption, "Economic Level Research - HT3");
    EXPECT_EQ(count("select NewStartupMod from Race where RaceID = ?", {Variant(race)}), 1);

    // A second start asks; the head start gives 1% to 98% of the level's points.
    EXPECT_EQ(research::newLevelQuestion(test::accessFor(race), raceId()), std::optional<std::string>(research::kRestartLevel));
    setSpaceMasterMode(true);
    dice::script({98});
    EXPECT_TRUE(research::headStartOpen(test::accessFor(race), raceId()));
    EXPECT_TRUE(headStart(test::accessFor(race)));
    EXPECT_EQ(count("select ResearchPoints from Race where RaceID = ?", {Variant(race)}), 196);
    EXPECT_EQ(count("select ResearchStatus from Race where RaceID = ?", {Variant(race)}), 2);

    db().execute("update Race set ResearchStatus = 3 where RaceID = ?", {Variant(race)});
    frame = research::elFrame(test::accessFor(race), raceId(), false);
    EXPECT_EQ(frame.caption, "No Economic Level Research");
    EXPECT_EQ(frame.progress, "Completed");
    EXPECT_FALSE(frame.headStart);
}

// The start-up paid is what the start-up month charged, though the income has changed since.
TEST_F(OrdersTest, TheStartUpPaidIsWhatTheStartUpMonthCharged) {
    db().execute("update EconomicLevel set Startup = 250, Monthly = 80, Points = 200 where EconomicLevel = 3");
    reloadRules();
    insert("EconomicTurns", {{"RaceID", race}, {"Income", 900.0}});
    research::NewEconomicLevel level{test::accessFor(race), raceId(), true};
    ASSERT_TRUE(run(level));
    // The start-up month charges 0.3 x 900 = 270 as the base: 337.5.
    ASSERT_EQ(research::costText(db().scalar("select Research from EconomicTurns where RaceID = ?", {Variant(race)}).toDouble()), "337.50");
    // The month's end: the factor is paid, the research under way, and the income grows to 1200.
    db().execute("update Race set StartupModPaid = NewStartupMod, ResearchStatus = 2 where RaceID = ?", {Variant(race)});
    db().execute("update EconomicTurns set Income = 1200 where RaceID = ?", {Variant(race)});
    const auto f = research::elFigures(test::accessFor(race), raceId(), ELResearchTypeId(1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->paid, "337.50");  // not 0.3 x 1200 x 1.25
    EXPECT_EQ(f->startUp, f->paid);
    EXPECT_EQ(f->outstanding, "0.00");
    EXPECT_EQ(f->monthly, "150.00");  // the monthly cost follows the income: 0.1 x 1200 x 1.25

    // Reaching the level clears the factor: the next level's start-up stands at its own income.
    db().execute("update Race set StartupModPaid = 0, NewStartupMod = 0 where RaceID = ?", {Variant(race)});
    EXPECT_EQ(research::elFigures(test::accessFor(race), raceId(), ELResearchTypeId(1))->paid, "0.00");
}

}  // namespace
}  // namespace vt::test
