#pragma once
// A whole campaign made by the program's own code, for benchmarks and tests: races created as the
// race window's New creates them, each completed with the tolerances of an HI 5 home world, the
// standard home system and the technology of tech level 2; the rest of the systems found by
// exploring warp points (each race surveys a system it reaches and explores only the warp points
// charted), until the game holds the number of systems asked for. The same seed gives the same
// campaign in a database without systems (home system numbers are free in every game).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "row/ids.h"

namespace vt {

struct CampaignSize {
    int races = 0;
    int systems = 0;   // in all, the home systems included
    uint64_t seed = 0;
    int batch = 250;   // explorations stored per transaction
    int fleets = 0;    // fleets in all, shared out over the races (made by the campaign maker)
    int ships = 0;     // ships in all, shared out over the fleets
};

struct CampaignResult {
    std::vector<int32_t> raceIDs;
    int systems = 0;
    int explorations = 0;  // warp points explored (new systems and links into known ones)
    int newClusters = 0;   // New System runs needed when no unexplored warp point was left
    int fleets = 0;        // fleets and ships made for the races
    int ships = 0;
};

inline constexpr int kMaxCampaignSystems = 16000;  // NumberOfSystems is twice this at most

// The game's highest system number for a campaign of `systems`: room enough that a drawn number
// is free at least half the time.
int campaignNumberOfSystems(int systems);

// Makes the races and systems in the current game (game() loaded, Space Master mode on, dialogs
// installed: the campaign answers every question of the runs itself and puts the installed
// dialogs back afterwards). `extras` runs once for each race, in an action of its own, after
// every system exists. Raises VtError when a step fails; what was stored stays.
CampaignResult makeCampaign(const CampaignSize& size, const std::function<void(RaceId raceID)>& extras);

}  // namespace vt
