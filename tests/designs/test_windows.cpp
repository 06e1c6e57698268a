// The hull type editor, the maintenance settings and the race picker, opened offscreen and driven by their controls.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/gamesettings.h"
#include "design_fixture.h"
#include "support/widgets.h"
#include "designs/ui/frmHulls.h"
#include "designs/ui/frmMaint.h"

using namespace vt;

namespace {

using test::child;

class DesignWindowsTest : public test::DesignTest {
protected:
};

TEST_F(DesignWindowsTest, MaintenanceWindow) {
    setSpaceMasterMode(true);
    ui::frmMaint w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Maintenance Settings");
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint_0")->text(), "5");
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint_7")->text(), "2.5");
    const std::string row = "select group_concat(Maintenance) from DesignType";
    const std::string before = db().scalar(row).toText();
    for (int i = 0; i < 8; ++i) {
        const std::string box = "txtMaint_" + std::to_string(i);
        const QString shown = child<QLineEdit>(w, box.c_str())->text();
        for (const char* bad : {"3000000000", "-500", "", "abc", "1,5", "1e300"}) {
            child<QLineEdit>(w, box.c_str())->setText(bad);
            child<QPushButton>(w, "cmdSave")->click();
            EXPECT_EQ(dlg.lastMessage(), "Please choose a maintenance percentage between 1 and 100") << box << bad;
            EXPECT_EQ(db().scalar(row).toText(), before) << box << " " << bad;
            EXPECT_TRUE(w.isVisible());
        }
        child<QLineEdit>(w, box.c_str())->setText(shown);
    }
    child<QLineEdit>(w, "txtMaint_2")->setText("4");
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(db().scalar("select Maintenance from DesignType where DesignTypeID = 3").toDouble(),
                     static_cast<double>(0.04f));
}

TEST_F(DesignWindowsTest, HullWindow) {
    setSpaceMasterMode(true);
    ui::frmHulls w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Edit Hulls");
    auto* list = child<QListWidget>(w, "lstHull");
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text(), "Corvette");
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(child<QLineEdit>(w, "txtSize")->text().isEmpty());
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(dlg.lastMessage(), "Please choose a hull type");
    // Tabbing into the list makes its first row current without choosing it: the boxes stay
    // empty and Save still asks for a hull, until one is highlighted.
    QApplication::setActiveWindow(&w);
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &tabbedIn);
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtSize")->text().isEmpty());
    dlg.clear();
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(dlg.lastMessage(), "Please choose a hull type");
    list->item(0)->setSelected(true);
    EXPECT_EQ(child<QLineEdit>(w, "txtAbbr")->text(), "CT");
    list->clearSelection();
    EXPECT_TRUE(child<QLineEdit>(w, "txtAbbr")->text().isEmpty());

    auto items = list->findItems("Destroyer", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items[0]);
    EXPECT_EQ(child<QLineEdit>(w, "txtAbbr")->text(), "DD");
    EXPECT_FALSE(child<QLineEdit>(w, "txtAbbr")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(w, "txtHullClass")->text(), "Warship");
    EXPECT_EQ(child<QLineEdit>(w, "txtSize")->text(), "30");
    // Huge, negative, empty, letters, a decimal comma, a float's overflow: each box stores nothing.
    const std::string row = "select HullSpaces || ',' || HullCost || ',' || TurnMode || ',' || MaxMilSpeed || ',' || "
                            "MaxCommSpeed || ',' || MaxJSpeed from HullType where HullTypeID = 15";
    const std::string before = db().scalar(row).toText();
    for (const char* box : {"txtSize", "txtHS", "txtTM", "txtISpeed", "txtIcSpeed", "txtJSpeed"}) {
        const QString shown = child<QLineEdit>(w, box)->text();
        for (const char* bad : {"3000000000", "-500", "", "abc", "1,5", "1e39"}) {
            child<QLineEdit>(w, box)->setText(bad);
            child<QPushButton>(w, "cmdSave")->click();
            EXPECT_NE(dlg.lastMessage().find(" must be "), std::string::npos) << box << " " << bad;
            EXPECT_EQ(db().scalar(row).toText(), before) << box << " " << bad;
        }
        child<QLineEdit>(w, box)->setText(shown);
    }
    EXPECT_EQ(dlg.lastMessage(), "Maximum J-Engine Speed must be a whole number from 1 to 100");
    child<QLineEdit>(w, "txtSize")->setText("32");
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(db().scalar("select HullSpaces from HullType where HullTypeID = 15").toLong(), 32);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "designs/ui/frmChooseRace.h"

