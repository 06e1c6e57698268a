#include "economy/mapvalues.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/System.h"
#include "row/rules.h"

namespace vt::economy {

namespace {

int32_t id(RaceId r) { return r.value(); }
int32_t id(int32_t r) { return r; }

struct MapSlot {
    int32_t owner = 0, amalgamated = 0, occupier = 0;
    double pop = 0, iu = 0;
    double env = 0, min = 0;
    int32_t belts = 0;
};

// Both slots of every planet, then of every moon, of the system; a body whose environment or
// mineral row is missing is left out.
std::vector<MapSlot> systemSlots(SystemId systemID) {
    const auto env = rules<row::EnvValue>();
    const auto min = rules<row::MinContent>();
    std::vector<MapSlot> out;
    auto add = [&](const auto& body, int32_t belts) {
        const row::EnvValue* e = env->find(body.EnvValueID);
        const row::MinContent* m = min->find(body.MinContentID);
        if (!e || !m) return;
        out.push_back({id(body.RaceID), id(body.AmalgamatedRaceID), id(body.OccupyingRaceID), body.Population, body.IU,
                       e->Value, m->Value, belts});
        out.push_back({id(body.RaceID2), id(body.AmalgamatedRaceID2), id(body.OccupyingRaceID2), body.Population2,
                       body.IU2, e->Value, m->Value, belts});
    };
    Database& db = dbVeltrane();
    for (const auto& [p, s] : rows::join<row::Planet, row::System>(
             db, "Planet JOIN Star ON Star.StarID = Planet.StarID JOIN System ON System.SystemID = Star.SystemID "
                 "WHERE System.SystemID = ? ORDER BY Planet.PlanetID",
             {Variant(systemID)}))
        add(p, s.AsteroidBelts);
    for (const auto& [m, s] : rows::join<row::Moon, row::System>(
             db, "Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID JOIN Star ON Star.StarID = Planet.StarID JOIN System "
                 "ON System.SystemID = Star.SystemID WHERE System.SystemID = ? ORDER BY Moon.MoonID",
             {Variant(systemID)}))
        add(m, s.AsteroidBelts);
    return out;
}

std::optional<row::GovType> government(const row::Race& race) {
    const row::GovType* g = rules<row::GovType>()->find(race.GovTypeID);
    if (!g) return std::nullopt;
    return *g;
}

double sizeModifier(const row::GovType& g, double pop) {
    if (pop >= 1601) return g.VLargeIM;
    if (pop >= 801) return g.LargeIM;
    if (pop >= 401) return g.MedIM;
    return g.IM;
}

// Each step worked in double and kept in single precision.
float slotWorth(const MapSlot& s, int32_t techLevel, bool linearTech, bool fractionalPUOff,
                const std::optional<row::GovType>& gov) {
    const float f = static_cast<float>(s.env * s.min / 100);
    float v = static_cast<float>((fractionalPUOff ? std::floor(s.pop) : s.pop) * f / 100);
    v = static_cast<float>(s.iu > s.pop / 2 ? v + s.pop / 2 : v + s.iu);
    if (!linearTech && techLevel >= -2 && techLevel <= 0)
        v = static_cast<float>(v * (techLevel == -2 ? 0.3 : techLevel == -1 ? 0.6 : 0.9));
    else
        v = static_cast<float>(v + v * techLevel / 10.0);
    if (techLevel > 0) v = static_cast<float>(v + v * s.belts / 10.0);
    if (gov) v = static_cast<float>(v * sizeModifier(*gov, s.pop));
    return v;
}

}  // namespace

MapValue CalculateGSV(SystemId systemID, RaceId raceID, int32_t techLevel, bool fractionalPUOff, bool* noGovernment) {
    MapValue out;
    const auto race = rows::find<row::Race>(dbVeltrane(), RaceId(raceID));
    const std::optional<row::GovType> gov = race ? government(*race) : std::nullopt;
    bool counted = false;
    for (const MapSlot& s : systemSlots(systemID)) {
        if (s.owner != raceID.value() && s.amalgamated != raceID.value()) continue;
        counted = true;
        out.pop = static_cast<float>(out.pop + s.pop);
        const float v = slotWorth(s, techLevel, false, fractionalPUOff, gov);
        if (s.occupier == 0) out.gsv += v;
    }
    if (noGovernment) *noGovernment = counted && !gov;
    return out;
}

MapValue CalculateOccupation(SystemId systemID, RaceId raceID, bool fractionalPUOff) {
    MapValue out;
    Database& db = dbVeltrane();
    for (const MapSlot& s : systemSlots(systemID)) {
        if (s.occupier != raceID.value() || !raceID) continue;
        out.pop = static_cast<float>(out.pop + s.pop);
        const auto owner = rows::find<row::Race>(db, RaceId(s.owner));
        const std::optional<row::GovType> gov = owner ? government(*owner) : std::nullopt;
        out.gsv += slotWorth(s, owner ? owner->TechLevel : 0, true, fractionalPUOff, gov);
    }
    return out;
}

}  // namespace vt::economy
