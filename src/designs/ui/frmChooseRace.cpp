#include "designs/ui/frmChooseRace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/action.h"
#include "core/ui/windowregistry.h"
#include "ui_frmChooseRace.h"

namespace vt::ui {

frmChooseRace::frmChooseRace(RaceId defaultRaceID, bool spaceMaster, bool noThemedName,
                             const std::string& designName, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmChooseRace>()) {
    ui_->setupUi(this);
    formLoad(this);
    // No apostrophe can be typed into the class name.
    ui_->txtClassName->setValidator(new QRegularExpressionValidator(QRegularExpression("[^']*"), this));
    runAction("PopulateRaces", [&] {
        picker_ = std::make_unique<ClassNamePicker>(defaultRaceID, spaceMaster, noThemedName, designName);
    });
    if (picker_) {
        QSignalBlocker block(ui_->cboRace);
        for (const FillItem& r : picker_->races())
            ui_->cboRace->addItem(QString::fromStdString(r.text), r.itemData);
        ui_->cboRace->setCurrentIndex(picker_->selectedIndex());
        ui_->txtClassName->setText(QString::fromStdString(picker_->className));
    }
    connect(ui_->cboRace, &QComboBox::activated, this, &frmChooseRace::pick);
    connect(ui_->cmdSelect, &QPushButton::clicked, this, &frmChooseRace::save);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmChooseRace::~frmChooseRace() = default;

void frmChooseRace::pick(int index) {
    if (!picker_) return;
    runAction("cboRace", [&] { picker_->pick(index); });
    ui_->txtClassName->setText(QString::fromStdString(picker_->className));
}

void frmChooseRace::save() {
    if (!picker_) return;
    picker_->className = ui_->txtClassName->text().toStdString();
    std::string refusal;
    std::optional<ClassNamePicker::Choice> c;
    runAction("cmdSelect", [&] { c = picker_->accept(&refusal); });
    if (!c) {
        if (!refusal.empty()) dialogs().message(refusal);
        return;
    }
    choice_ = c;
    accept();
}

void frmChooseRace::done(int result) {
    if (result != QDialog::Accepted) {
        choice_.reset();
        if (picker_) runAction("cmdCancel", [&] { picker_->cancel(); });
    }
    formUnload(this);
    QDialog::done(result);
}

}  // namespace vt::ui
