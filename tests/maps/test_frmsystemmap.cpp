// The in-system hex map offscreen: the system laid out around the primary star, the keys, the
// two toggles, buoy markers placed and removed, and a second opening keeping the first system.
#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPointer>

#include "core/action.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "maps/ui/frmSystemMap.h"
#include "maps/ui/install.h"
#include "map_fixture.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

using Kind = ui::frmSystemMap::IconKind;

class FrmSystemMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        sys = system(10, "Home", 0, 0);
        system(11, "Other", 0, 0);
        const int32_t primary = star(sys, 3);
        planet(primary, "T", {{"Name", "Terra"}, {"Distance", 13}, {"Radian", 4}, {"Population", 5}});
        planet(primary, "Ast", {{"Name", "Belt"}, {"Distance", 25}, {"Radian", 9}});
        const int32_t comp = star(sys, 5, 30);
        db().execute("update Star set CompanionRad = 4 where StarID = ?", {Variant(comp)});
        const int32_t wp = warpPoint(sys, 3, 0);
        db().execute("update WarpPoint set Distance = 3, Radian = 1 where WarpPointID = ?", {Variant(wp)});
        insert("DSBPosition", {{"RaceID", kMe}, {"SystemID", sys}, {"ExpendID", 7}, {"Xcor", 2}, {"Ycor", -3}});
    }
    // A window 15360 by 11520 twips, as the worked places assume.
    std::unique_ptr<ui::frmSystemMap> open() {
        OpenArgs a;
        a.systemID = SystemId(sys);
        auto w = std::make_unique<ui::frmSystemMap>(a);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setWindowState(Qt::WindowNoState);
        w->resize(1024, 768);
        w->UpdateMap();
        return w;
    }
    void press(ui::frmSystemMap& w, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        auto* view = child<QGraphicsView>(w, "gvMap");
        QKeyEvent e(QEvent::KeyPress, key, m);
        QApplication::sendEvent(view, &e);
    }
    int32_t sys = 0;
};

TEST_F(FrmSystemMapTest, LaysTheSystemOutAroundThePrimaryStar) {
    auto w = open();
    const double H = 1200.0 / 36 * 32;
    EXPECT_EQ(w->windowTitle().toStdString(), "System Map     Arrow keys to move, keypad + and - to zoom");
    EXPECT_EQ(w->iconRect(Kind::Primary, 0), QRectF(7440, 4453, 720, 720));
    EXPECT_EQ(w->iconTip(Kind::Primary, 0), "Yellow Star");
    EXPECT_EQ(w->iconRect(Kind::Primary, 1).topLeft(), QPointF(7440 + 1800, 4453));  // ring 2 at 4 o'clock
    EXPECT_EQ(w->iconTip(Kind::Primary, 1), "Terra: Type T  Distance 13  Radian 4   Population 5");
    EXPECT_NEAR(w->iconRect(Kind::Primary, 2).top(), 4453 - 3 * H, 1e-6);  // a belt stands due north
    EXPECT_EQ(w->iconRect(Kind::Primary, 2).left(), 7440);
    EXPECT_EQ(w->beltPictures(), 17);
    EXPECT_EQ(w->iconRect(Kind::Companion, 0).topLeft(), QPointF(7440 + 2700, 4986));
    EXPECT_NEAR(w->iconRect(Kind::Warp, 0).top(), 4453 - 3 * H, 1e-6);
    EXPECT_TRUE(w->iconTip(Kind::Warp, 0).endsWith("Unexplored "));
    EXPECT_EQ(w->iconRect(Kind::Buoy, 0).left(), 7440 + 1800);
    EXPECT_NEAR(w->iconRect(Kind::Buoy, 0).top(), 4453 - 1600, 1e-6);
    EXPECT_EQ(w->gridPasses(), 1);
    EXPECT_EQ(w->circles(), 0);

    // A body added elsewhere shows once the change is announced.
    runAction("test", [&] {
        insert("Planet", {{"StarID", db().scalar("select StarID from Star where CompanionDist = 0").toLong()},
                          {"Type", "G"}, {"Distance", 1}, {"Radian", 7}});
    });
    refreshWindows();
    EXPECT_EQ(w->iconCount(Kind::Primary), 4u);
    EXPECT_EQ(w->iconRect(Kind::Primary, 2).topLeft(), QPointF(7440, 4453 + H));  // G sorts between T and Ast
}

