#include "ordnance/ui/frmSC.h"

#include <QCloseEvent>
#include <QSignalBlocker>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/guards.h"
#include "core/ui/runcommand.h"
#include "core/ui/accesswatch.h"
#include "core/numbers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ordnance/ui/itemlist.h"
#include "ordnance/ui/moves.h"
#include "ui_frmSC.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
}  // namespace

frmSC::frmSC(const OpenArgs& args, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmSC>()), raceID_(args.raceID.value()), techLevel_(args.techLevel) {
    ui_->setupUi(this);
    setObjectName(win::frmSC);
    setAttribute(Qt::WA_DeleteOnClose);
    // The opener's access when it covers the race, else the race's password now; refused, the
    // window shows nothing of the race and so moves nothing.
    access_ = args.access.covers(RaceId(static_cast<int32_t>(raceID_))) ? args.access : askRaceAccess(RaceId(static_cast<int32_t>(raceID_)));
    if (!access_.covers(RaceId(static_cast<int32_t>(raceID_)))) raceID_ = 0;
    assignedSC_ = std::make_unique<ItemList>(ui_->lstAssignedSC);
    avSC_ = std::make_unique<ItemList>(ui_->lstAvSC);
    assignedCargo_ = std::make_unique<ItemList>(ui_->lstAssignedCargo);
    avCargo_ = std::make_unique<ItemList>(ui_->lstAvCargo);
    st_.raceID = RaceId(static_cast<int32_t>(raceID_));
    st_.access = access_;
    st_.techLevel = techLevel_;
    for (QComboBox* c : {ui_->cboTransfer, ui_->cboTransfer2}) {
        QSignalBlocker quiet(c);
        for (const char* m : ordnance::kTransferModes) c->addItem(m);
        c->setCurrentIndex(ordnance::ByType);
    }
    connect(ui_->cboShip, qOverload<int>(&QComboBox::activated), this, [this] { cboShip_Click(); });
    connect(ui_->cboShipSC, qOverload<int>(&QComboBox::activated), this, [this] { cboShipSC_Click(); });
    connect(ui_->cboTransfer, qOverload<int>(&QComboBox::activated), this, [this] { cboTransfer_Click(false); });
    connect(ui_->cboTransfer2, qOverload<int>(&QComboBox::activated), this, [this] { cboTransfer_Click(true); });
    connect(ui_->chkPCF, &QCheckBox::clicked, this, [this] { cboTransfer_Click(true); });
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, [this] { PopulateShipList(); });
    connect(ui_->lstAvSC, &QTableView::doubleClicked, this, [this] { lstDblClick(true, true); });
    connect(ui_->lstAssignedSC, &QTableView::doubleClicked, this, [this] { lstDblClick(true, false); });
    connect(ui_->lstAvCargo, &QTableView::doubleClicked, this, [this] { lstDblClick(false, true); });
    connect(ui_->lstAssignedCargo, &QTableView::doubleClicked, this, [this] { lstDblClick(false, false); });
    connect(ui_->cmdFilterCargo, &QPushButton::clicked, this, [this] {
        if (filterWindow_) {
            filterWindow_->raise();
            filterWindow_->activateWindow();
            return;
        }
        OpenArgs a;
        a.raceID = RaceId(raceID_);
        a.access = access_;
        a.techLevel = techLevel_;
        filterWindow_ = openWindow(win::frmFilterSC, a);
        // Its close shows ship A's lists again under the new flags.
        if (filterWindow_) connect(filterWindow_, &QObject::destroyed, this, [this] { cboShip_Click(); });
    });
    connect(ui_->cmdClass, &QPushButton::clicked, this, [this] {
        if (st_.shipA && setClassSC()) cboShip_Click();
    });
    connect(ui_->cmdDeleteCargo, &QPushButton::clicked, this, [this] {
        if (st_.shipA && deleteAllAboard(false)) cboShip_Click();
    });
    connect(ui_->cmdDeleteSC, &QPushButton::clicked, this, [this] {
        if (st_.shipA && deleteAllAboard(true)) cboShip_Click();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.shipID = st_.shipA;
        a.classID = ShipClassId(classA_);
        a.fleetID = FleetId(fleetA_);
        a.raceID = RaceId(raceID_);
        a.access = access_;
        return a;
    };
    installHotKeys(this, keys);
    // Loads changed elsewhere (the unit window, the fleet window, a month's end) show here too.
    onRecordsChanged(this, {"ShipSC", "ShipItem", "SystemItem", "Ship", "ShipyardTask"}, [this](const Changes&) {
        if (st_.shipA) cboShip_Click();
    });
    formLoad(this);
    PopulateShipList(args.shipID.value());
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmSC::~frmSC() = default;

void frmSC::closeEvent(QCloseEvent* e) {
    if (filterWindow_) {
        disconnect(filterWindow_, nullptr, this, nullptr);
        filterWindow_->close();
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

ordnance::ShipFilter frmSC::filter() {
    ordnance::ShipFilter f{ui_->chkBB->isChecked(), ui_->chkHB->isChecked(), ui_->chkGB->isChecked(), ui_->chkCargo->isChecked()};
    f.normalise();
    ui_->chkBB->setChecked(f.boatBays);
    return f;
}

ordnance::CraftState frmSC::state() const {
    ordnance::CraftState s = st_;
    s.maxBoatBays = LeadingNumber(ui_->txtBB->text().toStdString());
    s.hangarBays = LeadingNumber(ui_->txtHB->text().toStdString());
    s.gunboatRacks = LeadingNumber(ui_->txtGB->text().toStdString());
    s.scMode = ui_->cboTransfer->currentIndex();
    s.cargoMode = ui_->cboTransfer2->currentIndex();
    s.includePCF = ui_->chkPCF->isChecked();
    return s;
}

void frmSC::PopulateShipList(long openShipID) {
    std::vector<ordnance::ListEntry> ships;
    const auto f = filter();
    runAction("PopulateShipList", [&] { ships = ordnance::filteredShips(access_, RaceId(static_cast<int32_t>(raceID_)), f); });
    QComboBox* c = ui_->cboShip;
    {
        QSignalBlocker quiet(c);
        c->clear();
        for (const auto& s : ships) c->addItem(q(s.text), static_cast<qlonglong>(s.id));
        // The ship handed over when the filters list it, else the first ship (a ship without
        // bays, holds or racks left the window on none, its lists empty).
        const int handed = openShipID > 0 ? c->findData(static_cast<qlonglong>(openShipID)) : -1;
        c->setCurrentIndex(handed >= 0 ? handed : (ships.empty() ? -1 : 0));
    }
    if (c->currentIndex() >= 0) cboShip_Click();
}

void frmSC::cboShip_Click() {
    if (ui_->cboShip->currentIndex() >= 0) {
        const auto ship = static_cast<int32_t>(ui_->cboShip->currentData().toLongLong());
        std::optional<ordnance::ShipCard> card;
        runAction("cboShip", [&] { card = ordnance::readShipCard(access_, RaceId(static_cast<int32_t>(raceID_)), ShipId(ship)); });
        if (!card) {
            dialogs().message("No Record of Ship in cboShip_Click");
            return;
        }
        st_.shipA = ShipId(card->shipID);
        st_.systemA = SystemId(card->systemID);
        classA_ = card->classID;
        fleetA_ = card->fleetID;
        ui_->txtHB->setText(q(card->hangarBays));
        ui_->txtBB->setText(q(card->boatBays));
        ui_->txtGB->setText(q(card->gunboatRacks));
        ui_->txtShipClass->setText(q(card->className));
        ui_->txtFleet->setText(q(card->fleetName));
        ui_->txtSystem->setText(q(card->systemName));
        ui_->txtMaxHold->setText(q(card->maxHolds));
        ui_->fmA->setTitle(q("Capacity - " + card->shipName));
        ui_->lblSC->setText(q("Small Craft assigned to " + card->shipName));
        ui_->lblCargo->setText(q("Cargo assigned to " + card->shipName));
        if (ui_->cboTransfer->currentIndex() == ordnance::SystemStock)
            ui_->lblSC2->setText("Small Craft assigned to " + ui_->txtSystem->text());
        if (ui_->cboTransfer2->currentIndex() == ordnance::SystemStock)
            ui_->lblCargo2->setText("Cargo assigned to " + ui_->txtSystem->text());
    }
    if (!st_.shipA) return;
    PopulateSysShips();
    PopulateAttachedSC();
    PopulateAttachedExpendables();
    PopulateExpendables();
    PopulateSC();
}

void frmSC::PopulateSysShips() {
    const long before = st_.shipB.value();
    std::vector<ordnance::ListEntry> ships;
    const auto f = filter();
    runAction("PopulateSysShips", [&] { ships = ordnance::shipsInSystem(access_, RaceId(static_cast<int32_t>(raceID_)), st_.systemA, st_.shipA.value(), f); });
    QComboBox* c = ui_->cboShipSC;
    {
        QSignalBlocker quiet(c);
        c->clear();
        for (const auto& s : ships) c->addItem(q(s.text), static_cast<qlonglong>(s.id));
        // The same ship B stays chosen after a change, when it is still there.
        const int again = c->findData(static_cast<qlonglong>(before));
        c->setCurrentIndex(ships.empty() ? -1 : (again >= 0 ? again : 0));
    }
    if (ships.empty()) {
        ui_->fmShipB->setTitle(ordnance::kNoOtherShips);
        clearShipB();
        avSC_->fill({});
        avCargo_->fill({});
        return;
    }
    ui_->fmShipB->setTitle("Ship B  (where required)");
    cboShipSC_Click();
}

void frmSC::clearShipB() {
    st_.shipB = ShipId();
    for (QLineEdit* t : {ui_->txtClass, ui_->txtFleet2, ui_->txtHB2, ui_->txtBB2, ui_->txtGB2, ui_->txtMaxHold2, ui_->txtHold2, ui_->txtBBAvail2})
        t->clear();
    ui_->fmB->setTitle("Capacity - Ship B");
    for (QComboBox* c : {ui_->cboTransfer, ui_->cboTransfer2}) c->setItemText(ordnance::ShipToShip, "Transfer to/from Ship B");
    if (ui_->cboTransfer->currentIndex() == ordnance::ShipToShip) {
        ui_->lblSC2->setText(ordnance::kNoOtherShips);
        avSC_->fill({});
    }
    if (ui_->cboTransfer2->currentIndex() == ordnance::ShipToShip) {
        ui_->lblCargo2->setText(ordnance::kNoOtherShips);
        avCargo_->fill({});
    }
}

void frmSC::cboShipSC_Click() {
    if (ui_->cboShipSC->currentIndex() < 0) {
        clearShipB();
        return;
    }
    const auto ship = static_cast<int32_t>(ui_->cboShipSC->currentData().toLongLong());
    std::optional<ordnance::ShipCard> card;
    runAction("cboShipSC", [&] { card = ordnance::readShipCard(access_, RaceId(static_cast<int32_t>(raceID_)), ShipId(ship)); });
    if (!card) {
        dialogs().message("No Record of Ship in cboShipSC_Click");
        return;
    }
    st_.shipB = ShipId(card->shipID);
    ui_->txtClass->setText(q(card->className));
    ui_->txtFleet2->setText(q(card->fleetName));
    ui_->txtHB2->setText(q(card->hangarBays));
    ui_->txtBB2->setText(q(card->boatBays));
    ui_->txtGB2->setText(q(card->gunboatRacks));
    ui_->txtMaxHold2->setText(q(card->maxHolds));
    ui_->txtHold2->setText(q(card->freeHolds));
    ui_->txtBBAvail2->setText(q(card->freeBoatBays));
    ui_->fmB->setTitle(q("Capacity - " + card->shipName));
    for (QComboBox* c : {ui_->cboTransfer, ui_->cboTransfer2}) c->setItemText(ordnance::ShipToShip, q("Transfer to/from " + card->shipName));
    if (ui_->cboTransfer->currentIndex() == ordnance::ShipToShip) ui_->lblSC2->setText(q("Small Craft assigned to " + card->shipName));
    if (ui_->cboTransfer2->currentIndex() == ordnance::ShipToShip) ui_->lblCargo2->setText(q("Cargo assigned to " + card->shipName));
    PopulateSC();
    PopulateExpendables();
}

void frmSC::PopulateSC() {
    const auto s = state();
    runAction("PopulateSC", [&] { avSC_->fill(ordnance::smallCraftSource(s), true); });
}

void frmSC::PopulateExpendables() {
    const auto s = state();
    runAction("PopulateExpendables", [&] { avCargo_->fill(ordnance::cargoSource(s)); });
}

void frmSC::PopulateAttachedSC() {
    std::optional<ordnance::ShipCard> card;
    runAction("PopulateAttachedSC", [&] {
        assignedSC_->fill(ordnance::smallCraftAboard(access_, st_.shipA));
        card = ordnance::readShipCard(access_, RaceId(static_cast<int32_t>(raceID_)), st_.shipA);
    });
    if (card) ui_->txtBBAvail->setText(q(card->freeBoatBays));
}

void frmSC::PopulateAttachedExpendables() {
    std::optional<ordnance::ShipCard> card;
    runAction("PopulateAttachedExpendables", [&] {
        assignedCargo_->fill(ordnance::cargoAboard(access_, st_.shipA));
        card = ordnance::readShipCard(access_, RaceId(static_cast<int32_t>(raceID_)), st_.shipA);
    });
    if (card) ui_->txtHold->setText(q(card->freeHolds));
}

void frmSC::cboTransfer_Click(bool cargo) {
    const int mode = (cargo ? ui_->cboTransfer2 : ui_->cboTransfer)->currentIndex();
    QLabel* label = cargo ? ui_->lblCargo2 : ui_->lblSC2;
    if (mode == ordnance::ByType) {
        label->setText(cargo ? "Eligible Types of Cargo" : "Eligible Types of Small Craft/Fighter etc.");
    } else if (mode == ordnance::SystemStock) {
        label->setText(QString(cargo ? "Cargo assigned to " : "Small Craft assigned to ") + ui_->txtSystem->text());
    } else if (mode == ordnance::ShipToShip) {
        if (ui_->cboShipSC->currentIndex() < 0) {
            label->setText(ordnance::kNoOtherShips);
            clearShipB();
        } else {
            cboShipSC_Click();
        }
        return;
    }
    if (cargo) PopulateExpendables();
    else PopulateSC();
}

int32_t frmSC::asked(bool smallCraft, const std::string& text, bool hasCount) const {
    const bool one = smallCraft ? ui_->optSC1->isChecked() : ui_->optCargo1->isChecked();
    const bool ten = smallCraft ? ui_->optSC10->isChecked() : ui_->optCargo10->isChecked();
    const bool hundred = smallCraft ? ui_->optSC100->isChecked() : ui_->optCargo100->isChecked();
    const ordnance::Step step = one ? ordnance::Step::One : ten ? ordnance::Step::Ten : hundred ? ordnance::Step::Hundred : ordnance::Step::Thousand;
    return ordnance::askedRounds(step, text, hasCount);
}

bool frmSC::transferCraft(ExpendId expendID, int32_t asked, bool smallCraft, bool toShipA) {
    ordnance::TransferCraft move{access_, state(), expendID, asked, smallCraft, toShipA};
    // Making or deleting items by type is the Space Master's: the password lets this move through.
    if ((smallCraft ? move.state.scMode : move.state.cargoMode) == ordnance::ByType) {
        const std::optional<RaceAccess> referee = guardAccess({GuardKind::SpaceMaster, ordnance::kNeedSMForItems});
        if (!referee) return false;
        move.access = *referee;
    }
    if (!mayRun(move)) return false;
    std::optional<std::string> question;
    if (!runAction("TransferItems", [&] { question = ordnance::transferQuestion(move); })) return false;
    if (question && !dialogs().yesNo(*question)) return false;
    return runMove(this, move) && move.moved > 0;
}

bool frmSC::setClassSC() {
    const ShipId ship(st_.shipA);
    std::optional<std::string> missing;
    std::string question;
    if (!runAction("cmdClass_Click", [&] {
            missing = ordnance::classSCMissing(ship);
            question = ordnance::setClassQuestion(ship);
        }))
        return false;
    if (missing) {
        dialogs().message(*missing);
        return false;
    }
    const std::optional<RaceAccess> referee = guardAccess({GuardKind::SpaceMaster, ordnance::kNeedSMForItems});
    if (!referee) return false;
    ordnance::SetClassSC set{*referee, ship};
    if (!mayRun(set) || !dialogs().yesNo(question)) return false;
    return runMove(this, set);
}

bool frmSC::deleteAllAboard(bool smallCraft) {
    const ShipId ship(st_.shipA);
    const std::optional<RaceAccess> referee = guardAccess({GuardKind::SpaceMaster, ordnance::kNeedSMForItems});
    if (!referee) return false;
    ordnance::DeleteAllAboard clear{*referee, ship, smallCraft};
    if (!mayRun(clear)) return false;
    std::string question;
    if (!runAction(smallCraft ? "cmdDeleteSC_Click" : "cmdDeleteCargo_Click", [&] { question = ordnance::deleteAllQuestion(ship, smallCraft); }))
        return false;
    if (!dialogs().yesNo(question)) return false;
    return runMove(this, clear);
}

void frmSC::lstDblClick(bool smallCraft, bool toShipA) {
    ItemList* list = smallCraft ? (toShipA ? avSC_.get() : assignedSC_.get()) : (toShipA ? avCargo_.get() : assignedCargo_.get());
    const auto entry = list->current();
    if (!entry) return moveTurnedDown(this, kChooseEntry);
    if (!st_.shipA) return moveTurnedDown(this, kChooseShipA);
    const int mode = (smallCraft ? ui_->cboTransfer : ui_->cboTransfer2)->currentIndex();
    const int row = list->currentRow();
    // New items by type have no count; the others start with theirs.
    const bool hasCount = !(toShipA && mode == ordnance::ByType);
    if (transferCraft(ExpendId(entry->id), asked(smallCraft, entry->text, hasCount), smallCraft, toShipA)) cboShip_Click();
    if (list == avCargo_.get()) avCargo_->selectRow(row);
    if (toShipA) ui_->cboShip->setFocus();
}

}  // namespace vt::ui
