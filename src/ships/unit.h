#pragma once
// The unit details window's rules without the window: its lists, the race access check, the
// ship display as a value, and each command as one action acting on the ship the window shows
// (UnitState). Questions come before the first write of each command.
#include <optional>
#include <string>
#include <vector>

#include "core/namelength.h"
#include "core/numberbox.h"
#include "row/Ship.h"
#include "row/ids.h"
#include "core/access.h"

namespace vt::ships {

struct Entry {
    std::string text;
    long value = 0;
    bool operator==(const Entry&) const = default;
};

inline const char* kPlaceholderName = "Enter Ship Name";
inline const int kControlSheetLine = 110;
// The number boxes Save reads: the turn of construction and the supplies to buy.
inline const NumberField kTurnConstructed{"Turn constructed", 0, 32767, true};
inline const NumberField kMaxSupplies{"Maximum maintenance supplies", 0, 1e9, false};
inline const char* kAccessAuthorised = "Access authorised";
inline const char* kNotAuthorised = "You are not authorised to view the classes of this race";
// A crew grade is the referee's to set: only the Space Master's access changes it by hand.
inline const char* kGradeOnlySpaceMaster = "Only the Space Master may change a ship's crew grade";
// New Ship for a race that has no base crew grade yet (one made in the race window).
inline const char* kRaceWithoutCrewGrade =
    "This race has no base crew grade yet, so the new ship's crew starts at the lowest grade. The race window gives "
    "the race its base crew grade with its government type.";
inline const char* kNeedSMForUnits = "Only the Space Master may create, copy or re-class units, or fill magazines for free";
inline const char* kBattleDifficulties[] = {"Cakewalk", "Easy", "Average", "Hard", "Impossible"};

// The lists of the window, each in its query's order.
std::vector<Entry> raceEntries();  // races of the current game that are not the Default race row
std::vector<Entry> shipEntries(const RaceAccess& access, RaceId raceID, bool damagedOnly);
std::vector<Entry> classEntries(const RaceAccess& access, RaceId raceID);
std::vector<Entry> fleetEntries(const RaceAccess& access, RaceId raceID);
std::vector<Entry> gradeEntries();
std::vector<Entry> advanceEntries();

// The race chosen in the race box, by id, with the access check (default race, Space Master
// mode, or the race's password checked against its stored hash).
struct RaceChoice {
    bool found = false, granted = false, byPassword = false;
    RaceAccess access;  // what the choice was granted with
    RaceId RaceID;
    long BaseGradeID = 0, TechLevel = 0, AtWar = 0;
    bool staticGrade = false;
};
RaceChoice chooseRace(RaceId raceID);

struct ClassChoice {
    bool found = false;
    ShipClassId ShipClassID;
    long NameTypeID = 0;
    ShipDesignId DesignID;
    std::string HullType;
    bool prefab = false;
};
ClassChoice readClassChoice(const RaceAccess& access, ShipClassId classID, RaceId raceID);  // says "No Record of Class ..." when missing

struct FleetChoice {
    bool found = false;
    FleetId FleetID;
    SystemId SystemID;
};
FleetChoice readFleetChoice(const RaceAccess& access, FleetId fleetID, RaceId raceID);  // says "No Record of Fleet ..." when missing

// The window state the commands act on. shipID is 0 while no ship is shown.
// Every command refuses, writing nothing, unless `access` covers raceID.
struct UnitState {
    RaceAccess access;
    RaceId raceID;
    long baseGradeID = 0, techLevel = 0, atWar = 0;
    bool staticGrade = false;
    ShipClassId classID;
    long nameTypeID = 0;
    ShipDesignId classDesignID;
    bool prefabClass = false;
    FleetId fleetID;
    SystemId fleetSystemID;
    ShipId shipID;
    bool mothballed = false;
    // The ship's row as the window read it, details with their entries (saveShip writes only what
    // the user changed from it).
    std::optional<row::Ship> shown;
};

// One ship as the display shows it (its class, design and fleet must exist).
struct ShipView {
    ShipId ShipID;
    ShipClassId ShipClassID;
    FleetId FleetID;
    ShipDesignId DesignID;
    std::string ShipName, ClassName, FleetName, HullType;
    long Battles = 0, Constructed = 0, HangarBays = 0, XOGRacks = 0;
    double BoatBayPoints = 0, RepairCost = 0, DamagedHull = 0, MaxSupply = 0, OBSupplies = 0;
    std::string Magazine, Details, DesignCode, CurrentControl;
    bool Shakedown = false, Destroyed = false, Prefab = false, Transit = false, NoRep = false;
    ReadinessId ReadinessID;
    CrewGradeId CrewGradeID;
    CrewGradeAdvanceId CrewGradeAdvanceID;
    long SupplyShip = 0;
    row::Ship row;  // as read, Details as shown
};
std::optional<ShipView> readShipView(const RaceAccess& access, ShipId shipID, RaceId raceID);

// A control sheet longer than 110 characters shows on two lines, broken once.
std::string controlSheetText(const std::string& sheet);
// "6x Pinnace" lines with their row keys; the cargo list ends with the free holds line (key 0).
std::vector<Entry> attachedSC(ShipId shipID);
std::vector<Entry> attachedCargo(ShipId shipID);
std::vector<std::string> loadoutLines(ShipId shipID);

// New Ship: Space Master only; asks about the class's small craft. The new ship's id, 0 when
// refused or answered off.
ShipId newShip(const UnitState& s);
// Copy One of the shown ship (Space Master only). The copy's id or 0.
ShipId copyOne(const UnitState& s);
// Copy Many of the shown ship (Space Master only). How many were made.
int copyMany(const UnitState& s);
// Parses the count typed for Copy Many: a whole number from 1 to 32767; nullopt otherwise.
std::optional<int> parseCopyCount(const std::string& typed);
// The name Copy Many gives copy number n of a class: "Name 009", "Name 100", "Name 1000".
std::string copyName(const std::string& className, long n);

// Save Ship: what the window's boxes hold.
struct ShipEdits {
    std::string name, battles, magazine, details, built, maxSupply, currentControl;
    CrewGradeId gradeID;  // 0: no entry chosen, the stored value stays
    CrewGradeAdvanceId advanceID;
};
struct SaveOutcome {
    bool saved = false;
    std::string name;       // as stored (cut to 40)
    bool mothballed = false;
    bool changedElsewhere = false;  // refused: the window is to show the ship as stored now
};
// `firstSave`: the ship was made by New Ship or Copy One and is saved for the first time; its
// current control sheet becomes its class's.
SaveOutcome saveShip(const UnitState& s, const ShipEdits& e, bool firstSave);

// Delete Ship after the question, with everything that names the ship. True when deleted.
bool deleteShip(const UnitState& s);
bool deleteAllSC(const UnitState& s);
bool deleteAllCargo(const UnitState& s);

// Battle, second stage: records the battle for the shown ship. `difficulty` indexes
// kBattleDifficulties. True when stored.
bool recordShipBattle(const UnitState& s, const std::string& battleName, int difficulty);
// The first stage's name box: the race's last battle name. Refuses a static-grade race (false).
std::optional<std::string> startShipBattle(const UnitState& s);

// Extra CFN (sale to the extra pool) or Govt. CFN (transfer to the government pool).
bool sellToCFN(const UnitState& s, bool extraPool);

// Stand. Mg: the shown ship's magazine and racks to the chosen class's loadout (Space Master only).
bool standardMagazine(const UnitState& s);

}  // namespace vt::ships
