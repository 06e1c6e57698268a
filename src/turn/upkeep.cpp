#include "turn/upkeep.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/batchinsert.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/heldfigures.h"
#include "core/names.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/monthsteps.h"
#include "row/Expendables.h"
#include "row/GovType.h"
#include "row/PCF.h"
#include "row/ReadinessState.h"
#include "supply/fleetships.h"
#include "supply/maintfailure.h"
#include "supply/minister.h"
#include "supply/network.h"
#include "supply/supplyships.h"
#include "turn/idlist.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

struct UpkeepRace {
    int32_t id;
    std::string title;
    double missileFund, fighterFund, govFactor;
};

struct UpkeepFleet {
    int32_t id, readiness, system;
    std::string name;
    double modifier, obMaint;
    float outOfSupply;
};

// A fleet's figure as a held figure's note names it.
std::string fleetFigure(const char* figure, const UpkeepFleet& f) {
    return std::string(figure) + " of fleet " + f.name + " (FleetID " + std::to_string(f.id) + ")";
}

struct RaceRow {
    int32_t id{};
    std::string title;
    double missileFund{}, fighterFund{};
    int32_t govType{};
    VT_COLUMNS(RaceRow, id, title, missileFund, fighterFund, govType)
};

// The races of the game that are no placeholders and have a government type.
std::vector<UpkeepRace> upkeepRaces() {
    std::vector<UpkeepRace> out;
    for (const RaceRow& r : rows::query<RaceRow>(
             db(),
             "SELECT RaceID AS id, RaceTitle AS title, MissileFund AS missileFund, FighterFund AS fighterFund, GovTypeID AS govType"
             " FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID",
             {game().nGameID})) {
        const row::GovType* gov = rules<row::GovType>()->find(GovTypeId(r.govType));
        if (!gov) continue;
        out.push_back({r.id, r.title, r.missileFund, r.fighterFund, gov->Maintenance});
    }
    return out;
}

struct FleetRow {
    int32_t id{}, readiness{}, system{};
    std::string name;
    double obMaint{}, outOfSupply{};
    VT_COLUMNS(FleetRow, id, readiness, system, name, obMaint, outOfSupply)
};

std::vector<UpkeepFleet> upkeepFleets(int32_t race) {
    std::vector<UpkeepFleet> out;
    // OutOfSupply is NOT NULL, so reading it as a figure loses nothing.
    for (const FleetRow& f : rows::scan<FleetRow>(
             db(),
             "SELECT FleetID AS id, ReadinessID AS readiness, SystemID AS system, FleetName AS name, OBMaint AS obMaint,"
             " OutOfSupply AS outOfSupply FROM Fleet WHERE RaceID = ? ORDER BY FleetID",
             {L(race)})) {
        const row::ReadinessState* state = rules<row::ReadinessState>()->find(ReadinessId(f.readiness));
        if (!state) continue;
        out.push_back({f.id, f.readiness, f.system, f.name, state->Modifier, f.obMaint, static_cast<float>(f.outOfSupply)});
    }
    return out;
}

// A figure per fleet.
struct FleetFigure {
    int32_t fleet{};
    double amount{};
    VT_COLUMNS(FleetFigure, fleet, amount)
};

// One per hangar craft aboard the race's fleets' live ships, per fleet.
std::map<int32_t, double> hangarCraft(int32_t race) {
    std::map<int32_t, double> need;
    std::vector<int32_t> hangar;
    for (const auto& e : rules<row::Expendables>()->rows())
        if (e.Type == 2) hangar.push_back(e.ExpendID.value());
    if (hangar.empty()) return need;
    for (const FleetFigure& r : rows::query<FleetFigure>(
             db(),
             "SELECT s.FleetID AS fleet, SUM(sc.Number) AS amount FROM ShipSC sc JOIN Ship s ON s.ShipID = sc.ShipID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN Fleet f ON f.FleetID = s.FleetID"
             " WHERE f.RaceID = ? AND s.Destroyed = 0 AND sc.ExpendID IN (" + idList(hangar) + ") GROUP BY s.FleetID",
             {L(race)}))
        need[r.fleet] += r.amount;
    return need;
}

