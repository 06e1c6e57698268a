#include "messages/ui/frmAnalysis.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/racechooser.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmCompare.h"
#include "ui_frmSectorIncome.h"

namespace vt::ui {

namespace {

using analysis::CompareRow;
using analysis::SectorRow;

int gridPx(int twips) { return twips / kTwipsPerPixel + 8; }
QString fixed(double v, int places) { return QString::fromStdString(FixedText(v, places)); }
QString plain(double v) { return QString::fromStdString(NumberText(v)); }
QString whole(long v) { return QString::number(v); }

// A column of figures: the text shown, sorted by its value.
template <class Row>
Column<Row> figure(const char* header, int twips, std::function<double(const Row&)> value,
                   std::function<QString(double)> show) {
    return {header, gridPx(twips), [value, show](const Row& r) { return show(value(r)); }, {},
            [value](const Row& r) { return QVariant(value(r)); }, Qt::AlignCenter};
}

void prepareGrid(QTableView* view, TableModelBase* model) {
    showModel(view, model);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    view->horizontalHeader()->setMinimumHeight(view->verticalHeader()->defaultSectionSize() * 3);
    // Every column in view, and room for a dozen rows.
    int width = 24;
    for (int c = 0; c < model->columnCount(); ++c) width += model->columnWidth(c);
    view->setMinimumSize(width, view->verticalHeader()->defaultSectionSize() * 15);
}

// The population header follows the mode of the figures shown.
template <class Row>
class PopulationModel : public TableModel<Row> {
public:
    using TableModel<Row>::TableModel;
    bool people = true;
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (section == 8 && o == Qt::Horizontal && role == Qt::DisplayRole) return analysis::populationHeader(people);
        return TableModel<Row>::headerData(section, o, role);
    }
    void setPeople(bool p) {
        people = p;
        emit this->headerDataChanged(Qt::Horizontal, 8, 8);
    }
};

}  // namespace

// --- Race comparison ---

