#include "universe/rules.h"

#include <algorithm>

#include "core/rules/catalogue.h"
#include "row/BinaryDistances.h"
#include "row/Civilization.h"
#include "row/EnvValue.h"
#include "row/HighTech.h"
#include "row/Inhabited.h"
#include "row/MinContent.h"
#include "row/MoonChance.h"
#include "row/NPRTechLevel.h"
#include "row/PlanetDistance.h"
#include "row/PopulationSize.h"
#include "row/StarType.h"
#include "row/SystemType.h"
#include "row/TotalWarpPoints.h"
#include "row/WarpPointDistance.h"
#include "row/WarpPointType.h"
#include "core/errors.h"

namespace vt {

namespace {

// The rules table in the order given: by `order` where the table lists bands by an upper bound,
// ties (and tables read without one) in the table's own order.
template <class R, class K = int32_t>
std::vector<R> ordered(K R::*order = nullptr) {
    auto table = rules<R>();
    std::vector<R> out(table->begin(), table->end());
    if (order) std::stable_sort(out.begin(), out.end(), [order](const R& a, const R& b) { return a.*order < b.*order; });
    return out;
}

template <class Row, class R, class Read>
std::vector<Row> readAll(const std::vector<R>& rows, Read read) {
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const R& r : rows) out.push_back(read(r));
    return out;
}

StarTypeRow readStarType(const row::StarType& t) {
    StarTypeRow r;
    r.StarTypeID = t.StarTypeID;
    r.StarTypeName = t.StarTypeName;
    r.MaxChance = t.MaxChance;
    r.PlanetsPossible = t.PlanetsPossible;
    r.BioStart = t.BioStart;
    r.BioEnd = t.BioEnd;
    r.Rocky = t.Rocky;
    r.Gas = t.Gas;
    r.MaxOrbit = t.MaxOrbit;
    r.mass = t.mass;
    r.WPModifier = t.WPModifier;
    r.DefaultWPM = t.DefaultWPM;
    return r;
}

SystemTypeRow readSystemType(const row::SystemType& t) {
    SystemTypeRow r;
    r.SystemTypeID = t.SystemTypeID;
    r.SystemTypeName = t.SystemTypeName;
    r.MaxChance = t.MaxChance;
    r.StarsPossible = t.StarsPossible;
    r.WPModifier = t.WPModifier;
    r.DefaultWPM = t.DefaultWPM;
    return r;
}

// A band table read as its bound and the one value it gives.
template <class R>
std::vector<BandRow> bands(int32_t R::*value) {
    return readAll<BandRow>(ordered<R>(&R::MaxChance), [value](const R& r) { return BandRow{r.MaxChance, r.*value}; });
}

// Warp point distance columns are named by the type's number.
constexpr std::array<int32_t row::WarpPointDistance::*, kWarpPointTypes> kDistanceColumns = {
    &row::WarpPointDistance::_1,  &row::WarpPointDistance::_2,  &row::WarpPointDistance::_3,
    &row::WarpPointDistance::_4,  &row::WarpPointDistance::_5,  &row::WarpPointDistance::_6,
    &row::WarpPointDistance::_7,  &row::WarpPointDistance::_8,  &row::WarpPointDistance::_9,
    &row::WarpPointDistance::_10, &row::WarpPointDistance::_11, &row::WarpPointDistance::_12,
    &row::WarpPointDistance::_13, &row::WarpPointDistance::_14, &row::WarpPointDistance::_15};

WarpPointDistanceRow readWarpPointDistance(const row::WarpPointDistance& d) {
    WarpPointDistanceRow r;
    r.MaxChance = d.MaxChance;
    for (int i = 0; i < kWarpPointTypes; ++i) r.Distance[i] = d.*kDistanceColumns[i];
    return r;
}

PlanetDistanceRow readPlanetDistance(const row::PlanetDistance& d) {
    PlanetDistanceRow r;
    r.One = d.One;
    r.Two = d.Two;
    r.Orbit = {d.Three, d.Four, d.Five, d.Six, d.Seven, d.Eight, d.Nine};
    return r;
}

}  // namespace

