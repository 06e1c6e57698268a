#pragma once
// The mouse on the map surface as a small state machine, apart from any widget: the window hands
// it each press, move, release, double-click and the release of the Shift key with the pointer in
// screen twips and the shift state (1 Shift, 2 Ctrl, 4 Alt), and draws the rubber band and pan
// line it reports.
#include <QLineF>
#include <QRectF>

#include "maps/systemlist.h"

namespace vt {

class MapMouse {
public:
    enum Shift { None = 0, ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
    enum Button { Left = 1, Right = 2, Middle = 4 };

    explicit MapMouse(SystemList& list) : list_(list) {}

    void press(double X, double Y, int shift);
    void move(double X, double Y);
    void release(double X, double Y, int shift, int button);
    void doubleClick();
    // Shift let go: a drag under way ends without moving anything.
    void shiftReleased();

    bool boxVisible() const { return box_; }
    QRectF box() const;  // the rubber band, twips
    bool lineVisible() const { return line_; }
    QLineF line() const { return QLineF(pressX_, pressY_, curX_, curY_); }

private:
    enum class Pending { Nothing, Plain, Pan };
    SystemList& list_;
    Pending pending_ = Pending::Nothing;
    double pressX_ = 0, pressY_ = 0, curX_ = 0, curY_ = 0;
    bool box_ = false, line_ = false;
};

}  // namespace vt
