// The system mapping window offscreen: the first display, display types and overview places,
// scrolling, centring with the highlight, the right-click fleet list and notes, a dragged box
// stored, Graphic mode kept by the game, and the print-out.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QGraphicsView>
#include <QTemporaryDir>

#include "core/state.h"
#include "maps/ui/frmMap.h"
#include "support/builders.h"
#include "core/ui/windowprep.h"
#include "support/fixture.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class FrmMapTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        game().nGameID = g;
        me = build::race(db(), g).title("Me").name("Mine").insert();
        logon().nDefaultRaceID = me;
        windowValues().nMapScale = 100;
        windowValues().nShowHighlight = 1;
        windowValues().nLaunchSystemID = 0;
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
    EXPECT_EQ(w.boxPoint(sol), QPoint(1000 / 15, 2000 / 15));
    w.setDisplayType(13);
    EXPECT_EQ(w.boxes().boxes[0].text, "Sol\r\n");
    EXPECT_EQ(w.boxPoint(sol), QPoint(500 / 15, 1000 / 15));
    child<QScrollBar>(w, "HScroll")->setValue(2);  // 200 twips, not halved
    EXPECT_EQ(w.boxPoint(sol).x(), 300 / 15);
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
    windowValues().nLaunchSystemID = far;
    ui::frmMap w({});
    EXPECT_EQ(windowValues().nLaunchSystemID, 0);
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
    build::fleet(db(), me).name("Home Fleet").at(sol).insert();
    ui::frmMap w({});
    w.resize(900, 500);
    const QPoint inSol = w.boxPoint(sol) + QPoint(5, 5);
    mouse(w, QEvent::MouseButtonPress, inSol, Qt::RightButton);
    auto* list = child<QListWidget>(w, "lstFleets");
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(items(list), QStringList{"Home Fleet"});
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
