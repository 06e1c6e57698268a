#include "tactical/ui/frmBattleMap.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTreeWidgetItem>
#include <cmath>

#include "core/loggedon.h"
#include "core/ui/boxes.h"
#include "core/namelength.h"
#include "core/access.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/windows.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "tactical/geometry.h"
#include "tactical/ui/frmContactList.h"
#include "tactical/transit.h"
#include "tactical/ui/frmModifyTG.h"
#include "tactical/ui/frmTransitOrder.h"
#include "ui_frmBattleMap.h"

namespace vt::ui {

namespace {

using namespace tactical;

using vt::ui::shorthand::q;
constexpr int kHotseat = -2;

// The text of a detail label as a whole number, half to even (the order buttons copy them).
int32_t leadingWhole(const QString& t) { return roundEven(LeadingNumber(t.toStdString())); }

void setMainCaption(const QString& text) { setLoadingCaption(text.toStdString()); }

// The rows a change notice names, as the ids of their table.
template <class Id>
std::vector<Id> changedIds(const Changes& c, std::string_view table) {
    std::vector<Id> out;
    for (const int64_t id : c.ids(table)) out.push_back(Id(static_cast<int32_t>(id)));
    return out;
}

// Several notes of one reading in one box, a line each.
std::string oneNotice(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\r\n") + l;
    return out;
}

}  // namespace

frmBattleMap::frmBattleMap(const OpenArgs& args, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmBattleMap>()) {
    ui_->setupUi(this);
    setObjectName(win::frmBattleMap);
    launchSystemID_ = args.systemID;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto& wv = windowValues();
    model_.viewRaceID = wv.nTacViewRaceID;
    model_.systemID = wv.nTacSystemID;
    model_.allSensors = switches().bAllSensors;
    model_.universe = std::make_unique<TacUniverse>();
    ui_->stkPanels->hide();
    ui_->fmFleetList1->hide();
    ui_->tvTaskGroup->hide();
    ui_->txtGroupInfo->hide();
    // Damage done and ships deleted elsewhere (the weapon resolver) show on the map.
    onRecordsChanged(this, {"Ship", "MapGroup"}, [this](const Changes& c) { followShips(c); });
    ui_->cmdLoadFiring->setEnabled(windowInstalled(win::frmBattle) && services().showBattleForMap);
    if (!ui_->cmdLoadFiring->isEnabled())
        ui_->cmdLoadFiring->setToolTip("Greyed: the battle window is not part of the program yet");
    connect(ui_->cmdLoadFiring, &QPushButton::clicked, this, &frmBattleMap::handToCombat);
    for (QAction* a : {ui_->mnuTogglenames, ui_->mnuCAS, ui_->mnuSBN, ui_->mnuSIC, ui_->mnuMines, ui_->mnuIDEW,
                       ui_->mnuSB, ui_->mnuComm})
        a->setCheckable(true);
    view_.bodyNames = view_.itemCodes = true;
    view_.minefields = wv.bShowMinefields, view_.idew = wv.bShowIDEW;
    view_.sensorBuoys = wv.bShowSensorBuoys, view_.commBuoys = wv.bShowCommBuoys;
    syncToggles();
    setWindowTitle(q(clock_.caption()));

    // The full grid's headings.
    auto* grid = new QStandardItemModel(0, 7, this);
    grid->setHorizontalHeaderLabels({"Name", "Class", "Grade", "Speed", "Turn Rate", "ControlSheet", "CurrentLoadout"});
    ui_->grdGroup->setModel(grid);
    ui_->grdGroup->verticalHeader()->hide();
    const int widths[] = {1800, 1800, 800, 600, 600, 8600, 5000};
    for (int c = 0; c < 7; ++c) ui_->grdGroup->setColumnWidth(c, widths[c] / kTwipsPerPixel);

    ui_->picMap->draw = [this](MapPainter& p, int32_t w, int32_t h) {
        if (changingSystem_) return;
        view_.width = w, view_.height = h;
        model_.draw(p, view_, ranges(), groupNames_, courseSpeed_);
    };
    ui_->picMap->pressed = [this](double x, double y) { pressMap(x, y); };

    connectControls();

    HotKeyOptions keys;
    keys.ownKeys = [this](int& code, int&) {
        const int step = roundEven(2000 * view_.zoom);
        switch (code) {
        case 104: scroll(0, 1); break;
        case 98: scroll(0, -1); break;
        case 100: scroll(1, 0); break;
        case 102: scroll(-1, 0); break;
        case 103: view_.viewX += step, view_.viewY += step, DisplayMap(); break;
        case 105: view_.viewX -= step, view_.viewY += step, DisplayMap(); break;
        case 97: view_.viewX += step, view_.viewY -= step, DisplayMap(); break;
        case 99: view_.viewX -= step, view_.viewY -= step, DisplayMap(); break;
        case 109: zoomOut(); break;
        case 107: zoomIn(); break;
        default: return false;
        }
        if (code >= 96 && code <= 105) code = 0;
        return code == 0;
    };
    keys.onlyWithoutFocus = true;
    installHotKeys(this, keys);
    formLoad(this);

    // Every race's side with its groups; with all-system sensors the ratings and the universe.
    setMainCaption("Loading all Task Groups");
    runAction("Form_Load", [&] {
        model_.LoadAllRaces();
        if (model_.allSensors) {
            setMainCaption("Setting all Task Group Sensor Ratings");
            model_.SetAllGroupBestSensors();
            setMainCaption("Setting Sensor Ratings for all planets and moons");
            model_.universe->LoadAllSystems(model_.game, [](int32_t n) {
                setMainCaption(QString(kSensorLoadCaption) + QString::number(n));
                QApplication::processEvents();
            });
        }
    });
    SetMDICaption();
    std::vector<RaceEntry> races;
    runAction("Form_Load", [&] { races = battleRaces(); });
    QApplication::restoreOverrideCursor();
    // The chooser takes the logged-on race; without one the list's second entry is taken.
    fillRaceList(races);
    if (!loggedOnRace().real() && ui_->cboRace->count() > 1) chooseRace(1);
}

void frmBattleMap::fillRaceList(const std::vector<RaceEntry>& races) {
    std::vector<FillItem> items;
    for (const RaceEntry& r : races) items.push_back({r.RaceTitle, r.RaceID.value()});
    items.push_back({"Hotseat Change", kHotseat});
    chooser_->fill(items);
    settleRaceList(ui_->cboRace->currentIndex());
}

frmBattleMap::~frmBattleMap() = default;

void frmBattleMap::connectControls() {
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceShown(r); }, [](RaceId r) {
        const MapRaceChoice chosen = chooseMapRace(r, [](RaceId asked) { return askRaceAccess(asked); });
        if (!chosen.refusal.empty()) dialogs().message(chosen.refusal);
        return chosen.access;
    });
    // Runs after the chooser's own handling of the choice.
    connect(ui_->cboRace, qOverload<int>(&QComboBox::activated), this, &frmBattleMap::settleRaceList);
    connect(ui_->cboSystems, qOverload<int>(&QComboBox::activated), this, &frmBattleMap::chooseSystem);
    connect(ui_->cboBodies, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i < 0) return;
        const SystemBody& b = model_.bodies.item(static_cast<std::size_t>(ui_->cboBodies->itemData(i).toInt()));
        view_.viewX = -roundEven(b.Xcor), view_.viewY = -roundEven(b.Ycor);
        DisplayMap();
    });
    connect(ui_->cboGroups, qOverload<int>(&QComboBox::activated), this, [this](int) { cboGroups_Click(); });
    connect(ui_->lstShipList, &QListWidget::currentRowChanged, this, [this](int) { showShip(); });
    QPushButton* views[] = {ui_->cmdView0, ui_->cmdView1, ui_->cmdView2, ui_->cmdView3, ui_->cmdView4};
    for (int i = 0; i < 5; ++i) connect(views[i], &QPushButton::clicked, this, [this, i] { setView(i); });
    QPushButton* times[] = {ui_->cmdImpulse0, ui_->cmdImpulse1, ui_->cmdImpulse2,
                            ui_->cmdImpulse3, ui_->cmdImpulse4, ui_->cmdImpulse5};
    for (int i = 0; i < 6; ++i) connect(times[i], &QPushButton::clicked, this, [this, i] { IncrementTime(i); });
    connect(ui_->cmdReset, &QPushButton::clicked, this, &frmBattleMap::ResetTime);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &frmBattleMap::refresh);
    connect(ui_->cmdHide, &QPushButton::clicked, this, &frmBattleMap::hideSidebar);
    connect(ui_->cmdZoomIn, &QPushButton::clicked, this, &frmBattleMap::zoomIn);
    connect(ui_->cmdZoomOut, &QPushButton::clicked, this, &frmBattleMap::zoomOut);
    connect(ui_->mnuZoomIn, &QAction::triggered, this, &frmBattleMap::zoomIn);
    connect(ui_->mnuOut, &QAction::triggered, this, &frmBattleMap::zoomOut);
    connect(ui_->cmdUp, &QPushButton::clicked, this, [this] { scroll(0, 1); });
    connect(ui_->cmdDown, &QPushButton::clicked, this, [this] { scroll(0, -1); });
    connect(ui_->cmdLeft, &QPushButton::clicked, this, [this] { scroll(1, 0); });
    connect(ui_->cmdRight, &QPushButton::clicked, this, [this] { scroll(-1, 0); });
    for (QRadioButton* o : {ui_->optList, ui_->optTree, ui_->optFull})
        connect(o, &QRadioButton::clicked, this, &frmBattleMap::showSidebarView);
    const auto toggle = [this](QAction* a, bool& flag) {
        connect(a, &QAction::triggered, this, [this, &flag] {
            flag = !flag;
            auto& wv = windowValues();
            wv.bShowMinefields = view_.minefields, wv.bShowIDEW = view_.idew;
            wv.bShowSensorBuoys = view_.sensorBuoys, wv.bShowCommBuoys = view_.commBuoys;
            syncToggles();
            DisplayMap();
        });
    };
    toggle(ui_->mnuTogglenames, groupNames_);
    toggle(ui_->mnuCAS, courseSpeed_);
    toggle(ui_->mnuSBN, view_.bodyNames);
    toggle(ui_->mnuSIC, view_.itemCodes);
    toggle(ui_->mnuMines, view_.minefields);
    toggle(ui_->mnuIDEW, view_.idew);
    toggle(ui_->mnuSB, view_.sensorBuoys);
    toggle(ui_->mnuComm, view_.commBuoys);
    connect(ui_->mnuDisplayList, &QAction::triggered, this, &frmBattleMap::contacts);
    // The range displays redraw on every change.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (c != ui_->chkAutoCentre) connect(c, &QCheckBox::toggled, this, &frmBattleMap::DisplayMap);
    for (QRadioButton* o : ui_->fmCS2->findChildren<QRadioButton*>()) connect(o, &QRadioButton::toggled, this, &frmBattleMap::DisplayMap);
    const std::pair<QLineEdit*, QSpinBox*> circles[] = {
        {ui_->txtCyan, ui_->udCyan}, {ui_->txtYellow, ui_->udYellow}, {ui_->txtGreen, ui_->udGreen}};
    for (auto [box, ud] : circles) {
        connect(box, &QLineEdit::textChanged, this, &frmBattleMap::DisplayMap);
        connect(ud, qOverload<int>(&QSpinBox::valueChanged), this, [box](int v) { box->setText(QString::number(v)); });
    }
    // Orders.
    connect(ui_->cmdTurn, &QPushButton::clicked, this, [this] {
        const int32_t rot = leadingWhole(ui_->txtNewROT->text()), heading = leadingWhole(ui_->txtNewHeading->text());
        order([rot](const MapGroup& g) { return courseOrderQuestions(g, rot); },
              [this, rot, heading](MapGroup& g, const std::vector<std::string>& names) {
                  OrderGroupCourse c{access_, &model_, g.MapGroupID, rot, heading, names};
                  return runShown(c);
              });
    });
    connect(ui_->cmdMaxTurn, &QPushButton::clicked, this, [this] {
        ui_->txtNewROT->setText(ui_->txtMaxShipROT->text());
        ui_->cmdTurn->click();
    });
    connect(ui_->cmdGroupTurn, &QPushButton::clicked, this, [this] {
        ui_->txtNewROT->setText(ui_->txtMaxGroupROT->text());
        ui_->cmdTurn->click();
    });
    const auto speedOrder = [this](int32_t type) {
        order([type](const MapGroup& g) { return speedOrderQuestions(g, type); },
              [this, type](MapGroup& g, const std::vector<std::string>& names) {
                  OrderGroupSpeed c{access_, &model_, g.MapGroupID, type, names};
                  return runShown(c);
              });
    };
    connect(ui_->cmdMaxSpeed, &QPushButton::clicked, this, [speedOrder] { speedOrder(0); });
    connect(ui_->cmdSpeedUp, &QPushButton::clicked, this, [speedOrder] { speedOrder(1); });
    connect(ui_->cmdSpeedDown, &QPushButton::clicked, this, [speedOrder] { speedOrder(-1); });
    connect(ui_->cmdSavePos, &QPushButton::clicked, this, &frmBattleMap::saveAll);
    connect(ui_->cmdModA, &QPushButton::clicked, this, &frmBattleMap::modifyTG);
    connect(ui_->cmdTransit, &QPushButton::clicked, this, &frmBattleMap::transit);
    connect(ui_->tvTaskGroup, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int) {
        const QString tag = item->data(0, Qt::UserRole).toString();
        OpenArgs a;
        if (tag.startsWith('C') && windowInstalled(win::frmClass)) {
            a.classID = ShipClassId(tag.mid(1).toInt());
            openWindow(win::frmClass, a);
        } else if (tag.startsWith('S') && windowInstalled(win::frmShip)) {
            a.shipID = ShipId(tag.mid(1).toInt());
            openWindow(win::frmShip, a);
        }
    });
}

