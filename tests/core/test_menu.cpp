// The main menu: its guards (exact refusals, password prompt), the "Next Turn" questions, the
// hand-over values its entries set, and the tree it builds.
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/keptmonths.h"
#include "core/ui/guards.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/state.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

using namespace vt;

namespace {

class MenuGuardTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameID = insert("Game", {{"GameName", "Test"}});
        setCurrentGameId(GameId(gameID));
        setMasterPassword(HashPassword("referee"));
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    void addSystem() { insert("System", {{"GameID", gameID}}); }
    long gameID = 0;
};

struct Expected {
    const char* entry;
    GuardKind kind;
    const char* refusal;
    bool needsSystems;
};

// Every guarded entry of the menu, with its refusal as the user reads it.
const std::vector<Expected> kGuarded = {
    {"mnuRestoreMonth", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuTurnResults", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuSummary", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", true},
    {"mnuInteraction", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuCompare", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuChart", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuStart", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuRaceStatus", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuModifyWarpLinks", GuardKind::SpaceMaster, "You are not allowed to modify warp links", false},
    {"mnuResAvail", GuardKind::SpaceMasterAlways, "No valid Space Master password entered", false},
    {"munGovt", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuTransferFleet", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    // The repairs of the Space Master menu rewrite every race's rows.
    {"mnUDB", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuCMG", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuDepot", GuardKind::SpaceMaster, "You must have Spacemaster permission to view this information - Sorry", false},
    {"mnuCargo", GuardKind::DefaultRace, "Please select a default race before choosing this menu option", false},
    {"mnuHierarchy", GuardKind::DefaultRace, "Please select a default race before viewing order of battle", false},
    {"mnuCommand", GuardKind::DefaultRace, "Please select a default race before viewing order of battle", false},
    {"mnuClassDep", GuardKind::DefaultRace, "Please select a default race before viewing class deployments", false},
    {"mnuSDT", GuardKind::DefaultRace, "Please select a default race before viewing system distance tree", true},
    {"mnuMap", GuardKind::DefaultRace, "Please select a default race before viewing map", true},
    {"mnuMovePop", GuardKind::DefaultRace, "Please select a default race before viewing map", false},
    {"mnuBattleMap", GuardKind::DefaultRace, "Please select a default race before using the Tactical Map", false},
    {"mnuDesign", GuardKind::DefaultRace, "Please select a default race before designing units", false},
    {"mnuAutoDesign", GuardKind::DefaultRace, "Please select a default race before designing units", false},
    {"mnuPolitics", GuardKind::DefaultRace, "Please select a default race before viewing political relations", false},
    {"mnuRecHist", GuardKind::DefaultRace, "Please select a default race before making historical notes", false},
    {"mnuUpdatControl", GuardKind::DefaultRace, "Please select a default race before using this option", false},
    {"mnuMakeFleetsVisible", GuardKind::DefaultRace, "Please select a default race before using this option", false},
};

TEST_F(MenuGuardTest, EveryGuardRefusesWithItsExactText) {
    EXPECT_EQ(menuGuards().size(), kGuarded.size());
    for (const auto& e : kGuarded) {
        SCOPED_TRACE(e.entry);
        Guard g = menuGuard(e.entry);
        ASSERT_EQ(g.kind, e.kind);

        // The condition fails: no default race; no Space Master mode and a wrong password.
        dlg.clear();
        setLoggedOnRace({});
        setSpaceMasterMode(false);
        dlg.passwords = {"guess"};
        EXPECT_FALSE(passMenuGuard(e.entry));
        ASSERT_FALSE(dlg.messages().empty());
        EXPECT_EQ(dlg.lastMessage(), e.refusal);
        EXPECT_EQ(dlg.last()->title, "");
        EXPECT_FALSE(spaceMasterMode());

        // The condition holds, but the game has no systems yet.
        dlg.clear();
        setLoggedOnRace(RaceId(3));
        dlg.passwords = {"referee"};
        EXPECT_EQ(passMenuGuard(e.entry), !e.needsSystems);
        if (e.needsSystems) { EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoSystems}); }
        else EXPECT_TRUE(dlg.messages().empty());
        dlg.passwords.clear();

        // No game open (a damaged one refused at start): said so, not a wrong password; nothing asked.
        dlg.clear();
        const auto held = ctx().game;
        ctx().game.reset();
        dlg.passwords = {"referee"};
        EXPECT_FALSE(passMenuGuard(e.entry));
        ctx().game = held;
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameOpen});
        for (const auto& shown : dlg.shown) EXPECT_NE(shown.kind, "password");
        dlg.passwords.clear();
    }
}

