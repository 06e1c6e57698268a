// Plotted moves: saving them with their switches and subordinates, the path and the moves a
// race can plot, system defence, move history, the chain test and the distance and time texts.
#include "core/action.h"
#include "core/command.h"
#include "fleets/movement.h"
#include "fleets/movement_fixture.h"
#include "fleets/timetexts.h"
#include "core/textlog.h"
#include "support/access.h"
#include "support/currentgame.h"

namespace vt::fleets {
namespace {

using test::MoveTest;
namespace build = test::build;

class Moves : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        start = system(1, "Sol");
        a = system(2, "Alpha");
        b = system(3, "Beta");
        c = system(4, "Gamma");
    }
    // Saves as the window does: a refusal is kept in `refused`, with the kind of box it names.
    MoveSave save(MoveOrders o) {
        SaveFleetMoves c{test::spaceMaster(), o};
        const CommandResult r = run(c);
        refused = r.refusal;
        return r.done ? MoveSave::Saved : moveRefusal(o).kind;
    }
    std::string refused;
    MoveOrders orders(long long fleetID, std::vector<long> path) {
        MoveOrders o;
        o.fleetID = FleetId(fleetID);
        o.startSystemID = SystemId(start);
        o.path = systems(path);
        o.speedText = "6";
        return o;
    }
    static std::vector<SystemId> systems(const std::vector<long>& ids) {
        std::vector<SystemId> out;
        for (long id : ids) out.push_back(SystemId(id));
        return out;
    }
    using Rows = std::vector<std::pair<long, long>>;
    long long start = 0, a = 0, b = 0, c = 0;
};

TEST_F(Moves, SaveStoresThePathAsRowsOneToNAndTheSwitches) {
    const long long f = fleet("First", start, 2);
    path(f, {c, c, c, c, c, c});
    MoveOrders o = orders(f, {a, b, 0, c});
    o.arrival = o.wp = o.ast = true;
    o.speedText = " 8 ";
    EXPECT_EQ(save(o), MoveSave::Saved);
    EXPECT_EQ(save(o), MoveSave::Saved);
    EXPECT_EQ(moves(f), (Rows{{1, a}, {2, b}, {3, 0}, {4, c}}));
    EXPECT_EQ(text("SELECT Patrol || ArrivalMessage || Speed || AutoSurveyWP || AutoSurveyHab || AutoSurveyNonHab || AutoSurveyAst FROM Fleet "
                   "WHERE FleetID = ?",
                   {f}),
              "018.01001");
    // An empty path removes the rows; the switches are still stored.
    o = orders(f, {});
    o.patrol = true;
    EXPECT_EQ(save(o), MoveSave::Saved);
    EXPECT_TRUE(moves(f).empty());
    EXPECT_EQ(count("SELECT Patrol FROM Fleet WHERE FleetID = ?", {f}), 1);
}

TEST_F(Moves, RefusalsWriteNothing) {
    const long long f = fleet("First", start, 2);
    path(f, {c});
    struct Case {
        MoveOrders o;
        MoveSave result;
        std::string said;
    };
    MoveOrders patrol = orders(f, {a, b});
    patrol.patrol = true;
    MoveOrders pausedPatrol = orders(f, {a, start, 0});
    pausedPatrol.patrol = true;
    MoveOrders half = orders(f, {a});
    half.speedText = "4.5";
    MoveOrders letters = orders(f, {a});
    letters.speedText = "fast";
    MoveOrders leading = orders(f, {a});
    leading.speedText = "12abc";
    MoveOrders comma = orders(f, {a});
    comma.speedText = "1,5";
    MoveOrders beyond = orders(f, {a});
    beyond.speedText = "13";
    const std::string range = "Speed must be a whole number from 0 to 12";
    const Case cases[] = {
        {orders(0, {a}), MoveSave::NoFleet, kSelectFleet},
        {patrol, MoveSave::BadPatrol, kPatrolMustReturn},
        {pausedPatrol, MoveSave::BadPatrol, kPatrolMustReturn},
        {half, MoveSave::BadSpeed, range},
        {letters, MoveSave::BadSpeed, range},
        {leading, MoveSave::BadSpeed, range},
        {comma, MoveSave::BadSpeed, range},
        {beyond, MoveSave::BadSpeed, range},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(save(k.o), k.result) << k.said;
        EXPECT_EQ(refused, k.said);
        EXPECT_EQ(moves(f), (Rows{{1, c}}));
        EXPECT_EQ(count("SELECT Patrol + Speed FROM Fleet WHERE FleetID = ?", {f}), 2);
    }
    // A patrol path back to the start is stored.
    patrol.path = systems({a, b, start});
    EXPECT_EQ(save(patrol), MoveSave::Saved);
    EXPECT_EQ(moves(f).size(), 3u);
}

