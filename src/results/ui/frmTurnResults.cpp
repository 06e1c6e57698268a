#include "results/ui/frmTurnResults.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmTurnResults.h"

namespace vt::ui {

using shorthand::q;

frmTurnResults::frmTurnResults(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmTurnResults>()) {
    ui_->setupUi(this);
    setObjectName(win::frmTurnResults);
    using R = results::ResultRace;
    model_ = new TableModel<R>({{"Race", 0, [](const R& r) { return q(r.title); }}}, [](const R& r) { return long{r.raceID.value()}; }, this);
    showModel(ui_->grdRaces, model_);
    ui_->grdRaces->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->cmdAll, &QPushButton::clicked, ui_->grdRaces, &QTableView::selectAll);
    connect(ui_->cmdWrite, &QPushButton::clicked, this, [this] { cmdWrite_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    std::vector<R> races;
    std::string folder;
    runAction("frmTurnResults_Load", [&] {
        races = results::resultRaces(game().nGameID);
        folder = results::openGameFolder().string();
    });
    model_->setRows(races);
    ui_->grdRaces->selectAll();
    ui_->lblInfo->setText(q("The results of turn " + std::to_string(game().nGameTurn) +
                            " for each chosen race, one PDF file each, go to the folder " + folder + "."));
    ui_->barProgress->setRange(0, std::max<int>(1, static_cast<int>(races.size())));
    installHotKeys(this);
    formLoad(this);
}

frmTurnResults::~frmTurnResults() = default;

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
    std::vector<std::filesystem::path> files;
    ui_->barProgress->setRange(0, static_cast<int>(races.size()));
    ui_->barProgress->setValue(0);
    ui_->cmdWrite->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = runAction("cmdWrite_Click", [&] {
        files = results::writeForOpenGame(races, [this](int done, int) {
            ui_->barProgress->setValue(done);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    QApplication::restoreOverrideCursor();
    ui_->cmdWrite->setEnabled(true);
    if (!ran) return {};
    dialogs().message(std::to_string(files.size()) + (files.size() == 1 ? " result file" : " result files") + " written to " +
                      results::openGameFolder().string() + ".");
    return files;
}

}  // namespace vt::ui
