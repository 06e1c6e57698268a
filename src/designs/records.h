#pragma once
// The lasting records of a design: saving it with its components, rewriting the classes built on
// it, creating a class from it, copying it (within its race or to another race) and deleting it.
// Each of these is one action: everything is written or, on any failure, nothing. Each is a
// command the window asks for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/fillers.h"
#include "designs/catalogue.h"
#include "designs/design.h"
#include "designs/stats.h"
#include "row/ShipClass.h"

namespace vt {

inline const char* kUniqueDesignName = "Please enter a unique Design Name";
inline const char* kLifeSupportWarning = "This unit does not have sufficient life support";
inline const char* kStationWarning =
    "WARNING: Space Stations greater than 2000 hull spaces cannot maintain a drive field";
inline const char* kEnterDesignCode =
    "Please enter a design code: the control sheet text of the design. Set Component Order makes it from the order "
    "of the design's systems, or type it in the Design Code box and save the design";
inline const char* kBadDesignCode =
    "The design code must be the codes of the design's systems as Set Component Order writes them, such as "
    "A(IIII-It)Lx3Br, or empty";
// Create Class on a saved design without a design code offers the window that makes one.
inline const char* kOfferSetOrder =
    "This design has no design code yet: the control sheet text that Set Component Order makes from the order of "
    "the design's systems. Open Set Component Order now?";
inline const char* kSaveBeforeClass =
    "The design has been updated and not saved. Please save the design before creating a class";
inline const char* kEnterClassName = "Enter Class Name";
inline const char* kPleaseEnterClassName = "Please enter a class name";
inline const char* kPleaseChooseRace = "Please choose a Race";
inline const char* kUnsavedCopyQuestion =
    "The current design has been updated but not saved. Do you still wish to create a new design?";
inline const char* kCopyClassesQuestion =
    "Do you want to create copies of any classes linked to the copied design and link the copied classes to the new "
    "design?";
inline const char* kCopyClassesTitle = "Copy Classes?";
inline const char* kDeleteDesignQuestion1 =
    "WARNING: Deleting this design will delete any associated class and any ships of that class. Do you still wish "
    "to delete?";
inline const char* kDeleteDesignQuestion2 =
    "WARNING: Deleting this design will delete any associated class and any ships of that class. Are you really, "
    "really sure you want to delete it?";
inline const char* kNoDesignRecord = "There is no record of this design. This may be a fault";
inline const char* kMismatchTitle = "Mismatch between Design and Component Order";

// Everything the design's records are made from: the design value and the rules rows its
// recompute used. The commands read it afresh from the rules as they run.
inline const char* kNoDesignRules = "There is no record of this design's type or hull type";
struct DesignContext {
    const TechCatalogue& cat;
    DesignTypeRow type;
    HullTypeRow hull;
    ModifierPrices prices;
};
// The context of a design's own type and hull; nullopt when either row is missing.
std::optional<DesignContext> designContext(const TechCatalogue& cat, const WorkingDesign& d);

// The figures every class of the design carries (hull and size, tech level, cost, maintenance,
// speed, turn mode, quarters, holds, bays), as saving the design and Create Class write them.
row::ShipClass designClassFigures(const WorkingDesign& d, const DesignContext& c);

// Save: refuses an empty, placeholder or duplicate name (within the race; the window holds the
// name to its length first), rack boxes that are no whole count and a design code that is not made
// of system codes (kBadDesignCode). Writes the design row, its components, the classes (texts,
// hull type and standard control sheet) and, when `updateShips`, the undamaged ships' control
// sheets (`damagedKept` counts the damaged ones, which keep theirs). A design with classes is
// saved only with `updateClasses` (the answer to saveQuestions' first question). A design changed
// by another copy since it was loaded (its storedStamp) is refused and `elsewhere` set. The
// classes are priced with the design's type and hull rows as the rules hold them now.
inline const char* kClassesNotAgreed = "The classes built on this design were not to be updated: nothing was saved";
// A design whose cost, at the prices of its systems and options, passes what a class's cost holds:
// a class would store it cut to that end.
inline const char* kDesignCostTooLarge = "This design cannot be saved: its cost would be larger than a figure can hold";
inline const char* kClassCostTooLarge = "No class can be made of this design: its cost would be larger than a figure can hold";
struct SaveDesign {
    static constexpr const char* command = "designs.saveDesign";
    RaceAccess access;
    WorkingDesign design;  // out: the saved row's id and what the recompute held the racks to
    RaceId raceID;
    bool updateClasses = false;
    bool updateShips = false;
    ShipDesignId saved;             // out
    int64_t damagedKept = 0;        // out
    std::string mismatch;           // out: an order holding more than the design (kMismatchTitle)
    mutable bool elsewhere = false;  // out, with its refusal
    NamedRows rows() const { return NamedRows().subject(design.designID).subject(raceID); }  // a stored design's race; a new design's is `raceID`, which a stored one must have
    CommandRefusal check() const;
    void apply();
};
// What the window tells and asks before saving: life support and station size warnings, and for a
// design with classes whether to update them and their ships' control sheets.
struct SaveQuestions {
    std::vector<std::string> warnings;
    std::optional<std::string> updateClasses, updateShips;
};
SaveQuestions saveQuestions(const WorkingDesign& d);
// The same save without questions or rights (the campaign maker's new designs, which have no
// classes): nullopt when refused; `d.designID` then names the saved row.
std::optional<ShipDesignId> saveDesign(WorkingDesign& d, RaceId raceID);

// The race picker of class creation: the races the user may give a class to (the default race;
// every race of the game under Space Master rights), and the class name offered per pick.
// Themed names taken by picks go back to their races unless the class is created with them.
class ClassNamePicker {
public:
    ClassNamePicker(RaceId defaultRaceID, bool spaceMaster, bool noThemedName, std::string designName);
    const std::vector<FillItem>& races() const { return races_; }
    int selectedIndex() const { return selected_; }
    // Picks a race (an index into races()): the class name becomes its next themed name, or the
    // design's name when it has none (or themed names are not wanted).
    void pick(int index);
    std::string className;  // the box the user may type over
    // The choice, or nullopt with `refusal` set ("Please enter a class name", "Please choose a Race").
    struct Choice {
        RaceId raceID;
        std::string className;
    };
    std::optional<Choice> accept(std::string* refusal);
    // Gives back every themed name the picks took.
    void cancel();

private:
    std::vector<FillItem> races_;
    int selected_ = -1;
    bool noThemedName_;
    std::string designName_;
    std::vector<std::pair<RaceId, std::string>> taken_;  // race and name, not yet used
    bool done_ = false;
};

// The next themed class name of a race, used up from its pool; "Enter Class Name" when the game
// does not use themes or the race has none left.
std::string GetClassName(RaceId raceID);
// Puts a themed name back into a race's pool.
void returnClassName(RaceId raceID, const std::string& name);

inline const char* kSheetMismatch =
    "The control sheet of this design does not hold the design's components: set and save its component order "
    "before creating a class.";
inline const char* kOfferOrderForSheet = "Open Set Component Order now?";

// Why Create Class cannot start, if it cannot: no design code, a design not saved as it stands,
// or (given the catalogue) a control sheet its stored component order wrote for other components
// (kSheetMismatch, then what differs).
std::optional<std::string> classCreationRefusal(const WorkingDesign& d, bool designChanged, const TechCatalogue* cat = nullptr);

// Create Class: refuses without a design code, with unsaved changes or with rack boxes that are
// no whole count; adds one class of the chosen race built on the saved design (`made`), priced
// from the design and rules rows as stored when it runs. The design's race's player makes classes
// of his own race; a class of another race on it is the referee's. The window cuts a name too
// long first (and says so).
struct CreateClass {
    static constexpr const char* command = "designs.createClass";
    RaceAccess access;
    ShipDesignId designID;
    bool designChanged = false;  // the window holds edits not saved
    RaceId raceID;
    std::string className;
    ShipClassId made;
    NamedRows rows() const { return NamedRows().subject(designID).named(raceID); }  // the design's
    CommandRefusal check() const;
    void apply();
};

// A copy of a stored design: "Copy of " + name for the same race, or the same name for another
// race. Every column of the design is copied, with its components and component order. Returns
// the new ShipDesignID.
ShipDesignId CopyShipDesign(ShipDesignId shipDesignID);
ShipDesignId raceCopyDesign(ShipDesignId shipDesignID, RaceId targetRaceID);
// Race Copy: the design for another race under its own name (a free one). A design given to
// another race is the referee's: the player's access covers his own race only.
inline constexpr const char* kRaceCopyReferee = "Only the Space Master can copy a design to another race";
struct RaceCopyDesign {
    static constexpr const char* command = "designs.raceCopyDesign";
    static constexpr const char* notCovered = kRaceCopyReferee;
    RaceAccess access;
    ShipDesignId designID;
    RaceId targetRaceID;
    ShipDesignId made;  // out
    NamedRows rows() const { return NamedRows().subject(designID).subject(targetRaceID); }
    CommandRefusal check() const;
    void apply();
};
// A copy of a class linked to another design, with its standard small craft and ordnance.
ShipClassId CopyClass(ShipClassId shipClassID, ShipDesignId shipDesignID);
// Copy (asked first: kUnsavedCopyQuestion when the design has changed, then kCopyClassesQuestion
// titled kCopyClassesTitle): the design, with its classes when `withClasses`; `made` is the copy.
struct CopyDesign {
    static constexpr const char* command = "designs.copyDesign";
    RaceAccess access;
    ShipDesignId designID;
    bool withClasses = false;
    ShipDesignId made;
    NamedRows rows() const { return NamedRows().subject(designID); }
    CommandRefusal check() const;
    void apply();
};
// The name a design is stored under (empty when there is none).
std::string storedDesignName(ShipDesignId shipDesignID);

// Delete (asked first: kDeleteDesignQuestion1, then kDeleteDesignQuestion2): the design with its
// classes and their ships and everything that names them; refused while a yard task needs one of
// them or when the row is missing.
struct DeleteDesign {
    static constexpr const char* command = "designs.deleteDesign";
    RaceAccess access;
    ShipDesignId designID;
    NamedRows rows() const { return NamedRows().subject(designID); }
    CommandRefusal check() const;
    void apply();
};
// The design list entry to select after a delete: the one before the deleted design's old
// position (the first when it was first); -1 when the list is empty.
int entryAfterDelete(int oldIndex, int entries);

}  // namespace vt
