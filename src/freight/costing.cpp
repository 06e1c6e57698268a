// What the task on the form needs and costs: holds and quarters per turn, duration, freight and
// colonisation cost, by the distance bands of the transport rule.
#include <algorithm>
#include <cmath>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "freight/form.h"
#include "row/CFNCost.h"
#include "row/Expendables.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/TechSystem.h"

namespace vt::freight {

namespace {

constexpr double kCashPerHold = 50;
constexpr double kCargoPointsPerHold = 500;
constexpr double kCargoRate = 1;
constexpr double kHoldRate = 0.5;
constexpr double kQuartersRate = 1;
constexpr double kLinearDivisor = 4;

int16_t duration(double d, int32_t smp) { return static_cast<int16_t>(std::floor((d - 1) / smp) + 1); }

// The costing has nothing sound to work with: no route, or no StMP value for durations.
bool cannotCost(FreightForm& f) {
    if (f.txtDist == kNoPath) {
        f.txtH = f.txtQ = f.txtCost = "N/A";
        f.txtTurns = "0";
    } else if (f.nTaskDurationSMP < 1) {
        f.txtH = f.txtQ = f.txtCost = f.txtTurns = "N/A";
    } else {
        return false;
    }
    f.sngTaskCFNCost = 0;
    f.sngTaskColCost = 0;
    f.nTaskInSysPTU = 0;
    return true;
}

// Holds H (quarters 0) of a cargo over the form's distance; `quartersLikeHolds` writes txtQ in
// the holds' form (system items).
void cargoBands(FreightForm& f, double h, bool quartersLikeHolds) {
    const double d = LeadingNumber(f.txtDist);
    double cost;
    if (d == 1) {
        f.txtH = FixedText(h / 2, 1);
        if (quartersLikeHolds) f.txtQ = "0.0";
        cost = h / 2 * kCargoRate;
        f.txtTurns = "1";
    } else if (d >= 2 && d <= 4) {
        f.txtH = NumberText(h);
        if (quartersLikeHolds) f.txtQ = "0";
        cost = h * kCargoRate;
        f.txtTurns = "1";
    } else {
        const int16_t n = duration(d, f.nTaskDurationSMP);
        f.txtH = NumberText(h);
        if (quartersLikeHolds) f.txtQ = "0";
        cost = h * kCargoRate * n;
        f.txtTurns = std::to_string(n);
    }
    f.sngTaskCFNCost = static_cast<float>(cost);
    f.txtCost = FixedText(f.sngTaskCFNCost, 1);
}

}  // namespace

std::string turnsText(double distance, int32_t smp) {
    if (smp < 1) return "N/A";
    return std::to_string(duration(distance, smp));
}

void CalculateCFNCashCost(FreightForm& f) {
    requireChosenRace(f);
    if (f.bAddingTask || f.colonisation) return;
    if (cannotCost(f)) return;
    const double amount = LeadingNumber(f.txtCash);
    if (amount == 0) return;
    f.txtQ = "0.0";
    f.sngTaskColCost = 0;
    cargoBands(f, amount / kCashPerHold, false);
}

void CalculateCFNPUCost(FreightForm& f) {
    requireChosenRace(f);
    if (f.bAddingTask || f.colonisation) return;
    if (cannotCost(f)) return;
    if (!f.destFleet.chosen() || !f.prefab.chosen()) {
        f.txtH = f.txtQ = f.txtCost = "0";
        f.sngTaskCFNCost = 0;
        f.txtTurns = "N/A";
        return;
    }
    auto ship = rows::find<row::Ship>(dbVeltrane(), ShipId(f.prefab.id()));
    if (!ship) return;
    auto cls = rows::find<row::ShipClass>(dbVeltrane(), ship->ShipClassID);
    if (!cls) return;
    f.txtQ = "0.0";
    f.sngTaskColCost = 0;
    cargoBands(f, cls->PrefabCargoPts / kCargoPointsPerHold, false);
}

void CalculateCFNSICost(FreightForm& f) {
    requireChosenRace(f);
    if (f.bAddingTask || f.colonisation) return;
    if (cannotCost(f)) return;
    if (f.txtNumSI == "0" || f.txtNumSI.empty()) {
        f.txtH = f.txtQ = f.txtCost = "0";
        return;
    }
    if (!f.systemItem.chosen()) {
        f.txtH = f.txtQ = f.txtCost = "0";
        f.sngTaskCFNCost = 0;
        f.txtTurns = "N/A";
        return;
    }
    const auto* item = rules<row::Expendables>()->find(ExpendId(f.systemItem.id()));
    const auto* tech = item ? rules<row::TechSystem>()->find(item->TechSystemID) : nullptr;
    if (!tech) return;
    f.sngTaskColCost = 0;
    cargoBands(f, LeadingNumber(f.txtNumSI) * tech->CargoPoints / kCargoPointsPerHold, true);
}

void CalculateCFNColCost(FreightForm& f) {
    requireChosenRace(f);
    if (f.bAddingTask || !f.colonisation) return;
    if (f.txtPTUMoved == "0" || f.txtPTUMoved.empty()) {
        f.txtH = f.txtQ = f.txtCost = "0";
        return;
    }
    if (f.nDestEnvironment == 0) {
        f.txtH = f.txtQ = f.txtCost = "N/A";
        return;
    }
    if (cannotCost(f)) return;
    const double typed = LeadingNumber(f.txtPTUMoved);
    double p = roundHalfEven(typed);
    f.nTaskInSysPTU = 0;
    f.sngTaskCFNCost = 0;
    const auto* rate = rules<row::CFNCost>()->find(CFNCostId(f.nDestEnvironment));
    if (!rate) return;
    const double d = LeadingNumber(f.txtDist);
    if (d == 0) {
        // A negative capacity (tasks beyond it) carries nothing.
        const double available = std::max(0.0, LeadingNumber(f.txtPTUAvail));
        if (available >= p) {
            f.nTaskInSysPTU = static_cast<int32_t>(p);
            p = 0;
        } else {
            f.nTaskInSysPTU = static_cast<int32_t>(roundHalfEven(available));
            p = roundHalfEven(p - available);
        }
    }
    const double h = rate->NumH * p * f.sngPTUSize;
    const double q = rate->NumQ * p * f.sngPTUSize;
    f.sngTaskColCost = static_cast<float>(rate->Cost * typed);
    const double turn = h * kHoldRate + q * kQuartersRate;
    const double l = roundHalfEven(d);
    const int16_t n = duration(d, f.nTaskDurationSMP);
    if (f.normalCost || l < 2) {
        if (d == 0 || d == 1) {
            f.txtH = FixedText(h / 2, 1);
            f.txtQ = FixedText(q / 2, 1);
            f.sngTaskCFNCost = static_cast<float>(h / 2 * kHoldRate + q / 2 * kQuartersRate);
            f.txtTurns = "1";
        } else if (d >= 2 && d <= 4) {
            f.txtH = NumberText(h);
            f.txtQ = NumberText(q);
            f.sngTaskCFNCost = static_cast<float>(turn);
            f.txtTurns = "1";
        } else {
            f.txtH = NumberText(h);
            f.txtQ = NumberText(q);
            f.sngTaskCFNCost = static_cast<float>(turn * n);
            f.txtTurns = std::to_string(n);
        }
    } else {
        f.txtH = NumberText(h);
        f.txtQ = NumberText(q);
        f.sngTaskCFNCost = static_cast<float>(turn * l / kLinearDivisor);
        f.txtTurns = std::to_string(n);
    }
    f.txtCost = FixedText(f.sngTaskCFNCost + f.sngTaskColCost, 1);
}

}  // namespace vt::freight
