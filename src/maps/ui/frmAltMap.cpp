#include "maps/ui/frmAltMap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QHeaderView>
#include <QStandardItemModel>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/fillers.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "maps/mapwindow.h"
#include "races/collections.h"
#include "ui_frmAltMap.h"

namespace vt::ui {

namespace {

const char* const kViews[] = {"Main Information Display", "Map Display Options", "Warp Point Data", "Survey Points",
                              "System Fleets OOB",        "Cycle Systems",       "System Positions", "System Notes",
                              "Useful Information",       "Map Parameters",      "Planets in System",
                              "Empire Setup (SM Only)",   "Map Notes",           "Supply Network"};
// Views whose contents are built; the others stay greyed in the list and on the quick bar.
constexpr bool kViewBuilt[] = {true, true, true, true, false, false, false,
                               true, true, true, false, false, false, true};
const char* const kICN[] = {"No ICN", "Partial - See Notes", "All WP to all WP", "Via Star", "WP-WP and via Star",
                            "DSB-com at all WPs (KZR)"};

void selectData(QComboBox* c, int32_t value) {
    const int i = c->findData(value);
    if (i >= 0) c->setCurrentIndex(i);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmAltMap* frmAltMap::loaded() { return qobject_cast<frmAltMap*>(findForm("frmAltMap")); }

QWidget* frmAltMap::make(const OpenArgs&) {
    const std::string refusal = mapOpenRefusal();
    if (!refusal.empty()) {
        dialogs().message(refusal);
        return nullptr;
    }
    auto* w = new frmAltMap;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->formLoadSteps();
    return w;
}

void frmAltMap::OpenGGM(const OpenArgs& args) {
    frmAltMap* w = loaded();
    if (!w) {
        w = static_cast<frmAltMap*>(make(args));
        if (!w) return;
        w->show();
        w->RefreshView();
    } else {
        w->raise();
        w->activateWindow();
    }
    if (args.systemID != 0) w->CentreMap(static_cast<int32_t>(args.systemID));
}

frmAltMap::frmAltMap(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAltMap>()) {
    ui->setupUi(this);
    {
        // The side panel: dark blue ground, yellow texts.
        QPalette p = ui->Frame1->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 64));
        p.setColor(QPalette::WindowText, Qt::yellow);
        ui->Frame1->setPalette(p);
        ui->Frame1->setAutoFillBackground(true);
    }
    setWindowFlag(Qt::Window);
    setFocusPolicy(Qt::StrongFocus);
    formLoad(this);

