#include "economy/ui/frmJRill.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "economy/raceeconomies.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "ui_frmJRill.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmJRill::frmJRill(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmJRill>()) {
    ui_->setupUi(this);
    setObjectName(win::frmJRill);
    ui_->cboRace->setInsertPolicy(QComboBox::NoInsert);
    connect(ui_->cboRace, &QComboBox::activated, this, &frmJRill::chooseRace);
    for (QLineEdit* box : {ui_->txtFS, ui_->txtAM, ui_->txtPU}) connect(box, &QLineEdit::textChanged, this, &frmJRill::CalculateFactoryShips);
    for (QLineEdit* box : {ui_->txtFS, ui_->txtAM, ui_->txtPU, ui_->txtPCF})
        connect(box, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        if (save()) {
            closing_ = true;
            close();
        }
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
}

frmJRill::~frmJRill() = default;

void frmJRill::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(GovTypeId(economy::kRUzorGovType)); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(q(r.text), r.itemData);
    ui_->cboRace->setCurrentIndex(economy::indexOfRace(races, logon().nDefaultRaceID));
    if (ui_->cboRace->currentIndex() >= 0) chooseRace();
}

void frmJRill::chooseRace() {
    if (ui_->cboRace->currentIndex() < 0) return;
    raceID_ = ui_->cboRace->currentData().toInt();
    ui_->cmdSave->setEnabled(true);
    std::optional<economy::FactoryShips> f;
    runAction("cboRace_Click", [&] { f = economy::readFactoryShips(currentAccess(), RaceId(raceID_)); });
    ui_->txtFS->setText(f ? q(NumberText(f->total)) : QString());
    ui_->txtAM->setText(f ? q(NumberText(f->mining)) : QString());
    ui_->txtPU->setText(f ? q(NumberText(f->converting)) : QString());
    ui_->txtPCF->setText(f ? q(NumberText(f->pcf)) : QString());
    CalculateFactoryShips();
    dirty_ = false;
}

void frmJRill::CalculateFactoryShips() {
    ui_->txtI->setText(q(economy::inactiveFactoryShipsText(s(ui_->txtFS->text()), s(ui_->txtAM->text()), s(ui_->txtPU->text()))));
}

bool frmJRill::save() {
    // A typed text that names no listed race leaves no race chosen.
    if (raceID_ == 0 || ui_->cboRace->currentIndex() < 0 || ui_->cboRace->currentText() != ui_->cboRace->itemText(ui_->cboRace->currentIndex()))
        return false;
    // The right first, then the boxes, each through its field.
    economy::SaveFactoryShips cmd{currentAccess(), RaceId(raceID_), {}};
    if (!mayRun(cmd)) return false;
    economy::FactoryShips& f = cmd.figures;
    auto read = [&](QLineEdit* box, auto& figure) {
        const auto v = typedNumber(s(box->text()), figure.field());
        if (v) figure = *v;
        return v.has_value();
    };
    if (!read(ui_->txtFS, f.total) || !read(ui_->txtAM, f.mining) || !read(ui_->txtPU, f.converting) || !read(ui_->txtPCF, f.pcf))
        return false;
    return runShown(cmd);
}

void frmJRill::closeEvent(QCloseEvent* e) {
    if (!closing_ && dirty_ && !dialogs().yesNo(economy::kCloseWithoutSaving)) {
        e->ignore();
        return;
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
