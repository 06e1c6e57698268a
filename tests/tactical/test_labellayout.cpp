// The battle map's labels never written over each other: a crowded map laid out has no two
// printed labels' boxes meeting, the labels of a lower rank keep their places, and what finds no
// room is left out and counted, not printed over another. A label on a star is read against it.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <tuple>
#include <vector>

#include "core/ui/windowregistry.h"
#include "tactical/labellayout.h"
#include "tactical/ui/battlecanvas.h"

namespace vt::tactical {
namespace {

struct Printed : MapPainter {
    std::vector<LabelLayout::Placed> texts;
    std::vector<int32_t> colours;
    int shapes = 0;
    void circle(int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t) override { ++shapes; }
    void wedge(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, int32_t) override { ++shapes; }
    void dot(int32_t, int32_t, int32_t, int32_t) override { ++shapes; }
    void line(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { ++shapes; }
    void text(int32_t x, int32_t y, const std::string& t, int32_t colour) override {
        texts.push_back({t, {x, y, textWidth(t), textHeight()}});
        colours.push_back(colour);
    }
    struct Plate {
        LabelRect rect;
        int32_t colour;
    };
    std::vector<Plate> plates;
    void plate(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) override { plates.push_back({{x, y, w, h}, colour}); }
};

void expectNoneMeet(const std::vector<LabelLayout::Placed>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].rect.intersects(texts[j].rect)) << texts[i].text << " meets " << texts[j].text;
}

TEST(LabelLayout, ACrowdedMapPrintsNoLabelOverAnother) {
    Printed surface;
    LabelLayout layout(surface);
    layout.rank(2);
    int queued = 0;
    // Bodies' names and group labels a few twips apart, as groups closing on a planet stand.
    for (int i = 0; i < 30; ++i, ++queued) {
        layout.circle(1000 + 37 * i, 1000 + 23 * i, 75, 0, true, 0, 1);
        layout.text(850 + 37 * i, 650 + 23 * i, i % 3 ? "Home Fleet " + std::to_string(i) : "TG-" + std::to_string(i), 0);
    }
    layout.text(9000, 9000, "Far Away", 0), ++queued;
    layout.rank(0);
    layout.text(860, 660, "Scale", 0), ++queued;
    EXPECT_EQ(surface.shapes, 30) << "shapes go straight through";
    EXPECT_TRUE(surface.texts.empty()) << "labels wait for the layout";
    layout.finish();

    expectNoneMeet(surface.texts);
    // Nor is one written over an icon's point.
    for (const auto& t : surface.texts)
        for (int i = 0; i < 30; ++i) {
            const int32_t x = 1000 + 37 * i, y = 1000 + 23 * i;
            EXPECT_FALSE(t.rect.x <= x && x <= t.rect.x + t.rect.width && t.rect.y <= y && y <= t.rect.y + t.rect.height)
                << t.text << " over icon " << i;
        }
    EXPECT_EQ(static_cast<int>(surface.texts.size() + layout.leftOut().size()), queued);
    EXPECT_GT(layout.leftOut().size(), 0u) << "thirty labels in a few hundred twips cannot all stay";
    EXPECT_GT(surface.texts.size(), 8u) << "labels move aside before any is left out";
    // The lower rank keeps its place though queued last; a lone label keeps its own.
    ASSERT_FALSE(surface.texts.empty());
    EXPECT_EQ(surface.texts.front().text, "Scale");
    EXPECT_EQ(surface.texts.front().rect.x, 860);
    EXPECT_EQ(surface.texts.front().rect.y, 660);
    bool far = false;
    for (const auto& t : surface.texts) far = far || (t.text == "Far Away" && t.rect.x == 9000 && t.rect.y == 9000);
    EXPECT_TRUE(far);
    // What the layout says it placed is what the surface printed.
    ASSERT_EQ(layout.placed().size(), surface.texts.size());
    for (std::size_t i = 0; i < surface.texts.size(); ++i) EXPECT_EQ(layout.placed()[i].text, surface.texts[i].text);
}

TEST(LabelLayout, TwoLabelsThatMeetAreSetALineApart) {
    Printed surface;
    LabelLayout layout(surface);
    layout.text(1000, 1000, "Home Fleet", 0);
    layout.text(1100, 1050, "Contact 2", 0);
    layout.finish();
    ASSERT_EQ(surface.texts.size(), 2u);
    EXPECT_EQ(surface.texts[0].rect.y, 1000);
    EXPECT_EQ(surface.texts[1].rect.x, 1100);
    // Right of the icons on its line would still meet the first, so would a line above: a line below.
    EXPECT_EQ(surface.texts[1].rect.y, 1050 + surface.textHeight() + 15);
    expectNoneMeet(surface.texts);
}

constexpr int32_t kWhite = rgb(255, 255, 255), kYellow = rgb(255, 255, 0), kOrange = rgb(255, 165, 0),
                  kSalmon = rgb(250, 128, 114);

// Labels on a star the view is filled with, as the testers found them: a race's salmon on an
// orange star, white names and the scale on a yellow one, an orange contact on yellow. On the
// drawn picture the letters stand out from the star.
TEST(LabelLayout, LabelsOnAStarStandOutFromItOnTheDrawnPicture) {
    struct Case {
        const char* text;
        int32_t star, label;
    };
    const Case cases[] = {
        {"Home Fleet", kOrange, kSalmon},
        {"Scale = 1.00 LS", kYellow, kWhite},
        {"Sol", kYellow, kWhite},
        {"Contact 3", kYellow, kOrange},
    };
    ui::BattleCanvas canvas;
    canvas.resize(400, 300);
    for (const Case& c : cases) {
        ASSERT_LT(contrast(c.label, c.star), kLabelContrast) << c.text << ": the case must be one that cannot be read";
        std::vector<LabelLayout::Placed> placed;
        canvas.draw = [&](MapPainter& p, int32_t w, int32_t h) {
            LabelLayout layout(p);
            layout.circle(w / 2, h / 2, w, c.star, true, c.star, 1);
            layout.text(1500, 1500, c.text, c.label);
            layout.finish();
            placed = layout.placed();
        };
        const QImage shot = canvas.grab().toImage();
        ASSERT_EQ(placed.size(), 1u) << c.text;
        // The letters: the pixels of the label's box that stand out most from the star.
        const LabelRect& r = placed[0].rect;
        double letters = 1;
        for (int x = r.x / ui::kTwipsPerPixel; x <= (r.x + r.width) / ui::kTwipsPerPixel; ++x)
            for (int y = r.y / ui::kTwipsPerPixel; y <= (r.y + r.height) / ui::kTwipsPerPixel; ++y) {
                const QColor q = shot.pixelColor(x, y);
                letters = std::max(letters, contrast(rgb(q.red(), q.green(), q.blue()), c.star));
            }
        EXPECT_GE(letters, kLabelContrast) << c.text;
    }
}

// A label across a yellow star's rim, half on space, as the scale and another race's light grey
// group stood at 1.00 LS: no grey reads against both, so the label is printed on a plate of space
// in its own colour. On the drawn picture no star shows behind the letters, which stand out.
TEST(LabelLayout, ALabelAcrossAStarsRimIsPrintedOnAPlateOfSpace) {
    const int32_t kLightGrey = rgb(192, 192, 192);
    const std::vector<int32_t> rim{kYellow, kSpaceColour};
    for (const int32_t c : {kWhite, kLightGrey})
        ASSERT_LT(worstContrast(readableColour(c, rim), rim), kLabelContrast) << "the case must be one no grey mends";

    Printed surface;
    LabelLayout layout(surface);
    layout.circle(5000, 5000, 2000, kYellow, true, kYellow, 1);
    layout.text(6500, 4900, "Scale = 1.00 LS", kWhite);
    layout.text(6500, 5400, "Race 2 Fleet 1", kLightGrey);
    layout.text(4000, 4000, "Sol", kWhite);  // wholly on the star: black, no plate
    layout.finish();
    ASSERT_EQ(surface.texts.size(), 3u);
    ASSERT_EQ(surface.plates.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(surface.texts[i].text);
        EXPECT_EQ(surface.plates[i].colour, kSpaceColour);
        const LabelRect& p = surface.plates[i].rect;
        const LabelRect& t = surface.texts[i].rect;
        EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height), std::tie(t.x, t.y, t.width, t.height));
    }
    EXPECT_EQ(surface.colours[0], kWhite);
    EXPECT_EQ(surface.colours[1], kLightGrey);
    EXPECT_EQ(surface.colours[2], rgb(0, 0, 0));

    ui::BattleCanvas canvas;
    canvas.resize(400, 300);
    std::vector<LabelLayout::Placed> placed;
    canvas.draw = [&](MapPainter& p, int32_t w, int32_t h) {
        LabelLayout drawn(p);
        drawn.circle(w / 2, h / 2, 1500, kYellow, true, kYellow, 1);
        drawn.text(w / 2 + 1000, h / 2 - 100, "Scale = 1.00 LS", kWhite);
        drawn.finish();
        placed = drawn.placed();
    };
    const QImage shot = canvas.grab().toImage();
    ASSERT_EQ(placed.size(), 1u);
    const LabelRect& r = placed[0].rect;
    double letters = 1;
    int yellow = 0;
    for (int x = r.x / ui::kTwipsPerPixel; x <= (r.x + r.width) / ui::kTwipsPerPixel; ++x)
        for (int y = r.y / ui::kTwipsPerPixel; y <= (r.y + r.height) / ui::kTwipsPerPixel; ++y) {
            const QColor q = shot.pixelColor(x, y);
            const int32_t c = rgb(q.red(), q.green(), q.blue());
            yellow += c == kYellow;
            letters = std::max(letters, contrast(c, kSpaceColour));
        }
    EXPECT_EQ(yellow, 0);
    EXPECT_GE(letters, kLabelContrast);
}

