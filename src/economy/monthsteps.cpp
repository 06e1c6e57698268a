#include "economy/monthsteps.h"
#include "core/gamesettings.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/rounding.h"
#include "core/db/rows.h"
#include "core/heldfigures.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/monthrun.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/shorthand.h"
#include "economy/ledger.h"
#include "economy/racemoney.h"
#include "economy/shiproster.h"
#include "row/EconomicTurns.h"
#include "row/Race.h"
#include "row/Fleet.h"
#include "row/PCF.h"
#include "row/ReadinessState.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

// The races of the current game that are no placeholders, as a subselect.
const char* const kGameRaces = "(SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0)";

// Every partnership once from each side: a partnership entered twice, or in both directions,
// is one.
const char* const kPartners =
    "partners AS (SELECT Race1ID AS R, Race2ID AS P FROM Trade WHERE Race1ID <> Race2ID"
    " UNION SELECT Race2ID, Race1ID FROM Trade WHERE Race1ID <> Race2ID)";

struct TransferRow {
    RaceId SendingRaceID, ReceivingRaceID;
    double Amount{};
    VT_COLUMNS(TransferRow, SendingRaceID, ReceivingRaceID, Amount)
};

// A race's worth in ships, or in one type of ground force.
struct RaceWorth {
    RaceId RaceID;
    double worth{};
    VT_COLUMNS(RaceWorth, RaceID, worth)
};

struct ClassWorth {
    ShipClassId ShipClassID;
    double worth{};
    VT_COLUMNS(ClassWorth, ShipClassID, worth)
};

struct LiveShipClass {
    RaceId RaceID;
    ShipId ShipID;
    ShipClassId ShipClassID;
    VT_COLUMNS(LiveShipClass, RaceID, ShipID, ShipClassID)
};

struct GameRace {
    RaceId RaceID;
    VT_COLUMNS(GameRace, RaceID)
};

struct RaceForces {
    RaceId RaceID;
    PCFTypeId PCFTypeID;
    double units{};
    VT_COLUMNS(RaceForces, RaceID, PCFTypeID, units)
};

struct PoolsUsed {
    RaceId RaceID;
    double holds{}, quarters{};
    VT_COLUMNS(PoolsUsed, RaceID, holds, quarters)
};

std::string transferText(const std::string& otherTitle, const std::string& amount, bool outgoing) {
    return std::string("Sir,") + kCrLf + kCrLf + "As per our agreement with " + theRace(otherTitle) +
           (outgoing ? ", we have transferred " : ", they have transferred ") + amount +
           (outgoing ? "MC to their account" : "MC to our account") + kCrLf + kCrLf + "Respectfully, " + kCrLf +
           "Minister of Finance";
}

}  // namespace

std::string raceFigure(const char* tableColumn, RaceId race) {
    return std::string(tableColumn) + " of " + GetRaceTitle(race) + " (RaceID " + std::to_string(race.value()) + ")";
}

bool claimMonthStep(const char* step) {
    const Params key{game().nGameID, std::string(step)};
    const Variant last = db().scalar("SELECT GameTurn FROM TurnStep WHERE GameID = ? AND Step = ?", key);
    if (!last.isEmpty() && last.toLongOr(0) == game().nGameTurn) return false;
    db().execute("DELETE FROM TurnStep WHERE GameID = ? AND Step = ?", key);
    db().execute("INSERT INTO TurnStep (GameID, Step, GameTurn) VALUES (?, ?, ?)",
                 {game().nGameID, std::string(step), L(game().nGameTurn)});
    return true;
}

namespace {
struct RaceKey {
    int32_t id{};
    VT_COLUMNS(RaceKey, id)
};
// A ledger row by its place in the table: an older file can hold two rows of a race.
struct LedgerRow {
    int64_t rowid{};
    RaceId race;
    VT_COLUMNS(LedgerRow, rowid, race)
};
}  // namespace

