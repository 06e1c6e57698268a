#pragma once
// "Racial System Analysis": one race's income-earning systems, ranked and sortable.
#include <QWidget>
#include <memory>
#include <vector>

#include "core/ui/tablemodel.h"
#include "universe/systemstats.h"
#include "core/access.h"

namespace Ui {
class frmSystemData;
}

namespace vt::ui {

class RaceChooser;

// A line of the analysis: the system and its place in the order shown.
struct RankedSystem {
    int rank = 0;
    SystemStatsRow s;
};

class frmSystemData : public QWidget {
    Q_OBJECT
public:
    explicit frmSystemData(QWidget* parent = nullptr);
    ~frmSystemData() override;

    // Fills the grid with the race's systems (the caller has let the user view the race).
    void CalculateSystemStats(RaceId RaceID);
    // The header double-click: sorts by that column.
    void sortByColumn(int column);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SetupGrid();
    void PopulateRaceList();
    void showRows();
    void open();

    std::unique_ptr<Ui::frmSystemData> ui_;
    std::vector<SystemStatsRow> rows_;  // in the order shown
    TableModel<RankedSystem>* model_ = nullptr;
    StatsSort sort_;
    RaceChooser* chooser_ = nullptr;  // the race shown and the access it was let in with
};

}  // namespace vt::ui
