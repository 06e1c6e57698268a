#include "economy/racemoney.h"

#include <algorithm>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/EconomicTurns.h"
#include "row/GovType.h"
#include "row/HullType.h"
#include "row/TechResearchType.h"
#include "row/TechSystem.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

struct PoolUse {
    double H{}, Q{};
    VT_COLUMNS(PoolUse, H, Q)
};

// A technology being researched and its race's government type.
struct ResearchRow {
    RaceTechId RaceTechID;
    int32_t TechID{}, Type{};
    double Paid{};
    GovTypeId GovTypeID;
    VT_COLUMNS(ResearchRow, RaceTechID, TechID, Type, Paid, GovTypeID)
};

struct CraftByHull {
    HullTypeId HullTypeID;
    int32_t n{};
    VT_COLUMNS(CraftByHull, HullTypeID, n)
};

struct PopulationFigure {
    double P{};
    VT_COLUMNS(PopulationFigure, P)
};

// Half the smaller of the capacity beyond twice the base and the idle capacity, taken from the
// government's share. Tasks beyond the base and government pools leave a negative idle figure,
// which, being the smaller, adds to the share: the network is working above its pools.
double poolPart(double govt, double total, double twiceBase, double idle) {
    if (total <= twiceBase) return govt;
    const double excess = total - twiceBase;
    return govt - std::min(excess, idle) / 2;
}

}  // namespace

double freightPoolIncome(double base, double extraH, double extraQ, double govtH, double govtQ, double holdsUsed,
                         double quartersUsed) {
    const double holds = poolPart(govtH, base + extraH + govtH, 2 * base, base + govtH - holdsUsed);
    const double quarters = 1.5 * poolPart(govtQ, base / 2 + extraQ + govtQ, base, base / 2 + govtQ - quartersUsed);
    return holds + quarters;
}

void CalculateCFNIncome(RaceId raceID) {
    const auto used = rows::queryFirst<PoolUse>(db(),
                                                "SELECT COALESCE(SUM(Holds), 0) AS H, COALESCE(SUM(Quarters), 0) AS Q FROM CFNTasks"
                                                " WHERE RaceID = ? AND GameID = ?",
                                                {L(raceID.value()), game().nGameID});
    if (const auto e = rows::first<row::EconomicTurns>(db(), "WHERE RaceID = ?", {L(raceID.value())}))
        db().execute("UPDATE EconomicTurns SET CFNIncome = ? WHERE RaceID = ?",
                     {freightPoolIncome(e->BaseCFN, e->ExtraCFNH, e->ExtraCFNQ, e->GovtCFNH, e->GovtCFNQ, used->H, used->Q), L(raceID.value())});
}

int32_t CountSystemCFNItems(RaceId raceID, SystemId systemID) {
    const Params p{L(raceID.value()), L(systemID.value())};
    const long items = db().scalar("SELECT COALESCE(SUM(i.NumExpend), 0) FROM SystemItem i JOIN Expendables x ON x.ExpendID = i.ExpendID"
                                   " WHERE i.RaceID = ? AND i.SystemID = ? AND x.CFNCapable <> 0",
                                   p)
                           .toLongOr(0);
    // Craft carried by hulls without engines of their own.
    const auto hulls = rules<row::HullType>();
    long craft = 0;
    for (const CraftByHull& h : rows::query<CraftByHull>(
             db(),
             "SELECT d.HullTypeID, SUM(sc.Number) AS n FROM ShipSC sc JOIN Expendables x ON x.ExpendID = sc.ExpendID"
             " JOIN Ship s ON s.ShipID = sc.ShipID JOIN Fleet f ON f.FleetID = s.FleetID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipDesign d ON d.ShipDesignID = c.DesignID"
             " WHERE f.RaceID = ? AND f.SystemID = ? AND x.CFNCapable <> 0 GROUP BY d.HullTypeID",
             p))
        if (const row::HullType* hull = hulls->find(h.HullTypeID); hull && hull->EngPerMP == 0) craft += h.n;
    return static_cast<int32_t>(items + craft);
}

