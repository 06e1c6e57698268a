#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/ui/boxes.h"
#include "core/ui/confirm.h"
#include "fleets/ui/frmFleets.h"
#include "reports/ui/reportrun.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetricsF>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <set>

#include "core/access.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/moneytext.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/guards.h"
#include "core/ui/fillers.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "fleets/fleetchoices.h"
#include "fleets/fleetdata.h"
#include "fleets/movement.h"
#include "fleets/organise.h"
#include "fleets/reload.h"
#include "fleets/reports.h"
#include "fleets/ui/fleetlists.h"
#include "fleets/ui/frmFleetNotes.h"
#include "supply/craft.h"
#include "ui_frmFleets.h"
#include "core/ui/qstrings.h"
#include "core/ui/accesswatch.h"
#include "core/ui/racechooser.h"
#include "core/ui/runcommand.h"
#include "core/namelength.h"

namespace vt::ui {

using namespace vt::fleets;

namespace {

using fleetlists::fill;
using fleetlists::needFleet;
using fleetlists::openOn;
using fleetlists::selectData;
using fleetlists::shared;
using fleetlists::SharedEntries;
using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmFleets::frmFleets(const OpenArgs& args, QWidget* parent) : RegisteredWindow(win::frmFleets, parent), ui_(std::make_unique<Ui::frmFleets>()) {
    ui_->setupUi(this);
    nOpenFleetID_ = args.fleetID;
    ui_->cmdUpdate->setEnabled(false);
    ui_->cmdDelete->setEnabled(false);
    const bool supply = game().bSupplyRulesActive;
    ui_->txtSupplyStatus->setVisible(supply);
    ui_->lblSupplyStatus->setVisible(supply);
    ui_->txtOBMaint->setVisible(!supply);
    ui_->lblOBMaint->setVisible(!supply);
    for (auto* b : {ui_->cmdSelectDamaged, ui_->cmdRefit, ui_->cmdSelectShipyard}) b->setVisible(false);
    ui_->cboBattle->addItems({"Cakewalk", "Easy", "Average", "Hard", "Impossible"});
    ui_->cboBattle->setCurrentIndex(2);
    ui_->cboMap->addItems({"Do not display", "Combat Fleet", "Patrol Squadron", "Survey Fleet", "System Defence", "Construction Fleet",
                           "Shipyard Complex", "Support Fleet", "Other"});
    ui_->cboMap->setCurrentIndex(-1);
    ui_->cboView->addItems({"Orders", "Move History", "Battlegroup Organization", "Total small craft & cargo", "Fleet Tree View",
                            "Units in Shipyard"});
    ui_->cboView->setCurrentIndex(0);
    for (QComboBox* c : {ui_->cboEqual, ui_->cboEqualOther}) {
        c->addItems({">", "=", "<"});
        c->setCurrentIndex(1);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{ui_->cmdSpeed, ui_->cboEqual, ui_->txtSpeed, ui_->udSpeed}) c->setVisible(false);
    connectControls();
    // The fleet's system on the galactic map, once the map is part of the program.
    ui_->cmdCentre->setEnabled(static_cast<bool>(services().openGalacticMap));
    connect(ui_->cmdCentre, &QPushButton::clicked, this, [this] {
        OpenArgs at;
        at.systemID = selectedId<SystemId>(ui_->cboLocation);
        services().openGalacticMap(at);
    });
    // The other windows the links open stay greyed until they are part of the program.
    const std::pair<QPushButton*, const char*> links[] = {{ui_->cmdBattle, win::frmBattle},         {ui_->cmdDatagroups, win::frmDatagroups},
                                                          {ui_->cmdMoves, win::frmFleetMove},       {ui_->cmdTactical, win::frmBattleMap},
                                                          {ui_->cmdTransfer, win::frmGiveFleet},    {ui_->cmdTree, win::frmFleetTree}};
    for (const auto& [button, form] : links) button->setProperty("linkedForm", QString(form));
    updateFleetCommands();
    blockTyped(this);
    // The keys open their windows on the fleet shown: its race, commander and location.
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.raceID = nRaceID_;
                              if (!nFleetID_) return a;
                              a.fleetID = nFleetID_;
                              a.commanderID = nCommanderID_;
                              a.systemID = nFleetSystemID_;
                              return a;
                          },
                          {},
                          false});
    onRecordsChanged(this, {"Fleet", "Ship", "ShipClass", "RaceSysSurvey", "MapGroup", "ShipSC", "ShipItem"},
                     [this](const Changes& c) { refreshLists(c); });
    runAction("frmFleets_Load", [&] {
        fill(ui_->cboReadiness, readinessEntries());
        PopulateRaceList();
        if (args.raceID && !chooser_->race()) chooser_->choose(args.raceID);
    });
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmFleets::~frmFleets() = default;

void frmFleets::connectControls() {
    connectFleetChoices();
    connectFleetButtons();
    arrangeFrames();
    connectShipMoves();
    connectShipLoads();
    connectFleetSettings();
    connectReportsAndOrders();
    connectShipSelection();
    connectLinks();
}

