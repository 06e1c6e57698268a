// The fleet window's ships: moved between the fleet and the other fleet shown (the
// reorganisation view), selected by kind and speed, opened, drilled, repaired, destroyed or given
// to the government pool, and their small craft, magazines and XO racks.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <map>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/boxes.h"
#include "core/ui/confirm.h"
#include "core/ui/fillers.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"
#include "core/windowids.h"
#include "fleets/fleetchoices.h"
#include "fleets/movement.h"
#include "fleets/organise.h"
#include "fleets/reload.h"
#include "fleets/ui/fleetlists.h"
#include "fleets/ui/frmFleets.h"
#include "supply/craft.h"
#include "ui_frmFleets.h"

namespace vt::ui {

using namespace vt::fleets;

namespace {

using fleetlists::everyShip;
using fleetlists::lineShip;
using fleetlists::needFleet;
using fleetlists::openOn;
using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

// Ships between the fleet and the other fleet shown, and the buttons that select them by kind.
void frmFleets::connectShipMoves() {
    connect(ui_->cmdReorganize, &QPushButton::clicked, this, [this] { setReorganise(ui_->cmdReorganize->text() == "R&eorganize"); });
    connect(ui_->cmdRight, &QPushButton::clicked, this, [this] {
        if (!nOtherFleetID_) return;
        moveShips(selectedShips(ui_->lstShips), nOtherFleetID_);
        cboFleets_Click();
        showOther();
    });
    connect(ui_->cmdLeft, &QPushButton::clicked, this, [this] {
        if (!nFleetID_) return;
        moveShips(selectedShips(ui_->lstOther), nFleetID_);
        cboFleets_Click();
        showOther();
    });
    connect(ui_->cmdSelectDamaged, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstShips, 0); });
    connect(ui_->cmdRefit, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstShips, 1); });
    connect(ui_->cmdSelectShipyard, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstShips, 2); });
    connect(ui_->cmdSelectDamagedOther, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstOther, 0); });
    connect(ui_->cmdRefitOther, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstOther, 1); });
    connect(ui_->cmdSelectShipyardOther, &QPushButton::clicked, this, [this] { selectByTest(ui_->lstOther, 2); });
}

// The fleet's small craft, magazines and XO racks, and ships sent to the shipyard.
void frmFleets::connectShipLoads() {
    connect(ui_->cmdDeleteAll, &QPushButton::clicked, this, [this] {
        if (!needFleet(nFleetID_)) return;
        if (!selectedId<ExpendId>(ui_->cboSC)) return confirmStored(this, "Nothing deleted: the fleet's ships carry no small craft");
        DeleteAllSC del{access_, nFleetID_, selectedId<ExpendId>(ui_->cboSC)};
        const QString craft = ui_->cboSC->currentText(), fleet = ui_->cboFleets->currentText();
        const bool done = runShown(del);
        cboFleets_Click();
        if (done) confirmStored(this, "Deleted the " + craft + " of " + fleet);
    });
    connect(ui_->cmdSetAllSC, &QPushButton::clicked, this, [this] {
        if (!needFleet(nFleetID_)) return;
        SetAllSC set{access_, nFleetID_};
        const bool done = runShown(set);
        cboFleets_Click();
        if (done) confirmStored(this, "The ships of " + ui_->cboFleets->currentText() + " carry their classes' small craft now");
    });
    // The fleet display shows no magazines, so nothing is shown again.
    connect(ui_->cmdReloadMg, &QPushButton::clicked, this, [this] {
        if (!nFleetID_) return;
        ReloadFleetMagazines reload{access_, nFleetID_};
        if (runShown(reload)) confirmStored(this, QString::fromStdString(fleetReloadText(reload.done, ui_->cboFleets->currentText().toStdString())));
    });
    // The selected ships go to the race's complex in the system shown as the fleet's location.
    connect(ui_->cmdShipyard, &QPushButton::clicked, this, [this] {
        if (!nFleetID_ || !services().sendShipsToShipyard) return;
        services().sendShipsToShipyard(access_, nFleetID_, selectedId<SystemId>(ui_->cboLocation), selectedShips(ui_->lstShips));
    });
    connect(ui_->cmdXO, &QPushButton::clicked, this, [this] {
        if (!nFleetID_) return;
        ReloadFleetXO reload{access_, nFleetID_};
        if (runShown(reload)) confirmStored(this, "Reloaded the XO racks of " + ui_->cboFleets->currentText());
    });
}

