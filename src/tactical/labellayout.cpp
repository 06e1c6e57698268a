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
    const auto free = [&](const LabelRect& at) {
        return std::none_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.rect.intersects(at); }) &&
               std::none_of(icons_.begin(), icons_.end(), [&](const LabelRect& i) { return i.intersects(at); });
    };
    for (const Queued& q : queued_) {
        const LabelRect wanted{q.x, q.y, textWidth(q.text), textHeight()};
        bool done = false;
        // Beside the icons on its own line first, so that a label stays by its icon.
        for (const int lines : {0, -1, 1, -2, 2, -3, 3})
            for (const int32_t dx : {0, 2 * kIconRadius + 15}) {
                LabelRect at = wanted;
                at.x += dx;
                at.y += lines * line;
                if (done || !free(at)) continue;
                out_.text(at.x, at.y, q.text, q.colour);
                placed_.push_back({q.text, at});
                done = true;
            }
        if (!done) leftOut_.push_back(q.text);
    }
    queued_.clear();
}

}  // namespace vt::tactical