// The race, fleet and view choices and the fleet lists' filters.
void frmFleets::connectFleetChoices() {
    // A refused password says why; the window stays on the race shown before (its orders box is
    // the shown fleet's, which a save would store, so the refusal does not go there).
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { showRace(r); }, [](RaceId r) {
        RaceAccess granted = askRaceAccess(r);
        if (!granted.covers(r)) dialogs().message(kNotAuthorisedFleets);
        return granted;
    });
    connect(ui_->cboFleets, &QComboBox::activated, this, [this](int) { cboFleets_Click(); });
    connect(ui_->cboOther, &QComboBox::activated, this, [this](int) { showOther(); });
    connect(ui_->cboView, &QComboBox::currentIndexChanged, ui_->stkView, &QStackedWidget::setCurrentIndex);
    // The view the user chooses is remembered for the logged-on race (not when a race choice
    // merely shows its own stored view).
    connect(ui_->cboView, &QComboBox::activated, this, [](int i) {
        if (loggedOnRace().value() <= 0) return;
        SetRaceFleetChoice c{currentAccess(), loggedOnRace(), RaceFleetChoice::View, static_cast<double>(i)};
        runShown(c);
    });
    connect(ui_->cboHigherFleet, &QComboBox::activated, this, [this](int i) {
        if (i > 0) ui_->cboHigherAC->setCurrentIndex(0);
    });
    connect(ui_->cboHigherAC, &QComboBox::activated, this, [this](int i) {
        if (i > 0) ui_->cboHigherFleet->setCurrentIndex(0);
    });
    for (auto* c : {ui_->chkGrade, ui_->chkShipyard, ui_->chkShowAll})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (nFleetID_) cboFleets_Click();
            showOther();
        });
}

