#include "research/ui/frmNewEditTech.h"

#include <QCloseEvent>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/fillers.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/ui/researchui.h"
#include "ui_frmNewEditTech.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

std::vector<FillItem> items(const std::vector<research::CatalogueEntry>& entries) {
    std::vector<FillItem> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back({e.text, e.id});
    return out;
}

void chooseData(QComboBox* c, int32_t id) {
    const int i = id > 0 ? c->findData(static_cast<int>(id)) : -1;
    c->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

frmNewEditTech::frmNewEditTech(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmNewEditTech>()) {
    ui_->setupUi(this);
    setObjectName(win::frmNewEditTech);
    connect(ui_->cboTech, &QComboBox::activated, this, [this] { DisplayTechSystem(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { addNew(); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { save(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { remove(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdNew, ui_->cmdUpdate, ui_->cmdDelete});
    // A change made elsewhere (the older editor) is shown; what is typed into the boxes stays.
    onRecordsChanged(this, {"TechSystem"}, [this](const Changes&) {
        refillKeepingTyped(ui_->cboTech, [this] {
            const int32_t shown = nTechSystemID_;
            const QSignalBlocker block(ui_->cboTech);
            nPendingTechSystemID_ = 0;
            std::vector<research::CatalogueEntry> systems;
            runAction("PopulateTechSystems", [&] { systems = research::catalogueSystems(); });
            const auto list = items(systems);
            fillCombo(ui_->cboTech, list);
            fillCombo(ui_->cboPRA, list, "None");
            fillCombo(ui_->cboPRB, list, "None");
            const int i = ui_->cboTech->findData(static_cast<int>(shown));
            if (i >= 0) ui_->cboTech->setCurrentIndex(i);
        });
    });
    formLoad(this, false);
    PopulateExpendTypes();
    PopulateSpecials();
    PopulateTechSystems();
}

frmNewEditTech::~frmNewEditTech() = default;

void frmNewEditTech::PopulateTechSystems() {
    std::vector<research::CatalogueEntry> systems;
    runAction("PopulateTechSystems", [&] { systems = research::catalogueSystems(); });
    busy_ = true;
    const auto list = items(systems);
    fillCombo(ui_->cboTech, list);
    fillCombo(ui_->cboPRA, list, "None");
    fillCombo(ui_->cboPRB, list, "None");
    busy_ = false;
    int index = -1;
    if (nPendingTechSystemID_ < 1) {
        if (ui_->cboTech->count() > 0) index = 0;
    } else {
        index = ui_->cboTech->findData(static_cast<int>(nPendingTechSystemID_));
        nPendingTechSystemID_ = 0;
    }
    if (index < 0) return;
    ui_->cboTech->setCurrentIndex(index);
    DisplayTechSystem();
}

void frmNewEditTech::PopulateExpendTypes() {
    std::vector<research::CatalogueEntry> types;
    runAction("PopulateExpendTypes", [&] { types = research::expendableTypes(); });
    fillCombo(ui_->cboExpend, items(types), "None");
    ui_->cboExpend->setCurrentIndex(0);
}

void frmNewEditTech::PopulateSpecials() {
    std::vector<research::CatalogueEntry> specials;
    runAction("PopulateSpecials", [&] { specials = research::specialTypes(); });
    fillCombo(ui_->cboSpecial, items(specials), "None");
    ui_->cboSpecial->setCurrentIndex(0);
}

void frmNewEditTech::DisplayTechSystem() {
    if (busy_) return;
    const int32_t id = selectedItemData(ui_->cboTech);
    std::optional<research::TechForm> f;
    runAction("DisplayTechSystem", [&] { f = research::showTechSystem(TechSystemId(id)); });
    if (!f) return;
    nTechSystemID_ = id;
    researchui::showTechBoxes(*ui_, *f);
    ui_->chkDT->setChecked(f->dorvess);
    ui_->txtHTK->setText(q(f->htk));
    ui_->txtTB->setText(q(f->targets));
    ui_->txtCB->setText(q(f->combatBonus));
    ui_->txtCP->setText(q(f->cargo));
    ui_->txtXO->setText(q(f->xo));
    ui_->txtCS->setText(q(f->csPriority));
    ui_->txtBBP->setText(q(f->boatBay));
    ui_->txtBuild->setText(q(f->buildSpace));
    chooseData(ui_->cboPRA, f->prerequisiteA);
    chooseData(ui_->cboPRB, f->prerequisiteB);
    chooseData(ui_->cboSpecial, f->special);
    ui_->txtAI->setText(q(f->additional));
    ui_->lblAI->setText(q(f->additionalCaption));
    ui_->cboExpend->setCurrentIndex(f->expendType);
}

research::TechForm frmNewEditTech::form() const {
    research::TechForm f;
    f.name = s(ui_->cboTech->currentText());
    researchui::readTechBoxes(*ui_, f);
    f.htk = s(ui_->txtHTK->text());
    f.csPriority = s(ui_->txtCS->text());
    f.targets = s(ui_->txtTB->text());
    f.combatBonus = s(ui_->txtCB->text());
    f.cargo = s(ui_->txtCP->text());
    f.xo = s(ui_->txtXO->text());
    f.boatBay = s(ui_->txtBBP->text());
    f.additional = s(ui_->txtAI->text());
    f.buildSpace = s(ui_->txtBuild->text());
    f.dorvess = ui_->chkDT->isChecked();
    f.prerequisiteA = selectedItemData(ui_->cboPRA);
    f.prerequisiteB = selectedItemData(ui_->cboPRB);
    f.special = selectedItemData(ui_->cboSpecial);
    f.expendType = std::max(0, ui_->cboExpend->currentIndex());
    return f;
}

QLineEdit* frmNewEditTech::box(research::TechBox b) const {
    using B = research::TechBox;
    switch (b) {
        case B::Code: return ui_->txtCode;
        case B::Level: return ui_->txtTL;
        case B::Cost: return ui_->txtCost;
        case B::Spaces: return ui_->txtSpaces;
        case B::DevelopCost: return ui_->txtDev;
        case B::HTK: return ui_->txtHTK;
        case B::CSPriority: return ui_->txtCS;
        case B::Targets: return ui_->txtTB;
        case B::CombatBonus: return ui_->txtCB;
        case B::Cargo: return ui_->txtCP;
        case B::XO: return ui_->txtXO;
        case B::BoatBay: return ui_->txtBBP;
        case B::Additional: return ui_->txtAI;
        case B::BuildSpace: return ui_->txtBuild;
        case B::None: break;
    }
    return nullptr;
}

void frmNewEditTech::addNew() {
    research::NewTechSystem add{referee_->access()};
    if (!runShown(add) || !add.added) return;
    nPendingTechSystemID_ = add.added.value();
    PopulateTechSystems();
    confirmStored(this, QStringLiteral("Added a new tech system"));
}

void frmNewEditTech::save() {
    // The right first, before any box is read; the command reads the boxes again as it runs.
    if (!mayGive<research::SaveTechSystem>(referee_->access())) return;
    research::SaveTechSystem cmd{referee_->access(), TechSystemId(nTechSystemID_), form()};
    const research::TechRead read = research::readTechForm(cmd.form);
    if (!read.entry) {
        dialogs().message(read.message);
        if (QLineEdit* b = box(read.focus)) b->setFocus();
        return;
    }
    if (!runShown(cmd) || !cmd.saved) return;
    nPendingTechSystemID_ = nTechSystemID_;
    PopulateTechSystems();
    confirmStored(this, QStringLiteral("Saved the tech system"));
}

void frmNewEditTech::remove() {
    research::DeleteTechSystem del{referee_->access(), TechSystemId(nTechSystemID_)};
    if (!runShown(del) || !del.deleted) return;
    nPendingTechSystemID_ = 0;
    PopulateTechSystems();
    confirmStored(this, QStringLiteral("Deleted the tech system"));
}

}  // namespace vt::ui