void SetStartingBalance() {
    if (!claimMonthStep("SetStartingBalance")) return;
    const GameId gameID = game().nGameID;
    const int16_t coming = static_cast<int16_t>(game().nGameTurn + 1);
    const std::string time = "Turn " + std::to_string(coming);

    // Announced first, from the transfers as they stand: only a race with a ledger pays.
    struct Transfer {
        int32_t from, to;
        double amount;
    };
    std::vector<Transfer> transfers;
    for (const TransferRow& t : rows::query<TransferRow>(
             db(),
             std::string("SELECT f.SendingRaceID, f.ReceivingRaceID, f.Amount FROM FundTransfer f"
                         " JOIN EconomicTurns e ON e.RaceID = f.SendingRaceID WHERE f.SendingRaceID IN ") +
                 kGameRaces + " ORDER BY f.SendingRaceID, f.ReceivingRaceID",
             {gameID}))
        transfers.push_back({t.SendingRaceID.value(), t.ReceivingRaceID.value(), t.Amount});
    for (const Transfer& t : transfers) {
        const std::string amount = NumberText(t.amount);
        AddRaceMessage(RaceId(t.from), msgtype::Diplomatic, "Minister of Finance", "Outgoing Money Transfer",
                       transferText(GetRaceTitle(RaceId(t.to)), amount, true), time, coming);
        AddRaceMessage(RaceId(t.to), msgtype::Diplomatic, "Minister of Finance", "Incoming Money Transfer",
                       transferText(GetRaceTitle(RaceId(t.from)), amount, false), time, coming);
    }

    // One statement for every ledger: SQLite reads every right-hand side from the row as it was.
    const char* const race = "(SELECT %s FROM Race r WHERE r.RaceID = EconomicTurns.RaceID)";
    auto of = [&](const char* column) {
        char buf[128];
        std::snprintf(buf, sizeof buf, race, column);
        return std::string(buf);
    };
    const std::string mf = of("r.MissileFund"), ff = of("r.FighterFund");
    // The balance carried is the remaining balance as the ledger shows it (the economics window's
    // `Ledger::balance`), so the new month starts where the old one was shown to end. Read
    // before the rollover clears the lines.
    std::vector<std::pair<int64_t, double>> carried;
    for (const LedgerRow& k : rows::query<LedgerRow>(
             db(), std::string("SELECT rowid AS rowid, RaceID AS race FROM EconomicTurns WHERE RaceID IN ") + kGameRaces + " ORDER BY rowid",
             {gameID})) {
        const auto e = rows::first<row::EconomicTurns>(db(), "WHERE rowid = ?", {Variant(k.rowid)});
        const auto r = rows::find<row::Race>(db(), k.race);
        if (e && r)
            carried.emplace_back(k.rowid, holdFigure(ledgerOf(*e, *r).balance(), FigureKind::Double,
                                                     [&] { return raceFigure("EconomicTurns.StartingBalance", k.race); }));
    }
    db().execute(
        "UPDATE EconomicTurns SET"
        " LastBaseCFN = BaseCFN, Income = 0, Occupied = 0, Trade = 0, CFNSales = 0, CFNIncome = 0, MiscIncome = 0,"
        " Construction = SCBuildCost + MissileConstruction, SCBuildCost = 0, MissileConstruction = 0,"
        " NewPCF = 0, UpgradePCF = 0, Colonisation = 0, Industry = 0, CFNCosts = 0, MiscExp = 0, ScrapShips = 0, StartingTurn = 0,"
        " OldMFBalance = " + mf + ", OldFFBalance = " + ff + ","
        " TransferOut = COALESCE(vt_held((SELECT SUM(Amount) FROM FundTransfer WHERE SendingRaceID = EconomicTurns.RaceID), 'D',"
        " 'EconomicTurns.TransferOut of RaceID ' || RaceID), 0),"
        " TransferIn = COALESCE(vt_held((SELECT SUM(Amount) FROM FundTransfer WHERE ReceivingRaceID = EconomicTurns.RaceID), 'D',"
        " 'EconomicTurns.TransferIn of RaceID ' || RaceID), 0),"
        " Research = CASE WHEN " + of("r.ResearchStatus") + " IN (0, 3) THEN 0 ELSE Research END,"
        " GrowthCost = CASE WHEN " + of("r.GovTypeID") + " = " + std::to_string(govTypeId(GovKind::MachineConsensus).value()) + " THEN COALESCE((SELECT 10 * m.TotalGrowth FROM MachineRaces m"
        " WHERE m.MachineRaceID = EconomicTurns.RaceID), 0) ELSE 0 END"
        " WHERE RaceID IN " + kGameRaces,
        {gameID});
    for (const auto& [rowid, balance] : carried)
        db().execute("UPDATE OR FAIL EconomicTurns SET StartingBalance = ? WHERE rowid = ?", {balance, Variant(rowid)});
}