// Ships selected by speed, opened by a double click, and fleets chosen in the tree.
void frmFleets::connectShipSelection() {
    connect(ui_->cmdSpeed, &QPushButton::clicked, this, [this] { selectBySpeed(ui_->lstShips, ui_->cboEqual, ui_->txtSpeed); });
    connect(ui_->cmdSpeedOther, &QPushButton::clicked, this,
            [this] { selectBySpeed(ui_->lstOther, ui_->cboEqualOther, ui_->txtSpeedOther); });
    // The up-down beside a speed box steps the number in it.
    for (auto [ud, box] : {std::pair{ui_->udSpeed, ui_->txtSpeed}, std::pair{ui_->udSpeedOther, ui_->txtSpeedOther}}) {
        connect(ud, &QScrollBar::valueChanged, box, [box = box](int v) { box->setText(QString::number(v)); });
        connect(box, &QLineEdit::textEdited, ud, [ud = ud](const QString& t) {
            QSignalBlocker quiet(ud);
            ud->setValue(speedBoxValue(t.toStdString()));
        });
    }
    connect(ui_->lstShips, &QListWidget::itemDoubleClicked, this, [this] { shipDoubleClicked(ui_->lstShips); });
    connect(ui_->lstOther, &QListWidget::itemDoubleClicked, this, [this] { shipDoubleClicked(ui_->lstOther); });
    connect(ui_->FleetTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { treeNodeClicked(node); });
}

void frmFleets::setReorganise(bool on) {
    ui_->fmDrill->setVisible(false);
    if (on && ui_->cboOther->count() > 0 && ui_->cboOther->currentIndex() < 0) {
        ui_->cboOther->setCurrentIndex(0);
        showOther();
    }
    ui_->cmdReorganize->setText(on ? "Finished" : "R&eorganize");
    ui_->cmdReorganize->setToolTip(on ? "Return to normal fleet window" : "Allows individual ships of fleet to be easily moved to other fleets");
    setWindowTitle(on ? "Fleets - Reorganization View" : "Fleets");
    ui_->fmSecondary->setVisible(on);
    ui_->fmSecondaryShips->setVisible(on);
    ui_->fmCombine->setVisible(!on);
    for (QWidget* b : std::initializer_list<QWidget*>{ui_->cmdSelectDamaged, ui_->cmdRefit, ui_->cmdSelectShipyard, ui_->cmdSpeed,
                                                      ui_->cboEqual, ui_->txtSpeed, ui_->udSpeed})
        b->setVisible(on);
    ui_->lstShips->setToolTip(on ? "List of ships in current fleet. Double click on a ship to move to secondary fleet"
                                 : "List of ships in fleet. Double click on a ship to view its details");
}

std::vector<ShipId> frmFleets::selectedShips(QListWidget* l) const {
    std::vector<ShipId> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) out.push_back(lineShip(l->item(i)));
    return out;
}

void frmFleets::selectByTest(QListWidget* l, int kind) {
    const std::vector<ShipId> ids = everyShip(l);
    std::map<ShipId, bool> hits;
    runAction("cmdSelect_Click", [&] { hits = selectTest(kind, ids); });
    for (int i = 0; i < l->count(); ++i)
        if (auto h = hits.find(ids[static_cast<size_t>(i)]); h != hits.end()) l->item(i)->setSelected(h->second);
}

void frmFleets::cmdGovt_Click() {
    if (!needFleet(nFleetID_)) return;
    GovtPool pool{access_, selectedShips(ui_->lstShips)};
    if (mayRun(pool) && dialogs().yesNo(kGovtPoolQuestion) && runShown(pool))
        for (const std::string& n : pool.notes) dialogs().message(n);
    if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
    // The population window's pool and fleet maintenance follow.
    if (services().refreshPopulations) services().refreshPopulations();
    cboFleets_Click();
}

