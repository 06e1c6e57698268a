// The galactic map window offscreen: opening and its refusals, the caption, the side panel views
// of a known system, the display options kept per race, keys, colour and screenshots.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <sqlite3.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/monthwatch.h"
#include "core/command.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/stepbox.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "map_fixture.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "maps/systemmap.h"
#include "maps/ui/frmAltMap.h"
#include "support/logon.h"
#include "support/moneyforms.h"
#include "support/widgets.h"
#include "universe/survey.h"
#include "core/action.h"
#include <stdexcept>

namespace vt::test {
namespace {

using vt::ui::frmAltMap;
using vt::ui::StepTextBox;

class MapWindowTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        game().nGameTurn = 7;
        system(10, "Alpha", 1000, 2000, {{"ProductionIncome", 40.0}, {"SupplyStatus", 1234.56}, {"ClosedWP", 1}},
               {{"TPlanets", 2}, {"STPlanets", 1}, {"AsteroidBelts", 3}});
        system(11, "Beta", 4000, 2000);
        system(12, "Gamma", 7000, 5000);
        db().execute("update Race set SystemID = 10 where RaceID = 1");
        const int32_t a = warpPoint(10, 2), b = warpPoint(11, 2), c = warpPoint(10, 1, 0);
        link(a, b);
        (void)c;
        fleet(10, 1, 3, kMe, false, "Home Guard");
        insert("SystemNotes", {{"RaceID", kMe}, {"SystemID", 10}, {"Notes", "Watch the Zorg"}});
    }
    void TearDown() override {
        if (auto* w = frmAltMap::loaded()) w->close();
        QApplication::processEvents();
        MapTest::TearDown();
    }
    frmAltMap* open() {
        frmAltMap::OpenGGM({});
        return frmAltMap::loaded();
    }
};

TEST_F(MapWindowTest, OpeningRefusalsAndCaption) {
    setLoggedOnRace({});
    EXPECT_EQ(frmAltMap::make({}), nullptr);
    EXPECT_TRUE(dlg.sawText("Please select a default race before viewing map"));
    setLoggedOnRace(RaceId(kMe));

    const long long otherGame = insert("Game", {{"GameName", "Empty"}});
    const GameId mine = game().nGameID;
    game().nGameID = GameId(otherGame);
    EXPECT_EQ(frmAltMap::make({}), nullptr);
    EXPECT_TRUE(dlg.sawText("No systems have been created for this game"));
    game().nGameID = GameId(mine);

    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 7");
    EXPECT_TRUE(windowFlags().bGalacticMapOpen);
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(10));
    EXPECT_EQ(child<QGroupBox>(*w, "Frame1")->title(), "System Details - Alpha");

    // Opening again keeps what the open map shows.
    w->MapSystems()->Zoom(true);
    const float zoom = w->MapSystems()->view().nMapZoom;
    frmAltMap::OpenGGM({});
    EXPECT_EQ(frmAltMap::loaded(), w);
    EXPECT_EQ(w->MapSystems()->view().nMapZoom, zoom);
    // A minimised map asked for again comes back.
    w->showMinimized();
    frmAltMap::OpenGGM({});
    EXPECT_FALSE(w->isMinimized());

    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(windowFlags().bGalacticMapOpen);
    EXPECT_EQ(frmAltMap::loaded(), nullptr);
}

