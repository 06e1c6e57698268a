// The hot-key table: which key and shift state runs what, behind which guard.
#include <gtest/gtest.h>

#include "core/keycommands.h"
#include "core/loggedon.h"
#include "core/statereset.h"
#include "support/logon.h"

using namespace vt;

namespace {

constexpr int S = kShiftMask, C = kCtrlMask, A = kAltMask;
using HK = HotKeyCommand;

struct Row {
    int key;
    int shift;
    HK command;            // None: the key does nothing
    const char* entry;     // MenuEntry rows
    const char* refusal;   // the guard's refusal, nullptr when unguarded
};

TEST(HotKeyTable, KeysMapAsTheMenuAndTheirOwnVariants) {
    const std::vector<Row> rows = {
        {vk::F(1), 0, HK::None, nullptr, nullptr},
        {vk::F(10), C, HK::None, nullptr, nullptr},
        {vk::Letter('T'), C, HK::None, nullptr, nullptr},
        {vk::Letter('B'), 0, HK::None, nullptr, nullptr},
        {vk::Letter('C'), C, HK::None, nullptr, nullptr},
        {vk::Letter('O'), C, HK::None, nullptr, nullptr},
        {vk::Letter('P'), C, HK::None, nullptr, nullptr},
        {vk::Letter('H'), S, HK::None, nullptr, nullptr},       // letters need Ctrl
        {vk::Numpad0, C, HK::None, nullptr, nullptr},           // only the main keyboard's 0
        {vk::F(2), 0, HK::MenuEntry, "mnuRaceDetails", nullptr},
        {vk::F(5), A, HK::MenuEntry, "mnuClasses", nullptr},    // Alt is ignored
        {vk::F(5), C | A, HK::MenuEntry, "mnuHistory", nullptr},
        {vk::F(1), S, HK::CommandStructureTree, nullptr, kRaceForCommandStructure},
        {vk::F(1), C, HK::MenuEntry, "mnuEconomics", nullptr},
        {vk::F(1), C | S, HK::EconomicsThenCommandStructure, nullptr, nullptr},
        {vk::F(2), C | S, HK::NextImpulse, nullptr, nullptr},
        {vk::F(3), C | S, HK::MenuEntry, "mnuShipyard", nullptr},
        {vk::F(4), S, HK::MenuEntry, "mnuQuick", nullptr},
        {vk::F(6), C, HK::FreightNetwork, nullptr, kRaceForMap},
        {vk::F(7), C | S, HK::RelationsBehindSM, nullptr, kNoSMPermission},
        {vk::F(8), 0, HK::DesignKeepingHandOver, nullptr, kRaceForDesign},
        {vk::F(8), C, HK::MenuEntry, "mnuAutoDesign", kRaceForDesign},
        {vk::F(9), S, HK::MenuEntry, "mnuPath", nullptr},
        {vk::F(9), C, HK::MenuEntry, "mnuSummary", kNoSMPermission},
        {vk::F(11), S, HK::MenuEntry, "mnuGGM", nullptr},
        {vk::F(11), C, HK::OldMapWithHabitability, nullptr, kRaceForMap},
        {vk::F(11), C | S, HK::MenuEntry, "mnuTransferFleet", kNoSMPermission},
        {vk::Letter('H'), C | S, HK::MenuEntry, "mnuHierarchy", kRaceForOrderOfBattle},
        {vk::Letter('E'), C, HK::EditTechOld, nullptr, nullptr},
        {vk::Letter('B'), C, HK::MenuEntry, "mnuBattleWindow", nullptr},
        {vk::Letter('L'), C, HK::MenuEntry, "mnuModifyWarpLinks", kNoWarpLinkChange},
        {vk::Digit0, C, HK::MenuEntry, "mnuSMOff", nullptr},
        {vk::Letter('S'), C | A, HK::MenuEntry, "mnuSM", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("key " + std::to_string(r.key) + " shift " + std::to_string(r.shift));
        KeyDecision d = decideKey(r.key, r.shift);
        if (r.command == HK::None) {
            EXPECT_FALSE(d);
            continue;
        }
        ASSERT_TRUE(d);
        EXPECT_EQ(d.row->command, r.command);
        if (r.entry) {
            EXPECT_STREQ(d.row->menuEntry, r.entry);
        }
        if (r.refusal) {
            EXPECT_STREQ(d.guard.refusal, r.refusal);
        } else {
            EXPECT_EQ(d.guard.kind, GuardKind::None);
        }
    }
    // The old map checks for systems after its race guard, as the menu's old map does.
    EXPECT_TRUE(decideKey(vk::F(11), C).guard.needsSystems);
}

TEST(HotKeyTable, EveryMenuRowNamesAnEntryAndNoKeyIsListedTwice) {
    for (const auto& row : hotKeys()) {
        if (row.command == HK::MenuEntry) {
            EXPECT_NE(row.menuEntry, nullptr);
        }
        EXPECT_EQ(decideKey(row.key, row.mods == KeyMods::Shift       ? S
                                     : row.mods == KeyMods::Alone     ? 0
                                     : row.mods == KeyMods::CtrlShift ? C | S
                                                                      : C).row,
                  &row);
    }
}

}  // namespace

// ---- The dispatcher in a window ----

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/windows.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"

namespace {

using namespace vt::ui;

class HotKeyWindowTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        window = new QWidget(nullptr, Qt::Window);
        edit = new QLineEdit(window);
        window->show();
        edit->setFocus();
    }
    void TearDown() override {
        for (const auto& f : fakes) UnloadFormByName(f);
        resetServices();
        delete window;
        resetStateForStartUp();
        DbTest::TearDown();
    }
    void fake(const QString& form) {
        fakes << form;
        installWindow(form, [this, form](const OpenArgs& args) {
            auto* w = new QWidget(nullptr, Qt::Window);
            w->setObjectName(form);
            w->setAttribute(Qt::WA_DeleteOnClose);
            formLoad(w, false);
            loads << form;
            treeAtLoad = args.treeType;
            designAtLoad = args.designID.value();
            captionAtLoad = currentCaption();
            return w;
        });
    }
    QWidget* window = nullptr;
    QLineEdit* edit = nullptr;
    QStringList fakes, loads;
    long designAtLoad = -1;
    int treeAtLoad = -1;
    std::string captionAtLoad;
};

