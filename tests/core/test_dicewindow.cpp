// The dice-roll window, opened offscreen and driven through its controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <array>
#include <QLineEdit>
#include <QPushButton>

#include "core/dice.h"
#include "core/ui/frmDiceRoll.h"
#include "core/context.h"
#include "core/diceroll.h"
#include "support/scripted_dialogs.h"

using namespace vt;

namespace {

class DiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dice::clearScript();
        dice::seed(2024);
    }
    void TearDown() override { dice::clearScript(); }

    std::vector<long long> counts() {
        std::vector<long long> c;
        for (int k = 0; k < 10; ++k)
            c.push_back(w.findChild<QLabel*>(QString("lblResult_%1").arg(k))->text().toLongLong());
        return c;
    }
    void roll(const QString& text) {
        w.findChild<QLineEdit*>("txtNum")->setText(text);
        w.findChild<QPushButton*>("Command1")->click();
    }
    long long total() {
        long long t = 0;
        for (auto c : counts()) t += c;
        return t;
    }

    ui::frmDiceRoll w;
};

TEST_F(DiceWindowTest, LayoutAsDesigned) {
    EXPECT_EQ(w.objectName(), "frmDiceRoll");
    EXPECT_EQ(w.windowTitle(), "Dice Rolls");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtNum")->text(), "1");
    EXPECT_EQ(w.findChild<QPushButton*>("Command1")->text(), "&Roll");
    EXPECT_EQ(w.findChild<QPushButton*>("cmdClose")->text(), "&Close");
    EXPECT_EQ(w.findChild<QLabel*>("Label21")->text(), "Number of Dice");
    EXPECT_EQ(counts(), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(w.findChild<QLabel*>("Label2_0")->text(), "1s");
    EXPECT_EQ(w.findChild<QLabel*>("Label2_10")->text(), "2s");
    EXPECT_EQ(w.findChild<QLabel*>("Label2_3")->text(), "9s");
    EXPECT_EQ(w.findChild<QLabel*>("Label2_2")->text(), "10s");
}

TEST_F(DiceWindowTest, DefaultOneDieShowsOneCount) {
    dice::script({7});
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(counts(), (std::vector<long long>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(DiceWindowTest, TenThousandDiceAddUpAndSpreadEvenly) {
    w.show();
    roll("10000");
    EXPECT_EQ(total(), 10000);
    for (auto c : counts()) {
        EXPECT_GT(c, 850);
        EXPECT_LT(c, 1150);
    }
    roll("3");  // each press starts from zero
    EXPECT_EQ(total(), 3);
}

TEST_F(DiceWindowTest, TheNumberIsReadFromTheStartOfTheText) {
    struct {
        const char* text;
        long long dice;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0}, {" 1 2 ", 12}, {"2.5", 2}, {"3.5", 4}, {"-4", 0},
                 {"1e2", 100}, {"7e", 7}, {"+5x", 5}, {".", 0}};
    for (auto& c : cases) {
        roll(c.text);
        EXPECT_EQ(total(), c.dice) << c.text;
    }
}

TEST_F(DiceWindowTest, CloseHidesTheWindow) {
    w.show();
    ASSERT_TRUE(w.isVisible());
    w.findChild<QPushButton*>("cmdClose")->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

namespace {

// Any number of dice the counts hold is rolled at once: the counts add up to it, each near a
// tenth; only a number beyond the counts is refused, with nothing rolled.
TEST(DiceWindowCap, AnyNumberOfDiceIsRolledAndOnlyOneBeyondTheCountsRefused) {
    vt::test::ScriptedDialogs dlg;
    ctx().dialogs = &dlg;
    ui::frmDiceRoll w;
    auto counts = [&] {
        std::array<long long, 10> c{};
        for (int k = 0; k < 10; ++k) c[static_cast<size_t>(k)] = w.findChild<QLabel*>(QString("lblResult_%1").arg(k))->text().toLongLong();
        return c;
    };
    const std::pair<const char*, long long> throws[] = {
        {"1000001", 1000001}, {"20000000000", 20000000000}, {"1e18", 1000000000000000000}, {"9223372036854774784", 9223372036854774784}};
    for (const auto& [typed, n] : throws) {
        w.findChild<QLineEdit*>("txtNum")->setText(typed);
        w.findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(dlg.shown.empty()) << typed;
        long long total = 0;
        for (const long long c : counts()) {
            total += c;
            EXPECT_NEAR(static_cast<double>(c), n / 10.0, n / 100.0) << typed;
        }
        EXPECT_EQ(total, n) << typed;
    }
    // Each count has the room to be read whole.
    for (int k = 0; k < 10; ++k) {
        const auto* label = w.findChild<QLabel*>(QString("lblResult_%1").arg(k));
        EXPECT_GE(label->minimumWidth(), label->fontMetrics().horizontalAdvance(label->text())) << k;
    }
    const auto before = counts();
    w.findChild<QLineEdit*>("txtNum")->setText("1e19");
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kTooManyDice});
    EXPECT_EQ(counts(), before);  // nothing rolled
    ctx().dialogs = nullptr;
}

}  // namespace
