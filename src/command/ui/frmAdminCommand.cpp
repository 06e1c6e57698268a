#include "command/ui/frmAdminCommand.h"

#include <algorithm>

#include <QCloseEvent>

#include "command/admin.h"
#include "command/ui/entries.h"
#include "core/access.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/loggedon.h"
#include "core/namelength.h"
#include "core/ui/runcommand.h"
#include "core/ui/accesswatch.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ui_frmAdminCommand.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

// The id of the entry chosen in an editable combo; nullopt when its text was typed.
std::optional<int32_t> chosenEntry(const QComboBox* box) {
    const int i = box->currentIndex();
    if (i < 0 || box->currentText() != box->itemText(i)) return std::nullopt;
    return box->itemData(i).toInt();
}

}  // namespace

frmAdminCommand::frmAdminCommand(const OpenArgs& args, QWidget* parent)
    : RegisteredWindow(win::frmAdminCommand, parent), ui_(std::make_unique<Ui::frmAdminCommand>()) {
    ui_->setupUi(this);
    handed_ = args.adminCommandID.value();
    for (QComboBox* c : {ui_->cboAdminCommand, ui_->cboLocation, ui_->cboHigher}) c->setInsertPolicy(QComboBox::NoInsert);
    blockTyped(this);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); },
                               RaceChooser::askTelling([this](RaceId) { refused(); }));
    connect(ui_->cboAdminCommand, &QComboBox::activated, this, [this] { commandChosen(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, &frmAdminCommand::newCommand);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &frmAdminCommand::saveCommand);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmAdminCommand::deleteCommand);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setEditing(false);
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.commanderID = CommanderId(commander_);
                              if (auto s = chosenEntry(ui_->cboLocation)) a.systemID = SystemId(*s);
                              return a;
                          },
                          {},
                          false});
    PopulateRaceList();
    onRecordsChanged(this, {"AdminCommand", "Commander", "Ranks", "RaceSysSurvey", "Race"}, [this](const Changes& c) {
        // A race made elsewhere is offered at once; the race shown stays, asked nothing.
        if (c.touches("Race")) refillRaces(ui_->cboRace, race_, true);
        if (!race_) return;
        // Commands made, renamed or deleted elsewhere (a sector drawn on the map, say): the command
        // shown stays while it exists, else the first one left is shown.
        if (c.touches("AdminCommand")) {
            std::vector<command::Entry> commands;
            runAction("PopulateACList", [&] { commands = command::adminCommands(access(), RaceId(race_)); });
            const bool still = std::any_of(commands.begin(), commands.end(), [&](const command::Entry& e) { return e.id == command_; });
            PopulateACList(still ? command_ : 0);
        } else if (command_) {
            commandChosen();
        }
    });
    formLoad(this);
}

frmAdminCommand::~frmAdminCommand() = default;

void frmAdminCommand::setEditing(bool on) {
    ui_->cmdUpdate->setEnabled(on);
    ui_->cmdDelete->setEnabled(on);
}

const RaceAccess& frmAdminCommand::access() const { return chooser_->access(); }

void frmAdminCommand::PopulateRaceList() {
    std::vector<command::Entry> races;
    runAction("PopulateRaceList", [&] { races = command::gameRaces(true); });
    chooser_->fill(fillItems(races));
}

// A refused race leaves the window on no race: nothing acts on the race shown before.
void frmAdminCommand::refused() {
    chooser_->clear();
    ui_->txtCommander->clear();
    commander_ = 0;
    race_ = 0;
    command_ = 0;
    ui_->txtOrders->setPlainText(command::kAdminRefused);
    ui_->cboAdminCommand->clear();
    ui_->cboHigher->clear();
    ui_->cboLocation->clear();
    setEditing(false);
    ui_->cmdNew->setEnabled(false);
}

void frmAdminCommand::raceChosen(RaceId race) {
    ui_->txtCommander->clear();
    commander_ = 0;
    ui_->txtOrders->clear();
    const bool asked = race != loggedOnRace() && !currentAccess().spaceMaster();
    race_ = race.value();
    ui_->cmdNew->setEnabled(true);
    PopulateSystemList();
    PopulateACList(handed_);
    handed_ = 0;
    if (asked) ui_->txtOrders->setPlainText("Access authorised");
}