void frmBattleMap::syncToggles() {
    ui_->mnuTogglenames->setChecked(groupNames_);
    ui_->mnuCAS->setChecked(courseSpeed_);
    ui_->mnuSBN->setChecked(view_.bodyNames);
    ui_->mnuSIC->setChecked(view_.itemCodes);
    ui_->mnuMines->setChecked(view_.minefields);
    ui_->mnuIDEW->setChecked(view_.idew);
    ui_->mnuSB->setChecked(view_.sensorBuoys);
    ui_->mnuComm->setChecked(view_.commBuoys);
}

RangeDisplays frmBattleMap::ranges() const {
    RangeDisplays r;
    r.sensor = ui_->chkSensor->isChecked(), r.sensorAll = ui_->optSensorAll->isChecked();
    r.blindSpot = ui_->chkBS->isChecked(), r.blindSpotAll = ui_->optBSAll->isChecked();
    r.weapon = ui_->chkGroupRange->isChecked(), r.weaponAll = ui_->optMaxRangeAll->isChecked();
    r.green = ui_->chkGreen->isChecked(), r.greenAll = ui_->optGreenAll->isChecked();
    r.yellow = ui_->chkYellow->isChecked(), r.yellowAll = ui_->optYellowAll->isChecked();
    r.cyan = ui_->chkCyan->isChecked(), r.cyanAll = ui_->optCyanAll->isChecked();
    r.greenValue = LeadingNumber(ui_->txtGreen->text().toStdString());
    r.yellowValue = LeadingNumber(ui_->txtYellow->text().toStdString());
    r.cyanValue = LeadingNumber(ui_->txtCyan->text().toStdString());
    return r;
}

