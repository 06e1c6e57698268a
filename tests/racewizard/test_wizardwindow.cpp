// The wizard window walked as a referee: its pages, branches and refusals, Finish writing the race
// and Cancel writing nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "core/access.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "fleets/movement.h"
#include "racewizard/newrace.h"
#include "racewizard/ui/frmRaceCreation.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "universe/growth.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "support/access.h"

namespace vt::test {
namespace {

using ui::frmRaceCreation;

class WizardWindowTest : public DbTest {
protected:
    long long gameID = 0;
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Test").insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 3;
        game().nNumberOfSystems = 50;
        setSpaceMasterMode(true);
    }
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    void type(QWidget& w, const char* box, const QString& text) { child<QLineEdit>(w, box)->setText(text); }
    // Pages 0 to 7 with the names filled in.
    void toHomePage(frmRaceCreation& w) {
        for (int page = 0; page < 7; ++page) w.next();
        ASSERT_EQ(w.currentId(), 7);
        type(w, "txtRaceName", "Terran Federation");
        type(w, "txtShortName", "Terrans");
        type(w, "txtPassword", "secret");
        type(w, "txtPassword2", "secret");
        w.next();
        ASSERT_EQ(w.currentId(), 8);
    }
};

TEST_F(WizardWindowTest, StandardSystemToFinish) {
    const int64_t races = count("select count(*) from Race");
    frmRaceCreation w(true, spaceMaster());
    w.show();
    EXPECT_EQ(w.windowTitle(), "New Race Creation: Step 1 Racial Picture");
    toHomePage(w);
    EXPECT_EQ(count("select count(*) from Race"), races);  // nothing written yet
    child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
    child<QRadioButton>(w, "optSys3")->setChecked(true);
    w.next();
    ASSERT_EQ(w.currentId(), 10);
    w.back();
    EXPECT_EQ(w.currentId(), 8);
    w.next();
    w.next();  // no name yet
    EXPECT_EQ(w.currentId(), 10);
    EXPECT_TRUE(dlg.sawText(racewizard::kSelectSystemName));
    type(w, "txtNewStandardName", "Sol");
    for (int page : {12, 13}) {
        w.next();
        EXPECT_EQ(w.currentId(), page);
    }
    EXPECT_EQ(w.windowTitle(), "Step 12 Starting Technical Systems");
    for (int page : {14, 15, 16, 17, 18, 19}) {
        w.next();
        EXPECT_EQ(w.currentId(), page);
    }
    // Another race logged on meanwhile: the designs still go to the new race.
    setLoggedOnRace(RaceId(build::race(db(), gameID).title("Others").insert()));
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"})
        dlg.inputs.push_back(std::string(name));
    w.accept();
    const int32_t race = w.createdRaceID().value();
    ASSERT_GT(race, 0);
    EXPECT_EQ(loggedOnRace(), RaceId(race));
    EXPECT_GT(count("select count(*) from ShipClass where RaceID = ?", {Variant(race)}), 0);
    EXPECT_EQ(count("select count(*) from ShipClass where RaceID <> ?", {Variant(race)}), 0);
    EXPECT_EQ(count("select count(*) from Fleet where RaceID = ?", {Variant(race)}), 4);
    // Each fleet shows as what it is; the home and survey fleets can be given moves, the yards cannot.
    EXPECT_EQ(db().scalar("select group_concat(FleetName || ':' || ShowFleet, ', ') from (select * from Fleet where RaceID = ? order by FleetID)",
                          {Variant(race)}).toText(),
              "Home Fleet:1, Survey Fleet:3, Shipyard Complex:6, Mothball Fleet:8");
    std::vector<std::string> movable;
    for (const auto& e : fleets::movableFleetEntries(test::spaceMaster(), RaceId(race))) movable.push_back(e.text);
    EXPECT_EQ(movable, (std::vector<std::string>{"Home Fleet", "Mothball Fleet", "Survey Fleet"}));
    EXPECT_EQ(count("select count(*) from Shipyards where RaceID = ?", {Variant(race)}), 1);
    EXPECT_GT(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}), 0);
    EXPECT_NE(db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(race)}).toTextOr(""), "");
    EXPECT_EQ(count("select HI5 from Race where RaceID = ?", {Variant(race)}), 1);
}

