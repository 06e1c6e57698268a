#include "universe/ui/frmSystem.h"

#include "ui_frmSystem.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "reports/engine.h"
#include "universe/ui/frmSystemNotes.h"

namespace vt::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

int32_t itemData(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

void fillList(QComboBox* c, const std::vector<ListEntry>& entries) {
    QSignalBlocker quiet(c);
    c->clear();
    for (const auto& e : entries) c->addItem(q(e.text), QVariant(static_cast<int>(e.item)));
    c->setCurrentIndex(-1);
}

void selectIndex(QComboBox* c, int i) {
    QSignalBlocker quiet(c);
    c->setCurrentIndex(i);
}

std::string cellText(const QTableWidget* g, int row, int col) {
    const QTableWidgetItem* it = g->item(row, col);
    return it ? s(it->text()) : std::string();
}

std::vector<GridRow> gridRows(const QTableWidget* g) {
    std::vector<GridRow> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        GridRow row;
        for (int c = 0; c < g->columnCount(); ++c) row.push_back(cellText(g, r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Windows of later parts of the program that this window opens.
constexpr const char* kItemsWindow = "frmSystemExp";
constexpr const char* kSystemMapWindow = "frmSystemMap";
constexpr const char* kTreeWindow = "frmFleetTree";
constexpr const char* kFleetsWindow = "frmFleets";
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
                       static_cast<QWidget*>(ui_->cmdEnter)})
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
    for (QWidget* c : {static_cast<QWidget*>(ui_->cmdAstColony), static_cast<QWidget*>(ui_->cmdDeleteSystem),
                       static_cast<QWidget*>(ui_->cmdReveal), static_cast<QWidget*>(ui_->cmdRename),
                       static_cast<QWidget*>(ui_->cmdProbe), static_cast<QWidget*>(ui_->cmdSurvey),
                       static_cast<QWidget*>(ui_->cmdPlanet), static_cast<QWidget*>(ui_->cmdUpdate),
                       static_cast<QWidget*>(ui_->cmdEnter)})
        c->setEnabled(false);
    if (!windowInstalled(kItemsWindow)) ui_->cmdItems->setEnabled(false);
    if (!windowInstalled(kSystemMapWindow)) ui_->cmdMap->setEnabled(false);
    if (!windowInstalled(kTreeWindow)) ui_->cmdTime->setEnabled(false);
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
    auto setUp = [](QTableWidget* g, const std::vector<std::string>& headings, int rows) {
        g->setColumnCount(static_cast<int>(headings.size()));
        QStringList h;
        for (const auto& t : headings) h << q(t);
        g->setHorizontalHeaderLabels(h);
        g->setColumnHidden(g->columnCount() - 1, true);
        g->setRowCount(rows);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 4);
        g->horizontalHeader()->setStretchLastSection(false);
    };
    setUp(ui_->grdPrimaryPlanets, planetGridHeadings(), 9);
    setUp(ui_->grdCompanionPlanets, planetGridHeadings(), 9);
    setUp(ui_->grdMoons, moonGridHeadings(), 9);
    setUp(ui_->grdWarpPoints, warpPointGridHeadings(SystemLayout::Small), kWarpPointRows);
    for (QTableWidget* g : {ui_->grdPrimaryPlanets, ui_->grdCompanionPlanets}) {
        g->setColumnWidth(0, 150);
        g->setColumnWidth(1, 110);
        g->setColumnWidth(2, 100);
        for (int c = 3; c <= 10; ++c) g->setColumnWidth(c, c == 4 ? 90 : 60);
    }
    ui_->grdMoons->setColumnWidth(0, 130);
    for (int c = 1; c <= 8; ++c) ui_->grdMoons->setColumnWidth(c, c <= 2 ? 95 : 60);
    ui_->grdWarpPoints->setColumnWidth(0, 70);
    for (int c = 1; c <= 4; ++c) ui_->grdWarpPoints->setColumnWidth(c, c == 1 ? 110 : 45);
    ui_->grdWarpPoints->horizontalHeader()->setStretchLastSection(true);
}

void frmSystem::fillGrid(QTableWidget* grid, const std::vector<GridRow>& rows, int minRows) {
    QSignalBlocker quiet(grid);
    grid->clearContents();
    grid->setRowCount(std::max<int>(minRows, static_cast<int>(rows.size())));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < grid->columnCount(); ++c)
            grid->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(q(rows[r][c])));
}

void frmSystem::populateSystemList() {
    const auto systems = model_.systemList();
    const int pos = model_.takeSelectPosition(systems);
    fillList(ui_->cboSystems, systems);
    if (pos >= 0) ui_->cboSystems->setCurrentIndex(pos);  // shows it
}

