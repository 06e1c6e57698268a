#include "core/ui/keycommands_ui.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "core/action.h"
#include "core/menuguards.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"

namespace vt::ui {

namespace {

void runOwn(HotKeyCommand c, const Guard& guard, const OpenArgs& args) {
    switch (c) {
        case HotKeyCommand::None:
        case HotKeyCommand::MenuEntry:
            break;
        case HotKeyCommand::CommandStructureTree:
            if (windowInstalled(win::frmFleetTree)) openTreeWindow(kTreeCommand, kRaceForCommandStructure);
            break;
        case HotKeyCommand::EconomicsThenCommandStructure:
            runMenuEntry("mnuEconomics", args);
            if (windowInstalled(win::frmFleetTree)) openTreeWindow(kTreeCommand, kRaceForCommandStructure);
            break;
        case HotKeyCommand::NextImpulse:
            // Unlike the menu's entry, without the hourglass.
            if (services().nextImpulse) services().nextImpulse();
            break;
        case HotKeyCommand::FreightNetwork:
            if (windowInstalled(win::frmSelectSystem)) openGuarded(win::frmSelectSystem, guard, kLoadingCFN, false, args);
            break;
        case HotKeyCommand::RelationsBehindSM:
            if (windowInstalled(win::frmRelations)) openGuarded(win::frmRelations, guard, nullptr, false, args);
            break;
        case HotKeyCommand::DesignKeepingHandOver:
            if (windowInstalled(win::frmDesign)) openDesignWindow(args.designID);
            break;
        case HotKeyCommand::OldMapWithHabitability:
            if (windowInstalled(win::frmMap) && services().setRaceHIValues) openOldMap(kLoadingSystemMap, true);
            break;
        case HotKeyCommand::EditTechOld:
            if (windowInstalled(win::frmEditTech)) openGuarded(win::frmEditTech, guard, nullptr, false, args);
            break;
    }
}

}  // namespace

bool hotKeyAvailable(int keyCode, int shiftState) {
    const KeyDecision d = decideKey(keyCode, shiftState);
    if (!d) return false;
    switch (d.row->command) {
        case HotKeyCommand::None: return false;
        case HotKeyCommand::MenuEntry: return menuEntryAvailable(d.row->menuEntry);
        case HotKeyCommand::CommandStructureTree: return windowInstalled(win::frmFleetTree);
        case HotKeyCommand::EconomicsThenCommandStructure:
            return menuEntryAvailable("mnuEconomics") || windowInstalled(win::frmFleetTree);
        case HotKeyCommand::NextImpulse: return static_cast<bool>(services().nextImpulse);
        case HotKeyCommand::FreightNetwork: return windowInstalled(win::frmSelectSystem);
        case HotKeyCommand::RelationsBehindSM: return windowInstalled(win::frmRelations);
        case HotKeyCommand::DesignKeepingHandOver: return windowInstalled(win::frmDesign);
        case HotKeyCommand::OldMapWithHabitability:
            return windowInstalled(win::frmMap) && static_cast<bool>(services().setRaceHIValues);
        case HotKeyCommand::EditTechOld: return windowInstalled(win::frmEditTech);
    }
    return false;
}

bool KeyCommands(int keyCode, int shiftState, const OpenArgs& args) {
    if (!hotKeyAvailable(keyCode, shiftState)) return false;
    const KeyDecision d = decideKey(keyCode, shiftState);
    // A menu entry makes its own action (some, like Select Database, must run outside one).
    if (d.row->command == HotKeyCommand::MenuEntry) runMenuEntry(d.row->menuEntry, args);
    else runAction("KeyCommands", [&] { runOwn(d.row->command, d.guard, args); });
    return true;
}

int virtualKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F(1) + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vk::A + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? vk::Numpad0 : vk::Digit0) + (k - Qt::Key_0);
    // With Shift held the digit keys report their symbol; the key itself is what counts.
    if (!keypad && (e->modifiers() & Qt::ShiftModifier)) {
        static const int shiftedDigits[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,
                                            Qt::Key_NumberSign, Qt::Key_Dollar,     Qt::Key_Percent,
                                            Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                            Qt::Key_ParenLeft};
        for (int d = 0; d < 10; ++d)
            if (k == shiftedDigits[d]) return vk::Digit0 + d;
    }
    switch (k) {
        case Qt::Key_Asterisk: return keypad ? vk::Multiply : 0;
        case Qt::Key_Plus: return keypad ? vk::Add : 0;
        case Qt::Key_Minus: return keypad ? vk::Subtract : 0;
        case Qt::Key_Delete: return vk::Delete;
        case Qt::Key_PageUp: return vk::PageUp;
        case Qt::Key_PageDown: return vk::PageDown;
        case Qt::Key_Control: return vk::Control;
        case Qt::Key_Alt: return vk::Menu;
        default: return 0;
    }
}

int shiftStateOf(const QKeyEvent* e) {
    const auto m = e->modifiers();
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
           (m & Qt::AltModifier ? kAltMask : 0);
}

