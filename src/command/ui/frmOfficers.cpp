#include "command/ui/frmOfficers.h"

#include <QCloseEvent>
#include <algorithm>
#include <QSoundEffect>
#include <QUrl>

#include "command/officers.h"
#include "command/ui/entries.h"
#include "core/loggedon.h"
#include "reports/ui/reportrun.h"
#include "core/ui/boxes.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "core/ui/accesswatch.h"
#include "core/state.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ui_frmOfficers.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

// The id of the entry chosen in an editable combo whose text matches it; 0 otherwise.
int32_t chosenMatching(const QComboBox* box) {
    const int i = box->currentIndex();
    return i >= 0 && box->currentText() == box->itemText(i) ? box->itemData(i).toInt() : 0;
}

}  // namespace

frmOfficers::frmOfficers(const OpenArgs& args, QWidget* parent)
    : RegisteredWindow(win::frmOfficers, parent), ui_(std::make_unique<Ui::frmOfficers>()) {
    ui_->setupUi(this);
    handed_ = args.commanderID.value();
    blockTyped(this);
    for (QComboBox* c : {ui_->cboAC, ui_->cboFleet, ui_->cboFlagship, ui_->cboSound}) c->setInsertPolicy(QComboBox::NoInsert);

    chooser_ = refusingRaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); }, command::kOfficersRefused);
    connect(ui_->lstRanks, &QListWidget::currentRowChanged, this, [this] { rankChosen(); });
    connect(ui_->lstCommanders, &QListWidget::currentRowChanged, this, [this] { officerChosen(); });
    connect(ui_->cboFleet, &QComboBox::activated, this, [this] { fleetChosen(); });
    connect(ui_->cboBG, &QComboBox::activated, this, [this] { datagroupChosen(); });
    connect(ui_->chkVoice, &QCheckBox::clicked, this, [this](bool on) {
        if (!race_) return;
        command::SetVoices voices{access(), RaceId(race_), on};
        runShown(voices);
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdCR, &QPushButton::clicked, this, [this] {
        reports::ReportRun report;
        if (!runAction("cmdCR_Click", [&] { report = command::printCommanderReport(access(), RaceId(race_)); })) return;
        reports::runReport(std::move(report));
        if (!race_) ui_->cboRace->setFocus();
    });

    // The rank ladder.
    connect(ui_->cmdRank, &QPushButton::clicked, this, [this] {
        if (!race_) return;
        command::AddRank add{access(), RaceId(race_)};
        if (!mayRun(add)) return;
        if (!askNameInto(add.name, command::kNewRankPrompt, command::kNewRankTitle, "rank", command::kMaxRankName)) return;
        if (runShown(add)) PopulateRankList(add.added.value());
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = ui_->lstRanks->currentItem();
        command::DeleteRank del{access(), RankId(rank())};
        if (!mayRun(del) || !dialogs().yesNo(command::deleteRankQuestion(item ? s(item->text()) : std::string()))) return;
        if (runShown(del)) PopulateRankList();
    });
    connect(ui_->cmdRename, &QPushButton::clicked, this, [this] {
        command::RenameRank rename{access(), RankId(rank())};
        if (!mayRun(rename)) return;
        if (!askNameInto(rename.name, command::kRenameRankPrompt, command::kRenameRankTitle, "rank", command::kMaxRankName)) return;
        if (runShown(rename)) PopulateRankList(rename.rankID.value());
    });
    for (auto [button, up] : {std::pair{ui_->cmdUp, true}, std::pair{ui_->cmdDown, false}})
        connect(button, &QPushButton::clicked, this, [this, up = up] {
            const int32_t r = rank();
            if (!r) return;
            command::MoveRank move{access(), RankId(r), up};
            if (runShown(move)) PopulateRankList(r);
        });
    connect(ui_->cmdTheme, &QPushButton::clicked, this, [this] {
        if (!race_) return;
        command::AddThemeRanks theme{access(), RaceId(race_), false};
        if (!mayRun(theme) || !dialogs().yesNo(command::kThemeRanksQuestion)) return;
        if (runShown(theme)) PopulateRankList();
    });

    // The officers of the rank.
    connect(ui_->cmdOfficer, &QPushButton::clicked, this, [this] {
        command::AddOfficer add{access(), RankId(rank())};
        if (!mayRun(add)) {
            if (!rank()) ui_->cmdRank->setFocus();
            return;
        }
        if (!askNameInto(add.name, command::kNewOfficerPrompt, command::kNewOfficerTitle, "officer", command::kMaxOfficerName)) return;
        if (runShown(add)) rankChosen(add.added.value());
    });
    connect(ui_->cmdDelCmdr, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = ui_->lstCommanders->currentItem();
        command::DeleteOfficer del{access(), CommanderId(officer())};
        if (!mayRun(del) || !dialogs().yesNo(command::deleteOfficerQuestion(item ? s(item->text()) : std::string()))) return;
        if (runShown(del)) rankChosen();
    });
    for (auto [button, up] : {std::pair{ui_->cmdCmdrUp, true}, std::pair{ui_->cmdCmdrDown, false}})
        connect(button, &QPushButton::clicked, this, [this, up = up] {
            const int32_t o = officer();
            if (!o) return;
            command::MoveOfficer move{access(), CommanderId(o), up};
            if (runShown(move)) rankChosen(o);
        });
    for (auto [button, up] : {std::pair{ui_->cmdPromote, true}, std::pair{ui_->cmdDemote, false}})
        connect(button, &QPushButton::clicked, this, [this, up = up] {
            const int32_t o = officer();
            command::PromoteOfficer promote{access(), CommanderId(o), up};
            if (!runShown(promote)) return;
            PopulateRankList(promote.to.value());
            rankChosen(o);
        });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmOfficers::save);

    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.commanderID = CommanderId(officer());
                              return a;
                          },
                          {},
                          false});

    std::vector<command::Entry> races;
    runAction("Form_Load", [&] {
        fillEntries(ui_->cboGrade, command::crewGrades());
        ui_->cboSound->clear();
        for (const std::string& f : command::voiceFiles()) ui_->cboSound->addItem(q(f));
        ui_->cboSound->setCurrentIndex(-1);
        races = command::gameRaces(true);
    });
    chooser_->fill(fillItems(races));
    // Without a logged-on race the first race is shown.
    if (!chooser_->race() && !loggedOnRace().real() && !races.empty()) chooser_->choose(RaceId(races.front().id));
    handed_ = 0;
    onRecordsChanged(this, {"Fleet", "AdminCommand", "Datagroups", "Commander", "Ranks", "Race", "Ship"}, [this](const Changes& c) {
        // A race made elsewhere is offered at once; the race shown stays, asked nothing.
        if (c.touches("Race")) refillRaces(ui_->cboRace, race_, true);
        if (!race_) return;
        if (c.touches({"Fleet", "AdminCommand", "Datagroups"})) {
            const int32_t fleet = chosenMatching(ui_->cboFleet), ac = chosenMatching(ui_->cboAC);
            runAction("PopulateFleetList", [&] {
                fillEntries(ui_->cboFleet, command::raceFleets(access(), RaceId(race_)));
                fillEntries(ui_->cboAC, command::raceCommandEntries(access(), RaceId(race_)));
            });
            ui_->cboFleet->setCurrentIndex(std::max(0, indexOfId(ui_->cboFleet, fleet)));
            ui_->cboAC->setCurrentIndex(indexOfId(ui_->cboAC, ac));
            fleetChosen();
        } else if (c.touches("Ship")) {
            // A ship built, lost, renamed or moved elsewhere: the flagships offered follow, the
            // one chosen staying while it is offered.
            const int32_t flagship = chosenMatching(ui_->cboFlagship);
            datagroupChosen();
            ui_->cboFlagship->setCurrentIndex(indexOfId(ui_->cboFlagship, flagship));
        }
        if (c.touches({"Commander", "Ranks"})) followOfficers(c);
    });
    formLoad(this);
}

