#include "freight/population.h"

#include <cmath>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "core/state.h"
#include "row/EconomicTurns.h"
#include "row/EnvValue.h"
#include "row/MapGroup.h"
#include "row/MinContent.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/PopulationLevel.h"
#include "row/RaceSysSurvey.h"
#include "row/Star.h"
#include "row/SystemItem.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;

constexpr float kMaxSlotPTU = 800000;
constexpr double kIUSalePrice = 30;

// One of a body's two population slots, by member.
template <class B>
struct Slot {
    bool second = false;
    double B::*population;
    double B::*iu;
    double B::*growth;
    double B::*bonus;
};

template <class B>
Slot<B> slotOf(bool second) {
    if (second) return {true, &B::Population2, &B::IU2, &B::GrowthPTU2, &B::BonusPTU2};
    return {false, &B::Population, &B::IU, &B::GrowthPTU, &B::BonusPTU};
}

template <class B>
int32_t slotRace(const B& b, bool second) {
    return second ? b.RaceID2 : b.RaceID.value();
}

template <class B>
void setSlotRace(B& b, bool second, int32_t race) {
    if (second) b.RaceID2 = race;
    else b.RaceID = RaceId(race);
}

template <class B>
void saveSlot(const B& b, const Slot<B>& s) {
    if (s.second)
        rows::update(db(), b, &B::RaceID2, &B::Population2, &B::IU2, &B::GrowthPTU2, &B::BonusPTU2);
    else
        rows::update(db(), b, &B::RaceID, &B::Population, &B::IU, &B::GrowthPTU, &B::BonusPTU);
}

const row::PopulationLevel* levelByPU(double pu) {
    for (const auto& l : *rules<row::PopulationLevel>())
        if (l.MaxPU >= pu) return &l;
    return nullptr;
}

const row::PopulationLevel* levelByPTU(float ptu) {
    for (const auto& l : *rules<row::PopulationLevel>())
        if (l.MaxPTU >= ptu) return &l;
    return nullptr;
}

float ptuOf(const row::PopulationLevel& l, double pu) {
    return static_cast<float>(l.PreviousMaxPTU + l.Conversion * (pu - l.PreviousMaxPU));
}

