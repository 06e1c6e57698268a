#include "messages/history.h"

#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/textlog.h"
#include "row/Race.h"
#include "row/ReportTurn.h"

namespace vt::history {

ShownText shownPart(const std::string& whole) {
    if (whole.size() <= kShowLimit) return {whole, {}};
    const std::size_t cut = whole.size() - kShownTail;
    return {whole.substr(cut), whole.substr(0, cut)};
}

std::vector<RaceItem> listedRaces() {
    std::vector<RaceItem> out;
    for (const auto& r : rows::select<row::Race>(
             dbVeltrane(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT",
             {Variant(game().nGameID)}))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

EventsView raceEvents(int32_t raceID) {
    if (!rows::find<row::Race>(dbVeltrane(), RaceId(raceID))) return {false, {}};
    if (!CheckRacePassword(raceID)) return {false, kEventsRefused};
    return {true, shownPart(shownText(dbVeltrane(), TextLog::RaceHistory, raceID)).text};
}

TurnNote readTurnNote(int32_t raceID, int turn) {
    auto row = rows::first<row::ReportTurn>(dbVeltrane(), "WHERE RaceID = ? AND GameTurn = ?",
                                            {Variant(raceID), Variant(turn)});
    if (!row) return {};
    return {true, shownPart(row->Notes)};
}

bool saveTurnNote(int32_t raceID, int turn, const std::string& hidden, const std::string& shown) {
    Database& db = dbVeltrane();
    db.execute("UPDATE ReportTurn SET Notes = ? WHERE RaceID = ? AND GameTurn = ?",
               {Variant(hidden + shown), Variant(raceID), Variant(turn)});
    if (db.changes() > 0) return true;
    dialogs().message("There is no history record of this race for turn " + std::to_string(turn) +
                      ": the note was not saved");
    return false;
}

std::optional<std::string> turnRangeRefusal(const std::string& from, const std::string& to, int& first, int& last) {
    std::string message;
    const auto a = readNumberBox(from, {"From", 0, 32767, true}, &message);
    if (!a) return message;
    const auto b = readNumberBox(to, {"To", 0, 32767, true}, &message);
    if (!b) return message;
    first = static_cast<int>(*a);
    last = static_cast<int>(*b);
    return std::nullopt;
}

int fillGameHistory(int from, int to, int32_t raceID) {
    std::string sql =
        "SELECT GameTurn, RaceName, RaceID, TechAdvance, Construction, Grade, MultiCFN, Income, Trade, Notes "
        "FROM ReportTurn WHERE GameID = ? AND GameTurn >= ? AND GameTurn <= ?";
    Params params{Variant(game().nGameID), Variant(from), Variant(to)};
    if (raceID != 0) {
        sql += " AND RaceID = ?";
        params.push_back(Variant(raceID));
    }
    // Read by column, not as typed rows: a missing text must stay missing, an empty one becomes "None".
    Recordset rs = dbVeltrane().openRecordset(sql, params, RecordsetType::Snapshot);
    const auto noneIfEmpty = [](const Variant& v) {
        return !v.isNull() && v.toText().empty() ? Variant(std::string("None")) : v;
    };
    // Money figures were summed in single precision: shown to the hundredth, as the ledger shows them.
    const auto hundredths = [](const Variant& v) {
        return v.isNull() ? v : Variant(std::round(v.toDouble() * 100.0) / 100.0);
    };
    int n = 0;
    for (; !rs.eof(); rs.moveNext(), ++n)
        dbReport().execute(
            "INSERT INTO ReportTurn (GameTurn, RaceName, RaceID, TechAdvance, Construction, Grade, MultiCFN, Income, "
            "Trade, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {rs["GameTurn"], rs["RaceName"], rs["RaceID"], noneIfEmpty(rs["TechAdvance"]),
             noneIfEmpty(rs["Construction"]), noneIfEmpty(rs["Grade"]), noneIfEmpty(rs["MultiCFN"]),
             hundredths(rs["Income"]), hundredths(rs["Trade"]), rs["Notes"]});
    return n;
}

}  // namespace vt::history
