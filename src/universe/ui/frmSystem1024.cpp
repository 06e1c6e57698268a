#include "universe/ui/frmSystem1024.h"

#include "core/ui/accesswatch.h"
#include "core/ui/inputfilter.h"
#include "core/windowids.h"
#include "ui_frmSystem1024.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <iterator>
#include <utility>
#include <vector>
#include <QTableView>

#include "core/access.h"
#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "universe/systemgrids.h"
#include "universe/ui/frmOptions.h"
#include "universe/ui/populationeditor.h"
#include "universe/ui/systemeditui.h"
#include "universe/ui/systemwidgets.h"

namespace vt::ui {

using namespace sysw;

namespace {

// The planning buttons in the order the survey planning numbers them.
constexpr std::array<const char*, 9> kPlanButtons = {"cmdEndPlan", "cmdWP",      "cmdHabPrim", "cmdHabComp", "cmdNHWPrim",
                                                     "cmdNHWComp", "cmdAstPrim", "cmdAstComp", "cmdRemove"};
// The order button of a survey code 1..7.
const char* surveyButton(int code) { return code >= 1 && code <= 7 ? kPlanButtons[static_cast<size_t>(code)] : ""; }

// Windows of other parts of the program that this window opens.
constexpr const char* kBattleMapWindow = win::frmBattleMap;
constexpr const char* kRaceWizardWindow = win::frmRaceCreation;

// The buttons survey planning hides while it shows its own row.
constexpr const char* kBrowseButtons[] = {
    "cmdClose",  "cmdDelete",   "cmdSave",       "cmdGenerate", "cmdAstColony", "cmdDeleteSystem",
    "cmdReveal", "cmdRename",   "cmdNotes",      "cmdMap",      "cmdTime",      "cmdPrint",
    "cmdItems",  "cmdGalaxy",   "cmdTactical",   "cmdSurveyOrders", "cmdExplore", "cmdEnter",
    "cmdSurvey", "cmdPlanet",   "cmdLocation",   "cmdPosWP",    "cmdResetProbe"};

}  // namespace

frmSystem1024::frmSystem1024(const OpenArgs& args, QWidget* parent)
    : SystemWindowBase(SystemLayout::Full, parent), ui_(std::make_unique<Ui::frmSystem1024>()) {
    ui_->setupUi(this);
    // The totals and populations keep room for a figure such as 3426.7: squeezed by the grids
    // beside them they showed "426.7".
    for (QLineEdit* figure : {ui_->txtTotalPop, ui_->txtTotalProd, ui_->txtPop, ui_->txtPop2, ui_->txtIU, ui_->txtIU2})
        roomForFigure(figure, "99999.9");
    bindControls({ui_->txtName, ui_->cboRace, ui_->cboRace2, ui_->txtPop, ui_->txtPop2, ui_->txtIU, ui_->txtIU2,
                  ui_->chkPop1Growth, ui_->chkPop2Growth, ui_->cmdUpdate});
    takeHomeRun(args);
    if (model_.newRaceHome) ui_->pbSysLocation->hide();
    startUp(-1);
    const bool sm = currentAccess().spaceMaster();
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdOtherNames), static_cast<QWidget*>(ui_->cmdDepop),
                       static_cast<QWidget*>(ui_->chkNotEntered), static_cast<QWidget*>(ui_->chkForceNew)})
        c->setVisible(sm);
    if (!sm) ui_->chkForceNew->setChecked(false);
    // The starting states: warp point and planning controls hidden until needed.
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdHideWP), static_cast<QWidget*>(ui_->cmdResetProbe),
                       static_cast<QWidget*>(ui_->txtNotes)})
        c->hide();
    ui_->cmdHideWP->setEnabled(false);
    for (const char* b : kPlanButtons) findChild<QWidget*>(b)->hide();
    // The planning row stands in the place of the browsing buttons and never shows with them,
    // so the two rows share letters: one window of this many buttons has too few for both.
    for (const auto& [row, page] : {std::pair{std::vector<const char*>(std::begin(kBrowseButtons), std::end(kBrowseButtons)), 0},
                                    std::pair{std::vector<const char*>(kPlanButtons.begin(), kPlanButtons.end()), 1}})
        for (const char* b : row) {
            QWidget* button = findChild<QWidget*>(b);
            button->setProperty("vtFramePlace", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
            button->setProperty("vtFrameIndex", page);
        }
    wireCommon();
    connect(ui_->chkActualPop, &QCheckBox::clicked, this, [this] {
        model_.actualPop = ui_->chkActualPop->isChecked();
        showSystem();
    });
    connect(ui_->chkNotEntered, &QCheckBox::clicked, this, &frmSystem1024::onNotEntered);
    connect(ui_->chkForceNew, &QCheckBox::toggled, this, [this](bool on) { model_.gen.bForceNew = on; });
    model_.gen.bForceNew = ui_->chkForceNew->isChecked();
    connect(ui_->grdPrimaryPlanets->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { planetChosen(false, false); });
    connect(ui_->grdCompanionPlanets->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { planetChosen(true, false); });
    connect(ui_->grdMoons->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { moonChosen(false); });
    connect(ui_->grdWarpPoints->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!model_.generating()) warpRule();
    });
    connect(ui_->grdWarpPoints, &QTableView::doubleClicked, this, [this] {
        if (!ui_->cmdEnter->isHidden()) onEnter();
    });
    connect(ui_->cmdNotes, &QPushButton::clicked, this, &frmSystem1024::onNotes);
    connect(ui_->cmdOtherNames, &QPushButton::clicked, this, &frmSystem1024::onOtherNames);
    connect(ui_->cmdHideWP, &QPushButton::clicked, this, &frmSystem1024::onHideWP);
    connect(ui_->cmdProbe, &QPushButton::clicked, this, [this] { onProbe(true); });
    connect(ui_->cmdResetProbe, &QPushButton::clicked, this, [this] { onProbe(false); });
    connect(ui_->cmdPosWP, &QPushButton::clicked, this, &frmSystem1024::onPosWP);
    connect(ui_->cmdLocation, &QPushButton::clicked, this, &frmSystem1024::onLocation);
    connect(ui_->cmdGalaxy, &QPushButton::clicked, this, &frmSystem1024::onGalaxy);
    connect(ui_->cmdSurvey, &QPushButton::clicked, this, &frmSystem1024::onSurveyInfo);
    connect(ui_->cmdSurveyOrders, &QPushButton::clicked, this, &frmSystem1024::onPlanSurvey);
    connect(ui_->cmdEndPlan, &QPushButton::clicked, this, &frmSystem1024::onEndPlan);
    connect(ui_->cmdRemove, &QPushButton::clicked, this, &frmSystem1024::onRemoveOrder);
    for (int code = 1; code <= 7; ++code)
        connect(findChild<QPushButton*>(surveyButton(code)), &QPushButton::clicked, this,
                [this, code] { onSurveyCode(code); });
    connect(ui_->cmdTactical, &QPushButton::clicked, this,
            [this] { openWindow(kBattleMapWindow, onShownSystem()); });
    connect(ui_->cmdDepop, &QPushButton::clicked, this, &frmSystem1024::onDepopulate);
    connect(ui_->cmdRaceWiz, &QPushButton::clicked, this, &frmSystem1024::onRaceWizard);
    // A system picked here is followed by the system items window.
    connect(ui_->cboSystems, &QComboBox::activated, this, [this] {
        if (services().followSystemItems && ui_->cboSystems->currentIndex() >= 0)
            services().followSystemItems(SystemId(itemData(ui_->cboSystems)));
    });

    // The notes take no apostrophe or opening parenthesis; leaving them stores them.
    blockTyped(ui_->txtNotes, "'(");
    ui_->txtNotes->installEventFilter(this);
    for (QTableView* g : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets, ui_->grdMoons, ui_->grdWarpPoints})
        g->installEventFilter(this);
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        if (ui_->cboFleets->currentIndex() > 0) a.fleetID = FleetId(itemData(ui_->cboFleets));
        a.systemID = SystemId(itemData(ui_->cboSystems));
        return a;
    };
    installHotKeys(this, keys);

    openOn(args);
    resize(sizeHint());
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    closeWhenAccessEnds(this, [held = args.access.wasMade() ? args.access : currentAccess()] { return held; });
    fitTitle(this);
}

