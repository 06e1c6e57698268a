#include "freight/colonies.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/text.h"
#include "core/numbers.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/RaceSysSurvey.h"
#include "row/Star.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;

constexpr int kPlacesPerBand = 6;
constexpr double kOrbitsPerBand = 12;
constexpr int kAsteroidsPerPlace = 5;
constexpr double kAsteroidColonyLimit = 16;

// What one new population takes: PopSize, or all that is left when that is not more.
float share(float transfer, float popSize) { return transfer <= popSize ? transfer : popSize; }

}  // namespace

void AddNewAstPops(float& TransferPTU, PlanetId PlanetID, RaceId RaceID, float PopSize, Notes& told) {
    int places = 0;
    if (auto belt = rows::find<row::Planet>(db(), PlanetID))
        places = kPlacesPerBand * (1 + static_cast<int>(std::floor((belt->Distance - 1) / kOrbitsPerBand)));
    std::vector<row::Moon> asteroids = rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY MoonID", {Variant(PlanetID)});
    if (asteroids.empty()) {
        told.push_back("ERROR in ChangePop: Asteroids not found");
        return;
    }
    auto settled = [&] { return TransferPTU == 0; };
    bool done = false;
    for (int place = 1; place <= places && !done; ++place) {
        int count = 0;
        for (auto& a : asteroids) {
            if (a.Radian != place) continue;
            ++count;
            if (a.Population != 0) continue;
            const float taken = share(TransferPTU, PopSize);
            a.RaceID = RaceId(RaceID);
            a.Population = taken;
            TransferPTU -= taken;
            rows::update(db(), a, &row::Moon::RaceID, &row::Moon::Population);
            if (settled()) {
                done = true;
                break;
            }
        }
        while (!done && count < kAsteroidsPerPlace) {
            row::Moon a;
            a.PlanetID = PlanetId(PlanetID);
            a.Name = "Asteroid " + std::to_string(place) + static_cast<char>('A' + count);
            a.Type = "Ast";
            a.Radian = place;
            a.EnvValueID = EnvValueId(4);
            a.MinContentID = MinContentId(4);
            a.RaceID = RaceId(RaceID);
            const float taken = share(TransferPTU, PopSize);
            a.Population = taken;
            TransferPTU -= taken;
            rows::insert(db(), a);
            asteroids.push_back(a);
            ++count;
            if (settled()) done = true;
        }
    }
    if (!done)
        for (auto& a : asteroids) {
            if (!(TransferPTU > 0)) break;
            if (a.RaceID.value() != RaceID.value() || !(a.Population < kAsteroidColonyLimit)) continue;
            const double room = roundHalfEven(kAsteroidColonyLimit - a.Population);
            if (TransferPTU > room) {
                a.Population = kAsteroidColonyLimit;
                TransferPTU -= static_cast<float>(room);
            } else {
                a.Population += TransferPTU;
                TransferPTU = 0;
            }
            rows::update(db(), a, &row::Moon::Population);
        }
    if (TransferPTU > 0)
        told.push_back("Asteroid belt in " + GetSysNameFromPlanetID(RaceId(RaceID), PlanetId(PlanetID)).toTextOr("") + " system is full. " +
                          GeneralText(TransferPTU, 7) +
                          " PTU from the colony shipment could not be placed due to lack of space. As no return fare had been"
                          " paid, the CFN freighters ejected the colonists into space. Next of kin have been informed");
}

