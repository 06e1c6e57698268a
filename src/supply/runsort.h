#pragma once
// Rows read in a table's own order put in key order. The damage tables gain their rows a month at
// a time, each month's in nearly key order, so a year's rows lie in a few hundred ascending runs:
// merging the runs takes a few passes over them where a sort of the whole takes some twenty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vt::supply {

// Sorts `rows` by `less`, a strict order in which no two rows are equal (a table's key).
template <class Row, class Less>
void sortRuns(std::vector<Row>& rows, Less less) {
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < rows.size(); ++i)
        if (less(rows[i], rows[i - 1])) bounds.push_back(i);
    bounds.push_back(rows.size());
    if (bounds.size() > 2 + rows.size() / 16) {  // rows in no particular order
        std::sort(rows.begin(), rows.end(), less);
        return;
    }
    const auto at = [&](size_t i) { return rows.begin() + static_cast<std::ptrdiff_t>(i); };
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        size_t k = 0;
        for (; k + 2 < bounds.size(); k += 2) {
            std::inplace_merge(at(bounds[k]), at(bounds[k + 1]), at(bounds[k + 2]), less);
            merged.push_back(bounds[k + 2]);
        }
        if (k + 1 < bounds.size() && merged.back() != bounds.back()) merged.push_back(bounds.back());
        bounds = std::move(merged);
    }
}

// The same for rows whose order leads with their ship (`ShipID`), as the damage tables' keys do:
// a year's rows lie in hundreds of runs, whose merging moved every row some ten times; dealt out
// by ship in one pass instead (ship ids lie close together), each ship's few rows then put in
// order. Ids spread far wider than the rows are merged as above.
template <class Row, class Less>
void sortByShip(std::vector<Row>& rows, Less less) {
    if (rows.size() < 2) return;
    int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
    for (const Row& r : rows) {
        low = std::min<int64_t>(low, r.ShipID.value());
        high = std::max<int64_t>(high, r.ShipID.value());
    }
    const auto span = static_cast<uint64_t>(high - low) + 1;
    if (span > 4 * static_cast<uint64_t>(rows.size()) + 1024 || rows.size() >= std::numeric_limits<uint32_t>::max()) {
        sortRuns(rows, less);
        return;
    }
    // ends[i]: where the rows of ship low + i end once dealt out.
    std::vector<uint32_t> ends(span, 0);
    for (const Row& r : rows) ++ends[static_cast<size_t>(r.ShipID.value() - low)];
    uint32_t total = 0;
    for (uint32_t& n : ends) n = total += n;
    std::vector<Row> out(rows.size());
    // Dealt from the last row back, each ship's rows keep their order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) out[--ends[static_cast<size_t>(it->ShipID.value() - low)]] = std::move(*it);
    // ends[i] is now where ship low + i begins.
    for (size_t i = 0; i < span; ++i) {
        const auto from = out.begin() + ends[i];
        const auto to = i + 1 < span ? out.begin() + ends[i + 1] : out.end();
        if (to - from > 1 && !std::is_sorted(from, to, less)) std::sort(from, to, less);
    }
    rows = std::move(out);
}

// The first of `rows` (ordered by `ShipID`) from `at` on whose ship is `ship` or later. Found in
// steps that double from `at`, then halved: the next ship asked for mostly lies a few rows on,
// where a search of all the rows left would touch some twenty far apart for each.
template <class Row, class Ship>
size_t firstRowFrom(const std::vector<Row>& rows, size_t at, Ship ship) {
    size_t low = at, probe = at, step = 1;
    while (probe < rows.size() && rows[probe].ShipID < ship) {
        low = probe + 1;
        probe = at + step;
        step *= 2;
    }
    const auto high = rows.begin() + static_cast<std::ptrdiff_t>(std::min(probe, rows.size()));
    return static_cast<size_t>(
        std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(low), high, ship, [](const Row& r, Ship id) { return r.ShipID < id; }) -
        rows.begin());
}

}  // namespace vt::supply
