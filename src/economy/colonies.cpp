#include "economy/colonies.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "row/EnvValue.h"
#include "row/MinContent.h"
#include "row/Planet.h"
#include "row/RaceSysSurvey.h"
#include "row/Star.h"

namespace vt::economy {

namespace {

// A completed survey of a star's habitable worlds.
constexpr int32_t kSurveyComplete = 50;
enum Kind { Benign = 0, Harsh = 1, Hostile = 2, Unclassed = 3 };

const char* const kClassNames[6] = {"", "Very Poor", "Poor", "Normal", "Rich", "Very Rich"};
const char* const kKindNames[3] = {"Benign", "Harsh", "Hostile"};

Kind classOf(const std::string& type, double habIndex) {
    const auto& hab = habitability();
    auto benignIndex = [&] {
        const auto i = static_cast<long>(habIndex);
        return i >= 0 && i < 12 && hab.RaceHI[i] == 1;
    };
    switch (hab.nHIMode) {
        case 0: return type == "T" ? Hostile : Benign;
        case 1: return type == "T" ? (benignIndex() ? Benign : Harsh) : Hostile;
        case 2: return type == "T" ? (benignIndex() ? Benign : Harsh) : Benign;
        default: return Unclassed;
    }
}

// 0 no listed planet orbits the star, 1 fully surveyed, 2 not.
std::string surveyStatus(int primary, int companion) {
    if (primary == 2 && companion == 1) return "Partial";
    if (primary == 1 && companion == 2) return "Partial";
    return primary == 1 || companion == 1 ? "Complete" : "None";
}

struct Working {
    ColonySite site;
    int primary = 0, companion = 0;
    int32_t counts[3][6] = {};
};

double sortNumber(const ColonySite& s, int column) {
    switch (column) {
        case 1: return s.typeT;
        case 2: return s.typeST;
        default: return LeadingNumber(s.details);
    }
}

}  // namespace

std::string makeDefaultRaceQuestion(const std::string& raceTitle) {
    return "Currently selected race is not the default race. Only the default race can open the System View. Do you want to make the " +
           raceTitle + " the default race?";
}

std::string colonyDetails(const int32_t (&counts)[3][6], int32_t planets) {
    std::string text;
    int32_t unsurveyed = planets;
    for (int kind = 0; kind < 3; ++kind)
        for (int cls = 5; cls >= 1; --cls) {
            const int32_t n = counts[kind][cls];
            if (n < 1) continue;
            unsurveyed -= n;
            if (n > 1) text += std::to_string(n) + "x ";
            text += std::string(kClassNames[cls]) + " " + kKindNames[kind] + ", ";
        }
    if (unsurveyed > 0) text += std::to_string(unsurveyed) + "x Unsurveyed";
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) text.resize(text.size() - 2);
    return text;
}

std::vector<ColonySite> availableColonies(const RaceAccess& access, RaceId raceID, bool leaveOutControlled) {
    std::vector<ColonySite> out;
    if (!raceID) return out;
    access.require(raceID);
    if (services().setRaceHIValues) services().setRaceHIValues(RaceId(raceID));
    auto minerals = rules<row::MinContent>();
    auto environments = rules<row::EnvValue>();
    std::string where = "WHERE RaceSysSurvey.RaceID = ?1 AND Planet.Type IN ('T', 'ST') AND Planet.Population = 0 AND Planet.Population2 = 0";
    if (leaveOutControlled) where += " AND RaceSysSurvey.ControlRaceID IN (0, ?1)";
    std::map<int32_t, size_t> index;
    std::vector<Working> systems;
    // The race's own survey rows lead, so no other race's systems are searched.
    for (const auto& [survey, star, planet] : rows::join<row::RaceSysSurvey, row::Star, row::Planet>(
             shorthand::db(),
             "RaceSysSurvey CROSS JOIN Star ON Star.SystemID = RaceSysSurvey.SystemID "
             "CROSS JOIN Planet ON Planet.StarID = Star.StarID " + where,
             {Variant(raceID)})) {
        if (!minerals->find(planet.MinContentID) || !environments->find(planet.EnvValueID)) continue;
        auto [it, added] = index.emplace(survey.SystemID.value(), systems.size());
        if (added) {
            systems.emplace_back();
            systems.back().site.systemID = survey.SystemID;
            systems.back().site.name = survey.Name;
        }
        Working& w = systems[it->second];
        (planet.Type == "T" ? w.site.typeT : w.site.typeST) += 1;
        const bool primary = star.CompanionDist == 0;
        const bool surveyed = (primary ? survey.HWPoints : survey.CHWPoints) == kSurveyComplete;
        (primary ? w.primary : w.companion) = surveyed ? 1 : 2;
        if (!surveyed) continue;
        const Kind kind = classOf(planet.Type, planet.HabIndex);
        const int32_t cls = planet.MinContentID.value();
        if (kind != Unclassed && cls >= 1 && cls <= 5) ++w.counts[kind][cls];
    }
    for (auto& w : systems) {
        w.site.status = surveyStatus(w.primary, w.companion);
        w.site.details = colonyDetails(w.counts, w.site.typeT + w.site.typeST);
        out.push_back(std::move(w.site));
    }
    if (out.size() >= 2)
        std::stable_sort(out.begin(), out.end(), [](const ColonySite& a, const ColonySite& b) { return a.name < b.name; });
    return out;
}

void ColonySort::apply(std::vector<ColonySite>& sites, int column) {
    first = column == lastColumn ? !first : true;
    lastColumn = column;
    const bool asc = first;
    if (column == 0 || column == 3) {
        auto text = [column](const ColonySite& s) -> const std::string& { return column == 0 ? s.name : s.status; };
        std::stable_sort(sites.begin(), sites.end(),
                         [&](const ColonySite& a, const ColonySite& b) { return asc ? text(a) < text(b) : text(b) < text(a); });
    } else {
        std::stable_sort(sites.begin(), sites.end(), [&](const ColonySite& a, const ColonySite& b) {
            return asc ? sortNumber(a, column) > sortNumber(b, column) : sortNumber(a, column) < sortNumber(b, column);
        });
    }
}

}  // namespace vt::economy
