#pragma once
// Money paid by one race to another, once or every month: booked at once in the month's ledger
// of both races (TransferOut, TransferIn), told to both by their Minister of Finance, and, for a
// monthly transfer, kept as the pair's standing transfer that the month end books again.
#include <cstdint>
#include <optional>
#include <string>

#include "economy/popfigures.h"  // kNoRaceRecord

#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "economy/figurebounds.h"

namespace vt::economy {

// Paying and ending refuse, writing nothing, unless `access` covers the sending race.

inline constexpr const char* kTransferRefused = "You are not authorised to view the money transfers of this race";
// A player's negative transfer would take money from the receiving race, whose authority it
// never asks; the referee, who holds every race's, may book one.
inline constexpr const char* kNegativeTransferRefused =
    "Only the Space Master may transfer a negative amount: it would take money from the receiving race";
// The letters quote the amount's text: one naming another sum than the one booked is refused.
inline constexpr const char* kTransferTextRefused = "The amount's text is not the amount transferred: type the amount again";


// The standing monthly transfer of the pair, if any.
std::optional<double> standingTransfer(RaceId sendingRaceID, RaceId receivingRaceID);

// The amount box as the window shows a pair: the standing amount "0.00", or "0.00" without one.
std::string standingAmountText(std::optional<double> amount);

// The two Minister of Finance letters; `amountText` the amount as the box gives it.
std::string transferSenderText(const std::string& amountText, const std::string& receivingTitle, bool regular);
std::string transferReceiverText(const std::string& amountText, const std::string& sendingTitle, bool regular);

// The amount box's field: any figure a ledger line holds; a negative one is the referee's alone
// (MakeTransfer::check).
inline constexpr NumberField kTransferAmountField{"Transfer amount", -kLargestLedgerLine, kLargestLedgerLine, false, nullptr,
                                                  "beyond it the month's transfers would be larger than a figure can hold"};
// An amount that, added to what the ledgers or the standing transfers already hold, they cannot.
inline constexpr const char* kTransferNotBooked =
    "The transfer cannot be made: the month's transfers would be larger than a figure can hold";

// The questions asked before paying (a standing transfer's says that it repeats each month) and
// before ending a standing transfer.
std::string transferQuestion(const std::string& amountText, RaceId receivingRaceID, bool regular = false);
std::string endTransferQuestion(const std::string& amountText, RaceId receivingRaceID);

// Pays the amount (asked first: transferQuestion): both ledgers of the month (a race without its
// ledger row is neither charged nor credited), both letters, and with `regular` the pair's
// standing transfer (replacing an earlier amount). A race may pay itself: both its ledger columns
// grow. Refused (kTransferNotBooked) when a ledger's transfer line, or the sum of the standing
// transfers the month books, would not hold the amount added.
struct MakeTransfer {
    static constexpr const char* command = "economy.makeTransfer";
    static inline const char* const noRace = kNoRaceRecord;
    static constexpr const char* notCovered = kTransferRefused;
    RaceAccess access;
    RaceId sendingRaceID, receivingRaceID;
    Typed<kTransferAmountField> amount = 0;
    bool regular = false;
    // The box's text as typed, which the letters quote; check() holds it to `amount`, so a letter
    // never names another sum than the one booked. Empty: the letters write the amount plainly.
    std::string amountText;
    NamedRows rows() const { return NamedRows().subject(sendingRaceID).named(receivingRaceID); }
    auto typedNumbers() const { return typedMembers(amount); }
    CommandRefusal check() const;
    void apply();
};

// Ends the pair's standing transfer (asked first: endTransferQuestion); what the month booked
// stays.
struct EndTransfer {
    static constexpr const char* command = "economy.endTransfer";
    static inline const char* const noRace = kNoRaceRecord;
    static constexpr const char* notCovered = kTransferRefused;
    RaceAccess access;
    RaceId sendingRaceID, receivingRaceID;
    NamedRows rows() const { return NamedRows().subject(sendingRaceID).named(receivingRaceID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::economy
