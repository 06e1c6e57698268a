#pragma once
// Percentile look-ups on the design philosophy's chance tables: a roll selects the row with the
// smallest band value at or above it; a band below 1 never qualifies.
#include <cstdint>
#include <set>
#include <vector>

#include "core/rules/catalogue.h"

namespace vt::autodesign {

template <class R>
const R* chooseBand(const RulesTable<R>& table, int32_t R::*band, int roll) {
    const R* best = nullptr;
    for (const R& r : table.rows()) {
        const int32_t v = r.*band;
        if (v < 1 || v < roll) continue;
        if (!best || v < best->*band) best = &r;
    }
    return best;
}

// The rows some roll of 1 to 100 can select through `band`.
template <class R>
std::vector<const R*> reachableRows(const RulesTable<R>& table, int32_t R::*band) {
    std::vector<const R*> out;
    for (int roll = 1; roll <= 100; ++roll) {
        const R* r = chooseBand(table, band, roll);
        if (r && (out.empty() || out.back() != r)) out.push_back(r);
    }
    return out;
}

}  // namespace vt::autodesign