// The caption carries remaining funds only as the economics window puts them in while it shows
// the map's race (here a stand-in that retitles the map as that window does): opening asks it, a
// month's end starts again without them, and its closing drops them, also when it put them in
// while it was being built.
TEST_F(MapWindowTest, TheCaptionTakesTheFundsFromTheEconomicsWindowOnly) {
    resetServices();
    RaceId shown = kMe;
    int asked = 0;
    services().displayRaceEconomics = [&] {
        ++asked;
        if (auto* map = frmAltMap::loaded(); map && shown == loggedOnRace())
            map->setWindowTitle(QString("Terran:  Turn %1        Remaining Funds this Turn:  400.00 MC").arg(game().nGameTurn));
    };
    const auto openEconomics = [&] {
        auto* economics = new QWidget;
        economics->setObjectName(win::frmEconomics);
        economics->setAttribute(Qt::WA_DeleteOnClose);
        windowFlags().bEconomicsOpen = true;
        services().displayRaceEconomics();  // the window shows its race before it registers
        ui::formLoad(economics);
        return economics;
    };
    const auto closeEconomics = [](QWidget* economics) {
        economics->close();
        ui::formUnload(economics);
        windowFlags().bEconomicsOpen = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 7");
    QWidget* economics = openEconomics();
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 7        Remaining Funds this Turn:  400.00 MC");
    closeEconomics(economics);
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 7");

    // Opened with the economics window open, the map asks it.
    economics = openEconomics();
    w->close();
    QApplication::processEvents();
    asked = 0;
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 7        Remaining Funds this Turn:  400.00 MC");

    // The month ends while the economics window shows another race: the new turn, no funds.
    shown = kAlien;
    game().nGameTurn = 8;
    runAction("MonthEnd", [&] { db().execute("update Game set GameTurn = 8 where GameID = ?", {Variant(gameID)}); });
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 8");
    shown = kMe;
    services().displayRaceEconomics();
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 8        Remaining Funds this Turn:  400.00 MC");

    // Closed, nothing keeps the figure up to date: it goes.
    closeEconomics(economics);
    EXPECT_EQ(w->windowTitle().toStdString(), "Terran:  Turn 8");
    resetServices();
}

TEST_F(MapWindowTest, SidePanelViewsShowTheCurrentSystem) {
    insert("Race", {{"RaceID", 3}, {"GameID", gameID}, {"RaceTitle", "Aardvark"}});
    db().execute("update RaceSysSurvey set ControlRaceID = 2 where RaceID = 1 and SystemID = 10");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto text = [&](const char* n) { return child<QLineEdit>(*w, n)->text().toStdString(); };
    EXPECT_EQ(text("txtSupply"), "1234.6");
    // Supply shows with one decimal in both its views, as every money box the panel lists.
    const std::vector<MoneyBox> money = ui::frmAltMap::moneyBoxes();
    EXPECT_EQ(vt::test::expectMoneyForms(*w, money), static_cast<int>(money.size()));
    for (const char* box : {"txtSupply", "txtSupply2", "txtFleetMaint", "txtFleetMaint2", "txtTotalProd"})
        EXPECT_EQ(vt::test::listedForm(money, box), MoneyForm::OneDecimal) << box;
    // "0.0" rounds the figure's decimals half away from zero: the double nearest 3413.45 lies below it.
    db().execute("update RaceSysSurvey set SupplyStatus = 3413.45 where RaceID = 1 and SystemID = 10");
    w->close();
    QApplication::processEvents();
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("txtSupply"), "3413.5");
    EXPECT_EQ(text("txtSupply2"), "3413.5");
    EXPECT_EQ(text("txtT"), "2");
    EXPECT_EQ(text("txtST"), "1");
    EXPECT_EQ(text("txtAst"), "3");
    EXPECT_TRUE(child<QCheckBox>(*w, "chkSuspectClosedWP")->isChecked());
    auto* control = child<QComboBox>(*w, "cboControlRace");
    EXPECT_EQ(items(control), QStringList({"No controlling race", "Aardvark", "Terran", "Zorg"}));
    EXPECT_EQ(control->currentText(), "Zorg");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleets")->currentText(), "Home Guard");
    EXPECT_EQ(child<QComboBox>(*w, "cboICN")->currentText(), "No ICN");

    auto* views = child<QComboBox>(*w, "cboViews");
    views->setCurrentIndex(2);
    auto* grid = child<QTableView>(*w, "grdWarpPoints");
    const QAbstractItemModel* m = grid->model();
    auto cell = [&](int r, int c) { return m->index(r, c).data().toString(); };
    ASSERT_EQ(m->rowCount(), 2);
    QStringList dest{cell(0, 5), cell(1, 5)};
    dest.sort();
    EXPECT_EQ(dest, QStringList({"Beta", "Unexplored"}));
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), "Destination");

    // Following the explored warp point to Beta; the unexplored one leaves the map alone. The
    // grid is read by warp point, so a re-sorted grid follows the row clicked.
    grid->sortByColumn(5, Qt::DescendingOrder);
    ASSERT_EQ(cell(1, 5), "Beta");
    emit grid->doubleClicked(m->index(0, 0));
    EXPECT_TRUE(dlg.sawText("Warp Point has not yet been explored"));
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(10));
    emit grid->doubleClicked(m->index(1, 2));
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(11));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(cell(0, 5), "Alpha");
    w->CentreMap(SystemId(10));

    click(*w, "cmdQuick7");
    EXPECT_EQ(views->currentIndex(), 7);
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtNotes")->toPlainText(), "Watch the Zorg");
    w->CentreMap(SystemId(11));
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtNotes")->toPlainText(), "No system note");
    EXPECT_EQ(child<QGroupBox>(*w, "Frame1")->title(), "System Details - Beta");

    views->setCurrentIndex(13);
    EXPECT_EQ(text("txtSupply2"), "0.0");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdQuick11")->isEnabled());
}

TEST_F(MapWindowTest, AMissingHullPictureIsReportedOnceAndTheMapOpens) {
    db().execute("update Race set HullPic = 'gone.gif' where RaceID = 1");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    int boxes = 0;
    for (const auto& s : dlg.shown)
        if (s.text.find("Ships/gone.gif") != std::string::npos) {
            ++boxes;
            EXPECT_NE(s.title.find("Form"), std::string::npos) << s.title;
        }
    EXPECT_EQ(boxes, 1);
    // Once the file is there, a refresh takes it without a word.
    std::filesystem::create_directories(dir / "Ships");
    QImage hull(32, 32, QImage::Format_RGB32);
    hull.fill(Qt::green);
    ASSERT_TRUE(hull.save(QString::fromStdString((dir / "Ships" / "gone.gif").string()), "PNG"));
    dlg.clear();
    click(*w, "cmdRefresh");
    EXPECT_FALSE(dlg.sawText("gone.gif"));
}

TEST_F(MapWindowTest, ASystemNotEnteredShowsNoDetails) {
    db().execute("update RaceSysSurvey set NotEntered = 1 where RaceID = 1 and SystemID = 11");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    child<QComboBox>(*w, "cboViews")->setCurrentIndex(10);
    const char* fields[] = {"txtT", "txtST", "txtAst", "txtTotalProd", "grdPlanets", "txtStars", "grdWarpPoints",
                            "pbSysLocation"};
    auto hidden = [&] {
        int n = 0;
        for (const char* f : fields) n += child<QWidget>(*w, f)->isHidden();
        return n;
    };
    EXPECT_EQ(hidden(), 0);
    auto clickOn = [&](int32_t id) {
        const System* s = w->MapSystems()->find(SystemId(id));
        w->MapSystems()->CheckForSystemSelect(s->Xcor, s->Ycor, 1);
        return w->MapSystems()->view().nMapSystemID.value();
    };
    // The planets view is refilled for the system not entered, and its listing stays hidden.
    ASSERT_EQ(clickOn(11), 11);
    EXPECT_EQ(hidden(), 8);
    EXPECT_FALSE(child<QLabel>(*w, "lblT")->isHidden());  // the captions stay
    ASSERT_EQ(clickOn(10), 10);
    EXPECT_EQ(hidden(), 0);
}

