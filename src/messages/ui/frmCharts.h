#pragma once
// "Charts": the charted races' incomes turn by turn, as 2D lines, 3D lines or 3D bars, for all
// races or the player races.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "messages/charts.h"

namespace Ui {
class frmCharts;
}
class QChart;

namespace vt::ui {

class ChartView3D;

class frmCharts : public RegisteredWindow {
    Q_OBJECT
public:
    // Drawn with the Space Master's access the menu entry was passed with; closes when it ends.
    explicit frmCharts(const RaceAccess& access, QWidget* parent = nullptr);
    ~frmCharts() override;

    // Fills the chart with the figure for the races chosen; false (the message shown, the chart
    // hidden) when there is nothing to chart.
    bool DisplayRaceStats(charts::Info info);
    // The way the figures are drawn; the 3D views turn with Ctrl and the mouse.
    enum class View { Line, Line3D, Bar };
    void setView(View v);
    View view() const { return view_; }
    bool playersOnly() const { return playersOnly_; }
    // The 2D chart, kept current in every view, and the 3D views' chart.
    QChart* chart() const;
    ChartView3D* chart3D() const { return chart3D_; }

private:
    void draw();
    void showView();
    void switchRaces();

    std::unique_ptr<Ui::frmCharts> ui_;
    charts::ChartData data_;
    ChartView3D* chart3D_ = nullptr;
    View view_ = View::Line;
    bool playersOnly_ = false;
    RaceAccess access_;
};

// The charts window for the menu entry: nullptr (the message shown) when there is nothing to chart.
QWidget* makeChartsWindow(const RaceAccess& access);

}  // namespace vt::ui
