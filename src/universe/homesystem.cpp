#include "universe/homesystem.h"

#include <array>
#include <set>
#include <vector>

#include "core/action.h"
#include "core/command.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/rules/bands.h"
#include "core/rules/catalogue.h"
#include "races/race.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/RaceWPSurvey.h"
#include "row/StandardSysMoons.h"
#include "row/StandardSysPlanets.h"
#include "row/Star.h"
#include "row/System.h"
#include "row/WarpPoint.h"
#include "row/WarpPointDistance.h"
#include "row/WarpPointType.h"
#include "universe/habitability.h"
#include "universe/systemedit.h"

namespace vt {

// ---- The standard home system ---------------------------------------------------------------

namespace {

struct SystemNumber {
    int32_t SystemNumber{};
    VT_COLUMNS(SystemNumber, SystemNumber)
};

// The home world's habitability index: the third index 1..10 the race finds benign, the highest
// of fewer, or 5 when it finds none.
int32_t homeWorldIndex() {
    int32_t index = 5;
    int count = 0;
    for (int i = 1; i <= 10 && count < 3; ++i)
        if (habitability().RaceHI[i] == 1) {
            index = i;
            ++count;
        }
    return index;
}

// A system number no game of the database uses, drawn as New System draws them; 0 when none is free.
int32_t drawFreeSystemNumber() {
    const int32_t highest = static_cast<int32_t>(game().nNumberOfSystems);
    std::set<int32_t> used;
    for (const SystemNumber& n : rows::query<SystemNumber>(
             dbVeltrane(), "SELECT DISTINCT SystemNumber FROM System WHERE SystemNumber BETWEEN 1 AND ?", {Variant(highest)}))
        used.insert(n.SystemNumber);
    if (highest < 1 || static_cast<int32_t>(used.size()) >= highest) return 0;
    for (int tries = 0; tries < kMaxRerolls; ++tries) {
        const int32_t n = RollDice(highest);
        if (!used.count(n)) return n;
    }
    // Nearly full: the lowest free number rather than drawing on.
    for (int32_t n = 1; n <= highest; ++n)
        if (!used.count(n)) return n;
    return 0;
}

struct StandardWarpPoint {
    int32_t type = 0, radian = 0, distance = 0;
};

int32_t rollStandardType() {
    const row::WarpPointType* t = chooseBand(*rules<row::WarpPointType>(), &row::WarpPointType::MaxChance, RollDice(100) - 26);
    return t ? t->WarpPointType_ : 0;
}

// The distance band's column for each warp point type, 1 to 15.
int32_t rollStandardDistance(int32_t type) {
    using D = row::WarpPointDistance;
    static constexpr std::array<int32_t D::*, 15> kByType = {&D::_1, &D::_2,  &D::_3,  &D::_4,  &D::_5,
                                                             &D::_6, &D::_7,  &D::_8,  &D::_9,  &D::_10,
                                                             &D::_11, &D::_12, &D::_13, &D::_14, &D::_15};
    const D* d = chooseBand(*rules<D>(), &D::MaxChance, RollDice(100));
    if (!d) return 0;
    if (type < 1 || type > static_cast<int32_t>(kByType.size()))
        throw VtError(err::ItemNotFound, kDatabaseSource, "Item not found in this collection: '" + std::to_string(type) + "'.");
    return d->*kByType[static_cast<size_t>(type - 1)];
}

}  // namespace

int32_t CreateStandardSystem(int32_t HIMode, RaceId RaceID) {
    return trap("CreateStandardSystem", [&]() -> int32_t {
        Database& db = dbVeltrane();
        const int32_t number = drawFreeSystemNumber();
        if (number == 0) return 0;
        const auto planets = rules<row::StandardSysPlanets>();  // in PlanetID order
        const bool stHome = HIMode == 0;
        const int32_t homeIndex = stHome ? 5 : homeWorldIndex();

        // The counts follow the bodies actually made, so they stay in step with the planets.
        int belts = 0, tPlanets = 0, stPlanets = 0;
        for (const row::StandardSysPlanets& p : *planets) {
            const std::string type = p.Type == "T" ? (stHome ? "ST" : "T") : p.Type;
            belts += type == "Ast";
            tPlanets += type == "T";
            stPlanets += type == "ST";
        }

        // The warp points are rolled before anything is written.
        std::vector<StandardWarpPoint> wps(3);
        for (size_t n = 0; n < wps.size(); ++n) {
            StandardWarpPoint& w = wps[n];
            w.type = rollStandardType();
            w.radian = RollDice(12);
            w.distance = rollStandardDistance(w.type);
            int tries = 0;
            for (size_t j = 0; j < n;) {
                if (wps[j].distance == w.distance && wps[j].radian == w.radian) {
                    if (++tries > kMaxRerolls)
                        throw VtError(err::Internal, kProgramSource, kNoWarpPointPlace, "CreateStandardSystem");
                    w.distance = rollStandardDistance(w.type);
                    j = 0;
                } else {
                    ++j;
                }
            }
        }

        row::System system;
        system.SystemNumber = number;
        system.SystemTypeID = SystemTypeId(4);  // a single star
        system.GameID = game().nGameID;
        system.TurnDiscovered = static_cast<int32_t>(game().nGameTurn);
        system.AsteroidBelts = belts;
        system.TPlanets = tPlanets;
        system.STPlanets = stPlanets;
        rows::insert(db, system);
        row::Star star;
        star.SystemID = system.SystemID;
        star.StarTypeID = StarTypeId(3);
        rows::insert(db, star);

        const auto moons = rules<row::StandardSysMoons>();  // in the template's order
        for (const row::StandardSysPlanets& p : *planets) {
            const bool home = p.Type == "T";
            row::Planet planet;
            planet.StarID = star.StarID;
            planet.Mass = p.Mass;
            planet.Order = p.Order;
            planet.Distance = p.Distance;
            planet.Radian = p.Radian;
            planet.Name = p.Name;
            planet.NumMoons = p.NumMoons;
            planet.EnvValueID = p.EnvValueID;
            planet.MinContentID = p.MinContentID;
            planet.Picture = p.Picture;
            planet.Type = home ? std::string(stHome ? "ST" : "T") : p.Type;
            if (home) {
                planet.Population = 2000;
                planet.RaceID = RaceID;
                planet.IU = 100;
                planet.HabIndex = homeIndex;
            }
            rows::insert(db, planet);
            for (const row::StandardSysMoons& m : *moons) {
                if (m.PlanetID != p.PlanetID) continue;
                row::Moon moon;
                moon.PlanetID = planet.PlanetID;
                moon.Name = m.Name;
                moon.Type = m.Type;
                moon.Distance = m.Distance;
                moon.Radian = m.Radian;
                moon.EnvValueID = m.EnvValueID;
                moon.MinContentID = m.MinContentID;
                rows::insert(db, moon);
            }
        }

        for (const auto& w : wps) {
            row::WarpPoint point;
            point.SystemID = system.SystemID;
            point.WarpPointType = w.type;
            point.Distance = w.distance;
            point.Radian = w.radian;
            rows::insert(db, point);
        }
        db.execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {system.SystemID, RaceID});
        return system.SystemID.value();
    });
}