TEST_F(MapWindowTest, AMinimisedPanelKeepsItsTopRowAlone) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* min = child<QPushButton>(*w, "cmdMin");
    const char* below[] = {"OptionFrame", "cboViews", "cmdMinMax", "fraScroll", "fraZoom"};
    for (int round = 0; round < 2; ++round) {
        min->click();
        EXPECT_EQ(min->text(), "Maximise Sidebar");
        for (const char* n : below) EXPECT_TRUE(child<QWidget>(*w, n)->isHidden()) << n;
        EXPECT_FALSE(child<QWidget>(*w, "cmdFind")->isHidden());
        min->click();
        EXPECT_EQ(min->text(), "Minimise Sidebar");
        for (const char* n : below) EXPECT_FALSE(child<QWidget>(*w, n)->isHidden()) << n;
    }
}

// On a 1366x768 screen the window needs no scrolling of its own and every button it shows lies
// inside it, in each view of the side panel; a view taller than the panel scrolls within the
// panel, never sideways.
// The main view's ICN and sensor net lists show each of their entries whole at 1366x768.
TEST_F(MapWindowTest, TheSidePanelListsShowTheirLongestEntriesWhole) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ui::fitToScreen(w, QRect(0, 0, 1366, 728));
    QApplication::processEvents();
    for (const char* name : {"cboICN", "cboSensorNet"}) {
        auto* c = child<QComboBox>(*w, name);
        ASSERT_GT(c->count(), 3) << name;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const int field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), field) << c->itemText(i).toStdString();
    }
    EXPECT_LE(w->frameGeometry().width(), 1366);
}

TEST_F(MapWindowTest, EveryButtonLiesInsideTheWindowOnASmallScreen) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    const QRect screen(0, 0, 1366, 728);
    ui::fitToScreen(w, screen);
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->width() << "x" << w->height();
    // The test screen may be smaller than 1366x768, and the program then fitted the window into a
    // scroll area as it first showed: its content must still fit the small screen's room whole.
    QWidget* content = w;
    if (auto* scroll = w->findChild<QScrollArea*>("windowScroll")) {
        const QRect test = QApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(test.width() < screen.width() || test.height() < screen.height());
        content = scroll->widget();
        content->adjustSize();
        EXPECT_LE(content->height(), screen.height()) << content->width() << "x" << content->height();
        EXPECT_LE(content->width(), screen.width()) << content->width() << "x" << content->height();
    }
    auto* views = child<QComboBox>(*w, "cboViews");
    int checked = 0;
    for (int view = 0; view < views->count(); ++view) {
        views->setCurrentIndex(view);
        QApplication::processEvents();
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w)) continue;
            ++checked;
            const QScrollArea* panel = nullptr;
            for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(p); s && s->objectName() != "windowScroll") panel = s;
            if (panel) {
                const QRect r(b->mapTo(panel->viewport(), QPoint(0, 0)), b->size());
                EXPECT_GE(r.left(), 0) << view << " " << b->objectName().toStdString();
                EXPECT_LE(r.right(), panel->viewport()->width()) << view << " " << b->objectName().toStdString();
            } else {
                const QRect r(b->mapTo(content, QPoint(0, 0)), b->size());
                EXPECT_TRUE(content->rect().contains(r)) << view << " " << b->objectName().toStdString() << " at "
                                                   << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            }
        }
    }
    EXPECT_GT(checked, 300);
    for (const char* zoom : {"cmdZoomIn", "cmdZoomOut", "cmdUp", "cmdDown"}) {
        auto* b = child<QPushButton>(*w, zoom);
        EXPECT_TRUE(content->rect().contains(QRect(b->mapTo(content, QPoint(0, 0)), b->size()))) << zoom;
    }
}

TEST_F(MapWindowTest, DisplayOptionsRoundTripPerRace) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // Without a row: the designed states.
    EXPECT_TRUE(child<QCheckBox>(*w, "chkNames")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*w, "chkCap")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*w, "chkFleet")->isChecked());
    EXPECT_EQ(child<StepTextBox>(*w, "txtImp")->text(), "9");

    child<QCheckBox>(*w, "chkNames")->setChecked(false);
    child<QCheckBox>(*w, "chkFleet")->setChecked(true);
    child<QCheckBox>(*w, "chkSectorName")->setChecked(true);
    child<QCheckBox>(*w, "chkSensorNet")->setChecked(true);
    child<StepTextBox>(*w, "txtImp")->setText("12");
    EXPECT_EQ(child<StepTextBox>(*w, "txtImp")->text(), "9");
    child<StepTextBox>(*w, "txtImp")->setText("4");
    EXPECT_EQ(w->currentOptions().nShowFleets, 1);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(db().scalar("select chkFleet from RaceMapDisplay where RaceID = 1").toLong(), 1);
    EXPECT_EQ(db().scalar("select FleetImp from RaceMapDisplay where RaceID = 1").toLong(), 4);

    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(child<QCheckBox>(*w, "chkNames")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*w, "chkFleet")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*w, "chkSectorName")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*w, "chkSensorNet")->isChecked());
    EXPECT_EQ(child<StepTextBox>(*w, "txtImp")->text(), "4");

    // The hab world choice is stored at once.
    child<QRadioButton>(*w, "chkHabNum")->setChecked(true);
    EXPECT_EQ(db().scalar("select RaceViewOption from Race where RaceID = 1").toLong(), 2);
}

