#include "core/messages.h"

#include "core/context.h"
#include "core/db/recordset.h"

namespace vt {

void AddRaceMessage(int32_t RaceID, int32_t MessageTypeID, const std::string& Author, const std::string& Subject,
                    const std::string& MessageText, const std::string& Time, int16_t ArrivalTurn) {
    if (MessageText.empty()) return;
    Database& db = dbVeltrane();
    {
        // An empty dynaset of the table is enough to add to.
        Recordset rs = db.openRecordset("select * from Message where 1 = 0");
        rs.addNew();
        rs.set("RaceID", RaceID);
        rs.set("MessageTypeID", MessageTypeID);
        rs.set("Author", Author);
        rs.set("MessageText", MessageText);
        rs.set("Time", Time);
        rs.set("Subject", Subject);
        rs.set("ArrivalTurn", static_cast<int>(ArrivalTurn));
        rs.update();
    }
    // A missing race row raises "no current record" here: a message nobody can read is a fault.
    Recordset race = db.openRecordset("select UnreadMessages from Race where RaceID = ?", {Variant(RaceID)});
    race.edit();
    race.set("UnreadMessages", true);
    race.update();
}

bool CheckRelationshipFriendly(int32_t RaceOneID, int32_t RaceTwoID) {
    Variant state = dbVeltrane().scalar(
        "select PoliticalStateID from Relationship where RaceOneID = ? and RaceTwoID = ?",
        {Variant(RaceOneID), Variant(RaceTwoID)});
    if (state.isEmpty() || state.isNull()) return false;
    return state.toLong() > 6;
}

}  // namespace vt
