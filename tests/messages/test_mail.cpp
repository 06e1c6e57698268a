// Race messages: the mail flow with its unread flag and caption, delivery by arrival turn, the
// filters, sending, deleting and the month-end purge.
#include "core/action.h"
#include "core/currentgame.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/windows.h"
#include "core/command.h"
#include "messages/mail.h"
#include "support.h"
#include "support/currentgame.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using mail::Box;
using mail::Filter;

class MailTest : public MessagesTest {
protected:
    // The race's player, by its password.
    // Sends as the command does from the window; the number written (0 when refused).
    int send(const RaceAccess& x, const mail::Outgoing& m, std::string* refusal = nullptr) {
        mail::SendMessage c{x, m};
        const CommandResult r = run(c);
        if (refusal) *refusal = r.refusal;
        return c.sent;
    }
    // Runs a command of the mailbox as the window does: done, or the refusal it gave.
    template <class C>
    std::string tried(C& c, const RaceAccess& x) {
        c.access = x;
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused()) << C::command << " failed";
        return r.refusal;
    }
    void deleteOne(long long race, MessageId id, Box box) {
        mail::DeleteMessage c{{}, id, box};
        EXPECT_EQ(tried(c, own(race)), "");
    }
    void saveFilter(long long race, const Filter& f) {
        mail::SaveFilter c{{}, RaceId(static_cast<int32_t>(race)), f};
        EXPECT_EQ(tried(c, own(race)), "");
    }
    RaceAccess own(long long race) { return raceAccessByPassword(RaceId(race), race == a ? "pw-a" : race == b ? "pw-b" : "pw-c"); }
    // The text of a message opened by a race's player; nullopt when it is refused (not in that
    // race's mailbox).
    std::optional<std::string> open(const RaceAccess& x, MessageId id, Box where) {
        mail::OpenMessage c{x, id, where};
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused());
        return c.text;
    }
    std::vector<mail::MailRow> inbox(long long race, Filter f = {}) {
        return mail::listMessages(own(race), RaceId(static_cast<int32_t>(race)), Box::Inbox, f, currentGameTurn());
    }
    mail::Outgoing from(long long sender, const std::string& text, RaceId to = RaceId(), int32_t delay = 0) {
        mail::Outgoing m;
        m.sender = RaceId(static_cast<int32_t>(sender));
        m.senderTitle = "Arcturan League";
        m.recipient = to;
        m.subject = "Terms";
        m.text = text;
        m.delay = delay;
        return m;
    }
};

TEST_F(MailTest, AReportRaisesTheNoticeAndPickingTheRaceClearsIt) {
    setLoggedOnRace(RaceId(a));
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), msgtype::FleetArrivals, "Admiral Vex", "Fleet Arrival", "Home Fleet arrived",
                   "Turn 10, Imp 1", 10);
    EXPECT_EQ(MDICaptionText(), "Orion Reach  Turn 10 Impulse 1   Arcturan League - You've Got Mail");

    auto rows = inbox(a);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].Read);  // listed in red
    EXPECT_EQ(rows[0].Who, "Admiral Vex");
    EXPECT_EQ(rows[0].Time, "Turn 10, Imp 1");

    mail::OpenMailbox opened{askRaceAccess(RaceId(static_cast<int32_t>(a))), RaceId(static_cast<int32_t>(a))};  // the default race: no password
    EXPECT_TRUE(run(opened).done);
    SetMDICaption();
    EXPECT_EQ(MDICaptionText(), "Orion Reach  Turn 10 Impulse 1   Arcturan League");
    EXPECT_TRUE(dlg.shown.empty());

    EXPECT_EQ(open(own(a), rows[0].MessageID, Box::Inbox), "Home Fleet arrived");
    EXPECT_EQ(count("select \"Read\" from Message where MessageID = ?", {Variant(rows[0].MessageID)}), 1);
    EXPECT_TRUE(inbox(a).empty());  // read messages drop out while "Read" is cleared
    Filter withRead;
    withRead.read = true;
    EXPECT_EQ(inbox(a, withRead).size(), 1u);
}

TEST_F(MailTest, AnotherRaceNeedsItsPasswordAndARefusalClearsNothing) {
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(b))), msgtype::Research, "Chief Scientist", "New Tech System developed", "Lasers",
                   "Turn 10, Imp 0", 10);
    const RaceAccess cancelled = askRaceAccess(RaceId(static_cast<int32_t>(b)));
    EXPECT_FALSE(cancelled.covers(RaceId(static_cast<int32_t>(b))));
    mail::OpenMailbox refused{cancelled, RaceId(static_cast<int32_t>(b))};
    EXPECT_EQ(run(refused).refusal, kRaceNotCovered);
    EXPECT_EQ(count("select UnreadMessages from Race where RaceID = ?", {Variant(b)}), 1);
    dlg.passwords.push_back("pw-b");
    mail::OpenMailbox opened{askRaceAccess(RaceId(static_cast<int32_t>(b))), RaceId(static_cast<int32_t>(b))};
    EXPECT_TRUE(run(opened).done);
    EXPECT_EQ(count("select UnreadMessages from Race where RaceID = ?", {Variant(b)}), 0);
}

