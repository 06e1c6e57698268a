#include "messages/charts.h"

#include <cmath>
#include <map>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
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

ChartData chartData(const RaceAccess& access, Info info, bool playersOnly, int turn) {
    // Every charted race's incomes: the Space Master's tool.
    access.requireSpaceMaster(kChartsOnlySpaceMaster);
    ChartData out;
    Database& db = dbVeltrane();
    std::string where = "WHERE GameID = ? AND ChartShow = 1";
    if (playersOnly) where += " AND GovTypeID = 1";
    std::map<RaceId, std::size_t> column;
    for (const auto& r : rows::select<row::Race>(db, where + " ORDER BY RaceID", {currentGameId()})) {
        column[r.RaceID] = out.series.size();
        out.series.push_back({r.RaceID, r.RaceName, std::vector<std::optional<double>>(
                                                                 static_cast<std::size_t>(std::max(turn, 0)))});
    }
    if (out.series.empty()) {
        out.problem = kNoRaces;
        std::string any = "SELECT COUNT(*) FROM Race WHERE GameID = ?";
        if (playersOnly) any += " AND GovTypeID = 1";
        if (db.scalar(any, {currentGameId()}).toLongOr(0) > 0)
            out.problem += std::string("\n\n") + (playersOnly ? kNoPlayerRaceTicked : kNoRaceTicked);
        return out;
    }
    for (int t = 1; t <= turn; ++t) out.turnLabels.push_back(" " + std::to_string(t));
    out.labelEvery = std::max(1, turn / 10);

    // One read for every charted race's history.
    std::map<RaceId, int> rowsOf;
    for (const auto& h : rows::select<row::HistoricalData>(
             db,
             "WHERE RaceID IN (SELECT RaceID FROM Race " + where + ") ORDER BY RaceID, GameTurn",
             {currentGameId()})) {
        const RaceId race = h.RaceID;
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

SeriesColour seriesColour(int index, int count) {
    // Hue in sixths of the wheel, at full saturation and a value that reads on white.
    const double hue = count > 0 ? 360.0 * (index % count) / count : 0;
    const double v = 200, c = v, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)), static_cast<int>(std::lround(b))};
}

std::vector<std::pair<int, int>> valueRuns(const std::vector<std::optional<double>>& values) {
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(values.size());
    for (int t = 0; t < n; ++t) {
        if (!values[static_cast<std::size_t>(t)]) continue;
        if (!runs.empty() && runs.back().second == t - 1)
            runs.back().second = t;
        else
            runs.emplace_back(t, t);
    }
    return runs;
}

}  // namespace vt::charts
