#include "research/ui/frmEditTech.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/ui/researchui.h"
#include "ui_frmEditTech.h"

namespace vt::ui {

using namespace research;
using shorthand::q;
using shorthand::s;

frmEditTech::frmEditTech(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmEditTech>()) {
    ui_->setupUi(this);
    setObjectName(win::frmEditTech);
    specials_ = {{ui_->optME, 1}, {ui_->optHB, 2}, {ui_->optCE, 3},  {ui_->optLS, 6},  {ui_->optCQ, 7},
                 {ui_->optQL, 8}, {ui_->optMG, 19}, {ui_->optBB, 22}, {ui_->optNone, 0}};
    ui_->txtTech->hide();
    ui_->optNone->setChecked(true);
    showCapacity(false);
    for (auto [option, code] : specials_) {
        const int32_t c = code;
        connect(option, &QRadioButton::clicked, this, [this, c] {
            edited_ = true;
            // The four kinds with a capacity show its box; "No Special" hides it; the others keep it.
            if (specialTakesCapacity(c)) showCapacity(true);
            if (c == 0) showCapacity(false);
        });
    }
    for (QLineEdit* b : {ui_->txtCode, ui_->txtTL, ui_->txtCost, ui_->txtSpaces, ui_->txtDev, ui_->txtSpecial, ui_->txtTech})
        connect(b, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    for (QCheckBox* c : {ui_->chkMil, ui_->chkOffMil, ui_->chkShips, ui_->chkBases, ui_->chkPDC, ui_->chkAF, ui_->chkStand,
                         ui_->chkCS})
        connect(c, &QCheckBox::clicked, this, [this] { edited_ = true; });
    connect(ui_->cboTech->lineEdit(), &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(ui_->cboTech, &QComboBox::activated, this, [this](int index) {
        if (filling_ || index < 0) return;
        showSystem(ui_->cboTech->itemData(index).toInt());
    });
    connect(ui_->cmdNew, &QPushButton::clicked, this, &frmEditTech::newSystem);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &frmEditTech::save);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmEditTech::deleteOrCancel);
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] { close(); });
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdNew, ui_->cmdUpdate, ui_->cmdDelete});
    blockTyped(this);
    installHotKeys(this);
    formLoad(this);
    PopulateTechList(0);
    onRecordsChanged(this, {"TechSystem"}, [this](const Changes&) {
        if (!bNewTechSystem_ && !edited_) PopulateTechList(shown_);
    });
}

frmEditTech::~frmEditTech() = default;

void frmEditTech::PopulateTechList(int32_t select) {
    std::vector<CatalogueEntry> entries;
    runAction("PopulateTechList", [&] { entries = techSystemsByName(); });
    filling_ = true;
    ui_->cboTech->clear();
    for (const auto& e : entries) ui_->cboTech->addItem(q(e.text), e.id);
    filling_ = false;
    int index = select > 0 ? ui_->cboTech->findData(select) : 0;
    if (index < 0) index = 0;
    if (ui_->cboTech->count() == 0) return;
    ui_->cboTech->setCurrentIndex(index);
    showSystem(ui_->cboTech->itemData(index).toInt());
}

void frmEditTech::showSystem(int32_t id) {
    std::optional<OldTechForm> f;
    runAction("cboTech", [&] { f = showOldTechSystem(TechSystemId(id)); });
    if (!f) return;
    shown_ = id;
    researchui::showTechBoxes(*ui_, *f);
    ui_->txtSpecial->setText(q(f->capacity));
    ui_->chkCS->setChecked(f->onControlSheet);
    chooseSpecial(f->special);
    showCapacity(f->capacityShown);
    edited_ = false;
}

void frmEditTech::chooseSpecial(int32_t special) {
    for (auto [option, code] : specials_)
        if (code == special) option->setChecked(true);
}

void frmEditTech::showCapacity(bool on) {
    ui_->lblSpecial->setVisible(on);
    ui_->txtSpecial->setVisible(on);
}

OldTechForm frmEditTech::form() const {
    OldTechForm f;
    f.name = s(bNewTechSystem_ ? ui_->txtTech->text() : ui_->cboTech->currentText());
    researchui::readTechBoxes(*ui_, f);
    f.capacity = s(ui_->txtSpecial->text());
    f.onControlSheet = ui_->chkCS->isChecked();
    for (auto [option, code] : specials_)
        if (option->isChecked()) f.special = code;
    f.capacityShown = !ui_->txtSpecial->isHidden();
    return f;
}

