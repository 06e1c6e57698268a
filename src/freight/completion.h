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
// after its run (colonists lost, IU sold), in order.
// A cash task in its last month is counted down to 0 and kept: its money arrives in the coming
// month, so it is paid in by PayCashArrivals after the month's balance is carried.
std::vector<std::string> UpdateCFNTasks();

// Pays the money of the cash tasks UpdateCFNTasks completed into their races' coming month, as
// Misc Income, and removes those tasks. Run after the balance is carried: the money was shown as
// spent in the month it left, and arrives as a line the next month shows.
void PayCashArrivals();

}  // namespace vt::freight
