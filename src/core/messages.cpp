#include "core/messages.h"

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "row/Message.h"
#include "row/Race.h"

namespace vt {

void AddRaceMessage(RaceId RaceID, int32_t MessageTypeID, const std::string& Author, const std::string& Subject,
                    const std::string& MessageText, const std::string& Time, int16_t ArrivalTurn) {
    if (MessageText.empty()) return;
    Database& db = dbVeltrane();
    row::Message m;
    m.RaceID = RaceId(RaceID);
    m.MessageTypeID = MessageTypeID;
    m.Author = Author;
    m.MessageText = MessageText;
    m.Time = Time;
    m.Subject = Subject;
    m.ArrivalTurn = ArrivalTurn;
    rows::insertAll(db, m);  // an empty author, subject or time is stored as the empty text
    // A missing race row raises "no current record" here: a message nobody can read is a fault.
    // The flag is written only where it is not set yet: a month sends thousands of messages.
    const Variant set = db.scalar("SELECT UnreadMessages IS 1 FROM Race WHERE RaceID = ?", {Variant(RaceID)});
    if (set.isEmpty()) throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
    if (set.toLongOr(0) == 1) return;
    row::Race race;
    race.RaceID = RaceId(RaceID);
    race.UnreadMessages = true;
    rows::update(db, race, &row::Race::UnreadMessages);
}

bool CheckRelationshipFriendly(RaceId RaceOneID, RaceId RaceTwoID) {
    Variant state = dbVeltrane().scalar(
        "select PoliticalStateID from Relationship where RaceOneID = ? and RaceTwoID = ?",
        {Variant(RaceOneID), Variant(RaceTwoID)});
    if (state.isEmpty() || state.isNull()) return false;
    return state.toLong() > 6;
}

}  // namespace vt
