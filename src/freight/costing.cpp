// What the task on the form needs and costs: holds and quarters per turn, duration, freight and
// colonisation cost, by the distance bands of the transport rule.
#include <algorithm>
#include <cmath>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/moneytext.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "economy/income.h"
#include "economy/racemoney.h"
#include "freight/distance.h"
#include "freight/form.h"
#include "row/GovType.h"
#include "row/Race.h"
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
    f.txtCost = MoneyText(f.sngTaskCFNCost, MoneyForm::OneDecimal);
}

}  // namespace

namespace {

// A figure as the form's box shows it and Add Task read it back: one decimal, or plain.
double oneDecimal(double v) { return LeadingNumber(FixedText(v, 1)); }
double plainShown(double v) { return LeadingNumber(NumberText(v)); }

// The environment class of the colonists' destination (0: none will live there).
int32_t destinationEnvironment(const TaskToCost& add) {
    const row::CFNTasks& t = add.task;
    if (!t.DestBodyType) {
        BodyInfo info;
        GetMoonInfo(add.destMoon, t.RaceID, info);
        return info.envValue;
    }
    // New O2 or O1 bodies of the system.
    if (add.destPlanet.value() <= 0) return t.O1Bodies ? 5 : 4;
    BodyInfo info;
    GetPlanetInfo(add.destPlanet, t.RaceID, info);
    const auto env = planetEnvironment(t.RaceID, info);
    return env ? env->code : 0;
}

// The PTU the start system can still move inside itself: its shuttles' and its income's capacity
// less what the race's tasks from it already move so.
double inSystemAvailable(RaceId race, SystemId system) {
    const int32_t shuttles = economy::CountSystemCFNItems(race, system);
    const int32_t used = static_cast<int32_t>(
        dbVeltrane().scalar("SELECT COALESCE(SUM(InSysPTU), 0) FROM CFNTasks WHERE StartSystemID = ? AND RaceID = ? AND InSysPTU > 0",
                            {system, race})
            .toLongOr(0));
    double population = 0;
    const double income = economy::CalculateSystemIncome(system, race, population);
    const int32_t capacity = 2 * shuttles + (income >= 200 ? static_cast<int32_t>(std::floor(income / 100)) : 0);
    return capacity - used;
}

}  // namespace

TaskCosting costTask(const TaskToCost& add) {
    const row::CFNTasks& t = add.task;
    TaskCosting out;
    TaskFigures& f = out.figures;
    const auto race = rows::find<row::Race>(dbVeltrane(), t.RaceID);
    if (!race) {
        out.refusal = "Please select a race";
        return out;
    }
    const int32_t smp = race->TaskDurationSMP;
    if (smp < 1 || smp > kStmpCount) {
        out.refusal = "Please choose the StMP for task durations";
        return out;
    }
    if (t.StartSystemID != t.DestSystemID) {
        const int32_t route = CalculateSystemDistance(t.StartSystemID, t.DestSystemID, t.RaceID, add.avoidHostile);
        if (route == -1) {
            out.refusal = "No Path Found between the start and destination systems";
            return out;
        }
        f.distance = route;
    }
    const double d = f.distance;
    const int16_t n = duration(d, smp);
    if (t.TaskType != 0) {
        double h = 0;
        if (t.TaskType == 3) {
            h = t.ItemAmount / kCashPerHold;
        } else if (t.TaskType == 2) {
            const auto ship = rows::find<row::Ship>(dbVeltrane(), add.prefabUnit);
            const auto cls = ship ? rows::find<row::ShipClass>(dbVeltrane(), ship->ShipClassID) : std::nullopt;
            if (cls) h = cls->PrefabCargoPts / kCargoPointsPerHold;
        } else {
            const auto* item = rules<row::Expendables>()->find(add.systemItem);
            const auto* tech = item ? rules<row::TechSystem>()->find(item->TechSystemID) : nullptr;
            if (tech) h = t.ItemAmount * tech->CargoPoints / kCargoPointsPerHold;
        }
        if (d == 1) {
            f.holds = oneDecimal(h / 2);
            f.cfnCost = static_cast<float>(h / 2 * kCargoRate);
            f.duration = 1;
        } else if (d >= 2 && d <= 4) {
            f.holds = plainShown(h);
            f.cfnCost = static_cast<float>(h * kCargoRate);
            f.duration = 1;
        } else {
            f.holds = plainShown(h);
            f.cfnCost = static_cast<float>(h * kCargoRate * n);
            f.duration = n;
        }
        return out;
    }
    const int32_t env = destinationEnvironment(add);
    const auto* rate = env != 0 ? rules<row::CFNCost>()->find(CFNCostId(env)) : nullptr;
    if (!rate) {
        out.refusal = "The destination will not support a population";
        return out;
    }
    const double typed = t.ItemAmount;
    double p = roundHalfEven(typed);
    if (d == 0) {
        // A negative capacity (tasks beyond it) carries nothing.
        const double available = std::max(0.0, inSystemAvailable(t.RaceID, t.StartSystemID));
        if (available >= p) {
            f.inSysPTU = static_cast<int32_t>(p);
            p = 0;
        } else {
            f.inSysPTU = static_cast<int32_t>(roundHalfEven(available));
            p = roundHalfEven(p - available);
        }
    }
    const row::GovType* gov = rules<row::GovType>()->find(race->GovTypeID);
    const double size = gov ? static_cast<float>(gov->PTUSize) : 1.0f;
    const double h = rate->NumH * p * size;
    const double q = rate->NumQ * p * size;
    f.colCost = static_cast<float>(rate->Cost * typed);
    const double turn = h * kHoldRate + q * kQuartersRate;
    const double l = roundHalfEven(d);
    if (add.normalCost || l < 2) {
        if (d == 0 || d == 1) {
            f.holds = oneDecimal(h / 2);
            f.quarters = oneDecimal(q / 2);
            f.cfnCost = static_cast<float>(h / 2 * kHoldRate + q / 2 * kQuartersRate);
            f.duration = 1;
        } else if (d >= 2 && d <= 4) {
            f.holds = plainShown(h);
            f.quarters = plainShown(q);
            f.cfnCost = static_cast<float>(turn);
            f.duration = 1;
        } else {
            f.holds = plainShown(h);
            f.quarters = plainShown(q);
            f.cfnCost = static_cast<float>(turn * n);
            f.duration = n;
        }
    } else {
        f.holds = plainShown(h);
        f.quarters = plainShown(q);
        f.cfnCost = static_cast<float>(turn * l / kLinearDivisor);
        f.duration = n;
    }
    return out;
}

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
    f.txtCost = MoneyText(f.sngTaskCFNCost + f.sngTaskColCost, MoneyForm::OneDecimal);
}

}  // namespace vt::freight
