#pragma once
// The battle map's drawing surface: lays the map out in twips and hands mouse presses over in
// twips. Its owner supplies the drawing.
#include <QWidget>
#include <functional>

#include "tactical/painter.h"

namespace vt::ui {

class BattleCanvas : public QWidget {
    Q_OBJECT
public:
    explicit BattleCanvas(QWidget* parent = nullptr);
    // Draws the map on the surface; the view's size is the surface's, in twips.
    std::function<void(tactical::MapPainter&, int32_t widthTwips, int32_t heightTwips)> draw;
    std::function<void(double xTwips, double yTwips)> pressed;
    int32_t widthTwips() const;
    int32_t heightTwips() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace vt::ui
