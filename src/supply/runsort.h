#pragma once
// Rows read in a table's own order put in key order. The damage tables gain their rows a month at
// a time, each month's in nearly key order, so a year's rows lie in a few hundred ascending runs:
// merging the runs takes a few passes over them where a sort of the whole takes some twenty.
#include <algorithm>
#include <cstddef>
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

}  // namespace vt::supply
