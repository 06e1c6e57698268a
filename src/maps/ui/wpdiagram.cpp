#include "maps/ui/wpdiagram.h"

#include <QPainter>

namespace vt::ui {

WarpPointDiagram::WarpPointDiagram(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(140);
    setAutoFillBackground(false);
}

void WarpPointDiagram::setDots(std::vector<std::optional<WarpDot>> dots) {
    dots_ = std::move(dots);
    update();
}

void WarpPointDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    // The box is 3500 x 2650 twips, scaled to the widget keeping its shape. Warp points beyond
    // distance 30 can lie outside it: the box then grows to take them in with their numbers.
    QRectF box(0, 0, 3500, 2650);
    for (const auto& d : dots_)
        if (d) box |= QRectF(d->x - 80, d->y - 320, 400, 400);
    const double s = std::min(width() / box.width(), height() / box.height());
    p.translate((width() - box.width() * s) / 2, (height() - box.height() * s) / 2);
    p.scale(s, s);
    p.translate(-box.left(), -box.top());
    p.setPen(QPen(Qt::white, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(1750, 1325), 1320, 1320);
    p.setPen(QPen(Qt::yellow, 15));
    p.setBrush(Qt::yellow);
    p.drawEllipse(QPointF(1750, 1325), 60, 60);
    QFont f = font();
    f.setPixelSize(std::max(1, static_cast<int>(8 * 15 / 1.0)));
    p.setFont(f);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (!dots_[i]) continue;
        const QColor c = dots_[i]->red ? QColor(255, 0, 0) : QColor(0, 255, 0);
        p.setPen(QPen(c, 75));
        p.drawPoint(QPointF(dots_[i]->x, dots_[i]->y));
        p.setPen(Qt::white);
        p.drawText(QPointF(dots_[i]->x + 40, dots_[i]->y - 80), QString::number(i + 1));
    }
}

}  // namespace vt::ui
