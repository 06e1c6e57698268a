#pragma once
// The freight phase of the month's end: every freight task of the current game is counted down
// or, in its last month, completed (its cargo delivered, a line in the coming month's turn report
// and in the race's history, a letter from the freight minister) and removed.
#include <cstdint>
#include <string>
#include <vector>

namespace vt::freight {

// Tasks whose Duration is not 1 lose a month and are marked as carried into a further month.
// Everything written is dated in the coming month (nGameTurn + 1). Returns what the month tells
// after its run (colonists lost, IU sold), in order. A cash task's money moves inside the race's
// treasury: its arrival is a letter and a report line, no balance.
std::vector<std::string> UpdateCFNTasks();

}  // namespace vt::freight
