#pragma once
// A race's ledger of the month as the economics window shows it: the income and expenditure
// lines of its EconomicTurns row, the fund and industry lines worked out from it, the totals
// (the sums of the lines as shown, to the cent, so a referee adding them up gets the total),
// the remaining balance, the share of income going to maintenance, and the balance captions of
// the other money windows.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/owners.h"
#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "economy/figurebounds.h"

namespace vt::row {
struct EconomicTurns;
struct Race;
}  // namespace vt::row

namespace vt::economy {

struct Ledger {
    bool found = false;  // the race has its ledger row
    RaceId raceID;
    std::string raceTitle;
    // Income.
    double startingBalance = 0, production = 0, trade = 0, occupied = 0, cfnIncome = 0, cfnSales = 0, scrapMissiles = 0, scrapShips = 0,
           sellIU = 0, transferIn = 0, miscIncome = 0;
    // Expenditure.
    double maintenance = 0, construction = 0, newPCF = 0, upgradePCF = 0, research = 0, colonisation = 0, industrialExpansion = 0,
           growthCosts = 0, cfnCosts = 0, increaseFunds = 0, transferOut = 0, miscExp = 0;

    double totalIncome() const;
    // What the race earned this month (production, occupation and trade), the comparison's and
    // the charts' "Total Income"; the ledger's own total adds the balance, sales and transfers.
    double earnedIncome() const;
    double totalExpenditure() const;
    // The totals' difference in whole cents, as the text shows it (the difference of two doubles
    // of whole cents is not always one).
    double balance() const;
    // Maintenance as a percentage of the month's income without the starting balance, "0.0";
    // "N/A" without maintenance, without income, or when nothing was earned beyond the balance.
    std::string maintenanceShare() const;
};

// The money text of a ledger line, "0.00".
std::string money(double v);
// The sum of money lines as `money` shows them: each line to the cent first, so the total shown
// is the sum of the lines shown.
double shownSum(std::initializer_list<double> lines);

// The fund lines, the month's rule: each fund on its own, a rise since the month began is spent
// ("Increase M/F Funds"), a fall returns 30 per cent ("Scrap Missiles"). Netting the two funds
// first would show a balance other than the one the month carries.
struct FundLines {
    double increaseFunds = 0, scrapMissiles = 0;
};
FundLines fundLines(double missileNow, double missileStart, double fighterNow, double fighterStart);

// The race's ledger. The fund lines: on turn 0 none, otherwise `fundLines`. The industry line:
// IU bought are "Industrial Expansion", IU sold "Sell IU".
Ledger readLedger(RaceId raceID);
// The same of a ledger row and its race's row as read.
Ledger ledgerOf(const row::EconomicTurns& e, const row::Race& r);

// The captions of the windows that show the remaining balance, naming the race it is for.
enum class BalanceWindow { GalacticMap, FreightNetwork, Shipyards };
std::string balanceCaption(BalanceWindow window, const Ledger& ledger);
// The freight and shipyard windows' captions without a balance, while they show another race.
std::string plainCaption(BalanceWindow window);

// Stores the two typed lines; the window asks kSaveLedgerQuestion first. Only the Space Master
// may change them; a race without a ledger row stores nothing. Only a line the user changed from
// `shown` (the ledger as the window read it) is written; when another copy changed that line
// meanwhile, check() refuses and nothing is written.
inline const char* kSaveLedgerQuestion = "Are you sure you want to update this information. The previous information cannot be retrieved";
inline constexpr const char* kMiscOnlySpaceMaster = "Only the Space Master can change Misc Income and Misc Expenditure";
// Any figure a ledger line holds, as stored: a negative line counts against its side of the ledger.
inline constexpr const char* kMiscLineWhy = "beyond it the month's balance would be larger than a figure can hold";
inline constexpr NumberField kMiscIncomeField{"Misc Income", -kLargestLedgerLine, kLargestLedgerLine, false, nullptr, kMiscLineWhy};
inline constexpr NumberField kMiscExpField{"Misc Expenditure", -kLargestLedgerLine, kLargestLedgerLine, false, nullptr, kMiscLineWhy};
struct SaveMiscFigures {
    static constexpr const char* command = "economy.saveMiscFigures";
    static constexpr const char* refereeOnly = kMiscOnlySpaceMaster;
    RaceAccess access;
    RaceId raceID;
    Typed<kMiscIncomeField> miscIncome = 0;
    Typed<kMiscExpField> miscExp = 0;
    std::optional<Ledger> shown;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(miscIncome, miscExp); }
    CommandRefusal check() const;
    void apply();
    // Another copy changed a line this save writes since the window read it.
    bool changedMeanwhile() const;
};

}  // namespace vt::economy