    for (int i = 0; i < 14; ++i) {
        ui->cboViews->addItem(kViews[i]);
        if (!kViewBuilt[i]) {
            if (auto* m = qobject_cast<QStandardItemModel*>(ui->cboViews->model())) m->item(i)->setEnabled(false);
            if (auto* b = findChild<QPushButton*>(QString("cmdQuick%1").arg(i))) b->setEnabled(false);
        }
        if (auto* b = findChild<QPushButton*>(QString("cmdQuick%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { ui->cboViews->setCurrentIndex(i); });
    }
    connect(ui->cboViews, &QComboBox::currentIndexChanged, this, [this](int i) { showView(i); });
    connect(ui->cmdMin, &QPushButton::clicked, this, [this] {
        const bool minimised = ui->OptionFrame->isHidden();
        ui->OptionFrame->setVisible(minimised);
        ui->cboViews->setVisible(minimised);
        ui->Label3->setVisible(minimised);
        ui->cmdMinMax->setVisible(minimised);
        ui->cmdMin->setText(minimised ? "Minimise Sidebar" : "Maximise Sidebar");
    });
    connect(ui->cmdMinMax, &QPushButton::clicked, this,
            [this] { ui->fmQuickButtons->setVisible(ui->fmQuickButtons->isHidden()); });
    connect(ui->cmdRefresh, &QPushButton::clicked, this, [this] { RefreshMap(); });
    connect(ui->cmdRefresh2, &QPushButton::clicked, this, [this] { RefreshMap(); });
    connect(ui->cmdScreen, &QPushButton::clicked, this, [this] { SaveScreenshot(); });
    // Built by other parts of the map not present yet: greyed.
    ui->cmdFind->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cboICN, ui->cboSensorNet}) w->setEnabled(false);

    // The race's knowledge of the current system, written at once.
    const std::pair<QComboBox*, const char*> combos[] = {{ui->cboControlRace, "ControlRaceID"},
                                                         {ui->cboOldControl, "OldControlID"},
                                                         {ui->cboAlienFleet, "ForeignFleetRaceID"},
                                                         {ui->cboSector, "SectorID"}};
    for (auto [c, column] : combos)
        connect(c, &QComboBox::activated, this, [this, c, column = std::string(column)] {
            if (bMapBusy_ || c->currentIndex() < 0) return;
            knowledgeEdit(column, c->currentData().toInt(), c == ui->cboSector);
        });
    const std::pair<QCheckBox*, const char*> marks[] = {{ui->chkPBH, "BH"}, {ui->chkSuspectClosedWP, "ClosedWP"}};
    for (auto [b, column] : marks)
        connect(b, &QCheckBox::clicked, this, [this, b, column = std::string(column)] {
            if (!bMapBusy_) knowledgeEdit(column, b->isChecked() ? 1 : 0, false);
        });
    connect(ui->cmdSurveySave, &QPushButton::clicked, this, [this] { cmdSurveySave_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, [this] { showView(ui->cboViews->currentIndex()); });
    connect(ui->cmdSaveNotes, &QPushButton::clicked, this, [this] {
        if (!MapSystems_ || MapSystems_->view().nMapSystemID <= 0) return;
        const std::string text = ui->txtNotes->toPlainText().toStdString();
        runAction("cmdSaveNotes_Click",
                  [&] { saveSystemNote(logon().nDefaultRaceID, MapSystems_->view().nMapSystemID, text); });
    });

    // Display options: every box redraws; the stored ones are written when the window closes.
    for (const auto& c : mapOptionColumns())
        if (auto* b = box(c.column)) {
            b->setChecked(c.ticked);
            if (std::string(c.column) == "chkLoadO2") {
                connect(b, &QCheckBox::toggled, this, [this](bool on) {
                    if (on && !bLoadingOptions_ && MapSystems_) RefreshMap();
                });
                continue;
            }
            connect(b, &QCheckBox::toggled, this, [this] {
                if (!bLoadingOptions_) redraw();
            });
        }
    for (auto* b : {ui->chkSensorNet, ui->chkControlColour})
        connect(b, &QCheckBox::toggled, this, [this] { redraw(); });
    // The fleet supply box has a twin in the supply view.
    connect(ui->chkFleetSupply, &QCheckBox::toggled, ui->chkFleetSupply2, &QCheckBox::setChecked);
    connect(ui->chkFleetSupply2, &QCheckBox::toggled, ui->chkFleetSupply, &QCheckBox::setChecked);
    // O2 status and sector names share the place below a system: one at a time.
    connect(ui->chkO2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->chkSectorName->setChecked(false);
    });
    connect(ui->chkSectorName, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->chkO2->setChecked(false);
    });
    ui->txtImp->setText("9");
    connect(ui->txtImp, &QLineEdit::textChanged, this, [this](const QString& t) {
        double v = 0;
        if (ReadLeadingNumber(t.toStdString(), v) && v > 9) ui->txtImp->setText("9");
        if (!bLoadingOptions_) redraw();
    });
    connect(ui->chkReverseST, &QCheckBox::toggled, this, [this](bool on) {
        runAction("chkReverseST_Click", [&] { saveReverseST(logon().nDefaultRaceID, on ? 1 : 0); });
        if (!bLoadingOptions_) redraw();
    });
    const std::pair<QRadioButton*, int32_t> habs[] = {{ui->chkHab, 1}, {ui->chkHabNum, 2}, {ui->chkNoHab, 3}};
    for (auto [b, v] : habs)
        connect(b, &QRadioButton::toggled, this, [this, v](bool on) {
            if (!on || !vt::windowFlags().bGalacticMapOpen) return;
            runAction("SaveViewOption", [&] { saveViewOption(logon().nDefaultRaceID, v); });
            redraw();
        });
    ui->optSurvey->setChecked(true);
    for (auto* r : {ui->optSurvey, ui->optFleet, ui->optOther})
        connect(r, &QRadioButton::toggled, this, [this] { showOptionGroup(); });
    showOptionGroup();