frmCompare::frmCompare(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmCompare>()) {
    ui_->setupUi(this);
    setObjectName(win::frmCompare);
    // It shows every race: the referee's, which goes when the access it was opened with ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
    people_ = !dialogs().yesNo(analysis::kAskPopulationInPU);
    auto* model = new PopulationModel<CompareRow>(
        {{"Race Name", gridPx(1600), [](const CompareRow& r) { return QString::fromStdString(r.RaceName); }, {}, {},
          Qt::AlignLeft | Qt::AlignVCenter},
         figure<CompareRow>("Tech Level", 600, [](const CompareRow& r) { return r.TechLevel; }, plain),
         figure<CompareRow>("Inhabited Systems", 950, [](const CompareRow& r) { return r.systems; }, plain),
         figure<CompareRow>("Inhabited Worlds", 950, [](const CompareRow& r) { return r.worlds; }, plain),
         figure<CompareRow>("Production", 1050, [](const CompareRow& r) { return r.production; },
                            [](double v) { return fixed(v, 2); }),
         figure<CompareRow>("Occupation Income", 1100, [](const CompareRow& r) { return r.occupation; },
                            [](double v) { return fixed(v, 2); }),
         figure<CompareRow>("Trade Income", 1000, [](const CompareRow& r) { return r.trade; },
                            [](double v) { return fixed(v, 2); }),
         figure<CompareRow>("Total Income", 1050, [](const CompareRow& r) { return r.total(); },
                            [](double v) { return fixed(v, 2); }),
         figure<CompareRow>("Total Pop", 1050, [](const CompareRow& r) { return r.population; },
                            [](double v) { return fixed(v, 2); }),
         figure<CompareRow>("Number of Ships", 1000, [](const CompareRow& r) { return r.ships; }, plain),
         figure<CompareRow>("Total Hull Spaces (exc SS)", 1000, [](const CompareRow& r) { return r.hullSpaces; },
                            plain)},
        [](const CompareRow& r) { return static_cast<long>(r.RaceID.value()); }, this);
    model->setPeople(people_);
    model_ = model;
    prepareGrid(ui_->grdRaceStats, model_);
    std::vector<CompareRow> rows;
    runAction("DisplayRaceStats", [&] { rows = analysis::raceComparison(people_); });
    model_->setRows(std::move(rows));  // in name order
    connect(ui_->grdRaceStats->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmCompare::sortBy);
    connect(ui_->grdRaceStats, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortBy(i.column()); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
}

frmCompare::~frmCompare() = default;

void frmCompare::sortBy(int column) {
    if (column < 0 || column > 10) return;
    bool up = true;
    sort_.clicked(column, column == 0, up);
    model_->sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// --- Sector analysis ---

frmSectorIncome::frmSectorIncome(QWidget* parent)
    : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmSectorIncome>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSectorIncome);
    const auto one = [](double v) { return fixed(v, 1); };
    auto* model = new PopulationModel<SectorRow>(
        {{"Sector Name", gridPx(1500), [](const SectorRow& r) { return QString::fromStdString(r.name); }, {}, {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {"Total Systems", gridPx(850), [](const SectorRow& r) { return r.systems ? whole(r.systems) : QString(); }, {},
          [](const SectorRow& r) { return QVariant(r.systems); }, Qt::AlignCenter},
         figure<SectorRow>("Inhabited Systems", 950, [](const SectorRow& r) { return r.inhabitedSystems; }, plain),
         figure<SectorRow>("Inhabited Worlds", 950, [](const SectorRow& r) { return r.worlds; }, plain),
         figure<SectorRow>("Production", 1050, [](const SectorRow& r) { return r.production; }, one),
         figure<SectorRow>("Occupation Income", 1100, [](const SectorRow& r) { return r.occupation; }, one),
         figure<SectorRow>("Trade Income", 950, [](const SectorRow& r) { return r.trade; }, one),
         figure<SectorRow>("Total Income", 1050, [](const SectorRow& r) { return r.totalIncome; }, one),
         figure<SectorRow>("Total Pop", 950, [](const SectorRow& r) { return r.population; }, one),
         figure<SectorRow>("Number of Ships", 900, [](const SectorRow& r) { return r.ships; }, plain),
         figure<SectorRow>("Total Hull Spaces (exc SS)", 1000, [](const SectorRow& r) { return r.hullSpaces; }, plain),
         figure<SectorRow>("Maint Cost (inc SS, MF, FF)", 1000, [](const SectorRow& r) { return r.maintenance; }, one),
         figure<SectorRow>("Research Cost", 1000, [](const SectorRow& r) { return r.research; }, one),
         figure<SectorRow>("CFN Cost", 1000, [](const SectorRow& r) { return r.cfn; }, plain),
         figure<SectorRow>("Const Cost", 1000, [](const SectorRow& r) { return r.construction; }, plain),
         figure<SectorRow>("Available Funds", 1000, [](const SectorRow& r) { return r.available; }, one)},
        [](const SectorRow& r) { return static_cast<long>(r.SectorID); }, this);
    model_ = model;
    prepareGrid(ui_->grdRaceStats, model_);
    connect(ui_->grdRaceStats->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmSectorIncome::sortBy);
    connect(ui_->grdRaceStats, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortBy(i.column()); });
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId) { raceChosen(); }, [](RaceId r) {
        RaceAccess granted = askRaceAccess(r);
        if (!granted.covers(r)) dialogs().message(analysis::kSectorsRefused);
        return granted;
    });
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, [this] {
        if (chooser_->race()) raceChosen();
    });
    connect(ui_->chkPop, &QCheckBox::clicked, this, [this] {
        if (shown_) DisplayRaceStats();
    });
    connect(ui_->Check1, &QCheckBox::clicked, this, &frmSectorIncome::restrict);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);

    std::vector<analysis::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = analysis::gameRaces(); });
    std::vector<FillItem> items;
    for (const auto& r : races) items.push_back({r.Title, r.RaceID.value()});
    chooser_->fill(items);
}

frmSectorIncome::~frmSectorIncome() = default;

// The race the chooser granted; a refused choice leaves the race shown before on show.
void frmSectorIncome::raceChosen() {
    shown_ = true;
    DisplayRaceStats();
}

void frmSectorIncome::DisplayRaceStats() {
    const RaceId race = chooser_->race();
    if (!race) return;
    people_ = !ui_->chkPop->isChecked();
    setCursor(Qt::WaitCursor);
    analysis::SectorFigures f;
    runAction("DisplayRaceStats", [&] { f = analysis::sectorFigures(chooser_->access(), race, people_); });
    static_cast<PopulationModel<SectorRow>*>(model_)->setPeople(people_);
    model_->setRows(std::move(f.rows));
    ui_->txtMaint->setText(fixed(f.outsideMaintenance, 1));
    unsetCursor();
}

void frmSectorIncome::sortBy(int column) {
    if (column < 0 || column > 15) return;
    bool up = true;
    sort_.clicked(column, column == 0, up);
    model_->sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmSectorIncome::restrict(bool narrow) {
    QTableView* g = ui_->grdRaceStats;
    for (int c : {2, 3}) g->setColumnHidden(c, narrow);
}

}  // namespace vt::ui
