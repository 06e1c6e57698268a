#include "messages/ui/frmCharts.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "messages/ui/frmCharts3D.h"
#include "ui_frmCharts.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {
constexpr const char* kCaption2D = "Charts";
constexpr const char* kCaption3D = "Charts - Hold down control and use mouse to rotate";

QColor colourOf(int index, int count) {
    const charts::SeriesColour c = charts::seriesColour(index, count);
    return QColor(c.red, c.green, c.blue);
}
}  // namespace

frmCharts::frmCharts(const RaceAccess& access, QWidget* parent)
    : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmCharts>()), access_(access) {
    ui_->setupUi(this);
    setObjectName(win::frmCharts);
    ui_->MSChart1->setRenderHint(QPainter::Antialiasing);
    ui_->MSChart1->setMinimumSize(560, 400);
    chart3D_ = new ChartView3D(this);
    chart3D_->hide();
    ui_->layCharts->insertWidget(1, chart3D_, 1);
    ui_->layCharts->setStretch(0, 1);
    const std::pair<QPushButton*, charts::Info> infos[] = {{ui_->cmdProd, charts::Info::Production},
                                                           {ui_->cmdIncome, charts::Info::Combined},
                                                           {ui_->cmdOccupy, charts::Info::Occupation},
                                                           {ui_->cmdTrade, charts::Info::Trade}};
    for (auto [button, info] : infos)
        connect(button, &QPushButton::clicked, this, [this, info] { DisplayRaceStats(info); });
    connect(ui_->cmd2DLine, &QPushButton::clicked, this, [this] { setView(View::Line); });
    connect(ui_->cmd3D, &QPushButton::clicked, this, [this] { setView(View::Line3D); });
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
    if (!runAction("DisplayRaceIncomes", [&] { data = charts::chartData(access_, info, playersOnly_, currentGameTurn()); }))
        return false;
    if (!data.problem.empty()) {
        dialogs().message(data.problem);
        ui_->MSChart1->hide();
        chart3D_->hide();
        windowValues().bChartShown = true;  // nothing to chart: the menu entry does not show the window
        return false;
    }
    data_ = std::move(data);
    draw();
    showView();  // shown again once there is something to chart
    return true;
}

void frmCharts::setView(View v) {
    view_ = v;
    setWindowTitle(v == View::Line ? kCaption2D : kCaption3D);
    chart3D_->setKind(v == View::Bar ? ChartView3D::Kind::Bar : ChartView3D::Kind::Line);
    if (!ui_->MSChart1->isHidden() || !chart3D_->isHidden()) showView();  // a hidden chart stays hidden
}

void frmCharts::showView() {
    const bool flat = view_ == View::Line;
    ui_->MSChart1->setVisible(flat);
    chart3D_->setVisible(!flat);
}

void frmCharts::switchRaces() {
    playersOnly_ = !playersOnly_;
    ui_->cmdRaces->setText(playersOnly_ ? "&All races" : "Player &Races");
    DisplayRaceStats(charts::Info::Production);
}

void frmCharts::draw() {
    chart3D_->setData(data_);
    auto* chart = new QChart;
    chart->setTitle(QString::fromStdString(data_.title));
    const int turns = static_cast<int>(data_.turnLabels.size());
    auto* values = new QValueAxis;
    values->setTitleText("Income");
    values->setLabelFormat("%.0f");
    chart->addAxis(values, Qt::AlignLeft);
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

QWidget* makeChartsWindow(const RaceAccess& access) { return new frmCharts(access); }

}  // namespace vt::ui
