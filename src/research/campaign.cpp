#include "research/campaign.h"

#include <set>
#include <vector>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/cost.h"
#include "research/research.h"
#include "row/AvailTech.h"
#include "row/EconomicLevel.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

}  // namespace

void makeCampaignResearch(int32_t raceID) {
    auto race = rows::find<row::Race>(db(), RaceId(raceID));
    if (!race) return;
    if (rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching > 0", {raceID})) return;
    std::set<int32_t> held;
    for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) held.insert(rt.TechID);
    const auto candidates = newTechList(raceID, race->TechLevel + 1, race->GovTypeID.value(), false, ListKind::Give);
    std::vector<int32_t> within, above;
    const auto tech = rules<row::TechSystem>();
    for (const auto& e : candidates) {
        const row::TechSystem* t = tech->find(TechSystemId(e.TechSystemID));
        if (!t || held.count(e.TechSystemID)) continue;
        (t->TechLevel <= race->TechLevel ? within : above).push_back(e.TechSystemID);
    }
    // Spread over the list, so that the races do not all research the same systems.
    const std::size_t step = within.size() / 4 + 1;
    const struct {
        int32_t state, type;
        double points, paid;
    } orders[] = {{kOrdered, 1, 0, 0}, {kUnderWay, 2, 12, 0}, {kUnderWay, 3, 4, 1}};
    for (std::size_t i = 0; i < 3 && (i * step + static_cast<std::size_t>(raceID) % step) < within.size(); ++i) {
        row::RaceTech rt;
        rt.RaceID = race->RaceID;
        rt.TechID = within[i * step + static_cast<std::size_t>(raceID) % step];
        rt.Researching = orders[i].state;
        rt.Type = orders[i].type;
        rt.Points = orders[i].points;
        rt.Paid = orders[i].paid;
        rt.SystemID = race->SystemID;
        rows::insert(db(), rt);
    }
    if (!above.empty()) {
        row::AvailTech a;
        a.RaceID = race->RaceID;
        a.TechSystemID = TechSystemId(above.front());
        rows::insert(db(), a);
    }
    if (const row::EconomicLevel* next = rules<row::EconomicLevel>()->find(race->TechLevel + 1)) {
        race->ResearchStatus = kLevelUnderWay;
        race->ResearchType = 1;
        race->ResearchPoints = next->Points / 3;
        race->NewStartupMod = 1;
        race->StartupModPaid = 1;
        rows::update(db(), *race, &row::Race::ResearchStatus, &row::Race::ResearchType, &row::Race::ResearchPoints,
                     &row::Race::NewStartupMod, &row::Race::StartupModPaid);
    }
    UpdateRaceResearchCost(raceID);
}

}  // namespace vt::research
