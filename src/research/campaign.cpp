#include "research/campaign.h"

#include <set>
#include <vector>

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
#include "core/access.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

}  // namespace

// The campaign maker runs in Space Master mode.
void makeCampaignResearch(RaceId raceID) {
    auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return;
    if (rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching > 0", {raceID})) return;
    std::set<int32_t> held;
    for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) held.insert(rt.TechID);
    // A campaign race knows every system up to its level: it researches the next level's systems
    // and holds sensor data on one of the level after.
    const auto candidates = newTechList(currentAccess(), raceID, race->TechLevel, race->GovTypeID, false, ListKind::Give);
    std::vector<int32_t> next, later;
    const auto tech = rules<row::TechSystem>();
    for (const auto& e : candidates) {
        const row::TechSystem* t = tech->find(e.TechSystemID);
        if (!t || held.count(e.TechSystemID.value()) || t->TechLevel <= race->TechLevel) continue;
        (t->TechLevel == race->TechLevel + 1 ? next : later).push_back(e.TechSystemID.value());
    }
    // Spread over the level's systems, so that the races do not all research the same ones.
    const struct {
        int32_t state, type;
        double points, paid;
    } orders[] = {{kOrdered, 1, 0, 0}, {kUnderWay, 2, 12, 0}, {kUnderWay, 3, 4, 1}};
    for (std::size_t i = 0; i < 3 && i < next.size(); ++i) {
        row::RaceTech rt;
        rt.RaceID = race->RaceID;
        rt.TechID = next[(i * 3 + static_cast<std::size_t>(raceID.value())) % next.size()];
        if (held.count(rt.TechID)) continue;
        held.insert(rt.TechID);
        rt.Researching = orders[i].state;
        rt.Type = orders[i].type;
        rt.Points = orders[i].points;
        rt.Paid = orders[i].paid;
        rt.SystemID = race->SystemID;
        rows::insert(db(), rt);
    }
    if (!later.empty()) {
        row::AvailTech a;
        a.RaceID = race->RaceID;
        a.TechSystemID = TechSystemId(later[static_cast<std::size_t>(raceID.value()) % later.size()]);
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
    // A campaign's research names systems and types of the rules only: nothing to tell.
    (void)UpdateRaceResearchCost(raceID);
}

}  // namespace vt::research
