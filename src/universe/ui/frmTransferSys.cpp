#include "universe/ui/frmTransferSys.h"

#include <QCloseEvent>
#include <QSet>

#include "core/currentgame.h"
#include "core/loggedon.h"
#include "core/ui/runcommand.h"
#include "core/action.h"
#include "core/services.h"
#include "core/ui/fillers.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/logon.h"
#include "races/survey_transfer.h"
#include "ui_frmTransferSys.h"
#include "core/access.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

frmTransferSys::frmTransferSys(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmTransferSys>()) {
    ui_->setupUi(this);
    setObjectName(win::frmTransferSys);
    std::vector<FillItem> races;
    runAction("Form_Load", [&] {
        const int32_t gameID = currentGameId().value();
        races = vt::ListFiller("Race", "RaceTitle", "RaceTitle", "GameID", gameID, "RaceID");
        ComboFiller(ui_->cboRace2, "Race", "RaceTitle", "RaceTitle", "GameID", gameID);
    });
    ui_->cboRace2->setCurrentIndex(ui_->cboRace2->count() > 0 ? 0 : -1);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { giverChosen(r); }, [this](RaceId r) {
        const RaceAccess a = askRaceAccess(r);
        if (!a.covers(r))
            dialogs().message("You cannot tranfer the knowledge of the " +
                              ui_->cboRace->itemText(ui_->cboRace->findData(r.value())).toStdString());
        return a;
    });
    connect(ui_->cmdTransfer, &QPushButton::clicked, this, &frmTransferSys::transfer);
    connect(ui_->cmdGoto, &QPushButton::clicked, this, &frmTransferSys::gotoSystem);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The galactic map is the only place Goto can move.
    ui_->cmdGoto->setEnabled(static_cast<bool>(services().openGalacticMap));
    chooser_->fill(races);
    // What the giver comes to know while the window is open (a month's exploration, another
    // window) joins its list.
    onRecordsChanged(this, {"RaceSysSurvey"}, [this](const Changes&) { followGiver(); });
    formLoad(this, false);
}

frmTransferSys::~frmTransferSys() = default;

void frmTransferSys::giverChosen(RaceId race) {
    ui_->lstSys->clear();
    runAction("cboRace_Click", [&] { ListFiller(ui_->lstSys, "RaceSysSurvey", "Name", "Name", "RaceID", race.value(), "SystemID"); });
}

void frmTransferSys::followGiver() {
    const RaceId race = chooser_->race();
    if (!race || !chooser_->access().covers(race)) return;
    QSet<int> chosen;
    for (const QListWidgetItem* i : ui_->lstSys->selectedItems()) chosen.insert(i->data(Qt::UserRole).toInt());
    const QListWidgetItem* was = ui_->lstSys->currentItem();
    const int current = was ? was->data(Qt::UserRole).toInt() : 0;
    giverChosen(race);
    // The systems chosen stay chosen, and the one in focus stays the one Goto moves to.
    for (int i = 0; i < ui_->lstSys->count(); ++i) {
        QListWidgetItem* item = ui_->lstSys->item(i);
        const int id = item->data(Qt::UserRole).toInt();
        if (id == current) ui_->lstSys->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        item->setSelected(chosen.contains(id));
    }
}

void frmTransferSys::transfer() {
    TransferSystemKnowledge t;
    t.access = chooser_->access();
    t.giveRaceID = chooser_->race();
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
    if (chooser_->race() != loggedOnRace()) {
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
