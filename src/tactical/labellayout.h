#pragma once
// The battle map's labels laid out so that none is written over another. The layout stands
// between the drawers and the surface: shapes go straight through, labels wait until finish(),
// which places them in rank order (then drawing order). A label goes where its drawer put it
// when that is free, else a line above, a line below, two lines above, two below and three;
// one that finds no free place is left out and counted.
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
        out_.circle(x, y, radius, colour, filled, fill, pen);
    }
    void wedge(int32_t x, int32_t y, int32_t radius, int32_t start, int32_t end, int32_t colour, bool filled,
               int32_t fill) override {
        out_.wedge(x, y, radius, start, end, colour, filled, fill);
    }
    void dot(int32_t x, int32_t y, int32_t colour, int32_t pen) override { out_.dot(x, y, colour, pen); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t pen) override {
        out_.line(x1, y1, x2, y2, colour, pen);
    }
    void text(int32_t x, int32_t y, const std::string& text, int32_t colour) override;
    int32_t textWidth(const std::string& text) const override { return out_.textWidth(text); }
    int32_t textHeight() const override { return out_.textHeight(); }

private:
    struct Queued {
        int rank;
        int32_t x, y, colour;
        std::string text;
    };
    MapPainter& out_;
    int rank_ = 0;
    std::vector<Queued> queued_;
    std::vector<Placed> placed_;
    std::vector<std::string> leftOut_;
};

}  // namespace vt::tactical
