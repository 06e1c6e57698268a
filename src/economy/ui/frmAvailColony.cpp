#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmAvailColony.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "ui_frmAvailColony.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
using economy::ColonySite;

}  // namespace

frmAvailColony::frmAvailColony(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmAvailColony>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAvailColony);
    model_ = new TableModel<ColonySite>(
        {{QStringLiteral("System Name"), 120, [](const ColonySite& r) { return q(r.name); }},
         {QStringLiteral("Type T"), 67, [](const ColonySite& r) { return QString::number(r.typeT); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Type ST"), 67, [](const ColonySite& r) { return QString::number(r.typeST); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Survey Status"), 105, [](const ColonySite& r) { return q(r.status); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Details"), 440, [](const ColonySite& r) { return q(r.details); }}},
        [](const ColonySite& r) { return static_cast<long>(r.systemID); }, this);
    showModel(ui_->grdRaceStats, model_);
    ui_->grdRaceStats->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ui_->grdRaceStats->setWordWrap(true);
    connect(ui_->grdRaceStats->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmAvailColony::sortBy);
    connect(ui_->grdRaceStats, &QTableView::doubleClicked, this, [this](const QModelIndex& at) { sortBy(at.column()); });
    connect(ui_->grdRaceStats->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (ui_->chkCentre->isChecked() && services().centreMap) services().centreMap(SystemId(currentSystem()));
    });
    connect(ui_->cboRace, &QComboBox::activated, this, &frmAvailColony::chooseRace);
    connect(ui_->chkControl, &QCheckBox::clicked, this, [this] {
        if (chosenRace() != 0 && raceAllowed_) CalculateSystemStats(RaceId(chosenRace()));
    });
    connect(ui_->cmdOpen, &QPushButton::clicked, this, &frmAvailColony::open);
    connect(ui_->cmdGoto, &QPushButton::clicked, this, &frmAvailColony::gotoSystem);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    onRecordsChanged(this, {"Planet", "RaceSysSurvey", "Race"}, [this](const Changes&) {
        if (chosenRace() != 0 && raceAllowed_) CalculateSystemStats(RaceId(chosenRace()));
    });
    installHotKeys(this);
    fitTitle(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    PopulateRaceList();
}

frmAvailColony::~frmAvailColony() = default;

int32_t frmAvailColony::chosenRace() const { return ui_->cboRace->currentIndex() < 0 ? 0 : ui_->cboRace->currentData().toInt(); }

long frmAvailColony::currentSystem() const { return currentId(*ui_->grdRaceStats->selectionModel()).value_or(0); }

void frmAvailColony::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(q(r.text), r.itemData);
    ui_->cboRace->setCurrentIndex(economy::indexOfRace(races, logon().nDefaultRaceID));
    if (ui_->cboRace->currentIndex() >= 0) chooseRace();
}

void frmAvailColony::chooseRace() {
    const int32_t race = chosenRace();
    if (race == 0) return;
    raceAllowed_ = false;
    runAction("cboRace_Click", [&] { access_ = economy::chooseRace(RaceId(race), economy::kColonyRefused); });
    raceAllowed_ = access_.covers(RaceId(race));
    if (!raceAllowed_) {
        sites_.clear();
        model_->setRows({});
        ui_->cboRace->setCurrentIndex(-1);
        return;
    }
    CalculateSystemStats(RaceId(race));
}

void frmAvailColony::CalculateSystemStats(RaceId raceID) {
    std::vector<ColonySite> sites;
    setCursor(Qt::WaitCursor);
    runAction("CalculateSystemStats", [&] { sites = economy::availableColonies(access_, raceID, ui_->chkControl->isChecked()); });
    unsetCursor();
    const long kept = currentSystem();
    sites_ = std::move(sites);
    model_->clearSort();
    model_->setRows(sites_);
    ui_->grdRaceStats->resizeRowsToContents();
    if (kept && selectId(*ui_->grdRaceStats->selectionModel(), kept)) return;
    // The second data row is current after a fresh analysis, as the referee is used to.
    if (sites_.size() >= 2) selectId(*ui_->grdRaceStats->selectionModel(), sites_[1].systemID);
}

void frmAvailColony::sortBy(int column) {
    if (column < 0) return;
    const long kept = currentSystem();
    sort_.apply(sites_, column);
    model_->clearSort();
    model_->setRows(sites_);
    if (kept) selectId(*ui_->grdRaceStats->selectionModel(), kept);
}

void frmAvailColony::open() {
    const int32_t race = chosenRace();
    if (race == 0) return;
    if (race != logon().nDefaultRaceID.value()) {
        if (!raceAllowed_) return;
        const std::string title = s(ui_->cboRace->currentText());
        if (!dialogs().yesNo(economy::makeDefaultRaceQuestion(title))) return;
        logon().nDefaultRaceID = RaceId(race);
        logon().sDefaultRaceTitle = title;
        SetMDICaption();
        // The windows that show the default race's view close.
        for (const char* name : {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmDesign, win::frmFleetTree})
            UnloadFormByName(q(name));
    }
    if (!services().launchSystemWindow) return;
    OpenArgs args;
    args.systemID = SystemId(currentSystem());
    windowValues().nLaunchSystemID = SystemId(args.systemID);
    services().launchSystemWindow(args);
}

void frmAvailColony::gotoSystem() {
    const int32_t race = chosenRace();
    if (race == 0 || race != logon().nDefaultRaceID.value()) {
        dialogs().message(economy::kGotoNeedsDefaultRace);
        return;
    }
    const long system = currentSystem();
    if (services().centreSystemMap) services().centreSystemMap(SystemId(system), true);
    if (services().centreMap) services().centreMap(SystemId(system));
}

void frmAvailColony::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
