// Every declared range of a typed number holds to its rules. Where the rules bound a figure (a
// list's entries, a percentage, a colour, a survey's threshold, a dialog's own check) the range is
// theirs, named below with the rule. Where they bound nothing, the range is what the figure's
// stored type holds: a 16-bit or a 32-bit whole number, a flag, or any decimal figure a box can
// show again (core/numbers.h's kLargestShownFigure). A narrower range names in its declaration,
// as the field's reason, the harm it prevents. The fields are read from the sources, so one added
// later is held too; one named here that the code no longer declares fails.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

constexpr double kShown = 1.79769313486231e308;  // kLargestShownFigure
constexpr double kSingle = 3.4e38;                 // kLargestSingleFigure

// A figure's stored type: the ranges a field may take without a rule or a reason.
struct TypeRange {
    double low, high;
    const char* type;
};
const TypeRange kTypes[] = {
    {-32768, 32767, "a 16-bit whole number"},
    {-2147483648.0, 2147483647.0, "a 32-bit whole number"},
    {0, 1, "a flag"},
    {-kSingle, kSingle, "a single-precision figure"},
    {-kShown, kShown, "any decimal figure a box shows again"},
};

enum class Held {
    Rule,     // the rules' own bound, as `text` says
    Pending,  // narrower than its type with no harm named yet: `text` says whose it is and why
};
struct Named {
    Held held;
    double low, high;  // NAN: the code names the ends by constants the reading cannot follow
    const char* text;
};

constexpr Held R = Held::Rule;