// Nothing is written before Finish, so no page may tell the referee that the race's tech, fleets,
// shipyard or designs already exist, nor send them to a window where they are not yet to be seen.
TEST_F(WizardWindowTest, NotesBeforeFinishSpeakOfWhatFinishCreates) {
    const int64_t races = count("select count(*) from Race");
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    child<QRadioButton>(w, "optSys3")->setChecked(true);
    w.next();
    type(w, "txtNewStandardName", "Sol");
    const int kLastPage = 19;
    std::set<int> seen;
    for (int page = w.currentId(); page >= 0; page = w.currentId()) {
        seen.insert(page);
        QStringList texts{w.page(page)->subTitle()};
        for (QLabel* l : w.page(page)->findChildren<QLabel*>())
            if (l->isVisibleTo(w.page(page))) texts << l->text();
        for (const QString& t : texts) {
            SCOPED_TRACE("page " + std::to_string(page) + ": " + t.toStdString());
            for (const char* claim : {"have been created", "has been created", "tech systems assigned"})
                EXPECT_FALSE(t.contains(claim, Qt::CaseInsensitive)) << claim;
            const bool sendsAway = QRegularExpression("\\b(F4|F5|Ctrl-F3|Ctrl-F12)\\b").match(t).hasMatch();
            if (sendsAway) {
                EXPECT_TRUE(t.contains("Finish")) << "names a window without saying the race is made at Finish";
            }
        }
        if (page == kLastPage) break;
        w.next();
        ASSERT_NE(w.currentId(), page) << "stuck on page " << page;
    }
    EXPECT_TRUE(seen.count(14) && seen.count(15) && seen.count(16) && seen.count(18)) << "the walk missed a page";
    EXPECT_EQ(count("select count(*) from Race"), races);  // the walk itself wrote nothing
}

// A population above what the home planet holds for the race is stored as typed (only 0 is
// refused), but the referee hears that the next growth month cuts it, which it does silently.
TEST_F(WizardWindowTest, AHomePopulationAboveThePlanetsMaximumIsToldAndKept) {
    auto sys = build::system(db(), gameID).number(4).planet("T", {{"HabIndex", 5}, {"EnvValueID", 1}}).insert();
    const std::string told = "This planet holds at most 800 PU of this race: the 900 PU typed are stored, and the next growth"
                             " month brings them down to 800 PU or fewer.";
    struct Case {
        const char* benign;  // the habitability box ticked
        const char* population;
        bool growthOff;
        bool tells;
    } cases[] = {{"chkHabIndex_3", "900", false, true},
                 {"chkHabIndex_3", "800", false, false},
                 {"chkHabIndex_5", "900", false, false},
                 {"chkHabIndex_3", "900", true, false}};  // no growth month will cut it
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.benign) + " " + k.population + (k.growthOff ? " growth off" : ""));
        dlg.clear();
        game().nGrowthFreq = 1;
        game().bGrowthOff = k.growthOff;
        frmRaceCreation w(true, spaceMaster());
        w.show();
        toHomePage(w);
        child<QCheckBox>(w, k.benign)->setChecked(true);
        child<QRadioButton>(w, "optSys2")->setChecked(true);
        w.next();
        ASSERT_EQ(w.currentId(), 9);
        auto* system = child<QComboBox>(w, "cboSystem");
        system->setCurrentIndex(system->findData(QVariant::fromValue(static_cast<int>(sys.id))));
        ASSERT_EQ(child<QComboBox>(w, "cboPlanet")->currentData().toLongLong(), sys.planets[0]);
        type(w, "txtNewPop", k.population);
        type(w, "txtNewIU", "100");
        type(w, "txtNewSysName", "Home");
        w.next();
        EXPECT_EQ(w.currentId(), 12);  // accepted either way
        EXPECT_EQ(dlg.messages(), k.tells ? std::vector<std::string>{told} : std::vector<std::string>{});
        if (!k.tells) {
            dlg.answers = {Answer::Yes};  // abandon: the next case starts afresh
            w.reject();
            continue;
        }
        // What it was told holds: a growth month at the game's rising rates leaves the maximum.
        game().nHighGrowth = 1.1f;
        game().nMediumGrowth = 1.05f;
        game().nLowGrowth = 1.02f;
        w.accept();
        ASSERT_TRUE(w.createdRaceID());
        EXPECT_EQ(db().scalar("select Population from Planet where PlanetID = ?", {Variant(sys.planets[0])}).toDoubleOr(0), 900);
        PopulationGrowth();
        EXPECT_EQ(db().scalar("select Population from Planet where PlanetID = ?", {Variant(sys.planets[0])}).toDoubleOr(0), 800);
        db().execute("update Planet set RaceID = 0, Population = 0 where PlanetID = ?", {Variant(sys.planets[0])});
    }
}

