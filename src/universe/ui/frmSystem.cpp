#include "universe/ui/frmSystem.h"

#include "core/windowids.h"
#include "ui_frmSystem.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include "core/action.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "reports/engine.h"
#include "universe/survey.h"
#include "universe/systemgrids.h"
#include "universe/ui/frmSystemNotes.h"
#include "universe/ui/populationeditor.h"
#include "universe/ui/systemeditui.h"
#include "universe/ui/systemwidgets.h"

namespace vt::ui {

using namespace sysw;

namespace {

// The survey window, which outside Space Master mode needs the survey switch or the password.
constexpr const char* kSurveyingWindow = win::frmSurveying;

}  // namespace

frmSystem::frmSystem(const OpenArgs& args, QWidget* parent)
    : SystemWindowBase(SystemLayout::Small, parent), ui_(std::make_unique<Ui::frmSystem>()) {
    ui_->setupUi(this);
    takeHomeRun(args);
    bindControls({ui_->txtName, ui_->cboRace, ui_->cboRace2, ui_->txtPop, ui_->txtPop2, nullptr, nullptr, nullptr,
                  nullptr, ui_->cmdUpdate});
    startUp(model_.storedICNStatus());
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdPrint), static_cast<QWidget*>(ui_->cmdTime),
                       static_cast<QWidget*>(ui_->cmdItems)})
        c->setEnabled(false);

    wireCommon();
    connect(ui_->grdPrimaryPlanets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { planetChosen(ui_->grdPrimaryPlanets); });
    connect(ui_->grdCompanionPlanets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { planetChosen(ui_->grdCompanionPlanets); });
    connect(ui_->grdWarpPoints->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { warpPointChosen(); });
    connect(ui_->grdMoons->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { moonChosen(); });
    connect(ui_->cmdProbe, &QPushButton::clicked, this, &frmSystem::onProbe);
    connect(ui_->cmdSurvey, &QPushButton::clicked, this, &frmSystem::onSurveyInfo);
    connect(ui_->cmdNotes, &QPushButton::clicked, this, &frmSystem::onNotes);

    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.fleetID = FleetId(itemData(ui_->cboFleets));
        a.systemID = SystemId(itemData(ui_->cboSystems));
        return a;
    };
    installHotKeys(this, keys);

    openOn(args);
    resize(sizeHint().expandedTo(QSize(1000, 720)));
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    closeWhenAccessEnds(this, [held = args.access.wasMade() ? args.access : currentAccess()] { return held; });
    fitTitle(this);
}

frmSystem::~frmSystem() = default;

// ---- Switches -------------------------------------------------------------------------------------

// Commands whose windows or rules come with later parts of the program stay greyed.
void frmSystem::greyUnbuilt() { greyOpeners(); }

// ---- Lists and grids ---------------------------------------------------------------------------------

void frmSystem::hideSystemDisplay() {
    ControlVisibility(static_cast<int>(StarLayout::None));
    PreventUpdate();
    ButtonView(static_cast<int>(ViewMode::Empty));
    ui_->grdWarpPoints->hide();
    ui_->lblWP->hide();
    ui_->cmdProbe->hide();
}

// A warp point must be chosen again; the body commands follow the planet the showing chose.
void frmSystem::afterShowing() {
    ui_->cmdEnter->hide();
    ui_->cmdExplore->hide();
}

void frmSystem::displayGenerated(const SystemShown& sh) { display(sh); }

void frmSystem::display(const SystemShown& sh) {
    auto& st = model_.state;
    st.bUpdatingDisplay = true;
    ui_->txtSystemType->setText(q(sh.SystemTypeName));
    ui_->txtSystemID->setText(QString::number(sh.SystemNumber));
    displayGeneral(sh);
    st.bUpdatingDisplay = false;
    ui_->grdWarpPoints->show();
    fillGrid(ui_->grdMoons, {}, 9);
    displayStars(sh);
    // The first planet of the first visible grid is chosen.
    QTableView* first = !ui_->grdPrimaryPlanets->isHidden()     ? ui_->grdPrimaryPlanets
                        : !ui_->grdCompanionPlanets->isHidden() ? ui_->grdCompanionPlanets
                                                                 : nullptr;
    if (first && first->model()->rowCount() > 0) {
        first->clearSelection();
        setCurrentRow(first, 0);
    }
}

