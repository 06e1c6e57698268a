#include "economy/economics.h"

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "core/session.h"
#include "economy/ledger.h"
#include "reports/reportrun.h"
#include "row/CFNSales.h"
#include "row/CFNTasks.h"
#include "row/ConHistory.h"
#include "row/EconomicTurns.h"
#include "row/GovtPool.h"
#include "row/MaintenanceHistory.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/ScrapHistory.h"
#include "row/ShipClass.h"
#include "row/TradeHistory.h"
#include "row/report/ReportPopulation.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

constexpr bool kLeft = true, kCentre = false;

std::string amount(double v) { return FixedText(v, 1); }

Breakdown layout(std::initializer_list<BreakdownColumn> columns) {
    Breakdown b;
    int i = 0;
    for (const BreakdownColumn& c : columns) b.columns[i++] = c;
    return b;
}

// The race's slots whose IU changed since the month began, bought first and sold last.
void iuChanges(Breakdown& b, RaceId raceID) {
    struct Change {
        std::string system, body;
        long long iu;
    };
    std::vector<Change> changes;
    const auto planetName = [&](int32_t planetID) { return GetBodyName(RaceId(raceID), planetID, false); };
    for (const char* sfx : {"", "2"}) {
        const std::string s(sfx);
        for (const auto& p : rows::select<row::Planet>(db(), "WHERE RaceID" + s + " = ? AND IU" + s + " <> StartIU" + s, {L(raceID.value())})) {
            const double iu = s.empty() ? p.IU - p.StartIU : p.IU2 - p.StartIU2;
            changes.push_back({GetSysNameFromPlanetID(RaceId(raceID), p.PlanetID).toTextOr(""), planetName(p.PlanetID.value()),
                               static_cast<long long>(iu)});
        }
    }
    for (const char* sfx : {"", "2"}) {
        const std::string s(sfx);
        for (const auto& m : rows::select<row::Moon>(db(), "WHERE RaceID" + s + " = ? AND IU" + s + " <> StartIU" + s, {L(raceID.value())})) {
            const double iu = s.empty() ? m.IU - m.StartIU : m.IU2 - m.StartIU2;
            changes.push_back({GetSysNameFromPlanetID(RaceId(raceID), m.PlanetID).toTextOr(""),
                               GetPlanetNameFromMoon(RaceId(raceID), m.MoonID) + " - " + GetBodyName(RaceId(raceID), m.MoonID.value(), true),
                               static_cast<long long>(iu)});
        }
    }
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& c) { return a.iu > c.iu; });
    for (const Change& c : changes) {
        BreakdownRow r{{c.system, c.body, std::to_string(c.iu), std::to_string(c.iu * 30)}, c.iu < 0};
        b.rows.push_back(std::move(r));
    }
}

}  // namespace

