#include "universe/ui/frmWPChance.h"

#include <optional>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "ui_frmWPChance.h"

namespace vt::ui {

frmWPChance::frmWPChance(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmWPChance>()) {
    ui_->setupUi(this);
    for (int32_t id = 1; id <= 8; ++id) star_[id] = findChild<QLineEdit*>(QString("txtST_%1").arg(id - 1));
    for (int32_t id = 2; id <= 4; ++id) system_[id] = findChild<QLineEdit*>(QString("txtSys_%1").arg(id));
    connect(ui_->cmdDefault, &QPushButton::clicked, this, [this] { fill(true); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmWPChance::save);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHotKeys(this);
    formLoad(this);
    fill(false);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave});
}

frmWPChance::~frmWPChance() = default;

QLineEdit* frmWPChance::starBox(StarTypeId id) const {
    auto it = star_.find(id.value());
    return it == star_.end() ? nullptr : it->second;
}

QLineEdit* frmWPChance::systemBox(SystemTypeId id) const {
    auto it = system_.find(id.value());
    return it == system_.end() ? nullptr : it->second;
}

void frmWPChance::showBoxes(const WPChanceBoxes& boxes) {
    for (const auto& [id, text] : boxes.star)
        if (QLineEdit* box = starBox(StarTypeId(id))) box->setText(QString::fromStdString(text));
    for (const auto& [id, text] : boxes.system)
        if (QLineEdit* box = systemBox(SystemTypeId(id))) box->setText(QString::fromStdString(text));
}

void frmWPChance::fill(bool defaults) {
    WPChanceBoxes boxes;
    if (runAction(defaults ? "cmdDefault" : "Form Load", [&] { boxes = loadWPModifiers(defaults); })) showBoxes(boxes);
}

void frmWPChance::save() {
    SaveWPModifiers save{referee_->access()};
    if (!mayRun(save)) return;
    WPChanceBoxes boxes;
    for (const auto& [id, box] : star_)
        if (box) boxes.star[id] = box->text().toStdString();
    for (const auto& [id, box] : system_)
        if (box) boxes.system[id] = box->text().toStdString();
    std::string refusal;
    const std::optional<WPModifierValues> values = readWPModifiers(boxes, &refusal);
    if (!values) return dialogs().message(refusal);
    save.modifiers = *values;
    if (runShown(save)) accept();
}

}  // namespace vt::ui
