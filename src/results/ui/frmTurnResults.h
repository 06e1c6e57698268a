#pragma once
// "Turn Results": the month (the current turn or a kept one) and the races of the game (all chosen
// at first); Write Results lays out one PDF per chosen race into the results folder, side by side,
// with a progress window that names the races being written and can cancel. The referee's only:
// the window holds the Space Master's access and closes when it ends.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/access.h"
#include "core/ui/tablemodel.h"
#include "results/turnresults.h"

class QProgressDialog;

namespace Ui {
class frmTurnResults;
}

namespace vt::ui {

class frmTurnResults : public QDialog {
    Q_OBJECT
public:
    explicit frmTurnResults(RaceAccess access, QWidget* parent = nullptr);
    ~frmTurnResults() override;

    TableModel<results::ResultRace>* model() const { return model_; }
    const std::vector<results::ResultTurn>& turns() const { return turns_; }
    // Writes the chosen races' results of the chosen month; the files written (none when
    // refused, failed or cancelled before any was whole).
    std::vector<std::filesystem::path> cmdWrite_Click();
    // The progress window while Write Results runs (null otherwise).
    QProgressDialog* progressWindow() const { return progress_; }

private:
    void fill();
    void showInfo();

    std::unique_ptr<Ui::frmTurnResults> ui_;
    RaceAccess access_;
    TableModel<results::ResultRace>* model_ = nullptr;
    std::vector<results::ResultTurn> turns_;
    std::string folder_;
    QProgressDialog* progress_ = nullptr;
};

}  // namespace vt::ui
