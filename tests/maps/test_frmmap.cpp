// The system mapping window offscreen: the first display, display types and overview places,
// scrolling, centring with the highlight, the right-click fleet list and notes, a dragged box
// stored, Graphic mode kept by the game, and the print-out.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QGraphicsView>
#include <QTemporaryDir>

#include "core/action.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"
#include "maps/ui/frmMap.h"
#include "maps/ui/install.h"
#include "support/builders.h"
#include "core/ui/windowprep.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class FrmMapTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        me = build::race(db(), g).title("Me").name("Mine").insert();
        setLoggedOnRace(RaceId(me));
        windowValues().nMapScale = 100;
        windowValues().nShowHighlight = 1;
        windowValues().nLaunchSystemID = {};
        sol = build::system(db(), g).number(3).surveyedBy(me, "Sol", {{"Xcor", 1000}, {"Ycor", 2000}}).insert().id;
        far = build::system(db(), g).number(4).surveyedBy(me, "Far", {{"Xcor", 60000}, {"Ycor", 40000}}).insert().id;
    }
    void mouse(ui::frmMap& w, QEvent::Type type, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        auto* view = child<QGraphicsView>(w, "gvMap");
        QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    long long g = 0, me = 0, sol = 0, far = 0;
};

TEST_F(FrmMapTest, OpensOnSurveyInformationAndSwitchesToTheOverview) {
    ui::frmMap w({});
    EXPECT_EQ(w.windowTitle().toStdString(),
              "System Mapping: Double-click on system to load system view. Right-click on system to view fleets");
    ASSERT_EQ(w.boxes().boxes.size(), 2u);
    EXPECT_EQ(w.boxes().boxes[0].text, "SOL\r\nNo Survey\r\n");
    EXPECT_TRUE(w.boxes().legend);
    EXPECT_EQ(w.boxPoint(SystemId(static_cast<int32_t>(sol))), QPoint(1000 / 15, 2000 / 15));
    w.setDisplayType(13);
    EXPECT_EQ(w.boxes().boxes[0].text, "Sol\r\n");
    EXPECT_EQ(w.boxPoint(SystemId(static_cast<int32_t>(sol))), QPoint(500 / 15, 1000 / 15));
    child<QScrollBar>(w, "HScroll")->setValue(2);  // 200 twips, not halved
    EXPECT_EQ(w.boxPoint(SystemId(static_cast<int32_t>(sol))).x(), 300 / 15);
}

// Sized for a 1366x768 screen from its layout, the window keeps a map area of useful size.
TEST_F(FrmMapTest, FitsASmallScreenWithRoomForTheMap) {
    ui::frmMap w({});
    const QRect screen(0, 0, 1366, 728);
    ui::fitToScreen(&w, screen);
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << w.width() << "x" << w.height();
    auto* view = child<QGraphicsView>(w, "gvMap");
    EXPECT_GE(view->height(), 400);
    EXPECT_GE(view->width(), 600);
}

TEST_F(FrmMapTest, FindCentresAndHighlightsAndLaunchCentresAtOpening) {
    windowValues().nLaunchSystemID = SystemId(far);
    ui::frmMap w({});
    EXPECT_EQ(windowValues().nLaunchSystemID, SystemId());
    EXPECT_GT(w.scroll().h, 0);
    EXPECT_TRUE(w.highlightShown());
    child<QScrollBar>(w, "VScroll")->setValue(1);  // a scroll hides the frame
    EXPECT_FALSE(w.highlightShown());
    dlg.inputs.push_back(std::string("nowhere"));
    click(w, "cmdFind");
    EXPECT_TRUE(dlg.sawText("Unable to find system named 'nowhere'"));
    dlg.inputs.push_back(std::string("sol"));
    click(w, "cmdFind");
    EXPECT_EQ(w.scroll().h, 0);  // Sol is near the top left corner
}