void frmSystem::populateRaceLists() {
    const auto lists = model_.raceLists();
    fillList(ui_->cboRace, lists.races);
    fillList(ui_->cboRace2, lists.races);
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
    const int32_t systemID = itemData(ui_->cboSystems);
    runAction("cboSystems_Click", [&] {
        SystemShown shown = model_.show(systemID);
        if (!shown.surveyFound) {
            if (shown.SystemID != 0) {
                ui_->txtSystemType->setText(q(shown.SystemTypeName));
                ui_->txtSystemID->setText(QString::number(shown.SystemNumber));
            }
            return;
        }
        display(shown);
    });
    // Focus back on the system list: a planet or warp point must be chosen again.
    ui_->cmdPlanet->setEnabled(false);
    ui_->cmdEnter->hide();
    ui_->cmdExplore->hide();
    ui_->cmdAstColony->setEnabled(false);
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
            fillGrid(grid, star.planets, 9);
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
    const int row = grid->currentRow();
    const std::string name = cellText(grid, row, 0);
    const int32_t planetID = static_cast<int32_t>(LeadingNumber(cellText(grid, row, 11)));
    if (row < 0 || name.empty() || planetID <= 0) {
        fillGrid(ui_->grdMoons, {}, 9);
        return;
    }
    runAction("grdPrimaryPlanets SelChange", [&] { fillGrid(ui_->grdMoons, model_.moonRows(planetID), 9); });
    ui_->txtName->setText(q(name));
    ui_->txtPop->setText(q(cellText(grid, row, 5)));
    const int race = ui_->cboRace->findText(q(cellText(grid, row, 4)), Qt::MatchExactly);
    selectIndex(ui_->cboRace, race);
    st.bPopulationUnchanged = true;
}

void frmSystem::warpPointChosen() {
    const int row = ui_->grdWarpPoints->currentRow();
    const bool unexplored = row >= 0 && cellText(ui_->grdWarpPoints, row, 5) == "Unexplored";
    PreventUpdate();
    ui_->cmdExplore->setVisible(unexplored && !model_.generating() && ui_->cmdSave->isHidden());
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
    if (lines.empty()) return;
    // Lines of texts at tab columns counted in the font's average character width.
    QTextDocument doc;
    QTextCursor cur(&doc);
    bool firstBlock = true;
    for (const PrintLine& line : lines) {
        QFont font("Times New Roman", line.pointSize);
        font.setBold(line.bold);
        const double charWidth = QFontMetricsF(font).averageCharWidth();
        QTextBlockFormat block;
        block.setLeftMargin(line.indentTwips / 15.0);
        QList<QTextOption::Tab> tabs;
        QString text;
        for (size_t i = 0; i < line.cells.size(); ++i) {
            const PrintCell& c = line.cells[i];
            if (c.tab > 1) {
                tabs.append(QTextOption::Tab((c.tab - 1) * charWidth, QTextOption::LeftTab));
                text += '\t';
            }
            text += q(c.text);
        }
        block.setTabPositions(tabs);
        QTextCharFormat chars;
        chars.setFont(font);
        if (firstBlock) {
            cur.setBlockFormat(block);
            firstBlock = false;
        } else {
            cur.insertBlock(block);
        }
        cur.insertText(text, chars);
    }
    reports::Layout layout;
    layout.name = "system";
    int rc = reports::kOutputFailed;
    if (reports::ReportOutput* out = reports::reportOutput())
        rc = out->deliver(doc, layout, "System " + src.systemName, reports::Destination::Printer);
    if (rc != 0) dialogs().message("Report Failure - Error Code " + std::to_string(rc));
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

// ---- Opening -------------------------------------------------------------------------------------------

void LaunchSystemWindow(const OpenArgs& args) {
    bool ok = false;
    runAction("LaunchSystemWindow", [&] { ok = prepareSystemWindowLaunch(static_cast<int32_t>(args.systemID)); });
    if (!ok) return;
    auto& launch = windowValues().nLaunchSystemID;
    if (vt::windowFlags().bSystemWindowOpen) {
        if (auto* w = qobject_cast<frmSystem*>(findForm("frmSystem"))) {
            w->showNormal();
            w->raise();
            w->activateWindow();
            if (launch > 0) w->MoveToSystem(static_cast<int32_t>(launch));
            launch = 0;
            return;
        }
    }
    setLoadingCaption("Loading System View...");
    OpenArgs a = args;
    a.systemID = launch;
    // The full-size layout is not built yet: both settings of the switch open this one.
    openWindow("frmSystem", a);
    launch = 0;
    SetMDICaption();
}

}  // namespace vt::ui
