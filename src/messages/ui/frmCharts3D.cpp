#include "messages/ui/frmCharts3D.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::ui {

namespace {

constexpr double kHeight = 1.2;  // the box's height against its width of 2
constexpr double kDegree = std::numbers::pi / 180;

// Round figures for the value axis: about five steps of 1, 2 or 5 times a power of ten.
void niceScale(double lo, double hi, double& low, double& high, double& step) {
    const double range = hi > lo ? hi - lo : 1;
    const double raw = range / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
    low = std::floor(lo / step) * step;
    high = std::ceil(hi / step) * step;
    if (high <= low) high = low + step;
}

QString valueLabel(double v, double step) {
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    if (std::fabs(v) < step / 1e6) v = 0;  // no "-0"
    return QString::number(v, 'f', decimals);
}

}  // namespace

ChartView3D::ChartView3D(QWidget* parent) : QWidget(parent) {
    setObjectName("chart3D");
    setMinimumSize(560, 400);
    setAutoFillBackground(false);
    setToolTip("Hold down Ctrl and drag with the mouse to turn the chart");
}

void ChartView3D::setData(const charts::ChartData& data) {
    data_ = data;
    double lo = 0, hi = 1;
    for (const auto& s : data_.series)
        for (const auto& v : s.values)
            if (v) {
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            }
    niceScale(lo, hi, low_, high_, step_);
    fit();
    update();
}

void ChartView3D::setKind(Kind k) {
    kind_ = k;
    update();
}

void ChartView3D::rotateBy(int dx, int dy) {
    yaw_ = std::remainder(yaw_ + 0.5 * dx, 360.0);
    pitch_ = std::clamp(pitch_ + 0.5 * dy, 0.0, 90.0);
    fit();
    update();
}

double ChartView3D::halfDepth() const {
    const double races = static_cast<double>(std::max<std::size_t>(data_.series.size(), 1));
    return std::min(0.9, 0.2 + 0.1 * races);
}

double ChartView3D::xOf(double turn) const {
    const double turns = static_cast<double>(std::max<std::size_t>(data_.turnLabels.size(), 1));
    return -1 + 2 * (turn + 0.5) / turns;
}

double ChartView3D::yOf(double value) const { return kHeight * (std::clamp(value, low_, high_) - low_) / (high_ - low_); }

double ChartView3D::zOf(int race) const {
    const double races = static_cast<double>(std::max<std::size_t>(data_.series.size(), 1));
    const double d = halfDepth();
    return d - (race + 0.5) * 2 * d / races;  // the first race in front
}

ChartView3D::Rotated ChartView3D::rotate(double x, double y, double z) const {
    const double yaw = yaw_ * kDegree, pitch = pitch_ * kDegree;
    const double x1 = x * std::cos(yaw) + z * std::sin(yaw);
    const double z1 = -x * std::sin(yaw) + z * std::cos(yaw);
    const double y0 = y - kHeight / 2;
    return {x1, y0 * std::cos(pitch) - z1 * std::sin(pitch), y0 * std::sin(pitch) + z1 * std::cos(pitch)};
}

QPointF ChartView3D::toScreen(const Rotated& r) const { return {offset_.x() + r.x * scale_, offset_.y() - r.y * scale_}; }

QPointF ChartView3D::project(int turn, double value, int race) const { return screen(xOf(turn), yOf(value), zOf(race)); }

int ChartView3D::legendHeight() const {
    const QFontMetrics fm(font());
    int rows = 1, x = 0;
    const int room = std::max(1, width() - 20);
    for (const auto& s : data_.series) {
        const int w = fm.height() + 6 + fm.horizontalAdvance(QString::fromStdString(s.name)) + 16;
        if (x > 0 && x + w > room) {
            ++rows;
            x = 0;
        }
        x += w;
    }
    return rows * (fm.height() + 4) + 6;
}

