// The run of a star system's generation: number, type, stars and warp points, the writing of the
// generated rows, and the commands New System, Explore WP, Save and Cancel.
#include "universe/generation.h"

#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/removal.h"
#include "core/state.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Star.h"
#include "row/System.h"
#include "row/WarpPoint.h"
#include "universe/habitability.h"
#include "universe/placement.h"

namespace vt {

namespace {

const BandRow& bandOrLast(const std::vector<BandRow>& rows, int roll) {
    static const BandRow none{};
    if (rows.empty()) return none;
    const BandRow* b = firstBand(rows, roll);
    return b ? *b : rows.back();
}

int wholeRoll(double v) { return static_cast<int>(roundHalfEven(v)); }


// Many rows of one table in few statements: `head` ends with "VALUES ", each row binds its values.
void insertRows(Database& db, const std::string& head, const std::vector<Params>& rows) {
    if (rows.empty()) return;
    const size_t width = rows.front().size();
    const size_t perStatement = std::max<size_t>(1, 900 / width);  // within SQLite's 999 bound values
    for (size_t start = 0; start < rows.size(); start += perStatement) {
        const size_t end = std::min(rows.size(), start + perStatement);
        std::string one = "(";
        for (size_t c = 0; c < width; ++c) one += c ? ", ?" : "?";
        one += ")";
        std::string sql = head;
        Params values;
        for (size_t r = start; r < end; ++r) {
            sql += r > start ? ", " + one : one;
            values.insert(values.end(), rows[r].begin(), rows[r].end());
        }
        db.execute(sql, values);
    }
}

// The race's survey row of a warp point: marked charted and/or explored, added when missing.
void markWarpPoint(Database& db, RaceId raceID, WarpPointId warpPointID, bool charted, bool explored) {
    const int32_t race = raceID.value();
    db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID) SELECT ?, ? WHERE NOT EXISTS "
               "(SELECT 1 FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?)",
               {Variant(race), Variant(warpPointID), Variant(race), Variant(warpPointID)});
    if (charted)
        db.execute("UPDATE RaceWPSurvey SET Charted = 1 WHERE RaceID = ? AND WarpPointID = ?",
                   {Variant(race), Variant(warpPointID)});
    if (explored)
        db.execute("UPDATE RaceWPSurvey SET Explored = 1 WHERE RaceID = ? AND WarpPointID = ?",
                   {Variant(race), Variant(warpPointID)});
}

// Whether the race holds a survey row of the system.
bool hasSystemSurvey(Database& db, RaceId raceID, SystemId systemID) {
    return !db.scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {Variant(raceID.value()), systemID})
                .isEmpty();
}

// The race's first survey row of a system it has just reached: the name, this month, and a free
// spot of its map near the system it came from.
row::RaceSysSurvey reachedSurvey(RaceId raceID, SystemId systemID, const std::string& name, const ShownSystem& from) {
    const MapPoint spot = freeMapSpot(raceID, {static_cast<int32_t>(from.Xcor), static_cast<int32_t>(from.Ycor)});
    row::RaceSysSurvey survey;
    survey.RaceID = raceID;
    survey.SystemID = systemID;
    survey.Name = name;
    survey.TurnDiscovered = static_cast<int32_t>(game().nGameTurn);
    survey.Xcor = spot.x;
    survey.Ycor = spot.y;
    return survey;
}

// Adds the race's survey rows of every warp point of the system that it does not hold.
void learnWarpPoints(Database& db, RaceId raceID, SystemId systemID) {
    const int32_t race = raceID.value();
    db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID) SELECT ?, WarpPointID FROM WarpPoint w "
               "WHERE w.SystemID = ? AND NOT EXISTS (SELECT 1 FROM RaceWPSurvey s WHERE s.RaceID = ? AND "
               "s.WarpPointID = w.WarpPointID) ORDER BY w.WarpPointID",
               {Variant(race), Variant(systemID), Variant(race)});
}

}  // namespace

// ---- Choices ----------------------------------------------------------------------------------

int32_t SystemGenerator::ask(const OptionQuestion& q) {
    const int32_t rolled = randomAnswer(q.nOptionType);
    if (!bManualGeneration || !chooser) return rolled;
    OptionAnswer a = chooser->choose(q);
    switch (a.button) {
        case OptionButton::Random:
            return rolled;
        case OptionButton::AllRandom:
            bManualGeneration = false;
            return rolled;
        case OptionButton::StarRandom:
            if (optionStarRandomEnabled(q.nOptionType)) {
                bManualGeneration = false;
                bStarRandom = true;
            }
            return rolled;
        case OptionButton::Ended:
            throw GenerationStopped{kGenerationEnded};
        case OptionButton::Select:
        case OptionButton::Closed:
            break;
    }
    if (a.value == rolled) return rolled;
    if (q.nOptionType != option::MoonCount && a.value == 0) return 0;
    int32_t v = clampChosen(q, a.value);
    // A radian next to the companion, or a number the game cannot take, is rolled instead.
    if (q.nOptionType == option::WarpPointRadian && q.nOptionParameter > 0 && !radianClearOfCompanion(v, q.nOptionParameter))
        return 0;
    return v;
}

