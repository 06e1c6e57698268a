#include "universe/ui/frmSystemData.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/context.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/logon.h"
#include "ui_frmSystemData.h"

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
                             {"Number of Populations", 1100, Qt::AlignCenter},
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
    connect(ui_->grdRaceStats, &QTableWidget::cellDoubleClicked, this, [this](int, int c) { sortByColumn(c); });
    connect(ui_->cmdOpen, &QPushButton::clicked, this, &frmSystemData::open);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ui_->cmdOpen->setEnabled(static_cast<bool>(services().launchSystemWindow));
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
}

frmSystemData::~frmSystemData() = default;

void frmSystemData::SetupGrid() {
    QTableWidget* g = ui_->grdRaceStats;
    g->setColumnCount(11);
    g->verticalHeader()->hide();
    QStringList headers;
    for (const auto& c : kColumns) headers << c.header;
    g->setHorizontalHeaderLabels(headers);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    g->horizontalHeader()->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 3);
    for (int i = 0; i < 11; ++i) g->setColumnWidth(i, kColumns[i].twips / kTwipsPerPixel + 8);
}

void frmSystemData::PopulateRaceList() {
    runAction("PopulateRaceList", [&] {
        ui_->cboRace->clear();
        for (const auto& [raceID, title] : AnalysisRaces())
            ui_->cboRace->addItem(QString::fromStdString(title), raceID);
    });
    ui_->cboRace->setCurrentIndex(-1);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
    const long def = logon().nDefaultRaceID;
    const int at = def >= 1 ? ui_->cboRace->findData(static_cast<int>(def)) : -1;
    if (at >= 0) {
        ui_->cboRace->setCurrentIndex(at);
        raceChosen();
    }
}

void frmSystemData::raceChosen() {
    const int32_t race = selectedItemData(ui_->cboRace);
    if (race == 0) return;
    accepted_ = 0;
    bool allowed = false;
    runAction("cboRace_Click", [&] { allowed = ensureRaceAccess(race, 0); });
    if (!allowed) {
        rows_.clear();
        showRows();
        dialogs().message("You are not authorised to view the statistics of this race");
        return;
    }
    accepted_ = race;
    CalculateSystemStats(race);
}

void frmSystemData::CalculateSystemStats(int32_t RaceID) {
    setCursor(Qt::WaitCursor);
    rows_.clear();
    if (!runAction("CalculateGSV", [&] { rows_ = vt::CalculateSystemStats(RaceID); })) rows_.clear();
    showRows();
    unsetCursor();
}

void frmSystemData::sortByColumn(int column) {
    if (column < 0 || column > 10) return;
    sort_.sortBy(column, rows_);
    showRows();
}

void frmSystemData::showRows() {
    QTableWidget* g = ui_->grdRaceStats;
    g->setUpdatesEnabled(false);
    g->setRowCount(0);
    g->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const SystemStatsRow& s = rows_[static_cast<size_t>(r)];
        const QString cells[11] = {whole(r + 1), QString::fromStdString(s.Name), QString::fromStdString(s.Sector),
                                   whole(s.TypeT), whole(s.TypeST), whole(s.AstBelts), whole(s.Populations),
                                   oneDecimal(s.Population), oneDecimal(s.PTU),
                                   QString::fromStdString(GeneralText(s.IU, 7)), oneDecimal(s.Income)};
        for (int c = 0; c < 11; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(kColumns[c].align);
            item->setData(Qt::UserRole, s.SystemID);
            g->setItem(r, c, item);
        }
    }
    if (!rows_.empty()) g->setCurrentCell(0, 0);
    g->setUpdatesEnabled(true);
}

void frmSystemData::open() {
    if (accepted_ == 0 || accepted_ != selectedItemData(ui_->cboRace)) return;
    const int row = ui_->grdRaceStats->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;  // no system chosen
    const std::string title = ui_->cboRace->currentText().toStdString();
    if (accepted_ != logon().nDefaultRaceID) {
        if (!dialogs().yesNo("Currently selected race is not the default race. Only the default race can open the "
                             "System View. Do you want to make the " + title + " the default race?"))
            return;
        bool made = false;
        runAction("cmdOpen_Click", [&] { made = MakeDefaultRace(accepted_, title, accepted_); });
        if (!made) return;
    }
    for (const char* name : {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmDesign, win::frmFleetTree})
        UnloadFormByName(name);
    OpenArgs args;
    args.systemID = rows_[static_cast<size_t>(row)].SystemID;
    if (services().launchSystemWindow) services().launchSystemWindow(args);
}

void frmSystemData::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
