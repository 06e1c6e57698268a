#include "command/ui/frmDatagroups.h"

#include <QCloseEvent>
#include <QPushButton>

#include "command/datagroups.h"
#include "command/ui/entries.h"
#include "core/ui/boxes.h"
#include "core/ui/fillers.h"
#include "core/namelength.h"
#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ui_frmDatagroups.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmDatagroups::frmDatagroups(const OpenArgs& args, QWidget* parent)
    : RegisteredWindow(win::frmDatagroups, parent), ui_(std::make_unique<Ui::frmDatagroups>()) {
    ui_->setupUi(this);
    race_ = args.raceID.value();
    // The opener's access when it covers the race, else the race's password now.
    access_ = args.access.covers(RaceId(race_)) ? args.access : askRaceAccess(RaceId(race_));
    ui_->cboGroups->setInsertPolicy(QComboBox::NoInsert);
    ui_->stkLists->setCurrentWidget(ui_->Frame1);
    blockTyped(this);

    connectDatagroupControls();
    connectShipMoves();
    connectCommanderControls();
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.commanderID = CommanderId(commander_);
                              a.fleetID = FleetId(fleet_);
                              return a;
                          },
                          {},
                          false});

    runAction("PopulateFleetList", [&] { fillEntries(ui_->cboFleets, command::datagroupFleets(access_, RaceId(race_))); });
    if (args.fleetID.value() > 0) {
        const int i = indexOfId(ui_->cboFleets, args.fleetID.value());
        if (i >= 0) {
            ui_->cboFleets->setCurrentIndex(i);
            fleetChosen();
        }
    }
    followOtherWindows();
    updateButtons();
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmDatagroups::~frmDatagroups() = default;

// The fleet and datagroup lists and the buttons that make, rename, empty and delete datagroups.
void frmDatagroups::connectDatagroupControls() {
    connect(ui_->cboFleets, &QComboBox::activated, this, [this] { fleetChosen(); });
    connect(ui_->cboGroups, &QComboBox::activated, this, [this] { datagroupChosen(); });
    // A name typed over the datagroup's is a rename to save, not a datagroup to act on.
    connect(ui_->cboGroups, &QComboBox::editTextChanged, this, [this] { updateButtons(); });
    connect(ui_->cmdName, &QPushButton::clicked, this, [this] {
        const int32_t dg = current_;
        if (dg <= 0) return;
        command::SaveDatagroupNames save{access_, DatagroupId(dg), s(ui_->cboGroups->currentText()), s(ui_->txtShort->text())};
        if (!runShown(save)) return;
        PopulateDatagroupList();
        const int i = indexOfId(ui_->cboGroups, dg);
        if (i >= 0) {
            ui_->cboGroups->setCurrentIndex(i);
            datagroupChosen();
        }
    });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] {
        if (!fleet_) return;
        command::NewDatagroup add{access_, FleetId(fleet_)};
        if (!mayRun(add)) return;
        if (!ui_->chkAuto->isChecked()) {
            if (!askNameInto(add.name, command::kDatagroupNamePrompt, command::kDatagroupNameTitle, "datagroup", kMaxDatagroupName))
                return;
        }
        if (!runShown(add)) return;
        selectLastDatagroup();
        ui_->cboGroups->setFocus();
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        if (!datagroup()) return;
        command::DeleteDatagroup del{access_, DatagroupId(datagroup())};
        if (!runShown(del)) return;
        ui_->txtCommander->setText(command::kNoCommanderAssigned);
        ui_->lstGroup->clear();
        PopulateDatagroupList();
        if (ui_->cboGroups->count()) {
            ui_->cboGroups->setCurrentIndex(0);
            datagroupChosen();
        }
        PopulateFleetShipList();
    });
    connect(ui_->cmdDeleteAll, &QPushButton::clicked, this, [this] {
        if (!datagroup() || !fleet_) return;
        command::DeleteAllDatagroups del{access_, FleetId(fleet_)};
        if (!runShown(del)) return;
        ui_->txtCommander->clear();
        ui_->txtShort->clear();
        ui_->lstGroup->clear();
        PopulateDatagroupList();
        PopulateFleetShipList();
    });
    connect(ui_->cmdEmpty, &QPushButton::clicked, this, [this] {
        if (!datagroup() || !fleet_) return;
        command::EmptyDatagroups empty{access_, FleetId(fleet_)};
        if (!runShown(empty)) return;
        ui_->lstGroup->clear();
        PopulateFleetShipList();
    });
    connect(ui_->cmdAssign, &QPushButton::clicked, this, [this] {
        if (!fleet_) return;
        command::AutoAssignDatagroups assign{access_, FleetId(fleet_)};
        std::optional<std::string> question;
        if (!mayRun(assign) || !runAction("cmdAssign_Click", [&] { question = command::autoAssignQuestion(access_, assign.fleetID); })) return;
        if (question && !dialogs().yesNo(*question)) return;
        if (!runShown(assign)) return;
        selectLastDatagroup();
        PopulateFleetShipList();
        // Ships without a datalink form no datagroup: a run that made none says why.
        confirmStored(this, !assign.last.real() ? QString("No ship of this fleet has a datalink: Auto Assign made no datagroup")
                                       : QString("Auto Assign divided the fleet into datagroups by its datalinks"));
    });
}