frmOfficers::~frmOfficers() = default;

int32_t frmOfficers::rank() const { return currentId(ui_->lstRanks); }
int32_t frmOfficers::officer() const { return currentId(ui_->lstCommanders); }

const RaceAccess& frmOfficers::access() const { return chooser_->access(); }

void frmOfficers::raceChosen(RaceId race) {
    race_ = race.value();
    {
        const QSignalBlocker quiet(ui_->chkVoice);
        bool on = false;
        runAction("cboRace_Click", [&] { on = command::voicesOn(access(), race); });
        ui_->chkVoice->setChecked(on);
    }
    runAction("PopulateFleetList", [&] {
        fillEntries(ui_->cboFleet, command::raceFleets(access(), race));
        fillEntries(ui_->cboAC, command::raceCommandEntries(access(), race));
    });
    ui_->cboFleet->setCurrentIndex(0);
    fleetChosen();
    PopulateRankList();
}

void frmOfficers::PopulateRankList(int32_t selectRank) {
    std::vector<command::Entry> ranks;
    runAction("PopulateRankList", [&] { ranks = command::rankLadder(access(), RaceId(race_)); });
    fillEntries(ui_->lstRanks, ranks);
    int at = ranks.empty() ? -1 : 0;
    if (selectRank > 0 && indexOfId(ui_->lstRanks, selectRank) >= 0) at = indexOfId(ui_->lstRanks, selectRank);
    if (handed_ > 0) {
        for (int i = 0; i < static_cast<int>(ranks.size()); ++i) {
            std::vector<command::Entry> officers;
            runAction("PopulateRankList", [&] { officers = command::officersOfRank(access(), RankId(ranks[i].id)); });
            for (const auto& o : officers)
                if (o.id == handed_) at = i;
        }
    }
    {
        const QSignalBlocker quiet(ui_->lstRanks);
        ui_->lstRanks->setCurrentRow(at);
    }
    rankChosen(handed_);
}

