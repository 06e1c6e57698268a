// The race window, opened offscreen and driven through its controls with scripted dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/startup.h"
#include "races/collections.h"
#include "races/race.h"
#include "races/ui/frmSelectRace.h"
#include "races/ui/frmRace.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

using namespace vt;
namespace fs = std::filesystem;

namespace {

class RaceWindowTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = test::build::game(db()).name("Test").numberOfSystems(1000).insert();
        game().nGameID = GameId(gameID);
        game().nNumberOfSystems = 1000;
        setMasterPassword(HashPassword("master"));
        home = addRace("Valdari", "pw1", {{"Militancy", 40}, {"Chauvanism", 7}, {"GovTypeID", 1}, {"Red", 12},
                                          {"AtWar", 1}, {"HI0", 1}, {"HI5", 1}, {"ThemeID", 2}, {"BaseGradeID", 4}});
        other = addRace("Orrim", "pw2", {{"Militancy", 70}, {"GovTypeID", 3}});
    }
    void TearDown() override {
        delete w.data();
        DbTest::TearDown();
    }

    long addRace(const std::string& title, const std::string& password, const test::Columns& more) {
        return test::build::race(db(), gameID)
            .title(title)
            .name(title.substr(0, 3))
            .hashedPassword(password)
            .set(more)
            .insert();
    }
    ui::frmRace* open() {
        w = new ui::frmRace;
        return w;
    }
    template <class T>
    T* get(const char* name) {
        return test::child<T>(*w, name);
    }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    QPushButton* btn(const char* name) { return get<QPushButton>(name); }
    QComboBox* cbo(const char* name) { return get<QComboBox>(name); }
    // The user picks an entry of the race list.
    void pick(const QString& title) {
        QComboBox* c = cbo("cboRace");
        int i = c->findText(title);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    bool askedForPassword() const {
        for (const auto& s : dlg.shown)
            if (s.kind == "password") return true;
        return false;
    }
    long count(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLong(); }
    void saveImage(const fs::path& p) {
        fs::create_directories(p.parent_path());
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(QString::fromStdString(p.string()), "BMP"));
    }

    long gameID = 0, home = 0, other = 0;
    QPointer<ui::frmRace> w;
};

TEST_F(RaceWindowTest, NoRaceShownWithoutADefaultRace) {
    open();
    EXPECT_EQ(w->windowTitle(), "Races - Press New to create a new race");
    EXPECT_EQ(cbo("cboRace")->currentIndex(), -1);
    EXPECT_EQ(cbo("cboRace")->count(), 2);
    EXPECT_EQ(cbo("cboReceiveRace")->itemText(1), "Orrim");  // by RaceID
    for (auto b : {"cmdDefault", "cmdUpdate", "cmdDelete", "cmdWarCheck"}) {
        EXPECT_FALSE(btn(b)->isEnabled()) << b;
        EXPECT_EQ(btn(b)->toolTip().toStdString(),
                  "No race is shown: pick one from the list, or press New to make one.")
            << b;  // greyed, saying why
    }
    // The unit, class and fleet windows are not installed here.
    for (auto b : {"cmdFleets", "cmdShips", "cmdClasses"}) {
        EXPECT_FALSE(btn(b)->isEnabled()) << b;
        EXPECT_EQ(btn(b)->toolTip().toStdString(), "That window is not part of this installation.") << b;
    }
    EXPECT_TRUE(btn("cmdNew")->isEnabled());
    EXPECT_FALSE(box("txtMil")->isEnabled());
    EXPECT_EQ(cbo("cboThemes")->currentIndex(), 0);
    EXPECT_FALSE(get<QLabel>("imgFlag")->pixmap().isNull());  // the built-in flag
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RaceWindowTest, DefaultRaceOpensWithoutAPassword) {
    setLoggedOnRace(RaceId(home));
    open();
    EXPECT_FALSE(askedForPassword());
    EXPECT_EQ(w->windowTitle(), "Races");
    EXPECT_EQ(cbo("cboRace")->currentText(), "Valdari");
    EXPECT_EQ(w->grantedRaceID().value(), home);
    EXPECT_EQ(box("txtName")->text(), "Val");
    EXPECT_EQ(box("txtMil")->text(), "40");
    EXPECT_EQ(box("txtOut")->text(), "0");  // the stored outlook, not the recomputed one
    EXPECT_EQ(box("txtPassword")->text(), "");
    EXPECT_EQ(box("txtICN")->text(), "4");  // ICN 0.5 of government 1 times chauvinism 7
    EXPECT_EQ(cbo("cboGovt")->currentData().toInt(), 1);
    EXPECT_EQ(cbo("cboThemes")->currentData().toInt(), 2);
    EXPECT_EQ(w->nShownThemeIndex(), cbo("cboThemes")->currentIndex());
    EXPECT_EQ(cbo("cboGrade")->currentData().toInt(), 4);
    EXPECT_EQ(cbo("cboHomeSystem")->currentIndex(), -1);
    EXPECT_TRUE(get<QCheckBox>("chkHabIndex_0")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkHabIndex_5")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chkHabIndex_4")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkWar")->isChecked());
    EXPECT_TRUE(w->bWarChanged());  // the box changed while the race was shown
    for (auto b : {"cmdUpdate", "cmdDelete", "cmdDefault", "cmdPic", "cmdTune", "cmdWarCheck"})
        EXPECT_TRUE(btn(b)->isEnabled()) << b;
    EXPECT_EQ(box("txtColour")->palette().color(QPalette::Base), QColor(12, 0, 0));
    // The stores made outside Save say so at the window's foot; showing the race said nothing.
    EXPECT_EQ(ui::storedConfirmation(w.get()), "");
    auto* offered = get<QCheckBox>("chkSelectRace");
    offered->click();
    EXPECT_EQ(ui::storedConfirmation(w.get()),
              QString("Valdari ") + (offered->isChecked() ? "is offered on" : "is no longer offered on") + " the 'Select Race' window");
    dlg.answers = {Answer::No};
    btn("cmdVisibleToAllies")->click();
    EXPECT_TRUE(ui::storedConfirmation(w.get()).endsWith(" fleets of Valdari from its allies")) << ui::storedConfirmation(w.get()).toStdString();
}

