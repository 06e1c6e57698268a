#include "messages/history.h"

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/textlog.h"
#include "core/listedraces.h"
#include "economy/ledger.h"
#include "row/Race.h"
#include "row/ReportTurn.h"
#include "row/report/ReportTurn.h"

namespace vt::history {

namespace {

// A turn of the game history as the report shows it: an empty text reads "None", a missing one
// stays empty, so the report leaves out its line.
struct HistoryTurn {
    int32_t GameTurn{};
    std::string RaceName;
    RaceId RaceID;
    std::string TechAdvance, Construction, Grade, MultiCFN;
    double Income{}, Trade{}, Maintenance{}, Research{}, Balance{};
    std::string Notes;
    VT_COLUMNS(HistoryTurn, GameTurn, RaceName, RaceID, TechAdvance, Construction, Grade, MultiCFN, Income, Trade, Maintenance, Research,
               Balance, Notes)
};

}  // namespace

ShownText shownPart(const std::string& whole) {
    if (whole.size() <= kShowLimit) return {whole, {}};
    const std::size_t cut = whole.size() - kShownTail;
    return {whole.substr(cut), whole.substr(0, cut)};
}

std::vector<RaceItem> listedRaces() {
    std::vector<RaceItem> out;
    for (const auto& r : vt::listedRaces(RaceOrder::ByTitle))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

EventsView raceEvents(const RaceAccess& access, RaceId raceID) {
    if (!rows::find<row::Race>(dbVeltrane(), raceID)) return {false, {}};
    if (!access.covers(raceID)) return {false, kEventsRefused};
    return {true, shownPart(shownText(dbVeltrane(), TextLog::RaceHistory, raceID.value())).text};
}

TurnNote readTurnNote(const RaceAccess& access, RaceId raceID, int turn) {
    access.require(raceID);
    auto row = rows::first<row::ReportTurn>(dbVeltrane(), "WHERE RaceID = ? AND GameTurn = ?",
                                            {Variant(raceID), Variant(turn)});
    if (!row) return {};
    return {true, shownPart(row->Notes)};
}

CommandRefusal SaveTurnNote::check() const {
    if (rows::first<row::ReportTurn>(dbVeltrane(), "WHERE RaceID = ? AND GameTurn = ?", {Variant(raceID), Variant(turn)}))
        return std::nullopt;
    return "There is no history record of this race for turn " + std::to_string(turn) + ": the note was not saved";
}

void SaveTurnNote::apply() {
    dbVeltrane().execute("UPDATE ReportTurn SET Notes = ? WHERE RaceID = ? AND GameTurn = ?",
                         {Variant(hidden + shown), Variant(raceID), Variant(turn)});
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

int fillGameHistory(int from, int to, RaceId raceID) {
    const auto noneIfEmpty = [](const char* column) {
        return std::string("CASE WHEN ") + column + " = '' THEN 'None' ELSE " + column + " END AS " + column;
    };
    std::string sql = "SELECT GameTurn, RaceName, RaceID, " + noneIfEmpty("TechAdvance") + ", " + noneIfEmpty("Construction") + ", " +
                      noneIfEmpty("Grade") + ", " + noneIfEmpty("MultiCFN") +
                      ", Income, Trade, Maintenance, Research, Balance, Notes FROM ReportTurn WHERE GameID = ? AND GameTurn >= ? AND GameTurn <= ?";
    Params params{currentGameId(), Variant(from), Variant(to)};
    if (raceID) {
        sql += " AND RaceID = ?";
        params.push_back(Variant(raceID));
    }
    int n = 0;
    for (const HistoryTurn& t : rows::query<HistoryTurn>(dbVeltrane(), sql, params)) {
        row::report::ReportTurn line;
        line.GameTurn = t.GameTurn;
        line.RaceName = t.RaceName;
        line.RaceID = t.RaceID.value();
        line.TechAdvance = t.TechAdvance;
        line.Construction = t.Construction;
        line.Grade = t.Grade;
        line.MultiCFN = t.MultiCFN;
        // The month in hand's row keeps the ledger as the month began until the month ends; the
        // ledger may have changed since (a misc line saved), so its figures come from the ledger,
        // as the economics window and Turn Results read them.
        double income = t.Income, trade = t.Trade, maintenance = t.Maintenance, research = t.Research, balance = t.Balance;
        if (t.GameTurn == currentGameTurn()) {
            if (const economy::Ledger l = economy::readLedger(t.RaceID); l.found) {
                income = l.production, trade = l.trade, maintenance = l.maintenance, research = l.research;
                balance = l.balance();
            }
        }
        // In the ledger's form, so a figure reads as the economics window and Turn Results show it.
        line.Income = economy::money(income);
        line.Trade = economy::money(trade);
        line.Maintenance = economy::money(maintenance);
        line.Research = economy::money(research);
        line.Balance = economy::money(balance);
        line.Notes = t.Notes;
        rows::insertAll(dbReport(), line);
        ++n;
    }
    return n;
}

}  // namespace vt::history
