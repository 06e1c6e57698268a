#pragma once
// Names as a race knows them. A system has no name of its own: each race names the systems it
// knows, and may name the planets and moons it has surveyed; otherwise a body keeps its own name.
#include <array>
#include <cstdint>
#include <string>

#include "core/db/variant.h"
#include "row/ids.h"

namespace vt {

// The race's name of the system; "0" when the race does not know it.
std::string GetSystemName(RaceId RaceID, SystemId SystemID);
// The race's name of a planet (IsMoon false) or moon (IsMoon true), else the body's own name,
// else "". The flag alone decides which kind of body the identifier is.
std::string GetBodyName(RaceId RaceID, int32_t BodyID, bool IsMoon);
// The race's name of the planet the moon orbits; "" after a plain message when the moon is missing.
std::string GetPlanetNameFromMoon(RaceId RaceID, MoonId MoonID);
// The race's name of the system that holds the planet, as stored (Null stays Null);
// "Unknown " when the planet, its star or the race's survey row is missing.
Variant GetSysNameFromPlanetID(RaceId RaceID, PlanetId PlanetID);
// The planet's type code ("Ast" for an asteroid belt); "" after a plain message when missing.
std::string GetPlanetType(PlanetId PlanetID);

// The numerals and letters that renamed bodies take from their count: index 0 holds "0",
// RomanNumerals 1..19 "I".."XIX" and 20 "", MoonLetters 1..5 "A".."E" and 6..26 "".
extern std::array<std::string, 21> RomanNumerals;
extern std::array<std::string, 27> MoonLetters;
// Fills both tables; start-up calls it once. Filling again gives the same contents.
void InitialiseNumeralTables();

}  // namespace vt
