// Both layouts of the system window offscreen on the same systems: the planet grid's cells, the
// never-entered refusal, what a showing writes, the warp point grid with Enter, Reveal and Hide,
// probing, survey planning and the opener's choice of layout.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QPageLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <memory>

#include "core/gamesettings.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/tablemodel.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "gen_support.h"
#include "reports/engine.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/frmSystem1024.h"
#include "universe/ui/systemwindowbase.h"

namespace vt::test {
namespace {

QString gridCell(const QTableView* g, int row, int col) { return cellText(g, row, col); }

int gridFilledRows(const QTableView* g) {
    int n = 0;
    while (n < rowCount(g) && !gridCell(g, n, 0).isEmpty()) ++n;
    return n;
}

QStringList column(const QTableView* g, int col) {
    QStringList out;
    for (int r = 0; r < gridFilledRows(g); ++r) out << gridCell(g, r, col);
    return out;
}

OpenArgs onSystemOpen(long id) {
    OpenArgs a;
    a.systemID = SystemId(id);
    return a;
}

enum class Layout { Small, Full };

class LayoutsTest : public GenTest, public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        GenTest::SetUp();
        resetServices();
        setLoggedOnRaceTitle("Humans");
        db().execute("update Race set RaceName = 'Humans' where RaceID = ?", {Variant(raceID)});
        // The first of the high-technology natives, under a name of the test's own.
        db().execute("update Race set RaceName = 'Ancients', RaceTitle = 'Elder Ones' where RaceID = 8");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frmSystem")) delete w;
        resetServices();
        GenTest::TearDown();
    }
    bool full() const { return GetParam() == Layout::Full; }
    std::unique_ptr<QWidget> open(long systemID) {
        if (full()) return std::make_unique<ui::frmSystem1024>(onSystemOpen(systemID));
        return std::make_unique<ui::frmSystem>(onSystemOpen(systemID));
    }
    SystemWindowModel& model(QWidget& w) {
        if (auto* f = qobject_cast<ui::frmSystem1024*>(&w)) return f->model();
        return static_cast<ui::frmSystem&>(w).model();
    }

    // A probed single-star system whose habitable worlds are surveyed, with a planet of the
    // high-technology race 8 holding a second population, an ST world without an index, an
    // asteroid belt with colonies and a gas giant.
    int32_t populated(const std::string& name, bool probed = true) {
        const int32_t sys = addSystem(++number_, 4, true, name);
        db().execute("update RaceSysSurvey set Probe = ?, HWPoints = 50 where SystemID = ?",
                     {Variant(probed ? 1 : 0), Variant(sys)});
        const auto star = insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}, {"CompanionDist", 0}});
        using Cols = std::vector<std::pair<std::string, Variant>>;
        auto planet = [&](const std::string& pname, const std::string& type, double distance, Cols more) {
            Cols c{{"StarID", star}, {"Name", pname}, {"Type", type}, {"Distance", distance}, {"Radian", 2},
                      {"MinContentID", 3}};
            for (auto& m : more) c.push_back(m);
            return insert("Planet", c);
        };
        planet("Terra", "T", 1,
               {{"EnvValueID", 1}, {"HabIndex", 4}, {"RaceID", 8}, {"Population", 100}, {"RaceID2", raceID},
                {"Population2", 20}});
        planet("Hot", "ST", 2, {{"EnvValueID", 1}, {"HabIndex", 0}});
        belt_ = planet("Belt", "Ast", 3, {{"EnvValueID", 4}, {"NumMoons", 2}});
        insert("Moon", {{"PlanetID", belt_}, {"Name", "A1"}, {"Type", "Ast"}, {"EnvValueID", 4}, {"MinContentID", 3},
                        {"RaceID", raceID}, {"Population", 1.6}});
        insert("Moon", {{"PlanetID", belt_}, {"Name", "A2"}, {"Type", "Ast"}, {"EnvValueID", 4}, {"MinContentID", 3},
                        {"Population", 2}});
        planet("Jove", "G", 4, {{"EnvValueID", 2}});
        return sys;
    }
    int number_ = 0;
    long long belt_ = 0;
};

// At 1366 wide every grid shows all its columns, whichever body is chosen (a belt's asteroids and
// a planet's moons lay the moon grid out differently); none scrolls sideways.
TEST_P(LayoutsTest, NoGridScrollsSidewaysOnASmallScreen) {
    const int32_t sys = populated("Wide");
    const auto jove = db().scalar("select PlanetID from Planet where Name = 'Jove'").toLong();
    for (const char* moon : {"Io", "Europa", "Ganymede"})
        insert("Moon", {{"PlanetID", jove}, {"Name", moon}, {"Type", "B"}, {"EnvValueID", 3}, {"MinContentID", 3},
                        {"RaceID", raceID}, {"Population", 123456.5}});
    db().execute("update Planet set NumMoons = 3 where PlanetID = ?", {Variant(jove)});
    auto w = open(sys);
    w->show();
    ui::fitToScreen(w.get(), QRect(0, 0, 1366, 728));
    auto* planets = child<QTableView>(*w, "grdPrimaryPlanets");
    for (int row = 0; row < gridFilledRows(planets); ++row) {
        planets->selectionModel()->setCurrentIndex(planets->model()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), 1366);
        for (const char* name : {"grdPrimaryPlanets", "grdMoons", "grdWarpPoints"}) {
            auto* g = child<QTableView>(*w, name);
            EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0)
                << name << " with " << gridCell(planets, row, 0).toStdString() << " chosen";
        }
    }
}

