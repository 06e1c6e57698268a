// The planets, belts, moons, twin planets and native civilisations of one generated star.
#include <algorithm>

#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/state.h"
#include "universe/generation.h"

namespace vt {

namespace {

bool hasType(const std::string& list, const std::string& type) {
    return !type.empty() && list.find(type) != std::string::npos;  // letter case counts
}

int moonDistanceLimit(const std::string& type) {
    if (type == "O2" || type == "T" || type == "ST") return 5;
    if (type == "I") return 6;
    if (type == "G") return 10;
    return 0;
}

const BandRow& bandOrLastRow(const std::vector<BandRow>& rows, int roll) {
    static const BandRow none{};
    if (rows.empty()) return none;
    const BandRow* b = firstBand(rows, roll);
    return b ? *b : rows.back();
}

struct MoonRecord {
    bool Occupied = false;
    int32_t Radian = 0;
    bool TideLocked = false;
};

}  // namespace

std::string orbitLabel(const PlanetRecords& records, int slot) {
    int belts = 0;
    for (int k = 0; k <= slot && k < static_cast<int>(records.size()); ++k)
        if (!records[k].NoPlanet && records[k].PlanetType == "Ast") ++belts;
    if (records[slot].PlanetType == "Ast") return "Asteroids #" + std::to_string(belts);
    return "Planet #" + std::to_string(slot + 1 - belts);
}

void SystemGenerator::showPlaceholders(const PlanetRecords& rec, bool companion) {
    if (!bManualGeneration || !chooser) return;
    std::vector<OrbitPlaceholder> rows;
    for (int s = 0; s < 9; ++s) {
        if (rec[s].NoPlanet) continue;
        rows.push_back({s, orbitLabel(rec, s), rec[s].PlanetType, -1});
    }
    chooser->showPlaceholders(companion, rows);
}

void SystemGenerator::showMoonCounts(const PlanetRecords& rec, bool companion) {
    if (!bManualGeneration || !chooser) return;
    std::vector<OrbitPlaceholder> rows;
    for (int k = 0; k < 9; ++k)
        if (!rec[k].NoPlanet) rows.push_back({k, orbitLabel(rec, k), rec[k].PlanetType, rec[k].NumMoons});
    chooser->showPlaceholders(companion, rows);
}

void SystemGenerator::layOutOrbits(PlanetRecords& rec, const StarTypeRow& type, bool& orbit1Rolled) {
    int32_t o1 = ask({option::FirstPlanet, "Select distance of first planet", 0});
    int32_t o2 = 0;
    orbit1Rolled = o1 == 0;
    if (o1 == 0) {
        o1 = RollDice(8);
        o2 = o1 == 8 ? 10 : o1 + 1 + RollDice(9 - o1);
    } else if (o1 == 8) {
        o2 = 10;
    } else {
        o2 = ask({option::SecondPlanet, "Select distance of second planet", o1 + 2});
        if (o2 == 0) o2 = o1 + 1 + RollDice(9 - o1);
    }
    rec[0].Distance = o1;
    rec[1].Distance = o2;
    if (const PlanetDistanceRow* row = rules.planetDistance(o1, o2))
        for (int k = 0; k < 7; ++k) rec[k + 2].Distance = row->Orbit[k];
    for (auto& r : rec) r.NoPlanet = r.Distance == 0 || r.Distance > type.MaxOrbit;
}

void SystemGenerator::planetTypes(PlanetRecords& rec, const StarTypeRow& type, int binaryDistance, bool companion) {
    for (auto& r : rec) {
        if (r.NoPlanet) continue;
        r.PlanetType = r.Distance <= type.Rocky ? "R" : r.Distance <= type.Gas ? "G" : "I";
    }
    // The companion star empties the orbits near it and turns a band inside them into belts.
    if (binaryDistance > 0) {
        const float nearLimit = static_cast<float>(binaryDistance) / 3.0f;
        const float band = static_cast<float>(binaryDistance) / 4.0f;
        for (auto& r : rec) {
            const auto d = static_cast<float>(r.Distance);
            if (d >= nearLimit) {
                r.NoPlanet = true;
            } else if (d >= band && !r.NoPlanet) {  // an empty orbit does not become a belt
                r.PlanetType = "Ast";
                ++plan_.AsteroidBelts;
            }
        }
    }
    // A gas giant may shatter the planet inside it.
    for (int i = 8; i >= 1; --i) {
        if (rec[i].NoPlanet || rec[i].PlanetType != "G" || rec[i - 1].NoPlanet) continue;
        showPlaceholders(rec, companion);
        int32_t roll = ask({option::Asteroids, "Should " + orbitLabel(rec, i - 1) + " become asteroids?", 0});
        if (roll == 0) roll = RollDice(100);
        if (roll <= 20) {
            rec[i - 1].PlanetType = "Ast";
            ++plan_.AsteroidBelts;
        }
    }
    // Rocky planets: mass and final type by the zone of the orbit.
    for (int s = 0; s < 9; ++s) {
        PlanetRecord& r = rec[s];
        if (r.NoPlanet || r.PlanetType != "R") continue;
        const int roll = RollDice(100);
        const InhabitedRow* row = rules.inhabitedByChance(roll);
        r.Mass = row ? row->Mass : 0;
        const bool inside = r.Distance < type.BioStart;
        const bool outside = r.Distance > type.BioEnd;
        if (outside) {
            r.PlanetType = row ? row->Outside : std::string();
            continue;
        }
        showPlaceholders(rec, companion);
        int32_t picked = ask({inside ? option::InsideType : option::BioType, "Select planet type for " + orbitLabel(rec, s), 0});
        const InhabitedRow* chosen = picked != 0 ? rules.inhabitedByMass(picked) : nullptr;
        if (!chosen) chosen = row;
        r.PlanetType = chosen ? (inside ? chosen->Inside : chosen->Bio) : std::string();
    }
}

void SystemGenerator::environmentOf(const std::string& type, bool asteroid, const std::string& reiCaption,
                                    EnvValueId& envID, MinContentId& minID, bool autoMinerals) {
    const EnvValueRow* env = nullptr;
    for (const auto& e : rules.envValues)
        if (hasType(e.PlanetTypes, type)) {
            env = &e;
            break;
        }
    if (!env) return;
    envID = env->EnvValueID;
    if (autoMinerals && env->AutoMCID.real()) {
        minID = env->AutoMCID;
        return;
    }
    int32_t rei = asteroid ? 0 : ask({option::REI, reiCaption, env->REIBonus});
    if (rei == 0) rei = RollDice(10) + 5 + env->REIBonus;
    if (asteroid) rei = 14;
    for (const auto& m : rules.minContents)
        if (m.MinREI <= rei && rei <= m.MaxREI) {
            minID = m.MinContentID;
            break;
        }
}

void SystemGenerator::environments(PlanetRecords& rec, bool /*companion*/) {
    for (int s = 0; s < 9; ++s) {
        PlanetRecord& r = rec[s];
        if (r.NoPlanet) continue;
        const std::string label = orbitLabel(rec, s);
        environmentOf(r.PlanetType, r.PlanetType == "Ast", "Select REI for " + label, r.EnvValueID, r.MinContentID,
                      true);
        if (r.PlanetType == "ST") {
            r.HabIndex = 5;
        } else if (r.PlanetType == "T") {
            int32_t hi = ask({option::HabIndex, "Select habitability index for " + label, 0});
            if (hi != 0) {
                r.HabIndex = hi;
            } else {
                r.HabIndex = RollDice(10);
                // The home planet of a race being created: one per system, the third index the race
                // lives on (or the highest of fewer); a race without any keeps the rolled index.
                if (layout_ == SystemLayout::Full && raceCreation.active && !homePlanetChosen_) {
                    int count = 0;
                    for (int j = 1; j <= 10 && count < 3; ++j)
                        if (raceCreation.RaceHI[j] == 1) {
                            r.HabIndex = j;
                            ++count;
                        }
                    r.homePlanet = true;
                    homePlanetChosen_ = true;
                }
            }
        } else {
            r.HabIndex = 0;
        }
    }
}

void SystemGenerator::civilisation(RaceId& raceID, int64_t& population) {
    const int r1 = RollDice(100);
    const CivilizationRow* civ =
        firstReaching(rules.civilizations, [](const CivilizationRow& c) { return c.MaxChance; }, r1);
    const int kind = civ ? civ->CivilizationID.value() : 0;
    raceID = civ ? civ->RaceID : RaceId();
    const int64_t popSizeMod = civ ? civ->PopSizeMod : 0;
    int64_t r2 = RollDice(100);
    auto size = [&](int64_t roll) {
        return firstReaching(rules.populationSizes, [](const PopulationSizeRow& p) { return p.MaxChance; },
                             static_cast<int>(std::clamp<int64_t>(roll, INT32_MIN, INT32_MAX)));
    };
    auto formula = [&](int64_t roll) {
        const PopulationSizeRow* p = size(roll);
        return p ? roll * p->RollMultiplier + p->Addition : 0;
    };
    switch (kind) {
        case 1:
            population = 0;
            break;
        case 2:
            population = std::max<int64_t>(formula(r2) / 4, 150);
            break;
        case 3:
        case 4:
            r2 = std::max<int64_t>(r2 + popSizeMod, 1);
            population = formula(r2);
            break;
        case 5: {
            const int d = RollDice(6);
            const NPRTechLevelRow* t =
                firstReaching(rules.nprTechLevels, [](const NPRTechLevelRow& n) { return n.DieRoll; }, d);
            int64_t tech = (t && t->RaceType == "D" ? windowValues().nRaceTechLevel : game().nHighestPlayerTechLevel) +
                           (t ? t->TechMod : 0);
            tech = std::max<int64_t>(tech, 1);
            const HighTechRow* h = firstReaching(rules.highTech, [](const HighTechRow& x) { return x.HighTechLevel; },
                                                 static_cast<int>(std::min<int64_t>(tech, INT32_MAX)));
            raceID = h ? h->RaceID : RaceId();
            r2 = r2 + tech * popSizeMod;
            if (r2 == 0) r2 = 1;
            population = std::min<int64_t>(formula(r2), 3200);
            break;
        }
        default:
            break;
    }
}

void SystemGenerator::natives(PlanetRecords& rec) {
    const bool homeSystem = homeRun;
    if (homeSystem && layout_ == SystemLayout::Small) return;
    for (auto& r : rec) {
        if (r.NoPlanet) continue;
        if (r.PlanetType != "T" && r.PlanetType != "ST") {
            r.Population = 0;
            continue;
        }
        if (r.PlanetType == "T") ++plan_.TPlanets;
        else ++plan_.STPlanets;
        if (homeSystem || r.homePlanet) continue;
        civilisation(r.RaceID, r.Population);
    }
}

void SystemGenerator::moonCounts(PlanetRecords& rec, bool companion) {
    for (int s = 0; s < 9; ++s) {
        PlanetRecord& r = rec[s];
        if (r.NoPlanet) continue;
        r.NumMoons = 0;
        if (r.PlanetType == "Ast" || r.PlanetType == "O1" || r.PlanetType == "V") continue;
        showMoonCounts(rec, companion);
        const int32_t answer = ask({option::MoonCount, "Select number of moons for " + orbitLabel(rec, s), 0});
        if (answer != -1) {
            r.NumMoons = answer;
            continue;
        }
        const int roll = RollDice(100);
        int modified = 0;
        const std::string& t = r.PlanetType;
        if (t == "O2" && r.Mass == 2) modified = roll - 10;
        else if (t == "O2" && r.Mass == 3) modified = roll;
        else if (t == "T") modified = roll - 10;
        else if (t == "ST") modified = roll;
        else if (t == "G") modified = roll + 50;
        else if (t == "I") modified = roll + 35;
        else continue;  // no moons
        r.NumMoons = bandOrLastRow(rules.moonChances, modified).Value;
    }
    showMoonCounts(rec, companion);
}

void SystemGenerator::moonPass(StarPlan& star, size_t firstPlanet, size_t planetCount) {
    std::vector<PlanetPlan> twins;
    const EnvValueRow* twinEnv = rules.envValue(EnvValueId(1));
    std::vector<MinContentRow> byMaxREI = rules.minContents;
    std::stable_sort(byMaxREI.begin(), byMaxREI.end(),
                     [](const MinContentRow& a, const MinContentRow& b) { return a.MaxREI < b.MaxREI; });

    // The referee's Yes or No in manual generation; Cancel, or no referee asked, rolls the chance
    // in a hundred.
    const auto askOrRoll = [&](const char* question, int chance) {
        if (bManualGeneration && chooser) {
            const Answer a = decide(question);
            if (a != Answer::Cancel) return a == Answer::Yes;
        }
        return RollDice(100) <= chance;
    };
    for (size_t p = firstPlanet; p < firstPlanet + planetCount; ++p) {
        PlanetPlan& planet = star.planets[p];
        std::array<MoonRecord, 12> m{};
        const int limit = moonDistanceLimit(planet.Type);

        for (int n = 1; n <= planet.NumMoons; ++n) {
            const std::string suffix = std::to_string(n) + ", " + planet.Name;
            int32_t d = ask({option::MoonDistance, "Select distance of moon #" + suffix, limit});
            if (d == 0) d = RollDice(limit);
            d = std::clamp(d, 0, 11);
            int tries = 0;
            while (d < 1 || d > limit || m[d].Occupied) {
                bool free = false;
                for (int k = 1; k <= limit; ++k) free = free || !m[k].Occupied;
                if (!free || ++tries > kMaxRerolls) throw GenerationStopped{kNoMoonPlace};
                d = std::clamp(RollDice(limit), 0, 11);
            }
            m[d].Occupied = true;
            int32_t rad = ask({option::MoonRadian, "Select radian of moon #" + suffix, 0});
            m[d].Radian = rad != 0 ? rad : RollDice(6);
        }

        if (planet.Type == "T" || planet.Type == "ST") {
            for (int d = 1; d <= limit; ++d) {
                if (!m[d].Occupied) continue;
                if (!askOrRoll("Do you wish to create a tide-locked moon? Press Cancel for a random determination", 6)) continue;
                if (askOrRoll("Do you wish to create a twin planet? Press Cancel for a random determination", 2)) {
                    PlanetPlan t;
                    t.Order = planet.Order;
                    t.Distance = planet.Distance;
                    t.TwinDistance = d;
                    t.Radian = planet.Radian;
                    t.TwinRadian = m[d].Radian;
                    t.NumMoons = 0;
                    t.EnvValueID = EnvValueId(1);
                    t.HabIndex = RollDice(10);
                    t.Name = "Twin of " + (planet.Name.size() >= 2 ? planet.Name.substr(planet.Name.size() - 2)
                                                                   : planet.Name);
                    t.Picture = RollDice(6);
                    if (planet.Type == "T" || RollDice(100) >= 16) {
                        t.Mass = 2;
                        t.Type = "T";
                        ++plan_.TPlanets;
                    } else {
                        t.Mass = 3;
                        t.Type = "ST";
                        ++plan_.STPlanets;
                    }
                    const int rei = RollDice(10) + 5 + (twinEnv ? twinEnv->REIBonus : 0);
                    const MinContentRow* mc =
                        firstReaching(byMaxREI, [](const MinContentRow& x) { return x.MaxREI; }, rei);
                    t.MinContentID = mc ? mc->MinContentID : MinContentId();
                    civilisation(t.RaceID, t.Population);
                    twins.push_back(std::move(t));
                    for (int k = 1; k <= d; ++k)
                        if (m[k].Occupied) {
                            m[k].Occupied = false;
                            --planet.NumMoons;
                        }
                    break;
                }
                m[d].TideLocked = true;
                if (d == 1) continue;
                for (int k = 1; k < d; ++k)
                    if (m[k].Occupied) {
                        m[k].Occupied = false;
                        --planet.NumMoons;
                    }
                break;
            }
        }

        for (int n = 1; n <= planet.NumMoons; ++n) {
            MoonPlan moon;
            moon.Name = "Moon #" + std::to_string(n);
            moon.Type = planet.Type == "I" ? "O1" : "O2";
            environmentOf(moon.Type, false, "Select REI for Moon #" + std::to_string(n) + ", " + planet.Name,
                          moon.EnvValueID, moon.MinContentID, false);
            for (int k = 1; k <= limit; ++k) {
                if (!m[k].Occupied) continue;
                moon.Distance = k;
                moon.Radian = m[k].Radian;
                if (m[k].TideLocked) {
                    moon.Type += "(T)";
                    moon.Name += " (T)";
                }
                m[k].Occupied = false;
                break;
            }
            planet.moons.push_back(std::move(moon));
        }

        if (planet.Type == "Ast") {
            const int fragments = 6 * ((planet.Distance - 1) / 12 + 1);
            for (int n = 1; n <= fragments; ++n) {
                MoonPlan a;
                a.Name = "Asteroid " + std::to_string(n) + "A";
                a.Type = "Ast";
                a.Distance = 0;
                a.Radian = n;
                a.EnvValueID = EnvValueId(4);
                a.MinContentID = MinContentId(4);
                planet.moons.push_back(std::move(a));
            }
        }
    }
    for (auto& t : twins) star.planets.push_back(std::move(t));
}

void SystemGenerator::generatePlanets(StarPlan& star, const StarTypeRow& type, int binaryDistance, bool companion) {
    if (!rulesLoaded) {
        rules = GenerationRules::load();
        rulesLoaded = true;
    }
    PlanetRecords rec{};
    bool rolled = false;
    layOutOrbits(rec, type, rolled);
    planetTypes(rec, type, binaryDistance, companion);
    showPlaceholders(rec, companion);
    environments(rec, companion);
    natives(rec);
    showPlaceholders(rec, companion);
    moonCounts(rec, companion);

    const std::string prefix = layout_ == SystemLayout::Small ? "#" : (companion ? "B-" : "A-");
    const size_t first = star.planets.size();
    int belts = 0;
    for (int s = 0; s < 9; ++s) {
        const PlanetRecord& r = rec[s];
        if (r.NoPlanet) continue;
        PlanetPlan p;
        p.Mass = r.Mass;
        p.Type = r.PlanetType;
        p.Order = s + 1;
        p.Distance = r.Distance;
        p.Radian = RollDice(12);
        p.NumMoons = r.NumMoons;
        p.EnvValueID = r.EnvValueID;
        p.MinContentID = r.MinContentID;
        p.HabIndex = r.HabIndex;
        p.Picture = RollDice(6);
        if (r.PlanetType == "Ast") p.Name = "Asteroids " + prefix + std::to_string(++belts);
        else p.Name = "Planet " + prefix + std::to_string(s + 1 - belts);
        p.homePlanet = r.homePlanet;
        if (r.homePlanet) {
            p.RaceID = runRace;
            p.Population = 2000;
        } else {
            p.RaceID = (r.PlanetType == "T" || r.PlanetType == "ST") ? r.RaceID : RaceId();
            p.Population = r.Population;
        }
        star.planets.push_back(std::move(p));
    }
    moonPass(star, first, star.planets.size() - first);
}

}  // namespace vt
