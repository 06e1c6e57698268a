// The galactic map window: opening, the window's make-up, loading the map and its options, the
// keys and the window's own events. The side panel's views are in frmAltMapPanel.cpp, the
// right-click menu in frmAltMapMenu.cpp, the tools and the Space Master set-up in
// frmAltMapTools.cpp; the map surface (drawing and mouse) is MapCanvas.
#include "maps/ui/frmAltMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <cmath>
#include <filesystem>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/fillers.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/menuguards.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/mainmenu.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/empire.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "supply/network.h"
#include "maps/ui/wpdiagram.h"
#include "universe/habitability.h"
#include "races/collections.h"
#include "maps/ui/frmAltMapShared.h"
#include "ui_frmAltMap.h"

namespace vt::ui {

using altmap::qs;

namespace {

const char* const kViews[] = {"Main Information Display", "Map Display Options", "Warp Point Data", "Survey Points",
                              "System Fleets OOB",        "Cycle Systems",       "System Positions", "System Notes",
                              "Useful Information",       "Map Parameters",      "Planets in System",
                              "Empire Setup (SM Only)",   "Map Notes",           "Supply Network"};
const char* const kICN[] = {"No ICN", "Partial - See Notes", "All WP to all WP", "Via Star", "WP-WP and via Star",
                            "DSB-com at all WPs (KZR)"};

constexpr long kFileNotFound = 53;
// Pixels a combo box's text takes beyond its advance: the style's margins about the text.
constexpr int kComboTextRoom = 6;

}  // namespace

frmAltMap* frmAltMap::loaded() { return qobject_cast<frmAltMap*>(findForm(win::frmAltMap)); }

QWidget* frmAltMap::make(const OpenArgs&) {
    const std::string refusal = mapOpenRefusal(currentGameId());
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
        // Asked for again, a minimised map comes back.
        bringForward(w);
    }
    if (args.systemID) w->CentreMap(args.systemID);
}

frmAltMap::frmAltMap(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAltMap>()) {
    // The race it shows is fixed when it opens: the logged-on race then.
    shownRace_ = loggedOnRace();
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
    scrollPanelViews();
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    // Whatever another window stores about what the map shows is shown at once.
    onRecordsChanged(this, mapRecordTables(), [this](const Changes& c) {
        if (MapSystems_ && c.serial() > builtAfter_) RefreshMap();
    });

    // The race's title and the game's turn head the caption; the economics window puts in the
    // remaining funds while it shows this race, and a month's end asks it again.
    onRecordsChanged(this, {"Game", "Race"}, [this](const Changes&) { showBalance(); });
    connect(this, &QWidget::windowTitleChanged, this, [this] {
        fitTitle(this);
        // Once it has closed, nothing keeps its figure here up to date. It may put the figure in
        // while it is still being built, before the registry knows it.
        QWidget* economics = findForm(win::frmEconomics);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!economics && w->objectName() == win::frmEconomics) economics = w;
        if (!economics || economics == fundsFrom_) return;
        fundsFrom_ = economics;
        connect(economics, &QObject::destroyed, this, [this] { setWindowTitle(plainTitle_); });
    });

    wireViews();
    wireSystemFields();
    wireDisplayOptions();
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

