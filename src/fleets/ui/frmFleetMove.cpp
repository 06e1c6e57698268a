#include "fleets/ui/frmFleetMove.h"

#include "core/currentgame.h"
#include "core/ui/confirm.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "core/action.h"
#include "core/command.h"
#include "core/loggedon.h"
#include "core/ui/runcommand.h"
#include "core/ui/racechooser.h"
#include "core/access.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/ui/boxes.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "fleets/fleetchoices.h"
#include "fleets/fleetdata.h"
#include "fleets/movement.h"
#include "ui_frmFleetMove.h"
#include "core/ui/qstrings.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

using namespace vt::fleets;

namespace {

using vt::ui::shorthand::q;

void fillCombo(QComboBox* c, const std::vector<ListEntry>& entries) {
    QSignalBlocker quiet(c);
    c->clear();
    for (const auto& e : entries) c->addItem(q(e.text), static_cast<qlonglong>(e.value));
    c->setCurrentIndex(-1);
}

void addLine(QListWidget* l, const std::string& text, SystemId systemID) {
    auto* item = new QListWidgetItem(q(text), l);
    item->setData(Qt::UserRole, static_cast<qlonglong>(systemID.value()));
}

SystemId lineSystem(const QListWidgetItem* item) { return SystemId(item->data(Qt::UserRole).toInt()); }

const char* kGotoDefaultOnly = "This function will only work if the race selected in Fleet Moves is the current default race";
const char* kGotoNoFleet = "Fleet not found in cmdGoto_Click";
const char* kSaveNeedsAFleet = "Greyed: choose a fleet of a race you may act for first";

}  // namespace

namespace {
// A list reached from the keyboard (its caption's letter, Tab) shows the line it lands on chosen, so
// Add Move takes what is seen; the fill itself chooses nothing.
class ChooseOnKeyboardFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            auto* list = qobject_cast<QListWidget*>(o);
            if (list && list->count() > 0 && list->selectedItems().isEmpty() &&
                (reason == Qt::ShortcutFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
                list->setCurrentRow(std::max(list->currentRow(), 0));
        }
        return false;
    }
};
}  // namespace

frmFleetMove::frmFleetMove(const OpenArgs& args, QWidget* parent) : RegisteredWindow(win::frmFleetMove, parent), ui_(std::make_unique<Ui::frmFleetMove>()) {
    ui_->setupUi(this);
    nOpenFleetID_ = args.fleetID;
    // A race outside the game, or one not granted, is said and leaves the race shown before.
    // Opened from a window showing a race's fleet (the fleet window), it shows that race with the
    // access that window was let in with, rather than no race until one is chosen again.
    const RaceAccess handed = args.access;
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { showRace(r); }, [handed](RaceId r) -> RaceAccess {
        if (!inCurrentGame(r)) {
            dialogs().message(kNoMovementRace);
            return {};
        }
        if (handed.covers(r)) return handed;
        RaceAccess access = askRaceAccess(r);
        if (!access.covers(r)) dialogs().message(kNotAuthorisedFleets);
        return access;
    });
    connect(ui_->cboFleets, &QComboBox::activated, this, [this](int) { cboFleets_Click(); });
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ui_->lstOptions->installEventFilter(new ChooseOnKeyboardFocus(ui_->lstOptions));
    connect(ui_->lstOptions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { cmdAdd_Click(); });
    connect(ui_->cmdPause, &QPushButton::clicked, this, [this] { addLine(ui_->lstMove, kPauseLine, SystemId()); });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    ui::numberBox(ui_->txtSpeed, speedField(), ui_->cmdSave);
    connect(ui_->cmdSysDefence, &QPushButton::clicked, this, [this] {
        SetSystemDefence defence{access_, nFleetID_};
        bool moves = false;
        const bool set = mayRun(defence) && runAction("cmdSysDefence_Click", [&] { moves = hasPlottedMoves(nFleetID_); }) &&
                         (!moves || dialogs().yesNo(kClearMovesForSysDefence)) && runShown(defence);
        if (set) cboFleets_Click();  // the cleared path shows
        ui_->cboFleets->setFocus();
    });
    connect(ui_->cmdGoto, &QPushButton::clicked, this, [this] { cmdGoto_Click(); });
    connect(ui_->chkCentre, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked) cmdGoto_Click();
    });
    connect(ui_->cmdOOB, &QPushButton::clicked, this, [] {
        if (QWidget* map = findForm(win::frmAltMap))
            if (auto* views = map->findChild<QComboBox*>("cboViews")) views->setCurrentIndex(4);
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    updateMapTools();
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.fleetID = selectedId<FleetId>(ui_->cboFleets);
                              a.systemID = nStartSystemID_;
                              return a;
                          },
                          {},
                          false});
    PopulateRaceList();
    if (args.raceID && args.access.covers(args.raceID) && chooser_->race() != args.raceID) {
        nOpenFleetID_ = args.fleetID;
        chooser_->choose(args.raceID);
    }
    nOpenFleetID_ = FleetId();  // the hand-over counts only while the window loads
    // Fleets made, renamed, moved or emptied elsewhere show here at once.
    onRecordsChanged(this, {"Fleet", "Ship"}, [this](const Changes& c) { followChanges(c); });
    formLoad(this);
}