frmSystem1024::~frmSystem1024() = default;

bool frmSystem1024::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == ui_->grdPrimaryPlanets) planetFocus(false);
        else if (watched == ui_->grdCompanionPlanets) planetFocus(true);
        else if (watched == ui_->grdMoons) moonFocus();
        else if (watched == ui_->grdWarpPoints) warpFocus();
    } else if (e->type() == QEvent::FocusOut) {
        if (watched == ui_->grdPrimaryPlanets) nPrimaryRow_.reset();
        else if (watched == ui_->grdCompanionPlanets) nCompanionRow_.reset();
        else if (watched == ui_->grdMoons) nMoonRow_.reset();
        else if (watched == ui_->txtNotes) onNotesLeft();
    }
    return SystemWindowBase::eventFilter(watched, e);
}

// ---- Switches -------------------------------------------------------------------------------------

// Commands whose windows come with other parts of the program stay greyed until installed.
void frmSystem1024::greyUnbuilt() {
    ui_->cmdRaceWiz->setEnabled(windowInstalled(kRaceWizardWindow));
    greyOpeners();
    ui_->cmdTactical->setEnabled(windowInstalled(kBattleMapWindow));
    if (!services().openGalacticMap) ui_->cmdGalaxy->setEnabled(false);
}

bool frmSystem1024::planning() const { return !ui_->cmdEndPlan->isHidden(); }