    // Number boxes keep the keypad digits while they hold the focus: the map's keys are this
    // window's own key handler, which a focused box never passes digits to.
    for (auto* e : {ui->txtRed, ui->txtGreen, ui->txtBlue})
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            double v = 0;
            if (ReadLeadingNumber(t.toStdString(), v)) {
                if (v > 255) e->setText("255");
                else if (v < 0) e->setText("0");
            }
            colourPreview();
        });
    connect(ui->cmdSaveColour, &QPushButton::clicked, this, [this] {
        const int32_t r = colourValueOf(ui->txtRed->text().toStdString());
        const int32_t g = colourValueOf(ui->txtGreen->text().toStdString());
        const int32_t b = colourValueOf(ui->txtBlue->text().toStdString());
        bool saved = false;
        runAction("cmdSaveColour_Click", [&] { saved = saveMapColour(logon().nDefaultRaceID, r, g, b); });
        if (saved) nMapBackColour_ = static_cast<uint32_t>(r + 256 * g + 65536 * b);
        redraw();
    });
    SetUpGrids();
    connect(ui->grdWarpPoints, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { grdWarpPoints_DblClick(row); });
}

frmAltMap::~frmAltMap() = default;

QCheckBox* frmAltMap::box(const char* name) const { return findChild<QCheckBox*>(name); }

void frmAltMap::showOptionGroup() {
    ui->fraSurvey->setVisible(ui->optSurvey->isChecked());
    ui->fraFleet->setVisible(ui->optFleet->isChecked());
    ui->fraOther->setVisible(ui->optOther->isChecked());
}

void frmAltMap::SetUpGrids() {
    auto* g = ui->grdWarpPoints;
    g->setColumnCount(6);
    g->setHorizontalHeaderLabels({"No", "Type", "Cap", "Dist", "Rad", "Destination"});
    const int widths[] = {300, 500, 500, 400, 400, 1300};
    for (int i = 0; i < 6; ++i) g->setColumnWidth(i, widths[i] / kTwipsPerPixel + 6);
    g->verticalHeader()->setVisible(false);
}

void frmAltMap::formLoadSteps() {
    const int32_t race = logon().nDefaultRaceID;
    std::optional<std::string> funds;
    if (QWidget* eco = findForm("frmEconomics"))
        if (auto* rb = eco->findChild<QLineEdit*>("txtRB")) funds = rb->text().toStdString();
    setWindowTitle(qs(mapCaption(race, game().nGameTurn, funds)));
    fitTitle(this);

    runAction("Form_Load", [&] {
        for (const auto& [id, text] : raceSectorEntries(race)) ui->cboSector->addItem(qs(text), id);
        PopulateRaceList();
        for (const char* t : kICN) ui->cboICN->addItem(t);
        ComboFiller(ui->cboSensorNet, "SensorNetType", "Description", "NetOrder", {}, 0, true);
        if (auto row = readMapRace(race)) {
            homeSystem_ = row->SystemID;
            bLoadingOptions_ = true;
            ui->chkReverseST->blockSignals(true);
            ui->chkReverseST->setChecked(row->ReverseST != 0);
            ui->chkReverseST->blockSignals(false);
            bLoadingOptions_ = false;
            ui->txtRed->setText(QString::number(row->MapRed));
            ui->txtGreen->setText(QString::number(row->MapGreen));
            ui->txtBlue->setText(QString::number(row->MapBlue));
            nMapBackColour_ = static_cast<uint32_t>(row->MapRed + 256 * row->MapGreen + 65536 * row->MapBlue);
            if (row->RaceViewOption == 2) ui->chkHabNum->setChecked(true);
            if (row->RaceViewOption == 3) ui->chkNoHab->setChecked(true);
        }
        SetupDisplayOption(false);
    });
    buildModel();
    if (MapSystems_) {
        auto& v = MapSystems_->view();
        v.CentreHistory = {homeSystem_};
        v.nCentreHistoryIndex = 1;
        MapSystems_->CentreOnSystemID(homeSystem_, "", false);
        v.nMapSystemID = homeSystem_;
        MapSystems_->LoadLabels();
    }
    DisplaySidebarInfo();
    vt::windowFlags().bGalacticMapOpen = true;
}

