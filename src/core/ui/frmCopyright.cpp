#include "core/ui/frmCopyright.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/context.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QString frmCopyright::titleLine() {
    return "Veltrane Assistant v7.00 by " + q(ctx().settings.authorName);
}

QString frmCopyright::noticeText() {
    const auto& s = ctx().settings;
    QStringList p;
    p << "Veltrane Assistant is designed for use with " + q(s.boardGameTitle) +
             ". You need to own the game's rules to use it.";
    p << "The rules can be obtained from " + q(s.rulesSource) + ". Recommended: " + q(s.recommendedProducts) + ".";
    p << "Later editions of the game are not supported.";
    p << "Veltrane Assistant is unofficial and is not supported by " + q(s.publisherName) + ".";
    p << "It follows the official rules as closely as possible and offers a limited number of optional rules "
         "for campaigns with house rules.";
    p << "Comments, error reports and suggestions are welcome at " + q(s.contactAddress) + ".";
    p << q(s.iconCredit);
    return p.join("\n\n");
}

frmCopyright::frmCopyright(QWidget* parent, int interval) : QDialog(parent) {
    setObjectName("frmCopyright");
    setWindowTitle("Veltrane Assistant Information");
    setModal(true);

    auto* text2 = new QLineEdit(titleLine(), this);
    text2->setObjectName("Text2");
    text2->setReadOnly(true);
    auto* text1 = new QPlainTextEdit(noticeText(), this);
    text1->setObjectName("Text1");
    text1->setReadOnly(true);
    auto* command1 = new QPushButton("Close", this);
    command1->setObjectName("Command1");
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->addWidget(text2);
    box->addWidget(text1);
    box->addWidget(command1, 0, Qt::AlignRight);
    resize(520, 380);

    timer_.setObjectName("Timer1");
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &frmCopyright::Timer1_Timer);
    if (interval > 0) timer_.start();

    // The window takes a remembered position but does not store one.
    placeWindow(this);
}

void frmCopyright::Timer1_Timer() {
    if (!windowValues().bInfoFromMenu) accept();
}

}  // namespace vt::ui