// The buttons that make, copy, save, combine and delete fleets and save their drill.
void frmFleets::connectFleetButtons() {
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(ui_->cmdCopyFleet, &QPushButton::clicked, this, [this] { cmdCopyFleet_Click(); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui_->cmdSaveCombine, &QPushButton::clicked, this, [this] { cmdSaveCombine_Click(); });
    connect(ui_->cmdDestShips, &QPushButton::clicked, this, [this] { cmdDestShips_Click(); });
    connect(ui_->cmdSaveDrillChanges, &QPushButton::clicked, this, [this] { cmdSaveDrillChanges_Click(); });
    connect(ui_->cmdRepairShields, &QPushButton::clicked, this, [this] { cmdRepairShields_Click(); });
    connect(ui_->cmdSortType, &QPushButton::clicked, this, [this] { cmdSortType_Click(); });
    ui_->txtImportance->setArrowRange(1, 9);
    connect(ui_->txtImportance, &StepTextBox::textChanged, this, [this] { txtImportance_Change(); });
    connect(ui_->cmdDrill, &QPushButton::clicked, this, [this] { ui_->fmDrill->setVisible(ui_->fmDrill->isHidden()); });
}

// The frames below the ship list, the figures' room, and the map groups frame where the tactical map is installed.
void frmFleets::arrangeFrames() {
    // The commander, drill and map group frames open below the ship list in turn: all three at
    // once would push the window past a small screen.
    oneFrameAtATime({ui_->fmCommander, ui_->fmDrill, ui_->fmMapGroups});
    for (QLineEdit* figure : {ui_->txtMaint, ui_->txtOBMaint, ui_->txtSupplyStatus, ui_->txtWPS, ui_->txtTotalSC, ui_->txtTotalPinnaces})
        roomForFigure(figure, "99999.9");
    // The map groups frame is the tactical map's; without it the button is greyed.
    if (services().attachMapGroups) {
        MapGroupsHost host;
        host.fleetID = [this] { return nFleetID_.value(); };
        host.raceID = [this] { return nRaceID_.value(); };
        host.access = [this] { return access_; };
        host.locationSystemID = [this] { return nFleetSystemID_.value(); };
        host.withGrade = [this] { return ui_->chkGrade->isChecked(); };
        refillMapGroups_ = services().attachMapGroups(this, host);
    } else {
        setUsable(ui_->cmdMapGroups, false, "Greyed: the tactical map is not part of the program");
    }
}

// The fleet's own settings, stored as soon as they change.
void frmFleets::connectFleetSettings() {
    connect(ui_->cboMap, &QComboBox::activated, this, [this](int i) {
        if (bFleetLoading_ || !nFleetID_) return;
        if (i != kShowSystemDefence) {
            SetFleetChoice c{access_, nFleetID_, FleetChoice::MapDisplay, static_cast<double>(i)};
            runShown(c);
            return;
        }
        SetSystemDefence defence{access_, nFleetID_};
        bool moves = false;
        const bool set = mayRun(defence) && runAction("cboMap_Click", [&] { moves = hasPlottedMoves(nFleetID_); }) &&
                         (!moves || dialogs().yesNo(kClearMovesForSysDefence)) && runShown(defence);
        if (!set) runAction("cboMap_Click", [&] { ui_->cboMap->setCurrentIndex(static_cast<int>(loadFleet(nFleetID_).ShowFleet)); });
    });
    connect(ui_->chkAllies, &QCheckBox::clicked, this, [this](bool on) {
        if (bFleetLoading_ || !nFleetID_) return;
        SetFleetChoice c{access_, nFleetID_, FleetChoice::VisibleToAllies, on ? 1.0 : 0.0};
        runShown(c);
    });
    // The importance as typed, fraction and all; the arrows step it from 1 to 9. What is not
    // above 0 is not stored here (Save Fleet stores it).
    ui_->txtImp->setArrowRange(1, 9);
    connect(ui_->txtImp, &StepTextBox::textChanged, this, [this] {
        if (bRaceLoading_ || bFleetLoading_ || !nFleetID_) return;
        const double v = LeadingNumber(s(ui_->txtImp->text()));
        if (!(v > 0)) return;
        SetFleetChoice c{access_, nFleetID_, FleetChoice::Importance, v};
        runShown(c);
    });
}

// The fleet's reports, its commander and grade, its orders and the fleet tree.
void frmFleets::connectReportsAndOrders() {
    connect(ui_->cmdOOB, &QPushButton::clicked, this, [this] { printReport(0); });
    connect(ui_->cmdDeploy, &QPushButton::clicked, this, [this] { printReport(1); });
    connect(ui_->cmdCR, &QPushButton::clicked, this, [this] { printReport(2); });
    connect(ui_->cmdSelectCmdr, &QPushButton::clicked, this, [this] { cmdSelectCmdr_Click(); });
    connect(ui_->cmdGrade, &QPushButton::clicked, this, [this] { cmdGrade_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(ui_->cmdGovt, &QPushButton::clicked, this, [this] { cmdGovt_Click(); });
    connect(ui_->cmdTree, &QPushButton::clicked, this, [this] { cmdTree_Click(); });
}

// The windows the fleet opens on.
void frmFleets::connectLinks() {
    connect(ui_->cmdBattle, &QPushButton::clicked, this, [this] {
        OpenArgs a;
        a.fleetID = selectedId<FleetId>(ui_->cboFleets);
        openLink(win::frmBattle, a);
    });
    // The fleet's own windows open on the fleet shown, with the race's access.
    for (auto [button, formName] : {std::pair{ui_->cmdDatagroups, win::frmDatagroups}, std::pair{ui_->cmdMoves, win::frmFleetMove}})
        connect(button, &QPushButton::clicked, this, [this, formName] {
            OpenArgs a;
            a.raceID = nRaceID_;
            a.fleetID = nFleetID_;
            a.access = access_;
            openLink(formName, a);
        });
    connect(ui_->cmdTactical, &QPushButton::clicked, this, [this] {
        OpenArgs a;
        a.systemID = selectedId<SystemId>(ui_->cboLocation);
        openLink(win::frmBattleMap, a);
    });
    connect(ui_->cmdTransfer, &QPushButton::clicked, this, [this] {
        OpenArgs a;
        a.fleetID = nFleetID_;
        openLink(win::frmGiveFleet, a);
    });
}

void frmFleets::openLink(const char* formName, const OpenArgs& args) {
    if (!services().windows.count(formName)) return;
    openWindow(formName, args);
}

void frmFleets::hideCommanderList() {
    ui_->fmCommander->setVisible(false);
    ui_->lstCommanders->clear();
    setCaption(ui_->cmdSelectCmdr, "Select Cmdr");
}

void frmFleets::cmdSelectCmdr_Click() {
    if (ui_->cmdSelectCmdr->text().remove('&') != "Save") {
        if (!nRaceID_) return;
        std::vector<ListEntry> list;
        runAction("PopulateCommanderList", [&] { list = unassignedCommanders(access_, nRaceID_); });
        if (list.empty()) {
            dialogs().message("No unassigned commanders. Please create a new commander on the Commander Window (F3)");
            return;
        }
        ui_->lstCommanders->clear();
        for (const auto& e : list) {
            auto* item = new QListWidgetItem(q(e.text), ui_->lstCommanders);
            item->setData(Qt::UserRole, static_cast<qlonglong>(e.value));
        }
        ui_->lstCommanders->setCurrentRow(0);
        setCaption(ui_->cmdSelectCmdr, "Save");
        ui_->fmCommander->setVisible(true);
        ui_->fmCommander->raise();
        return;
    }
    const FleetId fleet = selectedId<FleetId>(ui_->cboFleets);
    if (!fleet) {
        dialogs().message("Please choose a fleet");
        return;
    }
    auto* item = ui_->lstCommanders->currentItem();
    AssignCommander assign{access_, fleet, s(ui_->cboFleets->currentText()), CommanderId(item ? item->data(Qt::UserRole).toInt() : 0)};
    if (assign.commanderID) runShown(assign);
    hideCommanderList();
    cboFleets_Click();
}

void frmFleets::cmdGrade_Click() {
    if (!needFleet(nFleetID_)) return;
    RecordBattle battle{access_, nFleetID_, s(ui_->cboFleets->currentText()), ui_->cboBattle->currentIndex(),
                        s(ui_->txtBattleName->text())};
    keepNameLength(battle.battleName, kMaxBattleName, "battle");
    if (!mayRun(battle)) return;
    // Every question comes before the first write.
    BattleQuestions asked;
    if (!runAction("cmdGrade_Click", [&] { asked = battleQuestions(access_, nRaceID_, nFleetID_, battle.battleName); })) return;
    if (asked.again && !dialogs().yesNo(*asked.again)) return;
    battle.creditCommander = asked.commander && dialogs().yesNo(kCreditCommanderQuestion, kCreditCommanderTitle);
    if (!runShown(battle)) return;
    const BattleResult& r = battle.result;
    for (const auto& m : r.messages) dialogs().message(m.text, m.title);
    if (r.notes.empty()) return;
    if (QWidget* old = findForm(win::frmFleetNotes)) old->close();
    auto* notes = new frmFleetNotes;
    notes->setNotes(r.notes);
    notes->show();
}

void frmFleets::PopulateRaceList() {
    std::vector<FillItem> races;
    for (const auto& e : raceEntries(game().nGameID)) races.push_back({e.text, static_cast<int32_t>(e.value)});
    chooser_->fill(races);
}

void frmFleets::clearRaceLists() {
    for (QComboBox* c : {ui_->cboFleets, ui_->cboHigherFleet, ui_->cboHigherAC, ui_->cboCombine, ui_->cboOther, ui_->cboLocation, ui_->cboSC})
        c->clear();
    for (QListWidget* l : {ui_->lstShips, ui_->lstOther, ui_->lstShipyard, ui_->lstShipsDrilled}) l->clear();
    ui_->FleetTreeView->clear();
    nFleetID_ = nOtherFleetID_ = FleetId();
    ui_->cmdUpdate->setEnabled(false);
    ui_->cmdDelete->setEnabled(false);
    updateFleetCommands();
}

void frmFleets::cboRace_Click() { chooser_->choose(selectedId<RaceId>(ui_->cboRace)); }

void frmFleets::showRace(RaceId raceID) {
    for (auto* t : {ui_->txtOrders, ui_->txtHistory, ui_->txtOrganization, ui_->txtSmallCraft}) t->clear();
    ui_->txtCommander->clear();
    ui_->txtMaint->clear();
    ui_->txtSupplyStatus->clear();
    bRaceLoading_ = true;
    runAction("cboRace_Click", [&] {
        // The chooser asked the access; a player's password let the window in for another race.
        const bool byPassword = askedForPassword(raceID);
        access_ = chooser_->access();
        nRaceID_ = raceID;
        hideCommanderList();
        if (byPassword) ui_->txtOrders->setPlainText(kFleetAccessAuthorised);
        ImportanceFilter f = readImportanceFilter(access_, raceID);
        ui_->txtImportance->setText(q(NumberText(f.value)));
        if (!filterCaption(f.type).empty()) {
            ui_->cmdSortType->setText(q(filterCaption(f.type)));
            ui_->cmdSortType->setToolTip(q(filterTooltip(f.type, true)));
        }
        const int view = fleetViewOption(access_, raceID);
        ui_->cboView->setCurrentIndex(view >= 0 && view < ui_->cboView->count() ? view : 0);
        fill(ui_->cboHigherAC, adminCommandEntries(access_, raceID), kNoHigherCommand);
        ui_->cboHigherAC->setCurrentIndex(0);
        const auto systems = systemEntries(access_, game().nGameID, raceID);
        fill(ui_->cboLocation, systems);
        PopulateFleetList();
    });
    bRaceLoading_ = false;
}

void frmFleets::PopulateFleetList() {
    bool found = true;
    const auto fleets = nRaceID_ ? fleetEntries(access_, nRaceID_, &found) : std::vector<ListEntry>{};
    if (nRaceID_ && !found) dialogs().message("ERROR: Active race not found in PopulateFleetList");
    const SharedEntries entries = shared(fleets);
    fill(ui_->cboFleets, entries);
    fill(ui_->cboHigherFleet, entries, kNoHigherCommand);
    fill(ui_->cboCombine, entries);
    fill(ui_->cboOther, entries);
    if (!fleets.empty()) {
        ui_->cboHigherFleet->setCurrentIndex(0);
        ui_->cboCombine->setCurrentIndex(0);
    }
    if (nOpenFleetID_.value() > 0) {
        const FleetId id = nOpenFleetID_;
        nOpenFleetID_ = FleetId();
        selectFleet(id);
    } else if (!fleets.empty() && !bNoAutoSelect_) {
        ui_->cboFleets->setCurrentIndex(0);
        cboFleets_Click();
    }
}

// The commands on the fleet shown are live only while there is one; a link whose window is not
// part of the program stays greyed. Each greyed command says why.
void frmFleets::updateFleetCommands() {
    static const char* const kOnTheFleet[] = {"cmdCopyFleet", "cmdReorganize", "cmdDestShips",     "cmdGovt",
                                              "cmdReloadMg",  "cmdDrill",      "cmdRepairShields", "cmdSetAllSC",
                                              "cmdDeleteAll", "cmdSaveCombine", "cmdSelectCmdr",   "cmdOOB",
                                              "cmdCR",        "cmdGrade",      "cmdSaveDrillChanges", "Command1"};
    const bool fleet = static_cast<bool>(nFleetID_);
    auto set = [](QPushButton* b, bool live, const char* why) { setUsable(b, live, QString::fromUtf8(why)); };
    constexpr const char* kNoFleet = "Greyed: choose a fleet first";
    for (const char* name : kOnTheFleet)
        if (auto* b = findChild<QPushButton*>(name)) set(b, fleet, kNoFleet);
    // The commands of later parts of the program stay greyed until those parts are installed.
    const std::pair<QPushButton*, bool> services_[] = {{ui_->cmdShipyard, static_cast<bool>(services().sendShipsToShipyard)},
                                                       {ui_->cmdXO, static_cast<bool>(services().reloadXOFromMagazine)}};
    for (const auto& [b, installed] : services_) {
        if (!installed) set(b, false, "Greyed: this command is not part of the program yet");
        else set(b, fleet, kNoFleet);
    }
    for (auto* b : findChildren<QPushButton*>()) {
        const QString form = b->property("linkedForm").toString();
        if (form.isEmpty()) continue;
        if (services().windows.count(form.toStdString()) == 0) set(b, false, "Greyed: this window is not part of the program yet");
        else set(b, fleet || b == ui_->cmdMoves, kNoFleet);
    }
}

void frmFleets::selectFleet(FleetId fleetID) {
    const int i = ui_->cboFleets->findData(static_cast<qlonglong>(fleetID.value()));
    if (i < 0) return;
    ui_->cboFleets->setCurrentIndex(i);
    cboFleets_Click();
}

void frmFleets::cboFleets_Click() {
    const FleetId fleetID = selectedId<FleetId>(ui_->cboFleets);
    if (!fleetID) return;
    bFleetLoading_ = true;
    runAction("cboFleets_Click", [&] {
        FleetRow f = loadFleet(fleetID);
        if (!f.FleetID || f.RaceID != nRaceID_) {
            dialogs().message("No Record of Fleet in cboFleets_Click");
            return;
        }
        nFleetID_ = f.FleetID;
        nFleetSystemID_ = f.SystemID;
        nOBMaint_ = f.OBMaint;
        shownFleet_ = f;
        FleetCommander c = fleetCommander(fleetID);
        nCommanderID_ = c.CommanderID;
        ui_->txtCommander->setText(q(c.Name));
        const FleetShips ships = showShips(f, c.GradeID);
        ui_->txtOBMaint->setText(q(NumberText(f.OBMaint)));
        ui_->cboReadiness->setCurrentIndex(f.ReadinessID.value() - 1);
        selectData(ui_->cboLocation, f.SystemID);
        selectData(ui_->cboHigherFleet, f.HigherFleetID);
        selectData(ui_->cboHigherAC, f.HigherCommandID);
        if (f.HigherFleetID && ui_->cboHigherFleet->currentIndex() < 0) ui_->cboHigherFleet->setCurrentIndex(0);
        ui_->cboMap->setCurrentIndex(f.ShowFleet);
        ui_->chkAllies->setChecked(f.Visible == 1);
        ui_->txtImp->setText(q(NumberText(f.Importance)));
        ui_->txtOrders->setPlainText(q(f.Orders));
        ui_->txtHistory->setPlainText(q(f.History));
        ui_->txtOrganization->setPlainText(q(organisationText(fleetID)));
        ui_->txtSmallCraft->setPlainText(q(ShowFleetSC(fleetID)));
        fill(ui_->cboSC, ListFleetSC(fleetID));
        if (ui_->cboSC->count() > 0) ui_->cboSC->setCurrentIndex(0);
        fillTree(f, ships);
        // A fleet combines with another: the list offers first a fleet other than the one shown.
        if (selectedId<FleetId>(ui_->cboCombine) == fleetID)
            for (int i = 0; i < ui_->cboCombine->count(); ++i)
                if (ui_->cboCombine->itemData(i).toLongLong() != fleetID.value()) {
                    ui_->cboCombine->setCurrentIndex(i);
                    break;
                }
        ui_->cmdUpdate->setEnabled(true);
        ui_->cmdDelete->setEnabled(true);
    });
    bFleetLoading_ = false;
    updateFleetCommands();
    if (refillMapGroups_ && !ui_->fmMapGroups->isHidden()) refillMapGroups_();
}

// The fleet's ships and the figures taken from them; the boxes the user edits are left alone.
// Gives back the fleet's own ship rows, which the tree shows as well.
FleetShips frmFleets::showShips(const FleetRow& f, long commanderGrade) {
    const FleetId fleetID = f.FleetID;
    ShipListing l = listShips(access_, nRaceID_, fleetID, commanderGrade,
                              {ui_->chkGrade->isChecked(), ui_->chkShipyard->isChecked(), ui_->chkShowAll->isChecked()});
    if (!l.cycleMessage.empty()) dialogs().message(l.cycleMessage);
    fill(ui_->lstShips, l.ships);
    fill(ui_->lstShipyard, l.shipyard);
    fill(ui_->lstShipsDrilled, l.drill, true);
    const double maintenance = fleetMaintenance(l.maintenance, f.ReadinessID);
    // The figure is the game's Round to one place already (a half goes down), shown plain: 0 as "0".
    ui_->txtMaint->setText(q(MoneyText(maintenance, MoneyForm::Plain)));
    const SupplyBox box = systemSupplyBox(access_, nRaceID_, f.SystemID, maintenance, game().bSupplyRulesActive);
    ui_->txtSupplyStatus->setText(q(box.text));
    for (QWidget* w : {static_cast<QWidget*>(ui_->fmMaint), static_cast<QWidget*>(ui_->lblSupplyStatus),
                       static_cast<QWidget*>(ui_->lblMaint)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, box.shortfall ? Qt::red : Qt::black);
        w->setPalette(pal);
    }
    const supply::SmallCraftTotal craft = supply::CalculateTotalSmallCraft(fleetID);
    ui_->txtTotalSC->setText(QString::number(craft.total));
    ui_->txtTotalPinnaces->setText(QString::number(craft.pinnaces));
    ui_->txtWPS->setText(QString::number(l.wpSurvey));
    ui_->tstSBS->setText(QString::number(l.bodySurvey));
    return std::move(l.own);
}

// Fleets, ships, classes, known systems, small craft and cargo stored by other windows (the unit,
// class and small craft windows, the map, the link editor, the system window) show in the lists;
// the fleet shown and what is typed into it stay. A fleet shown that is gone gives way to its
// neighbour.
void frmFleets::refreshLists(const Changes& c) {
    if (!nRaceID_ || bRaceLoading_ || bFleetLoading_) return;
    bool gone = false;
    runAction("RefreshLists", [&] {
        auto keep = [](QComboBox* box, const SharedEntries& entries, const char* none) {
            refillKeepingTyped(box, [&] {
                const long chosen = selectedItemData(box);
                const bool was = box->currentIndex() >= 0;
                fill(box, entries, none);
                if (was) selectData(box, chosen);
            });
        };
        if (c.touches("RaceSysSurvey")) keep(ui_->cboLocation, shared(systemEntries(access_, game().nGameID, nRaceID_)), nullptr);
        if (c.touches("Fleet")) {
            const auto fleets = fleetEntries(access_, nRaceID_);
            gone = nFleetID_ && std::none_of(fleets.begin(), fleets.end(), [&](const ListEntry& e) { return e.value == nFleetID_.value(); });
            if (gone) return;
            const SharedEntries entries = shared(fleets);
            refillKeepingTyped(ui_->cboFleets, [&] {
                fill(ui_->cboFleets, entries);
                if (nFleetID_) selectData(ui_->cboFleets, nFleetID_);
            });
            keep(ui_->cboHigherFleet, entries, kNoHigherCommand);
            keep(ui_->cboCombine, entries, nullptr);
            keep(ui_->cboOther, entries, nullptr);
        }
        // Small craft and cargo moved by the small craft window change the totals and the tree.
        if (!nFleetID_ || !c.touches({"Ship", "ShipClass", "Fleet", "ShipSC", "ShipItem"})) return;
        const FleetRow f = loadFleet(nFleetID_);
        if (!f.FleetID) return;
        const FleetShips ships = showShips(f, fleetCommander(nFleetID_).GradeID);
        ui_->txtOrganization->setPlainText(q(organisationText(nFleetID_)));
        ui_->txtSmallCraft->setPlainText(q(ShowFleetSC(nFleetID_)));
        fillTree(f, ships);
    });
    if (gone) return showFleetAfterRemoval(std::max(1, ui_->cboFleets->currentIndex()));
    if (nOtherFleetID_ && (c.touches("Ship") || c.touches("Fleet"))) showOther();
    // The map groups frame lists the groups' ships: a ship destroyed or moved elsewhere leaves it.
    if (nFleetID_ && refillMapGroups_ && !ui_->fmMapGroups->isHidden() && (c.touches("Ship") || c.touches("MapGroup") || c.touches("Fleet")))
        refillMapGroups_();
}

void frmFleets::fillTree(const FleetRow& f, const FleetShips& ships) {
    auto* tree = ui_->FleetTreeView;
    tree->clear();
    tree->setRootIsDecorated(true);
    const TreeNode root = fleetTree(f, ships);
    if (root.tag.empty()) return;
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* parent, const TreeNode& n) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, q(n.text));
        item->setData(0, Qt::UserRole, q(n.tag));
        for (const TreeNode& c : n.children) add(item, c);
    };
    add(nullptr, root);
    tree->topLevelItem(0)->setExpanded(true);
}

