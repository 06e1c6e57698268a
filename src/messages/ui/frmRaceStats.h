#pragma once
// "Racial Fleet Analysis": one race's ships by hull type or by class.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "messages/analysis.h"
#include "messages/fleetstats.h"

namespace Ui {
class frmRaceStats;
}

namespace vt::ui {

class RaceChooser;

class frmRaceStats : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRaceStats(QWidget* parent = nullptr);
    ~frmRaceStats() override;
    void DisplayRaceStats();
    // The double click on a column.
    void sortBy(int column);
    // Whether the chosen race's figures are on show.
    bool cleared() const { return cleared_; }
    // The class the F5 key hands over: the current row's in a class breakdown, else 0.
    long classForKeys() const;

private:
    void raceChosen();
    void typeChosen();
    void optionChanged();
    fleetstats::Options options() const;

    std::unique_ptr<Ui::frmRaceStats> ui_;
    TableModel<fleetstats::StatsRow>* model_ = nullptr;
    analysis::AnalysisSort sort_;
    bool cleared_ = false;
    RaceChooser* chooser_ = nullptr;  // the race shown and the access its choice was granted with
    fleetstats::Breakdown breakdown_ = fleetstats::Breakdown::HullType;

};

}  // namespace vt::ui
