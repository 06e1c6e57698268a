#pragma once
// What the galactic map does to a race's empire beyond its knowledge: buying and granting buoys,
// sensor nets, ICN and system items, populating bodies, drawing sectors and handing systems or
// populations to another race. Each function is the work of one action; questions are asked by
// the caller before it runs (the quotes and plans below carry what the questions state).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/rules/kinds.h"
#include "maps/system.h"

namespace vt {

// System item kinds the map counts.
constexpr ExpendId kItemDSBc = expendId(ExpendKind::DSBc), kItemDSBCom = expendId(ExpendKind::DSBCom),
                   kItemDSBXr = expendId(ExpendKind::DSBXr), kItemDSBXr2 = expendId(ExpendKind::DSBXr2);
constexpr double kPriceDSBCom = 150, kPriceDSBXr = 45, kPriceDSBXr2 = 55;

// How many of an item the race holds in a system (0 without a row).
int32_t heldItems(RaceId raceID, SystemId systemID, ExpendId expendID);

// ---- DSB-com for every charted warp point (ICN status 5)
struct DSBComQuote {
    int32_t warpPoints = 0, held = 0, missing = 0;
    double cost = 0;
};
DSBComQuote quoteDSBCom(const System& s);
std::string dsbComQuestion(const System& s, const DSBComQuote& q);
std::string dsbComReport(const System& s, const DSBComQuote& q);
// Stocks the system up to one DSB-com per warp point (buoys beyond that are kept), books the
// cost as miscellaneous expenditure and sets ICN status 5. Purchases, layouts and sectors below
// are the race's own to make: the access must cover the race. Returns whether a ledger row took it.
bool buyDSBCom(const RaceAccess& access, RaceId raceID, System& s, const DSBComQuote& q);

// ---- sensor nets
struct NetQuote {
    SensorNetId netID;
    ExpendId expendID;
    int32_t number = 0, held = 0, missing = 0;
    double cost = 0;
    std::string kind;  // "DSB-Xr" or "DSB-Xr2"
};
// The net's price for the system; nullopt when there is no such net.
std::optional<NetQuote> quoteSensorNet(const System& s, SensorNetId netID);
std::string netQuestion(const System& s, const NetQuote& q);
std::string netReport(const System& s, const NetQuote& q);
// Stocks the net's buoys (surplus kept), books the cost and stores the net.
bool buySensorNet(const RaceAccess& access, RaceId raceID, System& s, const NetQuote& q);
// "None": the system has no net any more; its buoys stay.
void removeSensorNet(const RaceAccess& access, RaceId raceID, System& s);

// ---- ICN layouts chosen in the side panel (codes 0 to 4; 5 is the DSB-com purchase)
struct IcnCheck {
    bool oneWarpPoint = false;  // the all-to-all layout needs two charted warp points
    int32_t buoys = 0, warpPoints = 0, heldC = 0, heldNcd = 0;
    double missingCost = 0;
    bool enough() const { return heldC >= buoys && heldNcd >= warpPoints; }
};
IcnCheck checkICN(RaceId raceID, const System& s, int32_t code);
std::string icnShortfallText(const IcnCheck& c);
// Stores the status in the race's survey row (when there is one) and on the map.
void storeICNStatus(const RaceAccess& access, RaceId raceID, System& s, int32_t code);

// ---- the Space Master's free grants to the highlighted systems
// Sets the race's stock of the item in each system to `number` (a negative number is refused by
// the caller). Map counts follow at the rebuild.
void giveSystemItem(const RaceAccess& access, RaceId raceID, const std::vector<System*>& systems, ExpendId expendID, int32_t number);
// Gives the net (0: takes the net away) with its buoys; false when there is no such net.
bool giveSensorNet(const RaceAccess& access, RaceId raceID, const std::vector<System*>& systems, SensorNetId netID);
// DSB-com at every charted warp point and ICN status 5.
void giveICN(const RaceAccess& access, RaceId raceID, const std::vector<System*>& systems);
// The items the race can give: (ExpendID, name), by tech level and name.
std::vector<std::pair<int32_t, std::string>> givableItems(RaceId raceID);

// ---- Fast Pops: body classes 0 Benign, 1 Hostile, 2 Asteroids, 3 O2, 4 O1, 5 Harsh
struct PopClass {
    bool ticked = false;
    double pop = 0, iu = 0;
    bool active() const { return ticked && pop > 0; }
};
using PopPlan = std::array<PopClass, 6>;
// The population box's highest value for a class (0: no limit).
double populationCap(int cls);
// The boxes' rules on leaving them: population held to 0..cap, IU to half the population.
std::string clampPopulationText(int cls, const std::string& text);
std::string clampIUText(const std::string& popText, const std::string& iuText);
// Bodies of other races the plan would take over, one line per system ("Alpha: 2 of Zorg").
// The ticked rows' boxes as the one number parser reads them (population 0 to the class's cap, IU 0
// to half the population) into `plan`; false, with the box's range shown, when one is refused.
bool readPopBoxes(PopPlan& plan, const std::array<std::pair<std::string, std::string>, 6>& popAndIU, std::string& refusal);
std::vector<std::string> populateTakeovers(RaceId raceID, const std::vector<System*>& systems, const PopPlan& plan);
// Populates the active classes' bodies for the race; asteroid belts get fresh asteroids (the old
// ones go with every row naming them).
void populateSystems(const RaceAccess& access, RaceId raceID, const std::vector<System*>& systems, const PopPlan& plan);

// ---- sectors
// Why a sector of that name cannot be made (empty when it can); an empty name makes none.
std::string sectorNameRefusal(RaceId raceID, const std::string& name);
// Adds the sector with a random colour and gives it every system of the race's survey rows
// among `systemIDs`. Returns the new sector's id.
int32_t createSector(const RaceAccess& access, RaceId raceID, const std::string& name, SystemId capitalID, const std::vector<SystemId>& systemIDs);

// ---- transfers to another race
// Whether the user may give away what the default race knows or holds: Space Master mode passes,
// anyone else types the default race's own password now; the window shows kGiveAwayRefused when not.
bool mayGiveAway();
inline constexpr const char* kGiveAwayRefused = "Only the Space Master or the race itself, with its password, can give this away";
// Both are the giving race's own: the access must cover `fromRace`; the receiver must be another
// race of the game.
inline const char* kNoReceivingRace = "Please choose another race to receive them";
// Primary populations of `fromRace` on the bodies of the systems pass to `toRace` (`changed`: the
// bodies changed).
struct TransferPops {
    static constexpr const char* command = "maps.transferPops";
    static constexpr const char* notCovered = kGiveAwayRefused;
    RaceAccess access;
    RaceId fromRace, toRace;
    std::vector<SystemId> systemIDs;
    int32_t changed = 0;  // out
    RaceId race() const { return fromRace; }
    CommandRefusal check() const;
    void apply();
};
// The giver's record of each system as its map holds it (and on request its warp point and body
// survey knowledge).
struct TransferSystems {
    static constexpr const char* command = "maps.transferSystems";
    static constexpr const char* notCovered = kGiveAwayRefused;
    RaceAccess access;
    RaceId fromRace, toRace;
    std::vector<System> systems;
    bool warpPoints = false, bodies = false;
    int32_t turn = 0;
    RaceId race() const { return fromRace; }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