TEST_P(LayoutsTest, PlanetGridShowsWhatTheViewingRaceKnows) {
    setSpaceMasterMode(false);
    habitability().RaceHI[4] = 1;
    habitability().nHIMode = 2;
    const int32_t sys = populated("Kethra");
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    EXPECT_EQ(column(g, 0), QStringList({"Terra", "Hot", "Belt", "Jove"}));
    EXPECT_EQ(column(g, 4), QStringList({"HT Race", "-", "-", "-"}));
    EXPECT_EQ(gridCell(g, 0, 5), "100*");
    EXPECT_EQ(gridCell(g, 0, 1), "Benign");
    EXPECT_EQ(g->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(gridCell(g, 0, 9), " 4");
    EXPECT_EQ(gridCell(g, 0, 2), "Normal");
    EXPECT_EQ(gridCell(g, 0, 3), " 100%");
    EXPECT_EQ(gridCell(g, 1, 9), "N/A");
    EXPECT_EQ(gridCell(g, 2, 5), full() ? "(3.6)" : "4");
    EXPECT_EQ(gridCell(g, 2, 2), "No Survey");  // asteroids not surveyed
    EXPECT_EQ(gridCell(g, 3, 5), "-");
    EXPECT_EQ(gridCell(g, 3, 2), "Normal");  // a gas giant's minerals need no survey
    // The first planet is chosen: its panel shows both populations and races.
    EXPECT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Terra");
    EXPECT_EQ(child<QLineEdit>(*w, "txtPop2")->text(), "20");
    EXPECT_EQ(child<QComboBox>(*w, "cboRace2")->currentText(), "Humans");
    // The belt lists its colonies, the gas giant no moons.
    setCurrentCell(g, 2, 0);
    if (!full()) g->selectRow(2);
    auto* moons = child<QTableView>(*w, "grdMoons");
    EXPECT_EQ(column(moons, 0), QStringList({"A1", "A2"}));
    EXPECT_EQ(gridCell(moons, 0, 5), "1.6");
    setCurrentCell(g, 3, 0);
    if (!full()) g->selectRow(3);
    EXPECT_EQ(gridCell(moons, 0, 0), "No Moons");

    // The Space Master reads the race's name; an unprobed system shows question marks.
    setSpaceMasterMode(true);
    const int32_t dark = populated("Dark", false);
    auto w2 = open(dark);
    auto* g2 = child<QTableView>(*w2, "grdPrimaryPlanets");
    EXPECT_EQ(column(g2, 4), QStringList({"?", "?", "-", "-"}));
    EXPECT_EQ(column(g2, 5), QStringList({"?", "?", "-", full() ? "?" : "-"}));
    EXPECT_EQ(child<QLineEdit>(*w2, "txtPop")->text(), "?");
    auto w3 = open(sys);
    EXPECT_EQ(gridCell(child<QTableView>(*w3, "grdPrimaryPlanets"), 0, 4), "Ancients");
}

TEST_P(LayoutsTest, AGeneratedSystemIsShownRowForRow) {
    dice::seed(11);
    SystemGenerator gen(SystemLayout::Small);
    const RunResult r = newSystem(gen, false, true);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    ASSERT_TRUE(saveSystem(gen, "Nova").done);
    auto w = open(r.systemID.value());
    const SystemPlan& plan = gen.plan();
    EXPECT_EQ(child<QComboBox>(*w, "cboSystems")->currentText(), "Nova");
    EXPECT_EQ(gridFilledRows(child<QTableView>(*w, "grdWarpPoints")), static_cast<int>(plan.warpPoints.size()));
    ASSERT_FALSE(plan.stars.empty());
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    if (!g->isHidden()) {
        EXPECT_EQ(gridFilledRows(g), static_cast<int>(plan.stars[0].planets.size()));
        // Fully surveyed and probed: no question marks in the value column.
        for (int row = 0; row < gridFilledRows(g); ++row) EXPECT_NE(gridCell(g, row, 3), "?") << row;
    }
}

TEST_P(LayoutsTest, NeverEnteredIsRefusedOutsideSpaceMasterModeAndLeavesNothingShown) {
    const int32_t seen = populated("Seen");
    const int32_t hidden = populated("Hidden");
    db().execute("update RaceSysSurvey set NotEntered = 1 where SystemID = ?", {Variant(hidden)});
    setSpaceMasterMode(false);
    auto w = open(seen);
    EXPECT_EQ(model(*w).state.nSystemID, SystemId(static_cast<int32_t>(seen)));
    auto* systems = child<QComboBox>(*w, "cboSystems");
    systems->setCurrentIndex(systems->findText("Hidden"));
    EXPECT_EQ(dlg.lastMessage(), kNeverEntered);
    EXPECT_EQ(model(*w).state.nSystemID, SystemId());
    EXPECT_FALSE(model(*w).state.bUpdatingDisplay);
    EXPECT_FALSE(model(*w).state.bSystemListClick);
    EXPECT_FALSE(child<QTableView>(*w, "grdPrimaryPlanets")->isVisibleTo(w.get()));
    EXPECT_FALSE(child<QPushButton>(*w, "cmdPrint")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdNotes")->isEnabled());
    // The Space Master sees it, with the box ticked in the full-size layout.
    setSpaceMasterMode(true);
    auto sm = open(hidden);
    EXPECT_EQ(model(*sm).state.nSystemID, SystemId(static_cast<int32_t>(hidden)));
    if (full()) {
        EXPECT_TRUE(child<QCheckBox>(*sm, "chkNotEntered")->isChecked());
    }
}

TEST_P(LayoutsTest, ShowingASystemWritesNothing) {
    const int32_t a = populated("Alpha");
    const int32_t b = populated("Beta");
    addWarpPoint(a, 0, true, 4, 3);
    auto w = open(a);
    const long long before = db().scalar("select total_changes()").toLongLong();
    if (full()) static_cast<ui::frmSystem1024*>(w.get())->MoveToSystem(SystemId(static_cast<int32_t>(b)));
    else static_cast<ui::frmSystem*>(w.get())->MoveToSystem(SystemId(static_cast<int32_t>(b)));
    if (full()) child<QCheckBox>(*w, "chkActualPop")->click();
    EXPECT_EQ(db().scalar("select total_changes()").toLongLong(), before);
    if (!full()) return;
    // The notes box, once open, adds the race's "No notes" row of each system it shows, and only that.
    click(*w, "cmdNotes");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtNotes")->toPlainText(), "No notes");
    const long long notes = db().scalar("select total_changes()").toLongLong();
    static_cast<ui::frmSystem1024*>(w.get())->MoveToSystem(SystemId(static_cast<int32_t>(a)));
    EXPECT_EQ(db().scalar("select total_changes()").toLongLong(), notes + 1);
    EXPECT_EQ(db().scalar("select Notes from SystemNotes where RaceID = ? and SystemID = ?", {Variant(raceID), Variant(a)})
                  .toText(),
              "No notes");
}

TEST_P(LayoutsTest, WarpPointGridOrderNamesAndButtons) {
    const int32_t sys = populated("Hub");
    const int32_t far = populated("Far");
    const int32_t wp9 = addWarpPoint(sys, 0, true, 9, 1);
    const int32_t wp3 = addWarpPoint(sys, 0, true, 3, 1);
    const int32_t wp5 = addWarpPoint(sys, 0, true, 5, 1);
    addWarpPoint(sys, 0, false, 4, 1);  // uncharted: no row, no gap
    const int32_t hole = addWarpPoint(sys, -1, true, 12, 1);
    const int32_t back = addWarpPoint(far, wp5, true, 6, 1);
    db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(back), Variant(wp5)});
    db().execute("update RaceWPSurvey set Explored = 1 where WarpPointID in (?, ?, ?)",
                 {Variant(wp5), Variant(hole), Variant(back)});
    db().execute("update RaceWPSurvey set Name = 'Alpha' where WarpPointID = ?", {Variant(wp5)});
    for (int i = 0; i < 14; ++i) addWarpPoint(sys, 0, true, 20 + i, 2);  // past the designed 15 rows
    (void)wp9;
    (void)wp3;
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdWarpPoints");
    EXPECT_EQ(gridFilledRows(g), 18);
    EXPECT_EQ(column(g, 0).mid(0, 4), QStringList({" 1", "Alpha", " 3", " 4"}));
    EXPECT_EQ(column(g, 3).mid(0, 4), QStringList({"3", "5", "9", "12"}));
    EXPECT_EQ(column(g, 5).mid(0, 4), QStringList({"Unexplored", "Far", "Unexplored", "Black Hole"}));
    EXPECT_EQ(gridCell(g, 17, 3), "33");
    auto* explore = child<QPushButton>(*w, "cmdExplore");
    auto* enter = child<QPushButton>(*w, "cmdEnter");
    setCurrentCell(g, 0, 0);
    if (!full()) g->selectRow(0);
    EXPECT_TRUE(explore->isVisibleTo(w.get()));
    EXPECT_FALSE(enter->isVisibleTo(w.get()));
    setCurrentCell(g, 3, 0);  // a black hole has no far end: nothing to enter or hide
    if (!full()) g->selectRow(3);
    EXPECT_FALSE(explore->isVisibleTo(w.get()));
    EXPECT_FALSE(enter->isVisibleTo(w.get()));
    if (full()) {
        EXPECT_FALSE(child<QPushButton>(*w, "cmdHideWP")->isVisibleTo(w.get()));
    }
    setCurrentCell(g, 1, 0);
    if (!full()) g->selectRow(1);
    EXPECT_TRUE(enter->isVisibleTo(w.get()));
    if (full()) {
        auto* hide = child<QPushButton>(*w, "cmdHideWP");
        EXPECT_TRUE(hide->isVisibleTo(w.get()));
        // Hide flips both ends; the grid marks the link.
        dlg.answers = {Answer::Yes};
        hide->click();
        EXPECT_EQ(gridCell(g, 1, 5), "Far (H)");
        // The refilled grid keeps the warp point chosen, by its id.
        EXPECT_EQ(ui::currentId(*g->selectionModel()), wp5);
        EXPECT_EQ(count("select count(*) from RaceWPSurvey where Hide = 1 and WarpPointID in (?, ?)",
                        {Variant(wp5), Variant(back)}),
                  2);
        // No leaves both ends as they are.
        dlg.answers = {Answer::No};
        hide->click();
        EXPECT_EQ(count("select count(*) from RaceWPSurvey where Hide = 1 and WarpPointID in (?, ?)",
                        {Variant(wp5), Variant(back)}),
                  2);
        // Ends out of step end in step.
        db().execute("update RaceWPSurvey set Hide = 0 where WarpPointID = ?", {Variant(back)});
        dlg.answers = {Answer::Yes};
        hide->click();
        EXPECT_EQ(count("select count(*) from RaceWPSurvey where Hide = 0 and WarpPointID in (?, ?)",
                        {Variant(wp5), Variant(back)}),
                  2);
        setCurrentCell(g, 1, 0);
    }
    click(*w, "cmdEnter");
    EXPECT_EQ(model(*w).state.nSystemID, SystemId(static_cast<int32_t>(far)));
    EXPECT_EQ(child<QComboBox>(*w, "cboSystems")->currentText(), "Far");
}

