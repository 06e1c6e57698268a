#include "core/currentgame.h"
#include "core/loggedon.h"
#include "core/ui/mainmenu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <filesystem>
#include <optional>

#include "core/action.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/maintenance.h"
#include "core/ui/maintenancemenu.h"
#include "core/ui/guards.h"
#include "core/state.h"
#include "core/themes.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/keycommands.h"
#include "core/ui/frmDiceRoll.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

namespace {

// The main window whose entries are greyed and enabled.
QPointer<QMainWindow>& menuWindow() {
    static QPointer<QMainWindow> mdi;
    return mdi;
}

// The dice-roll window belongs to the shell and is always there.
QWidget* makeDiceRoll(const OpenArgs&) {
    auto* w = new frmDiceRoll();
    w->setAttribute(Qt::WA_DeleteOnClose);
    formLoad(w);
    return w;
}

// Every window the table makes is deleted when it closes: a hidden instance would stay behind at
// each opening, still listening to change notices.
WindowMaker installedWindow(const QString& formName) {
    if (formName == win::frmDiceRoll) return makeDiceRoll;
    const auto& windows = services().windows;
    auto it = windows.find(formName.toStdString());
    if (it == windows.end() || !it->second) return WindowMaker();
    return [make = it->second](const OpenArgs& args) {
        QWidget* w = make(args);
        if (w) w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    };
}

// The hourglass while a long command runs.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

struct MenuSpec {
    const char* name;
    const char* caption;
    const char* parent;  // nullptr: a top menu of the bar
};

// Top menus and the sub-menus of "Empires", in order.
const std::vector<MenuSpec>& menus() {
    static const std::vector<MenuSpec> m = {
        {"mnuFile", "Game", nullptr},
        {"mnuSpaceMaster", "SpaceMaster", nullptr},
        {"mnuRace", "Empires", nullptr},
        {"mnuMil", "Military Organization", "mnuRace"},
        {"mnuEconMenu", "Economics", "mnuRace"},
        {"mnuSystems", "Systems", "mnuRace"},
        {"mnuTechnology", "Technology and Design", "mnuRace"},
        {"mnuCombat", "Combat Results", nullptr},
        {"mnuMiscCalc", "Calculations", nullptr},
        {"mnuMaint", "Game Parameters", nullptr},
        {"mnuMisc", "Miscellaneous", nullptr},
        {"mnuHelp", "Help", nullptr},
    };
    return m;
}

struct Entry {
    const char* menu = nullptr;
    const char* caption = nullptr;
    const char* name = nullptr;
    const char* shortcut = nullptr;
    const char* form = nullptr;     // the window it opens, unless it has its own command
    const char* opens = nullptr;    // the window its own command opens, where it is one window
    bool modal = false;
    const char* loading = nullptr;  // loading caption while the window opens
    std::function<void(const OpenArgs&)> command;  // its own command, run as it stands (it makes its own actions)
    std::function<bool()> available;
    bool checkable = false;
};

// A window entry: guard, loading caption, the window.
Entry window(const char* menu, const char* caption, const char* name, const char* shortcut, const char* form,
             const char* loading = nullptr, bool modal = false) {
    Entry e;
    e.menu = menu;
    e.caption = caption;
    e.name = name;
    e.shortcut = shortcut;
    e.form = form;
    e.loading = loading;
    e.modal = modal;
    return e;
}

// An entry with a command of its own, run inside one action named after the entry. The command
// gets what the calling window hands over (nothing from the menu).
Entry action(const char* menu, const char* caption, const char* name, const char* shortcut,
             std::function<void(const OpenArgs&)> body, std::function<bool()> available = {}) {
    Entry e = window(menu, caption, name, shortcut, nullptr);
    const std::string procedure = std::string(name) + "_Click";
    e.command = [procedure, body](const OpenArgs& args) { runAction(procedure, [&] { body(args); }); };
    e.available = std::move(available);
    return e;
}
Entry action(const char* menu, const char* caption, const char* name, const char* shortcut,
             std::function<void()> body, std::function<bool()> available = {}) {
    return action(menu, caption, name, shortcut, [body](const OpenArgs&) { body(); }, std::move(available));
}

// An entry whose command belongs to the shell and makes its own actions (or must run outside one).
Entry shell(const char* menu, const char* caption, const char* name, const char* shortcut,
            std::function<void()> command, std::function<bool()> available = {}) {
    Entry e = window(menu, caption, name, shortcut, nullptr);
    e.command = [command](const OpenArgs&) { command(); };
    e.available = std::move(available);
    return e;
}

// A command entry that opens `form`, named so that the window's caption can be held to the entry's.
Entry opening(const char* form, Entry e) {
    e.opens = form;
    return e;
}

auto windowReady(const char* form) {
    return [form] { return windowInstalled(form); };
}
template <class Member>
auto serviceReady(Member member) {
    return [member] { return static_cast<bool>(services().*member); };
}

void smallCraftAndCargo() {
    if (!passMenuGuard("mnuCargo")) return;
    OpenArgs a;
    a.raceID = loggedOnRace();
    a.techLevel = windowValues().nRaceTechLevel;
    openWindow(win::frmSC, a);
}

void ammoTransfer() {
    OpenArgs a;
    a.raceID = loggedOnRace();
    openWindow(win::frmAmmoTransfer, a);
}

void charts() {
    const std::optional<RaceAccess> access = guardAccess(menuGuard("mnuChart"));
    if (!access) return;
    windowValues().bChartShown = false;
    setLoadingCaption("Loading Chart View...");
    QWidget* w = findForm(win::frmCharts);
    OpenArgs a;
    a.access = *access;
    if (!w) w = installedWindow(win::frmCharts)(a);
    vt::SetMDICaption();
    if (!w) return;
    if (windowValues().bChartShown) unloadForm(w);
    else showSingle(win::frmCharts, [w] { return w; });
}

void empireEvents() {
    QWidget* w = openWindow(win::frmRaceHistory);
    if (!w || loggedOnRace().value() <= 0) return;
    // The end of the history in view.
    if (auto* t = w->findChild<QTextEdit*>("txtRH")) {
        QTextCursor c = t->textCursor();
        c.setPosition(std::max(0, static_cast<int>(t->toPlainText().size()) - 1));
        t->setTextCursor(c);
    } else if (auto* p = w->findChild<QPlainTextEdit*>("txtRH")) {
        QTextCursor c = p->textCursor();
        c.setPosition(std::max(0, static_cast<int>(p->toPlainText().size()) - 1));
        p->setTextCursor(c);
    }
}

void nextImpulse() {
    WaitCursor wait;
    runAction("mnuImpulse_Click", [] {
        if (services().nextImpulse) services().nextImpulse();
    });
}

void nextTurn() {
    // The month asked for is the one shown now: the questions refuse when the file holds another,
    // and while they are open the month watch may move this copy's turn on.
    const int asked = currentGameTurn();
    bool proceed = false;
    if (!runAction("mnuEndTurn_Click", [&] { proceed = confirmEndTurn(); }) || !proceed) {
        SetMDICaption();  // the game may have been read anew
        return;
    }
    WaitCursor wait;
    setLoadingCaption("Awaiting password");
    // The month is its own action (the Space Master check comes before it).
    if (services().endTurn) services().endTurn(asked);
    SetMDICaption();
    if (windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        runAction("mnuEndTurn_Click", [] { services().displayRaceEconomics(); });
}

// The installation's calculator, or the first one found on this machine; without one a plain
// message, since a machine without a calculator is no fault of the program.
void startCalculator() {
    QStringList configured = QProcess::splitCommand(QString::fromStdString(ctx().settings.calculatorCommand));
    if (!configured.isEmpty()) {
        QString program = configured.takeFirst();
        if (QProcess::startDetached(program, configured)) return;
    } else {
        for (const char* program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc",
                                    "calc.exe"}) {
            const QString path = QStandardPaths::findExecutable(program);
            if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
        }
    }
    dialogs().message(kCalculatorUnavailable);
}

void addThemeFromMenu() {
    auto name = askThemeName();
    if (!name) return;
    WaitCursor wait;
    addTheme(*name, std::filesystem::current_path());
}

// The main menu, one part a function, menu by menu in the bar's order.
void addFileAndRefereeEntries(const std::function<void(Entry)>& add) {
    const char* const G = "mnuFile";
    add(opening(win::frmSelectRace,
                shell(G, "Select Default Race", "mnuSelectDefault", "Ctrl+R", selectDefaultRace, racePickerAvailable)));
    add(opening(win::frmGame, shell(G, "Game Info", "mnuGame", "Ctrl+I", showGameWindow, gameWindowAvailable)));
    add(shell(G, "Next Move Impulse", "mnuImpulse", "Ctrl+Shift+F2", nextImpulse, serviceReady(&Services::nextImpulse)));
    add(shell(G, "Next Turn", "mnuEndTurn", "Ctrl+Shift+F1", nextTurn, serviceReady(&Services::endTurn)));
    add(window(G, "Restore an Earlier Month", "mnuRestoreMonth", nullptr, win::frmRestoreMonth));
    add(window(G, "Turn Results", "mnuTurnResults", nullptr, win::frmTurnResults));
    add(shell(G, "Select Database", "mnuPath", nullptr, selectDatabase));
    add(action(G, "Add Theme", "mnuAddTheme", nullptr, std::function<void()>(addThemeFromMenu)));
    add(shell(G, "Exit", "mnuExit", nullptr, exitProgram));

    const char* const SM = "mnuSpaceMaster";
    add(shell(SM, "Spacemaster On", "mnuSM", "Ctrl+S", spacemasterOn));
    add(shell(SM, "Spacemaster Off", "mnuSMOff", "Ctrl+O", spacemasterOff));
    add(window(SM, "System Summary", "mnuSummary", "Ctrl+F9", win::frmSummary, "Loading System Summary..."));
    add(window(SM, "Fleet Interactions", "mnuInteraction", "Ctrl+Q", win::frmCompareFleets));
    add(window(SM, "Comparison", "mnuCompare", nullptr, win::frmCompare, "Loading Race Comparison..."));
    add(action(SM, "Charts", "mnuChart", nullptr, std::function<void()>(charts), windowReady(win::frmCharts)));
    add(window(SM, "Modify Warp Links", "mnuModifyWarpLinks", "Ctrl+L", win::frmModifyWP));
    add(window(SM, "Game History Report", "mnuStart", "Ctrl+G", win::frmGameHistory, "Loading Game History..."));
    add(window(SM, "Provide Sensor Data", "mnuResAvail", "Ctrl+P", win::frmAvailRes));
    add(window(SM, "Amalgamation", "mnuAmalgamation", nullptr, win::frmAmalgamation));
    add(window(SM, "Race vs Race Status", "mnuRaceStatus", nullptr, win::frmRacialRelations));
    // The repairs rewrite every race's rows: the referee's password first (their guards).
    add(action(SM, "Update to KZR ICN", "mnUDB", nullptr, [] {
        if (passMenuGuard("mnUDB")) updateToKzrIcnCommand();
    }));
    add(shell(SM, "Create Initial Map Groups", "mnuCMG", nullptr, [] {
        bool pass = false;
        if (!runAction("mnuCMG_Click", [&] { pass = passMenuGuard("mnuCMG"); }) || !pass) return;
        MapGroupRepair r;
        if (runAction("mnuCMG_Click", [&] { r = createInitialMapGroups(); })) dialogs().message(r.text());
    }));
    add(action(SM, "Update Depot Numbers", "mnuDepot", nullptr, [] {
        if (passMenuGuard("mnuDepot")) updateDepotNumbersCommand(currentGameId(), currentGameTurn());
    }));
}

void addRaceAndMilitaryEntries(const std::function<void(Entry)>& add) {
    const char* const R = "mnuRace";
    add(window(R, "Race Creation Wizard", "mnuCreateRace", nullptr, win::frmRaceCreation));
    add(window(R, "View Race Details", "mnuRaceDetails", "F2", win::frmRace));

    const char* const MIL = "mnuMil";
    add(window(MIL, "Commanders", "mnuCommanders", "F3", win::frmOfficers));
    add(window(MIL, "Fleets", "mnuFleets", "F4", win::frmFleets));
    add(window(MIL, "Ships", "mnuShips", "F6", win::frmShip));
    add(window(MIL, "System Items", "mnuItems", "Ctrl+F", win::frmSystemExp));
    add(opening(win::frmSC, action(MIL, "Small Craft && Cargo", "mnuCargo", nullptr, std::function<void()>(smallCraftAndCargo),
               windowReady(win::frmSC))));
    add(opening(win::frmAmmoTransfer, action(MIL, "Ammo Transfer", "mnuAmmo", nullptr, std::function<void()>(ammoTransfer),
               windowReady(win::frmAmmoTransfer))));
    add(action(MIL, "Order of Battle", "mnuHierarchy", "Ctrl+H",
               [] { openTreeWindow(kTreeFleets, kRaceForOrderOfBattle); }, windowReady(win::frmFleetTree)));
    add(action(MIL, "Class Deployments", "mnuClassDep", "Ctrl+Y",
               [] { openTreeWindow(kTreeClassDeployments, kRaceForClassDeployments); },
               windowReady(win::frmFleetTree)));
    add(window(MIL, "Admin Commands", "mnuAdmin", "Ctrl+F4", win::frmAdminCommand));
    add(action(MIL, "Command Structure", "mnuCommand", "Shift+F1",
               [] { openTreeWindow(kTreeCommand, kRaceForOrderOfBattle); }, windowReady(win::frmFleetTree)));
    add(window(MIL, "Racial Fleet Analysis", "mnuStats", "Shift+F6", win::frmRaceStats));
    add(window(MIL, "Racial Item Analysis", "mnuRIA", "Shift+F8", win::frmSIReport));
    add(window(MIL, "Transfer Fleet", "mnuTransferFleet", "Shift+F11", win::frmGiveFleet));
    add(window(MIL, "Fast OB Creation", "mnuFastOB", "Shift+F9", win::frmCreateOB));
    add(window(MIL, "Damaged Ships", "mnuDamShips", "Shift+F12", win::frmDamagedShips));
}

void addEconomyAndSystemEntries(const std::function<void(Entry)>& add) {
    const char* const EC = "mnuEconMenu";
    add(window(EC, "Economics - Turn Based", "mnuEconomics", "Ctrl+F1", win::frmEconomics));
    add(window(EC, "Economics - Dynamic", "mnuPopulations", "Ctrl+F2", win::frmPopulation,
               "Loading Dynamic Economics..."));
    add(window(EC, "Shipyard Complexes", "mnuShipyard", "Ctrl+F3", win::frmShipyard, "Loading Shipyard Complexes..."));
    add(window(EC, "Shipbuilding Analysis", "mnuShipAnal", nullptr, win::frmBuilding));
    add(window(EC, "CFN (1024x768)", "mnuMovePop", "Ctrl+F6", win::frmSelectSystem));
    add(window(EC, "Racial System Analysis", "mnuRSA", "Ctrl+W", win::frmSystemData));
    add(window(EC, "Racial Sector Analysis", "mnuSectorAnalysis", nullptr, win::frmSectorIncome,
               "Loading Racial Sector Analysis..."));
    add(window(EC, "Fund Transfers", "mnuFundTransfer", nullptr, win::frmFundTransfer));
    add(window(EC, "Machine Race Growth", "mnuMachineGrowth", nullptr, win::frmMachine));
    add(window(EC, "R'Uzor Economics", "mnuJRill", "Ctrl+J", win::frmJRill));

    const char* const SY = "mnuSystems";
    add(opening(win::frmSystem1024, action(SY, "View or Generate ", "mnuGen", "F9",
               [](const OpenArgs& a) { services().launchSystemWindow(a); },
               serviceReady(&Services::launchSystemWindow))));
    add(action(SY, "New Galactic Map", "mnuGGM", "F11", [](const OpenArgs& a) { services().openGalacticMap(a); },
               serviceReady(&Services::openGalacticMap)));
    add(window(SY, "Sectors", "mnuSectorAssign", nullptr, win::frmSector));
    add(window(SY, "Available Colony Sites", "mnuACS", "Ctrl+A", win::frmAvailColony));
    add(action(SY, "System Distance Tree", "mnuSDT", nullptr,
               [] { openTreeWindow(kTreeSystemDistances, kRaceForDistanceTree); }, windowReady(win::frmFleetTree)));
    add(window(SY, "Transfer System Knowledge", "mnuTransferSys", nullptr, win::frmTransferSys));
    add(action(SY, "Old Galactic Map", "mnuMap", "Ctrl+F11", [] { openOldMap("Loading Galactic Map...", false); },
               windowReady(win::frmMap)));
    add(window(SY, "Tactical Map", "mnuBattleMap", "Shift+F4", win::frmBattleMap));
}

void addTechnologyCombatAndCalculatorEntries(const std::function<void(Entry)>& add) {
    const char* const T = "mnuTechnology";
    add(window(T, "Research", "mnuNewResearch", "F7", win::frmNewResearch));
    add(window(T, "View Tech Systems", "mnuTechSys", "Ctrl+F12", win::frmTechSystems));
    add(opening(win::frmDesign, action(T, "Unit Design", "mnuDesign", "F8", [] { openDesignWindow(ShipDesignId()); }, windowReady(win::frmDesign))));
    add(window(T, "Automated Design", "mnuAutoDesign", "Ctrl+F8", win::frmAutoDesign));
    add(window(T, "Ship Classes", "mnuClasses", "F5", win::frmClass));
    add(window(T, "Racial Design", "mnuRD", nullptr, win::frmRacialDesign));
    add(window(T, "Design Philosophy", "mnuPhil", "Ctrl+D", win::frmDesignPhil));
    add(window(T, "Fleet Moves", "mnuMoves", "F12", win::frmFleetMove));
    add(window(T, "Political Offers", "mnuPolitics", "Ctrl+F7", win::frmRelations));
    add(opening(win::frmRaceHistory, action(T, "Empire Events", "mnuHistory", "Ctrl+F5", std::function<void()>(empireEvents),
               windowReady(win::frmRaceHistory))));
    add(window(T, "Messages", "mnuMessages", "Ctrl+M", win::frmMessages));
    add(window(T, "Ground Forces", "mnuGround", "Ctrl+N", win::frmPCF));
    add(window(T, "Record History", "mnuRecHist", "Shift+F5", win::frmRecordHistory));
    add(action(T, "Update Sys Control", "mnuUpdatControl", nullptr,
               [] { updateSysControlCommand(currentAccess(), loggedOnRace()); }));
    add(action(T, "Make Fleets Visible To Allies", "mnuMakeFleetsVisible", nullptr,
               [] { makeFleetsVisibleCommand(currentAccess(), loggedOnRace()); }));

    const char* const CB = "mnuCombat";
    add(window(CB, "Battle Window", "mnuBattleWindow", "Ctrl+B", win::frmBattle));
    add(window(CB, "Advanced Weapon Resolver (Requires 1024x768)", "mnuResolver", "Shift+F3", win::frmWeapons));
    add(window(CB, "Resolve Fighter Engagement", "mnuFighters", nullptr, win::frmFighters));
    add(window(CB, "Mine Attack Resolution", "mnuMines", "Ctrl+U", win::frmMines));
    add(window(CB, "Ramming Calculation", "mnuRam", "Shift+F7", win::frmRam));
    add(window(CB, "SBMHAWK Wave Calculation", "mnuSBMHAWK", nullptr, win::frmCarrierPods));
    add(window(CB, "Strikewave with Point Defence", "mnuSW", nullptr, win::frmStrikewave));
    add(window(CB, "Quick Dice Resolution One", "mnuQuick", nullptr, win::frmQuickFire));
    add(window(CB, "Quick Dice Resolution Two", "mnuQuick2", nullptr, win::frmQuickFire2));
    add(window(CB, "Weapon Stats", "mnuWpnStats", nullptr, win::frmWeaponStats));

    const char* const CA = "mnuMiscCalc";
    add(window(CA, "Distance Calculation", "mnuDist", "Ctrl+K", win::frmTime));
    add(window(CA, "Colonization Calculation", "mnuCC", "Ctrl+C", win::frmColonizationCost));
    add(window(CA, "Garrison Calculation", "mnuGarrison", nullptr, win::frmGarrison));
    add(window(CA, "Loadout Calculation", "mnuLoadout", nullptr, win::frmLoadout));
    add(window(CA, "Strike Time Calculation", "mnuStrike", nullptr, win::frmFighterCalc));
    add(window(CA, "Speed vs Distance Calculation", "mnuSVD", nullptr, win::frmSpeed));
    add(window(CA, "Dice Rolls", "mnuDiceRolls", nullptr, win::frmDiceRoll));
}

void addMaintenanceMiscAndHelpEntries(const std::function<void(Entry)>& add) {
    const char* const GP = "mnuMaint";
    auto switchEntry = [&](const char* caption, const char* name, SwitchKind k) {
        Entry s = shell(GP, caption, name, nullptr, [k] { flipSwitchCommand(k); });
        s.checkable = true;
        add(s);
    };
    switchEntry("Sensors Check All Systems", "mnuSensors", SwitchKind::AllSensors);
    switchEntry("Music On", "mnuMusic", SwitchKind::MusicOn);
    switchEntry("Voice and Effects On", "mnuSound", SwitchKind::SoundOn);
    switchEntry("Use 1024 for System View", "mnu1024", SwitchKind::Use1024);
    // In the main window Ctrl+E is this entry's (the fuller editor); from the other windows the
    // hot key opens the shorter one.
    add(window(GP, "Edit Tech Systems", "mnuEdit", "Ctrl+E", win::frmNewEditTech));
    add(window(GP, "Tech Modifiers", "mnuParameters", nullptr, win::frmTechModify));
    add(window(GP, "Government Types", "munGovt", nullptr, win::frmGovTypes, nullptr, true));
    add(window(GP, "Chance of Population", "mnuPopChance", nullptr, win::frmPopChance, nullptr, true));
    add(window(GP, "Maintenance Costs", "mnuShipMaint", nullptr, win::frmMaint));
    add(window(GP, "Warp Point Chance Modifiers", "mnuWPMod", nullptr, win::frmWPChance, nullptr, true));
    add(window(GP, "Hull Types", "mnuHullTypes", nullptr, win::frmHulls));

    const char* const MI = "mnuMisc";
    add(action(MI, "Win95 Calculator", "mnuCalc", "Shift+F2", std::function<void()>(startCalculator)));
    add(window(MI, "Firing Charts", "mnuFiringCharts", nullptr, win::frmWeaponStats));
    add(shell(MI, "Compact Database", "mnuCompact", nullptr, compactDatabase));
    add(action(MI, "Reset Window Positions", "mnuReset", nullptr,
               [] { resetWindowPositionsCommand(currentGameId()); }));

    const char* const H = "mnuHelp";
    add(window(H, "Referee's Guide", "mnuGuide", "F1", win::frmGuide));
    add(shell(H, "About", "mnuAbout", nullptr, showAbout));
    add(opening(win::frmCopyright, shell(H, "Information", "mnuCopyright", nullptr, showInformation)));
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> e;
        const auto add = [&e](Entry x) { e.push_back(std::move(x)); };
        for (const auto part : {addFileAndRefereeEntries, addRaceAndMilitaryEntries, addEconomyAndSystemEntries,
                                addTechnologyCombatAndCalculatorEntries, addMaintenanceMiscAndHelpEntries})
            part(add);
        return e;
    }();
    return all;
}

