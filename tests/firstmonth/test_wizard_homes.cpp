// The wizard's home systems through the real windows: a custom home system made in the system
// window whatever the referee's layout switch, and a home population as large as the month can
// work, carried through Next Turn.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include "core/currentgame.h"
#include "core/dice.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/ui/frmGame.h"
#include "racewizard/newrace.h"
#include "support/builders.h"
#include "support/walkfixture.h"
#include "universe/gen_support.h"
#include "universe/ui/systemwindowbase.h"

namespace vt::test {
namespace {

class WizardHomes : public WalkTest {
protected:
    // A new game through Game Details, without the wizard; Space Master mode on.
    void newGame() {
        ui::frmGame f;
        f.show();
        click(f, "cmdNew");
        child<QComboBox>(f, "cboGame")->setEditText("Homes");
        child<QLineEdit>(f, "txtPassword")->setText("sm");
        child<QLineEdit>(f, "txtConfirm")->setText("sm");
        click(f, "cmdNew");
        dlg.answers = {Answer::No};  // no wizard yet
        click(f, "cmdClose");
        ASSERT_TRUE(currentGameId().real());
        setSpaceMasterMode(true);
    }
    QPointer<ui::frmRaceCreation> openWizard() {
        dlg.answers = {Answer::Yes};  // a player race
        return qobject_cast<ui::frmRaceCreation*>(ui::openWindow(win::frmRaceCreation));
    }
    static void names(ui::frmRaceCreation& w) {
        for (int page = 0; page < 7; ++page) w.next();
        child<QLineEdit>(w, "txtRaceName")->setText("Terran Federation");
        child<QLineEdit>(w, "txtShortName")->setText("Terrans");
        child<QLineEdit>(w, "txtPassword")->setText("secret");
        child<QLineEdit>(w, "txtPassword2")->setText("secret");
        w.next();
    }
};

// The custom home system page promises that the first habitable world generated is benign: with
// "Use 1024 for System View" off the wizard still opens the full-size window, where it is, and the
// race gets its home world with its population.
TEST_F(WizardHomes, TheCustomHomeSystemGivesItsHomeWorldWithTheLayoutSwitchOff) {
    newGame();
    ASSERT_FALSE(HasFatalFailure());
    switches().bUse1024 = false;
    dice::seed(7);
    QPointer<ui::frmRaceCreation> w = openWizard();
    ASSERT_TRUE(w);
    names(*w);
    ASSERT_EQ(w->currentId(), 8);
    for (const char* box : {"chkHabIndex_4", "chkHabIndex_5", "chkHabIndex_6"}) child<QCheckBox>(*w, box)->setChecked(true);
    child<QRadioButton>(*w, "optSys4")->setChecked(true);
    w->next();
    ASSERT_EQ(w->currentId(), 11);
    const QString note = child<QLabel>(*w, "lblCustom3")->text();
    EXPECT_TRUE(note.contains("the first automatically generated habitable world will be Benign")) << note.toStdString();
    for (int page = 0; page < 8 && w->currentId() != 16; ++page) w->next();
    ASSERT_EQ(w->currentId(), 16);

    // The referee in the system window: New System, all at random, and Cancel until a system has
    // the race's world, as the note advises; then Save.
    ScriptedChooser chooser;
    std::string opened;
    int tries = 0;
    bool savedStaysOpen = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* small = ui::findForm(win::frmSystem);
        if (small && small->isVisible()) {
            opened = win::frmSystem;
            driver.stop();
            small->close();
            return;
        }
        auto* sw = qobject_cast<ui::SystemWindowBase*>(ui::findForm(win::frmSystem1024));
        if (!sw || !sw->isVisible()) return;
        driver.stop();
        opened = win::frmSystem1024;
        sw->model().gen.chooser = &chooser;
        const RaceId race = loggedOnRace();
        for (tries = 1; tries <= 100; ++tries) {
            chooser.yesNos = {false};  // no full survey
            click(*sw, "cmdGenerate");
            const SystemId made = sw->model().gen.nNewSystemID;
            if (count("select count(*) from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? and p.RaceID = ?",
                      {made, race}) > 0)
                break;
            dlg.answers.push_back(Answer::Yes);  // cancel this system
            click(*sw, "cmdDelete");
        }
        child<QLineEdit>(*sw, "txtSystemName")->setText("Sol");
        click(*sw, "cmdSave");
        // The window stays in the browsing view with the new home system until Close.
        savedStaysOpen = sw->isVisible() && sw->model().state.nSystemID.real();
        if (sw->isVisible()) click(*sw, "cmdClose");
    });
    driver.start();
    for (int i = 1; i <= 12; ++i) dlg.inputs.push_back("Terrans Class " + std::to_string(i));
    w->accept();
    driver.stop();
    EXPECT_EQ(opened, win::frmSystem1024);
    ASSERT_LE(tries, 100) << "no system with a home world in 100 generations";
    // Save says what it did for the wizard, and does not send the referee to the race window.
    EXPECT_TRUE(savedStaysOpen);
    bool told = false;
    for (const Shown& m : dlg.shown)
        told = told || (m.text == kRaceWizardHomeDone && m.title == kRaceWizardHomeDoneTitle);
    EXPECT_TRUE(told);
    EXPECT_FALSE(dlg.sawText(kHomeSystemReminder));
    ASSERT_TRUE(w.isNull() || !w->isVisible());
    const long long race = count("select max(RaceID) from Race");
    const long long home = count("select SystemID from Race where RaceID = ?", {race});
    ASSERT_GT(home, 0);
    // The home world: a T world of one of the race's benign indexes, with its people.
    EXPECT_EQ(count("select count(*) from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? and p.RaceID = ?"
                    " and p.Type = 'T' and cast(round(p.HabIndex) as integer) in (4, 5, 6) and p.Population = 2000",
                    {home, race}),
              1);
    EXPECT_EQ(count("select count(*) from Fleet where RaceID = ? and SystemID = ?", {race, home}), 4);
    switches().bUse1024 = false;
}

