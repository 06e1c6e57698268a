#include "universe/chooser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/databases.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/numbers.h"
#include "row/Inhabited.h"
#include "row/StarType.h"
#include "row/SystemType.h"
#include "universe/rules.h"

namespace vt {

int32_t randomAnswer(int nOptionType) { return nOptionType == option::MoonCount ? -1 : 0; }

bool optionIsTyped(int t) {
    using namespace option;
    switch (t) {
        case CompanionDistance: case CompanionRadian: case WarpPointCount: case WarpPointType: case WarpPointRadian:
        case HabIndex: case MoonCount: case MoonRadian: case REI: case SystemNumber:
            return true;
        default:
            return false;
    }
}

bool optionStarRandomEnabled(int t) {
    using namespace option;
    switch (t) {
        case SystemType: case StarType: case CompanionDistance: case CompanionRadian: case WarpPointCount:
        case WarpPointType: case WarpPointRadian: case SystemNumber:
            return false;
        default:
            return true;
    }
}

namespace {

std::vector<OptionEntry> numbers(int32_t from, int32_t to) {
    std::vector<OptionEntry> out;
    for (int32_t i = from; i <= to; ++i) out.push_back({std::to_string(i), i});
    return out;
}

// A rules table's rows in the table's order, each offered as its text and item.
template <class R, class Entry>
std::vector<OptionEntry> tableEntries(Entry entry) {
    std::vector<OptionEntry> out;
    for (const R& r : *rules<R>()) out.push_back(entry(r));
    return out;
}

// Range of a typed question; false when the question has no range of its own.
bool typedRange(const OptionQuestion& q, int32_t& lo, int32_t& hi) {
    using namespace option;
    switch (q.nOptionType) {
        case CompanionDistance: lo = 51; hi = 350; return true;
        case CompanionRadian: case WarpPointRadian: lo = 1; hi = 12; return true;
        case WarpPointCount: case WarpPointType: lo = 1; hi = 15; return true;
        case HabIndex: lo = 1; hi = 10; return true;
        case MoonCount: lo = 0; hi = 5; return true;
        case MoonRadian: lo = 1; hi = 6; return true;
        case REI: lo = q.nOptionParameter + 6; hi = q.nOptionParameter + 15; return true;
        default: return false;
    }
}

}  // namespace

std::vector<OptionEntry> optionEntries(const OptionQuestion& q) {
    using namespace option;
    switch (q.nOptionType) {
        case SystemType:
            return tableEntries<row::SystemType>(
                [](const row::SystemType& t) { return OptionEntry{t.SystemTypeName, t.SystemTypeID.value()}; });
        case StarType:
            return tableEntries<row::StarType>(
                [](const row::StarType& t) { return OptionEntry{t.StarTypeName, t.StarTypeID.value()}; });
        case FirstPlanet: return numbers(1, 8);
        case SecondPlanet: return numbers(q.nOptionParameter, 10);
        case Asteroids: return {{"No", 99}, {"Yes", 1}};
        case BioType:
            return tableEntries<row::Inhabited>([](const row::Inhabited& r) { return OptionEntry{r.Bio, r.Mass}; });
        case InsideType:
            return tableEntries<row::Inhabited>([](const row::Inhabited& r) { return OptionEntry{r.Inside, r.Mass}; });
        case WarpPointDistance: {
            std::vector<OptionEntry> out;
            if (q.nOptionParameter < 1 || q.nOptionParameter > kWarpPointTypes) return out;
            int32_t last = 0;
            for (const auto& row : GenerationRules::load().warpPointDistances) {
                int32_t v = row.Distance[q.nOptionParameter - 1];
                if (v != last) {
                    out.push_back({std::to_string(v), v});
                    last = v;
                }
            }
            return out;
        }
        case MoonDistance: return numbers(1, q.nOptionParameter);
        default: return {};
    }
}

bool radianClearOfCompanion(int radian, int companion) {
    int d = std::abs(radian - companion) % 12;
    d = std::min(d, 12 - d);
    return d > 2;
}

OptionCheck checkTypedOption(const OptionQuestion& q, const std::string& text) {
    OptionCheck c;
    double v = LeadingNumber(text);
    double r = roundHalfEven(v);
    // A number beyond 32 bits cannot be taken: the dialog keeps the 0 it held.
    if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) r = 0;
    c.value = static_cast<int32_t>(r);
    int32_t lo = 0, hi = 0;
    if (typedRange(q, lo, hi)) c.value = std::clamp(c.value, lo, hi);
    c.accepted = true;
    if (q.nOptionType == option::WarpPointRadian && q.nOptionParameter > 0 &&
        !radianClearOfCompanion(c.value, q.nOptionParameter)) {
        c.accepted = false;
        c.message = kRadianTooClose;
    } else if (q.nOptionType == option::SystemNumber) {
        if (c.value > game().nNumberOfSystems) {
            c.accepted = false;
            c.message = kNumberExceedsSystems;
        } else if (c.value < 0) {
            c.accepted = false;
            c.message = kNumberNotPositive;
        } else if (c.value == 0) {
            c.accepted = false;
        } else if (dbVeltrane()
                       .scalar("select count(*) from System where GameID = ? and SystemNumber = ?",
                               {game().nGameID, Variant(c.value)})
                       .toLong() > 0) {
            c.accepted = false;
            c.message = kNumberExists;
        }
        if (!c.accepted) c.value = 0;
    }
    return c;
}

int32_t clampChosen(const OptionQuestion& q, int32_t value) {
    using namespace option;
    int32_t lo = 0, hi = 0;
    if (typedRange(q, lo, hi)) return std::clamp(value, lo, hi);
    switch (q.nOptionType) {
        case FirstPlanet: return std::clamp(value, 1, 8);
        case SecondPlanet: return std::clamp(value, q.nOptionParameter, 10);
        case MoonDistance: return std::clamp(value, 1, std::max(1, q.nOptionParameter));
        case SystemNumber: return std::clamp(value, 1, std::max(1, game().nNumberOfSystems));
        default: return value;
    }
}

}  // namespace vt