void CreateSystemSurvey(RaceId RaceID, SystemId SystemID, const std::string& name) {
    trap("CreateSystemSurvey", [&] {
        Database& db = dbVeltrane();
        const RaceId race(RaceID);
        const SystemId sys(SystemID);
        if (!rows::find<row::RaceSysSurvey>(db, race, sys)) {
            // Fully surveyed and probed; written whole, so an empty name is stored as one.
            row::RaceSysSurvey survey;
            survey.RaceID = race;
            survey.SystemID = sys;
            survey.ControlRaceID = race;
            survey.Name = name;
            survey.Probe = 1;
            survey.TurnDiscovered = static_cast<int32_t>(game().nGameTurn);
            survey.RoughPoints = survey.DetailedPoints = 200;
            survey.HWPoints = survey.NHWPoints = survey.AstPoints = 50;
            survey.CHWPoints = survey.CNHWPoints = survey.CAstPoints = 50;
            rows::insertAll(db, survey);
        }
        // Every warp point of a type the rules know, charted unless the type is a closed one.
        addWarpPointSurveys(race, sys, true);
    });
}

HomeSystemMade createStandardHomeSystem(RaceId RaceID, const std::string& name) {
    if (name.empty()) return {{}, kSelectSystemName};
    SetRaceHIValues(RaceID);
    const int32_t systemID = CreateStandardSystem(habitability().nHIMode, RaceID);
    if (systemID <= 0) return {{}, kNoFreeSystemNumber};
    CreateSystemSurvey(RaceID, SystemId(systemID), name);
    return {SystemId(systemID), {}};
}

bool homeSystemSuitsRace(SystemId systemID, RaceId raceID) {
    const auto hi = raceHIValues(raceID);
    if (!hi) return false;
    std::string tIndexes;
    for (int i = 1; i <= 10; ++i)
        if ((*hi)[static_cast<size_t>(i)] == 1) tIndexes += (tIndexes.empty() ? "" : ", ") + std::to_string(i);
    const bool st = (*hi)[0] == 1;
    if (tIndexes.empty() && !st) return false;
    const std::string planets = "SELECT 1 FROM Planet p JOIN Star s ON s.StarID = p.StarID WHERE s.SystemID = ?1 AND ";
    const std::string moons = "SELECT 1 FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID JOIN Star s ON s.StarID = p.StarID WHERE s.SystemID = ?1 AND ";
    std::vector<std::string> tests;
    if (!tIndexes.empty()) {
        tests.push_back(planets + "p.\"Type\" = 'T' AND CAST(round(p.HabIndex) AS INTEGER) IN (" + tIndexes + ")");
        tests.push_back(moons + "m.\"Type\" = 'T'");
    }
    if (st) {
        tests.push_back(planets + "p.\"Type\" = 'ST'");
        tests.push_back(moons + "m.\"Type\" = 'ST'");
    }
    for (const std::string& t : tests)
        if (dbVeltrane().scalar("SELECT EXISTS (" + t + ")", {Variant(systemID)}).toLongOr(0) != 0) return true;
    return false;
}

int32_t generateSuitableHomeSystem(const RaceAccess& referee, RaceId raceID, const std::function<int32_t()>& generateOnce,
                                   const std::function<bool(const std::string&)>& anotherAsked) {
    for (;;) {
        const int32_t made = generateOnce();
        if (made <= 0 || homeSystemSuitsRace(SystemId(made), raceID)) return made;
        // Only the referee may take a system away again: anyone else keeps what was made.
        if (!referee.spaceMaster() || !anotherAsked(kNoHomeWorldQuestion)) return made;
        // The referee's own Delete System takes the unsuitable one away.
        DeleteSystem discard{referee};
        discard.systemID = SystemId(made);
        if (!run(discard).done) return 0;
    }
}

}  // namespace vt
