#include "core/ui/inputfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace vt::ui {

namespace {

constexpr const char* kBlocked = "vtBlockedTyped";

class TypedFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        if (text.size() != 1) return false;
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const QVariant blocked = w->property(kBlocked);
            if (blocked.isValid() && blocked.toString().contains(text)) return true;
        }
        return false;
    }
};

}  // namespace

void blockTyped(QWidget* scope, const QString& chars) {
    static QPointer<TypedFilter> filter;
    if (!filter) {
        filter = new TypedFilter(qApp);
        qApp->installEventFilter(filter);
    }
    scope->setProperty(kBlocked, scope->property(kBlocked).toString() + chars);
}

}  // namespace vt::ui
