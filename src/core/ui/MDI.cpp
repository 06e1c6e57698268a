#include "core/ui/MDI.h"
#include <QTimer>
#include <QWindow>
#include <QApplication>

#include <QCloseEvent>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/monthwatch.h"
#include "core/names.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/statereset.h"
#include "core/switches.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/ui/frmCopyright.h"
#include "core/ui/frmMusic.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"

#if __has_include("core/ui/mainmenu.h")
#include "core/ui/mainmenu.h"
#define VT_HAVE_MAIN_MENU 1
#endif

namespace fs = std::filesystem;

namespace vt::ui {

namespace {
// Hands the player's commands to the music window, loading it again when it was closed.
class MusicProxy : public MusicPlayer {
public:
    explicit MusicProxy(MDI* m) : mdi_(m) {}
    void play(const std::string& file) override { mdi_->music()->play(file); }
    void stop() override { mdi_->music()->stop(); }

private:
    MDI* mdi_;
};
}  // namespace

MDI::MDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(win::MDI);
    setWindowTitle("Veltrane Assistant");
    resize(1024, 768);
    timer1_.setObjectName("Timer1");
    connect(&timer1_, &QTimer::timeout, this, &MDI::Timer1_Timer);
    follow_.setObjectName("FollowOtherCopies");
    connect(&follow_, &QTimer::timeout, this, [this] { followOtherCopies(); });
    follow_.start(kFollowMs);
    // Posted: the change is found inside a press or an action, whose window the answer closes.
    setOnGameFileChanged([this] { QTimer::singleShot(0, this, [] { reopenChangedGame(); }); });
    setCaptionSink([this](const std::string& text) { setWindowTitle(QString::fromStdString(text)); });
    static MusicProxy* proxy = nullptr;
    delete proxy;
    proxy = new MusicProxy(this);
    setMusicPlayer(proxy);
    formLoad(this, false);
#ifdef VT_HAVE_MAIN_MENU
    buildMainMenu(this);
#endif
}

MDI::~MDI() {
    setOnGameFileChanged(nullptr);
    setCaptionSink(nullptr);
    setMusicPlayer(nullptr);
    if (music_) delete music_.data();
}

frmMusic* MDI::music() {
    // A closed music window may still wait for its deletion; a new one takes its place.
    if (!music_ || !loadedForms().contains(music_.data())) music_ = new frmMusic();
    return music_;
}

bool MDI::followOtherCopies() { return vt::followOtherCopies(); }

void MDI::step(const char* name) { steps_.push_back(name); }

void MDI::startUp() {
    steps_.clear();
    // 1. Position: no game is selected yet, so this centres the window.
    step("position");
    placeWindow(this);

    // 2. The report database, asking for the installation folder when it is not here.
    step("report");
    std::optional<std::string> folderProblem;
    if (!fs::exists(kReportFile)) {
        auto folder = dialogs().inputText(kReportNotFoundPrompt);
        folderProblem = changeWorkingFolder(folder.value_or(""));
        if (!folderProblem && fs::exists(InstallSettings::kFileName)) {
            ctx().settings = InstallSettings::load(InstallSettings::kFileName);
            tellRefusedSettings(ctx().settings);
        }
    }

    // 3-5. Report.mdb, the path it names, the game database.
    step("gamedb");
    std::optional<std::string> problem;
    if (!runAction("Form Load", [&] { problem = openDatabases(); })) problem = std::string();
    if (problem && !reportDatabaseOpen()) {
        // Without the report database there is nowhere to store another choice: just say why.
        std::string text = folderProblem ? *folderProblem + " " + *problem : *problem;
        if (!problem->empty()) dialogs().message(text);
        problem = std::string();
    }

    // 6. Numerals for renamed bodies.
    step("numerals");
    InitialiseNumeralTables();

    // 7. The process-wide state.
    step("state");
    resetStateForStartUp();

    // 8. Switches from App, with their ticks.
    step("switches");
    if (gameDatabaseOpen()) runAction("Form Load", [] { loadSwitches(); });
    syncSwitchTicks();

    // 9. The information window, closing itself after its interval.
    step("information");
    if (infoInterval_ > 0) {
        frmCopyright info(this, infoInterval_);
        info.exec();
    }

    // A game database that cannot be used gets one message and the offer of another file,
    // not an error box from every later step.
    if (problem) {
        if (!problem->empty() &&
            dialogs().yesNo(*problem + "\n\nDo you want to select another game database now?")) {
            selectDatabase();
            // Step 8 found no App row to read; the database chosen now has one.
            if (gameDatabaseOpen()) runAction("Form Load", [] { loadSwitches(); });
            syncSwitchTicks();
        }
        step("music");
        music();
        return;
    }

    // 10. The game window.
    step("game");
    showGameWindow();

    // 11. The hidden music window.
    step("music");
    music();

    // 12. Warn when no game was chosen.
    if (!currentGameId()) {
        step("nogame");
        dialogs().message(kNoGameSelected);
    }
}

void MDI::Timer1_Timer() {
    setWindowTitle(windowTitle() + " .");
    if (progress_) {
        progress_->setPlainText(progress_->toPlainText() + " .");
        QTextCursor c = progress_->textCursor();
        c.movePosition(QTextCursor::End);
        progress_->setTextCursor(c);
        progress_->ensureCursorVisible();
    }
}

void MDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window opened during start-up, before the main window showed (the Race Wizard offered by
    // Select), comes to belong to the main window now and stays above it rather than behind it.
    if (raisedStartUpWindows_) return;
    raisedStartUpWindows_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!windowHandle()) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == this || !w->isVisible() || w->windowType() != Qt::Dialog || w->parentWidget() || !w->windowHandle()) continue;
            if (!w->windowHandle()->transientParent()) w->windowHandle()->setTransientParent(windowHandle());
            w->raise();
            w->activateWindow();
        }
    });
}

void MDI::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) restoreMenuColours();
    QMainWindow::changeEvent(e);
}

void MDI::closeEvent(QCloseEvent* e) {
    restoreMenuColours();
    formUnload(this);
    // Every other window closes while the game database is still open, storing its position.
    for (int guard = 0; guard < 1000; ++guard) {
        QList<QWidget*> forms = loadedForms();
        forms.removeAll(this);
        if (forms.isEmpty()) break;
        if (!unloadForm(forms.first())) {
            // A window that refuses to close is taken down all the same: the program is ending.
            formUnload(forms.first(), false);
            forms.first()->hide();
        }
    }
    if (music_) {
        music_->close();
        delete music_.data();
    }
    try {
        closeGameDatabase();
    } catch (const VtError& e) {
        showErrorBox(e);
    }
    restoreMenuColours();
    e->accept();
}

}  // namespace vt::ui