void AddNewO2Pops(float& TransferPTU, RaceId RaceID, float PopSize, SystemId SystemID, bool O1Bodies) {
    const std::string type = O1Bodies ? "O1" : "O2";
    const Params p{Variant(RaceID), Variant(SystemID), Variant(type)};
    auto planets = rows::join<row::Planet, row::Star, row::RaceSysSurvey>(
        db(),
        "Planet JOIN Star ON Star.StarID = Planet.StarID"
        " JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Star.SystemID AND RaceSysSurvey.RaceID = ?"
        " WHERE Star.SystemID = ? AND Planet.Type = ? AND Planet.Population = 0 ORDER BY Planet.MinContentID DESC, Planet.PlanetID",
        p);
    auto moons = rows::join<row::Moon, row::Planet, row::Star, row::RaceSysSurvey>(
        db(),
        "Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID JOIN Star ON Star.StarID = Planet.StarID"
        " JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Star.SystemID AND RaceSysSurvey.RaceID = ?"
        " WHERE Star.SystemID = ? AND Moon.Type = ? AND Moon.Population = 0 ORDER BY Planet.MinContentID DESC, Moon.MoonID",
        p);
    auto surveyed = [](const row::Star& s, const row::RaceSysSurvey& v) {
        return (v.NHWPoints == 50 && s.CompanionDist == 0) || (v.CNHWPoints == 50 && s.CompanionDist > 0);
    };
    // Settles one world; true once every colonist has found room.
    auto settle = [&](auto& body) {
        if (TransferPTU >= PopSize) {
            TransferPTU -= PopSize;
            body.Population = PopSize;
        } else {
            body.Population = TransferPTU;
            TransferPTU = 0;
        }
        body.RaceID = RaceId(RaceID);
        rows::update(db(), body, &std::decay_t<decltype(body)>::RaceID, &std::decay_t<decltype(body)>::Population);
        return TransferPTU == 0;
    };
    for (int mineral = 5; mineral >= 1; --mineral) {
        for (auto& [planet, star, survey] : planets)
            if (planet.Type == type && planet.MinContentID.value() == mineral && surveyed(star, survey) && settle(planet)) return;
        for (auto& [moon, planet, star, survey] : moons)
            if (moon.Type == type && moon.MinContentID.value() == mineral && surveyed(star, survey) && settle(moon)) return;
    }
}

int EmptyWorlds::settleable() const {
    int n = 0;
    for (int c : byMineral) n += c;
    return n;
}

EmptyWorlds emptyWorlds(RaceId RaceID, SystemId SystemID, bool O1Bodies) {
    EmptyWorlds out;
    const std::string type = O1Bodies ? "O1" : "O2";
    const Params p{Variant(RaceID), Variant(SystemID), Variant(type)};
    auto count = [&](int32_t mineral, const row::Star& s, const row::RaceSysSurvey& v) {
        const bool surveyed = (s.CompanionDist == 0 && v.NHWPoints == 50) || (s.CompanionDist > 0 && v.CNHWPoints == 50);
        if (!surveyed) ++out.unsurveyed;
        else if (mineral >= 1 && mineral <= 5) ++out.byMineral[mineral - 1];
        else ++out.otherMineral;
    };
    for (auto& [pl, s, v] : rows::join<row::Planet, row::Star, row::RaceSysSurvey>(
             db(),
             "Planet JOIN Star ON Star.StarID = Planet.StarID JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Star.SystemID"
             " AND RaceSysSurvey.RaceID = ? WHERE Star.SystemID = ? AND Planet.Type = ? AND Planet.Population = 0",
             p))
        count(pl.MinContentID.value(), s, v);
    for (auto& [m, pl, s, v] : rows::join<row::Moon, row::Planet, row::Star, row::RaceSysSurvey>(
             db(),
             "Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID JOIN Star ON Star.StarID = Planet.StarID"
             " JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Star.SystemID AND RaceSysSurvey.RaceID = ?"
             " WHERE Star.SystemID = ? AND Moon.Type = ? AND Moon.Population = 0",
             p))
        count(m.MinContentID.value(), s, v);
    return out;
}

std::optional<std::string> newColoniesRefusal(RaceId RaceID, SystemId SystemID, bool O1Bodies) {
    const EmptyWorlds w = emptyWorlds(RaceID, SystemID, O1Bodies);
    if (w.settleable() > 0) return std::nullopt;
    const std::string kind = O1Bodies ? "O1" : "O2";
    const std::string where = theSystem(GetSystemName(RaceID, SystemID));
    if (w.unsurveyed > 0)
        return "The empty " + kind + " worlds of " + where +
               " have not been fully surveyed: colonists settle only on fully surveyed worlds. Survey the system first";
    return "There is no empty " + kind + " world in " + where + " that can take colonists";
}

std::string newColoniesLoss(RaceId RaceID, SystemId SystemID, bool O1Bodies) {
    const EmptyWorlds w = emptyWorlds(RaceID, SystemID, O1Bodies);
    const std::string kind = O1Bodies ? "O1" : "O2";
    if (w.unsurveyed > 0) return "found no fully surveyed empty " + kind + " world there";
    return "found no room there";
}

}  // namespace vt::freight
