#include "maps/ui/mapcanvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <cmath>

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
    drawn_ = drawMap(p, *list_, list_->view(), opts, *pictures_);
    // The race's free-text labels, above the systems.
    const auto& labels = list_->labels();
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const MapLabel& l = labels[i];
        if (!l.Visible || l.Caption.empty()) continue;
        QFont f(QString::fromStdString(l.FontName));
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(l.ShownFontSize * 20 / kTwipsPerPixel))));
        f.setBold(l.FontBold), f.setItalic(l.FontItalic), f.setUnderline(l.FontUnderline);
        f.setStrikeOut(l.FontStrikeOut);
        p.setFont(f);
        p.setPen(colourOf(l.Colour));
        p.drawText(QRectF(l.Left / kTwipsPerPixel, l.Top / kTwipsPerPixel, std::max(1.0, l.Width / kTwipsPerPixel) + 4,
                          std::max(1.0, l.Height / kTwipsPerPixel) + 2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(l.Caption));
    }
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

std::string MapCanvas::leftOutAt(QPointF pixels) const {
    if (!list_ || drawn_.leftOut.empty()) return {};
    const double X = pixels.x() * kTwipsPerPixel, Y = pixels.y() * kTwipsPerPixel, r = list_->view().nMapRadius;
    // The nearest system whose square holds the point: where squares overlap, the one pointed at.
    const System* nearest = nullptr;
    double best = 0;
    for (const auto& sys : *list_) {
        const double dx = X - sys->Xcor, dy = Y - sys->Ycor;
        if (std::fabs(dx) >= r || std::fabs(dy) >= r) continue;
        if (!nearest || dx * dx + dy * dy < best) nearest = sys.get(), best = dx * dx + dy * dy;
    }
    return nearest ? leftOutText(drawn_, nearest->SystemID) : std::string();
}

bool MapCanvas::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const std::string text = leftOutAt(help->pos());
        if (text.empty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
        return true;
    }
    return QWidget::event(e);
}

void MapCanvas::mousePressEvent(QMouseEvent* e) {
    if (!mouse_) return;
    const double X = e->position().x() * kTwipsPerPixel, Y = e->position().y() * kTwipsPerPixel;
    auto& labels = list_->labels();
    for (std::size_t i = labels.size(); i-- > 1;) {
        const MapLabel& l = labels[i];
        if (!l.Visible || X < l.Left || Y < l.Top || X > l.Left + l.Width || Y > l.Top + l.Height) continue;
        dragLabel_ = static_cast<int>(i);
        grabX_ = std::nearbyint(X - l.Left), grabY_ = std::nearbyint(Y - l.Top);
        startLeft_ = std::nearbyint(l.Left), startTop_ = std::nearbyint(l.Top);
        if (onLabelPressed) onLabelPressed(dragLabel_);
        return;
    }
    mouse_->press(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel, shiftOf(e->modifiers()));
    update();
}

void MapCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (!mouse_) return;
    if (dragLabel_ > 0 && dragLabel_ < static_cast<int>(list_->labels().size())) {
        MapLabel& l = list_->labels()[static_cast<std::size_t>(dragLabel_)];
        l.Left = e->position().x() * kTwipsPerPixel - grabX_;
        l.Top = e->position().y() * kTwipsPerPixel - grabY_;
        update();
        return;
    }
    mouse_->move(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel);
    update();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!mouse_) return;
    if (dragLabel_ > 0) {
        // The move on screen, taken back to zoom 1, is added to the stored position.
        const int slot = dragLabel_;
        dragLabel_ = 0;
        if (slot >= static_cast<int>(list_->labels().size())) return;
        MapLabel& l = list_->labels()[static_cast<std::size_t>(slot)];
        const double z = list_->view().nMapZoom;
        l.Left = e->position().x() * kTwipsPerPixel - grabX_;
        l.Top = e->position().y() * kTwipsPerPixel - grabY_;
        l.Xpos += static_cast<int32_t>(std::nearbyint((l.Left - startLeft_) / z));
        l.Ypos += static_cast<int32_t>(std::nearbyint((l.Top - startTop_) / z));
        update();
        return;
    }
    mouse_->release(e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel, shiftOf(e->modifiers()),
                    buttonOf(e->button()));
    update();
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent*) {
    if (mouse_) mouse_->doubleClick();
}

}  // namespace vt::ui