QRectF ChartView3D::plotArea() const {
    const QFontMetrics fm(font());
    const double top = fm.height() * 2.2;                      // the title
    const double left = fm.horizontalAdvance("-000000") + fm.height() * 2;  // value labels and "Income"
    const double bottom = fm.height() * 3.5 + legendHeight();  // turn labels, "Game Turn", legend
    return QRectF(left, top, std::max(10.0, width() - left - 16), std::max(10.0, height() - top - bottom));
}

void ChartView3D::fit() {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    const double d = halfDepth();
    for (double x : {-1.0, 1.0})
        for (double y : {0.0, kHeight})
            for (double z : {-d, d}) {
                const Rotated r = rotate(x, y, z);
                minX = std::min(minX, r.x), maxX = std::max(maxX, r.x);
                minY = std::min(minY, r.y), maxY = std::max(maxY, r.y);
            }
    const QRectF area = plotArea();
    scale_ = std::min(area.width() / std::max(maxX - minX, 1e-6), area.height() / std::max(maxY - minY, 1e-6));
    offset_ = QPointF(area.center().x() - scale_ * (minX + maxX) / 2, area.center().y() + scale_ * (minY + maxY) / 2);
}

void ChartView3D::resizeEvent(QResizeEvent*) { fit(); }

QColor ChartView3D::colourOf(int race) const {
    const charts::SeriesColour c = charts::seriesColour(race, static_cast<int>(data_.series.size()));
    return QColor(c.red, c.green, c.blue);
}

std::vector<QPolygonF> ChartView3D::linesOf(int race) const {
    std::vector<QPolygonF> lines;
    if (race < 0 || race >= static_cast<int>(data_.series.size())) return lines;
    const auto& values = data_.series[static_cast<std::size_t>(race)].values;
    for (const auto& [first, last] : charts::valueRuns(values)) {
        QPolygonF line;
        for (int t = first; t <= last; ++t) line << project(t, *values[static_cast<std::size_t>(t)], race);
        lines.push_back(line);
    }
    return lines;
}

std::vector<int> ChartView3D::barsOf(int race) const {
    std::vector<int> turns;
    if (race < 0 || race >= static_cast<int>(data_.series.size())) return turns;
    const auto& values = data_.series[static_cast<std::size_t>(race)].values;
    for (std::size_t t = 0; t < values.size(); ++t)
        if (values[t]) turns.push_back(static_cast<int>(t));
    return turns;
}

void ChartView3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    if (font().pointSizeF() > 0) bold.setPointSizeF(font().pointSizeF() * 1.2);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, width(), QFontMetrics(bold).height() * 1.8), Qt::AlignCenter,
               QString::fromStdString(data_.title));
    p.setFont(font());
    if (data_.series.empty()) return;
    drawBox(p);
    if (kind_ == Kind::Bar)
        drawBars(p);
    else
        drawLines(p);
    drawLegend(p);
}

