#pragma once
// The unit details window's rules without the window: its lists, the race access check, the
// ship display as a value, and each command as one action acting on the ship the window shows
// (UnitState). Questions come before the first write of each command.
#include <optional>
#include <string>
#include <vector>

#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "row/Ship.h"
#include "row/ids.h"
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "fleets/organise.h"

namespace vt::ships {

struct Entry {
    std::string text;
    long value = 0;
    bool operator==(const Entry&) const = default;
};

inline const char* kPlaceholderName = "Enter Ship Name";
inline const int kControlSheetLine = 110;
// The number boxes Save reads: the turn of construction and the supplies to buy.
inline constexpr NumberField kTurnConstructed{"Turn constructed", -32768, 32767, true};
inline constexpr NumberField kShipBattles{"Battles", -32768, 32767, true};
// A capacity at or below what the ship holds loads nothing.
inline constexpr NumberField kMaxSupplies{"Maximum maintenance supplies", -kLargestShownFigure, kLargestShownFigure, false};
inline const char* kAccessAuthorised = "Access authorised";
inline constexpr const char* kNotAuthorised = "You are not authorised to view the classes of this race";
// A crew grade is the referee's to set: only the Space Master's access changes it by hand.
// New Ship for a race that has no base crew grade yet (one made in the race window).
inline const char* kRaceWithoutCrewGrade =
    "This race has no base crew grade yet, so the new ship's crew starts at the lowest grade. The race window gives "
    "the race its base crew grade with its government type.";
inline constexpr const char* kNeedSMForUnits = "Only the Space Master may create, copy or re-class units, or fill magazines for free";
inline const char* kBattleDifficulties[] = {"Cakewalk", "Easy", "Average", "Hard", "Impossible"};

// The lists of the window, each in its query's order.
std::vector<Entry> raceEntries();  // races of the current game that are not the Default race row
std::vector<Entry> shipEntries(const RaceAccess& access, RaceId raceID, bool damagedOnly);
std::vector<Entry> classEntries(const RaceAccess& access, RaceId raceID);
std::vector<Entry> fleetEntries(const RaceAccess& access, RaceId raceID);
std::vector<Entry> gradeEntries();
std::vector<Entry> advanceEntries();

// The race chosen in the race box (its access granted by the race chooser): the figures the
// window keeps. Not found without the race's row in the current game.
struct RaceChoice {
    bool found = false;
    RaceId RaceID;
    long BaseGradeID = 0, TechLevel = 0, AtWar = 0;
    bool staticGrade = false;
};
RaceChoice raceChoice(const RaceAccess& access, RaceId raceID);
// Whether granting the race asks its password (not the logged-on race, Space Master mode off).
bool choiceAsksPassword(RaceId raceID);

struct ClassChoice {
    bool found = false;
    ShipClassId ShipClassID;
    long NameTypeID = 0;
    ShipDesignId DesignID;
    std::string HullType;
    bool prefab = false;
};
// Not found: the window says kNoClassRecord.
inline const char* kNoClassRecord = "No Record of Class in cboClass_Click";
ClassChoice readClassChoice(const RaceAccess& access, ShipClassId classID, RaceId raceID);

struct FleetChoice {
    bool found = false;
    FleetId FleetID;
    SystemId SystemID;
};
// Not found: the window says kNoFleetRecord.
inline const char* kNoFleetRecord = "No Record of Fleet in cboFleet_Click";
FleetChoice readFleetChoice(const RaceAccess& access, FleetId fleetID, RaceId raceID);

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

// Ships made, copied or refitted from nothing are the referee's: the window asks the Space
// Master's password (askSpaceMasterAccess) when its access is not the Space Master's, and says
// kNeedSMForUnits when refused.

// New Ship of the class in the fleet (asked first: kNewShipQuestion; told first
// kRaceWithoutCrewGrade when the race has no base grade). `made` is the new ship.
inline const char* kNewShipQuestion = "Do you want to add the default small craft or fighters to the new ship";
struct NewShip {
    static constexpr const char* command = "ships.newShip";
    RaceAccess access;
    ShipClassId classID;  // a class of the fleet's race
    FleetId fleetID;
    bool withSC = false;
    ShipId made;
    NamedRows rows() const { return NamedRows().subject(fleetID).own(classID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// Copy One or Copy Many of a ship (asked first: kCopySCQuestion, and for more than 50
// copyManyQuestion). `made` is the copy (Copy One).
inline const char* kCopySCQuestion = "Do you wish to copy all attached small craft and/or fighters";
inline const char* kCopyCountPrompt = "Please enter number of ships you wish to create";
// A 16-bit count: Copy Many makes no copy for one below 1.
inline constexpr NumberField kCopyCountField{"Number of ships", -32768, 32767, true};
// The count's range message, also the command's refusal of a count that did not come from the box.
inline const char* kCopyCountRefused = "Number of ships must be a whole number from -32768 to 32767";
std::string copyManyQuestion(int count);
struct CopyShip {
    static constexpr const char* command = "ships.copyShip";
    RaceAccess access;
    ShipId shipID;
    Typed<kCopyCountField, int> count = 1;  // 1: Copy One (named as a new ship); more: Copy Many (numbered on)
    bool many = false;
    bool withSC = false;
    ShipId made;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    auto typedNumbers() const { return typedMembers(count); }
    CommandRefusal check() const;
    void apply();
};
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
// Save Ship of the shown ship with the boxes' values, read from the window's state: the class and
// fleet chosen, the row as the window read it (only what the user changed from it is written; a
// value another copy stored meanwhile in a changed column refuses the save with
// changedElsewhere("ship")). `firstSave`: the ship was made by New Ship or Copy One and is saved
// for the first time; its current control sheet becomes its class's. The crew grade and its
// status, the control sheet and the class are the referee's to change (refereeFields(): the
// window asks the Space Master's password for a new class first).
struct SaveShip {
    static constexpr const char* command = "ships.saveShip";
    static constexpr const char* notCovered = kNotAuthorised;
    RaceAccess access;
    ShipId shipID;
    ShipClassId classID;
    FleetId fleetID;
    ShipEdits edits;
    bool prefabClass = false;
    bool mothballed = false;  // as the window shows the ship
    std::optional<row::Ship> shown;
    std::string name;    // the name box, cut to 40 (the window says kShipNameCut)
    bool nameCut = false;
    Typed<kShipBattles, int32_t> battles = 0;
    Typed<kTurnConstructed, int32_t> built = 0;
    Typed<kMaxSupplies> maxSupply = 0;
    bool firstSave = false;
    // Set by apply(): the warnings to show (mothballs), and whether the ship is in mothballs now.
    std::vector<std::string> notices;
    bool nowMothballed = false;
    // The class chosen differs from the shown ship's: the save needs the referee.
    bool classChanged() const { return classID && shown && shown->ShipID == shipID && classID != shown->ShipClassID; }
    NamedRows rows() const { return NamedRows().subject(shipID).own(classID).own(fleetID).named(edits.gradeID).named(edits.advanceID); }
    auto typedNumbers() const { return typedMembers(battles, built, maxSupply); }
    RefereeFields refereeFields() const;  // the grade, its status, the control sheet and the class: the referee's
    CommandRefusal check() const;
    void apply();
};
inline const char* kShipNameCut = "Maximum length of ship name is 40 characters";
inline const char* kUniqueShipName = "Please enter a unique ship name";
// The boxes of Save Ship read in the window's order (the name, the battles, the turn, the
// supplies), cut names said; none with the refusal.
std::optional<SaveShip> shipSaveOf(const UnitState& s, const ShipEdits& e, bool firstSave, std::string& refusal);

// Delete Ship (asked first: kDeleteShipQuestion) with everything that names the ship.
inline const char* kDeleteShipQuestion = "Are you sure you want to delete this ship";
struct DeleteShip {
    static constexpr const char* command = "ships.deleteShip";
    static constexpr const char* notCovered = kNotAuthorised;
    RaceAccess access;
    ShipId shipID;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply(RaceId race);
};

// Deletes all small craft or all cargo of the ship (asked first: its question).
struct DeleteCarried {
    static constexpr const char* command = "ships.deleteCarried";
    static constexpr const char* notCovered = kNotAuthorised;
    RaceAccess access;
    ShipId shipID;
    bool smallCraft = true;
    const char* question() const;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply();
};

// Battle, first stage: the name box's text, the race's last battle name; a static-grade race is
// refused in `refusal`.
std::optional<std::string> startShipBattle(const UnitState& s, std::string& refusal);
// Battle, second stage: records the battle for the ship (its name cut to 50 by the window).
// `difficulty` indexes kBattleDifficulties.
struct RecordBattle {
    static constexpr const char* command = "ships.recordBattle";
    static constexpr const char* notCovered = kNotAuthorised;
    RaceAccess access;
    ShipId shipID;
    std::string battleName;
    Typed<fleets::kBattleDifficultyField, int> difficulty = 2;  // as the fleet's record of a battle
    NamedRows rows() const { return NamedRows().subject(shipID); }
    auto typedNumbers() const { return typedMembers(difficulty); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Extra CFN (sale to the extra pool) or Govt. CFN (transfer to the government pool), asked first
// (question()).
struct SellToCFN {
    static constexpr const char* command = "ships.sellToCFN";
    static constexpr const char* notCovered = kNotAuthorised;
    RaceAccess access;
    ShipId shipID;
    bool extraPool = true;
    const char* question() const;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Stand. Mg: the ship's magazine and racks to the chosen class's loadout (the referee's).
struct StandardMagazine {
    static constexpr const char* command = "ships.standardMagazine";
    RaceAccess access;
    ShipId shipID;
    ShipClassId classID;
    NamedRows rows() const { return NamedRows().subject(shipID).own(classID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::ships