// The largest home population the refusal names is carried through Next Turn: every figure of the
// month stays a number, and the growth month brings it down as the wizard said.
TEST_F(WizardHomes, TheLargestHomePopulationRunsTheMonth) {
    newGame();
    ASSERT_FALSE(HasFatalFailure());
    db().execute("update Game set GrowthFreq = 1 where GameID = ?", {currentGameId()});
    game().nGrowthFreq = 1;
    const auto mineral = count("select max(MinContentID) from MinContent");
    auto sys = build::system(db(), currentGameId().value()).number(4).planet("T", {{"HabIndex", 5}, {"EnvValueID", 1}, {"MinContentID", mineral}}).insert();
    const long long races = count("select count(*) from Race");
    QPointer<ui::frmRaceCreation> w = openWizard();
    ASSERT_TRUE(w);
    names(*w);
    child<QCheckBox>(*w, "chkHabIndex_5")->setChecked(true);
    child<QRadioButton>(*w, "optSys2")->setChecked(true);
    w->next();
    ASSERT_EQ(w->currentId(), 9);
    auto* system = child<QComboBox>(*w, "cboSystem");
    system->setCurrentIndex(system->findData(QVariant::fromValue(static_cast<int>(sys.id))));
    child<QLineEdit>(*w, "txtNewPop")->setText("1e308");
    child<QLineEdit>(*w, "txtNewIU")->setText("0");
    child<QLineEdit>(*w, "txtNewSysName")->setText("Home");
    dlg.clear();
    w->next();
    ASSERT_EQ(w->currentId(), 9);
    const std::string head = "New Population can be at most ";
    const std::string refusal = dlg.lastMessage();
    ASSERT_EQ(refusal.substr(0, head.size()), head);
    const std::string figure = refusal.substr(head.size(), refusal.find(" on this body") - head.size());
    EXPECT_EQ(count("select count(*) from Race"), races);  // nothing stored
    child<QLineEdit>(*w, "txtNewPop")->setText(QString::fromStdString(figure));
    dlg.clear();
    w->next();
    ASSERT_EQ(w->currentId(), 12) << dlg.lastMessage();
    EXPECT_EQ(dlg.lastMessage(), "This planet holds at most 3200 PU of this race: the " + figure +
                                     " PU typed are stored, and the next growth month brings them down to 3200 PU or fewer.");
    for (int page = 0; page < 7 && w->currentId() != 19; ++page) w->next();
    for (int i = 1; i <= 12; ++i) dlg.inputs.push_back("Terrans Class " + std::to_string(i));
    w->accept();
    dlg.inputs.clear();
    const long long race = count("select max(RaceID) from Race");
    ASSERT_GT(race, 0);
    double stored = 0;
    ASSERT_TRUE(parseNumber(figure, stored));
    EXPECT_EQ(db().scalar("select Population from Planet where PlanetID = ?", {Variant(sys.planets[0])}).toDoubleOr(0), stored);

    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    services().endTurn(currentGameTurn());
    ASSERT_EQ(currentGameTurn(), 1) << "the month did not run: " << dlg.lastMessage();
    EXPECT_FALSE(dlg.sawText("Please report")) << dlg.lastMessage();
    const double income = db().scalar("select max(abs(Income)) from EconomicTurns where RaceID = ?", {Variant(race)}).toDoubleOr(NAN);
    EXPECT_TRUE(std::isfinite(income)) << income;
    EXPECT_EQ(db().scalar("select Population from Planet where PlanetID = ?", {Variant(sys.planets[0])}).toDoubleOr(0), 3200);
}

}  // namespace
}  // namespace vt::test
