#pragma once
// The battle map's labels laid out so that none is written over another or over a group's or an
// item's icon. The layout stands between the drawers and the surface: shapes go straight
// through (the small filled ones, the icons, are kept as places a label must leave clear),
// labels wait until finish(), which places them in rank order (then drawing order). A label goes
// where its drawer put it when that is free, else just right of the icons on that line, then a
// line above, a line below, two lines above, two below and three, each there or right of the
// icons; one that finds no free place is left out and counted. A label placed over a body's
// disc (a star, a planet) is printed in a colour that stands out from what lies behind it: its
// own where that contrasts enough, else the grey from black to white that contrasts most. Where
// no colour stands out from all of it (a label across a yellow star's rim, half on space), the
// label is printed on a plate of space, in its own colour where that reads there.
#include <cstdint>
#include <string>
#include <vector>

#include "tactical/painter.h"

namespace vt::tactical {

// The contrast of two rgb() colours, 1 (the same light) to 21 (black on white), from their
// relative luminance as displays give it.
double contrast(int32_t a, int32_t b);
// What a label needs behind it to be read.
inline constexpr double kLabelContrast = 4.5;
// The map's space, behind everything drawn.
inline constexpr int32_t kSpaceColour = 0;
// The label's colour, or the grey that stands out most from every colour in `behind`.
int32_t readableColour(int32_t colour, const std::vector<int32_t>& behind);
// The worst contrast of `colour` with the colours in `behind` (21 when there are none).
double worstContrast(int32_t colour, const std::vector<int32_t>& behind);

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
        if (filled) icon(x, y, radius), disc(x, y, radius, 0, 360, fill);
        out_.circle(x, y, radius, colour, filled, fill, pen);
    }
    void wedge(int32_t x, int32_t y, int32_t radius, int32_t start, int32_t end, int32_t colour, bool filled,
               int32_t fill) override {
        if (filled) icon(x, y, radius), disc(x, y, radius, start, end, fill);
        out_.wedge(x, y, radius, start, end, colour, filled, fill);
    }
    void dot(int32_t x, int32_t y, int32_t colour, int32_t pen) override { out_.dot(x, y, colour, pen); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t pen) override {
        out_.line(x1, y1, x2, y2, colour, pen);
    }
    void plate(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) override {
        out_.plate(x, y, width, height, colour);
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
    // A filled shape larger than an icon, which labels may stand on: a body's disc or a wedge of one.
    struct Disc {
        int32_t x, y, radius, start, end, fill;
        bool holds(double px, double py) const;
    };
    void disc(int32_t x, int32_t y, int32_t radius, int32_t start, int32_t end, int32_t fill) {
        if (radius > kIconRadius) discs_.push_back({x, y, radius, start, end, fill});
    }
    // The colours behind a label's box, the last drawn where shapes overlap; none where it stands
    // on space alone.
    std::vector<int32_t> behind(const LabelRect& at) const;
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
    std::vector<Disc> discs_;
    std::vector<std::string> leftOut_;
};

}  // namespace vt::tactical
