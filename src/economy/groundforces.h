#pragma once
// The ground forces (PCF) a race holds on its planets and moons: the bodies the ground forces
// window lists, the counts and maintenance it shows, and setting, buying and upgrading units, the
// purchases charged to the race's ledger of the month.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt::economy {

inline constexpr const char* kPCFRefused = "You are not authorised to view the populations of this race";
inline const char* kChoosePCFType = "Please choose a PCF type";
inline const char* kChoosePCFLocation = "Please choose a location for the PCFs";
inline const char* kChoosePCFNumber = "Please choose a number of PCFs";
inline const char* kChooseUpgradeType = "Please choose a PCF upgrade type";
inline const char* kChooseUpgradeLocation = "Please choose a location for the PCF upgrade";
inline const char* kChooseUpgradeNumber = "Please choose the number of PCFs to be upgraded";
inline const char* kUpgradeToSameType = "Please choose a different PCF type to upgrade to";
inline const char* kNoPCFToUpgrade = "There are no PCFs of this type to upgrade";
inline const char* kChoosePCFRace = "Please choose a race";
// The units box; an empty box is 0 units. Any other figure is taken as typed, fractional or
// negative (a negative purchase sells back), short of where its cost would leave single precision.
inline constexpr NumberField kPCFUnitsField{"Number of PCF", -1e30, 1e30, false, nullptr,
                                        "the trade-in and the upkeep of units are worked out in single precision"};

// Maintenance of ground forces: this share of their cost each month, whatever the government.
constexpr double kPCFMaintenanceRate = 0.15;

inline constexpr const char* kSetPCFOnlySpaceMaster = "Only the Space Master can set PCF";

struct PCFType {
    PCFTypeId id;
    std::string name;
    double cost = 0;
};
// Every type of ground force.
std::vector<PCFType> pcfTypes();

// The race's tech level when it is a race of the current game.
std::optional<int32_t> pcfRaceTechLevel(RaceId raceID);

// A listed planet or moon: the race's own names for its system and for it.
struct PCFBody {
    int32_t id = 0;
    bool moon = false;
    std::string system, name;
};
// The planets (then, with `moons`, the moons and asteroids) the race populates or occupies in
// systems it knows, each once, ordered by the race's system name; in `occupiedOnly` mode only
// those holding a RacePCF row of the race.
std::vector<PCFBody> pcfBodies(RaceId raceID, bool moons, bool occupiedOnly);

// The counts for listed bodies: the columns are every type the race holds anywhere (by type id),
// the counts those of each body, and the maintenance that of the listed units only.
struct PCFCounts {
    std::vector<PCFType> types;
    std::vector<std::map<PCFTypeId, double>> counts;  // per body, type -> units
    double maintenance = 0;
};
PCFCounts pcfCounts(RaceId raceID, const std::vector<PCFBody>& bodies);
// The maintenance total as shown, "0.00".
std::string pcfMaintenanceText(double maintenance);

// What an action works on: the race, the type chosen (none) and the body of the grid's current
// row (0 none).
struct PCFTarget {
    RaceId raceID;
    PCFTypeId typeID;
    BodyId body;
    NamedRows rows() const { return NamedRows().subject(raceID).named(typeID).body(body, Role::Known); }
};

// The units typed into the box: an empty box is 0; nothing when the text does not read for
// kPCFUnitsField (the commands then refuse with its range).
std::optional<double> pcfUnits(const std::string& text);
// The units as the commands declare them, typed by whoever may run the command; a box that did not
// read is no number, which the range refuses. They are asked for once the type and the place are
// chosen, so those questions come first.
using PCFUnits = std::optional<Typed<kPCFUnitsField>>;

// Sets the units of the type on the body, free of charge (the Space Master's); 0 removes the type
// from the body. `changed` says whether anything changed.
struct SetPCF {
    static constexpr const char* command = "economy.setPCF";
    static constexpr const char* refereeOnly = kSetPCFOnlySpaceMaster;
    RaceAccess access;
    PCFTarget target;
    PCFUnits units;  // pcfUnits of the box
    bool changed = false;
    NamedRows rows() const { return target.rows(); }
    auto typedNumbers() const { return typedMembers(when(target.typeID && target.body.value() != 0, units)); }
    CommandRefusal check() const;
    void apply();
};

// Adds units and charges their cost to the month's NewPCF, except in the race's starting turn or
// without a ledger row.
struct BuyPCF {
    static constexpr const char* command = "economy.buyPCF";
    static constexpr const char* notCovered = kPCFRefused;
    RaceAccess access;
    PCFTarget target;
    PCFUnits units;
    NamedRows rows() const { return target.rows(); }
    auto typedNumbers() const { return typedMembers(when(target.typeID && target.body.value() != 0, units)); }
    CommandRefusal check() const;
    void apply();
};

// Turns units of the type into units of `newTypeID`, charging the new type's cost less half the
// old type's under the same rule as a purchase; a type left with no units goes from the body.
struct UpgradePCF {
    static constexpr const char* command = "economy.upgradePCF";
    static constexpr const char* notCovered = kPCFRefused;
    RaceAccess access;
    PCFTarget target;
    PCFTypeId newTypeID;
    PCFUnits units;
    NamedRows rows() const { return target.rows().named(newTypeID); }
    auto typedNumbers() const { return typedMembers(when(target.typeID && newTypeID && target.body.value() != 0, units)); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::economy
