#include "freight/population.h"

#include <cmath>
#include <initializer_list>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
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

// Moves the colonists on one body; returns why nothing changed. Without `write` only the reason
// is found: nothing is stored and nothing told.
template <class B>
std::optional<std::string> changePopOn(B& b, const char* kind, float& TransferPTU, RaceId RaceID, bool AddPop, int32_t& ResultCode,
                                       bool write, Notes* told) {
    bool second;
    if (b.RaceID.value() == RaceID.value()) second = false;
    else if (b.RaceID2 == RaceID.value()) second = true;
    else if (!b.RaceID) second = false;
    else if (b.RaceID2 == 0) second = true;
    else {
        ResultCode = 1;
        return std::string("Both population slots on ") + kind + " are already taken";
    }
    const Slot<B> s = slotOf<B>(second);
    const auto* level = levelByPU(b.*s.population);
    if (!level) return std::string("ERROR: Pop level not found");
    if (AddPop) {
        const float current = ptuOf(*level, b.*s.population);
        float total = current + TransferPTU;
        if (total > kMaxSlotPTU) {
            b.*s.growth += total - kMaxSlotPTU;
            total = kMaxSlotPTU;
        }
        double pu = 0;
        if (!ptuToPu(total, pu)) return std::string("ERROR: Pop level not found");
        b.*s.population = pu;
        if (current == 0) setSlotRace(b, second, RaceID.value());
        if (write) saveSlot(b, s);
        return std::nullopt;
    }
    // Taken from the slot's bonus first, then its growth, and only then its population.
    float rest = TransferPTU;
    for (double B::*pool : {s.bonus, s.growth}) {
        if (b.*pool >= rest) {
            b.*pool -= rest;
            TransferPTU = 0;
            if (write) saveSlot(b, s);
            return std::nullopt;
        }
        rest -= static_cast<float>(b.*pool);
        b.*pool = 0;
    }
    TransferPTU = rest;
    const float left = ptuOf(*level, b.*s.population) - rest;
    if (left < 0) {
        ResultCode = 2;
        return std::string("Insufficent Population to support colonisation operation");
    }
    double pu = 0;
    if (!ptuToPu(left, pu)) return std::string("ERROR: Pop level not found");
    if (!write) return std::nullopt;
    b.*s.population = pu;
    if (b.*s.iu > pu / 2) {
        const double kept = std::floor(pu / 2);
        const double sold = b.*s.iu - kept;
        b.*s.iu = kept;
        told->push_back(std::to_string(static_cast<long long>(sold)) + " IU can no longer be supported by this population and have therefore been sold");
        if (auto e = rows::find<row::EconomicTurns>(db(), RaceId(RaceID))) {
            e->Industry -= kIUSalePrice * sold;
            rows::update(db(), *e, &row::EconomicTurns::Industry);
        }
    }
    saveSlot(b, s);
    return std::nullopt;
}