// Per fleet of the race: its live ships' class maintenance plus one per hangar craft aboard them.
std::map<int32_t, double> fleetNeeds(int32_t race) {
    std::map<int32_t, double> need;
    for (const FleetFigure& r : rows::query<FleetFigure>(
             db(),
             "SELECT s.FleetID AS fleet, SUM(c.MaintenanceCost) AS amount FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " JOIN Fleet f ON f.FleetID = s.FleetID WHERE f.RaceID = ? AND s.Destroyed = 0 GROUP BY s.FleetID",
             {L(race)}))
        need[r.fleet] += r.amount;
    for (const auto& [fleet, craft] : hangarCraft(race)) need[fleet] += craft;
    return need;
}

// The same from a reading of the race's fleets' ships, added up in the same order.
std::map<int32_t, double> fleetNeeds(int32_t race, const std::vector<supply::FleetShip>& ships) {
    std::map<int32_t, double> need;
    for (const supply::FleetShip& s : ships)
        if (s.live) need[s.FleetID.value()] += s.maintenance;
    for (const auto& [fleet, craft] : hangarCraft(race)) need[fleet] += craft;
    return need;
}

// The race's maintenance history lines of the month, inserted together in the order added once
// its upkeep is done (nothing reads them before): a statement a fleet cost more than its line.
class HistoryLines {
public:
    explicit HistoryLines(int32_t race) : race_(race) {}
    void add(std::string description, double amount) { lines_.push_back({std::move(description), amount}); }
    void write() {
        const int64_t turn = game().nGameTurn + 1;
        insertRows("INSERT INTO MaintenanceHistory (RaceID, GameTurn, Description, Maintenance) VALUES", 4, lines_.size(),
                   [&](size_t i, RowBinder& row) {
                       row << static_cast<int64_t>(race_) << turn << std::string_view(lines_[i].description) << lines_[i].amount;
                   });
        lines_.clear();
    }

private:
    struct Line {
        std::string description;
        double amount;
    };
    int32_t race_;
    std::vector<Line> lines_;
};

void fleetHistory(int32_t fleet, const std::string& text) {
    appendText(db(), TextLog::FleetHistory, fleet, "Turn " + std::to_string(game().nGameTurn + 1) + ":  " + text + kCrLf);
}

struct Garrison {
    int32_t type{}, planet{}, moon{};
    double number{};
    VT_COLUMNS(Garrison, type, planet, moon, number)
};

