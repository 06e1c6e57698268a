#include "core/ui/registeredwindow.h"

#include <QCloseEvent>

#include "core/ui/windowregistry.h"

namespace vt::ui {

RegisteredWindow::RegisteredWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

RegisteredWindow::RegisteredWindow(const char* name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void RegisteredWindow::closeEvent(QCloseEvent* e) {
    formUnload(this, keepsItsPlace(this));
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
