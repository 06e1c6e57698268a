#include "tactical/ui/frmSIReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <algorithm>

#include "core/loggedon.h"
#include "core/ui/racechooser.h"
#include "core/access.h"
#include "core/action.h"
#include "core/ui/qstrings.h"
#include "core/dialogs.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmSIReport.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
constexpr int kBoxesPerColumn = 10;
}  // namespace

frmSIReport::frmSIReport(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmSIReport>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSIReport);
    ui_->grdStats->verticalHeader()->hide();
    ui_->grdStats->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId) { CreateOptionList(); }, [](RaceId r) {
        RaceAccess granted = askRaceAccess(r);
        if (!granted.covers(r)) dialogs().message(tactical::kNotAuthorisedItemReport);
        return granted;
    });
    connect(ui_->cmdSearch, &QPushButton::clicked, this, &frmSIReport::Search);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->grdStats, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortBy(i.column()); });
    onRecordsChanged(this, {"RaceTech", "Race"}, [this](const Changes&) { CreateOptionList(); });
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
    showRows();
}

frmSIReport::~frmSIReport() = default;

void frmSIReport::PopulateRaceList() {
    std::vector<tactical::ReportRace> races;
    runAction("PopulateRaceList", [&] { races = tactical::reportRaces(); });
    std::vector<FillItem> items;
    for (const auto& r : races) items.push_back({r.RaceTitle, r.RaceID.value()});
    chooser_->fill(items);
    // Without a default race only the Space Master starts on the first race (no password asked).
    if (!chooser_->race() && !loggedOnRace().real() && !races.empty() && currentAccess().spaceMaster())
        chooser_->choose(races.front().RaceID);
    if (!chooser_->race()) CreateOptionList();
}

void frmSIReport::CreateOptionList() {
    for (QCheckBox* b : boxes_) {
        b->setChecked(false);
        b->hide();
    }
    kinds_.clear();
    const RaceId race = chooser_->race();
    if (race.real()) runAction("CreateOptionList", [&] { kinds_ = tactical::itemKinds(chooser_->access(), race); });
    auto* grid = static_cast<QGridLayout*>(ui_->Frame2->layout());
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        if (k >= boxes_.size()) {
            auto* b = new QCheckBox(ui_->Frame2);
            b->setObjectName(QString("chkExpend_%1").arg(k));
            grid->addWidget(b, static_cast<int>(k % kBoxesPerColumn), static_cast<int>(k / kBoxesPerColumn));
            boxes_.push_back(b);
        }
        boxes_[k]->setText(q(kinds_[k].ShortName));
        boxes_[k]->setProperty("techSystemID", kinds_[k].TechSystemID.value());
        boxes_[k]->show();
    }
}

void frmSIReport::Search() {
    if (kinds_.empty()) return dialogs().message(tactical::kNoItemKinds);
    std::vector<TechSystemId> ids;
    std::vector<QString> headers{"System"};
    for (std::size_t k = 0; k < kinds_.size(); ++k)
        if (boxes_[k]->isChecked()) {
            ids.push_back(TechSystemId(boxes_[k]->property("techSystemID").toInt()));
            headers.push_back(boxes_[k]->text());
        }
    if (ids.empty()) return dialogs().message(tactical::kNoItemsTicked);
    std::vector<tactical::ReportRow> rows;
    if (!runAction("cmdSearch_Click", [&] { rows = tactical::itemReport(chooser_->access(), chooser_->race(), ids); })) return;
    rows_ = std::move(rows);
    headers_ = std::move(headers);
    showRows();
}

void frmSIReport::sortBy(int column) {
    firstOrder_ = column == lastSortCol_ ? !firstOrder_ : true;
    lastSortCol_ = column;
    const bool first = firstOrder_;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const tactical::ReportRow& a, const tactical::ReportRow& b) {
        if (column == 0) return first ? a.Name < b.Name : b.Name < a.Name;
        const auto& x = a.cells[static_cast<std::size_t>(column - 1)];
        const auto& y = b.cells[static_cast<std::size_t>(column - 1)];
        // Empty cells rank as nothing held.
        const long vx = x.empty() ? -1 : std::stol(x), vy = y.empty() ? -1 : std::stol(y);
        return first ? vx > vy : vx < vy;
    });
    showRows();
}

void frmSIReport::showRows() {
    std::vector<Column<tactical::ReportRow>> columns;
    columns.push_back({headers_.empty() ? QString("System") : headers_[0], 120,
                       [](const tactical::ReportRow& r) { return q(r.Name); }});
    for (std::size_t k = 1; k < headers_.size(); ++k)
        columns.push_back({headers_[k], 80, [k](const tactical::ReportRow& r) { return q(r.cells[k - 1]); }, {}, {},
                           Qt::AlignCenter});
    auto* model = new TableModel<tactical::ReportRow>(
        std::move(columns), [](const tactical::ReportRow& r) { return static_cast<long>(r.SystemID.value()); }, this);
    model->setRows(rows_);
    QAbstractItemModel* old = ui_->grdStats->model();
    showModel(ui_->grdStats, model);
    delete old;
}

}  // namespace vt::ui