TEST_F(RaceWindowTest, AnotherRaceAsksAndAWrongPasswordLeavesItRefused) {
    setLoggedOnRace(RaceId(home));
    open();
    dlg.passwords = {"wrong"};
    pick("Orrim");
    EXPECT_TRUE(askedForPassword());
    EXPECT_EQ(dlg.shown.front().text, "Please Enter Race Password");
    EXPECT_FALSE(w->grantedRaceID());
    EXPECT_EQ(w->windowTitle(), "Races");
    for (auto b : {"txtMil", "txtDet", "txtCha", "txtOut", "txtLvl", "txtName", "txtContacts", "txtPassword"})
        EXPECT_EQ(box(b)->text(), "") << b;
    for (auto b : {"cmdUpdate", "cmdDefault", "cmdDelete", "cmdShips", "cmdClasses", "cmdFleets", "cmdWarCheck",
                   "cmdColonize", "cmdPic", "cmdFlag", "cmdHull", "cmdTune", "cmdVisibleToAllies", "cmdGiveData"})
        EXPECT_FALSE(btn(b)->isEnabled()) << b;
    EXPECT_FALSE(get<QCheckBox>("chkSelectRace")->isEnabled());
    EXPECT_EQ(cbo("cboGovt")->currentIndex(), -1);
    EXPECT_EQ(cbo("cboHomeSystem")->currentIndex(), -1);
    EXPECT_EQ(cbo("cboThemes")->currentIndex(), 0);
    EXPECT_FALSE(box("txtMil")->isEnabled());  // the referee's, whichever race
    // The previous race's tolerances stay on show.
    EXPECT_TRUE(get<QCheckBox>("chkHabIndex_5")->isChecked());

    // The right password shows it; while it is asked, nothing of the race shown before stands
    // under the other race's name.
    dlg.clear();
    pick("Valdari");
    ASSERT_EQ(box("txtMil")->text(), "40");
    struct Watching : test::ScriptedDialogs {
        QLineEdit* mil = nullptr;
        std::vector<QString> seen;
        bool passwordWindow(const std::string& c, const std::function<bool(const std::string&)>& accept) override {
            seen.push_back(mil->text());
            return ScriptedDialogs::passwordWindow(c, accept);
        }
    } watching;
    watching.mil = box("txtMil");
    watching.passwords = {"pw2"};
    ctx().dialogs = &watching;
    pick("Orrim");
    ctx().dialogs = &dlg;
    EXPECT_EQ(watching.seen, std::vector<QString>{QString()});
    EXPECT_EQ(w->grantedRaceID().value(), other);
    EXPECT_EQ(box("txtMil")->text(), "70");
    EXPECT_TRUE(btn("cmdUpdate")->isEnabled());
}

