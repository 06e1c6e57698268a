#pragma once
// The boxes labels already took on a map, kept in a grid of square cells so that a new box is
// compared only with the boxes of the cells it touches: placing N labels on a crowded map is
// then near-linear instead of every box against every other.
#include <QRectF>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vt {

class TakenBoxes {
public:
    // Cells of `cell` twips: about a label's width, so a box touches few cells.
    explicit TakenBoxes(double cell = 1200);

    // Whether `box` meets a taken box as QRectF::intersects has it (an overlap of some area).
    bool meets(const QRectF& box) const;
    void add(const QRectF& box);
    const std::vector<QRectF>& boxes() const { return boxes_; }

private:
    struct Span {
        int64_t x0, y0, x1, y1;
    };
    // The cells a box covers; false for a box too large, too far out or not a number, which is
    // compared with every box instead.
    bool span(const QRectF& box, Span& s) const;
    static uint64_t key(int64_t x, int64_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    double cell_;
    std::vector<QRectF> boxes_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> loose_;  // boxes in no cell: each compared every time
};

}  // namespace vt
