// The automated design window: load, weapon-type choices, New RDP, clamps and Save RDP.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMultiHash>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cmath>

#include "autodesign/designrun.h"
#include "autodesign/philedit.h"
#include "autodesign/philosophy.h"
#include "autodesign/ui/frmAutoDesign.h"
#include "autodesign/ui/install.h"
#include "core/action.h"
#include "autodesign_fixture.h"
#include "core/db/rows.h"
#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "core/ui/windowprep.h"
#include "designs/classtexts.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class AutoDesignWindow : public AutoDesignTest {
protected:
    void SetUp() override {
        AutoDesignTest::SetUp();
        knows({19, 22, 20, 21, 26, 120, 121, 110, 132});
        setLoggedOnRace(RaceId(raceID));
        dice::seed(11);
        autodesign::CreateDesignPhil(RaceId(raceID));
        auto p = phil();
        p.Shields = 0.29, p.Multiplex = 75, p.DDBoatBayID = 0, p.EngineTechID = 0;
        p.Hull3Config = 0, p.Hull3XO = 2, p.WeaponChoiceMissile2 = 17;
        rows::update(db(), p);
    }
    row::DesignPhil phil() { return rows::get<row::DesignPhil>(db(), RaceId(raceID)); }
    QComboBox* combo(QWidget& w, const QString& name) { return child<QComboBox>(w, name.toStdString().c_str()); }
    QLineEdit* box(QWidget& w, const char* name) { return child<QLineEdit>(w, name); }
};