void frmAltMap::buildModel() {
    const int32_t race = logon().nDefaultRaceID;
    MapHooks hooks;
    hooks.redraw = [this] { redraw(); };
    hooks.redrawSystem = [this](System&, bool) { redraw(); };
    hooks.sidebar = [this] { DisplaySidebarInfo(); };
    hooks.detailFields = [this](bool show) { ui->OptionFrame0->setEnabled(show); };
    hooks.openSystemWindow = [](int32_t systemID) {
        if (services().launchSystemWindow) {
            OpenArgs a;
            a.systemID = systemID;
            services().launchSystemWindow(a);
        }
    };
    hooks.popup = [this](const MapPopup& m) {
        buildPopup(m);
        mnuPopup_->popup(QCursor::pos());
    };
    hooks.measureLabel = [](double& w, double& h, const MapLabel& l) { measureMapLabel(w, h, l); };
    std::optional<MapView> keep;
    if (MapSystems_) keep = MapSystems_->view();
    ui->picMap->detach();
    MapSystems_.reset();
    MapSystems_ = std::make_unique<SystemList>(race, ui->chkLoadO2->isChecked(), hooks);
    auto& v = MapSystems_->view();
    if (keep) {
        const double maxProd = v.nMaxProduction;
        v = *keep;
        v.nMaxProduction = maxProd;
    }
    v.nMapWidth = ui->picMap->width() * kTwipsPerPixel + 500;
    v.nMapHeight = ui->picMap->height() * kTwipsPerPixel + 500;
    MapSystems_->SetSystemPositions();
    mouse_ = std::make_unique<MapMouse>(*MapSystems_);
    pictures_ = standardMapPictures();
    runAction("Form_Load", [&] {
        Races races;
        Sectors sectors;
        addRacesAndSectors(pictures_, races, sectors, race);
    });
    ui->picMap->attach(MapSystems_.get(), mouse_.get(), &pictures_, [this] { return currentOptions(); });
}

void frmAltMap::PopulateRaceList() {
    for (auto* c : {ui->cboControlRace, ui->cboOldControl, ui->cboAlienFleet}) c->clear();
    ui->cboControlRace->addItem("No controlling race", 0);
    ui->cboOldControl->addItem("No controlling race", 0);
    ui->cboAlienFleet->addItem("No alien fleet present", 0);
    for (const auto& [id, title] : gameRacesByTitle())
        for (auto* c : {ui->cboControlRace, ui->cboOldControl, ui->cboAlienFleet}) c->addItem(qs(title), id);
}

void frmAltMap::SetupDisplayOption(bool bSave) {
    const int32_t race = logon().nDefaultRaceID;
    if (bSave) {
        MapDisplayValues v;
        for (const auto& c : mapOptionColumns())
            if (auto* b = box(c.column)) v.boxes[c.column] = b->isChecked() ? 1 : 0;
        v.FleetImp = fleetImportanceOf(ui->txtImp->text().toStdString());
        runAction("SetupDisplayOption", [&] { writeRaceMapDisplay(race, v); });
        return;
    }
    std::optional<MapDisplayValues> v;
    runAction("SetupDisplayOption", [&] { v = readRaceMapDisplay(race); });
    if (!v) return;
    bLoadingOptions_ = true;
    for (const auto& c : mapOptionColumns())
        if (auto* b = box(c.column)) b->setChecked(v->boxes[c.column] != 0);
    ui->txtImp->setText(QString::number(v->FleetImp));
    bLoadingOptions_ = false;
}

