#include "command/ui/frmRanks.h"

#include <QCloseEvent>

#include "command/officers.h"
#include "command/ui/entries.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "core/ui/qstrings.h"
#include "core/ui/accesswatch.h"
#include "core/ui/inputfilter.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmRanks.h"

namespace vt::ui {

using vt::ui::shorthand::s;

frmRanks::frmRanks(QWidget* parent) : RegisteredWindow(win::frmRanks, parent), ui_(std::make_unique<Ui::frmRanks>()) {
    ui_->setupUi(this);
    ui_->cboRank->setInsertPolicy(QComboBox::NoInsert);
    blockTyped(this);
    ui_->cmdUpdate->setEnabled(false);
    ui_->cmdDelete->setEnabled(false);
    ui_->cmdTheme->setEnabled(false);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); },
                               RaceChooser::askTelling([this](RaceId) { refused(); }));
    connect(ui_->cboRank, &QComboBox::activated, this, [this] { rankChosen(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] {
        command::NewPlaceholderRank add{access(), RaceId(race_)};
        if (!runShown(add)) return;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, add.added.value()));
        rankChosen();
        ui_->cmdNew->setEnabled(false);
        ui_->cboRank->setFocus();
    });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] {
        const int32_t id = rank_;
        command::UpdateRank update{access(), RankId(id), s(ui_->cboRank->currentText())};
        if (!mayRun(update)) return;
        const auto seniority = typedNumber(s(ui_->txtPriority->text()), command::kRankSeniorityField);
        if (!seniority) return;
        update.seniority = static_cast<int32_t>(*seniority);
        keepNameLength(update.name, command::kMaxRankName, "rank");
        if (!runShown(update)) return;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, id));
        rankChosen();
        ui_->cmdNew->setEnabled(true);
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        if (ui_->cboRank->currentIndex() < 0 || !rank_) return;
        command::DeleteRankOnly del{access(), RankId(rank_)};
        if (!mayRun(del) || !dialogs().yesNo(command::kDeleteRankOnlyQuestion) || !runShown(del)) return;
        rank_ = 0;
        pickFirst();
        ui_->cmdNew->setEnabled(true);
    });
    connect(ui_->cmdTheme, &QPushButton::clicked, this, [this] {
        command::AddThemeRanks theme{access(), RaceId(race_), true};
        if (!mayRun(theme) || !dialogs().yesNo(command::kThemeRanksQuestion)) return;
        if (runShown(theme)) pickFirst();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    std::vector<command::Entry> races;
    runAction("PopulateRaceList", [&] { races = command::gameRaces(true); });
    chooser_->fill(fillItems(races));
    onRecordsChanged(this, {"Ranks", "Race"}, [this](const Changes& c) {
        // A race made elsewhere is offered at once; the race shown stays, asked nothing.
        if (c.touches("Race")) refillRaces(ui_->cboRace, race_, true);
        if (!race_ || !c.touches("Ranks")) return;
        const int32_t id = rank_;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, id));
        // The seniority shown is read again (Update would write a stale one back); a rank gone
        // leaves nothing to update or delete.
        if (id) rankChosen();
    });
    formLoad(this);
}

frmRanks::~frmRanks() = default;

const RaceAccess& frmRanks::access() const { return chooser_->access(); }

// A refused race leaves no race to act on.
void frmRanks::refused() {
    race_ = rank_ = 0;
    chooser_->clear();
    ui_->txtPriority->clear();
    dialogs().message("You are not authorised to view the ranks of this race");
    ui_->cmdTheme->setEnabled(false);
    ui_->cboRank->clear();
    ui_->cboRank->setEditText({});
    ui_->cmdUpdate->setEnabled(false);
    ui_->cmdDelete->setEnabled(false);
}

void frmRanks::raceChosen(RaceId race) {
    ui_->txtPriority->clear();
    race_ = race.value();
    PopulateRankList();
    ui_->cmdTheme->setEnabled(true);
}

void frmRanks::PopulateRankList() {
    runAction("PopulateRankList", [&] { fillEntries(ui_->cboRank, command::rankStructure(access(), RaceId(race_))); });
    ui_->cboRank->setEditText({});
}

void frmRanks::rankChosen() {
    if (ui_->cboRank->currentIndex() < 0) {
        rank_ = 0;
        ui_->txtPriority->clear();
        ui_->cmdUpdate->setEnabled(false);
        ui_->cmdDelete->setEnabled(false);
        return;
    }
    ui_->cmdUpdate->setEnabled(true);
    ui_->cmdDelete->setEnabled(true);
    rank_ = chosenId(ui_->cboRank);
    int32_t priority = 0;
    runAction("cboRank_Click", [&] { priority = command::rankPriority(access(), RankId(rank_)); });
    ui_->txtPriority->setText(QString::number(priority));
}

void frmRanks::pickFirst() {
    PopulateRankList();
    if (ui_->cboRank->count()) {
        ui_->cboRank->setCurrentIndex(0);
        rankChosen();
    } else {
        ui_->txtPriority->clear();
        ui_->cmdUpdate->setEnabled(false);
        ui_->cmdDelete->setEnabled(false);
    }
}

}  // namespace vt::ui