TEST_F(AutoDesignWindow, LoadShowsTheStoredPhilosophy) {
    ui::frmAutoDesign w;
    EXPECT_EQ(box(w, "txtShields")->text(), "29");
    EXPECT_EQ(box(w, "txtMxPos")->text(), "75");
    EXPECT_EQ(combo(w, "cboBBDD")->currentText(), "None");
    EXPECT_EQ(combo(w, "cboEngine")->currentText(), "Military Drive");  // 0 stored: the drive the designs take
    EXPECT_EQ(items(combo(w, "cboShields")), (QStringList{"Deflector Screen Mk2", "Deflector Screen"}));
    EXPECT_EQ(combo(w, "cboShipConfig_2")->currentIndex(), -1);
    EXPECT_EQ(combo(w, "cboXO_2")->currentText(), "XOg");
    EXPECT_EQ(items(combo(w, "cboXO_4")), (QStringList{"None", "XO", "XOg"}));
    EXPECT_EQ(combo(w, "cboMissile_1")->currentText(), "Standard Missile");
    EXPECT_EQ(combo(w, "cboMissileType_1")->currentText(), "Missile Launcher");
    EXPECT_FALSE(child<QCheckBox>(w, "chkThemeName")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
    click(w, "cmdHelp");
    EXPECT_FALSE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
    click(w, "cmdHelp");
    EXPECT_TRUE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
}

// The engine list holds the race's drives; a philosophy naming one the race has not researched
// shows the drive its designs take instead, and says so, until Save stores what the list shows.
TEST_F(AutoDesignWindow, TheEngineListShowsTheDriveTheDesignsTake) {
    const std::string jumpNote = "The philosophy's Jump Drive is not researched:\nits designs take the Military Drive";
    struct Case {
        const char* what;
        int32_t stored;
        bool researchingJump;
        const char* shown;
        std::string note;
    };
    const Case cases[] = {
        {"a drive the race knows", 19, false, "Commercial Drive", ""},
        {"none stored", 0, false, "Military Drive", ""},
        {"a drive the race does not know", 169, false, "Military Drive", jumpNote},
        {"a drive still being researched", 169, true, "Jump Drive", jumpNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("delete from RaceTech where RaceID = ? and TechID = 169", {Variant(raceID)});
        if (c.researchingJump) knows({169}, 1);
        auto p = phil();
        p.EngineTechID = c.stored;
        rows::update(db(), p);
        ui::frmAutoDesign w;
        w.show();
        auto* note = child<QLabel>(w, "lblEngineNote");
        EXPECT_EQ(combo(w, "cboEngine")->currentText().toStdString(), c.shown);
        EXPECT_EQ(note->isVisible() ? note->text().toStdString() : "", c.note);
        QStringList drives{"Commercial Drive", "Military Drive"};
        if (c.researchingJump) drives.prepend("Jump Drive");
        EXPECT_EQ(items(combo(w, "cboEngine")), drives);
    }
    // Saved, the philosophy names what the list showed, and the note goes.
    ui::frmAutoDesign w;
    w.show();
    ASSERT_TRUE(child<QLabel>(w, "lblEngineNote")->isVisible());
    combo(w, "cboEngine")->setCurrentIndex(combo(w, "cboEngine")->findText("Military Drive"));
    click(w, "cmdSave");
    EXPECT_EQ(phil().EngineTechID, 22);
    EXPECT_FALSE(child<QLabel>(w, "lblEngineNote")->isVisible());
}

// Research begun or finished elsewhere while the window is open: its lists and engine note follow as
// a freshly opened window shows them, and a list keeps what was chosen in it.
TEST_F(AutoDesignWindow, FollowsResearchStoredElsewhere) {
    auto p = phil();
    p.EngineTechID = 169;  // the Jump Drive, which the race has not begun
    rows::update(db(), p);
    ui::frmAutoDesign w;
    w.show();
    combo(w, "cboShields")->setCurrentIndex(combo(w, "cboShields")->findText("Deflector Screen"));
    const auto shown = [&](ui::frmAutoDesign& window) {
        auto* note = child<QLabel>(window, "lblEngineNote");
        return std::vector<QString>{combo(window, "cboEngine")->currentText(), items(combo(window, "cboEngine")).join("|"),
                                    items(combo(window, "cboShields")).join("|"),
                                    note->isVisible() ? note->text() : QString()};
    };
    ASSERT_EQ(shown(w)[0], "Military Drive");
    ASSERT_FALSE(shown(w)[3].isEmpty());
    const std::pair<const char*, const char*> steps[] = {
        {"research begins", "insert into RaceTech (RaceID, TechID, Researching) values (?, 169, 1), (?, 23, 1)"},
        {"research ends", "update RaceTech set Researching = 0 where RaceID = ? and TechID in (169, 23) and ? > 0"},
    };
    for (const auto& [what, sql] : steps) {
        SCOPED_TRACE(what);
        runAction("elsewhere", [&] { db().execute(sql, {Variant(raceID), Variant(raceID)}); });
        refreshWindows();
        ui::frmAutoDesign fresh;
        fresh.show();
        EXPECT_EQ(shown(w), shown(fresh));
        EXPECT_EQ(combo(w, "cboShields")->currentText(), "Deflector Screen");
    }
    EXPECT_EQ(shown(w)[0], "Jump Drive");
    EXPECT_TRUE(shown(w)[3].isEmpty());
    EXPECT_EQ(items(combo(w, "cboShields")), (QStringList{"Phase Shield", "Deflector Screen Mk2", "Deflector Screen"}));

    // A drive the user chose stays chosen when the research moves on.
    combo(w, "cboEngine")->setCurrentIndex(combo(w, "cboEngine")->findText("Commercial Drive"));
    runAction("elsewhere", [&] { db().execute("delete from RaceTech where RaceID = ? and TechID = 23", {Variant(raceID)}); });
    refreshWindows();
    EXPECT_EQ(combo(w, "cboEngine")->currentText(), "Commercial Drive");
    EXPECT_EQ(items(combo(w, "cboShields")), (QStringList{"Deflector Screen Mk2", "Deflector Screen"}));
}

// At 1366x768 less a task bar the window shows whole without scroll bars, the engine note and the
// help panel included, and every list is wide enough for each of its entries.
TEST_F(AutoDesignWindow, FitsASmallScreenWithEveryEntryWhole) {
    auto p = phil();
    p.EngineTechID = 169;  // the note shows under the engine list
    rows::update(db(), p);
    ui::frmAutoDesign w;
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(child<QLabel>(w, "lblEngineNote")->isVisible());
    const QRect screen = w.screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 728));
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "with the help panel" : "with the hull slots");
        if (help) click(w, "cmdHelp");
        QApplication::processEvents();
        EXPECT_FALSE(w.findChild<QScrollArea*>("windowScroll"));
        // The frame to come: a title bar's room above the window as placed now.
        EXPECT_LE(w.width(), screen.width());
        EXPECT_LE(w.height() + 30, screen.height());
        EXPECT_GE(w.height(), w.minimumSizeHint().height());
        for (auto* c : w.findChildren<QComboBox*>()) {
            if (!c->isVisibleTo(&w)) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
            for (int i = 0; i < c->count(); ++i)
                EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), room + 1)
                    << c->objectName().toStdString() << " \"" << c->itemText(i).toStdString() << "\"";
        }
    }
    // Saved, the note goes; loaded again (as New RDP does) it comes back, and no row is squeezed.
    click(w, "cmdHelp");
    click(w, "cmdSave");
    QApplication::processEvents();
    p = phil();
    p.EngineTechID = 169;
    rows::update(db(), p);
    w.load();
    QApplication::processEvents();
    ASSERT_TRUE(child<QLabel>(w, "lblEngineNote")->isVisible());
    for (auto* c : w.findChildren<QComboBox*>()) {
        if (c->isVisibleTo(&w)) {
            EXPECT_GE(c->height(), c->minimumSizeHint().height()) << c->objectName().toStdString();
        }
    }
    EXPECT_LE(w.height() + 30, screen.height());
}