// A window's own guard (its refusal its own) with no game open says once that no game is open,
// not its refusal beside it, and asks no password.
TEST_F(MenuGuardTest, AWindowsGuardWithNoGameOpenSaysSoOnce) {
    const auto held = ctx().game;
    ctx().game.reset();
    for (GuardKind kind : {GuardKind::SpaceMaster, GuardKind::SpaceMasterAlways, GuardKind::DefaultRace}) {
        dlg.clear();
        dlg.passwords = {"referee"};
        EXPECT_FALSE(guardAccess({kind, "The window's own refusal"}).has_value());
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameOpen});
        for (const auto& shown : dlg.shown) EXPECT_NE(shown.kind, "password");
    }
    ctx().game = held;
    dlg.passwords.clear();
}

TEST_F(MenuGuardTest, RightPasswordLetsOneActionThroughAndSpaceMasterModeAsksNothing) {
    addSystem();
    dlg.passwords = {"referee"};
    EXPECT_TRUE(passMenuGuard("mnuSummary"));
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_FALSE(logon().bSMPrompt);

    setSpaceMasterMode(true);
    dlg.clear();
    EXPECT_TRUE(passMenuGuard("mnuInteraction"));
    EXPECT_TRUE(dlg.shown.empty());
    // "Provide Sensor Data" asks even in Space Master mode.
    dlg.passwords = {"referee"};
    EXPECT_TRUE(passMenuGuard("mnuResAvail"));
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].kind, "password");

    EXPECT_TRUE(passMenuGuard("mnuFleets"));  // unguarded
}

TEST_F(MenuGuardTest, NextTurnAsksOneQuestionWhenTheImpulsesAreDoneAndTwoOtherwise) {
    struct Case {
        int turn, impulse;
        std::vector<Answer> answers;
        bool ends;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {3, 7, {Answer::Yes}, true, {kAskEndTurn}},
        {0, 2, {Answer::No}, false, {kAskEndTurn}},
        {3, 2, {Answer::No}, false, {kAskEndTurnImpulses}},
        {3, 2, {Answer::Yes, Answer::No}, false, {kAskEndTurnImpulses, kAskEndTurnReally}},
        {3, 2, {Answer::Yes, Answer::Yes}, true, {kAskEndTurnImpulses, kAskEndTurnReally}},
    };
    for (const auto& c : cases) {
        dlg.clear();
        setCurrentGameTurn(c.turn);
        setCurrentGameImpulse(c.impulse);
        db().execute("UPDATE Game SET GameTurn = ?, GameImpulse = ? WHERE GameID = ?", {c.turn, c.impulse, gameID});
        dlg.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(confirmEndTurn(), c.ends);
        std::vector<std::string> asked;
        for (const auto& s : dlg.shown) asked.push_back(s.text);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(MenuGuardTest, OldMapTakesTheRacesValuesAndKeepsTheStartSystemWithoutAHome) {
    long homeless = insert("Race", {{"GameID", gameID}, {"TechLevel", 4}, {"MapSize", 3}, {"ShowHighlight", 1}});
    long settled = insert("Race", {{"GameID", gameID}, {"SystemID", 77}, {"TechLevel", 6}});
    windowValues().nLaunchSystemID = SystemId(15);
    setLoggedOnRace(RaceId(homeless));
    EXPECT_EQ(prepareOldMap(), 0);
    EXPECT_EQ(windowValues().nLaunchSystemID, SystemId(15));
    EXPECT_EQ(windowValues().nRaceTechLevel, 4);
    EXPECT_EQ(windowValues().nMapScale, 3);
    EXPECT_EQ(windowValues().nShowHighlight, 1);
    setLoggedOnRace(RaceId(settled));
    EXPECT_EQ(prepareOldMap(), 77);
    EXPECT_EQ(windowValues().nLaunchSystemID, SystemId(77));

    const OpenArgs tree = treeArgs(kTreeClassDeployments);
    EXPECT_EQ(tree.raceID, RaceId(settled));
    EXPECT_EQ(tree.treeType, 2);
}

}  // namespace

// ---- The menu tree on the main window ----

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <fstream>

#include "core/themes.h"
#include "core/windows.h"
#include "core/ui/MDI.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"

namespace {

using namespace vt::ui;

// A caption as written, without the mnemonic's '&' ("&&" stays: it shows one '&').
QString withoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += "&&";
            ++i;
        } else if (text[i] != '&') {
            out += text[i];
        }
    }
    return out;
}

