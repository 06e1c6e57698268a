#include "shipyards/ui/frmBuilding.h"

#include <QCloseEvent>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "shipyards/history.h"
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

frmBuilding::frmBuilding(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmBuilding>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    setObjectName(win::frmBuilding);
    showModel(ui_->grdRaceStats, model(this));
    ui_->cboType->addItems({"Hull Type", "Class"});
    ui_->cboType->setCurrentIndex(0);
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = shipyards::analysisRaces(); });
    for (const auto& r : races) ui_->cboRace->addItem(QString::fromStdString(r.text), r.itemData);
    ui_->cboRace->setCurrentIndex(-1);
    connect(ui_->cboRace, &QComboBox::activated, this, [this](int) { cboRace_Click(); });
    connect(ui_->cboType, &QComboBox::activated, this, [this](int) {
        if (ui_->cboRace->currentIndex() >= 0 && granted_) DisplayRaceStats();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    if (logon().nDefaultRaceID.value() > 0) {
        const int i = ui_->cboRace->findData(logon().nDefaultRaceID.value());
        if (i >= 0) {
            ui_->cboRace->setCurrentIndex(i);
            cboRace_Click();
        }
    }
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmBuilding::~frmBuilding() = default;

void frmBuilding::cboRace_Click() {
    if (ui_->cboRace->currentIndex() < 0) return;
    const int32_t race = ui_->cboRace->currentData().toInt();
    runAction("cboRace_Click", [&] {
        access_ = askRaceAccess(RaceId(race));
        granted_ = access_.covers(RaceId(race));
    });
    if (granted_) {
        DisplayRaceStats();
        return;
    }
    static_cast<TableModel<Stat>*>(ui_->grdRaceStats->model())->setRows({});
    dialogs().message(shipyards::kAnalysisRefused);
}

void frmBuilding::DisplayRaceStats() {
    const RaceId race(ui_->cboRace->currentData().toInt());
    std::vector<Stat> rows;
    runAction("DisplayRaceStats", [&] {
        int i = 0;
        for (auto& l : shipyards::analysisLines(access_, race, ui_->cboType->currentIndex() == 1)) rows.push_back({++i, std::move(l)});
    });
    static_cast<TableModel<Stat>*>(ui_->grdRaceStats->model())->setRows(std::move(rows));
}

void frmBuilding::closeEvent(QCloseEvent* e) {
    formUnload(this);
    e->accept();
}

}  // namespace vt::ui
