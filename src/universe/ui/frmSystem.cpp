#include "universe/ui/frmSystem.h"

#include "ui_frmSystem.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include "core/action.h"
#include "core/context.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "reports/engine.h"
#include "universe/systemgrids.h"
#include "universe/ui/frmSystem1024.h"
#include "universe/ui/frmSystemNotes.h"
#include "universe/ui/populationeditor.h"
#include "universe/ui/systemeditui.h"
#include "universe/ui/systemwidgets.h"

namespace vt::ui {

using namespace sysw;

namespace {

// Windows of later parts of the program that this window opens.
constexpr const char* kItemsWindow = "frmSystemExp";
constexpr const char* kSystemMapWindow = "frmSystemMap";
constexpr const char* kTreeWindow = "frmFleetTree";
constexpr const char* kFleetsWindow = "frmFleets";
constexpr const char* kSurveyWindow = "frmSurveying";
constexpr int kDistanceTree = 3;

OpenArgs onSystem(int32_t systemID) {
    OpenArgs a;
    a.systemID = systemID;
    return a;
}

}  // namespace

// A controlled run in this window: frmOptions for each question, and the orbits decided so far
// shown in the star's planet grid.
class frmSystem::GridChooser : public WindowChooser {
public:
    GridChooser(frmSystem* w) : WindowChooser(w), w_(w) {}
    void showPlaceholders(bool companion, const std::vector<OrbitPlaceholder>& rows) override {
        QTableWidget* g = companion ? w_->ui_->grdCompanionPlanets : w_->ui_->grdPrimaryPlanets;
        g->clearContents();
        g->setRowCount(std::max(9, g->rowCount()));
        for (const auto& p : rows) {
            g->setItem(p.slot, 0, new QTableWidgetItem(q(p.label)));
            g->setItem(p.slot, 1, new QTableWidgetItem(q(p.type)));
            if (p.moons >= 0) g->setItem(p.slot, 2, new QTableWidgetItem(QString::number(p.moons) + " Moons"));
        }
        g->show();
    }

private:
    frmSystem* w_;
};

frmSystem::frmSystem(const OpenArgs& args, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmSystem>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    chooser_ = std::make_unique<GridChooser>(this);
    model_.gen.chooser = chooser_.get();
    auto& st = model_.state;
    population_ = new PopulationEditor({ui_->txtName, ui_->cboRace, ui_->cboRace2, ui_->txtPop, ui_->txtPop2, nullptr,
                                        nullptr, nullptr, nullptr, ui_->cmdUpdate},
                                       st.bPopulationUnchanged, this);
    connect(population_, &PopulationEditor::saved, this, &frmSystem::populationSaved);

    vt::windowFlags().bSystemWindowOpen = true;
    st.bUpdatingDisplay = false;
    st.bPopulationUnchanged = true;
    st.nPreviousSystemIndex = 0;
    if (windowValues().bNewRaceHomeSystem) SystemWindowModel::setNewRaceTolerances();
    setWindowTitle(q(model_.caption("System Display and Generation")));
    st.sSelectSystemName.clear();

    runAction("Form Load", [&] {
        fillList(ui_->cboSector, model_.sectorList());
        populateSystemList();
        populateRaceLists();
        QSignalBlocker quiet(ui_->cboICN);
        ui_->cboICN->clear();
        for (const char* t : icnTexts()) ui_->cboICN->addItem(t);
        ui_->cboICN->setCurrentIndex(model_.storedICNStatus());
    });
    ControlVisibility(static_cast<int>(StarLayout::None));
    ui_->cmdProbe->hide();
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdAstColony), static_cast<QWidget*>(ui_->cmdDeleteSystem),
                       static_cast<QWidget*>(ui_->cmdNotes), static_cast<QWidget*>(ui_->cmdPlanet),
                       static_cast<QWidget*>(ui_->cmdRename), static_cast<QWidget*>(ui_->cmdReveal),
                       static_cast<QWidget*>(ui_->cmdPrint), static_cast<QWidget*>(ui_->cmdTime),
                       static_cast<QWidget*>(ui_->cmdItems)})
        c->setEnabled(false);
    ui_->grdWarpPoints->hide();
    ui_->lblWP->hide();
    // The layout's starting states: the generation controls hidden until New System.
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdSave), static_cast<QWidget*>(ui_->cmdDelete),
                       static_cast<QWidget*>(ui_->txtSystemName), static_cast<QWidget*>(ui_->cmdExplore),
                       static_cast<QWidget*>(ui_->cmdEnter), static_cast<QWidget*>(ui_->lstRevealWP),
                       static_cast<QWidget*>(ui_->cmdCancelReveal)})
        c->hide();
    setUpGrids();
    PreventUpdate();

    connect(ui_->cboSystems, &QComboBox::currentIndexChanged, this, [this] { showSystem(); });
    connect(ui_->cboControlRace, &QComboBox::activated, this, [this] {
        model_.setControlRace(itemData(ui_->cboControlRace));
    });
    connect(ui_->cboSector, &QComboBox::activated, this, [this] { model_.setSector(itemData(ui_->cboSector)); });
    connect(ui_->cboICN, &QComboBox::activated, this, [this](int i) {
        int shown = i;
        model_.setICNStatus(i, shown);
        if (shown != i) selectIndex(ui_->cboICN, shown);
    });
    connect(ui_->grdPrimaryPlanets, &QTableWidget::itemSelectionChanged, this,
            [this] { planetChosen(ui_->grdPrimaryPlanets); });
    connect(ui_->grdCompanionPlanets, &QTableWidget::itemSelectionChanged, this,
            [this] { planetChosen(ui_->grdCompanionPlanets); });
    connect(ui_->grdWarpPoints, &QTableWidget::itemSelectionChanged, this, [this] { warpPointChosen(); });
    connect(ui_->grdMoons, &QTableWidget::itemSelectionChanged, this, [this] { moonChosen(); });
    connect(ui_->cmdEnter, &QPushButton::clicked, this, &frmSystem::onEnter);
    connect(ui_->cmdReveal, &QPushButton::clicked, this, &frmSystem::onReveal);
    connect(ui_->cmdCancelReveal, &QPushButton::clicked, this, &frmSystem::onCancelReveal);
    connect(ui_->cmdProbe, &QPushButton::clicked, this, &frmSystem::onProbe);
    connect(ui_->cmdSurvey, &QPushButton::clicked, this, &frmSystem::onSurveyInfo);
    connect(ui_->cmdAstColony, &QPushButton::clicked, this, &frmSystem::onAstColony);
    connect(ui_->cmdRename, &QPushButton::clicked, this, &frmSystem::onRename);
    connect(ui_->cmdDeleteSystem, &QPushButton::clicked, this, &frmSystem::onDeleteSystem);
    connect(ui_->cmdPlanet, &QPushButton::clicked, this, &frmSystem::onPlanetButton);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdGenerate, &QPushButton::clicked, this, &frmSystem::onGenerate);
    connect(ui_->cmdExplore, &QPushButton::clicked, this, &frmSystem::onExplore);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmSystem::onSave);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmSystem::onCancel);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmSystem::onPrint);
    connect(ui_->cmdNotes, &QPushButton::clicked, this, &frmSystem::onNotes);
    connect(ui_->cmdItems, &QPushButton::clicked, this,
            [this] { openWindow(kItemsWindow, onSystem(model_.state.nSystemID)); });
    connect(ui_->cmdMap, &QPushButton::clicked, this,
            [this] { openWindow(kSystemMapWindow, onSystem(model_.state.nSystemID)); });
    connect(ui_->cmdTime, &QPushButton::clicked, this, [this] {
        UnloadFormByName(kTreeWindow);
        OpenArgs a = onSystem(model_.state.nSystemID);
        a.raceID = logon().nDefaultRaceID;
        a.treeType = kDistanceTree;
        openWindow(kTreeWindow, a);
    });

    // Apostrophes and opening parentheses are refused in the window's text boxes.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    ui_->cboFleets->installEventFilter(this);
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.fleetID = itemData(ui_->cboFleets);
        a.systemID = itemData(ui_->cboSystems);
        return a;
    };
    installHotKeys(this, keys);

    const long launch = args.systemID > 0 ? args.systemID : windowValues().nLaunchSystemID;
    if (launch > 0) {
        MoveToSystem(static_cast<int32_t>(launch));
        windowValues().nLaunchSystemID = 0;
    } else {
        ButtonView(static_cast<int>(ViewMode::Empty));
    }
    greyUnbuilt();
    resize(sizeHint().expandedTo(QSize(1000, 720)));
    formLoad(this);
    fitTitle(this);
}

