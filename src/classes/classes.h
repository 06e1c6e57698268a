#pragma once
// The ship classes of a race as the class window keeps them: its lists, the showing of a class,
// the settings and flags, the standard small craft, prefabricated part classes, deleting a class
// and re-numbering its ships, and the loadout figures the window reads. Each command that writes
// is one action; questions come before the first write. No widget code here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classes/classrecord.h"
#include "core/fillers.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "supply/craft.h"
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"

namespace vt::classes {

inline const char* kNotAuthorised = "You are not authorised to view the classes of this race";
inline const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
inline const char* kChooseRace = "Please choose a race";
inline const char* kNoNameType = "No name type";
inline const char* kNoCommandShip = "No Command Ship";
inline const char* kNoRefitClass = "No Refit Class";
inline const char* kAllHullTypes = "All Hull Types";
inline const char* kNoClassRecordSave = "No Record of class in cmdUpdate_click";
inline const char* kOverCapacity = "This would exceed the capacity of the class";
inline const char* kSelectCraftType = "Please select type of small craft";
inline const char* kSelectCraftNumber = "Select number of craft to add";
// A count of the 32-bit column: a carried type takes any, a negative one too, a new type one above 0.
inline constexpr NumberField kCraftNumberField{"The number of craft", -2147483648.0, 2147483647, true};
inline const char* kEnterClassName = "Please enter a class name";
inline const char* kOwnCommandClass = "A class cannot be its own command class";
inline const char* kOwnRefitClass = "A class cannot be its own refit class";
inline const char* kDeleteWithShips = "All ships in this class will be deleted. Do you wish to proceed";
inline const char* kDeleteNoShips = "Are you sure you want to delete this class";
inline const char* kNoClassSelected = "No class selected";
inline const char* kClassInUse = "This class cannot be deleted while shipyard tasks or prefabricated part classes use it";
inline const char* kRenumberQuestion = "Are you sure you want to re-number all units of this class?";
inline const char* kNoDefaultRaceQuestion =
    "A default race must be selected before designing units. Do you wish to make the currently selected race the "
    "default race?";
inline const char* kOtherDefaultRaceQuestion =
    "A default race must be selected before designing units. The currently selected race is not the default race. "
    "Do you wish to make the currently selected race the default race?";

// The design types of the filter list, entries 1 to 8 (entry n is DesignTypeID n).
const std::vector<std::string>& designTypeNames();

// ---- Lists -----------------------------------------------------------------------------------
// The races of a game (Default 0), by title.
std::vector<FillItem> raceEntries(GameId gameID);
// "All Hull Types", the eight design types (item data 0), then the hull types by DisplayOrder.
std::vector<FillItem> filterEntries();
// The filter an entry of the filter list stands for.
struct ClassFilter {
    int mode = 0;   // 0 all, 1 one design type, 2 one hull type
    int value = 0;  // DesignTypeID or HullTypeID
};
ClassFilter filterForEntry(int index, int32_t itemData);
// The classes of a race under the filter, by name; `access` must cover the race.
std::vector<FillItem> classEntries(const RaceAccess& access, RaceId raceID, const ClassFilter& f);
// "No name type" and the ShipNameType rows in stored order.
std::vector<FillItem> nameTypeEntries();

// ---- Race access -----------------------------------------------------------------------------
struct RaceGrant {
    bool found = false;  // the race row exists in the current game
    std::string refusal; // why not (the window shows it)
    RaceAccess access;   // default race, Space Master mode or its password given (asked by the window)
    int32_t techLevel = 0;
    double missileLoadout = 0, fighterLoadout = 0;
};
// The race choice: the row looked up by id in the current game; the window then asks the access
// (the default race and Space Master mode pass; for any other race its password is asked).
RaceGrant chooseRace(RaceId raceID);
// The race's loadout percentages as stored now (0 without a row), read again after a save.
struct RaceLoadout {
    double missile = 0, fighter = 0;
};
RaceLoadout raceLoadout(RaceId raceID);

// ---- Showing a class ---------------------------------------------------------------------------
struct LoadoutList {
    std::vector<std::string> lines;  // one a row, then the summary line
    double costSum = 0, spaceSum = 0;
};
struct ShipEntry {
    std::string name;
    ShipId shipID;
};
struct Capacities {
    int32_t boatBayPoints = 0, hangarBays = 0, xogRacks = 0;
};
// The room a class has for small craft: its boat-bay points and hangar bays, and its design's
// XOG racks. The window shows these and Set SC checks against them.
Capacities classCapacities(const row::ShipClass& shipClass, const row::ShipDesign& design);
struct ClassDisplay {
    ShipClassRow row;
    row::ShipClass shown;  // the whole row as read, for Save Class
    Capacities caps;
    std::string controlSheet;   // lines separated by CR LF
    std::string missileMoney, fighterMoney;
    int magazineTotal = 0;
    std::vector<ShipEntry> ships;
    std::vector<FillItem> smallCraft;  // text "Nx Name", item data ClassSCID
    LoadoutList magazine, xo;
    double totalReload = 0;
};
// The ships of a class by name.
std::vector<ShipEntry> classShips(ShipClassId classID);
inline const char* kNoClassShown = "No Record of class in cboClass_Click";
// The class of the race with its design; nullopt (the window says kNoClassShown) when either is
// gone. `access` must cover the race.
std::optional<ClassDisplay> showClass(const RaceAccess& access, RaceId raceID, ShipClassId classID, double missileLoadout, double fighterLoadout);
// The money the race's missile and fighter loadouts put into the class's magazines, as shown.
std::pair<std::string, std::string> magazineMoney(const ShipClassRow& r, double missileLoadout, double fighterLoadout);
// "2x A, 3x B" of the class's magazine loadout rows.
std::string DisplayLoadoutLine(ShipClassId classID);
LoadoutList PopulateLoadout(ShipClassId classID);
LoadoutList PopulateXOLoadout(ShipClassId classID);
std::vector<FillItem> PopulateAttachedSC(ShipClassId classID);
// The control sheet text of a class row and its loadout line.
std::string controlSheetText(const ShipClassRow& r, const std::string& loadoutLine);
// Strips carriage returns and line feeds from the design code (ControlSheet) of every design (of all games) and
// gives how many characters went. A maintenance operation no window calls.
long RemoveReturns();
// A plain number: no separators, as many decimals as the value has.
std::string plain(double v);

// ---- Settings and flags ----------------------------------------------------------------------
enum class ClassFlag { Collier, NoReplenishment, Obsolete, SupplyShip };
// One flag of the class, stored at once; refused (the box's message) when the row is gone.
struct SetClassFlag {
    static constexpr const char* command = "classes.setClassFlag";
    RaceAccess access;
    ShipClassId classID;
    ClassFlag flag = ClassFlag::Collier;
    bool on = false;
    NamedRows rows() const { return NamedRows().subject(classID); }
    CommandRefusal check() const;
    void apply();
};
// The command or refit class, stored at once; a class may not name itself, nor a class of
// another race or one that is gone.
inline const char* kLinkOwnRaceClass = "Please choose a class of the same race";
struct SetLinkedClass {
    static constexpr const char* command = "classes.setLinkedClass";
    RaceAccess access;
    ShipClassId classID;
    ShipClassId otherID;  // none: "No Command Ship" / "No Refit Class"
    bool refit = false;   // the refit class, else the command class
    NamedRows rows() const { return NamedRows().subject(classID).own(otherID); }
    CommandRefusal check() const;
    void apply();
};

// The settings boxes of Save Class as they hold them.
struct ClassSettings {
    ShipClassId classID;
    std::string className, notes;
    std::string ammo, ammoSF, mag, resupply;  // the fighter magazine is the rest of the magazines
    int32_t nameTypeID = -1;                 // -1: no entry selected (kept as stored)
    std::optional<ShipClassId> commandClass; // none: no entry selected (kept as stored)
    std::optional<row::ShipClass> shown;     // the row as the window read it
};
// The name-and-type text Save Class builds from the stored one and the new name.
std::string rebuildNameAndType(const std::string& stored, bool storedHasValue, const std::string& newName);
// The settings boxes' fields.
// A percentage of the race's standard loadout, which the race's loadout cost multiplies by the
// class's magazines and the rounds' costs.
inline constexpr const char* kAmmoCostWhy =
    "the race's loadout cost multiplies it by the magazines and the rounds' costs and must stay a figure, not below 0";
inline constexpr NumberField kAmmoCostField{"The missile ammo cost", 0, 1e6, false, nullptr, kAmmoCostWhy};
inline constexpr NumberField kAmmoSFCostField{"The fighter ammo cost", 0, 1e6, false, nullptr, kAmmoCostWhy};
// The class's magazines are its design's: the missile magazine takes a share of them (from 0 to
// their total, held by check()) and the fighter magazine the rest.
inline constexpr NumberField kMagazineField{"The missile magazine", 0, kLargestShownFigure, false};
// Any number: it only orders the classes for reloading, highest first.
inline constexpr NumberField kResupplyField{"The reload priority", -kLargestShownFigure, kLargestShownFigure, false};
// Save Class: writes the class's settings columns and recomputes the race's loadout rates. The
// fighter magazine is what the class's magazines leave after the missile one, as its row holds
// them when it runs. Only
// the columns the user changed from `shown` are written; when another copy changed one of them
// meanwhile it is refused.
struct SaveClass {
    static constexpr const char* command = "classes.saveClass";
    RaceAccess access;
    ShipClassId classID;
    std::string className, notes;
    Typed<kAmmoCostField> ammo = 0;
    Typed<kAmmoSFCostField> ammoSF = 0;
    Typed<kMagazineField> mag = 0;
    Typed<kResupplyField> resupply = 0;
    std::optional<ShipNameTypeId> nameType;  // none: no entry selected (kept as stored); 0: no kind of name
    std::optional<ShipClassId> commandClass;
    std::optional<row::ShipClass> shown;
    NamedRows rows() const {
        return NamedRows().subject(classID).own(commandClass.value_or(ShipClassId())).named(nameType.value_or(ShipNameTypeId()));
    }
    auto typedNumbers() const { return typedMembers(ammo, ammoSF, mag, resupply); }
    CommandRefusal check() const;
    void apply();
};
// The boxes read into Save Class, every box first (an empty name, a text that is no number): the
// command, or nullopt with the first box's refusal in `refusal`. A name too long is cut (and said).
std::optional<SaveClass> readSaveClass(const ClassSettings& boxes, std::string* refusal);
// The magazine boxes on leaving one: the box's text (possibly clamped) and the other box's text.
struct MagazineSplit {
    std::string box, other;
};
MagazineSplit splitMagazines(const std::string& boxText, int magazineTotal);

// ---- Standard small craft --------------------------------------------------------------------
// The craft types a race may choose (types 1, 2 and 5 it knows; note 20 only up to its tech level).
std::vector<FillItem> PopulateSCList(RaceId raceID, int techLevel);
using supply::SCUsage;
using supply::ClassSCUsage;
// Set SC for one craft type: adds, changes or deletes its ClassSC row; a change over the class's
// capacities (read from its rows as it runs) is refused and leaves the rows as they were.
struct SetStandardSC {
    static constexpr const char* command = "classes.setStandardSC";
    RaceAccess access;
    ShipClassId classID;
    ExpendId expendID;
    Typed<kCraftNumberField, int32_t> number = 0;
    bool remove = false;  // the delete was asked and answered yes
    NamedRows rows() const { return NamedRows().subject(classID).named(expendID); }
    auto typedNumbers() const { return typedMembers(number); }
    CommandRefusal check() const;
    void apply();
};
// Set SC as the window reads it, before anything is asked: the refusal of the boxes, else the
// delete question (for a carried type set to no craft; the window asks it, "no" keeps the rows)
// and the command.
struct StandardSCPlan {
    std::string refusal;
    std::string question;
    SetStandardSC cmd;
};
StandardSCPlan planStandardSC(ShipClassId classID, ExpendId expendID, const std::string& craftName,
                              const std::string& numberText);

// ---- Prefab, delete, re-number ---------------------------------------------------------------
// The prefabricated part class of a class; `made` is its new key.
struct AddPrefab {
    static constexpr const char* command = "classes.addPrefab";
    RaceAccess access;
    ShipClassId sourceID;
    ShipClassId made;
    NamedRows rows() const { return NamedRows().subject(sourceID); }
    CommandRefusal check() const;
    void apply();
};
// Delete Class (asked first: kDeleteWithShips or kDeleteNoShips): the class, its ships and every
// row naming it. Refused while shipyard tasks or prefabricated part classes use it.
struct DeleteClass {
    static constexpr const char* command = "classes.deleteClass";
    RaceAccess access;
    ShipClassId classID;
    NamedRows rows() const { return NamedRows().subject(classID); }
    CommandRefusal check() const;
    void apply();
};
// The entry to select after a delete: the one above the deleted one, the first when it was first.
int entryAfterDelete(int oldIndex, int entries);
// Re-Number (asked first: kRenumberQuestion): the class's ships named `stem` and a number by
// construction order, their old names into Details.
struct RenumberShips {
    static constexpr const char* command = "classes.renumberShips";
    RaceAccess access;
    ShipClassId classID;
    std::string stem;
    NamedRows rows() const { return NamedRows().subject(classID); }
    CommandRefusal check() const;
    void apply();
};
// The ship name of the n-th ship of a class: "Lance 001", "Lance 010", "Lance 100", "Lance 1000".
std::string numberedName(const std::string& className, int32_t n);

// Load Ships: fills every listed ship's magazines and racks from its class for free, so only the
// Space Master may (the window asks the password outside Space Master mode).
inline const char* kNeedSMToLoadShips = "Only the Space Master may fill the magazines of a class's ships for free";
struct LoadClassShips {
    static constexpr const char* command = "classes.loadClassShips";
    RaceAccess access;
    ShipClassId classID;
    std::vector<ShipId> shipIDs;
    NamedRows rows() const { return NamedRows().subject(classID).own(shipIDs); }
    CommandRefusal check() const;
    void apply();
};

// ---- The default race before designing -------------------------------------------------------
// The selected race must be the race shown before designing: kChooseRace, or none.
CommandRefusal defaultRaceRefusal(RaceId selectedRaceID, RaceId shownRaceID);
// The question to ask before the selected race becomes the default race (none when it is it).
std::optional<std::string> defaultRaceQuestion(RaceId selectedRaceID);
// The selected race becomes the default race.
void makeDefaultRace(RaceId selectedRaceID, const std::string& selectedTitle);
// The windows a change of default race closes.
const std::vector<std::string>& oneRaceWindows();


}  // namespace vt::classes
