#pragma once
// "Dice Rolls": any number of ten-sided dice rolled at once, counted by face, so a large volley
// can be resolved by hand. Touches no database.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// Up to this many dice are rolled one by one (scripted rolls included); a larger throw draws how
// many showed each face at once, so any number the counts hold takes no longer than a small one.
inline constexpr int64_t kDiceRolledOneByOne = 1000000;
// The counts are 64-bit: the largest number of dice a throw takes.
inline constexpr double kMaxDiceAtOnce = 9223372036854774784.0;
inline const char* kTooManyDice = "Please roll at most 9223372036854774784 dice at a time";

// How many of `count` ten-sided dice showed each face (index 0 = face 1); they add up to `count`.
std::array<int64_t, 10> rollFaces(int64_t count);

// The roll for a typed number of dice: the number the text begins with (blanks ignored), rounded
// half to even; none, a negative number or no number rolls nothing. Beyond what the counts hold
// the refusal is shown and nothing is rolled (nullopt).
std::optional<std::array<int64_t, 10>> rollTypedDice(const std::string& text);

}  // namespace vt
