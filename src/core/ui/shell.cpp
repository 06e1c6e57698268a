#include "core/ui/shell.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <filesystem>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/monthwatch.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/ui/frmAbout.h"
#include "core/ui/frmCompactDatabase.h"
#include "core/ui/frmCopyright.h"
#include "core/ui/windowregistry.h"

namespace fs = std::filesystem;

namespace vt::ui {

namespace {
// Runs a step outside any action (it closes or swaps the databases), reporting an error with
// the standard box titled after `procedure`.
bool guarded(const char* procedure, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        try {
            rethrowIn(procedure);
        } catch (const VtError& e) {
            showErrorBox(e);
        }
        return false;
    }
}

void restoreFolder(const fs::path& folder) {
    std::error_code ec;
    fs::current_path(folder, ec);
}
// A modal window the shell was handed an opener for, run in an action of the entry's name and
// outside its transactions; nothing without an opener.
void openOutsideAction(std::function<void()> open, const char* entry) {
    if (!open) return;
    runAction(entry, [&] { outsideAction(open); });
}
}  // namespace

QWidget* mainWindow() { return findForm(win::MDI); }

void spacemasterOn() { runAction("mnuSM", [] { SpacemasterOn(); }); }
void spacemasterOff() { runAction("mnuSMOff", [] { SpacemasterOff(); }); }

bool racePickerAvailable() { return static_cast<bool>(services().showRacePicker); }
void setRacePickerOpener(std::function<void()> open) { services().showRacePicker = std::move(open); }
void selectDefaultRace() { openOutsideAction(services().showRacePicker, "mnuSelectDefault"); }

bool gameWindowAvailable() { return static_cast<bool>(services().showGameWindow); }
void setGameWindowOpener(std::function<void()> showModal) { services().showGameWindow = std::move(showModal); }
void showGameWindow() { openOutsideAction(services().showGameWindow, "mnuGame"); }

namespace {
// `why`: what made the program open the game again, said before what came of it; none when the
// user asked for it.
void reopen(const std::string& why) {
    // Every window but the main window closes, the music window too (it loads again when used).
    for (QWidget* w : loadedForms()) {
        const QString n = w->objectName();
        if (n != win::MDI && n != win::frmSetDBPath) unloadForm(w);
    }
    std::optional<std::string> problem;
    guarded("ReopenDatabase", [&] { problem = openDatabases(); });
    resetStateForReopen();
    if (problem) {
        dialogs().message(why.empty() ? *problem : why + " The file as it is now cannot be used, so the game was closed: " + *problem);
        SetMDICaption();
        return;
    }
    if (!why.empty())
        dialogs().message(why + " The windows were closed and the game was opened again from the file as it is now.");
    showGameWindow();
    if (!currentGameId()) dialogs().message(kNoGameSelected);
    SetMDICaption();
}
}  // namespace

void ReopenDatabase() { reopen({}); }

void reopenChangedGame() {
    // Closed or opened again meanwhile: nothing to answer.
    if (!replacedElsewhere()) return;
    reopen(gameFileChangedText());
}

void selectDatabase() {
    const fs::path folder = fs::current_path();
    auto chosen = dialogs().chooseFile("Select Database", kGameDatabaseFilter, folder.string());
    if (!chosen || chosen->empty()) return;
    const std::string path = fs::absolute(*chosen).string();
    bool stored = runAction("mnuPath", [&] { storeGameDatabasePath(path); });
    restoreFolder(folder);
    if (stored) ReopenDatabase();
}

void compactDatabase() {
    const fs::path folder = fs::current_path();
    auto chosen = dialogs().chooseFile("Compact Database", kGameDatabaseFilter, folder.string());
    if (chosen && !chosen->empty()) {
        dialogs().message(kCompactReady);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::optional<std::string> problem;
        bool ran = guarded("mnuCompact", [&] { problem = compactGameDatabase(fs::absolute(*chosen).string()); });
        QApplication::restoreOverrideCursor();
        if (ran) {
            if (problem)
                dialogs().message(*problem);
            else
                (new frmCompactDatabase(mainWindow()))->show();
        }
    }
    restoreFolder(folder);
}

void showInformation() {
    windowValues().bInfoFromMenu = true;
    frmCopyright w(mainWindow());
    w.exec();
}

void showAbout() {
    frmAbout w(mainWindow());
    w.exec();
}

void exitProgram() {
    if (!dialogs().yesNo("Are you sure you want to quit?")) return;
    restoreMenuColours();
    if (QWidget* m = mainWindow()) m->close();
}

QString switchActionName(SwitchKind k) {
    switch (k) {
        case SwitchKind::Use1024: return "mnu1024";
        case SwitchKind::SoundOn: return "mnuSound";
        case SwitchKind::MusicOn: return "mnuMusic";
        case SwitchKind::AllSensors: return "mnuSensors";
    }
    return {};
}

void syncSwitchTicks() {
    QWidget* m = mainWindow();
    if (!m) return;
    for (SwitchKind k : {SwitchKind::Use1024, SwitchKind::SoundOn, SwitchKind::MusicOn, SwitchKind::AllSensors}) {
        if (auto* a = m->findChild<QAction*>(switchActionName(k))) {
            a->setCheckable(true);
            a->setChecked(switchValue(k));
        }
    }
}

void flipSwitchCommand(SwitchKind k) {
    if (k == SwitchKind::Use1024 || k == SwitchKind::AllSensors) {
        // The open system window is of the layout the switch named; the next opening uses the other.
        for (QWidget* w : loadedForms()) {
            if (w->objectName() == win::frmSystem || w->objectName() == win::frmSystem1024) {
                unloadForm(w);
                break;
            }
        }
    }
    runAction((switchActionName(k) + "_Click").toStdString(), [k] { flipSwitch(k); });
    syncSwitchTicks();
}

void SetMDICaption() { runAction("SetMDICaption", [] { vt::SetMDICaption(); }); }

void setLoadingCaption(const QString& text) { vt::setLoadingCaption(text.toStdString()); }

void restoreMenuColours() {
    auto& scheme = windowFlags().nMenuColourScheme;
    if (scheme == 1) return;
    QPalette p = QApplication::palette("QMenu");
    const QColor menu(0xD8, 0xD0, 0xC8);  // COLORREF 0xC8D0D8
    p.setColor(QPalette::Window, menu);
    p.setColor(QPalette::Button, menu);
    // Live entries in black; greyed entries keep a grey that reads as greyed on the menu colour.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    const QColor greyed(0x80, 0x80, 0x80);
    p.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
    p.setColor(QPalette::Disabled, QPalette::Text, greyed);
    p.setColor(QPalette::Disabled, QPalette::Light, menu);
    QApplication::setPalette(p, "QMenu");
    QApplication::setPalette(p, "QMenuBar");
    scheme = 1;
}

}  // namespace vt::ui