namespace {

TEST_F(DesignWindowsTest, ChooseRaceWindow) {
    game().bUseThemes = true;
    db().execute("update Race set ThemeID = 2");
    long other = addRace("Aliens");
    db().execute("update Race set ThemeID = 2");
    insert("RaceClassName", {{"RaceID", raceID}, {"RaceClassName", "Valiant"}});
    insert("RaceClassName", {{"RaceID", other}, {"RaceClassName", "Zorg"}});

    {
        ui::frmChooseRace w(raceId(), true, false, "Bulwark");
        w.show();
        EXPECT_EQ(w.windowTitle(), "Choose Race");
        auto* races = child<QComboBox>(w, "cboRace");
        auto* name = child<QLineEdit>(w, "txtClassName");
        ASSERT_EQ(races->count(), 2);
        EXPECT_EQ(races->currentText(), "Terrans");
        EXPECT_EQ(name->text(), "Valiant");
        EXPECT_EQ(name->maxLength(), 40);
        emit races->activated(0);  // Aliens, by title
        EXPECT_EQ(name->text(), "Zorg");
        EXPECT_EQ(count("select count(*) from RaceClassName"), 0);
        child<QPushButton>(w, "cmdCancel")->click();
        EXPECT_FALSE(w.choice());
        EXPECT_EQ(count("select count(*) from RaceClassName"), 2);
    }
    {
        ui::frmChooseRace w(raceId(), false, true, "Bulwark");
        w.show();
        auto* name = child<QLineEdit>(w, "txtClassName");
        EXPECT_EQ(child<QComboBox>(w, "cboRace")->count(), 1);
        EXPECT_EQ(name->text(), "Bulwark");
        name->setText("");
        child<QPushButton>(w, "cmdSelect")->click();
        EXPECT_EQ(dlg.lastMessage(), "Please enter a class name");
        name->setText("Bold");
        child<QPushButton>(w, "cmdSelect")->click();
        ASSERT_TRUE(w.choice());
        EXPECT_EQ(w.choice()->raceID, raceId());
        EXPECT_EQ(w.choice()->className, "Bold");
    }
}

}  // namespace

#include <QLabel>
#include <QApplication>
#include <QPointer>
#include "core/access.h"
#include "core/action.h"
#include "designs/records.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "designs/ui/frmDesign.h"
#include "designs/ui/frmSetOrder.h"
#include "support/logon.h"

namespace {

TEST_F(DesignWindowsTest, ComponentOrderWindow) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}, {124, 3}});
    d.name = "Alpha";
    d.controlSheet = "ALBr";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });

    ui::frmSetOrder w(raceId(), d.designID);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Set unit component order");
    auto* avail = child<QListWidget>(w, "lstAvail");
    auto* order = child<QListWidget>(w, "lstOrder");
    ASSERT_EQ(order->count(), 3);
    EXPECT_EQ(order->item(0)->text(), "Add to start of Control Sheet");
    EXPECT_EQ(order->item(1)->text(), "4x Military Drive (Engine Room)");
    EXPECT_EQ(order->item(2)->text(), "1x Engine Tuner");
    ASSERT_EQ(avail->count(), 1);
    EXPECT_EQ(avail->item(0)->text(), " 3x   Laser");
    EXPECT_EQ(child<QLineEdit>(w, "txtControl")->text(), "(IIII-It)");
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtOldControl")->toPlainText(), "ALBr");
    EXPECT_FALSE(child<QWidget>(w, "fmHelp")->isVisible());
    child<QPushButton>(w, "cmdHelp")->click();
    EXPECT_TRUE(child<QWidget>(w, "fmHelp")->isVisible());

    order->setCurrentRow(2);
    avail->setCurrentRow(0);
    emit avail->itemDoubleClicked(avail->item(0));
    EXPECT_EQ(order->item(3)->text(), "1x Laser");
    child<QRadioButton>(w, "opt5")->setChecked(true);
    avail->setCurrentRow(0);
    emit avail->itemDoubleClicked(avail->item(0));
    EXPECT_EQ(order->item(3)->text(), "3x Laser");
    EXPECT_EQ(avail->count(), 0);

    order->setCurrentRow(1);
    emit order->itemDoubleClicked(order->item(1));
    EXPECT_EQ(dlg.lastMessage(), "Engine rooms can not be deleted");

    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtOldControl")->toPlainText(), "(IIII-It)Lx3");
    EXPECT_EQ(db().scalar("select ControlSheet from ShipDesign where ShipDesignID = ?", {d.designID}).toText(),
              "(IIII-It)Lx3");
    EXPECT_EQ(count("select count(*) from DesignCompOrder where ShipDesignID = ?", {d.designID}), 3);
}