void frmOfficers::rankChosen(int32_t selectOfficer) {
    std::vector<command::Entry> officers;
    if (rank()) runAction("PopulateCommanderList", [&] { officers = command::officersOfRank(access(), RankId(rank())); });
    fillEntries(ui_->lstCommanders, officers);
    int at = officers.empty() ? -1 : 0;
    if (selectOfficer > 0) at = indexOfId(ui_->lstCommanders, selectOfficer);
    {
        const QSignalBlocker quiet(ui_->lstCommanders);
        ui_->lstCommanders->setCurrentRow(at);
    }
    officerChosen();
}

// Officers and ranks changed elsewhere (the fleet or datagroup window naming a commander, the
// rank editor, the month's promotions): the rank and officer chosen stay chosen while they exist,
// and the officer's record is shown again, without its voice, only when it changed or went.
void frmOfficers::followOfficers(const Changes& c) {
    const int32_t keptRank = rank(), keptOfficer = officer();
    if (c.touches("Ranks")) {
        std::vector<command::Entry> ranks;
        runAction("PopulateRankList", [&] { ranks = command::rankLadder(access(), RaceId(race_)); });
        fillEntries(ui_->lstRanks, ranks);
        const QSignalBlocker quiet(ui_->lstRanks);
        ui_->lstRanks->setCurrentRow(ranks.empty() ? -1 : std::max(0, indexOfId(ui_->lstRanks, keptRank)));
    }
    std::vector<command::Entry> officers;
    if (rank()) runAction("PopulateCommanderList", [&] { officers = command::officersOfRank(access(), RankId(rank())); });
    fillEntries(ui_->lstCommanders, officers);
    {
        const QSignalBlocker quiet(ui_->lstCommanders);
        ui_->lstCommanders->setCurrentRow(officers.empty() ? -1 : std::max(0, indexOfId(ui_->lstCommanders, keptOfficer)));
    }
    if (officer() != keptOfficer || c.touchesRow("Commander", keptOfficer) || c.touches("Ranks")) officerChosen(false);
}

void frmOfficers::clearRecord() {
    for (QLineEdit* e : {ui_->txtName, ui_->txtDate, ui_->txtBattles}) e->clear();
    ui_->txtDetails->clear();
    ui_->txtOrders->clear();
    for (QComboBox* c : {ui_->cboGrade, ui_->cboSound, ui_->cboFlagship, ui_->cboFleet, ui_->cboBG, ui_->cboAC}) c->setCurrentIndex(-1);
}