TEST_F(Moves, SubordinatesOnLevelsOneAndTwoGetThePath) {
    const long long top = fleet("Top", start, 6);
    const long long one = fleet("One", start, 3, {{"HigherFleetID", top}, {"AutoSurveyWP", 1}});
    const long long two = fleet("Two", start, 3, {{"HigherFleetID", one}});
    const long long three = fleet("Three", start, 3, {{"HigherFleetID", two}});
    const long long away = fleet("Away", c, 3, {{"HigherFleetID", top}});
    for (long long f : {one, two, three, away}) path(f, {c});
    MoveOrders o = orders(top, {a, b});
    o.subFleets = o.arrival = o.setSubSpeed = true;
    o.speedText = "8";
    EXPECT_EQ(save(o), MoveSave::Saved);
    for (long long f : {top, one, two}) EXPECT_EQ(moves(f), (Rows{{1, a}, {2, b}})) << f;
    for (long long f : {three, away}) EXPECT_EQ(moves(f), (Rows{{1, c}})) << f;
    EXPECT_EQ(count("SELECT ArrivalMessage FROM Fleet WHERE FleetID = ?", {one}), 1);
    EXPECT_EQ(count("SELECT ArrivalMessage FROM Fleet WHERE FleetID = ?", {two}), 0);
    EXPECT_EQ(count("SELECT Speed FROM Fleet WHERE FleetID = ?", {two}), 8);
    EXPECT_EQ(count("SELECT Speed FROM Fleet WHERE FleetID = ?", {three}), 3);
    EXPECT_EQ(count("SELECT AutoSurveyWP FROM Fleet WHERE FleetID = ?", {one}), 1);
    // Without "Move Subordinate Fleets" the subordinate speed box changes nobody.
    o.subFleets = false;
    o.speedText = "10";
    EXPECT_EQ(save(o), MoveSave::Saved);
    EXPECT_EQ(count("SELECT Speed FROM Fleet WHERE FleetID = ?", {one}), 8);
}

TEST_F(Moves, PathKeepsStepsIntoUnknownSystemsAndListsWhatTheRaceCanReach) {
    const long long unknown = build::system(db(), gameID).number(9).insert().id;
    const long long f = fleet("First", start, 6);
    path(f, {a, 0, unknown});
    SystemId last;
    EXPECT_EQ(plottedPath(FleetId(f), RaceId(race), &last),
              (std::vector<PathLine>{{"Alpha", SystemId(a)}, {"Pause", SystemId()}, {kUnknownSystemLine, SystemId(unknown)}}));
    EXPECT_EQ(last, SystemId(unknown));
    auto view = loadFleetMove(test::accessFor(race), FleetId(f), RaceId(race));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->location, "Sol");
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {unknown, f});
    EXPECT_FALSE(loadFleetMove(test::accessFor(race), FleetId(f), RaceId(race)));

    // Links from Sol: to Alpha twice (both far ends explored), to Beta charted only, to Gamma
    // explored but hidden.
    auto wp = [&](long long sys) { return insert("WarpPoint", {{"SystemID", sys}}); };
    auto link = [&](long long from, long long to, int explored, int charted = 1, int hide = 0) {
        const long long here = wp(from), there = wp(to);
        test::linkWarpPoints(db(), here, there);
        insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", there}, {"Explored", explored}, {"Charted", charted}, {"Hide", hide}});
    };
    link(start, a, 1);
    link(start, a, 1);
    link(start, b, 0);
    link(start, c, 1, 1, 1);
    EXPECT_EQ(adjacentSystems(test::spaceMaster(), RaceId(race), SystemId(start)), (std::vector<ListEntry>{{"Alpha", a}, {"Alpha", a}, {"Gamma", c}}));
    EXPECT_TRUE(adjacentSystems(test::spaceMaster(), RaceId(race), SystemId(b)).empty());
    EXPECT_EQ(pathEnd({{"Alpha", SystemId(a)}, {"Pause", SystemId()}}, SystemId(start)), SystemId(a));
    EXPECT_EQ(pathEnd({{"Pause", SystemId()}}, SystemId(start)), SystemId(start));
}

