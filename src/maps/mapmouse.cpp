#include "maps/mapmouse.h"

#include <cmath>

namespace vt {

QRectF MapMouse::box() const {
    if (curX_ == pressX_ && curY_ == pressY_) return QRectF(pressX_, pressY_, 10, 10);
    return QRectF(QPointF(pressX_, pressY_), QPointF(curX_, curY_)).normalized();
}

void MapMouse::press(double X, double Y, int shift) {
    switch (shift) {
    case CtrlKey:
        list_.SelectMouseDown(X, Y);
        break;
    case ShiftKey:
        list_.DragMouseDown(X, Y);
        break;
    case None:
        pending_ = Pending::Plain;
        pressX_ = curX_ = X;
        pressY_ = curY_ = Y;
        box_ = true;
        break;
    case AltKey:
        pending_ = Pending::Pan;
        pressX_ = curX_ = X;
        pressY_ = curY_ = Y;
        line_ = true;
        break;
    default:
        break;
    }
}

void MapMouse::move(double X, double Y) {
    curX_ = X;
    curY_ = Y;
}

void MapMouse::release(double X, double Y, int shift, int button) {
    curX_ = X;
    curY_ = Y;
    if (list_.dragMode() != 0) {
        // A drag ends with this release: it moves the systems only while Shift is still held.
        if (shift == ShiftKey) list_.DragMouseUp(X, Y);
        else list_.CancelDrag();
        return;
    }
    const Pending was = pending_;
    pending_ = Pending::Nothing;
    if (was == Pending::Plain && shift == None) {
        box_ = false;
        if (std::fabs(X - pressX_) >= 100) list_.SelectBox(pressX_, pressY_, X, Y);
        else list_.CheckForSystemSelect(X, Y, button);
    } else if (was == Pending::Pan && shift == AltKey) {
        line_ = false;
        // The map follows the pointer: screen twips become map units at the current zoom.
        const double z = list_.view().nMapZoom;
        list_.MoveMapCentre((X - pressX_) / z, (Y - pressY_) / z);
        pressX_ = X;
        pressY_ = Y;
    } else {
        box_ = false;
        line_ = false;
    }
}

void MapMouse::doubleClick() { list_.LaunchSystem(pressX_, pressY_); }

void MapMouse::shiftReleased() {
    if (list_.dragMode() != 0) list_.CancelDrag();
}

}  // namespace vt