// ChangePop, writing or only finding why it would change nothing.
std::optional<std::string> changePop(float& TransferPTU, const Body& body, RaceId RaceID, bool AddPop, int32_t& ResultCode, bool write,
                                     Notes* told) {
    ResultCode = 0;
    if (body.isPlanet) {
        auto p = rows::find<row::Planet>(db(), body.planet);
        if (!p) return std::string("ERROR in ChangePop: Planet not found");
        return changePopOn(*p, "planet", TransferPTU, RaceID, AddPop, ResultCode, write, told);
    }
    auto m = rows::find<row::Moon>(db(), body.moon);
    if (!m) return std::string("ERROR in ChangePop: Moon not found");
    return changePopOn(*m, "moon", TransferPTU, RaceID, AddPop, ResultCode, write, told);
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

Body startBody(const row::CFNTasks& t) { return t.BodyType ? Body::of(PlanetId(t.BodyID)) : Body::of(MoonId(t.BodyID)); }

Body destBody(const row::CFNTasks& t) { return t.DestBodyType ? Body::of(PlanetId(t.DestBodyID)) : Body::of(MoonId(t.DestBodyID)); }

void ChangePop(float& TransferPTU, const Body& body, RaceId RaceID, bool AddPop, int32_t& ResultCode, Notes& told) {
    if (auto why = changePop(TransferPTU, body, RaceID, AddPop, ResultCode, true, &told)) told.push_back(*why);
}

std::optional<std::string> popChangeRefusal(float TransferPTU, const Body& body, RaceId RaceID, bool AddPop) {
    int32_t result = 0;
    return changePop(TransferPTU, body, RaceID, AddPop, result, false, nullptr);
}

void RemovePop(const Body& body, RaceId RaceID) {
    const char* system = body.isPlanet ? "(SELECT s.SystemID FROM Planet p JOIN Star s ON s.StarID = p.StarID WHERE p.PlanetID = ?)"
                                       : "(SELECT s.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID"
                                         " JOIN Star s ON s.StarID = p.StarID WHERE m.MoonID = ?)";
    const Variant bodyID = body.isPlanet ? Variant(body.planet) : Variant(body.moon);
    db().execute(std::string("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND ControlRaceID = 0 AND SystemID = ") + system,
                 {Variant(RaceID), Variant(RaceID), bodyID});
}

namespace {

std::optional<row::SystemItem> stockOf(ExpendId ExpendID, SystemId SystemID, RaceId RaceID) {
    return rows::first<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? AND ExpendID = ? ORDER BY SystemItemID",
                                        {Variant(RaceID), Variant(SystemID), Variant(ExpendID)});
}

std::optional<std::string> takingRefusal(const std::optional<row::SystemItem>& stock, int32_t ItemAmount, int32_t& ResultCode) {
    if (!stock) {
        ResultCode = 1;
        return std::string("ERROR in ChangeSysItems: Cannot find item");
    }
    if (stock->NumExpend < ItemAmount) {
        ResultCode = 2;
        return std::string("Insufficient items in this system to meet the shipment request");
    }
    return std::nullopt;
}

}  // namespace

void ChangeSysItems(int32_t ItemAmount, ExpendId ExpendID, SystemId SystemID, RaceId RaceID, bool AddItems, int32_t& ResultCode, Notes& told) {
    auto stock = stockOf(ExpendID, SystemID, RaceID);
    if (AddItems) {
        if (stock) {
            stock->NumExpend += ItemAmount;
            rows::update(db(), *stock, &row::SystemItem::NumExpend);
        } else {
            row::SystemItem item;
            item.RaceID = RaceId(RaceID);
            item.SystemID = SystemId(SystemID);
            item.ExpendID = ExpendID;
            item.NumExpend = ItemAmount;
            rows::insert(db(), item);
        }
        return;
    }
    if (auto why = takingRefusal(stock, ItemAmount, ResultCode)) {
        told.push_back(*why);
        return;
    }
    stock->NumExpend -= ItemAmount;
    rows::update(db(), *stock, &row::SystemItem::NumExpend);
}

std::optional<std::string> sysItemsRefusal(int32_t ItemAmount, ExpendId ExpendID, SystemId SystemID, RaceId RaceID) {
    int32_t result = 0;
    return takingRefusal(stockOf(ExpendID, SystemID, RaceID), ItemAmount, result);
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

namespace {
// A race knows the minerals of a world it peoples, surveyed or not, as its economics window shows them.
template <class Body>
bool peopledBy(const Body& b, RaceId race) {
    return race && (b.RaceID == race || b.RaceID2 == race.value());
}
}  // namespace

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
    info.surveyed = peopledBy(*p, RaceID);
    auto at = surveyAtStar(p->StarID.value(), RaceID);
    if (!at) return;
    const auto& [s, companion] = *at;
    int32_t points;
    if (p->Type == "T" || p->Type == "ST") points = companion ? s.CHWPoints : s.HWPoints;
    else if (p->Type == "Ast") points = companion ? s.CAstPoints : s.AstPoints;
    else points = companion ? s.CNHWPoints : s.NHWPoints;
    info.surveyed = info.surveyed || points == 50;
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
    info.surveyed = peopledBy(*m, RaceID);
    auto at = surveyAtStar(p->StarID.value(), RaceID);
    if (!at) return;
    const auto& [s, companion] = *at;
    info.surveyed = info.surveyed || (companion ? s.CNHWPoints : s.NHWPoints) == 50;
}

MapGroupId GetMainGroupID(FleetId FleetID) {
    auto g = rows::first<row::MapGroup>(db(), "WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID", {Variant(FleetID)});
    return g ? g->MapGroupID : MapGroupId();
}

}  // namespace vt::freight