class MainMenuTest : public MenuGuardTest {
protected:
    void SetUp() override {
        MenuGuardTest::SetUp();
        mdi = std::make_unique<MDI>();
    }
    void TearDown() override {
        for (const auto& f : fakes) UnloadFormByName(f);
        resetServices();
        mdi.reset();
        MenuGuardTest::TearDown();
    }
    QAction* action(const char* name) { return mdi->findChild<QAction*>(name); }
    // A stand-in for a window of a later part: records what the hand-over held when it loaded.
    void fake(const QString& form) {
        fakes << form;
        installWindow(form, [this, form](const OpenArgs& args) {
            auto* w = new QWidget(nullptr, Qt::Window);
            w->setObjectName(form);
            w->setAttribute(Qt::WA_DeleteOnClose);
            formLoad(w, false);
            loads << form;
            captionAtLoad = currentCaption();
            designAtLoad = args.designID.value();
            treeAtLoad = args.treeType;
            treeRaceAtLoad = args.raceID.value();
            return w;
        });
    }
    std::unique_ptr<MDI> mdi;
    QStringList fakes, loads;
    std::string captionAtLoad;
    long designAtLoad = -1;
    int treeAtLoad = -1;
    long treeRaceAtLoad = -1;
};

TEST_F(MainMenuTest, TheTreeHasEveryMenuAndEntryWithCaptionAndShortcut) {
    QStringList tops;
    for (QAction* a : mdi->menuBar()->actions()) tops << a->text();
    // Every menu title has a mnemonic of its own.
    EXPECT_EQ(tops, (QStringList{"&Game", "&SpaceMaster", "&Empires", "&Combat Results", "C&alculations",
                                 "Game &Parameters", "&Miscellaneous", "&Help"}));
    auto* empires = mdi->findChild<QMenu*>("mnuRace");
    ASSERT_TRUE(empires);
    QStringList inEmpires;
    for (QAction* a : empires->actions()) inEmpires << a->text();
    EXPECT_EQ(inEmpires, (QStringList{"&Race Creation Wizard", "&View Race Details", "&Military Organization",
                                      "&Economics", "&Systems", "&Technology and Design"}));
    // So has every entry within its menu.
    for (QMenu* menu : mdi->findChildren<QMenu*>()) {
        QSet<QChar> letters;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QChar m = mnemonicOf(a->text());
            EXPECT_FALSE(m.isNull()) << a->text().toStdString();
            EXPECT_FALSE(letters.contains(m)) << menu->objectName().toStdString() << ": " << a->text().toStdString();
            letters.insert(m);
        }
    }

    const QStringList names = menuEntryNames();
    EXPECT_EQ(names.size(), 108);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 108);
    for (const QString& n : names) EXPECT_TRUE(action(n.toUtf8().constData())) << n.toStdString();

    struct Row {
        const char* name;
        const char* menu;
        const char* caption;
        const char* shortcut;
    };
    const std::vector<Row> rows = {
        {"mnuSelectDefault", "mnuFile", "Select Default Race", "Ctrl+R"},
        {"mnuImpulse", "mnuFile", "Next Move Impulse", "Ctrl+Shift+F2"},
        {"mnuEndTurn", "mnuFile", "Next Turn", "Ctrl+Shift+F1"},
        {"mnuRestoreMonth", "mnuFile", "Restore an Earlier Month", ""},
        {"mnuTurnResults", "mnuFile", "Turn Results", ""},
        {"mnuAddTheme", "mnuFile", "Add Theme", ""},
        {"mnuSMOff", "mnuSpaceMaster", "Spacemaster Off", "Ctrl+O"},
        {"mnUDB", "mnuSpaceMaster", "Update to KZR ICN", ""},
        {"mnuRaceStatus", "mnuSpaceMaster", "Race vs Race Status", ""},
        {"mnuCargo", "mnuMil", "Small Craft && Cargo", ""},
        {"mnuCommand", "mnuMil", "Command Structure", "Shift+F1"},
        {"mnuMovePop", "mnuEconMenu", "CFN (1024x768)", "Ctrl+F6"},
        {"mnuGen", "mnuSystems", "View or Generate ", "F9"},
        {"mnuMap", "mnuSystems", "Old Galactic Map", "Ctrl+F11"},
        {"mnuUpdatControl", "mnuTechnology", "Update Sys Control", ""},
        {"mnuResolver", "mnuCombat", "Advanced Weapon Resolver (Requires 1024x768)", "Shift+F3"},
        {"mnuDiceRolls", "mnuMiscCalc", "Dice Rolls", ""},
        {"munGovt", "mnuMaint", "Government Types", ""},
        {"mnuEdit", "mnuMaint", "Edit Tech Systems", "Ctrl+E"},
        {"mnuCalc", "mnuMisc", "Win95 Calculator", "Shift+F2"},
        {"mnuCopyright", "mnuHelp", "Information", ""},
        {"mnuGuide", "mnuHelp", "Referee's Guide", "F1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QAction* a = action(r.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(withoutMnemonic(a->text()).toStdString(), r.caption);
        EXPECT_EQ(a->shortcut().toString().toStdString(), r.shortcut);
        auto* menu = mdi->findChild<QMenu*>(r.menu);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->actions().contains(a));
    }
    for (const char* sw : {"mnuSensors", "mnuMusic", "mnuSound", "mnu1024"}) EXPECT_TRUE(action(sw)->isCheckable());
    // The damaged game's message sends the referee to the restore by the menu's own captions.
    auto* file = mdi->findChild<QMenu*>("mnuFile");
    ASSERT_TRUE(file);
    EXPECT_EQ((withoutMnemonic(file->title()) + ", " + withoutMnemonic(action("mnuRestoreMonth")->text())).toStdString(),
              months::kRestoreMenuPath);
}