frmSystem::~frmSystem() = default;

void frmSystem::closeEvent(QCloseEvent* e) {
    formUnload(this);
    vt::windowFlags().bSystemWindowOpen = false;
    QWidget::closeEvent(e);
}

bool frmSystem::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == ui_->cboFleets && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            onFleetEnter();
            return true;
        }
        if (qobject_cast<QLineEdit*>(watched) && (k->text() == "'" || k->text() == "(")) return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Switches -------------------------------------------------------------------------------------

void frmSystem::apply(const std::vector<ControlSetting>& settings) {
    for (const ControlSetting& c : settings) {
        auto* w = findChild<QWidget*>(c.control);
        if (!w) continue;  // a control of the full-size layout
        if (c.property == ControlProperty::Enabled) w->setEnabled(c.value);
        else w->setVisible(c.value);
    }
    greyUnbuilt();
}

// Commands whose windows or rules come with later parts of the program stay greyed.
void frmSystem::greyUnbuilt() {
    if (!windowInstalled(kItemsWindow)) ui_->cmdItems->setEnabled(false);
    if (!windowInstalled(kSystemMapWindow)) ui_->cmdMap->setEnabled(false);
    if (!windowInstalled(kTreeWindow)) ui_->cmdTime->setEnabled(false);
    if (!windowInstalled(kSurveyWindow)) ui_->cmdSurvey->setEnabled(false);
}

