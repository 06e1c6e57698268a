#include "messages/summary.h"

#include <unordered_map>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/System.h"
#include "row/SystemType.h"
#include "row/rules.h"

namespace vt::summary {

std::vector<RaceChoice> summaryRaces() {
    std::vector<RaceChoice> out;
    for (const auto& r : rows::select<row::Race>(dbVeltrane(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT",
                                                 {Variant(game().nGameID)}))
        out.push_back({r.RaceID, r.RaceTitle, r.SystemSummary == 1});
    return out;
}

void setSummaryRace(RaceId raceID, bool chosen) {
    Database& db = dbVeltrane();
    auto race = rows::find<row::Race>(db, raceID);
    if (!race) return;
    race->SystemSummary = chosen ? 1 : 0;
    rows::update(db, *race, &row::Race::SystemSummary);
}

const char* surveyText(int32_t detailedPoints, int32_t roughPoints) {
    if (detailedPoints == 200) return "Detailed Survey";
    if (roughPoints == 200) return "Rough Survey";
    return "No Survey";
}

namespace {

// The columns the summary shows: whole rows of every system and of every race's knowledge of
// it cost more to read than the rest of the summary.
struct SystemLine {
    SystemId SystemID;
    int32_t SystemNumber{};
    SystemTypeId SystemTypeID;
    VT_COLUMNS(SystemLine, SystemID, SystemNumber, SystemTypeID)
};
struct KnownSystem {
    SystemId SystemID;
    std::string Name;
    int32_t DetailedPoints{}, RoughPoints{};
    VT_COLUMNS(KnownSystem, SystemID, Name, DetailedPoints, RoughPoints)
};

}  // namespace

Summary systemSummary(bool surveyInformation) {
    Summary out;
    Database& db = dbVeltrane();
    const auto types = rules<row::SystemType>();
    for (const auto& s : rows::query<SystemLine>(db, "SELECT SystemID, SystemNumber, SystemTypeID FROM System WHERE GameID = ? ORDER BY SystemNumber",
                                                  {Variant(game().nGameID)})) {
        // A system whose type row is missing is left out.
        const row::SystemType* type = types->find(s.SystemTypeID);
        if (!type) continue;
        SummaryRow r;
        r.SystemID = s.SystemID;
        r.SystemNumber = s.SystemNumber;
        r.SystemType = type->SystemTypeName;
        out.rows.push_back(std::move(r));
    }
    if (out.rows.empty()) {
        out.refusal = kNoSystems;
        return out;
    }
    const auto races = rows::select<row::Race>(db, "WHERE GameID = ? AND \"Default\" = 0 AND SystemSummary = 1 ORDER BY RaceID",
                                               {Variant(game().nGameID)});
    if (races.empty()) {
        out.rows.clear();
        out.refusal = kNoRaces;
        return out;
    }
    std::unordered_map<int32_t, std::size_t> rowOf;
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        rowOf[out.rows[i].SystemID.value()] = i;
        out.rows[i].names.resize(races.size());
        if (surveyInformation) out.rows[i].surveys.resize(races.size());
    }
    for (std::size_t k = 0; k < races.size(); ++k) {
        out.raceNames.push_back(races[k].RaceName);
        std::vector<char> seen(out.rows.size(), 0);  // the first row of a system counts
        for (const auto& known : rows::query<KnownSystem>(
                 db, "SELECT SystemID, Name, DetailedPoints, RoughPoints FROM RaceSysSurvey WHERE RaceID = ?", {Variant(races[k].RaceID)})) {
            auto it = rowOf.find(known.SystemID.value());
            if (it == rowOf.end()) continue;
            if (seen[it->second]) continue;
            seen[it->second] = 1;
            SummaryRow& r = out.rows[it->second];
            r.names[k] = known.Name;
            ++r.knownBy;
            if (surveyInformation) r.surveys[k] = surveyText(known.DetailedPoints, known.RoughPoints);
        }
    }
    return out;
}

}  // namespace vt::summary
