#include "economy/transfers.h"
#include "core/gamesettings.h"
#include "core/owners.h"
#include "core/text.h"

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/messages.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/shorthand.h"
#include "economy/racechoice.h"
#include "row/FundTransfer.h"
#include "row/Race.h"

namespace vt::economy {

namespace {

const char* const kCrLf2 = "\r\n\r\n";

std::string raceTitleOf(RaceId raceID) {
    auto r = rows::find<row::Race>(shorthand::db(), RaceId(raceID));
    return r ? r->RaceTitle : std::string();
}

void financeLetter(RaceId raceID, const std::string& text) {
    const int turn = game().nGameTurn;
    AddRaceMessage(RaceId(raceID), msgtype::Diplomatic, "Minister of Finance", "Money Transfer", text, "Turn " + std::to_string(turn),
                   static_cast<int16_t>(turn));
}

}  // namespace


std::optional<double> standingTransfer(RaceId sendingRaceID, RaceId receivingRaceID) {
    auto row = rows::first<row::FundTransfer>(shorthand::db(), "WHERE SendingRaceID = ? AND ReceivingRaceID = ?",
                                              {Variant(sendingRaceID), Variant(receivingRaceID)});
    if (!row) return std::nullopt;
    return row->Amount;
}

std::string standingAmountText(std::optional<double> amount) { return FixedText(amount.value_or(0), 2); }

std::string transferSenderText(const std::string& amountText, const std::string& receivingTitle, bool regular) {
    std::string t = std::string("Sir,") + kCrLf2 + "The sum of " + amountText + " MC has been transferred to " + theRace(receivingTitle) + ".";
    if (regular) t += " This payment will take place each month until you advise me to halt the transfers.";
    return t + kCrLf2 + "Respectfully, \r\nMinister of Finance";
}

std::string transferReceiverText(const std::string& amountText, const std::string& sendingTitle, bool regular) {
    std::string t = std::string("Sir,") + kCrLf2 + "The sum of " + amountText + " MC has been transferred to us by the " + sendingTitle + ".";
    if (regular) t += " This payment will be received each month unless the transfers are halted by the " + sendingTitle + ".";
    return t + kCrLf2 + "Respectfully, \r\nMinister of Finance";
}

std::string transferQuestion(const std::string& amountText, RaceId receivingRaceID, bool regular) {
    return "Are you sure you want to transfer " + amountText + "MC to " + theRace(raceTitleOf(receivingRaceID)) +
           (regular ? " now and again each month, until the transfer is ended?" : "?");
}

std::string endTransferQuestion(const std::string& amountText, RaceId receivingRaceID) {
    return "Are you sure you want end the monthly transfer of " + amountText + "MC to " + theRace(raceTitleOf(receivingRaceID)) + "?";
}

namespace {

// Every ledger row of the race still holds its line with `amount` added (a race without one is
// not booked).
bool lineHolds(const char* column, RaceId raceID, double amount) {
    auto& db = shorthand::db();
    const Variant most = db.scalar(std::string("SELECT MAX(") + column + ") FROM EconomicTurns WHERE RaceID = ?", {Variant(raceID)});
    const Variant least = db.scalar(std::string("SELECT MIN(") + column + ") FROM EconomicTurns WHERE RaceID = ?", {Variant(raceID)});
    return most.isNull() || (ledgerLineHolds(most.toDoubleOr(0) + amount) && ledgerLineHolds(least.toDoubleOr(0) + amount));
}

// The month books a race's standing transfers as their sums: the pair's amount replaced by `amount`.
bool standingSumHolds(const char* column, RaceId raceID, RaceId sendingRaceID, RaceId receivingRaceID, double amount) {
    const double others = shorthand::db()
                              .scalar(std::string("SELECT COALESCE(SUM(Amount), 0) FROM FundTransfer WHERE ") + column +
                                          " = ? AND NOT (SendingRaceID = ? AND ReceivingRaceID = ?)",
                                      {Variant(raceID), Variant(sendingRaceID), Variant(receivingRaceID)})
                              .toDoubleOr(0);
    return ledgerLineHolds(others + amount);
}

}  // namespace

CommandRefusal MakeTransfer::check() const {
    if (!receivingRaceID) return kNoRaceRecord;
    if (amount < 0 && !access.spaceMaster()) return kNegativeTransferRefused;
    if (!amountText.empty()) {
        const std::optional<double> typed = readNumberBox(amountText, kTransferAmountField);
        if (!typed || *typed != amount.value()) return std::string(kTransferTextRefused);
    }
    if (!lineHolds("TransferOut", sendingRaceID, amount) || !lineHolds("TransferIn", receivingRaceID, amount))
        return std::string(kTransferNotBooked);
    if (regular && !(standingSumHolds("SendingRaceID", sendingRaceID, sendingRaceID, receivingRaceID, amount) &&
                     standingSumHolds("ReceivingRaceID", receivingRaceID, sendingRaceID, receivingRaceID, amount)))
        return std::string(kTransferNotBooked);
    return std::nullopt;
}

void MakeTransfer::apply() {
    const std::string sender = raceTitleOf(sendingRaceID), receiver = raceTitleOf(receivingRaceID);
    auto& db = shorthand::db();
    db.execute("UPDATE EconomicTurns SET TransferOut = TransferOut + ? WHERE RaceID = ?", {Variant(amount), Variant(sendingRaceID)});
    // The letters quote the box as typed ("100.00" as the window shows a standing amount), which
    // check() held to the sum booked.
    const std::string quoted = amountText.empty() ? NumberText(amount) : amountText;
    financeLetter(sendingRaceID, transferSenderText(quoted, receiver, regular));
    db.execute("UPDATE EconomicTurns SET TransferIn = TransferIn + ? WHERE RaceID = ?", {Variant(amount), Variant(receivingRaceID)});
    financeLetter(receivingRaceID, transferReceiverText(quoted, sender, regular));
    if (!regular) return;
    db.execute("UPDATE FundTransfer SET Amount = ? WHERE SendingRaceID = ? AND ReceivingRaceID = ?",
               {Variant(amount), Variant(sendingRaceID), Variant(receivingRaceID)});
    if (db.changes() == 0) {
        row::FundTransfer t;
        t.SendingRaceID = RaceId(sendingRaceID);
        t.ReceivingRaceID = RaceId(receivingRaceID);
        t.Amount = amount;
        rows::insert(db, t);
    }
}

CommandRefusal EndTransfer::check() const {
    if (!receivingRaceID) return kNoRaceRecord;
    return std::nullopt;
}

void EndTransfer::apply() {
    removal::remove(shorthand::db(), "FundTransfer", "SELECT rowid FROM FundTransfer WHERE SendingRaceID = ? AND ReceivingRaceID = ?",
                    {Variant(sendingRaceID), Variant(receivingRaceID)});
}

}  // namespace vt::economy