// Empty boxes on the existing-system page: no population is asked for by its own sentence (not a
// range refusal), no IU stand for none; a typed figure out of range is still refused with its range.
TEST_F(WizardWindowTest, EmptyHomePopulationAndIUBoxesOnAnExistingSystem) {
    auto sys = build::system(db(), gameID).number(4).planet("T", {{"HabIndex", 5}, {"EnvValueID", 1}}).insert();
    struct Case {
        const char* population;
        const char* iu;
        int page;             // where Next leaves the wizard
        std::string message;  // what the referee is told, if anything
        const char* focus;    // the box given the focus when refused
    } cases[] = {{"", "100", 9, racewizard::kSelectNewPopulation, "txtNewPop"},
                 {"", "", 9, racewizard::kSelectNewPopulation, "txtNewPop"},
                 {"500", "", 12, "", nullptr},
                 {"500", "-5", 9, rangeMessage(racewizard::kWizardIUField), "txtNewIU"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("population '") + k.population + "', IU '" + k.iu + "'");
        dlg.clear();
        frmRaceCreation w(true, spaceMaster());
        w.show();
        toHomePage(w);
        child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
        child<QRadioButton>(w, "optSys2")->setChecked(true);
        w.next();
        ASSERT_EQ(w.currentId(), 9);
        auto* system = child<QComboBox>(w, "cboSystem");
        system->setCurrentIndex(system->findData(QVariant::fromValue(static_cast<int>(sys.id))));
        type(w, "txtNewPop", k.population);
        type(w, "txtNewIU", k.iu);
        type(w, "txtNewSysName", "Home");
        w.next();
        EXPECT_EQ(w.currentId(), k.page);
        EXPECT_EQ(dlg.messages(), k.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.message});
        if (k.focus) {
            EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, k.focus));
        }
        dlg.answers = {Answer::Yes};  // abandon: the next case starts afresh
        w.reject();
    }
}

// The steps as the referee reads them: one number a page, counting up, except the three ways to
// a home system (chosen, named, made by hand), which are one step.
TEST_F(WizardWindowTest, EachPageCarriesItsStepCaption) {
    frmRaceCreation w(true, spaceMaster());
    EXPECT_EQ(w.page(0)->title(), "New Race Creation: Step 1 Racial Picture");
    EXPECT_EQ(w.page(8)->title(), "Step 9 Creation of Home System");
    const std::set<int> homeWays = {9, 10, 11};
    int last = 0;
    for (int id = 0; w.page(id); ++id) {
        const QString title = w.page(id)->title();
        const QRegularExpressionMatch m = QRegularExpression("Step (\\d+) ").match(title);
        ASSERT_TRUE(m.hasMatch()) << title.toStdString();
        const int step = m.captured(1).toInt();
        if (homeWays.count(id) && homeWays.count(id - 1)) { EXPECT_EQ(step, last) << title.toStdString(); }
        else EXPECT_EQ(step, last + 1) << title.toStdString();
        last = step;
    }
    EXPECT_EQ(last, 18);
    // The closing page names the windows by their keys.
    const QString done = w.findChild<QLabel*>("lblComplete")->text();
    EXPECT_TRUE(done.contains("Fast OB Creation window (Shift+F9")) << done.toStdString();
    EXPECT_TRUE(done.contains("System View window (F9)")) << done.toStdString();
}

