#include "combat/strikewave.h"

#include <cmath>

#include "core/dice.h"
#include "core/rounding.h"

namespace vt::combat {

Checked<StrikeWaveResult> resolveStrikeWave(const StrikeWaveBoxes& boxes, const std::optional<PointDefenceType>& pd,
                                            int32_t gradeMod) {
    using C = Checked<StrikeWaveResult>;
    const int32_t craft = whole(boxValue(boxes.craft));
    const int32_t hits = whole(boxValue(boxes.hits));
    // Hits are shared out over the craft: without craft there is nothing to work out.
    if (craft <= 0) return C::refuse("Please enter the number of SC/fighters targeted", Field::Craft);
    if (hits < 0) return C::refuse("The number of hits cannot be negative", Field::Hits);
    if (!pd) return C::refuse("Please choose a point defence type", Field::PDType);
    const double penAids = boxValue(boxes.penAids);
    if (!within(penAids, 1000)) return C::refuse("Please enter penetration aids from -1000 to 1000", Field::PenAids);

    const float modifier = static_cast<float>((std::fabs(penAids) + gradeMod) / 10);
    const float ratio = static_cast<float>(hits) / static_cast<float>(craft);
    auto rounded = static_cast<int32_t>(Round(ratio, 0));
    const bool roundedUp = ratio < static_cast<float>(rounded);
    if (rounded == 0) rounded = 1;
    if (rounded > kStrikeWaveColumns)
        return C::refuse("The point defence table gives shares for up to " + std::to_string(kStrikeWaveColumns) +
                             " hits per craft: " + std::to_string(rounded) + " is beyond it",
                         Field::Hits);
    const float share = pd->sw[rounded - 1];
    StrikeWaveResult r;
    if (share == 1) {
        r.allDestroyed = true;
        return C::of(r);
    }
    float kills = ratio < 1 ? static_cast<float>(hits) * (pd->sw[0] + modifier)
                            : static_cast<float>(craft) * (share + modifier);
    float fraction = kills - std::floor(kills);
    kills = std::floor(kills);
    if (fraction > 0 && !roundedUp) {
        fraction = fraction * 100;
        if (static_cast<float>(RollDice(100)) <= fraction) kills += 1;
    }
    r.kills = static_cast<int32_t>(kills);
    return C::of(r);
}

}  // namespace vt::combat
