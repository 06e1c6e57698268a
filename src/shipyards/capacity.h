#pragma once
// What a shipyard complex can still take on: the free capacity that the fleet window's Shipyard
// command reads (GetComplexCapacity) and the capacity boxes of the shipyard window
// (complexDisplay). Both read the complex's yards and running tasks afresh and write nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::shipyards {

// The figures of GetComplexCapacity, in hull spaces a month.
struct ComplexCapacity {
    float module = 0, mobile = 0, machineShop = 0;        // free capacity of each kind of yard
    int32_t moduleRate = 0, mobileRate = 0, planetaryRate = 0;  // one yard of the race, rounded
    float repair = 0, refit = 0, reactivation = 0, construction = 0;
};
inline const char* kYardNotRecognised = "ShipyardID not recognised";
// `previous` stands in for the figures the complex cannot give (no such complex: kYardNotRecognised
// into `told` and the combined figures of the previous free capacities; no build rates row: the
// previous rates).
ComplexCapacity GetComplexCapacity(ShipyardId complexID, const ComplexCapacity& previous = {}, std::vector<std::string>* told = nullptr);

// A race's build rates of one shipyard module, one mobile shipyard and planetary industry
// (BuildRates of the tech level × the construction modifier, halves to even); nullopt without a
// BuildRates row for the tech level.
struct RaceRates {
    int32_t module = 0, mobile = 0, planetary = 0;
};
std::optional<RaceRates> raceRates(int32_t techLevel, double constMod);

// What the shipyard window shows of a complex (its boxes, as text).
struct ComplexDisplay {
    bool found = false;  // the Shipyards row exists
    std::string refusal;  // kNoComplexRecord when it does not
    std::string SY, SYM, MS;                   // facility counts
    std::string CC, RC, AC, FAC, RFC, RAC, PF;  // free capacity of each kind of task, "0.0"
    bool surveyed = false;                      // the race knows the complex fleet's system
    std::string SCSystem, Supply, Available, GSV;  // empty when it does not
    std::optional<RaceRates> rates;
};
// Whether one more month's work brings a task to its total: spaces and rate added in single
// precision and compared exactly, as the month's construction step decides a completion.
bool reachesTotal(double completed, double rate, double total);

inline const char* kNoComplexRecord = "No Record of Name in cboShipyard_Click";
// `leftOut`: a task counted as if it were not there (the task being edited: what the complex could
// give it is its own share and what is free).
ComplexDisplay complexDisplay(ShipyardId shipyardID, RaceId raceID, int32_t techLevel, double constMod, TaskId leftOut = TaskId());

}  // namespace vt::shipyards