Answer SystemGenerator::decide(const std::string& text) {
    if (!chooser) return Answer::Cancel;
    return chooser->decide(text);
}

void SystemGenerator::restoreControlled() {
    if (bStarRandom) {
        bManualGeneration = true;
        bStarRandom = false;
    }
}

// ---- Default names ----------------------------------------------------------------------------

std::string SystemGenerator::getSystemName(int32_t number, SystemTypeId type, std::optional<std::string>* poolName,
                                           bool take) {
    const std::string n = std::to_string(number);
    const int32_t typeID = type.value();
    const auto& g = game();
    if (layout_ == SystemLayout::Full) {
        if (!g.bUseThemes) return (typeID == 1 ? "BH " : typeID == 2 ? "SN " : "System ") + n;
        if (typeID == 2 && g.bNoThemeNexi) return "SN " + n;
    } else if (!g.bUseThemes) {
        return "System " + n;
    }
    Database& db = dbVeltrane();
    Variant theme = db.scalar("SELECT ThemeID FROM Race WHERE RaceID = ?", {Variant(runRace.value())});
    if (theme.isEmpty() || theme.toLongOr(0) <= 1) return "System " + n;
    Variant name = db.scalar("SELECT RaceSystemName FROM RaceSystemName WHERE RaceID = ? ORDER BY rowid LIMIT 1",
                             {Variant(runRace.value())});
    if (name.isEmpty() || name.isNull()) return "System " + n;
    const std::string taken = name.toText();
    if (poolName) *poolName = taken;
    if (take)
        db.execute("DELETE FROM RaceSystemName WHERE RaceID = ? AND RaceSystemName = ?",
                   {Variant(runRace.value()), Variant(taken)});
    return taken;
}

// ---- System -----------------------------------------------------------------------------------

int32_t SystemGenerator::drawSystemNumber() {
    const auto& g = game();
    const int n = g.nNumberOfSystems;
    const int current = shown.SystemNumber;
    if (n < 1) throw GenerationStopped{kNoFreeSystemNumber};
    // A roll of 1..N other than the shown system's number; 0 when none comes within the bound.
    auto distant = [&] {
        for (int i = 0; i < kMaxRerolls; ++i) {
            int v = RollDice(n);
            if (v != current) return v;
        }
        return 0;
    };
    for (int attempt = 0; attempt < kMaxRerolls; ++attempt) {
        int number = 0;
        if (nGenerationMode == 1 && g.nLocalSystemChance > 0 && g.nLocalSystemSpread > 0) {
            if (RollDice(100) <= g.nLocalSystemChance) {
                const int spread = g.nLocalSystemSpread;
                number = current - spread + RollDice(2 * spread);
                for (int i = 0; i < kMaxRerolls && number == current; ++i)
                    number = current - spread + RollDice(2 * spread);
                // A spread at or above N would leave the number outside 1..N after one wrap.
                while (number < 1) number += n;
                while (number > n) number -= n;
                if (number == current) continue;
            } else {
                number = distant();
            }
        } else {
            int32_t chosen = ask({option::SystemNumber, "Select system number", 0});
            number = chosen != 0 ? chosen : distant();
        }
        if (number < 1 || number > n) continue;
        const auto& h = windowValues();
        if (h.nRaceMinSystem > 0 && !bManualGeneration && (number < h.nRaceMinSystem || number > h.nRaceMaxSystem))
            continue;
        if (bForceNew && dbVeltrane()
                                 .scalar("SELECT count(*) FROM System WHERE GameID = ? AND SystemNumber = ?",
                                         {g.nGameID, Variant(number)})
                                 .toLong() > 0)
            continue;
        return number;
    }
    throw GenerationStopped{kNoFreeSystemNumber};
}

