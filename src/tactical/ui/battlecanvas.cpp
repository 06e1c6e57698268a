#include "tactical/ui/battlecanvas.h"

#include <QMouseEvent>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

#include "core/ui/windowregistry.h"

namespace vt::ui {

namespace {

QColor colourOf(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
double px(int32_t twips) { return static_cast<double>(twips) / kTwipsPerPixel; }

// The map's drawing calls on a QPainter; twips become pixels.
class QtMapPainter : public tactical::MapPainter {
public:
    explicit QtMapPainter(QPainter& p) : p_(p) {}
    void circle(int32_t x, int32_t y, int32_t r, int32_t colour, bool filled, int32_t fill, int32_t pen) override {
        p_.setPen(QPen(colourOf(colour), pen));
        p_.setBrush(filled ? QBrush(colourOf(fill)) : Qt::NoBrush);
        const double rr = std::max(px(r), 0.5);
        p_.drawEllipse(QPointF(px(x), px(y)), rr, rr);
    }
    void wedge(int32_t x, int32_t y, int32_t r, int32_t start, int32_t end, int32_t colour, bool filled,
               int32_t fill) override {
        p_.setPen(QPen(colourOf(colour), 1));
        p_.setBrush(filled ? QBrush(colourOf(fill)) : Qt::NoBrush);
        const double rr = px(r);
        const QRectF box(px(x) - rr, px(y) - rr, 2 * rr, 2 * rr);
        int span = end - start;
        if (span <= 0) span += 360;
        p_.drawPie(box, start * 16, span * 16);
    }
    void dot(int32_t x, int32_t y, int32_t colour, int32_t pen) override {
        p_.setPen(QPen(colourOf(colour), pen));
        p_.drawPoint(QPointF(px(x), px(y)));
    }
    void text(int32_t x, int32_t y, const std::string& t, int32_t colour) override {
        p_.setPen(colourOf(colour));
        const QFontMetrics m = p_.fontMetrics();
        p_.drawText(QPointF(px(x), px(y) + m.ascent()), QString::fromStdString(t));
    }
    int32_t textWidth(const std::string& t) const override {
        return static_cast<int32_t>(p_.fontMetrics().horizontalAdvance(QString::fromStdString(t)) * kTwipsPerPixel);
    }
    int32_t textHeight() const override { return static_cast<int32_t>(p_.fontMetrics().height() * kTwipsPerPixel); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t pen) override {
        p_.setPen(QPen(colourOf(colour), pen));
        p_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
    }
    void plate(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) override {
        // Whole pixels, a pixel wider each way, so no rim of what lies behind shows round the letters.
        const QRect box(static_cast<int>(std::floor(px(x))) - 1, static_cast<int>(std::floor(px(y))) - 1,
                        static_cast<int>(std::ceil(px(width))) + 3, static_cast<int>(std::ceil(px(height))) + 3);
        p_.fillRect(box, colourOf(colour));
    }

private:
    QPainter& p_;
};

}  // namespace

BattleCanvas::BattleCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int32_t BattleCanvas::widthTwips() const { return width() * kTwipsPerPixel; }
int32_t BattleCanvas::heightTwips() const { return height() * kTwipsPerPixel; }

void BattleCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    if (!draw) return;
    QtMapPainter mp(p);
    draw(mp, widthTwips(), heightTwips());
}

void BattleCanvas::mousePressEvent(QMouseEvent* e) {
    if (pressed) pressed(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel);
}

}  // namespace vt::ui