TEST_F(RaceWindowTest, SpaceMasterSeesEveryRaceWithoutAPassword) {
    setSpaceMasterMode(true);
    open();
    pick("Orrim");
    EXPECT_FALSE(askedForPassword());
    EXPECT_EQ(w->grantedRaceID().value(), other);
    EXPECT_TRUE(box("txtMil")->isEnabled());
}

// A race shown under Space Master mode is not the user's once the mode goes: the window closes.
TEST_F(RaceWindowTest, SpaceMasterModeOffClosesARaceShownUnderIt) {
    setSpaceMasterMode(true);
    open();
    pick("Orrim");
    ASSERT_EQ(w->grantedRaceID().value(), other);
    SpacemasterOff();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(RaceWindowTest, SaveWritesTheShownRaceAndShowsItAgain) {
    setLoggedOnRace(RaceId(home));
    setLoggedOnRaceTitle("Valdari");
    open();
    cbo("cboRace")->setEditText("Valdari Concord");
    box("txtName")->setText("Concord");
    box("txtRed")->setText("200");
    btn("cmdUpdate")->click();
    auto rs = db().openRecordset("select * from Race where RaceID = ?", {Variant(home)}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["RaceTitle"].toText(), "Valdari Concord");
    EXPECT_EQ(rs["RaceName"].toText(), "Concord");
    EXPECT_EQ(rs["Red"].toLong(), 200);
    EXPECT_EQ(w->sRaceTitle(), "Valdari Concord");
    EXPECT_EQ(loggedOnRaceTitle(), "Valdari Concord");
    EXPECT_EQ(cbo("cboRace")->currentText(), "Valdari Concord");
    EXPECT_FALSE(w->bRaceReselect());
    EXPECT_FALSE(askedForPassword());
    EXPECT_EQ(ui::storedConfirmation(w.data()), "Saved race Valdari Concord");
    // The other race is untouched.
    EXPECT_EQ(db().scalar("select RaceTitle from Race where RaceID = ?", {Variant(other)}).toText(), "Orrim");
}

// Values stored elsewhere while the window shows the race (the month's tech level, contacts won by
// diplomacy) stay when Save writes what the user changed; a value the user changed too refuses the
// save, writes nothing and shows the race as it is stored now.
TEST_F(RaceWindowTest, SaveKeepsWhatWasStoredElsewhereMeanwhile) {
    setSpaceMasterMode(true);  // the statistics are the referee's
    setLoggedOnRace(RaceId(home));
    setLoggedOnRaceTitle("Valdari");
    db().execute("update Race set TechLevel = 2, Contacts = 1 where RaceID = ?", {Variant(home)});
    open();
    ASSERT_EQ(box("txtLvl")->text(), "2");
    db().execute("update Race set TechLevel = 3, Contacts = 4 where RaceID = ?", {Variant(home)});
    box("txtMil")->setText("55");
    btn("cmdUpdate")->click();
    const auto stored = [&](const char* column) {
        return db().scalar(std::string("select ") + column + " from Race where RaceID = ?", {Variant(home)}).toLong();
    };
    EXPECT_EQ(stored("Militancy"), 55);
    EXPECT_EQ(stored("TechLevel"), 3);
    EXPECT_EQ(stored("Contacts"), 4);
    EXPECT_EQ(box("txtLvl")->text(), "3");  // shown again after the save

    db().execute("update Race set Militancy = 60 where RaceID = ?", {Variant(home)});
    box("txtMil")->setText("20");
    box("txtName")->setText("Concord");
    dlg.clear();
    btn("cmdUpdate")->click();
    EXPECT_EQ(dlg.lastMessage(), changedElsewhere("race"));
    EXPECT_EQ(stored("Militancy"), 60);
    EXPECT_EQ(db().scalar("select RaceName from Race where RaceID = ?", {Variant(home)}).toText(), "Val");
    EXPECT_EQ(box("txtMil")->text(), "60");
    EXPECT_EQ(box("txtName")->text(), "Val");
}

// The race shown follows what is stored elsewhere (the month's tech level) until the user changes
// a box; from then on his changes stand and Save keeps both.
TEST_F(RaceWindowTest, TheShownRaceFollowsChangesElsewhereUntilTheUserEdits) {
    setLoggedOnRace(RaceId(home));
    setLoggedOnRaceTitle("Valdari");
    open();
    const auto elsewhere = [&](const char* set) {
        runAction("month", [&] { db().execute(std::string("update Race set ") + set + " where RaceID = ?", {Variant(home)}); });
        test::refreshWindows();
    };
    elsewhere("TechLevel = 4, Contacts = 2");
    EXPECT_EQ(box("txtLvl")->text(), "4");
    EXPECT_EQ(box("txtContacts")->text(), "2");

    box("txtName")->setText("Concord");
    emit box("txtName")->textEdited("Concord");
    elsewhere("TechLevel = 5");
    EXPECT_EQ(box("txtLvl")->text(), "4");
    EXPECT_EQ(box("txtName")->text(), "Concord");
    btn("cmdUpdate")->click();
    EXPECT_EQ(db().scalar("select TechLevel from Race where RaceID = ?", {Variant(home)}).toLong(), 5);
    EXPECT_EQ(db().scalar("select RaceName from Race where RaceID = ?", {Variant(home)}).toText(), "Concord");
    EXPECT_EQ(box("txtLvl")->text(), "5");
}

// A race made by the wizard and a government type added while the window is open join its lists;
// the race shown and what the user has chosen for it stay.
TEST_F(RaceWindowTest, TheRaceAndGovernmentListsFollowWhatIsAddedElsewhere) {
    setLoggedOnRace(RaceId(home));
    setLoggedOnRaceTitle("Valdari");
    open();
    QComboBox* govt = cbo("cboGovt");
    const int chosen = govt->currentIndex() == 0 ? 1 : 0;
    govt->setCurrentIndex(chosen);
    emit govt->activated(chosen);
    const QString chosenGovt = govt->currentText();
    runAction("wizard", [&] {
        addRace("Zarn", "pw3", {{"GovTypeID", 1}});
        insert("GovType", {{"GovName", "Hive Mind"}});
    });
    test::refreshWindows();
    EXPECT_GE(cbo("cboRace")->findText("Zarn"), 0);
    EXPECT_GE(cbo("cboReceiveRace")->findText("Zarn"), 0);
    EXPECT_GE(govt->findText("Hive Mind"), 0);
    EXPECT_EQ(cbo("cboRace")->currentText(), "Valdari");
    EXPECT_EQ(govt->currentText(), chosenGovt);
    EXPECT_EQ(box("txtName")->text(), "Val");
    EXPECT_FALSE(askedForPassword());
}

// The statistics are stored as typed, whatever whole number their columns hold: militancy -5 with
// the outlook it gives (-2), or 150. A box its column cannot hold, or no whole number, is refused
// with the range message and nothing is saved.
TEST_F(RaceWindowTest, SaveStoresAnyStatisticItsColumnHolds) {
    setSpaceMasterMode(true);
    setLoggedOnRace(RaceId(home));
    open();
    auto stored = [&](const std::string& column) {
        return db().scalar("select " + column + " from Race where RaceID = ?", {Variant(home)}).toText();
    };
    box("txtMil")->setText("-5");
    box("txtDet")->setText("0");
    box("txtCha")->setText("0");
    EXPECT_EQ(box("txtOut")->text(), "-2");
    btn("cmdUpdate")->click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(stored("Militancy"), "-5");
    EXPECT_EQ(stored("Outlook"), "-2");

    const struct {
        const char* box;
        const NumberField& field;
        const char* column;
    } stats[] = {{"txtMil", kMilitancyField, "Militancy"}, {"txtDet", kDeterminationField, "Determination"},
                 {"txtCha", kChauvinismField, "Chauvanism"}, {"txtOut", kOutlookField, "Outlook"}};
    for (const auto& st : stats) {
        for (const char* typed : {"150", "-2147483648", "2147483647"}) {
            SCOPED_TRACE(std::string(st.box) + " " + typed);
            dlg.clear();
            box(st.box)->setText(typed);
            btn("cmdUpdate")->click();
            EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
            EXPECT_EQ(stored(st.column), typed);
        }
        for (const char* typed : {"2147483648", "40.5", "12abc"}) {
            SCOPED_TRACE(std::string(st.box) + " " + typed);
            const std::string before = stored(st.column);
            dlg.clear();
            box("txtName")->setText("Changed");
            box(st.box)->setText(typed);
            btn("cmdUpdate")->click();
            EXPECT_EQ(dlg.lastMessage(), rangeMessage(st.field));
            EXPECT_EQ(stored("RaceName"), "Val");
            EXPECT_EQ(stored(st.column), before);
        }
        box("txtName")->setText("Val");
        box(st.box)->setText("100");
    }
    btn("cmdUpdate")->click();
    EXPECT_EQ(count("select Militancy + Determination + Chauvanism from Race where RaceID = ?", {Variant(home)}), 300);
    EXPECT_EQ(count("select Outlook from Race where RaceID = ?", {Variant(home)}), 100);
}

// The referee's fields are greyed for the race's player and his Save keeps them as stored; in Space
// Master mode they are open and stored.
TEST_F(RaceWindowTest, TheRefereesFieldsAreGreyedForThePlayer) {
    setLoggedOnRace(RaceId(home));
    open();
    ASSERT_EQ(cbo("cboRace")->currentText(), "Valdari");
    for (const RefereeRaceField& f : refereeRaceFields()) {
        QWidget* control = w->refereeControl(f.member);
        ASSERT_TRUE(control) << f.column << " has no control in the race window";
        EXPECT_FALSE(control->isEnabled()) << f.column;
        EXPECT_FALSE(control->toolTip().isEmpty()) << f.column;
    }
    box("txtName")->setText("Concord");
    btn("cmdUpdate")->click();
    EXPECT_EQ(db().scalar("select RaceName from Race where RaceID = ?", {Variant(home)}).toText(), "Concord");
    delete w.data();

    setSpaceMasterMode(true);
    open();
    for (const RefereeRaceField& f : refereeRaceFields()) EXPECT_TRUE(w->refereeControl(f.member)->isEnabled()) << f.column;
    box("txtLvl")->setText("7");
    get<QCheckBox>("chkWar")->setChecked(false);
    btn("cmdUpdate")->click();
    EXPECT_EQ(db().scalar("select TechLevel || ',' || AtWar from Race where RaceID = ?", {Variant(home)}).toText(), "7,0");
}

TEST_F(RaceWindowTest, SaveWithoutGovernmentTypeIsRefused) {
    setLoggedOnRace(RaceId(home));
    open();
    cbo("cboGovt")->setCurrentIndex(-1);
    box("txtName")->setText("Changed");
    btn("cmdUpdate")->click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kChooseGovType});
    EXPECT_EQ(db().scalar("select RaceName from Race where RaceID = ?", {Variant(home)}).toText(), "Val");
}