// The fields whose range is not their stored type's and whose declaration names no reason.
const std::map<std::string, Named> kNamed = {
    // Ranges the rules set.
    {"kTaskKindField", {R, 0, 3, "the four kinds of freight task"}},
    {"kLauncherTypeField", {R, 1, 2, "the two launcher types"}},
    {"kHullSlotField", {R, 1, 7, "the seven slots of a design philosophy"}},
    {"kSlotConfigField", {R, -1, 2, "the configuration list's entries"}},
    {"kSlotXOField", {R, -1, 2, "the external ordnance list's entries"}},
    {"kFleetViewField", {R, 0, 5, "the six fleet views"}},
    {"kFilterTypeField", {R, 1, 3, "the three fleet filters"}},
    {"kMapDisplayField", {R, 0, 8, "the galactic map display list's entries"}},
    {"kBattleDifficultyField", {R, 0, 4, "the five battle difficulties"}},
    {"kYardSortField", {R, 0, 3, "the yard list's four sort orders"}},
    {"kICNStatusField", {R, 0, 5, "the six ICN statuses"}},
    {"kWPTypeField", {R, 1, 15, "the warp point types of the rules"}},
    {"kMoonDistance", {R, 0, 10, "the moon dialog's own check: a distance from 0 to 10"}},
    {"kMoonRadian", {R, 0, 6, "the moon dialog's own check: a radian from 0 to 6"}},
    {"kSpeedOrderField", {R, -1, 1, "slower, as it is, or faster"}},
    {"kSortColumnField", {R, -1, NAN, "the population grid's columns, or none"}},
    {"kDamageTypeField", {R, 0, 3, "the four kinds of damage"}},
    {"kRedField", {R, 0, 255, "a colour's channel"}},
    {"kGreenField", {R, 0, 255, "a colour's channel"}},
    {"kBlueField", {R, 0, 255, "a colour's channel"}},
    {"kMapRedField", {R, 0, 255, "a colour's channel"}},
    {"kMapGreenField", {R, 0, 255, "a colour's channel"}},
    {"kMapBlueField", {R, 0, 255, "a colour's channel"}},
    {"kLabelColourField", {R, 0, 0xFFFFFF, "a colour"}},
    {"kWarpSurveyPointsField", {R, 0, 200, "a warp point survey, complete at 200"}},
    {"kBodySurveyPointsField", {R, 0, 50, "a body survey, complete at 50"}},
    
    
    {"kKeypadDigitField", {R, 0, 9, "a keypad digit"}},
    {"kGenChanceField", {R, 0, 100, "a chance in percent, 0 to 100"}},
    {"kCourseField", {R, 0, 360, "a course of 1 to 360 degrees, or the 0 the box starts at"}},
    {"kIDEWRangeField", {R, 0, 41, "an IDEW range of 0 to 31, or 41 (the check refuses 32 to 40)"}},
    {"kTechLevelField", {R, -2, 32767, "a tech level, -2 (pre-industrial) at the lowest"}},
    {"kHighestTechField", {R, -2, 32767, "a tech level, -2 (pre-industrial) at the lowest"}},
    {"kPercentField", {R, 0, 50, "an IU percentage of PU, at most 50; below 0 it would set IU below 0"}},
    {"kRankSeniorityField", {R, 1, 2147483647.0, "a rank's seniority, at least 1, in its 32-bit column"}},
    {"kSystemStepField", {R, 0, 100, "a double-click's step: 1, 10 or 100, cut to the row's count"}},
    {"kGroupRadian", {R, 1, 12, "a clock position: the box keeps it within 1 to 12"}},
    {"kItemStepField", {R, 1, 1000, "the item move steps of 1, 5, 10, 100 or 1000"}},
    {"kWPDistanceField", {R, 1, 30, "the warp link editor's own check: a distance from 1 to 30"}},
    {"kWPRadianField", {R, 1, 12, "the warp link editor's own check: a radian from 1 to 12"}},
    {"kStMPField", {R, 1, 6, "the StMP list's six entries"}},
    {"kXORoundsField", {R, 1, 1000, "a double-click's rounds, at least one, at most its step of x1, x10, x100 or x1000"}},
    {"kCraftAskedField", {R, 0, 1000, "a double-click's items, at most its step of x1, x10, x100 or x1000"}},
    {"kMessageDelayField", {R, 0, 20, "the delay's up-down control: 0 to 20 turns"}},
    {"kMagazineField", {R, 0, kShown, "a share of the class's magazines, 0 to their total (the save's check holds the total)"}},
};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n");
    const auto e = s.find_last_not_of(" \t\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The arguments of a braced initializer, split at its own commas.
std::vector<std::string> arguments(const std::string& init) {
    std::vector<std::string> out(1);
    int depth = 0;
    for (char c : init) {
        if (c == '(' || c == '{' || c == '<') ++depth;
        if (c == ')' || c == '}' || c == '>') --depth;
        if (c == ',' && depth == 0) out.emplace_back();
        else out.back() += c;
    }
    for (auto& a : out) a = trim(a);
    return out;
}

// A whole text as a number, whatever the locale.
std::optional<double> number(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const char* from = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    if (text.rfind("0x", 0) == 0) {
        long long h = 0;
        const auto r = std::from_chars(text.data() + 2, end, h, 16);
        if (r.ec == std::errc() && r.ptr == end) return static_cast<double>(h);
        return std::nullopt;
    }
    const auto r = std::from_chars(from, end, v);
    if (r.ec == std::errc() && r.ptr == end) return v;
    return std::nullopt;
}

// A declared field: where, its ends as written, and whether it names its reason.
struct Declared {
    std::string file, low, high;
    bool reason = false;
};

// Every namespace-scope or static NumberField the sources declare by name, with the constants
// the sources give a plain value (`constexpr ... kName = 10000;`).
struct Sources {
    std::map<std::string, Declared> fields;
    std::map<std::string, double> constants;
};

Sources readSources() {
    Sources out;
    const std::regex head(R"re(NumberField\s+(k[A-Z]\w*)\s*\{)re");
    const std::regex constant(R"re(constexpr\s+[\w:]+\s+(k\w+)\s*=\s*([-+0-9.eE]+)\s*[;,])re");
    const std::regex more(R"re(,\s*(k[A-Z]\w*)\s*=\s*([-+0-9.eE]+)\s*;)re");
    for (const auto& file : codeFiles(sourceRoot())) {
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        const std::string code = withoutComments(readFile(file), true);
        for (std::sregex_iterator m(code.begin(), code.end(), constant), end; m != end; ++m)
            if (const auto v = number((*m)[2])) out.constants[(*m)[1]] = *v;
        for (std::sregex_iterator m(code.begin(), code.end(), more), end; m != end; ++m)
            if (const auto v = number((*m)[2])) out.constants[(*m)[1]] = *v;
        // A declaration and the fields declared after it in the same statement ("kA{...}, kB{...}").
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            std::size_t at = static_cast<std::size_t>(m->position(0) + m->length(0));
            std::string name = (*m)[1];
            for (;;) {
                int depth = 1;
                std::size_t i = at;
                while (i < code.size() && depth > 0) {
                    if (code[i] == '{') ++depth;
                    if (code[i] == '}') --depth;
                    ++i;
                }
                const auto args = arguments(code.substr(at, i - 1 - at));
                Declared d{rel, args.size() > 1 ? args[1] : "", args.size() > 2 ? args[2] : ""};
                d.reason = args.size() > 5 && args[5] != "nullptr";
                out.fields[name] = d;
                static const std::regex next(R"re(^\s*,\s*(k[A-Z]\w*)\s*\{)re");
                std::smatch n;
                const std::string rest = code.substr(i, 200);
                if (!std::regex_search(rest, n, next)) break;
                name = n[1];
                at = i + static_cast<std::size_t>(n.position(0) + n.length(0));
            }
        }
    }
    return out;
}

// The value of an end as written: a number, a constant the sources give, kLargestShownFigure,
// each with a sign, a cast or a halving.
std::optional<double> valueOf(std::string e, const Sources& s) {
    e = trim(e);
    static const std::regex cast(R"re(^static_cast<double>\((.*)\)$)re");
    std::smatch m;
    if (std::regex_match(e, m, cast)) e = trim(m[1]);
    double sign = 1;
    if (!e.empty() && e[0] == '-') sign = -1, e = trim(e.substr(1));
    double scale = 1;
    if (e.size() > 3 && e.compare(e.size() - 3, 3, "/ 2") == 0) scale = 0.5, e = trim(e.substr(0, e.size() - 3));
    if (e == "kLargestShownFigure") return sign * scale * kShown;
    if (const auto c = s.constants.find(e); c != s.constants.end()) return sign * scale * c->second;
    if (const auto v = number(e)) return sign * scale * *v;
    return std::nullopt;
}