TEST_F(HotKeyWindowTest, KeysReachTheDispatcherBeforeTheFocusedControlWithTheWindowsHandOver) {
    fake("frmDesign");
    long designShown = 7;
    installHotKeys(window, {[&] {
                                OpenArgs h;
                                h.designID = ShipDesignId(designShown);
                                return h;
                            },
                            {}, false});

    QTest::keyClick(edit, Qt::Key_F8);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRaceForDesign});
    EXPECT_TRUE(loads.isEmpty());

    setLoggedOnRace(RaceId(2));
    QTest::keyClick(edit, Qt::Key_F8);
    EXPECT_EQ(loads, QStringList{"frmDesign"});
    EXPECT_EQ(designAtLoad, 7);  // the design the calling window showed
    EXPECT_EQ(captionAtLoad, "Loading Unit Design...");

    // Keys without a command still reach the control.
    QTest::keyClicks(edit, "ok");
    EXPECT_EQ(edit->text(), "ok");
}

TEST_F(HotKeyWindowTest, SpaceMasterModeIsLeftWithCtrlZeroNotCtrlO) {
    installHotKeys(window);
    setSpaceMasterMode(true);
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(spaceMasterMode());
    QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
    EXPECT_FALSE(spaceMasterMode());
}

TEST_F(HotKeyWindowTest, FreightNetworkRefusalLeavesTheCaptionAndAltIsIgnored) {
    fake("frmSelectSystem");
    fake("frmClass");
    installHotKeys(window);
    vt::SetMDICaption();
    const std::string caption = currentCaption();
    QTest::keyClick(edit, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRaceForMap});
    EXPECT_EQ(currentCaption(), caption);
    EXPECT_TRUE(loads.isEmpty());

    setLoggedOnRace(RaceId(2));
    QTest::keyClick(edit, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(captionAtLoad, kLoadingCFN);
    QTest::keyClick(edit, Qt::Key_F5, Qt::AltModifier);  // as F5: "Ship Classes"
    EXPECT_EQ(loads, (QStringList{"frmSelectSystem", "frmClass"}));
}

