#include "messages/analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "economy/ledger.h"
#include "core/rules/kinds.h"
#include "economy/income.h"
#include "row/AdminCommand.h"
#include "row/EconomicTurns.h"
#include "row/GovType.h"
#include "row/PCF.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/ReadinessState.h"
#include "row/TechResearchType.h"
#include "row/TechSystem.h"

namespace vt::analysis {

double peopleUnits(double P) {
    if (P < 151) return P;
    if (P < 401) return 150 + 2.6 * (P - 150);
    if (P < 801) return 800 + 18 * (P - 400);
    if (P < 1601) return 8000 + 90 * (P - 800);
    return 80000 + 450 * (P - 1600);
}

int32_t addRounded(int32_t total, double value) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(total) + value));
}

void PopulationTotal::add(double P) { total = addRounded(total, people ? peopleUnits(P) : P); }

void AnalysisSort::clicked(int column, bool textColumn, bool& ascending) {
    flag = column == lastColumn ? !flag : true;
    lastColumn = column;
    ascending = textColumn ? flag : !flag;
}

double shownOneDecimal(double v) {
    double out = 0;
    parseNumber(FixedText(v, 1), out);
    return out;
}

namespace {


// Every population slot of the race: its system and population, both slots of a world apart.
struct Slot {
    SystemId systemID;
    double population = 0;
};

struct SlotPopulation {
    SystemId SystemID;
    double Pop{};
    VT_COLUMNS(SlotPopulation, SystemID, Pop)
};

struct SystemOnly {
    SystemId SystemID;
    VT_COLUMNS(SystemOnly, SystemID)
};

// A cost that falls in a system.
struct SystemCost {
    SystemId SystemID;
    double Cost{};
    VT_COLUMNS(SystemCost, SystemID, Cost)
};

struct ClassShips {
    SystemId SystemID;
    ReadinessId Readiness;
    double HullSpaces{}, Maint{};
    HullTypeId HullType;
    int32_t N{};
    VT_COLUMNS(ClassShips, SystemID, Readiness, HullSpaces, Maint, HullType, N)
};

struct ForcesRow {
    SystemId SystemID;
    PCFTypeId PCFTypeID;
    double NumberPCF{};
    VT_COLUMNS(ForcesRow, SystemID, PCFTypeID, NumberPCF)
};

struct ClassCount {
    double HullSpaces{};
    int32_t N{};
    VT_COLUMNS(ClassCount, HullSpaces, N)
};

struct ResearchInSystem {
    SystemId SystemID;
    int32_t State{}, TechID{}, Type{};
    double Paid{};
    GovTypeId GovTypeID;
    VT_COLUMNS(ResearchInSystem, SystemID, State, TechID, Type, Paid, GovTypeID)
};
std::vector<Slot> populationSlots(RaceId raceID) {
    static const char* const sql =
        "SELECT Star.SystemID AS SystemID, Planet.Population AS Pop FROM Planet JOIN Star ON Star.StarID = "
        "Planet.StarID WHERE Planet.RaceID = ?1 "
        "UNION ALL SELECT Star.SystemID, Planet.Population2 FROM Planet JOIN Star ON Star.StarID = Planet.StarID "
        "WHERE Planet.RaceID2 = ?1 "
        "UNION ALL SELECT Star.SystemID, Moon.Population FROM Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID "
        "JOIN Star ON Star.StarID = Planet.StarID WHERE Moon.RaceID = ?1 "
        "UNION ALL SELECT Star.SystemID, Moon.Population2 FROM Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID "
        "JOIN Star ON Star.StarID = Planet.StarID WHERE Moon.RaceID2 = ?1";
    std::vector<Slot> out;
    for (const SlotPopulation& p : rows::query<SlotPopulation>(dbVeltrane(), sql, {Variant(raceID)}))
        out.push_back({p.SystemID, p.Pop});
    return out;
}

// The systems where the race occupies a population.
std::set<SystemId> occupiedSystems(RaceId raceID) {
    // Each slot on its own: the occupation indexes hold only occupied slots (<> 0).
    static const char* const sql =
        "SELECT Star.SystemID AS SystemID FROM Planet JOIN Star ON Star.StarID = Planet.StarID "
        "WHERE Planet.OccupyingRaceID = ?1 AND Planet.OccupyingRaceID <> 0 "
        "UNION SELECT Star.SystemID FROM Planet JOIN Star ON Star.StarID = Planet.StarID "
        "WHERE Planet.OccupyingRaceID2 = ?1 AND Planet.OccupyingRaceID2 <> 0 "
        "UNION SELECT Star.SystemID FROM Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID "
        "JOIN Star ON Star.StarID = Planet.StarID WHERE Moon.OccupyingRaceID = ?1 AND Moon.OccupyingRaceID <> 0 "
        "UNION SELECT Star.SystemID FROM Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID "
        "JOIN Star ON Star.StarID = Planet.StarID WHERE Moon.OccupyingRaceID2 = ?1 AND Moon.OccupyingRaceID2 <> 0";
    std::set<SystemId> out;
    for (const SystemOnly& s : rows::query<SystemOnly>(dbVeltrane(), sql, {Variant(raceID)})) out.insert(s.SystemID);
    return out;
}

// The race's ships counted by class, with where their fleets are and in what state.
struct ShipGroup {
    SystemId systemID;
    ReadinessId readiness;
    double modifier = 0;
    double hullSpaces = 0;
    double maintenance = 0;
    HullTypeId hullType;
    int count = 0;
};
std::vector<ShipGroup> shipGroups(RaceId raceID) {
    static const char* const sql =
        "SELECT Fleet.SystemID AS SystemID, Fleet.ReadinessID AS Readiness, "
        "ShipClass.HullSpaces AS HullSpaces, ShipClass.MaintenanceCost AS Maint, ShipDesign.HullTypeID AS HullType, "
        "COUNT(*) AS N FROM Ship JOIN Fleet ON Fleet.FleetID = Ship.FleetID "
        "JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID "
        "JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE Ship.RaceID = ? "
        "GROUP BY Fleet.SystemID, Fleet.ReadinessID, Ship.ShipClassID";
    std::vector<ShipGroup> out;
    const auto readiness = rules<row::ReadinessState>();
    for (const ClassShips& c : rows::query<ClassShips>(dbVeltrane(), sql, {Variant(raceID)}))
        // A fleet in a state the rules do not know is not counted.
        if (const row::ReadinessState* state = readiness->find(c.Readiness))
            out.push_back({c.SystemID, c.Readiness, state->Modifier, c.HullSpaces, c.Maint, c.HullType, c.N});
    return out;
}

}  // namespace

