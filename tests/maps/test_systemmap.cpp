// The system mapping window's centring, dropped boxes and notes.
#include "core/command.h"
#include "maps/systemmap.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

using namespace systemmap;

TEST(SystemMapCentring, TheWorkedPlacesAndLimits) {
    Scroll s = centreScroll(0, 0, 13725, 7800, 1);  // both below 0
    EXPECT_EQ(s.h, 0);
    EXPECT_EQ(s.v, 0);
    EXPECT_EQ(centreScroll(20000, 0, 8000, 7800, 10).h, 1661);  // 16607.5 -> 16608 -> 1660.8
    EXPECT_EQ(centreScroll(50000, 0, 10000, 7800, 1).h, kScrollMax);
    EXPECT_EQ(centreScroll(20000, 0, 8000, 7800, 0).h, 16608);  // a scale of 0 counts as 1
}

TEST(SystemMapDrop, OverviewDoublesThePlaceAndTheOffset) {
    const Coordinates o = droppedAt(1000, 500, {10, 20}, 5, true);
    EXPECT_EQ(o.x, 2100);
    EXPECT_EQ(o.y, 1200);
    const Coordinates f = droppedAt(1000, 500, {10, 20}, 5, false);
    EXPECT_EQ(f.x, 1050);
    EXPECT_EQ(f.y, 600);
}

class SystemMapTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        me = RaceId(build::race(db(), g).title("Me").insert());
        sol = SystemId(build::system(db(), g).number(17).surveyedBy(me.value(), "Sol", {{"Xcor", 300}, {"Ycor", 400}}).insert().id);
        build::system(db(), g).number(18).insert();
    }
    long long g = 0;
    RaceId me;
    SystemId sol;
};

TEST_F(SystemMapTest, FindsByNameThenByNumberThenNotAtAll) {
    auto f = findSystem(playerOf(me.value()), me, "sol");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->SystemID, sol);
    EXPECT_EQ(f->Xcor, 300);
    ASSERT_TRUE(findSystem(playerOf(me.value()), me, " 17"));
    EXPECT_FALSE(findSystem(playerOf(me.value()), me, "18"));  // a system it does not know
    EXPECT_FALSE(findSystem(playerOf(me.value()), me, ""));
    EXPECT_EQ(notFoundByName("Vega"), "Unable to find system named 'Vega'");
    EXPECT_TRUE(findSystemID(playerOf(me.value()), me, sol));
    EXPECT_FALSE(findSystemID(playerOf(me.value()), me, SystemId(sol.value() + 1)));
    EXPECT_EQ(notFoundByID(SystemId(42)), "Unable to find system with an ID of 42");
}

TEST_F(SystemMapTest, ADropStoresTheRacesCoordinatesAndNotesKeepOrClear) {
    const RaceAccess mine = playerOf(me.value());
    ChangeLocation drop{mine, me, sol, {2100, 1200}};
    EXPECT_TRUE(run(drop).done);
    EXPECT_EQ(findSystemID(mine, me, sol)->Xcor, 2100);
    ChangeLocation unknown{mine, me, SystemId(sol.value() + 1), {1, 1}};
    // A system of the game the race has no record of: the player is refused by run, the
    // referee by the command (nothing to place).
    EXPECT_EQ(run(unknown).refusal, unknownPlaceRefusal(rowKind(SystemId())));
    ChangeLocation unknownToReferee{spaceMaster(), me, SystemId(sol.value() + 1), {1, 1}};
    EXPECT_EQ(run(unknownToReferee).refusal.rfind("ERROR - Missing record in Map.ChangeLocation. Notify ", 0), 0u);

    auto store = [&](const std::string& text) {
        StoreNotes c{mine, me, sol, text};
        EXPECT_TRUE(run(c).done) << text;
    };
    EXPECT_EQ(systemNotes(mine, me, sol), "No Notes");
    store("No Notes");
    store("");
    EXPECT_EQ(db().scalar("select count(*) from SystemNotes").toLongOr(0), 0);
    store("no notes");  // other letter case is a note
    EXPECT_EQ(systemNotes(mine, me, sol), "no notes");
    store("Pirates");
    store("No Notes");
    EXPECT_EQ(systemNotes(mine, me, sol), "Pirates");
    store("");
    EXPECT_EQ(systemNotes(mine, me, sol), "No Notes");
}