void frmEditTech::newSystem() {
    bNewTechSystem_ = true;
    for (QCheckBox* c : {ui_->chkMil, ui_->chkOffMil, ui_->chkShips, ui_->chkBases, ui_->chkPDC, ui_->chkAF, ui_->chkStand})
        c->setChecked(false);
    for (QLineEdit* b : {ui_->txtCode, ui_->txtTL, ui_->txtCost, ui_->txtSpaces, ui_->txtDev, ui_->txtSpecial}) b->clear();
    ui_->cmdNew->setEnabled(false);
    ui_->cmdClose->setEnabled(false);
    ui_->cboTech->hide();
    ui_->txtTech->show();
    ui_->lblTech->setBuddy(ui_->txtTech);
    ui_->cmdDelete->setText("C&ancel");
    ui_->txtTech->setText(kEnterTechNamePlaceholder);
    ui_->txtTech->setFocus();
    ui_->txtTech->selectAll();
    edited_ = true;
}

void frmEditTech::endNewEntry() {
    bNewTechSystem_ = false;
    ui_->cmdNew->setEnabled(true);
    ui_->cmdClose->setEnabled(true);
    ui_->txtTech->hide();
    ui_->txtTech->clear();
    ui_->cboTech->show();
    ui_->lblTech->setBuddy(ui_->cboTech);
    ui_->cmdDelete->setText("&Delete");
    referee_->apply();
}

void frmEditTech::save() {
    // The right first, before any box is read; the command reads the boxes again as it runs.
    if (!mayGive<SaveOldTechSystem>(referee_->access())) return;
    SaveOldTechSystem cmd{referee_->access(), bNewTechSystem_ ? TechSystemId() : TechSystemId(shown_), form(), {}};
    const OldTechRead read = readOldTechForm(cmd.form);
    if (!read.entry) {
        dialogs().message(read.message);
        // A refusal keeps the window and what was typed; the focus goes to the box it names.
        switch (read.focus) {
            case OldTechBox::Code: ui_->txtCode->setFocus(); break;
            case OldTechBox::Level: ui_->txtTL->setFocus(); break;
            case OldTechBox::Cost: ui_->txtCost->setFocus(); break;
            case OldTechBox::Spaces: ui_->txtSpaces->setFocus(); break;
            case OldTechBox::DevelopCost: ui_->txtDev->setFocus(); break;
            case OldTechBox::Capacity: ui_->txtSpecial->setFocus(); break;
            case OldTechBox::Name: (bNewTechSystem_ ? static_cast<QWidget*>(ui_->txtTech) : ui_->cboTech)->setFocus(); break;
            case OldTechBox::None: break;
        }
        return;
    }
    if (!runShown(cmd) || !cmd.saved) return;
    confirmStored(this, QStringLiteral("Saved the tech system"));
    if (bNewTechSystem_) endNewEntry();
    edited_ = false;
    PopulateTechList(cmd.saved.value());
}

void frmEditTech::deleteOrCancel() {
    if (bNewTechSystem_) {
        endNewEntry();
        edited_ = false;
        PopulateTechList(0);
        return;
    }
    if (shown_ == 0) return;
    DeleteTechSystem del{referee_->access(), TechSystemId(shown_)};
    if (!mayRun(del) || !dialogs().yesNo(kDeleteTechQuestion)) return;
    if (!runShown(del) || !del.deleted) return;
    edited_ = false;
    PopulateTechList(0);
    confirmStored(this, QStringLiteral("Deleted the tech system"));
}

bool frmEditTech::askAboutEdits() {
    if (closing_ || !edited_) return true;
    const Answer a = dialogs().yesNoCancel(bNewTechSystem_ ? "Save the new tech system?" : "Save the changes to this tech system?");
    if (a == Answer::Cancel) return false;
    if (a == Answer::No) return true;
    save();
    return !edited_;
}

void frmEditTech::closeEvent(QCloseEvent* e) {
    if (!askAboutEdits()) {
        e->ignore();
        return;
    }
    closing_ = true;
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
