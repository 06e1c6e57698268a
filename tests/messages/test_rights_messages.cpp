// Rights on the messages actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "messages/analysis.h"
#include "messages/charts.h"
#include "messages/fleetstats.h"
#include "messages/history.h"
#include "messages/mail.h"
#include "messages/summary.h"

namespace vt::test {
namespace {

TEST_F(Rights, MessagesActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's own figures.
        {"messages::sectorFigures", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { analysis::sectorFigures(x, RaceId(t.A()), false); }; }}},
        {"messages::fleetStats", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleetstats::fleetStats(x, RaceId(t.A()), {}); }; }}},
        // The race's events (a refusal is shown in place of them).
        {"messages::raceEvents", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!history::raceEvents(x, RaceId(t.A())).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, history::kEventsRefused);
             };
         }}},
        // The race's mail: its list and a message it received.
        {"messages::listMessages", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { mail::listMessages(x, RaceId(t.A()), mail::Box::Inbox, {}, 3); };
         }}},
        {"messages::chartData", {false, [](Rights&) -> Act {
             return [](const RaceAccess& x) { charts::chartData(x, charts::Info::Production, false, 3); };
         }}},
        // The race's notes on a turn of its history.
        {"messages::readTurnNote", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { history::readTurnNote(x, RaceId(t.A()), 3); }; }}},
        {"messages::readFilter", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { mail::readFilter(x, RaceId(t.A()), false); }; }}},
    };
    tryActions("messages", table);
}

void addMessagesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        // Opening the mailbox clears the race's unread mark; opening a letter marks it read.
        {"messages.openMailbox", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET UnreadMessages = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(mail::OpenMailbox{{}, RaceId(t.A())}, x); };
         }},
        {"messages.openMessage", [](Rights& t) -> Try {
             const MessageId m(t.message());
             return [&t, m](const RaceAccess& x) { return runAs(mail::OpenMessage{{}, m, mail::Box::Inbox}, x); };
         }},
        {"messages.sendMessage", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 mail::Outgoing m;
                 m.sender = RaceId(t.A());
                 m.senderTitle = "Alpha";
                 m.recipient = RaceId(static_cast<int32_t>(t.b));
                 m.text = "Terms";
                 return runAs(mail::SendMessage{{}, m}, x);
             };
         }},
        // The race's notes on a turn of its history.
        {"messages.saveTurnNote", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM ReportTurn WHERE RaceID = ?", {t.a});
             t.add("ReportTurn", {{"GameID", t.g}, {"RaceID", t.a}, {"GameTurn", 3}, {"RaceName", "Alpha"}, {"Notes", "None"}, {"TechAdvance", ""}});
             return [&t](const RaceAccess& x) { return runAs(history::SaveTurnNote{{}, RaceId(t.A()), 3, "", "Noted " + std::to_string(++t.made)}, x); };
         }},
        // The race's mail filter and deleting its messages.
        {"messages.saveFilter", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceMessages WHERE RaceID = ?", {t.a});
             t.add("RaceMessages", {{"RaceID", t.a}, {"Turn", 0}});
             return [&t](const RaceAccess& x) {
                 mail::Filter f;
                 f.read = ++t.made % 2 == 0;
                 return runAs(mail::SaveFilter{{}, RaceId(t.A()), f}, x);
             };
         }},
        // The out-box: a message race Alpha sent to race Beta, Beta's row.
        {"messages.openMessage#outbox", [](Rights& t) -> Try {
             const MessageId m(t.sentMessage());
             return [m](const RaceAccess& x) { return runAs(mail::OpenMessage{{}, m, mail::Box::Outbox}, x); };
         }},
        {"messages.deleteMessage#outbox", [](Rights& t) -> Try {
             const MessageId m(t.sentMessage());
             return [m](const RaceAccess& x) { return runAs(mail::DeleteMessage{{}, m, mail::Box::Outbox}, x); };
         }},
        {"messages.deleteMessage", [](Rights& t) -> Try {
             const MessageId m(t.message());
             return [&t, m](const RaceAccess& x) { return runAs(mail::DeleteMessage{{}, m, mail::Box::Inbox}, x); };
         }},
        {"messages.deleteAllMessages", [](Rights& t) -> Try {
             t.message();
             return [&t](const RaceAccess& x) { return runAs(mail::DeleteAllMessages{{}, RaceId(t.A())}, x); };
         }},
        // What windows stored on opening or finishing outside the list before: the referee's.
        {"messages.setSummaryRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(summary::SetSummaryRace{{}, RaceId(t.A()), ++t.made % 2 == 0}, x); };
         }},
    });
}

TEST_F(Rights, MessagesCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addMessagesSamples(samples);
    walkCommands("messages", samples);
}

TEST_F(CampaignRights, MessagesCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addMessagesSamples(samples);
    walkCommands("messages", samples);
}
TEST_F(CampaignRights, MessagesFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addMessagesSamples(samples);
    walkFigureEnds("messages", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