// The floor and the two far walls with the value lines, the value labels up the box's left edge
// and the turn labels along its front edge, then the axis titles.
void ChartView3D::drawBox(QPainter& p) const {
    const double d = halfDepth();
    const double farX = rotate(-1, 0, 0).depth < rotate(1, 0, 0).depth ? -1 : 1;
    const double farZ = rotate(0, 0, -d).depth < rotate(0, 0, d).depth ? -d : d;
    const double nearZ = -farZ;
    const QColor wall(244, 246, 250), line(200, 204, 212);
    p.setPen(QPen(line, 1));
    p.setBrush(wall);
    auto quad = [&](double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2, double z2,
                    double x3, double y3, double z3) {
        p.drawPolygon(QPolygonF{screen(x0, y0, z0), screen(x1, y1, z1), screen(x2, y2, z2), screen(x3, y3, z3)});
    };
    quad(-1, 0, -d, 1, 0, -d, 1, 0, d, -1, 0, d);                                  // floor
    quad(farX, 0, -d, farX, kHeight, -d, farX, kHeight, d, farX, 0, d);            // side wall
    quad(-1, 0, farZ, 1, 0, farZ, 1, kHeight, farZ, -1, kHeight, farZ);            // back wall
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font());
    // The value lines round the far walls, labelled at the leftmost upright edge of the box.
    double edgeX = -1, edgeZ = -d, leftmost = 1e9;
    for (double x : {-1.0, 1.0})
        for (double z : {-d, d})
            if (const double sx = screen(x, 0, z).x(); sx < leftmost) leftmost = sx, edgeX = x, edgeZ = z;
    const int steps = static_cast<int>(std::lround((high_ - low_) / step_));
    for (int i = 0; i <= steps; ++i) {
        const double v = low_ + i * step_, y = yOf(v);
        p.setPen(QPen(line, 1));
        p.drawPolyline(QPolygonF{screen(farX, y, nearZ), screen(farX, y, farZ), screen(-farX, y, farZ)});
        const QPointF at = screen(edgeX, y, edgeZ);
        const QString text = valueLabel(v, step_);
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() - fm.horizontalAdvance(text) - 8, at.y() - fm.height() / 2.0,
                          fm.horizontalAdvance(text) + 2, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // Turn labels outside the front edge, every labelEvery turns, none over its neighbour.
    double lastRight = -1e9, lastLeft = 1e9;
    const int turns = static_cast<int>(data_.turnLabels.size());
    const int every = std::max(1, data_.labelEvery);
    const double out = nearZ + (nearZ > 0 ? 0.12 : -0.12);
    p.setPen(Qt::black);
    for (int t = 0; t < turns; t += every) {
        const QString text = QString::fromStdString(data_.turnLabels[static_cast<std::size_t>(t)]).trimmed();
        const QPointF at = screen(xOf(t), 0, out);
        const double w = fm.horizontalAdvance(text);
        const double left = at.x() - w / 2, right = at.x() + w / 2;
        if (left < lastRight + 4 && right > lastLeft - 4) continue;
        p.drawText(QRectF(left, at.y(), w + 2, fm.height()), Qt::AlignCenter, text);
        lastLeft = left, lastRight = right;
    }
    const QRectF area = plotArea();
    p.drawText(QRectF(area.left(), area.bottom() + fm.height() * 1.6, area.width(), fm.height() * 1.5),
               Qt::AlignCenter, "Game Turn");
    p.save();
    p.translate(fm.height() * 0.4, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, 0, area.height(), fm.height() * 1.2), Qt::AlignCenter, "Income");
    p.restore();
}

// Each race a ribbon along its lane, far races first; a turn without a figure breaks the ribbon.
void ChartView3D::drawLines(QPainter& p) const {
    const int races = static_cast<int>(data_.series.size());
    const double half = 0.4 * 2 * halfDepth() / races;
    std::vector<int> order(static_cast<std::size_t>(races));
    for (int i = 0; i < races; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return rotate(0, 0, zOf(a)).depth < rotate(0, 0, zOf(b)).depth; });
    for (int race : order) {
        const QColor colour = colourOf(race);
        const auto& values = data_.series[static_cast<std::size_t>(race)].values;
        const double z = zOf(race);
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(colour);
        for (const auto& [first, last] : charts::valueRuns(values)) {
            if (first == last) {  // a lone figure: a short upright mark
                const double x = xOf(first), y = yOf(*values[static_cast<std::size_t>(first)]);
                const double w = 0.3 / std::max<std::size_t>(data_.turnLabels.size(), 1);
                p.drawPolygon(QPolygonF{screen(x - w, y, z - half), screen(x + w, y, z - half), screen(x + w, y, z + half),
                                        screen(x - w, y, z + half)});
                continue;
            }
            for (int t = first; t < last; ++t) {
                const double x0 = xOf(t), x1 = xOf(t + 1);
                const double y0 = yOf(*values[static_cast<std::size_t>(t)]), y1 = yOf(*values[static_cast<std::size_t>(t + 1)]);
                p.drawPolygon(QPolygonF{screen(x0, y0, z - half), screen(x1, y1, z - half), screen(x1, y1, z + half),
                                        screen(x0, y0, z + half)});
            }
        }
    }
}