TEST_F(HotKeyWindowTest, CtrlShiftF1OpensEconomicsAndThenTheCommandTree) {
    fake("frmEconomics");
    fake("frmFleetTree");
    installHotKeys(window);
    QTest::keyClick(edit, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(loads, QStringList{"frmEconomics"});
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRaceForCommandStructure});

    setLoggedOnRace(RaceId(3));
    QTest::keyClick(edit, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(loads, (QStringList{"frmEconomics", "frmFleetTree"}));  // economics was already open
    EXPECT_EQ(treeAtLoad, kTreeCommand);
}

TEST_F(HotKeyWindowTest, AKeyWhoseWindowIsMissingIsLeftToTheControl) {
    installHotKeys(window);
    edit->setText("abc");
    edit->deselect();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "abc");  // the text box's own Select All
    EXPECT_TRUE(dlg.shown.empty());

    // Installed, the window's hot key still leaves a text box its Select All.
    fake("frmAvailColony");
    edit->deselect();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(edit->selectedText(), "abc");
}

// Every window has the hot keys: one that did not register hands nothing over. The main window's
// menu shortcuts serve it, and a modal window keeps the keyboard to itself.
TEST_F(HotKeyWindowTest, EveryWindowHasTheHotKeys) {
    fake("frmClass");
    installKeyDispatcher();
    QWidget other(nullptr, Qt::Window);
    auto* box = new QLineEdit(&other);
    other.show();
    QTest::keyClick(box, Qt::Key_F5);
    EXPECT_EQ(loads, QStringList{"frmClass"});
    UnloadFormByName("frmClass");
    QDialog modal;
    auto* inModal = new QLineEdit(&modal);
    modal.setModal(true);
    modal.show();
    QTest::keyClick(inModal, Qt::Key_F5);
    EXPECT_EQ(loads, QStringList{"frmClass"});
}

// Escape closes any window (its close handling asks about unsaved edits); Enter presses the
// window's default button unless the focus is on a control that uses Enter itself.
TEST_F(HotKeyWindowTest, EscapeClosesAndEnterPressesTheDefaultButton) {
    installKeyDispatcher();
    int pressed = 0;
    auto* ok = new QPushButton("OK", window);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    auto* notes = new QPlainTextEdit(window);
    ok->show();
    notes->show();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(notes->toPlainText(), "\n");
    bool asked = false;
    class Guarded : public QWidget {
    public:
        explicit Guarded(bool& asked) : QWidget(nullptr, Qt::Window), asked_(asked) {}
        void closeEvent(QCloseEvent* e) override {
            asked_ = true;
            e->ignore();  // "keep the unsaved edits"
        }
        bool& asked_;
    } guarded(asked);
    auto* box = new QLineEdit(&guarded);
    guarded.show();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(guarded.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HotKeyWindowTest, OwnKeysComeFirstAndKeypadDigitsPassOnAsZero) {
    int moved = 0;
    std::vector<int> passedOn;
    installHotKeys(window, {{},
                            [&](int& key, int&) {
                                if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) {
                                    if (key == vk::Numpad0 + 8) ++moved;
                                    key = 0;
                                }
                                passedOn.push_back(key);
                                return false;
                            },
                            false});
    setSpaceMasterMode(true);
    QTest::keyClick(edit, Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(moved, 1);
    EXPECT_TRUE(spaceMasterMode());
    QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);  // the main keyboard's 0 still works
    EXPECT_FALSE(spaceMasterMode());
}

}  // namespace

namespace {

// With Shift held the digit keys report their symbols; they still count as the digit keys.
TEST(HotKeyCodes, ShiftedDigitSymbolsAreTheirDigitKeys) {
    QKeyEvent ctrlShift0(QEvent::KeyPress, Qt::Key_ParenRight, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vt::ui::virtualKeyCode(&ctrlShift0), 48);
    QKeyEvent shift9(QEvent::KeyPress, Qt::Key_ParenLeft, Qt::ShiftModifier);
    EXPECT_EQ(vt::ui::virtualKeyCode(&shift9), 57);
    QKeyEvent keypadStar(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(vt::ui::virtualKeyCode(&keypadStar), 106);
    QKeyEvent paren(QEvent::KeyPress, Qt::Key_ParenRight, Qt::NoModifier);
    EXPECT_EQ(vt::ui::virtualKeyCode(&paren), 0);
}

}  // namespace
