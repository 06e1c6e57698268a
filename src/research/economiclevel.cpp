#include "research/economiclevel.h"

#include <cmath>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/cost.h"
#include "research/research.h"
#include "row/ELResearchType.h"
#include "row/EconomicLevel.h"
#include "row/EconomicTurns.h"
#include "row/GovType.h"
#include "row/Race.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

std::optional<row::Race> gameRace(RaceId raceID) {
    if (!raceID) return std::nullopt;
    return rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, currentGameId()});
}

const row::EconomicLevel* nextLevelOf(const row::Race& race) {
    return rules<row::EconomicLevel>()->find(race.TechLevel + 1);
}

}  // namespace

std::vector<ElType> elResearchTypes() {
    std::vector<ElType> out;
    for (const auto& t : rules<row::ELResearchType>()->rows()) out.push_back({t.ELResearchTypeID.value(), t.Description});
    return out;
}

std::optional<ElFigures> elFigures(const RaceAccess& access, RaceId raceID, ELResearchTypeId typeID) {
    access.require(raceID, kResearchRefused);
    const row::ELResearchType* type = rules<row::ELResearchType>()->find(typeID);
    if (!type) return std::nullopt;
    ElFigures f;
    f.multiple = singleText(type->Modifier);
    const auto race = gameRace(raceID);
    if (!race) return f;
    const row::EconomicLevel* level = nextLevelOf(*race);
    if (!level) return f;
    const auto ledger = rows::find<row::EconomicTurns>(db(), race->RaceID);
    const double income = ledger ? ledger->Income : 0.0;
    const row::GovType* gov = rules<row::GovType>()->find(race->GovTypeID);
    const float g = gov ? static_cast<float>(gov->ResearchCost) : 0.0f;
    // One comparison, on the monthly figure, decides both bases.
    float startBase = static_cast<float>(level->Startup), monthBase = static_cast<float>(level->Monthly);
    if (!(static_cast<double>(monthBase) > 0.1 * income)) {
        startBase = static_cast<float>(0.3 * income);
        monthBase = static_cast<float>(0.1 * income);
    }
    // Once paid, the start-up stands at the base it was charged at, not at this month's income.
    if (race->StartupModPaid > 0 && race->StartupBase > 0) startBase = static_cast<float>(race->StartupBase);
    if (race->ResearchStatus == kStartUp) monthBase = 0;
    const float startUp = static_cast<float>(startBase * type->CostMod * g);
    const float paid = static_cast<float>(race->StartupModPaid * startBase * g);
    const float outstanding = startUp - paid;
    f.startUp = costText(startUp);
    f.paid = costText(paid);
    f.outstanding = costText(outstanding < 0 ? 0.0f : outstanding);
    f.monthly = costText(static_cast<float>(monthBase * type->CostMod * g));
    f.caption = "Economic Level Research - HT" + std::to_string(race->TechLevel + 1);
    f.costed = true;
    return f;
}

ElFrame elFrame(const RaceAccess& access, RaceId raceID, bool actualPoints) {
    access.require(raceID, kResearchRefused);
    ElFrame frame;
    const auto race = gameRace(raceID);
    if (!race) return frame;
    const row::EconomicLevel* level = nextLevelOf(*race);
    if (!level) return frame;
    frame.nextLevel = true;
    frame.status = race->ResearchStatus;
    switch (race->ResearchStatus) {
        case kStartUp:
        case kLevelUnderWay:
            frame.enabled = true;
            frame.headStart = true;
            frame.type = race->ResearchType;
            frame.progress = actualPoints ? std::to_string(race->ResearchPoints)
                                          : progressText(race->ResearchPoints, level->Points);
            break;
        case kLevelReached:
            frame.caption = kNoLevelCaption;
            frame.progress = kCompletedText;
            break;
        default: frame.caption = kNoLevelCaption; break;
    }
    return frame;
}

std::vector<std::string> chooseElType(const RaceAccess& access, RaceId raceID, ELResearchTypeId typeID) {
    access.require(raceID, kResearchRefused);
    auto race = gameRace(raceID);
    if (!race) return {};
    const row::ELResearchType* type = rules<row::ELResearchType>()->find(typeID);
    if (type && nextLevelOf(*race)) {
        race->ResearchType = typeID.value();
        race->NewStartupMod = type->CostMod;
        rows::update(db(), *race, &row::Race::ResearchType, &row::Race::NewStartupMod);
    }
    return UpdateRaceResearchCost(raceID);
}

std::optional<std::string> newLevelQuestion(const RaceAccess& access, RaceId raceID) {
    const auto race = gameRace(raceID);
    if (!race) return std::nullopt;
    access.require(raceID, kResearchRefused);
    if (race->ResearchStatus == kStartUp || race->ResearchStatus == kLevelUnderWay) return std::string(kRestartLevel);
    return std::nullopt;
}

void NewEconomicLevel::apply() {
    auto race = gameRace(raceID);
    if (!race) return;
    race->ResearchStatus = kStartUp;
    race->ResearchType = 1;
    race->ResearchPoints = 0;
    rows::update(db(), *race, &row::Race::ResearchStatus, &row::Race::ResearchType, &row::Race::ResearchPoints);
    if (costType && rules<row::ELResearchType>()->find(ELResearchTypeId(1))) told = chooseElType(access, raceID, ELResearchTypeId(1));
}

CommandRefusal HeadStart::check(RaceId race) const {
    if (!race) return std::string(kChooseRace);
    return std::nullopt;
}

bool headStartOpen(const RaceAccess& access, RaceId raceID) {
    const auto race = gameRace(raceID);
    if (!race) return false;
    access.require(raceID, kResearchRefused);
    return race->ResearchStatus == kStartUp || race->ResearchStatus == kLevelUnderWay;
}

void HeadStart::apply() {
    auto race = gameRace(raceID);
    if (!race || (race->ResearchStatus != kStartUp && race->ResearchStatus != kLevelUnderWay)) return;
    const row::EconomicLevel* level = nextLevelOf(*race);
    if (!level) return;
    const int roll = RollDice(98);
    race->ResearchPoints = static_cast<int32_t>(std::nearbyint(level->Points * static_cast<double>(roll) / 100.0));
    race->ResearchStatus = kLevelUnderWay;
    rows::update(db(), *race, &row::Race::ResearchPoints, &row::Race::ResearchStatus);
    started = true;
}

CommandRefusal SaveElPoints::check(RaceId race) const {
    if (!race) return std::string(kNoRaceForLevelPoints);
    return std::nullopt;
}

void SaveElPoints::apply() {
    auto race = gameRace(raceID);
    if (!race) return;
    race->ResearchPoints = points;
    rows::update(db(), *race, &row::Race::ResearchPoints);
}

std::optional<std::string> nextElType(RaceId raceID) {
    auto race = gameRace(raceID);
    const auto& types = rules<row::ELResearchType>()->rows();
    if (!race || types.empty()) return std::nullopt;
    std::size_t next = 0;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].ELResearchTypeID.value() == race->ResearchType) next = (i + 1) % types.size();
    race->ResearchType = types[next].ELResearchTypeID.value();
    rows::update(db(), *race, &row::Race::ResearchType);
    return types[next].Description;
}

}  // namespace vt::research
