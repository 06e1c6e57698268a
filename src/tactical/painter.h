#pragma once
// The drawing surface of the battle map, in twips, as the domain draws on it: the window
// implements it; tests record the calls.
#include <cstdint>
#include <string>

namespace vt::tactical {

// Colours are red + 256 x green + 65536 x blue.
constexpr int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

class MapPainter {
public:
    virtual ~MapPainter() = default;
    // A circle; filled with `fill` when `filled`, else an outline only.
    virtual void circle(int32_t x, int32_t y, int32_t radius, int32_t colour, bool filled, int32_t fill,
                        int32_t penWidth) = 0;
    // A closed wedge from `start` to `end` degrees counter-clockwise from east.
    virtual void wedge(int32_t x, int32_t y, int32_t radius, int32_t start, int32_t end, int32_t colour, bool filled,
                       int32_t fill) = 0;
    virtual void dot(int32_t x, int32_t y, int32_t colour, int32_t penWidth) = 0;
    // Text with its top left corner at (x, y).
    virtual void text(int32_t x, int32_t y, const std::string& text, int32_t colour) = 0;
    // The size text takes, in twips. A surface without a font of its own takes 100 a letter and
    // a line of 240.
    virtual int32_t textWidth(const std::string& text) const { return static_cast<int32_t>(100 * text.size()); }
    virtual int32_t textHeight() const { return 240; }
    virtual void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t penWidth) = 0;
    // A filled box without an outline, with its top left corner at (x, y): the ground a label
    // is printed on where what lies behind it gives it none.
    virtual void plate(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) = 0;
};

// What the map shows: the zoom (map units per twip), the view offset (the negated map point drawn
// at the middle), the surface size in twips and the display switches.
struct MapView {
    double zoom = 1;
    int32_t viewX = 0, viewY = 0;
    int32_t width = 0, height = 0;
    bool sensorRings = false;  // "Sensor Range" with "All"
    bool bodyNames = true;
    bool itemCodes = true;
    bool minefields = false, idew = false, sensorBuoys = false, commBuoys = false;

    // The surface point of a map point, halves to even.
    int32_t sx(double x) const;
    int32_t sy(double y) const;
};

}  // namespace vt::tactical
