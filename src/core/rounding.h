#pragma once
// The rounding rules of the game. Inputs of Round, RoundDown, FRU and RFU are single precision,
// and each step keeps the precision the rules give it: shown and stored results depend on it.
#include <cstdint>
#include <optional>

namespace vt {

double Round(float value, int16_t places);
double RoundDown(float value, int16_t places);
float FRU(float value);
int32_t RFU(float value);
double RoundUp(double value);

// A typed count: the nearest whole number, a half to the even neighbour. Nothing when it leaves the
// 32-bit range; the held form stops at the range's ends (and reads NaN as 0).
std::optional<int32_t> wholeInRange(double v);
int32_t wholeHeld(double v);

// A sum as a single holds it: prices may stand at the largest single, so a sum beyond (or an
// overflowed product) stays at that figure rather than leaving the type.
float singleHeld(double v);
// Round of a held single. From 2^23 up a single holds no fraction, so it is its own rounding
// there, where Round's whole-number step would overflow; below, Round's result exactly.
double roundSingleHeld(double v, int16_t places);

}  // namespace vt
