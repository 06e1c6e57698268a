#pragma once
// The warp point view's location diagram: the system's star, the ring at distance 30 and one
// numbered dot per charted warp point, in the order of the grid's rows.
#include <QWidget>
#include <vector>

#include "maps/sidepanel.h"

namespace vt::ui {

class WarpPointDiagram : public QWidget {
    Q_OBJECT
public:
    explicit WarpPointDiagram(QWidget* parent = nullptr);
    // The dots by grid row (row numbers from 1); a row without a dot draws nothing.
    void setDots(std::vector<std::optional<WarpDot>> dots);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<std::optional<WarpDot>> dots_;
};

}  // namespace vt::ui
