#include "shipyards/ui/frmEditShipyardTask.h"

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/windowprep.h"
#include "core/windowids.h"
#include "shipyards/panel.h"
#include "ui_frmEditShipyardTask.h"

namespace vt::ui {

frmEditShipyardTask::frmEditShipyardTask(TaskId taskID, RaceAccess access, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmEditShipyardTask>()), taskID_(taskID), access_(access) {
    ui_->setupUi(this);
    setObjectName(win::frmEditShipyardTask);
    shipyards::TaskEdit e;
    runAction("frmEditShipyardTask_Load", [&] { e = shipyards::loadTaskEdit(access_, taskID_); });
    for (const auto& f : e.fleet.items) ui_->cboFleet->addItem(QString::fromStdString(f.text), f.itemData);
    ui_->cboFleet->setCurrentIndex(e.fleet.current);
    ui_->txtName->setText(QString::fromStdString(e.name));
    ui_->txtRate->setText(QString::fromStdString(e.rate));
    ui_->txtCompleted->setText(QString::fromStdString(e.completed));
    setUsable(ui_->txtCompleted, access_.spaceMaster(), "Greyed: only the Space Master may change the completed spaces");
    name_ = ui_->txtName->text();
    rate_ = ui_->txtRate->text();
    completed_ = ui_->txtCompleted->text();
    fleet_ = ui_->cboFleet->currentIndex();
    ui_->cmdSave->setDefault(true);
    blockTyped(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        std::optional<shipyards::EditTask> edit;
        std::string refusal;
        runAction("cmdSave_Click", [&] {
            const FleetId fleet(ui_->cboFleet->currentIndex() >= 0 ? ui_->cboFleet->currentData().toInt() : 0);
            edit = shipyards::taskEditOf(access_, taskID_, ui_->txtName->text().toStdString(), ui_->txtRate->text().toStdString(),
                                         ui_->txtCompleted->text().toStdString(), fleet, refusal);
        });
        if (!edit) {
            if (!refusal.empty()) dialogs().message(refusal);
            return;
        }
        if (runShown(*edit)) accept();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

frmEditShipyardTask::~frmEditShipyardTask() = default;

QWidget* frmEditShipyardTask::completedBox() const { return ui_->txtCompleted; }

bool frmEditShipyardTask::edited() const {
    return ui_->txtName->text() != name_ || ui_->txtRate->text() != rate_ || ui_->txtCompleted->text() != completed_ ||
           ui_->cboFleet->currentIndex() != fleet_;
}

// Escape and the close box ask before typed changes are dropped; Cancel drops them.
void frmEditShipyardTask::reject() {
    if (edited() && !dialogs().yesNo("Discard the changes to this task?")) return;
    QDialog::reject();
}

}  // namespace vt::ui