double fleetMaintenance(double shipSum, int32_t readinessID) {
    const auto* state = rules<row::ReadinessState>()->find(ReadinessId(readinessID));
    return static_cast<float>(shipSum * (state ? state->Modifier : 0.0));
}

double shownFleetMaintenance(double shipSum, int32_t readinessID) {
    return Round(static_cast<float>(fleetMaintenance(shipSum, readinessID)), 1);
}

int32_t wholeMaintenance(double maintenance) {
    if (!(std::fabs(maintenance) < 2147483647.0)) return 0;
    return static_cast<int32_t>(roundHalfEven(maintenance));
}

std::string fleetShipMaintenanceSql(const std::string& fleet) {
    return "(SELECT COALESCE(SUM(mc.MaintenanceCost), 0) FROM Ship ms JOIN ShipClass mc ON mc.ShipClassID = ms.ShipClassID"
           " WHERE ms.FleetID = " + fleet + " AND ms.Destroyed = 0)";
}

int32_t GetFleetMaintenance(FleetId fleetID) {
    const auto fleet = rows::find<row::Fleet>(db(), FleetId(fleetID));
    if (!fleet) return 0;
    const double sum = db().scalar("SELECT " + fleetShipMaintenanceSql("?"), {L(fleetID.value())}).toDoubleOr(0);
    // The modifier is narrowed, not the product: 0.1 x 25 is 2.500000037 and so 3.
    const auto* state = rules<row::ReadinessState>()->find(ReadinessId(fleet->ReadinessID.value()));
    const double modifier = static_cast<float>(state ? state->Modifier : 0.0);
    return wholeMaintenance(modifier * sum);
}