// The hull slots' seven Design buttons keep their caption and take the letters left to them; the
// window's other controls keep letters of their own, none shared, and Alt+A reaches Design All.
TEST_F(AutoDesignWindow, KeyboardReachesEveryCommand) {
    ui::frmAutoDesign w;
    w.show();
    QApplication::processEvents();
    const std::pair<const char*, QChar> own[] = {
        {"cmdHelp", 'P'}, {"cmdNew", 'R'}, {"cmdSave", 'S'}, {"cmdDesign_0", 'A'}, {"cmdClose", 'C'}, {"chkThemeName", 'H'}};
    for (const auto& [name, letter] : own)
        EXPECT_EQ(ui::mnemonicOf(child<QAbstractButton>(w, name)->text()), letter) << name;
    const std::pair<const char*, QChar> labels[] = {{"lblEngine", 'T'}, {"lblShields", 'L'}, {"lblArmour", 'M'}, {"lblPD", 'F'}};
    for (const auto& [name, letter] : labels) EXPECT_EQ(ui::mnemonicOf(child<QLabel>(w, name)->text()), letter) << name;
    QMultiHash<QChar, QString> shown;
    for (auto* b : w.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&w)) shown.insert(ui::mnemonicOf(b->text()), b->objectName());
    for (auto* l : w.findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(&w)) shown.insert(ui::mnemonicOf(l->text()), l->objectName());
    for (const QChar c : shown.uniqueKeys()) {
        if (!c.isNull()) {
            EXPECT_EQ(shown.count(c), 1) << QString(c).toStdString() << ": " << shown.values(c).join(", ").toStdString();
        }
    }
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(child<QPushButton>(w, ("cmdDesign_" + std::to_string(i)).c_str())->text().remove('&'), "Design");

    // Design All from the keyboard: without a philosophy each of the seven slots says why it stops
    // (the carriers that the race has no hangar bays).
    db().execute("delete from DesignPhil where RaceID = ?", {Variant(raceID)});
    dlg.clear();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QKeyEvent altA(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &w, &altA);
    // A mnemonic presses its button as a click shown for a moment: waited for, with a limit only a
    // hang reaches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.messages().size() >= 7; }, 120000));
    const std::string none = "Unable to find Racial Design Philosophy",
                      carrier = "Carrier Hull not created as this race does not have hangar bay technology";
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{none, none, none, carrier, carrier, none, none}));
}

