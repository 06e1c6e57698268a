#pragma once
// The rounding rules of the game. Inputs of Round, RoundDown, FRU and RFU are single precision,
// and each step keeps the precision the rules give it: shown and stored results depend on it.
#include <cstdint>

namespace vt {

double Round(float value, int16_t places);
double RoundDown(float value, int16_t places);
float FRU(float value);
int32_t RFU(float value);
double RoundUp(double value);

}  // namespace vt
