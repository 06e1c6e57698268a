// The design window offscreen: opening by hand-over, steps, warnings, type changes, saving.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QFile>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <set>

#include "core/ui/confirm.h"
#include "core/rules/catalogue.h"
#include "core/ui/figurefit.h"
#include "core/context.h"
#include "support/scripted_dialogs.h"
#include <functional>
#include "core/action.h"
#include "core/namelength.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "design_fixture.h"
#include "support/widgets.h"
#include "designs/records.h"
#include "designs/ui/designprint.h"
#include "designs/ui/frmDesign.h"
#include "designs/ui/frmSetOrder.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"

using namespace vt;

namespace {

using test::child;

class DesignWindowTest : public test::DesignTest {
protected:
    void selectTech(ui::frmDesign& w, int32_t tech) {
        if (!ui::selectId(*child<QTableView>(w, "grdUnitDesign")->selectionModel(), tech))
            ADD_FAILURE() << "tech " << tech << " not listed";
    }
    void chooseCombo(ui::frmDesign& w, const char* name, int32_t data) {
        auto* box = child<QComboBox>(w, name);
        int i = box->findData(data);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(DesignWindowTest, OpensByHandOver) {
    {
        ui::frmDesign w(raceId(), -1);
        EXPECT_EQ(w.windowTitle(), "Ship Class Design - Designs must be saved before a new ship class can be created. ");
        EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Enter Design Name");
        EXPECT_FALSE(child<QPushButton>(w, "cmdDelete")->isEnabled());
        EXPECT_EQ(child<QPushButton>(w, "cmdCreate")->toolTip(), "Save the design first.");  // greyed, saying why
        EXPECT_FALSE(child<QPushButton>(w, "cmdAuto")->isEnabled());  // no automated design window installed here
        EXPECT_GT(child<QTableView>(w, "grdUnitDesign")->model()->rowCount(), 0);
    }
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, 'Alpha', 1, 16)", {raceID});
    db().execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values (1, 22, 9)");
    {
        ui::frmDesign w(raceId(), 0);
        EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Alpha");
        EXPECT_EQ(child<QComboBox>(w, "cboHullTypes")->currentText(), "Heavy Destroyer");
        EXPECT_EQ(child<QListWidget>(w, "lstDesign")->item(0)->text(), " 9x   Military Drive");
        EXPECT_TRUE(child<QPushButton>(w, "cmdCreate")->isEnabled());
        EXPECT_FALSE(w.session().unsaved());
    }
    {
        ui::frmDesign w(raceId(), 4711);  // no such design of the race
        EXPECT_EQ(w.session().design().designID, ShipDesignId());
        EXPECT_EQ(child<QListWidget>(w, "lstDesign")->count(), 0);
    }
}

// The prompt in the name box is there to be typed over: a name typed on opening, after New or
// after the first component replaces it rather than joining it.
TEST_F(DesignWindowTest, ANameTypedOverThePromptReplacesIt) {
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, 'Alpha', 1, 16)", {raceID});
    ui::frmDesign w(raceId(), -1);
    w.show();
    auto* name = child<QComboBox>(w, "cboDesigns");
    auto typeName = [&](const char* text) {
        name->setFocus();
        QTest::keyClicks(name->lineEdit(), text);
        return name->currentText();
    };
    EXPECT_EQ(typeName("Kestrel").toStdString(), "Kestrel");
    EXPECT_EQ(w.session().design().name, "Kestrel");