TEST_F(MailTest, ADelayedMessageArrivesAtItsTurnAndNotBefore) {
    ASSERT_EQ(send(own(a), from(a, "Meet at Vega", RaceId(static_cast<int32_t>(b)), 2)), 1);
    auto sent = db().openRecordset("select * from Message", {}, RecordsetType::Snapshot);
    EXPECT_EQ(sent["ArrivalTurn"].toLong(), 12);
    EXPECT_EQ(sent["SentTurn"].toLong(), 10);
    EXPECT_EQ(sent["Time"].toText(), "Turn 12, Imp 0");
    EXPECT_EQ(sent["MessageTypeID"].toLong(), 1);
    EXPECT_EQ(sent["Author"].toText(), "Arcturan League");
    EXPECT_EQ(sent["SendingRaceID"].toLong(), a);

    Filter all;
    all.currentTurnOnly = false;
    for (int turn : {10, 11}) {
        setCurrentGameTurn(turn);
        EXPECT_TRUE(inbox(b, all).empty()) << "turn " << turn;
    }
    setCurrentGameTurn(12);
    EXPECT_EQ(inbox(b).size(), 1u);  // also under "Current Turn Only"
    setCurrentGameTurn(13);
    EXPECT_TRUE(inbox(b).empty());
    EXPECT_EQ(inbox(b, all).size(), 1u);
    // The sender's outbox has it at once, addressed to the recipient by title.
    const auto out = mail::listMessages(own(a), RaceId(static_cast<int32_t>(a)), Box::Outbox, {}, 10);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Who, "Bellatrix Union");
}

TEST_F(MailTest, AllRacesLeavesOutTheSenderAndRaisesTheRecipientsFlags) {
    EXPECT_EQ(send(own(a), from(a, "To all")), 2);
    EXPECT_EQ(count("select count(*) from Message where RaceID = ?", {Variant(a)}), 0);
    EXPECT_EQ(count("select count(*) from Race where UnreadMessages = 1 and RaceID in (?, ?)", {Variant(b), Variant(c)}), 2);
    EXPECT_EQ(count("select UnreadMessages from Race where RaceID = ?", {Variant(a)}), 0);
}

TEST_F(MailTest, RefusalsNameWhatIsWrongAndNothingIsWritten) {
    struct Case {
        mail::Outgoing m;
        std::string refusal;
    };
    const Case cases[] = {
        {from(0, "Hello"), mail::kNoSender},
        {from(a, "  \r\n"), mail::kEmptyText},
        {from(a, "Hello", RaceId(), 21), "Message delay must be a whole number from 0 to 20"},
        {from(a, "Hello", RaceId(), -1), "Message delay must be a whole number from 0 to 20"},
    };
    // The box reads no fraction either.
    EXPECT_EQ(refusalOf("1.5", mail::kMessageDelayField), "Message delay must be a whole number from 0 to 20");
    for (const Case& k : cases) {
        std::string refusal;
        EXPECT_EQ(send(own(a), k.m, &refusal), 0);
        EXPECT_EQ(refusal, k.refusal);
    }
    EXPECT_EQ(count("select count(*) from Message"), 0);
    // The same message again goes again (the window asks first).
    EXPECT_EQ(send(own(a), from(a, "Again", RaceId(static_cast<int32_t>(b)))), 1);
    EXPECT_EQ(send(own(a), from(a, "Again", RaceId(static_cast<int32_t>(b)))), 1);
}