TEST_F(AutoDesignWindow, WeaponTypeChoiceIsWrittenAtOnce) {
    ui::frmAutoDesign w;
    auto* kind = combo(w, "cboMissile_1");
    kind->setCurrentIndex(kind->findText("Torpedo"));
    emit kind->activated(kind->currentIndex());
    EXPECT_EQ(phil().WeaponChoiceMissile2, 14);
    EXPECT_EQ(ui::storedConfirmation(&w), "Stored Torpedo as the 2nd favoured missile weapon of Valdari");
    EXPECT_EQ(combo(w, "cboMissileType_1")->count(), 0);  // the race has no torpedo
    auto* beam = combo(w, "cboBeam_0");
    beam->setCurrentIndex(beam->findText("Ion Beam"));
    emit beam->activated(beam->currentIndex());
    EXPECT_EQ(phil().WeaponChoiceBeam1, 8);
    EXPECT_EQ(combo(w, "cboBeamType_0")->currentText(), "Ion Lance");
}

TEST_F(AutoDesignWindow, SaveWritesWhatTheWindowShows) {
    ui::frmAutoDesign w;
    box(w, "txtShields")->setText("12.5");
    box(w, "txtCVArmed")->setText("25");
    box(w, "txtPDPos")->setText("60");
    combo(w, "cboBBDD")->setCurrentIndex(0);
    combo(w, "cboShipConfig_1")->setCurrentIndex(2);
    combo(w, "cboXO_4")->setCurrentIndex(0);
    combo(w, "cboXO_5")->setCurrentIndex(-1);
    combo(w, "cboPD")->setCurrentIndex(-1);
    const auto pdBefore = phil().PointDefenceID;
    click(w, "cmdSave");
    auto p = phil();
    EXPECT_DOUBLE_EQ(p.Shields, 0.125);
    EXPECT_DOUBLE_EQ(p.CVArmedPercentage, 0.25);
    EXPECT_DOUBLE_EQ(p.Multiplex, 75);
    EXPECT_DOUBLE_EQ(p.PDPosition, 60);
    EXPECT_EQ(p.DDBoatBayID, 0);
    EXPECT_EQ(p.Hull2Config, 3);
    EXPECT_EQ(p.Hull3Config, 0);
    EXPECT_EQ(p.Hull5XO, 0);
    EXPECT_EQ(p.Hull6XO, -1);
    EXPECT_EQ(p.PointDefenceID, pdBefore);

    // A box that is not a number in its range saves nothing and says why.
    box(w, "txtECMPos")->setText("abc");
    box(w, "txtArmour")->setText("33");
    click(w, "cmdSave");
    EXPECT_TRUE(dlg.sawText("ECM position must be a number from 0 to 100"));
    EXPECT_NE(phil().Armour, 0.33);
}

TEST_F(AutoDesignWindow, StaysWithTheRaceItLoadedAndNewRdpRollsAgain) {
    long long other = build::race(db(), gameID).title("Bellatrix").insert();
    // The Space Master moves the default race on; a player's window would close with the log-on.
    setSpaceMasterMode(true);
    ui::frmAutoDesign w;
    setLoggedOnRace(RaceId(other));
    box(w, "txtShields")->setText("40");
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(phil().Shields, 0.4);
    EXPECT_FALSE(rows::find<row::DesignPhil>(db(), RaceId(static_cast<int32_t>(other))));
    setLoggedOnRaceTitle("Bellatrix");
    click(w, "cmdSave");
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved the design philosophy of Valdari");  // the race it shows

    setLoggedOnRace(RaceId(raceID));
    dice::seed(5);
    click(w, "cmdNew");
    const std::string summary =
        db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(raceID)}).toTextOr("");
    EXPECT_EQ(summary.rfind("RACIAL HULLS\r\n", 0), 0u);
    EXPECT_EQ(ui::storedConfirmation(&w), "Rolled a new design philosophy for Valdari");
    EXPECT_EQ(box(w, "txtShields")->text().toStdString(), autodesign::percentText(phil().Shields));
}