TEST_F(MainMenuTest, EntriesOfWindowsNotYetInstalledAreGreyedUntilTheyAre) {
    for (const char* greyed : {"mnuFleets", "mnuSummary", "mnuEndTurn", "mnuImpulse", "mnuHierarchy",
                               "mnuDesign", "mnuGen", "mnuRestoreMonth", "mnuTurnResults"})
        EXPECT_FALSE(action(greyed)->isEnabled()) << greyed;
    for (const char* live : {"mnuAddTheme", "mnuCMG", "mnUDB", "mnuDepot", "mnuUpdatControl", "mnuMakeFleetsVisible",
                             "mnuReset", "mnuDiceRolls", "mnuSM", "mnuSMOff", "mnuPath", "mnuCompact", "mnuAbout",
                             "mnuCopyright", "mnuExit", "mnuCalc", "mnu1024"})
        EXPECT_TRUE(action(live)->isEnabled()) << live;

    // A greyed entry does nothing, not even its guard.
    EXPECT_FALSE(runMenuEntry("mnuFleets"));
    EXPECT_TRUE(dlg.shown.empty());

    fake("frmFleets");
    EXPECT_TRUE(action("mnuFleets")->isEnabled());
    action("mnuFleets")->trigger();
    action("mnuFleets")->trigger();
    EXPECT_EQ(loads, QStringList{"frmFleets"});  // one window, brought to the front the second time
    EXPECT_TRUE(CheckForForm("frmFleets"));
}

