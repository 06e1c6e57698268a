#include "tactical/labellayout.h"

#include <algorithm>

namespace vt::tactical {

void LabelLayout::text(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    if (!text.empty()) queued_.push_back({rank_, x, y, colour, text});
}

void LabelLayout::finish() {
    std::stable_sort(queued_.begin(), queued_.end(), [](const Queued& a, const Queued& b) { return a.rank < b.rank; });
    // A few twips between lines, so that neighbours do not touch.
    const int32_t line = textHeight() + 15;
    for (const Queued& q : queued_) {
        const LabelRect wanted{q.x, q.y, textWidth(q.text), textHeight()};
        bool done = false;
        for (const int lines : {0, -1, 1, -2, 2, -3, 3}) {
            LabelRect at = wanted;
            at.y += lines * line;
            if (std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.rect.intersects(at); })) continue;
            out_.text(at.x, at.y, q.text, q.colour);
            placed_.push_back({q.text, at});
            done = true;
            break;
        }
        if (!done) leftOut_.push_back(q.text);
    }
    queued_.clear();
}

}  // namespace vt::tactical
