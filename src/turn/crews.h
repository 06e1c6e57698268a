#pragma once
// Crews and commanders at the end of a month.
#include <cstdint>
#include <string>
#include <vector>

namespace vt::turn {

// Ends the shakedowns of the ships that take part (a fleet not mothballed, no prefabricated
// parts, no repair or refit under way) and gives every other crew of peace, war or drill its
// monthly chance to rise a grade (at most 7), told to the race by message, history, turn report
// and the ship's own details. Races with a fixed crew grade are left alone. Once a month. What it
// has to tell the referee (kNoEffectiveGrade, once).
std::vector<std::string> UpdateCrewGrades();
inline const char* kNoEffectiveGrade = "ERROR: Effective grade not found in UpdateCrewGrades";

// Counts each flagship's months of service in its commander's fleet or below it; every third
// month its crew rises a grade, never above the commander's. A flagship outside that part of the
// chain is no longer the commander's flagship. Once a month.
void UpdateCommanders();

}  // namespace vt::turn
