#include "combat/ui/calcwindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

CalcWindow::CalcWindow(const QString& name, bool remember) : QWidget(nullptr, Qt::Window), name_(name), remember_(remember) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(name);
}

void CalcWindow::finishSetup(bool fitContents) {
    // The form's own name gives way to the window's: one form serves two windows.
    setObjectName(name_);
    installHotKeys(this);
    if (fitContents) adjustSize();
    formLoad(this, remember_);
    // A window that keeps no position opens in the middle of the screen.
    if (!remember_)
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
}

std::string CalcWindow::text(const char* name) const {
    if (auto* e = findChild<QLineEdit*>(name)) return e->text().toStdString();
    if (auto* p = findChild<QPlainTextEdit*>(name)) return p->toPlainText().toStdString();
    return {};
}

void CalcWindow::setText(const char* name, const std::string& value) {
    QString t = QString::fromStdString(value);
    if (auto* e = findChild<QLineEdit*>(name)) e->setText(t);
    if (auto* p = findChild<QPlainTextEdit*>(name)) p->setPlainText(t.replace("\r\n", "\n"));
}

bool CalcWindow::ticked(const char* name) const {
    auto* b = findChild<QAbstractButton*>(name);
    return b && b->isChecked();
}

QWidget* CalcWindow::boxOf(const combat::Refusal& r) const {
    for (const FieldBox& f : fields_)
        if (f.field == r.focus) return findChild<QWidget*>(QString(f.name).replace("%row", QString::number(r.row)));
    return nullptr;
}

void CalcWindow::refuse(const combat::Refusal& r) {
    dialogs().message(r.message);
    if (r.focus == combat::Field::None) return;
    if (QWidget* w = boxOf(r)) w->setFocus();
}

void CalcWindow::keyPressEvent(QKeyEvent* e) {
    // Escape closes the window from whichever of its boxes it reaches.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CalcWindow::closeEvent(QCloseEvent* e) {
    formUnload(this, remember_);
    e->accept();
}

}  // namespace vt::ui
