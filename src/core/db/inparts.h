#pragma once
// Statements over a long list of keys run in parts: SQLite binds at most 999 values to one
// statement.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/db/variant.h"

namespace vt {

// At most this many keys are bound to one statement.
constexpr size_t kKeysPerPart = 400;

// "?, ?, ..." for `keys` [from, to) and the keys bound as values.
template <class T>
std::pair<std::string, Params> keyMarks(const std::vector<T>& keys, size_t from = 0, size_t to = SIZE_MAX) {
    std::pair<std::string, Params> out;
    for (size_t k = from; k < std::min(keys.size(), to); ++k) {
        out.first += out.first.empty() ? "?" : ", ?";
        out.second.push_back(Variant(keys[k]));
    }
    return out;
}

// Calls `f(marks, params)` for each part of at most kKeysPerPart of `keys`, in order: `marks` is
// "?, ?, ..." for the part and `params` its keys bound as values.
template <class T, class F>
void forEachPart(const std::vector<T>& keys, F&& f) {
    for (size_t i = 0; i < keys.size(); i += kKeysPerPart) {
        const auto [marks, ps] = keyMarks(keys, i, i + kKeysPerPart);
        f(marks, ps);
    }
}

}  // namespace vt
