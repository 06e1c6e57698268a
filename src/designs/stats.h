#pragma once
// The recompute of a design: its component list, every statistic, the rack limits and the rule
// warnings, worked out from the design value, its type, its hull and the modification prices.
// The texts are those of the design window's boxes; save, class creation and print-out read them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "designs/catalogue.h"
#include "designs/design.h"

namespace vt {

inline const char* kHoldWarning = "This unit does not have sufficient hold capacity for its maintenance cost";
inline const char* kHullWarning =
    "Size has exceeded hull capacity. Please reduce number of systems or choose a larger hull";

struct StatsOptions {
    bool alwaysMaxXO = false;  // "Always Maximum XO "
    bool noWarnings = false;   // "No Size Warnings"
};

struct DesignStats {
    // The design list: entry text and the tech system it shows.
    std::vector<std::pair<std::string, int32_t>> list;

    // Box texts.
    std::string txtCost, txtMag, txtSpaces, txtMilitaryCost, txtMilitarySpaces, txtMaint;
    std::string txtBB, txtHB, txtHTK, txtTL, txtSpeed, txtTM, txtLS;
    std::string txtSize, txtHullCost, txtEngMP, txtMaxSpeed;
    std::string xoText, xogText;  // the rack boxes after the limits
    std::string lblXO, lblXOG;
    int32_t xoMax = 0, xogMax = 0;

    // Figures.
    float totalCost = 0, totalSpaces = 0, militaryCost = 0, militarySpaces = 0;
    int16_t speed = 0, turnMode = 0, techLevel = 0, magazines = 0, boatBayPoints = 0;
    int32_t hitsToKill = 0, lifeSupport = 0, holdCapacity = 0;
    float maintenanceRate = 0;
    // A cost summed past what a single holds: the figures show it held at its end, and no design
    // or class may be stored with it.
    bool costPastColumn = false;

    // What save and class creation store.
    int32_t nHangarBays = 0, nAvailableHolds = 0, nAvailableQuarters = 0;
    float nSpecialSpaces = 0;
    std::string sJEngineCode;

    std::vector<std::string> warnings;  // in the order they are shown
};

// The military proportion warning for a design type's largest military share.
std::string militaryWarning(float maxMilPercent);

DesignStats computeStats(const WorkingDesign& d, const TechCatalogue& cat, const DesignTypeRow& type,
                         const HullTypeRow& hull, const ModifierPrices& prices, const StatsOptions& options = {});

// A single-precision value as the boxes show it: up to seven significant digits.
std::string singleText(float v);

}  // namespace vt
