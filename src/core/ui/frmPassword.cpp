#include "core/ui/frmPassword.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/inputfilter.h"
#include "core/ui/windowregistry.h"
#include "ui_frmPassword.h"

namespace vt::ui {

frmPassword::frmPassword(const QString& caption, std::function<bool(const std::string&)> accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)), ui_(std::make_unique<Ui::frmPassword>()) {
    ui_->setupUi(this);
    setWindowTitle(caption);
    // Pasted text may not bring an apostrophe in either.
    ui_->txtPassword->setValidator(new QRegularExpressionValidator(QRegularExpression("[^']*"), ui_->txtPassword));
    blockTyped(this);

    connect(ui_->cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    fitTitle(this);
    adjustSize();
    formLoad(this);
    ui_->txtPassword->setFocus();
}

frmPassword::~frmPassword() = default;


void frmPassword::keyPressEvent(QKeyEvent* e) {
    // Escape cancels, as in every other window.
    if (e->text() == "'") {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPassword::cmdOK_Click() {
    bool ok = false;
    bool ran = runAction("cmdOK_Click", [&] { ok = accept_(ui_->txtPassword->text().toStdString()); });
    if (ran && ok) {
        accept();
        return;
    }
    if (ran) dialogs().message(kIncorrectPassword);
    // Typed again, the password replaces the refused text rather than running on from its end.
    ui_->txtPassword->selectAll();
    ui_->txtPassword->setFocus();
}

}  // namespace vt::ui