// New races are the referee's: a player is asked the Space Master's password, and a wrong one
// makes no race.
TEST_F(RaceWindowTest, NewOutsideSpaceMasterModeNeedsTheSpaceMastersPassword) {
    setLoggedOnRace(RaceId(home));
    open();
    const long long races = count("select count(*) from Race");
    dlg.passwords = {"wrong"};
    btn("cmdNew")->click();
    EXPECT_TRUE(askedForPassword());
    EXPECT_TRUE(dlg.sawText(kRefereeOnly));
    EXPECT_EQ(count("select count(*) from Race"), races);
}

TEST_F(RaceWindowTest, NewRaceIsShownForEditingUntilSaved) {
    setSpaceMasterMode(true);
    open();
    dlg.answers = {Answer::Yes};  // player race
    btn("cmdNew")->click();
    long id = db().scalar("select max(RaceID) from Race").toLong();
    EXPECT_EQ(cbo("cboRace")->currentText(), kRaceTitlePlaceholder);
    EXPECT_EQ(w->grantedRaceID().value(), id);
    EXPECT_FALSE(askedForPassword());
    for (auto b : {"cmdNew", "cmdClose", "cmdDefault", "cmdWarCheck", "cmdColonize", "cmdFleets"}) {
        EXPECT_FALSE(btn(b)->isEnabled()) << b;
        EXPECT_EQ(btn(b)->toolTip().toStdString(), "Save the new race first, or delete it.") << b;
    }
    EXPECT_TRUE(btn("cmdUpdate")->isEnabled());

    btn("cmdUpdate")->click();  // placeholder title refused, buttons untouched
    EXPECT_TRUE(dlg.sawText(kUniqueRaceTitle));
    EXPECT_FALSE(btn("cmdNew")->isEnabled());

    cbo("cboRace")->setEditText("Kethra");
    box("txtName")->setText("Ket");
    btn("cmdUpdate")->click();
    EXPECT_EQ(db().scalar("select RaceTitle from Race where RaceID = ?", {Variant(id)}).toText(), "Kethra");
    EXPECT_TRUE(btn("cmdNew")->isEnabled());
    EXPECT_TRUE(btn("cmdClose")->isEnabled());
    for (auto b : {"cmdNew", "cmdClose", "cmdWarCheck", "cmdFleets"})  // their own tooltips are back
        EXPECT_EQ(btn(b)->toolTip().indexOf("Save the new race first"), -1) << b;
}

