#include "messages/summary.h"

#include <algorithm>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/listedraces.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/System.h"
#include "row/SystemType.h"
#include "row/rules.h"

namespace vt::summary {

std::vector<RaceChoice> summaryRaces() {
    std::vector<RaceChoice> out;
    for (const auto& r : listedRaces(RaceOrder::ByTitle))
        out.push_back({r.RaceID, r.RaceTitle, r.SystemSummary == 1});
    return out;
}

CommandRefusal SetSummaryRace::check() const {
    if (!raceID) return std::string(kSummaryRaceGone);
    return std::nullopt;
}

void SetSummaryRace::apply() {
    Database& db = dbVeltrane();
    auto r = rows::find<row::Race>(db, raceID);
    r->SystemSummary = chosen ? 1 : 0;
    rows::update(db, *r, &row::Race::SystemSummary);
}

const char* surveyText(int32_t detailedPoints, int32_t roughPoints) {
    if (detailedPoints == 200) return "Detailed Survey";
    if (roughPoints == 200) return "Rough Survey";
    return "No Survey";
}

const std::string& SummaryRow::name(std::size_t k) const {
    static const std::string none;
    for (const Known& e : known)
        if (e.race == k) return e.name;
    return none;
}

std::string SummaryRow::survey(std::size_t k) const {
    for (const Known& e : known)
        if (e.race == k) return e.survey ? e.survey : "";
    return {};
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
    const auto systems = rows::query<SystemLine>(
        db, "SELECT SystemID, SystemNumber, SystemTypeID FROM System WHERE GameID = ? ORDER BY SystemNumber, SystemID",
        {currentGameId()});
    out.rows.reserve(systems.size());
    for (const auto& s : systems) {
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
                                               {currentGameId()});
    if (races.empty()) {
        out.rows.clear();
        out.refusal = kNoRaces;
        if (db.scalar("SELECT COUNT(*) FROM Race WHERE GameID = ? AND \"Default\" = 0", {currentGameId()}).toLongOr(0) > 0)
            out.refusal += std::string("\n\n") + kNoRaceTicked;
        return out;
    }
    // The systems by id, and each race's rows read in the same order and walked beside them: a
    // race's rows are found without a lookup, and only one race's rows are held at a time.
    std::vector<std::pair<int32_t, uint32_t>> byId;
    byId.reserve(out.rows.size());
    for (std::size_t i = 0; i < out.rows.size(); ++i) byId.emplace_back(out.rows[i].SystemID.value(), static_cast<uint32_t>(i));
    std::sort(byId.begin(), byId.end());
    for (std::size_t k = 0; k < races.size(); ++k) {
        out.raceNames.push_back(races[k].RaceName);
        auto at = byId.begin();
        for (KnownSystem& known : rows::query<KnownSystem>(
                 db, "SELECT SystemID, Name, DetailedPoints, RoughPoints FROM RaceSysSurvey WHERE RaceID = ? ORDER BY SystemID",
                 {Variant(races[k].RaceID)})) {
            // Rows of systems left out of the summary are passed over (the key allows one row of a
            // system to a race).
            const int32_t id = known.SystemID.value();
            at = std::lower_bound(at, byId.end(), std::make_pair(id, uint32_t{0}));
            if (at == byId.end()) break;
            if (at->first != id) continue;
            SummaryRow& r = out.rows[(at++)->second];
            r.known.push_back({k, std::move(known.Name), surveyInformation ? surveyText(known.DetailedPoints, known.RoughPoints) : nullptr});
        }
    }
    return out;
}

}  // namespace vt::summary