void frmBattleMap::DisplayMap() {
    if (changingSystem_) return;
    view_.sensorRings = ui_->chkSensor->isChecked() && ui_->optSensorAll->isChecked();
    ui_->picMap->update();
}

void frmBattleMap::cover(bool on) {
    // The hotseat cover: only the race list stays, for the next player to log on.
    ui_->fmSidebarRest->setVisible(!on);
    ui_->fmZoom->setVisible(!on);
    ui_->fmMapSide->setVisible(!on);
    menuBar()->setEnabled(!on);
}

void frmBattleMap::recordView() {
    if (model_.viewRaceID.real() && model_.systemID.real() && shownSystem_) {
        // Kept quietly: a view the access no longer covers is simply not kept.
        RecordLastRacialView c{access_, model_.viewRaceID, model_.systemID, {view_.zoom, view_.viewX, view_.viewY}};
        run(c);
    }
}

void frmBattleMap::chooseRace(int index) {
    if (index < 0 || index >= ui_->cboRace->count()) return;
    const int entry = ui_->cboRace->itemData(index).toInt();
    if (entry != kHotseat) chooser_->choose(RaceId(entry));
    settleRaceList(index);
}

void frmBattleMap::settleRaceList(int index) {
    if (index >= 0 && ui_->cboRace->itemData(index).toInt() == kHotseat) {
        covered_ = true;
        cover(true);
    }
    if (!covered_) return;
    const QSignalBlocker quiet(ui_->cboRace);
    ui_->cboRace->setCurrentIndex(ui_->cboRace->findData(kHotseat));
}