TEST_F(Moves, SystemDefenceTakesTheFleetOutOfTheMovableList) {
    const long long f = fleet("Bravo", start, 6);
    fleet("Alpha Base", start, 0, {{"ShowFleet", 6}});
    fleet("Hidden", start, 0, {{"ShowFleet", 0}});
    EXPECT_EQ(movableFleetEntries(test::spaceMaster(), RaceId(race)), (std::vector<ListEntry>{{"Bravo", static_cast<long>(f)}}));
    EXPECT_FALSE(hasPlottedMoves(FleetId(f)));
    SetSystemDefence defence{test::spaceMaster(), FleetId(f)};
    EXPECT_TRUE(run(defence).done);
    EXPECT_TRUE(movableFleetEntries(test::spaceMaster(), RaceId(race)).empty());
    SetSystemDefence none{test::spaceMaster(), FleetId(0)};
    EXPECT_EQ(run(none).refusal, kNoFleetForSysDefence);

    // A fleet with plotted moves is asked about (the window asks); made a defence fleet, it loses them.
    const long long moving = fleet("Charlie", start, 6);
    path(moving, {start, start});
    EXPECT_TRUE(hasPlottedMoves(FleetId(moving)));
    SetSystemDefence clear{test::spaceMaster(), FleetId(moving)};
    EXPECT_TRUE(run(clear).done);
    EXPECT_EQ(moves(moving).size(), 0u);
    EXPECT_EQ(count("SELECT ShowFleet FROM Fleet WHERE FleetID = ?", {moving}), 4);
}

TEST_F(Moves, HistoryLinesAndTheChainTest) {
    setCurrentGameTurn(12);
    setCurrentGameImpulse(3);
    const long long f = fleet("First", start, 6, {{"History", "Refitted"}});
    UpdateFleetMove(FleetId(f), RaceId(race), SystemId(a), true);
    UpdateFleetMove(FleetId(f), RaceId(race), SystemId(), true);  // a pause: nothing
    UpdateFleetMove(FleetId(f), RaceId(race), SystemId(b), false);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, f),
              "RefittedTurn 12  Impulse 3:  Alpha  (Plotted)\r\nTurn 12  Impulse 3:  Beta  (Manual Change)\r\n");

    const long long top = fleet("Top", start, 6);
    const long long one = fleet("One", start, 6, {{"HigherFleetID", top}});
    const long long two = fleet("Two", start, 6, {{"HigherFleetID", one}});
    EXPECT_TRUE(CheckForSubordinates(FleetId(f), FleetId(f)));
    EXPECT_TRUE(CheckForSubordinates(FleetId(top), FleetId(two)));
    EXPECT_FALSE(CheckForSubordinates(FleetId(one), FleetId(top)));
    EXPECT_FALSE(CheckForSubordinates(FleetId(top), FleetId(f)));
    // A loop in the chain ends the search.
    db().execute("UPDATE Fleet SET HigherFleetID = ? WHERE FleetID = ?", {two, top});
    EXPECT_FALSE(CheckForSubordinates(FleetId(top), FleetId(f)));
    EXPECT_TRUE(CheckForSubordinates(FleetId(one), FleetId(top)));
}

TEST(TimeTexts, DistancesTimesAndPadding) {
    const std::pair<int32_t, const char*> distances[] = {{0, "0 LS"},          {1, "0.25 LS"},         {10, "2.5 LS"},
                                                         {239, "59.75 LS"},    {240, "1 LM, 0 LS"},    {250, "1 LM, 2.5 LS"},
                                                         {478, "1 LM, 59.5 LS"}, {719, "2 LM, 59.75 LS"}, {500, "2 LM, 5 LS"},
                                                         {-10, "-2.5 LS"}};
    for (auto [hexes, shown] : distances) EXPECT_EQ(DisplayHexesAsDistance(hexes), shown) << hexes;
    struct T {
        int32_t seconds;
        bool days;
        const char* shown;
    } times[] = {{0, false, "00:00:00"},  {0, true, "00:00:00"},    {59, false, "00:00:59"}, {3725, false, "01:02:05"},
                 {360000, false, "100:00:00"}, {45, true, "00:00:01"}, {3599, true, "00:01:00"}, {90061, true, "01:01:02"},
                 {86399, true, "01:00:00"},  {-61, false, "-00:01:01"}};
    for (const auto& t : times) EXPECT_EQ(DisplayTime(t.seconds, t.days), t.shown) << t.seconds;
    EXPECT_EQ(PadWithZeros(7, 2), "07");
    EXPECT_EQ(PadWithZeros(123, 2), "123");
    EXPECT_EQ(PadWithZeros(7, 4), "0007");
    EXPECT_EQ(PadWithZeros(7, 5), "");
}

}  // namespace
}  // namespace vt::fleets
