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
#include "core/typednumber.h"
#include "core/rules/kinds.h"
#include "maps/system.h"
#include "universe/icn.h"

namespace vt {

// System item kinds the map counts.
constexpr ExpendId kItemDSBc = expendId(ExpendKind::DSBc), kItemDSBCom = expendId(ExpendKind::DSBCom),
                   kItemDSBXr = expendId(ExpendKind::DSBXr), kItemDSBXr2 = expendId(ExpendKind::DSBXr2);
constexpr double kPriceDSBCom = 150, kPriceDSBXr = 45, kPriceDSBXr2 = 55;

// The systems of the map's highlighted or given systems, as a command declares them.
std::vector<SystemId> systemIDs(const std::vector<System*>& systems);
std::vector<SystemId> systemIDs(const std::vector<System>& systems);

// The number of items the referee gives (the Give box): any a stock's 32-bit count holds, and none
// below nothing.
inline constexpr NumberField kGiveItemsField{"Number of items", 0, 2147483647.0, true, nullptr,
                                         "a system holds no fewer than none of an item"};

// How many of an item the race holds in a system (0 without a row).
int32_t heldItems(RaceId raceID, SystemId systemID, ExpendId expendID);

// ---- DSB-com for every charted warp point (ICN status 5)
// The quotes are read from the race's rows (its charted warp points, its buoys in the system):
// the window shows the one a purchase will book, and the purchase reads it again inside its
// transaction, so it books the price of what it stocks whatever the window held.
struct DSBComQuote {
    int32_t warpPoints = 0, held = 0, missing = 0;
    double cost = 0;
};
DSBComQuote quoteDSBCom(RaceId raceID, SystemId systemID);
std::string dsbComQuestion(const System& s, const DSBComQuote& q);
std::string dsbComReport(const System& s, const DSBComQuote& q);
// Stocks the system up to one DSB-com per warp point (buoys beyond that are kept), books the
// cost as miscellaneous expenditure and sets ICN status 5. Purchases, layouts and sectors below
// are the race's own to make, in systems it has a record of (kNoRecordOfSystem otherwise).
// `quote` is what was booked, `stock` the new count, `booked` whether a ledger row took the cost.
inline constexpr const char* kNoRecordOfSystem = "The race has no record of this system";
struct BuyDSBCom {
    static constexpr const char* command = "maps.buyDSBCom";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    DSBComQuote quote;  // out
    int32_t stock = 0;  // out
    bool booked = false;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

// ---- sensor nets
struct NetQuote {
    SensorNetId netID;
    ExpendId expendID;
    int32_t number = 0, held = 0, missing = 0;
    double cost = 0;
    std::string kind;  // "DSB-Xr" or "DSB-Xr2"
};
// The net's price for the race's system; nullopt when there is no such net.
std::optional<NetQuote> quoteSensorNet(RaceId raceID, SystemId systemID, SensorNetId netID);
std::string netQuestion(const System& s, const NetQuote& q);
std::string netReport(const System& s, const NetQuote& q);
// Stocks the chosen net's buoys (surplus kept), books the cost and stores the net. `quote` is
// what was booked, `stock` the new count of the net's buoys.
struct BuySensorNet {
    static constexpr const char* command = "maps.buySensorNet";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    SensorNetId netID;
    NetQuote quote;     // out
    int32_t stock = 0;  // out
    bool booked = false;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).named(netID); }
    CommandRefusal check() const;
    void apply();
};

