#include "core/ui/registeredwindow.h"

#include <QCloseEvent>

#include "core/ui/windowregistry.h"

namespace vt::ui {

RegisteredWindow::RegisteredWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void RegisteredWindow::closeEvent(QCloseEvent* e) {
    formUnload(this, keepsItsPlace(this));
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