bool SystemGenerator::generateSystem() {
    if (!rulesLoaded) {
        rules = GenerationRules::load();
        rulesLoaded = true;
    }
    plan_ = SystemPlan{};
    homePlanetChosen_ = false;
    existingSystemID_ = {};
    nLinkWarpPointID = {};
    notice.clear();
    Database& db = dbVeltrane();
    const auto& g = game();

    const int32_t number = drawSystemNumber();
    plan_.SystemNumber = number;

    if (const auto existing =
            rows::first<row::System>(db, "WHERE GameID = ? AND SystemNumber = ?", {g.nGameID, Variant(number)})) {
        const SystemId systemID = existing->SystemID;
        const SystemTypeId typeID = existing->SystemTypeID;
        Variant known = db.scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?",
                                  {Variant(runRace.value()), systemID});
        if (!known.isEmpty()) {
            notice = "System " + std::to_string(number) + " already exists. It is " + known.toTextOr("") + " System";
            if (nGenerationMode != 1) return false;
        } else if (nGenerationMode == 0) {
            notice = "System already exists";
            return false;
        }
        nGenerationMode = 3;
        existingSystemID_ = systemID;
        int companion = 0;
        if (typeID.value() == 3)
            companion = db.scalar("SELECT CompanionRad FROM Star WHERE SystemID = ? AND CompanionRad > 0 ORDER BY StarID",
                                  {systemID})
                            .toLongOr(0);
        plan_.SystemTypeID = typeID;
        linkToExistingSystem(companion);
        return false;
    }

    if (nGenerationMode == 1) nGenerationMode = 2;
    plan_.TurnDiscovered = g.nGameTurn;
    const MapPoint spot = freeMapSpot(runRace, {static_cast<int32_t>(shown.Xcor), static_cast<int32_t>(shown.Ycor)});
    plan_.Xcor = spot.x;
    plan_.Ycor = spot.y;
    if (layout_ == SystemLayout::Full) {
        plan_.ControlRaceID = runRace;
        plan_.SectorID = nNewSectorID;
    }
    nNewSectorID = {};
    if (nGenerationMode == 0) {
        plan_.Probe = true;
        // Asked of every New System; without a chooser (a test's bare generator) it is No.
        const bool full = chooser && chooser->yesNo(kFullSurveyQuestion);
        nFullSurveyAnswer = full ? 6 : 7;
        plan_.fullSurvey = full;
        bHWSurveyed = bNHWSurveyed = bAstSurveyed = bCHWSurveyed = bCNHWSurveyed = bCAstSurveyed = full;
        nWPSurveyLevel = full ? 2 : 0;
    }

    int32_t typeID = ask({option::SystemType, "Select system type", 0});
    if (typeID == 0 || !rules.systemType(SystemTypeId(typeID))) {
        const auto* row = firstReaching(rules.systemTypes, [](const SystemTypeRow& r) { return r.MaxChance; }, RollDice(100));
        if (!row && !rules.systemTypes.empty()) row = &rules.systemTypes.back();
        if (!row) throw VtError(err::NoCurrentRecord, kProgramSource, "No system types", "GenerateSystem");
        typeID = row->SystemTypeID.value();
    }
    plan_.SystemTypeID = SystemTypeId(typeID);
    plan_.Name = getSystemName(number, plan_.SystemTypeID, &plan_.poolName, false);
    generateStars(*rules.systemType(plan_.SystemTypeID));
    writeNewSystem();
    return true;
}

// ---- Stars ------------------------------------------------------------------------------------

void SystemGenerator::generateStars(const SystemTypeRow& systemType) {
    bStarRandom = false;
    auto starType = [&](const char* caption) -> const StarTypeRow* {
        const StarTypeId id(ask({option::StarType, caption, 0}));
        if (id && rules.starType(id)) return rules.starType(id);
        const auto* row = firstReaching(rules.starTypes, [](const StarTypeRow& r) { return r.MaxChance; }, RollDice(100));
        return row ? row : (rules.starTypes.empty() ? nullptr : &rules.starTypes.back());
    };
    switch (systemType.StarsPossible) {
        case 0:
            generateWarpPoints(0, systemType, nullptr);
            break;
        case 1: {
            const StarTypeRow* t = starType("Select single star type");
            if (!t) break;
            plan_.stars.push_back(StarPlan{t->StarTypeID, 0, 0, {}});
            if (t->PlanetsPossible == 1) generatePlanets(plan_.stars.back(), *t, 0, false);
            restoreControlled();
            generateWarpPoints(0, systemType, t);
            break;
        }
        case 2: {
            const StarTypeRow* a = starType("Select first star type");
            const StarTypeRow* b = starType("Select second star type");
            if (!a || !b) break;
            // The heavier star is the primary; of equal masses the lower type number.
            const StarTypeRow* primary = a;
            const StarTypeRow* second = b;
            if (b->mass > a->mass || (b->mass == a->mass && b->StarTypeID < a->StarTypeID)) std::swap(primary, second);
            double distance = ask({option::CompanionDistance, "Select distance of companion", 0});
            if (distance == 0) distance = bandOrLast(rules.binaryDistances, RollDice(100)).Value + RollDice(100);
            int32_t radian = ask({option::CompanionRadian, "Select radian of companion", 0});
            if (radian == 0) radian = RollDice(12);
            plan_.stars.push_back(StarPlan{primary->StarTypeID, 0, 0, {}});
            plan_.stars.push_back(StarPlan{second->StarTypeID, distance, radian, {}});
            const int binary = wholeRoll(distance);
            if (primary->PlanetsPossible == 1) generatePlanets(plan_.stars[0], *primary, binary, false);
            restoreControlled();
            if (second->PlanetsPossible == 1) generatePlanets(plan_.stars[1], *second, binary, true);
            restoreControlled();
            generateWarpPoints(radian, systemType, second);
            break;
        }
        default:
            break;
    }
}

