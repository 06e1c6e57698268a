#pragma once
// The money figures of the population window beside its grid: what the race pays a month to keep
// its fleets, ground forces, government pool and ordnance funds, the funds' magazine totals and
// their save, the race's tolerances text, and the access check of its race choice.
#include <cstdint>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"

namespace vt::economy {

// The race's government maintenance modifier; 1 when its government type row is missing.
double governmentModifier(RaceId raceID);

// Fleets: every ship not destroyed whose class exists, its class's maintenance and 1 MCr for each
// fighter carried, times the fleet's readiness modifier (a fleet without a readiness row counts
// nothing), times the government modifier.
double fleetMaintenance(RaceId raceID);
// Ground forces on planets and moons still present: 15 per cent of their price, times the
// government modifier.
double pcfMaintenance(RaceId raceID);
// The government pool's ships, their classes' maintenance, times the government modifier.
double govtPoolMaintenance(RaceId raceID);
// The funds' upkeep: 15 per cent of the two funds, times the government modifier. The same rule
// before and after a save, so saving unchanged funds leaves the figure as it was.
double fundMaintenance(double missileFund, double fighterFund, double modifier);

// The magazine totals of the race's ships in active fleets (readiness above 1), destroyed ships
// left out, each rounded to one decimal.
struct Magazines {
    double missile = 0, fighter = 0;
};
Magazines magazineTotals(RaceId raceID);

// The loadout text of a fund: fund / magazines, "0.0"; "N/A" when either is not above 0.
std::string loadoutText(double fund, double magazines);
// What changing a fund costs: the new value less the stored fund; a reduction returns 30 per cent
// as scrap. `reduction` is set for it.
double fundChangeCost(double magazines, double desiredLoadout, double storedFund, bool& reduction);

// Stores the two new funds and their loadouts (new fund / magazines; 0 without magazines) and,
// on the race's starting turn, the month's opening fund balances. Negative funds are refused
// with kNegativeFund.
inline constexpr const char* kNegativeFund = "Fund values cannot be negative";
// A fund typed below 0 would be credited as scrapped ordnance that never stood. The missile fund
// is held in single precision; the fighter fund's change over the month is booked in the ledger.
inline constexpr double kLargestMissileFund = 3.4e38;
inline constexpr NumberField kMissileFundField{"Missile fund", 0, kLargestMissileFund, false, kNegativeFund,
                                           "below 0 it would be credited as scrapped ordnance, above it its single-precision column cannot hold it"};
inline constexpr NumberField kFighterFundField{"Fighter fund", 0, kLargestShownFigure / 2, false, kNegativeFund,
                                           "below 0 it would be credited as scrapped ordnance, above it its change booked in the ledger would not stay a number"};
inline const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
inline constexpr const char* kPopulationsRefused = "You are not authorised to view the populations of this race";
struct SaveFunds {
    static constexpr const char* command = "economy.saveFunds";
    static inline const char* const noRace = kNoRaceRecord;
    static constexpr const char* notCovered = kPopulationsRefused;
    RaceAccess access;
    RaceId raceID;
    Typed<kMissileFundField> missileFund = 0;
    Typed<kFighterFundField> fighterFund = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(missileFund, fighterFund); }
    void apply();
};

// "T (HI 1 3 )", ", ST" appended for ST worlds, " ST Worlds only" without T worlds; RaceHI of
// the habitability state (elements 0 to 10).
std::string toleranceText(const long raceHI[11]);


// The race's row as the population window shows it.
struct PopulationRace {
    int32_t techLevel = 0;
    double missileFund = 0, fighterFund = 0;
    bool moonsOn = false, maintOn = false, tstOnly = false;
};
PopulationRace readPopulationRace(RaceId raceID);
// The three display switches, stored with the race.
enum class PopSwitch { Moons, Maintenance, TSTOnly };
struct StoreSwitch {
    static constexpr const char* command = "economy.storeSwitch";
    static inline const char* const noRace = kNoRaceRecord;
    static constexpr const char* notCovered = kPopulationsRefused;
    RaceAccess access;
    RaceId raceID;
    PopSwitch which = PopSwitch::Moons;
    bool on = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};

}  // namespace vt::economy
