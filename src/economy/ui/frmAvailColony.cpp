#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmAvailColony.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/services.h"
#include "core/session.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "races/logon.h"
#include "ui_frmAvailColony.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
using economy::ColonySite;

}  // namespace

frmAvailColony::frmAvailColony(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmAvailColony>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAvailColony);
    model_ = new TableModel<ColonySite>(
        {{QStringLiteral("System Name"), 120, [](const ColonySite& r) { return q(r.name); }},
         {QStringLiteral("Type T"), 67, [](const ColonySite& r) { return QString::number(r.typeT); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Type ST"), 67, [](const ColonySite& r) { return QString::number(r.typeST); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Survey Status"), 105, [](const ColonySite& r) { return q(r.status); }, {}, {}, Qt::AlignCenter},
         {QStringLiteral("Details"), 440, [](const ColonySite& r) { return q(r.details); }}},
        [](const ColonySite& r) { return static_cast<long>(r.systemID.value()); }, this);
    showModel(ui_->grdRaceStats, model_);
    ui_->grdRaceStats->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ui_->grdRaceStats->setWordWrap(true);
    connect(ui_->grdRaceStats->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmAvailColony::sortBy);
    connect(ui_->grdRaceStats, &QTableView::doubleClicked, this, [this](const QModelIndex& at) { sortBy(at.column()); });
    connect(ui_->grdRaceStats->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (ui_->chkCentre->isChecked() && services().centreMap) services().centreMap(SystemId(currentSystem()));
    });
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { CalculateSystemStats(r); },
                               [](RaceId r) { return economy::chooseRace(r, economy::kColonyRefused); });
    connect(ui_->chkControl, &QCheckBox::clicked, this, [this] {
        if (chosenRace() != 0) CalculateSystemStats(RaceId(chosenRace()));
    });
    connect(ui_->cmdOpen, &QPushButton::clicked, this, &frmAvailColony::open);
    connect(ui_->cmdGoto, &QPushButton::clicked, this, &frmAvailColony::gotoSystem);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    onRecordsChanged(this, {"Planet", "RaceSysSurvey", "Race"}, [this](const Changes&) {
        if (chosenRace() != 0) CalculateSystemStats(RaceId(chosenRace()));
    });
    installHotKeys(this);
    fitTitle(this);
    formLoad(this);
    PopulateRaceList();
}

frmAvailColony::~frmAvailColony() = default;

int32_t frmAvailColony::chosenRace() const { return chooser_->race().value(); }

long frmAvailColony::currentSystem() const { return currentId(*ui_->grdRaceStats->selectionModel()).value_or(0); }

void frmAvailColony::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(); });
    chooser_->fill(races);
}

void frmAvailColony::CalculateSystemStats(RaceId raceID) {
    std::vector<ColonySite> sites;
    setCursor(Qt::WaitCursor);
    runAction("CalculateSystemStats", [&] { sites = economy::availableColonies(chooser_->access(), raceID, ui_->chkControl->isChecked()); });
    unsetCursor();
    const long kept = currentSystem();
    sites_ = std::move(sites);
    model_->clearSort();
    model_->setRows(sites_);
    ui_->grdRaceStats->resizeRowsToContents();
    if (kept && selectId(*ui_->grdRaceStats->selectionModel(), kept)) return;
    // The second data row is current after a fresh analysis, as the referee is used to.
    if (sites_.size() >= 2) selectId(*ui_->grdRaceStats->selectionModel(), sites_[1].systemID.value());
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
        const std::string title = s(ui_->cboRace->currentText());
        if (!dialogs().yesNo(economy::makeDefaultRaceQuestion(title))) return;
        // As the race window's Make Default: the chooser's access must cover the race, and the
        // windows held on the race logged on before close.
        bool made = false;
        runAction("cmdOpen_Click", [&] { made = MakeDefaultRace(chooser_->access(), RaceId(race), title); });
        if (!made) return;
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

}  // namespace vt::ui
