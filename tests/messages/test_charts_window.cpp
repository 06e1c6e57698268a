// The charts window: drawn with the chart component or the 3D view, offscreen to an image; lines
// and bars, all races or the player races, and the chart shown again once there is something to
// chart.
#include <QAbstractSeries>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QTest>

#include "core/loggedon.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "messages/ui/frmCharts.h"
#include "messages/ui/frmCharts3D.h"
#include "messages/charts.h"
#include "support/logon.h"
#include <set>
#include <tuple>
#include "messages/ui/install.h"
#include "support.h"
#include "support/widgets.h"
#include "support/access.h"
#include "core/passwords.h"
#include "core/menuguards.h"
#include "core/action.h"

namespace vt::test {
namespace {

class ChartsWindowTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        setSpaceMasterMode(true);
        db().execute("update Race set ChartShow = 1");
        db().execute("update Race set GovTypeID = 2 where RaceID = ?", {Variant(c)});
        for (long long r : {a, b, c})
            for (int t = 1; t <= 10; ++t)
                insert("HistoricalData", {{"RaceID", r}, {"GameTurn", t}, {"Production", 100.0 + 10 * t + 30 * (r - a)},
                                          {"Trade", 5.0 * t}});
    }
};

TEST_F(ChartsWindowTest, DrawsLinesOrBarsAndRendersToAnImage) {
    ui::frmCharts w(spaceMaster());
    w.resize(1000, 600);
    QChart* chart = w.chart();
    EXPECT_EQ(chart->title(), "Gross Domestic Production");
    ASSERT_EQ(chart->series().size(), 3);
    auto* line = qobject_cast<QLineSeries*>(chart->series()[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count(), 10);
    EXPECT_EQ(line->at(0), QPointF(1, 110));

    click(w, "cmdTrade");
    click(w, "cmd3DBar");
    EXPECT_EQ(w.windowTitle(), "Charts - Hold down control and use mouse to rotate");
    EXPECT_EQ(w.chart()->title(), "Income from Trade");
    ui::ChartView3D* view = w.chart3D();
    EXPECT_EQ(view->kind(), ui::ChartView3D::Kind::Bar);
    EXPECT_TRUE(child<QChartView>(w, "MSChart1")->isHidden());
    EXPECT_FALSE(view->isHidden());
    ASSERT_EQ(view->data().series.size(), 3u);
    EXPECT_EQ(view->data().series[0].values[1], 10.0);
    click(w, "cmdRaces");  // player races: production again, still as bars
    EXPECT_EQ(child<QPushButton>(w, "cmdRaces")->text(), "&All races");
    EXPECT_EQ(w.chart()->title(), "Gross Domestic Production");
    EXPECT_EQ(view->kind(), ui::ChartView3D::Kind::Bar);
    EXPECT_EQ(view->data().series.size(), 2u);
    EXPECT_EQ(view->data().title, "Gross Domestic Production");

    click(w, "cmd2DLine");
    EXPECT_EQ(w.windowTitle(), "Charts");
    EXPECT_FALSE(child<QChartView>(w, "MSChart1")->isHidden());
    EXPECT_TRUE(view->isHidden());
    w.show();
    const QImage image = child<QChartView>(w, "MSChart1")->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 500);
    if (const char* path = std::getenv("VT_CHART_IMAGE")) image.save(path);
    w.close();
}

// A month without a figure is a gap in its race's line, not a 0; six races get six colours.
TEST_F(ChartsWindowTest, EmptyTurnsAreGapsAndEveryRaceHasItsOwnColour) {
    db().execute("delete from HistoricalData where RaceID = ? and GameTurn = 4", {Variant(a)});  // no figure that month
    ui::frmCharts w(spaceMaster());
    click(w, "cmdTrade");
    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* s : w.chart()->series()) lines.push_back(qobject_cast<QLineSeries*>(s));
    ASSERT_EQ(lines.size(), 4u);  // the first race's line in two runs, turns 1-3 and 5-10
    EXPECT_EQ(lines[0]->count(), 3);
    EXPECT_EQ(lines[1]->count(), 6);
    EXPECT_EQ(lines[1]->at(0), QPointF(5, 25));
    EXPECT_EQ(lines[0]->color(), lines[1]->color());
    EXPECT_NE(lines[1]->color(), lines[2]->color());

    std::set<std::tuple<int, int, int>> colours;
    for (int i = 0; i < 6; ++i) {
        const charts::SeriesColour c = charts::seriesColour(i, 6);
        colours.insert({c.red, c.green, c.blue});
    }
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(charts::valueRuns({1.0, std::nullopt, 2.0, 3.0}), (std::vector<std::pair<int, int>>{{0, 0}, {2, 3}}));
}

