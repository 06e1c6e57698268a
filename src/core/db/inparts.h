#pragma once
// Statements over a long list of keys run in parts: SQLite binds at most 999 values to one
// statement.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/db/variant.h"

namespace vt {

// Calls `f(marks, params)` for each part of at most 400 of `keys`, in order: `marks` is "?, ?, ..."
// for the part and `params` its keys bound as values.
template <class T, class F>
void forEachPart(const std::vector<T>& keys, F&& f) {
    constexpr size_t kPart = 400;
    for (size_t i = 0; i < keys.size(); i += kPart) {
        std::string marks;
        Params ps;
        for (size_t k = i; k < std::min(keys.size(), i + kPart); ++k) {
            marks += marks.empty() ? "?" : ", ?";
            ps.push_back(Variant(keys[k]));
        }
        f(marks, ps);
    }
}

}  // namespace vt
