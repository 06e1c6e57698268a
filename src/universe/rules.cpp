#include "universe/rules.h"

#include <algorithm>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/errors.h"

namespace vt {

namespace {

// Warp point distance columns are named by the type's number; the names come from this list only.
constexpr std::array<const char*, kWarpPointTypes> kDistanceColumns = {"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                                                                       "9", "10", "11", "12", "13", "14", "15"};

int32_t whole(const Recordset& rs, const char* column) { return rs[column].toLongOr(0); }
std::string text(const Recordset& rs, const char* column) { return rs[column].toTextOr(""); }

template <class Row, class Read>
std::vector<Row> readAll(const char* sql, Read read) {
    std::vector<Row> rows;
    Recordset rs = dbVeltrane().openRecordset(sql, {}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) rows.push_back(read(rs));
    return rows;
}

StarTypeRow readStarType(const Recordset& rs) {
    StarTypeRow r;
    r.StarTypeID = whole(rs, "StarTypeID");
    r.StarTypeName = text(rs, "StarTypeName");
    r.MaxChance = whole(rs, "MaxChance");
    r.PlanetsPossible = whole(rs, "PlanetsPossible");
    r.BioStart = whole(rs, "BioStart");
    r.BioEnd = whole(rs, "BioEnd");
    r.Rocky = whole(rs, "Rocky");
    r.Gas = whole(rs, "Gas");
    r.MaxOrbit = whole(rs, "MaxOrbit");
    r.mass = whole(rs, "mass");
    r.WPModifier = rs["WPModifier"].toDoubleOr(0);
    r.DefaultWPM = rs["DefaultWPM"].toDoubleOr(0);
    return r;
}

SystemTypeRow readSystemType(const Recordset& rs) {
    SystemTypeRow r;
    r.SystemTypeID = whole(rs, "SystemTypeID");
    r.SystemTypeName = text(rs, "SystemTypeName");
    r.MaxChance = whole(rs, "MaxChance");
    r.StarsPossible = whole(rs, "StarsPossible");
    r.WPModifier = rs["WPModifier"].toDoubleOr(0);
    r.DefaultWPM = rs["DefaultWPM"].toDoubleOr(0);
    return r;
}

template <const char* Value>
BandRow readBand(const Recordset& rs) {
    return BandRow{whole(rs, "MaxChance"), whole(rs, Value)};
}

WarpPointDistanceRow readWarpPointDistance(const Recordset& rs) {
    WarpPointDistanceRow r;
    r.MaxChance = whole(rs, "MaxChance");
    for (int i = 0; i < kWarpPointTypes; ++i) r.Distance[i] = whole(rs, kDistanceColumns[i]);
    return r;
}

InhabitedRow readInhabited(const Recordset& rs) {
    return InhabitedRow{whole(rs, "Chance"), whole(rs, "Mass"), text(rs, "Inside"), text(rs, "Bio"),
                        text(rs, "Outside")};
}

CivilizationRow readCivilization(const Recordset& rs) {
    return CivilizationRow{whole(rs, "CivilizationID"), whole(rs, "MaxChance"), whole(rs, "RaceID"),
                           whole(rs, "PopSizeMod")};
}

NPRTechLevelRow readNPRTechLevel(const Recordset& rs) {
    return NPRTechLevelRow{whole(rs, "DieRoll"), whole(rs, "TechMod"), text(rs, "RaceType")};
}

HighTechRow readHighTech(const Recordset& rs) { return HighTechRow{whole(rs, "HighTechLevel"), whole(rs, "RaceID")}; }

PopulationSizeRow readPopulationSize(const Recordset& rs) {
    return PopulationSizeRow{whole(rs, "MaxChance"), whole(rs, "RollMultiplier"), whole(rs, "Addition")};
}

EnvValueRow readEnvValue(const Recordset& rs) {
    return EnvValueRow{whole(rs, "EnvValueID"), text(rs, "PlanetTypes"), whole(rs, "REIBonus"), whole(rs, "AutoMCID")};
}

MinContentRow readMinContent(const Recordset& rs) {
    return MinContentRow{whole(rs, "MinContentID"), whole(rs, "MinREI"), whole(rs, "MaxREI")};
}

PlanetDistanceRow readPlanetDistance(const Recordset& rs) {
    PlanetDistanceRow r;
    r.One = whole(rs, "One");
    r.Two = whole(rs, "Two");
    const char* cols[] = {"Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    for (int i = 0; i < 7; ++i) r.Orbit[i] = whole(rs, cols[i]);
    return r;
}

constexpr char kDistance[] = "Distance";
constexpr char kNumWarpPoints[] = "NumWarpPoints";
constexpr char kWarpPointType[] = "WarpPointType";
constexpr char kNumber[] = "Number";

}  // namespace

GenerationRules GenerationRules::load() {
    return trap("LoadGenerationRules", [] {
        GenerationRules g;
        // "order by" on the range column with the row id as tie-break keeps the table's order
        // among equal bounds, as the lookups of the chance tables expect.
        g.starTypes = readAll<StarTypeRow>("select * from StarType order by MaxChance, rowid", readStarType);
        g.systemTypes = readAll<SystemTypeRow>("select * from SystemType order by MaxChance, rowid", readSystemType);
        g.binaryDistances =
            readAll<BandRow>("select * from BinaryDistances order by MaxChance, rowid", readBand<kDistance>);
        g.totalWarpPoints =
            readAll<BandRow>("select * from TotalWarpPoints order by MaxChance, rowid", readBand<kNumWarpPoints>);
        g.warpPointTypes =
            readAll<BandRow>("select * from WarpPointType order by MaxChance, rowid", readBand<kWarpPointType>);
        g.warpPointDistances = readAll<WarpPointDistanceRow>("select * from WarpPointDistance order by MaxChance, rowid",
                                                             readWarpPointDistance);
        g.moonChances = readAll<BandRow>("select * from MoonChance order by MaxChance, rowid", readBand<kNumber>);
        g.inhabited = readAll<InhabitedRow>("select * from Inhabited order by rowid", readInhabited);
        g.civilizations =
            readAll<CivilizationRow>("select * from Civilization order by MaxChance, rowid", readCivilization);
        g.nprTechLevels = readAll<NPRTechLevelRow>("select * from NPRTechLevel order by DieRoll, rowid", readNPRTechLevel);
        g.highTech = readAll<HighTechRow>("select * from HighTech order by HighTechLevel, rowid", readHighTech);
        g.populationSizes =
            readAll<PopulationSizeRow>("select * from PopulationSize order by MaxChance, rowid", readPopulationSize);
        g.envValues = readAll<EnvValueRow>("select * from EnvValue order by EnvValueID", readEnvValue);
        g.minContents = readAll<MinContentRow>("select * from MinContent order by MinContentID", readMinContent);
        g.planetDistances = readAll<PlanetDistanceRow>("select * from PlanetDistance", readPlanetDistance);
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

const StarTypeRow* GenerationRules::starType(int32_t id) const {
    for (const auto& r : starTypes)
        if (r.StarTypeID == id) return &r;
    return nullptr;
}

const SystemTypeRow* GenerationRules::systemType(int32_t id) const {
    for (const auto& r : systemTypes)
        if (r.SystemTypeID == id) return &r;
    return nullptr;
}

const EnvValueRow* GenerationRules::envValue(int32_t id) const {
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
