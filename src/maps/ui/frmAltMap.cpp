#include "maps/ui/frmAltMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/fillers.h"
#include "core/numbers.h"
#include "core/menuguards.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/empire.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "supply/depots.h"
#include "supply/network.h"
#include "maps/ui/frmSelectCapital.h"
#include "maps/ui/wpdiagram.h"
#include "races/ui/frmSelectRace.h"
#include "universe/habitability.h"
#include "races/collections.h"
#include "ui_frmAltMap.h"
#include "universe/placement.h"

namespace vt::ui {

namespace {

const char* const kViews[] = {"Main Information Display", "Map Display Options", "Warp Point Data", "Survey Points",
                              "System Fleets OOB",        "Cycle Systems",       "System Positions", "System Notes",
                              "Useful Information",       "Map Parameters",      "Planets in System",
                              "Empire Setup (SM Only)",   "Map Notes",           "Supply Network"};
const char* const kICN[] = {"No ICN", "Partial - See Notes", "All WP to all WP", "Via Star", "WP-WP and via Star",
                            "DSB-com at all WPs (KZR)"};

void selectData(QComboBox* c, int32_t value) {
    const int i = c->findData(value);
    if (i >= 0) c->setCurrentIndex(i);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr long kFileNotFound = 53;

}  // namespace

frmAltMap* frmAltMap::loaded() { return qobject_cast<frmAltMap*>(findForm(win::frmAltMap)); }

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
    if (args.systemID) w->CentreMap(args.systemID.value());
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
    // Whatever another window stores about what the map shows is shown at once.
    onRecordsChanged(this, mapRecordTables(), [this](const Changes& c) {
        if (MapSystems_ && c.serial() > builtAfter_) RefreshMap();
    });

    for (int i = 0; i < 14; ++i) {
        ui->cboViews->addItem(kViews[i]);
        if (auto* b = findChild<QPushButton*>(QString("cmdQuick%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { ui->cboViews->setCurrentIndex(i); });
    }
    connect(ui->cboViews, &QComboBox::currentIndexChanged, this, [this](int i) { showView(i); });
    connect(ui->cmdMin, &QPushButton::clicked, this, [this] {
        // A minimised panel keeps its top row alone: no views, no scroll or zoom buttons.
        const bool restore = ui->OptionFrame->isHidden();
        for (QWidget* part : std::initializer_list<QWidget*>{ui->OptionFrame, ui->cboViews, ui->Label3,
                                                             ui->cmdMinMax, ui->fraScroll, ui->fraZoom})
            part->setVisible(restore);
        ui->hlMain->setAlignment(ui->Frame1, restore ? Qt::Alignment() : Qt::AlignTop);
        ui->cmdMin->setText(restore ? "Minimise Sidebar" : "Maximise Sidebar");
    });
    connect(ui->cmdMinMax, &QPushButton::clicked, this,
            [this] { ui->fmQuickButtons->setVisible(ui->fmQuickButtons->isHidden()); });
    connect(ui->cmdRefresh, &QPushButton::clicked, this, [this] { RefreshMap(); });
    connect(ui->cmdRefresh2, &QPushButton::clicked, this, [this] { RefreshMap(); });
    connect(ui->cmdScreen, &QPushButton::clicked, this, [this] { SaveScreenshot(); });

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
                  [&] { saveSystemNote(logon().nDefaultRaceID.value(), MapSystems_->view().nMapSystemID, text); });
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
        runAction("chkReverseST_Click", [&] { saveReverseST(logon().nDefaultRaceID.value(), on ? 1 : 0); });
        if (!bLoadingOptions_) redraw();
    });
    const std::pair<QRadioButton*, int32_t> habs[] = {{ui->chkHab, 1}, {ui->chkHabNum, 2}, {ui->chkNoHab, 3}};
    for (auto [b, v] : habs)
        connect(b, &QRadioButton::toggled, this, [this, v](bool on) {
            if (!on || !vt::windowFlags().bGalacticMapOpen) return;
            runAction("SaveViewOption", [&] { saveViewOption(logon().nDefaultRaceID.value(), v); });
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
        const auto colour = readMapColour(ui->txtRed->text().toStdString(), ui->txtGreen->text().toStdString(),
                                          ui->txtBlue->text().toStdString());
        if (!colour) return;
        const auto [r, g, b] = *colour;
        bool saved = false;
        runAction("cmdSaveColour_Click", [&] { saved = saveMapColour(logon().nDefaultRaceID.value(), r, g, b); });
        if (saved) nMapBackColour_ = static_cast<uint32_t>(r + 256 * g + 65536 * b);
        redraw();
    });
    // The detail fields hide for a system not entered; their places stay so the panel does not jump.
    for (QWidget* f : detailFields()) {
        QSizePolicy sp = f->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        f->setSizePolicy(sp);
    }
    SetUpGrids();
    connect(ui->grdWarpPoints, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) grdWarpPoints_DblClick(static_cast<long>(i.data(kIdRole).toLongLong()));
    });
    wireTools();
}

frmAltMap::~frmAltMap() = default;

QCheckBox* frmAltMap::box(const char* name) const { return findChild<QCheckBox*>(name); }

std::vector<QWidget*> frmAltMap::detailFields() const {
    return {ui->txtT,       ui->txtST,    ui->txtAst,        ui->txtTotalProd,
            ui->grdPlanets, ui->txtStars, ui->grdWarpPoints, ui->pbSysLocation};
}