// Closing the map stores its options only when they were changed: after another copy of the
// program ended the month, closing a map whose options stand as stored says nothing; one whose
// options were changed says that nothing was saved.
TEST_F(MapWindowTest, ClosingAfterAMonthElsewhereStoresOnlyChangedOptions) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->close();  // the race's row, as the options stand
    QApplication::processEvents();
    noteMonthRead(GameId(gameID), 7);
    auto other = Database::open(db().path(), ctx().settings.databasePassword);
    sqlite3_update_hook(other->handle(), nullptr, nullptr);  // another process: no window here hears it
    auto monthElsewhere = [&](int to) {
        other->execute("UPDATE Game SET GameTurn = ? WHERE GameID = ?", {Variant(to), Variant(gameID)});
    };

    w = open();
    ASSERT_NE(w, nullptr);
    monthElsewhere(8);
    dlg.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.messages().empty()) << dlg.lastMessage();

    w = open();
    ASSERT_NE(w, nullptr);
    monthElsewhere(9);
    child<QCheckBox>(*w, "chkFleet")->setChecked(!child<QCheckBox>(*w, "chkFleet")->isChecked());
    const long long stored = db().scalar("select chkFleet from RaceMapDisplay where RaceID = 1").toLong();
    dlg.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.sawText("so nothing was saved")) << dlg.lastMessage();
    EXPECT_EQ(db().scalar("select chkFleet from RaceMapDisplay where RaceID = 1").toLong(), stored);
    other.reset();
    forgetMonthRead();
}

// Opening reads no moons while the options show nothing of them; ticking one that does reads
// them before the map draws again, and the asteroid cycle reads them for itself.
TEST_F(MapWindowTest, TheMoonsAreReadWhenSomethingShowsThem) {
    const int32_t belt = planet(star(10), "Ast");
    for (int i = 0; i < 3; ++i) moon(belt, "Ast");
    db().execute("update RaceSysSurvey set AstPoints = 50 where SystemID = 10");
    for (const char* box : {"chkAstUnCol", "chkO2"}) {
        auto* w = open();
        ASSERT_NE(w, nullptr);
        w->grab();
        EXPECT_FALSE(w->MapSystems()->moonsRead()) << box;
        EXPECT_EQ(w->MapSystems()->Item("10").UnColAstPrim, 0);
        child<QCheckBox>(*w, box)->setChecked(true);
        EXPECT_TRUE(w->MapSystems()->moonsRead()) << box;
        EXPECT_EQ(w->MapSystems()->Item("10").UnColAstPrim, 15) << box;
        child<QCheckBox>(*w, box)->setChecked(false);
        w->close();
        QApplication::processEvents();
    }
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nextCycleSystem(*w->MapSystems(), 6, SystemId(), false, 1), SystemId(10));
    EXPECT_TRUE(w->MapSystems()->moonsRead());
}

// A new race's row holds only its RaceID: its map opens as a race without a row does.
TEST_F(MapWindowTest, ANewRaceRowOpensWithTheDesignedStates) {
    insert("RaceMapDisplay", {{"RaceID", kMe}});
    auto* w = open();
    ASSERT_NE(w, nullptr);
    for (const char* ticked : {"chkNames", "chkHidden", "chkSN", "chkCap", "chkLoadO2"})
        EXPECT_TRUE(child<QCheckBox>(*w, ticked)->isChecked()) << ticked;
    EXPECT_FALSE(child<QCheckBox>(*w, "chkFleet")->isChecked());
    EXPECT_EQ(child<StepTextBox>(*w, "txtImp")->text(), "9");
}

TEST_F(MapWindowTest, FleetImportanceAndColourTexts) {
    const std::pair<const char*, int32_t> imp[] = {{"", 0}, {"abc", 0}, {"3x", 3}, {"12", 9}, {"-2", -2}, {"-1e12", -2147483647 - 1}};
    for (auto [t, v] : imp) EXPECT_EQ(fleetImportanceOf(t), v) << t;
    const std::pair<const char*, int32_t> col[] = {{"300", 255}, {"-5", 0}, {"12.5", 12}, {"abc", 0}, {"64", 64}};
    for (auto [t, v] : col) EXPECT_EQ(colourValueOf(t), v) << t;

    auto* w = open();
    ASSERT_NE(w, nullptr);
    // The arrows step within 1 to 9: at 9 up does nothing, at 1 down does nothing, 4 up is 5.
    auto* box = child<StepTextBox>(*w, "txtImp");
    const std::tuple<const char*, int, const char*> steps[] = {{"9", 1, "9"}, {"1", -1, "1"}, {"4", 1, "5"}, {"4", -1, "3"}, {"12", 1, "9"}};
    for (auto [from, by, to] : steps) {
        box->setText(from);
        box->stepBy(by);
        EXPECT_EQ(box->text(), to) << from << " by " << by;
    }
    child<QLineEdit>(*w, "txtRed")->setText("300");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRed")->text(), "255");
    child<QLineEdit>(*w, "txtRed")->setText("0");
    child<QLineEdit>(*w, "txtGreen")->setText("0");
    child<QLineEdit>(*w, "txtBlue")->setText("64");
    click(*w, "cmdSaveColour");
    EXPECT_EQ(w->currentOptions().nMapBackColour, 4194304u);
    EXPECT_EQ(db().scalar("select MapBlue from Race where RaceID = 1").toLong(), 64);
}

