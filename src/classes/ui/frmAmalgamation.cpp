#include "classes/ui/frmAmalgamation.h"

#include <QApplication>

#include "classes/amalgamation.h"
#include "core/loggedon.h"
#include "core/ui/accesswatch.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/guards.h"
#include "core/ui/runcommand.h"
#include "core/ui/fillers.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmAmalgamation.h"

namespace vt::ui {

frmAmalgamation::frmAmalgamation(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmAmalgamation>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAmalgamation);
    // It shows every race: the referee's, which goes when the access it was opened with ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
    connect(ui_->cmdAmalgamate, &QPushButton::clicked, this, &frmAmalgamation::amalgamate);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    formLoad(this);
    PopulateRaceList();
}

frmAmalgamation::~frmAmalgamation() = default;

void frmAmalgamation::PopulateRaceList() {
    std::vector<amalgamation::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = amalgamation::amalgamationRaces(); });
    for (const auto& r : races) {
        ui_->cboRace->addItem(QString::fromStdString(r.Title), r.RaceID.value());
        ui_->cboReceiveRace->addItem(QString::fromStdString(r.Title), r.RaceID.value());
    }
    const long def = loggedOnRace().value();
    ui_->cboRace->setCurrentIndex(def > 0 ? ui_->cboRace->findData(static_cast<int>(def)) : -1);
    ui_->cboReceiveRace->setCurrentIndex(-1);
}

void frmAmalgamation::amalgamate() {
    const RaceId receiver(selectedItemData(ui_->cboReceiveRace)), giver(selectedItemData(ui_->cboRace));
    amalgamation::Amalgamate cmd{{}, receiver, giver, {}};
    CommandRefusal refusal;
    if (!runAction("cmdAmalgamate", [&] { refusal = checkOf(cmd, raceOf(cmd)); })) return;
    if (refusal) {
        dialogs().message(*refusal);
        if (!receiver) ui_->cboReceiveRace->setFocus();
        else if (!giver) ui_->cboRace->setFocus();
        return;
    }
    const auto referee = guardAccess({GuardKind::SpaceMaster, amalgamation::kNoPermission});
    if (!referee) return;
    if (!dialogs().yesNo(amalgamation::confirmText(ui_->cboRace->currentText().toStdString(), ui_->cboReceiveRace->currentText().toStdString())))
        return;
    cmd.access = *referee;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = runShown(cmd);
    QApplication::restoreOverrideCursor();
    if (!done) return;
    const std::string* report = &cmd.report;
    ui_->txtAmal->setPlainText(QString::fromStdString(*report).replace("\r\n", "\n"));
}

}  // namespace vt::ui
