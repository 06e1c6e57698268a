#include "designs/ui/frmMaint.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/ui/keycommands_ui.h"
#include "designs/rules_edit.h"
#include "ui_frmMaint.h"

namespace vt::ui {

frmMaint::frmMaint(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmMaint>()) {
    ui_->setupUi(this);
    formLoad(this, false);  // no remembered position
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    for (int i = 0; i < 8; ++i) txtMaint_[i] = findChild<QLineEdit*>(QString("txtMaint_%1").arg(i));
    installHotKeys(this);
    runAction("Form_Load", [&] {
        auto texts = maintenancePercentages();
        for (int i = 0; i < 8; ++i) txtMaint_[i]->setText(QString::fromStdString(texts[i]));
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmMaint::save);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave});
}

frmMaint::~frmMaint() = default;

void frmMaint::save() {
    std::array<std::string, 8> boxes;
    for (int i = 0; i < 8; ++i) boxes[i] = txtMaint_[i]->text().toStdString();
    const MaintenanceRead read = readMaintenanceBoxes(boxes);
    SaveMaintenance c{referee_->access(), read.percentages};
    // A box that does not read is told after the right, as the save's own refusal was.
    if (read.refused >= 0) {
        if (!mayRun(c)) return;
        dialogs().message(kMaintenanceRange);
        txtMaint_[static_cast<std::size_t>(read.refused)]->setFocus();
        return;
    }
    const CommandResult r = run(c);
    if (r.done) {
        close();
        return;
    }
    if (r.refused()) dialogs().message(r.refusal);
}

}  // namespace vt::ui