// Each step's own labels, boxes and buttons have letters of their own, none of them Next's.
TEST_F(WizardWindowTest, EachPageHasMnemonicsOfItsOwn) {
    frmRaceCreation w(true, spaceMaster());
    auto letter = [](const QString& text) -> QChar {
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            if (text[i + 1] != '&') return text[i + 1].toLower();
            ++i;
        }
        return {};
    };
    for (const int id : w.pageIds()) {
        std::map<QChar, QString> taken{{QChar('n'), "Next"}};
        std::vector<QString> texts;
        for (const QLabel* l : w.page(id)->findChildren<QLabel*>())
            if (l->buddy()) texts.push_back(l->text());
        for (const QAbstractButton* b : w.page(id)->findChildren<QAbstractButton*>()) texts.push_back(b->text());
        for (const QString& text : texts) {
            const QChar c = letter(text);
            if (c.isNull()) continue;
            const auto [at, fresh] = taken.emplace(c, text);
            EXPECT_TRUE(fresh) << "page " << id << ": \"" << text.toStdString() << "\" and \"" << at->second.toStdString() << "\"";
        }
    }
}

// Finish runs under the access the wizard was opened with: once that has ended (Space Master mode
// went off meanwhile), nothing is written and the wizard stays open.
TEST_F(WizardWindowTest, FinishUnderAnEndedAccessWritesNothing) {
    const int64_t races = count("select count(*) from Race");
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    endSpaceMasterAccess();
    dlg.clear();
    w.accept();
    EXPECT_EQ(dlg.lastMessage(), racewizard::kNoRightsForWizard);
    EXPECT_EQ(count("select count(*) from Race"), races);
    EXPECT_FALSE(w.createdRaceID());
    EXPECT_TRUE(w.isVisible());
    dlg.answers.push_back(Answer::Yes);  // abandon
    w.reject();
}

TEST_F(WizardWindowTest, EnterGoesOnFromPagesWithoutABoxOfTheirOwn) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    // The picture, flag and hull pages hold no box: Enter must not press Manual Change.
    for (int page = 1; page <= 3; ++page) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_NE(focus, w.button(QWizard::CustomButton2)) << page;
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.currentId(), page);
    }
}

TEST_F(WizardWindowTest, ANewGameWithoutSystemsOffersANewStandardSystem) {
    {
        frmRaceCreation w(true, spaceMaster());
        w.show();
        toHomePage(w);
        EXPECT_TRUE(child<QRadioButton>(w, "optSys3")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(w, "optSys2")->isEnabled());
        EXPECT_EQ(child<QRadioButton>(w, "optSys2")->toolTip(), "There is no system in the game yet: generate a new one.");
        dlg.answers.push_back(Answer::Yes);  // abandon
        w.reject();
    }
    build::system(db(), gameID).number(1).insert();
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    EXPECT_TRUE(child<QRadioButton>(w, "optSys2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "optSys2")->isEnabled());
}

TEST_F(WizardWindowTest, NoHomeSkipsFleetsAndFinishEarlyKeepsOnlyWhatWasChosen) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    child<QRadioButton>(w, "optSys1")->setChecked(true);
    w.next();
    EXPECT_EQ(w.currentId(), 13);
    w.next();
    w.next();
    EXPECT_TRUE(dlg.sawText(racewizard::kNoHomeForFleets));
    EXPECT_EQ(w.currentId(), 16);
    w.accept();
    const int32_t race = w.createdRaceID().value();
    ASSERT_GT(race, 0);
    EXPECT_EQ(count("select count(*) from Fleet where RaceID = ?", {Variant(race)}), 0);
    EXPECT_GT(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}), 0);
    // The design step was not passed: no philosophy.
    EXPECT_EQ(db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(race)}).toTextOr(""), "");
}

TEST_F(WizardWindowTest, NamesPageRefusesAndCancelWritesNothing) {
    const int64_t races = count("select count(*) from Race");
    frmRaceCreation w(false, spaceMaster());
    w.show();
    for (int page = 0; page < 7; ++page) w.next();
    EXPECT_EQ(w.currentId(), 7);
    type(w, "txtRaceName", "Klingons");
    type(w, "txtShortName", "K");
    w.next();
    EXPECT_EQ(w.currentId(), 7);
    EXPECT_TRUE(dlg.sawText(racewizard::kEnterPassword));
    dlg.answers.push_back(Answer::No);
    w.reject();
    EXPECT_TRUE(w.isVisible());
    dlg.answers.push_back(Answer::Yes);
    w.reject();
    EXPECT_TRUE(dlg.sawText(racewizard::kAbandonQuestion));
    EXPECT_EQ(count("select count(*) from Race"), races);
}

