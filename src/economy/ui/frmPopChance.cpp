#include "economy/ui/frmPopChance.h"

#include <QCloseEvent>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "ui_frmPopChance.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmPopChance::frmPopChance(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmPopChance>()) {
    ui_->setupUi(this);
    setObjectName(win::frmPopChance);
    maxBoxes_ = {ui_->txtNoMax, ui_->txtPreMax, ui_->txtEarlyMax, ui_->txtLateMax};
    minBoxes_ = {ui_->txtPreMin, ui_->txtEarlyMin, ui_->txtLateMin, ui_->txtHTMin};
    for (size_t i = 0; i < 4; ++i)
        connect(maxBoxes_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            minBoxes_[i]->setText(q(economy::followingMinimum(s(text))));
            dirty_ = true;
        });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmPopChance::SavePopChances);
    connect(ui_->cmdDefault, &QPushButton::clicked, this, &frmPopChance::ShowDefaults);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave});
    blockTyped(this);
    installHotKeys(this);
    formLoad(this);
    PopulatePopChances();
}

frmPopChance::~frmPopChance() = default;

void frmPopChance::showMaxima(const std::array<int32_t, 4>& maxima) {
    for (size_t i = 0; i < 4; ++i) maxBoxes_[i]->setText(QString::number(maxima[i]));
}

void frmPopChance::PopulatePopChances() {
    if (!runAction("PopulatePopChances", [&] { chances_ = economy::readPopChances(); })) return;
    if (!chances_) {
        dialogs().message(economy::noCivilisationRecords());
        return;
    }
    ui_->txtNoMin->setText(QStringLiteral("0"));
    showMaxima(chances_->maxChance);
    ui_->txtHTMax->setText(QStringLiteral("100"));
    dirty_ = false;
}

void frmPopChance::ShowDefaults() {
    if (chances_) showMaxima(chances_->defaultChance);
}

bool frmPopChance::SavePopChances() {
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < 4; ++i) texts[i] = s(maxBoxes_[i]->text());
    const economy::MaxChancesRead read = economy::readMaxChances(texts);
    economy::SavePopChances save{referee_->access()};
    int focus = read.focusLevel;
    bool saved = false;
    if (!read.maxima) {
        dialogs().message(read.refusal);
    } else {
        save.maxima = *read.maxima;
        saved = runShown(save);
        if (!saved) focus = save.focusLevel();
        else confirmStored(this, QStringLiteral("Saved the chances of population"));
    }
    if (focus >= 0) {
        maxBoxes_[static_cast<size_t>(focus)]->setFocus();
        maxBoxes_[static_cast<size_t>(focus)]->selectAll();
    }
    if (saved) dirty_ = false;
    return saved;
}

void frmPopChance::closeEvent(QCloseEvent* e) {
    if (dirty_ && referee_->mayChange() && !dialogs().yesNo(economy::kCloseWithoutSaving)) {
        e->ignore();
        return;
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