TEST_F(RaceWindowTest, DeleteRemovesTheRaceAndResetsTheWindow) {
    setLoggedOnRace(RaceId(home));
    setSpaceMasterMode(true);
    insert("RaceMessages", {{"RaceID", Variant(home)}});
    open();
    dlg.answers = {Answer::Yes, Answer::Yes};
    btn("cmdDelete")->click();
    EXPECT_EQ(count("select count(*) from Race where RaceID = ?", {Variant(home)}), 0);
    EXPECT_EQ(count("select count(*) from RaceMessages"), 0);
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 1);
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_EQ(cbo("cboRace")->count(), 1);
    EXPECT_EQ(cbo("cboRace")->currentIndex(), -1);
    EXPECT_EQ(w->windowTitle(), "Races - Press New to create a new race");
    EXPECT_EQ(box("txtName")->text(), "");
    EXPECT_FALSE(btn("cmdDelete")->isEnabled());
    EXPECT_TRUE(btn("cmdNew")->isEnabled());
}

TEST_F(RaceWindowTest, DeletingAnotherRaceLeavesTheDefaultRacesPicturesAndColourOnShow) {
    setLoggedOnRace(RaceId(home));
    setSpaceMasterMode(true);
    open();
    pick("Orrim");
    ASSERT_EQ(box("txtRed")->text(), "0");
    ASSERT_FALSE(get<QCheckBox>("chkHabIndex_5")->isChecked());
    dlg.answers = {Answer::Yes, Answer::Yes};
    btn("cmdDelete")->click();
    EXPECT_EQ(count("select count(*) from Race where RaceID = ?", {Variant(other)}), 0);
    // The refill showed the default race before the log-on was cleared; what the reset does not
    // empty is that race's.
    EXPECT_EQ(box("txtRed")->text(), "12");
    EXPECT_TRUE(get<QCheckBox>("chkHabIndex_5")->isChecked());
    EXPECT_EQ(box("txtMil")->text(), "");
    EXPECT_EQ(cbo("cboRace")->currentIndex(), -1);
    EXPECT_EQ(cbo("cboGovt")->currentIndex(), -1);
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_FALSE(w->grantedRaceID());
    EXPECT_EQ(w->windowTitle(), "Races - Press New to create a new race");
}