void frmAdminCommand::PopulateSystemList() {
    runAction("PopulateSystemList", [&] { fillEntries(ui_->cboLocation, command::knownSystems(access(), RaceId(race_))); });
}

void frmAdminCommand::PopulateACList(int32_t handedID) {
    std::vector<command::Entry> commands;
    runAction("PopulateACList", [&] { commands = command::adminCommands(access(), RaceId(race_)); });
    fillEntries(ui_->cboAdminCommand, commands);
    std::vector<command::Entry> higher{{command::kNoHigherCommand, 0}};
    higher.insert(higher.end(), commands.begin(), commands.end());
    fillEntries(ui_->cboHigher, higher);
    ui_->cboHigher->setCurrentIndex(0);
    const int at = handedID > 0 ? indexOfId(ui_->cboAdminCommand, handedID) : (commands.empty() ? -1 : 0);
    ui_->cboAdminCommand->setCurrentIndex(at);
    if (at >= 0) commandChosen();
    else {
        command_ = 0;
        setEditing(false);
    }
}

void frmAdminCommand::commandChosen() {
    const int i = ui_->cboAdminCommand->currentIndex();
    if (i < 0) {
        setEditing(false);
        return;
    }
    setEditing(true);
    std::optional<command::AdminCommandView> v;
    if (!runAction("cboAdminCommand_Click", [&] { v = command::showAdminCommand(access(), RaceId(race_), AdminCommandId(ui_->cboAdminCommand->itemData(i).toInt())); }))
        return;
    if (!v) {
        dialogs().message(command::kNoAdminCommandRecord);
        return;
    }
    command_ = v->id.value();
    ui_->txtOrders->setPlainText(q(v->orders));
    ui_->chkSector->setChecked(v->sector);
    ui_->cboLocation->setCurrentIndex(indexOfId(ui_->cboLocation, v->systemID.value()));
    if (ui_->cboLocation->currentIndex() < 0) ui_->cboLocation->setEditText({});
    ui_->cboHigher->setCurrentIndex(indexOfId(ui_->cboHigher, v->higherID.value()));
    if (ui_->cboHigher->currentIndex() < 0) ui_->cboHigher->setEditText({});
    ui_->txtCommander->setText(q(v->commander));
    commander_ = v->commanderID.value();
}

void frmAdminCommand::newCommand() {
    command::NewAdminCommand add{access(), RaceId(race_)};
    if (auto sys = chosenEntry(ui_->cboLocation)) add.systemID = SystemId(*sys);
    if (!runShown(add)) return;
    PopulateACList(add.added.value());
    ui_->cmdNew->setEnabled(false);
    ui_->cboAdminCommand->setFocus();
}

void frmAdminCommand::saveCommand() {
    command::SaveAdminCommand save{access(), AdminCommandId(command_)};
    command::AdminCommandEdit& e = save.edit;
    e.name = s(ui_->cboAdminCommand->currentText());
    keepNameLength(e.name, command::kMaxAdminName, "admin command");
    if (auto sys = chosenEntry(ui_->cboLocation)) e.systemID = SystemId(*sys);
    if (auto h = chosenEntry(ui_->cboHigher)) e.higherID = AdminCommandId(*h);
    e.orders = s(ui_->txtOrders->toPlainText());
    e.sector = ui_->chkSector->isChecked();
    if (!runShown(save)) return;
    PopulateACList(command_);
    ui_->cmdNew->setEnabled(race_ > 0);
}

void frmAdminCommand::deleteCommand() {
    command::DeleteAdminCommand del{access(), AdminCommandId(command_)};
    if (!mayRun(del) || !dialogs().yesNo(command::kDeleteAdminQuestion) || !runShown(del)) return;
    command_ = 0;
    PopulateACList();
    if (ui_->cboAdminCommand->count() == 0) {
        ui_->txtCommander->clear();
        commander_ = 0;
    }
    ui_->cmdNew->setEnabled(race_ > 0);
}

void openAdminCommandWindow(AdminCommandId commandID) {
    if (auto* open = qobject_cast<frmAdminCommand*>(findForm(win::frmAdminCommand))) {
        open->PopulateACList(commandID.value());
        open->raise();
        open->activateWindow();
        return;
    }
    OpenArgs a;
    a.adminCommandID = commandID;
    if (QWidget* w = openWindow(win::frmAdminCommand, a)) {
        w->raise();
        w->activateWindow();
    }
}

}  // namespace vt::ui
