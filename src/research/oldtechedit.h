#pragma once
// The older, shorter tech system editor: name, code, level, cost, spaces, development cost,
// seven flags, the control sheet tick and one of eight special types with an optional
// capacity. The catalogue is shared by every game; writers take the Space Master's access (any
// other is refused first), run in the caller's action and write nothing when refused.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "research/techcatalogue.h"

namespace vt::research {

inline const char* kEnterCapacity = "Please enter Capacity";
inline const char* kEnterTechSystemName = "Please enter a Tech System Name";
inline const char* kEnterTechNamePlaceholder = "Enter Tech Name";
inline const char* kDeleteTechQuestion = "Are you sure you want to delete this tech system";

// The special types the editor knows, by NoteID: military engine 1, hangar bay 2, commercial
// engine 3, life support 6, quarters 7, quarters and life support 8, magazine 19, boat bay 22.
// Any other NoteID shows as 0, "No Special".
int32_t knownSpecial(int32_t NoteID);
// Life support, quarters, both and boat bays take a capacity.
bool specialTakesCapacity(int32_t special);

struct OldTechForm {
    std::string name, code, level, cost, spaces, developCost, capacity;
    bool military = false, offensive = false, ships = false, bases = false, pdcs = false, afs = false,
         standAlone = false, onControlSheet = false;
    int32_t special = 0;           // a known NoteID, 0 for "No Special"
    bool capacityShown = false;    // the capacity box takes part in checks and writing
};

// Every system ordered by name (then id).
std::vector<CatalogueEntry> techSystemsByName();
// The system as the boxes show it; nullopt when it is gone.
std::optional<OldTechForm> showOldTechSystem(int32_t techSystemID);

enum class OldTechBox { None, Code, Level, Cost, Spaces, DevelopCost, Capacity, Name };
struct OldTechSaved {
    int32_t techSystemID = 0;  // the row written; 0 when refused
    OldTechBox focus = OldTechBox::None;
};
// Save: a stored system (`techSystemID` above 0) or a new one (0). The empty-box checks come
// first, in the window's order; then every number goes through the number box, a refused one
// refusing the whole save. The control sheet tick sets 10000 on a new system or one at 0 and
// otherwise keeps the stored level; "No Special" keeps the stored NoteID; the capacity is
// written only while its box is shown.
OldTechSaved saveOldTechSystem(const RaceAccess& access, int32_t techSystemID, const OldTechForm& f);

// Delete after the question; refused (and said) while anything still names the system.
bool deleteOldTechSystem(const RaceAccess& access, int32_t techSystemID);

}  // namespace vt::research