// The colour sample and the outlook follow the boxes; what is typed stays as typed (Save refuses
// what is out of range), and the exploration bounds follow each other only within their range.
TEST_F(RaceWindowTest, BoxesFollowEachOtherButNeverCorrectWhatIsTyped) {
    setSpaceMasterMode(true);
    setLoggedOnRace(RaceId(home));
    open();
    box("txtGreen")->setText("-7");
    EXPECT_EQ(box("txtGreen")->text(), "-7");
    box("txtRed")->setText("300");
    EXPECT_EQ(box("txtRed")->text(), "300");
    box("txtBlue")->setText("12.5");
    EXPECT_EQ(box("txtColour")->palette().color(QPalette::Base), QColor(255, 0, 12));
    box("txtMil")->setText("50");
    box("txtDet")->setText("51");
    box("txtCha")->setText("52");
    EXPECT_EQ(box("txtOut")->text(), "51");

    QFocusEvent out(QEvent::FocusOut);
    box("txtMinSystem")->setText("40");
    box("txtMaxSystem")->setText("0");
    QApplication::sendEvent(box("txtMinSystem"), &out);
    EXPECT_EQ(box("txtMaxSystem")->text(), "40");
    box("txtMinSystem")->setText("-3");
    QApplication::sendEvent(box("txtMinSystem"), &out);
    EXPECT_EQ(box("txtMinSystem")->text(), "-3");
    EXPECT_EQ(box("txtMaxSystem")->text(), "40");
    box("txtMaxSystem")->setText("5000");
    QApplication::sendEvent(box("txtMaxSystem"), &out);
    EXPECT_EQ(box("txtMaxSystem")->text(), "5000");
    // Save refuses the first box out of its range, with the focus on it, and writes nothing.
    const std::string before = db().scalar("select Red || ',' || MaxSystem from Race where RaceID = ?", {Variant(home)}).toText();
    dlg.clear();
    btn("cmdUpdate")->click();
    EXPECT_TRUE(dlg.sawText(rangeMessage(kRedField)) || dlg.sawText(rangeMessage(kGreenField)) ||
                dlg.sawText(rangeMessage(maxSystemField(1000))) || dlg.sawText(rangeMessage(minSystemField(1000))))
        << dlg.lastMessage();
    EXPECT_EQ(db().scalar("select Red || ',' || MaxSystem from Race where RaceID = ?", {Variant(home)}).toText(), before);
    for (const char* b : {"txtRed", "txtGreen", "txtBlue", "txtMinSystem", "txtMaxSystem"}) box(b)->setText("5");

    dice::script({1, 256, 128});  // red, blue, green
    btn("cmdColour")->click();
    EXPECT_EQ(box("txtRed")->text(), "0");
    EXPECT_EQ(box("txtBlue")->text(), "255");
    EXPECT_EQ(box("txtGreen")->text(), "127");

    QTest::keyClicks(box("txtName"), "a'b");
    EXPECT_EQ(box("txtName")->text(), "Valab");
}

