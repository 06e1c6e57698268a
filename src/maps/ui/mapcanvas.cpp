#include "maps/ui/mapcanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt::ui {

namespace {

int shiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= MapMouse::ShiftKey;
    if (m & Qt::ControlModifier) s |= MapMouse::CtrlKey;
    if (m & Qt::AltModifier) s |= MapMouse::AltKey;
    return s;
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return MapMouse::Right;
        case Qt::MiddleButton: return MapMouse::Middle;
        default: return MapMouse::Left;
    }
}

}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

void MapCanvas::attach(SystemList* list, MapMouse* mouse, const MapPictures* pictures,
                       std::function<MapOptions()> options) {
    list_ = list;
    mouse_ = mouse;
    pictures_ = pictures;
    options_ = std::move(options);
    update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!list_ || !pictures_) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    const MapOptions opts = options_ ? options_() : MapOptions{};
    p.fillRect(rect(), colourOf(opts.nMapBackColour));
    drawMap(p, *list_, list_->view(), opts, *pictures_);
    if (mouse_ && mouse_->boxVisible()) {
        const QRectF b = mouse_->box();
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(b.x() / kTwipsPerPixel, b.y() / kTwipsPerPixel, b.width() / kTwipsPerPixel,
                          b.height() / kTwipsPerPixel));
    }
    if (mouse_ && mouse_->lineVisible()) {
        const QLineF l = mouse_->line();
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QLineF(l.p1() / kTwipsPerPixel, l.p2() / kTwipsPerPixel));
    }
}

void MapCanvas::mousePressEvent(QMouseEvent* e) {
    if (!mouse_) return;
    mouse_->press(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel, shiftOf(e->modifiers()));
    update();
}

void MapCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (!mouse_) return;
    mouse_->move(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel);
    update();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!mouse_) return;
    mouse_->release(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel, shiftOf(e->modifiers()),
                    buttonOf(e->button()));
    update();
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent*) {
    if (mouse_) mouse_->doubleClick();
}

}  // namespace vt::ui