void frmSystem::ButtonView(int viewMode) {
    apply(buttonView(viewMode));
    if (viewMode == static_cast<int>(ViewMode::Generate)) {
        ui_->cmdSave->raise();
        ui_->cmdDelete->raise();
    }
}

void frmSystem::ControlVisibility(int starLayout) { apply(controlVisibility(starLayout, SystemLayout::Small)); }
void frmSystem::AllowUpdate() { apply(allowUpdate()); }
void frmSystem::PreventUpdate() { apply(preventUpdate()); }

// ---- Lists and grids ---------------------------------------------------------------------------------

void frmSystem::setUpGrids() {
    sysw::setUpGrids(ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets, ui_->grdMoons, ui_->grdWarpPoints,
                     SystemLayout::Small);
}

void frmSystem::fillGrid(QTableWidget* grid, const std::vector<GridRow>& rows, int minRows) {
    sysw::fillGrid(grid, rows, minRows);
}

void frmSystem::populateSystemList() {
    const auto systems = model_.systemList();
    const int pos = model_.takeSelectPosition(systems);
    fillList(ui_->cboSystems, systems);
    if (pos >= 0) ui_->cboSystems->setCurrentIndex(pos);  // shows it
}

void frmSystem::populateRaceLists() {
    const auto lists = model_.raceLists();
    population_->setRaces(lists.races);
    fillList(ui_->cboControlRace, lists.controlRaces);
}

void frmSystem::MoveToSystem(int32_t systemID) {
    const int i = ui_->cboSystems->findData(static_cast<int>(systemID));
    if (i < 0) return;
    if (i == ui_->cboSystems->currentIndex()) showSystem();
    else ui_->cboSystems->setCurrentIndex(i);
}

