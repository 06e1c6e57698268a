// The view transform, centring and the race's saved layout.
#include "map_fixture.h"

namespace vt::test {
namespace {

class ViewTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        system(1, "Sol", 1000, 2000);
        system(2, "Vega", 1250, 1450);
        system(3, "vega", -150, -1250);
        system(4, "Far", 0, 0, {}, {}, kAlien);
    }
};

TEST_F(ViewTest, TransformFollowsZoomAndOffsets) {
    SystemList list(kMe);
    MapView& v = list.view();
    v.nMapWidth = 16000;
    v.nMapHeight = 12001;
    EXPECT_EQ(v.PivotX(), 8000);
    EXPECT_EQ(v.PivotY(), 6000);  // 6000.5 to the even neighbour
    v.MapXOffset = 100;
    v.MapYOffset = -50;
    list.SetSystemPositions();
    EXPECT_EQ(list.Item("1").Xcor, 1100);
    EXPECT_EQ(list.Item("1").Ycor, 1950);

    v.MapXOffset = v.MapYOffset = 0;
    list.Zoom(true);
    EXPECT_FLOAT_EQ(v.nMapZoom, 1.25f);
    EXPECT_FLOAT_EQ(v.nMapRadius, 375.f);
    EXPECT_EQ(list.Item("1").Xcor, -750);  // 1.25 x (1000 - 8000) + 8000
    list.Zoom(false);
    EXPECT_EQ(v.nMapZoom, 1.0f);  // exactly back at 1
    EXPECT_EQ(list.Item("1").Xcor, 1000);

    list.MoveMap(0);
    EXPECT_EQ(v.MapYOffset, 3000);
    list.MoveMap(7);
    EXPECT_EQ(v.MapXOffset, -3000);
    EXPECT_EQ(v.MapYOffset, 0);
    list.MoveMap(8);  // no such direction
    EXPECT_EQ(v.MapXOffset, -3000);
    list.MoveMapCentre(100.5, 0);
    EXPECT_EQ(v.MapXOffset, -2900);  // -2899.5 to the even neighbour
}

TEST_F(ViewTest, ZoomStopsAtBothEnds) {
    int redraws = 0;
    MapHooks hooks;
    hooks.redraw = [&] { ++redraws; };
    SystemList list(kMe, false, hooks);
    for (int i = 0; i < 7; ++i) list.Zoom(false);
    EXPECT_FLOAT_EQ(list.view().nMapZoom, 0.262144f);
    EXPECT_EQ(told(list), std::vector<std::string>{"Maximum zoom out level reached"});
    EXPECT_EQ(redraws, 7);
    for (int i = 0; i < 40; ++i) list.Zoom(true);
    EXPECT_LE(list.view().nMapZoom, kMaxMapZoom);
    EXPECT_GT(list.view().nMapZoom * 1.25f, kMaxMapZoom);
    const auto said = told(list);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Maximum zoom in level reached");
    EXPECT_FLOAT_EQ(list.view().nMapRadius, 300 * list.view().nMapZoom);
}

TEST_F(ViewTest, CentringFindsANameInAnyCaseAndRecordsIt) {
    int sidebars = 0;
    MapHooks hooks;
    hooks.sidebar = [&] { ++sidebars; };
    // The window's hook tells at once.
    std::vector<SystemList::Notice> shown;
    hooks.tell = [&](const std::string& text, const std::string& title) { shown.push_back({text, title}); };
    SystemList list(kMe, false, hooks);
    MapView& v = list.view();
    v.nMapWidth = 16000;
    v.nMapHeight = 12000;
    v.CentreHistory = {SystemId(1)};
    v.nCentreHistoryIndex = 1;
    list.Zoom(true);

    list.CentreOnSystemID(SystemId(0), "SOL", true);
    EXPECT_EQ(v.nMapSystemID, SystemId(1));
    EXPECT_NEAR(list.Item("1").Xcor, 8000, 2);
    EXPECT_NEAR(list.Item("1").Ycor, 6000, 2);
    EXPECT_EQ(v.CentreHistory, (std::vector<SystemId>{SystemId(1), SystemId(1)}));
    EXPECT_EQ(v.nCentreHistoryIndex, 2);
    EXPECT_EQ(sidebars, 1);

    list.CentreOnSystemID(SystemId(0), "VEGA", false);  // two systems of that name: the later one wins
    EXPECT_EQ(v.nMapSystemID, SystemId(3));
    EXPECT_EQ(v.CentreHistory.size(), 2u);

    list.CentreOnSystemID(SystemId(0), "Nowhere", true);
    EXPECT_EQ(v.nMapSystemID, SystemId(3));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "No System Found");
    EXPECT_NE(shown[0].text.find("Unable to find Nowhere."), std::string::npos);
    EXPECT_NE(shown[0].text.find("ignores upper and lower case"), std::string::npos);
    EXPECT_TRUE(list.takeNotices().empty());

    list.CentreOnSystemID(SystemId(4), "", true);  // not on this race's map: nothing changes
    EXPECT_EQ(v.nMapSystemID, SystemId(3));
    EXPECT_EQ(v.CentreHistory.size(), 2u);
}