void frmSystem1024::afterMove(SystemId systemID) {
    if (!ui_->pbSysLocation->isHidden() && model_.state.nSystemID == systemID) drawWPPosition();
}

// ---- Showing a system --------------------------------------------------------------------------------

// After a refused showing nothing of the earlier system stays on show or in reach.
void frmSystem1024::hideSystemDisplay() {
    ControlVisibility(static_cast<int>(StarLayout::Hidden));
    PreventUpdate();
    ButtonView(static_cast<int>(ViewMode::Empty));
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdExplore), static_cast<QWidget*>(ui_->cmdEnter),
                       static_cast<QWidget*>(ui_->cmdHideWP), static_cast<QWidget*>(ui_->cmdProbe),
                       static_cast<QWidget*>(ui_->cmdResetProbe), static_cast<QWidget*>(ui_->txtNotes)})
        c->hide();
    ui_->lstSurvey->clear();
    ui_->cboFleets->clear();
    if (planning()) onEndPlan();
    sel_ = {};
    population_->clear();
}

void frmSystem1024::display(const SystemShown& sh) {
    auto& st = model_.state;
    st.bUpdatingDisplay = true;
    displayGeneral(sh);
    {
        QSignalBlocker quiet(ui_->chkNotEntered);
        ui_->chkNotEntered->setChecked(sh.notEntered);
    }
    ui_->cmdResetProbe->setVisible(st.bProbed);
    displayStars(sh);
    st.bUpdatingDisplay = false;
    showIncomes();
    populateSurveyOrders();
    if (planning()) {
        for (const char* b : kBrowseButtons) findChild<QWidget*>(b)->hide();
        setSurveyButtons();
    }
    // The first planet of the first visible grid is chosen.
    for (bool companion : {false, true}) {
        QTableView* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
        if (g->isHidden() || g->model()->rowCount() == 0) continue;
        setCurrentRow(g, 0, true);
        planetFocus(companion);
        break;
    }
    if (!ui_->pbSysLocation->isHidden() && !model_.newRaceHome) drawWPPosition();
    if (!ui_->txtNotes->isHidden()) ui_->txtNotes->setPlainText(q(model_.notesOf(st.nSystemID)));
    ui_->cmdExplore->hide();
    ui_->cmdEnter->hide();
    ui_->cmdHideWP->hide();
    for (QTableView* g : {ui_->grdWarpPoints, ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets}) g->scrollToTop();
}

