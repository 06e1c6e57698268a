// The class window and its companions offscreen: race access, the class shown, flags, Save
// Class, small craft, delete, the hidden printed list, the fast order of battle, the refit cost
// table and the class name picker.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>

#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "classes/classes.h"
#include "classes/classreport.h"
#include "classes/companions.h"
#include "classes/ui/frmClass.h"
#include "classes/ui/frmCreateOB.h"
#include "classes/ui/frmRefit.h"
#include "classes/ui/frmSelectClassName.h"
#include "classes/class_fixture.h"
#include "core/passwords.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "designs/ui/frmDesign.h"
#include "reports/engine.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
using namespace vt::classes;

class ClassWindow : public test::ClassTest {
protected:
    std::unique_ptr<frmClass> open(const OpenArgs& a = {}) {
        auto w = std::make_unique<frmClass>(a);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    static void choose(QComboBox* c, const QString& text) {
        c->setCurrentIndex(c->findText(text));
        emit c->activated(c->currentIndex());
    }
};

TEST_F(ClassWindow, DefaultRaceShowsItsFirstClassAndARefusedRaceEmptiesTheLists) {
    auto w = open();
    EXPECT_EQ(w->nRaceID(), RaceId(race));
    EXPECT_EQ(child<QComboBox>(*w, "cboHullTypes")->currentText(), "All Hull Types");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Kestrel", "Lance"}));
    EXPECT_EQ(items(child<QComboBox>(*w, "cboRefitClass")), QStringList({"No Refit Class", "Kestrel", "Lance"}));
    EXPECT_EQ(w->nClassID(), ShipClassId(kestrel));
    EXPECT_EQ(items(child<QListWidget>(*w, "lstShips")), QStringList({"Alpha", "Bravo"}));
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotal")->text(), "2");
    const char* onTheClass[] = {"cmdUpdate", "cmdDelete", "cmdSC", "cmdRenum", "cmdShipMgs", "cmdPrefab"};
    for (const char* b : onTheClass) EXPECT_TRUE(child<QPushButton>(*w, b)->isEnabled()) << b;

    for (const bool cancel : {false, true}) {
        dlg.clear();
        if (!cancel) dlg.passwords = {"wrong"};
        choose(child<QComboBox>(*w, "cboRace"), "Zeth");
        EXPECT_TRUE(dlg.sawText("Incorrect Password") != cancel);
        // The box goes back to the race shown, whose classes and figures stay under its name.
        EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentData().toInt(), race);
        EXPECT_EQ(w->nRaceID(), RaceId(race));
        EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Kestrel", "Lance"}));
        EXPECT_EQ(w->nClassID(), ShipClassId(kestrel));
        for (const char* b : onTheClass) EXPECT_TRUE(child<QPushButton>(*w, b)->isEnabled()) << b;
    }

    // The right password (checked against the stored hash) shows the race's classes.
    dlg.passwords = {"secret"};
    choose(child<QComboBox>(*w, "cboRace"), "Zeth");
    EXPECT_EQ(w->nRaceID(), RaceId(other));
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Zclass"}));
}

TEST_F(ClassWindow, DesignButtonsMakeTheShownRaceTheDefaultAndCloseOneRaceWindows) {
    std::vector<long> opened;
    services().windows["frmDesign"] = [&](const OpenArgs& a) -> QWidget* {
        opened.push_back(a.designID.value());
        auto* d = new QWidget;
        d->setObjectName("frmDesign");
        d->setAttribute(Qt::WA_DeleteOnClose);
        formLoad(d, false);
        return d;
    };
    auto map = std::make_unique<QWidget>();
    map->setObjectName("frmAltMap");
    formLoad(map.get(), false);
    auto w = open();
    // Granted by password, then declined as default race: nothing opens.
    dlg.passwords = {"secret"};
    choose(child<QComboBox>(*w, "cboRace"), "Zeth");
    dlg.answers = {Answer::No};
    click(*w, "cmdEdit");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(loggedOnRace(), RaceId(race));
    EXPECT_TRUE(findForm("frmAltMap"));
    // Accepted: the race becomes the default, the galactic map closes with the system windows,
    // and the design window opens on the class's design.
    dlg.answers = {Answer::Yes};
    click(*w, "cmdEdit");
    EXPECT_EQ(dlg.lastShown().text, kOtherDefaultRaceQuestion);
    EXPECT_EQ(loggedOnRace(), RaceId(other));
    EXPECT_EQ(loggedOnRaceTitle(), "Zeth");
    EXPECT_FALSE(findForm("frmAltMap"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], value("SELECT DesignID FROM ShipClass WHERE ShipClassID = ?", {zethClass}).toLong());
    if (QWidget* d = findForm("frmDesign")) d->close();
}

