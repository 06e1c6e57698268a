#pragma once
// A point defence shot fired tripled or doubled, as every calculator with point defence fires it.
#include <cstdint>

namespace vt::combat {

struct PDMultiple {
    int32_t toHit = 0;       // added to the shot's chance
    const char* note = "";   // "(Tripled)", "(Doubled)" or nothing
};

// The next shot of a point defence slot: tripled (+2 to hit, two more of its shots) while the
// tripled allowance lasts and the slot has over two shots and a multiple over two, else doubled
// (+1, one more shot) likewise, else plain. The allowance and the slot's shots are spent.
template <class N>
PDMultiple multiplyPD(int32_t& shots, int32_t multiple, N& tripled, N& doubled) {
    if (tripled > 0 && shots > 2 && multiple > 2) {
        shots -= 2, --tripled;
        return {2, "(Tripled)"};
    }
    if (doubled > 0 && shots > 1 && multiple > 1) {
        shots -= 1, --doubled;
        return {1, "(Doubled)"};
    }
    return {};
}

}  // namespace vt::combat