void frmSystem::showSystem() {
    if (ui_->cboSystems->currentIndex() < 0) {
        ui_->cmdDeleteSystem->setEnabled(false);
        return;
    }
    if (reveal_.open() && reveal_.systemID() != itemData(ui_->cboSystems)) onCancelReveal();
    const int32_t systemID = itemData(ui_->cboSystems);
    SystemShown shown;
    runAction("cboSystems_Click", [&] {
        shown = model_.show(systemID);
        if (shown.SystemID != 0) {
            ui_->txtSystemType->setText(q(shown.SystemTypeName));
            ui_->txtSystemID->setText(QString::number(shown.SystemNumber));
        }
        if (shown.outcome == ShowOutcome::Shown) display(shown);
    });
    if (shown.SystemID != 0 && shown.outcome != ShowOutcome::Shown) {
        // Nothing of the system shown before stays in reach of the commands.
        ControlVisibility(static_cast<int>(StarLayout::None));
        PreventUpdate();
        ButtonView(static_cast<int>(ViewMode::Empty));
        ui_->grdWarpPoints->hide();
        ui_->lblWP->hide();
        ui_->cmdProbe->hide();
    }
    // A warp point must be chosen again; the body commands follow the planet the showing chose.
    ui_->cmdEnter->hide();
    ui_->cmdExplore->hide();
}

void frmSystem::display(const SystemShown& sh) {
    auto& st = model_.state;
    st.bUpdatingDisplay = true;
    ui_->txtSystemType->setText(q(sh.SystemTypeName));
    ui_->txtSystemID->setText(QString::number(sh.SystemNumber));
    selectIndex(ui_->cboICN, sh.ICNStatus >= 0 && sh.ICNStatus <= 5 ? sh.ICNStatus : -1);
    const int sector = ui_->cboSector->findData(static_cast<int>(sh.SectorID));
    selectIndex(ui_->cboSector, sector >= 0 ? sector : 0);
    ui_->txtDateDiscovered->setText(QString::number(sh.TurnDiscovered));
    if (sh.ControlRaceID == 0) {
        selectIndex(ui_->cboControlRace, 0);
    } else if (sh.controlRaceTitle) {
        const int i = ui_->cboControlRace->findText(q(*sh.controlRaceTitle), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) selectIndex(ui_->cboControlRace, i);
    }
    st.bUpdatingDisplay = false;
    ui_->lblWP->setText(q(sh.warpPointCaption));
    ui_->cmdProbe->setVisible(!st.bProbed);
    std::vector<ListEntry> fleets = sh.fleets;
    fillList(ui_->cboFleets, fleets);
    if (!fleets.empty()) selectIndex(ui_->cboFleets, 0);
    ControlVisibility(sh.StarsPossible);
    ui_->grdWarpPoints->setVisible(!sh.blackHole());
    ui_->lblWP->setVisible(!sh.blackHole());
    ButtonView(static_cast<int>(ViewMode::System));
    fillGrid(ui_->grdWarpPoints, sh.warpPoints, kWarpPointRows);
    ui_->grdWarpPoints->show();
    fillGrid(ui_->grdMoons, {}, 9);
    ui_->txtPrimaryType->clear();
    ui_->txtCompanionType->clear();
    ui_->txtCompDist->clear();
    ui_->txtCompRad->clear();
    bool primaryPlanets = false;
    moonKeys_[0].clear();
    moonKeys_[1].clear();
    if (sh.StarsPossible == 0) PreventUpdate();
    for (size_t i = 0; i < sh.stars.size() && i < 2; ++i) {
        const StarShown& star = sh.stars[i];
        QTableWidget* grid = i == 0 ? ui_->grdPrimaryPlanets : ui_->grdCompanionPlanets;
        if (i == 0) {
            ui_->txtPrimaryType->setText(q(star.StarTypeName));
        } else {
            ui_->txtCompanionType->setText(q(star.StarTypeName));
            ui_->txtCompDist->setText(q(NumberText(star.CompanionDist)));
            ui_->txtCompRad->setText(QString::number(star.CompanionRad));
        }
        if (star.PlanetsPossible) {
            sizePlanetGrid(grid, star.planets.size());
            sysw::fillGrid(grid, star.planets, 9, star.colours);
            moonKeys_[i] = star.moonKeys;
            grid->show();
            ui_->grdMoons->show();
            ui_->lblMoons->show();
            AllowUpdate();
            if (i == 0) primaryPlanets = true;
        } else if (i == 0) {
            PreventUpdate();
            grid->hide();
            ui_->grdMoons->hide();
            ui_->lblMoons->hide();
        } else {
            if (!primaryPlanets) PreventUpdate();
            grid->hide();
        }
    }
    // The first planet of the first visible grid is chosen.
    QTableWidget* first = !ui_->grdPrimaryPlanets->isHidden()     ? ui_->grdPrimaryPlanets
                          : !ui_->grdCompanionPlanets->isHidden() ? ui_->grdCompanionPlanets
                                                                   : nullptr;
    if (first && first->rowCount() > 0) {
        first->clearSelection();
        first->selectRow(0);
    }
}

