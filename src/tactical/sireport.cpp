#include "tactical/sireport.h"

#include <algorithm>
#include <map>

#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/listedraces.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/RaceTech.h"
#include "row/SystemItem.h"
#include "row/Expendables.h"
#include "row/TechSystem.h"

namespace vt::tactical {

namespace {
using vt::shorthand::db;
}

std::vector<ReportRace> reportRaces() {
    std::vector<ReportRace> out;
    for (const row::Race& r :
         listedRaces(RaceOrder::ById))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

std::vector<ItemKind> itemKinds(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    auto tech = rules<row::TechSystem>();
    std::vector<std::pair<const row::TechSystem*, ItemKind>> found;
    std::map<int32_t, int> known;
    for (const row::RaceTech& r : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) ++known[r.TechID];
    for (const row::Expendables& e : rules<row::Expendables>()->rows()) {
        const auto it = known.find(e.TechSystemID.value());
        const row::TechSystem* t = tech->find(e.TechSystemID);
        if (it == known.end() || !t) continue;
        for (int i = 0; i < it->second; ++i) found.push_back({t, {t->TechSystemID, t->ShortName}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.first->TechLevel != y.first->TechLevel) return x.first->TechLevel < y.first->TechLevel;
        return x.second.ShortName < y.second.ShortName;
    });
    std::vector<ItemKind> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

std::vector<ReportRow> itemReport(const RaceAccess& access, RaceId raceID, const std::vector<TechSystemId>& techSystemIDs) {
    access.require(raceID);
    auto expendables = rules<row::Expendables>();
    std::map<int32_t, ReportRow> bySystem;
    for (const auto& [item, survey] : rows::join<row::SystemItem, row::RaceSysSurvey>(
             db(),
             "SystemItem JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = SystemItem.SystemID AND RaceSysSurvey.RaceID = "
             "SystemItem.RaceID WHERE SystemItem.RaceID = ? ORDER BY SystemItem.SystemID",
             {raceID})) {
        const row::Expendables* e = expendables->find(item.ExpendID);
        if (!e) continue;
        const auto col = std::find(techSystemIDs.begin(), techSystemIDs.end(), e->TechSystemID);
        if (col == techSystemIDs.end()) continue;
        ReportRow& r = bySystem[item.SystemID.value()];
        if (r.cells.empty()) {
            r.SystemID = item.SystemID;
            r.Name = survey.Name;
            r.cells.resize(techSystemIDs.size());
        }
        r.cells[static_cast<std::size_t>(col - techSystemIDs.begin())] = std::to_string(item.NumExpend);
    }
    std::vector<ReportRow> out;
    for (auto& [id, r] : bySystem) out.push_back(std::move(r));
    std::stable_sort(out.begin(), out.end(), [](const ReportRow& x, const ReportRow& y) { return x.Name < y.Name; });
    return out;
}

}  // namespace vt::tactical
