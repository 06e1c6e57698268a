#include "universe/ui/systemwindowbase.h"

#include <algorithm>
#include <utility>

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>

#include "core/access.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/namelength.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/inputfilter.h"
#include "core/ui/mainmenu.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "universe/survey.h"
#include "universe/ui/populationeditor.h"
#include "universe/ui/systemeditui.h"
#include "universe/ui/systemwidgets.h"

namespace vt::ui {

using namespace sysw;

const char* systemControlName(SystemControl c) {
    static const std::pair<SystemControl, const char*> names[] = {
        {SystemControl::Close, "cmdClose"},
        {SystemControl::Delete, "cmdDelete"},
        {SystemControl::Save, "cmdSave"},
        {SystemControl::Generate, "cmdGenerate"},
        {SystemControl::AsteroidColony, "cmdAstColony"},
        {SystemControl::Probe, "cmdProbe"},
        {SystemControl::ResetProbe, "cmdResetProbe"},
        {SystemControl::DeleteSystem, "cmdDeleteSystem"},
        {SystemControl::Reveal, "cmdReveal"},
        {SystemControl::Rename, "cmdRename"},
        {SystemControl::Notes, "cmdNotes"},
        {SystemControl::SystemMap, "cmdMap"},
        {SystemControl::Timeline, "cmdTime"},
        {SystemControl::Print, "cmdPrint"},
        {SystemControl::Items, "cmdItems"},
        {SystemControl::Location, "cmdLocation"},
        {SystemControl::Galaxy, "cmdGalaxy"},
        {SystemControl::SurveyOrders, "cmdSurveyOrders"},
        {SystemControl::Survey, "cmdSurvey"},
        {SystemControl::SystemName, "txtSystemName"},
        {SystemControl::Systems, "cboSystems"},
        {SystemControl::Explore, "cmdExplore"},
        {SystemControl::Enter, "cmdEnter"},
        {SystemControl::PrimaryPlanets, "grdPrimaryPlanets"},
        {SystemControl::CompanionPlanets, "grdCompanionPlanets"},
        {SystemControl::WarpPoints, "grdWarpPoints"},
        {SystemControl::Moons, "grdMoons"},
        {SystemControl::PrimaryType, "txtPrimaryType"},
        {SystemControl::CompanionType, "txtCompanionType"},
        {SystemControl::CompanionRadian, "txtCompRad"},
        {SystemControl::CompanionDistance, "txtCompDist"},
        {SystemControl::DistanceLabel, "lblDistance"},
        {SystemControl::RadianLabel, "lblRadian"},
        {SystemControl::PrimaryLabel, "lblPrimary"},
        {SystemControl::CompanionLabel, "lblCompanion"},
        {SystemControl::WarpPointsLabel, "lblWP"},
        {SystemControl::MoonsLabel, "lblMoons"},
        {SystemControl::OpenPlanet, "cmdPlanet"},
        {SystemControl::ICNChoice, "cboICN"},
        {SystemControl::Fleets, "cboFleets"},
        {SystemControl::FleetsLabel, "lblFleets"},
        {SystemControl::ICNLabel, "lblICN"},
        {SystemControl::PositionWarpPoint, "cmdPosWP"},
        {SystemControl::HideWarpPoint, "cmdHideWP"},
        {SystemControl::Depopulate, "cmdDepop"},
        {SystemControl::OtherNames, "cmdOtherNames"},
        {SystemControl::LocationPicture, "pbSysLocation"},
        {SystemControl::SystemInfo, "fmAddSysInfo"},
        {SystemControl::PlanetPanel, "PlanetFrame"},
        {SystemControl::SystemType, "txtSystemType"},
        {SystemControl::SystemID, "txtSystemID"},
        {SystemControl::SystemIDLabel, "Label2"},
        {SystemControl::DateDiscoveredLabel, "Label6"},
        {SystemControl::UpdatePlanet, "cmdUpdate"},
        {SystemControl::PlanetNameLabel, "lblName"},
        {SystemControl::PopulationLabel, "lblPop"},
        {SystemControl::PlanetRaceLabel, "lblRace"},
        {SystemControl::Population, "txtPop"},
        {SystemControl::PlanetName, "txtName"},
        {SystemControl::PlanetRace, "cboRace"},
    };
    for (const auto& [control, name] : names)
        if (control == c) return name;
    return "";
}

namespace {
// Windows of other parts of the program that the window opens.
constexpr const char* kItemsWindow = win::frmSystemExp;
constexpr const char* kSystemMapWindow = win::frmSystemMap;
constexpr const char* kTreeWindow = win::frmFleetTree;
constexpr const char* kSurveyWindow = win::frmSurveying;
constexpr int kDistanceTree = 3;
constexpr const char* kFleetsWindow = win::frmFleets;
constexpr const char* kRenameCaption = "&Rename";
constexpr const char* kSaveNameCaption = "Save Na&me";
constexpr const char* kChangedElsewhere =
    "The system changed elsewhere; what you typed stays until you save it or pick another body";
}  // namespace

// A controlled run in the window: frmOptions for each question, and the orbits decided so far
// shown in the star's planet grid.
class SystemWindowBase::GridChooser : public WindowChooser {
public:
    explicit GridChooser(SystemWindowBase* w) : WindowChooser(w), w_(w) {}
    void showPlaceholders(bool companion, const std::vector<OrbitPlaceholder>& rows) override {
        QTableView* g = companion ? w_->grdCompanionPlanets_ : w_->grdPrimaryPlanets_;
        std::vector<GridRow> lines(static_cast<size_t>(std::max(9, g->model()->rowCount())));
        for (const auto& p : rows) {
            if (p.slot < 0 || p.slot >= static_cast<int>(lines.size())) continue;
            lines[static_cast<size_t>(p.slot)] = {p.label, p.type};
            if (p.moons >= 0) lines[static_cast<size_t>(p.slot)].push_back(std::to_string(p.moons) + " Moons");
        }
        fillGrid(g, lines, 9);
        g->show();
    }

private:
    SystemWindowBase* w_;
};

SystemWindowBase::SystemWindowBase(SystemLayout layout, QWidget* parent)
    : QWidget(parent, Qt::Window), model_{layout}, layout_(layout) {}

SystemWindowBase::~SystemWindowBase() = default;

void SystemWindowBase::takeHomeRun(const OpenArgs& args) {
    model_.newRaceHome = args.newRaceHome;
    if (!args.newRaceHome) return;
    homeRace_ = args.raceID;
    homeAccess_ = args.access;
    wizardHome_ = args.wizardHome;
}

void SystemWindowBase::bindControls(const PopulationControls& population) {
    auto find = [this]<typename T>(T*& out, const char* name) { out = findChild<T*>(name); };
    find(cboSystems_, "cboSystems");
    find(cboControlRace_, "cboControlRace");
    find(cboSector_, "cboSector");
    find(cboICN_, "cboICN");
    find(cboFleets_, "cboFleets");
    find(txtSystemName_, "txtSystemName");
    find(txtSystemType_, "txtSystemType");
    find(txtSystemID_, "txtSystemID");
    find(txtDateDiscovered_, "txtDateDiscovered");
    find(txtPrimaryType_, "txtPrimaryType");
    find(txtCompanionType_, "txtCompanionType");
    find(txtCompDist_, "txtCompDist");
    find(txtCompRad_, "txtCompRad");
    find(grdPrimaryPlanets_, "grdPrimaryPlanets");
    find(grdCompanionPlanets_, "grdCompanionPlanets");
    find(grdMoons_, "grdMoons");
    find(grdWarpPoints_, "grdWarpPoints");
    find(lblMoons_, "lblMoons");
    find(lblWP_, "lblWP");
    find(lstRevealWP_, "lstRevealWP");
    find(cmdReveal_, "cmdReveal");
    find(cmdCancelReveal_, "cmdCancelReveal");
    find(cmdEnter_, "cmdEnter");
    find(cmdExplore_, "cmdExplore");
    find(cmdSave_, "cmdSave");
    find(cmdDelete_, "cmdDelete");
    find(cmdGenerate_, "cmdGenerate");
    find(cmdRename_, "cmdRename");
    find(cmdDeleteSystem_, "cmdDeleteSystem");
    find(cmdPlanet_, "cmdPlanet");
    find(cmdAstColony_, "cmdAstColony");
    find(cmdItems_, "cmdItems");
    find(cmdMap_, "cmdMap");
    find(cmdTime_, "cmdTime");
    find(cmdSurvey_, "cmdSurvey");

    setAttribute(Qt::WA_DeleteOnClose);
    chooser_ = std::make_unique<GridChooser>(this);
    model_.gen.chooser = chooser_.get();
    auto& st = model_.state;
    population_ = new PopulationEditor(population, st.bPopulationUnchanged, model_.shownRace, this);
    connect(population_, &PopulationEditor::saved, this, [this] {
        populationSaved();
        confirmStored(this, "Saved the populations of " + q(population_->lastSave().nameCell));
    });

    vt::windowFlags().bSystemWindowOpen = true;
    st.bUpdatingDisplay = false;
    st.bPopulationUnchanged = true;
    st.nPreviousSystemIndex = 0;
}

void SystemWindowBase::startUp(int icnIndex) {
    if (model_.newRaceHome) runAction("Form Load", [&] { SystemWindowModel::setNewRaceTolerances(homeRace_); });
    setWindowTitle(q(model_.caption("System Display and Generation")));
    model_.state.sSelectSystemName.clear();
    runAction("Form Load", [&] {
        fillList(cboSector_, model_.sectorList());
        populateSystemList();
        populateRaceLists();
        QSignalBlocker quiet(cboICN_);
        cboICN_->clear();
        for (const char* t : icnTexts()) cboICN_->addItem(t);
        cboICN_->setCurrentIndex(icnIndex);
    });
    ControlVisibility(static_cast<int>(StarLayout::None));
    for (const char* c : {"cmdAstColony", "cmdDeleteSystem", "cmdNotes", "cmdPlanet", "cmdRename", "cmdReveal"})
        findChild<QWidget*>(c)->setEnabled(false);
    // The generation and warp point controls stay hidden until needed.
    for (const char* c : {"cmdProbe", "grdWarpPoints", "lblWP", "cmdSave", "cmdDelete", "txtSystemName", "cmdExplore",
                          "cmdEnter", "lstRevealWP", "cmdCancelReveal"})
        findChild<QWidget*>(c)->hide();
    setUpGrids(grdPrimaryPlanets_, grdCompanionPlanets_, grdMoons_, grdWarpPoints_, layout_);
    // The reveal list opens in Reveal's column: the column keeps the list's width all along, so
    // nothing beside it narrows and clips when the list shows.
    cmdReveal_->setMinimumWidth(std::max(cmdReveal_->minimumWidth(), lstRevealWP_->minimumWidth()));
    PreventUpdate();
}

QString SystemWindowBase::whyGreyed(const QWidget* control) const {
    const QString name = control->objectName();
    for (const auto& [button, window] : {std::pair{"cmdItems", kItemsWindow}, std::pair{"cmdMap", kSystemMapWindow},
                                         std::pair{"cmdTime", kTreeWindow}, std::pair{"cmdSurvey", kSurveyWindow}})
        if (name == button && !windowInstalled(window)) return "That window is not part of this installation.";
    if (!cmdSave_->isHidden()) return "Save or cancel the system being made first.";
    if (!model_.state.nSystemID.real()) return "No system is shown: pick one from the list, or make one with New System.";
    if (name == "cmdAstColony") return "Pick an asteroid belt in the planet list first.";
    if (name == "cmdPlanet") return "Pick a planet or a moon first.";
    return {};
}

void SystemWindowBase::wireCommon() {
    // A greyed command says why, whichever of the window's modes greyed it.
    for (QPushButton* b : findChildren<QPushButton*>()) explainGreyed(b, [this, b] { return whyGreyed(b); });
    connect(cboSystems_, &QComboBox::currentIndexChanged, this, [this] { showSystem(); });
    // Systems, planets, warp links and fleets stored by other windows (the link editor, the map,
    // the surveying and fleet windows, the month's end) show here, with the body chosen before.
    onRecordsChanged(this, {"System", "Star", "Planet", "Moon", "PlanetName", "MoonName", "RaceSysSurvey", "WarpPoint",
                            "RaceWPSurvey", "Fleet"},
                     [this](const Changes& c) {
                         if (c.serial() > ownRunRead_) followStore();
                     });
    // Typed edits held while the store changed: once they are saved or left, the window catches up.
    connect(population_, &PopulationEditor::bodyShown, this, [this] {
        if (staleBehindEdits_) QTimer::singleShot(0, this, [this] { followStore(); });
    });
    connect(cboControlRace_, &QComboBox::activated, this, [this] {
        if (model_.state.bUpdatingDisplay) return;
        SetControlRace set{currentAccess(), model_.shownRace, model_.state.nSystemID,
                           RaceId(itemData(cboControlRace_))};
        if (runShown(set))
            confirmStored(this, "Saved " + cboControlRace_->currentText() + " as the controlling empire of " + shownName());
    });
    connect(cboSector_, &QComboBox::activated, this, [this] {
        if (model_.state.bSystemListClick) return;
        SetSector set{currentAccess(), model_.shownRace, model_.state.nSystemID,
                      AdminCommandId(itemData(cboSector_))};
        if (runShown(set)) confirmStored(this, "Saved " + shownName() + " in sector " + cboSector_->currentText());
    });
    connect(cboICN_, &QComboBox::activated, this, [this](int i) {
        if (model_.state.bUpdatingDisplay) return;
        SetICNStatus set{currentAccess(), model_.shownRace, model_.state.nSystemID, i};
        SystemWindowModel::ICNChoice choice;
        if (!mayRun(set) || !runAction("cboICN", [&] { choice = model_.icnChoice(i); })) return;
        if (!choice.refusal.empty()) return dialogs().message(choice.refusal);
        if (!choice.question.empty() && !dialogs().yesNo(choice.question)) {
            int stored = -1;
            runAction("cboICN", [&] { stored = model_.storedICNStatus(); });
            if (stored != i) selectIndex(cboICN_, stored);
            return;
        }
        if (runShown(set)) confirmStored(this, "Saved the ICN status of " + shownName() + ": " + cboICN_->currentText());
    });
    connect(findChild<QPushButton*>("cmdClose"), &QPushButton::clicked, this, &QWidget::close);
    connect(findChild<QPushButton*>("cmdPrint"), &QPushButton::clicked, this, &SystemWindowBase::onPrint);
    connect(cmdEnter_, &QPushButton::clicked, this, &SystemWindowBase::onEnter);
    connect(cmdReveal_, &QPushButton::clicked, this, &SystemWindowBase::onReveal);
    connect(cmdCancelReveal_, &QPushButton::clicked, this, &SystemWindowBase::onCancelReveal);
    connect(cmdGenerate_, &QPushButton::clicked, this, &SystemWindowBase::onGenerate);
    connect(cmdExplore_, &QPushButton::clicked, this, &SystemWindowBase::onExplore);
    connect(cmdSave_, &QPushButton::clicked, this, &SystemWindowBase::onSave);
    connect(cmdDelete_, &QPushButton::clicked, this, &SystemWindowBase::onCancel);
    connect(cmdRename_, &QPushButton::clicked, this, &SystemWindowBase::onRename);
    connect(cmdDeleteSystem_, &QPushButton::clicked, this, &SystemWindowBase::onDeleteSystem);
    connect(cmdAstColony_, &QPushButton::clicked, this, &SystemWindowBase::onAstColony);
    connect(cmdPlanet_, &QPushButton::clicked, this, &SystemWindowBase::onPlanetButton);
    connect(cmdItems_, &QPushButton::clicked, this, [this] { openWindow(kItemsWindow, onShownSystem()); });
    connect(cmdMap_, &QPushButton::clicked, this, [this] { openWindow(kSystemMapWindow, onShownSystem()); });
    connect(cmdTime_, &QPushButton::clicked, this, [this] {
        UnloadFormByName(kTreeWindow);
        OpenArgs a = onShownSystem();
        a.raceID = model_.shownRace;
        a.treeType = kDistanceTree;
        openWindow(kTreeWindow, a);
    });
    // Enter in the name box presses Save Name.
    connect(txtSystemName_, &QLineEdit::returnPressed, this, [this] {
        if (renaming()) onRename();
    });

    // Apostrophes and opening parentheses are refused in the window's text boxes.
    for (QLineEdit* e : findChildren<QLineEdit*>()) blockTyped(e, "'(");
    cboFleets_->installEventFilter(this);
}

void SystemWindowBase::openOn(const OpenArgs& args) {
    const long launch = args.systemID.value() > 0 ? args.systemID.value() : windowValues().nLaunchSystemID.value();
    if (launch > 0) {
        MoveToSystem(SystemId(static_cast<int32_t>(launch)));
        windowValues().nLaunchSystemID = {};
    } else {
        ButtonView(static_cast<int>(ViewMode::Empty));
    }
    greyUnbuilt();
}

bool SystemWindowBase::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == cboFleets_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            onFleetEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void SystemWindowBase::closeEvent(QCloseEvent* e) {
    // A system waiting for Save is offered for cancelling; the window closes either way.
    if (model_.generating()) onCancel();
    formUnload(this);
    vt::windowFlags().bSystemWindowOpen = false;
    QWidget::closeEvent(e);
    emit windowClosed();
}

// ---- Switches -------------------------------------------------------------------------------------

void SystemWindowBase::apply(const std::vector<ControlSetting>& settings) {
    for (const ControlSetting& c : settings) {
        auto* w = findChild<QWidget*>(systemControlName(c.control));
        if (!w) continue;  // a control of the other layout
        if (c.property == ControlProperty::Enabled) w->setEnabled(c.value);
        else w->setVisible(c.value);
    }
    greyUnbuilt();
    refreshGreyedReasons(this);
}

void SystemWindowBase::greyOpeners() {
    if (!windowInstalled(kItemsWindow)) cmdItems_->setEnabled(false);
    if (!windowInstalled(kSystemMapWindow)) cmdMap_->setEnabled(false);
    if (!windowInstalled(kTreeWindow)) cmdTime_->setEnabled(false);
    if (!windowInstalled(kSurveyWindow)) cmdSurvey_->setEnabled(false);
}

OpenArgs SystemWindowBase::onShownSystem() const {
    OpenArgs a;
    a.systemID = model_.state.nSystemID;
    return a;
}

void SystemWindowBase::openThenShowAgain(const char* window) { openThenShowAgain(window, onShownSystem()); }

void SystemWindowBase::openThenShowAgain(const char* window, const OpenArgs& args) {
    if (!windowInstalled(window)) return;
    whenClosed(openWindow(window, args, true), this, [this] { showSystem(); });
}

void SystemWindowBase::onSurveyInfo() { openThenShowAgain(kSurveyWindow); }

void SystemWindowBase::ButtonView(int viewMode) {
    // Every view but a shown system takes the name box back.
    if (renaming() && viewMode != static_cast<int>(ViewMode::System)) closeRename();
    apply(buttonView(viewMode));
    if (viewMode == static_cast<int>(ViewMode::Generate)) {
        cmdSave_->raise();
        cmdDelete_->raise();
    }
}

void SystemWindowBase::ControlVisibility(int starLayout) { apply(controlVisibility(starLayout, layout_)); }
void SystemWindowBase::AllowUpdate() { apply(allowUpdate()); }
void SystemWindowBase::PreventUpdate() {
    // The population panel keeps its room while hidden, so picking a warp point row moves nothing.
    for (const ControlSetting& c : preventUpdate())
        if (auto* w = findChild<QWidget*>(systemControlName(c.control)); w && c.property == ControlProperty::Visible) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    apply(preventUpdate());
}

// ---- Lists ------------------------------------------------------------------------------------------

void SystemWindowBase::populateSystemList() {
    const auto systems = model_.systemList();
    const int pos = model_.takeSelectPosition(systems);
    fillList(cboSystems_, systems);
    if (pos >= 0) cboSystems_->setCurrentIndex(pos);  // shows it
}

void SystemWindowBase::populateRaceLists() {
    const auto lists = model_.raceLists();
    population_->setRaces(lists.races);
    fillList(cboControlRace_, lists.controlRaces);
}

bool SystemWindowBase::holdsEdits() const {
    return model_.gen.bGeneratingSystem || renaming() || reveal_.open() || population_->edited();
}

void SystemWindowBase::followStore() {
    if (!holdsEdits()) {
        staleBehindEdits_ = false;
        refreshFromStore();
        return;
    }
    // What was typed stays; Save Planet still refuses a body that changed meanwhile.
    if (!staleBehindEdits_) confirmStored(this, kChangedElsewhere);
    staleBehindEdits_ = true;
}

void SystemWindowBase::refreshFromStore() {
    const int32_t shown = cboSystems_->currentIndex() < 0 ? 0 : itemData(cboSystems_);
    int at = -1;
    runAction("RefreshSystems", [&] {
        QSignalBlocker quiet(cboSystems_);
        fillList(cboSystems_, model_.systemList());
        at = shown ? cboSystems_->findData(static_cast<int>(shown)) : -1;
        if (at < 0 && shown && cboSystems_->count() > 0) at = 0;
        cboSystems_->setCurrentIndex(at);
    });
    if (at >= 0) {
        const BodySelection was = sel_;
        const std::optional<long> moonLine = was.body.isMoon() ? chosenId(grdMoons_) : std::nullopt;
        const BodyKey editing = population_->body();
        const int editingType = population_->bodyType();
        const bool same = itemData(cboSystems_) == shown;
        showSystem();
        if (same && was.nSelectedPlanetID.real()) reselectBody(!was.bPlanetOnPrimary, was.nSelectedPlanetID.value(), moonLine);
        // The panel keeps the body it showed, read again.
        if (same && editing.any() && !(population_->body() == editing)) {
            if (editing.isMoon()) population_->showMoon(editing.moon);
            else population_->showPlanet(editing.planet, editingType == kCompanionPlanet);
        }
    } else if (shown) {
        sel_ = {};
        population_->clear();
        ControlVisibility(static_cast<int>(StarLayout::None));
        PreventUpdate();
        ButtonView(static_cast<int>(ViewMode::Empty));
    }
}

void SystemWindowBase::MoveToSystem(SystemId systemID) {
    const int i = cboSystems_->findData(static_cast<int>(systemID.value()));
    if (i < 0) return;
    if (i == cboSystems_->currentIndex()) showSystem();
    else cboSystems_->setCurrentIndex(i);
    afterMove(systemID);
}

// ---- Showing a system --------------------------------------------------------------------------------

void SystemWindowBase::showSystem() {
    if (cboSystems_->currentIndex() < 0) {
        cmdDeleteSystem_->setEnabled(false);
        return;
    }
    // A reveal list belongs to the system it was opened for.
    if (reveal_.open() && reveal_.systemID.value() != itemData(cboSystems_)) onCancelReveal();
    const int32_t systemID = itemData(cboSystems_);
    SystemShown shown;
    runAction("cboSystems_Click", [&] {
        shown = model_.show(SystemId(systemID));
        if (shown.SystemID.value() != 0) {
            txtSystemType_->setText(q(shown.SystemTypeName));
            txtSystemID_->setText(QString::number(shown.SystemNumber));
        }
        if (shown.outcome == ShowOutcome::Shown) display(shown);
    });
    if (!shown.refusal.empty()) dialogs().message(shown.refusal);
    if (shown.SystemID.value() != 0 && shown.outcome != ShowOutcome::Shown) hideSystemDisplay();
    afterShowing();
}

void SystemWindowBase::displayGeneral(const SystemShown& sh) {
    selectIndex(cboICN_, sh.ICNStatus >= 0 && sh.ICNStatus <= 5 ? sh.ICNStatus : -1);
    const int sector = cboSector_->findData(static_cast<int>(sh.SectorID.value()));
    selectIndex(cboSector_, sector >= 0 ? sector : 0);
    txtDateDiscovered_->setText(QString::number(sh.TurnDiscovered));
    if (sh.ControlRaceID.value() == 0) {
        selectIndex(cboControlRace_, 0);
    } else if (sh.controlRaceTitle) {
        const int i = cboControlRace_->findText(q(*sh.controlRaceTitle), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) selectIndex(cboControlRace_, i);
    }
    lblWP_->setText(q(sh.warpPointCaption));
    fillList(cboFleets_, sh.fleets);
    if (!sh.fleets.empty()) selectIndex(cboFleets_, 0);
    ControlVisibility(sh.StarsPossible);
    grdWarpPoints_->setVisible(!sh.blackHole());
    lblWP_->setVisible(!sh.blackHole());
    ButtonView(static_cast<int>(ViewMode::System));
    findChild<QWidget*>("cmdProbe")->setVisible(!model_.state.bProbed);
    fillGrid(grdWarpPoints_, sh.warpPoints, kWarpPointRows);
}

void SystemWindowBase::displayStars(const SystemShown& sh) {
    txtPrimaryType_->clear();
    txtCompanionType_->clear();
    txtCompDist_->clear();
    txtCompRad_->clear();
    moonKeys_[0].clear();
    moonKeys_[1].clear();
    bool primaryPlanets = false;
    if (sh.StarsPossible == 0) PreventUpdate();
    for (size_t i = 0; i < sh.stars.size() && i < 2; ++i) {
        const StarShown& star = sh.stars[i];
        QTableView* grid = i == 0 ? grdPrimaryPlanets_ : grdCompanionPlanets_;
        if (i == 0) {
            txtPrimaryType_->setText(q(star.StarTypeName));
        } else {
            txtCompanionType_->setText(q(star.StarTypeName));
            txtCompDist_->setText(q(NumberText(star.CompanionDist)));
            txtCompRad_->setText(QString::number(star.CompanionRad));
        }
        if (star.PlanetsPossible) {
            sizePlanetGrid(grid, star.planets.size());
            fillGrid(grid, star.planets, 9, star.colours);
            const GridModel* lines = gridModel(grid);
            for (size_t r = 0; r < star.moonKeys.size() && static_cast<int>(r) < lines->rowCount(); ++r)
                moonKeys_[i][lines->idAt(static_cast<int>(r))] = star.moonKeys[r];
            grid->show();
            grdMoons_->show();
            lblMoons_->show();
            AllowUpdate();
            if (i == 0) primaryPlanets = true;
        } else if (i == 0) {
            grid->hide();
            grdMoons_->hide();
            lblMoons_->hide();
            PreventUpdate();
        } else {
            if (!primaryPlanets) PreventUpdate();
            grid->hide();
        }
    }
}

// ---- Warp points -----------------------------------------------------------------------------------

void SystemWindowBase::onEnter() {
    QTableView* g = grdWarpPoints_;
    const GridLine* line = currentLine(g);
    const std::string destination = line && line->cells.size() > 5 ? line->cells[5] : std::string();
    if (destination.empty()) {
        setCurrentRow(g, 0);
        return;
    }
    const auto warpPoint = WarpPointId(static_cast<int32_t>(std::max(0L, line->id)));
    EnterDestination to;
    runAction("cmdEnter_click", [&] { to = enterDestination(destination, warpPoint, model_.shownRace); });
    if (!to.refusal.empty()) dialogs().message(to.refusal);
    if (!to.system) return;
    if (cboSystems_->findData(static_cast<int>(to.system->value())) < 0) {
        dialogs().message("System not found - cmdEnter_click");
        return;
    }
    MoveToSystem(*to.system);
}

void SystemWindowBase::onReveal() {
    const SystemId shown = model_.state.nSystemID;
    if (!reveal_.open()) {
        // The Space Master's access is asked once: the choice from the list does not ask again.
        const RaceAccess referee = askSpaceMasterAccess();
        if (!referee) {
            dialogs().message(kNotClearedReveal);
            return;
        }
        std::vector<RevealEntry> entries;
        if (!runAction("cmdReveal", [&] { entries = unchartedWarpPoints(shown, model_.shownRace); })) return;
        if (entries.empty()) {
            dialogs().message(kNoUnchartedWarpPoints);
            return;
        }
        reveal_ = {SystemId(shown), referee};
        lstRevealWP_->clear();
        for (const RevealEntry& e : entries) {
            auto* item = new QListWidgetItem(q(e.text), lstRevealWP_);
            item->setData(Qt::UserRole, e.surveyRowID.value());
        }
        lstRevealWP_->setCurrentRow(-1);
        lstRevealWP_->show();
        cmdCancelReveal_->show();
        lstRevealWP_->raise();
        cmdCancelReveal_->raise();
        cmdReveal_->setText("Select &WP");
        return;
    }
    QListWidgetItem* chosen = lstRevealWP_->currentItem();
    const bool any = chosen && chosen->isSelected();
    // A list opened for another system never charts a warp point of it.
    if (reveal_.systemID == SystemId(shown)) {
        if (!any) {
            dialogs().message("Please select a WP");
            return;
        }
        RevealWarpPoint cmd{reveal_.access, model_.shownRace, SystemId(shown), RaceWPSurveyId(chosen->data(Qt::UserRole).toInt())};
        if (runShown(cmd)) confirmStored(this, "Revealed warp point " + chosen->text() + " of " + shownName());
    }
    onCancelReveal();
    afterReveal();
}

bool SystemWindowBase::probeSystem(SystemId systemID, bool probed) {
    RaceAccess access = currentAccess();
    if (surveyNeedsSpaceMaster(access)) access = askSpaceMasterAccess();
    if (!access) {
        dialogs().message(probeRefusal(probed));
        return false;
    }
    SetProbe set{access, model_.shownRace, systemID, probed};
    return runShown(set);
}

void SystemWindowBase::onCancelReveal() {
    reveal_ = {};
    lstRevealWP_->hide();
    lstRevealWP_->clear();
    cmdCancelReveal_->hide();
    cmdReveal_->setText("Reveal &WP");
}

// ---- Generation ------------------------------------------------------------------------------------

namespace {

// A generation command on the window's generator: one that fails leaves the generator as it was,
// holding no system id, generation state or taken name that the database does not hold.
template <class C>
bool runOnGenerator(SystemGenerator& gen, C& cmd) {
    const SystemGenerator before = gen;
    if (runShown(cmd)) return true;
    gen = before;
    return false;
}

}  // namespace

void SystemWindowBase::generated(const RunResult& r) {
    // The run stored the system it shows next: not a change elsewhere for the window to follow.
    ownRunRead_ = announcementSerial();
    if (!r.message.empty()) dialogs().message(r.message);
    if (r.outcome == RunOutcome::Linked) {
        runAction("cmdExplore_Click", [&] { populateSystemList(); });
        MoveToSystem(r.systemID);
        return;
    }
    if (r.outcome != RunOutcome::Generated) return;
    SystemShown shown;
    runAction("cmdGenerate_Click", [&] {
        shown = model_.show(r.systemID);
        if (shown.surveyFound) displayGenerated(shown);
    });
    if (!shown.refusal.empty()) dialogs().message(shown.refusal);
    ButtonView(static_cast<int>(ViewMode::Generate));
    txtSystemName_->setText(q(model_.gen.plan().Name));
    PreventUpdate();
    cmdExplore_->hide();
    generationStarted();
}

void SystemWindowBase::onGenerate() {
    if (renaming()) closeRename();
    model_.state.nPreviousSystemIndex = std::max(0, cboSystems_->currentIndex());
    // A new race's home system runs with the access of the referee who made the race.
    const bool home = model_.newRaceHome;
    GenerateNewSystem cmd{home ? homeAccess_ : askSpaceMasterAccess(), &model_.gen};
    cmd.raceID = home ? homeRace_ : model_.shownRace;
    cmd.newRaceHome = home;
    if (!cmd.access) {
        dialogs().message(kNotAllowedToGenerate);
        return;
    }
    if (!mayRun(cmd)) return;
    if (!home) cmd.controlled = dialogs().yesNo(kControlQuestion);
    model_.prepareRun();
    if (runOnGenerator(model_.gen, cmd)) generated(cmd.out);
}

void SystemWindowBase::onExplore() {
    const GridLine* line = currentLine(grdWarpPoints_);
    if (!line) return;
    if (renaming()) closeRename();
    const WarpPointId wp(static_cast<int32_t>(std::max(0L, line->id)));
    const std::string destination = line->cells.size() > 5 ? line->cells[5] : std::string();
    model_.state.nPreviousSystemIndex = std::max(0, cboSystems_->currentIndex());
    ExploreWarpPoint cmd{askSpaceMasterAccess(), &model_.gen, wp, destination, model_.shownRace};
    if (!cmd.access) {
        dialogs().message(kNotClearedToExplore);
        return;
    }
    model_.prepareRun();
    if (runOnGenerator(model_.gen, cmd)) generated(cmd.out);
}

void SystemWindowBase::onSave() {
    if (!model_.gen.runWaiting()) return;
    std::string name = s(txtSystemName_->text());
    keepNameLength(name, kMaxSystemName, "system");
    SaveGeneratedSystem cmd{currentAccess(), &model_.gen, name};
    cmd.raceWizardOpen = model_.newRaceHome && wizardHome_;
    if (!runOnGenerator(model_.gen, cmd)) return;
    confirmStored(this, "Saved system " + q(name));
    model_.state.sSelectSystemName = name;
    if (!cmd.reminder.empty()) dialogs().message(cmd.reminder);
    if (cmd.wizardHomeSet) dialogs().message(kRaceWizardHomeDone, kRaceWizardHomeDoneTitle);
    ButtonView(static_cast<int>(ViewMode::Browse));
    generationEnded();
    runAction("cmdSave", [&] { populateSystemList(); });
    // A new race's home system: the race window takes it from here. The wizard's run stays in
    // the browsing view, as its message says, until the referee presses Close.
    if (model_.newRaceHome) {
        emit homeSystemSaved(model_.gen.nNewSystemID);
        if (!wizardHome_) close();
    }
}

void SystemWindowBase::onCancel() {
    if (!model_.gen.runWaiting()) return;  // a saved system stays
    CancelGeneratedSystem cmd{currentAccess(), &model_.gen};
    if (!mayRun(cmd)) return;
    if (!dialogs().yesNo(kCancelQuestion)) return;
    if (!runOnGenerator(model_.gen, cmd)) return;
    auto& st = model_.state;
    runAction("cmdDelete_Click", [&] { populateSystemList(); });
    generationEnded();
    if (cboSystems_->count() > 0) {
        ButtonView(static_cast<int>(ViewMode::Browse));
        const int back = std::min(st.nPreviousSystemIndex, cboSystems_->count() - 1);
        if (back == cboSystems_->currentIndex()) showSystem();
        else cboSystems_->setCurrentIndex(back);
    } else {
        showNoSystem();
    }
    st.nPreviousSystemIndex = 0;
}

void SystemWindowBase::showNoSystem() {
    for (QLineEdit* box : {txtSystemName_, txtSystemType_, txtSystemID_, txtDateDiscovered_, txtPrimaryType_, txtCompanionType_,
                           txtCompDist_, txtCompRad_})
        box->clear();
    for (QTableView* grid : {grdPrimaryPlanets_, grdCompanionPlanets_, grdMoons_, grdWarpPoints_}) fillGrid(grid, {}, 0);
    cboFleets_->clear();
    ControlVisibility(static_cast<int>(StarLayout::None));
    PreventUpdate();
    ButtonView(static_cast<int>(ViewMode::Empty));
}

// ---- Print-out, fleets -----------------------------------------------------------------------------

void SystemWindowBase::onPrint() {
    SystemWindowModel::PrintSource src;
    src.selectedSystem = cboSystems_->currentIndex();
    src.systemName = s(cboSystems_->currentText());
    src.systemNumber = s(txtSystemID_->text());
    src.primaryType = s(txtPrimaryType_->text());
    src.primaryGridVisible = !grdPrimaryPlanets_->isHidden();
    src.companionVisible = !txtCompanionType_->isHidden();
    src.companionGridVisible = !grdCompanionPlanets_->isHidden();
    src.companionType = s(txtCompanionType_->text());
    src.companionDist = s(txtCompDist_->text());
    src.companionRad = s(txtCompRad_->text());
    src.primaryRows = gridRows(grdPrimaryPlanets_);
    src.companionRows = gridRows(grdCompanionPlanets_);
    src.warpPoints = gridRows(grdWarpPoints_);
    if (src.selectedSystem < 0) return dialogs().message(kNoSystemSelected);
    const bool withMoons = dialogs().yesNo(kIncludeMoonsQuestion);
    std::vector<PrintLine> lines;
    runAction("cmdPrint", [&] {
        lines = model_.printOut(src, withMoons, [this](int row, bool companion) {
            // The window shows that planet's moons.
            selectPlanetRow(companion ? grdCompanionPlanets_ : grdPrimaryPlanets_, row - 1);
            return gridRows(grdMoons_);
        });
    });
    afterPrint();
    printLines(lines, "System " + src.systemName);
}

void SystemWindowBase::onFleetEnter() {
    const int32_t fleet = itemData(cboFleets_);
    if (fleet <= 0 || !windowInstalled(kFleetsWindow)) return;
    OpenArgs a;
    a.fleetID = FleetId(fleet);
    openWindow(kFleetsWindow, a);
}

void SystemWindowBase::writeSavedRow(QTableView* grid, long id, bool moon) {
    const PopulationSave& r = population_->lastSave();
    if (!gridModel(grid)->find(id)) return;
    setCellText(grid, id, 0, r.nameCell);
    setCellText(grid, id, 4, r.raceCell);
    if (!r.refused) setCellText(grid, id, 5, r.popCell);
    if (!moon) lblMoons_->setText(q(r.nameCell));
}

PlanetId SystemWindowBase::moonKeyOf(bool companion, long planetLine) const {
    const auto& keys = moonKeys_[companion ? 1 : 0];
    const auto k = keys.find(planetLine);
    return k == keys.end() ? PlanetId() : k->second;
}

// ---- Editing -------------------------------------------------------------------------------------------

// Rename works in two steps: the first press opens the race's name of the system in the name box
// in place of the list, the second saves what was typed there. The name goes to the system the
// first press opened, whichever system is shown by then.
void SystemWindowBase::onRename() {
    if (!renaming()) {
        const SystemId systemID = model_.state.nSystemID;
        if (!systemID.real()) return;
        std::optional<std::string> name;
        runAction("cmdRename", [&] { name = RaceSystemName(model_.shownRace, systemID); });
        if (!name) {
            // Nothing to save the name into: editing is not opened.
            dialogs().message("No race system survey record - cmdRename_click");
            return;
        }
        renameSystemID_ = systemID;
        renameCaption_ = cmdRename_->text();
        cboSystems_->hide();
        txtSystemName_->setText(q(*name));
        txtSystemName_->show();
        cmdRename_->setText(kSaveNameCaption);
        cmdRename_->setDefault(true);
        txtSystemName_->selectAll();
        txtSystemName_->setFocus();
        return;
    }
    const SystemId systemID = renameSystemID_;
    const QString newName = txtSystemName_->text();
    if (!saveSystemNameInteractive(this, currentAccess(), model_.shownRace, systemID, newName)) {
        txtSystemName_->setFocus();  // refused: the name stays open for another try
        return;
    }
    confirmStored(this, "Saved the name " + newName);
    closeRename();
    // After its first save the small layout's button reads "Rename Sys".
    if (layout_ == SystemLayout::Small) cmdRename_->setText("&Rename Sys");
    runAction("cmdRename", [&] { populateSystemList(); });
    MoveToSystem(systemID);
}

QString SystemWindowBase::shownName() const { return cboSystems_->currentText(); }

void SystemWindowBase::closeRename() {
    renameSystemID_ = {};
    cmdRename_->setText(renameCaption_.isEmpty() ? QString(kRenameCaption) : renameCaption_);
    cmdRename_->setDefault(false);
    txtSystemName_->hide();
    cboSystems_->show();
}

void SystemWindowBase::onDeleteSystem() {
    const SystemId systemID = model_.state.nSystemID;
    const QString name = shownName();
    if (!systemID.real() || !deleteSystemInteractive(this, systemID)) return;
    confirmStored(this, "Deleted system " + name);
    if (renaming()) closeRename();
    sel_ = {};
    population_->clear();
    runAction("cmdDeleteSystem", [&] { populateSystemList(); });
    if (cboSystems_->count() > 0) {
        cboSystems_->setCurrentIndex(0);  // shows it
        return;
    }
    showNoSystem();
}

void SystemWindowBase::onAstColony() {
    const BodySelection was = sel_;
    if (!createAsteroidColoniesInteractive(this, currentAccess(), model_.shownRace,
                                           was.nSelectedBodyType == kMoonBody ? PlanetId() : was.nSelectedPlanetID))
        return;
    showSystem();
    reselectBody(!was.bPlanetOnPrimary, was.nSelectedPlanetID.value(), std::nullopt);
}

// The caption tells what the button opens: the planet dialog, or the moon dialog on the chosen
// moon or to add one to the chosen planet.
void SystemWindowBase::onPlanetButton() {
    const BodySelection was = sel_;
    const std::optional<long> moonLine = chosenId(grdMoons_);
    // Read without the letter the window gave it.
    QString caption = cmdPlanet_->text();
    caption.remove('&');
    const QString body = caption == "Add Moon" ? lblMoons_->text() : q(population_->name());
    bool changed = false;
    if (caption == "Edit Planet") changed = editPlanetInteractive(this, was.body.planet);
    else if (caption == "Add Moon") changed = addMoonInteractive(this, was.nSelectedPlanetID);
    else changed = editMoonInteractive(this, was.body.moon);
    if (!changed) return;
    confirmStored(this, caption == "Add Moon" ? "Added a moon to " + body
                                              : QString(caption == "Edit Planet" ? "Stored the changes to planet "
                                                                                 : "Stored the changes to moon ") + body);
    showSystem();
    reselectBody(!was.bPlanetOnPrimary, was.nSelectedPlanetID.value(), caption == "Edit Moon" ? moonLine : std::nullopt);
}

}  // namespace vt::ui