void frmSystem::planetChosen(QTableWidget* grid) {
    auto& st = model_.state;
    if (st.bUpdatingDisplay) return;
    const bool companion = grid == ui_->grdCompanionPlanets;
    const int row = grid->currentRow();
    const std::string name = cellText(grid, row, 0);
    const int32_t planetID = static_cast<int32_t>(LeadingNumber(cellText(grid, row, 11)));
    if (row < 0 || name.empty() || planetID <= 0) {
        nBodyID_ = 0;
        nPlanetID_ = 0;
        population_->clear();
        ui_->cmdPlanet->setEnabled(false);
        ui_->cmdAstColony->setEnabled(false);
        ui_->lblMoons->setText("No Planet Selected");
        moonGridLayout(ui_->grdMoons, false);
        fillGrid(ui_->grdMoons, {}, 5);
        return;
    }
    const auto& keys = moonKeys_[companion ? 1 : 0];
    const int32_t key = row < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(row)] : 0;
    st.bUpdatingDisplay = true;  // the moon grid's refill chooses no moon
    runAction(companion ? "grdCompanionPlanets SelChange" : "grdPrimaryPlanets SelChange", [&] {
        if (key <= 0) {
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
    nBodyID_ = planetID;
    nBodyType_ = companion ? 1 : 0;
    nPlanetID_ = planetID;
    planetOnCompanion_ = companion;
    st.bPopulationUnchanged = true;
    const bool editing = !model_.generating() && !windowValues().bNewRaceHomeSystem;
    ui_->cmdPlanet->setText("Edit Planet");
    ui_->cmdPlanet->setEnabled(editing);
    // Ast Colony acts on the chosen belt.
    ui_->cmdAstColony->setEnabled(editing && cellText(grid, row, 6) == "Ast");
}

void frmSystem::moonChosen() {
    if (model_.state.bUpdatingDisplay) return;
    QTableWidget* g = ui_->grdMoons;
    const int row = g->currentRow();
    const std::string text = row < 0 ? std::string() : cellText(g, row, std::max(0, g->currentColumn()));
    const bool editing = !model_.generating() && !windowValues().bNewRaceHomeSystem;
    ui_->cmdAstColony->setEnabled(false);
    if (text.empty() || text == "No Moons") {
        nBodyID_ = 0;
        population_->clear();
        ui_->cmdPlanet->setText("Add Moon");
        ui_->cmdPlanet->setEnabled(editing && nPlanetID_ > 0);
        return;
    }
    nBodyID_ = static_cast<int32_t>(LeadingNumber(cellText(g, row, 9)));
    population_->showMoon(nBodyID_);
    nBodyType_ = 2;
    model_.state.bPopulationUnchanged = true;
    ui_->cmdPlanet->setText("Edit Moon");
    ui_->cmdPlanet->setEnabled(editing);
}

void frmSystem::warpPointChosen() {
    const int row = ui_->grdWarpPoints->currentRow();
    const WarpButtons b = warpButtonRule(row < 0 ? std::string() : cellText(ui_->grdWarpPoints, row, 5));
    PreventUpdate();
    const bool browsing = !model_.generating() && ui_->cmdSave->isHidden();
    ui_->cmdExplore->setVisible(b.explore && browsing);
    ui_->cmdEnter->setVisible(b.enter && browsing);
}

void frmSystem::onEnter() {
    QTableWidget* g = ui_->grdWarpPoints;
    const int row = g->currentRow();
    const std::string destination = row < 0 ? std::string() : cellText(g, row, 5);
    if (destination.empty()) {
        g->setCurrentCell(0, 0);
        return;
    }
    std::optional<int32_t> to;
    runAction("cmdEnter_click", [&] {
        to = enterDestination(destination, static_cast<int32_t>(LeadingNumber(cellText(g, row, 6))),
                              static_cast<int32_t>(logon().nDefaultRaceID));
    });
    if (!to) return;
    if (ui_->cboSystems->findData(static_cast<int>(*to)) < 0) {
        dialogs().message("System not found - cmdEnter_click");
        return;
    }
    MoveToSystem(*to);
}

void frmSystem::onReveal() {
    const int32_t shown = model_.state.nSystemID;
    if (!reveal_.open()) {
        const std::vector<RevealEntry> entries = reveal_.begin(shown);
        if (!reveal_.open()) return;
        ui_->lstRevealWP->clear();
        for (const RevealEntry& e : entries) {
            auto* item = new QListWidgetItem(q(e.text), ui_->lstRevealWP);
            item->setData(Qt::UserRole, static_cast<int>(e.surveyRowID));
        }
        ui_->lstRevealWP->setCurrentRow(-1);
        ui_->lstRevealWP->show();
        ui_->cmdCancelReveal->show();
        ui_->cmdReveal->setText("Select &WP");
        return;
    }
    QListWidgetItem* chosen = ui_->lstRevealWP->currentItem();
    const bool any = chosen && chosen->isSelected();
    if (!reveal_.choose(any ? chosen->data(Qt::UserRole).toInt() : 0, any, shown)) return;
    onCancelReveal();
    showSystem();
}

void frmSystem::onCancelReveal() {
    reveal_.cancel();
    ui_->lstRevealWP->hide();
    ui_->lstRevealWP->clear();
    ui_->cmdCancelReveal->hide();
    ui_->cmdReveal->setText("Reveal &WP");
}

void frmSystem::onProbe() {
    if (model_.state.nSystemID <= 0 || !setProbe(model_.state.nSystemID, true)) return;
    ui_->cmdProbe->hide();
    showSystem();
}

void frmSystem::onSurveyInfo() {
    if (!windowInstalled(kSurveyWindow)) return;
    if (!logon().bSM && !game().bPlayerUpdate && !askSpaceMasterPassword()) {
        dialogs().message("You are not cleared to change Survey Information - Sorry");
        return;
    }
    whenClosed(openWindow(kSurveyWindow, onSystem(model_.state.nSystemID), true), this, [this] { showSystem(); });
}

// ---- Generation ------------------------------------------------------------------------------------

void frmSystem::generated(const RunResult& r) {
    if (r.outcome == RunOutcome::Linked) {
        linked(r.systemID);
        return;
    }
    if (r.outcome != RunOutcome::Generated) return;
    runAction("cmdGenerate_Click", [&] {
        SystemShown shown = model_.show(r.systemID);
        if (shown.surveyFound) display(shown);
    });
    ButtonView(static_cast<int>(ViewMode::Generate));
    ui_->txtSystemName->setText(q(model_.gen.plan().Name));
    PreventUpdate();
    ui_->cmdExplore->hide();
}

void frmSystem::linked(int32_t systemID) {
    runAction("cmdExplore_Click", [&] { populateSystemList(); });
    MoveToSystem(systemID);
}

void frmSystem::onGenerate() {
    model_.state.nPreviousSystemIndex = std::max(0, ui_->cboSystems->currentIndex());
    generated(model_.newSystem());
}

void frmSystem::onExplore() {
    const int row = ui_->grdWarpPoints->currentRow();
    if (row < 0) return;
    const int32_t wp = static_cast<int32_t>(LeadingNumber(cellText(ui_->grdWarpPoints, row, 6)));
    model_.state.nPreviousSystemIndex = std::max(0, ui_->cboSystems->currentIndex());
    generated(model_.explore(wp, cellText(ui_->grdWarpPoints, row, 5)));
}

void frmSystem::onSave() {
    if (!model_.save(s(ui_->txtSystemName->text()))) return;
    ButtonView(static_cast<int>(ViewMode::Browse));
    runAction("cmdSave", [&] { populateSystemList(); });
    // A new race's home system: the race window takes it from here.
    if (windowValues().bNewRaceHomeSystem) close();
}

void frmSystem::onCancel() {
    if (!model_.cancel()) return;
    auto& st = model_.state;
    runAction("cmdDelete_Click", [&] { populateSystemList(); });
    if (ui_->cboSystems->count() > 0) {
        ButtonView(static_cast<int>(ViewMode::Browse));
        const int back = std::min(st.nPreviousSystemIndex, ui_->cboSystems->count() - 1);
        if (back == ui_->cboSystems->currentIndex()) showSystem();
        else ui_->cboSystems->setCurrentIndex(back);
    } else {
        ControlVisibility(static_cast<int>(StarLayout::None));
        PreventUpdate();
        ButtonView(static_cast<int>(ViewMode::Empty));
    }
    st.nPreviousSystemIndex = 0;
}

// ---- Print-out, notes, fleets ----------------------------------------------------------------------

void frmSystem::onPrint() {
    SystemWindowModel::PrintSource src;
    src.selectedSystem = ui_->cboSystems->currentIndex();
    src.systemName = s(ui_->cboSystems->currentText());
    src.systemNumber = s(ui_->txtSystemID->text());
    src.primaryType = s(ui_->txtPrimaryType->text());
    src.primaryGridVisible = !ui_->grdPrimaryPlanets->isHidden();
    src.companionVisible = !ui_->txtCompanionType->isHidden();
    src.companionGridVisible = !ui_->grdCompanionPlanets->isHidden();
    src.companionType = s(ui_->txtCompanionType->text());
    src.companionDist = s(ui_->txtCompDist->text());
    src.companionRad = s(ui_->txtCompRad->text());
    src.primaryRows = gridRows(ui_->grdPrimaryPlanets);
    src.companionRows = gridRows(ui_->grdCompanionPlanets);
    src.warpPoints = gridRows(ui_->grdWarpPoints);
    std::vector<PrintLine> lines;
    runAction("cmdPrint", [&] {
        lines = model_.printOut(src, [this](int row, bool companion) {
            QTableWidget* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
            g->clearSelection();
            g->selectRow(row - 1);  // the window shows that planet's moons
            return gridRows(ui_->grdMoons);
        });
    });
    for (QTableWidget* g : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets})
        if (!g->isHidden() && g->rowCount() > 0) g->selectRow(0);
    printLines(lines, "System " + src.systemName);
}

void frmSystem::onNotes() {
    if (model_.state.nSystemID <= 0) return;
    frmSystemNotes dlg(model_, model_.state.nSystemID, this);
    dlg.exec();
}

void frmSystem::onFleetEnter() {
    const int32_t fleet = itemData(ui_->cboFleets);
    if (fleet <= 0 || !windowInstalled(kFleetsWindow)) return;
    OpenArgs a;
    a.fleetID = fleet;
    openWindow(kFleetsWindow, a);
}

// ---- Editing -------------------------------------------------------------------------------------------

// The chosen body's row shows what Save Planet stored.
void frmSystem::populationSaved() {
    const PopulationSave& r = population_->lastSave();
    const bool moon = population_->bodyType() == kMoonBody;
    QTableWidget* g = moon ? ui_->grdMoons : planetOnCompanion_ ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const int row = g->currentRow();
    if (row < 0 || row >= g->rowCount()) return;
    setCellText(g, row, 0, r.nameCell);
    setCellText(g, row, 4, r.raceCell);
    if (!r.refused) setCellText(g, row, 5, r.popCell);
    if (!moon) ui_->lblMoons->setText(q(r.nameCell));
}

// After a command the system is shown again with the planet (and moon) chosen before.
void frmSystem::reselectBody(bool companion, int planetRow, int moonRow) {
    QTableWidget* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    if (g->isHidden() || planetRow < 0 || planetRow >= g->rowCount() || cellText(g, planetRow, 0).empty()) return;
    for (QTableWidget* other : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets})
        if (other != g) other->clearSelection();
    g->clearSelection();
    g->selectRow(planetRow);
    if (moonRow >= 0 && moonRow < ui_->grdMoons->rowCount()) ui_->grdMoons->selectRow(moonRow);
}

