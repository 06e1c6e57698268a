#pragma once
// The small craft and cargo window without the window: ship A (the ship being loaded) and ship B
// (another ship of the race in ship A's system), their capacities, the four item lists, the
// moves between ship A and new items, the system stock or ship B, the class's standard small
// craft, emptying a ship, and the expendable filter of the lists of new items.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/typednumber.h"
#include "ordnance/ammo.h"
#include "row/ids.h"

namespace vt::ordnance {

// The position in the transfer mode lists.
enum TransferMode : int { ByType = 0, SystemStock = 1, ShipToShip = 2 };
inline const char* kTransferModes[] = {"Add/Delete by Type", "Transfer to/from System Items", "Transfer to/from Ship A to Ship B"};
inline const char* kNoOtherShips = "No other ships in system";
inline const char* kNeedSMForItems = "Only the Space Master may create or delete small craft and cargo without a source";

// Ships that pass at least one ticked test; with none ticked "Ships with Boat Bays" counts.
struct ShipFilter {
    bool boatBays = true, hangarBays = true, gunboatRacks = true, cargo = true;
    void normalise() {
        if (!boatBays && !hangarBays && !gunboatRacks && !cargo) boatBays = true;
    }
};

// The race's ships that pass the filter, by name; the second form only those in `systemID` other
// than `leaveOut`.
std::vector<ListEntry> filteredShips(const RaceAccess& access, RaceId raceID, const ShipFilter& filter);
std::vector<ListEntry> shipsInSystem(const RaceAccess& access, RaceId raceID, SystemId systemID, int32_t leaveOut, const ShipFilter& filter);

// One ship with its class, design and fleet as the capacity boxes show it.
struct ShipCard {
    int32_t shipID = 0, classID = 0, fleetID = 0, systemID = 0;
    std::string shipName, className, fleetName, systemName;
    std::string boatBays, hangarBays, gunboatRacks, maxHolds;  // as stored
    std::string freeHolds;                                      // free cargo points / 500, "0.0"
    std::string freeBoatBays;                                   // boat bay points less those in use
};
// nullopt when the ship, its class, design or fleet is missing; refused unless `access` covers the
// race and the ship's race.
std::optional<ShipCard> readShipCard(const RaceAccess& access, RaceId raceID, ShipId shipID);

// What the lists depend on. The access must cover the race and the race of each ship named: the
// lists are empty and a move is refused otherwise.
struct CraftState {
    RaceAccess access;
    RaceId raceID;
    int32_t techLevel = 0;
    ShipId shipA;
    SystemId systemA;
    ShipId shipB;
    double maxBoatBays = 0, hangarBays = 0, gunboatRacks = 0;  // ship A's, as its boxes read
    int scMode = ByType, cargoMode = ByType;
    bool includePCF = false;
};
// The source lists (sorted by text, case ignored) and what ship A carries (as stored).
std::vector<ListEntry> smallCraftSource(const CraftState& s);
std::vector<ListEntry> cargoSource(const CraftState& s);
std::vector<ListEntry> smallCraftAboard(const RaceAccess& access, ShipId shipID);
std::vector<ListEntry> cargoAboard(const RaceAccess& access, ShipId shipID);

// A double-click: `expendID`, `asked` items, small craft (`smallCraft`) or cargo, onto ship A
// (`toShipA`) or off it, in that half's mode. Adding or deleting by type is the Space Master's
// (the window asks the password and passes the referee's access) and a deletion is asked first
// (transferQuestion). The number is cut to what the source holds and to the room on the receiving
// ship (refused with its message when not even one fits). `moved` is the items moved.
// The count a double-click asks for, a step at most; apply() cuts it to what the source holds and
// the room, and moves nothing for none.
inline constexpr NumberField kCraftAskedField{"Items to move", 0, 1000, true};
struct TransferCraft {
    static constexpr const char* command = "ordnance.transferCraft";
    RaceAccess access;
    CraftState state;  // its access is the command's; its race is ship A's
    ExpendId expendID;
    Typed<kCraftAskedField, int32_t> asked = 0;
    bool smallCraft = true, toShipA = true;
    int32_t moved = 0;
    std::string done{};  // what moved where ("Moved 7x Crate from Sol to Alpha"); empty when nothing did
    NamedRows rows() const { return NamedRows().subject(state.shipA).subject(state.shipB).named(state.raceID).named(state.systemA).named(expendID); }
    auto typedNumbers() const { return typedMembers(asked); }
    CommandRefusal check() const;
    void apply();
};
// The question before a deletion by type; none when nothing would go.
std::optional<std::string> transferQuestion(const TransferCraft& move);

// "Set Class SC": ship A's small craft become its class's standard small craft; the Space
// Master's. The window shows classSCMissing first, then asks the password and setClassQuestion.
struct SetClassSC {
    static constexpr const char* command = "ordnance.setClassSC";
    RaceAccess access;
    ShipId shipID;
    std::string done{};  // what it did, for the window's foot line
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// "No small craft have been specified for the ... class." when the class has none.
std::optional<std::string> classSCMissing(ShipId shipID);
std::string setClassQuestion(ShipId shipID);
// "Delete All Cargo" / "Delete all SC": the Space Master's, asked first (deleteAllQuestion).
struct DeleteAllAboard {
    static constexpr const char* command = "ordnance.deleteAllAboard";
    RaceAccess access;
    ShipId shipID;
    bool smallCraft = true;
    std::string done{};  // what it did, for the window's foot line
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
std::string deleteAllQuestion(ShipId shipID, bool smallCraft);

// The expendable filter: the race's small craft and cargo tech systems with " - disabled" after
// those withheld from the lists of new items (their id is the TechID); and the switch of one.
std::vector<ListEntry> filterSmallCraft(RaceId raceID);
std::vector<ListEntry> filterCargo(RaceId raceID, int32_t techLevel);
inline const char* kDisabled = " - disabled";
// Turns the race's ShowExp of the tech system over (1 <-> other); `shown` holds the new state
// (true = offered). A system the race does not know is refused.
struct ToggleShowExp {
    static constexpr const char* command = "ordnance.toggleShowExp";
    static constexpr const char* noRace = "Please choose a race";
    RaceAccess access;
    RaceId raceID;
    TechSystemId techID;
    std::optional<bool> shown;
    std::string done{};  // what it did, for the window's foot line
    NamedRows rows() const { return NamedRows().subject(raceID).named(techID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::ordnance