void frmBattleMap::raceShown(RaceId raceID) {
    changingRace_ = true;
    // The view of the race shown so far is kept under the access it was shown with.
    recordView();
    access_ = chooser_->access();
    covered_ = false;
    cover(false);
    model_.viewRaceID = raceID;
    windowValues().nTacViewRaceID = raceID;
    PopulateSystemList();
    changingRace_ = false;
}

void frmBattleMap::PopulateSystemList() {
    std::vector<SystemEntry> systems;
    const RaceId race = model_.viewRaceID;
    runAction("PopulateSystemList", [&] { systems = viewRaceSystems(access_, race); });
    ui_->cboSystems->clear();
    int launch = -1, last = -1;
    for (const SystemEntry& s : systems) {
        if (s.SystemID == launchSystemID_) launch = ui_->cboSystems->count();
        if (s.SystemID == model_.systemID) last = ui_->cboSystems->count();
        ui_->cboSystems->addItem(q(s.Name), s.SystemID.value());
    }
    const int pick = launch >= 0 ? launch : last >= 0 ? last : systems.empty() ? -1 : 0;
    if (pick < 0) return;
    ui_->cboSystems->setCurrentIndex(pick);
    chooseSystem(pick);
}

void frmBattleMap::chooseSystem(int index) {
    if (index < 0) return;
    if (!changingRace_) recordView();
    showSystem(index);
}

void frmBattleMap::showSystem(int index) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    changingSystem_ = true;
    view_.viewX = view_.viewY = 0;
    model_.systemID = SystemId(ui_->cboSystems->itemData(index).toInt());
    windowValues().nTacSystemID = model_.systemID;
    std::vector<std::string> messages;
    runAction("cboSystems_Click", [&] {
        model_.bodies.SetupSystem(model_.systemID, model_.viewRaceID);
        model_.items.LoadItems(model_.systemID);
        messages = model_.LoadSystemGroupShips(model_.systemID);
        model_.UpdateSensorStatus();
    });
    // One notice for all the groups slowed, not a box for each.
    if (!messages.empty()) dialogs().message(oneNotice(messages));
    ui_->cboBodies->clear();
    for (const auto& [name, pos] : model_.bodies.DisplayBodies()) ui_->cboBodies->addItem(q(name), pos);
    if (ui_->cboBodies->count() > 0) {
        ui_->cboBodies->setCurrentIndex(0);
        const SystemBody& b = model_.bodies.item(1);
        view_.viewX = -roundEven(b.Xcor), view_.viewY = -roundEven(b.Ycor);
    }
    // The last system's group is no longer chosen: its ships and details go with it.
    clearGroup();
    fillGroups(model_.DisplayAllSysGroups(model_.systemID));
    if (ui_->cboGroups->count() > 0) {
        ui_->cboGroups->setCurrentIndex(0);
        cboGroups_Click();
    }
    if (!jumping_) {
        std::optional<StoredView> stored;
        const RaceId race = model_.viewRaceID;
        const SystemId sys = model_.systemID;
        runAction("SetLastRacialView", [&] { stored = SetLastRacialView(race, sys); });
        if (stored) view_.zoom = stored->zoom, view_.viewX = stored->x, view_.viewY = stored->y;
    }
    shownSystem_ = true;
    changingSystem_ = false;
    DisplayMap();
    QApplication::restoreOverrideCursor();
}