// ---- Planets and moons -------------------------------------------------------------------------------

void frmSystem1024::planetFocus(bool companion) {
    if (!model_.newRaceHome && ui_->cmdSave->isHidden()) AllowUpdate();
    ui_->cmdHideWP->hide();
    planetChosen(companion, true);
    ui_->cmdExplore->hide();
    ui_->cmdEnter->hide();
    setCaption(ui_->cmdPlanet, "Edit Planet");
}

void frmSystem1024::planetChosen(bool companion, bool force) {
    auto& st = model_.state;
    if (st.bUpdatingDisplay) return;
    QTableView* grid = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    std::optional<long>& remembered = companion ? nCompanionRow_ : nPrimaryRow_;
    const GridLine* line = currentLine(grid);
    if (!line || currentCellText(grid).empty()) {
        remembered = chosenId(grid);
        sel_.body = {};
        population_->clear();
        ui_->cmdPlanet->setEnabled(false);
        ui_->lblMoons->setText("No Planet Selected");
        fillGrid(ui_->grdMoons, {}, 5);
        return;
    }
    if (!model_.generating()) {
        ui_->cmdPlanet->setEnabled(true);
        setCaption(ui_->cmdPlanet, "Edit Planet");
        greyUnbuilt();
    }
    if (!force && remembered == line->id) return;
    remembered = line->id;
    ui_->grdMoons->hide();
    const PlanetId key = moonKeyOf(companion, line->id);
    const PlanetId planetID(static_cast<int32_t>(std::max(0L, line->id)));
    const bool belt = line->cells.size() > 6 && line->cells[6] == "Ast";
    const std::string name = line->cells.empty() ? std::string() : line->cells[0];
    st.bUpdatingDisplay = true;
    runAction(companion ? "grdCompanionPlanets SelChange" : "grdPrimaryPlanets SelChange", [&] {
        if (!key.real()) {
            moonGridLayout(ui_->grdMoons, false);
            fillGrid(ui_->grdMoons, {{"No Moons"}}, 5);
        } else {
            const MoonList moons = model_.moonRows(key, companion);
            const bool asteroids = moons.rows.size() > 5;
            moonGridLayout(ui_->grdMoons, asteroids);
            fillGrid(ui_->grdMoons, moons.rows, 5, {}, moons.toolTips);
        }
        // Ast Colony acts on the chosen belt, also one without asteroids yet.
        ui_->cmdAstColony->setEnabled(belt && !model_.newRaceHome && !model_.generating());
        setCurrentRow(ui_->grdMoons, 0, true);
        sel_.body = BodyKey::ofPlanet(planetID);
        sel_.nSelectedPlanetID = planetID;
        sel_.bPlanetOnPrimary = !companion;
    });
    const bool found = population_->showPlanet(planetID, companion);
    ui_->lblMoons->setText(q(found ? population_->name() : name));
    st.bUpdatingDisplay = false;
    ui_->grdMoons->show();
    st.bPopulationUnchanged = true;
    sel_.nSelectedBodyType = companion ? 1 : 0;
}

void frmSystem1024::moonFocus() {
    if (!model_.newRaceHome && ui_->cmdSave->isHidden()) {
        AllowUpdate();
        ui_->cmdPlanet->setEnabled(false);
    }
    ui_->cmdAstColony->setEnabled(false);
    setCaption(ui_->cmdPlanet, "Edit Moon");
    ui_->cmdHideWP->hide();
    moonChosen(true);
    ui_->cmdExplore->hide();
    ui_->cmdEnter->hide();
}

