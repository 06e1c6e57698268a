#include "messages/charts.h"

#include <map>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/state.h"
#include "row/HistoricalData.h"
#include "row/Race.h"

namespace vt::charts {

const char* chartTitle(Info info) {
    switch (info) {
        case Info::Production: return "Gross Domestic Production";
        case Info::Combined: return "Combined Income";
        case Info::Occupation: return "Income from Occupation";
        case Info::Trade: return "Income from Trade";
    }
    return "";
}

namespace {

double figure(Info info, const row::HistoricalData& h) {
    switch (info) {
        case Info::Production: return h.Production;
        case Info::Combined: return h.Production + h.Occupation + h.Trade;
        case Info::Occupation: return h.Occupation;
        case Info::Trade: return h.Trade;
    }
    return 0;
}

}  // namespace

ChartData chartData(Info info, bool playersOnly, int turn) {
    ChartData out;
    Database& db = dbVeltrane();
    std::string where = "WHERE GameID = ? AND ChartShow = 1";
    if (playersOnly) where += " AND GovTypeID = 1";
    std::map<int32_t, std::size_t> column;
    for (const auto& r : rows::select<row::Race>(db, where + " ORDER BY RaceID", {Variant(game().nGameID)})) {
        column[r.RaceID.value()] = out.series.size();
        out.series.push_back({r.RaceID.value(), r.RaceName, std::vector<std::optional<double>>(
                                                                 static_cast<std::size_t>(std::max(turn, 0)))});
    }
    if (out.series.empty()) {
        out.problem = kNoRaces;
        return out;
    }
    for (int t = 1; t <= turn; ++t) out.turnLabels.push_back(" " + std::to_string(t));
    out.labelEvery = std::max(1, turn / 10);

    // One read for every charted race's history.
    std::map<int32_t, int> rowsOf;
    for (const auto& h : rows::select<row::HistoricalData>(
             db,
             "WHERE RaceID IN (SELECT RaceID FROM Race " + where + ") ORDER BY RaceID, GameTurn",
             {Variant(game().nGameID)})) {
        const int32_t race = h.RaceID.value();
        ++rowsOf[race];
        out.title = chartTitle(info);
        if (h.GameTurn < 1 || h.GameTurn > turn) continue;  // no cell for it
        out.series[column[race]].values[static_cast<std::size_t>(h.GameTurn - 1)] = figure(info, h);
    }
    bool enough = false;
    for (const auto& [race, n] : rowsOf) enough = enough || n > 1;
    if (!enough) out.problem = kNoHistory;
    return out;
}

}  // namespace vt::charts
