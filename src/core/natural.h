#pragma once
// Names with numbers in them sort as people read them: "Race 2" before "Race 10". Letters compare
// without regard to case, as the database's text columns do; runs of digits compare by value.
#include <string_view>

namespace vt {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int naturalCompare(std::string_view a, std::string_view b);

// The name of the database collation that sorts this way ("ORDER BY Name COLLATE NATURALSORT").
inline constexpr const char* kNaturalCollation = "NATURALSORT";

}  // namespace vt
