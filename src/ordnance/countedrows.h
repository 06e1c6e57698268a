#pragma once
// A row that holds a count of one thing (a ship's rounds, craft or items, a system's stock):
// raised, or made when there is none, and lowered, the row going once nothing is left.
#include <cstdint>
#include <optional>
#include <string>

#include "core/db/rows.h"
#include "core/shorthand.h"

namespace vt::ordnance::counted {

// Raises the held row's count by `n`, or stores `fresh` with a count of `n` when none is held.
template <class R>
void raise(std::optional<R> held, int32_t R::*count, int32_t n, R fresh) {
    if (held) {
        (*held).*count += n;
        rows::update(shorthand::db(), *held, count);
        return;
    }
    fresh.*count = n;
    rows::insert(shorthand::db(), fresh);
}

// Lowers the row's count by `n`; a row used up is deleted (its count left at 0).
template <class R>
void lower(R& held, int32_t R::*count, int32_t n) {
    if (n >= held.*count) {
        shorthand::db().execute(std::string("DELETE FROM ") + R::kTable + " WHERE rowid = ?", {(held.*R::kKey).value()});
        held.*count = 0;
        return;
    }
    held.*count -= n;
    rows::update(shorthand::db(), held, count);
}

}  // namespace vt::ordnance::counted
