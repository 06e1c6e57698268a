#pragma once
// The tech system catalogue as the Space Master edits it: the systems with their expendable
// item rows, shared by every game of the database. Every writer takes the Space Master's access
// (any other is refused before anything is written) and runs in the caller's action; the rules
// catalogue is reloaded after a change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"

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
std::optional<TechForm> showTechSystem(int32_t techSystemID);

// Adds "New Tech System" at once; its id, or 0 when refused.
int32_t newTechSystem(const RaceAccess& access);

// The boxes of a refused save, in the form's order.
enum class TechBox { None, Code, Level, Cost, Spaces, DevelopCost, HTK, CSPriority, Targets, CombatBonus, Cargo, XO,
                     BoatBay, Additional, BuildSpace };
struct TechSaved {
    bool saved = false;
    TechBox focus = TechBox::None;  // the box of a refusal, whose message has been shown
};
// Writes the boxes into the system. A single prerequisite in B moves to A, and a system with a
// prerequisite costs nothing to develop. Any box that is not a number in its range refuses the
// whole save.
TechSaved saveTechSystem(const RaceAccess& access, int32_t techSystemID, TechForm& form);

// Deletes the system with its expendable item row, unless anything else still names it: then it
// says what and nothing changes. False when nothing was deleted.
bool deleteTechSystem(const RaceAccess& access, int32_t techSystemID);

}  // namespace vt::research
