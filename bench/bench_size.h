#pragma once
// The benchmarks' sizes: full, or tiny when VT_BENCH_TINY is set (the test suite runs every
// benchmark once so, and a benchmark that breaks fails the tests).
#include <algorithm>
#include <cstdlib>

#include "universe/campaign.h"

namespace vt::bench {

inline bool tiny() {
    static const bool on = [] {
        const char* v = std::getenv("VT_BENCH_TINY");
        return v && *v && *v != '0';
    }();
    return on;
}

// `full`, or `small` at the tiny size.
inline int size(int full, int small) { return tiny() ? small : full; }

// The least time a benchmark measures for: at the tiny size one pass is enough.
inline double minTime(double full) { return tiny() ? 1e-6 : full; }

// A campaign's size, cut down at the tiny size to a few races, systems, fleets and ships.
inline void shrink(CampaignSize& s) {
    if (!tiny()) return;
    s.races = std::min(s.races, 3);
    s.systems = std::min(s.systems, 12);
    s.fleets = std::min(s.fleets, 6);
    s.ships = std::min(s.ships, 40);
}

}  // namespace vt::bench
