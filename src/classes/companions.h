#pragma once
// The class window's three companions: the fast order of battle, the refit cost table and the
// class name picker. Each command is one action; questions and refusals come first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "core/fillers.h"

namespace vt::classes {

// ---- Fast order of battle ----------------------------------------------------------------------
inline const char* kChooseClassOB = "Please Choose a Class";
inline const char* kChooseRaceOB = "Please Choose a Race";
inline const char* kChooseFleetOB = "Please Choose a Fleet";
// Any whole number up to the bound: below 1 adds no ship. Each ship is a row every month reads.
inline constexpr int kMaxFastOB = 100000;
inline constexpr const char* kFastOBNumber =
    "Please enter a whole number of ships up to 100000: each ship is a row every month reads, and one Add of more would make a "
    "game too large to run its month";
inline constexpr NumberField kFastOBField{"Number of ships", -2147483648.0, kMaxFastOB, true, nullptr,
                                      "each ship is a row every month reads, and one Add of more would make a game too large to run its month",
                                      kFastOBNumber};
inline const char* kOBCountFull = "The class's count of ships cannot pass 2147483647";

// The races of the current game (Default 0), by title.
std::vector<FillItem> obRaceEntries();
// The race's classes and fleets: the access must cover the race.
std::vector<FillItem> obClassEntries(const RaceAccess& access, RaceId raceID);
std::vector<FillItem> obFleetEntries(const RaceAccess& access, RaceId raceID);
enum class OBRefusal { None, Class, Race, Fleet, Number, Rights };
// Add: N new ships of the class into the fleet, named on from the class's TotalNumber, with the
// race's base crew grade and, on request, the class's standard small craft. The referee's (it
// makes ships from nothing). `added` is how many it made.
struct CreateOB {
    static constexpr const char* command = "classes.createOB";
    RaceAccess access;
    FleetId fleetID;
    ShipClassId classID;  // a class of the fleet's race
    Typed<kFastOBField, int32_t> count = 0;
    bool withSC = false;
    int added = 0;
    NamedRows rows() const { return NamedRows().subject(fleetID).own(classID); }
    auto typedNumbers() const { return typedMembers(count); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};
// Add as the window reads it, before the Space Master is asked: the command, or the first choice
// missing (class, race, fleet, then N a whole number) with its message.
struct OBPlan {
    OBRefusal refusal = OBRefusal::None;
    std::string message;
    CreateOB cmd;
};
OBPlan planOB(RaceId raceID, FleetId fleetID, ShipClassId classID, const std::string& numberText, bool withSC);

// ---- Refit cost table --------------------------------------------------------------------------
inline const char* kChooseOldClass = "Please choose a class to be refitted";
inline const char* kChooseNewClass = "Please choose a class to refit to";
// Any figure: the table is kept for the referee's reading, no rule works with it.
inline constexpr NumberField kRefitCostField{"The cost of refit", -kLargestShownFigure, kLargestShownFigure, false};
inline const char* kNoStoredCost = "??";
inline const char* kRefitNeedsRace = "Please select a default race before setting refit costs";

// The race's ordinary classes (PrefabID 0), by name.
std::vector<FillItem> refitOldClasses(RaceId raceID);
// The race's other ordinary classes whose design has the same hull type as the old class's design.
std::vector<FillItem> refitNewClasses(RaceId raceID, ShipClassId oldClassID);
// The stored cost of the pair as text, or "??".
std::string refitCostText(ShipClassId oldClassID, ShipClassId newClassID);
// Save: the pair's one row, added or edited; both classes of one race.
struct SaveRefitCost {
    static constexpr const char* command = "classes.saveRefitCost";
    RaceAccess access;
    ShipClassId oldClassID, newClassID;
    Typed<kRefitCostField> cost = 0;
    NamedRows rows() const { return NamedRows().subject(oldClassID).own(newClassID); }
    auto typedNumbers() const { return typedMembers(cost); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// Save as the window reads it: the command, or nullopt with the refusal (old class, new class,
// then the cost box) in `refusal`.
std::optional<SaveRefitCost> readRefitCost(ShipClassId oldClassID, ShipClassId newClassID, const std::string& costText,
                                           std::string* refusal);

// ---- Class name picker -------------------------------------------------------------------------
inline const char* kNoNamesAvailable = "No Names Available";
// The race's themed class names not yet given out, or the single entry "No Names Available".
std::vector<FillItem> classNameOffers(const RaceAccess& access, RaceId raceID);
// Save: hands the name over (item data 0, "No Names Available", hands over nothing, as Cancel
// does); a name from the pool is taken out of it first by TakeClassName, and a refused take hands
// over nothing and leaves the picker open on the names as they stand.
struct ChosenClassName {
    RaceId raceID;
    std::string name;
};
inline constexpr const char* kClassNameGone = "That name is no longer in the race's list: please choose another";
struct TakeClassName {
    static constexpr const char* command = "classes.takeClassName";
    RaceAccess access;
    RaceClassNameId raceClassNameID;
    NamedRows rows() const { return NamedRows().subject(raceClassNameID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt::classes