void frmFleets::selectBySpeed(QListWidget* l, const QComboBox* compare, const QLineEdit* speed) {
    if (l->count() == 0) return;
    const int wanted = speedBoxValue(s(speed->text()));
    // A typed-over comparison box chooses nothing: every line is cleared.
    const int how = compare->currentIndex() >= 0 && compare->currentText() == compare->itemText(compare->currentIndex())
                        ? compare->currentIndex()
                        : -1;
    const std::vector<ShipId> ids = everyShip(l);
    runAction("cmdSpeed", [&] {
        const auto speeds = shipSpeeds(ids);
        for (int i = 0; i < l->count(); ++i) {
            const auto sp = speeds.find(ids[static_cast<size_t>(i)]);
            l->item(i)->setSelected(speedMatches(how, sp == speeds.end() ? 0 : sp->second, wanted));
        }
    });
}

void frmFleets::moveShips(const std::vector<ShipId>& shipIDs, FleetId toFleetID) {
    if (shipIDs.empty() || !toFleetID) return;
    // Named before the lists refill.
    const QString to = toFleetID == nOtherFleetID_ ? ui_->cboOther->currentText() : ui_->cboFleets->currentText();
    TransferShips move{access_, shipIDs, toFleetID};
    if (runShown(move))
        confirmStored(this, QString("Moved %1 ship%2 to %3").arg(shipIDs.size()).arg(shipIDs.size() == 1 ? "" : "s", to));
}

void frmFleets::shipDoubleClicked(QListWidget* from) {
    const int row = from->currentRow();
    if (row < 0) return;
    const ShipId shipID = lineShip(from->item(row));
    if (from == ui_->lstShips && ui_->cmdReorganize->text() == "R&eorganize") {
        OpenArgs a;
        a.shipID = shipID;
        a.raceID = nRaceID_;
        a.access = access_;
        openOn(win::frmShip, a);
        return;
    }
    // In the reorganisation view a double-click moves the ship to the other list's fleet.
    const FleetId to = from == ui_->lstShips ? nOtherFleetID_ : nFleetID_;
    if (!to) return;
    moveShips({shipID}, to);
    cboFleets_Click();
    showOther();
    if (row >= 1 && row - 1 < from->count()) from->setCurrentRow(row - 1, QItemSelectionModel::NoUpdate);
}

void frmFleets::cmdDestShips_Click() {
    if (!needFleet(nFleetID_)) return;
    DestroyShips destroy{access_, selectedShips(ui_->lstShips)};
    if (mayRun(destroy) && dialogs().yesNo(kDestroyShipsQuestion) && runShown(destroy))
        for (const std::string& n : destroy.notes) dialogs().message(n);
    cboFleets_Click();
}

void frmFleets::cmdSaveDrillChanges_Click() {
    if (!needFleet(nFleetID_)) return;
    std::vector<ShipLine> lines;
    for (int i = 0; i < ui_->lstShipsDrilled->count(); ++i) {
        auto* it = ui_->lstShipsDrilled->item(i);
        lines.push_back({lineShip(it), s(it->text()), it->checkState() == Qt::Checked});
    }
    SaveDrills drills{access_, nFleetID_, lines};
    if (!runShown(drills)) return;
    if (drills.capped) dialogs().message(kDrillCap);
    const auto& stored = drills.entries;
    for (size_t i = 0; i < stored.size(); ++i)
        ui_->lstShipsDrilled->item(static_cast<int>(i))->setCheckState(stored[i].ticked ? Qt::Checked : Qt::Unchecked);
}

void frmFleets::cmdRepairShields_Click() {
    if (!needFleet(nFleetID_)) return;
    RepairShields repair{access_, everyShip(ui_->lstShips)};
    if (runShown(repair)) cboFleets_Click();
}

}  // namespace vt::ui
