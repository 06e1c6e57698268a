#include "universe/ui/frmPlanet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmPlanet.h"
#include "universe/systemedit.h"
#include "universe/ui/systemeditui.h"

namespace vt::ui {

namespace {
QString text(double v) { return QString::fromStdString(NumberText(v)); }
}  // namespace

frmPlanet::frmPlanet(const RaceAccess& referee, PlanetId planetID, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmPlanet>()), referee_(referee), planetID_(planetID) {
    ui_->setupUi(this);
    setObjectName(win::frmPlanet);
    connect(ui_->cboType, &QComboBox::currentIndexChanged, this, [this] { applyTypeRules(); });
    runAction("Form Load", [&] {
        populateDropdowns();
        const std::optional<BodyRecord> p = ReadBody(BodyKey::ofPlanet(planetID_));
        if (!p) return;
        loadedHabIndex_ = p->HabIndex;
        ui_->cboType->setCurrentIndex(ui_->cboType->findText(QString::fromStdString(p->Type), Qt::MatchCaseSensitive));
        const int min = ui_->cboMin->findData(p->MinContentID.value());
        if (min >= 0) ui_->cboMin->setCurrentIndex(min);
        ui_->txtHI->setText(text(p->HabIndex));
        ui_->txtDist->setText(text(p->Distance));
        ui_->txtRad->setText(text(p->Radian));
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        PlanetEntry e;
        e.type = ui_->cboType->currentIndex() < 0 ? std::string() : ui_->cboType->currentText().toStdString();
        e.MinContentID = MinContentId(ui_->cboMin->currentIndex() < 0 ? 0 : ui_->cboMin->currentData().toInt());
        e.mineralPosition = ui_->cboMin->currentIndex();
        e.habIndex = ui_->txtHI->text().toStdString();
        e.distance = ui_->txtDist->text().toStdString();
        e.radian = ui_->txtRad->text().toStdString();
        const EditResult r = savePlanetInteractive(referee_, planetID_, e);
        changed_ = changed_ || r.written;
        if (r.close) accept();
        else focusOn(static_cast<int>(r.focus));
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        const EditResult r = deletePlanetInteractive(referee_, planetID_);
        changed_ = changed_ || r.written;
        if (r.close) accept();
    });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHotKeys(this);
    formLoad(this, false);
}

frmPlanet::~frmPlanet() = default;

void frmPlanet::populateDropdowns() {
    ui_->cboType->clear();
    ui_->cboMin->clear();
    for (const std::string& code : PlanetTypeCodes(false)) ui_->cboType->addItem(QString::fromStdString(code));
    for (const CodeEntry& m : MineralContents()) ui_->cboMin->addItem(QString::fromStdString(m.text), m.id.value());
    ui_->cboType->setCurrentIndex(-1);
    ui_->cboMin->setCurrentIndex(-1);
}

void frmPlanet::applyTypeRules() {
    if (ui_->cboType->currentIndex() < 0) return;
    const PlanetTypeRule rule = TypeRule(ui_->cboType->currentText().toStdString());
    if (rule.mineralPosition < ui_->cboMin->count()) ui_->cboMin->setCurrentIndex(rule.mineralPosition);
    ui_->cboMin->setEnabled(rule.mineralEnabled);
    ui_->txtHI->setEnabled(rule.hiEnabled);
    if (rule.hiZero) ui_->txtHI->setText("0");
    else if (ui_->txtHI->text() == "0" && loadedHabIndex_ > 0) ui_->txtHI->setText(text(loadedHabIndex_));
}

void frmPlanet::focusOn(int field) {
    switch (static_cast<EditField>(field)) {
    case EditField::Type: ui_->cboType->setFocus(); break;
    case EditField::Mineral: ui_->cboMin->setFocus(); break;
    case EditField::HabIndex: ui_->txtHI->setFocus(); break;
    case EditField::Distance: ui_->txtDist->setFocus(); break;
    case EditField::Radian: ui_->txtRad->setFocus(); break;
    case EditField::None: break;
    }
}

}  // namespace vt::ui
