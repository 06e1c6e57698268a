#include "messages/ui/frmHistory.h"

#include <QCloseEvent>
#include <QTextCursor>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/loggedon.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "messages/history.h"
#include "messages/ui/textbox.h"
#include "core/ui/runcommand.h"
#include "reports/ui/reportrun.h"
#include "ui_frmGameHistory.h"
#include "ui_frmRaceHistory.h"
#include "ui_frmRecordHistory.h"

namespace vt::ui {

namespace {

void fillRaces(QComboBox* box) {
    std::vector<history::RaceItem> races;
    runAction("PopulateRaceList", [&] { races = history::listedRaces(); });
    box->clear();
    for (const auto& r : races) box->addItem(QString::fromStdString(r.Title), r.RaceID.value());
    const long def = loggedOnRace().value();
    box->setCurrentIndex(def >= 1 ? box->findData(static_cast<int>(def)) : -1);
}

}  // namespace

// --- Game history ---

frmGameHistory::frmGameHistory(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmGameHistory>()) {
    ui_->setupUi(this);
    setObjectName(win::frmGameHistory);
    // It shows every race: the referee's, which goes when the access it was opened with ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
    const QString turn = QString::number(currentGameTurn());
    ui_->txtFrom->setText(turn);
    ui_->txtTo->setText(turn);
    connect(ui_->chkRace, &QCheckBox::clicked, this, [this](bool all) {
        ui_->cboRace->setEnabled(!all);
        if (!all && ui_->cboRace->currentIndex() < 0 && ui_->cboRace->count() > 0) ui_->cboRace->setCurrentIndex(0);
    });
    connect(ui_->chkTurn, &QCheckBox::clicked, this, [this](bool current) {
        ui_->txtFrom->setText(current ? QString::number(currentGameTurn()) : "1");
        ui_->txtTo->setText(QString::number(currentGameTurn()));
    });
    connect(ui_->cmdReport, &QPushButton::clicked, this, &frmGameHistory::report);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    formLoad(this);
    PopulateRaceList();
}

frmGameHistory::~frmGameHistory() = default;

void frmGameHistory::PopulateRaceList() { fillRaces(ui_->cboRace); }

void frmGameHistory::report() {
    int from = 0, to = 0;
    if (auto refusal = history::turnRangeRefusal(ui_->txtFrom->text().toStdString(), ui_->txtTo->text().toStdString(),
                                                 from, to)) {
        dialogs().message(*refusal);
        return;
    }
    const bool all = ui_->chkRace->isChecked();
    const RaceId race = all ? RaceId() : RaceId(selectedItemData(ui_->cboRace));
    reports::ReportRun run;
    run.procedure = "cmdReport";
    run.table = "ReportTurn";
    run.control.layoutFile = "report-turn.rpt";
    run.control.title = "Game History Report";
    run.fill = [&] { history::fillGameHistory(from, to, race); };
    reports::runReport(all || race, std::move(run));
}

// --- Race events ---

frmRaceHistory::frmRaceHistory(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmRaceHistory>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRaceHistory);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    // Events written while the window is open (a month's end, the fleet and unit windows) show
    // at once, under the access the race was shown with.
    onRecordsChanged(this, {"TextLogEntry"}, [this](const Changes&) {
        // A refused race keeps its refusal: no password is asked but on a choice.
        if (const RaceId race(selectedItemData(ui_->cboRace)); race && access_.covers(race)) showEvents(race);
    });
    PopulateRaceList();
}

frmRaceHistory::~frmRaceHistory() = default;

void frmRaceHistory::PopulateRaceList() {
    fillRaces(ui_->cboRace);
    if (ui_->cboRace->currentIndex() >= 0) raceChosen();
}

void frmRaceHistory::raceChosen() {
    const RaceId race(selectedItemData(ui_->cboRace));
    ui_->txtRH->clear();
    if (!race) return;
    if (runAction("cboRace", [&] { access_ = askRaceAccess(race); })) showEvents(race);
}

void frmRaceHistory::showEvents(RaceId race) {
    history::EventsView view;
    if (!runAction("cboRace", [&] { view = history::raceEvents(access_, race); })) return;
    ui_->txtRH->clear();
    showAtEnd(ui_->txtRH, view.text);
}

// --- Turn notes ---

frmRecordHistory::frmRecordHistory(QWidget* parent)
    : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmRecordHistory>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRecordHistory);
    fillTurns();
    connect(ui_->cboTurn, &QComboBox::activated, this, [this] { turnChosen(); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &frmRecordHistory::save);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    // The default race's notes as the log-on stands: the window closes when that access ends.
    raceID_ = loggedOnRace();
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    // A month ended or restored while the window is open: the turns follow the game's.
    onRecordsChanged(this, {"Game"}, [this](const Changes&) { followTurn(); });
    if (ui_->cboTurn->count() > 0) {
        ui_->cboTurn->setCurrentIndex(ui_->cboTurn->count() - 1);
        turnChosen();
    }
}

frmRecordHistory::~frmRecordHistory() = default;

void frmRecordHistory::fillTurns() {
    ui_->cboTurn->clear();
    for (int t = 1; t <= currentGameTurn(); ++t) ui_->cboTurn->addItem(QString::number(t), t);
}

void frmRecordHistory::followTurn() {
    if (ui_->cboTurn->count() == currentGameTurn()) return;
    const int shown = selectedItemData(ui_->cboTurn);
    fillTurns();
    // The turn chosen, and any note typed for it, stay while the game still has that turn.
    if (const int at = ui_->cboTurn->findData(shown); shown > 0 && at >= 0) {
        ui_->cboTurn->setCurrentIndex(at);
        return;
    }
    ui_->cboTurn->setCurrentIndex(ui_->cboTurn->count() - 1);
    turnChosen();
}

void frmRecordHistory::turnChosen() {
    hidden_.clear();
    ui_->txtRH->clear();
    const int turn = selectedItemData(ui_->cboTurn);
    if (turn == 0 || !raceID_) return;
    history::TurnNote note;
    runAction("cboTurn", [&] { note = history::readTurnNote(access_, raceID_, turn); });
    if (!note.found) return;
    hidden_ = note.note.hidden;
    showAtEnd(ui_->txtRH, note.note.text);
}

void frmRecordHistory::save() {
    const int turn = selectedItemData(ui_->cboTurn);
    if (turn == 0) return;
    const std::string text = storedText(ui_->txtRH);
    history::SaveTurnNote save{access_, raceID_, turn, hidden_, text};
    runShown(save);
}

}  // namespace vt::ui
