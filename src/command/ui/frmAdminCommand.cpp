#include "command/ui/frmAdminCommand.h"

#include <QCloseEvent>

#include "command/admin.h"
#include "command/ui/entries.h"
#include "core/access.h"
#include "core/action.h"
#include "core/state.h"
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

// The id of the entry chosen in an editable combo; nullopt when its text was typed.
std::optional<int32_t> chosenEntry(const QComboBox* box) {
    const int i = box->currentIndex();
    if (i < 0 || box->currentText() != box->itemText(i)) return std::nullopt;
    return box->itemData(i).toInt();
}

}  // namespace

frmAdminCommand::frmAdminCommand(const OpenArgs& args, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmAdminCommand>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAdminCommand);
    setAttribute(Qt::WA_DeleteOnClose);
    handed_ = args.adminCommandID.value();
    for (QComboBox* c : {ui_->cboAdminCommand, ui_->cboLocation, ui_->cboHigher}) c->setInsertPolicy(QComboBox::NoInsert);
    blockTyped(this);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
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
    closeWhenAccessEnds(this, [this] { return access_; });
    PopulateRaceList();
    onRecordsChanged(this, {"Commander", "Ranks", "RaceSysSurvey"}, [this](const Changes&) {
        if (race_ && command_) commandChosen();
    });
    formLoad(this);
}

frmAdminCommand::~frmAdminCommand() = default;

void frmAdminCommand::setEditing(bool on) {
    ui_->cmdUpdate->setEnabled(on);
    ui_->cmdDelete->setEnabled(on);
}

void frmAdminCommand::PopulateRaceList() {
    runAction("PopulateRaceList", [&] { fillEntries(ui_->cboRace, command::gameRaces(true)); });
    const int i = indexOfId(ui_->cboRace, logon().nDefaultRaceID.value());
    if (logon().nDefaultRaceID.real() && i >= 0) {
        ui_->cboRace->setCurrentIndex(i);
        raceChosen();
    }
}

void frmAdminCommand::raceChosen() {
    ui_->txtCommander->clear();
    commander_ = 0;
    ui_->txtOrders->clear();
    const int32_t race = chosenId(ui_->cboRace);
    if (race <= 0) return;
    runAction("cboRace_Click", [&] { access_ = askRaceAccess(RaceId(race)); });
    if (!access_.covers(RaceId(race))) {
        // A refused race leaves the window on no race: nothing acts on the race shown before.
        race_ = 0;
        command_ = 0;
        ui_->txtOrders->setPlainText(command::kAdminRefused);
        ui_->cboAdminCommand->clear();
        ui_->cboHigher->clear();
        ui_->cboLocation->clear();
        setEditing(false);
        ui_->cmdNew->setEnabled(false);
        return;
    }
    const bool asked = race != logon().nDefaultRaceID.value() && !currentAccess().spaceMaster();
    race_ = race;
    ui_->cmdNew->setEnabled(true);
    PopulateSystemList();
    PopulateACList(handed_);
    handed_ = 0;
    if (asked) ui_->txtOrders->setPlainText("Access authorised");
}

void frmAdminCommand::PopulateSystemList() {
    runAction("PopulateSystemList", [&] { fillEntries(ui_->cboLocation, command::knownSystems(access_, RaceId(race_))); });
}

void frmAdminCommand::PopulateACList(int32_t handedID) {
    std::vector<command::Entry> commands;
    runAction("PopulateACList", [&] { commands = command::adminCommands(access_, RaceId(race_)); });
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
    runAction("cboAdminCommand_Click", [&] { v = command::showAdminCommand(access_, RaceId(race_), AdminCommandId(ui_->cboAdminCommand->itemData(i).toInt())); });
    if (!v) return;
    command_ = v->id;
    ui_->txtOrders->setPlainText(q(v->orders));
    ui_->chkSector->setChecked(v->sector);
    ui_->cboLocation->setCurrentIndex(indexOfId(ui_->cboLocation, v->systemID));
    if (ui_->cboLocation->currentIndex() < 0) ui_->cboLocation->setEditText({});
    ui_->cboHigher->setCurrentIndex(indexOfId(ui_->cboHigher, v->higherID));
    if (ui_->cboHigher->currentIndex() < 0) ui_->cboHigher->setEditText({});
    ui_->txtCommander->setText(q(v->commander));
    commander_ = v->commanderID;
}

void frmAdminCommand::newCommand() {
    const int32_t id = command::newAdminCommand(access_, RaceId(race_), chosenEntry(ui_->cboLocation));
    if (!id) return;
    PopulateACList(id);
    ui_->cmdNew->setEnabled(false);
    ui_->cboAdminCommand->setFocus();
}

void frmAdminCommand::saveCommand() {
    command::AdminCommandEdit e;
    e.name = ui_->cboAdminCommand->currentText().toStdString();
    e.systemID = chosenEntry(ui_->cboLocation);
    e.higherID = chosenEntry(ui_->cboHigher);
    e.orders = ui_->txtOrders->toPlainText().toStdString();
    e.sector = ui_->chkSector->isChecked();
    auto saved = command::saveAdminCommand(access_, RaceId(race_), AdminCommandId(command_), e);
    if (!saved) return;
    PopulateACList(command_);
    ui_->cmdNew->setEnabled(race_ > 0);
}

void frmAdminCommand::deleteCommand() {
    if (!command::deleteAdminCommand(access_, AdminCommandId(command_))) return;
    command_ = 0;
    PopulateACList();
    if (ui_->cboAdminCommand->count() == 0) {
        ui_->txtCommander->clear();
        commander_ = 0;
    }
    ui_->cmdNew->setEnabled(race_ > 0);
}

void frmAdminCommand::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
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
