#include "ordnance/ui/frmLoadout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/action.h"
#include "core/ui/accesswatch.h"
#include "core/ui/runcommand.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ordnance/ui/itemlist.h"
#include "core/ui/boxes.h"
#include "ui_frmLoadout.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
}  // namespace

frmLoadout::frmLoadout(const OpenArgs& args, QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmLoadout>()) {
    ui_->setupUi(this);
    setObjectName(win::frmLoadout);
    setAttribute(Qt::WA_DeleteOnClose);
    const bool xo = windowValues().bXOLoadout;
    // The opener's access when it covers the race, else the race's password now; refused, the
    // calculator lists none of the race's ordnance and has no class to store under.
    const long race = args.raceID.value();
    access_ = args.access.covers(RaceId(static_cast<int32_t>(race))) ? args.access : askRaceAccess(RaceId(static_cast<int32_t>(race)));
    const bool granted = access_.covers(RaceId(static_cast<int32_t>(race)));
    runAction("frmLoadout_Load", [&] {
        calc_ = std::make_unique<ordnance::LoadoutCalc>(granted ? args.classID : ShipClassId(), granted ? args.raceID : RaceId(), xo);
    });
    if (!calc_) calc_ = std::make_unique<ordnance::LoadoutCalc>(ShipClassId(), RaceId(), xo);
    ui_->lblMgSpace->setText(xo ? "XO Points" : "Mag Space");
    ui_->lblSpace->setText(xo ? "XO Size" : "Mg Space");
    // Without a class there is nothing to store the loadout under.
    ui_->cmdSaveLoadout->setEnabled(calc_->classID().real());
    if (!calc_->classID().real()) ui_->cmdSaveLoadout->setToolTip("Open the calculator from the class window to save a class loadout");
    list_ = std::make_unique<ItemList>(ui_->lstMsl);
    std::vector<ordnance::ListEntry> entries;
    for (std::size_t i = 0; i < calc_->variants().size(); ++i) entries.push_back({calc_->variants()[i].Name, static_cast<int32_t>(i)});
    list_->fill(entries);
    for (int r = 0; r < ordnance::LoadoutCalc::kRows; ++r) {
        const QString n = QString::number(r);
        names_[r] = findChild<QLabel*>("Label2_" + n);
        numbers_[r] = findChild<QLineEdit*>("txtMslType_" + n);
        costs_[r] = findChild<QLineEdit*>("txtMslCost_" + n);
        spaces_[r] = findChild<QLineEdit*>("txtMgSpace_" + n);
        removes_[r] = findChild<QPushButton*>("cmdRemove_" + n);
        removes_[r]->hide();
        numbers_[r]->setEnabled(false);  // a free row takes no number
        numberBox(numbers_[r], {"Number of missiles", 0, 99999999, true}, ui_->cmdSaveLoadout);
        connect(numbers_[r], &QLineEdit::textChanged, this, [this, r](const QString& text) {
            // The totals follow what reads as a number; the save refuses the rest.
            if (calc_->rowFree(r) || !boxNumberQuietly(numbers_[r])) return;
            calc_->setNumber(r, text.toStdString());
            UpdateMsl(r);
        });
        connect(removes_[r], &QPushButton::clicked, this, [this, r] {
            calc_->removeRow(r);
            showRow(r);
            CalculateTotalCost();
        });
    }
    connect(ui_->lstMsl->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { lstMsl_Click(); });
    connect(ui_->lstMsl, &QTableView::doubleClicked, this, [this] { lstMsl_DblClick(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->cmdSaveLoadout, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < ordnance::LoadoutCalc::kRows; ++r)
            if (!calc_->rowFree(r) && !boxNumber(numbers_[r])) return;
        // The calculator opened from the menu has no class to store under.
        if (!calc_->classID().real()) return;
        ordnance::SaveClassLoadout save{access_, calc_->classID(), *calc_};
        if (runShown(save)) accept();
    });
    installHotKeys(this, {});
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmLoadout::~frmLoadout() = default;

void frmLoadout::done(int r) {
    if (!unloaded_) {
        unloaded_ = true;
        formUnload(this);
    }
    QDialog::done(r);
}

void frmLoadout::closeEvent(QCloseEvent* e) {
    if (!unloaded_) {
        unloaded_ = true;
        formUnload(this);
    }
    QDialog::closeEvent(e);
}

void frmLoadout::lstMsl_Click() {
    const auto entry = list_->current();
    if (!entry) return;
    ui_->txtCost->setText(q(calc_->entryCost(entry->id)));
    ui_->txtSpace->setText(q(calc_->entrySpace(entry->id)));
}

void frmLoadout::lstMsl_DblClick() {
    const auto entry = list_->current();
    if (!entry) return;
    std::string refusal;
    const int row = calc_->addType(entry->id, refusal);
    if (row < 0) {
        dialogs().message(refusal);
        return;
    }
    showRow(row);
    QSignalBlocker quiet(numbers_[row]);
    numbers_[row]->setText("1");
    UpdateMsl(row);
}

void frmLoadout::showRow(int row) {
    names_[row]->setText(q(calc_->rowName(row)));
    removes_[row]->setVisible(!calc_->rowFree(row));
    numbers_[row]->setEnabled(!calc_->rowFree(row));
    if (calc_->rowFree(row)) {
        QSignalBlocker quiet(numbers_[row]);
        numbers_[row]->clear();
        costs_[row]->clear();
        spaces_[row]->clear();
    }
}

void frmLoadout::UpdateMsl(int row) {
    costs_[row]->setText(q(calc_->rowCost(row)));
    spaces_[row]->setText(q(calc_->rowSpace(row)));
    CalculateTotalCost();
}

void frmLoadout::CalculateTotalCost() {
    ui_->txtTotalCost->setText(q(calc_->totalCostText()));
    ui_->txtTotalMg->setText(q(calc_->totalSpaceText()));
}

}  // namespace vt::ui
