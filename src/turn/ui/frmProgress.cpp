#include "turn/ui/frmProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>

#include "core/access.h"
#include "core/action.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/keptmonths.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "turn/endturn.h"
#include "ui_frmProgress.h"

namespace vt::ui {

namespace {
constexpr int kDotMs = 2000;
constexpr int kPumpMs = 50;
// A busy machine's window manager may take seconds to put the window on the screen: a month run
// before it is there leaves it unpainted until a step lets events in. Only a window system that
// never maps it is not waited for.
constexpr int kMapWaitMs = 30000;
}  // namespace

frmProgress::frmProgress(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmProgress>()) {
    ui_->setupUi(this);
    setObjectName(win::frmProgress);
    setWindowModality(Qt::ApplicationModal);
    dots_.setInterval(kDotMs);
    connect(&dots_, &QTimer::timeout, this, &frmProgress::addDot);
    formLoad(this);
    fitTitle(this);
    dots_.start();
    sincePump_.start();
    sinceDot_.start();
}

void frmProgress::addDot() {
    sinceDot_.restart();
    if (caption_.isEmpty()) return;  // no step announced yet: no caption to grow
    caption_ += " .";
    setLoadingCaption(caption_);
    addText(" .");
}

frmProgress::~frmProgress() { formUnload(this); }

void frmProgress::showPainted() {
    show();
    raise();
    // The month starts at once and pumps only at its steps: until the window system has mapped
    // the window and it has been painted, it would stay an empty (often black) frame, and the
    // password window's remains would show on the main window behind it.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kMapWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kPumpMs);
    if (QWidget* behind = parentWidget()) behind->repaint();
    repaint();
    pump();
}

void frmProgress::addText(const QString& text) {
    QTextCursor c = ui_->txtProgress->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    ui_->txtProgress->setTextCursor(c);
    ui_->txtProgress->verticalScrollBar()->setValue(ui_->txtProgress->verticalScrollBar()->maximum());
}

void frmProgress::pump() {
    sincePump_.restart();
    // Repaints and the timer's dots, never the user's input: no other command can start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmProgress::announce(const std::string& caption, bool logged, int done, int total) {
    caption_ = QString::fromStdString(caption);
    setLoadingCaption(caption_);
    ui_->barProgress->setMaximum(total);
    ui_->barProgress->setValue(done);
    // The label names the step the log's last lines belong to: a step announced in the caption
    // only (or with none) leaves both as they were.
    if (logged) {
        ui_->lblStep->setText(caption_);
        if (first_) ui_->txtProgress->setPlainText(caption_);
        else addText("\n" + caption_);
        first_ = false;
    }
    pump();
}

void frmProgress::line(const std::string& text) {
    addText("\n" + QString::fromStdString(text));
    pump();
}

void frmProgress::tick() {
    if (sincePump_.elapsed() >= kPumpMs) pump();
}

void frmProgress::pulse() {
    if (!running_ || sincePump_.elapsed() < kPumpMs) return;
    sincePump_.restart();
    // Inside a statement no timer fires: the dots are added here, and the window is painted
    // straight away without running any event.
    if (sinceDot_.elapsed() >= kDotMs) {
        dots_.start();
        addDot();
    }
    repaint();
}

std::optional<VtError> frmProgress::finish() {
    running_ = false;
    dots_.stop();
    ui_->barProgress->setValue(ui_->barProgress->maximum());
    try {
        formUnloadRaising(this);
    } catch (const VtError& e) {
        return e;
    }
    return std::nullopt;
}

void frmProgress::closeEvent(QCloseEvent* event) {
    // The month cannot be stopped half-way: the window goes when the run has ended.
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

void frmProgress::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && running_) return;
    QDialog::keyPressEvent(event);
}

bool runNextTurn(std::optional<int> askedTurn) {
    static bool running = false;
    if (running) return false;
    const int asked = askedTurn.value_or(game().nGameTurn);
    // Another copy may have ended the turn while the questions were open: no password is asked
    // for a month that will not run. A plain read, which never waits for the lock of another
    // copy's month (the month itself does).
    std::string moved;
    try {
        moved = turn::movedSinceAsked(asked);
    } catch (const VtError& e) {
        showErrorBox(e);
        return false;
    }
    if (!moved.empty()) {
        SetMDICaption();
        dialogs().message(moved);
        return false;
    }
    running = true;
    std::unique_ptr<frmProgress> window;
    // The referee's right to end the month is asked here, before anything runs.
    const RaceAccess referee = askSpaceMasterAccess();
    const turn::MonthResult r = turn::EndTurn(referee, [&]() -> month::ProgressSink& {
        // The password was given: until the first step names itself the caption is the game's.
        // A plain read, which never waits for another copy's month (the month waits for it); a
        // caption that cannot be read stays as it was.
        try {
            vt::SetMDICaption();
        } catch (const VtError&) {
        }
        window = std::make_unique<frmProgress>(mainWindow());
        window->showPainted();
        return *window;
    }, asked);
    // The window's position is kept after the month's commit: its failure is told as such.
    std::optional<VtError> positionUnsaved;
    if (window) positionUnsaved = window->finish();
    window.reset();
    // The caption is put right before anything is told: a month refused (before any step) would
    // leave "Awaiting password" behind its refusal, one stopped the caption of its last step.
    SetMDICaption();
    running = false;
    if (!r.refusal.empty()) dialogs().message(r.refusal);
    if (const std::string report = turn::monthReport(r); !report.empty()) dialogs().message(report);
    // The month stands; what the disk did not confirm after it is told, never as a month not ended.
    if (const auto unconfirmed = months::takeUnconfirmed(); unconfirmed && r.ended) dialogs().message(*unconfirmed);
    if (positionUnsaved) dialogs().message(turn::notSavedBesideMonth(r, "the progress window's position", *positionUnsaved));
    return r.ended;
}

}  // namespace vt::ui
