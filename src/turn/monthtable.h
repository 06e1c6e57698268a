#pragma once
// The month's steps, all of them, in the one table the month runs: id, caption, order, whether
// the caption is a line of the log, the domain's functions that do the work (the step's rules, in
// order, each with the game switch it waits for), and the game switch a step waits for. A step
// or a rule is added, removed or moved here and nowhere else.
#include <functional>
#include <string>
#include <vector>

#include "core/monthrun.h"

namespace vt::turn {

// The table, in the order of its `order` column.
const std::vector<month::Phase>& monthSteps();

// One rule of a step: the domain function it calls, by name, and the game switch it waits for
// (empty: always, whenever its step runs).
struct MonthRule {
    std::string step;  // the id of its step
    std::string name;  // e.g. "CheckRaceDepotNumbers"
    std::function<bool()> when;
};
// Every rule of every step, in the order the month calls them.
const std::vector<MonthRule>& monthRules();
// The table with one rule (by name) left out of its step, the rest as it stands: the proof that
// each rule has work.
std::vector<month::Phase> monthStepsWithout(const std::string& rule);

}  // namespace vt::turn
