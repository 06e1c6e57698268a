#include "messages/ui/frmCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include "core/action.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmCharts.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {
QColor colourOf(int index, int count) {
    const charts::SeriesColour c = charts::seriesColour(index, count);
    return QColor(c.red, c.green, c.blue);
}
}  // namespace

frmCharts::frmCharts(const RaceAccess& access, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmCharts>()), access_(access) {
    ui_->setupUi(this);
    setObjectName(win::frmCharts);
    ui_->MSChart1->setRenderHint(QPainter::Antialiasing);
    ui_->MSChart1->setMinimumSize(560, 400);
    const std::pair<QPushButton*, charts::Info> infos[] = {{ui_->cmdProd, charts::Info::Production},
                                                           {ui_->cmdIncome, charts::Info::Combined},
                                                           {ui_->cmdOccupy, charts::Info::Occupation},
                                                           {ui_->cmdTrade, charts::Info::Trade}};
    for (auto [button, info] : infos)
        connect(button, &QPushButton::clicked, this, [this, info] { DisplayRaceStats(info); });
    connect(ui_->cmd2DLine, &QPushButton::clicked, this, [this] { setView(View::Line); });
    connect(ui_->cmd3DBar, &QPushButton::clicked, this, [this] { setView(View::Bar); });
    connect(ui_->cmdRaces, &QPushButton::clicked, this, &frmCharts::switchRaces);
    connect(ui_->xmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    DisplayRaceStats(charts::Info::Production);
}

frmCharts::~frmCharts() = default;

QChart* frmCharts::chart() const { return ui_->MSChart1->chart(); }

bool frmCharts::DisplayRaceStats(charts::Info info) {
    charts::ChartData data;
    if (!runAction("DisplayRaceIncomes", [&] { data = charts::chartData(access_, info, playersOnly_, game().nGameTurn); }))
        return false;
    if (!data.problem.empty()) {
        dialogs().message(data.problem);
        ui_->MSChart1->hide();
        windowValues().bChartShown = true;  // nothing to chart: the menu entry does not show the window
        return false;
    }
    data_ = std::move(data);
    draw();
    ui_->MSChart1->show();  // shown again once there is something to chart
    return true;
}

void frmCharts::setView(View v) {
    view_ = v;
    draw();
}

void frmCharts::switchRaces() {
    playersOnly_ = !playersOnly_;
    ui_->cmdRaces->setText(playersOnly_ ? "&All races" : "Player &Races");
    DisplayRaceStats(charts::Info::Production);
}

void frmCharts::draw() {
    auto* chart = new QChart;
    chart->setTitle(QString::fromStdString(data_.title));
    const int turns = static_cast<int>(data_.turnLabels.size());
    auto* values = new QValueAxis;
    values->setTitleText("Income");
    values->setLabelFormat("%.0f");
    chart->addAxis(values, Qt::AlignLeft);
    if (view_ == View::Bar) {
        auto* bars = new QBarSeries;
        const int count = static_cast<int>(data_.series.size());
        for (int i = 0; i < count; ++i) {
            const auto& s = data_.series[static_cast<std::size_t>(i)];
            auto* set = new QBarSet(QString::fromStdString(s.name));
            set->setColor(colourOf(i, count));
            for (const auto& v : s.values) *set << v.value_or(0);
            bars->append(set);
        }
        chart->addSeries(bars);
        auto* turnsAxis = new QBarCategoryAxis;
        for (const auto& l : data_.turnLabels) turnsAxis->append(QString::fromStdString(l));
        turnsAxis->setTitleText("Game Turn");
        chart->addAxis(turnsAxis, Qt::AlignBottom);
        bars->attachAxis(turnsAxis);
        bars->attachAxis(values);
    } else {
        auto* turnsAxis = new QValueAxis;
        turnsAxis->setTitleText("Game Turn");
        turnsAxis->setLabelFormat("%d");
        turnsAxis->setRange(1, std::max(turns, 2));
        turnsAxis->setTickType(QValueAxis::TicksDynamic);
        turnsAxis->setTickAnchor(1);
        turnsAxis->setTickInterval(data_.labelEvery);
        chart->addAxis(turnsAxis, Qt::AlignBottom);
        // One line per run of figures, so an empty turn is a gap, not a 0; the race is named once.
        const int count = static_cast<int>(data_.series.size());
        for (int i = 0; i < count; ++i) {
            const auto& s = data_.series[static_cast<std::size_t>(i)];
            bool named = false;
            for (const auto& [first, last] : charts::valueRuns(s.values)) {
                auto* line = new QLineSeries;
                line->setName(QString::fromStdString(s.name));
                line->setColor(colourOf(i, count));
                line->setPointsVisible(true);
                for (int t = first; t <= last && t < turns; ++t) line->append(t + 1, *s.values[static_cast<std::size_t>(t)]);
                chart->addSeries(line);
                line->attachAxis(turnsAxis);
                line->attachAxis(values);
                if (named)
                    for (QLegendMarker* m : chart->legend()->markers(line)) m->setVisible(false);
                named = true;
            }
        }
    }
    // The whole of every series in view, from 0 (or the lowest loss) up.
    double low = 0, high = 1;
    for (const auto& s : data_.series)
        for (const auto& v : s.values)
            if (v) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    values->setRange(low, high);
    values->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = ui_->MSChart1->chart();
    ui_->MSChart1->setChart(chart);
    delete old;
}

void frmCharts::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

QWidget* makeChartsWindow(const RaceAccess& access) { return new frmCharts(access); }

}  // namespace vt::ui
