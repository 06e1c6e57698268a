#include "core/ui/frmAbout.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/version.h"
#include "core/ui/windowregistry.h"
#include "ui_frmAbout.h"

namespace vt::ui {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmAbout>()) {
    ui_->setupUi(this);
    const auto& s = ctx().settings;
    setWindowTitle(QString("About ") + kProgramTitle);
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                            : QApplication::windowIcon();
    ui_->picIcon->setPixmap(icon.pixmap(48, 48));
    ui_->lblTitle->setText(kProgramTitle);
    ui_->lblVersion->setText(QString("Version ") + kVersionText);
    ui_->lblFolder->setText(gameFolderLine());
    ui_->lblDescription->setText("See Help - Information for the rights notices. Support: " +
                                 QString::fromStdString(s.contactAddress));
    ui_->lblDisclaimer->setText("Designed by " + QString::fromStdString(s.authorName) + " - " +
                                QString::fromStdString(s.designerContact));
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    fitTitle(this);
    placeWindow(this);
}

frmAbout::~frmAbout() = default;

QString gameFolderLine() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return "Game folder: " + QString::fromStdString(ec ? std::string("(none)") : folder.string());
}

void frmAbout::cmdSysInfo_Click() {
    QStringList parts = QProcess::splitCommand(QString::fromStdString(ctx().settings.systemInfoCommand));
    if (!parts.isEmpty()) {
        QString program = parts.takeFirst();
        if (!QStandardPaths::findExecutable(program).isEmpty() || QFileInfo(program).isExecutable()) {
            if (QProcess::startDetached(program, parts)) return;
        }
    }
    dialogs().message(kSysInfoUnavailable);
}

}  // namespace vt::ui