// Ground forces, the government pool, the funds and the ledger: the same in both rules.
void otherUpkeep(const UpkeepRace& race, double total, HistoryLines& history, const std::function<void()>& tick) {
    double ground = 0;
    // The race's own rows through the key: "+" keeps the moon index (whose 0 holds every race's
    // planet garrisons) out of the choice.
    std::vector<Garrison> garrisons = rows::scan<Garrison>(
        db(),
        "SELECT g.PCFTypeID AS type, g.PlanetID AS planet, 0 AS moon, g.NumberPCF AS number FROM RacePCF g"
        " JOIN Planet p ON p.PlanetID = g.PlanetID WHERE g.RaceID = ? AND +g.MoonID = 0 ORDER BY g.PlanetID, g.PCFTypeID",
        {L(race.id)});
    for (Garrison& g : rows::scan<Garrison>(
             db(),
             "SELECT g.PCFTypeID AS type, m.PlanetID AS planet, m.MoonID AS moon, g.NumberPCF AS number FROM RacePCF g"
             " JOIN Moon m ON m.MoonID = g.MoonID WHERE g.RaceID = ? ORDER BY g.MoonID, g.PCFTypeID",
             {L(race.id)}))
        garrisons.push_back(g);
    // A body's name once for all its garrisons: nothing is written meanwhile.
    std::unordered_map<int32_t, std::string> planetNames, moonNames;
    auto named = [&](std::unordered_map<int32_t, std::string>& names, int32_t body, bool moon) -> const std::string& {
        auto it = names.find(body);
        if (it == names.end()) it = names.emplace(body, GetBodyName(RaceId(race.id), body, moon)).first;
        return it->second;
    };
    for (const Garrison& g : garrisons) {
        const row::PCF* pcf = rules<row::PCF>()->find(PCFTypeId(g.type));
        if (!pcf) continue;
        const double upkeep = pcf->Cost * g.number * 0.15;
        ground += upkeep;
        std::string where = named(planetNames, g.planet, false);
        if (g.moon != 0) where += " - " + named(moonNames, g.moon, true);
        history.add(shortestText(static_cast<float>(g.number)) + "x " + pcf->Description + " (" + where + ")", upkeep);
    }
    if (tick) tick();
    total += ground;
    const double pool = db().scalar("SELECT COALESCE(SUM(p.NumShips * c.MaintenanceCost), 0) FROM GovtPool p"
                                    " JOIN ShipClass c ON c.ShipClassID = p.ShipClassID WHERE p.RaceID = ?",
                                    {L(race.id)})
                            .toDoubleOr(0);
    history.add("CFN Government Pool", pool);
    total += pool;
    const double ledger = holdFigure((total + (race.missileFund + race.fighterFund) * 0.15) * race.govFactor, FigureKind::Double,
                                     [&] { return economy::raceFigure("EconomicTurns.Maintenance", RaceId(race.id)); });
    history.add("Missile Fund", race.missileFund * 0.15);
    history.add("Fighter Fund", race.fighterFund * 0.15);
    history.write();
    if (db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE RaceID = ?", {L(race.id)}).toLongOr(0) == 0)
        db().execute("INSERT INTO EconomicTurns (RaceID) VALUES (?)", {L(race.id)});
    db().execute("UPDATE EconomicTurns SET Maintenance = ? WHERE rowid = (SELECT MIN(rowid) FROM EconomicTurns WHERE RaceID = ?)",
                 {ledger, L(race.id)});
    if (tick) tick();
}

// A fleet out of supply lives on its own store.
void useOwnStore(const UpkeepFleet& f, double maintenance) {
    double store = f.obMaint;
    float outOfSupply = f.outOfSupply;
    std::string text;
    if (store > maintenance) {
        store = roundSingleHeld(holdFigure(store - maintenance, FigureKind::Single, [&] { return fleetFigure("Fleet.OBMaint", f); }),
                                2);
        outOfSupply = 0;
        text = "Fleet used inherent maintenance";
    } else if (store > 0) {
        const float share = static_cast<float>(Round(static_cast<float>(store / maintenance), 2));
        store = 0;
        outOfSupply = 1.0f - share;
        text = "Fleet used remaining inherent maintenance to supply " + shortestText(share * 100.0f) + "% of maintenance requirement";
    } else {
        outOfSupply += 1.0f;
        text = "No maintenance paid. Out of Supply for " + shortestText(outOfSupply) + (outOfSupply == 1.0f ? " turn." : " turns.");
    }
    db().execute("UPDATE Fleet SET OBMaint = ?, OutOfSupply = ? WHERE FleetID = ?", {store, static_cast<double>(outOfSupply), L(f.id)});
    fleetHistory(f.id, text);
}

}  // namespace

