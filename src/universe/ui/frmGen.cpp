#include "universe/ui/frmGen.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ui/windowregistry.h"
#include "ui_frmGen.h"

namespace vt::ui {

QPixmap generationPicture() {
    constexpr int kWidth = 407, kHeight = 174;
    QPixmap pix(kWidth, kHeight);
    pix.fill(QColor(6, 8, 24));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed field of background stars: the same picture every time, and no roll of the game's dice.
    uint32_t state = 0x2545F491u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 160; ++i) {
        const int x = static_cast<int>(next() % kWidth), y = static_cast<int>(next() % kHeight);
        const int shade = 110 + static_cast<int>(next() % 146);
        p.setPen(QColor(shade, shade, std::min(255, shade + 30)));
        p.drawPoint(x, y);
    }
    // The star and the orbits of its planets.
    const QPointF sun(70, 87);
    QRadialGradient glow(sun, 46);
    glow.setColorAt(0, QColor(255, 244, 200));
    glow.setColorAt(0.35, QColor(255, 200, 80, 200));
    glow.setColorAt(1, QColor(255, 160, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 46, 46);
    struct Body {
        double orbit, angle, size;
        QColor colour;
    };
    const Body bodies[] = {{70, 0.6, 4, QColor(190, 120, 90)},
                           {120, -0.35, 6, QColor(80, 150, 230)},
                           {185, 0.22, 11, QColor(210, 170, 110)},
                           {265, -0.12, 8, QColor(150, 200, 210)}};
    for (const Body& b : bodies) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(90, 110, 160, 140), 1));
        p.drawEllipse(sun, b.orbit, b.orbit * 0.42);
        const QPointF at(sun.x() + b.orbit * std::cos(b.angle), sun.y() + b.orbit * 0.42 * std::sin(b.angle));
        p.setPen(Qt::NoPen);
        p.setBrush(b.colour);
        p.drawEllipse(at, b.size, b.size);
    }
    return pix;
}

frmGen::frmGen() : QWidget(nullptr), ui_(std::make_unique<Ui::frmGen>()) {
    ui_->setupUi(this);
    ui_->Image1->setPixmap(generationPicture());
    setWindowModality(Qt::NonModal);
    formLoad(this);
}

frmGen::~frmGen() = default;

void frmGen::showNow() {
    show();
    raise();
    repaint();
    ui_->Image1->repaint();
}

}  // namespace vt::ui