    chooseCombo(w, "cboDesigns", 1);
    ASSERT_EQ(name->currentText(), "Alpha");
    QTest::mouseClick(child<QPushButton>(w, "cmdClear"), Qt::LeftButton);
    ASSERT_EQ(name->currentText(), "Enter Design Name");
    selectTech(w, 22);
    QTest::mouseClick(child<QPushButton>(w, "cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(name->currentText(), "Enter Design Name");
    // A click into the box puts the caret into the prompt; the box coming into focus selects it again.
    name->lineEdit()->setCursorPosition(3);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(name, &focusIn);
    QApplication::processEvents();
    EXPECT_EQ(name->lineEdit()->selectedText(), "Enter Design Name");
    EXPECT_EQ(typeName("Osprey").toStdString(), "Osprey");
    // A name of the user's own is not selected: typing goes on where the caret stands.
    EXPECT_EQ(typeName(" II").toStdString(), "Osprey II");
}

// A cost too wide for the Cost box shows whole as a power of ten, never cut to its last digits.
TEST_F(DesignWindowTest, ACostTooWideForItsBoxIsShownWhole) {
    db().execute("UPDATE TechSystem SET Cost = 3e38 WHERE TechSystemID = 22");
    reloadRules();
    ui::frmDesign w(raceId(), -1);
    w.show();
    ui::prepareWindow(&w);
    chooseCombo(w, "cboHullTypes", 3);
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QPushButton>(w, "cmdAdd")->click();
    auto* cost = child<QLineEdit>(w, "txtCost");
    const QString whole = ui::wholeFigure(cost), shown = cost->text();
    ASSERT_GT(whole.trimmed().toDouble(), 3e38) << whole.toStdString();
    EXPECT_TRUE(shown.startsWith("3.4") && shown.endsWith("e+38")) << shown.toStdString() << " of " << whole.toStdString();
    EXPECT_LE(cost->fontMetrics().horizontalAdvance(shown), cost->contentsRect().width()) << shown.toStdString();
}

TEST_F(DesignWindowTest, StepsWarningAndTypeChange) {
    ui::frmDesign w(raceId(), -1);
    chooseCombo(w, "cboHullTypes", 3);  // corvette, 12 spaces
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QCheckBox>(w, "chk10")->click();
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(w.session().design().number(22), 11);
    EXPECT_TRUE(dlg.messages().empty());
    child<QCheckBox>(w, "chk100")->click();
    EXPECT_FALSE(child<QCheckBox>(w, "chk10")->isChecked());
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(w.session().design().number(22), 111);
    EXPECT_EQ(dlg.lastMessage(), kHullWarning);
    EXPECT_FALSE(child<QPushButton>(w, "cmdCreate")->isEnabled());

    selectTech(w, 124);
    child<QCheckBox>(w, "chk100")->click();  // back to single steps
    child<QPushButton>(w, "cmdAdd")->click();
    chooseCombo(w, "cboType", 3);  // a base: drives leave the design
    EXPECT_EQ(w.session().design().number(22), 0);
    EXPECT_EQ(w.session().design().number(124), 1);
    EXPECT_EQ(child<QListWidget>(w, "lstDesign")->count(), 1);
    EXPECT_FALSE(child<QCheckBox>(w, "chkAM")->isVisibleTo(&w));
    EXPECT_TRUE(child<QCheckBox>(w, "chkCloak")->isVisibleTo(&w));
}

// A warning is shown over the design it is about: the list and the figures already show the
// component whose adding set it off.
TEST_F(DesignWindowTest, AWarningComesOverTheFiguresItIsAbout) {
    struct Watching : test::ScriptedDialogs {
        std::function<void()> atMessage;
        void message(const std::string& text, const std::string& title) override {
            if (atMessage) atMessage();
            ScriptedDialogs::message(text, title);
        }
    } watching;
    ctx().dialogs = &watching;
    ui::frmDesign w(raceId(), -1);
    chooseCombo(w, "cboHullTypes", 3);  // corvette, 12 spaces
    selectTech(w, 22);
    child<QCheckBox>(w, "chk100")->click();
    QString spaces;
    int listed = -1;
    watching.atMessage = [&] {
        spaces = child<QLineEdit>(w, "txtSpaces")->text();
        listed = child<QListWidget>(w, "lstDesign")->count();
    };
    child<QPushButton>(w, "cmdAdd")->click();
    ctx().dialogs = &dlg;
    ASSERT_EQ(watching.messages(), std::vector<std::string>{kHullWarning});
    EXPECT_EQ(spaces, child<QLineEdit>(w, "txtSpaces")->text());
    EXPECT_EQ(listed, 1);
}

// "Always Maximum XO": a loaded design shows its stored racks; the rule raises them at the next
// change, and only while the box is live and ticked.
// The tech grid and the design list are read back by tech system: a reordered grid adds the row
// shown first, and a double click on the list takes away the component of the entry clicked.
TEST_F(DesignWindowTest, GridAndListAreReadByTechSystem) {
    ui::frmDesign w(raceId(), -1);
    chooseCombo(w, "cboHullTypes", 16);
    auto* grid = child<QTableView>(w, "grdUnitDesign");
    child<QRadioButton>(w, "optAlpha")->click();
    const QAbstractItemModel& m = *grid->model();
    ASSERT_GT(m.rowCount(), 1);
    EXPECT_LE(m.index(0, 0).data().toString().compare(m.index(1, 0).data().toString(), Qt::CaseInsensitive), 0);
    const auto first = static_cast<int32_t>(m.index(0, 0).data(ui::kIdRole).toLongLong());
    EXPECT_EQ(ui::currentId(*grid->selectionModel()), long{first});
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(w.session().design().number(first), 1);

    for (int32_t tech : {22, 124}) {
        selectTech(w, tech);
        emit grid->doubleClicked(grid->currentIndex());
    }
    EXPECT_EQ(w.session().design().number(22), 1);
    auto* list = child<QListWidget>(w, "lstDesign");
    ASSERT_EQ(list->count(), first == 22 || first == 124 ? 2 : 3);
    const auto drive = list->findItems("Military Drive", Qt::MatchContains);
    ASSERT_EQ(drive.size(), 1);
    list->setCurrentItem(drive[0]);
    emit list->itemDoubleClicked(drive[0]);
    EXPECT_EQ(w.session().design().number(22), 0);
    EXPECT_EQ(w.session().design().number(124), first == 124 ? 2 : 1);
    EXPECT_TRUE(list->findItems("Military Drive", Qt::MatchContains).isEmpty());
}

TEST_F(DesignWindowTest, AlwaysMaximumXOAppliesFromTheNextChange) {
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID, XORacks) values (?, 'Alpha', 1, 16, 1)",
                 {raceID});
    db().execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values (1, 22, 29)");
    const DesignStats full = stats(design(1, 16, {{22, 30}}), StatsOptions{});
    ASSERT_GT(full.xoMax, 1);
    {
        ui::frmDesign w(raceId(), 1);
        auto* box = child<QCheckBox>(w, "chkXO");
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "txtXO")->text(), "1");
        EXPECT_FALSE(w.session().unsaved());
        selectTech(w, 22);
        child<QPushButton>(w, "cmdAdd")->click();
        EXPECT_EQ(child<QLineEdit>(w, "txtXO")->text().toInt(), full.xoMax);
    }
    db().execute("delete from RaceTech where TechID = 34");
    {
        ui::frmDesign w(raceId(), 1);
        EXPECT_TRUE(dlg.messages().empty());
        auto* box = child<QCheckBox>(w, "chkXO");
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->toolTip().isEmpty());
        selectTech(w, 22);
        child<QPushButton>(w, "cmdAdd")->click();
        EXPECT_EQ(child<QLineEdit>(w, "txtXO")->text(), "1");
    }
}