void frmSystem::planetChosen(QTableView* grid) {
    auto& st = model_.state;
    if (st.bUpdatingDisplay) return;
    const bool companion = grid == ui_->grdCompanionPlanets;
    const GridLine* line = currentLine(grid);
    const std::string name = line && !line->cells.empty() ? line->cells[0] : std::string();
    const PlanetId planetID(static_cast<int32_t>(line ? line->id : 0));
    if (!line || name.empty() || !planetID.real()) {
        sel_.body = {};
        sel_.nSelectedPlanetID = {};
        population_->clear();
        ui_->cmdPlanet->setEnabled(false);
        ui_->cmdAstColony->setEnabled(false);
        ui_->lblMoons->setText("No Planet Selected");
        moonGridLayout(ui_->grdMoons, false);
        fillGrid(ui_->grdMoons, {}, 5);
        return;
    }
    const PlanetId key = moonKeyOf(companion, line->id);
    const bool belt = line->cells.size() > 6 && line->cells[6] == "Ast";
    st.bUpdatingDisplay = true;  // the moon grid's refill chooses no moon
    runAction(companion ? "grdCompanionPlanets SelChange" : "grdPrimaryPlanets SelChange", [&] {
        if (!key.real()) {
            moonGridLayout(ui_->grdMoons, false);
            fillGrid(ui_->grdMoons, {{"No Moons"}}, 5);
        } else {
            const MoonList moons = model_.moonRows(key, companion);
            moonGridLayout(ui_->grdMoons, moons.rows.size() > 5);
            fillGrid(ui_->grdMoons, moons.rows, 5);
        }
    });
    st.bUpdatingDisplay = false;
    const bool found = population_->showPlanet(planetID, companion);
    ui_->lblMoons->setText(q(found ? population_->name() : name));
    sel_.body = BodyKey::ofPlanet(planetID);
    sel_.nSelectedBodyType = companion ? 1 : 0;
    sel_.nSelectedPlanetID = planetID;
    sel_.bPlanetOnPrimary = !companion;
    st.bPopulationUnchanged = true;
    const bool editing = !model_.generating() && !model_.newRaceHome;
    setCaption(ui_->cmdPlanet, "Edit Planet");
    ui_->cmdPlanet->setEnabled(editing);
    // Ast Colony acts on the chosen belt.
    ui_->cmdAstColony->setEnabled(editing && belt);
}

void frmSystem::moonChosen() {
    if (model_.state.bUpdatingDisplay) return;
    QTableView* g = ui_->grdMoons;
    const std::string text = currentCellText(g);
    const bool editing = !model_.generating() && !model_.newRaceHome;
    ui_->cmdAstColony->setEnabled(false);
    if (text.empty() || text == "No Moons") {
        sel_.body = {};
        population_->clear();
        setCaption(ui_->cmdPlanet, "Add Moon");
        ui_->cmdPlanet->setEnabled(editing && sel_.nSelectedPlanetID.real());
        return;
    }
    const GridLine* line = currentLine(g);
    sel_.body = BodyKey::ofMoon(MoonId(static_cast<int32_t>(line ? std::max(0L, line->id) : 0)));
    population_->showMoon(sel_.body.moon);
    sel_.nSelectedBodyType = 2;
    model_.state.bPopulationUnchanged = true;
    setCaption(ui_->cmdPlanet, "Edit Moon");
    ui_->cmdPlanet->setEnabled(editing);
}

void frmSystem::warpPointChosen() {
    const GridLine* line = currentLine(ui_->grdWarpPoints);
    const WarpButtons b = warpButtonRule(line && line->cells.size() > 5 ? line->cells[5] : std::string());
    PreventUpdate();
    const bool browsing = !model_.generating() && ui_->cmdSave->isHidden();
    ui_->cmdExplore->setVisible(b.explore && browsing);
    ui_->cmdEnter->setVisible(b.enter && browsing);
}

void frmSystem::onProbe() {
    if (!model_.state.nSystemID.real() || !probeSystem(model_.state.nSystemID, true)) return;
    ui_->cmdProbe->hide();
    showSystem();
}

void frmSystem::onSurveyInfo() {
    if (!windowInstalled(kSurveyingWindow)) return;
    // A player without the game's leave is asked for the Space Master's access, which the
    // surveying window then saves with.
    RaceAccess access = currentAccess();
    if (surveyNeedsSpaceMaster(access))
        if (RaceAccess sm = askSpaceMasterAccess()) access = sm;
    if (std::string no = surveyChangeRefusal(access); !no.empty()) {
        dialogs().message(no);
        return;
    }
    OpenArgs a = onShownSystem();
    a.access = access;
    openThenShowAgain(kSurveyingWindow, a);
}

