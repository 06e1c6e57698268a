// The grid of boxes taken on a map answers as comparing every box would, and labels along lines
// land where they landed when every box was compared.
#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "maps/mapdraw.h"
#include "core/numbers.h"
#include "maps/takenboxes.h"

namespace vt::test {
namespace {

bool meetsAny(const std::vector<QRectF>& all, const QRectF& box) {
    return std::any_of(all.begin(), all.end(), [&](const QRectF& o) { return o.intersects(box); });
}

TEST(TakenBoxesTest, AnswersAsEveryBoxComparedWould) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Cells of 100: boxes on cell lines, across many cells, touching, empty, flipped and far out.
    const std::vector<QRectF> taken = {
        {0, 0, 100, 100},         {100, 0, 50, 50},     {250, 250, -50, -50},   {-300, -300, 20, 20},
        {500, 500, 0, 40},        {600, 600, 40, 0},    {-5000, 40, 20000, 10}, {1e12, 1e12, 10, 10},
        {nan, 0, 10, 10},         {0, 0, inf, 10},      {999.5, 999.5, 1, 1},   {-100.25, -100.25, 0.5, 0.5},
    };
    const std::vector<QRectF> asked = {
        {50, 50, 10, 10},   {100, 0, 10, 10},     {150, 0, 10, 10},   {199, 199, 2, 2},   {200, 200, 1, 1},
        {-290, -290, 1, 1}, {-280, -280, 5, 5},   {500, 510, 10, 10}, {495, 510, 10, 10}, {610, 595, 10, 10},
        {0, 45, 1, 1},      {7000, 44, 1, 1},     {7000, 50, 1, 1},   {1e12 + 5, 1e12 + 5, 1, 1},
        {5, 5, nan, 1},     {3, 3, 0, 5},         {1000, 1000, 1, 1}, {-100, -100, 0.1, 0.1},
        {1e6, 5, 1, 1},     {-1e15, -1e15, 2e15, 2e15},  {110, 60, -20, -20},
    };
    TakenBoxes grid(100);
    std::vector<QRectF> all;
    for (const QRectF& t : taken) {
        grid.add(t);
        all.push_back(t);
        for (const QRectF& q : asked) EXPECT_EQ(grid.meets(q), meetsAny(all, q)) << "after " << all.size() << " boxes";
    }
    // The shared edge of boxes side by side, on a cell line or not, is no overlap.
    TakenBoxes two(100);
    two.add({0, 0, 100, 100});
    two.add({130, 0, 20, 20});
    EXPECT_FALSE(two.meets({100, 0, 30, 10}));
    EXPECT_TRUE(two.meets({99, 0, 32, 10}));

    // Many small boxes at random, the cell size about theirs: each answer as every box compared.
    std::mt19937 rnd(99);
    std::uniform_real_distribution<double> at(-3000, 3000), side(-40, 400);
    TakenBoxes crowd(300);
    std::vector<QRectF> held;
    for (int i = 0; i < 3000; ++i) {
        const QRectF box(std::round(at(rnd)), std::round(at(rnd)), std::round(side(rnd)), std::round(side(rnd) / 3));
        ASSERT_EQ(crowd.meets(box), meetsAny(held, box)) << i;
        if (i % 2 == 0) crowd.add(box), held.push_back(box);
    }
}

// The placement along a line as it was, every placed box compared.
QRectF labelAlongLineComparingAll(QPointF from, QPointF to, QSizeF size, QPointF shift, std::vector<QRectF>& placed) {
    const std::vector<QRectF> places = labelPlacesAlongLine(from, to, size, shift);
    QRectF chosen = places.front();
    for (const QRectF& at : places)
        if (!meetsAny(placed, at)) {
            chosen = at;
            break;
        }
    placed.push_back(chosen);
    return chosen;
}

TEST(TakenBoxesTest, ALabelWithNoRoomOnItsLineGoesBesideItNotOverAnother) {
    // A link lying along another: the other's label covers every place on the line itself.
    TakenBoxes taken;
    const QRectF other(0, 300, 300, 600);
    taken.add(other);
    const QRectF at = labelAlongLine(QPointF(0, 0), QPointF(0, 1000), QSizeF(300, 180), QPointF(0, 0), taken);
    EXPECT_FALSE(at.intersects(other));
    EXPECT_EQ(at, QRectF(-300, 500, 300, 180)) << "beside the line, at its middle";
    // With no room anywhere it keeps the middle, as before.
    TakenBoxes full;
    full.add(QRectF(-2000, -2000, 4000, 4000));
    EXPECT_EQ(labelAlongLine(QPointF(0, 0), QPointF(0, 1000), QSizeF(300, 180), QPointF(0, 0), full), QRectF(0, 500, 300, 180));
}

TEST(TakenBoxesTest, LabelsAlongCrowdedLinesLandWhereEveryBoxComparedPutThem) {
    // A crowded map: 600 discs, 1,500 lines between them, most labels pushed off their middles.
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int> at(0, 20000), pick(0, 599), width(150, 700);
    std::vector<QPointF> discs;
    TakenBoxes grid;
    std::vector<QRectF> all;
    for (int i = 0; i < 600; ++i) {
        discs.emplace_back(at(rnd), at(rnd));
        const QRectF disc(discs.back() - QPointF(150, 150), QSizeF(300, 300));
        grid.add(disc);
        all.push_back(disc);
    }
    int moved = 0, crowdedOut = 0;
    for (int i = 0; i < 1500; ++i) {
        const QPointF a = discs[static_cast<std::size_t>(pick(rnd))], b = discs[static_cast<std::size_t>(pick(rnd))];
        const QSizeF size(width(rnd), 180);
        const QPointF shift = a.y() == b.y() ? QPointF(-180, 40) : QPointF(0, 0);
        const QRectF expected = labelAlongLineComparingAll(a, b, size, shift, all);
        ASSERT_EQ(labelAlongLine(a, b, size, shift, grid), expected) << "label " << i;
        const QPointF middle(roundHalfEven((a.x() + b.x()) / 2), roundHalfEven((a.y() + b.y()) / 2));
        if (expected.topLeft() != middle + shift) ++moved;
        else if (std::count_if(all.begin(), all.end() - 1, [&](const QRectF& o) { return o.intersects(expected); }) > 0) ++crowdedOut;
    }
    // The map is crowded enough that both ways out of the middle are taken often.
    EXPECT_GT(moved, 100);
    EXPECT_GT(crowdedOut, 100);
    EXPECT_EQ(grid.boxes(), all);
}

}  // namespace
}  // namespace vt::test