// Shown, the help is read whole (each paragraph at its full height, scrolled where the window is
// short) and takes its room beside the lists instead of from them; hidden, the window is as before.
TEST_F(DesignWindowsTest, ComponentOrderHelpIsReadWholeAndSqueezesNoList) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}, {124, 3}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    ui::frmSetOrder w(raceId(), d.designID);
    w.show();
    QApplication::processEvents();
    auto* avail = child<QListWidget>(w, "lstAvail");
    auto* order = child<QListWidget>(w, "lstOrder");
    const int availWidth = avail->viewport()->width(), orderWidth = order->viewport()->width();
    const QSize before = w.size();
    const QRect screen(0, 0, 1366, 728);
    w.showHelp(true, screen);
    QApplication::processEvents();
    const auto labels = child<QWidget>(w, "fmHelp")->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 6);
    for (QLabel* l : labels)
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString() << " is cut";
    EXPECT_GE(avail->viewport()->width(), availWidth);
    EXPECT_GE(order->viewport()->width(), orderWidth);
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
    w.showHelp(false, screen);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), before);
}

}  // namespace

#include <QComboBox>

#include "core/passwords.h"
#include "designs/ui/designwindows.h"

namespace {

// Opened for another race, the window asks that race's password: refused, it lists none of the
// race's designs and its Save stores nothing; with the password or as the Space Master it shows
// them.
// A design picked in the order window is shown in the open design window, or the design window
// opens on it.
TEST_F(DesignWindowsTest, DesignPickedInTheOrderWindowIsShownInTheDesignWindow) {
    ShipDesignId ids[2];
    const char* names[] = {"Alpha", "Beta"};
    for (int i = 0; i < 2; ++i) {
        WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}});
        d.name = names[i];
        runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
        ids[i] = d.designID;
    }
    setLoggedOnRace(RaceId(raceID));
    const auto pick = [](ui::frmSetOrder& w, ShipDesignId id) {
        auto* list = child<QComboBox>(w, "cboDesigns");
        const int i = list->findData(id.value());
        list->setCurrentIndex(i);
        emit list->activated(i);
    };
    {
        ui::frmDesign design(RaceId(raceID), ids[0].value());
        design.show();
        ASSERT_EQ(design.session().design().designID, ids[0]);
        ui::frmSetOrder order(RaceId(raceID), ids[0]);
        order.show();
        pick(order, ids[1]);
        EXPECT_EQ(design.session().design().designID, ids[1]);
        EXPECT_EQ(child<QComboBox>(design, "cboDesigns")->currentText(), "Beta");
    }
    std::vector<ShipDesignId> opened;
    ui::installWindow(win::frmDesign, [&](const OpenArgs& a) -> QWidget* {
        opened.push_back(a.designID);
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(win::frmDesign);
        return w;
    });
    ui::frmSetOrder order(RaceId(raceID), ids[1]);
    order.show();
    pick(order, ids[0]);
    EXPECT_EQ(opened, std::vector<ShipDesignId>{ids[0]});
    delete ui::findForm(win::frmDesign);
}