GenerationRules GenerationRules::load() {
    return trap("LoadGenerationRules", [] {
        GenerationRules g;
        // Bands by their upper bound, ties in the table's order, as the lookups of the chance
        // tables expect.
        g.starTypes = readAll<StarTypeRow>(ordered<row::StarType>(&row::StarType::MaxChance), readStarType);
        g.systemTypes = readAll<SystemTypeRow>(ordered<row::SystemType>(&row::SystemType::MaxChance), readSystemType);
        g.binaryDistances = bands(&row::BinaryDistances::Distance);
        g.totalWarpPoints = bands(&row::TotalWarpPoints::NumWarpPoints);
        g.warpPointTypes = bands(&row::WarpPointType::WarpPointType_);
        g.warpPointDistances = readAll<WarpPointDistanceRow>(
            ordered<row::WarpPointDistance>(&row::WarpPointDistance::MaxChance), readWarpPointDistance);
        g.moonChances = bands(&row::MoonChance::Number);
        g.inhabited = readAll<InhabitedRow>(ordered<row::Inhabited>(), [](const row::Inhabited& r) {
            return InhabitedRow{r.Chance, r.Mass, r.Inside, r.Bio, r.Outside};
        });
        g.civilizations = readAll<CivilizationRow>(ordered<row::Civilization>(&row::Civilization::MaxChance),
                                                   [](const row::Civilization& r) {
                                                       return CivilizationRow{r.CivilizationID, r.MaxChance, r.RaceID, r.PopSizeMod};
                                                   });
        g.nprTechLevels = readAll<NPRTechLevelRow>(ordered<row::NPRTechLevel>(&row::NPRTechLevel::DieRoll),
                                                   [](const row::NPRTechLevel& r) {
                                                       return NPRTechLevelRow{r.DieRoll, r.TechMod, r.RaceType};
                                                   });
        g.highTech = readAll<HighTechRow>(ordered<row::HighTech>(&row::HighTech::HighTechLevel), [](const row::HighTech& r) {
            return HighTechRow{r.HighTechLevel, r.RaceID};
        });
        g.populationSizes = readAll<PopulationSizeRow>(ordered<row::PopulationSize>(&row::PopulationSize::MaxChance),
                                                       [](const row::PopulationSize& r) {
                                                           return PopulationSizeRow{r.MaxChance, r.RollMultiplier, r.Addition};
                                                       });
        g.envValues = readAll<EnvValueRow>(ordered<row::EnvValue>(), [](const row::EnvValue& r) {
            return EnvValueRow{r.EnvValueID, r.PlanetTypes, r.REIBonus, MinContentId(r.AutoMCID)};
        });
        g.minContents = readAll<MinContentRow>(ordered<row::MinContent>(), [](const row::MinContent& r) {
            return MinContentRow{r.MinContentID, r.MinREI, r.MaxREI};
        });
        g.planetDistances = readAll<PlanetDistanceRow>(ordered<row::PlanetDistance>(), readPlanetDistance);
        g.reindex();
        return g;
    });
}

void GenerationRules::reindex() {
    inhabitedChance_ = inhabited;
    std::stable_sort(inhabitedChance_.begin(), inhabitedChance_.end(),
                     [](const InhabitedRow& a, const InhabitedRow& b) { return a.Chance < b.Chance; });
    inhabitedMass_ = inhabited;
    std::stable_sort(inhabitedMass_.begin(), inhabitedMass_.end(),
                     [](const InhabitedRow& a, const InhabitedRow& b) { return a.Mass < b.Mass; });
}

const StarTypeRow* GenerationRules::starType(StarTypeId id) const {
    for (const auto& r : starTypes)
        if (r.StarTypeID == id) return &r;
    return nullptr;
}

const SystemTypeRow* GenerationRules::systemType(SystemTypeId id) const {
    for (const auto& r : systemTypes)
        if (r.SystemTypeID == id) return &r;
    return nullptr;
}

const EnvValueRow* GenerationRules::envValue(EnvValueId id) const {
    for (const auto& r : envValues)
        if (r.EnvValueID == id) return &r;
    return nullptr;
}

const PlanetDistanceRow* GenerationRules::planetDistance(int32_t one, int32_t two) const {
    for (const auto& r : planetDistances)
        if (r.One == one && r.Two == two) return &r;
    return nullptr;
}

const InhabitedRow* GenerationRules::inhabitedByChance(int roll) const {
    return firstReaching(inhabitedChance_, [](const InhabitedRow& r) { return r.Chance; }, roll);
}

const InhabitedRow* GenerationRules::inhabitedByMass(int mass) const {
    return firstReaching(inhabitedMass_, [](const InhabitedRow& r) { return r.Mass; }, mass);
}

bool GenerationRules::warpPointDistance(int type, int roll, int32_t& distance) const {
    if (type < 1 || type > kWarpPointTypes) return false;
    const auto* row = firstReaching(warpPointDistances, [](const WarpPointDistanceRow& r) { return r.MaxChance; }, roll);
    if (!row) return false;
    distance = row->Distance[type - 1];
    return true;
}

const BandRow* firstBand(const std::vector<BandRow>& rows, int roll) {
    return firstReaching(rows, [](const BandRow& r) { return r.MaxChance; }, roll);
}

}  // namespace vt