TEST_P(LayoutsTest, RevealAsksOnceAndChartsOnlyAWarpPointOfTheShownSystem) {
    const int32_t sys = populated("Hub");
    const int32_t other = populated("Other");
    const int32_t hidden = addWarpPoint(sys, 0, false, 7, 4);
    addWarpPoint(other, 0, false, 2, 2);
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    auto w = open(sys);
    auto* reveal = child<QPushButton>(*w, "cmdReveal");
    auto* list = child<QListWidget>(*w, "lstRevealWP");
    ASSERT_TRUE(reveal->isEnabled());
    dlg.passwords = {"wrong"};
    reveal->click();
    EXPECT_EQ(dlg.lastMessage(), "You are not cleared to reveal warp point information - Sorry");
    EXPECT_FALSE(list->isVisibleTo(w.get()));
    dlg.passwords = {"master"};
    reveal->click();
    ASSERT_TRUE(list->isVisibleTo(w.get()));
    EXPECT_EQ(reveal->text(), "Select &WP");
    EXPECT_EQ(list->item(0)->text(), "Type 3 (Dist: 7, Rad: 4)");
    reveal->click();
    EXPECT_EQ(dlg.lastMessage(), "Please select a WP");
    // Another system shown meanwhile: the list closes and charts nothing.
    auto* systems = child<QComboBox>(*w, "cboSystems");
    systems->setCurrentIndex(systems->findText("Other"));
    EXPECT_FALSE(list->isVisibleTo(w.get()));
    EXPECT_EQ(reveal->text(), "Reveal &WP");
    systems->setCurrentIndex(systems->findText("Hub"));
    const size_t passwordsAsked = std::count_if(dlg.shown.begin(), dlg.shown.end(),
                                                [](const auto& s) { return s.kind == "password"; });
    dlg.passwords = {"master"};
    reveal->click();
    list->setCurrentRow(0);
    reveal->click();  // the choice asks no second password
    EXPECT_EQ(std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const auto& s) { return s.kind == "password"; }),
              static_cast<long>(passwordsAsked + 1));
    EXPECT_EQ(db().scalar("select Charted from RaceWPSurvey where WarpPointID = ?", {Variant(hidden)}).toLong(), 1);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where Charted = 1 and WarpPointID in "
                    "(select WarpPointID from WarpPoint where SystemID = ?)",
                    {Variant(other)}),
              0);
    EXPECT_EQ(gridFilledRows(child<QTableView>(*w, "grdWarpPoints")), 1);
}

// Every row of the print-out takes one line of its page: rows wider than a portrait page turn
// it to landscape.
struct PageLines : reports::ReportOutput {
    int calls = 0, rows = 0, wrapped = 0;
    std::string firstWrapped;
    bool landscape = false;
    int deliver(QTextDocument& doc, const reports::Layout& layout, const std::string&, reports::Destination) override {
        ++calls;
        landscape = layout.landscape;
        reports::paginate(doc, reports::pageLayoutFor(layout));
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains('\t')) continue;
            ++rows;
            if (b.layout()->lineCount() > 1 && !wrapped++) firstWrapped = b.text().toStdString();
        }
        return 0;
    }
};

TEST_P(LayoutsTest, PrintedRowsDoNotWrap) {
    const int32_t sys = populated("Print");
    addWarpPoint(sys, 0, true, 5, 1);
    auto w = open(sys);
    PageLines out;
    reports::setReportOutput(&out);
    dlg.answers = {Answer::Yes, Answer::Yes};  // moons; the preview
    click(*w, "cmdPrint");
    reports::setReportOutput(nullptr);
    ASSERT_EQ(out.calls, 1);
    EXPECT_GT(out.rows, 6);
    EXPECT_EQ(out.wrapped, 0) << out.firstWrapped;
    EXPECT_TRUE(out.landscape);  // the planet rows of either layout are wider than portrait
}

// The reveal list opens beside the grids without narrowing them, and shows its entries whole.
TEST_P(LayoutsTest, RevealListMovesNothingAndShowsItsEntriesWhole) {
    const int32_t sys = populated("Hub");
    addWarpPoint(sys, 0, true, 5, 1);
    addWarpPoint(sys, 0, false, 27, 11);
    auto w = open(sys);
    ui::fitToScreen(w.get(), QRect(0, 0, 1366, 728));
    w->show();
    QApplication::processEvents();
    auto* grid = child<QTableView>(*w, "grdWarpPoints");
    const QRect gridBefore(grid->mapTo(w.get(), QPoint(0, 0)), grid->size());
    click(*w, "cmdReveal");  // the Space Master asks no password
    QApplication::processEvents();
    auto* list = child<QListWidget>(*w, "lstRevealWP");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(QRect(grid->mapTo(w.get(), QPoint(0, 0)), grid->size()), gridBefore);
    EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << list->item(0)->text().toStdString();
}