void frmFleets::treeNodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    const std::string tag = s(node->data(0, Qt::UserRole).toString());
    if (tag.size() < 2) return;
    // Tags are a letter and the row's key, written by the tree's builder.
    const long id = std::strtol(tag.c_str() + 1, nullptr, 10);
    OpenArgs a;
    switch (tag[0]) {
        case 'C':
            a.classID = ShipClassId(id);
            openOn(win::frmClass, a);
            break;
        case 'S':
            // The fleet's ships are the race's shown here, which need not be the default race.
            a.shipID = ShipId(id);
            a.raceID = nRaceID_;
            a.access = access_;
            openOn(win::frmShip, a);
            break;
        case 'X':
            // The small craft and cargo window works for the logged-on race.
            a.shipID = ShipId(id);
            a.raceID = loggedOnRace();
            runAction("FleetTreeView_NodeClick", [&] {
                a.techLevel = GetRaceTechLevel(loggedOnRace());
            });
            openOn(win::frmSC, a);
            break;
        default: break;
    }
}

void frmFleets::cmdTree_Click() {
    if (!services().windows.count(win::frmFleetTree)) return;
    UnloadFormByName(win::frmFleetTree);
    OpenArgs a;
    a.raceID = nRaceID_;
    a.treeType = kTreeFleets;
    openWindow(win::frmFleetTree, a);
}

