#pragma once
// The chance tables a generation run reads, loaded once per run: one reader per table, each row a
// small struct. Lookups by roll follow the range rule of the chance tables: the first row, by
// ascending range value, whose bound reaches the roll; nullptr when none does.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt {

struct StarTypeRow {
    StarTypeId StarTypeID;
    std::string StarTypeName;
    int32_t MaxChance = 0, PlanetsPossible = 0, BioStart = 0, BioEnd = 0, Rocky = 0, Gas = 0, MaxOrbit = 0, mass = 0;
    double WPModifier = 0, DefaultWPM = 0;
};

struct SystemTypeRow {
    SystemTypeId SystemTypeID;
    std::string SystemTypeName;
    int32_t MaxChance = 0, StarsPossible = 0;
    double WPModifier = 0, DefaultWPM = 0;
};

// A band of a roll and the whole number it gives (BinaryDistances, TotalWarpPoints, MoonChance,
// WarpPointType).
struct BandRow {
    int32_t MaxChance = 0;
    int32_t Value = 0;
};

inline constexpr int kWarpPointTypes = 15;

struct WarpPointDistanceRow {
    int32_t MaxChance = 0;
    std::array<int32_t, kWarpPointTypes> Distance{};  // index type - 1
};

struct InhabitedRow {
    int32_t Chance = 0, Mass = 0;
    std::string Inside, Bio, Outside;
};

struct CivilizationRow {
    CivilizationId CivilizationID;
    int32_t MaxChance = 0;
    RaceId RaceID;
    int32_t PopSizeMod = 0;
};

struct NPRTechLevelRow {
    int32_t DieRoll = 0, TechMod = 0;
    std::string RaceType;
};

struct HighTechRow {
    int32_t HighTechLevel = 0;
    RaceId RaceID;
};

struct PopulationSizeRow {
    int32_t MaxChance = 0, RollMultiplier = 0, Addition = 0;
};

struct EnvValueRow {
    EnvValueId EnvValueID;
    std::string PlanetTypes;
    int32_t REIBonus = 0;
    MinContentId AutoMCID;  // the mineral content the environment always has; none: rolled
};

struct MinContentRow {
    MinContentId MinContentID;
    int32_t MinREI = 0, MaxREI = 0;
};

struct PlanetDistanceRow {
    int32_t One = 0, Two = 0;
    std::array<int32_t, 7> Orbit{};  // Three .. Nine
};

struct GenerationRules {
    // Rows sorted by their range column (ties keep the table's order), so a lookup takes the
    // first that reaches the roll.
    std::vector<StarTypeRow> starTypes;          // by MaxChance
    std::vector<SystemTypeRow> systemTypes;      // by MaxChance
    std::vector<BandRow> binaryDistances;        // Distance
    std::vector<BandRow> totalWarpPoints;        // NumWarpPoints
    std::vector<BandRow> warpPointTypes;         // WarpPointType
    std::vector<WarpPointDistanceRow> warpPointDistances;  // table order = ascending MaxChance
    std::vector<BandRow> moonChances;            // Number
    std::vector<InhabitedRow> inhabited;         // table order (the dialog lists)
    std::vector<CivilizationRow> civilizations;  // by MaxChance
    std::vector<NPRTechLevelRow> nprTechLevels;  // by DieRoll
    std::vector<HighTechRow> highTech;           // by HighTechLevel
    std::vector<PopulationSizeRow> populationSizes;  // by MaxChance
    std::vector<EnvValueRow> envValues;          // key order
    std::vector<MinContentRow> minContents;      // key order
    std::vector<PlanetDistanceRow> planetDistances;

    static GenerationRules load();
    // Rebuilds the lookups of `inhabited` after its rows were changed.
    void reindex();

    const StarTypeRow* starType(StarTypeId id) const;
    const SystemTypeRow* systemType(SystemTypeId id) const;
    const EnvValueRow* envValue(EnvValueId id) const;
    const PlanetDistanceRow* planetDistance(int32_t one, int32_t two) const;
    // Inhabited rows by the range column Chance, for the rolls.
    const InhabitedRow* inhabitedByChance(int roll) const;
    const InhabitedRow* inhabitedByMass(int mass) const;  // by the range column Mass

    // Distance of a warp point of `type` (1..15) for the roll; nullopt-like 0 flagged by `found`.
    bool warpPointDistance(int type, int roll, int32_t& distance) const;

private:
    std::vector<InhabitedRow> inhabitedChance_, inhabitedMass_;
};

// The first row whose bound (by `bound`) reaches `roll`, in a vector sorted by that bound.
template <class Row, class Bound>
const Row* firstReaching(const std::vector<Row>& rows, Bound bound, int roll) {
    for (const Row& r : rows)
        if (roll <= bound(r)) return &r;
    return nullptr;
}

const BandRow* firstBand(const std::vector<BandRow>& rows, int roll);

}  // namespace vt