MapOptions frmAltMap::currentOptions() const {
    MapOptions o;
    for (const auto& c : mapOptionColumns())
        if (c.field)
            if (auto* b = box(c.column)) o.*(c.field) = b->isChecked() ? 1 : 0;
    o.nShowSensorNets = ui->chkSensorNet->isChecked() ? 1 : 0;
    o.nShowControlColour = ui->chkControlColour->isChecked() ? 1 : 0;
    o.chkReverseST = ui->chkReverseST->isChecked() ? 1 : 0;
    o.nHabDisplayMode = ui->chkHab->isChecked() ? 1 : ui->chkHabNum->isChecked() ? 2 : 0;
    o.txtImp = ui->txtImp->text().toStdString();
    o.nMapBackColour = nMapBackColour_;
    return o;
}

void frmAltMap::redraw() { ui->picMap->update(); }

void frmAltMap::colourPreview() {
    const QColor c(colourValueOf(ui->txtRed->text().toStdString()), colourValueOf(ui->txtGreen->text().toStdString()),
                   colourValueOf(ui->txtBlue->text().toStdString()));
    QPalette p = ui->txtColour->palette();
    p.setColor(QPalette::Window, c);
    ui->txtColour->setPalette(p);
}

void frmAltMap::showView(int index) {
    if (index < 0) return;
    ui->OptionFrame->setCurrentIndex(index);
    if (MapSystems_ && MapSystems_->view().nMapSystemID > 0) DisplaySidebarInfo();
}

void frmAltMap::DisplaySidebarInfo() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    ui->Frame1->setTitle(qs("System Details - " + s->SystemName));
    runAction("DisplaySidebarInfo", [&] {
        switch (ui->cboViews->currentIndex()) {
            case 0: DisplaySystemDetails(*s); break;
            case 2: DisplayWarpPointData(); break;
            case 3: DisplaySurveyData(*s); break;
            case 7: ui->txtNotes->setPlainText(qs(systemNoteText(logon().nDefaultRaceID, s->SystemID))); break;
            case 13:
                ui->txtSupply2->setText(qs(oneDecimal(s->SupplyStatus)));
                ui->txtFleetMaint2->setText(qs(oneDecimal(s->FleetMaint)));
                break;
            default: break;
        }
    });
}

void frmAltMap::DisplaySystemDetails(System& s) {
    bMapBusy_ = true;
    ui->txtTotalProd->setText(qs(oneDecimal(s.Production)));
    ui->txtSupply->setText(qs(oneDecimal(s.SupplyStatus)));
    ui->txtFleetMaint->setText(qs(oneDecimal(s.FleetMaint)));
    ui->txtSupply2->setText(ui->txtSupply->text());
    ui->txtFleetMaint2->setText(ui->txtFleetMaint->text());
    ui->txtT->setText(QString::number(s.TPlanets));
    ui->txtST->setText(QString::number(s.STPlanets));
    ui->txtAst->setText(QString::number(s.AsteroidBelts));
    ui->chkSuspectClosedWP->setChecked(s.ClosedWP == 1);
    ui->chkPBH->setChecked(s.BH == 1);
    if (s.ICNStatus >= 0 && s.ICNStatus < ui->cboICN->count()) ui->cboICN->setCurrentIndex(s.ICNStatus);
    selectData(ui->cboSector, s.SectorID);
    selectData(ui->cboControlRace, s.ControlRaceID);
    selectData(ui->cboOldControl, s.OldControlID);
    selectData(ui->cboAlienFleet, s.ForeignFleetRaceID);
    selectData(ui->cboSensorNet, s.SensorNet);
    ui->cboFleets->clear();
    ui->cboFleets->addItem("No Fleet", 0);
    for (const auto& [id, name] : raceFleetsIn(logon().nDefaultRaceID, s.SystemID)) ui->cboFleets->addItem(qs(name), id);
    ui->cboFleets->setCurrentIndex(ui->cboFleets->count() > 1 ? 1 : 0);
    bMapBusy_ = false;
}

