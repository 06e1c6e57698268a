#include "universe/ui/frmSystemData.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>

#include "core/action.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/logon.h"
#include "ui_frmSystemData.h"
#include "core/access.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

namespace {

struct GridColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};
const GridColumn kColumns[11] = {{"", 500, Qt::AlignCenter},
                             {"System Name", 1800, Qt::AlignLeft | Qt::AlignVCenter},
                             {"Sector", 1800, Qt::AlignCenter},
                             {"Type T", 600, Qt::AlignCenter},
                             {"Type ST", 600, Qt::AlignCenter},
                             {"Ast Belts", 600, Qt::AlignCenter},
                             {"Number of Populations", 1160, Qt::AlignCenter},
                             {"Total Population (PU)", 1100, Qt::AlignCenter},
                             {"Available PTU", 1100, Qt::AlignCenter},
                             {"Total IU", 1100, Qt::AlignCenter},
                             {"Total Income", 1100, Qt::AlignCenter}};

QString whole(long v) { return QString::fromStdString(NumberText(static_cast<double>(v))); }
QString oneDecimal(double v) { return QString::fromStdString(FixedText(v, 1)); }

}  // namespace

frmSystemData::frmSystemData(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmSystemData>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSystemData);
    SetupGrid();
    connect(ui_->grdRaceStats->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &frmSystemData::sortByColumn);
    connect(ui_->grdRaceStats, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortByColumn(i.column()); });
    connect(ui_->cmdOpen, &QPushButton::clicked, this, &frmSystemData::open);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ui_->cmdOpen->setEnabled(static_cast<bool>(services().launchSystemWindow));
    installHotKeys(this);
    formLoad(this);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { CalculateSystemStats(r); }, [](RaceId r) {
        const RaceAccess a = askRaceAccess(r);
        if (!a.covers(r)) dialogs().message("You are not authorised to view the statistics of this race");
        return a;
    });
    PopulateRaceList();
}

frmSystemData::~frmSystemData() = default;

void frmSystemData::SetupGrid() {
    using R = RankedSystem;
    const std::function<QString(const R&)> texts[11] = {
        [](const R& r) { return whole(r.rank); },
        [](const R& r) { return QString::fromStdString(r.s.Name); },
        [](const R& r) { return QString::fromStdString(r.s.Sector); },
        [](const R& r) { return whole(r.s.TypeT); },
        [](const R& r) { return whole(r.s.TypeST); },
        [](const R& r) { return whole(r.s.AstBelts); },
        [](const R& r) { return whole(r.s.Populations); },
        [](const R& r) { return oneDecimal(r.s.Population); },
        [](const R& r) { return oneDecimal(r.s.PTU); },
        [](const R& r) { return QString::fromStdString(GeneralText(r.s.IU, 7)); },
        [](const R& r) { return oneDecimal(r.s.Income); }};
    std::vector<Column<R>> cols;
    for (int i = 0; i < 11; ++i) {
        cols.push_back({kColumns[i].header, kColumns[i].twips / kTwipsPerPixel + 8, texts[i]});
        cols.back().align = kColumns[i].align;
    }
    model_ = new TableModel<R>(std::move(cols), [](const R& r) { return long{r.s.SystemID.value()}; }, this);
    QTableView* g = ui_->grdRaceStats;
    showModel(g, model_);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    g->horizontalHeader()->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 3);
}

void frmSystemData::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] {
        for (const auto& [raceID, title] : AnalysisRaces()) races.push_back({title, raceID});
    });
    chooser_->fill(races);
}

void frmSystemData::CalculateSystemStats(RaceId RaceID) {
    setCursor(Qt::WaitCursor);
    rows_.clear();
    if (!runAction("CalculateGSV", [&] { rows_ = vt::CalculateSystemStats(chooser_->access(), RaceID); })) rows_.clear();
    model_->setRows({});  // another race: its systems start at the top
    showRows();
    unsetCursor();
}

void frmSystemData::sortByColumn(int column) {
    if (column < 0 || column > 10) return;
    sort_.sortBy(column, rows_);
    showRows();
}

void frmSystemData::showRows() {
    // A re-sort keeps the chosen system; another race's systems start at the top.
    QItemSelectionModel& sel = *ui_->grdRaceStats->selectionModel();
    const std::optional<long> chosen = currentId(sel);
    std::vector<RankedSystem> ranked;
    for (const SystemStatsRow& s : rows_) ranked.push_back({static_cast<int>(ranked.size()) + 1, s});
    model_->setRows(std::move(ranked));
    if (rows_.empty()) return;
    if (!chosen || !selectId(sel, *chosen)) selectId(sel, rows_.front().SystemID.value());
}

void frmSystemData::open() {
    const int32_t accepted = chooser_->race().value();
    if (accepted == 0) return;
    const std::optional<long> chosen = currentId(*ui_->grdRaceStats->selectionModel());
    if (!chosen || !model_->find(*chosen)) return;  // no system chosen
    const std::string title = ui_->cboRace->currentText().toStdString();
    if (accepted != loggedOnRace().value()) {
        if (!dialogs().yesNo("Currently selected race is not the default race. Only the default race can open the "
                             "System View. Do you want to make the " + title + " the default race?"))
            return;
        bool made = false;
        runAction("cmdOpen_Click", [&] { made = MakeDefaultRace(chooser_->access(), RaceId(accepted), title); });
        if (!made) return;
    }
    for (const char* name : {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmDesign, win::frmFleetTree})
        UnloadFormByName(name);
    OpenArgs args;
    args.systemID = SystemId(static_cast<int32_t>(*chosen));
    if (services().launchSystemWindow) services().launchSystemWindow(args);
}

void frmSystemData::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