// ---- Warp points ------------------------------------------------------------------------------

int SystemGenerator::generateWPRadian(int companionRadian) {
    int r = RollDice(12);
    if (companionRadian <= 0) return r;
    for (int i = 0; !radianClearOfCompanion(r, companionRadian); ++i) {
        if (i >= kMaxRerolls) throw GenerationStopped{kNoWarpPointPlace};
        r = RollDice(12);
    }
    return r;
}

int32_t SystemGenerator::rollWarpPointType(int roll) {
    // A roll past the last band takes the last type.
    return std::clamp(bandOrLast(rules.warpPointTypes, roll).Value, 1, kWarpPointTypes);
}

int32_t SystemGenerator::rollWarpPointDistance(int32_t type) {
    int32_t d = 0;
    if (!rules.warpPointDistance(type, RollDice(100), d) && !rules.warpPointDistances.empty())
        d = rules.warpPointDistances.back().Distance[std::clamp(type, 1, kWarpPointTypes) - 1];
    return d;
}

void SystemGenerator::spaceWarpPoint(std::vector<WarpPointRecord>& records, size_t n) {
    int tries = 0;
    for (size_t j = 0; j < n;) {
        if (records[j].Distance == records[n].Distance && records[j].Radian == records[n].Radian) {
            if (++tries > kMaxRerolls) throw GenerationStopped{kNoWarpPointPlace};
            records[n].Distance = rollWarpPointDistance(records[n].WarpPointType);
            j = 0;
        } else {
            ++j;
        }
    }
}

void SystemGenerator::generateWarpPoints(int companionRadian, const SystemTypeRow& systemType,
                                         const StarTypeRow* starType) {
    if (nGenerationMode != 0 && nGenerationMode != 2) return;
    const int32_t t = plan_.SystemTypeID.value();
    if (nGenerationMode == 0 && t == 1) return;
    // A starless system type has no star modifier to add.
    const double starMod = starType ? starType->WPModifier : 0;
    double modifier = systemType.WPModifier;
    if ((nGenerationMode == 0 && t != 2) || (nGenerationMode == 2 && t >= 3)) modifier += starMod;

    int32_t count = 0;
    if (nGenerationMode == 0) {
        count = ask({option::WarpPointCount, "Select number of warp points", 0});
        if (count == 0) count = bandOrLast(rules.totalWarpPoints, RollDice(100) + wholeRoll(modifier)).Value;
    } else {
        count = t == 1 ? 1 : bandOrLast(rules.totalWarpPoints, RollDice(100) + wholeRoll(modifier)).Value;
    }
    count = std::clamp(count, 0, 16);  // the records of one system

    std::vector<WarpPointRecord> records(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
        WarpPointRecord& r = records[n - 1];
        const std::string num = std::to_string(n);
        if (nGenerationMode == 0) {
            int32_t type = ask({option::WarpPointType, "Select warp point type (1-15) for WP " + num, 0});
            r.WarpPointType = type != 0 ? type : rollWarpPointType(RollDice(100) - 26);
            int32_t radian =
                ask({option::WarpPointRadian, "Select warp point radian (1-12) for WP " + num, companionRadian});
            r.Radian = radian != 0 ? radian : generateWPRadian(companionRadian);
            int32_t distance = ask({option::WarpPointDistance, "Select warp point distance for WP " + num, r.WarpPointType});
            r.Distance = distance != 0 ? distance : rollWarpPointDistance(r.WarpPointType);
            spaceWarpPoint(records, n - 1);
            r.Charted = nFullSurveyAnswer == 6 ? 1 : 0;
            r.WPLink = 0;
        } else {
            r.WarpPointType = rollWarpPointType(RollDice(100) + (n == 1 ? 0 : -26));
            r.WPLink = 0;
            if (n == 1) {
                r.Charted = 1;
                r.WPLink = nEntryWarpPointID.value();
            }
            r.Radian = generateWPRadian(companionRadian);
            r.Distance = rollWarpPointDistance(r.WarpPointType);
            spaceWarpPoint(records, n - 1);
        }
    }
    plan_.warpPoints = std::move(records);
}

