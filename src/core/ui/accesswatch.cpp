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
        if (unloadForm(guard.data()) || !guard) return;
        // It kept itself open (unsaved changes, and the question to drop them answered No):
        // what it holds cannot be saved without the access, so it goes all the same.
        formUnload(guard.data());
        guard->hide();
        guard->deleteLater();
    });
    QObject::connect(window, &QObject::destroyed, [id] { unwatchAccess(id); });
}

}  // namespace vt::ui
