#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "core/moneytext.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/db/variant.h"

namespace vt::test {
namespace {

// Switches the C library to a comma-decimal locale for one test, as a German desktop does.
class CommaLocale {
public:
    CommaLocale() : old_(std::setlocale(LC_ALL, nullptr)) { ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
    ~CommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

TEST(Numbers, TextConversionsIgnoreACommaDecimalLocale) {
    CommaLocale german;
    if (!german.ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    double d = 0;
    ASSERT_TRUE(parseNumber(" 4.25 ", d));
    EXPECT_DOUBLE_EQ(d, 4.25);
    EXPECT_FALSE(parseNumber("4,25", d));
    EXPECT_DOUBLE_EQ(LeadingNumber("1.5 parsecs"), 1.5);
    EXPECT_EQ(GeneralText(0.1, 7), "0.1");
    EXPECT_EQ(FixedText(2.25, 1), "2.2");  // the nearest double below 2.25 is exact: ties to even
    EXPECT_EQ(FixedText(-3.5, 0), "-4");
    EXPECT_EQ(NumberText(12), "12");
    EXPECT_EQ(NumberText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(Variant(4.2).toText(), "4.2");
    EXPECT_DOUBLE_EQ(Variant(std::string("1.5")).toDouble(), 1.5);
}

// The format patterns round the number as its decimals read, halves away from zero: the nearest
// doubles to 3413.45 and 5.35 lie below them, and printf's rounding of the binary value gives
// 3413.4 and 5.3.
TEST(Numbers, PatternsRoundTheDecimalHalfAwayFromZero) {
    struct Case { double v; int places; const char* text; };
    const Case cases[] = {{3413.45, 1, "3413.5"}, {5.35, 1, "5.4"},    {1234.56, 1, "1234.6"}, {0, 1, "0.0"},
                          {120, 1, "120.0"},      {4.5, 2, "4.50"},    {2.675, 2, "2.68"},     {-2.25, 1, "-2.3"},
                          {-0.04, 1, "0.0"},      {0.05, 1, "0.1"},    {0.04, 1, "0.0"},       {9.95, 1, "10.0"},
                          {999.995, 2, "1000.00"}, {0.5, 0, "1"},      {-2.5, 0, "-3"},        {7.25, 0, "7"},
                          {0.1 + 0.2, 2, "0.30"}, {1e-20, 2, "0.00"},  {123456789.125, 2, "123456789.13"},
                          {3413.4499999999998, 1, "3413.5"}};
    for (const Case& c : cases) EXPECT_EQ(PatternText(c.v, c.places), c.text) << c.v << " to " << c.places;
    CommaLocale german;
    if (german.ok()) {
        EXPECT_EQ(PatternText(3413.45, 1), "3413.5");
    }
}

// Each money form from one function: the galactic map's "0.0", the ledger's "0.00", the plain
// figure of the fleet's monthly maintenance and of a class's cost and maintenance.
TEST(Numbers, MoneyFormsFromOneFunction) {
    EXPECT_EQ(MoneyText(3413.45, MoneyForm::OneDecimal), "3413.5");
    EXPECT_EQ(MoneyText(3413.45), "3413.45");
    EXPECT_EQ(MoneyText(11, MoneyForm::Ledger), "11.00");
    EXPECT_EQ(MoneyText(2.675), "2.68");
    EXPECT_EQ(MoneyText(0, MoneyForm::Plain), "0");
    EXPECT_EQ(MoneyText(5.35, MoneyForm::Plain), "5.35");
    EXPECT_EQ(MoneyText(214.5, MoneyForm::Whole), "215");
}

TEST(Numbers, WholeTextMustBeOneNumber) {
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {{"12", true, 12},   {"+3", true, 3},     {"-1e3", true, -1000}, {"", false, 0},
                          {"0x10", false, 0}, {"inf", false, 0},   {"1.2.3", false, 0},   {"5 x", false, 0},
                          {".5", true, 0.5},  {"  7  ", true, 7}};
    for (const auto& c : cases) {
        double d = 0;
        EXPECT_EQ(parseNumber(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace vt::test

TEST(Numbers, NumberBoxTakesOnlyOneNumberInItsRangeAndKind) {
    const vt::NumberField hull{"Hull size", 1, 100000, true};
    const vt::NumberField cost{"Cost", 0, 1e6, false};
    struct Case {
        const vt::NumberField* field;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {&hull, "300", 300},       {&hull, " 42 ", 42},        {&hull, "1e3", 1000},      {&cost, "2.5", 2.5},
        {&cost, "-0", 0},          {&hull, "", {}},            {&hull, "   ", {}},        {&hull, "abc", {}},
        {&hull, "12abc", {}},      {&cost, "1,5", {}},         {&hull, "2.5", {}},        {&hull, "0", {}},
        {&hull, "-500", {}},       {&hull, "3000000000", {}},  {&cost, "1e39", {}},       {&cost, "1e400", {}},
        {&cost, "inf", {}},        {&cost, "nan", {}},         {&cost, "0x10", {}},       {&hull, "100001", {}},
    };
    for (const Case& c : cases) {
        std::string message;
        const auto v = vt::readNumberBox(c.text, *c.field, &message);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(message.empty(), c.value.has_value()) << '"' << c.text << '"';
    }
    std::string message;
    vt::readNumberBox("x", hull, &message);
    EXPECT_EQ(message, "Hull size must be a whole number from 1 to 100000");
    vt::readNumberBox("x", cost, &message);
    EXPECT_EQ(message, "Cost must be a number from 0 to 1000000");
    // A bound at the largest figure goes unsaid: nobody types up to it.
    const vt::NumberField open[] = {{"Population", 0, vt::kLargestShownFigure, false},
                                    {"Balance", -vt::kLargestShownFigure, vt::kLargestShownFigure, false},
                                    {"Debt", -vt::kLargestShownFigure, 0, true}};
    const char* said[] = {"Population must be a number of 0 or more", "Balance must be a number", "Debt must be a whole number of 0 or less"};
    for (size_t i = 0; i < std::size(open); ++i) EXPECT_EQ(vt::rangeMessage(open[i]), said[i]);
}