// Every display option of the three groups and every hab world button tells what it draws, but
// the few designed without a tip; the fleet importance box tells how it filters.
TEST_F(MapWindowTest, EveryDisplayOptionHasItsToolTip) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    const std::set<QString> untipped = {"chkOtherFleet", "chkFleetSupply", "chkControlColour", "chkICNCost", "chkCap", "chkSN"};
    int tipped = 0;
    for (const char* group : {"fraFleet", "fraSurvey", "fraOther", "fraHab"}) {
        auto* frame = w->findChild<QWidget*>(group);
        ASSERT_NE(frame, nullptr) << group;
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            if (b->objectName().isEmpty()) continue;
            EXPECT_EQ(b->toolTip().isEmpty(), untipped.count(b->objectName()) > 0) << b->objectName().toStdString();
            tipped += !b->toolTip().isEmpty();
        }
    }
    EXPECT_EQ(tipped, 40);
    EXPECT_EQ(child<StepTextBox>(*w, "txtImp")->toolTip(),
              "Display only fleets with at least this importance. Fleet importace is set on the Fleet window (F4). 1 = highest.");
    EXPECT_EQ(child<QCheckBox>(*w, "chkBH")->toolTip(),
              "Displays a wheat coloured circle around any system which has been noted as being a possible black hole or strongly defended"
              " hostile system. Wheat?? Seriously running out of colours here!!");
    EXPECT_EQ(child<QRadioButton>(*w, "chkNoHab")->toolTip(), "Removes all icons showing hab or hostile data");
    // The two refresh buttons say what they reload.
    EXPECT_EQ(child<QPushButton>(*w, "cmdRefresh")->toolTip(),
              "All the map data is held in memory. This in-memory data is usually updated by other windows but if you think the map is"
              " out of date, use this button to referesh all map data.");
    EXPECT_EQ(child<QPushButton>(*w, "cmdRefresh2")->toolTip(), "Refresh all map data");
}

TEST_F(MapWindowTest, KeysMoveZoomAndStepThroughTheHistory) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto& v = w->MapSystems()->view();
    const int32_t y = v.MapYOffset;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, "8");
    QApplication::sendEvent(w, &up);
    EXPECT_EQ(v.MapYOffset, y + 3000);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
    QApplication::sendEvent(w, &plus);
    EXPECT_FLOAT_EQ(v.nMapZoom, 1.25f);

    // Page Down right after opening does nothing; the history steps back and forth.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    EXPECT_EQ(v.nCentreHistoryIndex, 1);
    w->CentreMap(SystemId(11));
    w->CentreMap(SystemId(12));
    EXPECT_EQ(v.CentreHistory, (std::vector<SystemId>{SystemId(10), SystemId(11), SystemId(12)}));
    QApplication::sendEvent(w, &down);
    EXPECT_EQ(v.nCentreHistoryIndex, 2);
    EXPECT_EQ(v.nMapSystemID, SystemId(11));
    QKeyEvent pgUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(w, &pgUp);
    QApplication::sendEvent(w, &pgUp);
    EXPECT_EQ(v.nCentreHistoryIndex, 3);
    EXPECT_EQ(v.CentreHistory.size(), 3u);

    // Refresh keeps zoom and the current system.
    w->RefreshMap();
    EXPECT_FLOAT_EQ(w->MapSystems()->view().nMapZoom, 1.25f);
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(12));
}

TEST_F(MapWindowTest, ScreenshotsAreNumberedPngs) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    std::filesystem::create_directories(dir / "screenshots");
    { std::ofstream(dir / "screenshots" / "screenshot1.png") << "x"; }
    { std::ofstream(dir / "screenshots" / "screenshot3.png") << "x"; }
    const std::string first = w->SaveScreenshot();
    EXPECT_EQ(std::filesystem::path(first).filename(), "screenshot2.png");
    QImage img;
    EXPECT_TRUE(img.load(QString::fromStdString(first)));
    EXPECT_GT(img.width(), 0);
    EXPECT_EQ(std::filesystem::path(w->SaveScreenshot()).filename(), "screenshot4.png");
    EXPECT_TRUE(child<QWidget>(*w, "Frame1")->isVisible());
}

// Its time is measured in bench/bench_map.cpp.
TEST_F(MapWindowTest, OpensAndZoomsOnTwoThousandSystems) {
    db().begin();
    for (int i = 0; i < 2000; ++i) system(100 + i, "S" + std::to_string(i), (i % 50) * 600, (i / 50) * 600);
    db().commit();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->grab();
    w->MapSystems()->Zoom(true);
    EXPECT_FALSE(w->grab().isNull());
    EXPECT_EQ(w->MapSystems()->Count(), 2003);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

using vt::ui::frmAltMap;

class MapEditTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        system(10, "Alpha", 1000, 2000, {{"RoughPoints", 150}, {"DetailedPoints", 150}});
        db().execute("update Race set SystemID = 10 where RaceID = 1");
        low = warpPoint(10, 3, 0, 0, 0);
        mid = warpPoint(10, 9, 0, 0, 0);
        high = warpPoint(10, 14, 0, 0, 0);
        insert("AdminCommand", {{"RaceID", kMe}, {"ACDescription", "Core"}, {"Sector", 1}});
        insert("AdminCommand", {{"RaceID", kAlien}, {"ACDescription", "Theirs"}, {"Sector", 1}});
        frmAltMap::OpenGGM({});
        w = frmAltMap::loaded();
    }
    void TearDown() override {
        if (w) w->close();
        QApplication::processEvents();
        MapTest::TearDown();
    }
    void typeSurvey(const QStringList& values) {
        const char* names[] = {"txtRWP", "txtDWP", "txtPSHW", "txtPSNHW", "txtPSAB", "txtCSHW", "txtCSNHW", "txtCSAB"};
        for (int i = 0; i < values.size(); ++i) child<QLineEdit>(*w, names[i])->setText(values[i]);
    }
    long charted(int32_t wp) {
        return db().scalar("select Charted from RaceWPSurvey where RaceID = 1 and WarpPointID = ?", {Variant(wp)})
            .toLong();
    }
    frmAltMap* w = nullptr;
    int32_t low = 0, mid = 0, high = 0;
};