// Ships between the fleet's list and the datagroup's, by the arrows or a double click.
void frmDatagroups::connectShipMoves() {
    auto moveIn = [this](const std::vector<int32_t>& ships) {
        if (!datagroup()) {
            dialogs().message("Please create a datagroup before assigning ships");
            ui_->cmdNew->setFocus();
            return;
        }
        moveShips(ships, DatagroupId(datagroup()));
        PopulateFleetShipList();
        PopulateDGShipList();
    };
    auto moveOut = [this](const std::vector<int32_t>& ships) {
        moveShips(ships, DatagroupId());
        PopulateFleetShipList();
        PopulateDGShipList();
    };
    connect(ui_->cmdRight, &QPushButton::clicked, this, [this, moveIn] { moveIn(selectedIds(ui_->lstFleet)); });
    connect(ui_->cmdLeft, &QPushButton::clicked, this, [this, moveOut] { moveOut(selectedIds(ui_->lstGroup)); });
    connect(ui_->lstFleet, &QListWidget::itemDoubleClicked, this,
            [moveIn](QListWidgetItem* item) { moveIn({item->data(Qt::UserRole).toInt()}); });
    connect(ui_->lstGroup, &QListWidget::itemDoubleClicked, this,
            [moveOut](QListWidgetItem* item) { moveOut({item->data(Qt::UserRole).toInt()}); });
    connect(ui_->chkGrade, &QCheckBox::clicked, this, [this](bool on) {
        if (on) PopulateFleetShipList();
    });
}

// The datagroup's commander: chosen from the race's unassigned commanders, or relieved.
void frmDatagroups::connectCommanderControls() {
    connect(ui_->cmdSelectCmdr, &QPushButton::clicked, this, [this] {
        if (!datagroup()) return;
        if (ui_->stkLists->currentWidget() != ui_->fmCommander) {
            std::vector<command::Entry> list;
            runAction("PopulateCommanderList", [&] { list = command::availableCommanders(access_, RaceId(race_)); });
            if (list.empty()) {
                dialogs().message(command::kNoUnassignedCommanders);
                return;
            }
            fillEntries(ui_->lstCommanders, list);
            ui_->lstCommanders->setCurrentRow(0);
            ui_->cmdSelectCmdr->setText("Sa&ve");
            ui_->stkLists->setCurrentWidget(ui_->fmCommander);
            return;
        }
        command::SelectDatagroupCommander select{access_, FleetId(fleet_), DatagroupId(datagroup()), CommanderId(currentId(ui_->lstCommanders)),
                                                 s(ui_->cboGroups->currentText()), s(ui_->cboFleets->currentText())};
        if (fleet_) runShown(select);
        toShipLists();
        datagroupChosen();
    });
    connect(ui_->cmdDismiss, &QPushButton::clicked, this, [this] {
        if (!datagroup()) return;
        command::RelieveDatagroupCommander relieve{access_, DatagroupId(datagroup())};
        if (runShown(relieve)) ui_->txtCommander->setText(command::kNoCommanderAssigned);
    });
}

// Fleets made, renamed or deleted and datagroups changed by other windows (or the month) show
// here too, as do the ranks and classes the commander and ships are shown with; the fleet and
// datagroup chosen stay chosen while they exist, a name typed stays.
void frmDatagroups::followOtherWindows() {
    onRecordsChanged(this, {"Fleet", "Datagroups", "Ship", "Commander", "Ranks", "ShipClass"}, [this](const Changes& c) {
        if (c.touches("Fleet")) {
            runAction("PopulateFleetList", [&] { fillEntries(ui_->cboFleets, command::datagroupFleets(access_, RaceId(race_))); });
            const int i = fleet_ ? indexOfId(ui_->cboFleets, fleet_) : -1;
            if (i >= 0) {
                ui_->cboFleets->setCurrentIndex(i);
            } else if (fleet_) {
                fleet_ = 0;
                current_ = 0;
                ui_->cboGroups->clear();
                ui_->txtShort->clear();
                ui_->txtCommander->clear();
                ui_->lstFleet->clear();
                ui_->lstGroup->clear();
            }
        }
        if (!fleet_) return updateButtons();
        if (c.touches("Datagroups")) {
            const int32_t shown = datagroup();
            refillKeepingTyped(ui_->cboGroups, [&] {
                runAction("PopulateDatagroupList", [&] { fillEntries(ui_->cboGroups, command::fleetDatagroups(access_, FleetId(fleet_))); });
                const int i = shown ? indexOfId(ui_->cboGroups, shown) : -1;
                if (i >= 0) ui_->cboGroups->setCurrentIndex(i);
            });
            if (!datagroup()) current_ = 0;
            if (datagroup()) runAction("cboGroups_Click", [&] { ui_->txtShort->setText(q(command::datagroupShortName(access_, DatagroupId(datagroup())))); });
        }
        PopulateFleetShipList();
        PopulateDGShipList();
        ShowDGCommander();
        updateButtons();
    });
}