TEST_P(LayoutsTest, ProbeNeedsTheSpaceMasterOrThePlayersSurveySwitch) {
    const int32_t sys = populated("Dim", false);
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    game().nGameTurn = 6;
    auto w = open(sys);
    auto* probe = child<QPushButton>(*w, "cmdProbe");
    ASSERT_TRUE(probe->isVisibleTo(w.get()));
    dlg.passwords = {};
    probe->click();
    EXPECT_EQ(dlg.lastMessage(), "You are not cleared for Probe Information - Sorry");
    EXPECT_EQ(db().scalar("select Probe from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 0);
    EXPECT_TRUE(probe->isVisibleTo(w.get()));
    game().bPlayerUpdate = true;
    probe->click();
    EXPECT_EQ(db().scalar("select Probe from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 1);
    EXPECT_EQ(db().scalar("select LastSaved from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 6);
    EXPECT_FALSE(probe->isVisibleTo(w.get()));
    EXPECT_EQ(gridCell(child<QTableView>(*w, "grdPrimaryPlanets"), 0, 5), "100*");
    if (full()) {
        EXPECT_TRUE(child<QPushButton>(*w, "cmdResetProbe")->isVisibleTo(w.get()));
        // The never-entered box is the Space Master's: refused on the action itself.
        auto* box = child<QCheckBox>(*w, "chkNotEntered");
        box->click();
        EXPECT_EQ(dlg.lastMessage(), "Only the spacemaster may use this function");
        EXPECT_EQ(db().scalar("select NotEntered from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 0);
    }
}

TEST_P(LayoutsTest, ASeventeenthPlanetWithABigIdentifierListsItsMoons) {
    const int32_t sys = addSystem(70, 4, true, "Crowded");
    db().execute("update RaceSysSurvey set Probe = 1 where SystemID = ?", {Variant(sys)});
    const auto star = insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}, {"CompanionDist", 0}});
    for (int p = 1; p <= 16; ++p)
        insert("Planet", {{"StarID", star}, {"Name", "P" + std::to_string(p)}, {"Type", "G"}, {"Distance", p},
                          {"EnvValueID", 2}, {"MinContentID", 3}});
    insert("Planet", {{"PlanetID", 70000}, {"StarID", star}, {"Name", "Last"}, {"Type", "O1"}, {"Distance", 40},
                      {"EnvValueID", 5}, {"MinContentID", 3}, {"NumMoons", 1}});
    insert("Moon", {{"PlanetID", 70000}, {"Name", "Tiny"}, {"Type", "O1"}, {"EnvValueID", 5}, {"MinContentID", 3}});
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    ASSERT_EQ(gridFilledRows(g), 17);
    setCurrentCell(g, 16, 0);
    if (!full()) g->selectRow(16);
    EXPECT_EQ(gridCell(child<QTableView>(*w, "grdMoons"), 0, 0), "Tiny");
    EXPECT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Last");
    if (full()) {
        EXPECT_EQ(static_cast<ui::frmSystem1024*>(w.get())->selection().body.planet, PlanetId(70000));
    } else {
        EXPECT_EQ(static_cast<ui::frmSystem*>(w.get())->chosenBody().planet, PlanetId(70000));
    }
}

TEST_P(LayoutsTest, SavePlanetStoresThePopulationAndTheRowShowsIt) {
    setSpaceMasterMode(true);
    const int32_t sys = populated("Keep");
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    setCurrentCell(g, 1, 0);
    if (!full()) g->selectRow(1);
    ASSERT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Hot");
    auto* race = child<QComboBox>(*w, "cboRace");
    race->setCurrentIndex(race->findText("Humans"));
    auto* pop = child<QLineEdit>(*w, "txtPop");
    ASSERT_FALSE(pop->isReadOnly());
    pop->setText("50");
    EXPECT_FALSE(model(*w).state.bPopulationUnchanged);
    auto* save = child<QPushButton>(*w, "cmdUpdate");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    EXPECT_EQ(count("select count(*) from Planet where Name = 'Hot' and RaceID = " + std::to_string(raceID) +
                    " and Population = 50"),
              1);
    EXPECT_EQ(gridCell(g, 1, 4), "Humans");
    EXPECT_EQ(gridCell(g, 1, 5), "50");
    EXPECT_EQ(gridCell(g, 0, 0), "Terra");  // other rows untouched
    EXPECT_TRUE(model(*w).state.bPopulationUnchanged);
    EXPECT_EQ(g->currentIndex().row(), 1);
}

// What another window or the month's end stores shows at once, with the body chosen before;
// typed boxes stay while the foot line says the system changed elsewhere, and the window
// catches up once they are saved.
TEST_P(LayoutsTest, FollowsChangesStoredElsewhereButKeepsWhatIsTyped) {
    setSpaceMasterMode(true);
    const int32_t sys = populated("Follow");
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    auto* moons = child<QTableView>(*w, "grdMoons");
    auto* name = child<QLineEdit>(*w, "txtName");
    auto* pop = child<QLineEdit>(*w, "txtPop");
    setCurrentCell(g, 2, 0);
    if (!full()) g->selectRow(2);
    setCurrentCell(moons, 0, 1);
    if (!full()) moons->selectRow(0);
    ASSERT_EQ(name->text(), "A1");
    const auto storeElsewhere = [&](const std::string& sql) {
        runAction("Elsewhere", [&] { db().execute(sql); });
        QApplication::processEvents();
    };
    storeElsewhere("update Planet set Population = 140 where Name = 'Terra'");
    EXPECT_TRUE(gridCell(g, 0, 5).startsWith("140")) << gridCell(g, 0, 5).toStdString();
    EXPECT_EQ(name->text(), "A1");  // the moon chosen stays chosen
    storeElsewhere("update Moon set Population = 3 where Name = 'A1'");
    EXPECT_EQ(gridCell(moons, 0, 5), "3");
    EXPECT_EQ(pop->text(), "3");

    pop->setText("7");
    storeElsewhere("update Planet set Population = 150 where Name = 'Terra'");
    EXPECT_EQ(pop->text(), "7");
    EXPECT_TRUE(gridCell(g, 0, 5).startsWith("140"));
    EXPECT_TRUE(ui::storedConfirmation(w.get()).contains("changed elsewhere")) << ui::storedConfirmation(w.get()).toStdString();
    click(*w, "cmdUpdate");
    QApplication::processEvents();
    EXPECT_EQ(count("select count(*) from Moon where Name = 'A1' and Population = 7"), 1);
    EXPECT_TRUE(gridCell(g, 0, 5).startsWith("150")) << gridCell(g, 0, 5).toStdString();
    EXPECT_EQ(name->text(), "A1");
}

// The window's own New System and Explore WP store the system they show: that is no change made
// elsewhere, and the foot line says nothing of it. A change stored elsewhere while the run waits
// is still told.
TEST_P(LayoutsTest, ItsOwnGenerationIsNoChangeMadeElsewhere) {
    setSpaceMasterMode(true);
    game().nNumberOfSystems = 50;
    const int32_t home = populated("Home");
    addWarpPoint(home, 0, true, 12, 1);
    auto w = open(home);
    const auto told = [&] { return ui::storedConfirmation(w.get()).toStdString(); };
    for (const char* way : {"cmdGenerate", "cmdExplore"}) {
        SCOPED_TRACE(way);
        dice::seed(3);
        if (std::string(way) == "cmdExplore") {
            auto* g = child<QTableView>(*w, "grdWarpPoints");
            setCurrentCell(g, 0, 0);
            if (!full()) g->selectRow(0);
            dlg.answers = {Answer::No};  // not fully surveyed
        } else {
            dlg.answers = {Answer::No, Answer::No};  // random; not fully surveyed
        }
        click(*w, way);
        QApplication::processEvents();
        ASSERT_TRUE(model(*w).gen.runWaiting());
        EXPECT_EQ(told().find("changed elsewhere"), std::string::npos) << told();
        runAction("Elsewhere", [&] { db().execute("update Planet set Population = 140 where Name = 'Terra'"); });
        QApplication::processEvents();
        EXPECT_NE(told().find("changed elsewhere"), std::string::npos) << told();
        dlg.answers = {Answer::Yes};
        click(*w, "cmdDelete");  // Cancel the run
        QApplication::processEvents();
        ASSERT_FALSE(model(*w).gen.runWaiting());
        ui::confirmStored(w.get(), QString());
    }
}

TEST_P(LayoutsTest, DeleteSysRemovesTheSystemAndRefillsTheList) {
    setSpaceMasterMode(true);
    const int32_t first = populated("Alpha");
    const int32_t doomed = populated("Beta");
    auto w = open(doomed);
    auto* systems = child<QComboBox>(*w, "cboSystems");
    ASSERT_EQ(systems->count(), 2);
    auto* del = child<QPushButton>(*w, "cmdDeleteSystem");
    ASSERT_TRUE(del->isEnabled());
    dlg.answers = {Answer::Yes, Answer::No};  // the second question stops it
    del->click();
    EXPECT_EQ(count("select count(*) from System where SystemID = " + std::to_string(doomed)), 1);
    dlg.answers = {Answer::Yes, Answer::Yes};
    del->click();
    EXPECT_EQ(count("select count(*) from System where SystemID = " + std::to_string(doomed)), 0);
    ASSERT_EQ(systems->count(), 1);
    EXPECT_EQ(systems->currentText(), "Alpha");
    EXPECT_EQ(model(*w).state.nSystemID, SystemId(static_cast<int32_t>(first)));
    EXPECT_EQ(gridCell(child<QTableView>(*w, "grdPrimaryPlanets"), 0, 0), "Terra");
    // The last system gone: nothing shown, nothing in reach.
    dlg.answers = {Answer::Yes, Answer::Yes};
    del->click();
    EXPECT_EQ(systems->count(), 0);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(child<QWidget>(*w, "grdPrimaryPlanets")->isVisibleTo(w.get()));
    EXPECT_FALSE(child<QPushButton>(*w, "cmdUpdate")->isEnabled());
}

TEST_P(LayoutsTest, SystemCommandsShowTheSystemAgain) {
    setSpaceMasterMode(true);
    const int32_t sys = populated("Old Name");
    auto w = open(sys);
    auto* g = child<QTableView>(*w, "grdPrimaryPlanets");
    auto* moons = child<QTableView>(*w, "grdMoons");
    // Ast Colony on the chosen belt: one asteroid more, and the belt stays chosen.
    setCurrentCell(g, 2, 0);
    if (!full()) g->selectRow(2);
    auto* ast = child<QPushButton>(*w, "cmdAstColony");
    ASSERT_TRUE(ast->isEnabled());
    dlg.answers = {Answer::No};
    dlg.inputs = {std::string("4")};
    ast->click();
    EXPECT_EQ(count("select count(*) from Moon where PlanetID = " + std::to_string(belt_)), 3);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(gridFilledRows(moons), 3);
    // Rename: the list holds the new name and shows the same system.
    click(*w, "cmdRename");
    child<QLineEdit>(*w, "txtSystemName")->setText("New Name");
    dlg.answers = {Answer::No};
    click(*w, "cmdRename");
    EXPECT_EQ(child<QComboBox>(*w, "cboSystems")->currentText(), "New Name");
    EXPECT_EQ(model(*w).state.nSystemID, SystemId(static_cast<int32_t>(sys)));
    if (!full()) return;
    // Depopulate (the full-size layout's Space Master tool) empties the rows at once.
    dlg.answers = {Answer::Yes, Answer::Yes};
    click(*w, "cmdDepop");
    EXPECT_EQ(column(g, 4), QStringList({"-", "-", "-", "-"}));
}

// Rename's first press opens the race's name in place of the list; the second saves what was
// typed (a name the race gives another system is refused and stays open), then the bodies may
// take names after it.
TEST_P(LayoutsTest, RenameOpensTheNameInPlaceOfTheListAndSavesOnTheSecondPress) {
    setSpaceMasterMode(false);
    populated("Taken");
    const int32_t sys = populated("Old Name");
    auto w = open(sys);
    auto* list = child<QComboBox>(*w, "cboSystems");
    auto* box = child<QLineEdit>(*w, "txtSystemName");
    auto* rename = child<QPushButton>(*w, "cmdRename");
    const QString closed = rename->text();
    rename->click();
    EXPECT_FALSE(list->isVisibleTo(w.get()));
    EXPECT_TRUE(box->isVisibleTo(w.get()));
    EXPECT_EQ(box->text(), "Old Name");
    EXPECT_EQ(rename->text(), "Save Na&me");
    EXPECT_TRUE(rename->isDefault());
    // Apostrophes and opening parentheses do not reach the name.
    box->clear();
    QTest::keyClicks(box, "Taken'(");
    EXPECT_EQ(box->text(), "Taken");
    rename->click();
    EXPECT_EQ(dlg.messages(),
              std::vector<std::string>{"This system name already exists for this race. Please type a different name"});
    EXPECT_EQ(rename->text(), "Save Na&me");
    EXPECT_TRUE(box->isVisibleTo(w.get()));
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where Name = 'Old Name'"), 1);
    // Enter in the box saves; Yes names the bodies after the system.
    box->setText("Nimra");
    dlg.answers = {Answer::Yes};
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(dlg.answers.empty());
    EXPECT_TRUE(list->isVisibleTo(w.get()));
    EXPECT_FALSE(box->isVisibleTo(w.get()));
    EXPECT_FALSE(rename->isDefault());
    EXPECT_EQ(rename->text(), full() ? closed : QString("&Rename Sys"));
    EXPECT_EQ(list->currentText(), "Nimra");
    EXPECT_EQ(model(*w).state.nSystemID, SystemId(static_cast<int32_t>(sys)));
    EXPECT_EQ(column(child<QTableView>(*w, "grdPrimaryPlanets"), 0),
              QStringList({"Nimra I", "Nimra II", "Asteroid Belt I", "Nimra III"}));
    // Any view but a shown system (here the empty one) takes the box back unsaved.
    rename->click();
    box->setText("Dropped");
    static_cast<ui::SystemWindowBase*>(w.get())->ButtonView(static_cast<int>(ViewMode::Empty));
    EXPECT_FALSE(box->isVisibleTo(w.get()));
    EXPECT_EQ(rename->text(), full() ? closed : QString("&Rename Sys"));
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where Name = 'Dropped'"), 0);
    static_cast<ui::SystemWindowBase*>(w.get())->MoveToSystem(SystemId(static_cast<int32_t>(sys)));
    // A rename left open saves nothing when the window closes.
    rename->click();
    box->setText("Never");
    w->close();
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where Name = 'Never'"), 0);
}

// The body button opens the dialog its caption names, also once the window has given the caption a
// letter (the full-size window read "E&dit Planet" as neither planet nor moon and opened the moon
// dialog; the small one wiped its letter).
TEST_P(LayoutsTest, TheBodyButtonOpensWhatItsCaptionNamesWithItsLetter) {
    const int32_t sys = populated("Bodies");
    auto w = open(sys);
    ui::addMnemonics(w.get());
    auto* button = child<QPushButton>(*w, "cmdPlanet");
    auto opens = [&] {
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                opened = d->objectName();
                d->close();
            }
        });
        button->click();
        return opened.toStdString();
    };
    setCurrentCell(child<QTableView>(*w, "grdPrimaryPlanets"), 0, 0);
    EXPECT_FALSE(ui::mnemonicOf(button->text()).isNull()) << button->text().toStdString();
    EXPECT_EQ(button->text().remove('&'), "Edit Planet");
    EXPECT_EQ(opens(), "frmPlanet");
    // Saved there, the window says so on its foot line.
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) click(*d, "cmdSave");
    });
    button->click();
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Stored the changes to planet Terra");
    setCurrentCell(child<QTableView>(*w, "grdPrimaryPlanets"), 2, 0);  // the belt and its fragments
    auto* moons = child<QTableView>(*w, "grdMoons");
    const QStringList fragments = column(moons, 0);
    ASSERT_TRUE(fragments.contains("A1")) << fragments.join(",").toStdString();
    setCurrentCell(moons, static_cast<int>(fragments.indexOf("A1")), 1);
    EXPECT_EQ(button->text().remove('&'), "Edit Moon");
    EXPECT_FALSE(ui::mnemonicOf(button->text()).isNull()) << button->text().toStdString();
    EXPECT_EQ(opens(), "frmMoon");
}