TEST_F(ClassWindow, FlagsAreWrittenAtOnceAndShowingAClassWritesNothing) {
    auto w = open();
    child<QCheckBox>(*w, "chkCollier")->click();
    EXPECT_EQ(value("SELECT Collier FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 1);
    EXPECT_EQ(storedConfirmation(w.get()), "Class Kestrel: Designate as Collier on");
    child<QCheckBox>(*w, "chkObsolete")->click();
    child<QCheckBox>(*w, "chkObsolete")->click();
    EXPECT_EQ(value("SELECT Obsolete FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 0);
    choose(child<QComboBox>(*w, "cboClass"), "Lance");
    EXPECT_FALSE(child<QCheckBox>(*w, "chkCollier")->isChecked());
    EXPECT_EQ(value("SELECT Collier FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 1);
    choose(child<QComboBox>(*w, "cboCommandClass"), "Lance");  // a class may not command itself
    EXPECT_EQ(dlg.lastMessage(), kOwnCommandClass);
    EXPECT_EQ(child<QComboBox>(*w, "cboCommandClass")->currentText(), "No Command Ship");
    choose(child<QComboBox>(*w, "cboRefitClass"), "Kestrel");
    EXPECT_EQ(value("SELECT RefitClassID FROM ShipClass WHERE ShipClassID = ?", {lance}).toLong(), kestrel);
    EXPECT_EQ(storedConfirmation(w.get()), "Class Lance: Refit To Kestrel");
}

TEST_F(ClassWindow, SaveClassStoresTheBoxesAndShowsTheSavedClass) {
    db().execute("UPDATE ShipClass SET MagazineCapacity = 6, MagazineCapacitySF = 4 WHERE ShipClassID = ?", {kestrel});
    auto w = open();
    EXPECT_EQ(w->nMagazineTotal(), 10);
    auto* mag = child<QLineEdit>(*w, "txtMag");
    mag->setText("12");
    emit mag->editingFinished();
    EXPECT_EQ(mag->text(), "10");
    EXPECT_EQ(child<QLineEdit>(*w, "txtMagSF")->text(), "0");
    child<QComboBox>(*w, "cboClass")->setEditText("Albatross");
    child<QPlainTextEdit>(*w, "txtDetails")->setPlainText("Long range");
    click(*w, "cmdUpdate");
    EXPECT_EQ(value("SELECT ClassName || '/' || Notes || '/' || MagazineCapacity || '/' || NameAndType FROM ShipClass WHERE ShipClassID = ?",
                    {kestrel}).toText(),
              "Albatross/Long range/10.0/ALBATROSS class CA  ");
    EXPECT_EQ(child<QComboBox>(*w, "cboClass")->currentText(), "Albatross");
    EXPECT_EQ(w->nClassID(), ShipClassId(kestrel));
    EXPECT_EQ(storedConfirmation(w.get()), "Saved class Albatross");

    dlg.clear();
    mag->setText("many");
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"The missile magazine must be a number of 0 or more"});
    EXPECT_DOUBLE_EQ(value("SELECT MagazineCapacity FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toDouble(), 10);
}

// A refused Save Class leaves the window showing the class as stored, not the edits refused.
TEST_F(ClassWindow, ARefusedSaveShowsTheStoredClass) {
    auto w = open();
    ASSERT_EQ(w->nClassID(), ShipClassId(kestrel));
    auto* command = child<QComboBox>(*w, "cboCommandClass");
    command->setCurrentIndex(command->findText("Kestrel"));  // picked without its own store
    child<QPlainTextEdit>(*w, "txtDetails")->setPlainText("Long range");
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.lastMessage(), kOwnCommandClass);
    EXPECT_EQ(w->nClassID(), ShipClassId(kestrel));
    EXPECT_EQ(command->currentText(), "No Command Ship");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtDetails")->toPlainText(), "");
    EXPECT_EQ(value("SELECT CommandClassID || '/' || coalesce(Notes, '') FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toText(), "0/");
}

TEST_F(ClassWindow, SmallCraftPanelSetsTheComplementWithinCapacity) {
    insert("RaceTech", {{"RaceID", race}, {"TechID", 80}});
    insert("RaceTech", {{"RaceID", race}, {"TechID", 81}});  // a fighter of tech level 2 under note 20
    db().execute("UPDATE Race SET TechLevel = 1 WHERE RaceID = ?", {race});
    {
        auto low = open();
        click(*low, "cmdSC");
        EXPECT_EQ(child<QComboBox>(*low, "cboSC")->count(), 1);
    }
    db().execute("UPDATE Race SET TechLevel = 2 WHERE RaceID = ?", {race});
    auto w = open();
    EXPECT_FALSE(child<QComboBox>(*w, "cboSC")->isVisibleTo(w.get()));
    auto* scButton = child<QPushButton>(*w, "cmdSC");
    addMnemonics(w.get());  // as the window gets them when it first shows
    const QString closed = scButton->text();
    ASSERT_FALSE(mnemonicOf(closed).isNull());
    click(*w, "cmdSC");
    // The panel open, the button reads Cancel (every letter of it is another control's key here);
    // closed again, it has its own key back.
    EXPECT_EQ(QString(scButton->text()).remove('&'), "Cancel");
    auto* sc = child<QComboBox>(*w, "cboSC");
    ASSERT_EQ(sc->count(), 2);
    sc->setCurrentIndex(sc->findData(1));
    child<QLineEdit>(*w, "txtNumSC")->setText("3");  // 12 points on 8
    click(*w, "cmdAddSC");
    EXPECT_EQ(dlg.lastMessage(), kOverCapacity);
    EXPECT_EQ(count("ClassSC", "ClassID = ?", {kestrel}), 0);
    child<QLineEdit>(*w, "txtNumSC")->setText("2");
    click(*w, "cmdAddSC");
    ASSERT_EQ(child<QListWidget>(*w, "lstSC")->count(), 1);
    EXPECT_TRUE(child<QListWidget>(*w, "lstSC")->item(0)->text().startsWith("2x "));
    EXPECT_EQ(storedConfirmation(w.get()), "Added 2x " + sc->currentText() + " to class Kestrel");
    click(*w, "cmdSC");
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtDetails")->isVisibleTo(w.get()));
    EXPECT_EQ(scButton->text(), closed);
}

TEST_F(ClassWindow, DeleteSelectsTheNeighbourAndPrefabSelectsTheNewClass) {
    auto w = open();
    click(*w, "cmdPrefab");
    EXPECT_EQ(child<QComboBox>(*w, "cboClass")->currentText(), "Prefab Kestrel");
    EXPECT_EQ(storedConfirmation(w.get()), "Added prefabricated class Prefab Kestrel of Kestrel");
    choose(child<QComboBox>(*w, "cboClass"), "Lance");
    dlg.answers = {Answer::Yes};
    click(*w, "cmdDelete");
    EXPECT_EQ(dlg.shown.front().text, kDeleteNoShips);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Kestrel", "Prefab Kestrel"}));
    EXPECT_EQ(child<QComboBox>(*w, "cboClass")->currentText(), "Kestrel");
    EXPECT_EQ(w->nClassID(), ShipClassId(kestrel));
    EXPECT_EQ(storedConfirmation(w.get()), "Deleted class Lance");
}

TEST_F(ClassWindow, FilterAndHandedOverClassChooseTheClassShown) {
    db().execute("UPDATE ShipClass SET DesignTypeID = 5 WHERE ShipClassID = ?", {lance});
    auto w = open([&] {
        OpenArgs a;
        a.classID = ShipClassId(lance);
        return a;
    }());
    EXPECT_EQ(w->nClassID(), ShipClassId(lance));
    auto* filter = child<QComboBox>(*w, "cboHullTypes");
    choose(filter, "Carrier");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Lance"}));
    choose(filter, "Freighter");
    EXPECT_EQ(child<QComboBox>(*w, "cboClass")->count(), 0);
    EXPECT_EQ(w->nClassID(), ShipClassId());
    EXPECT_TRUE(child<QLineEdit>(*w, "txtCost")->text().isEmpty());
}

// Load Ships fills magazines for free: outside Space Master mode it needs the password.
TEST_F(ClassWindow, LoadShipsNeedsTheSpaceMaster) {
    insert("ClassOrdnance", {{"ShipClassID", kestrel}, {"WeaponID", 5}, {"Number", 3}, {"OrdnanceName", "Missile"}});
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    auto w = open();
    auto loaded = [&] { return db().scalar("select count(*) from ShipWeapon").toLong(); };
    dlg.passwords = {"wrong"};
    click(*w, "cmdShipMgs");
    EXPECT_TRUE(dlg.sawText(kNeedSMToLoadShips));
    EXPECT_EQ(loaded(), 0);
    dlg.passwords = {"master"};
    click(*w, "cmdShipMgs");
    EXPECT_EQ(loaded(), 2);
    EXPECT_FALSE(spaceMasterMode());
}

// The class and design windows fit a 1366x768 screen.
TEST_F(ClassWindow, FitsASmallScreen) {
    const QRect screen(0, 0, 1366, 728);
    auto w = open();
    fitToScreen(w.get(), screen);
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->width() << "x" << w->height();
    frmDesign design(RaceId(race), -1);
    fitToScreen(&design, screen);
    EXPECT_TRUE(screen.contains(design.frameGeometry())) << design.width() << "x" << design.height();
}

// A long control sheet shows whole in its box on a small screen, the speed at the end of the
// class's standard sheet included: nothing hides beyond the box's right edge.
TEST_F(ClassWindow, ALongControlSheetShowsWholeWithItsSpeed) {
    const std::string code = "[3]Sx8Sbx4HMMMxMBbEPdx6M" + std::string(18 * 2, 'I') + "(IhIhIhIhIhIhIhIh)(IhIh)LsQMg[6]";
    db().execute("update ShipClass set DesignCode = ?, ControlSheetA = ? where ShipClassID = ?",
                 {Variant(code), Variant("\t\t4 XO Racks\t40 Hull\t TL 2"), Variant(kestrel)});
    auto w = open();
    fitToScreen(w.get(), QRect(0, 0, 1366, 728));
    w->show();
    QApplication::processEvents();
    auto* sheet = child<QPlainTextEdit>(*w, "txtControl");
    ASSERT_TRUE(sheet->toPlainText().contains(QString::fromStdString(code)));
    EXPECT_EQ(sheet->horizontalScrollBar()->maximum(), 0) << "a line runs past the box";
    // The speed bracket is drawn inside the box.
    QTextCursor at = sheet->document()->find("[6]");
    ASSERT_FALSE(at.isNull());
    EXPECT_TRUE(sheet->viewport()->rect().contains(sheet->cursorRect(at))) << "the speed lies outside the box";
}

// Ships and loadouts stored elsewhere while the class shows: its ship count, loadout lists, the
// loadout line of its control sheet and the reload cost of the whole class follow.
TEST_F(ClassWindow, ShipsAndLoadoutsStoredElsewhereRefreshTheClassShown) {
    auto w = open();
    ASSERT_EQ(w->nClassID(), ShipClassId(kestrel));
    auto* reload = child<QLineEdit>(*w, "txtTotalReload");
    EXPECT_EQ(reload->text(), "0");
    runAction("elsewhere", [&] {
        db().execute("insert into ClassOrdnance (ShipClassID, OrdnanceName, Number, Cost, MgSpace) values (?, 'Dart', 4, 1.5, 1)",
                     {Variant(kestrel)});
    });
    test::refreshWindows();
    EXPECT_EQ(items(child<QListWidget>(*w, "lstLoadout")), QStringList({"4x Dart", "Cost: 6 Mc, Space: 4"}));
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtControl")->toPlainText().endsWith("4x Dart"));
    EXPECT_EQ(reload->text(), "12");  // two ships
    runAction("elsewhere", [&] {
        db().execute("insert into Ship (ShipClassID, ShipName, FleetID) values (?, 'Charlie', ?)", {Variant(kestrel), Variant(fleet)});
    });
    test::refreshWindows();
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotal")->text(), "3");
    EXPECT_EQ(reload->text(), "18");
}

// The race's loadouts stored elsewhere (the population window's fund save) reach the money the
// shown class's magazines get, as a window opened afresh shows it.
TEST_F(ClassWindow, MagazineMoneyFollowsTheRacesLoadoutsStoredElsewhere) {
    db().execute("UPDATE ShipClass SET MagazineCapacity = 6, AmmoCost = 50, MagazineCapacitySF = 4, AmmoCostSF = 25 WHERE ShipClassID = ?", {kestrel});
    auto w = open();
    ASSERT_EQ(w->nClassID(), ShipClassId(kestrel));
    runAction("funds", [&] {
        db().execute("UPDATE Race SET MissileLoadout = 10, FighterLoadout = 20 WHERE RaceID = ?", {Variant(race)});
    });
    test::refreshWindows();
    auto fresh = open();
    for (const char* box : {"txtMissileMoney", "txtFighterMoney"})
        EXPECT_EQ(child<QLineEdit>(*w, box)->text(), child<QLineEdit>(*fresh, box)->text()) << box;
    EXPECT_EQ(child<QLineEdit>(*w, "txtMissileMoney")->text(), "30.0");
    EXPECT_EQ(child<QLineEdit>(*w, "txtFighterMoney")->text(), "20.0");
}

TEST_F(ClassWindow, ApostrophesAreNotTyped) {
    auto w = open();
    auto* notes = child<QPlainTextEdit>(*w, "txtDetails");
    notes->clear();
    for (const QString& t : {QString("a"), QString("'"), QString("b")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(notes, &press);
    }
    EXPECT_EQ(notes->toPlainText(), "ab");
}

TEST_F(ClassWindow, HiddenPrintedListPrintsTheRaceClasses) {
    const std::string pdf = (dir / "list.pdf").string();
    reports::PdfFileOutput out(pdf);
    reports::setReportOutput(&out);
    auto w = open();
    EXPECT_FALSE(child<QPushButton>(*w, "cmdPrint")->isVisibleTo(w.get()));
    dlg.answers = {Answer::No};  // the printer: the question every report asks
    w->cmdPrint_Click();
    reports::setReportOutput(nullptr);
    EXPECT_EQ(out.deliveries(), 1);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    const auto lines = printedClassList(RaceId(race), "Terrans", 7);
    EXPECT_EQ(lines.front().text, "Terrans Ship Classes        Turn 7");
    EXPECT_EQ(lines.size(), 2u + 4u * 2u);
    EXPECT_EQ(lines[2].text, "KESTREL class CA  ");
}

TEST_F(ClassWindow, FastOrderOfBattleWindowAddsShipsToTheChosenFleet) {
    setSpaceMasterMode(true);
    frmCreateOB w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Terrans");
    EXPECT_EQ(items(child<QComboBox>(w, "cboClass")), QStringList({"Kestrel", "Lance"}));
    EXPECT_EQ(child<QComboBox>(w, "cboFleet")->currentText(), "Home");
    child<QLineEdit>(w, "txtNum")->setText("3");
    click(w, "cmdSave");
    EXPECT_EQ(count("Ship", "ShipName IN ('Kestrel 009', 'Kestrel 010', 'Kestrel 011') AND FleetID = ?", {fleet}), 3);
    EXPECT_EQ(child<QLineEdit>(w, "txtNum")->text(), "3");
    // The window says what it stored.
    EXPECT_EQ(storedConfirmation(&w), "Added 3 Kestrel ships to Home");
    child<QLineEdit>(w, "txtNum")->setText("x");
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), kFastOBNumber);
    EXPECT_EQ(value("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 11);
}

// A race refused its password leaves the race shown, with its lists; one granted shows its own.
TEST_F(ClassWindow, FastOrderOfBattleKeepsTheShownRaceWhenAnotherIsRefused) {
    frmCreateOB w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* races = child<QComboBox>(w, "cboRace");
    dlg.passwords = {"wrong"};
    choose(races, "Zeth");
    EXPECT_EQ(races->currentText(), "Terrans");
    EXPECT_EQ(items(child<QComboBox>(w, "cboClass")), QStringList({"Kestrel", "Lance"}));
    dlg.passwords = {"secret"};
    choose(races, "Zeth");
    EXPECT_EQ(races->currentText(), "Zeth");
    EXPECT_EQ(items(child<QComboBox>(w, "cboClass")), QStringList({"Zclass"}));
}

TEST_F(ClassWindow, RefitTableNeedsADefaultRaceAndShowsStoredCosts) {
    setLoggedOnRace({});
    EXPECT_EQ(makeRefitWindow({}), nullptr);
    EXPECT_EQ(dlg.lastMessage(), kRefitNeedsRace);
    setLoggedOnRace(RaceId(race));
    insert("RefitCost", {{"OldClassID", kestrel}, {"NewClassID", lance}, {"Cost", 120}});
    frmRefit w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(child<QComboBox>(w, "cboClass")->currentText(), "Kestrel");
    EXPECT_EQ(items(child<QComboBox>(w, "cboNewClass")), QStringList({"Lance"}));
    EXPECT_EQ(child<QLineEdit>(w, "txtCost")->text(), "120");
    child<QLineEdit>(w, "txtCost")->setText(" 2.50");
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(value("SELECT Cost FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?", {kestrel, lance}).toDouble(), 2.5);
    // The foot line says what was stored; a refused cost stores nothing and says nothing stored.
    EXPECT_EQ(storedConfirmation(&w), "Stored the cost of refitting Kestrel to Lance: 2.5");
    child<QLineEdit>(w, "txtCost")->setText("lots");
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), rangeMessage(kRefitCostField));
    EXPECT_DOUBLE_EQ(value("SELECT Cost FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?", {kestrel, lance}).toDouble(), 2.5);
}

TEST_F(ClassWindow, NamePickerHandsOverTheChoiceOrNothingOnCancel) {
    game().bUseThemes = true;
    db().execute("UPDATE Race SET ThemeID = 3 WHERE RaceID = ?", {race});
    insert("RaceClassName", {{"RaceID", race}, {"RaceClassName", "Arrow"}});
    {
        frmSelectClassName picker;
        EXPECT_EQ(items(child<QListWidget>(picker, "lstNames")), QStringList({"Arrow"}));
        click(picker, "cmdCancel");
        EXPECT_FALSE(picker.choice());
    }
    EXPECT_EQ(count("RaceClassName", "RaceID = ?", {race}), 1);
    frmSelectClassName picker;
    click(picker, "cmdSelect");
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(picker.choice()->name, "Arrow");
    EXPECT_EQ(picker.choice()->raceID, RaceId(race));
    EXPECT_EQ(count("RaceClassName", "RaceID = ?", {race}), 0);
}

// "No Names Available" hands back no race, as Cancel does (a class named by it would be made), and
// a name taken meanwhile is refused with the picker left open on the names as they now stand.
TEST_F(ClassWindow, NamePickerHandsOverNothingForNoNameAndStaysOpenWhenTheNameWent) {
    {
        frmSelectClassName picker;
        EXPECT_EQ(items(child<QListWidget>(picker, "lstNames")), QStringList({kNoNamesAvailable}));
        click(picker, "cmdSelect");
        EXPECT_FALSE(picker.choice());
        EXPECT_EQ(picker.result(), QDialog::Rejected);
    }
    game().bUseThemes = true;
    db().execute("UPDATE Race SET ThemeID = 3 WHERE RaceID = ?", {race});
    insert("RaceClassName", {{"RaceID", race}, {"RaceClassName", "Arrow"}});
    insert("RaceClassName", {{"RaceID", race}, {"RaceClassName", "Bolt"}});
    frmSelectClassName picker;
    picker.show();
    db().execute("DELETE FROM RaceClassName WHERE RaceClassName = 'Arrow'");
    click(picker, "cmdSelect");
    EXPECT_FALSE(picker.choice());
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(dlg.lastMessage().empty());
    EXPECT_EQ(items(child<QListWidget>(picker, "lstNames")), QStringList({"Bolt"}));
    click(picker, "cmdSelect");
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(picker.choice()->name, "Bolt");
    EXPECT_EQ(count("RaceClassName", "RaceID = ?", {race}), 0);
}

}  // namespace
}  // namespace vt::ui