template <class B>
void changePopOn(B& b, const char* kind, float& TransferPTU, RaceId RaceID, bool AddPop, int32_t& ResultCode) {
    bool second;
    if (b.RaceID.value() == RaceID.value()) second = false;
    else if (b.RaceID2 == RaceID.value()) second = true;
    else if (!b.RaceID) second = false;
    else if (b.RaceID2 == 0) second = true;
    else {
        ResultCode = 1;
        dialogs().message(std::string("Both population slots on ") + kind + " are already taken");
        return;
    }
    const Slot<B> s = slotOf<B>(second);
    const auto* level = levelByPU(b.*s.population);
    if (!level) {
        dialogs().message("ERROR: Pop level not found");
        return;
    }
    if (AddPop) {
        const float current = ptuOf(*level, b.*s.population);
        float total = current + TransferPTU;
        if (total > kMaxSlotPTU) {
            b.*s.growth += total - kMaxSlotPTU;
            total = kMaxSlotPTU;
        }
        double pu = 0;
        if (!ptuToPu(total, pu)) {
            dialogs().message("ERROR: Pop level not found");
            return;
        }
        b.*s.population = pu;
        if (current == 0) setSlotRace(b, second, RaceID.value());
        saveSlot(b, s);
        return;
    }
    float rest = TransferPTU;
    if (b.*s.bonus >= rest) {
        b.*s.bonus -= rest;
        TransferPTU = 0;
        saveSlot(b, s);
        return;
    }
    rest -= static_cast<float>(b.*s.bonus);
    b.*s.bonus = 0;
    if (b.*s.growth >= rest) {
        b.*s.growth -= rest;
        TransferPTU = 0;
        saveSlot(b, s);
        return;
    }
    rest -= static_cast<float>(b.*s.growth);
    b.*s.growth = 0;
    TransferPTU = rest;
    const float left = ptuOf(*level, b.*s.population) - rest;
    if (left < 0) {
        ResultCode = 2;
        dialogs().message("Insufficent Population to support colonisation operation");
        return;
    }
    double pu = 0;
    if (!ptuToPu(left, pu)) {
        dialogs().message("ERROR: Pop level not found");
        return;
    }
    b.*s.population = pu;
    if (b.*s.iu > pu / 2) {
        const double kept = std::floor(pu / 2);
        const double sold = b.*s.iu - kept;
        b.*s.iu = kept;
        dialogs().message(std::to_string(static_cast<long long>(sold)) +
                          " IU can no longer be supported by this population and have therefore been sold");
        if (auto e = rows::find<row::EconomicTurns>(db(), RaceId(RaceID))) {
            e->Industry -= kIUSalePrice * sold;
            rows::update(db(), *e, &row::EconomicTurns::Industry);
            if (windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
        }
    }
    saveSlot(b, s);
}

// The survey record of the system that holds the star, and whether the star is a companion.
std::optional<std::pair<row::RaceSysSurvey, bool>> surveyAtStar(int32_t starID, RaceId raceID) {
    auto star = rows::find<row::Star>(db(), StarId(starID));
    if (!star) return std::nullopt;
    auto survey = rows::find<row::RaceSysSurvey>(db(), RaceId(raceID), star->SystemID);
    if (!survey) return std::nullopt;
    return std::make_pair(*survey, star->CompanionDist != 0);
}

template <class B>
void slotPopulation(const B& b, RaceId RaceID, float& PU, float& PTU) {
    if (b.RaceID.value() == RaceID.value()) {
        PU = static_cast<float>(b.Population);
        PTU = static_cast<float>(b.GrowthPTU + b.BonusPTU);
    } else if (b.RaceID2 == RaceID.value()) {
        PU = static_cast<float>(b.Population2);
        PTU = static_cast<float>(b.GrowthPTU2 + b.BonusPTU2);
    } else if (!b.RaceID || b.RaceID2 == 0) {
        PU = 0;
        PTU = 0;
    } else {
        PU = -1;
    }
}

}  // namespace

bool puToPtu(double pu, float& ptu) {
    const auto* l = levelByPU(pu);
    if (!l) return false;
    ptu = ptuOf(*l, pu);
    return true;
}

bool ptuToPu(float ptu, double& pu) {
    const auto* l = levelByPTU(ptu);
    if (!l || l->Conversion == 0) return false;
    pu = Round(static_cast<float>(l->PreviousMaxPU + (ptu - l->PreviousMaxPTU) / l->Conversion), 1);
    return true;
}

void ChangePop(float& TransferPTU, bool IsPlanet, int32_t BodyID, RaceId RaceID, bool AddPop, int32_t& ResultCode) {
    ResultCode = 0;
    if (IsPlanet) {
        auto p = rows::find<row::Planet>(db(), PlanetId(BodyID));
        if (!p) return dialogs().message("ERROR in ChangePop: Planet not found");
        changePopOn(*p, "planet", TransferPTU, RaceID, AddPop, ResultCode);
    } else {
        auto m = rows::find<row::Moon>(db(), MoonId(BodyID));
        if (!m) return dialogs().message("ERROR in ChangePop: Moon not found");
        changePopOn(*m, "moon", TransferPTU, RaceID, AddPop, ResultCode);
    }
}

void RemovePop(int32_t BodyID, bool IsPlanet, RaceId RaceID) {
    const char* system = IsPlanet ? "(SELECT s.SystemID FROM Planet p JOIN Star s ON s.StarID = p.StarID WHERE p.PlanetID = ?)"
                                  : "(SELECT s.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID"
                                    " JOIN Star s ON s.StarID = p.StarID WHERE m.MoonID = ?)";
    db().execute(std::string("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND ControlRaceID = 0 AND SystemID = ") + system,
                 {Variant(RaceID), Variant(RaceID), Variant(BodyID)});
}

