#pragma once
// The battle map's labels laid out so that none is written over another or over a group's or an
// item's icon. The layout stands between the drawers and the surface: shapes go straight
// through (the small filled ones, the icons, are kept as places a label must leave clear),
// labels wait until finish(), which places them in rank order (then drawing order). A label goes
// where its drawer put it when that is free, else just right of the icons on that line, then a
// line above, a line below, two lines above, two below and three, each there or right of the
// icons; one that finds no free place is left out and counted.
#include <cstdint>
#include <string>
#include <vector>

#include "tactical/painter.h"

namespace vt::tactical {

struct LabelRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool intersects(const LabelRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

class LabelLayout : public MapPainter {
public:
    explicit LabelLayout(MapPainter& surface) : out_(surface) {}

    // Labels queued from now on are placed after those of a lower rank.
    void rank(int r) { rank_ = r; }
    // Places and prints the queued labels.
    void finish();

    struct Placed {
        std::string text;
        LabelRect rect;
    };
    const std::vector<Placed>& placed() const { return placed_; }
    const std::vector<std::string>& leftOut() const { return leftOut_; }

    void circle(int32_t x, int32_t y, int32_t radius, int32_t colour, bool filled, int32_t fill, int32_t pen) override {
        if (filled) icon(x, y, radius);
        out_.circle(x, y, radius, colour, filled, fill, pen);
    }
    void wedge(int32_t x, int32_t y, int32_t radius, int32_t start, int32_t end, int32_t colour, bool filled,
               int32_t fill) override {
        if (filled) icon(x, y, radius);
        out_.wedge(x, y, radius, start, end, colour, filled, fill);
    }
    void dot(int32_t x, int32_t y, int32_t colour, int32_t pen) override { out_.dot(x, y, colour, pen); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t pen) override {
        out_.line(x1, y1, x2, y2, colour, pen);
    }
    void text(int32_t x, int32_t y, const std::string& text, int32_t colour) override;
    int32_t textWidth(const std::string& text) const override { return out_.textWidth(text); }
    int32_t textHeight() const override { return out_.textHeight(); }

    // The largest filled shape taken for an icon, in twips: bodies' discs are larger and labels
    // may stand on them.
    static constexpr int32_t kIconRadius = 150;

private:
    // An icon's heart, half its radius about its point: a label where its drawer puts it may touch
    // the tip of its own icon, not cover another.
    void icon(int32_t x, int32_t y, int32_t radius) {
        if (radius <= kIconRadius) icons_.push_back({x - radius / 2, y - radius / 2, radius, radius});
    }
    struct Queued {
        int rank;
        int32_t x, y, colour;
        std::string text;
    };
    MapPainter& out_;
    int rank_ = 0;
    std::vector<Queued> queued_;
    std::vector<Placed> placed_;
    std::vector<LabelRect> icons_;
    std::vector<std::string> leftOut_;
};

}  // namespace vt::tactical