TEST_F(MapEditTest, KnowledgeEditsAreWrittenAtOnceButNotWhileFilling) {
    ASSERT_NE(w, nullptr);
    auto* sector = child<QComboBox>(*w, "cboSector");
    EXPECT_EQ(items(sector), QStringList({"No Sector", "Core"}));
    sector->setCurrentIndex(1);
    emit sector->activated(1);
    EXPECT_EQ(db().scalar("select SectorID from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(),
              sector->itemData(1).toInt());
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->SectorID, AdminCommandId(sector->itemData(1).toInt()));
    click(*w, "chkPBH");
    EXPECT_EQ(db().scalar("select BH from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 1);
    // Refilling the panel writes nothing back.
    db().execute("update RaceSysSurvey set BH = 0 where RaceID = 1 and SystemID = 10");
    w->DisplaySidebarInfo();
    EXPECT_EQ(db().scalar("select BH from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 0);
    // Without a survey row only the sector list says so.
    db().execute("delete from RaceSysSurvey where RaceID = 1 and SystemID = 10");
    emit sector->activated(0);
    EXPECT_TRUE(dlg.sawText("ERROR: Cannot find race system survey record"));
}

TEST_F(MapEditTest, SurveySaveChartsAndClamps) {
    ASSERT_NE(w, nullptr);
    setSpaceMasterMode(true);
    child<QComboBox>(*w, "cboViews")->setCurrentIndex(3);
    EXPECT_EQ(child<QLineEdit>(*w, "txtRWP")->text(), "150");

    // Letters: refused, nothing written.
    typeSurvey({"200", "x", "0", "0", "0", "0", "0", "0"});
    click(*w, "cmdSurveySave");
    EXPECT_TRUE(dlg.sawText("Detailed Survey"));
    EXPECT_EQ(charted(low), 0);
    EXPECT_EQ(db().scalar("select RoughPoints from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 150);

    // Rough above 200 counts as complete: types below 7 charted.
    game().nGameTurn = 5;
    typeSurvey({"250", "150", "60", "0", "0", "0", "0", "0"});
    click(*w, "cmdSurveySave");
    EXPECT_EQ(std::make_tuple(charted(low), charted(mid), charted(high)), std::make_tuple(1L, 0L, 0L));
    EXPECT_EQ(db().scalar("select RoughPoints from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 200);
    EXPECT_EQ(db().scalar("select HWPoints from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 50);
    EXPECT_EQ(db().scalar("select LastSaved from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 5);
    EXPECT_EQ(child<QLineEdit>(*w, "txtRWP")->text(), "200");

    // Detailed at 200: types below 12.
    typeSurvey({"200", "200"});
    click(*w, "cmdSurveySave");
    EXPECT_EQ(std::make_tuple(charted(low), charted(mid), charted(high)), std::make_tuple(1L, 1L, 0L));

    // Cancel shows the stored values again.
    typeSurvey({"7"});
    click(*w, "cmdCancel");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRWP")->text(), "200");

    // The record gone: failure reported, nothing charted.
    db().execute("update RaceWPSurvey set Charted = 0");
    db().execute("delete from RaceSysSurvey where RaceID = 1 and SystemID = 10");
    w->MapSystems()->find(SystemId(10))->DetailedPoints = 0;
    typeSurvey({"200", "200"});
    click(*w, "cmdSurveySave");
    EXPECT_TRUE(dlg.sawText("ERROR: No RaceSysSurvey record"));
    EXPECT_EQ(charted(low), 0);
}

// Saves of other windows show on the open map once control is back in the event loop.
TEST_F(MapEditTest, ChangesStoredElsewhereShowOnTheMap) {
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->MapSystems()->find(SystemId(10))->Fleet, 0);
    // The fleet window's New Fleet (an action writing a Fleet row).
    ASSERT_TRUE(runAction("cmdNew_Click", [&] { fleet(10, 1, 9); }));
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->Fleet, 0);  // not in the middle of the command
    refreshWindows();
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->Fleet, 1);
    // The surveying window's Save.
    setSpaceMasterMode(true);
    SaveSystemSurvey saved{currentAccess(), RaceId(kMe), SystemId(10), {180, 150, 0, 0, 0, 0, 0, 0}};
    ASSERT_TRUE(run(saved).done);
    refreshWindows();
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->RoughPoints, 180);
    // A failed save shows nothing: the map keeps what is stored.
    EXPECT_FALSE(runAction("cmdSave", [&] {
        db().execute("update RaceSysSurvey set RoughPoints = 7 where RaceID = 1 and SystemID = 10");
        throw std::runtime_error("later failure");
    }));
    refreshWindows();
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->RoughPoints, 180);
}

// The map's survey Save asks for clearance as the surveying window's does, when it acts.
TEST_F(MapEditTest, SurveySaveNeedsClearance) {
    ASSERT_NE(w, nullptr);
    child<QComboBox>(*w, "cboViews")->setCurrentIndex(3);
    setSpaceMasterMode(false);
    game().bPlayerUpdate = false;
    typeSurvey({"180", "150", "0", "0", "0", "0", "0", "0"});
    click(*w, "cmdSurveySave");  // the password window is cancelled
    EXPECT_TRUE(dlg.sawText("You are not cleared to change Survey Information - Sorry"));
    EXPECT_FALSE(dlg.sawText("ERROR: No RaceSysSurvey record"));
    EXPECT_EQ(db().scalar("select RoughPoints from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 150);
    game().bPlayerUpdate = true;
    click(*w, "cmdSurveySave");
    EXPECT_EQ(db().scalar("select RoughPoints from RaceSysSurvey where RaceID = 1 and SystemID = 10").toLong(), 180);
}

// Values no box of the map can give are refused by the commands themselves, writing nothing.
TEST_F(MapEditTest, CommandsRefuseWhatTheirBoxesCannotHold) {
    ASSERT_NE(w, nullptr);
    const RaceAccess me = playerOf(kMe.value());
    const SystemId alpha(10);
    const AdminCommandId theirs(static_cast<int32_t>(
        db().scalar("select AdminCommandID from AdminCommand where RaceID = ?", {Variant(kAlien)}).toLong()));
    // A command of the race's own that is no sector.
    const AdminCommandId hq(static_cast<int32_t>(
        insert("AdminCommand", {{"RaceID", kMe.value()}, {"ACDescription", "HQ"}, {"Sector", 0}, {"SystemID", 10}})));
    const long long elsewhere = insert("Game", {{"GameName", "Elsewhere"}});
    insert("Race", {{"RaceID", 7}, {"GameID", elsewhere}, {"RaceTitle", "Far"}, {"RaceName", "Fars"}, {"FlagPic", ""},
                    {"HullPic", ""}, {"RacePic", ""}, {"SystemID", 0}, {"TechLevel", 1}});
    SurveyPoints tooRough, tooMany;
    tooRough.values[0] = 201;
    tooMany.values[4] = 51;
    MapDisplayValues tenImportant;
    tenImportant.FleetImp = 10;
    MapDisplayValues boxAtTwo;
    boxAtTwo.boxes["chkNames"] = 2;
    const std::pair<std::function<CommandResult()>, std::string> cases[] = {
        {[&] { SaveMapColour c{me, kMe, 0, 256, 0}; return run(c); }, "Green must be a whole number from 0 to 255"},
        {[&] { SaveMapColour c{me, kMe, -1, 0, 0}; return run(c); }, "Red must be a whole number from 0 to 255"},
        {[&] { SaveGridSize c{me, kMe, std::nan("")}; return run(c); }, rangeMessage(kGridSizeField)},
        {[&] { SaveViewOption c{me, kMe, 4}; return run(c); }, "Choose one of the three habitable world views"},
        {[&] { SaveMapDisplay c{me, kMe, tenImportant}; return run(c); }, rangeMessage(kMapFleetImpField)},
        {[&] { SaveMapDisplay c{me, kMe, boxAtTwo}; return run(c); }, rangeMessage(kMapBoxField)},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, alpha, Knowledge::BlackHole, 2); return run(c); }, "A mark is either set or clear"},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, alpha, Knowledge::Sector, theirs.value()); return run(c); },
         otherRaceRefusal(rowKind(AdminCommandId()))},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, alpha, Knowledge::Sector, hq.value()); return run(c); },
         "Choose one of the race's sectors, or No Sector"},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, alpha, Knowledge::ControlRace, 99); return run(c); }, goneRefusal(rowKind(RaceId()))},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, alpha, Knowledge::OldControl, 7); return run(c); }, otherGameRefusal(rowKind(RaceId()))},
        {[&] { auto c = SetSystemKnowledge::of(me, kMe, SystemId(99), Knowledge::BlackHole, 1); return run(c); }, goneRefusal(rowKind(SystemId()))},
        {[&] { SaveSurveyPoints c{spaceMaster(), kMe, alpha, tooRough}; return run(c); }, rangeMessage(kWarpSurveyPointsField)},
        {[&] { SaveSurveyPoints c{spaceMaster(), kMe, alpha, tooMany}; return run(c); }, rangeMessage(kBodySurveyPointsField)},
        {[&] { SaveSystemNote c{me, kMe, SystemId(), "Lost"}; return run(c); }, "Choose a system on the map first"},
        {[&] { SaveReverseST c{me, RaceId(99), true}; return run(c); }, goneRefusal(rowKind(RaceId()))},
    };
    for (const auto& [attempt, refusal] : cases) {
        const long long before = ctx().game->counters().rowsChanged;
        const CommandResult r = attempt();
        EXPECT_EQ(r.refusal, refusal);
        EXPECT_EQ(ctx().game->counters().rowsChanged, before) << refusal;
    }
}