void frmSystem::onAstColony() {
    const bool companion = planetOnCompanion_;
    QTableWidget* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const int row = g->currentRow();
    if (!createAsteroidColoniesInteractive(this, nBodyType_ == kMoonBody ? 0 : nBodyID_)) return;
    showSystem();
    reselectBody(companion, row, -1);
}

void frmSystem::onRename() {
    const int32_t systemID = model_.state.nSystemID;
    if (systemID <= 0 || !renameSystemInteractive(this, systemID)) return;
    runAction("cmdRename", [&] { populateSystemList(); });
    MoveToSystem(systemID);
}

void frmSystem::onDeleteSystem() {
    const int32_t systemID = model_.state.nSystemID;
    if (systemID <= 0 || !deleteSystemInteractive(this, systemID)) return;
    nBodyID_ = 0;
    nPlanetID_ = 0;
    population_->clear();
    runAction("cmdDeleteSystem", [&] { populateSystemList(); });
    if (ui_->cboSystems->count() > 0) {
        ui_->cboSystems->setCurrentIndex(0);  // shows it
        return;
    }
    ControlVisibility(static_cast<int>(StarLayout::None));
    PreventUpdate();
    ButtonView(static_cast<int>(ViewMode::Empty));
}

// The caption follows the grid last used: the planet dialog, or the moon dialog on the chosen
// moon or to add one to the chosen planet.
void frmSystem::onPlanetButton() {
    const bool companion = planetOnCompanion_;
    QTableWidget* g = companion ? ui_->grdCompanionPlanets : ui_->grdPrimaryPlanets;
    const int planetRow = g->currentRow();
    const int moonRow = ui_->grdMoons->currentRow();
    const QString caption = ui_->cmdPlanet->text();
    bool changed = false;
    if (caption == "Add Moon") changed = addMoonInteractive(this, nPlanetID_);
    else if (nBodyType_ == kMoonBody) changed = editMoonInteractive(this, nBodyID_);
    else changed = editPlanetInteractive(this, nBodyID_);
    if (!changed) return;
    showSystem();
    reselectBody(companion, planetRow, caption == "Edit Moon" ? moonRow : -1);
}