void UpdateBattleFleetCost(month::Readings* readings) {
    const GameId gameID = game().nGameID;
    std::map<int32_t, double> worth;
    // Each class's worth as the statement figures it, then the race's live ships, added up ship by
    // ship in the order a sum over the race's ships takes them. In the month the ships come from a
    // pass over the ship table kept for the magazines' reload, which would read it again; alone,
    // from the live ships' index (reading every ship row cost most of the step).
    std::unordered_map<int32_t, double> classWorth;
    for (const ClassWorth& c : rows::query<ClassWorth>(
             db(), "SELECT ShipClassID, CASE DesignTypeID WHEN ? THEN Cost / 4 WHEN ? THEN Cost * 0.75 ELSE Cost END AS worth FROM ShipClass",
             {designTypeId(DesignTypeKind::Freighter), designTypeId(DesignTypeKind::SpaceStation)}))
        classWorth[c.ShipClassID.value()] = c.worth;
    std::vector<LiveShipClass> ships;
    if (readings) {
        std::unordered_set<int32_t> races;
        for (const GameRace& r : rows::query<GameRace>(db(), "SELECT RaceID FROM Race WHERE GameID = ?", {gameID})) races.insert(r.RaceID.value());
        const auto roster = ShipRoster::read(db());
        for (const ShipRoster::Row& s : roster->rows)
            if (s.live && races.count(s.RaceID.value())) ships.push_back({s.RaceID, s.ShipID, s.ShipClassID});
        readings->keep(roster);
    } else {
        ships = rows::scan<LiveShipClass>(
            db(), "SELECT s.RaceID, s.ShipID, s.ShipClassID FROM Ship s JOIN Race r ON r.RaceID = s.RaceID WHERE r.GameID = ? AND s.Destroyed = 0",
            {gameID});
    }
    // Each race's ships summed in the order of their ids: the table's order needs no sort.
    const auto byShip = [](const LiveShipClass& a, const LiveShipClass& b) { return a.ShipID < b.ShipID; };
    if (!std::is_sorted(ships.begin(), ships.end(), byShip)) std::sort(ships.begin(), ships.end(), byShip);
    std::map<int32_t, double> sums;  // by race, of the races with a ship that counts
    for (const LiveShipClass& ship : ships)
        if (const auto c = classWorth.find(ship.ShipClassID.value()); c != classWorth.end()) sums[ship.RaceID.value()] += c->second;
    for (const auto& [race, sum] : sums) worth[race] += sum;
    const auto pcf = rules<row::PCF>();
    for (const RaceForces& f : rows::query<RaceForces>(db(),
                                                       "SELECT p.RaceID, p.PCFTypeID, SUM(p.NumberPCF) AS units FROM RacePCF p"
                                                       " JOIN Race r ON r.RaceID = p.RaceID WHERE r.GameID = ? GROUP BY p.RaceID, p.PCFTypeID",
                                                       {gameID}))
        if (const auto* type = pcf->find(f.PCFTypeID)) worth[f.RaceID.value()] += f.units * type->Cost;
    // Every race of the game with a chart row this month, those without ships or forces at 0.
    db().execute("UPDATE HistoricalData SET BattleFleetCost = 0 WHERE GameTurn = ? AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
                 {L(game().nGameTurn), gameID});
    for (const auto& [race, total] : worth)
        db().execute("UPDATE HistoricalData SET BattleFleetCost = ? WHERE GameTurn = ? AND RaceID = ?", {total, L(game().nGameTurn), L(race)});
}

void CalculateTurnCFNIncome() {
    if (!claimMonthStep("CalculateTurnCFNIncome")) return;
    const GameId gameID = game().nGameID;
    std::unordered_map<int32_t, std::pair<double, double>> used;
    for (const PoolsUsed& u : rows::query<PoolsUsed>(
             db(), "SELECT RaceID, SUM(Holds) AS holds, SUM(Quarters) AS quarters FROM CFNTasks WHERE GameID = ? GROUP BY RaceID", {gameID}))
        used[u.RaceID.value()] = {u.holds, u.quarters};
    for (auto e : rows::select<row::EconomicTurns>(db(), "WHERE RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)", {gameID})) {
        e.BaseCFN = (e.Income + e.Occupied) / 5;
        const double grown = e.BaseCFN - e.LastBaseCFN;
        e.ExtraCFNH -= grown;
        e.ExtraCFNQ -= grown / 2;
        if (e.BaseCFN > e.LastBaseCFN) {
            e.ExtraCFNH = std::max(e.ExtraCFNH, 0.0);
            e.ExtraCFNQ = std::max(e.ExtraCFNQ, 0.0);
        } else {
            e.ExtraCFNH = std::min(e.ExtraCFNH, 0.75 * e.BaseCFN);
            e.ExtraCFNQ = std::min(e.ExtraCFNQ, 0.375 * e.BaseCFN);
        }
        const auto tasks = used.find(e.RaceID.value());
        const double holds = tasks == used.end() ? 0 : tasks->second.first;
        const double quarters = tasks == used.end() ? 0 : tasks->second.second;
        e.CFNIncome = freightPoolIncome(e.BaseCFN, e.ExtraCFNH, e.ExtraCFNQ, e.GovtCFNH, e.GovtCFNQ, holds, quarters);
        rows::update(db(), e, &row::EconomicTurns::BaseCFN, &row::EconomicTurns::ExtraCFNH, &row::EconomicTurns::ExtraCFNQ,
                     &row::EconomicTurns::CFNIncome);
    }
}

