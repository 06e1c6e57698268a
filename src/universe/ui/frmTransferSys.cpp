#include "universe/ui/frmTransferSys.h"

#include <QCloseEvent>

#include "core/ui/runcommand.h"
#include "core/action.h"
#include "core/context.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/logon.h"
#include "races/survey_transfer.h"
#include "ui_frmTransferSys.h"
#include "core/access.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

frmTransferSys::frmTransferSys(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmTransferSys>()) {
    ui_->setupUi(this);
    setObjectName(win::frmTransferSys);
    runAction("Form_Load", [&] {
        const int32_t gameID = static_cast<int32_t>(game().nGameID);
        ComboFiller(ui_->cboRace, "Race", "RaceTitle", "RaceTitle", "GameID", gameID);
        ComboFiller(ui_->cboRace2, "Race", "RaceTitle", "RaceTitle", "GameID", gameID);
    });
    ui_->cboRace->setCurrentIndex(-1);
    ui_->cboRace2->setCurrentIndex(ui_->cboRace2->count() > 0 ? 0 : -1);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { giverChosen(); });
    connect(ui_->cmdTransfer, &QPushButton::clicked, this, &frmTransferSys::transfer);
    connect(ui_->cmdGoto, &QPushButton::clicked, this, &frmTransferSys::gotoSystem);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The galactic map is the only place Goto can move.
    ui_->cmdGoto->setEnabled(static_cast<bool>(services().openGalacticMap));
    const long def = logon().nDefaultRaceID.value();
    if (def > 0) {
        for (int i = 0; i < ui_->cboRace->count(); ++i)
            if (ui_->cboRace->itemData(i).toLongLong() == def) {
                ui_->cboRace->setCurrentIndex(i);
                giverChosen();
            }
    }
    formLoad(this, false);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmTransferSys::~frmTransferSys() = default;

void frmTransferSys::giverChosen() {
    ui_->lstSys->clear();
    granted_ = 0;
    const int32_t race = selectedItemData(ui_->cboRace);
    if (race == 0) return;
    bool allowed = false;
    runAction("cboRace_Click", [&] {
        access_ = askRaceAccess(RaceId(race));
        allowed = access_.covers(RaceId(race));
        if (!allowed) dialogs().message("You cannot tranfer the knowledge of the " + ui_->cboRace->currentText().toStdString());
    });
    if (!allowed) return;
    granted_ = race;
    runAction("cboRace_Click", [&] { ListFiller(ui_->lstSys, "RaceSysSurvey", "Name", "Name", "RaceID", race, "SystemID"); });
}

void frmTransferSys::transfer() {
    TransferSystemKnowledge t;
    t.access = access_;
    t.giveRaceID = RaceId(granted_ == selectedItemData(ui_->cboRace) ? granted_ : 0);
    t.receiveRaceID = RaceId(selectedItemData(ui_->cboRace2));
    for (int i = 0; i < ui_->lstSys->count(); ++i)
        if (ui_->lstSys->item(i)->isSelected()) t.systems.push_back(SystemId(ui_->lstSys->item(i)->data(Qt::UserRole).toInt()));
    t.wpData = ui_->chkWP->isChecked();
    t.bodyData = ui_->chkBody->isChecked();
    if (!mayRun(t)) return;
    if (!dialogs().yesNo(transferQuestion(ui_->cboRace->currentText().toStdString(), ui_->cboRace2->currentText().toStdString())))
        return;
    runShown(t);
}

void frmTransferSys::gotoSystem() {
    if (selectedItemData(ui_->cboRace) != logon().nDefaultRaceID.value()) {
        dialogs().message("This function will only work if the selected race is the current default race");
        return;
    }
    QListWidgetItem* item = ui_->lstSys->currentItem();
    if (!item || !services().openGalacticMap) return;
    OpenArgs args;
    args.systemID = SystemId(item->data(Qt::UserRole).toInt());
    services().openGalacticMap(args);
}

void frmTransferSys::closeEvent(QCloseEvent* e) {
    formUnload(this, false);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