TEST_F(FrmMapTest, RightClickListsFleetsOrNotesAndADragStoresThePlace) {
    const long long home = build::fleet(db(), me).name("Home Fleet").at(sol).insert().id;
    ui::frmMap w({});
    w.resize(900, 500);
    const QPoint inSol = w.boxPoint(SystemId(static_cast<int32_t>(sol))) + QPoint(5, 5);
    mouse(w, QEvent::MouseButtonPress, inSol, Qt::RightButton);
    auto* list = child<QListWidget>(w, "lstFleets");
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(items(list), QStringList{"Home Fleet"});
    // Enter on an entry selects that fleet in the open fleet window.
    QWidget fleets;
    fleets.setObjectName("frmFleets");
    auto* combo = new QComboBox(&fleets);
    combo->setObjectName("cboFleets");
    combo->addItem("Other", qlonglong(home + 100));
    combo->addItem("Home Fleet", qlonglong(home));
    int activated = -1;
    QObject::connect(combo, &QComboBox::activated, [&](int i) { activated = i; });
    ui::formLoad(&fleets, false);
    list->setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(activated, 1);
    ui::formUnload(&fleets, false);
    mouse(w, QEvent::MouseButtonPress, QPoint(600, 400));  // outside every box
    EXPECT_TRUE(list->isHidden());

    child<QCheckBox>(w, "chkFleets")->setChecked(false);
    mouse(w, QEvent::MouseButtonPress, inSol, Qt::RightButton);
    auto* notes = child<QPlainTextEdit>(w, "txtNotes");
    EXPECT_EQ(notes->toPlainText(), "No Notes");
    notes->setPlainText("Pirates");
    mouse(w, QEvent::MouseButtonPress, QPoint(600, 400));
    EXPECT_EQ(db().scalar("select Notes from SystemNotes where SystemID = ?", {Variant(sol)}).toTextOr(""), "Pirates");

    mouse(w, QEvent::MouseButtonPress, inSol);
    mouse(w, QEvent::MouseMove, inSol + QPoint(20, 10));
    mouse(w, QEvent::MouseButtonRelease, inSol + QPoint(20, 10));
    EXPECT_EQ(db().scalar("select Xcor from RaceSysSurvey where SystemID = ?", {Variant(sol)}).toLongOr(0), 1000 + 300);
    EXPECT_EQ(db().scalar("select Ycor from RaceSysSurvey where SystemID = ?", {Variant(sol)}).toLongOr(0), 2000 + 150);
}

TEST_F(FrmMapTest, ShowsWhatOthersStoreAndCentresForOtherWindows) {
    const auto a = insert("WarpPoint", {{"SystemID", sol}, {"WarpPointType", 3}});
    const auto b = insert("WarpPoint", {{"SystemID", far}, {"WarpPointType", 3}, {"WPLink", a}});
    db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(b), Variant(a)});
    for (auto wp : {a, b}) insert("RaceWPSurvey", {{"RaceID", me}, {"WarpPointID", wp}, {"Charted", 1}, {"Explored", 1}});
    ui::frmMap w({});
    w.setDisplayType(1);  // Fleet Location
    ASSERT_EQ(w.warpDrawing().labels.size(), 1u);  // both ends explored: the line's capacity once
    EXPECT_EQ(w.warpDrawing().labels[0].text, " 110");  // the capacity of the whole line

    // A link hidden elsewhere becomes a named stub; a fleet moved in by an impulse shows in its box.
    runAction("cmdHideWP", [&] { db().execute("update RaceWPSurvey set Hide = 1 where WarpPointID = ?", {Variant(a)}); });
    const std::string before = w.boxes().boxes[1].text;
    runAction("impulse", [&] { build::fleet(db(), me).name("Raiders").at(far).insert(); });
    refreshWindows();
    bool stub = false;
    for (const auto& l : w.warpDrawing().labels) stub = stub || l.text == "Far";
    EXPECT_TRUE(stub);
    EXPECT_NE(w.boxes().boxes[1].text, before);

    // The fleet movement, shipyard and order-of-battle windows centre it through the services;
    // one that asks to see it brings a minimised map back.
    resetServices();
    ui::installMapWindows();
    w.showMinimized();
    services().centreSystemMap(SystemId(far), true);
    EXPECT_GT(w.scroll().h, 0);
    EXPECT_TRUE(w.highlightShown());
    EXPECT_FALSE(w.isMinimized());
    resetServices();
}

TEST_F(FrmMapTest, GraphicModeIsKeptByTheGameAndThePrintOutWritesPages) {
    {
        auto* w = new ui::frmMap({});
        click(*w, "cmdColour");
        w->close();
    }
    EXPECT_EQ(db().scalar("select ColourMap from Game where GameID = ?", {Variant(g)}).toLongOr(0), 1);
    ui::frmMap w({});
    QTemporaryDir dir;
    const QString file = dir.filePath("map.pdf");
    EXPECT_TRUE(w.PrintMap(file));
    EXPECT_GT(QFile(file).size(), 0);
    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {Variant(me)});
    EXPECT_FALSE(w.PrintMap(dir.filePath("none.pdf")));
    EXPECT_TRUE(dlg.sawText("This race has no systems"));
}

}  // namespace
}  // namespace vt::test