void ChangeSysItems(int32_t ItemAmount, int32_t ExpendID, SystemId SystemID, RaceId RaceID, bool AddItems, int32_t& ResultCode) {
    auto stock = rows::first<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? AND ExpendID = ? ORDER BY SystemItemID",
                                              {Variant(RaceID), Variant(SystemID), Variant(ExpendID)});
    if (AddItems) {
        if (stock) {
            stock->NumExpend += ItemAmount;
            rows::update(db(), *stock, &row::SystemItem::NumExpend);
        } else {
            row::SystemItem item;
            item.RaceID = RaceId(RaceID);
            item.SystemID = SystemId(SystemID);
            item.ExpendID = ExpendId(ExpendID);
            item.NumExpend = ItemAmount;
            rows::insert(db(), item);
        }
        return;
    }
    if (!stock) {
        dialogs().message("ERROR in ChangeSysItems: Cannot find item");
        ResultCode = 1;
        return;
    }
    if (stock->NumExpend < ItemAmount) {
        dialogs().message("Insufficient items in this system to meet the shipment request");
        ResultCode = 2;
        return;
    }
    stock->NumExpend -= ItemAmount;
    rows::update(db(), *stock, &row::SystemItem::NumExpend);
}

void CalculatePlanetPopulation(RaceId RaceID, PlanetId PlanetID, float& PU, float& PTU) {
    auto p = rows::find<row::Planet>(db(), PlanetID);
    if (!p) return;
    if (p->Type == "Ast") {
        double total = 0;
        for (const auto& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ?", {Variant(PlanetID)}))
            total += m.Population + m.Population2;
        PU = static_cast<float>(total);
        PTU = 0;
        return;
    }
    slotPopulation(*p, RaceID, PU, PTU);
}

void CalculateMoonPopulation(RaceId RaceID, MoonId MoonID, float& PU, float& PTU) {
    if (auto m = rows::find<row::Moon>(db(), MoonID)) slotPopulation(*m, RaceID, PU, PTU);
}

void GetPlanetInfo(PlanetId PlanetID, RaceId RaceID, BodyInfo& info) {
    auto p = rows::find<row::Planet>(db(), PlanetID);
    if (!p) return;
    const auto* env = rules<row::EnvValue>()->find(p->EnvValueID);
    const auto* min = rules<row::MinContent>()->find(p->MinContentID);
    if (!env || !min) return;
    info.mineral = min->Description;
    info.environment = env->Description;
    info.habIndex = static_cast<int32_t>(p->HabIndex);
    info.envValue = p->EnvValueID.value();
    info.type = p->Type;
    auto at = surveyAtStar(p->StarID.value(), RaceID);
    if (!at) return;
    const auto& [s, companion] = *at;
    int32_t points;
    if (p->Type == "T" || p->Type == "ST") points = companion ? s.CHWPoints : s.HWPoints;
    else if (p->Type == "Ast") points = companion ? s.CAstPoints : s.AstPoints;
    else points = companion ? s.CNHWPoints : s.NHWPoints;
    info.surveyed = points == 50;
}

void GetMoonInfo(MoonId MoonID, RaceId RaceID, BodyInfo& info) {
    auto m = rows::find<row::Moon>(db(), MoonID);
    if (!m) return;
    auto p = rows::find<row::Planet>(db(), m->PlanetID);
    const auto* env = rules<row::EnvValue>()->find(m->EnvValueID);
    const auto* min = rules<row::MinContent>()->find(m->MinContentID);
    if (!p || !env || !min) return;
    info.mineral = min->Description;
    info.type = m->Type;
    info.envValue = m->EnvValueID.value();
    auto at = surveyAtStar(p->StarID.value(), RaceID);
    if (!at) return;
    const auto& [s, companion] = *at;
    info.surveyed = (companion ? s.CNHWPoints : s.NHWPoints) == 50;
}

MapGroupId GetMainGroupID(FleetId FleetID) {
    auto g = rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID", {Variant(FleetID)});
    return g ? g->MapGroupID : MapGroupId();
}

}  // namespace vt::freight
