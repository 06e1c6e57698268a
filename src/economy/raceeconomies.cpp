#include "economy/raceeconomies.h"

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "economy/racechoice.h"
#include "economy/transfers.h"
#include "row/GovType.h"
#include "row/JRillRaces.h"
#include "row/MachineRaces.h"
#include "row/Race.h"

namespace vt::economy {

namespace {

using shorthand::db;


Growth shownGrowth(int32_t code) { return code == 0 ? Growth::Normal : code == 1 ? Growth::None : Growth::Manual; }

// Percentages are kept in single precision; an amount is the budget's share in double precision.
std::string plainPercent(float v) { return GeneralText(v, 7); }
std::string decimalPercent(float v) { return FixedText(v, 1); }
std::string amountOf(double budget, float percent) { return FixedText(budget / 100 * static_cast<double>(percent), 1); }

// Splits `rest` between industrial expansion and colonization in the government's ratio.
std::pair<float, float> splitRemainder(float rest, float industrial, float colonization) {
    if (industrial == 0) return {0.0f, rest};
    if (colonization == 0) return {rest, 0.0f};
    const float q = industrial / colonization;
    const float c = rest / (q + 1);
    return {rest - c, c};
}

}  // namespace

// ---- R'Uzor ---------------------------------------------------------------------------------

std::optional<FactoryShips> readFactoryShips(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    auto row = rows::find<row::JRillRaces>(db(), RaceId(raceID));
    if (!row) return std::nullopt;
    return FactoryShips{row->FactoryShips, row->Asteroids, row->ConvertPU, row->PCF};
}

std::string inactiveFactoryShipsText(const std::string& total, const std::string& mining, const std::string& converting) {
    return NumberText(LeadingNumber(total) - LeadingNumber(mining) - LeadingNumber(converting));
}

namespace {


}  // namespace

CommandRefusal SaveFactoryShips::check() const {
    if (!raceID) return kNoRaceRecord;
    // The figures' ranges are refused before this, from values().
    const FactoryShips& f = figures;
    if (f.total - f.mining - f.converting < 0) return kNegativeInactive;
    return std::nullopt;
}

void SaveFactoryShips::apply() {
    row::JRillRaces r;
    r.RaceID = raceID;
    r.FactoryShips = figures.total;
    r.Asteroids = figures.mining;
    r.ConvertPU = figures.converting;
    r.PCF = figures.pcf;
    if (rows::find<row::JRillRaces>(db(), r.RaceID))
        rows::update(db(), r);
    else
        rows::insert(db(), r);
}

// ---- Machine races --------------------------------------------------------------------------

MachineGrowth readMachineGrowth(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    auto row = rows::find<row::MachineRaces>(db(), MachineRaceId(raceID.value()));
    if (!row) return {Growth::None, Growth::None, Growth::None, Growth::None, Growth::None};
    return {shownGrowth(row->HabGrowth), shownGrowth(row->HostileGrowth), shownGrowth(row->O2MoonsGrowth), shownGrowth(row->O1MoonsGrowth),
            shownGrowth(row->AstGrowth)};
}

CommandRefusal SaveMachineGrowth::check() const {
    if (!raceID) return kNoRaceRecord;
    return std::nullopt;
}

void SaveMachineGrowth::apply() {
    const MachineGrowth& g = growth;
    auto code = [](Growth x) { return static_cast<int32_t>(x); };
    auto existing = rows::find<row::MachineRaces>(db(), MachineRaceId(raceID.value()));
    row::MachineRaces r = existing.value_or(row::MachineRaces{});
    r.HabGrowth = code(g[0]);
    r.HostileGrowth = code(g[1]);
    r.O2MoonsGrowth = code(g[2]);
    r.O1MoonsGrowth = code(g[3]);
    r.AstGrowth = code(g[4]);
    if (existing) {
        rows::update(db(), r, &row::MachineRaces::HabGrowth, &row::MachineRaces::HostileGrowth, &row::MachineRaces::O2MoonsGrowth,
                     &row::MachineRaces::O1MoonsGrowth, &row::MachineRaces::AstGrowth);
    } else {
        r.MachineRaceID = MachineRaceId(raceID.value());
        r.GameID = game().nGameID;
        rows::insert(db(), r);
    }
}

// ---- Suggested spending ---------------------------------------------------------------------

std::optional<SpendingRace> readSpendingRace(RaceId raceID) {
    auto race = rows::find<row::Race>(db(), RaceId(raceID));
    auto govTypes = rules<row::GovType>();
    const row::GovType* gov = race ? govTypes->find(race->GovTypeID) : nullptr;
    if (!gov) {
        return std::nullopt;
    }
    SpendingRace s;
    s.title = race->RaceTitle;
    s.govName = gov->GovName;
    s.warship = static_cast<float>(gov->Warship);
    s.defences = static_cast<float>(gov->Defences);
    s.industrial = static_cast<float>(gov->Industrial);
    s.colonization = static_cast<float>(gov->PopEmp);
    s.militancy = race->Militancy;
    s.sharesMissing = s.warship == 0 && s.defences == 0 && s.industrial == 0 && s.colonization == 0;
    s.fleetAtHome = race->AtWar == 1 ? FixedText(race->Chauvanism / 2.0, 1) : std::to_string(race->Chauvanism);
    return s;
}

SuggestedSpending suggestedSpending(const SpendingRace& r, double budget) {
    SuggestedSpending out;
    if (r.sharesMissing) {
        out.note = "The government type " + r.govName + " has no spending shares set";
        return out;
    }
    const float W = r.warship, D = r.defences, I = r.industrial, C = r.colonization;
    const int32_t M = r.militancy;
    auto fill = [&](SpendingColumn& col, std::array<float, 4> pct, bool oneDecimal) {
        for (int i = 0; i < 4; ++i) {
            col.percent[i] = oneDecimal ? decimalPercent(pct[i]) : plainPercent(pct[i]);
            if (budget >= 0) col.amount[i] = amountOf(budget, pct[i]);
        }
    };
    fill(out.columns[0], {W, D, I, C}, false);

    const float w1 = W / 2, d1 = D / 2;
    auto [i1, c1] = splitRemainder(100 - w1 - d1, I, C);
    fill(out.columns[1], {w1, d1, i1, c1}, true);

    std::array<float, 4> p2{W, D, I, C};
    if (W + D < static_cast<float>(M)) {
        const float S = static_cast<float>(M) - W - D;
        if (D > 0) {
            const float q = W / D, x = S / (q + 1);
            p2[0] = W + q * x;
            p2[1] = D + x;
        } else {
            p2[0] = W + S;
            p2[1] = 0;
        }
        const int32_t R = 100 - M;
        auto [i2, c2] = R == 0 ? std::pair<float, float>{0.0f, 0.0f} : splitRemainder(static_cast<float>(R), I, C);
        p2[2] = i2;
        p2[3] = c2;
    }
    fill(out.columns[2], p2, true);

    fill(out.columns[3], {W / 2, D / 2, I / 2, C / 2}, false);
    auto cap = [](float v) { return v >= 50 ? 100.0f : v * 2; };
    fill(out.columns[4], {cap(W), cap(D), cap(I), cap(C)}, false);

    float warI = 0, warC = 0;
    if (I == 0) {
        warC = 100;
    } else if (C == 0) {
        warI = 100;
    } else {
        warC = static_cast<float>(Round(100 / (I / C + 1), 0));
        warI = 100 - warC;
    }
    out.warIndustrial = plainPercent(warI);
    out.warColonization = plainPercent(warC);
    if (budget < 0) out.note = "No money is left to spend this month: the budget is " + FixedText(budget, 1) + " MC";
    return out;
}

}  // namespace vt::economy
