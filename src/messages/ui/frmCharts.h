#pragma once
// "Charts": the charted races' incomes turn by turn, as lines or bars, for all races or the
// player races.
#include <QWidget>
#include <memory>

#include "messages/charts.h"

namespace Ui {
class frmCharts;
}
class QChart;

namespace vt::ui {

class frmCharts : public QWidget {
    Q_OBJECT
public:
    // Drawn with the Space Master's access the menu entry was passed with; closes when it ends.
    explicit frmCharts(const RaceAccess& access, QWidget* parent = nullptr);
    ~frmCharts() override;

    // Fills the chart with the figure for the races chosen; false (the message shown, the chart
    // hidden) when there is nothing to chart.
    bool DisplayRaceStats(charts::Info info);
    // The way the figures are drawn.
    enum class View { Line, Bar };
    void setView(View v);
    View view() const { return view_; }
    bool playersOnly() const { return playersOnly_; }
    QChart* chart() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void draw();
    void switchRaces();

    std::unique_ptr<Ui::frmCharts> ui_;
    charts::ChartData data_;
    View view_ = View::Line;
    bool playersOnly_ = false;
    RaceAccess access_;
};

// The charts window for the menu entry: nullptr (the message shown) when there is nothing to chart.
QWidget* makeChartsWindow(const RaceAccess& access);

}  // namespace vt::ui
