// The small-screen system window offscreen: showing a generated system, New System in a
// controlled run answered through frmOptions, Save and Cancel, the side lists, notes, the
// print-out and the opening; and the shared switches and location dots of the model.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QPageLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/rules/catalogue.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/state.h"
#include "universe/wpchance.h"
#include "core/ui/confirm.h"
#include "core/ui/tablemodel.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "gen_support.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/systemwindow.h"
#include "universe/ui/frmOptions.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/frmSystemNotes.h"
#include "universe/ui/systemwidgets.h"

namespace vt::test {
namespace {

OpenArgs onSystem(long id) {
    OpenArgs a;
    a.systemID = SystemId(id);
    return a;
}

QString cell(const QTableView* g, int row, int col) { return cellText(g, row, col); }

int filledRows(const QTableView* g) {
    int n = 0;
    while (n < rowCount(g) && !cell(g, n, 0).isEmpty()) ++n;
    return n;
}

QStringList headings(const QTableView* g) {
    QStringList h;
    for (int c = 0; c < g->model()->columnCount(); ++c) h << g->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

class SystemWindowTest : public GenTest {
protected:
    void SetUp() override {
        GenTest::SetUp();
        setLoggedOnRaceTitle("Humans");
        db().execute("update Race set RaceName = 'Humans' where RaceID = ?", {Variant(raceID)});
        resetServices();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSystem") delete w;
        resetServices();
        GenTest::TearDown();
    }
    // A random, fully surveyed system saved under `name`.
    int32_t generated(const std::string& name) {
        SystemGenerator g(SystemLayout::Small);
        RunResult r = newSystem(g, false, true);
        EXPECT_EQ(r.outcome, RunOutcome::Generated);
        EXPECT_TRUE(saveSystem(g, name).done);
        plan = g.plan();
        return r.systemID.value();
    }
    SystemPlan plan;
};

TEST_F(SystemWindowTest, OpensOnAGeneratedSystemWithItsGridsAndCaptions) {
    dice::seed(11);
    const int32_t id = generated("Kethra");
    habitability().RaceHI[4] = habitability().RaceHI[5] = 1;
    habitability().RaceHI[0] = 1;
    ui::frmSystem w(onSystem(id));
    EXPECT_EQ(w.windowTitle().toStdString(),
              "System Display and Generation:    Humans    Tolerances: Type T (Hab Indexes 4 5 ) and ST Worlds      "
              "Spacemaster Viewing");
    auto* systems = child<QComboBox>(w, "cboSystems");
    EXPECT_EQ(systems->currentText(), "Kethra");
    EXPECT_EQ(child<QLineEdit>(w, "txtSystemID")->text().toInt(), plan.SystemNumber);
    EXPECT_FALSE(child<QLineEdit>(w, "txtSystemType")->text().isEmpty());
    EXPECT_EQ(w.model().state.nSystemID, SystemId(static_cast<int32_t>(id)));
    EXPECT_EQ(w.model().state.nWPSurveyLevel, 2);
    EXPECT_TRUE(w.model().state.bHWSurveyed);

    auto* primary = child<QTableView>(w, "grdPrimaryPlanets");
    EXPECT_EQ(headings(primary), QStringList({"Name", "Environment", "Min Content", "Value", "Race", "Pop", "Type",
                                              "Dist", "Rad", "HI", "Moons", "ID"}));
    EXPECT_TRUE(primary->isColumnHidden(11));
    auto* wps = child<QTableView>(w, "grdWarpPoints");
    EXPECT_EQ(headings(wps), QStringList({"Name", "Type", "Cap", "Dist", "Rad", "Destination", "ID"}));
    EXPECT_EQ(filledRows(wps), static_cast<int>(plan.warpPoints.size()));
    if (!plan.warpPoints.empty()) {
        EXPECT_EQ(cell(wps, 0, 5), "Unexplored");
    }
    EXPECT_EQ(child<QLabel>(w, "lblWP")->text(), "Detailed warp point survey completed");

    const bool twoStars = plan.stars.size() == 2;
    EXPECT_EQ(child<QLineEdit>(w, "txtCompanionType")->isVisibleTo(&w), twoStars);
    ASSERT_FALSE(plan.stars.empty());
    if (!primary->isHidden()) {
        EXPECT_EQ(filledRows(primary), static_cast<int>(plan.stars[0].planets.size()));
        // The rows are in order of distance, under the planets' names.
        std::vector<PlanetPlan> ps = plan.stars[0].planets;
        std::stable_sort(ps.begin(), ps.end(), [](auto& a, auto& b) { return a.Distance < b.Distance; });
        if (!ps.empty()) {
            EXPECT_EQ(cell(primary, 0, 6).toStdString(), ps[0].Type);
        }
    }
    // Browse controls after a showing: generation controls hidden, the system's commands live,
    // and windows of later parts greyed.
    EXPECT_FALSE(child<QPushButton>(w, "cmdSave")->isVisibleTo(&w));
    for (const char* live : {"cmdGenerate", "cmdNotes", "cmdPrint", "cmdRename", "cmdDeleteSystem"})
        EXPECT_TRUE(child<QPushButton>(w, live)->isEnabled()) << live;
    for (const char* later : {"cmdItems", "cmdMap", "cmdTime"})
        EXPECT_FALSE(child<QPushButton>(w, later)->isEnabled()) << later;
}

// A population grown in single precision shows as meant, and a figure of many digits widens its
// column instead of showing cut as "2009....".
TEST_F(SystemWindowTest, EveryCellOfThePlanetGridShowsWhole) {
    dice::seed(11);
    const int32_t id = generated("Kethra");
    db().execute("UPDATE Planet SET RaceID = ?, Population = ? WHERE StarID IN (SELECT StarID FROM Star WHERE SystemID = ?)",
                 {Variant(raceID), Variant(static_cast<double>(2190.4f)), Variant(id)});  // 2190.39990234375
    db().execute("UPDATE Planet SET Population = 2009.4375 WHERE PlanetID = (SELECT MIN(PlanetID) FROM Planet "
                 "WHERE StarID IN (SELECT StarID FROM Star WHERE SystemID = ?))",
                 {Variant(id)});
    ui::frmSystem w(onSystem(id));
    auto* primary = child<QTableView>(w, "grdPrimaryPlanets");
    bool sawPopulation = false, sawGrown = false;
    for (int row = 0; row < rowCount(primary); ++row)
        for (int col = 0; col < primary->model()->columnCount(); ++col) {
            if (primary->isColumnHidden(col)) continue;
            const QString text = cell(primary, row, col);
            sawPopulation = sawPopulation || text == "2009.4375";
            sawGrown = sawGrown || text == "2190.4";
            EXPECT_FALSE(text.startsWith("2190.39")) << text.toStdString();
            EXPECT_LE(primary->fontMetrics().horizontalAdvance(text) + 4, primary->columnWidth(col))
                << "\"" << text.toStdString() << "\" in column " << col;
        }
    EXPECT_TRUE(sawPopulation);
    EXPECT_TRUE(sawGrown);
}

TEST_F(SystemWindowTest, WithoutALaunchSystemTheWindowIsEmpty) {
    addSystem(3, 4, true, "Beta");
    ui::frmSystem w;
    EXPECT_EQ(items(child<QComboBox>(w, "cboSystems")), QStringList({"Beta"}));
    EXPECT_EQ(child<QComboBox>(w, "cboSystems")->currentIndex(), -1);
    EXPECT_FALSE(child<QTableView>(w, "grdPrimaryPlanets")->isVisibleTo(&w));
    EXPECT_FALSE(child<QComboBox>(w, "cboICN")->isVisibleTo(&w));
    EXPECT_TRUE(child<QPushButton>(w, "cmdGenerate")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "cmdNotes")->isEnabled());
    EXPECT_EQ(child<QPushButton>(w, "cmdNotes")->toolTip(),
              "No system is shown: pick one from the list, or make one with New System.");  // greyed, saying why
    EXPECT_EQ(items(child<QComboBox>(w, "cboICN")).size(), 6);
    EXPECT_EQ(child<QComboBox>(w, "cboControlRace")->itemText(0), "No controlling race");
    EXPECT_EQ(child<QComboBox>(w, "cboSector")->itemText(0), "No Sector");
    // Apostrophes and opening parentheses never reach the window's text boxes.
    auto* name = child<QLineEdit>(w, "txtSystemName");
    QTest::keyClicks(name, "O'Neil (b)");
    EXPECT_EQ(name->text(), "ONeil b)");
    // A survey row missing: the message, and only type and number change.
    const int32_t unknown = addSystem(9, 4, false);
    insert("RaceSysSurvey", {{"RaceID", raceID + 100}, {"SystemID", unknown}, {"Name", "Alpha"}});
    const SystemShown shown = w.model().show(SystemId(unknown));
    EXPECT_EQ(shown.surveyFound, false);
    EXPECT_EQ(shown.refusal, kNoSurveyRecord);
}

// Answers every frmOptions that opens: the system number typed, the type picked, the rest left to
// "All Random".
struct OptionsAnswerer {
    std::vector<QString> captions;
    QTimer timer;
    OptionsAnswerer() {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<ui::frmOptions*>(QApplication::activeModalWidget());
            if (!d) return;
            captions.push_back(d->windowTitle());
            if (d->windowTitle() == "Select system number") {
                child<QLineEdit>(*d, "txtOption")->setText("17");
                click(*d, "cmdSelect");
            } else if (auto* list = d->findChild<QComboBox*>("cboOptions"); list && list->isVisibleTo(d) &&
                                                                            captions.size() == 2) {
                list->setCurrentIndex(list->findData(3));
                click(*d, "cmdSelect");
            } else {
                click(*d, "cmdAllRandom");
            }
        });
        timer.start();
    }
};