void frmAltMap::knowledgeEdit(const std::string& column, int32_t value, bool reportMissing) {
    if (!MapSystems_) return;
    const int32_t sys = MapSystems_->view().nMapSystemID;
    bool found = false;
    runAction("Knowledge_Click", [&] { found = setSystemKnowledge(logon().nDefaultRaceID, sys, column, value); });
    if (!found) {
        if (reportMissing) dialogs().message("ERROR: Cannot find race system survey record");
    } else if (System* s = MapSystems_->find(sys)) {
        if (column == "ControlRaceID") s->ControlRaceID = value;
        else if (column == "OldControlID") s->OldControlID = value;
        else if (column == "ForeignFleetRaceID") s->ForeignFleetRaceID = value;
        else if (column == "SectorID") s->SectorID = value;
        else if (column == "BH") s->BH = value;
        else if (column == "ClosedWP") s->ClosedWP = value;
    }
    redraw();
}

std::array<QLineEdit*, 8> frmAltMap::surveyBoxes() const {
    return {ui->txtRWP, ui->txtDWP, ui->txtPSHW, ui->txtPSNHW, ui->txtPSAB, ui->txtCSHW, ui->txtCSNHW, ui->txtCSAB};
}

void frmAltMap::DisplaySurveyData(System& s) {
    const int32_t v[] = {s.RoughPoints, s.DetailedPoints, s.HWPoints,   s.NHWPoints,
                         s.AstPoints,   s.CHWPoints,      s.CNHWPoints, s.CAstPoints};
    const auto boxes = surveyBoxes();
    for (int i = 0; i < 8; ++i) boxes[i]->setText(QString::number(v[i]));
}

void frmAltMap::cmdSurveySave_Click() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    std::vector<std::string> texts;
    const auto boxes = surveyBoxes();
    for (int i = 0; i < 8; ++i) texts.push_back(boxes[i]->text().trimmed().toStdString());
    std::string error;
    const auto points = parseSurveyPoints(texts, error);
    if (!points) {
        dialogs().message(error);
        return;
    }
    SurveySaveResult r;
    const bool ok = runAction("cmdSurveySave_Click", [&] {
        r = saveSurveyPoints(logon().nDefaultRaceID, s->SystemID, *points, game().nGameTurn, s->RoughPoints,
                             s->DetailedPoints);
    });
    if (!ok) return;
    if (!r.saved) {
        dialogs().message("ERROR: No RaceSysSurvey record");
        return;
    }
    const auto& v = points->values;
    s->RoughPoints = v[0], s->DetailedPoints = v[1], s->HWPoints = v[2], s->NHWPoints = v[3];
    s->AstPoints = v[4], s->CHWPoints = v[5], s->CNHWPoints = v[6], s->CAstPoints = v[7];
    DisplaySurveyData(*s);
    if (!r.unrecorded.empty()) {
        std::string ids;
        for (int32_t w : r.unrecorded) ids += (ids.empty() ? "" : ", ") + std::to_string(w);
        dialogs().message("These warp points have no survey record of the race and were not charted: " + ids);
    }
}

void frmAltMap::DisplayWarpPointData() {
    auto* g = ui->grdWarpPoints;
    const auto rows = warpPointGridRows(*MapSystems_, MapSystems_->view().nMapSystemID);
    g->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& w = rows[r];
        const std::string cells[] = {w.No, w.Type, w.Cap, w.Dist, w.Rad, w.Destination};
        for (int c = 0; c < 6; ++c) {
            auto* it = new QTableWidgetItem(qs(cells[c]));
            it->setData(Qt::UserRole, w.dataIndex);
            it->setTextAlignment(c == 5 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            g->setItem(r, c, it);
        }
    }
}

void frmAltMap::grdWarpPoints_DblClick(int row) {
    auto* cell = ui->grdWarpPoints->item(row, 5);
    if (!cell || cell->text().isEmpty() || !MapSystems_) return;
    if (cell->text() == "Unexplored") {
        dialogs().message("Warp Point has not yet been explored");
        return;
    }
    const int index = cell->data(Qt::UserRole).toInt();
    const auto& wps = MapSystems_->warpPoints();
    if (index < 0 || index >= static_cast<int>(wps.size())) return;
    const int32_t exit = wps[static_cast<size_t>(index)].ExitSystemID;
    // A system the race has no record of is not on the map: it never becomes current.
    if (exit == 0 || !MapSystems_->find(exit)) {
        dialogs().message("The system beyond this warp point is not on the map");
        return;
    }
    MapSystems_->CentreOnSystemID(exit, "", true);
}

