#include "core/textlog.h"

#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt {

namespace {
// One owner's entries, ?1 kind, ?2 owner, ?3 month: the owner index leads with the batch.
const std::string kOwnerEntries =
    "Kind = ?1 AND (EntryID >> 12) IN (SELECT Batch FROM TextLogBatch) AND OwnerID = ?2 AND GameTurn = ?3";
}  // namespace

void appendText(Database& db, TextLog log, int64_t ownerID, const std::string& entry, int64_t turn) {
    if (entry.empty()) return;
    db.execute("INSERT INTO TextLogEntry (Kind, OwnerID, GameTurn, Entry) VALUES (?, ?, ?, ?)",
               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn), entry});
}

std::string loggedText(Database& db, TextLog log, int64_t ownerID, const std::string& stored, int64_t turn) {
    std::string text = stored;
    auto rs = db.openRecordset("SELECT Entry FROM TextLogEntry WHERE " + kOwnerEntries + " ORDER BY EntryID",
                               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) text += rs.field(0).toTextOr("");
    return text;
}

namespace {

// Where each text keeps its stored part: ?1 the owner, ?2 the month.
struct Column {
    const char* select;
    const char* update;  // ?3 the new text
};

Column columnOf(TextLog log) {
    switch (log) {
        case TextLog::CompareFleets:
            return {"SELECT CompareFleets FROM Game WHERE GameID = ?1", "UPDATE Game SET CompareFleets = ?3 WHERE GameID = ?1"};
        case TextLog::FleetHistory:
            return {"SELECT History FROM Fleet WHERE FleetID = ?1", "UPDATE Fleet SET History = ?3 WHERE FleetID = ?1"};
        case TextLog::RaceHistory:
            return {"SELECT RaceHistory FROM Race WHERE RaceID = ?1", "UPDATE Race SET RaceHistory = ?3 WHERE RaceID = ?1"};
        case TextLog::ReportSurvey:
            return {"SELECT Survey FROM ReportTurn WHERE RaceID = ?1 AND GameTurn = ?2",
                    "UPDATE ReportTurn SET Survey = ?3 WHERE RaceID = ?1 AND GameTurn = ?2"};
        case TextLog::ShipDetails:
            return {"SELECT Details FROM Ship WHERE ShipID = ?1", "UPDATE Ship SET Details = ?3 WHERE ShipID = ?1"};
    }
    return {"SELECT NULL", "SELECT NULL"};
}

// Statements naming ?2 only where they use it: SQLite numbers parameters by the highest used.
Params key(TextLog log, int64_t ownerID, int64_t turn) {
    if (log == TextLog::ReportSurvey) return {static_cast<long>(ownerID), static_cast<long>(turn)};
    return {static_cast<long>(ownerID)};
}

}  // namespace

std::string shownText(Database& db, TextLog log, int64_t ownerID, int64_t turn) {
    return loggedText(db, log, ownerID, db.scalar(columnOf(log).select, key(log, ownerID, turn)).toTextOr(""), turn);
}

void appendReplacingPlaceholder(Database& db, TextLog log, int64_t ownerID, const std::string& placeholder,
                                const std::string& entry) {
    if (shownText(db, log, ownerID) != placeholder) {
        appendText(db, log, ownerID, entry);
        return;
    }
    Params p{static_cast<long>(ownerID), 0L, entry};
    db.execute(columnOf(log).update, p);
    clearEntries(db, log, ownerID);
}

void clearEntries(Database& db, TextLog log, int64_t ownerID, int64_t turn) {
    db.execute("DELETE FROM TextLogEntry WHERE " + kOwnerEntries,
               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn)});
}

}  // namespace vt
