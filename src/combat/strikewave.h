#pragma once
// Strike wave against point defence: how many of the targeted craft the point defence hits kill.
#include <cstdint>
#include <optional>
#include <string>

#include "combat/calcinput.h"
#include "combat/rulestables.h"

namespace vt::combat {

struct StrikeWaveBoxes {
    std::string craft, hits, penAids;
};

struct StrikeWaveResult {
    bool allDestroyed = false;  // "All targeted craft destroyed": the kills box keeps its text
    int32_t kills = 0;
};

// `pd` is the chosen point defence type (none chosen is refused), `gradeMod` the chosen crew
// grade's modifier (none chosen counts 0). Draws at most one percentile roll.
Checked<StrikeWaveResult> resolveStrikeWave(const StrikeWaveBoxes& boxes, const std::optional<PointDefenceType>& pd,
                                            int32_t gradeMod);

}  // namespace vt::combat
