#pragma once
// "Dice Rolls": any number of ten-sided dice rolled at once, counted by face, so a large volley
// can be resolved by hand. Touches no database.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// More dice than this would hold the program for seconds; they are refused with a message.
inline constexpr int64_t kMaxDiceAtOnce = 1000000;
inline const char* kTooManyDice = "Please roll at most 1000000 dice at a time";

// How many of `count` ten-sided dice showed each face (index 0 = face 1).
std::array<int64_t, 10> rollFaces(int64_t count);

// The roll for a typed number of dice: the number the text begins with (blanks ignored), rounded
// half to even; none, a negative number or no number rolls nothing. Over kMaxDiceAtOnce the
// refusal is shown and nothing is rolled (nullopt).
std::optional<std::array<int64_t, 10>> rollTypedDice(const std::string& text);

}  // namespace vt
