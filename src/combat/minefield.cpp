#include "combat/minefield.h"
#include "combat/pdmultiple.h"

#include <algorithm>

#include "core/dice.h"
#include "core/numbers.h"
#include "core/rounding.h"

namespace vt::combat {

std::string minefieldCaption(bool pdMod) {
    std::string c = "Minefield Attack Resolution (for one minefield pattern)";
    if (pdMod) c += " Note: Point Defence -1 to hit";
    return c;
}

Checked<MinefieldResult> resolveMinefield(const MinefieldBoxes& b, bool pdMod) {
    using C = Checked<MinefieldResult>;
    const double energy = boxValue(b.energy);
    if (energy > 0 && !b.sweeping) return C::refuse("Energy weapons cannot be used unless in minesweeping mode", Field::Energy);
    const double hull = boxValue(b.hullSize);
    if (!within(hull, 100000)) return C::refuse("Please enter a hull size up to 100000", Field::HullSize);
    if (!within(energy, 100000)) return C::refuse("Please enter up to 100000 energy weapons", Field::Energy);
    for (size_t k = 0; k < 3; ++k)
        if (!within(boxValue(b.pd[k].number), 100000))
            return C::refuse("Please enter up to 100000 systems", Field::PDNumber, static_cast<int>(k));

    MinefieldResult res;
    Report out;
    double attacking = RoundUp(hull * 0.25);
    if (attacking < 10) attacking = 10;
    out.line("Total Mines Attacking: " + NumberText(attacking));
    res.minesAttacking = NumberText(attacking);

    float p = 1;
    if (b.ecm4)
        p = static_cast<float>(1 - 0.2);
    else if (b.ecm)
        p = static_cast<float>(1 - 0.15);
    else if (boxValue(b.em) > 0)
        p = static_cast<float>(1 - 0.05 * boxValue(b.em));
    if (b.edm) p = static_cast<float>(p - 0.1);
    // The share on target stays a share: no amount of EM makes mines negative.
    p = std::clamp(p, 0.0f, 1.0f);
    out.line("Percentage on target after ECM\\EM\\EDM: " + singleText(p * 100) + "%");
    const auto onTarget = static_cast<int32_t>(RoundUp(static_cast<double>(p) * attacking));
    out.line("Number on target after ECM\\EM\\EDM: " + std::to_string(onTarget)).blank();
    res.onTarget = std::to_string(onTarget);

    struct Slot {
        int32_t shots = 0, toHit = 0, multiple = 0, penalty = 0;
    };
    std::array<Slot, 3> slots{};
    int32_t pdNumbers = 0, shots = 0;
    double typed = 0;
    for (size_t k = 0; k < 3; ++k) {
        const double number = boxValue(b.pd[k].number);
        typed += number;
        if (number > 0 && b.pd[k].type) {
            const auto& t = *b.pd[k].type;
            slots[k] = {whole(t.shots * number), t.toHit - (pdMod ? 1 : 0), t.multiple, t.minePenalty};
            shots += slots[k].shots;
        }
    }
    pdNumbers = whole(typed);
    int32_t ew = whole(energy);
    int32_t kills = 0;
    // Energy weapons engage on their own too, when no point defence is typed.
    if (onTarget >= 1 && (pdNumbers >= 1 || ew > 0)) {
        int32_t tripled = 0, doubled = 0;
        if (shots > 2 * onTarget)
            tripled = shots - 2 * onTarget, doubled = onTarget;
        else if (shots > onTarget)
            doubled = shots - onTarget;
        out.line("Total Point Defence Shots: " + std::to_string(shots))
            .line("Total Energy Weapon Shots: " + std::to_string(ew))
            .blank()
            .line("Maximum number of tripled PD Shots: " + std::to_string(tripled))
            .line("Maximum number of doubled PD Shots: " + std::to_string(doubled))
            .blank()
            .line("POINT DEFENCE");
        for (int32_t mine = 0; mine < onTarget; ++mine) {
            auto slot = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return s.shots > 0; });
            std::string text;
            int32_t h = 0;
            if (slot != slots.end()) {
                text = "Shot by PD Type " + std::to_string(slot - slots.begin() + 1) + " ";
                const PDMultiple m = multiplyPD(slot->shots, slot->multiple, tripled, doubled);
                h = b.gradeMod + slot->toHit + m.toHit;
                text += m.note;
            } else if (ew > 0) {
                text = "Shot by Energy weapon ";
                h = b.gradeMod + 3;
            } else {
                break;
            }
            if (b.noQuarters) h -= 2, text += " (No Q)";
            if (b.transit) h -= 1, text += " (Transit)";
            if (slot != slots.end()) {
                if (!b.sweeping) h -= slot->penalty + 2;
                slot->shots -= 1;
            } else {
                --ew;
            }
            const bool hit = RollToHit(h);
            if (hit) ++kills;
            out.line(text + "  To Hit: " + std::to_string(h) + (hit ? "   Hit" : "   Miss"));
        }
    }
    res.totalHits = std::to_string(onTarget - kills);
    out.blank().line("Total Hits: " + res.totalHits);
    res.report = out.text();
    return C::of(res);
}

}  // namespace vt::combat
