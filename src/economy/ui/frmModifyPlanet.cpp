#include "economy/ui/frmModifyPlanet.h"

#include <cmath>

#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/boxes.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/modifyplanet.h"
#include "core/ui/runcommand.h"
#include "ui_frmModifyPlanet.h"

namespace vt::ui {

namespace {

QString figure(double v) { return QString::fromStdString(NumberText(v)); }

}  // namespace

frmModifyPlanet::frmModifyPlanet(ModifiedSlot slot, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmModifyPlanet>()), slot_(std::move(slot)) {
    ui_->setupUi(this);
    setObjectName(win::frmModifyPlanet);
    setWindowTitle(QString::fromStdString("Modify " + slot_.bodyName));
    setTabOrder(ui_->txtPlanetPop, ui_->txtPlanetIU);
    setTabOrder(ui_->txtPlanetIU, ui_->txtGPTU);
    setTabOrder(ui_->txtGPTU, ui_->txtBPTU);
    setTabOrder(ui_->txtBPTU, ui_->cmdSave);
    setTabOrder(ui_->cmdSave, ui_->cmdCancel);
    setTabOrder(ui_->cmdCancel, ui_->cmdMaxIU);
    ui_->cmdSave->setDefault(true);
    numberBox(ui_->txtPlanetPop, {"Population", 0, 1e9, false}, ui_->cmdSave);
    numberBox(ui_->txtPlanetIU, {"IU", 0, 1e9, true}, ui_->cmdSave);
    numberBox(ui_->txtGPTU, {"Growth PTU", 0, 1e9, false}, ui_->cmdSave);
    numberBox(ui_->txtBPTU, {"Bonus PTU", 0, 1e9, false}, ui_->cmdSave);
    std::optional<economy::SlotFigures> f;
    runAction("Modify Planet Load", [&] { f = economy::readSlotFigures(slot_.bodyType, slot_.bodyID); });
    if (f) {
        ui_->txtPlanetPop->setText(figure(f->population));
        ui_->txtPlanetIU->setText(figure(f->iu));
        ui_->txtGPTU->setText(figure(f->growth));
        ui_->txtBPTU->setText(figure(f->bonus));
    }
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmModifyPlanet::save);
    connect(ui_->cmdMaxIU, &QPushButton::clicked, this, &frmModifyPlanet::maxIU);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    formLoad(this);
}

frmModifyPlanet::~frmModifyPlanet() = default;

void frmModifyPlanet::maxIU() {
    if (const auto pop = boxNumber(ui_->txtPlanetPop)) ui_->txtPlanetIU->setText(QString::number(static_cast<long long>(std::floor(*pop / 2))));
}

void frmModifyPlanet::save() {
    // Every box read before anything is stored: a refused one stores nothing.
    economy::SlotFigures typed;
    auto read = [&](QLineEdit* box, auto& figure) {
        const auto v = boxNumber(box);
        if (v) figure = *v;
        return v.has_value();
    };
    if (!read(ui_->txtPlanetPop, typed.population) || !read(ui_->txtPlanetIU, typed.iu) || !read(ui_->txtGPTU, typed.growth) ||
        !read(ui_->txtBPTU, typed.bonus))
        return;
    economy::SaveSlotFigures cmd{slot_.access, slot_.bodyType, BodyId::of(slot_.bodyType, slot_.bodyID), typed};
    if (runShown(cmd)) accept();
}

void frmModifyPlanet::done(int r) {
    formUnload(this);
    QDialog::done(r);
}

}  // namespace vt::ui