void frmBattleMap::clearGroup() {
    model_.groupID = MapGroupId();
    model_.groupSide.clear();
    static_cast<QStandardItemModel*>(ui_->grdGroup->model())->setRowCount(0);
    ui_->lstShipList->clear();
    ui_->tvTaskGroup->clear();
    ui_->txtGroupInfo->clear();
    for (QListWidget* l : {ui_->lstSC, ui_->lstWeapon, ui_->lstDatalinkedShips}) l->clear();
    ui_->lblCS->clear();
    for (QLabel* l : {ui_->txtSpeed, ui_->txtMaxSpeed, ui_->txtMaxShipSpeed, ui_->txtMaxGroupROT, ui_->txtMaxShipROT, ui_->txtCurrentHeading})
        l->clear();
    ui_->txtNewROT->clear();
    ui_->txtNewHeading->clear();
}

// Ships damaged, destroyed or moved elsewhere (the weapon resolver, the fleet window) and groups
// moved with their fleet (an impulse): the map, the contacts' designations with their counts,
// the groups listed and the chosen group's lists follow.
void frmBattleMap::followShips(const Changes& c) {
    if (!shownSystem_) return;
    bool changed = false;
    std::vector<std::string> messages;
    bool moved = false;
    runAction("FollowShipChanges", [&] {
        // A group that came into or left the shown system (its fleet moved) brings or takes its ships.
        moved = c.touches("MapGroup") && model_.FollowGroupSystems(changedIds<MapGroupId>(c, "MapGroup"));
        const auto ids = changedIds<ShipId>(c, "Ship");
        if (moved || (c.touches("Ship") && ids.empty())) {
            messages = model_.LoadSystemGroupShips(model_.systemID);
            changed = true;
        } else if (c.touches("Ship")) {
            changed = model_.FollowShipChanges(ids);
        }
        if (changed) model_.UpdateSensorStatus();
    });
    if (!messages.empty()) dialogs().message(oneNotice(messages));
    if (!changed) return;
    // The groups' designations carry their counts of ships, and the own groups listed are those
    // now in the shown system: read them again, the choice kept.
    {
        const MapGroupId chosen = model_.groupID;
        const QSignalBlocker block(ui_->cboGroups);
        fillGroups(model_.DisplayAllSysGroups(model_.systemID));
        const int at = ui_->cboGroups->findData(chosen.value());
        ui_->cboGroups->setCurrentIndex(at);
        if (at < 0) clearGroup();
    }
    if (MapGroup* g = model_.selected(); g && g->GroupSystemID == model_.systemID) showGroup(*g);
    else clearGroup();
    ui_->picMap->update();
}

void frmBattleMap::fillGroups(const std::vector<GroupEntry>& groups) {
    ui_->cboGroups->clear();
    for (const GroupEntry& g : groups) ui_->cboGroups->addItem(q(g.text), g.MapGroupID.value());
}

void frmBattleMap::cboGroups_Click() {
    const int i = ui_->cboGroups->currentIndex();
    if (i < 0) return;
    model_.groupID = MapGroupId(ui_->cboGroups->itemData(i).toInt());
    MapGroupCollection* side = model_.sideOfGroup(model_.groupID);
    model_.groupSide = idKey(side ? side->SideRaceID : RaceId());
    if (MapGroup* g = model_.selected()) showGroup(*g);
}

