#include "core/ui/qtdialogs.h"

#include "core/ui/frmPassword.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace vt::ui {

namespace {
QWidget* parent() { return QApplication::activeWindow(); }
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void QtDialogs::message(const std::string& text, const std::string& title) {
    QMessageBox::information(parent(), title.empty() ? QApplication::applicationName() : q(title), q(text));
}

bool QtDialogs::yesNo(const std::string& text, const std::string& title) {
    return QMessageBox::question(parent(), title.empty() ? QApplication::applicationName() : q(title), q(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::yesNoCancel(const std::string& text, const std::string& title) {
    auto r = QMessageBox::question(parent(), title.empty() ? QApplication::applicationName() : q(title), q(text),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<std::string> QtDialogs::inputText(const std::string& prompt, const std::string& title,
                                                const std::string& initial) {
    bool ok = false;
    QString v = QInputDialog::getText(parent(), title.empty() ? QApplication::applicationName() : q(title), q(prompt),
                                      QLineEdit::Normal, q(initial), &ok);
    if (!ok) return std::nullopt;
    return v.toStdString();
}

bool QtDialogs::passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) {
    frmPassword w(q(caption), accept, parent());
    return w.exec() == QDialog::Accepted;
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title, const std::string& filter,
                                                 const std::string& folder, bool forSaving) {
    QString f = forSaving ? QFileDialog::getSaveFileName(parent(), q(title), q(folder), q(filter))
                          : QFileDialog::getOpenFileName(parent(), q(title), q(folder), q(filter));
    if (f.isEmpty()) return std::nullopt;
    return f.toStdString();
}

}  // namespace vt::ui
