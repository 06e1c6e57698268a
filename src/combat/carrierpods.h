#pragma once
// The carrier pod wave calculator: a wave of pods through interpenetration, the minefield, the
// split between targets, point defence, EDMs and damage, as a worked report.
#include <cstdint>
#include <optional>
#include <string>

#include "combat/calcinput.h"
#include "combat/rulestables.h"

namespace vt::combat {

struct PodBoxes {
    std::string pods, targets, ecm = "0", pdShots = "0", pdToHit = "7", edm = "0", rings = "0";
    bool grav = false, doubleUp = false, tripleUp = false;
};

// The share of `missiles` that survive shots hitting on `toHit` or less on a d10 (the rule holds
// for to-hit numbers 0 to 15; outside them the nearest end counts).
int64_t survivors(int64_t missiles, int64_t toHit);

// The report of one Fire, or the refusal of its checks. No pod type chosen is refused.
Checked<std::string> fireCarrierPods(const std::optional<PodType>& type, const PodBoxes& boxes);

}  // namespace vt::combat