TEST_F(MapEditTest, NotesAreSavedPerRace) {
    ASSERT_NE(w, nullptr);
    insert("SystemNotes", {{"RaceID", kAlien}, {"SystemID", 10}, {"Notes", "alien"}});
    child<QComboBox>(*w, "cboViews")->setCurrentIndex(7);
    auto* notes = child<QPlainTextEdit>(*w, "txtNotes");
    EXPECT_EQ(notes->toPlainText(), "No system note");
    notes->setPlainText("First");
    click(*w, "cmdSaveNotes");
    notes->setPlainText("Second");
    click(*w, "cmdSaveNotes");
    EXPECT_EQ(db().scalar("select Notes from SystemNotes where RaceID = 1 and SystemID = 10").toText(), "Second");
    EXPECT_EQ(db().scalar("select Notes from SystemNotes where RaceID = 2 and SystemID = 10").toText(), "alien");
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// Every level of the right-click menu gives each entry a letter of its own, on the texts the
// window names them by; a fleet's name shows as it stands.
TEST_F(MapEditTest, EveryPopupLevelHasDistinctLetters) {
    ASSERT_NE(w, nullptr);
    fleet(10, 1, 5, kMe, false, "Bits & Pieces");
    fleet(10, 1, 5, kMe, false, "Home Guard");
    fleet(10, 1, 5, kMe, false, "Home Guard");
    windowValues().nCFNStartSystemID = SystemId(10);
    w->MapSystems()->handOver().nDepotMoveSystemID = SystemId(10);
    w->MapSystems()->view().nMapSystemID = SystemId(10);
    w->buildPopup(w->MapSystems()->PopupFor(SystemId(10)));
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        QSet<QChar> letters;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QChar m = ui::mnemonicOf(a->text());
            EXPECT_FALSE(m.isNull()) << a->text().toStdString();
            EXPECT_FALSE(letters.contains(m)) << menu->objectName().toStdString() << ": " << a->text().toStdString();
            letters.insert(m);
            if (a->menu()) check(a->menu());
        }
    };
    QMenu* popup = w->popupMenu();
    check(popup);
    auto shown = [](QAction* a) { return a->text().remove(QRegularExpression("&(?!&)")).replace("&&", "&"); };
    std::map<std::string, std::string> texts;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            texts[name.toStdString()] = shown(a).toStdString();
            if (a->menu()) collect(a->menu());
        }
    };
    collect(popup);
    EXPECT_EQ(texts["mnuSI0"], "System Information");
    EXPECT_EQ(texts["mnuSI4"], "System Order of Battle");
    EXPECT_EQ(texts["mnuDSBcom"], "Buy DSB-com for all WPs");
    EXPECT_EQ(texts["mnuFleets"], "Open Fleet Window");
    EXPECT_EQ(texts["mnuCFN"], "CFN");
    EXPECT_EQ(texts["mnuStart"], "Set as Start System (Alpha)");
    EXPECT_EQ(texts["mnuSelect"], "Cancel Depot Move from Alpha");
    EXPECT_EQ(texts["mnuLineUp"], "Line Up Systems");
    EXPECT_EQ(texts["mnuSave"], "Save System Positions");
    QStringList fleets;
    for (QAction* a : popup->findChild<QMenu*>("mnuFleets")->actions()) fleets << shown(a);
    EXPECT_EQ(fleets, (QStringList{"Bits & Pieces", "Home Guard", "Home Guard"}));
}

