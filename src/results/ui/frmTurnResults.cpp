#include "results/ui/frmTurnResults.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmTurnResults.h"

namespace vt::ui {

using shorthand::q;

namespace {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

std::string filesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " result file" : " result files"); }

}  // namespace

frmTurnResults::frmTurnResults(RaceAccess access, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmTurnResults>()), access_(std::move(access)) {
    ui_->setupUi(this);
    setObjectName(win::frmTurnResults);
    using R = results::ResultRace;
    model_ = new TableModel<R>({{"Race", 0, [](const R& r) { return q(r.title); }}}, [](const R& r) { return long{r.raceID.value()}; }, this);
    showModel(ui_->grdRaces, model_);
    ui_->grdRaces->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->cmdAll, &QPushButton::clicked, ui_->grdRaces, &QTableView::selectAll);
    connect(ui_->cmdWrite, &QPushButton::clicked, this, [this] { cmdWrite_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->cboTurn, &QComboBox::currentIndexChanged, this, [this] { showInfo(); });
    closeWhenAccessEnds(this, [this] { return access_; });
    // A month ended, a restore, a race made or removed: the turns and races follow.
    onRecordsChanged(this, {"Game", "Race"}, [this](const Changes&) { fill(); });
    fill();
    ui_->grdRaces->selectAll();
    installHotKeys(this);
    formLoad(this);
}

frmTurnResults::~frmTurnResults() = default;

void frmTurnResults::fill() {
    if (access_.wasMade() && !access_.live()) return;  // closing: the mode has ended
    std::vector<results::ResultRace> races;
    std::vector<results::ResultTurn> turns;
    std::string folder;
    if (!runAction("frmTurnResults_Load", [&] {
            turns = results::openGameTurns(access_);
            races = results::openGameRaces();
            folder = results::openGameFolder().string();
        }))
        return;
    // The chosen month stays chosen: the current one follows the game's turn, a kept one stays
    // while it is kept and no month has ended since (a month ended, the new month's results are
    // the ones to write, not the old kept month's again).
    const int was = ui_->cboTurn->currentIndex();
    const bool sameTurn = !turns_.empty() && !turns.empty() && turns_.front().turn == turns.front().turn;
    const bool wasKept = sameTurn && was > 0 && static_cast<std::size_t>(was) < turns_.size();
    const int keptTurn = wasKept ? turns_[static_cast<std::size_t>(was)].turn : 0;
    const auto chosen = selectedIds(*ui_->grdRaces->selectionModel());
    turns_ = std::move(turns);
    folder_ = folder;
    {
        const QSignalBlocker block(ui_->cboTurn);
        ui_->cboTurn->clear();
        int index = 0;
        for (std::size_t i = 0; i < turns_.size(); ++i) {
            ui_->cboTurn->addItem(q(turns_[i].label()));
            if (wasKept && turns_[i].copy && turns_[i].turn == keptTurn) index = static_cast<int>(i);
        }
        ui_->cboTurn->setCurrentIndex(turns_.empty() ? -1 : index);
    }
    model_->setRows(races);
    selectIds(*ui_->grdRaces->selectionModel(), chosen);
    showInfo();
}

void frmTurnResults::showInfo() {
    const int i = ui_->cboTurn->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= turns_.size()) {
        ui_->lblInfo->clear();
        return;
    }
    const results::ResultTurn& t = turns_[static_cast<std::size_t>(i)];
    const std::string from = t.copy ? ", as the copy kept at " + t.copy->taken + " holds it," : std::string();
    ui_->lblInfo->setText(q("The results of turn " + std::to_string(t.turn) + from +
                            " for each chosen race, one PDF file each, go to the folder " + folder_ + "."));
}

std::vector<std::filesystem::path> frmTurnResults::cmdWrite_Click() {
    std::vector<RaceId> races;
    // In the list's order, whatever order they were chosen in.
    const auto chosen = selectedIds(*ui_->grdRaces->selectionModel());
    for (int i = 0; i < model_->rowCount(); ++i)
        if (std::find(chosen.begin(), chosen.end(), long{model_->row(i).raceID.value()}) != chosen.end()) races.push_back(model_->row(i).raceID);
    if (races.empty()) {
        dialogs().message(results::kNoRacesChosen);
        return {};
    }
    const int index = ui_->cboTurn->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= turns_.size()) return {};
    const results::ResultTurn month = turns_[static_cast<std::size_t>(index)];
    results::Sheets sheets;
    std::string folder;
    {
        WaitCursor wait;
        if (!runAction("cmdWrite_Click", [&] {
                sheets = results::readOpenGameSheets(access_, month, races);
                folder = results::openGameFolder().string();
            }))
            return {};
    }
    // The layout runs on worker threads, outside any transaction; this thread keeps the progress
    // window live. Nothing else may start meanwhile, and the referee's mode going off stops it.
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButtonText("Cancel");
    progress.setRange(0, static_cast<int>(races.size()));
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    auto* label = new QLabel(&progress);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    progress.setLabel(label);
    progress.setFixedWidth(460);
    progress.setLabelText("Laying out the results of turn " + QString::number(month.turn) + "...");
    progress.show();
    progress_ = &progress;
    results::Written written;
    bool failed = false;
    try {
        written = results::writeSheets(sheets, folder, [&](int done, int total, const std::string& writing) {
            progress.setValue(done);
            if (!writing.empty())
                progress.setLabelText(q("Writing the results of " + writing + " (" + std::to_string(done) + " of " + std::to_string(total) + " written)"));
            QApplication::processEvents();
            return !progress.wasCanceled() && access_.live();
        });
    } catch (const VtError& e) {
        failed = true;
        showErrorBox(e);
    }
    progress_ = nullptr;
    progress.hide();
    if (failed) return {};
    if (written.cancelled)
        dialogs().message("Writing was cancelled: " + filesText(written.files.size()) + " of " + std::to_string(races.size()) +
                          " written to " + folder + ", and nothing half-written is left.");
    else
        dialogs().message(filesText(written.files.size()) + " written to " + folder + ".");
    return written.files;
}

}  // namespace vt::ui
