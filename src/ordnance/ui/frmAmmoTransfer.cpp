#include "ordnance/ui/frmAmmoTransfer.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/dialogs.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ordnance/missilelist.h"
#include "ordnance/ui/itemlist.h"
#include "ordnance/ui/moves.h"
#include "ui_frmAmmoTransfer.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
}  // namespace

frmAmmoTransfer::frmAmmoTransfer(const OpenArgs& args, QWidget* parent)
    : RegisteredWindow(parent), ui_(std::make_unique<Ui::frmAmmoTransfer>()), raceID_(args.raceID.value()) {
    ui_->setupUi(this);
    setObjectName(win::frmAmmoTransfer);
    setAttribute(Qt::WA_DeleteOnClose);
    // The opener's access when it covers the race, else the race's password now; refused, the
    // window shows nothing of the race and so moves nothing.
    access_ = args.access.covers(RaceId(static_cast<int32_t>(raceID_))) ? args.access : askRaceAccess(RaceId(static_cast<int32_t>(raceID_)));
    if (!access_.covers(RaceId(static_cast<int32_t>(raceID_)))) raceID_ = 0;
    sides_.access = access_;
    lists_[0] = std::make_unique<ItemList>(ui_->lstLoadout0);
    lists_[1] = std::make_unique<ItemList>(ui_->lstLoadout1);
    connect(ui_->cboShips0, qOverload<int>(&QComboBox::activated), this, [this] { cboShips_Click(0); });
    connect(ui_->cboShips1, qOverload<int>(&QComboBox::activated), this, [this] { cboShips_Click(1); });
    connect(ui_->lstLoadout0, &QTableView::doubleClicked, this, [this] { lstLoadout_DblClick(0); });
    connect(ui_->lstLoadout1, &QTableView::doubleClicked, this, [this] { lstLoadout_DblClick(1); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this, {});
    // Another window's change of a magazine or a ship shows here too; a ship destroyed, made or
    // renamed elsewhere leaves or joins the ship lists, the ships chosen staying while they stand.
    onRecordsChanged(this, {"ShipWeapon", "Ship", "ShipClass"}, [this](const Changes& c) {
        if (c.touches("Ship") && raceID_) PopulateShipLists(sides_.shipA.value(), sides_.shipB.value());
        else refreshSides();
    });
    formLoad(this);
    PopulateShipLists(args.shipID.value());
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmAmmoTransfer::~frmAmmoTransfer() = default;

ordnance::Step frmAmmoTransfer::step() const {
    if (ui_->optSC1->isChecked()) return ordnance::Step::One;
    if (ui_->optSC10->isChecked()) return ordnance::Step::Ten;
    if (ui_->optSC100->isChecked()) return ordnance::Step::Hundred;
    return ordnance::Step::Thousand;
}

void frmAmmoTransfer::PopulateShipLists(long openShipID, long openShipB) {
    std::vector<ordnance::ListEntry> ships;
    runAction("PopulateShipLists", [&] { ships = ordnance::raceShips(RaceId(static_cast<int32_t>(raceID_))); });
    {
        QSignalBlocker a(ui_->cboShips0), b(ui_->cboShips1);
        ui_->cboShips0->clear();
        ui_->cboShips1->clear();
        ui_->cboShips1->addItem(ordnance::kAddRemove, 0);
        for (const auto& s : ships) {
            ui_->cboShips0->addItem(q(s.text), static_cast<qlonglong>(s.id));
            ui_->cboShips1->addItem(q(s.text), static_cast<qlonglong>(s.id));
        }
        const int handed = openShipID > 0 ? ui_->cboShips0->findData(static_cast<qlonglong>(openShipID)) : -1;
        ui_->cboShips0->setCurrentIndex(handed >= 0 ? handed : (ships.empty() ? -1 : 0));
        const int second = openShipB > 0 ? ui_->cboShips1->findData(static_cast<qlonglong>(openShipB)) : -1;
        ui_->cboShips1->setCurrentIndex(second >= 0 ? second : 0);
    }
    cboShips_Click(0);
    cboShips_Click(1);
}

void frmAmmoTransfer::cboShips_Click(int index) {
    QComboBox* combo = index == 0 ? ui_->cboShips0 : ui_->cboShips1;
    if (combo->currentIndex() < 0) {
        if (index == 0) {
            sides_.shipA = ShipId();
            lists_[0]->fill({});
        }
        return;
    }
    const auto ship = static_cast<int32_t>(combo->currentData().toLongLong());
    runAction("cboShips_Click", [&] {
        if (index == 1 && ship == 0) {
            sides_.shipB = ShipId();
            capacity_[1] = 0;
            std::vector<ordnance::ListEntry> entries;
            for (const auto& v : ordnance::ammoVariantList(RaceId(static_cast<int32_t>(raceID_)))) entries.push_back({v.Name, v.WeaponID.value()});
            lists_[1]->fill(entries);
            return;
        }
        (index == 0 ? sides_.shipA : sides_.shipB) = ShipId(ship);
        if (const auto cap = ordnance::shipMagazineCapacity(ShipId(ship))) capacity_[index] = *cap;
        auto entries = ordnance::ammoLoadout(ShipId(ship), capacity_[index]);
        if (index == 1) {
            // The right-hand list is kept in the order of its texts; the space line stays last.
            const auto space = entries.back();
            entries.pop_back();
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                return QString::compare(q(a.text), q(b.text), Qt::CaseInsensitive) < 0;
            });
            entries.push_back(space);
        }
        lists_[index]->fill(entries);
    });
}

void frmAmmoTransfer::refreshSides() {
    cboShips_Click(0);
    cboShips_Click(1);
}

void frmAmmoTransfer::lstLoadout_DblClick(int index) {
    const auto entry = lists_[index]->current();
    if (!entry) return moveTurnedDown(this, kChooseEntry);
    if (entry->text.rfind("Mg", 0) == 0) return moveTurnedDown(this, kSpaceLine);
    if (!sides_.shipA) return moveTurnedDown(this, kChooseShipA);
    const bool variantList = index == 1 && !sides_.shipB;
    const int32_t rounds = ordnance::askedRounds(step(), entry->text, !variantList);
    ordnance::TransferAmmo move{sides_.access, sides_, WeaponId(entry->id), rounds, index};
    if (runMove(this, move) && !move.note.empty()) dialogs().message(move.note);
    refreshSides();
}

}  // namespace vt::ui