TEST_F(MapEditTest, DepotMovesNeedSupplyOfAThousand) {
    ASSERT_NE(w, nullptr);
    system(20, "Rich", 5000, 2000, {{"SupplyStatus", 1000.0}});
    system(21, "Poor", 8000, 2000, {{"SupplyStatus", 999.9}});
    insert("Depot", {{"RaceID", kMe}, {"SystemID", 10}, {"PlacementTurn", 1}});
    insert("Depot", {{"RaceID", kMe}, {"SystemID", 10}, {"PlacementTurn", 1}});
    game().nGameTurn = 9;
    w->RefreshMap();
    auto menuFor = [&](int32_t sys) -> QMenu* {
        w->MapSystems()->view().nMapSystemID = SystemId(sys);
        w->buildPopup(w->MapSystems()->PopupFor(SystemId(sys)));
        return w->popupMenu();
    };
    auto trigger = [&](QMenu* m, const char* name) {
        for (QAction* a : m->actions())
            if (a->objectName() == name) return a->trigger();
        FAIL() << name;
    };
    trigger(menuFor(21), "mnuPlace");  // no move under way: nothing
    EXPECT_TRUE(dlg.shown.empty());
    trigger(menuFor(10), "mnuSelect");
    EXPECT_EQ(w->MapSystems()->handOver().nDepotMoveSystemID, SystemId(10));
    QMenu* m = menuFor(21);
    bool cancelCaption = false;
    for (QAction* a : m->actions()) cancelCaption |= a->text() == "Cancel &Depot Move from Alpha";
    EXPECT_TRUE(cancelCaption);
    trigger(m, "mnuPlace");
    EXPECT_TRUE(dlg.sawText("Supply Depots can only be placed in a system with a supply status of at least 1000"));
    EXPECT_EQ(w->MapSystems()->handOver().nDepotMoveSystemID, SystemId(10));
    trigger(menuFor(20), "mnuPlace");
    EXPECT_EQ(db().scalar("select count(*) from Depot where SystemID = 10").toLong(), 1);
    EXPECT_EQ(db().scalar("select PlacementTurn from Depot where SystemID = 20").toLong(), 9);
    EXPECT_EQ(w->MapSystems()->handOver().nDepotMoveSystemID, SystemId(0));
    // Windows not installed leave their entries greyed.
    trigger(menuFor(10), "mnuNotes");
    EXPECT_EQ(child<QComboBox>(*w, "cboViews")->currentIndex(), 7);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// Alt and a letter reach one control of the map, whichever side panel view shows: two controls
// shown together on one letter would only pass the focus between them. The panel's tick box for
// unexplored warp points and the quick bar's supply button are named: both keep their captions.
TEST_F(MapWindowTest, EveryShownControlHasALetterNoOtherHas) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    auto plain = [](QString t) { return t.remove(QRegularExpression("&(?!&)")).replace("&&", "&"); };
    auto* wp = child<QCheckBox>(*w, "chkWP");
    auto* supply = child<QPushButton>(*w, "cmdQuick13");
    EXPECT_EQ(plain(wp->text()), "Display Unexplored Warp Points");
    EXPECT_EQ(plain(supply->text()), "Supply");
    EXPECT_FALSE(ui::mnemonicOf(wp->text()).isNull());
    EXPECT_FALSE(ui::mnemonicOf(supply->text()).isNull());
    EXPECT_NE(ui::mnemonicOf(wp->text()), ui::mnemonicOf(supply->text()));
    auto* views = child<QComboBox>(*w, "cboViews");
    int checked = 0;
    for (int view = 0; view < views->count(); ++view) {
        views->setCurrentIndex(view);
        QApplication::processEvents();
        QMultiHash<QChar, QString> shown;
        auto note = [&](QWidget* c, const QString& text) {
            const QChar m = ui::mnemonicOf(text);
            if (!m.isNull() && c->isVisibleTo(w)) shown.insert(m, c->objectName() + " \"" + plain(text) + "\"");
        };
        // The cycle view's Next buttons, one beside each search, share their letter on purpose:
        // Alt+N walks down the column and Space runs the search in focus.
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (!b->objectName().startsWith("cmdCycle") || b->objectName() == "cmdCycleSys") note(b, b->text());
        for (auto* l : w->findChildren<QLabel*>())
            if (l->buddy()) note(l, l->text());
        for (auto* g : w->findChildren<QGroupBox*>())
            if (g->isCheckable()) note(g, g->title());
        for (const QChar c : shown.uniqueKeys()) {
            ++checked;
            EXPECT_EQ(shown.count(c), 1) << views->itemText(view).toStdString() << ": " << QString(c).toStdString()
                                         << " on " << shown.values(c).join(", ").toStdString();
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace vt::test