// A race whose row is gone: every map command of it is refused and writes nothing.
TEST_F(SystemMapTest, CommandsOfARaceThatIsGoneAreRefused) {
    const RaceAccess referee = spaceMaster();
    db().execute("delete from Race where RaceID = ?", {Variant(me)});
    ShiftAll shift{referee, me, 6};
    LineUp line{referee, me};
    StoreNotes notes{referee, me, sol, "Pirates"};
    const std::string gone = goneRefusal(rowKind(RaceId()));
    EXPECT_EQ(run(shift).refusal, gone);
    EXPECT_EQ(run(line).refusal, gone);
    EXPECT_EQ(run(notes).refusal, gone);
    EXPECT_EQ(db().scalar("select Xcor from RaceSysSurvey where RaceID = ?", {Variant(me)}).toLongOr(0), 300);
    EXPECT_EQ(db().scalar("select count(*) from SystemNotes").toLongOr(0), 0);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(SystemMapTest, FindFleetAndLineUpTheGrid) {
    build::fleet(db(), me.value()).name("Home Guard").at(sol.value()).insert();
    const long long other = build::race(db(), g).title("Other").insert();
    build::fleet(db(), other).name("Raiders").at(sol.value()).insert();
    EXPECT_EQ(fleetSystemName(playerOf(me.value()), me, "home guard"), std::optional<std::string>("Sol"));
    EXPECT_FALSE(fleetSystemName(playerOf(me.value()), me, "Raiders"));  // another race's fleet
    EXPECT_FALSE(fleetSystemName(playerOf(me.value()), me, "Home"));
    EXPECT_EQ(fleetIsIn("home guard", "Sol"), "home guard is in the Sol system");

    const std::pair<std::pair<int, int>, std::pair<int, int>> cases[] = {
        {{150, 250}, {100, 100}}, {{399, 820}, {100, 900}}, {{400, 1234}, {500, 1300}},
        {{850, -500}, {900, -300}}, {{500, 777}, {500, 777}}, {{60, 999}, {60, 999}},
    };
    std::vector<long long> systems;
    for (const auto& [before, after] : cases)
        systems.push_back(build::system(db(), g).surveyedBy(me.value(), "S", {{"Xcor", before.first}, {"Ycor", before.second}})
                              .insert().id);
    for (int i = 0; i < 2; ++i) {  // a second Line Up changes nothing more
        LineUp c{playerOf(me.value()), me};
        ASSERT_TRUE(run(c).done);
    }
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const auto f = findSystemID(playerOf(me.value()), me, SystemId(static_cast<int32_t>(systems[i])));
        EXPECT_EQ(f->Xcor, cases[i].second.first) << i;
        EXPECT_EQ(f->Ycor, cases[i].second.second) << i;
    }
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(SystemMapTest, TheFleetListShowsOwnThenVisibleFriendlyFleets) {
    const long long ally = build::race(db(), g).title("Ally").name("Allies").insert();
    const long long cool = build::race(db(), g).title("Cool").name("Cools").insert();
    insert("Relationship", {{"RaceOneID", ally}, {"RaceTwoID", me}, {"PoliticalStateID", 7}});
    insert("Relationship", {{"RaceOneID", cool}, {"RaceTwoID", me}, {"PoliticalStateID", 6}});
    const long long design = build::design(db(), ally).insert();
    const long long a = build::shipClass(db(), design).name("A").set("NameAndType", "ALPHA class DD").insert();
    const long long b = build::shipClass(db(), design).name("B").set("NameAndType", "BETA class CL").insert();
    const long long patrol = build::fleet(db(), ally).name("Patrol").at(sol.value()).set("Visible", 1).ships(3, a).ship(b).insert().id;
    build::fleet(db(), ally).name("Hidden").at(sol.value()).set("Visible", 0).insert();
    build::fleet(db(), cool).name("Aloof").at(sol.value()).set("Visible", 1).insert();
    build::fleet(db(), me.value()).name("Mine").at(sol.value()).set("Visible", 0).insert();
    std::vector<std::string> texts;
    for (const auto& e : fleetsAt(playerOf(me.value()), me, sol)) texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Mine", "Patrol (Allies)"}));
    EXPECT_EQ(alliedFleetUnits(FleetId(static_cast<int32_t>(patrol))),
              "This is an allied fleet containing the following units:\r\n\r\n3x ALPHA class DD\r\n1x BETA class CL\r\n\r\n");
    EXPECT_EQ(alliedFleetUnits(FleetId()), "This is an allied fleet containing the following units:\r\n\r\n\r\n");
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(SystemMapTest, CtrlKeypadShiftsEverySystemOfTheRaceOnly) {
    const long long other = build::race(db(), g).title("Other").insert();
    build::system(db(), g).surveyedBy(other, "Far", {{"Xcor", 5}, {"Ycor", 5}}).insert();
    const std::pair<int, Step> steps[] = {{7, {-2000, -2000}}, {8, {0, -2000}}, {9, {2000, -2000}}, {4, {-2000, 0}},
                                          {6, {2000, 0}},      {1, {-2000, 2000}}, {2, {0, 2000}},     {3, {2000, 2000}},
                                          {0, {0, 0}},         {5, {0, 0}}};
    for (const auto& [digit, step] : steps) {
        EXPECT_EQ(keypadStep(digit).dx, step.dx) << digit;
        EXPECT_EQ(keypadStep(digit).dy, step.dy) << digit;
    }
    for (int digit : {3, 8}) {
        ShiftAll c{playerOf(me.value()), me, digit};
        ASSERT_TRUE(run(c).done);
    }
    EXPECT_EQ(findSystemID(playerOf(me.value()), me, sol)->Xcor, 2300);
    EXPECT_EQ(findSystemID(playerOf(me.value()), me, sol)->Ycor, 400);
    EXPECT_EQ(db().scalar("select Xcor from RaceSysSurvey where RaceID = ?", {Variant(other)}).toLongOr(0), 5);
}

}  // namespace
}  // namespace vt::test
