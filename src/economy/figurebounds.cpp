#include "economy/figurebounds.h"

#include <algorithm>
#include <string>

#include "core/db/rows.h"
#include "core/heldfigures.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/EnvValue.h"
#include "row/GovType.h"
#include "row/MinContent.h"
#include "row/Race.h"

namespace vt::economy {

using vt::shorthand::db;

namespace {

// How many times the population each step of a slot's production value holds at most, the
// largest of them: a step below 1 (a low tech level) still follows one that holds the whole.
double productionFactor(const Body& body, const Industry& race, double im) {
    const double a = std::fabs(static_cast<float>(body.envValue * body.minValue / 100)) / 100 + 0.5;
    const int32_t tl = race.techLevel;
    const double tech = tl == -2 ? 0.3 : tl == -1 ? 0.6 : tl == 0 ? 0.9 : std::fabs(1.0 + tl / 10.0);
    const double belts = tl > 0 ? std::fabs(1.0 + body.asteroidBelts / 10.0) : 1.0;
    double k = std::max(a, a * tech);
    k = std::max(k, a * tech * belts);
    if (race.hasGovType) k = std::max(k, a * tech * belts * std::fabs(im));
    return k;
}

// The largest figure at or below `v` whose text reads back as itself.
double shownAtOrBelow(double v) {
    for (int i = 0; i < 64; ++i) {
        double back = 0;
        if (parseNumber(NumberText(v), back) && back <= v) return back;
        v = std::nextafter(v, 0.0) * (1 - 1e-15);
    }
    return v;
}

// The month holds a stage of production past a Single's largest: a population holds when none of
// its stages needed that.
bool holds(const Body& body, const Industry& race, double factor, double pu) {
    const float grown = static_cast<float>(pu * factor);
    const std::size_t before = held::count();
    const float value = slotValue(body, pu, pu / 2, race, false, body.moon ? Band::IMOnly : Band::BySize);
    return held::count() == before && std::isfinite(value) && std::isfinite(grown);
}

}  // namespace

double largestPopulation(const Body& body, const Industry& race, double factor) {
    // A large planet population is reckoned at the largest size band.
    double k = productionFactor(body, race, body.moon ? race.IM : race.VLargeIM);
    double largest = std::min(kLargestShownFigure, std::min(kLargestSingle / k, kLargestSingle / std::max(1.0, factor)));
    if (!body.moon && largest < 1601) {
        k = productionFactor(body, race, std::max({std::fabs(race.IM), std::fabs(race.MedIM), std::fabs(race.LargeIM), std::fabs(race.VLargeIM)}));
        largest = std::min(largest, kLargestSingle / k);
    }
    // The products above are rounded: step below a bound whose figures still round past the end.
    if (holds(body, race, factor, largest)) return shownAtOrBelow(largest);
    double low = largest * (1 - 1e-5), high = largest;
    while (!holds(body, race, factor, low)) high = low, low *= 1 - 1e-5;
    for (int i = 0; i < 64 && low < high; ++i) {
        const double mid = low + (high - low) / 2;
        if (mid <= low || mid >= high) break;
        (holds(body, race, factor, mid) ? low : high) = mid;
    }
    return shownAtOrBelow(low);
}

namespace {
struct StoredBody {
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t AB{};
    VT_COLUMNS(StoredBody, EnvValueID, MinContentID, AB)
};
}  // namespace

double largestPopulation(bool moon, int32_t bodyID, RaceId raceID) {
    const auto b = rows::queryFirst<StoredBody>(
        db(), moon ? "SELECT b.EnvValueID, b.MinContentID, s.AsteroidBelts AS AB FROM Moon b JOIN Planet p ON p.PlanetID = b.PlanetID"
                     " JOIN Star st ON st.StarID = p.StarID JOIN System s ON s.SystemID = st.SystemID WHERE b.MoonID = ?"
                   : "SELECT b.EnvValueID, b.MinContentID, s.AsteroidBelts AS AB FROM Planet b"
                     " JOIN Star st ON st.StarID = b.StarID JOIN System s ON s.SystemID = st.SystemID WHERE b.PlanetID = ?",
        {static_cast<long>(bodyID)});
    const auto r = rows::find<row::Race>(db(), raceID);
    if (!r) return kLargestShownFigure;  // a slot of no race is neither worked nor grown
    const Industry industry = industryOf(r->TechLevel, r->GovTypeID);
    const double factor = gameGrowthFactor(r->GovTypeID);
    const row::EnvValue* env = b ? rules<row::EnvValue>()->find(b->EnvValueID) : nullptr;
    const row::MinContent* mineral = b ? rules<row::MinContent>()->find(b->MinContentID) : nullptr;
    // A body without its environment or minerals earns nothing, but its population still grows.
    if (!env || !mineral) return shownAtOrBelow(std::min(kLargestShownFigure, kLargestSingle / factor));
    return largestPopulation(Body{env->Value, mineral->Value, b->AB, moon}, industry, factor);
}

double gameGrowthFactor(GovTypeId govTypeID) {
    const row::GovType* g = rules<row::GovType>()->find(govTypeID);
    const GameSettings& gs = game();
    return growthFactor(gs.nHighGrowth, gs.nMediumGrowth, gs.nLowGrowth, g ? g->GrowthMod : 0);
}

std::string populationRefusal(const char* name, double largest) {
    return std::string(name) + " can be at most " + NumberText(largest) +
           " on this body: above it the month's production or growth of it would be larger than a figure can hold";
}

}  // namespace vt::economy
