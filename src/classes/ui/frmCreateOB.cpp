#include "core/ui/confirm.h"
#include "core/ui/accesswatch.h"
#include "classes/ui/frmCreateOB.h"
#include "core/ui/runcommand.h"
#include "core/ui/racechooser.h"

#include <QCloseEvent>

#include "classes/companions.h"
#include "core/action.h"
#include "core/ui/fillers.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "ui_frmCreateOB.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

using namespace vt::classes;

namespace {
using vt::ui::shorthand::s;
}  // namespace

// ---- Fast order of battle ----------------------------------------------------------------------

frmCreateOB::frmCreateOB(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmCreateOB>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    setObjectName(win::frmCreateOB);
    // Another race's classes and fleets show behind its password (none asked in Space Master mode).
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { runAction("cboRace_Click", [&] { showRace(r); }); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui_->txtNum, &QLineEdit::returnPressed, this, [this] { cmdSave_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = obRaceEntries(); });
    chooser_->fill(races);
    fitTitle(this);
    formLoad(this, false);
    placeWindow(this);
}

frmCreateOB::~frmCreateOB() = default;

void frmCreateOB::showRace(RaceId raceID) {
    const RaceAccess& access = chooser_->access();
    ui_->cboClass->clear();
    ui_->cboFleet->clear();
    fillCombo(ui_->cboClass, obClassEntries(access, raceID));
    if (ui_->cboClass->count()) ui_->cboClass->setCurrentIndex(0);
    fillCombo(ui_->cboFleet, obFleetEntries(access, raceID));
    if (ui_->cboFleet->count()) ui_->cboFleet->setCurrentIndex(0);
}

void frmCreateOB::cmdSave_Click() {
    OBPlan plan = planOB(RaceId(selectedItemData(ui_->cboRace)), FleetId(selectedItemData(ui_->cboFleet)),
                         ShipClassId(selectedItemData(ui_->cboClass)), s(ui_->txtNum->text()), ui_->chkSC->isChecked());
    if (plan.refusal != OBRefusal::None) {
        dialogs().message(plan.message);
        switch (plan.refusal) {
            case OBRefusal::Class: ui_->cboClass->setFocus(); break;
            case OBRefusal::Race: ui_->cboRace->setFocus(); break;
            case OBRefusal::Fleet: ui_->cboFleet->setFocus(); break;
            case OBRefusal::Number: ui_->txtNum->setFocus(); break;
            default: break;
        }
        return;
    }
    // Ships made from nothing: the Space Master's, asked for outside Space Master mode.
    plan.cmd.access = chooser_->access().spaceMaster() ? chooser_->access() : askSpaceMasterAccess();
    if (!plan.cmd.access.spaceMaster()) {
        dialogs().message(kNoSMPermission);
        return;
    }
    if (runShown(plan.cmd) && plan.cmd.added > 0)
        confirmStored(this, QString("Added %1 %2 ship%3 to %4").arg(plan.cmd.added).arg(ui_->cboClass->currentText(),
                                                                            plan.cmd.added == 1 ? "" : "s", ui_->cboFleet->currentText()));
}

void frmCreateOB::closeEvent(QCloseEvent* e) {
    formUnload(this, false);
    e->accept();
}

}  // namespace vt::ui