// The ICN question: the full-size window prices each kind of buoy short on its own (a surplus
// of DSB-c pays nothing towards a missing DSB-ncd); the small window asks without a price.
TEST_P(LayoutsTest, TheIcnQuestionPricesEachKindShortOnItsOwn) {
    const int32_t sys = addSystem(++number_, 4, true, "Vesta");
    addWarpPoint(sys, 0, true, 10, 1);  // via the star: 14 DSB-c and 1 DSB-ncd
    const auto dsbc = insert("SystemItem", {{"RaceID", raceID}, {"SystemID", sys}, {"ExpendID", 6}, {"NumExpend", 0}});
    const auto dsbncd = insert("SystemItem", {{"RaceID", raceID}, {"SystemID", sys}, {"ExpendID", 29}, {"NumExpend", 0}});
    auto w = open(sys);
    auto* icn = child<QComboBox>(*w, "cboICN");
    struct C { int heldC, heldNcd; const char* cost; };
    for (const C& c : {C{28, 0, "100"}, C{12, 0, "120"}, C{0, 3, "140"}, C{13, 1, "10"}}) {
        db().execute("update SystemItem set NumExpend = ? where SystemItemID = ?", {Variant(c.heldC), Variant(dsbc)});
        db().execute("update SystemItem set NumExpend = ? where SystemItemID = ?", {Variant(c.heldNcd), Variant(dsbncd)});
        dlg.clear();
        dlg.answers = {Answer::No};
        icn->setCurrentIndex(3);
        emit icn->activated(3);
        const std::string held = "You have " + std::to_string(c.heldC) + " DSB-c and " + std::to_string(c.heldNcd) + " DSB-ncd available.";
        EXPECT_TRUE(dlg.sawText(held)) << held;
        EXPECT_EQ(dlg.sawText(std::string("Cost of missing buoys: ") + c.cost + " Mc\r\n"), full()) << c.heldC << "/" << c.heldNcd;
        EXPECT_EQ(dlg.sawText("Cost of missing buoys"), full());
    }
    EXPECT_EQ(db().scalar("select ICNStatus from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, LayoutsTest, ::testing::Values(Layout::Small, Layout::Full),
                         [](const auto& info) { return info.param == Layout::Full ? "Full" : "Small"; });

// Only the full-size window shows the totals.
class TotalsLayoutTest : public LayoutsTest {};

// On a small screen the full-size window's totals show their figures whole (squeezed beside the
// grids, 1920.0 read "920.0" and 3426.7 "426.7").
TEST_P(TotalsLayoutTest, TheTotalsShowTheirFiguresWholeOnASmallScreen) {
    auto w = open(populated("Orvan"));
    w->show();
    ui::fitToScreen(w.get(), QRect(0, 0, 1366, 728));
    QApplication::processEvents();
    for (const auto& [name, figure] : {std::pair{"txtTotalPop", "1920.0"}, std::pair{"txtTotalProd", "3426.7"}}) {
        auto* box = child<QLineEdit>(*w, name);
        box->setText(figure);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(figure) + 8, box->width()) << name << " is " << box->width() << " px wide";
    }
}

INSTANTIATE_TEST_SUITE_P(FullLayout, TotalsLayoutTest, ::testing::Values(Layout::Full),
                         [](const auto&) { return "Full"; });

class FullLayoutTest : public LayoutsTest {};

// The switches name controls by what they are: each names a control of at least one layout, and a
// star layout's fields are controls of the layout it is for.
TEST_F(FullLayoutTest, EveryControlTheSwitchesSetIsAControlOfTheWindow) {
    const int32_t sys = populated("Named");
    const ui::frmSystem small(onSystemOpen(sys));
    const ui::frmSystem1024 wide(onSystemOpen(sys));
    auto in = [](const QWidget& w, SystemControl c) { return w.findChild<QWidget*>(ui::systemControlName(c)) != nullptr; };
    std::vector<ControlSetting> any = allowUpdate();
    for (const auto& c : preventUpdate()) any.push_back(c);
    for (int mode = 1; mode <= 4; ++mode)
        for (const auto& c : buttonView(mode)) any.push_back(c);
    for (int star = 0; star <= 3; ++star) {
        for (const auto& c : controlVisibility(star, SystemLayout::Small))
            EXPECT_TRUE(in(small, c.control)) << ui::systemControlName(c.control);
        for (const auto& c : controlVisibility(star, SystemLayout::Full))
            EXPECT_TRUE(in(wide, c.control)) << ui::systemControlName(c.control);
    }
    ASSERT_GT(any.size(), 40u);
    for (const auto& c : any)
        EXPECT_TRUE(in(small, c.control) || in(wide, c.control)) << static_cast<int>(c.control) << " "
                                                                 << ui::systemControlName(c.control);
}

TEST_F(FullLayoutTest, EnterNeedsAnExploredLinkToAKnownSystem) {
    const int32_t sys = populated("Near");
    const int32_t unknown = addSystem(90, 4, false);
    const int32_t wp = addWarpPoint(sys, 0, true, 5, 1);
    const WarpPointId at(wp);
    EXPECT_FALSE(enterDestination("", at, RaceId(raceID)).system);
    EXPECT_EQ(enterDestination("", at, RaceId(raceID)).refusal, "");
    EXPECT_FALSE(enterDestination("Unexplored", at, RaceId(raceID)).system);
    EXPECT_EQ(enterDestination("Unexplored", at, RaceId(raceID)).refusal, "Warp Point has not yet been explored");
    const int32_t far = addWarpPoint(unknown, wp, false, 3, 1);
    db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(far), Variant(wp)});
    const EnterDestination toUnknown = enterDestination("Unknown System", at, RaceId(raceID));
    EXPECT_FALSE(toUnknown.system);
    EXPECT_EQ(toUnknown.refusal, "System not found - cmdEnter_click");
    EXPECT_TRUE(dlg.shown.empty());
}