frmFleetMove::~frmFleetMove() = default;

void frmFleetMove::PopulateRaceList() {
    std::vector<ListEntry> races;
    runAction("PopulateRaceList", [&] { races = raceEntries(currentGameId()); });
    std::vector<FillItem> items;
    for (const auto& e : races) items.push_back({e.text, static_cast<int32_t>(e.value)});
    chooser_->fill(items);
}

void frmFleetMove::unbind() {
    nFleetID_ = FleetId();
    nStartSystemID_ = SystemId();
    setUsable(ui_->cmdSave, false, kSaveNeedsAFleet);
}

void frmFleetMove::clearFleet() {
    // Bound to no fleet: Save and Sys Defence cannot reach the fleet shown before.
    unbind();
    ui_->txtLocation->clear();
    ui_->txtSpeed->clear();
    ui_->lstMove->clear();
    ui_->lstOptions->clear();
}

void frmFleetMove::cboRace_Click() { chooser_->choose(selectedId<RaceId>(ui_->cboRace)); }

void frmFleetMove::showRace(RaceId raceID) {
    access_ = chooser_->access();
    nRaceID_ = raceID;
    PopulateFleetList();
}

void frmFleetMove::PopulateFleetList() {
    std::vector<ListEntry> fleets;
    runAction("PopulateFleetList", [&] { fleets = movableFleetEntries(access_, nRaceID_); });
    fillCombo(ui_->cboFleets, fleets);
    if (nOpenFleetID_.value() >= 1) {
        ui_->cboFleets->setCurrentIndex(ui_->cboFleets->findData(static_cast<qlonglong>(nOpenFleetID_.value())));
        nOpenFleetID_ = FleetId();
    } else if (ui_->cboFleets->count() > 0) {
        ui_->cboFleets->setCurrentIndex(0);
    }
    if (ui_->cboFleets->currentIndex() >= 0) cboFleets_Click();
}

