#pragma once
// A strong identifier: the key of one table, so a fleet's id cannot be passed where a ship's is
// expected. 0 is "none", as in the schema's optional references. Binds as a whole number.
#include <compare>
#include <cstdint>
#include <functional>

#include "core/db/variant.h"

namespace vt {

template <class Tag>
class Id {
public:
    constexpr Id() = default;
    constexpr explicit Id(int32_t value) : v_(value) {}
    constexpr int32_t value() const { return v_; }
    constexpr explicit operator bool() const { return v_ != 0; }
    // Names a stored record (keys start at 1; 0 is none, below 0 a marker such as "new").
    constexpr bool real() const { return v_ > 0; }
    friend constexpr auto operator<=>(const Id&, const Id&) = default;
    operator Variant() const { return Variant(v_); }

private:
    int32_t v_ = 0;
};

}  // namespace vt

// Ids key hash maps as they are.
template <class Tag>
struct std::hash<vt::Id<Tag>> {
    std::size_t operator()(vt::Id<Tag> id) const noexcept { return std::hash<int32_t>{}(id.value()); }
};
