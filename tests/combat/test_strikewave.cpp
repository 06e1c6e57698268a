// Strike wave against point defence.
#include <gtest/gtest.h>

#include "combat/strikewave.h"
#include "core/dice.h"

using namespace vt;
using namespace vt::combat;

namespace {

PointDefenceType pdWith(std::initializer_list<std::pair<int, float>> shares) {
    PointDefenceType t;
    t.id = 1;
    for (auto [n, share] : shares) t.sw[n - 1] = share;
    return t;
}

}  // namespace

TEST(StrikeWave, WorkedExamples) {
    struct Case {
        const char *craft, *hits, *penAids;
        int32_t gradeMod;
        PointDefenceType pd;
        std::vector<int> rolls;
        int32_t kills;
    } cases[] = {
        {"8", "4", "", 0, pdWith({{1, 0.5f}}), {}, 2},
        {"4", "10", "", 0, pdWith({{2, 0.625f}}), {50}, 3},
        {"4", "10", "", 0, pdWith({{2, 0.625f}}), {51}, 2},
        {"4", "11", "", 0, pdWith({{3, 0.875f}}), {}, 3},  // rounded up: the fraction is dropped unrolled
        {"10", "5", "-2", 1, pdWith({{1, 0.5f}}), {}, 4},
        {"4", "1", "", 0, pdWith({{1, 0.5f}}), {50}, 1},
        {"4", "1", "", 0, pdWith({{1, 0.5f}}), {51}, 0},
        {"8", "2.5", "", 0, pdWith({{1, 0.5f}}), {}, 1},  // 2.5 hits count as 2
    };
    for (const auto& c : cases) {
        dice::clearScript();
        for (int r : c.rolls) dice::script({r});
        auto r = resolveStrikeWave({c.craft, c.hits, c.penAids}, c.pd, c.gradeMod);
        ASSERT_TRUE(r.ok()) << r.refusal.message;
        EXPECT_FALSE(r.value->allDestroyed);
        EXPECT_EQ(r.value->kills, c.kills) << c.craft << " craft, " << c.hits << " hits";
        EXPECT_EQ(dice::scriptedLeft(), 0u) << c.craft << " craft, " << c.hits << " hits";
    }
    dice::clearScript();
}

TEST(StrikeWave, AllDestroyedAndRefusals) {
    // SW1 of 1: every ratio that rounds to 1 or less destroys all, no hits included.
    for (const char* hits : {"0", "1", "12"}) {
        auto r = resolveStrikeWave({"8", hits, ""}, pdWith({{1, 1.0f}}), 0);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value->allDestroyed) << hits;
    }
    EXPECT_EQ(resolveStrikeWave({"8", "0", ""}, pdWith({{1, 0.5f}}), 0).value->kills, 0);

    struct Case {
        StrikeWaveBoxes boxes;
        bool pd;
        Field focus;
    } cases[] = {
        {{"", "4", ""}, true, Field::Craft},    // no craft: never "All targeted craft destroyed"
        {{"2", "40", ""}, true, Field::Hits},  // 20 hits a craft: beyond the table's columns
        {{"8", "4", ""}, false, Field::PDType},
        {{"8", "-4", ""}, true, Field::Hits},
    };
    for (const auto& c : cases) {
        auto r = resolveStrikeWave(c.boxes, c.pd ? std::optional(pdWith({{12, 1.0f}})) : std::nullopt, 0);
        ASSERT_FALSE(r.ok()) << static_cast<int>(c.focus);
        EXPECT_EQ(r.refusal.focus, c.focus);
    }
}
