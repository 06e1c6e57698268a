#include "shipyards/ui/frmBuilding.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "shipyards/history.h"
#include "core/ui/racechooser.h"
#include "ui_frmBuilding.h"

namespace vt::ui {

namespace {

struct Stat {
    int index;
    shipyards::GridLine line;
};

TableModel<Stat>* model(QObject* owner) {
    Column<Stat> kind{"Task Type", 307, [](const Stat& s) { return QString::fromStdString(s.line.text); }};
    Column<Stat> count{"Number of Tasks", 120, [](const Stat& s) { return QString::fromStdString(s.line.value); }};
    count.align = Qt::AlignCenter;
    return new TableModel<Stat>({kind, count}, [](const Stat& s) { return static_cast<long>(s.index); }, owner);
}

}  // namespace

frmBuilding::frmBuilding(QWidget* parent) : RegisteredWindow(win::frmBuilding, parent), ui_(std::make_unique<Ui::frmBuilding>()) {
    ui_->setupUi(this);
    showModel(ui_->grdRaceStats, model(this));
    ui_->cboType->addItems({"Hull Type", "Class"});
    ui_->cboType->setCurrentIndex(0);
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = shipyards::analysisRaces(); });
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId) { DisplayRaceStats(); }, [](RaceId r) {
        const RaceAccess asked = askRaceAccess(r);
        if (!asked.covers(r)) dialogs().message(shipyards::kAnalysisRefused);
        return asked;
    });
    connect(ui_->cboType, &QComboBox::activated, this, [this](int) {
        if (chooser_->race()) DisplayRaceStats();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Tasks added, finished or removed elsewhere (the complexes window, the month's end).
    onRecordsChanged(this, {"ShipyardTask"}, [this](const Changes&) {
        if (chooser_->race()) DisplayRaceStats();
    });
    installHotKeys(this);
    chooser_->fill(races);
    formLoad(this);
}

frmBuilding::~frmBuilding() = default;

void frmBuilding::DisplayRaceStats() {
    const RaceId race = chooser_->race();
    std::vector<Stat> rows;
    runAction("DisplayRaceStats", [&] {
        int i = 0;
        for (auto& l : shipyards::analysisLines(chooser_->access(), race, ui_->cboType->currentIndex() == 1)) rows.push_back({++i, std::move(l)});
    });
    static_cast<TableModel<Stat>*>(ui_->grdRaceStats->model())->setRows(std::move(rows));
}

}  // namespace vt::ui
