#include "tactical/labellayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::tactical {

namespace {
double luminance(int32_t c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xff) + 0.7152 * channel((c >> 8) & 0xff) + 0.0722 * channel((c >> 16) & 0xff);
}
}  // namespace

double contrast(int32_t a, int32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double worstContrast(int32_t colour, const std::vector<int32_t>& behind) {
    double w = 21;
    for (int32_t b : behind) w = std::min(w, contrast(colour, b));
    return w;
}

int32_t readableColour(int32_t colour, const std::vector<int32_t>& behind) {
    const auto worst = [&](int32_t c) { return worstContrast(c, behind); };
    if (worst(colour) >= kLabelContrast) return colour;
    int32_t best = colour;
    for (int g = 0; g <= 255; ++g)
        if (worst(rgb(g, g, g)) > worst(best)) best = rgb(g, g, g);
    return best;
}

bool LabelLayout::Disc::holds(double px, double py) const {
    const double dx = px - x, dy = py - y;
    if (dx * dx + dy * dy > static_cast<double>(radius) * radius) return false;
    if (end - start >= 360 || (dx == 0 && dy == 0)) return true;
    // Degrees counter-clockwise from east, the surface's y running down.
    double a = std::atan2(-dy, dx) * 180 / std::numbers::pi;
    if (a < 0) a += 360;
    const double from = std::fmod(start + 360.0, 360.0), to = std::fmod(end + 360.0, 360.0);
    return from <= to ? (a >= from && a <= to) : (a >= from || a <= to);
}

std::vector<int32_t> LabelLayout::behind(const LabelRect& at) const {
    std::vector<int32_t> out;
    bool onDisc = false;
    // A few points over the box, its edges included: what lies under the letters.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 2; ++j) {
            const double px = at.x + at.width * i / 4.0, py = at.y + at.height * j / 2.0;
            int32_t colour = kSpaceColour;
            for (const Disc& d : discs_)
                if (d.holds(px, py)) colour = d.fill, onDisc = true;
            if (std::find(out.begin(), out.end(), colour) == out.end()) out.push_back(colour);
        }
    if (!onDisc) out.clear();
    return out;
}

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
                const std::vector<int32_t> under = behind(at);
                int32_t colour = under.empty() ? q.colour : readableColour(q.colour, under);
                if (!under.empty() && worstContrast(colour, under) < kLabelContrast) {
                    out_.plate(at.x, at.y, at.width, at.height, kSpaceColour);
                    colour = readableColour(q.colour, {kSpaceColour});
                }
                out_.text(at.x, at.y, q.text, colour);
                placed_.push_back({q.text, at});
                done = true;
            }
        if (!done) leftOut_.push_back(q.text);
    }
    queued_.clear();
}

}  // namespace vt::tactical
