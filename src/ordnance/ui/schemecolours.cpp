#include "ordnance/ui/schemecolours.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ordnance/colours.h"

namespace vt::ui {

namespace {
QString cssColour(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name(); }
}  // namespace

void applyInterfaceColours(QWidget* window, int32_t scheme, QWidget* background) {
    if (!window) return;
    QWidget* back = background ? background : window;
    const bool plain = ordnance::plainScheme(scheme);
    const QString own = plain ? QString() : cssColour(ordnance::windowBackColour(scheme));
    const QString name = back->objectName();
    back->setStyleSheet(own.isEmpty() || name.isEmpty() ? QString() : "#" + name + " { background-color: " + own + "; }");
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto c = ordnance::controlColours(w->objectName().toStdString(), scheme);
        if (!c) continue;
        QString style;
        const bool face = c->back == ordnance::kButtonFace;
        switch (c->kind) {
        case ordnance::ControlKind::Grid:
            if (!plain)
                style = "QTableView, QTableWidget { background-color: " + cssColour(c->back) + "; color: " + cssColour(c->fore.value_or(0)) +
                        "; gridline-color: " + cssColour(c->back) + "; } QHeaderView::section { background-color: " +
                        cssColour(c->backFixed) + "; color: " + cssColour(c->foreFixed) + "; }";
            break;
        case ordnance::ControlKind::Button:
            if (!face) style = "QPushButton { background-color: " + cssColour(c->back) + "; font-weight: bold; }";
            break;
        default:
            // Check boxes and options keep their indicators: only their text takes the colour.
            // A control's colours reach what it holds except the options in it: a rule without a
            // selector would reach them too and paint an unticked indicator in the frame's colour.
            if (!face && qobject_cast<QAbstractButton*>(w)) {
                style = "color: " + cssColour(c->fore.value_or(0)) + ";";
            } else if (!face) {
                QStringList scope;
                for (const char* held : {"", " QLabel", " QLineEdit", " QAbstractSpinBox", " QComboBox", " QAbstractItemView"})
                    scope << "#" + w->objectName() + held;
                style = scope.join(", ") + " { background-color: " + cssColour(c->back) + "; color: " + cssColour(c->fore.value_or(0)) + "; }";
            }
            break;
        }
        w->setStyleSheet(style);
    }
}

}  // namespace vt::ui
