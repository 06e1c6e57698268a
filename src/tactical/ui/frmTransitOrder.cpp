#include "tactical/ui/frmTransitOrder.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "tactical/transit.h"
#include "ui_frmTransitOrder.h"

namespace vt::ui {

using vt::ui::shorthand::q;

frmTransitOrder::frmTransitOrder(tactical::BattleMap& map, MapGroupId groupID, const RaceAccess& access, QWidget* parent)
    : RegisteredWindow(win::frmTransitOrder, parent), ui_(std::make_unique<Ui::frmTransitOrder>()), map_(map), groupID_(groupID), access_(access) {
    ui_->setupUi(this);
    if (tactical::MapGroup* g = group()) {
        const tactical::TransitPoint wp = tactical::nearestWarpPoint(map_, *g);
        warpPoint_ = wp.name;
        ui_->lblGroup->setText(q(g->GroupName + " at " + wp.name + ", " + tactical::fixedAway(wp.distanceLS, 2) + " LS"));
    }
    connect(ui_->cmdUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(ui_->cmdDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(ui_->cmdRecord, &QPushButton::clicked, this, &frmTransitOrder::record);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    closeWhenAccessEnds(this, [this] { return access_; });
    installHotKeys(this);
    formLoad(this, false);
    fill(0);
}

frmTransitOrder::~frmTransitOrder() = default;

tactical::MapGroup* frmTransitOrder::group() { return map_.group(groupID_); }

void frmTransitOrder::fill(int current) {
    ui_->lstOrder->clear();
    if (tactical::MapGroup* g = group())
        for (const auto& [text, id] : tactical::transitOrder(*g)) (new QListWidgetItem(q(text), ui_->lstOrder))->setData(Qt::UserRole, id);
    if (ui_->lstOrder->count() > 0) ui_->lstOrder->setCurrentRow(std::clamp(current, 0, ui_->lstOrder->count() - 1));
}

void frmTransitOrder::move(int step) {
    tactical::MapGroup* g = group();
    const int at = ui_->lstOrder->currentRow();
    if (!g || at < 0) return;
    if (tactical::moveInTransitOrder(*g, at, step)) fill(at + step);
}

void frmTransitOrder::record() {
    tactical::MapGroup* g = group();
    if (!g) {
        dialogs().message(tactical::kTransitGroupGone);
        return;
    }
    tactical::RecordTransitOrder rec{access_, g->MapGroupID, g->empty() ? std::string() : tactical::transitRecord(*g, warpPoint_)};
    if (runShown(rec)) dialogs().message("The order of transit of " + g->GroupName + " is recorded in the combat log");
}

}  // namespace vt::ui