void frmAltMap::showOptionGroup() {
    ui->fraSurvey->setVisible(ui->optSurvey->isChecked());
    ui->fraFleet->setVisible(ui->optFleet->isChecked());
    ui->fraOther->setVisible(ui->optOther->isChecked());
}

void frmAltMap::SetUpGrids() {
    using W = WarpPointGridRow;
    const int widths[] = {300, 500, 500, 400, 400, 1300};
    std::vector<Column<W>> cols{{"No", 0, [](const W& w) { return qs(w.No); }},
                                {"Type", 0, [](const W& w) { return qs(w.Type); }},
                                {"Cap", 0, [](const W& w) { return qs(w.Cap); }},
                                {"Dist", 0, [](const W& w) { return qs(w.Dist); }},
                                {"Rad", 0, [](const W& w) { return qs(w.Rad); }},
                                {"Destination", 0, [](const W& w) { return qs(w.Destination); }}};
    for (int i = 0; i < 6; ++i) {
        cols[static_cast<size_t>(i)].width = static_cast<int>(widths[i] / kTwipsPerPixel) + 6;
        cols[static_cast<size_t>(i)].align = i == 5 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
    }
    warpPoints_ = new TableModel<W>(std::move(cols), [](const W& w) { return long{w.dataIndex}; }, this);
    showModel(ui->grdWarpPoints, warpPoints_);
    ui->grdWarpPoints->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmAltMap::formLoadSteps() {
    const int32_t race = logon().nDefaultRaceID.value();
    std::optional<std::string> funds;
    if (QWidget* eco = findForm(win::frmEconomics))
        if (auto* rb = eco->findChild<QLineEdit*>("txtRB")) funds = rb->text().toStdString();
    setWindowTitle(qs(mapCaption(race, game().nGameTurn, funds)));
    fitTitle(this);

    runAction("Form_Load", [&] {
        for (const auto& [id, text] : raceSectorEntries(race)) ui->cboSector->addItem(qs(text), id);
        PopulateRaceList();
        for (const char* t : kICN) ui->cboICN->addItem(t);
        bMapBusy_ = true;
        ComboFiller(ui->cboSensorNet, "SensorNetType", "Description", "NetOrder", {}, 0, true);
        ComboFiller(ui->cboGiveNet, "SensorNetType", "Description", "NetOrder", {}, 0, true);
        bMapBusy_ = false;
        ui->cboGiveSI->clear();
        for (const auto& [id, name] : givableItems(race)) ui->cboGiveSI->addItem(qs(name), id);
        if (ui->cboGiveSI->count() > 0) ui->cboGiveSI->setCurrentIndex(0);
        SetRaceHIValues(race);
        if (auto row = readMapRace(race)) {
            homeSystem_ = row->SystemID;
            ui->txtLineUp->setText(qs(row->RaceGridSize));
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
        // New labels take the font of the last label loaded.
        if (MapSystems_->labels().size() > 1) {
            const MapLabel& last = MapSystems_->labels().back();
            MapLabel& t = mapRunState().labelTemplate;
            t.FontName = last.FontName, t.FontSize = last.FontSize;
            t.FontBold = last.FontBold, t.FontItalic = last.FontItalic;
            t.FontUnderline = last.FontUnderline;
        }
        MapSystems_->SetSystemPositions();
    }
    DisplaySidebarInfo();
    vt::windowFlags().bGalacticMapOpen = true;
}

void frmAltMap::buildModel(const char* procedure) {
    const int32_t race = logon().nDefaultRaceID.value();
    builtAfter_ = announcementSerial();
    MapHooks hooks;
    hooks.redraw = [this] { redraw(); };
    hooks.redrawSystem = [this](System&, bool) { redraw(); };
    hooks.sidebar = [this] { DisplaySidebarInfo(); };
    // A system the race has not entered shows the side panel without its details.
    hooks.detailFields = [this](bool show) {
        detailShown_ = show;
        for (QWidget* f : detailFields())
            f->setVisible(show);
    };
    hooks.openSystemWindow = [](int32_t systemID) {
        if (services().launchSystemWindow) {
            OpenArgs a;
            a.systemID = SystemId(systemID);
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
    for (auto& c : LastCycleSystemID_) c = 0;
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
    runAction(procedure, [&] {
        Races races;
        Sectors sectors;
        addRacesAndSectors(pictures_, races, sectors, race);
    });
    // The own-fleet marker shows the race's hull picture.
    runAction(procedure, [&] {
        const auto row = readMapRace(race);
        if (!row) return;
        if (const auto missing = loadOwnFleetPicture(pictures_, row->HullPic))
            throw VtError(kFileNotFound, kProgramSource, "File not found: " + *missing);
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
    const int32_t race = logon().nDefaultRaceID.value();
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
    o.nSupplyScale = nSupplyScale_;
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
            case 4: DisplayFleetData(); break;
            case 10: DisplayPlanets(); break;
            case 7: ui->txtNotes->setPlainText(qs(systemNoteText(logon().nDefaultRaceID.value(), s->SystemID))); break;
            case 13: DisplaySupplyDetails(*s); break;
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
    for (const auto& [id, name] : raceFleetsIn(logon().nDefaultRaceID.value(), s.SystemID)) ui->cboFleets->addItem(qs(name), id);
    ui->cboFleets->setCurrentIndex(ui->cboFleets->count() > 1 ? 1 : 0);
    depotFields(s.SystemID);
    bMapBusy_ = false;
}

void frmAltMap::knowledgeEdit(const std::string& column, int32_t value, bool reportMissing) {
    if (!MapSystems_) return;
    const int32_t sys = MapSystems_->view().nMapSystemID;
    bool found = false;
    runAction("Knowledge_Click", [&] { found = setSystemKnowledge(logon().nDefaultRaceID.value(), sys, column, value); });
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
        r = saveSurveyPoints(logon().nDefaultRaceID.value(), s->SystemID, *points, game().nGameTurn, s->RoughPoints,
                             s->DetailedPoints);
    });
    if (!ok || r.refused) return;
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
    auto rows = warpPointGridRows(*MapSystems_, MapSystems_->view().nMapSystemID);
    std::vector<std::optional<WarpDot>> dots;
    for (const auto& r : rows) {
        const auto& wp = MapSystems_->warpPoints()[static_cast<std::size_t>(r.dataIndex)];
        dots.push_back(warpPointDot(wp.Distance, wp.Radian, wp.WarpPointType));
    }
    ui->pbSysLocation->setDots(std::move(dots));
    warpPoints_->setRows(std::move(rows));
}

void frmAltMap::grdWarpPoints_DblClick(long dataIndex) {
    const WarpPointGridRow* row = warpPoints_->find(dataIndex);
    if (!row || row->Destination.empty() || !MapSystems_) return;
    if (row->Destination == "Unexplored") {
        dialogs().message("Warp Point has not yet been explored");
        return;
    }
    const auto index = static_cast<int>(dataIndex);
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
    auto entry = [&](QMenu* in, const QString& text, const char* name, std::function<void()> f) {
        QAction* a = in->addAction(text, this, std::move(f));
        a->setObjectName(name);
        return a;
    };
    const char* const si[] = {"System Information", "Map Display Options", "System Warp Point Data",
                              "System Survey Points", "System Order of Battle"};
    for (int i = 0; i < 5; ++i)
        entry(menu, si[i], QString("mnuSI%1").arg(i).toUtf8().constData(), [this, i] { ui->cboViews->setCurrentIndex(i); });
    entry(menu, "System Notes", "mnuNotes", [this] { ui->cboViews->setCurrentIndex(7); });
    entry(menu, "Buy DSB-com for all WPs", "mnuDSBcom", [this] { mnuDSBcom_Click(); });
    // Each entry reopens its window on the record: a fleet, or a shipyard complex.
    auto windowList = [&](const char* title, const char* name, const char* form,
                          const std::vector<std::pair<int32_t, std::string>>& records, bool byFleet) {
        QMenu* sub = menu->addMenu(title);
        sub->setObjectName(name);
        const bool ready = services().windows.count(form) > 0;
        for (const auto& [id, text] : records) {
            QAction* a = sub->addAction(qs(text), this, [this, form, id, byFleet] {
                OpenArgs args;
                if (byFleet) args.fleetID = FleetId(id);
                else args.shipyardID = ShipyardId(id);
                openRecordWindow(form, args, true);
            });
            a->setEnabled(ready);
        }
        sub->setEnabled(!records.empty() && ready);
    };
    windowList("Open Fleet Window", "mnuFleets", win::frmFleets, m.Fleets, true);
    windowList("Fleet Moves", "mnuMoves", win::frmFleetMove, m.MovableFleets, true);
    windowList("Shipyards", "mnuShipyards", win::frmShipyard, m.Shipyards, false);
    entry(menu, "Transfer Populations", "mnuTransferPop", [this] { mnuTransfer_Click(true); });
    entry(menu, "Transfer System Info", "mnuTransferInfo", [this] { mnuTransfer_Click(false); });
    // The freight task's start and destination stay marked for the freight network window,
    // which preselects them whenever it fills its system lists.
    QMenu* cfn = menu->addMenu("CFN");
    cfn->setObjectName("mnuCFN");
    auto mark = [this](bool start, bool open) {
        const long sys = MapSystems_->view().nMapSystemID;
        (start ? windowValues().nCFNStartSystemID : windowValues().nCFNDestSystemID) = SystemId(sys);
        if (open) openWindow(win::frmSelectSystem);
    };
    auto openCFN = [] { openWindow(win::frmSelectSystem); };
    entry(cfn, qs(m.StartCaption), "mnuStart", [mark] { mark(true, false); });
    entry(cfn, qs(m.DestCaption), "mnuDest", [mark] { mark(false, false); });
    entry(cfn, "Set as Start and Open CFN Window", "mnuStartOpen", [mark] { mark(true, true); });
    entry(cfn, "Set as Destination and Open CFN window", "mnuDestOpen", [mark] { mark(false, true); });
    entry(cfn, "Open CFN window", "mnuOpenCFN", openCFN);
    cfn->setEnabled(services().windows.count(win::frmSelectSystem) > 0);
    entry(menu, qs(m.SelectCaption), "mnuSelect", [this] { mnuSelect_Click(); });
    entry(menu, "Place Depot", "mnuPlace", [this] { mnuPlace_Click(); });
    entry(menu, "Create New Sector", "mnuNewSector", [this] { mnuNewSector_Click(); });
    entry(menu, "Line Up Systems", "mnuLineUp", [this] { MapSystems_->LineUpSystems(ui->txtLineUp->text().toStdString()); });
    entry(menu, "Spread Overlapping Systems", "mnuSpread", [this] { mnuSpread_Click(); });
    entry(menu, "Save System Positions", "mnuSave", [this] { MapSystems_->SavePositions(); });
}

// Once for a map made before systems were placed apart: each system on a taken place moves to
// the first free one around it, and the map is shown again.
void frmAltMap::mnuSpread_Click() {
    if (!MapSystems_) return;
    int moved = 0;
    const int32_t race = MapSystems_->viewingRace();
    if (!runAction("mnuSpread", [&] { moved = spreadSystems(race); })) return;
    RefreshMap();
    dialogs().message(moved == 0 ? std::string("No two systems share a place on this map")
                                 : std::to_string(moved) + " systems moved to free places",
                      "Spread Overlapping Systems");
}

void frmAltMap::mnuSelect_Click() {
    auto& h = MapSystems_->handOver();
    if (h.nDepotMoveSystemID > 0) {
        h.nDepotMoveSystemID = 0;
        return;
    }
    const int32_t sys = MapSystems_->view().nMapSystemID;
    int32_t n = 0;
    runAction("GetNumDepots", [&] { n = supply::GetNumDepots(logon().nDefaultRaceID.value(), sys); });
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
    bool moved = false;
    runAction("MoveDepot", [&] { moved = supply::MoveDepot(logon().nDefaultRaceID.value(), h.nDepotMoveSystemID, s->SystemID); });
    h.nDepotMoveSystemID = 0;
    if (moved && ui->chkRecalc->isChecked()) ui->cmdSupply->click();
}

void frmAltMap::RefreshMap() {
    if (!MapSystems_) return;
    const int32_t current = MapSystems_->view().nMapSystemID;
    const MapHandOver handOver = MapSystems_->handOver();
    std::vector<MapLabel> labels = MapSystems_->labels();
    buildModel("RefreshMap");
    MapSystems_->view().nMapSystemID = current;
    MapSystems_->handOver() = handOver;
    MapSystems_->labels() = std::move(labels);
    MapSystems_->SetSystemPositions();
    // A full refresh also takes in new sectors and races.
    const int32_t race = logon().nDefaultRaceID.value();
    bMapBusy_ = true;
    ui->cboSector->clear();
    runAction("RefreshMap", [&] {
        for (const auto& [id, text] : raceSectorEntries(race)) ui->cboSector->addItem(qs(text), id);
        PopulateRaceList();
    });
    bMapBusy_ = false;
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

// ---------------------------------------------------------------- the later views and tools

namespace vt::ui {

namespace {

int32_t intData(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

// A number box keeps the keypad's digits while it has the focus: the map's keys are this
// window's own key handler, which a focused box never passes digits to. The boxes below only
// need their rules applied when the user leaves them.
void onLeave(QLineEdit* e, std::function<void()> f) { QObject::connect(e, &QLineEdit::editingFinished, e, std::move(f)); }

}  // namespace

void frmAltMap::wireTools() {
    connect(ui->cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    const std::pair<QPushButton*, int> moves[] = {{ui->cmdUp, 0}, {ui->cmdDown, 1}, {ui->cmdLeft, 2}, {ui->cmdRight, 3}};
    for (auto [b, d] : moves)
        connect(b, &QPushButton::clicked, this, [this, d] {
            if (MapSystems_) MapSystems_->MoveMap(d);
        });
    connect(ui->cmdZoomIn, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->Zoom(true);
    });
    connect(ui->cmdZoomOut, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->Zoom(false);
    });

    // System positions.
    connect(ui->cmdLineUp, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->LineUpSystems(ui->txtLineUp->text().toStdString());
    });
    connect(ui->cmdSavePositions, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->SavePositions();
    });
    connect(ui->cmdRestore, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->RestorePositions();
    });
    onLeave(ui->txtLineUp, [this] {
        const std::string t = ui->txtLineUp->text().toStdString();
        runAction("txtLineUp_LostFocus", [&] { saveGridSize(logon().nDefaultRaceID.value(), t); });
    });

    // Order of battle and cycling.
    ui->FleetTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->FleetTreeView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (QTreeWidgetItem* it = ui->FleetTreeView->itemAt(p))
            FleetTreeView_Click(it->data(0, Qt::UserRole).toString().toStdString());
    });
    connect(ui->cmdNextFleet, &QPushButton::clicked, this, [this] { CycleSystems(1); });
    connect(ui->cmdRestart, &QPushButton::clicked, this, [this] { ResetCycle(1); });
    for (int i = 1; i <= 7; ++i)
        if (auto* b = findChild<QPushButton*>(QString("cmdCycle%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { CycleSystems(i); });
    connect(ui->cmdCycleSys, &QPushButton::clicked, this, [this] { CycleSystems(7); });

    // Planets grid: title row, widths.
    auto* g = ui->grdPlanets;
    {
        using P = MapPlanetLine;
        const int widths[] = {1250, 800, 500, 750};
        const char* headers[] = {"Name", "Type", "Min", "Pop"};
        std::vector<Column<P>> cols;
        for (int c = 0; c < 4; ++c) {
            cols.push_back({headers[c], static_cast<int>(widths[c] / kTwipsPerPixel),
                            [c](const P& p) { return qs(p.planet.cells[c]); },
                            [](const P& p) { return p.planet.colour ? colourOf(p.planet.colour) : QColor(); }});
        }
        planets_ = new TableModel<P>(std::move(cols), [](const P& p) { return p.line; }, this);
        showModel(g, planets_);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        planets_->setRows(std::vector<P>(24));
    }
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 4);
    // Both lists of the panel keep its dark ground and yellow text.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(g), static_cast<QAbstractItemView*>(ui->FleetTreeView)}) {
        QPalette gp = view->palette();
        gp.setColor(QPalette::Base, QColor(0, 0, 64));
        gp.setColor(QPalette::Text, Qt::yellow);
        view->setPalette(gp);
    }

    // ICN and sensor net of the current system; Enter on the fleet list opens the fleet.
    connect(ui->cboICN, &QComboBox::activated, this, [this] { cboICN_Click(); });
    connect(ui->cboSensorNet, &QComboBox::activated, this, [this] { cboSensorNet_Click(); });
    ui->cboFleets->installEventFilter(this);

    // Empire set-up.
    connect(ui->cmdGiveSI, &QPushButton::clicked, this, [this] { cmdGiveSI_Click(); });
    connect(ui->cmdGiveNet, &QPushButton::clicked, this, [this] { cmdGiveNet_Click(); });
    connect(ui->cmdGiveICN, &QPushButton::clicked, this, [this] { cmdGiveICN_Click(); });
    connect(ui->cmdPopulate, &QPushButton::clicked, this, [this] { cmdPopulate_Click(); });
    for (int i = 0; i < 6; ++i) {
        auto* pop = findChild<QLineEdit*>(QString("txtPop%1").arg(i));
        auto* iu = findChild<QLineEdit*>(QString("txtIU%1").arg(i));
        onLeave(pop, [pop, i] { pop->setText(qs(clampPopulationText(i, pop->text().toStdString()))); });
        onLeave(iu, [pop, iu] { iu->setText(qs(clampIUText(pop->text().toStdString(), iu->text().toStdString()))); });
    }

    // Supply view. The button stays greyed while a generation runs, so none starts twice.
    connect(ui->cmdSupply, &QPushButton::clicked, this, [this] { cmdSupply_Click(); });
    for (int v : {50, 25, 10, 5, 3, 1})
        if (auto* r = findChild<QRadioButton*>(QString("optSSAmount%1").arg(v)))
            connect(r, &QRadioButton::toggled, this, [this, v](bool on) {
                if (!on) return;
                nSupplyScale_ = v;
                if (!bLoadingOptions_) redraw();
            });

    // Labels.
    connect(ui->cmdAddLabel, &QPushButton::clicked, this, [this] { cmdAddLabel_Click(); });
    connect(ui->txtLabelText, &QLineEdit::textChanged, this, [this] { labelChanged(); });
    connect(ui->cmdDeleteLabel, &QPushButton::clicked, this, [this] {
        if (!MapSystems_ || nActiveLabel_ <= 0) return;
        MapSystems_->labels()[static_cast<std::size_t>(nActiveLabel_)].Caption.clear();
        redraw();
    });
    connect(ui->cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    ui->picMap->onLabelPressed = [this](int slot) { activateLabel(slot); };
    pickReceiver = [](int32_t giver) { return pickRace(RaceId(giver)).value(); };
    chooseFont = [this](const MapLabel& l, QColor colour) -> std::optional<std::pair<MapLabel, QColor>> {
        QFont f(qs(l.FontName));
        f.setPointSizeF(l.FontSize);
        f.setBold(l.FontBold), f.setItalic(l.FontItalic), f.setUnderline(l.FontUnderline);
        f.setStrikeOut(l.FontStrikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, f, this, "Change Font");
        if (!ok) return std::nullopt;
        const QColor c = QColorDialog::getColor(colour, this, "Label Colour");
        MapLabel out = l;
        out.FontName = chosen.family().toStdString();
        out.FontSize = static_cast<float>(chosen.pointSizeF());
        out.FontBold = chosen.bold(), out.FontItalic = chosen.italic(), out.FontUnderline = chosen.underline();
        out.FontStrikeOut = chosen.strikeOut();
        return std::make_pair(out, c.isValid() ? c : colour);
    };
}

bool frmAltMap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui->cboFleets && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (ui->cboFleets->currentIndex() >= 0 && services().windows.count(win::frmFleets)) {
                OpenArgs a;
                a.fleetID = FleetId(intData(ui->cboFleets));
                openRecordWindow(win::frmFleets, a, false);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmAltMap::cmdFind_Click() {
    if (!MapSystems_) return;
    const auto entry = dialogs().inputText("Please enter the name of the system for which you wish to search",
                                           "System Search");
    MapSystems_->CentreOnSystemID(0, entry.value_or(""), true);
}

void frmAltMap::cmdSupply_Click() {
    if (!ui->cmdSupply->isEnabled()) return;
    ui->cmdSupply->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    runAction("cmdSupply_Click", [&] { supply::GenerateSystemSupplyStatus(logon().nDefaultRaceID.value()); });
    QApplication::restoreOverrideCursor();
    ui->cmdSupply->setEnabled(true);
    RefreshMap();
}

void frmAltMap::depotFields(int32_t systemID) {
    const supply::DepotInformation d = supply::GetDepotInformation(logon().nDefaultRaceID.value(), systemID);
    const QString text = QString::number(d.count) + " / " + qs(oneDecimal(d.supply));
    ui->txtNumDepots->setText(text);
    ui->txtNumDepots2->setText(text);
}

void frmAltMap::DisplaySupplyDetails(System& s) {
    const supply::DepotInformation d = supply::GetDepotInformation(logon().nDefaultRaceID.value(), s.SystemID);
    ui->lstDepots->clear();
    for (const auto& line : d.lines) ui->lstDepots->addItem(qs(line));
    ui->txtSupply2->setText(qs(oneDecimal(s.SupplyStatus)));
    ui->txtFleetMaint2->setText(qs(oneDecimal(s.FleetMaint)));
    ui->txtNumDepots2->setText(QString::number(d.count) + " / " + qs(oneDecimal(d.supply)));
}

void frmAltMap::DisplayFleetData() {
    auto* t = ui->FleetTreeView;
    t->clear();
    std::function<void(QTreeWidgetItem*, const OOBNode&)> add = [&](QTreeWidgetItem* parent, const OOBNode& n) {
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
        it->setText(0, qs(n.text));
        it->setData(0, Qt::UserRole, qs(n.tag));
        for (const auto& c : n.children) add(it, c);
        it->setExpanded(n.expanded);
    };
    for (const auto& n : orderOfBattle(logon().nDefaultRaceID.value(), MapSystems_->view().nMapSystemID)) add(nullptr, n);
}

void frmAltMap::DisplayPlanets() {
    const PlanetsView v = planetsView(logon().nDefaultRaceID.value(), MapSystems_->view().nMapSystemID);
    if (!v.surveyed) {
        dialogs().message("No race survey record in DisplayPlanets");
        return;
    }
    if (v.starsKnown) ui->txtStars->setText(qs(v.stars));
    auto* g = ui->grdPlanets;
    g->setUpdatesEnabled(false);
    // The listing keeps at least its 24 lines, blank below the planets.
    std::vector<MapPlanetLine> lines(std::max<size_t>(24, v.rows.size()));
    for (size_t r = 0; r < lines.size(); ++r) {
        lines[r].line = static_cast<long>(r);
        if (r < v.rows.size()) lines[r].planet = v.rows[r];
    }
    planets_->setRows(std::move(lines));
    // Long names widen their column rather than being cut.
    const int widths[] = {1250, 800, 500, 750};
    for (int c = 0; c < 4; ++c) {
        g->resizeColumnToContents(c);
        g->setColumnWidth(c, std::max(g->columnWidth(c) + 4, static_cast<int>(widths[c] / kTwipsPerPixel)));
    }
    g->setUpdatesEnabled(true);
    // The listing stays hidden while the last click chose a system the race has not entered.
    g->setVisible(detailShown_);
}

void frmAltMap::CycleSystems(int32_t cycleType) {
    if (!MapSystems_ || cycleType < 1 || cycleType > 7) return;
    int32_t& last = LastCycleSystemID_[cycleType];
    double belts = 0;
    ReadLeadingNumber(ui->txtMinBelts->text().toStdString(), belts);
    const int32_t found = nextCycleSystem(*MapSystems_, cycleType, last, ui->chkNoAliens->isChecked(),
                                          static_cast<int32_t>(belts));
    if (found != 0) {
        MapSystems_->CentreOnSystemID(found, "", true);
        last = found;
        return;
    }
    dialogs().message(last > 0 ? "Search Complete. Sequence reset. Press Next to restart search" : "No systems located");
    last = 0;
}

void frmAltMap::ResetCycle(int32_t cycleType) {
    LastCycleSystemID_[cycleType] = 0;
    CycleSystems(cycleType);
}

void frmAltMap::openRecordWindow(const char* form, const OpenArgs& args, bool closeFirst) {
    if (!services().windows.count(form)) return;
    if (closeFirst)
        if (QWidget* open = findForm(form)) {
            // Reopening on another record would drop what the user typed there.
            if (open->isWindowModified() &&
                !dialogs().yesNo("The " + open->windowTitle().remove("[*]").toStdString() +
                                 " window has changes that are not saved. Close it and lose them?"))
                return;
            UnloadFormByName(form);
        }
    openWindow(form, args);
}

void frmAltMap::FleetTreeView_Click(const std::string& tag) {
    if (tag.empty()) return;
    double id = 0;
    ReadLeadingNumber(tag.substr(1), id);
    OpenArgs a;
    switch (tag[0]) {
        case 'F': a.fleetID = FleetId(static_cast<int32_t>(id)); return openRecordWindow(win::frmFleets, a, false);
        case 'C': a.classID = ShipClassId(static_cast<int32_t>(id)); return openRecordWindow(win::frmClass, a, false);
        case 'S': a.shipID = ShipId(static_cast<int32_t>(id)); return openRecordWindow(win::frmShip, a, false);
        case 'X':
            a.shipID = ShipId(static_cast<int32_t>(id));
            a.raceID = logon().nDefaultRaceID;
            a.techLevel = windowValues().nRaceTechLevel;
            return openRecordWindow(win::frmSC, a, false);
        case 'E': a.systemID = SystemId(MapSystems_->view().nMapSystemID); return openRecordWindow(win::frmSystemExp, a, true);
        default: return;
    }
}

// ---- ICN and sensor nets

void frmAltMap::cboICN_Click() {
    if (bMapBusy_ || ui->cboSector->currentIndex() < 0 || !MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    const int code = ui->cboICN->currentIndex();
    if (code == 5) return mnuDSBcom_Click();
    const int32_t race = logon().nDefaultRaceID.value();
    IcnCheck c;
    if (!runAction("cboICN", [&] { c = checkICN(race, *s, code); })) return;
    auto putBack = [&] {
        bMapBusy_ = true;
        ui->cboICN->setCurrentIndex(s->ICNStatus);
        bMapBusy_ = false;
    };
    if (c.oneWarpPoint) {
        dialogs().message("This system only has one Warp Point");
        return putBack();
    }
    // A layout the buoys do not cover is not stored: the cost of the missing buoys is stated and
    // the status stays until they are bought.
    if (!c.enough()) {
        dialogs().message(icnShortfallText(c));
        return putBack();
    }
    runAction("cboICN", [&] { storeICNStatus(race, *s, code); });
    redraw();
}

void frmAltMap::mnuDSBcom_Click() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    const DSBComQuote q = quoteDSBCom(*s);
    if (!dialogs().yesNo(dsbComQuestion(*s, q), "Cost of purchasing DSB-com")) {
        DisplaySidebarInfo();
        return;
    }
    const bool done = runAction("SetDSBCom", [&] { buyDSBCom(logon().nDefaultRaceID.value(), *s, q); });
    if (done) {
        dialogs().message(dsbComReport(*s, q), "ICN Status updated");
        if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
    }
    DisplaySidebarInfo();
    redraw();
}

void frmAltMap::cboSensorNet_Click() {
    if (bMapBusy_ || ui->cboSector->currentIndex() < 0 || !MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    const int32_t net = intData(ui->cboSensorNet), race = logon().nDefaultRaceID.value();
    auto putBack = [&] {
        bMapBusy_ = true;
        const int i = ui->cboSensorNet->findData(s->SensorNet);
        if (i >= 0) ui->cboSensorNet->setCurrentIndex(i);
        bMapBusy_ = false;
    };
    if (net == 0) {
        runAction("SetDSBXr", [&] { removeSensorNet(race, *s); });
        return redraw();
    }
    std::optional<NetQuote> q;
    if (!runAction("SetDSBXr", [&] { q = quoteSensorNet(*s, net); })) return putBack();
    if (!q) {
        dialogs().message("SensorNetType not found");
        return putBack();
    }
    if (!dialogs().yesNo(netQuestion(*s, *q))) return putBack();
    const bool done = runAction("SetDSBXr", [&] { buySensorNet(race, *s, *q); });
    if (done && q->cost > 0) dialogs().message(netReport(*s, *q), "Sensor Net Status updated");
    if (done && vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
    if (!done) putBack();
    redraw();
}

// ---- Space Master set-up

bool frmAltMap::spaceMasterCheck(const char* refusal) { return passGuard({GuardKind::SpaceMaster, refusal}); }

std::vector<System*> frmAltMap::highlighted() {
    std::vector<System*> out;
    if (!MapSystems_) return out;
    for (auto& p : *MapSystems_)
        if (p->Selected) out.push_back(p.get());
    return out;
}

namespace {
const char* kNoSMRights = "No valid Space Master password entered. Unable to give items to the selected systems";
}

void frmAltMap::cmdGiveSI_Click() {
    const auto typed = giveItemsCount(ui->txtGiveSI->text().toStdString());
    const double number = typed.value_or(-1);
    if (number == 0) {
        dialogs().message("Please select a number of items");
        ui->txtGiveSI->setFocus();
        return;
    }
    if (!typed) {
        dialogs().message("Please enter a number of items between 1 and 2147483647");
        ui->txtGiveSI->setFocus();
        return;
    }
    if (ui->cboGiveSI->currentIndex() < 0) {
        dialogs().message("The race knows no system item to give");
        return;
    }
    if (!spaceMasterCheck(kNoSMRights)) return;
    const auto systems = highlighted();
    const int32_t item = intData(ui->cboGiveSI);
    if (runAction("SetAllSystemItem",
                  [&] { giveSystemItem(logon().nDefaultRaceID.value(), systems, item, static_cast<int32_t>(number)); }))
        RefreshMap();
}

void frmAltMap::cmdGiveNet_Click() {
    if (!spaceMasterCheck(kNoSMRights)) return;
    const auto systems = highlighted();
    const int32_t net = intData(ui->cboGiveNet);
    bool found = true;
    if (!runAction("SetAllDSBXr", [&] { found = giveSensorNet(logon().nDefaultRaceID.value(), systems, net); })) return;
    if (!found) dialogs().message("SensorNetType not found");
    RefreshMap();
}

void frmAltMap::cmdGiveICN_Click() {
    if (!spaceMasterCheck(kNoSMRights)) return;
    const auto systems = highlighted();
    if (runAction("SetAllDSBCom", [&] { giveICN(logon().nDefaultRaceID.value(), systems); })) RefreshMap();
}

void frmAltMap::cmdPopulate_Click() {
    if (!spaceMasterCheck("No valid Space Master password entered. Unable to access Fast Pops")) return;
    PopPlan plan;
    std::array<std::pair<std::string, std::string>, 6> boxes;
    for (int i = 0; i < 6; ++i) {
        plan[static_cast<std::size_t>(i)].ticked = findChild<QCheckBox*>(QString("chkPop%1").arg(i))->isChecked();
        boxes[static_cast<std::size_t>(i)] = {findChild<QLineEdit*>(QString("txtPop%1").arg(i))->text().toStdString(),
                                              findChild<QLineEdit*>(QString("txtIU%1").arg(i))->text().toStdString()};
    }
    if (!readPopBoxes(plan, boxes)) return;
    const auto systems = highlighted();
    const int32_t race = logon().nDefaultRaceID.value();
    std::vector<std::string> takeovers;
    if (!runAction("UpdateSystems", [&] { takeovers = populateTakeovers(race, systems, plan); })) return;
    if (!takeovers.empty()) {
        std::string text = "Populating will replace the populations of other races:";
        for (const auto& l : takeovers) text += "\n" + l;
        if (!dialogs().yesNo(text + "\nDo you wish to proceed?")) return;
    }
    if (runAction("UpdateSystems", [&] { populateSystems(race, systems, plan); })) RefreshMap();
}

// ---- sectors and transfers

void frmAltMap::mnuNewSector_Click() {
    if (!dialogs().yesNo("Are you sure you want to create a new sector using the currently highlighted systems?"))
        return;
    std::vector<std::pair<int32_t, std::string>> list;
    for (System* s : highlighted()) list.emplace_back(s->SystemID, s->SystemName);
    if (capital_) capital_->close();
    auto* w = new frmSelectCapital(list, [this](int32_t id) { CreateNewSector(id); }, this);
    w->setWindowFlag(Qt::Window);
    capital_ = w;
    w->show();
}

void frmAltMap::CreateNewSector(int32_t capitalID) {
    const int32_t race = logon().nDefaultRaceID.value();
    const auto name = dialogs().inputText("Please enter the name of the new sector", "Sector Name");
    if (!name || QString::fromStdString(*name).trimmed().isEmpty()) return;
    std::string refusal;
    runAction("CreateSector", [&] { refusal = sectorNameRefusal(race, *name); });
    if (!refusal.empty()) {
        dialogs().message(refusal);
        return;
    }
    std::vector<int32_t> ids;
    for (System* s : highlighted()) ids.push_back(s->SystemID);
    if (runAction("CreateSector", [&] { createSector(race, *name, capitalID, ids); })) RefreshMap();
}

void frmAltMap::mnuTransfer_Click(bool populations) {
    const char* question =
        populations ? "Are you sure you want to transfer all primary populations of the viewing race in the currently "
                      "highlighted systems to another race?"
                    : "Are you sure you want to transfer information on the currently highlighted systems to another "
                      "race?";
    if (!dialogs().yesNo(question)) return;
    if (!mayGiveAway()) return;
    const int32_t from = logon().nDefaultRaceID.value();
    const int32_t to = pickReceiver ? pickReceiver(from) : 0;
    if (to == 0 || to == from) return;
    const auto systems = highlighted();
    if (populations) {
        std::vector<int32_t> ids;
        for (System* s : systems) ids.push_back(s->SystemID);
        runAction("TransferPops", [&] { transferPops(from, to, ids); });
        return;
    }
    const bool wp = dialogs().yesNo("Do you want to include warp point survey data?");
    const bool bodies = dialogs().yesNo("Do you want to include system body survey data?");
    std::vector<const System*> cs(systems.begin(), systems.end());
    runAction("TransferSystems", [&] { transferSystems(from, to, cs, wp, bodies, game().nGameTurn); });
}

// ---- labels

void frmAltMap::activateLabel(int slot) {
    nActiveLabel_ = slot;
    ui->txtLabelText->setText(qs(MapSystems_->labels()[static_cast<std::size_t>(slot)].Caption));
}

void frmAltMap::labelChanged() {
    if (!MapSystems_ || nActiveLabel_ <= 0) return;
    auto& labels = MapSystems_->labels();
    if (nActiveLabel_ >= static_cast<int>(labels.size())) return;
    MapLabel& l = labels[static_cast<std::size_t>(nActiveLabel_)];
    l.Caption = ui->txtLabelText->text().toStdString();
    MapLabel& t = mapRunState().labelTemplate;
    t.FontName = l.FontName, t.FontSize = l.FontSize, t.FontBold = l.FontBold;
    t.FontItalic = l.FontItalic, t.FontUnderline = l.FontUnderline, t.FontStrikeOut = l.FontStrikeOut;
    t.Colour = l.Colour;
    MapSystems_->SetSystemPositions();
}

void frmAltMap::cmdAddLabel_Click() {
    if (!MapSystems_) return;
    auto& labels = MapSystems_->labels();
    if (labels.size() > 1000) {
        dialogs().message("The map holds 1000 labels, the most it can hold");
        return;
    }
    const MapLabel& t = mapRunState().labelTemplate;
    MapLabel l;
    l.FontName = t.FontName, l.FontSize = t.FontSize, l.FontBold = t.FontBold, l.FontItalic = t.FontItalic;
    l.FontUnderline = t.FontUnderline, l.FontStrikeOut = t.FontStrikeOut, l.Colour = t.Colour;
    l.Caption = "New Label";
    l.Xpos = 4500 - MapSystems_->view().MapXOffset;
    l.Ypos = 1000 - MapSystems_->view().MapYOffset;
    labels.push_back(l);
    MapSystems_->SetSystemPositions();
    // The new label shows where it was put, whatever the zoom.
    MapLabel& added = labels.back();
    added.Left = 4500, added.Top = 1000;
    nActiveLabel_ = static_cast<int>(labels.size()) - 1;
    ui->txtLabelText->setText("New Label");
    ui->txtLabelText->setFocus();
    redraw();
}

void frmAltMap::cmdFont_Click() {
    if (!MapSystems_ || nActiveLabel_ <= 0 || !chooseFont) return;
    MapLabel& l = MapSystems_->labels()[static_cast<std::size_t>(nActiveLabel_)];
    const auto chosen = chooseFont(l, colourOf(l.Colour));
    if (!chosen) return;
    const auto& [font, colour] = *chosen;
    l.FontName = font.FontName, l.FontSize = font.FontSize, l.FontBold = font.FontBold;
    l.FontItalic = font.FontItalic, l.FontUnderline = font.FontUnderline, l.FontStrikeOut = font.FontStrikeOut;
    l.Colour = static_cast<uint32_t>(colour.red() + 256 * colour.green() + 65536 * colour.blue());
    MapLabel& t = mapRunState().labelTemplate;
    t.FontName = l.FontName, t.FontSize = l.FontSize, t.FontBold = l.FontBold, t.FontItalic = l.FontItalic;
    t.FontUnderline = l.FontUnderline, t.FontStrikeOut = l.FontStrikeOut, t.Colour = l.Colour;
    MapSystems_->SetSystemPositions();
}

}  // namespace vt::ui