const Entry* findEntry(const QString& name) {
    for (const auto& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

bool available(const Entry& e) {
    if (e.available) return e.available();
    if (e.form) return windowInstalled(e.form);
    return true;
}

void run(const Entry& e, const OpenArgs& args) {
    if (e.command) {
        e.command(args);
        return;
    }
    runAction(std::string(e.name) + "_Click",
              [&] { openGuarded(e.form, menuGuard(e.name), e.loading, e.modal, args); });
}

}  // namespace

void installWindow(const QString& formName, WindowMaker make) {
    auto& windows = services().windows;
    if (make) windows[formName.toStdString()] = std::move(make);
    else windows.erase(formName.toStdString());
    updateMenuAvailability();
}

bool windowInstalled(const QString& formName) { return static_cast<bool>(installedWindow(formName)); }

QWidget* openWindow(const QString& formName, const OpenArgs& args, bool modal) {
    const WindowMaker make = installedWindow(formName);  // a copy: the window may install others
    if (!make) return nullptr;
    if (!modal) return showSingle(formName, [&] { return make(args); });
    QWidget* w = findForm(formName);
    if (!w) w = make(args);
    if (!w) return nullptr;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        outsideAction([d] { d->exec(); });
        return nullptr;  // a modal window is gone once it returns
    }
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    return w;
}

