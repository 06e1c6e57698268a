#pragma once
// The automatic designer: one complete design and the class built on it for one racial hull slot
// of the default race, from the race's design philosophy and its best researched tech systems.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/command.h"
#include "core/typednumber.h"
#include "core/declared.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt::autodesign {

// What one run stored; both 0 when it stopped (nothing of the slot is then written).
struct DesignRunResult {
    ShipDesignId shipDesignID;
    ShipClassId shipClassID;
    float freeSpaces = 0;  // hull spaces the design leaves unused (never below 0)
    std::string refusal;     // why it stopped, for the caller to show; empty when cancelled
    std::string namePrompt;  // the class name to ask (kEnterClassNameTitle) and run again with
    std::string className;   // of the class made (or found again)
    explicit operator bool() const { return shipClassID.value() > 0; }
};
inline constexpr const char* kEnterClassNameTitle = "Enter Class Name";

// Builds and stores the design, its component rows and order, control sheet, class, record texts
// and standard small craft for slot `hullSlot` (1 to 7) of the default race. `pickClassName`:
// a themed class name is picked by the user in the class-name window (true) or the next theme
// name is taken (false); `noThemedNames` (the automated design window's check box) asks for a
// typed name instead: without `typedName` the run stops with the prompt to ask (namePrompt; it
// names the slot and hull, as the wizard asks it for several designs in a row), and the caller
// runs it again with the answer (cut to what design and class keep); a blank answer makes nothing.
// The design is `raceID`'s. Stops with its refusal and writes nothing when there is no race, a carrier slot without
// hangar bay technology, no philosophy row, no hull type for the slot, or a design that cannot be
// brought within its hull. The writing is one action (the caller's when there is one). A design
// that does not fit its hull is tried again without its optional systems before the run gives up.
// `reuseIdentical` (the race creation wizard): when the race already has a design of the same
// hull and systems, nothing is asked or written and the result names that design and its class.
DesignRunResult CreateShipDesign(const RaceAccess& access, RaceId raceID, int hullSlot, bool pickClassName, bool noThemedNames = false, bool reuseIdentical = false,
                                 const std::optional<std::string>& typedName = std::nullopt);

// The design slot the run builds: the seven hull slots of the race's design philosophy.
inline constexpr NumberField kHullSlotField{"The design slot", 1, 7, true};
// The run's write: the design of `raceID`'s slot `hullSlot` built again from the race's rows in the
// same transaction, its component rows and order, its class, record texts and standard small craft,
// the class named `name` (or a themed name taken now when `themedName`). Refused, writing nothing,
// where the run would stop.
struct StoreShipDesign {
    static constexpr const char* command = "autodesign.storeShipDesign";
    static inline const char* const noRace = kRaceNotCovered;
    RaceAccess access;
    RaceId raceID;
    Typed<kHullSlotField, int32_t> hullSlot = 0;
    std::string name;
    bool themedName = false;
    DesignRunResult result{};  // what was stored
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(hullSlot); }
    CommandRefusal check() const;
    void apply();
};

// The campaign maker's automatic designs: the race's warship, survey ship and base slots (a
// carrier too when it has hangar bays), named from its themed names or after the slot, without
// asking anything. Runs inside the caller's action; a slot that cannot be built is left out.
// Returns the classes made.
int makeCampaignAutoDesigns(RaceId raceID);

// Rules of the run that stand on their own.
// The slot of entry j (1 to n) of an armament group in weapon layout 1 to 8, the last engine room
// at `lastOrderPos`; -1 for any other layout.
int32_t armamentSlot(int layout, int32_t lastOrderPos, int32_t n, int32_t j);
// Batteries from a share of hull spaces: a controller of `batterySize` spaces and up to four
// weapons of 3 spaces each, while more than the controller and five spaces are left.
struct BatteryFit {
    int32_t controllers = 0, weapons = 0, spaces = 0;
};
BatteryFit fitBatteries(int32_t share, int32_t batterySize);
// A carrier's hangar bays (a multiple of 6) from its free spaces and armed fraction.
int32_t hangarBaysFor(float freeSpaces, double armedFraction);
// Magazines for an ordnance load: one per 200 points (halves down), at least one for any load.
int32_t magazinesFor(float load);
// The multiplex tracking a design needs: half its weapons (halves down) times the link factor.
int32_t multiplexLimit(int32_t weaponCount, int32_t linkFactor);

// The figures the class record texts of an automatic class are made of.
struct AutoClassFigures {
    std::string className, hullAbbr, controlSheet, jumpMod, componentCodes;
    int32_t turnMode = 0, speed = 0, hullSpaces = 0, maxTechLevel = 0, designTypeID = 0;
    int32_t hangarBays = 0, crewCapacity = 0, xoRacks = 0, xogRacks = 0, targets = 1, totalHTK = 0;
    int32_t maxAttDef = 0, minAttDef = 0, maxEM = 0, minEM = 0;
    float armourSpaces = 0;  // spaces of one armour system
    int32_t armourTotal = 0;
    bool atmosCap = false, advMan = false, advMan2 = false, advMan3 = false, cloak = false;
    float cost = 0, maintenance = 0;
};
struct AutoClassTexts {
    bool hasDesignCode = false;
    std::string DesignCode, NameAndType, HullMods, Racks, SpacesTL, ControlSheetA, Crew, FireMods, CostMaint,
        WeaponList, ControlSheetB;
};
AutoClassTexts autoClassTexts(const AutoClassFigures& f);
// Width of a text in twips in the bold italic 15.75-point Arial the design code is measured in:
// by the font itself once the windows have set their measure (installAutoDesignWindows), else by
// the fixed table of the windows' font (the command line, which loads no fonts).
int designCodeWidthTwips(const std::string& text);
using TextWidthTwips = std::function<int(const std::string& text)>;
void setDesignCodeMeasure(TextWidthTwips measure);

}  // namespace vt::autodesign