std::vector<std::string> UpdateTechResearchPayment() {
    std::vector<std::string> told;
    const auto techs = rules<row::TechSystem>();
    const auto types = rules<row::TechResearchType>();
    const auto govts = rules<row::GovType>();
    for (const ResearchRow& r : rows::query<ResearchRow>(
             db(),
             "SELECT t.RaceTechID, t.TechID, t.Type, t.Paid, r.GovTypeID FROM RaceTech t JOIN Race r ON r.RaceID = t.RaceID"
             " WHERE r.GameID = ? AND r.\"Default\" = 0 AND t.Researching IN (1, 3) ORDER BY t.RaceID, t.RaceTechID",
             {game().nGameID})) {
        const row::TechSystem* tech = techs->find(TechSystemId(r.TechID));
        const row::TechResearchType* type = types->find(ResearchTypeId(r.Type));
        if (!tech || !type) {
            told.push_back(kPaymentSystemOrTypeMissing);
            continue;
        }
        const row::GovType* govt = govts->find(r.GovTypeID);
        if (!govt) continue;  // a government type that is gone: nothing to charge against
        const double full = tech->DevelopCost * type->CostMod * govt->ResearchCost;
        if (r.Paid < full) db().execute("UPDATE RaceTech SET Paid = ? WHERE RaceTechID = ?", {full, r.RaceTechID});
    }
    return told;
}

int32_t CalculatePopulation(RaceId raceID) {
    double total = 0;
    for (const char* sql : {"SELECT Population AS P FROM Planet WHERE RaceID = ?", "SELECT Population2 AS P FROM Planet WHERE RaceID2 = ?",
                            "SELECT Population AS P FROM Moon WHERE RaceID = ?", "SELECT Population2 AS P FROM Moon WHERE RaceID2 = ?"})
        for (const PopulationFigure& f : rows::query<PopulationFigure>(db(), sql, {L(raceID.value())})) total = roundHalfEven(total + f.P);
    return static_cast<int32_t>(total);
}

void ChangePopulations(RaceId givingRaceID, RaceId receivingRaceID) {
    const Params gr{L(receivingRaceID.value()), L(givingRaceID.value()), game().nGameID};
    // Tested body by body from the race's own rows: a list of every body of the game would be
    // hundreds of thousands of rows in a large campaign.
    const std::string planetsOfGame =
        " EXISTS (SELECT 1 FROM Star st JOIN System s ON s.SystemID = st.SystemID WHERE st.StarID = Planet.StarID AND s.GameID = ?)";
    const std::string moonsOfGame =
        " EXISTS (SELECT 1 FROM Planet p JOIN Star st ON st.StarID = p.StarID JOIN System s ON s.SystemID = st.SystemID"
        " WHERE p.PlanetID = Moon.PlanetID AND s.GameID = ?)";
    for (const auto& [table, ofGame] : {std::pair{"Planet", planetsOfGame}, std::pair{"Moon", moonsOfGame}})
        for (const char* col : {"RaceID", "RaceID2"})
            db().execute(std::string("UPDATE ") + table + " SET " + col + " = ? WHERE " + col + " = ? AND" + ofGame, gr);
    // A world the receiving race now holds twice becomes one population in its first slot. Its
    // second race column is emptied, so a later amalgamation finds nothing to merge there again
    // and leaves occupations marked since alone.
    const Params rg{L(receivingRaceID.value()), L(receivingRaceID.value()), game().nGameID};
    for (const auto& [table, ofGame] : {std::pair{"Moon", moonsOfGame}, std::pair{"Planet", planetsOfGame}})
        db().execute(std::string("UPDATE ") + table +
                         " SET Population = Population + Population2, IU = IU + IU2, Population2 = 0, IU2 = 0,"
                         " OccupyingRaceID = 0, OccupyingRaceID2 = 0, RaceID2 = 0 WHERE RaceID = ? AND RaceID2 = ? AND" + ofGame,
                     rg);
}

}  // namespace vt::economy