void frmFleets::showOther() {
    const FleetId other = selectedId<FleetId>(ui_->cboOther);
    if (!other) return;
    runAction("cboOther_Click", [&] {
        nOtherFleetID_ = other;
        fill(ui_->lstOther, listOtherShips(other, {ui_->chkGrade->isChecked(), ui_->chkShipyard->isChecked(), false}));
    });
}

void frmFleets::cmdNew_Click() {
    if (ui_->cboLocation->currentIndex() < 0 && ui_->cboLocation->count() > 0) ui_->cboLocation->setCurrentIndex(0);
    // Without a race chosen there is no access to ask with.
    if (!nRaceID_) {
        dialogs().message(kChooseRace);
        return;
    }
    NewFleet made{access_, nRaceID_, selectedId<SystemId>(ui_->cboLocation)};
    if (!runShown(made)) return;
    const FleetId id = made.made;
    nFleetID_ = id;
    bNoAutoSelect_ = true;
    runAction("PopulateFleetList", [&] { PopulateFleetList(); });
    bNoAutoSelect_ = false;
    const int i = ui_->cboFleets->findText(kNewFleetName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        ui_->cboFleets->setCurrentIndex(i);
        cboFleets_Click();
    }
    ui_->cmdNew->setEnabled(false);
    ui_->cmdUpdate->setEnabled(true);
    ui_->cmdDelete->setEnabled(true);
    ui_->cboFleets->setFocus();
}

