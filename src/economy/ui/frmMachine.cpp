#include "economy/ui/frmMachine.h"

#include <QCloseEvent>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/session.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "core/ui/runcommand.h"
#include "ui_frmMachine.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;

}  // namespace

frmMachine::frmMachine(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmMachine>()) {
    ui_->setupUi(this);
    setObjectName(win::frmMachine);
    options_ = {{{ui_->optAllHab, ui_->optNoHab, ui_->optManHab},
                 {ui_->optAllHost, ui_->optNoHost, ui_->optManHost},
                 {ui_->optAllO2, ui_->optNoO2, ui_->optManO2},
                 {ui_->optAllO1, ui_->optNoO1, ui_->optManO1},
                 {ui_->optAllAst, ui_->optNoAst, ui_->optManAst}}};
    connect(ui_->cboRace, &QComboBox::activated, this, &frmMachine::chooseRace);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmMachine::save);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    // No remembered position: it opens centred.
    formLoad(this, false);
    placeWindow(this);
    PopulateRaceList();
}

frmMachine::~frmMachine() = default;

void frmMachine::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(GovTypeId(economy::kMachineGovType)); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(q(r.text), r.itemData);
    ui_->cboRace->setCurrentIndex(economy::indexOfRace(races, logon().nDefaultRaceID));
    if (ui_->cboRace->currentIndex() >= 0) chooseRace();
}

economy::MachineGrowth frmMachine::shown() const {
    economy::MachineGrowth g{};
    for (size_t i = 0; i < 5; ++i)
        g[i] = options_[i][0]->isChecked() ? economy::Growth::Normal : options_[i][1]->isChecked() ? economy::Growth::None : economy::Growth::Manual;
    return g;
}

void frmMachine::chooseRace() {
    if (ui_->cboRace->currentIndex() < 0) return;
    const int32_t race = ui_->cboRace->currentData().toInt();
    economy::MachineGrowth g{};
    if (!runAction("cboRace_Click", [&] { g = economy::readMachineGrowth(currentAccess(), RaceId(race)); })) return;
    for (size_t i = 0; i < 5; ++i) options_[i][static_cast<size_t>(g[i])]->setChecked(true);
    loaded_ = g;
    chosen_ = true;
}

void frmMachine::save() {
    if (ui_->cboRace->currentIndex() < 0) return;
    const int32_t race = ui_->cboRace->currentData().toInt();
    const auto g = shown();
    economy::SaveMachineGrowth cmd{currentAccess(), RaceId(race), g};
    if (!runShown(cmd)) return;
    loaded_ = g;
    confirmStored(this, "Saved the machine growth of " + ui_->cboRace->currentText());
}

void frmMachine::closeEvent(QCloseEvent* e) {
    if (chosen_ && shown() != loaded_ && !dialogs().yesNo(economy::kCloseWithoutSaving)) {
        e->ignore();
        return;
    }
    formUnload(this, false);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
