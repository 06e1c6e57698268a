#pragma once
// The race comparison and the sector analysis windows.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "messages/analysis.h"

namespace Ui {
class frmCompare;
class frmSectorIncome;
}  // namespace Ui

namespace vt::ui {

class RaceChooser;

// "Race Comparison": every charted race side by side, in PU or in people as asked at opening.
class frmCompare : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmCompare(QWidget* parent = nullptr);
    ~frmCompare() override;
    // The double click on a column.
    void sortBy(int column);

private:
    std::unique_ptr<Ui::frmCompare> ui_;
    TableModel<analysis::CompareRow>* model_ = nullptr;
    analysis::AnalysisSort sort_;
    bool people_ = false;
};

// "Dynamic Racial Information by Sector": one race's figures sector by sector.
class frmSectorIncome : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmSectorIncome(QWidget* parent = nullptr);
    ~frmSectorIncome() override;
    void DisplayRaceStats();
    void sortBy(int column);
    // Whether the chosen race's figures are on show.
    bool shown() const { return shown_; }

private:
    void raceChosen();
    void restrict(bool narrow);

    std::unique_ptr<Ui::frmSectorIncome> ui_;
    TableModel<analysis::SectorRow>* model_ = nullptr;
    analysis::AnalysisSort sort_;
    bool shown_ = false;
    bool people_ = false;
    RaceChooser* chooser_ = nullptr;  // the race shown and the access its choice was granted with
};

}  // namespace vt::ui
