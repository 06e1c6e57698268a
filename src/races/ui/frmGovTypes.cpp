#include "races/ui/frmGovTypes.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/namelength.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmGovTypes.h"

namespace vt::ui {

using shorthand::q;
using shorthand::s;

namespace {

std::vector<Column<GovTypeLine>> gridColumns() {
    static const char* headers[kGovModifiers] = {"Research Rate", "Research Cost", "Growth Rate",       "IM",
                                                 "Medium IM",     "Large IM",      "V Large IM",        "PTU Size",
                                                 "Initial Cont. No.", "Const. Modifier", "Maint. Modifier"};
    std::vector<Column<GovTypeLine>> cols;
    cols.push_back({"Type", 140, [](const GovTypeLine& l) { return q(l.GovName); }});
    for (int i = 0; i < kGovModifiers; ++i) {
        Column<GovTypeLine> c{headers[i], 70, [i](const GovTypeLine& l) { return q(govModifierText(l.modifiers[i])); }};
        c.sortKey = [i](const GovTypeLine& l) { return QVariant(l.modifiers[i]); };
        c.align = Qt::AlignCenter;
        cols.push_back(c);
    }
    return cols;
}

}  // namespace

frmGovTypes::frmGovTypes(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmGovTypes>()) {
    ui_->setupUi(this);
    setObjectName(win::frmGovTypes);
    boxes_ = {ui_->txtRR, ui_->txtRC, ui_->txtGR, ui_->txtIM, ui_->txtMIM, ui_->txtLIM,
              ui_->txtVLIM, ui_->txtPTU, ui_->txtICN, ui_->txtCM, ui_->txtMaint};
    model_ = new TableModel<GovTypeLine>(gridColumns(), [](const GovTypeLine& l) { return long{l.GovTypeID}; }, this);
    showModel(ui_->grdGovGrid, model_);
    ui_->grdGovGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    // Two lines for the headings that wrap ("Research / Rate").
    ui_->grdGovGrid->horizontalHeader()->setMinimumHeight(2 * ui_->grdGovGrid->horizontalHeader()->fontMetrics().height() + 8);
    connect(ui_->grdGovGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    for (QLineEdit* b : boxes_)
        connect(b, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmGovTypes::cmdSave_Click);
    connect(ui_->cmdNew, &QPushButton::clicked, this, &frmGovTypes::cmdNew_Click);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmGovTypes::cmdDelete_Click);
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
        closing_ = true;
        close();
    });
    ui_->cmdDelete->setEnabled(false);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave, ui_->cmdNew, ui_->cmdDelete});
    blockTyped(this);
    installHotKeys(this);
    formLoad(this);
    PopulateGrid();
}

frmGovTypes::~frmGovTypes() = default;

void frmGovTypes::PopulateGrid() {
    std::vector<GovTypeLine> lines;
    runAction("PopulateGrid", [&] { lines = govTypeLines(); });
    if (lines.empty()) {
        dialogs().message(kNoGovernmentRecords);
        return;
    }
    model_->setRows(std::move(lines));
    shown_ = 0;
    selectId(*ui_->grdGovGrid->selectionModel(), model_->row(0).GovTypeID);
    if (shown_ == 0) showType(model_->row(0).GovTypeID);
}

void frmGovTypes::rowChanged() {
    auto id = currentId(*ui_->grdGovGrid->selectionModel());
    if (!id || *id == shown_) return;
    showType(static_cast<int32_t>(*id));
}

void frmGovTypes::showType(int32_t id) {
    const GovTypeLine* l = model_->find(id);
    if (!l) return;
    shown_ = id;
    setWindowTitle("Modify Government Types - " + q(l->GovName));
    for (int i = 0; i < kGovModifiers; ++i) boxes_[i]->setText(q(govModifierText(l->modifiers[i])));
    ui_->cmdDelete->setEnabled(l->UserDefined);
    referee_->apply();
    edited_ = false;
}

std::array<std::string, kGovModifiers> frmGovTypes::boxTexts() const {
    std::array<std::string, kGovModifiers> out;
    for (int i = 0; i < kGovModifiers; ++i) out[i] = s(boxes_[i]->text());
    return out;
}

bool frmGovTypes::saveShown() {
    SaveGovType cmd{referee_->access(), GovTypeId(shown_)};
    if (!mayRun(cmd)) return false;
    std::string refusal;
    const auto values = readGovModifiers(boxTexts(), nullptr, &refusal);
    if (!values) {
        dialogs().message(refusal);
        return false;
    }
    cmd.modifiers = *values;
    if (!runShown(cmd) || !cmd.saved) return false;
    confirmStored(this, QStringLiteral("Saved the government type"));
    return true;
}

void frmGovTypes::cmdSave_Click() {
    if (shown_ == 0) return;
    const int32_t id = shown_;
    if (!saveShown()) return;  // a refused box keeps what was typed
    PopulateGrid();
    selectId(*ui_->grdGovGrid->selectionModel(), id);
}

void frmGovTypes::cmdNew_Click() {
    AddGovType cmd{referee_->access()};
    if (!mayRun(cmd)) return;
    // The boxes are read before the name is asked, so a refused box asks nothing.
    std::string refusal;
    const auto values = readGovModifiers(boxTexts(), nullptr, &refusal);
    if (!values) {
        dialogs().message(refusal);
        return;
    }
    const auto answer = dialogs().inputText(kGovTypeNamePrompt);
    if (!answer || answer->empty()) return;
    cmd.modifiers = *values;
    cmd.name = *answer;
    keepNameLength(cmd.name, kMaxGovTypeName, "government type");
    if (!runShown(cmd) || !cmd.added) return;
    PopulateGrid();
    confirmStored(this, "Added the government type " + QString::fromStdString(cmd.name));
}

void frmGovTypes::cmdDelete_Click() {
    if (shown_ == 0) return;
    DeleteGovType cmd{referee_->access(), GovTypeId(shown_)};
    if (!runShown(cmd) || !cmd.deleted) return;
    PopulateGrid();
    confirmStored(this, QStringLiteral("Deleted the government type"));
}

bool frmGovTypes::askAboutEdits() {
    if (closing_ || !edited_ || !referee_->mayChange()) return true;
    const Answer a = dialogs().yesNoCancel("Save the changes to this government type?");
    if (a == Answer::Cancel) return false;
    if (a == Answer::No) return true;
    return saveShown();
}

void frmGovTypes::reject() {
    if (!askAboutEdits()) return;
    closing_ = true;
    QDialog::reject();
}

void frmGovTypes::closeEvent(QCloseEvent* e) {
    if (!askAboutEdits()) {
        e->ignore();
        return;
    }
    closing_ = true;
    formUnload(this);
    QDialog::closeEvent(e);
}

}  // namespace vt::ui