// The panel's view box, its quick buttons, minimising and the refresh and screenshot buttons.
void frmAltMap::wireViews() {
    for (int i = 0; i < 14; ++i) {
        ui->cboViews->addItem(kViews[i]);
        if (auto* b = findChild<QPushButton*>(QString("cmdQuick%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { ui->cboViews->setCurrentIndex(i); });
    }
    connect(ui->cboViews, &QComboBox::currentIndexChanged, this, [this](int i) { showView(i); });
    connect(ui->cmdMin, &QPushButton::clicked, this, [this] {
        // A minimised panel keeps its top row alone: no views, no scroll or zoom buttons.
        const bool restore = ui->OptionFrame->isHidden();
        for (QWidget* part : std::initializer_list<QWidget*>{ui->OptionFrame, views_, ui->cboViews, ui->Label3,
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
}

void frmAltMap::wireSystemFields() {
    // The race's knowledge of the current system, written at once.
    const std::pair<QComboBox*, Knowledge> combos[] = {{ui->cboControlRace, Knowledge::ControlRace},
                                                       {ui->cboOldControl, Knowledge::OldControl},
                                                       {ui->cboAlienFleet, Knowledge::ForeignFleetRace},
                                                       {ui->cboSector, Knowledge::Sector}};
    for (auto [c, column] : combos)
        connect(c, &QComboBox::activated, this, [this, c, column] {
            if (bMapBusy_ || c->currentIndex() < 0) return;
            knowledgeEdit(column, c->currentData().toInt(), c == ui->cboSector);
        });
    const std::pair<QCheckBox*, Knowledge> marks[] = {{ui->chkPBH, Knowledge::BlackHole}, {ui->chkSuspectClosedWP, Knowledge::ClosedWP}};
    for (auto [b, column] : marks)
        connect(b, &QCheckBox::clicked, this, [this, b, column] {
            if (!bMapBusy_) knowledgeEdit(column, b->isChecked() ? 1 : 0, false);
        });
    connect(ui->cmdSurveySave, &QPushButton::clicked, this, [this] { cmdSurveySave_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, [this] { showView(ui->cboViews->currentIndex()); });
    connect(ui->cmdSaveNotes, &QPushButton::clicked, this, [this] {
        if (!MapSystems_ || MapSystems_->view().nMapSystemID.value() <= 0) return;
        const std::string text = ui->txtNotes->toPlainText().toStdString();
        SaveSystemNote cmd{access_, shownRace_, MapSystems_->view().nMapSystemID, text};
        runShown(cmd);
    });
}

void frmAltMap::wireDisplayOptions() {
    // Display options: every box redraws; the stored ones are written when the window closes.
    for (const auto& c : mapOptionColumns())
        if (auto* b = box(mapOptionName(c))) {
            b->setChecked(c.ticked);
            if (c.column == &row::RaceMapDisplay::chkLoadO2) {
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
    ui->txtImp->setArrowRange(1, 9);
    connect(ui->txtImp, &StepTextBox::textChanged, this, [this](const QString& t) {
        double v = 0;
        if (ReadLeadingNumber(t.toStdString(), v) && v > 9) ui->txtImp->setText("9");
        if (!bLoadingOptions_) redraw();
    });
    connect(ui->chkReverseST, &QCheckBox::toggled, this, [this](bool on) {
        SaveReverseST cmd{access_, shownRace_, on};
        runShown(cmd);
        if (!bLoadingOptions_) redraw();
    });
    const std::pair<QRadioButton*, int32_t> habs[] = {{ui->chkHab, 1}, {ui->chkHabNum, 2}, {ui->chkNoHab, 3}};
    for (auto [b, v] : habs)
        connect(b, &QRadioButton::toggled, this, [this, v](bool on) {
            if (!on || !vt::windowFlags().bGalacticMapOpen) return;
            SaveViewOption cmd{access_, shownRace_, v};
            runShown(cmd);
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
        std::string refusal;
        const auto colour = readMapColour(ui->txtRed->text().toStdString(), ui->txtGreen->text().toStdString(),
                                          ui->txtBlue->text().toStdString(), refusal);
        if (!colour) {
            dialogs().message(refusal);
            return;
        }
        const auto [r, g, b] = *colour;
        SaveMapColour cmd{access_, shownRace_, r, g, b};
        if (runShown(cmd)) nMapBackColour_ = static_cast<uint32_t>(r + 256 * g + 65536 * b);
        redraw();
    });
}

frmAltMap::~frmAltMap() = default;

// A stored display option's box is named after its column.
QCheckBox* frmAltMap::box(const char* name) const {
    QPointer<QCheckBox>& b = boxes_[name];
    if (!b) b = findChild<QCheckBox*>(name);
    return b;
}

// The side panel's views scroll within the panel, each as tall as it needs: the panel then fits
// a small screen and its scroll and zoom buttons stay in view below the views.
void frmAltMap::scrollPanelViews() {
    views_ = new QScrollArea(ui->Frame1);
    views_->setObjectName("scrViews");
    views_->setFrameShape(QFrame::NoFrame);
    views_->setWidgetResizable(true);
    views_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int at = ui->vlPanel->indexOf(ui->OptionFrame);
    ui->vlPanel->removeWidget(ui->OptionFrame);
    views_->setWidget(ui->OptionFrame);
    ui->vlPanel->insertWidget(at, views_, 1);
    // Only the view shown asks for height.
    auto fitView = [this](int current) {
        for (int i = 0; i < ui->OptionFrame->count(); ++i) {
            QWidget* page = ui->OptionFrame->widget(i);
            QSizePolicy sp = page->sizePolicy();
            sp.setVerticalPolicy(i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
            page->setSizePolicy(sp);
        }
        ui->OptionFrame->updateGeometry();
    };
    connect(ui->OptionFrame, &QStackedWidget::currentChanged, this, fitView);
    fitView(ui->OptionFrame->currentIndex());
    // Room beside the views for the scroll bar of a tall one.
    const int bar = views_->verticalScrollBar()->sizeHint().width();
    ui->Frame1->setMinimumWidth(ui->Frame1->minimumWidth() + bar);
    ui->Frame1->setMaximumWidth(ui->Frame1->maximumWidth() + bar);
}

// The main view's lists of fixed entries show their longest entry whole ("DSB-com at all WPs
// (KZR)", "Deep picket ring (8 DSB-Xr2)"): the panel widens by what their boxes lack once the
// window has its first size, by a third of the panel at most so that the map keeps its room.
// True when it widened.
bool frmAltMap::widenPanelForLists() {
    const int most = ui->Frame1->maximumWidth() / 3;
    int widened = 0;
    // The boxes take the panel's new width only once the layout has placed them, and not all of
    // it goes to them: measured again until they hold their entries.
    for (int round = 0; round < 4 && widened < most; ++round) {
        int lack = 0;
        for (QComboBox* c : {ui->cboICN, ui->cboSensorNet}) {
            int widest = 0;
            for (int i = 0; i < c->count(); ++i) widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const int field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
            lack = std::max(lack, widest + kComboTextRoom - field);
        }
        lack = std::min(lack, most - widened);
        if (lack <= 0) break;
        ui->Frame1->setMinimumWidth(ui->Frame1->minimumWidth() + lack);
        ui->Frame1->setMaximumWidth(ui->Frame1->maximumWidth() + lack);
        layout()->activate();
        widened += lack;
    }
    return widened > 0;
}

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
}

// The caption carries the remaining funds only as the economics window puts them in, while it
// shows this window's race: each showing starts without them and asks it again.
void frmAltMap::showBalance() {
    std::string caption;
    runAction("Form_Load", [&] { caption = mapCaption(access_, shownRace_, currentGameTurn(), std::nullopt); });
    plainTitle_ = qs(caption);
    // The economics window puts this back when it shows another race.
    setProperty("plainTitle", plainTitle_);
    setWindowTitle(plainTitle_);
    if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        runAction("Form_Load", [] { services().displayRaceEconomics(); });
}

void frmAltMap::formLoadSteps() {
    const RaceId race = shownRace_;
    showBalance();

    runAction("Form_Load", [&] {
        for (const auto& [id, text] : raceSectorEntries(access_, race)) ui->cboSector->addItem(qs(text), id);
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
        if (auto row = readMapRace(access_, race)) {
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
    const RaceId race = shownRace_;
    builtAfter_ = announcementSerial();
    MapHooks hooks;
    hooks.redraw = [this] { redraw(); };
    hooks.redrawSystem = [this](System&, bool) { redraw(); };
    hooks.sidebar = [this] { DisplaySidebarInfo(); };
    hooks.tell = [](const std::string& text, const std::string& title) { dialogs().message(text, title); };
    // A system the race has not entered shows the side panel without its details.
    hooks.detailFields = [this](bool show) {
        detailShown_ = show;
        for (QWidget* f : detailFields())
            f->setVisible(show);
    };
    hooks.openSystemWindow = [](SystemId systemID) {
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
    for (auto& c : LastCycleSystemID_) c = SystemId();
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
        if (!races.problems().empty()) dialogs().message(problemsReport(races.problems()), kRaceLoadTitle);
        Sectors sectors;
        if (!sectors.problems().empty()) dialogs().message(problemsReport(sectors.problems()), kSectorLoadTitle);
        addRacesAndSectors(pictures_, races, sectors, race);
    });
    // The own-fleet marker shows the race's hull picture.
    runAction(procedure, [&] {
        const auto row = readMapRace(access_, race);
        if (!row) return;
        if (const auto missing = loadOwnFleetPicture(pictures_, row->HullPic))
            throw VtError(kFileNotFound, kProgramSource, "File not found: " + *missing);
    });
    ui->picMap->attach(MapSystems_.get(), mouse_.get(), &pictures_, [this] { return currentOptions(); });
    redraw();
}

void frmAltMap::PopulateRaceList() {
    for (auto* c : {ui->cboControlRace, ui->cboOldControl, ui->cboAlienFleet}) c->clear();
    ui->cboControlRace->addItem("No controlling race", 0);
    ui->cboOldControl->addItem("No controlling race", 0);
    ui->cboAlienFleet->addItem("No alien fleet present", 0);
    for (const auto& [id, title] : gameRacesByTitle(currentGameId()))
        for (auto* c : {ui->cboControlRace, ui->cboOldControl, ui->cboAlienFleet}) c->addItem(qs(title), id);
}

void frmAltMap::SetupDisplayOption(bool bSave) {
    const RaceId race = shownRace_;
    if (bSave) {
        MapDisplayValues v;
        for (const auto& c : mapOptionColumns())
            if (auto* b = box(mapOptionName(c))) v.boxes[mapOptionName(c)] = b->isChecked() ? 1 : 0;
        v.FleetImp = fleetImportanceOf(ui->txtImp->text().toStdString());
        // Options left as stored need no save, nor the refusal of one after another copy's month.
        std::optional<MapDisplayValues> stored;
        runAction("SetupDisplayOption", [&] { stored = readRaceMapDisplay(access_, race); });
        const auto same = [&](const MapDisplayValues& s) {
            if (s.FleetImp.value() != v.FleetImp.value()) return false;
            for (const auto& [name, value] : v.boxes)
                if (auto it = s.boxes.find(name); it == s.boxes.end() || it->second.value() != value.value()) return false;
            return true;
        };
        if (stored && same(*stored)) return;
        SaveMapDisplay cmd{access_, race, v};
        runShown(cmd);
        return;
    }
    std::optional<MapDisplayValues> v;
    runAction("SetupDisplayOption", [&] { v = readRaceMapDisplay(access_, race); });
    if (!v) return;
    bLoadingOptions_ = true;
    for (const auto& c : mapOptionColumns())
        if (auto* b = box(mapOptionName(c))) b->setChecked(v->boxes[mapOptionName(c)] != 0);
    ui->txtImp->setText(QString::number(v->FleetImp));
    bLoadingOptions_ = false;
}

MapOptions frmAltMap::currentOptions() const {
    MapOptions o;
    for (const auto& c : mapOptionColumns())
        if (c.field)
            if (auto* b = box(mapOptionName(c))) o.*(c.field) = b->isChecked() ? 1 : 0;
    o.nShowSensorNets = ui->chkSensorNet->isChecked() ? 1 : 0;
    o.nShowControlColour = ui->chkControlColour->isChecked() ? 1 : 0;
    o.chkReverseST = ui->chkReverseST->isChecked() ? 1 : 0;
    o.nHabDisplayMode = ui->chkHab->isChecked() ? 1 : ui->chkHabNum->isChecked() ? 2 : 0;
    o.txtImp = ui->txtImp->text().toStdString();
    o.nMapBackColour = nMapBackColour_;
    o.nSupplyScale = nSupplyScale_;
    return o;
}

void frmAltMap::redraw() {
    // Read here rather than in the paint, where a failure's message box cannot show.
    if (MapSystems_ && showsMoons(currentOptions())) MapSystems_->readMoons();
    ui->picMap->update();
}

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
    if (MapSystems_ && MapSystems_->view().nMapSystemID.value() > 0) DisplaySidebarInfo();
}













void frmAltMap::RefreshMap() {
    if (!MapSystems_) return;
    const SystemId current = MapSystems_->view().nMapSystemID;
    const MapHandOver handOver = MapSystems_->handOver();
    std::vector<MapLabel> labels = MapSystems_->labels();
    buildModel("RefreshMap");
    MapSystems_->view().nMapSystemID = current;
    MapSystems_->handOver() = handOver;
    MapSystems_->labels() = std::move(labels);
    MapSystems_->SetSystemPositions();
    // A full refresh also takes in new sectors and races.
    const RaceId race = shownRace_;
    bMapBusy_ = true;
    ui->cboSector->clear();
    runAction("RefreshMap", [&] {
        for (const auto& [id, text] : raceSectorEntries(access_, race)) ui->cboSector->addItem(qs(text), id);
        PopulateRaceList();
    });
    bMapBusy_ = false;
    redraw();
    DisplaySidebarInfo();
}

void frmAltMap::CentreMap(SystemId systemID) {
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
    // The first size the window manager gives: the side panel takes the room its lists need,
    // then the home system goes to the middle of the map.
    if (!centredOnShow_ && isVisible()) {
        centredOnShow_ = true;
        if (widenPanelForLists()) {
            v.nMapWidth = ui->picMap->width() * kTwipsPerPixel + 500;
            v.nMapHeight = ui->picMap->height() * kTwipsPerPixel + 500;
        }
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