// Both layouts fit a 1366x768 screen, and picking a warp point row moves nothing in the window.
TEST_P(LayoutsTest, FitsASmallScreenAndPickingAWarpPointMovesNothing) {
    const int32_t sys = populated("Fit");
    addWarpPoint(sys, 0, true, 5, 1);
    auto w = open(sys);
    const QRect screen(0, 0, 1366, 728);
    ui::fitToScreen(w.get(), screen);
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
    w->show();
    QApplication::processEvents();
    auto* grid = child<QTableView>(*w, "grdWarpPoints");
    auto* close = child<QPushButton>(*w, "cmdClose");
    const QPoint gridAt = grid->mapTo(w.get(), QPoint(0, 0)), closeAt = close->mapTo(w.get(), QPoint(0, 0));
    setCurrentCell(grid, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(grid->mapTo(w.get(), QPoint(0, 0)), gridAt);
    EXPECT_EQ(close->mapTo(w.get(), QPoint(0, 0)), closeAt);
}

// "Force New System" reaches the run: with systems 1 and 2 taken, every new system is number 3.
TEST_F(FullLayoutTest, ForceNewSystemReachesTheGenerator) {
    game().nNumberOfSystems = 3;
    const int32_t first = addSystem(1, 4, true, "One");
    addSystem(2, 4, true, "Two");
    ui::frmSystem1024 w(onSystemOpen(first));
    auto* force = child<QCheckBox>(w, "chkForceNew");
    ASSERT_TRUE(force->isVisibleTo(&w));
    force->click();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        dice::seed(seed);
        dlg.answers = {Answer::No, Answer::No};  // random; not fully surveyed
        click(w, "cmdGenerate");
        ASSERT_TRUE(w.model().gen.nNewSystemID.real()) << seed;
        EXPECT_EQ(w.model().gen.plan().SystemNumber, 3) << seed;
        dlg.answers = {Answer::Yes};
        click(w, "cmdDelete");
        ASSERT_EQ(count("select count(*) from System"), 2);
    }
}