// Tabbing into the list of available components makes its first row current without choosing it:
// Alt+A adds nothing until a component is highlighted.
TEST_F(DesignWindowsTest, ComponentOrderWindowAddsOnlyTheHighlightedComponent) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}, {124, 3}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    ui::frmSetOrder w(raceId(), d.designID);
    w.show();
    auto* avail = child<QListWidget>(w, "lstAvail");
    auto* order = child<QListWidget>(w, "lstOrder");
    ASSERT_EQ(order->count(), 3);
    QApplication::setActiveWindow(&w);
    avail->setFocus();
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(avail, &tabbedIn);
    ASSERT_EQ(avail->currentRow(), 0);
    ASSERT_TRUE(avail->selectedItems().isEmpty());
    const auto altA = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
        QApplication::sendEvent(avail, &press);
    };
    altA();
    EXPECT_EQ(order->count(), 3);
    avail->item(0)->setSelected(true);
    altA();
    EXPECT_EQ(order->count(), 4);
    EXPECT_EQ(order->findItems("1x Laser", Qt::MatchExactly).size(), 1);
}

TEST_F(DesignWindowsTest, ComponentOrderWindowForAnotherRaceAsksItsPassword) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}});
    d.name = "Alpha";
    d.controlSheet = "ALBr";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    db().execute("update Race set Password = ? where RaceID = ?", {HashPassword("pw"), raceID});
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(addRace("Zeth")));
    OpenArgs theirs;
    theirs.raceID = RaceId(raceID);
    theirs.designID = ShipDesignId(d.designID);
    const std::string stored = "select ControlSheet || '/' || (select count(*) from DesignCompOrder) from ShipDesign where ShipDesignID = ?";
    const std::string before = db().scalar(stored, {d.designID}).toText();
    const auto open = [&] {
        std::unique_ptr<QWidget> w(ui::makeSetOrderWindow(theirs));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    };

    dlg.passwords = {"wrong"};
    auto refused = open();
    EXPECT_TRUE(dlg.passwords.empty());
    EXPECT_EQ(child<QComboBox>(*refused, "cboDesigns")->count(), 0);
    EXPECT_TRUE(child<QPlainTextEdit>(*refused, "txtOldControl")->toPlainText().isEmpty());
    child<QPushButton>(*refused, "cmdSave")->click();
    EXPECT_EQ(db().scalar(stored, {d.designID}).toText(), before);

    dlg.passwords = {"pw"};
    auto granted = open();
    EXPECT_EQ(child<QComboBox>(*granted, "cboDesigns")->currentText(), "Alpha");
    EXPECT_EQ(child<QPlainTextEdit>(*granted, "txtOldControl")->toPlainText(), "ALBr");
    // Its Save stores with the access the password gave, not with the logged-on race's.
    child<QPushButton>(*granted, "cmdSave")->click();
    EXPECT_NE(db().scalar(stored, {d.designID}).toText(), before) << (dlg.messages().empty() ? "" : dlg.messages().back());

    setSpaceMasterMode(true);
    auto referee = open();
    EXPECT_EQ(child<QComboBox>(*referee, "cboDesigns")->currentText(), "Alpha");
}

// Opened as the design window opens it, the order window lists one race's designs under the
// log-on of the moment: it closes when that log-on ends, so the next player never finds it open.
TEST_F(DesignWindowsTest, ComponentOrderWindowClosesWhenItsAccessEnds) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    setSpaceMasterMode(true);
    QPointer<ui::frmSetOrder> referee = new ui::frmSetOrder(RaceId(raceID), d.designID);
    referee->setAttribute(Qt::WA_DeleteOnClose);
    referee->show();
    setSpaceMasterMode(false);
    endSpaceMasterAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(referee.isNull());

    setLoggedOnRace(RaceId(raceID));
    QPointer<ui::frmSetOrder> player = new ui::frmSetOrder(RaceId(raceID), d.designID);
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    setLoggedOnRace(RaceId(addRace("Zeth")));
    endLoggedOnAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(player.isNull());
}

}  // namespace
