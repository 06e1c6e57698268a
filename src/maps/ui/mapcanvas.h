#pragma once
// The galactic map's drawing surface: paints the model with drawMap and hands the mouse to the
// map's mouse state machine in twips. Its owner wires it to a model before it is shown.
#include <QWidget>
#include <functional>

#include "maps/mapdraw.h"
#include "maps/mapmouse.h"

namespace vt::ui {

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);

    // What to draw; the options are read afresh at each paint.
    void attach(SystemList* list, MapMouse* mouse, const MapPictures* pictures, std::function<MapOptions()> options);
    void detach() { list_ = nullptr; mouse_ = nullptr; }
    // A press on a map label makes it the active one (its slot); the label then follows the drag.
    std::function<void(int slot)> onLabelPressed;

    // What the last paint left out under the system at a point of the canvas (pixels), for the
    // tool tip; empty when nothing was.
    std::string leftOutAt(QPointF pixels) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    SystemList* list_ = nullptr;
    MapMouse* mouse_ = nullptr;
    const MapPictures* pictures_ = nullptr;
    std::function<MapOptions()> options_;
    MapDrawResult drawn_;  // the last paint's: the labels it left out show as the tool tip
    int dragLabel_ = 0;  // the label being dragged, 0 none
    double grabX_ = 0, grabY_ = 0, startLeft_ = 0, startTop_ = 0;
};

}  // namespace vt::ui