void frmFleets::cmdCopyFleet_Click() {
    const FleetId source = selectedId<FleetId>(ui_->cboFleets);
    if (!source) {
        dialogs().message(kChooseFleetToCopy);
        return;
    }
    const std::optional<RaceAccess> referee = guardAccess({GuardKind::SpaceMaster, kNeedSMForFleetCopy});
    if (!referee) return;
    CopyFleet copy{*referee, source, false, ""};
    copy.withSC = dialogs().yesNo(kCopyWithSCQuestion);
    if (!mayRun(copy)) return;
    copy.name = askName("Please enter new fleet name", "New Fleet Name", "fleet", kMaxFleetName).value_or("");
    runShown(copy);
    nOpenFleetID_ = copy.made;
    runAction("PopulateFleetList", [&] { PopulateFleetList(); });
}

void frmFleets::cmdUpdate_Click() {
    FleetEdits e;
    e.FleetID = nFleetID_;
    e.RaceID = nRaceID_;
    e.FleetName = s(ui_->cboFleets->currentText());
    e.HigherFleetID = selectedId<FleetId>(ui_->cboHigherFleet);
    e.HigherCommandID = AdminCommandId(static_cast<int32_t>(selectedItemData(ui_->cboHigherAC)));
    e.SystemID = ui_->cboLocation->currentIndex() < 0 ? nFleetSystemID_ : selectedId<SystemId>(ui_->cboLocation);
    e.visible = ui_->chkAllies->isChecked();
    e.History = s(ui_->txtHistory->toPlainText());
    e.Orders = s(ui_->txtOrders->toPlainText());
    // The list holds the states in order of their ids, which run from 1 without gaps.
    if (const int i = ui_->cboReadiness->currentIndex(); i >= 0) e.readinessID = ReadinessId(i + 1);
    e.shown = shownFleet_;
    const FleetBoxes boxes = readFleetBoxes(s(ui_->txtOBMaint->text()), s(ui_->txtImp->text()));
    SaveFleet save{access_, e, boxes.figures, nOBMaint_, nFleetSystemID_};
    SaveResult r;
    if (!boxes.refusal.empty()) {
        CommandRefusal before;
        if (runAction(SaveFleet::command, [&] { before = refusalBeforeFigures(save); })) dialogs().message(before.value_or(boxes.refusal));
    } else if (mayRun(save)) {
        keepNameLength(save.edits.FleetName, kMaxFleetName, kFleetNameThing);
        if (runShown(save)) r = save.result;
    }
    if (r.changedElsewhere) {
        dialogs().message(r.note);
        // What the fleet holds now, in place of the edits that were not saved.
        bNoAutoSelect_ = true;
        runAction("PopulateFleetList", [&] { PopulateFleetList(); });
        bNoAutoSelect_ = false;
        selectFleet(nFleetID_);
        return;
    }
    if (e.FleetName.empty() || e.FleetName == kNewFleetName) return;
    if (r.saved) {
        // A later save compares with the fleet as stored now.
        runAction("cmdUpdate_Click", [&] { shownFleet_ = loadFleet(nFleetID_); });
        confirmStored(this, "Saved fleet " + q(r.name));
        // Even when the filter now hides the fleet, a second save charges only a further change.
        nOBMaint_ = r.OBMaint;
        nFleetSystemID_ = r.SystemID;
        bNoAutoSelect_ = true;
        runAction("PopulateFleetList", [&] { PopulateFleetList(); });
        bNoAutoSelect_ = false;
        selectFleet(nFleetID_);
        ui_->cmdNew->setEnabled(true);
    }
    ui_->cboFleets->setFocus();
}

