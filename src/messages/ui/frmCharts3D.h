#pragma once
// The charts window's 3D views: the races' figures as ribbons or bars in a box (turns across,
// races in depth, income up), drawn with QPainter in an orthographic projection. Dragging with
// the left button while Ctrl is held turns the box.
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>
#include <vector>

#include "messages/charts.h"

namespace vt::ui {

class ChartView3D : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Line, Bar };
    explicit ChartView3D(QWidget* parent = nullptr);

    void setData(const charts::ChartData& data);
    const charts::ChartData& data() const { return data_; }
    void setKind(Kind k);
    Kind kind() const { return kind_; }

    // The turn of the box in degrees: round the upright axis, and the height of the eye
    // (0 level with the floor, 90 straight down).
    double yaw() const { return yaw_; }
    double pitch() const { return pitch_; }
    // One step of a drag by (dx, dy) pixels.
    void rotateBy(int dx, int dy);

    // Where a figure of a race stands on the widget (turn and race 0-based).
    QPointF project(int turn, double value, int race) const;
    // The lines of a race as drawn: one polyline per run of turns with a figure, so a turn
    // without one is a gap.
    std::vector<QPolygonF> linesOf(int race) const;
    // The turns at which a race has a bar.
    std::vector<int> barsOf(int race) const;
    QColor colourOf(int race) const;
    // The value axis: lowest, highest and the step between its labels.
    double low() const { return low_; }
    double high() const { return high_; }
    double step() const { return step_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Rotated {
        double x, y, depth;  // on the screen plane (y up) and towards the eye
    };
    // World space: turns along x in [-1, 1], incomes along y in [0, kHeight], races along z in
    // [-depth, depth].
    Rotated rotate(double x, double y, double z) const;
    QPointF toScreen(const Rotated& r) const;
    QPointF screen(double x, double y, double z) const { return toScreen(rotate(x, y, z)); }
    double xOf(double turn) const;
    double yOf(double value) const;
    double zOf(int race) const;
    double halfDepth() const;
    void fit();
    QRectF plotArea() const;
    int legendHeight() const;
    void drawBox(QPainter& p) const;
    void drawLines(QPainter& p) const;
    void drawBars(QPainter& p) const;
    void drawLegend(QPainter& p) const;

    charts::ChartData data_;
    Kind kind_ = Kind::Line;
    double yaw_ = -22, pitch_ = 18;
    double low_ = 0, high_ = 1, step_ = 0.2;
    // The projection's fit to the widget.
    double scale_ = 1;
    QPointF offset_;
    bool dragging_ = false;
    QPoint last_;
};

}  // namespace vt::ui
