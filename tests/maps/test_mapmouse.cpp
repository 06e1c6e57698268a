// The map's mouse handling driven with synthetic events, without any widget.
#include "core/state.h"
#include "maps/mapmouse.h"
#include "map_fixture.h"

namespace vt::test {
namespace {

class MouseTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        system(1, "One", 1000, 1000);
        system(2, "Two", 2000, 1000);
        system(3, "Three", 3000, 3000);
        system(4, "Four", 1200, 1100);  // its square overlaps One's
        list = std::make_unique<SystemList>(kMe, false, hooks());
        mouse = std::make_unique<MapMouse>(*list);
    }
    MapHooks hooks() {
        MapHooks h;
        h.redraw = [this] { ++redraws; };
        h.redrawSystem = [this](System& s, bool skip) { single.emplace_back(s.SystemID.value(), skip); };
        h.popup = [this](const MapPopup& p) { popups.push_back(p); };
        h.sidebar = [this] { ++sidebars; };
        h.openSystemWindow = [this](SystemId id) { launched.push_back(id.value()); };
        return h;
    }
    std::vector<int32_t> selected() {
        std::vector<int32_t> ids;
        for (auto& s : *list)
            if (s->Selected) ids.push_back(s->SystemID.value());
        return ids;
    }
    void click(double x, double y, int shift, int button = MapMouse::Left) {
        mouse->press(x, y, shift);
        mouse->release(x, y, shift, button);
    }

    std::unique_ptr<SystemList> list;
    std::unique_ptr<MapMouse> mouse;
    int redraws = 0, sidebars = 0;
    std::vector<std::pair<int32_t, bool>> single;
    std::vector<MapPopup> popups;
    std::vector<int32_t> launched;
};

TEST_F(MouseTest, HitAreaIsASquareOpenAtItsEdges) {
    EXPECT_EQ(list->hitTest(2000 + 270, 1000 + 270)->SystemID, SystemId(2));  // outside the circle, inside the square
    EXPECT_EQ(list->hitTest(2300, 1000), nullptr);
    // Where squares overlap the nearest centre is hit, the first in the list of equally near ones.
    EXPECT_EQ(list->hitTest(1100, 1050)->SystemID, SystemId(1));
    EXPECT_EQ(list->hitTest(1150, 1080)->SystemID, SystemId(4));
    EXPECT_EQ(list->hitTest(1020, 1090)->SystemID, SystemId(1));
}

TEST_F(MouseTest, ARightClickOpensTheMenuOfTheSystemUnderThePointer) {
    // Four stands on One's square; its popup, and what the menu then buys, is Four's.
    click(1180, 1090, MapMouse::None, MapMouse::Right);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].SystemID, SystemId(4));
    EXPECT_EQ(list->view().nMapSystemID, SystemId(4));
    click(1030, 1010, MapMouse::None, MapMouse::Right);
    EXPECT_EQ(popups.back().SystemID, SystemId(1));
    click(1180, 1090, MapMouse::CtrlKey);  // selecting and dragging take the same system
    EXPECT_EQ(selected(), std::vector<int32_t>{4});
}

TEST_F(MouseTest, CtrlTogglesOneSystem) {
    click(2000, 1000, MapMouse::CtrlKey);
    EXPECT_EQ(selected(), std::vector<int32_t>{2});
    EXPECT_EQ(single, (std::vector<std::pair<int32_t, bool>>{{2, false}}));
    EXPECT_EQ(redraws, 0);
    click(1100, 1050, MapMouse::CtrlKey);
    EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2}));
    click(2000, 1000, MapMouse::CtrlKey);  // unselecting redraws the whole map
    EXPECT_EQ(selected(), std::vector<int32_t>{1});
    EXPECT_EQ(redraws, 1);
    click(5000, 5000, MapMouse::CtrlKey);  // empty space keeps the selection
    EXPECT_EQ(selected(), std::vector<int32_t>{1});
}

TEST_F(MouseTest, BoxSelectsExactlyTheCentresInside) {
    list->Item("3").Selected = true;
    mouse->press(2500, 1500, MapMouse::None);
    mouse->move(500, 500);
    EXPECT_TRUE(mouse->boxVisible());
    EXPECT_EQ(mouse->box(), QRectF(500, 500, 2000, 1000));
    mouse->release(500, 500, MapMouse::None, MapMouse::Left);  // from lower right to upper left
    EXPECT_FALSE(mouse->boxVisible());
    EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(redraws, 1);  // Three lost its selection

    mouse->press(1000, 1000, MapMouse::None);  // a centre on the edge is outside
    mouse->release(2500, 1200, MapMouse::None, MapMouse::Left);
    EXPECT_EQ(selected(), std::vector<int32_t>{4});

    mouse->press(2000, 0, MapMouse::None);  // tall but narrow: a click at the release point
    mouse->release(2050, 1000, MapMouse::None, MapMouse::Left);
    EXPECT_EQ(selected(), std::vector<int32_t>{4});
    EXPECT_EQ(list->view().nMapSystemID, SystemId(2));
}

