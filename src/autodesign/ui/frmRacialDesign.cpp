#include "autodesign/ui/frmRacialDesign.h"

#include <QCloseEvent>

#include "autodesign/philwindow.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmRacialDesign.h"

namespace vt::ui {

frmRacialDesign::frmRacialDesign(QWidget* parent)
    : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmRacialDesign>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRacialDesign);
    formLoad(this, false);
    fillRaces();
    onRecordsChanged(this, {"Race"}, [this](const Changes&) { fillRaces(); });
}

void frmRacialDesign::fillRaces() {
    const QVariant kept = ui_->cboRace->currentData();
    std::vector<autodesign::RaceEntry> races;
    runAction("ComboFiller", [&] { races = autodesign::racialDesignRaces(); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(QString::fromStdString(r.Title), r.RaceID.value());
    const int at = kept.isValid() ? ui_->cboRace->findData(kept) : -1;
    ui_->cboRace->setCurrentIndex(at >= 0 ? at : (races.empty() ? -1 : 0));
}

frmRacialDesign::~frmRacialDesign() = default;

}  // namespace vt::ui
