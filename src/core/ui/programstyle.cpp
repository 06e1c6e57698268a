#include "core/ui/programstyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionHeader>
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
    // A column's arrow points up over rows that rise from the top (A to Z, smallest first) and down
    // over falling ones; Qt's own indicator has it the other way round.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorHeaderArrow)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                QStyleOptionHeader turned(*header);
                if (header->sortIndicator == QStyleOptionHeader::SortUp) turned.sortIndicator = QStyleOptionHeader::SortDown;
                else if (header->sortIndicator == QStyleOptionHeader::SortDown) turned.sortIndicator = QStyleOptionHeader::SortUp;
                QProxyStyle::drawPrimitive(element, &turned, painter, widget);
                return;
            }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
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