// A colour out of range is left as typed and refused with its range when the page is left; the
// race keeps only what read.
TEST_F(WizardWindowTest, ColourBoxesRefuseValuesOutOfRange) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    for (int page = 0; page < 6; ++page) w.next();
    ASSERT_EQ(w.currentId(), 6);
    type(w, "txtRed", "200");
    type(w, "txtGreen", "-20");
    type(w, "txtBlue", "abc");
    EXPECT_EQ(child<QLineEdit>(w, "txtGreen")->text(), "-20");
    EXPECT_EQ(w.newRace().red, 200);
    w.next();
    EXPECT_EQ(w.currentId(), 6);
    EXPECT_EQ(dlg.lastMessage(), "Green must be a whole number from 0 to 255");
    type(w, "txtGreen", "20");
    type(w, "txtBlue", "300");
    w.next();
    EXPECT_EQ(w.currentId(), 6);
    EXPECT_EQ(dlg.lastMessage(), "Blue must be a whole number from 0 to 255");
    type(w, "txtBlue", "0");
    w.next();
    EXPECT_EQ(w.currentId(), 7);
    EXPECT_EQ(w.newRace().green, 20);
    EXPECT_EQ(w.newRace().blue, 0);
}

// An empty characteristic or colour box is 0, as a box without a number is: the page goes on.
TEST_F(WizardWindowTest, EmptyCharacteristicAndColourBoxesAreZero) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    for (int page = 0; page < 3; ++page) w.next();
    ASSERT_EQ(w.currentId(), 3);
    type(w, "txtMil", "50");
    type(w, "txtDet", "");
    type(w, "txtCha", "70");
    EXPECT_EQ(child<QLineEdit>(w, "txtOut")->text(), "40");
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 4);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(w.newRace().determination, 0);
    EXPECT_EQ(w.newRace().militancy, 50);
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 6);
    type(w, "txtRed", "200");
    type(w, "txtGreen", "");
    type(w, "txtBlue", "");
    w.next();
    EXPECT_EQ(w.currentId(), 7);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(w.newRace().red, 200);
    EXPECT_EQ(w.newRace().green, 0);
    EXPECT_EQ(w.newRace().blue, 0);
}

// Characteristics and the starting tech level are refused out of range, the page kept.
TEST_F(WizardWindowTest, CharacteristicsAndTechLevelKeepTheirRanges) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    for (int page = 0; page < 3; ++page) w.next();
    ASSERT_EQ(w.currentId(), 3);
    type(w, "txtMil", "1000000");
    w.next();
    EXPECT_EQ(w.currentId(), 3);
    EXPECT_EQ(dlg.lastMessage(), "Militancy must be a whole number from 0 to 100");
    type(w, "txtMil", "40");
    w.next();
    EXPECT_EQ(w.currentId(), 4);
    EXPECT_EQ(w.newRace().militancy, 40);

    frmRaceCreation t(true, spaceMaster());
    t.show();
    toHomePage(t);
    child<QRadioButton>(t, "optSys3")->setChecked(true);
    t.next();
    type(t, "txtNewStandardName", "Sol");
    t.next();
    t.next();
    ASSERT_EQ(t.currentId(), 13);
    for (const char* level : {"-3", "32768", "abc", "1e309"}) {
        type(t, "txtATL", level);
        t.next();
        EXPECT_EQ(t.currentId(), 13) << level;
        EXPECT_EQ(dlg.lastMessage(), "Tech level must be a whole number from -2 to 32767: the race window keeps a race's "
                                     "tech level from -2, so a lower one could not be saved there")
            << level;
    }
    // A pre-industrial race is made.
    type(t, "txtATL", "-2");
    t.next();
    EXPECT_EQ(t.currentId(), 14);
    EXPECT_EQ(t.newRace().techLevel, -2);
}

// The starting tech level box reads as its number, an empty box as level 0: a pre-industrial race
// whose shipyard step ends the wizard without designs.
TEST_F(WizardWindowTest, AnEmptyStartingTechLevelIsLevelZero) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    child<QRadioButton>(w, "optSys3")->setChecked(true);
    w.next();
    type(w, "txtNewStandardName", "Sol");
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 13);
    dlg.clear();
    type(w, "txtATL", "");
    w.next();
    EXPECT_EQ(w.currentId(), 14);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(w.newRace().techLevel, 0);
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 16);
    EXPECT_EQ(w.page(16)->subTitle(), "Shipyard Complex. Press Finish to complete Race Creation");
    EXPECT_EQ(w.nextId(), -1);
    w.accept();
    const int32_t race = w.createdRaceID().value();
    ASSERT_GT(race, 0);
    EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {Variant(race)}), 0);
    EXPECT_EQ(db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(race)}).toTextOr(""), "");
}

