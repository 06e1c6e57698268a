#pragma once
// Shorthands many domain files use. Defined once here rather than in each file, since the files
// of a library compile together in unity batches, where two file-local copies would clash.
#include <cstdint>

#include "core/databases.h"
#include "core/db/variant.h"

namespace vt::shorthand {

inline Database& db() { return dbVeltrane(); }
// An id or count as a bound value.
inline Variant L(int64_t v) { return Variant(static_cast<long>(v)); }
inline Variant id(int32_t v) { return Variant(static_cast<long>(v)); }
// The line break of the game's texts and messages.
inline constexpr const char* kCrLf = "\r\n";

}  // namespace vt::shorthand