TEST_F(RaceWindowTest, MissingPicturesAreReportedAndFoundOnesShown) {
    db().execute("update Race set RacePic = 'Race001.bmp', FlagPic = 'Flags\\flag0003.jpg', HullPic = '..\\hull.gif' "
                 "where RaceID = ?",
                 {Variant(home)});
    saveImage(dir / "races" / "RACE001.BMP");
    saveImage(dir / "hull.gif");  // outside Ships: never looked at
    setLoggedOnRace(RaceId(home));
    open();
    EXPECT_FALSE(get<QLabel>("imgRacePic")->pixmap().isNull());
    EXPECT_EQ(dlg.messages(),
              (std::vector<std::string>{missingFlagMessage("Valdari", "Flags\\flag0003.jpg"),
                                        missingHullMessage("Valdari", "..\\hull.gif")}));
    EXPECT_TRUE(get<QLabel>("imgHull")->pixmap().isNull());
}

TEST_F(RaceWindowTest, NoFlagsEmptiesPictureAndFlagButStillLooksForTheHull) {
    db().execute("update Race set RacePic = 'Race001.bmp', HullPic = 'none.gif' where RaceID = ?", {Variant(home)});
    saveImage(dir / "Races" / "Race001.bmp");
    game().bNoFlags = true;
    setLoggedOnRace(RaceId(home));
    open();
    EXPECT_TRUE(get<QLabel>("imgRacePic")->pixmap().isNull());
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{missingHullMessage("Valdari", "none.gif")});
    dlg.clear();
    btn("cmdFlag")->click();
    EXPECT_EQ(dlg.messages(),
              std::vector<std::string>{"Racial Flags are currently disabled. This can be changed on the Game window"});
}