std::vector<FillItem> economyRaces() {
    std::vector<FillItem> out;
    for (const auto& r : rows::select<row::Race>(db(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT, RaceID", {game().nGameID}))
        out.push_back({r.RaceTitle, r.RaceID.value()});
    return out;
}

std::optional<Breakdown> breakdown(int index, RaceId raceID) {
    const int turn = game().nGameTurn;
    switch (index) {
        case 0:
        case 2: {
            Breakdown b = layout({{"System Name", 2500, kLeft}, {"Income", 1500, kCentre}, {}, {}});
            const bool production = index == 0;
            for (const auto& s : rows::select<row::RaceSysSurvey>(
                     db(), production ? "WHERE RaceID = ? AND ProductionIncome > 0 ORDER BY ProductionIncome DESC"
                                      : "WHERE RaceID = ? AND OccupationIncome > 0 ORDER BY OccupationIncome DESC",
                     {L(raceID.value())}))
                b.rows.push_back({{s.Name, amount(production ? s.ProductionIncome : s.OccupationIncome)}});
            return b;
        }
        case 1: {
            Breakdown b = layout({{"Trading Partner", 3500, kLeft}, {"Income", 1500, kCentre}, {}, {}});
            for (const auto& [t, r] : rows::join<row::TradeHistory, row::Race>(
                     db(), "TradeHistory JOIN Race ON Race.RaceID = TradeHistory.Race2ID WHERE TradeHistory.Race1ID = ? AND TradeHistory.GameTurn = ?"
                           " ORDER BY TradeHistory.TradeIncome DESC",
                     {L(raceID.value()), L(turn)}))
                b.rows.push_back({{r.RaceTitle, amount(t.TradeIncome)}});
            return b;
        }
        case 3: {
            Breakdown b = layout({{"Class", 1500, kLeft}, {"Number", 1000, kLeft}, {"Class H/Q", 1200, kLeft}, {"Total H/Q", 1200, kCentre}});
            for (const auto& [g, c] : rows::join<row::GovtPool, row::ShipClass>(
                     db(), "GovtPool JOIN ShipClass ON ShipClass.ShipClassID = GovtPool.ShipClassID WHERE GovtPool.RaceID = ? ORDER BY ShipClass.ClassName COLLATE NATURALSORT",
                     {L(raceID.value())}))
                b.rows.push_back({{c.ClassName, std::to_string(g.NumShips),
                                   std::to_string(c.AvailableHolds) + " / " + std::to_string(c.AvailableQuarters),
                                   std::to_string(static_cast<long long>(g.NumShips) * c.AvailableHolds) + " / " +
                                       std::to_string(static_cast<long long>(g.NumShips) * c.AvailableQuarters)}});
            return b;
        }
        case 4: {
            Breakdown b = layout({{"Ship Name", 3500, kLeft}, {"Sale Price", 1500, kCentre}, {}, {}});
            for (const auto& s : rows::select<row::CFNSales>(db(), "WHERE RaceID = ? AND GameTurn = ? ORDER BY SellingAmount DESC, ShipClassName COLLATE NATURALSORT",
                                                             {L(raceID.value()), L(turn)}))
                b.rows.push_back({{s.ShipClassName, amount(s.SellingAmount)}});
            return b;
        }
        case 5:
        case 17: {
            Breakdown b = layout({{"Fund", 1200, kLeft}, {"Change in Size", 1500, kCentre}, {}, {}});
            const auto e = rows::find<row::EconomicTurns>(db(), RaceId(raceID));
            const auto r = rows::find<row::Race>(db(), RaceId(raceID));
            if (e && r) {
                b.rows.push_back({{"Missile", amount(r->MissileFund - e->OldMFBalance)}});
                b.rows.push_back({{"Fighter", amount(r->FighterFund - e->OldFFBalance)}});
            } else {
                b.rows.resize(2);
            }
            return b;
        }
        case 6: {
            Breakdown b = layout({{"Ship Name", 3800, kLeft}, {"Scrap Value", 1200, kCentre}, {}, {}});
            for (const auto& s : rows::select<row::ScrapHistory>(db(), "WHERE RaceID = ? AND GameTurn = ? ORDER BY ScrapValue DESC", {L(raceID.value()), L(turn)}))
                b.rows.push_back({{s.ShipName, amount(s.ScrapValue)}});
            return b;
        }
        case 7:
        case 14: {
            Breakdown b = layout({{"System", 1200, kLeft}, {"Planet/Moon", 2200, kCentre}, {"IU Purchased", 1000, kCentre}, {"Cost", 1000, kCentre}});
            iuChanges(b, RaceId(raceID));
            return b;
        }
        case 9: {
            Breakdown b = layout({{"Shipyard Complex", 1500, kLeft}, {"Task Description", 3000, kLeft}, {"Cost", 1000, kCentre}, {}});
            for (const auto& c : rows::select<row::ConHistory>(db(), "WHERE RaceID = ? AND Turn = ? ORDER BY TaskTypeID, ShipyardName COLLATE NATURALSORT, Description",
                                                               {L(raceID.value()), L(turn)}))
                b.rows.push_back({{c.ShipyardName, c.Description, amount(c.Cost)}});
            return b;
        }
        case 13:
        case 16: {
            Breakdown b = layout({{"Start System", 1000, kLeft}, {"Destination System", 1000, kLeft}, {"Description", 2600, kLeft}, {"Cost", 800, kCentre}});
            const bool colonisation = index == 13;
            for (const auto& t : rows::select<row::CFNTasks>(
                     db(), colonisation ? "WHERE RaceID = ? AND StartTurn = ? AND ColCost > 0" : "WHERE RaceID = ? AND StartTurn = ?", {L(raceID.value()), L(turn)}))
                b.rows.push_back({{t.StartSysName, t.DestSysName, t.Description, amount(colonisation ? t.ColCost : t.CFNCost)}});
            return b;
        }
        case 19: {
            Breakdown b = layout({{"Description", 4200, kLeft}, {"Maintenance", 1000, kCentre}, {}, {}});
            for (const auto& m : rows::select<row::MaintenanceHistory>(
                     db(), "WHERE RaceID = ? AND GameTurn = ? AND Maintenance > 0 ORDER BY Maintenance DESC", {L(raceID.value()), L(turn)}))
                // To the cent, as the total they add up to.
                b.rows.push_back({{m.Description, money(m.Maintenance)}});
            return b;
        }
        default: return std::nullopt;
    }
}

bool makeDefaultRace(RaceId raceID) {
    if (!raceID) return false;
    const auto r = rows::find<row::Race>(db(), RaceId(raceID));
    if (!r) return false;
    logon().nDefaultRaceID = RaceId(raceID);
    logon().sDefaultRaceTitle = r->RaceTitle;
    return true;
}

CommandRefusal historyNotesRefusal() {
    if (game().nGameTurn == 0) return std::string(kNoHistoryOnTurnZero);
    if (!logon().nDefaultRaceID) return std::string(kNoDefaultRaceForHistory);
    return std::nullopt;
}

CommandRefusal printRefusal(RaceId raceID) {
    if (!raceID) return std::string(kNoRaceSelected);
    return std::nullopt;
}

namespace {

struct PrintLine {
    const char* label;                // empty: an empty line
    std::optional<LedgerLine> line;  // none: a heading
};
// The printed ledger; "Scrap Ships" is printed with the other incomes, since Total Income holds it.
constexpr PrintLine kLedgerLines[] = {
    {"Income", std::nullopt},
    {"Starting Balance", LedgerLine::StartingBalance},
    {"Production", LedgerLine::Production},
    {"Trade", LedgerLine::Trade},
    {"Occupied Worlds", LedgerLine::OccupiedWorlds},
    {"CFN Income", LedgerLine::CFNIncome},
    {"CFN Sales", LedgerLine::CFNSales},
    {"Scrap Missiles", LedgerLine::ScrapMissiles},
    {"Scrap Ships", LedgerLine::ScrapShips},
    {"Sell IU", LedgerLine::SellIU},
    {"Incoming Transfer", LedgerLine::IncomingTransfer},
    {"Misc Income", LedgerLine::MiscIncome},
    {"", std::nullopt},
    {"Total Income", LedgerLine::TotalIncome},
    {"", std::nullopt},
    {"Expenditure", std::nullopt},
    {"Total Maintenance", LedgerLine::Maintenance},
    {"Construction", LedgerLine::Construction},
    {"New PCF", LedgerLine::NewPCF},
    {"Upgrade PCF", LedgerLine::UpgradePCF},
    {"Research", LedgerLine::Research},
    {"Colonization", LedgerLine::Colonisation},
    {"Industrial Expansion", LedgerLine::IndustrialExpansion},
    {"Machine Race Growth", LedgerLine::MachineRaceGrowth},
    {"CFN Costs", LedgerLine::CFNCosts},
    {"Increase Missile Fund", LedgerLine::IncreaseMissileFund},
    {"Outgoing Transfer", LedgerLine::OutgoingTransfer},
    {"Misc Expenditure", LedgerLine::MiscExpenditure},
    {"", std::nullopt},
    {"Total Expenditure", LedgerLine::TotalExpenditure},
    {"", std::nullopt},
    {"Remaining Balance", LedgerLine::RemainingBalance},
};

reports::ReportRun printRun(RaceId raceID, const char* table, const char* layout, const std::string& title, std::function<void()> fill) {
    reports::ReportRun run;
    run.raceChosen = raceID.real();
    run.noRace = kNoRaceSelected;
    run.procedure = "cmdPrint";
    run.table = table;
    run.control = {layout, title};
    run.fill = std::move(fill);
    return run;
}

}  // namespace

reports::ReportRun PrintLedger(RaceId raceID, const std::string& raceTitle, const std::function<std::string(LedgerLine)>& text) {
    const std::string title = raceTitle + " Turn " + std::to_string(game().nGameTurn);
    // The fill runs later, when the window runs the report: it holds its own copies.
    return printRun(raceID, "ReportLedger", "report-ledger.rpt", title, [title, text] {
        int n = 0;
        for (const PrintLine& l : kLedgerLines)
            dbReport().execute("INSERT INTO ReportLedger (LineNo, ReportTitle, Label, Amount) VALUES (?, ?, ?, ?)",
                               {L(++n), title, std::string(l.label), l.line ? text(*l.line) : std::string()});
    });
}

reports::ReportRun PrintPopulations(RaceId raceID, const std::string& raceTitle, const std::vector<PopulationPrintRow>& rows) {
    const std::string title = raceTitle + " Populations     Turn " + std::to_string(game().nGameTurn);
    return printRun(raceID, "ReportPopulation", "report-pop.rpt", title, [title, rows] {
        int n = 0;
        for (const PopulationPrintRow& r : rows) {
            row::report::ReportPopulation line;
            line.LineNo = ++n;
            line.ReportTitle = title;
            line.PlanetName = r.planet;
            line.SystemName = r.system;
            line.Environment = r.environment;
            line.Value = r.value;
            line.AstBelts = r.belts;
            line.Population = r.population;
            line.IU = r.iu;
            line.GPV = r.gpv;
            rows::insertAll(dbReport(), line);
        }
    });
}

}  // namespace vt::economy