void frmSystem1024::moonChosen(bool force) {
    auto& st = model_.state;
    if (st.bUpdatingDisplay) return;
    QTableView* g = ui_->grdMoons;
    const std::string text = currentCellText(g);
    const std::optional<long> line = chosenId(g);
    if (text.empty() || text == "No Moons") {
        nMoonRow_ = line;
        sel_.body = {};
        population_->clear();
        ui_->cmdPlanet->setEnabled(true);
        setCaption(ui_->cmdPlanet, "Add Moon");
        greyUnbuilt();
        return;
    }
    if (!model_.generating()) {
        ui_->cmdPlanet->setEnabled(true);
        setCaption(ui_->cmdPlanet, "Edit Moon");
        greyUnbuilt();
    }
    if (!force && line == nMoonRow_) return;
    nMoonRow_ = line;
    sel_.body = BodyKey::ofMoon(MoonId(static_cast<int32_t>(std::max(0L, line.value_or(0)))));
    population_->showMoon(sel_.body.moon);
    st.bPopulationUnchanged = true;
    sel_.nSelectedBodyType = 2;
}

// ---- Warp points -----------------------------------------------------------------------------------

void frmSystem1024::warpRule() {
    const GridLine* line = currentLine(ui_->grdWarpPoints);
    const WarpButtons b = warpButtonRule(line && line->cells.size() > 5 ? line->cells[5] : std::string());
    ui_->cmdExplore->setVisible(b.explore);
    ui_->cmdEnter->setVisible(b.enter);
    ui_->cmdHideWP->setVisible(b.hide);
    if (b.hide) ui_->cmdHideWP->raise();
}

void frmSystem1024::warpFocus() {
    if (!model_.newRaceHome && ui_->cmdSave->isHidden()) warpRule();
    PreventUpdate();
}

void frmSystem1024::afterReveal() {
    showSystem();
}

void frmSystem1024::onHideWP() {
    QTableView* g = ui_->grdWarpPoints;
    const GridLine* line = currentLine(g);
    const std::string destination = line && line->cells.size() > 5 ? line->cells[5] : std::string();
    const auto wp = static_cast<int32_t>(line ? std::max(0L, line->id) : 0);
    HideOwnWarpLink hide{currentAccess(), model_.shownRace, WarpPointId(wp), destination};
    if (!mayRun(hide)) {
        if (destination.empty()) setCurrentRow(g, 0);
        return;
    }
    if (!dialogs().yesNo(kHideOwnLinkQuestion) || !runShown(hide)) return;
    runAction("cmdHideWP", [&] { fillGrid(g, model_.warpPointRows(model_.state.nSystemID), kWarpPointRows); });
    // The warp point stays chosen, wherever its line now is.
    setCurrentId(g, wp);
    warpRule();
}

void frmSystem1024::onProbe(bool probed) {
    if (!model_.state.nSystemID.real() || !probeSystem(model_.state.nSystemID, probed)) return;
    ui_->cmdProbe->setVisible(!probed);
    ui_->cmdResetProbe->setVisible(probed);
    showSystem();
}

void frmSystem1024::onNotEntered() {
    if (model_.state.bSystemListClick) return;
    const RaceAccess access = currentAccess();
    SetNotEntered set{access, model_.shownRace, model_.state.nSystemID, ui_->chkNotEntered->isChecked()};
    if (!access.spaceMaster()) dialogs().message(kSpacemasterOnlyFunction);
    if (!access.spaceMaster() || !runShown(set)) {
        QSignalBlocker quiet(ui_->chkNotEntered);
        ui_->chkNotEntered->setChecked(!ui_->chkNotEntered->isChecked());
    }
}

// ---- Pictures, notes, names ------------------------------------------------------------------------

