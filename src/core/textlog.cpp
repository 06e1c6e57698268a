#include "core/textlog.h"

#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt {

void appendText(Database& db, TextLog log, int64_t ownerID, const std::string& entry, int64_t turn) {
    if (entry.empty()) return;
    db.execute("INSERT INTO TextLogEntry (Kind, OwnerID, GameTurn, Entry) VALUES (?, ?, ?, ?)",
               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn), entry});
}

std::string loggedText(Database& db, TextLog log, int64_t ownerID, const std::string& stored, int64_t turn) {
    std::string text = stored;
    auto rs = db.openRecordset("SELECT Entry FROM TextLogEntry WHERE Kind = ? AND OwnerID = ? AND GameTurn = ? ORDER BY EntryID",
                               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) text += rs.field(0).toTextOr("");
    return text;
}

std::string shownText(Database& db, TextLog log, int64_t ownerID, int64_t turn) {
    const char* sql = nullptr;
    switch (log) {
        case TextLog::CompareFleets: sql = "SELECT CompareFleets FROM Game WHERE GameID = ?1"; break;
        case TextLog::FleetHistory: sql = "SELECT History FROM Fleet WHERE FleetID = ?1"; break;
        case TextLog::RaceHistory: sql = "SELECT RaceHistory FROM Race WHERE RaceID = ?1"; break;
        case TextLog::ReportSurvey: sql = "SELECT Survey FROM ReportTurn WHERE RaceID = ?1 AND GameTurn = ?2"; break;
        case TextLog::ShipDetails: sql = "SELECT Details FROM Ship WHERE ShipID = ?1"; break;
    }
    const Params key{static_cast<long>(ownerID), static_cast<long>(turn)};
    const Params ownKey(key.begin(), key.begin() + (log == TextLog::ReportSurvey ? 2 : 1));
    return loggedText(db, log, ownerID, db.scalar(sql, ownKey).toTextOr(""), turn);
}

void clearEntries(Database& db, TextLog log, int64_t ownerID, int64_t turn) {
    db.execute("DELETE FROM TextLogEntry WHERE Kind = ? AND OwnerID = ? AND GameTurn = ?",
               {static_cast<long>(log), static_cast<long>(ownerID), static_cast<long>(turn)});
}

}  // namespace vt
