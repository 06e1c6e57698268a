#pragma once
// The older, shorter tech system editor: name, code, level, cost, spaces, development cost,
// seven flags, the control sheet tick and one of eight special types with an optional
// capacity. The catalogue is shared by every game; its writers are referee's commands, which
// write nothing when refused.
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
// Asked before the older editor's delete (DeleteTechSystem).
inline const char* kDeleteTechQuestion = "Are you sure you want to delete this tech system";

// The special types the editor knows, by NoteID: military engine 1, hangar bay 2, commercial
// engine 3, life support 6, quarters 7, quarters and life support 8, magazine 19, boat bay 22.
// Any other NoteID shows as 0, "No Special".
int32_t knownSpecial(NoteId noteID);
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
std::optional<OldTechForm> showOldTechSystem(TechSystemId techSystemID);

enum class OldTechBox { None, Code, Level, Cost, Spaces, DevelopCost, Capacity, Name };
// The boxes read: the empty-box checks first, in the window's order; then every number through
// its field.
struct OldTechEntry {
    OldTechForm form;
    int32_t level = 0;
    double cost = 0, spaces = 0, capacity = 0;
    int32_t developCost = 0;
};
struct OldTechRead {
    std::optional<OldTechEntry> entry;
    OldTechBox focus = OldTechBox::None;  // the refused box, with its message
    std::string message;
};
OldTechRead readOldTechForm(const OldTechForm& f);
// Save: a stored system (`techSystemID` set) or a new one (none); the referee's. The control sheet
// tick sets 10000 on a new system or one at 0 and otherwise keeps the stored level; "No Special"
// keeps the stored NoteID; the capacity is written only while its box is shown. `saved` is the
// row written (none for a stored system that is gone). The boxes are read as readOldTechForm reads
// them (a box it refuses refuses the save), and the special is one the window offers.
struct SaveOldTechSystem {
    static constexpr const char* command = "research.saveOldTechSystem";
    RaceAccess access;
    TechSystemId techSystemID;
    OldTechForm form;
    TechSystemId saved;
    NamedRows rows() const { return NamedRows().named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::research
