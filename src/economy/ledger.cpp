#include "economy/ledger.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/moneytext.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "row/EconomicTurns.h"
#include "row/Race.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

}  // namespace

FundLines fundLines(double missileNow, double missileStart, double fighterNow, double fighterStart) {
    FundLines f;
    for (const auto& [now, start] : {std::pair{missileNow, missileStart}, std::pair{fighterNow, fighterStart}}) {
        if (now >= start) f.increaseFunds += now - start;
        else f.scrapMissiles += 0.3 * (start - now);
    }
    return f;
}

double Ledger::totalIncome() const {
    return shownSum({startingBalance, production, trade, occupied, sellIU, scrapMissiles, scrapShips, cfnIncome, cfnSales, miscIncome,
                     transferIn});
}

double Ledger::earnedIncome() const { return shownSum({production, occupied, trade}); }

double Ledger::totalExpenditure() const {
    return shownSum({maintenance, construction, newPCF, upgradePCF, research, colonisation, cfnCosts, industrialExpansion, growthCosts,
                     increaseFunds, miscExp, transferOut});
}

double Ledger::balance() const { return shownSum({totalIncome(), -totalExpenditure()}); }

std::string Ledger::maintenanceShare() const {
    const double earned = totalIncome() - startingBalance;
    if (!(maintenance > 0) || !(totalIncome() > 0) || earned == 0) return "N/A";
    return FixedText(maintenance / earned * 100, 1);
}

std::string money(double v) { return MoneyText(v); }

double shownSum(std::initializer_list<double> lines) {
    // Whole cents, read back from the text shown, so the rounding is the text's own.
    long long cents = 0;
    double rest = 0;  // lines too large (or not finite) for cents: as they are
    for (double v : lines) {
        if (!(std::fabs(v) < 1e15)) {
            rest += v;
            continue;
        }
        std::string t = money(v);
        t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
        long long c = 0;
        std::from_chars(t.data(), t.data() + t.size(), c);
        cents += c;
    }
    return static_cast<double>(cents) / 100.0 + rest;
}

Ledger readLedger(RaceId raceID) {
    const auto e = rows::find<row::EconomicTurns>(db(), RaceId(raceID));
    const auto r = rows::find<row::Race>(db(), RaceId(raceID));
    if (e && r) return ledgerOf(*e, *r);
    Ledger l;
    l.raceID = raceID;
    l.raceTitle = GetRaceTitle(RaceId(raceID));
    return l;
}

Ledger ledgerOf(const row::EconomicTurns& e, const row::Race& r) {
    Ledger l;
    l.raceID = r.RaceID;
    l.raceTitle = r.RaceTitle;
    l.found = true;
    l.startingBalance = e.StartingBalance;
    l.production = e.Income;
    l.trade = e.Trade;
    l.occupied = e.Occupied;
    l.cfnIncome = e.CFNIncome;
    l.cfnSales = e.CFNSales;
    l.scrapShips = e.ScrapShips;
    l.transferIn = e.TransferIn;
    l.miscIncome = e.MiscIncome;
    l.maintenance = e.Maintenance;
    l.construction = e.Construction;
    l.newPCF = e.NewPCF;
    l.upgradePCF = e.UpgradePCF;
    l.research = e.Research;
    l.colonisation = e.Colonisation;
    l.growthCosts = e.GrowthCost;
    l.cfnCosts = e.CFNCosts;
    l.transferOut = e.TransferOut;
    l.miscExp = e.MiscExp;
    if (game().nGameTurn != 0) {
        const FundLines f = fundLines(r.MissileFund, e.OldMFBalance, r.FighterFund, e.OldFFBalance);
        l.increaseFunds = f.increaseFunds;
        l.scrapMissiles = f.scrapMissiles;
    }
    if (e.Industry >= 0) l.industrialExpansion = e.Industry;
    else l.sellIU = -e.Industry;
    return l;
}

std::string balanceCaption(BalanceWindow window, const Ledger& ledger) {
    const std::string funds = "Remaining Funds this Turn:  " + money(ledger.balance()) + " MC";
    switch (window) {
        case BalanceWindow::GalacticMap:
            return ledger.raceTitle + ":  Turn " + std::to_string(game().nGameTurn) + "        " + funds;
        case BalanceWindow::FreightNetwork: return "Commercial Freight Network:      " + funds + " (" + ledger.raceTitle + ")";
        case BalanceWindow::Shipyards: return "Shipyard Complexes:      " + funds + " (" + ledger.raceTitle + ")";
    }
    return funds;
}

std::string plainCaption(BalanceWindow window) {
    switch (window) {
        case BalanceWindow::GalacticMap: return "";
        case BalanceWindow::FreightNetwork: return "Commercial Freight Network";
        case BalanceWindow::Shipyards: return "Shipyard Complexes";
    }
    return "";
}

namespace {

// The row as the window read it (the stored one when it read none) and with the typed lines.
struct MiscEdit {
    row::EconomicTurns loaded, edited;
};
MiscEdit miscEdit(const row::EconomicTurns& stored, const SaveMiscFigures& save) {
    MiscEdit e{stored, stored};
    if (save.shown && save.shown->found && save.shown->raceID == save.raceID) {
        e.loaded.MiscIncome = save.shown->miscIncome;
        e.loaded.MiscExp = save.shown->miscExp;
    }
    e.edited = e.loaded;
    e.edited.MiscIncome = save.miscIncome;
    e.edited.MiscExp = save.miscExp;
    return e;
}

}  // namespace

bool SaveMiscFigures::changedMeanwhile() const {
    const auto stored = rows::find<row::EconomicTurns>(db(), raceID);
    if (!stored) return false;
    const MiscEdit e = miscEdit(*stored, *this);
    return (e.edited.MiscIncome != e.loaded.MiscIncome && stored->MiscIncome != e.loaded.MiscIncome) ||
           (e.edited.MiscExp != e.loaded.MiscExp && stored->MiscExp != e.loaded.MiscExp);
}

CommandRefusal SaveMiscFigures::check() const {
    if (!raceID || !rows::find<row::EconomicTurns>(db(), raceID)) return std::string("This race has no ledger to store the figures in");
    if (changedMeanwhile()) return changedElsewhere("race's ledger");
    return std::nullopt;
}

void SaveMiscFigures::apply() {
    const auto stored = rows::find<row::EconomicTurns>(db(), raceID);
    if (!stored) return;
    const MiscEdit e = miscEdit(*stored, *this);
    rows::updateEdited(db(), e.loaded, e.edited, stored);
}

}  // namespace vt::economy