// ---- Writing ----------------------------------------------------------------------------------

void SystemGenerator::writeNewSystem() {
    Database& db = dbVeltrane();
    Transaction tx(db);
    const auto& g = game();
    const SystemPlan& p = plan_;
    row::System system;
    system.GameID = g.nGameID;
    system.SystemNumber = p.SystemNumber;
    system.SystemTypeID = p.SystemTypeID;
    system.AsteroidBelts = p.AsteroidBelts;
    system.TPlanets = p.TPlanets;
    system.STPlanets = p.STPlanets;
    rows::insert(db, system);
    const SystemId systemID = system.SystemID;
    const int points = p.fullSurvey ? 50 : 0;
    const int wpPoints = p.fullSurvey ? 200 : 0;
    row::RaceSysSurvey survey;
    survey.RaceID = runRace;
    survey.SystemID = system.SystemID;
    survey.Name = p.Name;
    survey.TurnDiscovered = p.TurnDiscovered;
    survey.Xcor = p.Xcor;
    survey.Ycor = p.Ycor;
    survey.ControlRaceID = p.ControlRaceID;
    survey.SectorID = p.SectorID.value();
    survey.Probe = p.Probe ? 1 : 0;
    survey.RoughPoints = survey.DetailedPoints = wpPoints;
    survey.HWPoints = survey.NHWPoints = survey.AstPoints = points;
    survey.CHWPoints = survey.CNHWPoints = survey.CAstPoints = points;
    rows::insertAll(db, survey);  // an empty name is stored as one
    if (p.poolName)
        db.execute("DELETE FROM RaceSystemName WHERE RaceID = ? AND RaceSystemName = ?",
                   {Variant(runRace.value()), Variant(*p.poolName)});
    std::vector<Params> moonRows;
    for (const StarPlan& s : p.stars) {
        row::Star star;
        star.SystemID = system.SystemID;
        star.StarTypeID = s.StarTypeID;
        star.CompanionDist = s.CompanionDist;
        star.CompanionRad = s.CompanionRad;
        rows::insert(db, star);
        for (const PlanetPlan& pl : s.planets) {
            row::Planet planet;
            planet.StarID = star.StarID;
            planet.Mass = pl.Mass;
            planet.Type = pl.Type;
            planet.Order = pl.Order;
            planet.Distance = pl.Distance;
            planet.Radian = pl.Radian;
            planet.NumMoons = pl.NumMoons;
            planet.EnvValueID = pl.EnvValueID;
            planet.MinContentID = pl.MinContentID;
            planet.HabIndex = pl.HabIndex;
            planet.Picture = pl.Picture;
            planet.Name = pl.Name;
            planet.RaceID = pl.RaceID;
            planet.Population = static_cast<double>(pl.Population);
            planet.IU = pl.homePlanet ? 100 : 0;
            planet.TwinDistance = pl.TwinDistance;
            planet.TwinRadian = pl.TwinRadian;
            rows::insertAll(db, planet);  // every column as the plan has it, an empty name as one
            for (const MoonPlan& m : pl.moons)
                moonRows.push_back({planet.PlanetID, Variant(m.Name), Variant(m.Type), m.EnvValueID, m.MinContentID,
                                    Variant(m.Distance), Variant(m.Radian)});
        }
    }
    insertRows(db, "INSERT INTO Moon (PlanetID, Name, \"Type\", EnvValueID, MinContentID, Distance, Radian) VALUES ",
               moonRows);
    std::vector<Params> wpRows;
    // The race's survey rows are made in one statement from the warp points themselves.
    for (const WarpPointRecord& w : p.warpPoints)
        wpRows.push_back({systemID, Variant(w.WarpPointType), Variant(w.Distance), Variant(w.Radian),
                          Variant(w.WPLink)});
    insertRows(db, "INSERT INTO WarpPoint (SystemID, WarpPointType, Distance, Radian, WPLink) VALUES ", wpRows);
    // Only the warp point leading back links anywhere; it is the one charted in an exploration.
    const int charted = nGenerationMode == 0 && nFullSurveyAnswer == 6 ? 1 : 0;
    db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) SELECT ?, WarpPointID, "
               "CASE WHEN WPLink > 0 THEN 1 ELSE ? END, CASE WHEN WPLink > 0 THEN 1 ELSE 0 END FROM WarpPoint "
               "WHERE SystemID = ? ORDER BY WarpPointID",
               {Variant(runRace.value()), Variant(charted), systemID});
    const WarpPointId link(static_cast<int32_t>(db.scalar("SELECT WarpPointID FROM WarpPoint WHERE SystemID = ? AND WPLink > 0 "
                                                          "ORDER BY WarpPointID LIMIT 1",
                                                          {systemID})
                                                    .toLongOr(0)));
    if (link.real()) {
        db.execute("UPDATE WarpPoint SET WPLink = ? WHERE WarpPointID = ?", {link, nEntryWarpPointID});
        markWarpPoint(db, runRace, nEntryWarpPointID, false, true);
    }
    tx.commit();
    nLinkWarpPointID = link;
    nNewSystemID = systemID;
}

