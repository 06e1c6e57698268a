#pragma once
// The economies of their own: the factory ships of R'Uzor races (government type 29), the growth
// settings of machine races (type 28), and the suggested spending of a non-player race under
// each diplomatic situation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"

namespace vt::economy {

constexpr int32_t kMachineGovType = 28, kRUzorGovType = 29;

// ---- R'Uzor factory ships -------------------------------------------------------------------

inline const char* kNegativeInactive = "Cannot save as there is a negative number of inactive factory ships";

inline constexpr const char* kRUzorOnlySpaceMaster = "Only the Space Master can change R'Uzor economics";

inline constexpr const char* kMachineOnlySpaceMaster = "Only the Space Master can change the growth of machine races";

// The inactive count as the window shows it from the three boxes' texts (leading numbers).
std::string inactiveFactoryShipsText(const std::string& total, const std::string& mining, const std::string& converting);
// The four boxes' fields, in the window's order: total, mining, converting, PCF.
// Negative and fractional figures are taken; the end ties them to what the month does with them.
inline constexpr double kLargestFactoryFigure = 1e306;
inline constexpr const char* kFactoryWhy =
    "the month credits 20 MCr for each ship converting PU and adds 2 PCF, and the inactive count subtracts them: each sum must stay a number";
inline constexpr NumberField kTotalShips{"Total factory ships", -kLargestFactoryFigure, kLargestFactoryFigure, false, nullptr, kFactoryWhy};
inline constexpr NumberField kMiningShips{"Factory ships mining asteroids or moons", -kLargestFactoryFigure, kLargestFactoryFigure, false,
                                      nullptr, kFactoryWhy};
inline constexpr NumberField kConvertingShips{"Factory ships converting PU", -kLargestFactoryFigure, kLargestFactoryFigure, false, nullptr,
                                          kFactoryWhy};
inline constexpr NumberField kUnallocatedPCF{"Unallocated R'Uzor PCF", -kLargestFactoryFigure, kLargestFactoryFigure, false, nullptr,
                                         kFactoryWhy};
struct FactoryShips {
    Typed<kTotalShips> total = 0;
    Typed<kMiningShips> mining = 0;
    Typed<kConvertingShips> converting = 0;
    Typed<kUnallocatedPCF> pcf = 0;
};
// The race's JRillRaces figures; nullopt without a row.
std::optional<FactoryShips> readFactoryShips(const RaceAccess& access, RaceId raceID);
// Stores the four figures (the referee's; each read through its field; the inactive count not
// below 0), adding the race's row when missing.
struct SaveFactoryShips {
    static constexpr const char* command = "economy.saveFactoryShips";
    static constexpr const char* refereeOnly = kRUzorOnlySpaceMaster;
    RaceAccess access;
    RaceId raceID;
    FactoryShips figures;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(figures.total, figures.mining, figures.converting, figures.pcf); }
    CommandRefusal check() const;
    void apply();
};

// ---- Machine race growth --------------------------------------------------------------------

// Growth codes: 0 normal growth, 1 no growth, 2 only where the population's growth flag is set.
enum class Growth { Normal = 0, None = 1, Manual = 2 };
// The five classes of world in the window's order: habitable, hostile, O2, O1, asteroids.
using MachineGrowth = std::array<Growth, 5>;
// The race's settings as shown: a race without a row grows nowhere (all None); a stored code
// other than 0 and 1 shows as Manual. Reading writes nothing.
MachineGrowth readMachineGrowth(const RaceAccess& access, RaceId raceID);
// Stores all five codes (the referee's), adding the race's row for the current game when
// missing; TotalGrowth is never touched.
struct SaveMachineGrowth {
    static constexpr const char* command = "economy.saveMachineGrowth";
    static constexpr const char* refereeOnly = kMachineOnlySpaceMaster;
    RaceAccess access;
    RaceId raceID;
    MachineGrowth growth{};
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// ---- Suggested spending of a non-player race ------------------------------------------------

struct SpendingRace {
    std::string title, govName, fleetAtHome;
    float warship = 0, defences = 0, industrial = 0, colonization = 0;
    int32_t militancy = 0;
    bool sharesMissing = false;  // a share of the government type has no value
};
// The race with its government type; nullopt when either is missing (the window tells
// kNoRaceRecord).
std::optional<SpendingRace> readSpendingRace(RaceId raceID);

// One column of suggestions: the four rows Warships, Defences, Industrial Expansion, Colonization.
struct SpendingColumn {
    std::array<std::string, 4> percent, amount;
};
struct SuggestedSpending {
    // 0 Trade Intercourse or Military Alliance, 1 Trade & Military Alliance, 2 Non-Aggression or
    // Non-Intercourse, 3 Partnership minimum, 4 Partnership maximum.
    std::array<SpendingColumn, 5> columns;
    std::string warIndustrial, warColonization;  // Negotiation or War
    std::string note;  // why the amounts are left empty: no money to split, or no shares set
};
SuggestedSpending suggestedSpending(const SpendingRace& race, double budget);

}  // namespace vt::economy