bool handleHotKey(QKeyEvent* e, const OpenArgs& args) {
    const int key = virtualKeyCode(e);
    if (key == 0 || !KeyCommands(key, shiftStateOf(e), args)) return false;
    e->accept();
    return true;
}

namespace {

// The editing keys a text box keeps for itself (select all, copy, cut, paste, undo, redo): in a
// box they edit the text rather than run the hot key of the same letter.
bool textBoxKey(QObject* receiver, const QKeyEvent* e) {
    static const QKeySequence::StandardKey keys[] = {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                     QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo};
    if (std::none_of(std::begin(keys), std::end(keys), [e](auto k) { return e->matches(k); })) return false;
    for (auto* w = qobject_cast<QWidget*>(receiver); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return true;
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return true;
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    }
    return false;
}

// The program's main window: its menu serves its keys, and Escape leaves it open. Other windows
// built on QMainWindow (the battle window, the battle map) are windows like the rest.
bool isMainWindow(const QWidget* w) { return qobject_cast<const QMainWindow*>(w) && w->objectName() == win::MDI; }

// The one application-wide filter: routes a key press to the registration of the window it was
// pressed in, before the control with the focus sees it.
class HotKeyDispatcher : public QObject {
public:
    static HotKeyDispatcher& instance() {
        static HotKeyDispatcher* d = [] {
            auto* x = new HotKeyDispatcher(qApp);
            qApp->installEventFilter(x);
            return x;
        }();
        return *d;
    }

    void add(QWidget* window, HotKeyOptions options) {
        if (!windows_.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { windows_.remove(window); });
        windows_.insert(window, std::move(options));
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) {
            // A key press reaches the filter once for each widget it climbs through; only the
            // first of them counts. Any other event ends that climb.
            passed_ = nullptr;
            if (ev->type() == QEvent::Show && obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow())
                prepareWindow(static_cast<QWidget*>(obj));
            return false;
        }
        if (ev == passed_ || !obj->isWidgetType()) return false;
        passed_ = ev;
        if (textBoxKey(obj, static_cast<QKeyEvent*>(ev))) return false;
        QWidget* window = static_cast<QWidget*>(obj)->window();
        auto* e = static_cast<QKeyEvent*>(ev);
        auto it = windows_.constFind(window);
        if (it == windows_.constEnd()) return unregisteredKey(window, static_cast<QWidget*>(obj), e);
        const HotKeyOptions options = it.value();  // a copy: the window may close while the key runs
        if (options.onlyWithoutFocus) {
            QWidget* focus = QApplication::focusWidget();
            // Its keys then belong to the control; Escape and Enter still work the window.
            if (focus && focus != window && focus->window() == window)
                return windowKey(window, static_cast<QWidget*>(obj), e);
        }
        int key = virtualKeyCode(e);
        int shift = shiftStateOf(e);
        if (options.ownKeys && options.ownKeys(key, shift)) {
            e->accept();
            return true;
        }
        if (windowKey(window, static_cast<QWidget*>(obj), e)) return true;
        if (key == 0 || !hotKeyAvailable(key, shift)) return false;
        KeyCommands(key, shift, options.openArgs ? options.openArgs() : OpenArgs{});
        e->accept();
        return true;
    }

private:
    // A window that did not register: its own window keys, then the hot keys with nothing
    // handed over. The main window's menu shortcuts serve it, and a modal window keeps the
    // keyboard to itself.
    bool unregisteredKey(QWidget* window, QWidget* receiver, QKeyEvent* e) {
        if (!window || isMainWindow(window)) return false;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SubWindow) return false;
        if (windowKey(window, receiver, e)) return true;
        if (QApplication::activeModalWidget()) return false;
        const int key = virtualKeyCode(e), shift = shiftStateOf(e);
        if (key == 0 || !hotKeyAvailable(key, shift)) return false;
        KeyCommands(key, shift, OpenArgs{});
        e->accept();
        return true;
    }

    // Escape closes a window (its close handling asks about unsaved edits); Enter presses the
    // window's default button. Dialogs do both themselves.
    static bool windowKey(QWidget* window, QWidget* receiver, QKeyEvent* e) {
        if (qobject_cast<QDialog*>(window) || isMainWindow(window)) return false;
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            window->close();
            return true;
        }
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        // Multi-line boxes, lists and buttons use Enter themselves (the key may reach a box's
        // viewport first).
        for (QWidget* w = receiver; w && w != window; w = w->parentWidget())
            if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                qobject_cast<QAbstractButton*>(w))
                return false;
        for (auto* b : window->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                e->accept();
                b->click();
                return true;
            }
        return false;
    }

    using QObject::QObject;
    QHash<QObject*, HotKeyOptions> windows_;
    const QEvent* passed_ = nullptr;
};

}  // namespace

void installKeyDispatcher() { HotKeyDispatcher::instance(); }

void installHotKeys(QWidget* window, HotKeyOptions options) {
    HotKeyDispatcher::instance().add(window, std::move(options));
}

}  // namespace vt::ui
