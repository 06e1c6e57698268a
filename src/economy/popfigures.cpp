#include "economy/popfigures.h"

#include <cmath>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/shorthand.h"
#include "row/EconomicTurns.h"
#include "row/Race.h"
#include "row/rules.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;


std::optional<row::Race> gameRace(RaceId raceID) {
    return rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {L(raceID.value()), game().nGameID});
}

double readinessModifier(ReadinessId readinessID) {
    const row::ReadinessState* r = rules<row::ReadinessState>()->find(readinessID);
    return r ? r->Modifier : 0;
}

struct ReadinessUpkeep {
    ReadinessId ReadinessID;
    double upkeep{};
    VT_COLUMNS(ReadinessUpkeep, ReadinessID, upkeep)
};

struct ReadinessCraft {
    ReadinessId ReadinessID;
    ExpendId ExpendID;
    double number{};
    VT_COLUMNS(ReadinessCraft, ReadinessID, ExpendID, number)
};

struct ForcesByType {
    PCFTypeId PCFTypeID;
    double units{};
    VT_COLUMNS(ForcesByType, PCFTypeID, units)
};

struct MagazineSums {
    double missile{}, fighter{};
    VT_COLUMNS(MagazineSums, missile, fighter)
};

}  // namespace

double governmentModifier(RaceId raceID) {
    const auto race = rows::find<row::Race>(db(), RaceId(raceID));
    if (!race) return 1;
    const row::GovType* g = rules<row::GovType>()->find(race->GovTypeID);
    return g ? g->Maintenance : 1;
}

double fleetMaintenance(RaceId raceID) {
    // The fleets' ships grouped by readiness; a fleet without a readiness row counts nothing.
    double total = 0;
    for (const ReadinessUpkeep& u : rows::query<ReadinessUpkeep>(
             db(),
             "SELECT f.ReadinessID, SUM(c.MaintenanceCost) AS upkeep FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE f.RaceID = ? AND s.Destroyed = 0 GROUP BY f.ReadinessID",
             {L(raceID.value())}))
        total += u.upkeep * readinessModifier(u.ReadinessID);
    const auto& expendables = *rules<row::Expendables>();
    for (const ReadinessCraft& c : rows::query<ReadinessCraft>(
             db(),
             "SELECT f.ReadinessID, sc.ExpendID, SUM(sc.Number) AS number FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipSC sc ON sc.ShipID = s.ShipID"
             " WHERE f.RaceID = ? AND s.Destroyed = 0 GROUP BY f.ReadinessID, sc.ExpendID",
             {L(raceID.value())})) {
        const row::Expendables* e = expendables.find(c.ExpendID);
        if (e && e->Type == expendType(ExpendTypeKind::Fighter)) total += c.number * readinessModifier(c.ReadinessID);
    }
    return total * governmentModifier(raceID);
}

double pcfMaintenance(RaceId raceID) {
    double total = 0;
    const auto& pcf = *rules<row::PCF>();
    for (const ForcesByType& f : rows::query<ForcesByType>(
             db(),
             "SELECT r.PCFTypeID, SUM(r.NumberPCF) AS units FROM RacePCF r WHERE r.RaceID = ? AND ("
             " (r.PlanetID > 0 AND EXISTS (SELECT 1 FROM Planet p WHERE p.PlanetID = r.PlanetID)) OR"
             " (r.MoonID > 0 AND EXISTS (SELECT 1 FROM Moon m WHERE m.MoonID = r.MoonID))) GROUP BY r.PCFTypeID",
             {L(raceID.value())}))
        if (const row::PCF* p = pcf.find(f.PCFTypeID)) total += f.units * p->Cost;
    return total * governmentModifier(raceID) * 0.15;
}

double govtPoolMaintenance(RaceId raceID) {
    const double total = db().scalar("SELECT COALESCE(SUM(c.MaintenanceCost * g.NumShips), 0) FROM GovtPool g"
                                     " JOIN ShipClass c ON c.ShipClassID = g.ShipClassID WHERE g.RaceID = ?",
                                     {L(raceID.value())})
                             .toDoubleOr(0);
    return total * governmentModifier(raceID);
}

double fundMaintenance(double missileFund, double fighterFund, double modifier) { return (missileFund + fighterFund) * 0.15 * modifier; }

Magazines magazineTotals(RaceId raceID) {
    Magazines m;
    if (const auto sums = rows::queryFirst<MagazineSums>(
            db(),
            "SELECT COALESCE(SUM(c.MagazineCapacity * c.AmmoCost / 100.0), 0) AS missile,"
            " COALESCE(SUM(c.MagazineCapacitySF * c.AmmoCostSF / 100.0), 0) AS fighter"
            " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN Fleet f ON f.FleetID = s.FleetID"
            " WHERE c.RaceID = ? AND f.ReadinessID > 1 AND s.Destroyed = 0",
            {L(raceID.value())})) {
        m.missile = Round(static_cast<float>(sums->missile), 1);
        m.fighter = Round(static_cast<float>(sums->fighter), 1);
    }
    return m;
}

std::string loadoutText(double fund, double magazines) {
    if (!(magazines > 0) || !(fund > 0)) return "N/A";
    return FixedText(fund / magazines, 1);
}

double fundChangeCost(double magazines, double desiredLoadout, double storedFund, bool& reduction) {
    // Priced from the cost as shown, one decimal.
    const double cost = LeadingNumber(FixedText(magazines * desiredLoadout - storedFund, 1));
    reduction = cost < 0;
    return reduction ? cost * 0.3 : cost;
}

void SaveFunds::apply() {
    auto race = gameRace(raceID);
    // The loadouts from the magazines as they stand, not as a window last counted them.
    const Magazines magazines = magazineTotals(raceID);
    race->MissileLoadout = magazines.missile > 0 && missileFund > 0 ? missileFund / magazines.missile : 0;
    race->FighterLoadout = magazines.fighter > 0 && fighterFund > 0 ? fighterFund / magazines.fighter : 0;
    race->MissileFund = missileFund;
    race->FighterFund = fighterFund;
    rows::update(db(), *race, &row::Race::MissileLoadout, &row::Race::FighterLoadout, &row::Race::MissileFund, &row::Race::FighterFund);
    db().execute("UPDATE EconomicTurns SET OldMFBalance = ?, OldFFBalance = ? WHERE RaceID = ? AND StartingTurn <> 0",
                 {missileFund.value(), fighterFund.value(), L(raceID.value())});
}

std::string toleranceText(const long raceHI[11]) {
    std::string list;
    for (int n = 1; n <= 10; ++n)
        if (raceHI[n] == 1) list += std::to_string(n) + " ";
    std::string text = list.empty() ? "" : "T (HI " + list + ")";
    if (raceHI[0] == 1) text += list.empty() ? " ST Worlds only" : ", ST";
    return text;
}


PopulationRace readPopulationRace(RaceId raceID) {
    PopulationRace p;
    if (const auto race = gameRace(raceID)) {
        p.techLevel = race->TechLevel;
        p.missileFund = race->MissileFund;
        p.fighterFund = race->FighterFund;
        p.moonsOn = race->MoonsOn != 0;
        p.maintOn = race->MaintOn != 0;
        p.tstOnly = race->TSTOnly != 0;
    }
    return p;
}

void StoreSwitch::apply() {
    const char* column = which == PopSwitch::Moons ? "MoonsOn" : which == PopSwitch::Maintenance ? "MaintOn" : "TSTOnly";
    db().execute(std::string("UPDATE Race SET ") + column + " = ? WHERE RaceID = ?", {L(on ? 1 : 0), L(raceID.value())});
}

}  // namespace vt::economy