// A refused level shows the box's last figure again, selected, so what the referee types next
// replaces it: "1" typed after a refusal is level 1, never 11.
TEST_F(WizardWindowTest, TypingAfterARefusedTechLevelReplacesTheBox) {
    frmRaceCreation w(true, spaceMaster());
    w.show();
    QApplication::setActiveWindow(&w);
    toHomePage(w);
    child<QRadioButton>(w, "optSys1")->setChecked(true);
    w.next();
    ASSERT_EQ(w.currentId(), 13);
    auto* box = child<QLineEdit>(w, "txtATL");
    box->selectAll();
    QTest::keyClicks(box, "abc");
    w.next();
    ASSERT_EQ(w.currentId(), 13);
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(box->selectedText(), "1");
    QTest::keyClicks(box, "1");
    EXPECT_EQ(box->text(), "1");
    w.next();
    EXPECT_EQ(w.currentId(), 14);
    EXPECT_EQ(w.newRace().techLevel, 1);
}

// The game's Highest Player Tech Level is kept by hand: a player race above it is made as typed
// and the referee is told; a non-player race, or one within it, hears nothing.
TEST_F(WizardWindowTest, APlayerRaceAboveTheHighestPlayerTechLevelIsMadeAndTold) {
    game().nHighestPlayerTechLevel = 1;
    const std::string told = "The race is made at tech level 11, above the game's Highest Player Tech Level of 1. That figure "
                             "is kept by hand: raise it on the Game window if this race is now the highest player race.";
    struct Case {
        bool player;
        const char* level;
        bool tells;
    } cases[] = {{true, "11", true}, {true, "1", false}, {false, "11", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.player ? "player " : "non-player ") + k.level);
        dlg.clear();
        frmRaceCreation w(k.player, spaceMaster());
        w.show();
        toHomePage(w);
        child<QRadioButton>(w, "optSys1")->setChecked(true);
        w.next();
        ASSERT_EQ(w.currentId(), 13);
        dlg.clear();
        type(w, "txtATL", k.level);
        w.next();
        EXPECT_EQ(w.currentId(), 14);
        EXPECT_EQ(dlg.messages(), k.tells ? std::vector<std::string>{told} : std::vector<std::string>{});
        w.accept();
        const int32_t race = w.createdRaceID().value();
        ASSERT_GT(race, 0);
        EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {Variant(race)}), std::stoi(k.level));
        EXPECT_EQ(game().nHighestPlayerTechLevel, 1);  // nothing raises it
    }
}

// A home population no month could work (its production or growth past any figure) is refused
// on the existing-system page, with its own sentence naming the largest the planet takes; that
// figure is taken, at any tech level, and the command refuses more.
TEST_F(WizardWindowTest, AHomePopulationNoMonthCanWorkIsRefused) {
    const auto mineral = count("select max(MinContentID) from MinContent");
    auto sys = build::system(db(), gameID).number(4).planet("T", {{"HabIndex", 5}, {"EnvValueID", 1}, {"MinContentID", mineral}}).insert();
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
    child<QRadioButton>(w, "optSys2")->setChecked(true);
    w.next();
    ASSERT_EQ(w.currentId(), 9);
    auto* system = child<QComboBox>(w, "cboSystem");
    system->setCurrentIndex(system->findData(QVariant::fromValue(static_cast<int>(sys.id))));
    type(w, "txtNewPop", "1e308");
    type(w, "txtNewIU", "0");
    type(w, "txtNewSysName", "Home");
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 9);
    ASSERT_EQ(dlg.messages().size(), 1u);
    const std::string refusal = dlg.messages()[0];
    const std::string head = "New Population can be at most ", tail = " on this body: above it the month's production or growth of it would be larger than a figure can hold";
    ASSERT_EQ(refusal.substr(0, head.size()), head) << refusal;
    ASSERT_GT(refusal.size(), head.size() + tail.size());
    EXPECT_EQ(refusal.substr(refusal.size() - tail.size()), tail) << refusal;
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, "txtNewPop"));
    const std::string largest = refusal.substr(head.size(), refusal.size() - head.size() - tail.size());
    double bound = 0;
    ASSERT_TRUE(parseNumber(largest, bound)) << largest;
    EXPECT_GT(bound, 1e8);  // far above any planet's maximum: only figures no month could hold are refused
    // The very figure named is taken.
    type(w, "txtNewPop", QString::fromStdString(largest));
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 12);
    EXPECT_EQ(w.newRace().population, bound);
    w.next();
    ASSERT_EQ(w.currentId(), 13);
    // At the largest home world a higher level multiplies its production past any figure: the
    // page refuses it, and the level the bound was worked at is taken.
    const std::string level = child<QLineEdit>(w, "txtATL")->text().toStdString();
    type(w, "txtATL", "32767");
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 13);
    EXPECT_TRUE(dlg.sawText("A lower starting tech level takes more.")) << dlg.lastMessage();
    type(w, "txtATL", QString::fromStdString(level));
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 14) << dlg.lastMessage();
    // The command itself refuses what the window let through, and stores nothing.
    racewizard::NewRace above = w.newRace();
    above.population = bound * 2;
    const int64_t races = count("select count(*) from Race");
    racewizard::CreateNewRace create{spaceMaster(), above};
    const CommandResult refused = run(create);
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.refusal.substr(0, head.size()), head);
    EXPECT_EQ(count("select count(*) from Race"), races);
}