TEST_F(MainMenuTest, GuardedEntriesRefuseAndSlowWindowsShowTheirLoadingCaption) {
    fake("frmSummary");
    dlg.passwords = {"wrong"};
    action("mnuSummary")->trigger();
    EXPECT_EQ(dlg.lastMessage(), kNoSMPermission);
    EXPECT_TRUE(loads.isEmpty());

    addSystem();
    setSpaceMasterMode(true);
    vt::SetMDICaption();
    const std::string normal = currentCaption();
    action("mnuSummary")->trigger();
    EXPECT_EQ(loads, QStringList{"frmSummary"});
    EXPECT_EQ(captionAtLoad, "Loading System Summary...");
    EXPECT_EQ(currentCaption(), normal);

    dlg.clear();
    action("mnuUpdatControl")->trigger();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kSelectRaceForOption});

    // The repairs of every race's rows ask the referee's password before their own question.
    setSpaceMasterMode(false);
    for (const char* repair : {"mnUDB", "mnuCMG", "mnuDepot"}) {
        dlg.clear();
        dlg.passwords = {"wrong"};
        action(repair)->trigger();
        EXPECT_EQ(dlg.lastMessage(), kNoSMPermission) << repair;
        EXPECT_FALSE(dlg.sawText(kAskKzrIcn) || dlg.sawText(kAskDepotUpdate)) << repair;
    }
}

TEST_F(MainMenuTest, TreeEntriesReloadTheTreeWindowForTheirKind) {
    fake("frmFleetTree");
    setLoggedOnRace(RaceId(4));
    action("mnuHierarchy")->trigger();
    EXPECT_EQ(treeAtLoad, kTreeFleets);
    action("mnuClassDep")->trigger();
    EXPECT_EQ(loads.size(), 2);  // closed and opened afresh
    EXPECT_EQ(treeAtLoad, kTreeClassDeployments);
    EXPECT_EQ(treeRaceAtLoad, 4);

    // "Unit Design" starts without a design.
    fake("frmDesign");
    action("mnuDesign")->trigger();
    EXPECT_EQ(designAtLoad, 0);
}

TEST_F(MainMenuTest, AddThemeRunsAsOneActionFromTheWorkingFolder) {
    for (const char* f : {kSystemListFile, kClassListFile, kRankListFile}) std::ofstream(dir / f) << "Name\n";
    const auto oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const long before = db().scalar("SELECT count(*) FROM Theme").toLong();
    dlg.inputs = {std::nullopt, std::string("Frontier")};
    action("mnuAddTheme")->trigger();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Theme").toLong(), before);
    action("mnuAddTheme")->trigger();
    std::filesystem::current_path(oldCwd);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Theme WHERE ThemeName = 'Frontier'").toLong(), 1);
}

}  // namespace

// ---- What the user sees of the menu ----

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QSpinBox>
#include <QAbstractItemView>
#include <QComboBox>

#include "core/loggedon.h"
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QPainter>
#include <QImage>
#include "core/ui/programstyle.h"
#include "core/ui/shell.h"

namespace {

using namespace vt::ui;

TEST_F(MainMenuTest, GreyedEntriesLookGreyed) {
    windowFlags().nMenuColourScheme = 0;
    restoreMenuColours();
    const QPalette p = QApplication::palette("QMenu");
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        EXPECT_EQ(p.color(QPalette::Active, role), QColor(Qt::black));
        EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role));
    }
}