void SystemGenerator::linkToExistingSystem(int companionRadian) {
    Database& db = dbVeltrane();
    const SystemId systemID = existingSystemID_;
    struct Existing {
        WarpPointId id;
        int32_t link, distance, radian;
    };
    std::vector<Existing> wps;
    for (const row::WarpPoint& w : rows::select<row::WarpPoint>(db, "WHERE SystemID = ? ORDER BY WarpPointID", {systemID}))
        wps.push_back({w.WarpPointID, w.WPLink, wholeRoll(w.Distance), wholeRoll(w.Radian)});
    const Existing* free = nullptr;
    for (const auto& w : wps)
        if (w.link == 0) {
            free = &w;
            break;
        }
    // A new warp point, rolled before anything is written.
    WarpPointRecord added;
    if (!free) {
        added.WarpPointType = rollWarpPointType(RollDice(100) + 74);
        added.Radian = generateWPRadian(companionRadian);
        added.Distance = rollWarpPointDistance(added.WarpPointType);
        int tries = 0;
        for (size_t j = 0; j < wps.size();) {
            if (wps[j].distance == added.Distance && wps[j].radian == added.Radian) {
                if (++tries > kMaxRerolls) throw GenerationStopped{kNoWarpPointPlace};
                added.Distance = rollWarpPointDistance(added.WarpPointType);
                j = 0;
            } else {
                ++j;
            }
        }
    }

    Transaction tx(db);
    if (!hasSystemSurvey(db, runRace, systemID)) {
        const int32_t number = db.scalar("SELECT SystemNumber FROM System WHERE SystemID = ?", {systemID}).toLong();
        const std::string name = getSystemName(number, plan_.SystemTypeID, nullptr, true);
        const bool full = layout_ == SystemLayout::Full;
        row::RaceSysSurvey survey = reachedSurvey(runRace, systemID, name, shown);
        survey.ControlRaceID = RaceId(full ? runRace.value() : 0);
        survey.SectorID = full ? nNewSectorID.value() : 0;
        rows::insertAll(db, survey);  // an empty name is stored as one
        nNewSectorID = {};
        learnWarpPoints(db, runRace, systemID);
    }
    WarpPointId link;
    if (free) {
        link = free->id;
        db.execute("UPDATE WarpPoint SET WPLink = ? WHERE WarpPointID = ?", {nEntryWarpPointID, link});
        markWarpPoint(db, runRace, link, true, true);
    } else {
        db.execute("INSERT INTO WarpPoint (SystemID, WarpPointType, Distance, Radian, WPLink) VALUES (?, ?, ?, ?, ?)",
                   {systemID, Variant(added.WarpPointType), Variant(added.Distance), Variant(added.Radian),
                    nEntryWarpPointID});
        link = WarpPointId(static_cast<int32_t>(db.lastInsertId()));
        markWarpPoint(db, runRace, link, true, true);
        db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) SELECT RaceID, ?, 0, 0 "
                   "FROM RaceSysSurvey WHERE SystemID = ? AND RaceID <> ?",
                   {link, systemID, Variant(runRace.value())});
    }
    markWarpPoint(db, runRace, nEntryWarpPointID, false, true);
    db.execute("UPDATE WarpPoint SET WPLink = ? WHERE WarpPointID = ?", {link, nEntryWarpPointID});
    tx.commit();
    nLinkWarpPointID = link;
}

// ---- Commands ---------------------------------------------------------------------------------

