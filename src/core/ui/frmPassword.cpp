#include "core/ui/frmPassword.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/action.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

frmPassword::frmPassword(const QString& caption, std::function<bool(const std::string&)> accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)) {
    setObjectName("frmPassword");
    setWindowTitle(caption);
    setModal(true);

    auto* label = new QLabel("Password", this);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName("txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setMaxLength(kMaxLength);
    // Pasted text may not bring an apostrophe in either.
    txtPassword_->setValidator(new QRegularExpressionValidator(QRegularExpression("[^']*"), txtPassword_));
    cmdOK_ = new QPushButton("&OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdCancel_ = new QPushButton("&Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setToolTip("Cancel entry of password");
    cmdOK_->setDefault(true);
    cmdCancel_->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtPassword_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addLayout(buttons);

    for (QWidget* w : {static_cast<QWidget*>(txtPassword_), static_cast<QWidget*>(cmdOK_),
                       static_cast<QWidget*>(cmdCancel_)})
        w->installEventFilter(this);

    connect(cmdOK_, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    formLoad(this);
    txtPassword_->setFocus();
}

bool frmPassword::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "'") return true;
    return QDialog::eventFilter(watched, e);
}

void frmPassword::keyPressEvent(QKeyEvent* e) {
    // No key is bound to Cancel.
    if (e->key() == Qt::Key_Escape || e->text() == "'") {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPassword::cmdOK_Click() {
    bool ok = false;
    bool ran = runAction("cmdOK_Click", [&] { ok = accept_(txtPassword_->text().toStdString()); });
    if (ran && ok) {
        accept();
        return;
    }
    if (ran) dialogs().message(kIncorrectPassword);
    txtPassword_->setFocus();
}

}  // namespace vt::ui
