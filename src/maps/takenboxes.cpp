#include "maps/takenboxes.h"

#include <cmath>

namespace vt {

namespace {
// A box over more cells than this goes to the loose list rather than into thousands of cells.
constexpr int64_t kMostCells = 256;
// Cell numbers stay well inside 32 bits, so two cells never share a key.
constexpr double kFarthestCell = 1e9;
}  // namespace

TakenBoxes::TakenBoxes(double cell) : cell_(cell > 0 ? cell : 1200) {}

bool TakenBoxes::span(const QRectF& box, Span& s) const {
    const QRectF r = box.normalized();
    const double x0 = std::floor(r.left() / cell_), x1 = std::floor(r.right() / cell_);
    const double y0 = std::floor(r.top() / cell_), y1 = std::floor(r.bottom() / cell_);
    // Comparisons false for a NaN: such a box is loose.
    if (!(x0 >= -kFarthestCell && x1 <= kFarthestCell && y0 >= -kFarthestCell && y1 <= kFarthestCell)) return false;
    s = {static_cast<int64_t>(x0), static_cast<int64_t>(y0), static_cast<int64_t>(x1), static_cast<int64_t>(y1)};
    return (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) <= kMostCells;
}

void TakenBoxes::add(const QRectF& box) {
    const auto index = static_cast<uint32_t>(boxes_.size());
    boxes_.push_back(box);
    // A box of no width or no height meets nothing, so no cell needs it.
    if (box.width() == 0 || box.height() == 0) return;
    Span s{};
    if (!span(box, s)) {
        loose_.push_back(index);
        return;
    }
    for (int64_t x = s.x0; x <= s.x1; ++x)
        for (int64_t y = s.y0; y <= s.y1; ++y) cells_[key(x, y)].push_back(index);
}

bool TakenBoxes::meets(const QRectF& box) const {
    if (box.width() == 0 || box.height() == 0) return false;
    for (uint32_t i : loose_)
        if (boxes_[i].intersects(box)) return true;
    Span s{};
    if (!span(box, s)) {
        for (const QRectF& o : boxes_)
            if (o.intersects(box)) return true;
        return false;
    }
    // Two boxes that overlap share a point inside both, and so the cell of that point.
    for (int64_t x = s.x0; x <= s.x1; ++x)
        for (int64_t y = s.y0; y <= s.y1; ++y) {
            const auto at = cells_.find(key(x, y));
            if (at == cells_.end()) continue;
            for (uint32_t i : at->second)
                if (boxes_[i].intersects(box)) return true;
        }
    return false;
}

}  // namespace vt
