#pragma once
// Running a guard for a window: the guard decides (core/menuguards.h) and its refusal is shown here.
#include <optional>
#include <string_view>

#include "core/menuguards.h"

namespace vt {

// The access the guard lets through; nullopt after its refusal has been shown.
std::optional<RaceAccess> guardAccess(const Guard& g);
// True lets the action through; false after the refusal has been shown.
inline bool passGuard(const Guard& g) { return guardAccess(g).has_value(); }
inline bool passMenuGuard(std::string_view entry) { return passGuard(menuGuard(entry)); }

}  // namespace vt