TEST_F(SystemWindowTest, NewSystemThroughTheOptionsDialogThenSaveAndCancel) {
    dice::seed(5);
    const int32_t home = addSystem(2, 4, true, "Home");
    ui::frmSystem w(onSystem(home));
    {
        OptionsAnswerer answers;
        dlg.answers = {Answer::Yes, Answer::No};  // controlled; not fully surveyed
        click(w, "cmdGenerate");
        ASSERT_GE(answers.captions.size(), 3u);
        EXPECT_EQ(answers.captions[0], "Select system number");
    }
    const int32_t made = w.model().gen.nNewSystemID.value();
    ASSERT_GT(made, 0);
    EXPECT_EQ(w.model().gen.plan().SystemNumber, 17);
    EXPECT_EQ(w.model().gen.plan().SystemTypeID, SystemTypeId(3));
    // The generation view: only Save and Cancel end it.
    auto* name = child<QLineEdit>(w, "txtSystemName");
    EXPECT_TRUE(name->isVisibleTo(&w));
    EXPECT_FALSE(child<QComboBox>(w, "cboSystems")->isVisibleTo(&w));
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isVisibleTo(&w));
    EXPECT_FALSE(child<QPushButton>(w, "cmdClose")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "cmdGenerate")->isEnabled());
    const QString closeTip = "Save or cancel the system being made first.";
    EXPECT_EQ(child<QPushButton>(w, "cmdClose")->toolTip(), closeTip);
    EXPECT_EQ(name->text().toStdString(), "System 17");
    EXPECT_EQ(child<QLineEdit>(w, "txtSystemID")->text(), "17");

    // An empty name is refused; a name kept saves and shows the system in the list.
    name->clear();
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), kEnterSystemName);
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isVisibleTo(&w));
    name->setText("Home");
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), kSystemNameExists);
    name->setText("Nova");
    click(w, "cmdSave");
    EXPECT_FALSE(child<QPushButton>(w, "cmdSave")->isVisibleTo(&w));
    EXPECT_EQ(child<QComboBox>(w, "cboSystems")->currentText(), "Nova");
    EXPECT_EQ(w.model().state.nSystemID, SystemId(static_cast<int32_t>(made)));
    EXPECT_TRUE(child<QPushButton>(w, "cmdClose")->isEnabled());
    EXPECT_NE(child<QPushButton>(w, "cmdClose")->toolTip(), closeTip);  // its own tooltip is back
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where SystemID = ?", {Variant(made)}).toText(), "Nova");

    // A second run, cancelled: every row goes and the window browses the system it came from.
    w.MoveToSystem(SystemId(static_cast<int32_t>(home)));
    dlg.answers = {Answer::No, Answer::No};
    click(w, "cmdGenerate");
    const int32_t second = w.model().gen.nNewSystemID.value();
    ASSERT_GT(second, 0);
    ASSERT_NE(second, made);
    insert("SystemNotes", {{"RaceID", raceID}, {"SystemID", second}, {"Notes", "seen"}});
    dlg.answers = {Answer::No};
    click(w, "cmdDelete");
    EXPECT_GT(count("select count(*) from System where SystemID = ?", {Variant(second)}), 0);
    dlg.answers = {Answer::Yes};
    click(w, "cmdDelete");
    EXPECT_EQ(count("select count(*) from System where SystemID = ?", {Variant(second)}), 0);
    EXPECT_EQ(count("select count(*) from Star where SystemID = ?", {Variant(second)}), 0);
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ?", {Variant(second)}), 0);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where SystemID = ?", {Variant(second)}), 0);
    EXPECT_EQ(count("select count(*) from SystemNotes where SystemID = ?", {Variant(second)}), 0);
    EXPECT_FALSE(child<QPushButton>(w, "cmdDelete")->isVisibleTo(&w));
    EXPECT_TRUE(child<QComboBox>(w, "cboSystems")->isVisibleTo(&w));
    EXPECT_EQ(items(child<QComboBox>(w, "cboSystems")), QStringList({"Home", "Nova"}));
    EXPECT_EQ(w.model().state.nSystemID, SystemId(static_cast<int32_t>(home)));
}