TEST_F(RaceWindowTest, SelectImageStoresTheBareNameAndKeepsTheWorkingFolder) {
    fs::path elsewhere = dir / "elsewhere" / "Race077.bmp";
    saveImage(elsewhere);
    setLoggedOnRace(RaceId(home));
    open();
    dlg.inputs = {elsewhere.string()};
    const fs::path before = fs::current_path();
    btn("cmdPic")->click();
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(db().scalar("select RacePic from Race where RaceID = ?", {Variant(home)}).toText(), "Race077.bmp");
    EXPECT_FALSE(get<QLabel>("imgRacePic")->pixmap().isNull());
    // Cancel stores nothing.
    const Variant hullBefore = db().scalar("select HullPic from Race where RaceID = ?", {Variant(home)});
    dlg.inputs = {std::nullopt};
    btn("cmdHull")->click();
    EXPECT_EQ(db().scalar("select HullPic from Race where RaceID = ?", {Variant(home)}).toTextOr("<null>"),
              hullBefore.toTextOr("<null>"));
}

TEST_F(RaceWindowTest, OpenersOfLaterWindowsStayGreyed) {
    setLoggedOnRace(RaceId(home));
    open();
    for (auto b : {"cmdFleets", "cmdShips", "cmdClasses"}) EXPECT_FALSE(btn(b)->isEnabled()) << b;
}

TEST_F(RaceWindowTest, WithoutAGameTheWindowCreatesNoRace) {
    game().nGameID = GameId();
    setSpaceMasterMode(true);
    open();
    EXPECT_EQ(cbo("cboRace")->count(), 0);
    btn("cmdNew")->click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameSelected});
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 2);
    EXPECT_EQ(w->windowTitle(), "Races - Press New to create a new race");
    w->close();
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 2);
    EXPECT_EQ(count("select count(*) from RaceMapDisplay"), 0);
}

TEST_F(RaceWindowTest, NewRaceAppearsOnTheMapAndInThePicker) {
    setSpaceMasterMode(true);
    open();
    dlg.answers = {Answer::Yes};  // player race
    btn("cmdNew")->click();
    const long id = db().scalar("select max(RaceID) from Race").toLong();
    dlg.clear();
    Races map;
    EXPECT_TRUE(map.Exists(std::to_string(id)));
    EXPECT_TRUE(dlg.shown.empty());
    ui::frmSelectRace picker;
    auto* list = test::child<QListWidget>(picker, "lstRace");
    EXPECT_EQ(list->findItems(kRaceTitlePlaceholder, Qt::MatchExactly).size(), 1);
}

}  // namespace

// The home system list shows a system by the name the shown race gives it; a race that has not
// named it, or no race, sees its number. A new race's first record of the system keeps the number.
TEST_F(RaceWindowTest, HomeSystemListShowsTheShownRacesNames) {
    const long long sol = insert("System", {{"GameID", gameID}, {"SystemNumber", 490}});
    const long long other = insert("System", {{"GameID", gameID}, {"SystemNumber", 12}});
    db().execute("update Race set SystemID = ? where RaceID = ?", {sol, home});
    insert("RaceSysSurvey", {{"RaceID", home}, {"SystemID", sol}, {"Name", "Sol"}});
    insert("RaceSysSurvey", {{"RaceID", this->other}, {"SystemID", other}, {"Name", "Orrim Prime"}});
    open();
    QComboBox* list = cbo("cboHomeSystem");
    EXPECT_EQ(test::items(list).join(", "), "System 12, System 490");
    dlg.passwords = {"pw1"};
    pick("Valdari");
    EXPECT_EQ(list->currentText(), "Sol");
    EXPECT_EQ(test::items(list).join(", "), "System 12, Sol");
    dlg.passwords = {"wrong"};
    pick("Orrim");
    EXPECT_EQ(test::items(list).join(", "), "System 12, System 490");  // refused: Valdari's names go too
    dlg.passwords = {"pw2"};
    pick("Orrim");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(test::items(list).join(", "), "Orrim Prime, System 490");

    // A new race offered Sol from Valdari's list records it under its number.
    EXPECT_EQ(homeSystemQuestion({"Sol", static_cast<int32_t>(sol)}), "Do you wish to have Sol as the Home System");
    addHomeSystemSurvey(RaceId(this->other), {"Sol", static_cast<int32_t>(sol)}, HomeSurvey::Changed);
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {this->other, sol}).toText(), "System 490");
}
