#include "research/ui/frmTechModify.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/techmodifiers.h"
#include "ui_frmTechModify.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmTechModify::frmTechModify(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmTechModify>()) {
    ui_->setupUi(this);
    setObjectName(win::frmTechModify);
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        if (SaveParameters()) close();
    });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    LoadParameters();
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave});
}

frmTechModify::~frmTechModify() = default;

QLineEdit* frmTechModify::box(int index) const {
    QLineEdit* const boxes[] = {ui_->txtAM,       ui_->txtAM2,     ui_->txtAM3,     ui_->txtAC,     ui_->txtXO,
                                ui_->txtIT2Space, ui_->txtIT2Cost, ui_->txtIT3Cost, ui_->txtIT4Cost};
    return index >= 0 && index < 9 ? boxes[index] : nullptr;
}

void frmTechModify::LoadParameters() {
    std::optional<research::ModifierTexts> texts;
    runAction("LoadParameters", [&] { texts = research::loadModifiers(); });
    if (!texts) return;
    for (int i = 0; i < 9; ++i) box(i)->setText(q((*texts)[static_cast<std::size_t>(i)]));
}

bool frmTechModify::SaveParameters() {
    research::SaveModifiers save{referee_->access()};
    if (!mayRun(save)) return false;
    research::ModifierTexts texts;
    for (int i = 0; i < 9; ++i) texts[static_cast<std::size_t>(i)] = s(box(i)->text());
    const research::ModifiersRead read = research::readModifiers(texts);
    if (!read.values) {
        dialogs().message(read.message);
        if (QLineEdit* refused = box(read.box)) {
            refused->setFocus();
            refused->selectAll();
        }
        return false;
    }
    save.figures = research::modifierFigures(*read.values);
    return runShown(save);
}

}  // namespace vt::ui