void frmAltMap::buildPopup(const MapPopup& m) {
    if (!mnuPopup_) {
        mnuPopup_ = new QMenu(this);
        mnuPopup_->setObjectName("mnuPopup");
    }
    QMenu* menu = mnuPopup_;
    menu->clear();
    const char* const si[] = {"System Information", "Map Display Options", "System Warp Point Data",
                              "System Survey Points", "System Order of Battle"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = menu->addAction(si[i], this, [this, i] { ui->cboViews->setCurrentIndex(i); });
        a->setObjectName(QString("mnuSI%1").arg(i));
        a->setEnabled(kViewBuilt[i]);
    }
    menu->addAction("System Notes", this, [this] { ui->cboViews->setCurrentIndex(7); })->setObjectName("mnuNotes");
    auto windowList = [&](const char* title, const char* name, const char* form,
                          const std::vector<std::pair<int32_t, std::string>>& records, bool fleet) {
        QMenu* sub = menu->addMenu(title);
        sub->setObjectName(name);
        const bool ready = services().windows.count(form) > 0;
        for (const auto& [id, text] : records) {
            QAction* a = sub->addAction(qs(text), this, [form, id, fleet] {
                OpenArgs args;
                if (fleet) args.fleetID = id;
                openWindow(form, args);
            });
            a->setEnabled(ready && fleet);
        }
        sub->setEnabled(!records.empty());
    };
    windowList("Open Fleet Window", "mnuFleets", "frmFleets", m.Fleets, true);
    windowList("Fleet Moves", "mnuMoves", "frmFleetMove", m.MovableFleets, true);
    windowList("Shipyards", "mnuShipyards", "frmShipyard", m.Shipyards, false);
    // Transfers, the freight network and sectors come with their own windows; greyed till then.
    menu->addAction("Transfer Populations")->setEnabled(false);
    menu->addAction("Transfer System Info")->setEnabled(false);
    QMenu* cfn = menu->addMenu("CFN");
    cfn->setObjectName("mnuCFN");
    for (const std::string& t : {m.StartCaption, m.DestCaption, std::string("Set as Start and Open CFN Window"),
                                 std::string("Set as Destination and Open CFN window"), std::string("Open CFN window")})
        cfn->addAction(qs(t));
    cfn->setEnabled(false);
    QAction* select = menu->addAction(qs(m.SelectCaption), this, [this] { mnuSelect_Click(); });
    select->setObjectName("mnuSelect");
    menu->addAction("Place Depot", this, [this] { mnuPlace_Click(); })->setObjectName("mnuPlace");
    menu->addAction("Create New Sector")->setEnabled(false);
}

void frmAltMap::mnuSelect_Click() {
    auto& h = MapSystems_->handOver();
    if (h.nDepotMoveSystemID > 0) {
        h.nDepotMoveSystemID = 0;
        return;
    }
    const int32_t sys = MapSystems_->view().nMapSystemID;
    int32_t n = 0;
    runAction("GetNumDepots", [&] { n = numDepots(logon().nDefaultRaceID, sys); });
    h.nDepotMoveSystemID = n > 0 ? sys : 0;
}

void frmAltMap::mnuPlace_Click() {
    auto& h = MapSystems_->handOver();
    if (h.nDepotMoveSystemID <= 0) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    if (s->SupplyStatus < kDepotPlacementSupply) {
        dialogs().message("Supply Depots can only be placed in a system with a supply status of at least 1000");
        return;
    }
    runAction("MoveDepot", [&] { moveDepot(logon().nDefaultRaceID, h.nDepotMoveSystemID, s->SystemID, game().nGameTurn); });
    h.nDepotMoveSystemID = 0;
}

