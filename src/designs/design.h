#pragma once
// The design in progress: a plain value each design window keeps for itself (never a shared
// rules table, so a second window or a crash leaves nothing behind), with the rules that change
// it one step at a time, the tech list it is composed from, and the loading of a saved design.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/fillers.h"
#include "designs/catalogue.h"

namespace vt {

inline const char* kEnterDesignName = "Enter Design Name";

struct Modifications {
    bool AC = false, AM = false, AM2 = false, AM3 = false;
    bool IT2 = false, IT3 = false, IT4 = false;
    bool Cloak = false, ArmXO = false;
};

enum class ModBox { AC, AM, AM2, AM3, IT2, IT3, IT4, Cloak, ArmXO };
// A click that ticks a box of the manoeuvring or the engine tuner group unticks the other two.
void clickModification(Modifications& m, ModBox box, bool tickedNow);

struct WorkingDesign {
    ShipDesignId designID;       // the saved design on show; 0 = never saved
    std::string name;            // the text of the design list's box
    DesignTypeId designTypeID;
    HullTypeId hullTypeID;
    Modifications mods;
    std::string xoText, xogText;  // rack counts as typed
    std::string controlSheet;     // the design code
    std::map<int32_t, int32_t> numbers;  // TechSystemID -> how many the design holds (> 0 only)
    std::string storedStamp;      // designStamp of the design as loaded; empty when never saved

    int32_t number(int32_t techSystemID) const;
    void setNumber(int32_t techSystemID, int32_t n);  // 0 or less takes the system out
};

// How many an add or remove moves: 100 with "x100", else 10 with "x10", else 1.
int32_t stepFor(bool x10, bool x100);

inline const char* kScienceNotice = "Adding Science Instruments increases the maintenance of this unit to 15%";

// Adds `step` of a tech system. Returns the science instruments notice when the system is one
// and the design type's rate is below 15 per cent (shown before the number rises).
std::optional<std::string> addComponent(WorkingDesign& d, const TechCatalogue& cat, TechSystemId techSystemID,
                                        int32_t step, float typeMaintenance);
// Takes `step` away, never below 0. An unknown system changes nothing.
void removeComponent(WorkingDesign& d, TechSystemId techSystemID, int32_t step);

// Whether a tech system may be fitted to a unit category (0 base, 1 ship, 2 PDC, 3 asteroid fort).
bool allowedOn(const TechSystemRow& row, int category);
// Takes out every component the category does not allow.
void purgeForCategory(WorkingDesign& d, const TechCatalogue& cat, int category);

// "Add Basics": the hull's engines, hold, bridge and quarters set outright. A hull type that has
// no row, or tech systems missing from the catalogue, change nothing of theirs.
void addBasics(WorkingDesign& d, const TechCatalogue& cat, const HullTypeRow& hull);

// ---- The tech list -------------------------------------------------------------------------

enum class TechGroup { All, Military, NonMilitary };
enum class TechLevelFilter { All, Single, Max };
enum class TechOrder { TechLevel, Name, Code };

struct TechListOptions {
    TechGroup group = TechGroup::All;
    TechLevelFilter levelFilter = TechLevelFilter::All;
    int level = 0;             // the single or maximum level
    TechOrder order = TechOrder::TechLevel;
    bool allowDorvess = false;
    bool defaultRaceOnly = true;
    RaceId raceID;
    int category = 0;
    bool kzr = false, preKzr = false;
};

inline const char* kEnterViewTechLevel = "Please enter a tech level to view";
inline const char* kEnterMaxTechLevel = "Please enter a maximum tech level";
inline const char* kNoDefaultRace = "No Default Race selected";

struct TechListRow {
    TechSystemId TechSystemID;
    std::string cells[6];  // Name, Code, TL, Cost, Spaces, Military
};
// The tech systems that may be added; a refused level gives nullopt with `refusal` set.
std::optional<std::vector<TechListRow>> techList(const TechListOptions& o, std::string* refusal = nullptr);

// Which modification boxes the race's tech allows, and the "Always Maximum XO" box.
struct ModificationAccess {
    bool AC = false, AM = false, AM2 = false, AM3 = false, Cloak = false, IT2 = false, IT3 = false, IT4 = false;
    bool XO = false, ArmXO = false;
};
ModificationAccess modificationAccess(RaceId raceID);
// A race made in the race window has no technology until it is given some: the design window
// says so rather than opening on an empty list.
bool raceHasTechnology(RaceId raceID);
inline const char* kRaceWithoutTechnology =
    "This race has no technology yet, so it has no tech systems to design with. Untick \"Default Race tech only\" "
    "to design with every tech system.";

// ---- Saved designs -------------------------------------------------------------------------

// The race's saved designs by name: name and ShipDesignID.
std::vector<FillItem> designListItems(RaceId raceID);

// A saved design read into a working design; nullopt when the row is missing. Components whose
// tech system is not in the catalogue are left out and named in `skipped`.
// The stored design (its row and components) as one text; empty when there is none.
std::string designStamp(ShipDesignId shipDesignID);
std::optional<WorkingDesign> loadDesign(ShipDesignId shipDesignID, const TechCatalogue& cat,
                                        std::vector<TechSystemId>* skipped = nullptr);

}  // namespace vt
