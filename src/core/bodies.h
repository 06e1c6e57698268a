#pragma once
// Which bodies may carry a population. A belt row stands for its asteroids (they hold the
// populations), and gas giants, ice worlds and toxic planets hold none; their moons may.
#include <string_view>

namespace vt {

inline bool planetTypeHoldsPopulation(std::string_view type) {
    return type != "Ast" && type != "G" && type != "I" && type != "V";
}

// The same rule as a list for SQL: `Planet.Type NOT IN kNoPopulationPlanetTypes`.
inline constexpr const char* kNoPopulationPlanetTypes = "('Ast', 'G', 'I', 'V')";

}  // namespace vt