// The 3D line view: the figures chosen stay as the view changes; each race's ribbon breaks where
// it has no figure; Ctrl and a drag turn the box (a drag alone does not) and the caption keeps
// its hint; six races are drawn in six colours, each to be seen in the picture.
TEST_F(ChartsWindowTest, TheThreeDLineViewTurnsWithCtrlAndTheMouse) {
    db().execute("delete from HistoricalData where RaceID = ? and GameTurn in (4, 7)", {Variant(b)});
    const long long more[] = {race("Deneb Pact", "pw-d"), race("Eridani Reach", "pw-e"), race("Fomalhaut Crown", "pw-f")};
    db().execute("update Race set ChartShow = 1");
    for (long long r : more)
        for (int t = 1; t <= 10; ++t)
            insert("HistoricalData", {{"RaceID", r}, {"GameTurn", t}, {"Production", 50.0 * t}, {"Trade", 2.0 * t}});
    ui::frmCharts w(spaceMaster());
    w.resize(1000, 640);
    click(w, "cmdTrade");
    click(w, "cmd3D");
    const QString hint = "Charts - Hold down control and use mouse to rotate";
    EXPECT_EQ(w.windowTitle(), hint);
    ui::ChartView3D* view = w.chart3D();
    EXPECT_EQ(view->kind(), ui::ChartView3D::Kind::Line);
    EXPECT_EQ(view->data().title, "Income from Trade");
    ASSERT_EQ(view->data().series.size(), 6u);
    EXPECT_EQ(view->linesOf(0).size(), 1u);
    EXPECT_EQ(view->linesOf(0)[0].size(), 10);
    const auto gapped = view->linesOf(1);  // turns 1-3, 5-6, 8-10
    ASSERT_EQ(gapped.size(), 3u);
    EXPECT_EQ(gapped[0].size(), 3);
    EXPECT_EQ(gapped[1].size(), 2);
    EXPECT_EQ(gapped[2].size(), 3);
    EXPECT_EQ(gapped[1][0], view->project(4, 25.0, 1));  // turn 5's figure stands at turn 5
    EXPECT_EQ(view->barsOf(1), (std::vector<int>{0, 1, 2, 4, 5, 7, 8, 9}));
    EXPECT_GE(view->low(), -1e-9);
    EXPECT_GE(view->high(), 50.0);

    w.show();
    QApplication::processEvents();
    const double yaw = view->yaw(), pitch = view->pitch();
    const QPointF before = view->project(9, 20.0, 0);
    const QPoint from = view->rect().center();
    auto drag = [&](Qt::KeyboardModifiers mods) {
        QTest::mousePress(view, Qt::LeftButton, mods, from);
        QTest::mouseMove(view, from + QPoint(40, 20));
        QTest::mouseRelease(view, Qt::LeftButton, mods, from + QPoint(40, 20));
    };
    drag(Qt::NoModifier);
    EXPECT_EQ(view->yaw(), yaw);
    drag(Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->yaw(), yaw + 20);
    EXPECT_DOUBLE_EQ(view->pitch(), pitch + 10);
    EXPECT_NE(view->project(9, 20.0, 0), before);
    EXPECT_EQ(w.windowTitle(), hint);
    view->rotateBy(1000, 1000);  // the eye stops straight above
    EXPECT_EQ(view->pitch(), 90.0);
    EXPECT_GT(view->yaw(), -180.0);
    EXPECT_LE(view->yaw(), 180.0);
    view->rotateBy(0, -1000);
    EXPECT_EQ(view->pitch(), 0.0);
    view->rotateBy(0, 50);

    // Six colours, race 1 and race 6 apart, each in the drawn picture.
    std::set<QRgb> colours;
    for (int i = 0; i < 6; ++i) colours.insert(view->colourOf(i).rgb());
    EXPECT_EQ(colours.size(), 6u);
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* path = std::getenv("VT_CHART3D_IMAGE")) image.save(path);
    for (QRgb colour : colours) {
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) pixels += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
        EXPECT_GT(pixels, 50) << std::hex << colour;
    }
    click(w, "cmdRaces");  // player races: production, still in 3D lines
    EXPECT_EQ(view->kind(), ui::ChartView3D::Kind::Line);
    EXPECT_EQ(view->data().title, "Gross Domestic Production");
    EXPECT_EQ(w.windowTitle(), hint);
    w.close();
}

