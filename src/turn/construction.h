#pragma once
// The month's construction: every shipyard task of the current game advances by its rate, and
// the tasks that reach their total are completed: a line in the race's construction report and
// history, the kind's work (a new ship, an assembly, a repair, refit or reactivation, a delivery
// of craft or items) and the shipyard commander's report to the race.
#include <cstdint>
#include <string>
#include <vector>

namespace vt::turn {

// Once a month, inside the caller's transaction. A task whose last month would overrun its total
// has its rate cut to the spaces left; a task whose ship is gone, or whose kind is unknown, is
// reported once (in what it returns, for the referee) and removed.
std::vector<std::string> UpdateConstruction();

// Texts of the completion report.
struct CompletionReport {
    std::string subject, text;
};

// Messages of a completion whose ship is gone (then the unit name).
inline const char* kRepairedShipMissing = "Newly repaired ship not found - ";
inline const char* kRefittedShipMissing = "Newly refitted ship not found - ";
inline const char* kReactivatedShipMissing = "Newly reactivated ship not found - ";

}  // namespace vt::turn