// ---- Opening -------------------------------------------------------------------------------------------

void LaunchSystemWindow(const OpenArgs& args) {
    bool ok = false;
    runAction("LaunchSystemWindow", [&] { ok = prepareSystemWindowLaunch(static_cast<int32_t>(args.systemID)); });
    if (!ok) return;
    auto& launch = windowValues().nLaunchSystemID;
    if (vt::windowFlags().bSystemWindowOpen) {
        QWidget* open = findForm("frmSystem1024");
        if (!open) open = findForm("frmSystem");
        if (open) {
            open->showNormal();
            open->raise();
            open->activateWindow();
            if (launch > 0) {
                if (auto* full = qobject_cast<frmSystem1024*>(open)) full->MoveToSystem(static_cast<int32_t>(launch));
                else if (auto* small = qobject_cast<frmSystem*>(open)) small->MoveToSystem(static_cast<int32_t>(launch));
            }
            launch = 0;
            return;
        }
    }
    setLoadingCaption("Loading System View...");
    OpenArgs a = args;
    a.systemID = launch;
    // "Use 1024 for System View" picks the full-size layout.
    const bool full = switches().bUse1024 && windowInstalled("frmSystem1024");
    openWindow(full ? "frmSystem1024" : "frmSystem", a);
    launch = 0;
    SetMDICaption();
}

}  // namespace vt::ui
