#include "core/ui/accesswatch.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/ui/windowregistry.h"

namespace vt::ui {

void closeWhenAccessEnds(QWidget* window, std::function<RaceAccess()> held) {
    QPointer<QWidget> guard(window);
    const int id = watchAccess([guard, held = std::move(held)] {
        if (!guard) return;
        const RaceAccess a = held();
        if (a.live() || !a.wasMade()) return;
        // Through its close handling, so the window's own bookkeeping runs; a save it offers
        // is refused, as the access has ended.
        unloadForm(guard.data());
    });
    QObject::connect(window, &QObject::destroyed, [id] { unwatchAccess(id); });
}

}  // namespace vt::ui
