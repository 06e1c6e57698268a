#pragma once
// Chance tables: each row's bound is the highest roll of its band.
#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "core/rules/catalogue.h"

namespace vt {

// The row whose band holds the roll: the first, in order of bound, whose bound the roll does not
// exceed; null above every band. An empty table is an error, as every roll expects a band.
template <class R, class B>
const R* chooseBand(const RulesTable<R>& table, B R::*bound, int roll) {
    if (table.size() == 0) throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
    std::vector<const R*> byBound;
    for (const R& r : table) byBound.push_back(&r);
    std::stable_sort(byBound.begin(), byBound.end(), [bound](const R* a, const R* b) { return a->*bound < b->*bound; });
    for (const R* r : byBound)
        if (roll <= r->*bound) return r;
    return nullptr;
}

}  // namespace vt
