#include "core/diceroll.h"

#include "core/action.h"
#include "core/db/variant.h"
#include "core/dice.h"
#include "core/numbers.h"

namespace vt {

std::array<int64_t, 10> rollFaces(int64_t count) {
    std::array<int64_t, 10> faces{};
    if (count > kDiceRolledOneByOne) {
        // Face by face: of the dice not yet counted, each shows this face with a chance of one in
        // the faces left.
        int64_t left = count;
        for (size_t k = 0; k < 9; ++k) {
            faces[k] = RollBinomial(left, 1.0 / static_cast<double>(10 - k));
            left -= faces[k];
        }
        faces[9] = left;
        return faces;
    }
    for (int64_t i = 0; i < count; ++i) {
        int r = RollDice(10);
        if (r >= 1 && r <= 10) ++faces[r - 1];
    }
    return faces;
}

std::optional<std::array<int64_t, 10>> rollTypedDice(const std::string& text) {
    const double n = roundHalfEven(LeadingNumber(text));
    if (n > kMaxDiceAtOnce) {
        dialogs().message(kTooManyDice);
        return std::nullopt;
    }
    return rollFaces(n > 0 ? static_cast<int64_t>(n) : 0);
}

}  // namespace vt