// ---- ICN layouts chosen in the side panel (codes 0 to 4; 5 is the DSB-com purchase)
struct IcnCheck {
    bool oneWarpPoint = false;  // the all-to-all layout needs two charted warp points
    int32_t buoys = 0, warpPoints = 0, heldC = 0, heldNcd = 0;
    double missingCost = 0;
    bool enough() const { return heldC >= buoys && heldNcd >= warpPoints; }
};
IcnCheck checkICN(RaceId raceID, SystemId systemID, int32_t code);
// The question asked when the race's buoys in the system do not cover the layout: the buoys needed
// and held, the cost of the missing ones, and whether to change the status anyway.
std::string icnShortfallText(const IcnCheck& c);
inline constexpr const char* kOneWarpPoint = "This system only has one Warp Point";
// Stores the layout in the race's survey row (when there is one). Refused when the all-to-all
// layout finds one warp point. A layout the buoys do not cover is stored when `anyway` holds the
// Yes to icnShortfallText; the change books nothing, the cost is only shown.
struct SetICNLayout {
    static constexpr const char* command = "maps.setICNLayout";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    Typed<kICNStatusField, int32_t> code = 0;
    bool anyway = false;  // Yes to icnShortfallText
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(code); }
    CommandRefusal check() const;
    void apply();
};

// ---- the Space Master's free grants to the highlighted systems (as the map holds them; the
// map is rebuilt after each)
// Sets the race's stock of the item in each system to `number` (a negative number is refused by
// the window).
struct GiveSystemItem {
    static constexpr const char* command = "maps.giveSystemItem";
    RaceAccess access;
    RaceId raceID;
    std::vector<System*> systems;
    ExpendId expendID;
    Typed<kGiveItemsField, int32_t> number = 0;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemIDs(systems)).named(expendID); }
    auto typedNumbers() const { return typedMembers(number); }
    CommandRefusal check() const;
    void apply();
};
inline constexpr const char* kNoSuchNet = "SensorNetType not found";
// Gives the net (none: takes the net away) with its buoys; refused when there is no such net.
struct GiveSensorNet {
    static constexpr const char* command = "maps.giveSensorNet";
    RaceAccess access;
    RaceId raceID;
    std::vector<System*> systems;
    SensorNetId netID;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemIDs(systems)).named(netID); }
    CommandRefusal check() const;
    void apply();
};
// DSB-com at every charted warp point and ICN status 5.
struct GiveICN {
    static constexpr const char* command = "maps.giveICN";
    RaceAccess access;
    RaceId raceID;
    std::vector<System*> systems;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemIDs(systems)); }
    CommandRefusal check() const;
    void apply();
};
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
// ones go with every row naming them). The referee's.
struct PopulateSystems {
    static constexpr const char* command = "maps.populateSystems";
    RaceAccess access;
    RaceId raceID;
    std::vector<System*> systems;
    PopPlan plan;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemIDs(systems)); }
    CommandRefusal check() const;
    void apply();
};

// ---- sectors
// Adds the sector with a random colour and gives it every system of the race's survey rows
// among `systemIDs`; one the race has no record of is passed over and nothing of it is stored.
// The name is not compared with the race's other sectors: every list holds a sector by its id.
// Refused for a capital the race has no record of. `created` is the new sector.
struct CreateSector {
    static constexpr const char* command = "maps.createSector";
    RaceAccess access;
    RaceId raceID;
    std::string name;
    SystemId capitalID;
    std::vector<SystemId> systemIDs;
    AdminCommandId created;  // out
    NamedRows rows() const { return NamedRows().subject(raceID).known(capitalID).ifKnown(systemIDs); }
    CommandRefusal check() const;
    void apply();
};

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
    NamedRows rows() const { return NamedRows().subject(fromRace).named(toRace).known(systemIDs); }
    CommandRefusal check() const;
    void apply();
};
// The giver's record of each system (and on request its warp point and body survey knowledge),
// dated the game's month; a system new to the receiver takes the name and place the giver's map
// holds.
struct TransferSystems {
    static constexpr const char* command = "maps.transferSystems";
    static constexpr const char* notCovered = kGiveAwayRefused;
    RaceAccess access;
    RaceId fromRace, toRace;
    std::vector<System> systems;
    bool warpPoints = false, bodies = false;
    NamedRows rows() const;  // the giver, the receiver, the systems and the races they name as controlling
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