bool menuEntryAvailable(const QString& name) {
    const Entry* e = findEntry(name);
    return e && available(*e);
}

bool runMenuEntry(const QString& name, const OpenArgs& args) {
    const Entry* e = findEntry(name);
    if (!e || !available(*e)) return false;
    run(*e, args);
    return true;
}

void updateMenuAvailability() {
    QMainWindow* mdi = menuWindow();
    if (!mdi) return;
    for (const auto& e : entries())
        if (auto* a = mdi->findChild<QAction*>(e.name)) a->setEnabled(available(e));
}

QStringList menuEntryNames() {
    QStringList out;
    for (const auto& e : entries()) out << e.name;
    return out;
}

std::vector<MenuWindowEntry> menuWindowEntries() {
    std::vector<MenuWindowEntry> out;
    for (const auto& e : entries())
        if (e.form || e.opens)
            out.push_back({e.name, QString(e.caption).replace("&&", "&").trimmed(), e.form ? e.form : e.opens});
    return out;
}

void openGuarded(const QString& formName, const Guard& guard, const char* loadingCaption, bool modal,
                 const OpenArgs& args) {
    const auto access = guardAccess(guard);
    if (!access) return;
    if (loadingCaption) vt::setLoadingCaption(loadingCaption);
    OpenArgs handed = args;
    if (!handed.access.wasMade()) handed.access = *access;
    openWindow(formName, handed, modal);
    if (loadingCaption) vt::SetMDICaption();
}

