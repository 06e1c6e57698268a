#include "ordnance/ui/frmXO.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/owners.h"
#include "core/ui/accesswatch.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ordnance/ammo.h"
#include "ordnance/ui/itemlist.h"
#include "ordnance/ui/moves.h"
#include "ordnance/xo.h"
#include "ui_frmXO.h"

namespace vt::ui {

frmXO::frmXO(const OpenArgs& args, QWidget* parent) : RegisteredWindow(parent), ui_(std::make_unique<Ui::frmXO>()), shipID_(args.shipID.value()) {
    ui_->setupUi(this);
    setObjectName(win::frmXO);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lists_[0] = std::make_unique<ItemList>(ui_->lstLoadout0);
    lists_[1] = std::make_unique<ItemList>(ui_->lstLoadout1);
    connect(ui_->lstLoadout0, &QTableView::doubleClicked, this, [this] { lstLoadout_DblClick(0); });
    connect(ui_->lstLoadout1, &QTableView::doubleClicked, this, [this] { lstLoadout_DblClick(1); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this, {});
    onRecordsChanged(this, {"ShipWeapon", "ShipXO", "Ship"}, [this](const Changes&) {
        PopulateShipLoadout();
        PopulateShipXOLoadout();
    });
    formLoad(this, false);
    std::string name;
    RaceId race = args.raceID;
    runAction("frmXO_Load", [&] {
        name = ordnance::shipNameOf(ShipId(static_cast<int32_t>(shipID_)));
        if (!race) race = raceOf(ShipId(static_cast<int32_t>(shipID_)));
    });
    // The opener's access when it covers the ship's race, else the race's access asked now.
    access_ = args.access.covers(race) ? args.access : askRaceAccess(race);
    closeWhenAccessEnds(this, [this] { return access_; });
    ui_->txtShip->setText(QString::fromStdString(name));
    PopulateShipLoadout();
    PopulateShipXOLoadout();
}

frmXO::~frmXO() = default;

void frmXO::PopulateShipLoadout() {
    runAction("PopulateShipLoadout", [&] { lists_[0]->fill(ordnance::xoMagazineList(ShipId(static_cast<int32_t>(shipID_)))); });
}

void frmXO::PopulateShipXOLoadout() {
    runAction("PopulateShipXOLoadout", [&] { lists_[1]->fill(ordnance::xoRackList(ShipId(static_cast<int32_t>(shipID_)))); });
}

void frmXO::lstLoadout_DblClick(int index) {
    const auto entry = lists_[index]->current();
    if (!entry) return moveTurnedDown(this, kChooseEntry);
    const ordnance::Step step = ui_->optSC1->isChecked()    ? ordnance::Step::One
                                : ui_->optSC10->isChecked() ? ordnance::Step::Ten
                                : ui_->optSC100->isChecked() ? ordnance::Step::Hundred
                                                             : ordnance::Step::Thousand;
    ordnance::TransferXO move{access_, ShipId(static_cast<int32_t>(shipID_)), WeaponId(static_cast<int32_t>(entry->id)),
                              ordnance::askedRounds(step, entry->text, true), index};
    if (runMove(this, move) && !move.note.empty()) dialogs().message(move.note);
    PopulateShipLoadout();
    PopulateShipXOLoadout();
}

}  // namespace vt::ui