// ---- Print-out, notes, fleets ----------------------------------------------------------------------

void frmSystem::selectPlanetRow(QTableView* grid, int row) {
    grid->clearSelection();
    setCurrentRow(grid, row);
}

void frmSystem::afterPrint() {
    for (QTableView* g : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets})
        if (!g->isHidden() && g->model()->rowCount() > 0) setCurrentRow(g, 0);
}

void frmSystem::onNotes() {
    if (!model_.state.nSystemID.real()) return;
    frmSystemNotes dlg(model_, model_.state.nSystemID, this);
    dlg.exec();
    if (dlg.stored()) confirmStored(this, "Saved the notes on " + shownName());
}

// ---- Editing -------------------------------------------------------------------------------------------

// The chosen body's row shows what Save Planet stored.
void frmSystem::populationSaved() {
    const bool moon = population_->bodyType() == kMoonBody;
    QTableView* g = moon ? ui_->grdMoons : !sel_.bPlanetOnPrimary ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    if (const std::optional<long> id = chosenId(g)) writeSavedRow(g, *id, moon);
}

// After a command the system is shown again with the planet (and moon) chosen before.
void frmSystem::reselectBody(bool companion, long planetLine, std::optional<long> moonLine) {
    QTableView* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const GridLine* line = gridModel(g)->find(planetLine);
    if (g->isHidden() || !line || line->cells.empty() || line->cells[0].empty()) return;
    for (QTableView* other : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets})
        if (other != g) other->clearSelection();
    g->clearSelection();
    setCurrentId(g, planetLine);
    if (moonLine && gridModel(ui_->grdMoons)->find(*moonLine)) setCurrentId(ui_->grdMoons, *moonLine);
}

// ---- Opening -------------------------------------------------------------------------------------------

void LaunchSystemWindow(const OpenArgs& args) {
    SystemWindowLaunch checked;
    const bool ran = runAction("LaunchSystemWindow", [&] { checked = prepareSystemWindowLaunch(args.systemID); });
    if (!checked.message.empty()) dialogs().message(checked.message);
    if (!ran || !checked.open) return;
    auto& launch = windowValues().nLaunchSystemID;
    if (vt::windowFlags().bSystemWindowOpen) {
        QWidget* open = findForm(win::frmSystem1024);
        if (!open) open = findForm(win::frmSystem);
        if (open) {
            open->showNormal();
            open->raise();
            open->activateWindow();
            if (launch.value() > 0) {
                if (auto* w = qobject_cast<SystemWindowBase*>(open)) w->MoveToSystem(launch);
            }
            launch = {};
            return;
        }
    }
    setLoadingCaption("Loading System View...");
    OpenArgs a = args;
    a.systemID = launch;
    // "Use 1024 for System View" picks the full-size layout.
    const bool full = switches().bUse1024 && windowInstalled(win::frmSystem1024);
    openWindow(full ? win::frmSystem1024 : win::frmSystem, a);
    launch = {};
    SetMDICaption();
}

int32_t GenerateHomeSystemInWindow(const RaceAccess& referee, RaceId raceID, bool forWizard) {
    // One system window at a time: an open one closes first, through its own close handling.
    for (const char* name : {win::frmSystem1024, win::frmSystem})
        if (QWidget* open = findForm(name); open && open->isVisible() && !open->close()) return 0;
    const bool full = (forWizard || switches().bUse1024) && windowInstalled(win::frmSystem1024);
    OpenArgs home;
    home.raceID = raceID;
    home.access = referee;
    home.newRaceHome = true;
    home.wizardHome = forWizard && full;
    auto* w = qobject_cast<SystemWindowBase*>(openWindow(full ? win::frmSystem1024 : win::frmSystem, home, true));
    if (!w) return 0;
    int32_t saved = 0;
    QEventLoop loop;
    QObject::connect(w, &SystemWindowBase::homeSystemSaved, &loop, [&saved](SystemId id) { saved = id.value(); });
    QObject::connect(w, &SystemWindowBase::windowClosed, &loop, &QEventLoop::quit);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w->isVisible()) loop.exec();
    return saved;
}

}  // namespace vt::ui
