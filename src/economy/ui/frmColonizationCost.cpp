#include "economy/ui/frmColonizationCost.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/colonisation.h"
#include "ui_frmColonizationCost.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmColonizationCost::frmColonizationCost(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmColonizationCost>()) {
    ui_->setupUi(this);
    setObjectName(win::frmColonizationCost);
    connect(ui_->cmdCalculate, &QPushButton::clicked, this, &frmColonizationCost::Calculate);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    PopulateEnv();
}

frmColonizationCost::~frmColonizationCost() = default;

void frmColonizationCost::PopulateEnv() {
    std::vector<economy::Environment> envs;
    runAction("PopulateEnv", [&] { envs = economy::colonisationEnvironments(); });
    ui_->cboEnv->clear();
    for (const auto& e : envs) ui_->cboEnv->addItem(q(e.name), e.id);
    if (ui_->cboEnv->count() > 0) ui_->cboEnv->setCurrentIndex(0);
}

void frmColonizationCost::Calculate() {
    if (ui_->cboEnv->currentIndex() < 0) return;
    economy::ColonisationRead read;
    runAction("cmdCalculate_Click", [&] {
        read = economy::colonisationCost(CFNCostId(ui_->cboEnv->currentData().toInt()), s(ui_->txtPTU->text()), s(ui_->txtDist->text()));
    });
    if (!read.refusal.empty()) dialogs().message(read.refusal);
    if (!read.cost) return;
    const economy::ColonisationCost* c = &*read.cost;
    if (c->overflow) showErrorBox(VtError(err::Overflow, kProgramSource, "Overflow", "cmdCalculate_Click"));
    ui_->txtH->setText(q(c->holds));
    ui_->txtQ->setText(q(c->quarters));
    ui_->txtCost->setText(q(c->cost));
    ui_->txtTurns->setText(q(c->turns));
}

}  // namespace vt::ui