TEST_F(FrmSystemMapTest, ArrowsScrollKeypadZoomsAndOtherKeysDoNothing) {
    auto w = open();
    const QRectF start = w->iconRect(Kind::Primary, 0);
    press(*w, Qt::Key_Left);
    EXPECT_EQ(w->iconRect(Kind::Primary, 0).left(), start.left() + 1800);
    press(*w, Qt::Key_Up);
    const double down = w->iconRect(Kind::Primary, 0).top() - start.top();
    EXPECT_TRUE(down == 2133 || down == 2134) << down;
    press(*w, Qt::Key_Right);
    press(*w, Qt::Key_Down);
    EXPECT_EQ(w->iconRect(Kind::Primary, 0), start);

    press(*w, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w->hex().W, 1800);
    EXPECT_EQ(w->iconRect(Kind::Primary, 0).width(), 1080);
    press(*w, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(w->hex().W, 1206, 1e-9);

    const QRectF before = w->iconRect(Kind::Primary, 0);
    for (int k : {int(Qt::Key_Plus), int(Qt::Key_Minus), int(Qt::Key_A), int(Qt::Key_PageUp)}) press(*w, k);
    EXPECT_NEAR(w->hex().W, 1206, 1e-9);
    EXPECT_EQ(w->iconRect(Kind::Primary, 0), before);

    // The keys stop at the limits instead of losing the grid or the system.
    for (int i = 0; i < 30; ++i) press(*w, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_GE(w->hex().W, hexmap::kMinHexWidth);
    EXPECT_EQ(w->gridPasses(), 1);
    for (int i = 0; i < 80; ++i) press(*w, Qt::Key_Left);
    EXPECT_EQ(w->scrollColumns(), hexmap::kMaxScroll);
}

TEST_F(FrmSystemMapTest, TogglesDrawCirclesUnderASecondGrid) {
    auto w = open();
    child<QAction>(*w, "mnuDetect")->trigger();
    EXPECT_TRUE(w->showDetection());
    EXPECT_EQ(w->circles(), 2);  // the populated planet and the buoy; never the belt
    EXPECT_EQ(w->gridPasses(), 2);
    child<QAction>(*w, "mnuHex")->trigger();
    EXPECT_EQ(w->gridPasses(), 0);
    EXPECT_EQ(w->circles(), 2);
    child<QAction>(*w, "mnuHex")->trigger();
    child<QAction>(*w, "mnuDetect")->trigger();
    EXPECT_EQ(w->gridPasses(), 1);
    EXPECT_EQ(w->circles(), 0);
}

TEST_F(FrmSystemMapTest, BuoyMarkersArePlacedAndRemovedInPlacementModeOnly) {
    auto w = open();
    auto markers = [&] { return db().scalar("select count(*) from DSBPosition where RaceID = ?", {Variant(kMe)}).toLong(); };
    w->clickAt(8400, 4500);  // outside the mode
    EXPECT_EQ(markers(), 1);
    EXPECT_TRUE(dlg.shown.empty());

    child<QAction>(*w, "mnuSensor")->trigger();
    EXPECT_TRUE(w->placingBuoy());
    dlg.answers = {Answer::No};
    w->clickAt(8400, 4500);  // none held: asked, and No keeps the mode
    EXPECT_EQ(markers(), 1);
    EXPECT_TRUE(w->placingBuoy());
    dlg.answers = {Answer::Yes};
    w->clickAt(8400, 4500);
    EXPECT_FALSE(w->placingBuoy());
    ASSERT_EQ(markers(), 2);
    EXPECT_EQ(db().scalar("select Xcor || ',' || Ycor from DSBPosition order by DSBPosID desc").toText(), "1,0");
    ASSERT_EQ(w->iconCount(Kind::Buoy), 2u);
    EXPECT_EQ(w->iconRect(Kind::Buoy, 1).topLeft(), QPointF(7440 + 900, 4453));
    EXPECT_EQ(dlg.shown.size(), 2u);

    // A click on a marker outside the mode leaves it; in the mode it goes, row and marker.
    const QPointF onMarker = w->iconRect(Kind::Buoy, 1).center();
    w->clickAt(onMarker.x(), onMarker.y());
    EXPECT_EQ(markers(), 2);
    child<QAction>(*w, "mnuSensor")->trigger();
    w->clickAt(onMarker.x(), onMarker.y());
    EXPECT_EQ(markers(), 1);
    EXPECT_EQ(w->iconCount(Kind::Buoy), 1u);
    EXPECT_FALSE(w->placingBuoy());

    // A click on another icon in the mode does nothing.
    child<QAction>(*w, "mnuSensor")->trigger();
    const QPointF onStar = w->iconRect(Kind::Primary, 0).center();
    w->clickAt(onStar.x(), onStar.y());
    EXPECT_EQ(markers(), 1);
    EXPECT_TRUE(w->placingBuoy());
}

TEST_F(FrmSystemMapTest, OpeningAgainKeepsTheFirstSystemAndEscapeCloses) {
    resetServices();
    ui::installMapWindows();
    OpenArgs a, b;
    a.systemID = SystemId(sys);
    b.systemID = SystemId(11);
    QPointer<QWidget> first = ui::openWindow(win::frmSystemMap, a);
    ASSERT_TRUE(first);
    EXPECT_EQ(ui::openWindow(win::frmSystemMap, b), first.data());
    EXPECT_EQ(ui::frmSystemMap::loaded()->systemID(), SystemId(sys));
    press(*ui::frmSystemMap::loaded(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(first);
    resetServices();
}

}  // namespace
}  // namespace vt::test