TEST_F(AutoDesignWindow, DesignSavesFirstAndDesignAllBuildsEverySlot) {
    setSpaceMasterMode(true);  // the referee's window: its access outlives another race logging on
    ui::frmAutoDesign w;
    const auto classes = [] { return dbVeltrane().scalar("select count(*) from ShipClass").toLongOr(0); };
    EXPECT_TRUE(child<QPushButton>(w, "cmdDesign_1")->isEnabled());
    box(w, "txtShields")->setText("12.5");
    dlg.inputs.push_back("Lancer");
    click(w, "cmdDesign_1");
    EXPECT_DOUBLE_EQ(phil().Shields, 0.125);
    EXPECT_EQ(classes(), 1);
    EXPECT_EQ(dbVeltrane().scalar("select ClassName from ShipClass").toTextOr(""), "Lancer");
    EXPECT_EQ(ui::storedConfirmation(&w), "Designed the Lancer class and its design");

    // The race has no hangar bays: both carrier slots are said and skipped, the others built.
    for (int i = 0; i < 5; ++i) dlg.inputs.push_back("Slot " + std::to_string(i));
    dlg.clear();
    click(w, "cmdDesign_0");
    EXPECT_EQ(classes(), 6);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>(
                                  2, "Carrier Hull not created as this race does not have hangar bay technology"));
    EXPECT_EQ(ui::storedConfirmation(&w), "Designed 5 classes and their designs: Slot 0, Slot 1, Slot 2, Slot 3, Slot 4");

    // Another default race since the window opened: the window still designs for its own race.
    setLoggedOnRace(RaceId(build::race(db(), gameID).title("Orrin").insert()));
    dlg.inputs.push_back("Own Race");
    click(w, "cmdDesign_6");
    EXPECT_EQ(dbVeltrane().scalar("select RaceID from ShipClass where ClassName = 'Own Race'").toLongOr(0), raceID);
    EXPECT_NE(loggedOnRace(), RaceId(raceID));
}

TEST_F(AutoDesignWindow, EscapeAsksAboutUnsavedChangesAndCloseDoesNot) {
    {
        ui::frmAutoDesign w;
        w.show();
        box(w, "txtArmour")->setText("44");
        emit box(w, "txtArmour")->textEdited("44");
        dlg.answers.push_back(Answer::Cancel);
        w.close();
        EXPECT_TRUE(w.isVisible());
        dlg.answers.push_back(Answer::Yes);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_DOUBLE_EQ(phil().Armour, 0.44);
    }
    ui::frmAutoDesign w;
    w.show();
    box(w, "txtArmour")->setText("10");
    emit box(w, "txtArmour")->textEdited("10");
    click(w, "cmdClose");
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(phil().Armour, 0.44);
    EXPECT_TRUE(dlg.sawText("Save the changes to the design philosophy?"));
}

TEST(PercentageClamp, OnlyNumbersOutsideTheRangeChange) {
    const std::pair<const char*, const char*> cases[] = {
        {"-5", "0"}, {"150", "100"}, {"50", "50"}, {"12abc", "12abc"}, {"abc", "abc"}, {" 101.5x", "100"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(autodesign::clampPercentageText(in), out) << in;
}

// The design code is measured in its own font once the windows are there; without them (vtdb,
// which loads no fonts) by the windows' fixed table, scaled from its 8 points to 15.75.
TEST(DesignCodeWidth, InTheFontOnceTheWindowsAreThereElseByTheTable) {
    const std::string sheet = "AAA BB [Q] (IIW) Mmm";
    autodesign::setDesignCodeMeasure({});
    EXPECT_EQ(autodesign::designCodeWidthTwips(sheet), std::lround(textWidthTwips(sheet) * 15.75 / 8.0));
    ui::installAutoDesignWindows();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    font.setItalic(true);
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
    EXPECT_EQ(autodesign::designCodeWidthTwips(sheet),
              std::lround(QFontMetricsF(font).horizontalAdvance(QString::fromStdString(sheet)) * 1440.0 / dpi));
    autodesign::setDesignCodeMeasure({});
}

}  // namespace
}  // namespace vt::test