void frmBattleMap::showGroup(MapGroup& g) {
    auto* grid = static_cast<QStandardItemModel*>(ui_->grdGroup->model());
    grid->setRowCount(0);
    if (!g.AutoVisibleToViewRace) {
        ui_->lstShipList->clear();
        ui_->lstShipList->hide();
        ui_->tvTaskGroup->hide();
        ui_->txtGroupInfo->show();
        ui_->txtSpeed->setText(QString::number(g.Speed));
        for (QLabel* l : {ui_->txtMaxSpeed, ui_->txtMaxShipSpeed, ui_->txtMaxGroupROT, ui_->txtMaxShipROT}) l->setText("N/A");
        ui_->txtNewROT->setText("N/A");
        ui_->txtCurrentHeading->setText(QString::number(g.Course));
        ui_->txtNewHeading->setText("N/A");
        const std::string info = g.contactInformation();
        if (!info.empty()) ui_->txtGroupInfo->setPlainText(q(info));
        return;
    }
    ui_->txtGroupInfo->hide();
    ui_->lstShipList->setVisible(!ui_->optTree->isChecked());
    ui_->tvTaskGroup->setVisible(ui_->optTree->isChecked());
    ui_->lstShipList->blockSignals(true);
    ui_->lstShipList->clear();
    for (const auto& [text, id] : g.ListShips()) {
        auto* item = new QListWidgetItem(q(text), ui_->lstShipList);
        item->setData(Qt::UserRole, id);
    }
    ui_->lstShipList->blockSignals(false);
    if (ui_->lstShipList->count() > 0) ui_->lstShipList->setCurrentRow(0);
    ui_->txtSpeed->setText(QString::number(g.Speed));
    ui_->txtMaxSpeed->setText(QString::number(g.GetWorstSpeed()));
    ui_->txtMaxShipSpeed->setText(QString::number(g.GetBestSpeed()));
    ui_->txtMaxGroupROT->setText(QString::number(g.GetWorstROT()));
    ui_->txtMaxShipROT->setText(QString::number(g.GetBestROT()));
    ui_->txtNewROT->setText(QString::number(g.SetTurnRate));
    ui_->txtCurrentHeading->setText(QString::number(g.Course));
    ui_->txtNewHeading->setText(QString::number(g.NewCourse));
    // The order-of-battle tree: races, classes with their counts, ships, their items and ordnance.
    ui_->tvTaskGroup->clear();
    std::map<RaceId, QTreeWidgetItem*> races;
    std::map<ShipClassId, QTreeWidgetItem*> classes;
    for (const Ship& s : g) {
        QTreeWidgetItem*& race = races[s.RaceID];
        if (!race) {
            race = new QTreeWidgetItem(ui_->tvTaskGroup, {q(s.RaceName)});
            race->setData(0, Qt::UserRole, "R" + QString::number(s.RaceID.value()));
            race->setExpanded(true);
        }
        QTreeWidgetItem*& cls = classes[s.ShipClassID];
        if (!cls) {
            cls = new QTreeWidgetItem(race, {q(s.ShipClassName)});
            cls->setData(0, Qt::UserRole, "C" + QString::number(s.ShipClassID.value()));
        }
        auto* ship = new QTreeWidgetItem(cls, {q(s.ShipName)});
        ship->setData(0, Qt::UserRole, "S" + QString::number(s.ShipID.value()));
        for (const ShipItem& i : s.CurrentCargoSC)
            (new QTreeWidgetItem(ship, {QString::number(i.SINumber) + "x " + q(i.SIName)}))
                ->setData(0, Qt::UserRole, "I" + QString::number(i.TechSystemID.value()));
        for (const Ordnance& o : s.CurrentLoadout)
            (new QTreeWidgetItem(ship, {QString::number(o.NumItem) + "x " + q(o.OrdnanceName)}))
                ->setData(0, Qt::UserRole, "O" + QString::number(o.OrderID));
    }
    for (auto& [id, cls] : classes) {
        cls->setText(0, QString::number(cls->childCount()) + "x " + cls->text(0));
        cls->sortChildren(0, Qt::AscendingOrder);
    }
    for (auto& [id, race] : races) race->sortChildren(0, Qt::AscendingOrder);
    // The full grid, one row per ship.
    const QFontMetrics fm(font());
    int row = 0;
    grid->setRowCount(static_cast<int>(g.count()));
    for (const Ship& s : g) {
        const ShipGridRow r = s.DisplayFullShipDetails([&](const std::string& t) { return fm.horizontalAdvance(q(t)) * kTwipsPerPixel > 1700; });
        for (int c = 0; c < 7; ++c) grid->setItem(row, c, new QStandardItem(q(r.cells[c])));
        ++row;
    }
    if (ui_->chkAutoCentre->isChecked()) {
        view_.viewX = -g.Xcor, view_.viewY = -g.Ycor;
        DisplayMap();
    }
}

void frmBattleMap::showShip() {
    QListWidgetItem* item = ui_->lstShipList->currentItem();
    MapGroup* g = model_.selected();
    if (!item || !g) return;
    const ShipId shipID(item->data(Qt::UserRole).toInt());
    Ship* s = g->find(idKey(shipID));
    if (!s) return;
    ui_->lblCS->setText(q(s->ControlSheet));
    const auto fill = [](QListWidget* l, const std::vector<Line>& lines) {
        l->clear();
        for (const auto& [text, id] : lines) (new QListWidgetItem(q(text), l))->setData(Qt::UserRole, id);
    };
    fill(ui_->lstSC, s->smallCraftAndLoadout());
    fill(ui_->lstWeapon, s->Components.DisplayWeapons());
    std::vector<Line> linked;
    if (s->DatagroupID.real())
        if (MapGroupCollection* side = model_.side(s->RaceID))
            if (MapGroup* own = side->find(idKey(s->ParentGroupID)))
                side->PopulateDataGroupMembers(s->DatagroupID, linked, s->ShipID, own->Xcor, own->Ycor);
    fill(ui_->lstDatalinkedShips, linked);
}