void frmAltMap::RefreshMap() {
    if (!MapSystems_) return;
    const int32_t current = MapSystems_->view().nMapSystemID;
    buildModel();
    MapSystems_->view().nMapSystemID = current;
    MapSystems_->LoadLabels();
    redraw();
    DisplaySidebarInfo();
}

void frmAltMap::CentreMap(int32_t systemID) {
    if (!MapSystems_) return;
    MapSystems_->CentreOnSystemID(systemID, "", true);
}

std::string frmAltMap::SaveScreenshot() {
    const bool quick = ui->fmQuickButtons->isVisible();
    const bool panel = ui->Frame1->isVisible();
    ui->fmQuickButtons->hide();
    ui->Frame1->hide();
    std::string file;
    try {
        const auto path = nextScreenshotPath(std::filesystem::current_path() / "screenshots");
        const QPixmap shot = grab();
        if (!shot.save(QString::fromStdString(path.string()), "PNG"))
            dialogs().message("The screenshot could not be written to " + path.string());
        else file = path.string();
    } catch (const std::exception& e) {
        dialogs().message(std::string("The screenshot could not be written: ") + e.what());
    }
    ui->fmQuickButtons->setVisible(quick);
    ui->Frame1->setVisible(panel);
    return file;
}

void frmAltMap::keyPressEvent(QKeyEvent* e) {
    if (!MapSystems_) return QWidget::keyPressEvent(e);
    const bool pad = e->modifiers() & Qt::KeypadModifier;
    auto& list = *MapSystems_;
    auto& v = list.view();
    auto centreAt = [&](int idx) {
        v.nCentreHistoryIndex = idx;
        list.CentreOnSystemID(v.CentreHistory[static_cast<size_t>(idx - 1)], "", false);
    };
    switch (e->key()) {
        case Qt::Key_8: if (pad) return list.MoveMap(0); break;
        case Qt::Key_2: if (pad) return list.MoveMap(1); break;
        case Qt::Key_4: if (pad) return list.MoveMap(2); break;
        case Qt::Key_6: if (pad) return list.MoveMap(3); break;
        case Qt::Key_7: if (pad) return list.MoveMap(4); break;
        case Qt::Key_9: if (pad) return list.MoveMap(5); break;
        case Qt::Key_1: if (pad) return list.MoveMap(6); break;
        case Qt::Key_3: if (pad) return list.MoveMap(7); break;
        case Qt::Key_Minus: if (pad) return list.Zoom(false); break;
        case Qt::Key_Plus: if (pad) return list.Zoom(true); break;
        case Qt::Key_PageUp:
            if (v.nCentreHistoryIndex < static_cast<int32_t>(v.CentreHistory.size())) centreAt(v.nCentreHistoryIndex + 1);
            return;
        case Qt::Key_PageDown:
            if (v.nCentreHistoryIndex > 1) centreAt(v.nCentreHistoryIndex - 1);
            return;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

void frmAltMap::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Shift && mouse_) {
        mouse_->shiftReleased();
        redraw();
    }
    QWidget::keyReleaseEvent(e);
}

void frmAltMap::RefreshView() {
    if (!MapSystems_) return;
    auto& v = MapSystems_->view();
    v.nMapWidth = ui->picMap->width() * kTwipsPerPixel + 500;
    v.nMapHeight = ui->picMap->height() * kTwipsPerPixel + 500;
    MapSystems_->CentreOnSystemID(v.nMapSystemID, "", false);
}

void frmAltMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!MapSystems_) return;
    auto& v = MapSystems_->view();
    v.nMapWidth = ui->picMap->width() * kTwipsPerPixel + 500;
    v.nMapHeight = ui->picMap->height() * kTwipsPerPixel + 500;
    // The first size the window manager gives: the home system goes to the middle of it.
    if (!centredOnShow_ && isVisible()) {
        centredOnShow_ = true;
        MapSystems_->CentreOnSystemID(v.nMapSystemID, "", false);
    }
}

void frmAltMap::closeEvent(QCloseEvent* e) {
    SetupDisplayOption(true);
    vt::windowFlags().bGalacticMapOpen = false;
    formUnload(this);
    e->accept();
}

}  // namespace vt::ui
