#include "core/ui/keycommands_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "core/action.h"
#include "core/menuguards.h"
#include "core/windows.h"
#include "core/ui/mainmenu.h"

namespace vt::ui {

namespace {

void runOwn(HotKeyCommand c, const Guard& guard) {
    switch (c) {
        case HotKeyCommand::None:
        case HotKeyCommand::MenuEntry:
            break;
        case HotKeyCommand::CommandStructureTree:
            if (windowInstalled("frmFleetTree")) openTreeWindow(kTreeCommand, kRaceForCommandStructure);
            break;
        case HotKeyCommand::EconomicsThenCommandStructure:
            runMenuEntry("mnuEconomics");
            if (windowInstalled("frmFleetTree")) openTreeWindow(kTreeCommand, kRaceForCommandStructure);
            break;
        case HotKeyCommand::NextImpulse:
            // Unlike the menu's entry, without the hourglass.
            callRun("NextImpulse");
            break;
        case HotKeyCommand::FreightNetwork:
            if (windowInstalled("frmSelectSystem")) openGuarded("frmSelectSystem", guard, kLoadingCFN);
            break;
        case HotKeyCommand::RelationsBehindSM:
            if (windowInstalled("frmRelations")) openGuarded("frmRelations", guard);
            break;
        case HotKeyCommand::DesignKeepingHandOver:
            if (windowInstalled("frmDesign")) openDesignWindow(false);
            break;
        case HotKeyCommand::OldMapWithHabitability:
            if (windowInstalled("frmMap") && runInstalled("SetRaceHIValues")) openOldMap(kLoadingSystemMap, true);
            break;
        case HotKeyCommand::EditTechOld:
            if (windowInstalled("frmEditTech")) openGuarded("frmEditTech", guard);
            break;
    }
}

}  // namespace

bool KeyCommands(int keyCode, int shiftState) {
    const KeyDecision d = decideKey(keyCode, shiftState);
    if (!d) return false;
    // A menu entry makes its own action (some, like Select Database, must run outside one).
    if (d.row->command == HotKeyCommand::MenuEntry) runMenuEntry(d.row->menuEntry);
    else runAction("KeyCommands", [&] { runOwn(d.row->command, d.guard); });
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

bool handleHotKey(QKeyEvent* e, const KeyHandOver& handOver) {
    const int key = virtualKeyCode(e);
    if (key == 0 || !decideKey(key, shiftStateOf(e))) return false;
    ScopedKeyHandOver scope(handOver);
    KeyCommands(key, shiftStateOf(e));
    e->accept();
    return true;
}

namespace {

// Sees every key pressed in its window before the control that has the focus does.
class HotKeyFilter : public QObject {
public:
    HotKeyFilter(QWidget* window, HotKeyOptions options)
        : QObject(window), window_(window), options_(std::move(options)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (w->window() != window_) return false;
        if (options_.onlyWithoutFocus) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus != window_ && focus->window() == window_) return false;
        }
        auto* e = static_cast<QKeyEvent*>(ev);
        int key = virtualKeyCode(e);
        int shift = shiftStateOf(e);
        if (options_.ownKeys && options_.ownKeys(key, shift)) {
            e->accept();
            return true;
        }
        if (key == 0 || !decideKey(key, shift)) return false;
        // The window may close while the key runs; the values go back to 0 all the same.
        ScopedKeyHandOver scope(options_.handOver ? options_.handOver() : KeyHandOver{});
        KeyCommands(key, shift);
        e->accept();
        return true;
    }

private:
    QPointer<QWidget> window_;
    HotKeyOptions options_;
};

}  // namespace

void installHotKeys(QWidget* window, HotKeyOptions options) { new HotKeyFilter(window, std::move(options)); }

}  // namespace vt::ui
