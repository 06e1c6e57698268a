#include "core/ui/frmCopyright.h"

#include <QFontMetrics>

#include "core/context.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"
#include "ui_frmCopyright.h"
#include "core/ui/qstrings.h"
#include "core/ui/frmAbout.h"
#include "core/version.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
}  // namespace

QString frmCopyright::titleLine() {
    return QString("Veltrane Assistant v%1.%2 by ").arg(kVersionMajor).arg(kVersionMinor, 2, 10, QChar('0')) +
           q(ctx().settings.authorName);
}

QString frmCopyright::rightsNotice() {
    return QString("Veltrane Assistant is free software: you may share and change it under the %1 (%2). It comes "
                   "with no warranty. The package's copyright file, /usr/share/doc/veltrane/copyright, holds the "
                   "terms. The program's home: %3")
        .arg(kLicenseName, kLicense, kHomepage);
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
    p << rightsNotice();
    p << q(s.iconCredit);
    return p.join("\n\n");
}

frmCopyright::frmCopyright(QWidget* parent, int interval)
    : QDialog(parent), ui_(std::make_unique<Ui::frmCopyright>()) {
    ui_->setupUi(this);
    ui_->Text2->setText(titleLine());
    ui_->Text1->setPlainText(noticeText());
    ui_->lblFolder->setText(gameFolderLine());
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::accept);
    // Sized from its texts, not its layout's least size: the title line whole, the notice in
    // lines of a readable length, and the caption whole in the title bar.
    const QFontMetrics m = ui_->Text2->fontMetrics();
    ui_->Text2->setMinimumWidth(m.horizontalAdvance(ui_->Text2->text()) + 2 * m.averageCharWidth() + 8);
    ui_->Text1->setMinimumSize(60 * m.averageCharWidth(), 16 * m.lineSpacing());
    fitTitle(this);

    timer_.setObjectName("Timer1");
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &frmCopyright::Timer1_Timer);
    if (interval > 0) timer_.start();

    // The window takes a remembered position but does not store one.
    placeWindow(this);
}

frmCopyright::~frmCopyright() = default;

void frmCopyright::Timer1_Timer() {
    if (!windowValues().bInfoFromMenu) accept();
}

}  // namespace vt::ui
