#include "classes/ui/frmRefit.h"
#include "core/ui/runcommand.h"

#include <QCloseEvent>

#include "classes/companions.h"
#include "core/action.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/ui/fillers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "ui_frmRefit.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

using namespace vt::classes;

namespace {
using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
}  // namespace

// ---- Refit cost table --------------------------------------------------------------------------

frmRefit::frmRefit(long openClassID, QWidget* parent)
    : RegisteredWindow(win::frmRefit, parent), ui_(std::make_unique<Ui::frmRefit>()), nOpenClassID_(openClassID), raceID_(loggedOnRace()) {
    ui_->setupUi(this);
    connect(ui_->cboClass, &QComboBox::activated, this, [this](int) { runAction("cboClass", [&] { cboClass_Click(); }); });
    connect(ui_->cboNewClass, &QComboBox::activated, this, [this](int) { runAction("cmdSave", [&] { cboNewClass_Click(); }); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    // Classes made, renamed or deleted elsewhere; the class chosen stays chosen.
    onRecordsChanged(this, {"ShipClass"}, [this](const Changes&) {
        if (ui_->cboClass->currentIndex() >= 0) nOpenClassID_ = selectedItemData(ui_->cboClass);
        runAction("PopulateClassList", [&] { PopulateClassList(); });
    });
    runAction("PopulateClassList", [&] { PopulateClassList(); });
    fitTitle(this);
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
}

frmRefit::~frmRefit() = default;

void frmRefit::PopulateClassList() {
    ui_->cboNewClass->clear();
    fillCombo(ui_->cboClass, refitOldClasses(raceID_));
    if (nOpenClassID_ >= 1) {
        ui_->cboClass->setCurrentIndex(ui_->cboClass->findData(static_cast<int>(nOpenClassID_)));
        nOpenClassID_ = 0;
    } else if (ui_->cboClass->count()) {
        ui_->cboClass->setCurrentIndex(0);
    }
    cboClass_Click();
}

void frmRefit::cboClass_Click() {
    if (ui_->cboClass->currentIndex() < 0) return;
    fillCombo(ui_->cboNewClass, refitNewClasses(raceID_, ShipClassId(selectedItemData(ui_->cboClass))));
    if (ui_->cboNewClass->count()) {
        ui_->cboNewClass->setCurrentIndex(0);
        cboNewClass_Click();
    }
}

void frmRefit::cboNewClass_Click() {
    if (ui_->cboClass->currentIndex() < 0 || ui_->cboNewClass->currentIndex() < 0) return;
    ui_->txtCost->setText(q(refitCostText(ShipClassId(selectedItemData(ui_->cboClass)), ShipClassId(selectedItemData(ui_->cboNewClass)))));
}

void frmRefit::cmdSave_Click() {
    std::string refusal;
    if (auto save = readRefitCost(ShipClassId(selectedItemData(ui_->cboClass)), ShipClassId(selectedItemData(ui_->cboNewClass)),
                                  s(ui_->txtCost->text()), &refusal)) {
        save->access = currentAccess();
        if (runShown(*save))
            confirmStored(this, QString("Stored the cost of refitting %1 to %2: %3")
                                    .arg(ui_->cboClass->currentText(), ui_->cboNewClass->currentText(), q(NumberText(save->cost.value()))));
    } else {
        dialogs().message(refusal);
    }
    if (ui_->cboClass->currentIndex() < 0) ui_->cboClass->setFocus();
    else if (ui_->cboNewClass->currentIndex() < 0) ui_->cboNewClass->setFocus();
}

QWidget* makeRefitWindow(const OpenArgs& args) {
    if (!loggedOnRace()) {
        dialogs().message(kRefitNeedsRace);
        return nullptr;
    }
    setLoadingCaption("Loading Refit Costs...");
    auto* w = new frmRefit(args.classID.value());
    SetMDICaption();
    return w;
}

}  // namespace vt::ui
