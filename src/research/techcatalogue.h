#pragma once
// The tech system catalogue as the Space Master edits it: the systems with their expendable
// item rows, shared by every game of the database. Every writer is a referee's command (any other
// access is refused before anything is written); the rules catalogue is reloaded after a change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"

namespace vt::research {

inline const char* kNewTechName = "New Tech System";
inline const char* kNewTechCode = "Nt";
inline const char* kLevelZero = "IND2";  // tech level 0 as shown and typed
inline const char* kNoAdditionalInfo = "No additional information required";
inline const char* kEnterCode = "Please enter a code";
inline const char* kEnterTechLevel = "Please enter a Tech Level";
inline const char* kEnterCost = "Please enter a cost";
inline const char* kEnterSpaces = "Please enter number of hull spaces";
inline const char* kEnterDevCost = "Please enter Development Cost";

struct CatalogueEntry {
    int32_t id = 0;
    std::string text;
};
// Every system ordered by tech level, then name.
std::vector<CatalogueEntry> catalogueSystems();
// The expendable types in the table's order; an entry's position (1 for the first) is the
// stored `Expendables.Type`.
std::vector<CatalogueEntry> expendableTypes();
// The special types ordered by description.
std::vector<CatalogueEntry> specialTypes();

// The boxes of the editor, as texts, ticks and chosen ids.
struct TechForm {
    std::string name, code, level, cost, spaces, developCost, htk, csPriority, targets, combatBonus, cargo, xo,
        boatBay, additional, buildSpace;
    bool standAlone = false, dorvess = false, military = false, offensive = false;
    bool ships = false, bases = false, pdcs = false, afs = false;
    int32_t prerequisiteA = 0, prerequisiteB = 0, special = 0;
    int expendType = 0;  // position in the expendable types, 0 for "None"
    std::string additionalCaption;
};

// The system as the editor shows it, or nullopt when it has no row.
std::optional<TechForm> showTechSystem(TechSystemId techSystemID);

// Adds "New Tech System" at once: the referee's. `added` is its id.
struct NewTechSystem {
    static constexpr const char* command = "research.newTechSystem";
    RaceAccess access;
    TechSystemId added;
    NamedRows rows() const { return NamedRows(); }
    void apply();
};

// The boxes of a refused save, in the form's order.
enum class TechBox { None, Code, Level, Cost, Spaces, DevelopCost, HTK, CSPriority, Targets, CombatBonus, Cargo, XO,
                     BoatBay, Additional, BuildSpace };
// The boxes read: a single prerequisite in B moved to A, a system with a prerequisite costing
// nothing to develop, and every number through its field.
struct TechEntry {
    TechForm form;
    int32_t level = 0;
    std::vector<double> values;  // cost, spaces, development cost, HTK, CS priority, targets, combat
                                 // bonus, cargo, XO, special value; boat bay and capacity with an item type
};
struct TechRead {
    std::optional<TechEntry> entry;
    TechBox focus = TechBox::None;  // the refused box, with its message
    std::string message;
};
TechRead readTechForm(TechForm form);
inline const char* kUnknownPrerequisite = "The pre-requisite is not a tech system of the catalogue";
inline const char* kUnknownSpecial = "The special type is not one of the list";
inline const char* kUnknownExpendType = "The expendable type is not one of the list";
// Writes the boxes into the system, read as readTechForm reads them (a box it refuses refuses the
// save); the pre-requisites, the special type and the expendable type are ones the lists offer.
// The referee's. Nothing is written for a system that is gone.
struct SaveTechSystem {
    static constexpr const char* command = "research.saveTechSystem";
    RaceAccess access;
    TechSystemId techSystemID;
    TechForm form;
    bool saved = false;
    NamedRows rows() const { return NamedRows().named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};

// Deletes the system with its expendable item row, unless anything else still names it: then
// check() says what. The referee's; `deleted` says whether a row went.
struct DeleteTechSystem {
    static constexpr const char* command = "research.deleteTechSystem";
    RaceAccess access;
    TechSystemId techSystemID;
    bool deleted = false;
    NamedRows rows() const { return NamedRows().named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::research
