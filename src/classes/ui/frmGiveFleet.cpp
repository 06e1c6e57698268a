#include "classes/ui/frmGiveFleet.h"
#include "core/ui/runcommand.h"

#include <QApplication>

#include "classes/transfer.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/loggedon.h"
#include "core/ui/fillers.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmGiveFleet.h"
#include "core/ui/accesswatch.h"
#include "core/menuguards.h"

namespace vt::ui {

frmGiveFleet::frmGiveFleet(const OpenArgs& args, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmGiveFleet>()), pickFleetID_(args.fleetID.value()) {
    ui_->setupUi(this);
    setObjectName(win::frmGiveFleet);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] {
        pickFleetID_ = 0;  // the handed-over fleet counts at opening only
        PopulateFleetList();
    });
    connect(ui_->cmdAmalgamate, &QPushButton::clicked, this, &frmGiveFleet::give);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Fleets given, made or renamed elsewhere: the fleet list follows, keeping its choice.
    onRecordsChanged(this, {"Fleet"}, [this](const Changes&) {
        const int32_t fleet = selectedItemData(ui_->cboFleet);
        PopulateFleetList();
        const int i = ui_->cboFleet->findData(fleet);
        if (i >= 0) ui_->cboFleet->setCurrentIndex(i);
    });
    formLoad(this);
    // Giving fleets away is the referee's, and the lists show every race's fleets.
    access_ = args.access;
    if (!access_.spaceMaster()) runAction("Form_Load", [&] { access_ = askSpaceMasterAccess(); });
    closeWhenAccessEnds(this, [this] { return access_; });
    if (!access_.spaceMaster()) {
        dialogs().message(kNoSMPermission);
        return;
    }
    PopulateRaceList();
    pickFleetID_ = 0;
    ui_->cmdAmalgamate->setFocus();
}

frmGiveFleet::~frmGiveFleet() = default;

void frmGiveFleet::PopulateRaceList() {
    ui_->cboRace->clear();
    ui_->cboReceiveRace->clear();
    std::vector<transfer::Entry> races;
    runAction("PopulateRaceList", [&] { races = transfer::transferRaces(); });
    for (const auto& r : races) {
        ui_->cboRace->addItem(QString::fromStdString(r.text), r.id);
        ui_->cboReceiveRace->addItem(QString::fromStdString(r.text), r.id);
    }
    if (races.empty()) return;
    ui_->cboReceiveRace->setCurrentIndex(0);
    const long def = loggedOnRace().value();
    const int giver = def > 0 ? ui_->cboRace->findData(static_cast<int>(def)) : -1;
    ui_->cboRace->setCurrentIndex(giver >= 0 ? giver : 0);
    PopulateFleetList();
}

void frmGiveFleet::PopulateFleetList() {
    ui_->cboFleet->clear();
    const RaceId race(selectedItemData(ui_->cboRace));
    if (!race || !access_.spaceMaster()) return;
    std::vector<transfer::Entry> fleets;
    runAction("PopulateFleetList", [&] { fleets = transfer::raceFleets(access_, race); });
    for (const auto& f : fleets) ui_->cboFleet->addItem(QString::fromStdString(f.text), f.id);
    if (pickFleetID_ >= 1) ui_->cboFleet->setCurrentIndex(ui_->cboFleet->findData(static_cast<int>(pickFleetID_)));
    else ui_->cboFleet->setCurrentIndex(fleets.empty() ? -1 : 0);
}

void frmGiveFleet::give() {
    const RaceId giver(selectedItemData(ui_->cboRace)), receiver(selectedItemData(ui_->cboReceiveRace));
    const FleetId fleet(selectedItemData(ui_->cboFleet));
    transfer::GiveFleet cmd{access_, giver, receiver, fleet};
    auto focusMissing = [&] {
        if (!receiver) ui_->cboReceiveRace->setFocus();
        else if (!giver) ui_->cboRace->setFocus();
        else if (!fleet) ui_->cboFleet->setFocus();
    };
    if (!mayRun(cmd)) {
        focusMissing();
        return;
    }
    if (!dialogs().yesNo(transfer::confirmText(ui_->cboRace->currentText().toStdString(), ui_->cboFleet->currentText().toStdString(),
                                               ui_->cboReceiveRace->currentText().toStdString())))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool given = runShown(cmd);
    QApplication::restoreOverrideCursor();
    if (!given) return;
    PopulateFleetList();  // the fleet given is no longer the giving race's
}

}  // namespace vt::ui
