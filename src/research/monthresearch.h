#pragma once
// Research at the end of a month: tech systems under research roll for points and complete at
// 25, giving the tech systems that develop from them; the next economic level likewise.
#include <functional>
#include <string>
#include <vector>

namespace vt::research {

// Research ordered this month starts; a completion of the last month becomes known; the rest
// roll a ten-sided die times the research type's and the government's rates. A completed
// system is told to the race (history, the new month's report, a letter from its Chief
// Scientist) and develops the systems whose prerequisites the race then holds. A system the
// race already holds is never added or told again. Gives the lines for the month's report.
std::vector<std::string> TechSystemResearch(const std::function<void()>& tick = {});

// Started research begins, research under way rolls, a level reached last month is settled.
// A level reached raises the race's tech level and is told like a tech system.
void EconomicLevelResearch(const std::function<void()>& tick = {});

inline const char* kChiefScientist = "Chief Scientist";
inline const char* kNewTechSubject = "New Tech System developed";
inline const char* kNewLevelSubject = "New Economic Level!!";

}  // namespace vt::research
