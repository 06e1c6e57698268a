#include "universe/ui/frmMoon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmMoon.h"
#include "universe/systemedit.h"
#include "universe/ui/systemeditui.h"

namespace vt::ui {

frmMoon::frmMoon(const RaceAccess& referee, MoonId moonID, QWidget* parent)
    : frmMoon(referee, Purpose::Edit, {}, moonID, parent) {}

frmMoon::frmMoon(const RaceAccess& referee, PlanetId planetID, QWidget* parent)
    : frmMoon(referee, Purpose::Add, planetID, {}, parent) {}

frmMoon::frmMoon(const RaceAccess& referee, Purpose purpose, PlanetId planetID, MoonId moonID, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmMoon>()), referee_(referee), purpose_(purpose), planetID_(planetID),
      moonID_(moonID) {
    ui_->setupUi(this);
    setObjectName(win::frmMoon);
    const bool adding = purpose_ == Purpose::Add;
    ui_->cmdAdd->setEnabled(adding);
    ui_->cmdSave->setEnabled(!adding);
    ui_->cmdDelete->setEnabled(!adding);
    runAction("Form Load", [&] {
        populateDropdowns();
        if (adding) return;
        const std::optional<BodyRecord> m = ReadBody(BodyKey::ofMoon(moonID_));
        if (!m) return;
        ui_->cboType->setCurrentIndex(ui_->cboType->findText(QString::fromStdString(m->Type), Qt::MatchCaseSensitive));
        ui_->cboMin->setCurrentIndex(ui_->cboMin->findData(m->MinContentID.value()));
        ui_->txtDist->setText(QString::fromStdString(NumberText(m->Distance)));
        ui_->txtRad->setText(QString::fromStdString(NumberText(m->Radian)));
    });
    auto entry = [this] {
        MoonEntry e;
        e.type = ui_->cboType->currentIndex() < 0 ? std::string() : ui_->cboType->currentText().toStdString();
        e.MinContentID = MinContentId(ui_->cboMin->currentIndex() < 0 ? 0 : ui_->cboMin->currentData().toInt());
        e.distance = ui_->txtDist->text().toStdString();
        e.radian = ui_->txtRad->text().toStdString();
        return e;
    };
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this, entry] {
        if (purpose_ != Purpose::Add) return;
        const EditResult r = addMoonInteractive(referee_, planetID_, entry());
        finish(r.written, r.close, static_cast<int>(r.focus));
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this, entry] {
        if (purpose_ != Purpose::Edit) return;
        const EditResult r = saveMoonInteractive(referee_, moonID_, entry());
        finish(r.written, r.close, static_cast<int>(r.focus));
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        if (purpose_ != Purpose::Edit) return;
        const EditResult r = deleteMoonInteractive(referee_, moonID_);
        finish(r.written, r.close, static_cast<int>(r.focus));
    });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHotKeys(this);
    formLoad(this, false);
}

frmMoon::~frmMoon() = default;

void frmMoon::populateDropdowns() {
    ui_->cboType->clear();
    ui_->cboMin->clear();
    for (const std::string& code : PlanetTypeCodes(true)) ui_->cboType->addItem(QString::fromStdString(code));
    for (const CodeEntry& m : MineralContents()) ui_->cboMin->addItem(QString::fromStdString(m.text), m.id.value());
    ui_->cboType->setCurrentIndex(-1);
    ui_->cboMin->setCurrentIndex(-1);
}

void frmMoon::finish(int written, bool close, int field) {
    changed_ = changed_ || written;
    if (close) {
        accept();
        return;
    }
    switch (static_cast<EditField>(field)) {
    case EditField::Type: ui_->cboType->setFocus(); break;
    case EditField::Mineral: ui_->cboMin->setFocus(); break;
    case EditField::Distance: ui_->txtDist->setFocus(); break;
    case EditField::Radian: ui_->txtRad->setFocus(); break;
    default: break;
    }
}

}  // namespace vt::ui