// A race without any technology is told why the list is empty.
TEST_F(DesignWindowTest, ARaceWithoutTechnologyIsToldSo) {
    db().execute("delete from RaceTech");
    ui::frmDesign w(raceId(), -1);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRaceWithoutTechnology});
    EXPECT_EQ(child<QTableView>(w, "grdUnitDesign")->model()->rowCount(), 0);
}

TEST_F(DesignWindowTest, SaveFromTheWindow) {
    ui::frmDesign w(raceId(), -1);
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QPushButton>(w, "cmdUpdate")->click();
    EXPECT_EQ(dlg.lastMessage(), "Please enter a unique Design Name");
    EXPECT_EQ(ui::storedConfirmation(&w), "");  // refused: nothing said at the foot
    child<QComboBox>(w, "cboDesigns")->setEditText("Bravo");
    child<QPlainTextEdit>(w, "txtControl")->setPlainText("(I)");
    child<QLineEdit>(w, "txtXO")->setText("abc");
    child<QPushButton>(w, "cmdUpdate")->click();
    EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Bravo'"), 1);
    EXPECT_EQ(db().scalar("select ControlSheet from ShipDesign").toText(), "(I)");
    EXPECT_FALSE(w.session().unsaved());
    EXPECT_TRUE(child<QPushButton>(w, "cmdCreate")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Bravo");
    EXPECT_EQ(w.windowTitle(), "Ship Class Design");  // saved: the reminder goes
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved design Bravo");

    w.show();
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_FALSE(child<QPushButton>(w, "cmdCreate")->isEnabled());
    EXPECT_EQ(child<QPushButton>(w, "cmdCreate")->toolTip(), "Save the changes to the design first.");
    dlg.answers = {Answer::No};
    child<QPushButton>(w, "cmdClose")->click();
    EXPECT_EQ(dlg.lastShown().text, "The current design has been updated but not saved. Do you still wish to quit?");
    EXPECT_TRUE(w.isVisible());
    dlg.answers = {Answer::Yes};
    child<QPushButton>(w, "cmdClose")->click();
    EXPECT_FALSE(w.isVisible());
}

// A copy is saved under its new name: Save compares with the copy as stored, not with the design
// it was copied from (which would read as a change made by another copy).
TEST_F(DesignWindowTest, ACopyRenamedAndSavedIsStored) {
    ui::frmDesign w(raceId(), -1);
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QComboBox>(w, "cboDesigns")->setEditText("Bravo");
    child<QPlainTextEdit>(w, "txtControl")->setPlainText("(I)");
    child<QPushButton>(w, "cmdUpdate")->click();
    ASSERT_EQ(count("select count(*) from ShipDesign where Name = 'Bravo'"), 1);
    dlg.answers = {Answer::No};  // no copies of classes
    child<QPushButton>(w, "cmdCopy")->click();
    child<QComboBox>(w, "cboDesigns")->setEditText("Charlie");
    dlg.clear();
    child<QPushButton>(w, "cmdUpdate")->click();
    EXPECT_FALSE(dlg.sawText("has changed this design"));
    EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Charlie'"), 1);
    EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Bravo'"), 1);
}

TEST_F(DesignWindowTest, PrintsWhatTheWindowShows) {
    {
        ui::frmDesign w(raceId(), -1);
        EXPECT_FALSE(child<QPushButton>(w, "cmdPrint")->isEnabled());  // no printer output installed
    }
    const std::string path = (dir / "design.pdf").string();
    reports::PdfFileOutput pdf(path);
    reports::setReportOutput(&pdf);
    {
        ui::frmDesign w(raceId(), -1);
        auto* print = child<QPushButton>(w, "cmdPrint");
        ASSERT_TRUE(print->isEnabled());
        selectTech(w, 124);
        child<QPushButton>(w, "cmdAdd")->click();
        child<QPushButton>(w, "cmdAdd")->click();
        child<QComboBox>(w, "cboDesigns")->setEditText("Unsaved Lancer");
        dlg.answers = {Answer::No};  // the printer, not the preview
        print->click();
        EXPECT_EQ(dlg.lastShown().text, reports::kViewBeforePrinting);
        EXPECT_EQ(pdf.deliveries(), 1);
        EXPECT_EQ(pdf.lastDestination(), reports::Destination::Printer);
        EXPECT_GT(QFile(QString::fromStdString(path)).size(), 0);
        EXPECT_TRUE(dlg.messages().empty());
        EXPECT_EQ(count("select count(*) from ShipDesign"), 0);  // printing writes nothing

        auto doc = ui::designPrintDocument(designPrintOut(w.session().design(), w.session().stats(),
                                                          w.session().hull().HullAbbr, w.session().catalogue()));
        const QStringList lines = doc->toPlainText().split(QChar(0x2029)).join("\n").split("\n");
        ASSERT_GE(lines.size(), 9);
        EXPECT_EQ(lines[0], "\tUnsaved Lancer");  // the title at its position
        EXPECT_TRUE(lines[2].startsWith("Unsaved Lancer Class ")) << lines[2].toStdString();
        EXPECT_TRUE(lines.contains("Tech Systems"));
        const int laser = static_cast<int>(lines.indexOf("Tech Systems")) + 1;
        EXPECT_EQ(lines[laser], "\t2x\tLaser\t@ 4\t 8 ") << lines[laser].toStdString();
    }
    reports::setReportOutput(nullptr);
}

TEST_F(DesignWindowTest, PrintItemsPastTheirColumnStartANewLine) {
    DesignPrintLine line{DesignPrintLine::Style::Normal, 0, {{1, std::string(80, 'W')}, {40, "HTK 3"}}};
    auto doc = ui::designPrintDocument({line});
    EXPECT_EQ(doc->blockCount(), 2);
    EXPECT_EQ(doc->lastBlock().text(), "\tHTK 3");
    DesignPrintLine shortLine{DesignPrintLine::Style::Normal, 0, {{1, "Hull Spaces 18"}, {40, "HTK 3"}}};
    EXPECT_EQ(ui::designPrintDocument({shortLine})->blockCount(), 1);
}

// Create Class on a saved design without a design code explains it and offers Set Component Order.
TEST_F(DesignWindowTest, CreateClassWithoutADesignCodeOffersTheComponentOrder) {
    WorkingDesign d = design(1, 15, {{22, 4}, {124, 3}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    ui::frmDesign w(raceId(), d.designID.value());
    auto* create = child<QPushButton>(w, "cmdCreate");
    ASSERT_TRUE(create->isEnabled());
    dlg.answers = {Answer::No};
    create->click();
    EXPECT_EQ(dlg.lastShown().text, kOfferSetOrder);
    EXPECT_EQ(ui::findForm("frmSetOrder"), nullptr);
    dlg.answers = {Answer::Yes};
    create->click();
    auto* order = qobject_cast<ui::frmSetOrder*>(ui::findForm("frmSetOrder"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->designID(), d.designID);
    EXPECT_EQ(count("select count(*) from ShipClass"), 0);
    order->close();
}

// Create Class on a design whose sheet its stored order wrote for other components says what
// differs and offers Set Component Order; no class is made.
TEST_F(DesignWindowTest, CreateClassOnAStaleSheetSaysWhatDiffersAndOffersTheComponentOrder) {
    WorkingDesign d = design(1, 15, {{22, 4}, {124, 3}});
    d.name = "Alpha";
    d.controlSheet = "(IIII)LL";  // as the order below writes it
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    insert("DesignCompOrder", {{"ShipDesignID", d.designID}, {"TechSystemID", 22}, {"NumberOfSystems", 4}});
    insert("DesignCompOrder", {{"ShipDesignID", d.designID}, {"TechSystemID", 124}, {"NumberOfSystems", 2}});
    ui::frmDesign w(raceId(), d.designID.value());
    auto* create = child<QPushButton>(w, "cmdCreate");
    ASSERT_TRUE(create->isEnabled());
    dlg.answers = {Answer::No};
    create->click();
    EXPECT_EQ(dlg.lastShown().text, std::string(kSheetMismatch) + "\r\nLaser: 3 in the design, 2 on the control sheet\r\n\r\n" +
                                         kOfferOrderForSheet);
    EXPECT_EQ(ui::findForm("frmSetOrder"), nullptr);
    dlg.answers = {Answer::Yes};
    create->click();
    auto* order = qobject_cast<ui::frmSetOrder*>(ui::findForm("frmSetOrder"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(count("select count(*) from ShipClass"), 0);
    order->close();
}

TEST_F(DesignWindowTest, SavedOrderReachesTheDesignWindow) {
    WorkingDesign d = design(1, 15, {{22, 4}, {124, 3}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    ui::frmDesign w(raceId(), d.designID.value());
    ASSERT_TRUE(child<QPushButton>(w, "cmdSetOrder")->isEnabled());
    child<QPushButton>(w, "cmdSetOrder")->click();
    auto* order = qobject_cast<ui::frmSetOrder*>(ui::findForm("frmSetOrder"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->designID(), d.designID);
    auto* avail = order->findChild<QListWidget*>("lstAvail");
    order->findChild<QRadioButton*>("opt5")->setChecked(true);
    avail->setCurrentRow(0);
    emit avail->itemDoubleClicked(avail->item(0));
    order->findChild<QPushButton*>("cmdSave")->click();
    test::refreshWindows();
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtControl")->toPlainText(), "Lx3(IIII)");  // added before the engine rooms
    EXPECT_FALSE(w.session().unsaved());
    order->close();
}

// Whichever type is chosen, the hull shown fits its list on a small screen: the list is sized for
// the longest hull name of any type, not for the hulls it held when the window opened.
TEST_F(DesignWindowTest, EveryHullNameShowsWholeInItsList) {
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, 'Post', 3, 7)", {raceID});
    ui::frmDesign w(raceId(), 0);
    ui::fitToScreen(&w, QRect(0, 0, 1366, 728));
    w.show();
    QApplication::processEvents();
    auto* hulls = child<QComboBox>(w, "cboHullTypes");
    ASSERT_EQ(hulls->currentText(), "Outpost");
    auto* types = child<QComboBox>(w, "cboType");
    int checked = 0;
    for (int t = 0; t < types->count(); ++t) {
        chooseCombo(w, "cboType", types->itemData(t).toInt());
        QApplication::processEvents();
        for (int i = 0; i < hulls->count(); ++i) {
            QStyleOptionComboBox opt;
            opt.initFrom(hulls);
            const QRect field = hulls->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, hulls);
            EXPECT_LE(hulls->fontMetrics().horizontalAdvance(hulls->itemText(i)), field.width()) << hulls->itemText(i).toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// Research finished elsewhere while the window shows the race's own tech: the system joins the
// list and its modification is no longer greyed; the tech system chosen stays chosen.
TEST_F(DesignWindowTest, TheRacesTechFollowsResearchFinishedElsewhere) {
    db().execute("delete from RaceTech where RaceID = ? and TechID in (124, ?)", {Variant(raceId()), Variant(techid::Cloak)});
    ui::frmDesign w(raceId(), -1);
    chooseCombo(w, "cboHullTypes", 16);
    ASSERT_TRUE(child<QCheckBox>(w, "chkDefault")->isChecked());
    auto* grid = child<QTableView>(w, "grdUnitDesign");
    const auto listed = [&](long tech) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data(ui::kIdRole).toLongLong() == tech) return true;
        return false;
    };
    selectTech(w, 22);
    ASSERT_FALSE(listed(124));
    ASSERT_FALSE(child<QCheckBox>(w, "chkCloak")->isEnabled());
    runAction("month", [&] {
        for (int32_t tech : {124, techid::Cloak})
            db().execute("insert into RaceTech (RaceID, TechID, Researching) values (?, ?, 0)", {Variant(raceId()), Variant(tech)});
    });
    dlg.clear();
    test::refreshWindows();
    EXPECT_TRUE(listed(124));
    EXPECT_TRUE(child<QCheckBox>(w, "chkCloak")->isEnabled());
    EXPECT_EQ(ui::currentId(*grid->selectionModel()), 22);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(DesignWindowTest, DesignsMadeElsewhereJoinTheList) {
    WorkingDesign d = design(1, 15, {{22, 4}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    ui::frmDesign w(raceId(), d.designID.value());
    WorkingDesign e = design(1, 15, {{22, 2}});
    e.name = "Beta";
    runAction("cmdUpdate", [&] { saveDesign(e, raceId()); });
    test::refreshWindows();
    EXPECT_EQ(test::items(child<QComboBox>(w, "cboDesigns")), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Alpha");
}

}  // namespace

#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "designs/ui/designwindows.h"

namespace {

TEST_F(DesignWindowTest, MenuOpensTheInstalledWindows) {
    resetServices();  // none installed, whatever ran before
    for (const char* entry : {"mnuDesign", "mnuHullTypes", "mnuShipMaint"})
        EXPECT_FALSE(ui::menuEntryAvailable(entry)) << entry;
    auto& s = services();
    s.windows["frmDesign"] = ui::makeDesignWindow;
    s.windows["frmSetOrder"] = ui::makeSetOrderWindow;
    s.windows["frmHulls"] = ui::makeHullsWindow;
    s.windows["frmMaint"] = ui::makeMaintWindow;
    for (const char* entry : {"mnuDesign", "mnuHullTypes", "mnuShipMaint"})
        EXPECT_TRUE(ui::menuEntryAvailable(entry)) << entry;

    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, 'Alpha', 1, 16)", {raceID});
    ASSERT_TRUE(ui::runMenuEntry("mnuDesign"));
    auto* w = qobject_cast<ui::frmDesign*>(ui::findForm("frmDesign"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->session().design().name, "Alpha");  // the menu opens on the first design
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    w->close();
    resetServices();
}

}  // namespace

namespace {

// Copy takes a free name within the name box's length, and the window shows the name stored, so
// Save of the copy takes it as it is.
TEST_F(DesignWindowTest, CopiesTakeNamesThatSaveAccepts) {
    const std::string longName(kMaxDesignName, 'L');
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, ?, 1, 16)",
                 {Variant(raceID), Variant(longName)});
    const auto original = static_cast<int32_t>(db().lastInsertId());
    db().execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values (?, 22, 9)", {Variant(original)});
    std::set<std::string> names{longName};
    for (int i = 0; i < 2; ++i) {
        ui::frmDesign w(raceId(), original);
        dlg.answers = {Answer::No};  // its classes stay with the original
        child<QPushButton>(w, "cmdCopy")->click();
        const ShipDesignId copy = w.session().design().designID;
        ASSERT_NE(copy, ShipDesignId(original));
        const std::string stored = storedDesignName(copy);
        EXPECT_LE(stored.size(), static_cast<size_t>(kMaxDesignName)) << stored;
        EXPECT_TRUE(names.insert(stored).second) << stored;
        EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText().toStdString(), stored);
        dlg.clear();
        child<QPushButton>(w, "cmdUpdate")->click();
        for (const std::string& m : dlg.messages()) EXPECT_EQ(m.find("ame"), std::string::npos) << m;  // no name refused or cut
        EXPECT_FALSE(w.session().unsaved());
        EXPECT_EQ(storedDesignName(copy), stored);
    }
}

}  // namespace