// A generated system cancelled in a window that has no other system to show leaves nothing of
// it in the boxes (its type and number stayed).
TEST_F(SystemWindowTest, ACancelledSystemLeavesNothingShownWhenNoneRemains) {
    dice::seed(7);
    ui::frmSystem w;
    ASSERT_EQ(child<QComboBox>(w, "cboSystems")->count(), 0);
    dlg.answers = {Answer::No, Answer::No};
    click(w, "cmdGenerate");
    ASSERT_TRUE(w.model().gen.nNewSystemID.real());
    EXPECT_FALSE(child<QLineEdit>(w, "txtSystemType")->text().isEmpty());
    dlg.answers = {Answer::Yes};
    click(w, "cmdDelete");
    EXPECT_EQ(count("select count(*) from System"), 0);
    for (const char* box : {"txtSystemType", "txtSystemID", "txtSystemName", "txtPrimaryType", "txtCompanionType"})
        EXPECT_EQ(child<QLineEdit>(w, box)->text(), "") << box;
    EXPECT_EQ(filledRows(child<QTableView>(w, "grdPrimaryPlanets")), 0);
    EXPECT_EQ(filledRows(child<QTableView>(w, "grdWarpPoints")), 0);
}

// Outside Space Master mode the window asks the Space Master password for New System and Explore
// WP and tells a refusal in the run's own words; a run's own message (the number in use) is shown
// after it.
TEST_F(SystemWindowTest, OutsideSpaceMasterModeTheWindowAsksThePasswordAndShowsWhatARunTells) {
    const int32_t home = addSystem(2, 4, true, "Home");
    const int32_t wp = addWarpPoint(home, 0, true, 10, 1);
    setMasterPassword(HashPassword("master"));
    setSpaceMasterMode(false);
    ui::frmSystem w(onSystem(home));
    auto* g = child<QTableView>(w, "grdWarpPoints");
    ASSERT_TRUE(ui::selectId(*g->selectionModel(), wp));
    struct Case {
        const char* button;
        const char* refusal;
    } cases[] = {{"cmdGenerate", kNotAllowedToGenerate}, {"cmdExplore", kNotClearedToExplore}};
    for (const auto& c : cases) {
        dlg.clear();
        dlg.passwords.clear();  // the password window is cancelled
        click(w, c.button);
        EXPECT_EQ(dlg.shown.size(), 2u) << c.button;
        EXPECT_EQ(dlg.shown.front().kind, "password") << c.button;
        EXPECT_EQ(dlg.lastMessage(), c.refusal) << c.button;
    }
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_FALSE(w.model().gen.bGeneratingSystem);
    // With the password the run goes on: a controlled run choosing the number in use stops with it.
    game().nNumberOfSystems = 2;
    dlg.clear();
    dlg.passwords = {"master"};
    dlg.answers = {Answer::Yes};  // controlled
    ScriptedChooser chooser;
    chooser.select(option::SystemNumber, 2);
    w.model().gen.chooser = &chooser;
    click(w, "cmdGenerate");
    w.model().gen.chooser = nullptr;
    EXPECT_EQ(dlg.lastMessage(), "System 2 already exists. It is Home System");
    EXPECT_FALSE(w.model().gen.bGeneratingSystem);
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_FALSE(spaceMasterMode());  // the password was for this run only
}

