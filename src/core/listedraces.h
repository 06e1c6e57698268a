#pragma once
// The races of the game in hand that the windows' lists offer: Default 0, so the game's hidden
// default race is never among them.
#include <vector>

#include "row/Race.h"

namespace vt {

enum class RaceOrder { ById, ByTitle };  // by title: natural order of RaceTitle

std::vector<row::Race> listedRaces(RaceOrder order);

}  // namespace vt
