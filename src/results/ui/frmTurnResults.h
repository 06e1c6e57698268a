#pragma once
// "Turn Results": the races of the game (all chosen at first), Write Results with a progress bar,
// one PDF per chosen race into the results folder.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/ui/tablemodel.h"
#include "results/turnresults.h"

namespace Ui {
class frmTurnResults;
}

namespace vt::ui {

class frmTurnResults : public QDialog {
    Q_OBJECT
public:
    explicit frmTurnResults(QWidget* parent = nullptr);
    ~frmTurnResults() override;

    TableModel<results::ResultRace>* model() const { return model_; }
    // Writes the chosen races' results; the files written (none when refused or failed).
    std::vector<std::filesystem::path> cmdWrite_Click();

private:
    std::unique_ptr<Ui::frmTurnResults> ui_;
    TableModel<results::ResultRace>* model_ = nullptr;
};

}  // namespace vt::ui
