#pragma once
// The four figures of one population slot set by hand (the modify dialog of the population
// window): population, IU, growth and bonus PTU. IU added are charged, IU removed refunded, at
// 30 MCr each to the month's ledger of the race that pays for the population.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"

namespace vt::economy {

inline constexpr const char* kFiguresOnlySpaceMaster = "Only the Space Master may set a population's figures";


inline const char* kIUOverHalf = "IU cannot exceed half of the population";
inline constexpr const char* kNegativeFigures = "Population, IU and PTU cannot be negative";
// The population takes any figure: the slot's maximum bounds it above and IU of half of it
// below. IU and PTU below 0 have their own sentence.
inline constexpr NumberField kSlotPopulationField{"Population", -kLargestShownFigure, kLargestShownFigure, false};
inline constexpr NumberField kSlotIUField{"IU", 0, kLargestShownFigure, false, kNegativeFigures,  // stored rounded
                                      "IU below 0 would be refunded as industry sold that never stood"};
inline constexpr const char* kSlotPTUWhy =
    "colonist tasks draw on the growth and the bonus PTU together: below 0 they would draw PTU that never grew, and their sum must stay a number";
inline constexpr NumberField kSlotGrowthField{"Growth PTU", 0, kLargestShownFigure / 2, false, kNegativeFigures, kSlotPTUWhy};
inline constexpr NumberField kSlotBonusField{"Bonus PTU", 0, kLargestShownFigure / 2, false, kNegativeFigures, kSlotPTUWhy};
struct SlotFigures {
    Typed<kSlotPopulationField> population = 0;
    Typed<kSlotIUField> iu = 0;
    Typed<kSlotGrowthField> growth = 0;
    Typed<kSlotBonusField> bonus = 0;
};
// The slot ("P", "P2", "M", "M2") of the body; nothing for another code or a missing body.
std::optional<SlotFigures> readSlotFigures(const std::string& bodyType, int32_t bodyID);

std::string maxPopulationMessage(int maxPop);

// Checks the typed figures (population at most the slot's Max Pop as the population grid works it
// out from the rows, IU at most half of it, none negative),
// stores them (population to one decimal, IU whole, both halves away from zero) and books the IU
// change on the paying race's ledger (the occupier, else the race it is amalgamated into, else
// the slot's own race) from turn 1 on, outside that race's starting turn. The referee's. A slot
// without a race's population is refused.
struct SaveSlotFigures {
    static constexpr const char* command = "economy.saveSlotFigures";
    static constexpr const char* refereeOnly = kFiguresOnlySpaceMaster;
    RaceAccess access;
    std::string bodyType;
    BodyId body;  // its planet or its moon, as bodyType says
    SlotFigures typed;
    // The population's race (read from its slot) and its body.
    NamedRows rows() const;
    auto typedNumbers() const { return typedMembers(typed.population, typed.iu, typed.growth, typed.bonus); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt::economy