void openTreeWindow(int kind, const char* refusal) {
    if (!passGuard({GuardKind::DefaultRace, refusal, kind == kTreeSystemDistances})) return;
    UnloadFormByName(win::frmFleetTree);  // it loads afresh for the new tree
    std::optional<WaitCursor> wait;
    if (kind == kTreeSystemDistances) {
        wait.emplace();
        windowValues().nLaunchSystemID = {};
    }
    static const char* const captions[] = {nullptr, "Loading Order of Battle...", "Loading Class Deployments...",
                                           "Loading Full System Distance Tree...  (This may take a while)",
                                           "Loading Command Structure..."};
    vt::setLoadingCaption(captions[kind]);
    openWindow(win::frmFleetTree, treeArgs(kind));
    vt::SetMDICaption();
}

void openOldMap(const char* loadingCaption, bool habitability) {
    if (!passGuard({GuardKind::DefaultRace, kRaceForMap, true})) return;
    vt::setLoadingCaption(loadingCaption);
    if (habitability && services().setRaceHIValues) services().setRaceHIValues(loggedOnRace());
    prepareOldMap();
    openWindow(win::frmMap);
    vt::SetMDICaption();
}

void openDesignWindow(ShipDesignId designID) {
    if (!passGuard({GuardKind::DefaultRace, kRaceForDesign})) return;
    vt::setLoadingCaption("Loading Unit Design...");
    OpenArgs a;
    a.designID = ShipDesignId(designID);
    openWindow(win::frmDesign, a);
    vt::SetMDICaption();
}