TEST_F(MouseTest, ShiftDragMovesExactlyTheSelection) {
    list->Zoom(true);
    list->Zoom(false);
    list->Zoom(true);  // 1.25
    list->Item("1").Selected = true;
    list->Item("3").Selected = true;
    const System one = list->Item("1"), two = list->Item("2"), three = list->Item("3");
    mouse->press(three.Xcor, three.Ycor, MapMouse::ShiftKey);
    mouse->release(three.Xcor + 15, three.Ycor + 30, MapMouse::ShiftKey, MapMouse::Left);
    EXPECT_EQ(list->Item("1").Xcor, one.Xcor + 15);
    EXPECT_EQ(list->Item("1").Ycor, one.Ycor + 30);
    EXPECT_EQ(list->Item("1").OriginalXcor, one.OriginalXcor + 12);
    EXPECT_EQ(list->Item("1").OriginalYcor, one.OriginalYcor + 24);
    EXPECT_EQ(list->Item("3").OriginalXcor, three.OriginalXcor + 12);
    EXPECT_EQ(list->Item("2").OriginalXcor, two.OriginalXcor);

    // An unselected system is dragged alone, its centre to the release point.
    const System before = list->Item("2");
    mouse->press(before.Xcor + 100, before.Ycor, MapMouse::ShiftKey);
    mouse->release(before.Xcor + 1100, before.Ycor, MapMouse::ShiftKey, MapMouse::Left);
    EXPECT_EQ(list->Item("2").Xcor, before.Xcor + 1100);
    EXPECT_EQ(list->Item("2").OriginalXcor, before.OriginalXcor + 880);  // 1100 screen twips at 1.25
    EXPECT_EQ(list->Item("1").OriginalXcor, one.OriginalXcor + 12);
}

TEST_F(MouseTest, LettingGoOfShiftEndsTheDrag) {
    list->Item("1").Selected = true;
    mouse->press(1000, 1000, MapMouse::ShiftKey);
    mouse->shiftReleased();
    mouse->release(4000, 4000, MapMouse::None, MapMouse::Left);
    mouse->press(5000, 5000, MapMouse::ShiftKey);  // misses: no drag
    mouse->release(6000, 6000, MapMouse::ShiftKey, MapMouse::Left);
    EXPECT_EQ(list->Item("1").OriginalXcor, 1000);

    mouse->press(1000, 1000, MapMouse::ShiftKey);
    mouse->release(4000, 4000, MapMouse::None, MapMouse::Left);  // released without Shift
    EXPECT_EQ(list->dragMode(), 0);
    EXPECT_EQ(list->Item("1").OriginalXcor, 1000);
}

TEST_F(MouseTest, ClicksMakeOneSystemCurrentAndOpenOneMenu) {
    fleet(1, 1, 5, kMe, false, "Home Fleet");
    fleet(1, 0, 5, kMe, true, "Fort");
    fleet(1, 1, 5, kAlien, false, "Theirs");
    const int32_t yardFleet = fleet(2, 6, 5, kMe, true, "Yard Fleet");
    insert("Shipyards", {{"RaceID", kMe}, {"ComplexFleetID", yardFleet}, {"ShipyardName", "Dock"}, {"SystemID", 1}});
    windowValues().nCFNStartSystemID = SystemId(2);
    list->view().nMapSystemID = SystemId(3);

    click(1100, 1050, MapMouse::None, MapMouse::Right);  // One and Four overlap: one menu, for One
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(list->view().nMapSystemID, SystemId(1));
    EXPECT_EQ(single, (std::vector<std::pair<int32_t, bool>>{{3, true}, {1, true}}));
    const MapPopup& p = popups[0];
    ASSERT_EQ(p.Fleets.size(), 2u);
    EXPECT_EQ(p.MovableFleets, (std::vector<std::pair<FleetId, std::string>>{p.Fleets[0]}));
    EXPECT_EQ(p.Fleets[0].second, "Home Fleet");
    EXPECT_TRUE(p.Shipyards.empty());  // the complex is where its fleet is
    EXPECT_EQ(p.StartCaption, "Set as Start System (Two)");
    EXPECT_EQ(p.DestCaption, "Set as Destination System");
    EXPECT_EQ(p.SelectCaption, "Select Depot to Move");

    click(2000, 1000, MapMouse::None, MapMouse::Left);
    EXPECT_EQ(list->view().nMapSystemID, SystemId(2));
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(sidebars, 1);
    EXPECT_EQ(list->PopupFor(SystemId(2)).Shipyards, (std::vector<std::pair<ShipyardId, std::string>>{{ShipyardId(1), "Dock"}}));

    click(8000, 8000, MapMouse::None, MapMouse::Right);  // empty space: nothing
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(list->view().nMapSystemID, SystemId(2));
}

TEST_F(MouseTest, DoubleClickOpensTheSystemWindowOnce) {
    mouse->press(1100, 1050, MapMouse::None);
    mouse->release(1100, 1050, MapMouse::None, MapMouse::Left);
    mouse->doubleClick();
    EXPECT_EQ(launched, std::vector<int32_t>{1});
    mouse->press(9000, 9000, MapMouse::None);
    mouse->doubleClick();
    EXPECT_EQ(launched, std::vector<int32_t>{1});
}

TEST_F(MouseTest, AltDragPansWithThePointer) {
    list->view().nMapWidth = 16000;
    list->view().nMapHeight = 12000;
    list->Zoom(true);
    const int32_t x = list->Item("3").Xcor;
    mouse->press(5000, 5000, MapMouse::AltKey);
    EXPECT_TRUE(mouse->lineVisible());
    mouse->release(5500, 5000, MapMouse::AltKey, MapMouse::Left);
    EXPECT_FALSE(mouse->lineVisible());
    EXPECT_NEAR(list->Item("3").Xcor, x + 500, 1);
    EXPECT_EQ(sidebars, 1);
}

}  // namespace
}  // namespace vt::test