TEST_F(MailTest, TheSendersDeleteAndOpeningInTheOutboxLeaveTheRecipientsCopyAlone) {
    send(own(a), from(a, "Secret", RaceId(static_cast<int32_t>(b))));
    const MessageId id = mail::listMessages(own(a), RaceId(static_cast<int32_t>(a)), Box::Outbox, {}, 10).at(0).MessageID;
    EXPECT_EQ(open(own(a), id, Box::Outbox), "Secret");
    // Only as the sender's in the outbox and the recipient's in the inbox: not by its id alone.
    EXPECT_EQ(open(own(c), id, Box::Inbox), std::nullopt);
    EXPECT_EQ(open(own(b), id, Box::Outbox), std::nullopt);
    EXPECT_EQ(count("select \"Read\" from Message where MessageID = ?", {Variant(id)}), 0);
    deleteOne(a, id, Box::Outbox);
    EXPECT_TRUE(mail::listMessages(own(a), RaceId(static_cast<int32_t>(a)), Box::Outbox, {}, 10).empty());
    auto got = inbox(b);
    ASSERT_EQ(got.size(), 1u);  // unread, not deleted
    EXPECT_FALSE(got[0].Read);

    // Not by another race's player: the message is the recipient's, whatever mailbox he shows.
    mail::DeleteMessage theirs{{}, id, Box::Inbox};
    EXPECT_EQ(tried(theirs, own(c)), kRaceNotCovered);
    // Nor again from the outbox once the sender's copy is gone.
    mail::DeleteMessage again{{}, id, Box::Outbox};
    EXPECT_EQ(tried(again, own(a)), mail::kMessageGone);
    EXPECT_EQ(inbox(b).size(), 1u);
    deleteOne(b, id, Box::Inbox);
    EXPECT_TRUE(inbox(b).empty());
    Filter deleted;
    deleted.deleted = true;
    EXPECT_EQ(inbox(b, deleted).size(), 1u);  // listed again until the purge
}

TEST_F(MailTest, DeleteAllAndThePurgeTouchOnlyDeliveredMessages) {
    const long long other = build::game(db()).name("Elsewhere").insert();
    const long long stranger = build::race(db(), other).title("Stranger").insert();
    for (long long r : {a, b, stranger}) {
        AddRaceMessage(RaceId(static_cast<int32_t>(r)), msgtype::Logistics, "Logistics Minister", "Supplies", "now", "Turn 10", 10);
        AddRaceMessage(RaceId(static_cast<int32_t>(r)), msgtype::Logistics, "Logistics Minister", "Supplies", "later", "Turn 12", 12);
    }
    mail::DeleteAllMessages all{{}, RaceId(static_cast<int32_t>(a))};
    EXPECT_EQ(tried(all, own(a)), "");
    EXPECT_EQ(all.deleted, 1);
    db().execute("update Message set \"Delete\" = 1 where RaceID in (?, ?)", {Variant(b), Variant(stranger)});
    EXPECT_EQ(mail::DeleteMessages(), 2);  // a's and b's delivered ones
    EXPECT_EQ(count("select count(*) from Message where MessageText = 'now' and RaceID in (?, ?)", {Variant(a), Variant(b)}), 0);
    EXPECT_EQ(count("select count(*) from Message where MessageText = 'later'"), 3);  // not yet delivered
    EXPECT_EQ(count("select count(*) from Message where RaceID = ?", {Variant(stranger)}), 2);  // another game
}

TEST_F(MailTest, FiltersByKindTurnAndTheStoredRow) {
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), msgtype::FleetArrivals, "X", "Arrival", "1", "Turn 9", 9);
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), msgtype::SurveyComplete, "X", "Survey", "2", "Turn 10", 10);
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), msgtype::Logistics, "X", "Supplies", "3", "Turn 10", 10);
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), 9, "X", "Other", "4", "Turn 10", 10);  // no filter hides it

    auto stored = mail::readFilter(own(a), RaceId(static_cast<int32_t>(a)), false);
    ASSERT_TRUE(stored);  // a new filter row shows every stored kind of the current turn
    EXPECT_TRUE(stored->currentTurnOnly);
    EXPECT_FALSE(stored->kinds[7]);  // "Logistics" as the window has it
    EXPECT_EQ(inbox(a, *stored).size(), 2u);  // survey and the unknown kind

    Filter f;
    f.currentTurnOnly = false;
    f.kinds[msgtype::SurveyComplete - 1] = false;
    EXPECT_EQ(inbox(a, f).size(), 3u);
    saveFilter(a, f);
    auto back = mail::readFilter(own(a), RaceId(static_cast<int32_t>(a)), true);
    EXPECT_FALSE(back->currentTurnOnly);
    EXPECT_FALSE(back->kinds[msgtype::SurveyComplete - 1]);
    EXPECT_TRUE(back->kinds[7]);

    db().execute("delete from RaceMessages where RaceID = ?", {Variant(a)});
    EXPECT_FALSE(mail::readFilter(own(a), RaceId(static_cast<int32_t>(a)), true));
    saveFilter(a, f);  // adds no row
    EXPECT_EQ(count("select count(*) from RaceMessages where RaceID = ?", {Variant(a)}), 0);
}

TEST_F(MailTest, RecipientsStartWithAllRaces) {
    const auto list = mail::recipients();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Title, "All Races");
    EXPECT_EQ(list[0].RaceID, RaceId());
    EXPECT_EQ(list[3].Title, "Cygni Compact");
}

}  // namespace
}  // namespace vt::test