void frmFleetMove::cboFleets_Click() {
    const FleetId fleetID = selectedId<FleetId>(ui_->cboFleets);
    if (!fleetID) return;
    std::optional<FleetMoveView> v;
    runAction("cboFleets", [&] {
        v = loadFleetMove(access_, fleetID, nRaceID_);
        if (!v) dialogs().message(kNoRecordOfFleet);
    });
    if (!v) {
        clearFleet();
    } else {
        nFleetID_ = v->orders.FleetID;
        nStartSystemID_ = v->orders.SystemID;
        setUsable(ui_->cmdSave, true, kSaveNeedsAFleet);
        showPlace(*v);
        ui_->chkPatrol->setChecked(switchOn(v->orders.Patrol));
        ui_->chkMessage->setChecked(switchOn(v->orders.ArrivalMessage));
        ui_->chkWP->setChecked(switchOn(v->orders.AutoSurveyWP));
        ui_->chkHab->setChecked(switchOn(v->orders.AutoSurveyHab));
        ui_->chkNonHab->setChecked(switchOn(v->orders.AutoSurveyNonHab));
        ui_->chkAst->setChecked(switchOn(v->orders.AutoSurveyAst));
        ui_->lstMove->clear();
        for (const PathLine& line : v->path) addLine(ui_->lstMove, line.text, line.systemID);
        PopulateAdjacentSystems(v->lastMoveSystem.value() > 0 ? v->lastMoveSystem : nStartSystemID_);
    }
    if (ui_->chkCentre->isChecked() && services().centreMap) services().centreMap(nStartSystemID_);
}

void frmFleetMove::showPlace(const fleets::FleetMoveView& v) {
    ui_->txtLocation->setText(q(v.location));
    ui_->txtSpeed->setText(q(NumberText(v.orders.Speed)));
}

void frmFleetMove::UpdateFleetMoves() { cboFleets_Click(); }

// The fleet list again, on the fleet chosen while it is still there. The fleet's own view is read
// again only when its row changed (its path, place, speed or name): a change to another fleet
// leaves a path being plotted here as it is.
void frmFleetMove::followChanges(const Changes& c) {
    if (!nRaceID_ || !access_.covers(nRaceID_)) return;
    const FleetId chosen = nFleetID_;
    std::vector<ListEntry> fleets;
    if (!runAction("PopulateFleetList", [&] { fleets = movableFleetEntries(access_, nRaceID_); })) return;
    fillCombo(ui_->cboFleets, fleets);
    const int at = chosen ? ui_->cboFleets->findData(static_cast<qlonglong>(chosen.value())) : -1;
    if (at >= 0) {
        QSignalBlocker quiet(ui_->cboFleets);
        ui_->cboFleets->setCurrentIndex(at);
        if (c.touchesRow("Fleet", chosen.value())) {
            cboFleets_Click();
        } else if (c.touches("Ship")) {
            // Ships joined or left: the speed and place, the path kept.
            std::optional<FleetMoveView> v;
            runAction("cboFleets", [&] { v = loadFleetMove(access_, chosen, nRaceID_); });
            if (v) showPlace(*v);
        }
        return;
    }
    if (ui_->cboFleets->count() > 0) {
        ui_->cboFleets->setCurrentIndex(0);
        cboFleets_Click();
    } else {
        clearFleet();
    }
}

void frmFleetMove::PopulateAdjacentSystems(SystemId systemID) {
    std::vector<ListEntry> next;
    runAction("PopulateAdjacentSystems", [&] { next = adjacentSystems(access_, nRaceID_, systemID); });
    ui_->lstOptions->clear();
    for (const auto& e : next) addLine(ui_->lstOptions, e.text, SystemId(static_cast<int32_t>(e.value)));
}

SystemId frmFleetMove::pathEndSystem() const {
    for (int i = ui_->lstMove->count() - 1; i >= 0; --i)
        if (SystemId s = lineSystem(ui_->lstMove->item(i)); s.value() > 0) return s;
    return nStartSystemID_;
}

void frmFleetMove::cmdAdd_Click() {
    QListWidgetItem* chosen = ui_->lstOptions->currentItem();
    if (!chosen || !chosen->isSelected()) return;
    const SystemId sys = lineSystem(chosen);
    addLine(ui_->lstMove, chosen->text().toStdString(), sys);
    PopulateAdjacentSystems(sys);
    if (ui_->lstOptions->count() > 0) ui_->lstOptions->setCurrentRow(0);
}

void frmFleetMove::cmdRemove_Click() {
    if (ui_->lstMove->count() > 0) delete ui_->lstMove->takeItem(ui_->lstMove->count() - 1);
    PopulateAdjacentSystems(pathEndSystem());
}

