#include "universe/ui/frmAstColonies.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmAstColonies.h"

namespace vt::ui {

frmAstColonies::frmAstColonies(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmAstColonies>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAstColonies);
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        std::string refusal;
        counts_ = ReadAstColonyCounts(ui_->txtPop->text().toStdString(), ui_->txtNum->text().toStdString(), refusal);
        if (counts_) {
            accept();
            return;
        }
        dialogs().message(refusal);
        ui_->txtPop->setFocus();
    });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, [this] {
        counts_.reset();
        reject();
    });
    installHotKeys(this);
    formLoad(this, false);
}

frmAstColonies::~frmAstColonies() = default;

}  // namespace vt::ui
