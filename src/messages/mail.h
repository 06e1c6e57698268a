#pragma once
// Race messages as the message window works them: the per-race filters, the inbox and outbox
// listings, opening a message, writing to one race or to all with a delay, deleting, and the
// month-end purge of deleted messages.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "core/typednumber.h"
#include "core/owners.h"

namespace vt::mail {

inline constexpr const char* kNoRace = "Please choose a race";
inline constexpr const char* kMessageGone = "That message is no longer in this mailbox";
// What the race's own mail commands need: a race chosen that is there.
CommandRefusal raceRefusal(RaceId raceID);

// The filter check boxes. kinds[k - 1] shows messages of kind k (1 to 8); kind 8 ("Logistics")
// is not stored and lives only in the open window.
struct Filter {
    std::array<bool, 8> kinds{true, true, true, true, true, true, true, true};
    bool currentTurnOnly = true;
    bool read = false;
    bool deleted = false;
};

// The race's stored filter, with `logistics` for the box that is not stored; nullopt when the race
// has no filter row (the window keeps its boxes as they stand).
std::optional<Filter> readFilter(const RaceAccess& access, RaceId raceID, bool logistics);
// Stores the ten stored boxes when the race has a filter row; adds none.
struct SaveFilter {
    static constexpr const char* command = "messages.saveFilter";
    RaceAccess access;
    RaceId raceID;
    Filter filter;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const { return raceRefusal(raceID); }
    void apply();
};

enum class Box { Inbox, Outbox };

struct MailRow {
    MessageId MessageID;
    std::string Subject;
    std::string Who;   // the author in the inbox, the recipient's title in the outbox
    std::string Time;  // the arrival label
    bool Read = false;
};

// The race's inbox (delivered by `turn`, through the filter) or outbox (everything it sent and has
// not deleted from its own copy). No order is imposed.
std::vector<MailRow> listMessages(const RaceAccess& access, RaceId raceID, Box box, const Filter& f, int turn);

// A message as its box holds it: the recipient's row in the inbox; in the outbox the sender's,
// read from the message.
NamedRows boxRows(MessageId messageID, Box box);

// The text of the message, marked read when opened in the inbox. Its race is the mailbox's that
// holds it (received in the inbox, sent in the outbox); one no longer there is refused. Opening in
// the outbox reads the sender's copy and leaves the recipient's unread mark alone.
struct OpenMessage {
    static constexpr const char* command = "messages.openMessage";
    static constexpr const char* rowGone = kMessageGone;
    // A message the sender took off his list is gone from his outbox: it names no race.
    static constexpr const char* noRace = kMessageGone;
    RaceAccess access;
    MessageId messageID;
    Box box = Box::Inbox;
    std::optional<std::string> text;
    NamedRows rows() const { return boxRows(messageID, box); }
    void apply();
};

// The race's mailbox opened: its unread flag is cleared (the window rebuilds the main caption).
struct OpenMailbox {
    static constexpr const char* command = "messages.openMailbox";
    RaceAccess access;
    RaceId raceID;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const { return raceRefusal(raceID); }
    void apply();
};

struct Recipient {
    RaceId RaceID;  // 0: "All Races"
    std::string Title;
};
// "All Races" first, then the listed races of the current game by title.
std::vector<Recipient> recipients();

// The delay box: whole turns, none to twenty.
inline constexpr NumberField kMessageDelayField{"Message delay", 0, 20, true};
struct Outgoing {
    RaceId sender;             // the granted race; 0 = none
    std::string senderTitle;   // as the race list shows it
    RaceId recipient;          // 0 = every race of the game but the sender
    std::string subject;
    std::string text;
    Typed<kMessageDelayField, int32_t> delay = 0;  // turns until it arrives, as the window read its box
};

inline constexpr const char* kNoSender = "Please choose the race that sends the message";
inline constexpr const char* kEmptyText = "Please enter the text of the message";
inline constexpr const char* kNoRecipient = "There is no other race to send the message to";
inline constexpr const char* kSendAgain = "This message has just been sent. Send it again?";

// What a send checks before it writes anything (the delay's range apart, which run holds): the
// refusal's text, or nothing when it may go.
std::optional<std::string> sendRefusal(const Outgoing& m);
// Sends the message: one row per recipient and their unread flags; `sent` is how many were
// written. The window asks kSendAgain first when it has just sent this very message. The access
// must cover the sender: no one writes in another race's name. It is sent in the game's month.
struct SendMessage {
    static constexpr const char* command = "messages.sendMessage";
    RaceAccess access;
    Outgoing message;
    int sent = 0;
    NamedRows rows() const { return NamedRows().subject(message.sender).named(message.recipient); }
    auto typedNumbers() const { return typedMembers(message.delay); }
    CommandRefusal check() const;
    void apply();
};

// Delete in the inbox flags the recipient's delivered message; in the outbox it takes the message
// off the sender's list only, leaving the recipient's copy as it is. A message no longer in the
// mailbox (or not yet delivered by the game's month) is refused.
struct DeleteMessage {
    static constexpr const char* command = "messages.deleteMessage";
    static constexpr const char* rowGone = kMessageGone;
    static constexpr const char* noRace = kMessageGone;
    RaceAccess access;
    MessageId messageID;
    Box box = Box::Inbox;
    NamedRows rows() const { return boxRows(messageID, box); }
    CommandRefusal check() const;
    void apply();
};
// Flags every message the race has received by the game's month; `deleted` is how many.
struct DeleteAllMessages {
    static constexpr const char* command = "messages.deleteAllMessages";
    RaceAccess access;
    RaceId raceID;
    int deleted = 0;  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const { return raceRefusal(raceID); }
    void apply();
};

// The month-end purge, run before the month's turn advances: removes every flagged message that
// has reached a race of the current game by the current turn. Returns the number removed.
int DeleteMessages();

}  // namespace vt::mail