// Each figure an upright box on its turn and race, drawn from the back so nearer boxes cover
// farther ones; only the faces towards the eye.
void ChartView3D::drawBars(QPainter& p) const {
    struct Bar {
        int race;
        double x, y0, y1, z, depth;
    };
    const int races = static_cast<int>(data_.series.size());
    const double hx = 0.28 * 2 / static_cast<double>(std::max<std::size_t>(data_.turnLabels.size(), 1));
    const double hz = 0.3 * 2 * halfDepth() / races;
    const double base = yOf(std::clamp(0.0, low_, high_));
    std::vector<Bar> bars;
    for (int race = 0; race < races; ++race) {
        const auto& values = data_.series[static_cast<std::size_t>(race)].values;
        for (int t : barsOf(race)) {
            const double x = xOf(t), z = zOf(race), y = yOf(*values[static_cast<std::size_t>(t)]);
            bars.push_back({race, x, std::min(base, y), std::max(base, y), z, rotate(x, (base + y) / 2, z).depth});
        }
    }
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.depth < b.depth; });
    for (const Bar& b : bars) {
        const QColor colour = colourOf(b.race);
        p.setPen(QPen(colour.darker(150), 1));
        const double xs[2] = {b.x - hx, b.x + hx}, ys[2] = {b.y0, b.y1}, zs[2] = {b.z - hz, b.z + hz};
        const double centre = rotate(b.x, (b.y0 + b.y1) / 2, b.z).depth;
        // The six faces by the axis they face along and their side.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                QPolygonF face;
                double fx = b.x, fy = (b.y0 + b.y1) / 2, fz = b.z;
                (axis == 0 ? fx : axis == 1 ? fy : fz) = axis == 0 ? xs[side] : axis == 1 ? ys[side] : zs[side];
                if (rotate(fx, fy, fz).depth <= centre + 1e-9) continue;
                for (int corner : {0, 1, 3, 2}) {
                    const int a = corner & 1, c = corner >> 1;
                    double x = 0, y = 0, z = 0;
                    if (axis == 0) x = xs[side], y = ys[a], z = zs[c];
                    if (axis == 1) x = xs[a], y = ys[side], z = zs[c];
                    if (axis == 2) x = xs[a], y = ys[c], z = zs[side];
                    face << screen(x, y, z);
                }
                p.setBrush(axis == 1 ? colour.lighter(125) : axis == 0 ? colour.darker(115) : colour);
                p.drawPolygon(face);
            }
    }
}

void ChartView3D::drawLegend(QPainter& p) const {
    const QFontMetrics fm(font());
    const int box = fm.height() - 4;
    int x = 10, y = height() - legendHeight() + 4;
    const int room = std::max(1, width() - 20);
    for (int race = 0; race < static_cast<int>(data_.series.size()); ++race) {
        const QString name = QString::fromStdString(data_.series[static_cast<std::size_t>(race)].name);
        const int w = fm.height() + 6 + fm.horizontalAdvance(name) + 16;
        if (x > 10 && x - 10 + w > room) {
            x = 10;
            y += fm.height() + 4;
        }
        p.setPen(colourOf(race).darker(140));
        p.setBrush(colourOf(race));
        p.drawRect(x, y + 2, box, box);
        p.setPen(Qt::black);
        p.drawText(QRect(x + box + 6, y, fm.horizontalAdvance(name) + 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += w;
    }
}

void ChartView3D::mousePressEvent(QMouseEvent* e) {
    dragging_ = e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier);
    last_ = e->position().toPoint();
    if (dragging_) setCursor(Qt::ClosedHandCursor);
    QWidget::mousePressEvent(e);
}

void ChartView3D::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        const QPoint at = e->position().toPoint();
        rotateBy(at.x() - last_.x(), at.y() - last_.y());
        last_ = at;
    }
    QWidget::mouseMoveEvent(e);
}

void ChartView3D::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_) unsetCursor();
    dragging_ = false;
    QWidget::mouseReleaseEvent(e);
}

}  // namespace vt::ui