TEST_F(FullLayoutTest, TheOlderLayoutsSurveyInfoAsksTheSpaceMaster) {
    const int32_t sys = populated("Old");
    services().windows["frmSurveying"] = [](const OpenArgs&) -> QWidget* { return new QWidget; };
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    ui::frmSystem w(onSystemOpen(sys));
    auto* survey = child<QPushButton>(w, "cmdSurvey");
    ASSERT_TRUE(survey->isEnabled());
    dlg.passwords = {"wrong"};
    survey->click();
    EXPECT_EQ(dlg.lastMessage(), "You are not cleared to change Survey Information - Sorry");
    EXPECT_EQ(ui::findForm("frmSurveying"), nullptr);
}

// ---- The full-size layout's own parts ----------------------------------------------------------------

// The survey planning row stands in the place of the browsing buttons, so it has letters of its
// own beside those it shows with; no two shown buttons share one. (The browsing row has more
// buttons than the letters its captions leave free, so a few of them go without.)
TEST_F(FullLayoutTest, ThePlanningRowHasLettersOfItsOwn) {
    const int32_t sys = populated("Letters");
    ui::frmSystem1024 w(onSystemOpen(sys));
    ui::addMnemonics(&w);
    auto check = [&](const char* row, bool everyOne) {
        std::map<QChar, QString> holders;
        for (auto* b : w.findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&w) || b->text().isEmpty()) continue;
            const QChar m = ui::mnemonicOf(b->text());
            if (everyOne) {
                EXPECT_FALSE(m.isNull()) << row << ": " << b->text().toStdString();
            }
            if (m.isNull()) continue;
            const auto [at, fresh] = holders.emplace(m, b->text());
            EXPECT_TRUE(fresh) << row << ": " << b->text().toStdString() << " and " << at->second.toStdString();
        }
    };
    check("browsing", false);
    click(w, "cmdSurveyOrders");
    check("planning", true);
}

TEST_F(FullLayoutTest, SurveyPlanningEnablesByKnowledgeAndRemovesTheLastAdded) {
    const int32_t sys = populated("Plan");  // single star, habitable worlds surveyed, a belt
    db().execute("update RaceSysSurvey set DetailedPoints = 199 where SystemID = ?", {Variant(sys)});
    ui::frmSystem1024 w(onSystemOpen(sys));
    auto on = [&](const char* name) { return child<QPushButton>(w, name)->isEnabled(); };
    click(w, "cmdSurveyOrders");
    EXPECT_TRUE(child<QPushButton>(w, "cmdEndPlan")->isVisibleTo(&w));
    EXPECT_FALSE(child<QPushButton>(w, "cmdClose")->isVisibleTo(&w));
    EXPECT_TRUE(on("cmdWP"));
    EXPECT_FALSE(on("cmdHabPrim"));  // surveyed
    EXPECT_TRUE(on("cmdNHWPrim"));
    EXPECT_TRUE(on("cmdAstPrim"));
    for (const char* companion : {"cmdHabComp", "cmdNHWComp", "cmdAstComp"}) EXPECT_FALSE(on(companion)) << companion;
    EXPECT_FALSE(on("cmdRemove"));
    // Each greyed button says why.
    auto tip = [&](const char* name) { return child<QPushButton>(w, name)->toolTip().toStdString(); };
    EXPECT_EQ(tip("cmdHabPrim"), "Greyed: this survey is complete");
    EXPECT_EQ(tip("cmdAstComp"), "Greyed: the system has no companion star");
    EXPECT_EQ(tip("cmdRemove"), "Greyed: no survey is planned");
    click(w, "cmdAstPrim");
    click(w, "cmdWP");
    click(w, "cmdNHWPrim");
    EXPECT_FALSE(on("cmdAstPrim"));
    EXPECT_EQ(tip("cmdAstPrim"), "Greyed: this survey is already planned");
    EXPECT_TRUE(on("cmdRemove"));
    auto* list = child<QListWidget>(w, "lstSurvey");
    ASSERT_EQ(list->count(), 3);
    // "Remove" takes the order added last, not the highest code.
    click(w, "cmdRemove");
    EXPECT_EQ(count("select count(*) from SystemSurvey where SurveyID = 4"), 0);
    EXPECT_EQ(count("select count(*) from SystemSurvey where SurveyID in (1, 6)"), 2);
    EXPECT_TRUE(on("cmdNHWPrim"));
    click(w, "cmdRemove");
    click(w, "cmdRemove");
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(on("cmdRemove"));
    EXPECT_TRUE(on("cmdEndPlan"));
    db().execute("update RaceSysSurvey set DetailedPoints = 200 where SystemID = ?", {Variant(sys)});
    w.MoveToSystem(SystemId(static_cast<int32_t>(sys)));
    EXPECT_FALSE(on("cmdWP"));
    click(w, "cmdEndPlan");
    EXPECT_FALSE(child<QPushButton>(w, "cmdEndPlan")->isVisibleTo(&w));
    EXPECT_TRUE(child<QPushButton>(w, "cmdClose")->isVisibleTo(&w));
    EXPECT_FALSE(child<QPushButton>(w, "cmdSave")->isVisibleTo(&w));
    EXPECT_FALSE(child<QPushButton>(w, "cmdEnter")->isVisibleTo(&w));
}