void frmFleets::cmdDelete_Click() {
    if (!needFleet(nFleetID_)) return;
    int p = ui_->cboFleets->currentIndex();
    if (p <= 0) p = 1;
    DeleteFleet del{access_, nFleetID_};
    if (mayRun(del) && dialogs().yesNo(deleteFleetQuestion(ui_->lstShips->count() > 0)) && runShown(del)) showFleetAfterRemoval(p);
    ui_->cmdNew->setEnabled(true);
}

// After the shown fleet went: the fleet above it in the list (the first when it was first), or
// an empty window when none is left.
void frmFleets::showFleetAfterRemoval(int position) {
    nFleetID_ = FleetId();
    bNoAutoSelect_ = true;
    runAction("PopulateFleetList", [&] { PopulateFleetList(); });
    bNoAutoSelect_ = false;
    if (ui_->cboFleets->count() > 0) {
        ui_->cboFleets->setCurrentIndex(std::min(position - 1, ui_->cboFleets->count() - 1));
        cboFleets_Click();
    } else {
        clearRaceLists();
        ui_->txtCommander->clear();
        for (auto* t : {ui_->txtOrders, ui_->txtHistory, ui_->txtOrganization, ui_->txtSmallCraft}) t->clear();
        fill(ui_->cboHigherFleet, std::vector<ListEntry>{}, kNoHigherCommand);
    }
    showOther();
}

