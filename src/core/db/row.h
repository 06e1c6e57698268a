#pragma once
// What the generated row types (build/generated/rows/row/<Table>.h, made by tools/rowgen from
// the schema) need: each is a plain struct, one member per column named as the column, holding
// the schema's default, and a `columns(visitor)` listing (name, member pointer, flags).
#include <cstdint>
#include <string>

namespace vt::col {
enum : unsigned { Key = 1, AutoKey = 2 };
}  // namespace vt::col