void frmFleetMove::cmdSave_Click() {
    if (ui_->cboFleets->currentIndex() < 0) {
        const bool none = ui_->cboFleets->count() == 0 && ui_->cboRace->currentIndex() >= 0;
        dialogs().message(none ? kNoFleetToMove : kSelectFleet);
        ui_->cboFleets->setFocus();
        return;
    }
    MoveOrders o;
    o.fleetID = nFleetID_;
    o.startSystemID = nStartSystemID_;
    for (int i = 0; i < ui_->lstMove->count(); ++i) o.path.push_back(lineSystem(ui_->lstMove->item(i)));
    o.patrol = ui_->chkPatrol->isChecked();
    o.arrival = ui_->chkMessage->isChecked();
    o.subFleets = ui_->chkSubFleets->isChecked();
    o.setSubSpeed = ui_->chkSetSubSpeed->isChecked();
    o.wp = ui_->chkWP->isChecked();
    o.hab = ui_->chkHab->isChecked();
    o.nonHab = ui_->chkNonHab->isChecked();
    o.ast = ui_->chkAst->isChecked();
    o.speedText = ui_->txtSpeed->text().toStdString();
    SaveFleetMoves save{access_, o};
    const CommandResult ran = run(save);
    MoveSave result = MoveSave::Saved;
    if (ran.refused()) {
        dialogs().message(ran.refusal);
        ui::showStoredBoxes(this);  // the speed stored, not the one refused
        runAction("cmdSave", [&] { result = moveRefusal(o).kind; });
    }
    if (!save.note.empty()) dialogs().message(save.note);
    if (ran.done) {
        const int steps = static_cast<int>(o.path.size());
        const QString fleet = ui_->cboFleets->currentText();
        confirmStored(this, steps == 0 ? "Saved " + fleet + " with no moves"
                                       : QString("Saved the moves of %1 (%2 step%3)").arg(fleet).arg(steps).arg(steps == 1 ? "" : "s"));
    }
    if (result == MoveSave::BadPatrol) ui_->chkPatrol->setFocus();
    else if (result == MoveSave::BadSpeed) ui_->txtSpeed->setFocus();
    else if (result == MoveSave::NoFleet) ui_->cboFleets->setFocus();
}

// The map's tools act on an open galactic map: greyed, with the reason, while there is none.
// Go to Fleet also centres an open system mapping window.
void frmFleetMove::updateMapTools() {
    const bool installed = static_cast<bool>(services().centreMap) && services().windows.count(win::frmAltMap) > 0;
    const bool open = installed && findForm(win::frmAltMap) != nullptr;
    const bool oldMap = static_cast<bool>(services().centreSystemMap) && findForm(win::frmMap) != nullptr;
    const QString why = !installed ? QStringLiteral("Greyed: the galactic map is not part of the program yet")
                                   : QStringLiteral("Greyed: open the galactic map (F11) first");
    for (QWidget* w : {static_cast<QWidget*>(ui_->chkCentre), static_cast<QWidget*>(ui_->cmdOOB)})
        setUsable(w, open, why);
    setUsable(ui_->cmdGoto, open || oldMap, QStringLiteral("Greyed: open the galactic map (F11) or the system mapping window first"));
}

void frmFleetMove::changeEvent(QEvent* e) {
    // Coming back from opening or closing the map.
    if (e->type() == QEvent::ActivationChange) updateMapTools();
    QWidget::changeEvent(e);
}

void frmFleetMove::cmdGoto_Click() {
    if (nRaceID_ != loggedOnRace()) {
        dialogs().message(kGotoDefaultOnly);
        return;
    }
    std::optional<FleetOrders> f;
    runAction("cmdGoto_Click", [&] {
        f = readFleetOrders(nFleetID_);
        if (!f) dialogs().message(kGotoNoFleet);
    });
    if (!f) return;
    if (services().centreMap) services().centreMap(f->SystemID);
    if (services().centreSystemMap) services().centreSystemMap(f->SystemID, false);
}

}  // namespace vt::ui