// Where nothing but space lies behind it, or its own colour already stands out, a label keeps its
// colour: the race's colour still tells whose it is.
TEST(LabelLayout, ALabelKeepsItsColourWhereItCanBeRead) {
    Printed surface;
    LabelLayout layout(surface);
    layout.circle(5000, 5000, 2000, kYellow, true, kYellow, 1);
    layout.text(200, 200, "In space", kSalmon);
    layout.text(4500, 4500, "On yellow", rgb(0, 0, 160));
    layout.text(4500, 5200, "Home Fleet", kWhite);
    layout.finish();
    ASSERT_EQ(surface.colours.size(), 3u);
    EXPECT_EQ(surface.colours[0], kSalmon);
    EXPECT_EQ(surface.colours[1], rgb(0, 0, 160));
    EXPECT_GE(contrast(surface.colours[2], kYellow), kLabelContrast);
    // A small icon's disc is no ground a label stands on: a group's label beside it keeps its colour.
    Printed beside;
    LabelLayout icons(beside);
    icons.circle(1000, 1000, 100, kSalmon, true, kSalmon, 1);
    icons.text(1000, 1000, "Raiders", kSalmon);
    icons.finish();
    ASSERT_EQ(beside.colours.size(), 1u);
    EXPECT_EQ(beside.colours[0], kSalmon);
}

}  // namespace
}  // namespace vt::tactical