void frmBattleMap::setView(int index) {
    ui_->stkPanels->setCurrentIndex(index);
    ui_->stkPanels->setProperty("shown", true);
    ui_->stkPanels->show();
}

void frmBattleMap::hideSidebar() {
    const bool show = ui_->fmSidebar->isHidden();
    ui_->fmSidebar->setVisible(show);
}

void frmBattleMap::showSidebarView() {
    if (ui_->optFull->isChecked()) {
        ui_->fmFleetList1->show();
        return;
    }
    ui_->fmFleetList1->hide();
    MapGroup* g = model_.selected();
    if (g && !g->AutoVisibleToViewRace) return;
    ui_->lstShipList->setVisible(ui_->optList->isChecked());
    ui_->tvTaskGroup->setVisible(ui_->optTree->isChecked());
}

void frmBattleMap::IncrementTime(int button) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t impulses = clock_.increment(button);
    setWindowTitle(q(clock_.caption()));
    runAction("IncrementTime", [&] { model_.advance(impulses, access_); });
    if (model_.selectedHeading) ui_->txtCurrentHeading->setText(QString::number(*model_.selectedHeading));
    if (model_.newContact) {
        const int noted = ui_->cboGroups->currentIndex();
        const bool ac = ui_->chkAutoCentre->isChecked();
        ui_->chkAutoCentre->setChecked(false);
        fillGroups(model_.DisplayAllSysGroups(model_.systemID));
        if (noted >= 0) {
            ui_->cboGroups->setCurrentIndex(noted < ui_->cboGroups->count() ? noted : (ui_->cboGroups->count() ? 0 : -1));
            cboGroups_Click();
        }
        ui_->chkAutoCentre->setChecked(ac);
    }
    DisplayMap();
    QApplication::restoreOverrideCursor();
}

void frmBattleMap::ResetTime() {
    clock_.reset();
    setWindowTitle(q(clock_.caption()));
}

void frmBattleMap::order(const std::function<OrderQuestions(const MapGroup&)>& ask,
                         const std::function<bool(MapGroup&, const std::vector<std::string>&)>& run) {
    MapGroup* g = model_.selected();
    if (!g) return;
    if (!mayOrder(model_, *g)) return dialogs().message(kNotOwnGroup);
    // Every answer before anything is written.
    const OrderQuestions q = ask(*g);
    // A refused order is the command's to refuse: it says why, and nothing is asked.
    if (!q.refusal.empty()) {
        run(*g, {});
        return;
    }
    if (!q.question.empty() && !dialogs().yesNo(q.question, kSplitTitle)) return;
    std::vector<std::string> names;
    for (const std::string& prompt : q.namePrompts) names.push_back(askName(prompt, kSplitNameTitle, "group", kMaxGroupName).value_or(""));
    const MapGroupId ordered = g->MapGroupID;
    if (!run(*g, names)) return;
    g = model_.group(ordered);
    if (!g) return;
    // A split made new groups: the list shows them, on the same entry as before.
    const int index = ui_->cboGroups->currentIndex();
    fillGroups(model_.DisplayAllSysGroups(model_.systemID));
    ui_->cboGroups->setCurrentIndex(index < ui_->cboGroups->count() ? index : -1);
    ui_->txtSpeed->setText(QString::number(g->Speed));
    cboGroups_Click();
}

void frmBattleMap::saveAll() {
    std::vector<MapGroupCollection*> sides;
    runAction("cmdSavePos_Click", [&] { sides = model_.sidesOf(access_); });
    for (MapGroupCollection* side : sides) {
        SaveSideGroups c = SaveSideGroups::of(access_, side);
        if (!runShown(c)) return;
    }
}

void frmBattleMap::modifyTG() {
    if (!model_.side(model_.viewRaceID)) return;
    frmModifyTG editor(model_, access_, this);
    editor.exec();
    fillGroups(model_.DisplayAllSysGroups(model_.systemID));
    if (ui_->cboGroups->count() > 0) {
        ui_->cboGroups->setCurrentIndex(0);
        cboGroups_Click();
    }
    DisplayMap();
}

void frmBattleMap::transit() {
    MapGroup* g = model_.selected();
    if (!g) return dialogs().message("Please select one of your own groups to transit");
    const std::string why = transitRefusal(model_, *g);
    if (!why.empty()) return dialogs().message(why);
    frmTransitOrder* w = nullptr;
    for (frmTransitOrder* open : findChildren<frmTransitOrder*>())
        if (open->groupID() == g->MapGroupID) w = open;
    if (!w) w = new frmTransitOrder(model_, g->MapGroupID, access_, this);
    w->show();
    w->raise();
}

void frmBattleMap::contacts() {
    const int i = ui_->cboRace->currentIndex();
    if (i < 0 || ui_->cboRace->itemData(i).toInt() == kHotseat) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<Line> lines;
    runAction("mnuDisplayList_Click", [&] { lines = ListContacts(model_, model_.viewRaceID); });
    auto* list = qobject_cast<frmContactList*>(findForm(win::frmContactList));
    if (!list) list = new frmContactList(this);
    list->fill(lines);
    list->show();
    list->raise();
    QApplication::restoreOverrideCursor();
}