TEST_F(ChartsWindowTest, NothingToChartHidesTheChartUntilThereIs) {
    db().execute("update Race set GovTypeID = 2");
    ui::frmCharts w(spaceMaster());
    click(w, "cmdRaces");  // no player race is charted
    EXPECT_TRUE(dlg.sawText("No races set up"));
    EXPECT_TRUE(child<QChartView>(w, "MSChart1")->isHidden());
    click(w, "cmdRaces");
    EXPECT_FALSE(child<QChartView>(w, "MSChart1")->isHidden());
}

TEST_F(ChartsWindowTest, TheMenuEntryDoesNotOpenAnEmptyChart) {
    resetServices();
    ui::installMessageWindows();
    db().execute("update Race set ChartShow = 0");
    EXPECT_TRUE(ui::runMenuEntry("mnuChart"));
    EXPECT_TRUE(dlg.sawText("No races set up\n\nNo race of this game has \"Charts\\Compare\" ticked under \"Spacemaster Displays\""));
    EXPECT_FALSE(ui::findForm(win::frmCharts));
    db().execute("update Race set ChartShow = 1");
    EXPECT_TRUE(ui::runMenuEntry("mnuChart"));
    QWidget* w = ui::findForm(win::frmCharts);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    resetServices();
}

// The charts are the Space Master's: a race whose "Charts\Compare" box is ticked is charted for him
// (the mode on, or his password outside it, the mode staying off), never for a player, and a
// window opened under the mode goes with it.
TEST_F(ChartsWindowTest, TickedRacesAreChartedForTheSpaceMasterOnly) {
    resetServices();
    ui::installMessageWindows();
    db().execute("update Race set ChartShow = 0 where RaceID <> ?", {Variant(a)});
    setMasterPassword(HashPassword("master"));
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(static_cast<long>(a)));
    // The ticked race's own player: the data are refused, and the menu asks the Space Master.
    EXPECT_FALSE(runAction("chart", [&] { charts::chartData(currentAccess(), charts::Info::Production, false, 10); }));
    EXPECT_TRUE(dlg.sawText(charts::kChartsOnlySpaceMaster));
    dlg.clear();
    dlg.passwords = {"wrong"};
    EXPECT_TRUE(ui::runMenuEntry("mnuChart"));
    EXPECT_FALSE(ui::findForm(win::frmCharts));
    EXPECT_TRUE(dlg.sawText(kNoSMPermission));
    // His password: the ticked race is charted, the mode stays off.
    dlg.clear();
    dlg.passwords = {"master"};
    EXPECT_TRUE(ui::runMenuEntry("mnuChart"));
    auto* w = qobject_cast<ui::frmCharts*>(ui::findForm(win::frmCharts));
    ASSERT_TRUE(w);
    EXPECT_FALSE(spaceMasterMode());
    ASSERT_EQ(w->chart()->series().size(), 1);
    EXPECT_EQ(w->chart()->series()[0]->name().toStdString(), db().scalar("select RaceName from Race where RaceID = ?", {Variant(a)}).toText());
    EXPECT_FALSE(dlg.sawText(charts::kNoRaces));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // In the mode no password is asked; switching it off closes the window.
    dlg.clear();
    setSpaceMasterMode(true);
    EXPECT_TRUE(ui::runMenuEntry("mnuChart"));
    QPointer<QWidget> open = ui::findForm(win::frmCharts);
    ASSERT_TRUE(open);
    EXPECT_FALSE(dlg.sawText("Please Enter SM Password"));
    SpacemasterOff();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    resetServices();
}

}  // namespace
}  // namespace vt::test
