#include "command/ui/frmRanks.h"

#include <QCloseEvent>

#include "command/officers.h"
#include "command/ui/entries.h"
#include "core/action.h"
#include "core/ui/accesswatch.h"
#include "core/state.h"
#include "core/ui/inputfilter.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmRanks.h"

namespace vt::ui {

frmRanks::frmRanks(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmRanks>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRanks);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->cboRank->setInsertPolicy(QComboBox::NoInsert);
    blockTyped(this);
    ui_->cmdUpdate->setEnabled(false);
    ui_->cmdDelete->setEnabled(false);
    ui_->cmdTheme->setEnabled(false);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
    connect(ui_->cboRank, &QComboBox::activated, this, [this] { rankChosen(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] {
        const int32_t id = command::newPlaceholderRank(access_, RaceId(race_));
        if (!id) return;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, id));
        rankChosen();
        ui_->cmdNew->setEnabled(false);
        ui_->cboRank->setFocus();
    });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] {
        const int32_t id = rank_;
        if (!command::updateRank(access_, RankId(id), ui_->cboRank->currentText().toStdString(), ui_->txtPriority->text().toStdString())) return;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, id));
        rankChosen();
        ui_->cmdNew->setEnabled(true);
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        if (ui_->cboRank->currentIndex() < 0 || !command::deleteRankOnly(access_, RankId(rank_))) return;
        rank_ = 0;
        pickFirst();
        ui_->cmdNew->setEnabled(true);
    });
    connect(ui_->cmdTheme, &QPushButton::clicked, this, [this] {
        if (command::addThemeRanksByTens(access_, RaceId(race_))) pickFirst();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    runAction("PopulateRaceList", [&] { fillEntries(ui_->cboRace, command::gameRaces(true)); });
    if (logon().nDefaultRaceID.value() >= 1) {
        const int i = indexOfId(ui_->cboRace, logon().nDefaultRaceID.value());
        if (i >= 0) {
            ui_->cboRace->setCurrentIndex(i);
            raceChosen();
        }
    }
    onRecordsChanged(this, {"Ranks"}, [this](const Changes&) {
        if (!race_) return;
        const int32_t id = rank_;
        PopulateRankList();
        ui_->cboRank->setCurrentIndex(indexOfId(ui_->cboRank, id));
    });
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmRanks::~frmRanks() = default;

void frmRanks::raceChosen() {
    const int32_t race = chosenId(ui_->cboRace);
    if (!race) return;
    ui_->txtPriority->clear();
    runAction("cboRace_Click", [&] { access_ = askRaceAccess(RaceId(race)); });
    if (!access_.covers(RaceId(race))) {
        race_ = rank_ = 0;  // a refused race leaves no race to act on
        dialogs().message("You are not authorised to view the ranks of this race");
        ui_->cmdTheme->setEnabled(false);
        ui_->cboRank->clear();
        ui_->cboRank->setEditText({});
        ui_->cboRace->setCurrentIndex(-1);
        ui_->cmdUpdate->setEnabled(false);
        ui_->cmdDelete->setEnabled(false);
        return;
    }
    race_ = race;
    PopulateRankList();
    ui_->cmdTheme->setEnabled(true);
}

void frmRanks::PopulateRankList() {
    runAction("PopulateRankList", [&] { fillEntries(ui_->cboRank, command::rankStructure(access_, RaceId(race_))); });
    ui_->cboRank->setEditText({});
}

void frmRanks::rankChosen() {
    if (ui_->cboRank->currentIndex() < 0) {
        ui_->cmdUpdate->setEnabled(false);
        ui_->cmdDelete->setEnabled(false);
        return;
    }
    ui_->cmdUpdate->setEnabled(true);
    ui_->cmdDelete->setEnabled(true);
    rank_ = chosenId(ui_->cboRank);
    int32_t priority = 0;
    runAction("cboRank_Click", [&] { priority = command::rankPriority(access_, RankId(rank_)); });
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

void frmRanks::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
