#include "core/ui/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/action.h"
#include "core/changes.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/windowids.h"
#include "core/windows.h"

namespace vt::ui {

namespace {
struct Registry {
    QList<QPointer<QWidget>> forms;
};
Registry& reg() {
    static Registry r;
    return r;
}
void prune() {
    reg().forms.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}
// The frame the window manager puts around a window: the real one once it is known, else the
// usual title bar and border.
// The frame last seen on a framed window: every window gets the same from the window manager.
// Unknown until a window has been framed (and never known where nothing frames windows).
std::optional<QMargins>& seenFrame() {
    static std::optional<QMargins> m;
    return m;
}
std::optional<QMargins> frameOf(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    if (framedAround(f, g))
        seenFrame() = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    return seenFrame();
}
// The frame used for sizing: the known one, else the style's title bar.
QMargins frameMargins(const QWidget* w) {
    if (auto m = frameOf(w)) return *m;
    return {0, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 0, 0};
}

// The size the window will show at: before its first showing a window with a layout takes its
// size hint.
QSize showingSize(const QWidget* w) {
    if (w->isVisible() || w->testAttribute(Qt::WA_Resized) || !w->sizeHint().isValid()) return w->size();
    return w->sizeHint().expandedTo(w->minimumSize());
}

// Moves the window's frame to `frameTopLeft`, kept on a screen that exists so that its title bar
// can be reached: a screen that was unplugged gives way to the primary one.
void putFrameAt(QWidget* w, QPoint frameTopLeft) {
    QScreen* s = QGuiApplication::screenAt(frameTopLeft);
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) {
        w->move(frameTopLeft);
        return;
    }
    const QRect avail = s->availableGeometry();
    const QMargins m = frameMargins(w);
    const int grip = 100;  // enough of the title bar to take hold of
    const int x = std::clamp(frameTopLeft.x(), avail.left(), std::max(avail.left(), avail.right() - grip));
    const int y = std::clamp(frameTopLeft.y(), avail.top(), std::max(avail.top(), avail.bottom() - std::max(m.top(), 30)));
    if (framedNow(w)) {
        w->move(x, y);  // framed: Qt takes the point as the frame's corner
    } else if (auto frame = frameOf(w)) {
        // Not framed yet: placed by its client area, below the room of the frame it will get.
        // Qt's pending "this point is the frame's corner" would not do: a resize before the
        // window manager frames the window (a window fitted to the screen as it shows) makes Qt
        // take that point as the client area's, and the window crept a title bar higher at
        // each reopening.
        const QPoint client(x + frame->left(), y + frame->top());
        if (w->testAttribute(Qt::WA_WState_Created)) {
            w->move(client);
        } else {
            // Only setGeometry places a window not made yet by its client area; it must not
            // count as sized, or the window would no longer take its layout's size as it shows.
            const bool sized = w->testAttribute(Qt::WA_Resized);
            w->setGeometry(QRect(client, w->size()));
            w->setAttribute(Qt::WA_Resized, sized);
        }
    } else if (!w->testAttribute(Qt::WA_WState_Created)) {
        // No frame seen yet (the first windows, before the main window shows): Qt takes the
        // point as the frame's corner.
        w->move(x, y);
    } else {
        // No frame seen yet: keep at least the title bar's room at the top of the screen.
        w->move(x, std::max(y, avail.top() + m.top()));
    }
}

void centre(QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = s->availableGeometry();
    const QMargins m = frameMargins(w);
    const QSize size = showingSize(w).grownBy(m);
    putFrameAt(w, {r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2});
}
// Position errors are reported and the window goes on (centred when it could not be read).
void reportError(const char* procedure) {
    try {
        rethrowIn(procedure);
    } catch (const VtError& e) {
        if (ctx().dialogs) showErrorBox(e);
    }
}
}  // namespace

std::optional<QMargins> seenWindowFrame() { return seenFrame(); }

bool framedAround(const QRect& frame, const QRect& client) {
    return frame != client && frame.contains(client) && frame.topLeft() != client.topLeft();
}

bool framedNow(const QWidget* w) { return framedAround(w->frameGeometry(), w->geometry()); }

bool keepsItsPlace(const QWidget* w) { return w->property("vtKeepsPlace").toBool(); }

void placeWindow(QWidget* w) {
    w->setProperty("vtKeepsPlace", true);
    // The main window, once shown, tells what frame the window manager gives.
    if (QWidget* main = findForm(win::MDI); main && main != w && main->isVisible()) frameOf(main);
    long left = 0, top = 0;
    bool found = false;
    if (gameDatabaseOpen()) {
        try {
            found = GetWindowPosition(w->objectName().toStdString(), left, top);
        } catch (...) {
            reportError("GetWindowPosition");
        }
    }
    if (found)
        putFrameAt(w, {static_cast<int>(left / kTwipsPerPixel), static_cast<int>(top / kTwipsPerPixel)});
    else
        centre(w);
}