void UpdateTradeTurns() {
    db().execute(std::string("WITH ") + kPartners +
                     " UPDATE EconomicTurns SET Trade = COALESCE((SELECT SUM(MIN(EconomicTurns.Income, pe.Income) / 10)"
                     " FROM partners JOIN EconomicTurns pe ON pe.RaceID = partners.P WHERE partners.R = EconomicTurns.RaceID), 0)"
                     " WHERE RaceID IN " + kGameRaces,
                 {game().nGameID});
    // The turn report states the month's trade as the ledger books it.
    db().execute("UPDATE ReportTurn SET Trade = (SELECT e.Trade FROM EconomicTurns e WHERE e.RaceID = ReportTurn.RaceID)"
                 " WHERE GameTurn = ? AND RaceID IN " + std::string(kGameRaces) +
                     " AND EXISTS (SELECT 1 FROM EconomicTurns e WHERE e.RaceID = ReportTurn.RaceID)",
                 {L(game().nGameTurn + 1), game().nGameID});
}

void CreateTradeHistory() {
    const long turn = game().nGameTurn + 1;
    db().execute(std::string("WITH ") + kPartners +
                     ", month AS (SELECT partners.R, partners.P, MIN(COALESCE(me.Income, 0), COALESCE(pe.Income, 0)) / 10 AS Amount"
                     " FROM partners JOIN Race r ON r.RaceID = partners.R LEFT JOIN EconomicTurns me ON me.RaceID = partners.R"
                     " LEFT JOIN EconomicTurns pe ON pe.RaceID = partners.P WHERE r.GameID = ?)"
                     " INSERT INTO TradeHistory (Race1ID, Race2ID, TradeIncome, GameTurn) SELECT R, P, Amount, ? FROM month"
                     " WHERE Amount > 0 AND NOT EXISTS (SELECT 1 FROM TradeHistory h WHERE h.Race1ID = month.R AND h.Race2ID = month.P"
                     " AND h.GameTurn = ?) ORDER BY R, P",
                 {game().nGameID, turn, turn});
}

namespace {
// Every ledger's figures into its race's turn report of `turn`, read through the ledger, so the
// report's figures are the ones the windows show.
void reportLedgers(long turn) {
    std::vector<int32_t> races;
    for (const auto& e : rows::query<RaceKey>(db(), std::string("SELECT RaceID AS id FROM EconomicTurns WHERE RaceID IN ") + kGameRaces +
                                                       " ORDER BY RaceID",
                                              {game().nGameID}))
        races.push_back(e.id);
    for (int32_t race : races) {
        const Ledger l = readLedger(RaceId(race));
        if (!l.found) continue;
        auto held = [&](double v, const char* column) {
            return holdFigure(v, FigureKind::Double, [&] { return raceFigure(column, RaceId(race)) + " in month " + std::to_string(turn); });
        };
        db().execute("UPDATE OR FAIL ReportTurn SET Income = ?, Trade = ?, Maintenance = ?, Research = ?, Balance = ?"
                     " WHERE RaceID = ? AND GameTurn = ?",
                     {held(l.production, "ReportTurn.Income"), held(l.trade, "ReportTurn.Trade"),
                      held(l.maintenance, "ReportTurn.Maintenance"), held(l.research, "ReportTurn.Research"),
                      held(l.balance(), "ReportTurn.Balance"), L(race), turn});
    }
}
}  // namespace

void UpdateChartDetails() {
    const long turn = game().nGameTurn + 1;
    db().execute(std::string("INSERT INTO HistoricalData (RaceID, GameTurn, Production, Trade, Occupation)"
                             " SELECT e.RaceID, ?, e.Income, e.Trade, e.Occupied FROM EconomicTurns e WHERE e.RaceID IN ") +
                     kGameRaces + " AND NOT EXISTS (SELECT 1 FROM HistoricalData h WHERE h.RaceID = e.RaceID AND h.GameTurn = ?)"
                     " ORDER BY e.RaceID",
                 {turn, game().nGameID, turn});
    reportLedgers(turn);
}

void CloseTurnReport() {
    if (!claimMonthStep("CloseTurnReport")) return;
    reportLedgers(game().nGameTurn);
}

}  // namespace vt::economy
