#include "messages/mail.h"

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/windows.h"
#include "row/Message.h"
#include "row/Race.h"
#include "row/RaceMessages.h"

namespace vt::mail {

namespace {

bool on(int32_t v) { return v != 0; }
int32_t flag(bool v) { return v ? 1 : 0; }

}  // namespace

std::optional<Filter> readFilter(const RaceAccess& access, RaceId raceID, bool logistics) {
    access.require(raceID);
    auto row = rows::find<row::RaceMessages>(dbVeltrane(), raceID);
    if (!row) return std::nullopt;
    Filter f;
    f.kinds = {on(row->Dip), on(row->Fleet), on(row->Grade), on(row->SY),
               on(row->CFN), on(row->Res),   on(row->Survey), logistics};
    f.currentTurnOnly = on(row->Turn);
    f.read = on(row->Read);
    f.deleted = on(row->Deleted);
    return f;
}

void SaveFilter::apply() {
    const Filter& f = filter;
    auto row = rows::find<row::RaceMessages>(dbVeltrane(), raceID);
    if (!row) return;
    row->Dip = flag(f.kinds[0]);
    row->Fleet = flag(f.kinds[1]);
    row->Grade = flag(f.kinds[2]);
    row->SY = flag(f.kinds[3]);
    row->CFN = flag(f.kinds[4]);
    row->Res = flag(f.kinds[5]);
    row->Survey = flag(f.kinds[6]);
    row->Turn = flag(f.currentTurnOnly);
    row->Read = flag(f.read);
    row->Deleted = flag(f.deleted);
    rows::update(dbVeltrane(), *row);
}

std::vector<MailRow> listMessages(const RaceAccess& access, RaceId raceID, Box box, const Filter& f, int turn) {
    access.require(raceID);
    std::vector<MailRow> out;
    Database& db = dbVeltrane();
    if (box == Box::Outbox) {
        for (const auto& [m, r] : rows::join<row::Message, row::Race>(
                 db, "Message JOIN Race ON Race.RaceID = Message.RaceID WHERE Message.SendingRaceID = ?",
                 {Variant(raceID)}))
            out.push_back({m.MessageID, m.Subject, r.RaceTitle, m.Time, m.Read});
        return out;
    }
    std::string where = "WHERE RaceID = ? AND ArrivalTurn <= ?";
    Params params{Variant(raceID), Variant(turn)};
    std::string hidden;
    for (int k = 1; k <= 8; ++k)
        if (!f.kinds[static_cast<size_t>(k - 1)]) {
            hidden += hidden.empty() ? "?" : ", ?";
            params.push_back(Variant(k));
        }
    if (!hidden.empty()) where += " AND MessageTypeID NOT IN (" + hidden + ")";
    if (!f.read) where += " AND \"Read\" = 0";
    if (!f.deleted) where += " AND \"Delete\" = 0";
    if (f.currentTurnOnly) {
        where += " AND ArrivalTurn = ?";
        params.push_back(Variant(turn));
    }
    for (const auto& m : rows::select<row::Message>(db, where, params))
        out.push_back({m.MessageID, m.Subject, m.Author, m.Time, m.Read});
    return out;
}

CommandRefusal raceRefusal(RaceId raceID) { return raceID ? std::nullopt : CommandRefusal(kNoRace); }

NamedRows boxRows(MessageId messageID, Box box) {
    if (box == Box::Inbox) return NamedRows().subject(messageID);
    const auto m = rows::find<row::Message>(dbVeltrane(), messageID);
    return NamedRows().subject(m ? m->SendingRaceID : RaceId()).named(messageID);
}

void OpenMessage::apply() {
    auto m = rows::find<row::Message>(dbVeltrane(), messageID);
    if (!m) return;
    if (box == Box::Inbox && !m->Read) {
        m->Read = true;
        rows::update(dbVeltrane(), *m, &row::Message::Read);
    }
    text = m->MessageText;
}

void OpenMailbox::apply() { dbVeltrane().execute("UPDATE Race SET UnreadMessages = 0 WHERE RaceID = ?", {Variant(raceID)}); }

std::vector<Recipient> recipients() {
    std::vector<Recipient> out{{RaceId(), "All Races"}};
    for (const auto& r : rows::select<row::Race>(dbVeltrane(),
                                                 "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT",
                                                 {currentGameId()}))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

std::optional<std::string> sendRefusal(const Outgoing& m) {
    if (!m.sender) return std::string(kNoSender);
    if (m.text.find_first_not_of(" \t\r\n") == std::string::npos) return std::string(kEmptyText);
    return std::nullopt;
}

namespace {
// The recipient, or every race of the game but the sender.
std::vector<RaceId> recipientsOf(const Outgoing& m) {
    if (m.recipient) return {m.recipient};
    std::vector<RaceId> to;
    for (const auto& r : recipients())
        if (r.RaceID && r.RaceID != m.sender) to.push_back(r.RaceID);
    return to;
}
}  // namespace

CommandRefusal SendMessage::check() const {
    if (auto refusal = sendRefusal(message)) return refusal;
    if (!message.sender) return std::string(kNoSender);
    if (recipientsOf(message).empty()) return std::string(kNoRecipient);
    return std::nullopt;
}

void SendMessage::apply() {
    const Outgoing& m = message;
    const int delay = m.delay;
    const std::vector<RaceId> to = recipientsOf(m);
    Database& db = dbVeltrane();
    const int turn = currentGameTurn();
    const int arrival = turn + delay;
    for (RaceId race : to) {
        row::Message msg;
        msg.RaceID = race;
        msg.MessageTypeID = 1;  // diplomatic
        msg.Author = m.senderTitle;
        msg.Subject = m.subject;
        msg.MessageText = m.text;
        msg.Time = "Turn " + std::to_string(arrival) + ", Imp 0";
        msg.ArrivalTurn = arrival;
        msg.SendingRaceID = m.sender;
        msg.SentTurn = turn;
        rows::insert(db, msg);
        db.execute("UPDATE Race SET UnreadMessages = 1 WHERE RaceID = ?", {Variant(race)});
    }
    sent = static_cast<int>(to.size());
}

CommandRefusal DeleteMessage::check() const {
    // Not yet delivered: the recipient cannot see it to delete it.
    if (box == Box::Inbox && rows::find<row::Message>(dbVeltrane(), messageID)->ArrivalTurn > currentGameTurn()) return std::string(kMessageGone);
    return std::nullopt;
}

void DeleteMessage::apply() {
    if (box == Box::Outbox)
        dbVeltrane().execute("UPDATE Message SET SendingRaceID = 0 WHERE MessageID = ?", {Variant(messageID)});
    else
        dbVeltrane().execute("UPDATE Message SET \"Delete\" = 1 WHERE MessageID = ?", {Variant(messageID)});
}

void DeleteAllMessages::apply() {
    Database& db = dbVeltrane();
    db.execute("UPDATE Message SET \"Delete\" = 1 WHERE RaceID = ? AND ArrivalTurn <= ? AND \"Delete\" = 0",
               {Variant(raceID), Variant(currentGameTurn())});
    deleted = static_cast<int>(db.changes());
}

int DeleteMessages() {
    Database& db = dbVeltrane();
    // The flagged ones found through their own index: a scan would read every message's text.
    db.execute(
        "DELETE FROM Message WHERE MessageID IN (SELECT MessageID FROM Message WHERE \"Delete\" = 1 AND ArrivalTurn <= ?)"
        " AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
        {Variant(currentGameTurn()), currentGameId()});
    return static_cast<int>(db.changes());
}

}  // namespace vt::mail
