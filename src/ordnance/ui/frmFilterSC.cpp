#include "ordnance/ui/frmFilterSC.h"

#include "core/ui/runcommand.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ordnance/smallcraft.h"
#include "ordnance/ui/itemlist.h"
#include "ordnance/ui/moves.h"
#include "ui_frmFilterSC.h"

namespace vt::ui {

frmFilterSC::frmFilterSC(const RaceAccess& access, long raceID, int techLevel, QWidget* parent)
    : RegisteredWindow(parent), ui_(std::make_unique<Ui::frmFilterSC>()), access_(access), raceID_(raceID), techLevel_(techLevel) {
    ui_->setupUi(this);
    setObjectName(win::frmFilterSC);
    setAttribute(Qt::WA_DeleteOnClose);
    lists_[0] = std::make_unique<ItemList>(ui_->lstAvSC);
    lists_[1] = std::make_unique<ItemList>(ui_->lstAvCargo);
    connect(ui_->lstAvSC, &QTableView::doubleClicked, this, [this] { toggle(0); });
    connect(ui_->lstAvCargo, &QTableView::doubleClicked, this, [this] { toggle(1); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this, {});
    formLoad(this, false);
    PopulateExpendables();
    PopulateSC();
}

frmFilterSC::~frmFilterSC() = default;

void frmFilterSC::PopulateSC() {
    runAction("PopulateSC", [&] { lists_[0]->fill(ordnance::filterSmallCraft(RaceId(static_cast<int32_t>(raceID_)))); });
}

void frmFilterSC::PopulateExpendables() {
    runAction("PopulateExpendables",
              [&] { lists_[1]->fill(ordnance::filterCargo(RaceId(static_cast<int32_t>(raceID_)), techLevel_)); });
}

void frmFilterSC::toggle(int list) {
    const auto entry = lists_[list]->current();
    if (!entry) return moveTurnedDown(this, kChooseType);
    const int row = lists_[list]->currentRow();
    ordnance::ToggleShowExp toggle{access_, RaceId(static_cast<int32_t>(raceID_)), TechSystemId(entry->id)};
    if (!runMove(this, toggle) || !toggle.shown) return;
    if (list == 0) PopulateSC();
    else PopulateExpendables();
    lists_[list]->selectRow(row);
}

}  // namespace vt::ui