TEST_F(FullLayoutTest, ActualPopAndTheEditingButtons) {
    const int32_t sys = populated("Pop");
    ui::frmSystem1024 w(onSystemOpen(sys));
    auto* g = child<QTableView>(w, "grdPrimaryPlanets");
    child<QCheckBox>(w, "chkActualPop")->click();
    EXPECT_EQ(gridCell(g, 0, 5), "5.0m*");
    EXPECT_EQ(gridCell(g, 2, 5), "0.2m");
    auto on = [&](const char* name) { return child<QPushButton>(w, name)->isEnabled(); };
    for (const char* edit : {"cmdUpdate", "cmdDepop", "cmdRename", "cmdDeleteSystem", "cmdPlanet"})
        EXPECT_TRUE(on(edit)) << edit;
    EXPECT_EQ(child<QPushButton>(w, "cmdPlanet")->text().remove('&'), "Edit Planet");
    EXPECT_FALSE(on("cmdAstColony"));  // not a belt
    EXPECT_FALSE(on("cmdRaceWiz"));    // its window is not installed
    EXPECT_EQ(w.findChild<QWidget*>("fraPopulation"), nullptr);
    setCurrentCell(g, 2, 0);
    EXPECT_TRUE(on("cmdAstColony"));
    // The moon grid: an asteroid edits, an empty row adds.
    auto* moons = child<QTableView>(w, "grdMoons");
    setCurrentCell(moons, 1, 0);
    EXPECT_EQ(child<QPushButton>(w, "cmdPlanet")->text().remove('&'), "Edit Moon");
    EXPECT_TRUE(on("cmdPlanet"));
    setCurrentCell(moons, 4, 0);
    EXPECT_EQ(child<QPushButton>(w, "cmdPlanet")->text().remove('&'), "Add Moon");
    EXPECT_TRUE(on("cmdPlanet"));
    setCurrentCell(g, 0, 0);
    // The body chosen is the first planet, kept by its full identifier.
    EXPECT_EQ(w.selection().nSelectedBodyType, 0);
    EXPECT_TRUE(w.selection().body.any());
    // Race names are the Space Master's list.
    insert("RaceSysSurvey", {{"RaceID", 8}, {"SystemID", sys}, {"Name", "Old Home"}});
    click(w, "cmdOtherNames");
    EXPECT_EQ(dlg.lastMessage(), "Elder Ones - Old Home\r\nHumans - Pop\r\n");
}

TEST_F(FullLayoutTest, TheSwitchPicksTheLayout) {
    const int32_t sys = populated("Where");
    services().windows["frmSystem"] = [](const OpenArgs& a) -> QWidget* { return new ui::frmSystem(a); };
    services().windows["frmSystem1024"] = [](const OpenArgs& a) -> QWidget* { return new ui::frmSystem1024(a); };
    insert("RaceSysSurvey", {{"RaceID", raceID}, {"SystemID", addSystem(40, 4, false)}, {"Name", "Spare"}});
    db().execute("update Race set SystemID = ?, HI4 = 1 where RaceID = ?", {Variant(sys), Variant(raceID)});
    switches().bUse1024 = true;
    ui::LaunchSystemWindow(onSystemOpen(sys));
    EXPECT_NE(ui::findForm("frmSystem1024"), nullptr);
    EXPECT_EQ(ui::findForm("frmSystem"), nullptr);
    if (QWidget* w = ui::findForm("frmSystem1024")) w->close();
    switches().bUse1024 = false;
    ui::LaunchSystemWindow(onSystemOpen(sys));
    EXPECT_NE(ui::findForm("frmSystem"), nullptr);
    if (QWidget* w = ui::findForm("frmSystem")) w->close();
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// Each figure of a printed planet row stands under its own heading: a heading begins at or before
// its figures, and the figures end before the next heading.
class SystemPrintHeadings : public DbTest {};

TEST_F(SystemPrintHeadings, EveryPrintedColumnStandsUnderItsHeading) {
    for (const SystemLayout layout : {SystemLayout::Small, SystemLayout::Full}) {
        SystemWindowModel model(layout);
        SystemWindowModel::PrintSource src;
        src.selectedSystem = 0;
        src.primaryGridVisible = true;
        src.primaryRows = {{"Orvan I", "Benign", "Small", "12", "Terrans", "1920.0", "Rock", "14", "3", "", "0", "9"}};
        const std::vector<PrintLine> lines = model.printOut(src, false, [](int, bool) { return std::vector<GridRow>{}; });
        const auto head = std::find_if(lines.begin(), lines.end(), [](const PrintLine& l) {
            return !l.cells.empty() && l.cells.front().text == "Name";
        });
        ASSERT_NE(head, lines.end());
        ASSERT_NE(head + 1, lines.end());
        const PrintLine& row = *(head + 1);
        ASSERT_EQ(head->cells.size(), row.cells.size()) << "a heading for every printed column";
        for (std::size_t c = 1; c < row.cells.size(); ++c) {
            const int headingAt = head->cells[c].tab, figureAt = row.cells[c].tab;
            EXPECT_LE(headingAt, figureAt) << head->cells[c].text;
            if (c + 1 < head->cells.size()) {
                EXPECT_LE(figureAt + static_cast<int>(row.cells[c].text.size()), head->cells[c + 1].tab)
                    << row.cells[c].text << " runs under the heading " << head->cells[c + 1].text;
            }
        }
    }
}

}  // namespace
}  // namespace vt::test
