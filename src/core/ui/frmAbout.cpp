#include "core/ui/frmAbout.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

#include "core/context.h"
#include "core/dialogs.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setModal(true);
    setWindowTitle(QString("About ") + kProgramTitle);
    const auto& s = ctx().settings;

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                      : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));
    auto* lblTitle = new QLabel(kProgramTitle, this);
    lblTitle->setObjectName("lblTitle");
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblTitle->setFont(f);
    auto* lblVersion = new QLabel(QString("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
                                  this);
    lblVersion->setObjectName("lblVersion");
    auto* lblDescription = new QLabel(
        "See Help - Information for the rights notices. Support: " + QString::fromStdString(s.contactAddress), this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    auto* lblDisclaimer = new QLabel("Designed by " + QString::fromStdString(s.authorName) + " - " +
                                         QString::fromStdString(s.designerContact),
                                     this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    auto line = [this] {
        auto* l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* g = new QGridLayout(this);
    g->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(lblTitle, 0, 1, 1, 2);
    g->addWidget(lblVersion, 1, 1, 1, 2);
    g->addWidget(line(), 2, 0, 1, 3);
    g->addWidget(lblDescription, 3, 0, 1, 3);
    g->addWidget(line(), 4, 0, 1, 3);
    g->addWidget(lblDisclaimer, 5, 0, 1, 2);
    g->addWidget(cmdOK, 5, 2);
    g->addWidget(cmdSysInfo, 6, 2);
    resize(420, 260);
    placeWindow(this);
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
