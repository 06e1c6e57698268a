#pragma once
// The available colony analysis: for each system a race knows, its planets of type T and ST
// that nobody has colonised, how far the race has surveyed the stars they orbit, and what they
// are worth to the race by habitability and mineral content.
#include <cstdint>
#include <string>
#include <vector>
#include "core/access.h"

namespace vt::economy {

inline const char* kColonyRefused = "You are not authorised to view the statistics of this race";
inline const char* kGotoNeedsDefaultRace = "This function will only work if the selected race is the current default race";
std::string makeDefaultRaceQuestion(const std::string& raceTitle);

struct ColonySite {
    SystemId systemID;
    std::string name;  // the race's name for the system
    int32_t typeT = 0, typeST = 0;
    std::string status;  // "Complete", "Partial" or "None"
    std::string details;
};

// The systems with uncolonised T and ST planets, sorted by name (case counts); with
// `leaveOutControlled` only systems controlled by nobody or by the race itself. Loads the
// race's habitability values (services().setRaceHIValues) to class the surveyed planets.
// `access` must cover the race.
std::vector<ColonySite> availableColonies(const RaceAccess& access, RaceId raceID, bool leaveOutControlled);

// The details text from the counts of surveyed planets per kind (0 benign, 1 harsh, 2 hostile)
// and mineral class (1 poorest to 5 richest) and the number of listed planets.
std::string colonyDetails(const int32_t (&counts)[3][6], int32_t planets);

// The grid's double-click sort: a new column sorts texts A to Z and numbers largest first; each
// further double-click on the same column reverses it. Columns 0 and 3 are texts, 1, 2 and 4
// numbers (a details text by the count it begins with).
struct ColonySort {
    int lastColumn = 0;
    bool first = false;
    void apply(std::vector<ColonySite>& sites, int column);
};

}  // namespace vt::economy