void frmSystem1024::drawWPPosition() {
    WPPicture pic;
    runAction("DisplayWPPosition", [&] {
        pic = warpPointPicture(SystemId(itemData(ui_->cboSystems)), model_.shownRace,
                               !ui_->txtCompDist->isHidden(), s(ui_->txtCompDist->text()), s(ui_->txtCompRad->text()));
    });
    drawWPPicture(ui_->pbSysLocation, pic);
}

void frmSystem1024::onPosWP() {
    ui_->pbSysLocation->show();
    ui_->txtNotes->hide();
    drawWPPosition();
}

void frmSystem1024::onLocation() {
    ui_->pbSysLocation->show();
    ui_->txtNotes->hide();
    std::vector<LocationDot> dots;
    runAction("DisplaySystemLocations", [&] { dots = systemLocations(model_.state.nSystemID, 5700, 3800); });
    drawLocations(ui_->pbSysLocation, dots);
}

void frmSystem1024::onNotes() {
    ui_->pbSysLocation->hide();
    ui_->txtNotes->show();
    ui_->txtNotes->setPlainText(q(model_.notesOf(model_.state.nSystemID)));
}

void frmSystem1024::onNotesLeft() {
    if (!model_.state.nSystemID.real() || ui_->txtNotes->isHidden()) return;
    SaveSystemNotes save{currentAccess(), model_.shownRace, model_.state.nSystemID, s(ui_->txtNotes->toPlainText())};
    if (runShown(save)) confirmStored(this, "Saved the notes on " + shownName());
}

void frmSystem1024::onOtherNames() {
    std::optional<std::string> text;
    runAction("cmdOtherNames_Click", [&] { text = raceNamesOf(model_.state.nSystemID); });
    dialogs().message(text ? *text : std::string(kSpacemasterOnlyFunction));
}

void frmSystem1024::onGalaxy() {
    if (!services().openGalacticMap) return;
    services().openGalacticMap(onShownSystem());
}

// ---- Survey planning -----------------------------------------------------------------------------

void frmSystem1024::populateSurveyOrders() {
    ui_->lstSurvey->clear();
    std::vector<SurveyOrderLine> lines;
    runAction("PopulateSurveyOrders",
              [&] { lines = surveyOrders(model_.state.nSystemID, model_.shownRace); });
    for (const auto& l : lines) ui_->lstSurvey->addItem(q(l.text));
}

void frmSystem1024::setSurveyButtons() {
    std::array<std::string, 9> why{};
    runAction("SetSurveyButtons", [&] {
        why = surveyButtonReasons(model_.state.nSystemID, model_.shownRace,
                                  !ui_->grdPrimaryPlanets->isHidden(), !ui_->grdCompanionPlanets->isHidden(),
                                  static_cast<size_t>(ui_->lstSurvey->count()));
    });
    for (size_t i = 0; i < kPlanButtons.size(); ++i) setUsable(findChild<QWidget*>(kPlanButtons[i]), why[i].empty(), q(why[i]));
}

void frmSystem1024::onPlanSurvey() {
    for (const char* b : kBrowseButtons) findChild<QWidget*>(b)->hide();
    setSurveyButtons();
    for (const char* b : kPlanButtons) findChild<QWidget*>(b)->show();
}

void frmSystem1024::onEndPlan() {
    for (const char* b : kPlanButtons) findChild<QWidget*>(b)->hide();
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdClose), static_cast<QWidget*>(ui_->cmdGenerate),
                       static_cast<QWidget*>(ui_->cmdAstColony), static_cast<QWidget*>(ui_->cmdDeleteSystem),
                       static_cast<QWidget*>(ui_->cmdReveal), static_cast<QWidget*>(ui_->cmdRename),
                       static_cast<QWidget*>(ui_->cmdNotes), static_cast<QWidget*>(ui_->cmdMap),
                       static_cast<QWidget*>(ui_->cmdTime), static_cast<QWidget*>(ui_->cmdPrint),
                       static_cast<QWidget*>(ui_->cmdItems), static_cast<QWidget*>(ui_->cmdGalaxy),
                       static_cast<QWidget*>(ui_->cmdTactical), static_cast<QWidget*>(ui_->cmdSurveyOrders),
                       static_cast<QWidget*>(ui_->cmdSurvey), static_cast<QWidget*>(ui_->cmdPlanet),
                       static_cast<QWidget*>(ui_->cmdLocation), static_cast<QWidget*>(ui_->cmdPosWP)})
        c->show();
    ui_->cmdResetProbe->setVisible(model_.state.nSystemID.real() && model_.state.bProbed);
}

