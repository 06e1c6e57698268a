#pragma once
// Money paid by one race to another, once or every month: booked at once in the month's ledger
// of both races (TransferOut, TransferIn), told to both by their Minister of Finance, and, for a
// monthly transfer, kept as the pair's standing transfer that the month end books again.
#include <cstdint>
#include <optional>
#include <string>

#include "economy/popfigures.h"  // kNoRaceRecord

#include "core/access.h"

namespace vt::economy {

// Paying and ending refuse, writing nothing, unless `access` covers the sending race.

inline const char* kTransferRefused = "You are not authorised to view the money transfers of this race";
inline const char* kTransferToItself = "A race cannot send a money transfer to itself";


// The standing monthly transfer of the pair, if any.
std::optional<double> standingTransfer(RaceId sendingRaceID, RaceId receivingRaceID);

// The amount box as the window shows a pair: the standing amount "0.00", or "0.00" without one.
std::string standingAmountText(std::optional<double> amount);

// The two Minister of Finance letters; `amountText` as typed.
std::string transferSenderText(const std::string& amountText, const std::string& receivingTitle, bool regular);
std::string transferReceiverText(const std::string& amountText, const std::string& sendingTitle, bool regular);

// Pays the typed amount after the user agrees: both ledgers of the month (a race without its
// ledger row is neither charged nor credited), both letters, and with `regular` the pair's
// standing transfer (replacing an earlier amount). Refuses a race sending to itself and an
// amount that is not a number of 0 or more. True when paid.
bool makeTransfer(const RaceAccess& access, RaceId sendingRaceID, RaceId receivingRaceID, const std::string& amountText, bool regular);

// Ends the pair's standing transfer after the user agrees; what the month booked stays.
// True when the user agreed.
bool endTransfer(const RaceAccess& access, RaceId sendingRaceID, RaceId receivingRaceID, const std::string& amountText);

}  // namespace vt::economy
