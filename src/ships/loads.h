#pragma once
// What ships carry and have room for: the kinds of expendable and the room each takes, the free
// holds and quarters of a ship, how many of an expendable still fit, the standard magazine fill,
// the fleet small craft queries and a race's magazine loadout costs. Only FillShipMagazine and
// UpdateLoadoutCosts write; callers run them inside their own action.
#include <string>
#include <vector>

#include "fleets/organise.h"
#include "supply/craft.h"
#include "row/ids.h"

namespace vt::ships {

// Expendables.Type: where an expendable travels and which room it takes.
enum ExpendKind : int {
    kSmallCraft = 1,  // ShipSC, boat bay points
    kFighter = 2,     // ShipSC, one hangar bay
    kCargo = 3,       // ShipItem, cargo points (3 and 4 alike)
    kCargo2 = 4,
    kGunboat = 5,     // ShipSC, one XOg rack
    kPCF = 6,         // ShipItem, cargo points and crew quarters
};
inline constexpr int kCargoPointsPerHold = 500;
inline constexpr long kNoQuartersLimit = 1000000;

// The room columns of a ship's class and design (only these; the class record itself is read
// by the class window's own reader).
struct ShipRoom {
    bool found = false;
    double BoatBayPoints = 0;
    long HangarBays = 0, AvailableHolds = 0, AvailableQuarters = 0, XOGRacks = 0, XORacks = 0;
};
ShipRoom readShipRoom(ShipId shipID);

// Room in use by small craft, fighters and gunboats aboard and in the ship's pending yard tasks.
using supply::SCUsage;
using supply::ShipSCUsage;

// Free cargo points (below 0 when overfull) and free crew quarters.
long FreeHoldSpace(ShipId shipID);
long FreeQSpace(ShipId shipID);
long GetXORacksFromClassID(ShipClassId classID);

// How many of `wanted` items of the expendable fit on the ship (never below 0); with `quarters`
// only PCF are limited (by crew quarters), every other kind answers kNoQuartersLimit. A missing
// ship or expendable answers 0, and `error` (when given) says which.
long ExpendableCapacity(ShipId shipID, ExpendId expendID, long wanted, bool quarters, std::string* error = nullptr);

// The ship's magazine and XO racks become copies of the class's loadouts.
void FillShipMagazine(ShipId shipID, ShipClassId classID);
// The same for many ships of one class, one statement per table.
void FillShipMagazines(const std::vector<long>& shipIDs, ShipClassId classID);

// The race's loadouts are worked out by the fleets domain; the ship window shows its figures.
using fleets::LoadoutCosts;
using fleets::UpdateLoadoutCosts;

// What the population window's fund boxes show for those figures, given the two "Desired
// Loadout" texts the user typed (their leading numbers). A negative cost to update is shown
// as 30 % of itself, in red.
struct FundBoxes {
    std::string magazine, magazineSF, fund, fundSF, fundMaint, newFund, newFundSF, update, updateSF, loadout, loadoutSF;
    bool updateRed = false, updateSFRed = false;
};
FundBoxes fundBoxTexts(const LoadoutCosts& c, const std::string& desired, const std::string& desiredSF);

// Fleet queries.
// The fleet window's small craft summary and type list come from the fleets domain.
using fleets::ShowFleetSC;
using fleets::ListFleetSC;
using ExpendEntry = fleets::ListEntry;  // text and ExpendID
using supply::SmallCraftTotal;
using supply::CalculateTotalSmallCraft;
// A ship's ShipSC (`smallCraft`) or ShipItem count of the expendable; with no ship (0 or less)
// the race's stock in the system. The first row's count.
long GetNumberOfExpendType(ExpendId expendID, ShipId shipID, bool smallCraft, SystemId systemID, RaceId raceID);
using supply::GetSCDesc;
long GetExpendIDFromTechID(TechSystemId techSystemID);

}  // namespace vt::ships