namespace {

RunResult runGeneration(SystemGenerator& g, RaceId raceID) {
    RunResult r;
    g.runRace = raceID;
    g.bGeneratingSystem = true;
    try {
        if (g.generateSystem()) {
            r.outcome = RunOutcome::Generated;
            r.systemID = g.nNewSystemID;
            return r;
        }
    } catch (const GenerationStopped& s) {
        g.bGeneratingSystem = false;
        g.nNewSectorID = {};
        r.message = s.message;
        r.outcome = RunOutcome::Stopped;
        return r;
    }
    // The run ended without a system waiting for Save or Cancel.
    g.bGeneratingSystem = false;
    g.nNewSectorID = {};
    r.message = g.notice;
    if (g.nGenerationMode == 3) {
        r.outcome = RunOutcome::Linked;
        r.systemID = SystemId(static_cast<int32_t>(
            dbVeltrane().scalar("SELECT SystemID FROM WarpPoint WHERE WarpPointID = ?", {g.nLinkWarpPointID}).toLongOr(0)));
    } else {
        r.outcome = RunOutcome::NotCreated;
    }
    return r;
}

int32_t linkOf(WarpPointId warpPointID) {
    return static_cast<int32_t>(
        dbVeltrane().scalar("SELECT WPLink FROM WarpPoint WHERE WarpPointID = ?", {warpPointID}).toLongOr(0));
}

SystemId systemOf(WarpPointId warpPointID) {
    return SystemId(static_cast<int32_t>(
        dbVeltrane().scalar("SELECT SystemID FROM WarpPoint WHERE WarpPointID = ?", {warpPointID}).toLongOr(0)));
}

}  // namespace

namespace {
// The race a run is for: one of the current game's.
CommandRefusal runRaceRefusal(RaceId raceID) {
    if (!raceID) return std::string("Please choose a Race");
    return std::nullopt;
}
}  // namespace

CommandRefusal GenerateNewSystem::check() const {
    if (const auto r = runRaceRefusal(raceID)) return r;
    // A home run makes the home of a race that has none; its Save sets it.
    if (newRaceHome && rows::get<row::Race>(dbVeltrane(), raceID).SystemID.real()) return std::string(kHasHomeSystem);
    return std::nullopt;
}

namespace {
// A home run makes the home world of a race that has chosen where it lives (the race wizard's
// custom home system); a race without benign T indexes yet (the race window's New) gets none.
RaceCreation homeWorldRule(RaceId raceID) {
    RaceCreation rc;
    const auto hi = raceHIValues(raceID);
    if (!hi) return rc;
    for (std::size_t i = 0; i < hi->size(); ++i) rc.RaceHI[i] = (*hi)[i];
    for (std::size_t i = 1; i <= 10; ++i) rc.active = rc.active || (*hi)[i] == 1;
    return rc;
}
}  // namespace

void GenerateNewSystem::apply() {
    SystemGenerator& g = *gen;
    g.homeRun = newRaceHome;
    g.raceCreation = newRaceHome ? homeWorldRule(raceID) : RaceCreation{};
    g.bManualGeneration = newRaceHome || controlled;
    g.nGenerationMode = 0;
    g.nEntryWarpPointID = {};
    g.nNewSectorID = {};  // only an exploration hands a sector on
    out = runGeneration(g, raceID);
}

CommandRefusal ExploreWarpPoint::check() const {
    if (const auto r = runRaceRefusal(raceID)) return r;
    // The race explores from a system it knows: the warp point's system is on its survey record.
    if (!rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemOf(warpPointID))) return std::string(kNoExploreRecord);
    if (destination != "Unexplored") return std::string(kAlreadyExplored);
    const int32_t link = linkOf(warpPointID);
    if (link < 0) return std::string(kBlackHoleWarpPoint);
    if (link > 0 && !systemOf(WarpPointId(link)).real()) return "Error in cmdExplore. Notify " + ctx().settings.contactAddress;
    return std::nullopt;
}

void ExploreWarpPoint::apply() {
    SystemGenerator& g = *gen;
    g.homeRun = false;
    g.raceCreation = {};
    g.runRace = raceID;
    g.nExploredFromSystemID = g.shown.SystemID;
    g.nNewSectorID = g.layout() == SystemLayout::Full
                         ? AdminCommandId(GetSectorFromSys(g.runRace, g.shown.SystemID))
                         : AdminCommandId();
    Database& db = dbVeltrane();
    g.nEntryWarpPointID = warpPointID;
    const WarpPointId link(linkOf(warpPointID));
    if (!link) {
        g.nGenerationMode = 1;
        g.bHWSurveyed = g.bNHWSurveyed = g.bAstSurveyed = g.bProbed = false;
        out = runGeneration(g, raceID);
        return;
    }
    // The warp point already leads somewhere: the race learns the far side.
    const SystemId farSystem = systemOf(link);
    if (!hasSystemSurvey(db, g.runRace, farSystem)) {
        const auto sys = rows::get<row::System>(db, farSystem);
        const std::string name = g.getSystemName(sys.SystemNumber, sys.SystemTypeID, nullptr, true);
        row::RaceSysSurvey survey = reachedSurvey(g.runRace, sys.SystemID, name, g.shown);
        survey.SectorID = g.nNewSectorID.value();
        rows::insertAll(db, survey);  // an empty name is stored as one
    }
    g.nNewSectorID = {};
    const bool heldFar = !db.scalar("SELECT 1 FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?",
                                    {Variant(g.runRace.value()), link})
                              .isEmpty();
    if (!heldFar) learnWarpPoints(db, g.runRace, farSystem);
    markWarpPoint(db, g.runRace, link, true, true);
    const bool heldEntry = !db.scalar("SELECT 1 FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?",
                                      {Variant(g.runRace.value()), warpPointID})
                                .isEmpty();
    if (heldEntry)
        db.execute("UPDATE RaceWPSurvey SET Explored = 1 WHERE RaceID = ? AND WarpPointID = ?",
                   {Variant(g.runRace.value()), warpPointID});
    out = RunResult{RunOutcome::Linked, farSystem, {}};
    if (!heldEntry) out.message = "ERROR: Unable to locate entry WP in cmdExplore - notify " + ctx().settings.contactAddress;
}