std::vector<RaceEntry> gameRaces() {
    std::vector<RaceEntry> out;
    for (const auto& r : rows::select<row::Race>(dbVeltrane(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT",
                                                 {currentGameId()}))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

double CompareRow::total() const { return economy::shownSum({production, occupation, trade}); }

std::vector<CompareRow> raceComparison(bool people) {
    std::vector<CompareRow> out;
    Database& db = dbVeltrane();
    for (const auto& [race, money] : rows::join<row::Race, row::EconomicTurns>(
             db, "Race JOIN EconomicTurns ON EconomicTurns.RaceID = Race.RaceID WHERE Race.GameID = ? AND "
                 "Race.ChartShow = 1",
             {currentGameId()})) {
        CompareRow r;
        r.RaceID = race.RaceID;
        r.RaceName = race.RaceName;
        r.TechLevel = race.TechLevel;
        PopulationTotal pop{people};
        std::set<SystemId> systems;
        for (const Slot& s : populationSlots(r.RaceID)) {
            systems.insert(s.systemID);
            pop.add(s.population);
            ++r.worlds;
        }
        r.systems = static_cast<int>(systems.size());
        r.population = pop.shown();
        // The ledger's own lines, so the comparison and the economics window give one figure.
        const economy::Ledger ledger = economy::readLedger(RaceId(r.RaceID));
        r.production = ledger.production;
        r.occupation = ledger.occupied;
        r.trade = ledger.trade;
        // Ships whatever their fleet or state; a ship without its class or design is not counted.
        for (const ClassCount& c : rows::query<ClassCount>(
                 db,
                 // Counted by class in the race's index of ships first, then each class looked up once.
                 "SELECT ShipClass.HullSpaces AS HullSpaces, g.N AS N FROM (SELECT ShipClassID, COUNT(*) AS N FROM Ship"
                 " WHERE RaceID = ? GROUP BY ShipClassID) g JOIN ShipClass ON ShipClass.ShipClassID = g.ShipClassID"
                 " JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE ShipDesign.HullTypeID <> ?"
                 " ORDER BY g.ShipClassID",
                 {Variant(r.RaceID), hullTypeId(HullKind::SpaceStation)})) {
            const int n = c.N;
            const double hs = c.HullSpaces;
            r.ships += n;
            for (int i = 0; i < n; ++i) r.hullSpaces = addRounded(r.hullSpaces, hs);
        }
        out.push_back(std::move(r));
    }
    std::stable_sort(out.begin(), out.end(), [](const CompareRow& a, const CompareRow& b) { return a.RaceName < b.RaceName; });
    return out;
}

void shareOut(std::vector<SectorRow>& rows, const RaceShares& race) {
    double totalProduction = 0, totalMaintenance = 0;
    float totalResearch = 0;
    for (const SectorRow& r : rows) {
        totalProduction += r.production;
        totalMaintenance += r.maintenance;
        totalResearch += r.research;
    }
    const float remainder = race.research - totalResearch;
    for (SectorRow& r : rows) {
        const double P = shownOneDecimal(r.production);
        const double productionShare = totalProduction != 0 ? P / totalProduction : 0;
        r.trade = shownOneDecimal(productionShare * race.trade);
        r.totalIncome = shownOneDecimal(P + shownOneDecimal(r.occupation) + r.trade);
        const double M = shownOneDecimal(r.maintenance);
        r.maintenance = shownOneDecimal(M + (totalMaintenance != 0 ? M / totalMaintenance * race.fundUpkeep : 0));
        r.research = static_cast<float>(shownOneDecimal(static_cast<float>(remainder * productionShare) + r.research));
        r.available = shownOneDecimal(r.totalIncome - r.cfn - static_cast<double>(r.research) - r.construction -
                                      r.maintenance);
    }
}

namespace {

// The sector rows being filled, and where each system the race knows lies.
struct SectorBook {
    SectorFigures& out;
    std::map<int32_t, std::size_t> rowOf;  // sector -> row
    std::map<SystemId, int32_t> sectorOf;  // system -> sector (0: none)

    // The row of the sector a system lies in; nullptr outside every sector.
    SectorRow* rowFor(SystemId systemID) {
        auto s = sectorOf.find(systemID);
        if (s == sectorOf.end()) return nullptr;
        auto r = rowOf.find(s->second);
        return r == rowOf.end() ? nullptr : &out.rows[r->second];
    }
    std::size_t indexOf(const SectorRow* r) const { return static_cast<std::size_t>(r - out.rows.data()); }
};

void addSectorPopulations(SectorBook& book, RaceId raceID, bool people) {
    auto& rows = book.out.rows;
    std::vector<PopulationTotal> pops(rows.size(), PopulationTotal{people});
    std::map<std::size_t, std::set<SystemId>> inhabited;  // sector row -> systems
    for (const Slot& s : populationSlots(raceID))
        if (SectorRow* r = book.rowFor(s.systemID)) {
            ++r->worlds;
            pops[book.indexOf(r)].add(s.population);
            inhabited[book.indexOf(r)].insert(s.systemID);
        }
    for (const auto& [i, systems] : inhabited) {
        SectorRow& r = rows[i];
        r.inhabitedSystems = static_cast<int>(systems.size());
        for (SystemId sys : systems) {
            double ignored = 0;
            r.production += economy::CalculateSystemIncome(sys, raceID, ignored);
        }
    }
    for (SystemId sys : occupiedSystems(raceID))
        if (SectorRow* r = book.rowFor(sys)) r->occupation += economy::CalculateSystemOccupationIncome(sys, raceID);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].population = pops[i].shown();
}

// Ships: counted wherever they are in the sector; out-of-supply fleets pay no maintenance.
void addSectorShips(SectorBook& book, RaceId raceID) {
    for (const ShipGroup& g : shipGroups(raceID)) {
        const double maintenance = !(g.readiness == ReadinessKind::OutOfSupply) ? g.maintenance * g.modifier * g.count : 0;
        auto s = book.sectorOf.find(g.systemID);
        if (s == book.sectorOf.end()) continue;  // a system the race has no record of counts nowhere
        if (s->second == 0) {
            book.out.outsideMaintenance += maintenance;
            continue;
        }
        SectorRow* r = book.rowFor(g.systemID);
        if (!r) continue;
        r->ships += g.count;
        if (!(g.hullType == HullKind::SpaceStation))
            for (int i = 0; i < g.count; ++i) r->hullSpaces = addRounded(r->hullSpaces, g.hullSpaces);
        r->maintenance += maintenance;
    }
}

// Ground forces: each sector its own forces, so every unit's upkeep is counted once.
void addSectorGroundForces(SectorBook& book, Database& db, RaceId raceID) {
    const auto pcf = rules<row::PCF>();
    std::vector<float> forces(book.out.rows.size(), 0.0f);
    for (const ForcesRow& f : rows::query<ForcesRow>(
             db,
             "SELECT Star.SystemID AS SystemID, RacePCF.PCFTypeID, RacePCF.NumberPCF FROM RacePCF "
             "LEFT JOIN Moon ON Moon.MoonID = RacePCF.MoonID AND RacePCF.MoonID <> 0 "
             "JOIN Planet ON Planet.PlanetID = CASE WHEN RacePCF.MoonID <> 0 THEN Moon.PlanetID ELSE RacePCF.PlanetID END "
             "JOIN Star ON Star.StarID = Planet.StarID WHERE RacePCF.RaceID = ?",
             {Variant(raceID)})) {
        const row::PCF* type = pcf->find(f.PCFTypeID);
        if (!type) continue;
        if (SectorRow* r = book.rowFor(f.SystemID))
            forces[book.indexOf(r)] += static_cast<float>(type->Cost * f.NumberPCF);
    }
    for (std::size_t i = 0; i < book.out.rows.size(); ++i) book.out.rows[i].maintenance += 0.15 * forces[i];
}

// Construction not yet begun at the yards' complexes, and freight network tasks by the system
// they start from.
void addSectorConstructionAndFreight(SectorBook& book, Database& db, RaceId raceID) {
    for (const SystemCost& c : rows::query<SystemCost>(db,
                                                       "SELECT Fleet.SystemID AS SystemID, ShipyardTask.Cost AS Cost FROM ShipyardTask "
                                                       "JOIN Shipyards ON Shipyards.ShipyardID = ShipyardTask.ShipyardID "
                                                       "JOIN Fleet ON Fleet.FleetID = Shipyards.ComplexFleetID "
                                                       "WHERE ShipyardTask.RaceID = ? AND ShipyardTask.CompletedSpaces = 0",
                                                       {Variant(raceID)}))
        if (SectorRow* r = book.rowFor(c.SystemID)) r->construction += c.Cost;
    for (const SystemCost& c : rows::query<SystemCost>(
             db, "SELECT StartSystemID AS SystemID, CFNCost + ColCost AS Cost FROM CFNTasks WHERE RaceID = ?", {Variant(raceID)}))
        if (SectorRow* r = book.rowFor(c.SystemID)) r->cfn += c.Cost;
}

// Research in the sector's systems: what is still to pay (state 1) or the whole cost (state 3).
void addSectorResearch(SectorBook& book, Database& db, RaceId raceID) {
    const auto techs = rules<row::TechSystem>();
    const auto types = rules<row::TechResearchType>();
    const auto govts = rules<row::GovType>();
    for (const ResearchInSystem& t : rows::query<ResearchInSystem>(
             db,
             "SELECT RaceTech.SystemID AS SystemID, RaceTech.Researching AS State, RaceTech.TechID, RaceTech.Type, "
             "RaceTech.Paid AS Paid, Race.GovTypeID FROM RaceTech JOIN Race ON Race.RaceID = RaceTech.RaceID "
             "WHERE RaceTech.RaceID = ? AND RaceTech.Researching IN (1, 3)",
             {Variant(raceID)})) {
        const row::TechSystem* tech = techs->find(TechSystemId(t.TechID));
        const row::TechResearchType* type = types->find(ResearchTypeId(t.Type));
        const row::GovType* govt = govts->find(t.GovTypeID);
        if (!tech || !type || !govt) continue;  // research the rules cannot price is not counted
        SectorRow* r = book.rowFor(t.SystemID);
        if (!r) continue;
        const float cost = static_cast<float>(tech->DevelopCost) * static_cast<float>(type->CostMod) *
                           static_cast<float>(govt->ResearchCost);
        const float paid = static_cast<float>(t.Paid);
        if (t.State == 3) r->research += cost;
        else if (paid < cost) r->research += cost - paid;
    }
}

}  // namespace

SectorFigures sectorFigures(const RaceAccess& access, RaceId raceID, bool people) {
    access.require(raceID);
    SectorFigures out;
    Database& db = dbVeltrane();
    SectorBook book{out, {}, {}};
    for (const auto& s : rows::select<row::AdminCommand>(db, "WHERE RaceID = ? AND Sector = 1", {Variant(raceID)})) {
        book.rowOf[s.AdminCommandID.value()] = out.rows.size();
        SectorRow r;
        r.SectorID = s.AdminCommandID.value();
        r.name = s.ACDescription;
        out.rows.push_back(r);
    }
    for (const auto& s : rows::select<row::RaceSysSurvey>(db, "WHERE RaceID = ?", {Variant(raceID)})) {
        book.sectorOf[s.SystemID] = s.SectorID;
        if (auto it = book.rowOf.find(s.SectorID); it != book.rowOf.end()) ++out.rows[it->second].systems;
    }
    addSectorPopulations(book, raceID, people);
    addSectorShips(book, raceID);
    addSectorGroundForces(book, db, raceID);
    addSectorConstructionAndFreight(book, db, raceID);
    addSectorResearch(book, db, raceID);

    RaceShares shares;
    if (auto race = rows::find<row::Race>(db, raceID))
        shares.fundUpkeep = 0.15 * (race->MissileFund + race->FighterFund);
    if (auto money = rows::find<row::EconomicTurns>(db, raceID)) {
        shares.trade = money->Trade;
        shares.research = static_cast<float>(money->Research);
    }
    shareOut(out.rows, shares);
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const SectorRow& a, const SectorRow& b) { return a.name < b.name; });
    return out;
}

}  // namespace vt::analysis