void frmSystem1024::onSurveyCode(int code) {
    AddSurveyOrder add{currentAccess(), model_.shownRace, model_.state.nSystemID, code};
    runShown(add);
    populateSurveyOrders();
    setSurveyButtons();
}

void frmSystem1024::onRemoveOrder() {
    RemoveLastSurveyOrder remove{currentAccess(), model_.shownRace, model_.state.nSystemID};
    runShown(remove);
    populateSurveyOrders();
    setSurveyButtons();
}

// ---- Generation ---------------------------------------------------------------------------------------

void frmSystem1024::displayGenerated(const SystemShown& sh) {
    if (sh.outcome == ShowOutcome::Shown) display(sh);
}

void frmSystem1024::generationStarted() { ui_->cmdHideWP->setEnabled(false); }
void frmSystem1024::generationEnded() { ui_->cmdHideWP->setEnabled(true); }

// ---- Print-out, fleets, editing ------------------------------------------------------------------

void frmSystem1024::selectPlanetRow(QTableView* grid, int row) { setCurrentRow(grid, row); }

// ---- Editing ---------------------------------------------------------------------------------------

// The chosen body's row shows what Save Planet stored; with actual populations on, the system is
// shown again, since the row's figures are then not the stored ones.
void frmSystem1024::populationSaved() {
    const int type = population_->bodyType();
    const bool companion = type == kCompanionPlanet || (type == kMoonBody && !sel_.bPlanetOnPrimary);
    const long planetLine = sel_.nSelectedPlanetID.value();
    const std::optional<long> moonLine = type == kMoonBody ? chosenId(ui_->grdMoons) : std::nullopt;
    if (model_.actualPop) {
        showSystem();
        reselectBody(companion, planetLine, moonLine);
        return;
    }
    QTableView* g = type == kMoonBody ? ui_->grdMoons : companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const std::optional<long> line = type == kMoonBody ? moonLine : std::optional<long>(planetLine);
    if (!line || !gridModel(g)->find(*line)) return;
    writeSavedRow(g, *line, type == kMoonBody);
    runAction("cmdUpdate", [&] { showIncomes(); });
}

void frmSystem1024::showIncomes() {
    const SystemIncomes in = systemIncomes(model_.state.nSystemID, model_.shownRace);
    ui_->txtTotalPop->setText(q(FixedText(in.population, 1)));
    ui_->txtTotalProd->setText(q(FixedText(in.production, 1)));
    ui_->txtOccIncome->setText(q(FixedText(in.occupation, 1)));
}

// After a command the system is shown again with the planet (and moon) chosen before.
void frmSystem1024::reselectBody(bool companion, long planetLine, std::optional<long> moonLine) {
    QTableView* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const GridLine* line = gridModel(g)->find(planetLine);
    if (g->isHidden() || !line || line->cells.empty() || line->cells[0].empty()) return;
    setCurrentId(g, planetLine, true);
    planetFocus(companion);
    if (!moonLine || !setCurrentId(ui_->grdMoons, *moonLine, true)) return;
    moonFocus();
}

void frmSystem1024::onDepopulate() {
    if (!model_.state.nSystemID.real() || !depopulateSystemInteractive(this, model_.state.nSystemID)) return;
    showSystem();
}

void frmSystem1024::onRaceWizard() {
    openThenShowAgain(kRaceWizardWindow);
}

}  // namespace vt::ui
