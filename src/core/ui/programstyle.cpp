#include "core/ui/programstyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QWheelEvent>

namespace vt::ui {

namespace {
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        // A list drops down below its box: opened over the box with the chosen entry under the
        // pointer, the entries before it stood above the box and a click could choose one unseen.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // A list or number box takes the focus by click or Tab only, not by the wheel.
    void polish(QWidget* w) override {
        QProxyStyle::polish(w);
        if (wheelGuarded(w) && w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
    }
    using QProxyStyle::polish;
    static bool wheelGuarded(const QObject* o) {
        return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
    }
};

// The wheel scrolls what lies under the pointer: over a list or number box the user is not in,
// it must not choose another entry (a choice is stored at once), so the turn goes to the box's
// parent instead.
class WheelGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Wheel || !ProgramStyle::wheelGuarded(watched)) return false;
        auto* box = static_cast<QWidget*>(watched);
        if (box->hasFocus()) return false;
        if (QWidget* parent = box->parentWidget()) QCoreApplication::sendEvent(parent, e);
        return true;
    }
};
}  // namespace

void applyProgramStyle() {
    static QPointer<WheelGuard> guard;
    if (!guard) {
        guard = new WheelGuard(qApp);
        qApp->installEventFilter(guard);
    }
    if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

}  // namespace vt::ui
