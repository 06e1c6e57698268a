#pragma once
// What the map's side panel shows of the current system beyond the model's figures: the race's
// supply depots, the order of battle, the planets as the race knows them, and the search that
// steps through systems by criterion. Reads only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/systemlist.h"

namespace vt {

// One node of the order-of-battle tree. Tags: "F" fleet, "C" class, "S" ship, "X" what a ship
// carries (its ShipID), "E" system items; followed by the record's id.
struct OOBNode {
    std::string text;
    std::string tag;
    bool expanded = false;
    std::vector<OOBNode> children;
};
std::vector<OOBNode> orderOfBattle(RaceId raceID, SystemId systemID);

// The planets view: the star line and the listing rows from row 1 (blank first row, headings
// "Primary" and "Companion"). colour 0 leaves the grid's own colour; otherwise red in the low byte.
struct PlanetRow {
    std::string cells[4];
    uint32_t colour = 0;
};
struct PlanetsView {
    bool surveyed = false;  // false: the race has no survey row; nothing else is filled
    std::string stars;
    bool starsKnown = false;
    std::vector<PlanetRow> rows;
};
// Uses the habitability values loaded for the race (SetRaceHIValues).
PlanetsView planetsView(RaceId raceID, SystemId systemID);

// The search criteria of the cycle buttons (1 active fleet ... 7 insufficient supply).
bool meetsCycleCriterion(const System& s, int32_t cycleType, int32_t minBelts);
// The first system after `afterID` (ascending SystemID) meeting the criterion; 0 when none.
// With `noAliens`, systems another race controls are passed over except for criteria 1 and 7.
SystemId nextCycleSystem(SystemList& list, int32_t cycleType, SystemId afterID, bool noAliens, int32_t minBelts);

}  // namespace vt

namespace vt {
// Where the warp point view's diagram puts a warp point's dot, in twips of its 3500 x 2650 box
// (star at 1750, 1325; the ring marks distance 30): Distance x 44 from the star, Radian 1 at
// north counted clockwise. nullopt for a Radian outside 1..12.
struct WarpDot {
    int32_t x = 0, y = 0;
    bool red = false;  // type 12 and up
};
std::optional<WarpDot> warpPointDot(double distance, double radian, int32_t warpPointType);
}  // namespace vt