// Under rules whose industry multipliers are vast, the home world's production at a high starting
// tech level passes what a figure holds: the tech level page refuses that level with the
// population's sentence, and a lower one goes on.
TEST_F(WizardWindowTest, ATechLevelThatPushesTheHomeWorldPastAnyFigureIsRefused) {
    const auto mineral = count("select max(MinContentID) from MinContent");
    auto sys = build::system(db(), gameID).number(4).planet("T", {{"HabIndex", 5}, {"EnvValueID", 1}, {"MinContentID", mineral}}).insert();
    db().execute("update GovType set IM = 1e30, MedIM = 1e30, LargeIM = 1e30, VLargeIM = 1e30");
    reloadRules();
    frmRaceCreation w(true, spaceMaster());
    w.show();
    toHomePage(w);
    child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
    child<QRadioButton>(w, "optSys2")->setChecked(true);
    w.next();
    auto* system = child<QComboBox>(w, "cboSystem");
    system->setCurrentIndex(system->findData(QVariant::fromValue(static_cast<int>(sys.id))));
    type(w, "txtNewPop", "1000000");
    type(w, "txtNewIU", "0");
    type(w, "txtNewSysName", "Home");
    w.next();
    ASSERT_EQ(w.currentId(), 12) << dlg.lastMessage();
    w.next();
    ASSERT_EQ(w.currentId(), 13);
    type(w, "txtATL", "32767");
    dlg.clear();
    w.next();
    EXPECT_EQ(w.currentId(), 13);
    ASSERT_EQ(dlg.messages().size(), 1u);
    const std::string m = dlg.messages()[0];
    EXPECT_EQ(m.substr(0, 30), "New Population can be at most ") << m;
    EXPECT_NE(m.find("would be larger than a figure can hold. A lower starting tech level takes more."), std::string::npos) << m;
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, "txtATL"));
    EXPECT_EQ(w.newRace().techLevel, 1);
    type(w, "txtATL", "5");
    w.next();
    EXPECT_EQ(w.currentId(), 14);
    EXPECT_EQ(w.newRace().techLevel, 5);
    dlg.answers = {Answer::Yes};
    w.reject();
    reloadRules();
}

// The names keep the lengths the race and system windows keep.
TEST_F(WizardWindowTest, NameBoxesKeepTheirLengths) {
    frmRaceCreation w(true, spaceMaster());
    const std::string long300(300, 'n');
    const std::pair<const char*, int> boxes[] = {{"txtRaceName", 40}, {"txtShortName", 40},   {"txtPassword", 24},
                                                 {"txtPassword2", 24}, {"txtNewSysName", 40}, {"txtNewStandardName", 40}};
    for (const auto& [box, limit] : boxes) {
        type(w, box, long300.c_str());
        EXPECT_EQ(child<QLineEdit>(w, box)->text().size(), limit) << box;
    }
}

}  // namespace
}  // namespace vt::test