void frmFleets::Command1_Click() {
    if (!needFleet(nFleetID_)) return;
    int p = ui_->cboFleets->currentIndex();
    if (p <= 0) p = 1;
    DestroyFleet destroy{access_, nFleetID_};
    if (mayRun(destroy) && dialogs().yesNo(kDestroyFleetQuestion) && runShown(destroy)) showFleetAfterRemoval(p);
}

void frmFleets::cmdSaveCombine_Click() {
    const FleetId target = selectedId<FleetId>(ui_->cboCombine);
    CombineFleets combine{access_, nFleetID_, target};
    if (!mayRun(combine)) return;
    std::string question;
    if (!runAction("cmdSaveCombine_Click", [&] { question = combineQuestion(nFleetID_, target); })) return;
    if (!dialogs().yesNo(question)) return;
    const QString from = ui_->cboFleets->currentText(), into = ui_->cboCombine->currentText();
    if (runShown(combine)) {
        if (!combine.note.empty()) dialogs().message(combine.note);
        confirmStored(this, "Combined " + from + " into " + into);
        nOpenFleetID_ = target;
        runAction("PopulateFleetList", [&] { PopulateFleetList(); });
    }
}

void frmFleets::cmdSortType_Click() {
    if (!nRaceID_) return;
    const int type = nextFilterType(s(ui_->cmdSortType->text()));
    SetRaceFleetChoice c{access_, nRaceID_, RaceFleetChoice::FilterType, static_cast<double>(type)};
    if (!runShown(c)) return;
    ui_->cmdSortType->setText(q(filterCaption(type)));
    ui_->cmdSortType->setToolTip(q(filterTooltip(type, false)));
    runAction("cmdSortType_Click", [&] { PopulateFleetList(); });
}

void frmFleets::txtImportance_Change() {
    if (bRaceLoading_ || !nRaceID_) return;
    // Typed text is read by its leading number; what is not above 0 stores nothing. There is no
    // upper bound here: only the arrows keep to 1 to 9.
    const double v = LeadingNumber(s(ui_->txtImportance->text()));
    if (!(v > 0)) return;
    SetRaceFleetChoice c{access_, nRaceID_, RaceFleetChoice::FilterValue, v};
    if (!runShown(c)) return;
    runAction("txtImportance_Change", [&] { PopulateFleetList(); });
}

void frmFleets::printReport(int which) {
    FleetReportContext fw;
    fw.raceSelected = static_cast<bool>(nRaceID_);
    fw.nRaceID = nRaceID_;
    fw.nFleetID = nFleetID_;
    const QFontMetricsF fm(font());
    fw.textWidth = [fm, this](const std::string& t) {
        return fm.horizontalAdvance(q(t)) * 1440.0 / logicalDpiX();
    };
    fw.askListKind = []() -> std::optional<FleetListKind> {
        const Answer a = dialogs().yesNoCancel(kDetailedFleetQuestion);
        if (a == Answer::Cancel) return std::nullopt;
        FleetListKind kind;
        kind.detailed = a == Answer::Yes;
        if (kind.detailed) kind.smallCraft = dialogs().yesNo(kFleetSmallCraftQuestion);
        return kind;
    };
    reports::RunResult r = reports::runReport(which == 0 ? DetailedOOB(fw) : which == 1 ? PrintDeploy(fw) : PrintFleet(fw));
    if (r.outcome == reports::RunOutcome::NoRace) ui_->cboRace->setFocus();
}

}  // namespace vt::ui