namespace {
// Whether the waiting run made its survey record of the new system.
bool surveyedByRun(const SystemGenerator& g) {
    return rows::find<row::RaceSysSurvey>(dbVeltrane(), g.runRace, g.nNewSystemID).has_value();
}
// The waiting run's race and the system it made (nothing while no run waits).
NamedRows runRows(const SystemGenerator* g) {
    if (!g || !g->runWaiting()) return NamedRows();
    return NamedRows().subject(g->runRace).named(g->nNewSystemID);
}
}  // namespace

NamedRows SaveGeneratedSystem::rows() const { return runRows(gen); }

CommandRefusal SaveGeneratedSystem::check() const {
    if (!gen->runWaiting()) return std::string();  // nothing to save, and nothing to say
    if (!surveyedByRun(*gen)) return std::string(kNoGeneratedSurvey);
    if (name.empty()) return std::string(kEnterSystemName);
    // The name is free when no other system of the race bears it, in any letter case.
    if (dbVeltrane()
            .scalar("SELECT count(*) FROM RaceSysSurvey WHERE RaceID = ? AND SystemID <> ? AND Name = ? COLLATE NOCASE",
                    {gen->runRace, gen->nNewSystemID, Variant(name)})
            .toLong() > 0)
        return std::string(kSystemNameExists);
    return std::nullopt;
}

void SaveGeneratedSystem::apply() {
    SystemGenerator& g = *gen;
    Database& db = dbVeltrane();
    db.execute("UPDATE RaceSysSurvey SET Name = ? WHERE RaceID = ? AND SystemID = ?",
               {Variant(name), g.runRace, g.nNewSystemID});
    wizardHomeSet = raceWizardOpen && g.layout() == SystemLayout::Full;
    if (wizardHomeSet)
        db.execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {g.nNewSystemID, g.runRace});
    if (g.homeRun) {
        // The new race's home: the system just saved.
        db.execute("UPDATE Race SET SystemID = ? WHERE RaceID = ? AND SystemID = 0", {g.nNewSystemID, g.runRace});
        homeSet = true;
    }
    // The wizard has the race's tolerances already: only the race window's New sends the referee
    // back to fill them in.
    if (g.homeRun && !wizardHomeSet) reminder = g.layout() == SystemLayout::Full ? kHomeSystemReminder : kHomeSystemReminderSmall;
    g.bGeneratingSystem = false;
}

void deleteSystemRows(SystemId systemID) { removal::removeRecord(dbVeltrane(), "System", systemID.value()); }

// The system thrown away must be one the run's race has a record of: the run made it so, and a
// system the race has never seen is no run's to remove.
NamedRows CancelGeneratedSystem::rows() const {
    if (!gen || !gen->runWaiting()) return NamedRows();
    return NamedRows().subject(gen->runRace).known(gen->nNewSystemID);
}

CommandRefusal CancelGeneratedSystem::check() const {
    // Only a run waiting for Save or Cancel has a system to throw away; a saved one stays.
    if (!gen->runWaiting()) return std::string();
    return std::nullopt;
}

void CancelGeneratedSystem::apply() {
    SystemGenerator& g = *gen;
    Database& db = dbVeltrane();
    deleteSystemRows(g.nNewSystemID);
    if (const auto& pool = g.takenPoolName())
        db.execute("INSERT INTO RaceSystemName (RaceID, RaceSystemName) SELECT ?, ? WHERE NOT EXISTS "
                   "(SELECT 1 FROM RaceSystemName WHERE RaceID = ? AND RaceSystemName = ?)",
                   {g.runRace, Variant(*pool), g.runRace, Variant(*pool)});
    g.nNewSystemID = {};
    g.bGeneratingSystem = false;
}

}  // namespace vt