TEST_F(MainMenuTest, WithoutACalculatorTheEntrySaysSoPlainly) {
    const QByteArray path = qgetenv("PATH");
    for (const char* command : {"", "/no/such/calculator"}) {
        dlg.clear();
        ctx().settings.calculatorCommand = command;
        qputenv("PATH", dir.string().c_str());  // no calculator to be found either
        action("mnuCalc")->trigger();
        qputenv("PATH", path);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{kCalculatorUnavailable}) << command;
        EXPECT_EQ(dlg.shown.size(), 1u);
    }
}

TEST(ProgramStyle, PasswordBoxesShowAStarForEachCharacter) {
    applyProgramStyle();
    QLineEdit box;
    box.setEchoMode(QLineEdit::Password);
    box.setText("secret");
    EXPECT_EQ(box.displayText(), "******");
}

// A column sorted A to Z shows its arrow pointing up, one sorted Z to A pointing down: a header
// drawn sorted each way looks as the desktop style draws the arrow meant for it.
TEST(ProgramStyle, AHeadersArrowPointsTheWayItsRowsRun) {
    applyProgramStyle();
    QStyle* base = static_cast<QProxyStyle*>(QApplication::style())->baseStyle();
    const auto drawn = [](const QStyle* style, QStyleOptionHeader::SortIndicator indicator) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionHeader o;
        o.rect = image.rect();
        o.sortIndicator = indicator;
        o.palette = QApplication::palette();
        QPainter p(&image);
        style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &o, &p, nullptr);
        return image;
    };
    // Qt gives an A to Z column SortDown and a Z to A column SortUp.
    EXPECT_EQ(drawn(QApplication::style(), QStyleOptionHeader::SortDown), drawn(base, QStyleOptionHeader::SortUp));
    EXPECT_EQ(drawn(QApplication::style(), QStyleOptionHeader::SortUp), drawn(base, QStyleOptionHeader::SortDown));
    EXPECT_NE(drawn(base, QStyleOptionHeader::SortUp), drawn(base, QStyleOptionHeader::SortDown));
}

// Whichever entry is chosen, a list opens below its box, its first entry at the top.
TEST(ProgramStyle, AListDropsDownBelowItsBox) {
    applyProgramStyle();
    QWidget window;
    window.setGeometry(300, 300, 400, 200);
    auto* list = new QComboBox(&window);
    list->addItems({"Turn 7 (current)", "Turn 6 (kept)", "Turn 5 (kept)", "Turn 4 (kept)"});
    list->setGeometry(20, 80, 300, 24);
    window.show();
    for (int chosen : {0, 2}) {
        list->setCurrentIndex(chosen);
        list->showPopup();
        QApplication::processEvents();
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_GE(popup->geometry().top(), list->mapToGlobal(QPoint(0, list->height())).y() - 1) << "chosen " << chosen;
        EXPECT_EQ(list->view()->indexAt(QPoint(5, 2)).row(), 0) << "chosen " << chosen;
        list->hidePopup();
    }
}

TEST(ProgramStyle, TheWheelOverABoxNotInUseChoosesNothing) {
    applyProgramStyle();
    QWidget window;
    auto* list = new QComboBox(&window);
    list->addItems({"No controlling race", "Race 2", "Race 3"});
    list->setCurrentIndex(1);
    auto* number = new QSpinBox(&window);
    number->setValue(5);
    window.show();
    int chosen = 0;
    QObject::connect(list, &QComboBox::activated, [&] { ++chosen; });
    EXPECT_EQ(list->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(number->focusPolicy(), Qt::StrongFocus);
    for (QWidget* box : std::initializer_list<QWidget*>{list, number}) {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent up(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &up);
    }
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(number->value(), 5);
}

}  // namespace
