#include "classes/ui/frmSelectClassName.h"

#include <QCloseEvent>
#include <QSignalBlocker>

#include "classes/companions.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "ui_frmSelectClassName.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"

namespace vt::ui {

using namespace vt::classes;

namespace {
using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
}  // namespace

// ---- Class name picker -------------------------------------------------------------------------

frmSelectClassName::frmSelectClassName(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmSelectClassName>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSelectClassName);
    formLoad(this, false);
    connect(ui_->cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    runAction("Form_Load", [&] { fillNames(); });
}

frmSelectClassName::~frmSelectClassName() = default;

void frmSelectClassName::fillNames() {
    ui_->lstNames->clear();
    for (const auto& e : classNameOffers(access_, raceID_)) {
        auto* item = new QListWidgetItem(q(e.text), ui_->lstNames);
        item->setData(Qt::UserRole, e.itemData);
    }
    if (ui_->lstNames->count()) ui_->lstNames->setCurrentRow(0);
}

void frmSelectClassName::cmdSelect_Click() {
    auto* item = ui_->lstNames->currentItem();
    const RaceClassNameId pooled(item ? item->data(Qt::UserRole).toInt() : 0);
    // "No Names Available" (or no line) hands back no race, as Cancel does: no class is named by it.
    if (pooled.value() <= 0) return reject();
    TakeClassName take{access_, pooled};
    if (!runShown(take)) {
        // The name went meanwhile: the list as it stands now, to choose another from.
        runAction("cmdSelect", [&] { fillNames(); });
        return;
    }
    choice_ = ChosenClassName{raceID_, s(item->text())};
    accept();
}

std::optional<ChosenClassName> pickClassName() {
    std::optional<ChosenClassName> out;
    outsideAction([&] {
        frmSelectClassName picker;
        picker.exec();
        out = picker.choice();
    });
    return out;
}

}  // namespace vt::ui