TEST_F(ViewTest, SavedLayoutRoundTripsWithLabels) {
    SystemList list(kMe);
    list.Item("1").OriginalXcor = 5000;
    list.labels().push_back(MapLabel{"Core Worlds", 255, 300, 400, 10, "Arial", true});
    list.labels().push_back(MapLabel{"", 0, 1, 1});    // deleted
    list.labels().push_back(MapLabel{"  ", 0, 2, 2});  // blanks are kept
    insert("MapLabel", {{"RaceID", kMe}, {"Caption", "old"}});
    insert("MapLabel", {{"RaceID", kAlien}, {"Caption", "theirs"}});
    const auto save = [&] {
        SavePositions cmd = list.layoutToSave(playerOf(kMe.value()));
        EXPECT_TRUE(run(cmd).done);
        EXPECT_TRUE(cmd.missing.empty());
    };
    save();
    EXPECT_EQ(db().scalar("select Xcor from RaceSysSurvey where RaceID = ? and SystemID = 1", {Variant(kMe)}).toLong(),
              5000);
    EXPECT_EQ(db().scalar("select count(*) from MapLabel where RaceID = ?", {Variant(kMe)}).toLong(), 2);
    EXPECT_EQ(db().scalar("select count(*) from MapLabel where RaceID = ?", {Variant(kAlien)}).toLong(), 1);
    save();  // saving twice leaves the same rows
    // Another race's player stores nothing of it.
    SavePositions foreign = list.layoutToSave(playerOf(kAlien.value()));
    EXPECT_EQ(run(foreign).refusal, kRaceNotCovered);
    EXPECT_EQ(db().scalar("select count(*) from MapLabel where RaceID = ?", {Variant(kMe)}).toLong(), 2);

    list.LineUpSystems("4");
    EXPECT_EQ(list.Item("1").OriginalXcor, 5200);  // 5000: remainder 200 is half the grid, moves on
    list.RestorePositions();
    EXPECT_EQ(list.Item("1").OriginalXcor, 5000);
    EXPECT_EQ(list.Item("2").OriginalXcor, 1250);

    SystemList again(kMe);
    again.LoadLabels();
    ASSERT_EQ(again.labels().size(), 3u);
    EXPECT_EQ(again.labels()[1].Caption, "Core Worlds");
    EXPECT_EQ(again.labels()[1].Colour, 255u);
    EXPECT_FLOAT_EQ(again.labels()[1].FontSize, 10);
    EXPECT_TRUE(again.labels()[1].FontBold);
    EXPECT_EQ(again.labels()[2].Caption, "  ");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ViewTest, SaveIsAllOrNothing) {
    SystemList list(kMe);
    insert("MapLabel", {{"RaceID", kMe}, {"Caption", "kept"}});
    list.Item("1").OriginalXcor = 7777;
    list.labels().push_back(MapLabel{"new"});
    db().execute("create trigger refuse before insert on MapLabel begin select raise(abort, 'refused'); end");
    SavePositions cmd = list.layoutToSave(playerOf(kMe.value()));
    EXPECT_FALSE(run(cmd).done);
    dlg.clear();  // the error box of the failed action
    EXPECT_EQ(db().scalar("select Caption from MapLabel where RaceID = ?", {Variant(kMe)}).toText(), "kept");
    EXPECT_EQ(db().scalar("select Xcor from RaceSysSurvey where RaceID = ? and SystemID = 1", {Variant(kMe)}).toLong(),
              1000);
}

TEST_F(ViewTest, LineUpSnapsEachAxisAndNegativesAlike) {
    struct Case {
        const char* grid;
        int32_t in, out;
    };
    const Case cases[] = {{"4", 1250, 1200}, {"4", 1399, 1200}, {"4", 1400, 1600}, {"4", 1450, 1600},
                          {"4", 1600, 1600}, {"4", 0, 0},       {"4", -150, 0},    {"4", -1250, -1200},
                          {"4", -1450, -1600}, {"0.25", 12, 0}, {"0.25", 13, 25},  {" 2.5", 130, 250}};
    for (const Case& c : cases) {
        SystemList list(kMe);
        list.Item("1").OriginalXcor = c.in;
        list.Item("1").OriginalYcor = c.in;
        list.LineUpSystems(c.grid);
        EXPECT_EQ(list.Item("1").OriginalXcor, c.out) << c.grid << " " << c.in;
        EXPECT_EQ(list.Item("1").OriginalYcor, c.out) << c.grid << " " << c.in;
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ViewTest, ZeroGridGivesOneMessageAndMovesNothing) {
    SystemList list(kMe);
    for (const char* grid : {"", "0", "abc"}) {
        list.LineUpSystems(grid);
        EXPECT_EQ(told(list).size(), 1u) << grid;
        EXPECT_EQ(list.Item("2").OriginalXcor, 1250);
    }
}

TEST_F(ViewTest, PositionsBeyondTheLongRangeAreReportedOnce) {
    SystemList list(kMe);
    for (auto& s : list) s->OriginalXcor = 2000000000;
    list.view().MapXOffset = 2000000000;
    list.SetSystemPositions();
    EXPECT_EQ(told(list).size(), 1u);
    EXPECT_EQ(list.Item("1").Xcor, 1000);  // keeps its last place
}

}  // namespace
}  // namespace vt::test