std::string shortestText(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void UpdateTurnMaintenance(const std::function<void()>& tick) {
    for (const UpkeepRace& race : upkeepRaces()) {
        HistoryLines history(race.id);
        double total = 0;
        const auto need = fleetNeeds(race.id);
        for (const UpkeepFleet& f : upkeepFleets(race.id)) {
            const auto it = need.find(f.id);
            const double maintenance = holdFigure((it == need.end() ? 0.0 : it->second) * f.modifier, FigureKind::Double, [&] { return fleetFigure("The maintenance", f); });
            if (f.readiness >= kOutOfSupply) {
                useOwnStore(f, maintenance);
            } else {
                db().execute("UPDATE Fleet SET OutOfSupply = 0 WHERE FleetID = ?", {L(f.id)});
                total += maintenance;
                history.add(f.name, maintenance);
            }
            if (tick) tick();
        }
        otherUpkeep(race, total, history, tick);
    }
}

void UpdateTurnSupply(const std::function<void(const std::string&)>& line, const std::function<void()>& tick) {
    // The supply used set back to 0, each race's records written by its ledger.
    supply::SupplyReset reset;
    // The race's maintenance reports, sent once the damage and sheets of all its fleets' ships that
    // lost systems are rebuilt together (nothing else the fleets' supply reads or writes them).
    struct Report {
        std::string subject, opening;
    };
    supply::DesignSlots designs;  // read once for all the fleets
    const std::vector<UpkeepRace> races = upkeepRaces();
    std::vector<RaceId> raceIDs;
    for (const UpkeepRace& race : races) raceIDs.push_back(RaceId(race.id));
    std::map<RaceId, std::vector<supply::FleetShip>> shipsOfRaces = supply::readFleetShips(raceIDs);
    // The damage and craft of every ship, read once when the first fleet fails.
    supply::DamageReading damage;
    bool damageRead = false;
    for (const UpkeepRace& race : races) {
        if (line) line(race.title);
        HistoryLines history(race.id);
        std::vector<Report> reports;
        // The fleets short of supply, whose failure passes follow the fleets' supply (nothing that
        // reads or writes runs between, and they roll in the same order): their ships' damage and
        // craft are then read together.
        struct Failing {
            FleetId fleet;
            float unsupplied;
            supply::FleetRun run;
        };
        std::vector<Failing> failing;
        double total = 0;
        const std::vector<supply::FleetShip> ships = std::move(shipsOfRaces[RaceId(race.id)]);
        const auto need = fleetNeeds(race.id, ships);
        supply::SuppliesOnBoard onBoard(ships);
        // A supplied fleet's ships back at no months without maintenance, written together.
        std::vector<ShipId> paidUp;
        size_t shipsAt = 0;
        const std::vector<UpkeepFleet> fleets = upkeepFleets(race.id);
        // The systems the fleets draw on are read together and what each used written once, after
        // the last fleet (nothing between reads the supply used).
        std::vector<SystemId> drawnOn;
        for (const UpkeepFleet& f : fleets)
            if (f.modifier != 0 && f.readiness < kOutOfSupply) drawnOn.push_back(SystemId(f.system));
        supply::SupplyLedger ledger(RaceId(race.id), std::move(drawnOn), &reset);
        for (const UpkeepFleet& f : fleets) {
            if (f.modifier == 0) continue;
            const supply::FleetRun run = supply::shipsOfFleet(ships, shipsAt, FleetId(f.id));
            auto setSupplied = [&] {
                for (size_t i = run.first; i < run.last; ++i)
                    if (ships[i].unpaid) paidUp.push_back(ships[i].ShipID);
            };
            std::string status;
            float received = 0;
            if (f.readiness >= kOutOfSupply) {
                status = " received no supply this month due to a readiness state of 'Out of Supply'";
                received = 0;
            } else {
                const auto it = need.find(f.id);
                const double requirement = holdFigure((it == need.end() ? 0.0 : it->second) * f.modifier, FigureKind::Double, [&] { return fleetFigure("The maintenance", f); });
                const double available = ledger.available(SystemId(f.system));
                double charge = 0;
                bool supplied = false;
                if (available > requirement) {
                    ledger.use(SystemId(f.system), requirement);
                    setSupplied();
                    charge = requirement;
                    supplied = true;
                } else {
                    const double shortfall = requirement - available;
                    charge = available;
                    const double drawn = onBoard.draw(SystemId(f.system), shortfall);
                    ledger.use(SystemId(f.system), available);
                    if (drawn == shortfall) {
                        setSupplied();
                        supplied = true;
                    } else {
                        received = drawn + available > 0 ? static_cast<float>((drawn + available) / (available + shortfall)) : 0.0f;
                        status = received > 0 ? " has received only " + std::to_string(static_cast<int64_t>(std::floor(received * 100.0f))) +
                                                    "% of its normal supply requirements"
                                              : std::string(" received no supply this month");
                    }
                }
                total += charge;
                history.add(f.name, charge);
                if (supplied) {
                    if (tick) tick();
                    continue;
                }
            }
            failing.push_back({FleetId(f.id), 1.0f - received, run});
            reports.push_back({f.name + " Maintenance Report", f.name + status + kCrLf + kCrLf});
            if (tick) tick();
        }
        ledger.write();
        if (!failing.empty() && !damageRead) {
            damage = supply::readAllDamage();
            damageRead = true;
        }
        std::vector<supply::FleetFailure> failures;
        for (const Failing& f : failing)
            failures.push_back(supply::FleetMaintenanceFailureLater(f.fleet, f.unsupplied, ships.data() + f.run.first, f.run.last - f.run.first,
                                                                    designs, damage));
        supply::PutSheets(failures, paidUp, damageRead ? &damage : nullptr);
        for (size_t i = 0; i < reports.size(); ++i)
            supply::sendMinisterReport(RaceId(race.id), "Logistics Minister", reports[i].subject, reports[i].opening + failures[i].report);
        otherUpkeep(race, total, history, tick);
    }
    reset.finish();
}

}  // namespace vt::turn