// Ships into the datagroup or out of theirs; nothing selected moves nothing.
void frmDatagroups::moveShips(const std::vector<int32_t>& ships, DatagroupId datagroupID) {
    if (ships.empty()) return;
    command::SetShipsDatagroup move{access_, {}, datagroupID};
    for (int32_t ship : ships) move.shipIDs.push_back(ShipId(ship));
    runShown(move);
}

int32_t frmDatagroups::datagroup() const {
    const int i = ui_->cboGroups->currentIndex();
    return i >= 0 && ui_->cboGroups->currentText() == ui_->cboGroups->itemText(i) ? ui_->cboGroups->itemData(i).toInt() : 0;
}

void frmDatagroups::updateButtons() {
    ui_->cmdNew->setEnabled(fleet_ != 0);
    ui_->cmdAssign->setEnabled(fleet_ != 0);
    ui_->cmdName->setEnabled(current_ > 0);
    const bool chosen = datagroup() != 0;
    for (QPushButton* b : {ui_->cmdDelete, ui_->cmdDeleteAll, ui_->cmdEmpty, ui_->cmdSelectCmdr, ui_->cmdDismiss})
        b->setEnabled(chosen && fleet_ != 0);
}

void frmDatagroups::toShipLists() {
    ui_->cmdSelectCmdr->setText("Select Cmd&r");
    ui_->stkLists->setCurrentWidget(ui_->Frame1);
}

void frmDatagroups::fleetChosen() {
    ui_->lstGroup->clear();
    const int32_t fleet = chosenId(ui_->cboFleets);
    if (!fleet) return;
    fleet_ = fleet;
    current_ = 0;
    PopulateDatagroupList();
    if (ui_->cboGroups->count()) {
        ui_->cboGroups->setCurrentIndex(0);
        datagroupChosen();
    } else {
        ui_->txtShort->clear();
        ui_->txtCommander->clear();
    }
    PopulateFleetShipList();
    updateButtons();
}

void frmDatagroups::PopulateDatagroupList() {
    runAction("PopulateDatagroupList", [&] { fillEntries(ui_->cboGroups, command::fleetDatagroups(access_, FleetId(fleet_))); });
    ui_->cboGroups->setEditText({});
    updateButtons();
}

void frmDatagroups::selectLastDatagroup() {
    PopulateDatagroupList();
    if (!ui_->cboGroups->count()) return;
    ui_->cboGroups->setCurrentIndex(ui_->cboGroups->count() - 1);
    datagroupChosen();
}

void frmDatagroups::datagroupChosen() {
    const int32_t dg = datagroup();
    if (!dg) return;
    runAction("cboGroups_Click", [&] { ui_->txtShort->setText(q(command::datagroupShortName(access_, DatagroupId(dg)))); });
    PopulateDGShipList();
    ShowDGCommander();
    updateButtons();
}

void frmDatagroups::PopulateFleetShipList() {
    runAction("PopulateFleetShipList", [&] { fillEntries(ui_->lstFleet, command::unassignedShips(access_, FleetId(fleet_), ui_->chkGrade->isChecked())); });
}

void frmDatagroups::PopulateDGShipList() {
    if (const int32_t dg = datagroup()) current_ = dg;
    runAction("PopulateDGShipList", [&] { fillEntries(ui_->lstGroup, command::datagroupShips(access_, DatagroupId(current_), ui_->chkGrade->isChecked())); });
}

void frmDatagroups::ShowDGCommander() {
    const int32_t dg = datagroup();
    if (!dg) return;
    std::optional<command::Entry> c;
    runAction("ShowDGCommander", [&] { c = command::datagroupCommander(access_, DatagroupId(dg)); });
    if (!c) {
        ui_->txtCommander->setText(command::kNoCommanderAssigned);
        commander_ = 0;
        return;
    }
    ui_->txtCommander->setText(q(c->text));
    commander_ = c->id;
}

}  // namespace vt::ui