const TypeRange* storedType(double low, double high) {
    for (const TypeRange& t : kTypes)
        if (low == t.low && high == t.high) return &t;
    return nullptr;
}

TEST(DeclaredRanges, EachIsItsRulesOrItsStoredTypesOrNamesTheHarmItPrevents) {
    const Sources s = readSources();
    ASSERT_GT(s.fields.size(), 100u) << "the reading found too few fields to be reading them";
    std::string report;
    std::set<std::string> seen;
    for (const auto& [name, d] : s.fields) {
        const auto low = valueOf(d.low, s), high = valueOf(d.high, s);
        const auto named = kNamed.find(name);
        if (named != kNamed.end()) {
            seen.insert(name);
            const Named& n = named->second;
            if (d.reason && n.held == Held::Pending)
                report += "  " + name + " (" + d.file + ") names its harm now: take it off the pending list\n";
            if (std::isnan(n.low) != !low || std::isnan(n.high) != !high || (low && *low != n.low) || (high && *high != n.high))
                report += "  " + name + " (" + d.file + "): " + d.low + " to " + d.high + " is not the range named here (" + n.text + ")\n";
            continue;
        }
        if (!low || !high) {
            report += "  " + name + " (" + d.file + "): the ends " + d.low + " and " + d.high + " cannot be read\n";
            continue;
        }
        if (d.reason || storedType(*low, *high)) continue;
        report += "  " + name + " (" + d.file + "): " + d.low + " to " + d.high +
                  " is narrower than its stored type, and names neither its rule nor the harm it prevents\n";
    }
    EXPECT_EQ(report, "") << "A range is its rules', its stored type's (a 16-bit or 32-bit whole number, a flag, any "
                             "figure a box shows again), or names the harm it prevents in the field's reason:\n"
                          << report;
    for (const auto& [name, n] : kNamed) EXPECT_TRUE(seen.contains(name)) << name << " is named here but no longer declared";
}

// The ranges the rules fix stay the rules': each named so, and each held by the rules as written.
TEST(DeclaredRanges, TheRangesTheRulesSetAreTheirs) {
    const Sources s = readSources();
    const std::pair<const char*, std::pair<double, double>> rules[] = {
        {"kColonyCountField", {0, 32767}},   {"kColonyPopulationField", {0, 16}}, {"kMoonDistance", {0, 10}},
        {"kMoonRadian", {0, 6}},             {"kWarpSurveyPointsField", {0, 200}}, {"kBodySurveyPointsField", {0, 50}},
        {"kRefitCostField", {-kShown, kShown}}, {"kWizardTechLevelField", {-2, 32767}}, {"kAddAsteroidHexField", {-2147483648.0, 2147483647.0}},
        {"kTechLevelField", {-2, 32767}},    {"kHighestTechField", {-2, 32767}},  {"kStMPField", {1, 6}},
        // The racial statistics: any whole number their columns hold (a stored -5 or 150 stands).
        {"kMilitancyField", {-2147483648.0, 2147483647.0}}, {"kOutlookField", {-2147483648.0, 2147483647.0}},
        {"kDeterminationField", {-2147483648.0, 2147483647.0}}, {"kChauvinismField", {-2147483648.0, 2147483647.0}},
        {"kMagazineField", {0, kShown}},
        // The tech modifiers: from 0 (their harm named) to what the column holds.
        {"kAMCostField", {0, kSingle}},      {"kAM2CostField", {0, kSingle}},     {"kAM3CostField", {0, kSingle}},
        {"kACCostField", {0, kSingle}},      {"kIT2FactorField", {0, kSingle}},   {"kXORackCostField", {0, 32767}},
        {"kIT2CostField", {0, 32767}},       {"kIT3CostField", {0, 32767}},       {"kIT4CostField", {0, 32767}},
    };
    for (const auto& [name, ends] : rules) {
        const auto it = s.fields.find(name);
        ASSERT_NE(it, s.fields.end()) << name;
        EXPECT_EQ(valueOf(it->second.low, s), ends.first) << name;
        EXPECT_EQ(valueOf(it->second.high, s), ends.second) << name;
    }
    // The reading itself, on the forms the declarations take.
    EXPECT_EQ(valueOf("-kLargestShownFigure / 2", s), -kShown / 2);
    EXPECT_EQ(valueOf("static_cast<double>(kMaxColonies)", s), 32767);
    EXPECT_EQ(valueOf("0xFFFFFF", s), 16777215);
    EXPECT_EQ(valueOf("-2147483648.0", s), -2147483648.0);
    EXPECT_EQ(valueOf("b.high", s), std::nullopt);
    EXPECT_EQ(arguments("\"    \", -1, f(1, 2), true, nullptr, kWhy"),
              (std::vector<std::string>{"\"    \"", "-1", "f(1, 2)", "true", "nullptr", "kWhy"}));
}

}  // namespace
