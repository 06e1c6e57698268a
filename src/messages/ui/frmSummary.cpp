#include "messages/ui/frmSummary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <set>

#include "core/action.h"
#include "core/changes.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmSummary.h"

namespace vt::ui {

namespace {

using summary::RaceChoice;
using summary::SummaryRow;

int summaryPx(int twips) { return twips / kTwipsPerPixel + 8; }
QString text(const std::string& s) { return QString::fromStdString(s); }

std::vector<Column<RaceChoice>> raceColumns() {
    Column<RaceChoice> title;
    title.header = "Race";
    title.text = [](const RaceChoice& r) { return text(r.Title); };
    return {title};
}
long raceID(const RaceChoice& r) { return static_cast<long>(r.RaceID.value()); }

// The race list: one tick box per race, a tick stored at once.
class RaceTicks : public TableModel<RaceChoice> {
public:
    explicit RaceTicks(QObject* parent) : TableModel<RaceChoice>(raceColumns(), raceID, parent) {}
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return TableModel<RaceChoice>::flags(index) | Qt::ItemIsUserCheckable;
    }
    void fill(std::vector<RaceChoice> races) {
        chosen_.clear();
        for (const auto& r : races)
            if (r.chosen) chosen_.insert(r.RaceID);
        setRows(std::move(races));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::CheckStateRole && index.isValid() && index.row() < rowCount())
            return chosen_.count(row(index.row()).RaceID) ? Qt::Checked : Qt::Unchecked;
        return TableModel<RaceChoice>::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
        const bool chosen = value.toInt() == Qt::Checked;
        const RaceId race = row(index.row()).RaceID;
        summary::SetSummaryRace tick{access, race, chosen};
        if (!runShown(tick)) return false;
        if (chosen) chosen_.insert(race);
        else chosen_.erase(race);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    RaceAccess access;  // the window's

private:
    std::set<RaceId> chosen_;
};

}  // namespace

frmSummary::frmSummary(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmSummary>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSummary);
    // Every race's system names: the referee's view, which closes when the referee's mode ends.
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    races_ = new RaceTicks(this);
    static_cast<RaceTicks*>(races_)->access = access_;
    ui_->lstRace->setModel(races_);
    ui_->grdSysSummary->verticalHeader()->hide();
    ui_->grdSysSummary->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &frmSummary::refresh);
    connect(ui_->chkSI, &QCheckBox::clicked, this, &frmSummary::surveySwitched);
    connect(ui_->cmdMatch, &QPushButton::clicked, this, &frmSummary::toggleMatches);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // What the races know changes elsewhere: the grid follows.
    onRecordsChanged(this, {"System", "RaceSysSurvey"}, [this](const Changes&) { SetupSystemGrid(false); });
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
    SetupSystemGrid();
}

frmSummary::~frmSummary() = default;

void frmSummary::PopulateRaceList() {
    std::vector<RaceChoice> races;
    runAction("PopulateRaceList", [&] { races = summary::summaryRaces(); });
    static_cast<RaceTicks*>(races_)->fill(std::move(races));
}

bool frmSummary::filtered() const { return ui_->cmdMatch->text() == "&All Sys"; }

void frmSummary::SetupSystemGrid(bool tell) {
    summary::Summary s;
    const bool survey = ui_->chkSI->isChecked();
    runAction("SetupSystemGrid", [&] { s = summary::systemSummary(survey); });
    if (tell && !s.refusal.empty()) dialogs().message(s.refusal);

    std::vector<Column<SummaryRow>> columns = {
        {"Number", summaryPx(800), [](const SummaryRow& r) { return QString::number(r.SystemNumber); }, {}, {}, Qt::AlignCenter},
        {"System Type", summaryPx(1600), [](const SummaryRow& r) { return text(r.SystemType); }, {}, {}, Qt::AlignCenter}};
    for (std::size_t k = 0; k < s.raceNames.size(); ++k) {
        columns.push_back({text(s.raceNames[k]) + "\nSystem Name", summaryPx(1400),
                           [k](const SummaryRow& r) { return text(r.name(k)); }, {}, {}, Qt::AlignCenter});
        if (survey)
            columns.push_back({"\nSys Exp", summaryPx(1400), [k](const SummaryRow& r) { return text(r.survey(k)); }, {}, {},
                               Qt::AlignCenter});
    }
    auto* model = new TableModel<SummaryRow>(
        std::move(columns), [](const SummaryRow& r) { return static_cast<long>(r.SystemID.value()); }, this);
    model->setRows(std::move(s.rows));
    QAbstractItemModel* old = ui_->grdSysSummary->model();
    showModel(ui_->grdSysSummary, model);
    delete old;
    grid_ = model;
    applyFilter();
}

void frmSummary::applyFilter() {
    const bool on = filtered();
    for (int r = 0; r < grid_->rowCount(); ++r)
        ui_->grdSysSummary->setRowHidden(r, on && !summary::knownByMany(grid_->row(r)));
}

void frmSummary::toggleMatches() {
    if (filtered()) {
        ui_->cmdMatch->setText("&Matches");
        ui_->cmdMatch->setToolTip("Only show systems known to more than one race");
    } else {
        ui_->cmdMatch->setText("&All Sys");
        ui_->cmdMatch->setToolTip("Show all systems");
    }
    ui_->grdSysSummary->setUpdatesEnabled(false);
    applyFilter();
    ui_->grdSysSummary->setUpdatesEnabled(true);
}

void frmSummary::surveySwitched() {
    setWindowTitle("Calculating Information...");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui_->grdSysSummary->setUpdatesEnabled(false);
    SetupSystemGrid();
    ui_->grdSysSummary->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    setWindowTitle("System Summary");
}

void frmSummary::refresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui_->grdSysSummary->setUpdatesEnabled(false);
    SetupSystemGrid();
    ui_->grdSysSummary->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

}  // namespace vt::ui
