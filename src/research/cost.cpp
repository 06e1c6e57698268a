#include "research/cost.h"

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "row/ELResearchType.h"
#include "row/EconomicLevel.h"
#include "row/EconomicTurns.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/TechResearchType.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

// The larger of the table's figure and the income's share; the table's only when strictly larger.
double atLeast(double table, double share) { return table > share ? table : share; }

double incomeOf(RaceId raceID) {
    // Without a ledger row the income sets no lower bound: the table's figures stand.
    const auto ledger = rows::find<row::EconomicTurns>(db(), raceID);
    return ledger ? ledger->Income : 0.0;
}

double startUpBase(const row::EconomicLevel& level, double income) { return atLeast(static_cast<float>(level.Startup), 0.3 * income); }

}  // namespace

float raceResearchCost(RaceId raceID, std::vector<std::string>* told) {
    const auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return 0;
    const row::GovType* gov = rules<row::GovType>()->find(race->GovTypeID);
    const double g = gov ? static_cast<float>(gov->ResearchCost) : 0.0;
    const auto tech = rules<row::TechSystem>();
    const auto types = rules<row::TechResearchType>();
    float figure = 0;
    for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching IN (1, 3)", {raceID})) {
        const row::TechSystem* t = tech->find(TechSystemId(rt.TechID));
        const row::TechResearchType* ty = types->find(ResearchTypeId(rt.Type));
        if (!t || !ty) {
            if (told) told->push_back(kSystemOrTypeMissing);
            continue;
        }
        if (!gov) continue;
        const double full = static_cast<double>(t->DevelopCost) * ty->CostMod * g;
        if (rt.Paid < full) figure = static_cast<float>(figure + (full - rt.Paid));
    }
    if (race->ResearchStatus != kStartUp && race->ResearchStatus != kLevelUnderWay) return figure;
    const double income = incomeOf(raceID);
    const row::EconomicLevel* level = rules<row::EconomicLevel>()->find(race->TechLevel + 1);
    const row::ELResearchType* type = rules<row::ELResearchType>()->find(ELResearchTypeId(race->ResearchType));
    if (!level) return figure;
    const double startUp = startUpBase(*level, income);
    if (race->ResearchStatus == kStartUp) {
        if (type && gov) figure = static_cast<float>(figure + startUp * type->CostMod * g);
        return figure;
    }
    if (type && gov)
        figure = static_cast<float>(figure + atLeast(static_cast<float>(level->Monthly), 0.1 * income) * type->CostMod * g);
    // The extra start-up cost of a dearer type carries no further factor.
    if (race->NewStartupMod > race->StartupModPaid)
        figure = static_cast<float>(figure + startUp * (race->NewStartupMod - race->StartupModPaid));
    return figure;
}

std::vector<std::string> UpdateRaceResearchCost(RaceId raceID) {
    std::vector<std::string> told;
    const float figure = raceResearchCost(raceID, &told);
    if (auto ledger = rows::find<row::EconomicTurns>(db(), raceID)) {
        ledger->Research = figure;
        rows::update(db(), *ledger, &row::EconomicTurns::Research);
    } else {
        row::EconomicTurns added;
        added.RaceID = raceID;
        added.Research = figure;
        rows::insert(db(), added);
    }
    // The start-up month charges the start-up on this month's income: the base is kept, so the
    // research window shows what was paid after the income has moved on.
    if (auto race = rows::find<row::Race>(db(), raceID); race && race->ResearchStatus == kStartUp)
        if (const row::EconomicLevel* level = rules<row::EconomicLevel>()->find(race->TechLevel + 1)) {
            race->StartupBase = startUpBase(*level, incomeOf(raceID));
            rows::update(db(), *race, &row::Race::StartupBase);
        }
    return told;
}

}  // namespace vt::research