void frmOfficers::officerChosen(bool speak) {
    const int32_t id = officer();
    if (!id) {
        clearRecord();
        return;
    }
    std::optional<command::OfficerRecord> r;
    if (!runAction("lstCommanders_Click", [&] { r = command::officerRecord(access(), CommanderId(id)); })) return;
    if (!r) {
        dialogs().message(command::kNoOfficerRecord);
        return;
    }
    lastVoice_.clear();
    if (speak && switches().bSoundOn && ui_->chkVoice->isChecked() && !r->wavFile.empty()) {
        if (auto path = command::voicePath(r->wavFile)) {
            lastVoice_ = q(path->string());
            if (!voice_) voice_ = new QSoundEffect(this);
            voice_->setSource(QUrl::fromLocalFile(lastVoice_));
            voice_->play();
        }
    }
    ui_->txtBattles->setText(q(r->battles));
    ui_->txtDate->setText(q(r->datePromoted));
    ui_->txtName->setText(q(r->name));
    ui_->txtOrders->setPlainText(q(r->orders));
    ui_->txtDetails->setPlainText(q(r->notes));
    ui_->cboFleet->setCurrentIndex(r->fleetID.real() ? std::max(0, indexOfId(ui_->cboFleet, r->fleetID.value())) : 0);
    fleetChosen();
    if (r->fleetID.real()) {
        ui_->cboBG->setCurrentIndex(r->datagroupID.real() ? std::max(0, indexOfId(ui_->cboBG, r->datagroupID.value())) : 0);
        datagroupChosen();
    }
    ui_->cboAC->setCurrentIndex(r->acID.real() ? std::max(0, indexOfId(ui_->cboAC, r->acID.value())) : 0);
    const int grade = indexOfId(ui_->cboGrade, r->gradeID);
    ui_->cboGrade->setCurrentIndex(grade);
    ui_->cboSound->setCurrentIndex(0);
    for (int i = 0; i < ui_->cboSound->count(); ++i)
        if (ui_->cboSound->itemText(i) == q(r->wavFile)) {
            ui_->cboSound->setCurrentIndex(i);
            break;
        }
    if (r->flagshipID.real()) {
        const int f = indexOfId(ui_->cboFlagship, r->flagshipID.value());
        if (f >= 0) ui_->cboFlagship->setCurrentIndex(f);
    }
}

void frmOfficers::fleetChosen() {
    if (ui_->cboFleet->currentIndex() < 0) return;
    runAction("PopulateDGList", [&] { fillEntries(ui_->cboBG, command::datagroupChoices(access(), FleetId(chosenId(ui_->cboFleet)))); });
    ui_->cboBG->setCurrentIndex(0);
    datagroupChosen();
}

void frmOfficers::datagroupChosen() {
    ui_->cboFlagship->clear();
    if (ui_->cboFleet->currentIndex() < 0) return;
    runAction("PopulateShipsList",
              [&] { fillEntries(ui_->cboFlagship, command::flagshipChoices(access(), FleetId(chosenId(ui_->cboFleet)), DatagroupId(chosenId(ui_->cboBG)))); });
}

void frmOfficers::save() {
    const int row = ui_->lstCommanders->currentRow();
    command::SaveOfficer save{access(), CommanderId(officer())};
    if (!mayRun(save)) return;
    command::OfficerEdit& e = save.edit;
    const auto battles = typedNumber(s(ui_->txtBattles->text()), command::kBattlesField);
    if (!battles) return;
    e.battles = static_cast<int32_t>(*battles);
    e.name = s(ui_->txtName->text());
    e.notes = s(ui_->txtDetails->toPlainText());
    e.orders = s(ui_->txtOrders->toPlainText());
    e.wavFile = ui_->cboSound->currentIndex() > 0 ? s(ui_->cboSound->currentText()) : std::string();
    if (ui_->cboGrade->currentIndex() >= 0) e.gradeID = CrewGradeId(chosenId(ui_->cboGrade));
    e.fleetID = FleetId(chosenMatching(ui_->cboFleet));
    e.fleetText = s(ui_->cboFleet->currentText());
    e.datagroupID = DatagroupId(e.fleetID.real() ? chosenId(ui_->cboBG) : 0);
    e.datagroupText = s(ui_->cboBG->currentText());
    e.acID = AdminCommandId(chosenMatching(ui_->cboAC));
    e.acText = s(ui_->cboAC->currentText());
    e.flagshipID = ShipId(chosenMatching(ui_->cboFlagship));
    e.flagshipText = s(ui_->cboFlagship->currentText());
    // Every question comes before the first write.
    command::OfficerSaveQuestions questions;
    if (!runAction("cmdSave_Click", [&] { questions = command::officerSaveQuestions(access(), save.commanderID, e); })) return;
    if (questions.fleet) save.replaceFleetHolder = dialogs().yesNo(*questions.fleet);
    if (questions.command) save.replaceCommandHolder = dialogs().yesNo(*questions.command);
    if (!runShown(save)) return;
    const int32_t id = officer();
    rankChosen(id);
    if (ui_->lstCommanders->currentRow() < 0 && row >= 0) ui_->lstCommanders->setCurrentRow(row);
}

}  // namespace vt::ui