void frmBattleMap::JumpToContact(MapGroupId groupID) {
    if (MapGroup* g = model_.group(groupID)) JumpToSystem(g->GroupSystemID, g->Xcor, g->Ycor);
}

void frmBattleMap::JumpToSystem(SystemId systemID, int32_t x, int32_t y) {
    const int i = ui_->cboSystems->findData(systemID.value());
    if (i < 0) return;
    jumping_ = true;
    ui_->cboSystems->setCurrentIndex(i);
    chooseSystem(i);
    jumping_ = false;
    view_.zoom = 1, view_.viewX = -x, view_.viewY = -y;
    DisplayMap();
}

void frmBattleMap::zoomIn() {
    view_.zoom /= 1.5;
    if (view_.zoom == 0) view_.zoom = 0.01;
    DisplayMap();
}

void frmBattleMap::zoomOut() {
    view_.zoom *= 1.5;
    DisplayMap();
}

void frmBattleMap::scroll(int dx, int dy) {
    view_.viewX = roundEven(view_.viewX + dx * 2000 * view_.zoom);
    view_.viewY = roundEven(view_.viewY + dy * 2000 * view_.zoom);
    DisplayMap();
}

void frmBattleMap::pressMap(double x, double y) {
    int32_t best = 100000000;
    MapGroupId id;
    for (const MapGroupCollection& s : model_.sides) {
        MapGroupId gid;
        const int32_t d = s.CheckNearestGroup(view_, x, y, gid);
        if (d < best) best = d, id = gid;
    }
    const int i = ui_->cboGroups->findData(id.value());
    if (!id || i < 0) return;
    ui_->cboGroups->setCurrentIndex(i);
    cboGroups_Click();
}

void frmBattleMap::handToCombat() {
    if (!model_.selected()) return;
    if (model_.groupSide != idKey(model_.viewRaceID)) dialogs().message(kOwnGroupFirst);
    CombatSides sides;
    runAction("cmdLoadFiring_Click", [&] { sides = combatSides(model_); });
    const auto longs = [](const std::vector<ShipId>& v) {
        std::vector<long> out;
        for (ShipId id : v) out.push_back(id.value());
        return out;
    };
    if (services().showBattleForMap) services().showBattleForMap(longs(sides.one), longs(sides.two), model_.viewRaceID);
}

std::optional<std::pair<double, double>> frmBattleMap::shipPosition(RaceId raceID, ShipId shipID) const {
    MapGroupCollection* side = const_cast<BattleMap&>(model_).side(raceID);
    double x = 0, y = 0;
    if (!side || !side->FindShipCoordinates(shipID, x, y)) return std::nullopt;
    return std::pair<double, double>{x, y};
}

void frmBattleMap::refresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t vx = view_.viewX, vy = view_.viewY;
    const QVariant sys = ui_->cboSystems->currentData(), grp = ui_->cboGroups->currentData(), body = ui_->cboBodies->currentData();
    model_.contactNumber = 1;
    model_.bodies.clear();
    model_.items.clear();
    runAction("cmdRefresh_Click", [&] { model_.LoadAllRaces(); });
    std::vector<RaceEntry> races;
    runAction("cmdRefresh_Click", [&] { races = battleRaces(); });
    fillRaceList(races);
    // The race in view stays with the access it was chosen with (nothing is asked again); its
    // system is read once more.
    if (ui_->cboRace->currentIndex() >= 0 && !covered_ && access_.covers(model_.viewRaceID)) {
        std::vector<SystemEntry> systems;
        const RaceId viewer = model_.viewRaceID;
        runAction("PopulateSystemList", [&] { systems = viewRaceSystems(access_, viewer); });
        ui_->cboSystems->clear();
        for (const SystemEntry& s : systems) ui_->cboSystems->addItem(q(s.Name), s.SystemID.value());
        const int at = sys.isValid() ? ui_->cboSystems->findData(sys) : -1;
        const int pick = at >= 0 ? at : ui_->cboSystems->count() > 0 ? 0 : -1;
        ui_->cboSystems->setCurrentIndex(pick);
        if (pick >= 0) showSystem(pick);  // the view is kept below, not recorded
        const auto reselect = [](QComboBox* box, const QVariant& v) {
            const int i = v.isValid() ? box->findData(v) : -1;
            if (i >= 0) box->setCurrentIndex(i);
            return i >= 0;
        };
        if (reselect(ui_->cboGroups, grp)) cboGroups_Click();
        reselect(ui_->cboBodies, body);
    }
    view_.viewX = vx, view_.viewY = vy;
    DisplayMap();
    QApplication::restoreOverrideCursor();
}

void frmBattleMap::closeEvent(QCloseEvent* e) {
    if (QWidget* list = findForm(win::frmContactList)) list->close();
    formUnload(this);
    QMainWindow::closeEvent(e);
}

}  // namespace vt::ui