// Warp point chance modifiers saved while a system window is open apply to its next run; the
// widest the box takes, for the system and its star, still rolls a system.
TEST_F(SystemWindowTest, ChangedChanceModifiersReachTheNextRun) {
    dice::seed(7);
    const int32_t home = addSystem(2, 4, true, "Home");
    ui::frmSystem w(onSystem(home));
    for (const double modifier : {0.0, 3.5, kWPModifierField.high}) {
        db().execute("update StarType set WPModifier = ?", {Variant(modifier)});
        db().execute("update SystemType set WPModifier = ?", {Variant(modifier)});
        reloadRules();  // as every rules edit does
        dlg.answers = {Answer::No, Answer::No};  // random; not fully surveyed
        click(w, "cmdGenerate");
        ASSERT_TRUE(w.model().gen.nNewSystemID.real());
        ASSERT_FALSE(w.model().gen.rules.starTypes.empty());
        EXPECT_DOUBLE_EQ(w.model().gen.rules.starTypes.front().WPModifier, modifier);
        dlg.answers = {Answer::Yes};
        click(w, "cmdDelete");
    }
}

TEST_F(SystemWindowTest, SideListsStoreTheRacesChoices) {
    const int32_t sys = addSystem(4, 4, true, "Gamma");
    const auto other = insert("Race", {{"GameID", gameID}, {"RaceName", "Avar"}, {"RaceTitle", "Zeta Empire"}});
    insert("Race", {{"GameID", gameID}, {"RaceName", "Bel"}, {"RaceTitle", "Alpha League"}});
    const auto sector = insert("AdminCommand", {{"RaceID", raceID}, {"Sector", 1}, {"ACDescription", "Rim"}});
    addWarpPoint(sys, 0, true, 10, 1);
    ui::frmSystem w(onSystem(sys));
    auto* control = child<QComboBox>(w, "cboControlRace");
    EXPECT_EQ(items(control), QStringList({"No controlling race", "Zeta Empire", "Alpha League", "Humans"}));
    control->setCurrentIndex(1);
    emit control->activated(1);
    EXPECT_EQ(db().scalar("select ControlRaceID from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), other);
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved Zeta Empire as the controlling empire of Gamma");
    auto* sectors = child<QComboBox>(w, "cboSector");
    sectors->setCurrentIndex(1);
    emit sectors->activated(1);
    EXPECT_EQ(db().scalar("select SectorID from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), sector);
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved Gamma in sector Rim");

    // ICN: one charted warp point cannot be linked to another; via the star needs buoys.
    auto* icn = child<QComboBox>(w, "cboICN");
    icn->setCurrentIndex(2);
    emit icn->activated(2);
    EXPECT_EQ(dlg.lastMessage(), kOneWarpPointOnly);
    icn->setCurrentIndex(3);
    dlg.answers = {Answer::No};
    emit icn->activated(3);
    EXPECT_TRUE(dlg.sawText("You require 14 DSB-c and 1 DSB-ncd."));
    EXPECT_EQ(icn->currentIndex(), 0);
    insert("SystemItem", {{"RaceID", raceID}, {"SystemID", sys}, {"ExpendID", 6}, {"NumExpend", 14}});
    insert("SystemItem", {{"RaceID", raceID}, {"SystemID", sys}, {"ExpendID", 29}, {"NumExpend", 1}});
    dlg.clear();
    icn->setCurrentIndex(3);
    emit icn->activated(3);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(db().scalar("select ICNStatus from RaceSysSurvey where SystemID = ?", {Variant(sys)}).toLong(), 3);
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved the ICN status of Gamma: Via Star");

    // Showing the system again selects the stored entries and stores nothing.
    w.MoveToSystem(SystemId(static_cast<int32_t>(sys)));
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(sectors->currentText(), "Rim");
    EXPECT_EQ(icn->currentText(), "Via Star");

    // A warp point at distance 1 needs no buoys towards the star (not minus one).
    addWarpPoint(sys, 0, true, 1, 5);
    dlg.clear();
    dlg.answers = {Answer::No};
    icn->setCurrentIndex(3);
    emit icn->activated(3);
    EXPECT_TRUE(dlg.sawText("You require 14 DSB-c and 2 DSB-ncd."));
}

// Each save of the window says on its foot line what it stored.
TEST_F(SystemWindowTest, SavesSayWhatTheyStored) {
    dice::seed(11);
    const int32_t id = generated("Kethra");
    ui::frmSystem w(onSystem(id));
    auto* primary = child<QTableView>(w, "grdPrimaryPlanets");
    ASSERT_GT(filledRows(primary), 0);
    const QString planet = cell(primary, 0, 0);
    primary->setFocus();
    ui::sysw::setCurrentRow(primary, 0);
    QApplication::processEvents();
    child<QLineEdit>(w, "txtPop")->setText("0");
    click(w, "cmdUpdate");
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved the populations of " + planet);

    click(w, "cmdRename");
    child<QLineEdit>(w, "txtSystemName")->setText("Kethra Prime");
    dlg.answers = {Answer::No};  // the bodies keep their names
    click(w, "cmdRename");
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved the name Kethra Prime");
}

TEST_F(SystemWindowTest, NotesAreTheDefaultRacesOwn) {
    const int32_t sys = addSystem(4, 4, true, "Gamma");
    insert("SystemNotes", {{"RaceID", raceID + 1}, {"SystemID", sys}, {"Notes", "theirs"}});
    SystemWindowModel model(SystemLayout::Small);
    {
        ui::frmSystemNotes notes(model, SystemId(sys));
        EXPECT_EQ(notes.windowTitle(), "System Notes");
        EXPECT_TRUE(child<QPlainTextEdit>(notes, "txtNotes")->toPlainText().isEmpty());
        click(notes, "cmdCancel");
    }
    EXPECT_EQ(count("select count(*) from SystemNotes where RaceID = ? and SystemID = ?", {Variant(raceID), Variant(sys)}),
              1);
    {
        ui::frmSystemNotes notes(model, SystemId(sys));
        child<QPlainTextEdit>(notes, "txtNotes")->setPlainText("Nebula (dense) isn't charted");
        EXPECT_FALSE(notes.stored());
        click(notes, "cmdSave");
        EXPECT_TRUE(notes.stored());  // the system window says so on its foot line
    }
    EXPECT_EQ(db().scalar("select Notes from SystemNotes where RaceID = ? and SystemID = ?", {Variant(raceID), Variant(sys)})
                  .toText(),
              "Nebula (dense) isn't charted");
    EXPECT_EQ(count("select count(*) from SystemNotes where SystemID = ?", {Variant(sys)}), 2);

    // A save that is refused keeps the dialog and the text typed: closing would drop the note.
    {
        ui::frmSystemNotes notes(model, SystemId(sys));
        db().execute("delete from SystemNotes where RaceID = ? and SystemID = ?", {Variant(raceID), Variant(sys)});
        child<QPlainTextEdit>(notes, "txtNotes")->setPlainText("A long note");
        click(notes, "cmdSave");
        EXPECT_TRUE(dlg.sawText(kNoSystemNotes));
        EXPECT_FALSE(notes.stored());
        EXPECT_NE(notes.result(), QDialog::Accepted);
        EXPECT_EQ(child<QPlainTextEdit>(notes, "txtNotes")->toPlainText(), "A long note");
    }
}

struct RecordingOutput : reports::ReportOutput {
    QString text;
    int calls = 0;
    int wrapped = 0;  // rows that take more than one line on the page
    int deliver(QTextDocument& doc, const reports::Layout& layout, const std::string&, reports::Destination) override {
        ++calls;
        text = doc.toPlainText();
        reports::paginate(doc, reports::pageLayoutFor(layout));
        wrapped = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.layout()->lineCount() > 1) ++wrapped;
        return 0;
    }
};

TEST_F(SystemWindowTest, PrintOutCopiesWhatTheWindowShows) {
    dice::seed(3);
    const int32_t id = generated("Kethra");
    RecordingOutput out;
    reports::setReportOutput(&out);
    {
        ui::frmSystem empty;
        click(empty, "cmdPrint");  // greyed in the empty view
        EXPECT_EQ(out.calls, 0);
    }
    ui::frmSystem w(onSystem(id));
    dlg.answers = {Answer::Yes, Answer::Yes};  // moons; the preview, asked as every report asks
    click(w, "cmdPrint");
    EXPECT_TRUE(dlg.sawText(reports::kViewBeforePrinting));
    reports::setReportOutput(nullptr);
    ASSERT_EQ(out.calls, 1);
    EXPECT_TRUE(dlg.sawText(kIncludeMoonsQuestion));
    const QStringList lines = out.text.split('\n');
    EXPECT_EQ(lines[0], QString("Kethra  (System %1)    Viewed by Humans").arg(plan.SystemNumber));
    EXPECT_TRUE(lines.contains("Primary: " + child<QLineEdit>(w, "txtPrimaryType")->text()));
    EXPECT_TRUE(lines.contains("Warp Points"));
    EXPECT_TRUE(lines.contains("Number\tType\tCapacity\tDistance\tRadian\tDestination"));
    // One line per warp point after the heading, and every moon under its planet.
    const int wpHead = lines.indexOf("Number\tType\tCapacity\tDistance\tRadian\tDestination");
    EXPECT_EQ(lines.size() - wpHead - 1, static_cast<int>(plan.warpPoints.size()));
    size_t moons = 0, planets = 0;
    for (const auto& s : plan.stars)
        for (const auto& p : s.planets) {
            ++planets;
            if (p.NumMoons > 0) moons += std::min<size_t>(p.NumMoons, p.moons.size());
        }
    int bodyLines = 0;
    for (int i = 0; i < wpHead; ++i)
        if (lines[i].count('\t') >= 5 && !lines[i].startsWith("Name")) ++bodyLines;
    EXPECT_EQ(bodyLines, static_cast<int>(planets + moons));
    EXPECT_EQ(out.wrapped, 0);
}

TEST_F(SystemWindowTest, LaunchChecksTheRaceAndOpensOnTheHomeSystem) {
    ui::installWindow("frmSystem", [](const OpenArgs& a) -> QWidget* { return new ui::frmSystem(a); });
    setLoggedOnRace({});
    ui::LaunchSystemWindow({});
    EXPECT_EQ(dlg.lastMessage(), kSelectRaceFirst);
    setLoggedOnRace(RaceId(raceID));
    ui::LaunchSystemWindow({});
    EXPECT_EQ(dlg.lastMessage(), kNoHomeworldInfo);
    EXPECT_FALSE(windowFlags().bSystemWindowOpen);

    const int32_t home = addSystem(6, 4, true, "Home");
    db().execute("update Race set HI4 = 1, SystemID = ? where RaceID = ?", {Variant(home), Variant(raceID)});
    ui::LaunchSystemWindow({});
    ui::frmSystem* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmSystem") w = qobject_cast<ui::frmSystem*>(t);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(windowFlags().bSystemWindowOpen);
    EXPECT_EQ(w->model().state.nSystemID, SystemId(static_cast<int32_t>(home)));
    EXPECT_EQ(habitability().nHIMode, 1);
    EXPECT_EQ(windowValues().nLaunchSystemID, SystemId());
    // Open already: brought to another system.
    const int32_t other = addSystem(7, 4, true, "Other");
    ui::LaunchSystemWindow(onSystem(other));  // not in its list yet: it stays
    EXPECT_EQ(w->model().state.nSystemID, SystemId(static_cast<int32_t>(home)));
    EXPECT_EQ(windowValues().nLaunchSystemID, SystemId());
    w->close();
    EXPECT_FALSE(windowFlags().bSystemWindowOpen);
}

// ---- The model alone ----------------------------------------------------------------------------

TEST(SystemWindowSwitches, ViewModesAndStarLayouts) {
    EXPECT_TRUE(buttonView(0).empty());
    EXPECT_TRUE(buttonView(5).empty());
    auto value = [](const std::vector<ControlSetting>& s, SystemControl control) -> int {
        for (const auto& c : s)
            if (c.control == control) return c.value ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(value(buttonView(1), SystemControl::Close), 0);
    EXPECT_EQ(value(buttonView(4), SystemControl::Close), -1);  // the system view leaves it
    EXPECT_EQ(value(buttonView(1), SystemControl::AsteroidColony), 0);
    EXPECT_EQ(value(buttonView(2), SystemControl::AsteroidColony), -1);
    EXPECT_EQ(value(buttonView(2), SystemControl::Survey), 1);
    EXPECT_EQ(value(buttonView(4), SystemControl::Survey), -1);
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(value(buttonView(m), SystemControl::OpenPlanet), 0);
    EXPECT_TRUE(controlVisibility(3, SystemLayout::Small).empty());
    EXPECT_EQ(value(controlVisibility(3, SystemLayout::Full), SystemControl::SystemInfo), 0);
    EXPECT_EQ(value(controlVisibility(0, SystemLayout::Full), SystemControl::WarpPoints), 1);
    EXPECT_EQ(value(controlVisibility(1, SystemLayout::Small), SystemControl::CompanionType), 0);
    EXPECT_EQ(value(controlVisibility(2, SystemLayout::Small), SystemControl::CompanionPlanets), 1);
    EXPECT_EQ(value(controlVisibility(1, SystemLayout::Small), SystemControl::PlanetPanel), -1);
    EXPECT_EQ(value(preventUpdate(), SystemControl::AsteroidColony), 0);
    EXPECT_EQ(value(allowUpdate(), SystemControl::AsteroidColony), -1);
}

TEST_F(SystemWindowTest, LocationDotsScaleAndNeverDivideByZero) {
    EXPECT_TRUE(systemLocations(SystemId(), 5700, 3800).empty());  // no known system
    const int32_t a = addSystem(1, 4, true, "A");
    const int32_t b = addSystem(2, 4, true, "B");
    db().execute("update RaceSysSurvey set Xcor = 0, Ycor = 0");
    EXPECT_TRUE(systemLocations(SystemId(a), 5700, 3800).empty());  // all at 0,0
    db().execute("update RaceSysSurvey set Xcor = 10000, Ycor = 5000, ControlRaceID = ? where SystemID = ?",
                 {Variant(raceID), Variant(b)});
    db().execute("update Race set Red = 255, Green = 0, Blue = 16 where RaceID = ?", {Variant(raceID)});
    auto dots = systemLocations(SystemId(b), 5700, 3800);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_DOUBLE_EQ(dots[0].x, 228);
    EXPECT_DOUBLE_EQ(dots[0].y, 0);
    EXPECT_EQ(dots[0].colour, -1);
    EXPECT_FALSE(dots[0].ringed);
    EXPECT_NEAR(dots[1].x, 5472, 0.01);
    EXPECT_NEAR(dots[1].y, 2622, 0.01);
    EXPECT_EQ(dots[1].colour, 255 + 65536 * 16);
    EXPECT_TRUE(dots[1].ringed);
    // One axis without extent leaves the other in charge.
    db().execute("update RaceSysSurvey set Ycor = 0");
    dots = systemLocations(SystemId(b), 5700, 3800);
    EXPECT_NEAR(dots[1].x, 5472, 0.01);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// The caption appended to the designed one: a new race's home system with indexes 3 to 7, and a
// race of ST worlds only (two spaces after "Tolerances:").
TEST_F(SystemWindowTest, CaptionNamesTheToleranceOfTheRaceShown) {
    struct Case {
        bool newRace, sm;
        std::vector<int> indexes;
        const char* caption;
    } cases[] = {
        {true, false, {3, 4, 5, 6, 7}, "System Display and Generation:    New Race    Tolerances: Type T (Hab Indexes 3 4 5 6 7 )"},
        {false, false, {0}, "System Display and Generation:    Humans    Tolerances:  ST Worlds only"},
        {false, true, {10, 0}, "System Display and Generation:    Humans    Tolerances: Type T (Hab Indexes 10 ) and ST Worlds      "
                               "Spacemaster Viewing"},
    };
    const bool wasSM = spaceMasterMode();
    for (const Case& c : cases) {
        setSpaceMasterMode(c.sm);
        for (auto& hi : habitability().RaceHI) hi = 0;
        for (int i : c.indexes) habitability().RaceHI[i] = 1;
        SystemWindowModel model(SystemLayout::Small);
        model.newRaceHome = c.newRace;
        EXPECT_EQ(model.caption("System Display and Generation"), c.caption);
    }
    setSpaceMasterMode(wasSM);
    for (auto& hi : habitability().RaceHI) hi = 0;
}

// A new race's home system shows the tolerances the race chose (the race wizard's custom home
// system), and the default 3 to 7 only for a race that has none yet (the race window's New).
TEST_F(SystemWindowTest, AHomeRunShowsTheNewRacesOwnTolerances) {
    const bool wasSM = spaceMasterMode();
    setSpaceMasterMode(false);
    struct Case {
        std::vector<int> chosen;
        const char* tolerances;
    } cases[] = {{{4}, "Tolerances: Type T (Hab Indexes 4 )"},
                 {{0}, "Tolerances:  ST Worlds only"},
                 {{}, "Tolerances: Type T (Hab Indexes 3 4 5 6 7 )"}};
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, Variant>> cols{{"GameID", gameID}, {"RaceTitle", "Newcomers"}};
        for (int i : c.chosen) cols.push_back({"HI" + std::to_string(i), 1});
        const RaceId race(static_cast<int32_t>(insert("Race", cols)));
        runAction("Form Load", [&] { SystemWindowModel::setNewRaceTolerances(race); });
        SystemWindowModel model(SystemLayout::Full);
        model.newRaceHome = true;
        EXPECT_EQ(model.caption("System Display and Generation"),
                  std::string("System Display and Generation:    New Race    ") + c.tolerances);
    }
    setSpaceMasterMode(wasSM);
    for (auto& hi : habitability().RaceHI) hi = 0;
}

}  // namespace
}  // namespace vt::test
