// Compiled alone by ctest (tests/CMakeLists.txt), once for each case: a typed member whose type
// disagrees with its field must not compile, and the members that agree must.
#include <array>
#include <cstdint>

#include "core/typednumber.h"

namespace {

constexpr vt::NumberField kWhole{"Whole", 1, 10, true};
constexpr vt::NumberField kFraction{"Fraction", 0, 1, false};
constexpr std::array<vt::NumberField, 2> kWholes{kWhole, vt::NumberField{"Also whole", 0, 5, true}};
constexpr std::array<vt::NumberField, 2> kMixed{kWhole, kFraction};
enum class Kind { Count, Share };
constexpr auto kWholeChoices = vt::fieldChoices(vt::FieldChoice{Kind::Count, &kWhole}, vt::FieldChoice{Kind::Share, &kWhole});
constexpr auto kMixedChoices = vt::fieldChoices(vt::FieldChoice{Kind::Count, &kWhole}, vt::FieldChoice{Kind::Share, &kFraction});

struct Agrees {
    vt::Typed<kWhole, int32_t> count = 1;
    vt::Typed<kWhole, int64_t, vt::TypedBy::Referee> large = 1;
    std::optional<vt::Typed<kWhole, int16_t>> small;
    vt::Typed<kFraction> share = 0.5;
    vt::Typed<kFraction, float> single = 0.5f;
    vt::TypedTable<kWholes, int32_t> table{};
    Kind which = Kind::Share;
    int32_t chosenCount = 1;
    double chosenShare = 0.5;
    auto typedNumbers() const {
        return vt::typedMembers(count, large, small, share, single, table, vt::chosenBy<kWholeChoices>(which, chosenCount),
                                vt::chosenBy<kMixedChoices>(which, chosenShare));
    }
};

#if defined(VT_WHOLE_AS_FLOATING)
vt::Typed<kWhole, double> disagrees = 1;
#elif defined(VT_FRACTION_AS_INTEGER)
vt::Typed<kFraction, int32_t> disagrees = 0;
#elif defined(VT_TABLE_DISAGREES)
vt::TypedTable<kMixed, int32_t> disagrees{};
#elif defined(VT_CHOSEN_WHOLE_AS_FLOATING)
const double held = 1;
const auto disagrees = vt::chosenBy<kWholeChoices>(Kind::Count, held);
#elif defined(VT_CHOSEN_FRACTION_AS_INTEGER)
const int32_t held = 1;
const auto disagrees = vt::chosenBy<kMixedChoices>(Kind::Count, held);
#endif

}  // namespace

static_assert(std::tuple_size_v<decltype(Agrees{}.typedNumbers())> == 8);
