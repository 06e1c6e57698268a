#pragma once
// The refit rule: what converting a ship of one class to another class of the same hull type
// costs, with its breakdown, and the engine figures the fittings are priced by.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::shipyards {

inline const char* kNoOriginalClass = "Error: Cannot find original class";
inline const char* kNoNewClass = "Error: Cannot find new class";
inline const char* kDifferentHulls = "These classes have different hull types";
inline const char* kHullNotFound = "Hull type not found";
inline constexpr int32_t kDifferenceHull = 14;  // refits between these are priced by difference

// The refit cost in MCr (0 when not priced). `breakdown` is replaced by the header and a line per
// charge; for hull type 14 `costDifference` and `spacesDifference` take the differences of the
// two classes (new less old), otherwise `costDifference` is 0 and `spacesDifference` stays. A
// class, its design or hull type missing (or two hull types) gives 0 and its text into `told`.
double CalculateRefitCost(ShipClassId oldClassID, ShipClassId newClassID, std::string& breakdown, double& costDifference,
                          double& spacesDifference, std::vector<std::string>* told = nullptr);

// The hull spaces of a design's engines; 0 without engines or design.
double GetDesignEngineSpaces(ShipDesignId shipDesignID);
// The cost of the costliest engine group of a design (group totals rounded after each addition).
int32_t GetDesignEngineCost(ShipDesignId shipDesignID);

// A conversion task's cost and size, as the shipyard panel and the fleet window both price it:
// the refit cost and the old class's hull spaces, or for hull type 14 with a dearer new class the
// cost difference and twice the spaces difference. A cost of 0 means the refit is not priced.
struct RefitFigures {
    double cost = 0, spaces = 0;
    bool byDifference = false;
    double spacesDifference = 0;
    std::string breakdown;
};
RefitFigures refitFigures(ShipClassId oldClassID, ShipClassId newClassID, std::vector<std::string>* told = nullptr);

}  // namespace vt::shipyards
