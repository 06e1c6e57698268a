#include "universe/homesystem.h"

#include <set>
#include <vector>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/state.h"
#include "universe/habitability.h"

namespace vt {

// ---- The standard home system ---------------------------------------------------------------

namespace {

// One row of the template's planets.
struct StandardPlanetRow {
    int32_t PlanetID = 0;
    Variant Mass, Order, Distance, Radian, Name, NumMoons, EnvValueID, MinContentID, Picture;
    std::string Type;
};

StandardPlanetRow readStandardPlanet(Recordset& rs) {
    StandardPlanetRow p;
    p.PlanetID = rs["PlanetID"].toLongOr(0);
    p.Mass = rs["Mass"];
    p.Order = rs["Order"];
    p.Distance = rs["Distance"];
    p.Radian = rs["Radian"];
    p.Name = rs["Name"];
    p.NumMoons = rs["NumMoons"];
    p.EnvValueID = rs["EnvValueID"];
    p.MinContentID = rs["MinContentID"];
    p.Picture = rs["Picture"];
    p.Type = rs["Type"].toTextOr("");
    return p;
}

std::vector<StandardPlanetRow> standardPlanets() {
    std::vector<StandardPlanetRow> out;
    Recordset rs = dbVeltrane().openRecordset("SELECT * FROM StandardSysPlanets ORDER BY PlanetID", {},
                                              RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out.push_back(readStandardPlanet(rs));
    return out;
}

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
    Recordset rs = dbVeltrane().openRecordset("SELECT DISTINCT SystemNumber FROM System WHERE SystemNumber BETWEEN 1 AND ?",
                                              {Variant(highest)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) used.insert(rs.field(0).toLongOr(0));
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

int32_t rollStandardDistance(const std::string& typeText) {
    return static_cast<int32_t>(LeadingNumber(ChooseFromRange("WarpPointDistance", "MaxChance", typeText, RollDice(100))));
}

}  // namespace

int32_t CreateStandardSystem(int32_t HIMode, int32_t RaceID) {
    return trap("CreateStandardSystem", [&]() -> int32_t {
        Database& db = dbVeltrane();
        const int32_t number = drawFreeSystemNumber();
        if (number == 0) {
            dialogs().message(kNoFreeSystemNumber);
            return 0;
        }
        const std::vector<StandardPlanetRow> planets = standardPlanets();
        const bool stHome = HIMode == 0;
        const int32_t homeIndex = stHome ? 5 : homeWorldIndex();

        // The counts follow the bodies actually made, so they stay in step with the planets.
        int belts = 0, tPlanets = 0, stPlanets = 0;
        for (const auto& p : planets) {
            const std::string type = p.Type == "T" ? (stHome ? "ST" : "T") : p.Type;
            belts += type == "Ast";
            tPlanets += type == "T";
            stPlanets += type == "ST";
        }

        // The warp points are rolled before anything is written.
        std::vector<StandardWarpPoint> wps(3);
        for (size_t n = 0; n < wps.size(); ++n) {
            StandardWarpPoint& w = wps[n];
            const std::string typeText = ChooseFromRange("WarpPointType", "MaxChance", "WarpPointType", RollDice(100) - 26);
            w.type = static_cast<int32_t>(LeadingNumber(typeText));
            w.radian = RollDice(12);
            w.distance = rollStandardDistance(typeText);
            int tries = 0;
            for (size_t j = 0; j < n;) {
                if (wps[j].distance == w.distance && wps[j].radian == w.radian) {
                    if (++tries > kMaxRerolls)
                        throw VtError(err::Internal, kProgramSource, kNoWarpPointPlace, "CreateStandardSystem");
                    w.distance = rollStandardDistance(typeText);
                    j = 0;
                } else {
                    ++j;
                }
            }
        }

        db.execute("INSERT INTO System (SystemNumber, SystemTypeID, GameID, TurnDiscovered, AsteroidBelts, TPlanets, "
                   "STPlanets) VALUES (?, 4, ?, ?, ?, ?, ?)",
                   {Variant(number), Variant(static_cast<int64_t>(game().nGameID)),
                    Variant(static_cast<int64_t>(game().nGameTurn)), Variant(belts), Variant(tPlanets),
                    Variant(stPlanets)});
        const int32_t systemID = static_cast<int32_t>(db.lastInsertId());
        db.execute("INSERT INTO Star (SystemID, StarTypeID) VALUES (?, 3)", {Variant(systemID)});
        const int32_t starID = static_cast<int32_t>(db.lastInsertId());

        for (const auto& p : planets) {
            const bool home = p.Type == "T";
            db.execute("INSERT INTO Planet (StarID, Mass, \"Order\", Distance, Radian, Name, NumMoons, EnvValueID, "
                       "MinContentID, Picture, \"Type\", Population, RaceID, IU, HabIndex) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {Variant(starID), p.Mass, p.Order, p.Distance, p.Radian, p.Name, p.NumMoons, p.EnvValueID,
                        p.MinContentID, p.Picture, Variant(home ? std::string(stHome ? "ST" : "T") : p.Type),
                        Variant(home ? 2000 : 0), Variant(home ? RaceID : 0), Variant(home ? 100 : 0),
                        Variant(home ? homeIndex : 0)});
            const int32_t planetID = static_cast<int32_t>(db.lastInsertId());
            db.execute("INSERT INTO Moon (PlanetID, Name, \"Type\", Distance, Radian, EnvValueID, MinContentID) "
                       "SELECT ?, Name, \"Type\", Distance, Radian, EnvValueID, MinContentID FROM StandardSysMoons "
                       "WHERE PlanetID = ? ORDER BY rowid",
                       {Variant(planetID), Variant(p.PlanetID)});
        }

        for (const auto& w : wps)
            db.execute("INSERT INTO WarpPoint (SystemID, WarpPointType, Distance, Radian) VALUES (?, ?, ?, ?)",
                       {Variant(systemID), Variant(w.type), Variant(w.distance), Variant(w.radian)});
        db.execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {Variant(systemID), Variant(RaceID)});
        return systemID;
    });
}

void CreateSystemSurvey(int32_t RaceID, int32_t SystemID, const std::string& name) {
    trap("CreateSystemSurvey", [&] {
        Database& db = dbVeltrane();
        const Variant race(RaceID), sys(SystemID);
        db.execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, ControlRaceID, Name, Probe, TurnDiscovered, "
                   "RoughPoints, DetailedPoints, HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints) "
                   "SELECT ?, ?, ?, ?, 1, ?, 200, 200, 50, 50, 50, 50, 50, 50 WHERE NOT EXISTS "
                   "(SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?)",
                   {race, sys, race, Variant(name), Variant(static_cast<int64_t>(game().nGameTurn)), race, sys});
        db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted) SELECT ?, w.WarpPointID, "
                   "CASE WHEN t.Closed = 0 THEN 1 ELSE 0 END FROM WarpPoint w JOIN WarpPointType t ON "
                   "t.WarpPointType = w.WarpPointType WHERE w.SystemID = ? AND NOT EXISTS (SELECT 1 FROM "
                   "RaceWPSurvey s WHERE s.RaceID = ? AND s.WarpPointID = w.WarpPointID) ORDER BY w.WarpPointID",
                   {race, sys, race});
    });
}

int32_t createStandardHomeSystem(int32_t RaceID, const std::string& name) {
    if (name.empty()) {
        dialogs().message(kSelectSystemName);
        return 0;
    }
    SetRaceHIValues(RaceID);
    const int32_t systemID = CreateStandardSystem(habitability().nHIMode, RaceID);
    if (systemID > 0) CreateSystemSurvey(RaceID, systemID, name);
    return systemID;
}

}  // namespace vt