void buildMainMenu(QMainWindow* mdi) {
    menuWindow() = mdi;
    QMenuBar* bar = mdi->menuBar();
    QMap<QString, QMenu*> built;
    QMap<QString, QSet<QChar>> mnemonics;  // the letters taken beside each menu title, by its parent
    for (const auto& m : menus()) {
        QMenu* parent = m.parent ? built.value(m.parent) : nullptr;
        const QString title = withMnemonic(m.caption, mnemonics[m.parent ? QString(m.parent) : QString()]);
        QMenu* menu = parent ? parent->addMenu(title) : bar->addMenu(title);
        menu->setObjectName(m.name);
        menu->menuAction()->setObjectName(QString(m.name) + "Action");
        QObject::connect(menu, &QMenu::aboutToShow, menu, [] { updateMenuAvailability(); });
        built.insert(m.name, menu);
    }
    for (const auto& e : entries()) {
        QMenu* menu = built.value(e.menu);
        // Each entry gets a letter of its own within its menu, after the sub-menus' titles.
        auto* a = new QAction(withMnemonic(e.caption, mnemonics[e.menu]), mdi);
        a->setObjectName(e.name);
        if (e.shortcut) a->setShortcut(QKeySequence(e.shortcut));
        a->setCheckable(e.checkable);
        // Sub-menus stand after the entries of "Empires" that come before them.
        menu->addAction(a);
        const QString name = e.name;
        QObject::connect(a, &QAction::triggered, a, [name] { runMenuEntry(name); });
    }
    // "Empires" lists its two own entries before its four sub-menus.
    if (QMenu* empires = built.value("mnuRace")) {
        QList<QAction*> own, subs;
        for (QAction* a : empires->actions()) (a->menu() ? subs : own).append(a);
        for (QAction* a : subs) empires->removeAction(a);
        for (QAction* a : subs) empires->addAction(a);
    }
    updateMenuAvailability();
    syncSwitchTicks();
}

}  // namespace vt::ui