void fitTitle(QWidget* w) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(w->windowTitle()) + 120;
    if (w->minimumWidth() < needed) w->setMinimumWidth(needed);
}

namespace {
// A window of its own becomes a transient of the program (a dialog in the window manager's eyes,
// with its own buttons kept), so that it stays above the main window: clicked, its menu used with
// the mouse, the main window would otherwise bury every open window, covering most of a small
// screen. The main window itself and windows with a parent (held by Qt) are left as they are.
void holdAboveMainWindow(QWidget* w) {
    if (!w->isWindow() || w->parentWidget() || w->isVisible() || w->objectName() == win::MDI) return;
    if (w->windowType() != Qt::Window) return;
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                      Qt::WindowCloseButtonHint);
}
}  // namespace

void formLoad(QWidget* w, bool restorePosition) {
    prune();
    holdAboveMainWindow(w);
    if (!reg().forms.contains(w)) {
        reg().forms.append(w);
        QObject::connect(w, &QObject::destroyed, [] { prune(); });
        // A dialog unloads whichever way it ends: a button, Escape or its close box.
        if (auto* d = qobject_cast<QDialog*>(w))
            QObject::connect(d, &QDialog::finished, d, [d] { formUnload(d); });
    }
    if (restorePosition) placeWindow(w);
    // Without a remembered place a window opens centred, as a first opening does; left to the
    // window manager it would land in the screen's corner over the main menu. A window that
    // places itself (beside what opened it) moves on from here.
    else if (!qobject_cast<QMainWindow*>(w)) centre(w);
}

void formUnloadRaising(QWidget* w) {
    prune();
    if (!reg().forms.contains(w)) return;
    reg().forms.removeAll(w);
    // Without a game database there is nowhere to remember the position.
    frameOf(w);  // learn the frame while the window still has it
    if (!gameDatabaseOpen()) return;
    const QPoint p = w->pos();
    SaveWindowPosition(w->objectName().toStdString(), static_cast<long>(p.x()) * kTwipsPerPixel,
                       static_cast<long>(p.y()) * kTwipsPerPixel);
}

void formUnload(QWidget* w, bool savePosition) {
    if (!savePosition) {
        prune();
        if (!reg().forms.contains(w)) return;
        reg().forms.removeAll(w);
        frameOf(w);
        return;
    }
    try {
        formUnloadRaising(w);
    } catch (...) {
        reportError("SaveWindowPosition");
    }
}

QList<QWidget*> loadedForms() {
    prune();
    QList<QWidget*> out;
    for (const auto& p : reg().forms) out.append(p.data());
    return out;
}

QWidget* findForm(const QString& name) {
    for (QWidget* w : loadedForms())
        if (w->objectName() == name) return w;
    return nullptr;
}

bool CheckForForm(const QString& name) { return findForm(name) != nullptr; }

bool unloadForm(QWidget* w) {
    QPointer<QWidget> guard(w);
    bool closed = w->close();
    // A window that closed without saying so leaves the registry all the same.
    if (closed && guard) reg().forms.removeAll(guard.data());
    prune();
    return closed;
}

void UnloadFormByName(const QString& name) {
    // The list shrinks as windows close, so walk a copy.
    for (QWidget* w : loadedForms())
        if (w->objectName() == name) unloadForm(w);
}

void bringForward(QWidget* w) {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget* showSingle(const QString& name, const std::function<QWidget*()>& make) {
    if (QWidget* w = findForm(name)) {
        bringForward(w);
        return w;
    }
    QWidget* w = make();
    if (w) w->show();
    return w;
}

void onRecordsChanged(QObject* owner, std::vector<std::string> tables, ChangeListener listener) {
    // Changes announced before the window's turn comes are gathered into one refresh.
    struct Pending {
        Changes changes;
        bool posted = false;
    };
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> guard(owner);
    const int token = listenForChanges(std::move(tables), [pending, guard, listener](const Changes& c) {
        pending->changes.merge(c);
        if (pending->posted || guard.isNull()) return;
        pending->posted = true;
        QMetaObject::invokeMethod(
            guard.data(),
            [pending, listener] {
                Changes now = std::move(pending->changes);
                pending->changes = Changes{};
                pending->posted = false;
                listener(now);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(owner, &QObject::destroyed, [token] { stopListening(token); });
}

}  // namespace vt::ui
