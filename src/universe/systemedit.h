#pragma once
// Editing a system and its bodies: the populations of a planet or moon, the machine-race growth
// switches, asteroid colonies, depopulating, renaming (with the bodies named after the system),
// deleting a system, and the planet and moon edits. Each command asks its questions (the Space
// Master password among them) before its first write and writes in one action.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt {

// What a body of the system window is: a planet of the primary or the companion star, or a moon.
inline constexpr int kPrimaryPlanet = 0, kCompanionPlanet = 1, kMoonBody = 2;

// ---- Bodies --------------------------------------------------------------------------------------

// One Planet or Moon row: the columns the editing commands read.
struct BodyRecord {
    bool moon = false;
    int32_t id = 0;        // PlanetID or MoonID
    int32_t StarID = 0;    // planets
    int32_t PlanetID = 0;  // moons: the planet it orbits
    std::string Name, Type;
    int32_t NumMoons = 0, MinContentID = 0, EnvValueID = 0;
    double HabIndex = 0, Distance = 0, Radian = 0;
    int32_t RaceID = 0, RaceID2 = 0;
    double Population = 0, Population2 = 0, IU = 0, IU2 = 0;
    bool MRGrowth1 = false, MRGrowth2 = false;
};
std::optional<BodyRecord> ReadBody(bool moon, int32_t id);

// Whether the default race has probed the system of the body (knows its populations).
bool BodyProbed(bool moon, int32_t id);

// ---- Populations ---------------------------------------------------------------------------------

// The population panel as the user left it. A figure box reading "?" is one the viewing race
// does not know (an unprobed system): then the stored slots are kept as they are.
struct PopulationEntry {
    std::string name;
    int32_t race1 = 0, race2 = 0;  // the RaceID chosen; 0 = no choice
    std::string pop1, pop2, iu1, iu2;
    // A panel without IU boxes: before a population makes the stored IU above its half fall to
    // the half, the user is asked (No saves nothing).
    bool askIULoss = false;
    // The body as the panel read it (nullopt when its populations were unknown to the viewer):
    // a slot's race, population or IU left as shown keeps the stored value, and one changed here
    // and by another copy meanwhile refuses the save.
    std::optional<BodyRecord> shown;
};

struct PopulationSave {
    bool saved = false;    // the save went through (a placement refusal still saves nothing)
    bool refused = false;  // refused by a placement rule after the checks
    bool changedElsewhere = false;  // refused: another copy changed a slot the user changed
    // The IU boxes as stored (capped at half the population).
    std::string iu1, iu2;
    // The body's grid row: name, race ("-" for an empty slot 1) and population ("250*" when a
    // second population lives there).
    std::string nameCell, raceCell, popCell;
};

// Largest population and IU a box takes.
inline constexpr double kMaxPopulation = 1000000;
inline constexpr double kMaxIU = 1000000;

// Save Planet. `bodyType` is kPrimaryPlanet, kCompanionPlanet or kMoonBody; `bodyID` 0 is no body.
// A change of a race, a population or an IU outside Space Master mode needs the Space Master
// password; a change of the name alone needs none.
PopulationSave SavePopulation(int bodyType, int32_t bodyID, const PopulationEntry& e);

// True for a race of the machine-race government type; nullopt when the race has no row.
std::optional<bool> IsMachineRace(RaceId RaceID);

// Writes the growth switch of slot 1 or 2 of the body. Outside Space Master mode the password is
// asked. False when refused or when the body has no row.
bool SetGrowthSwitch(int bodyType, int32_t bodyID, int slot, bool on);

// ---- Asteroid colonies --------------------------------------------------------------------------

inline constexpr int kMaxColonyPopulation = 16;
inline constexpr int kMaxColonies = 10000;

struct AstColonyCounts {
    int32_t colonies = 0;    // 0 = nothing to do
    int32_t population = 0;  // of each colony
};

// The dialog's check of its two boxes; nullopt when refused, with the message the dialog shows in
// `refusal`.
std::optional<AstColonyCounts> ReadAstColonyCounts(const std::string& population, const std::string& number, std::string& refusal);

// The system hexes of a belt at `distance`: 6 for 1-12, 12 for 13-24, ...; none below 1.
int32_t BeltHexCount(double distance);

// "Asteroid 7C": the name of the asteroid that joins `countAtHex` others in hex `hex`.
std::string AsteroidName(int32_t hex, int32_t countAtHex);

// The asteroid colony command on the belt. `askCounts` shows the Asteroid Colonies dialog
// (nullopt: closed without an answer). True when the belt is to be shown again.
bool CreateAsteroidColonies(int32_t BeltID, const std::function<std::optional<AstColonyCounts>()>& askCounts);

// ---- Depopulate, rename, delete -----------------------------------------------------------------

// Depopulate (the referee's; the window asks kDepopulateQuestion1 and 2 with their titles): empties
// both slots of every planet and moon of the system. A refused password: kNotClearedDepopulate.
inline const char* kNotClearedDepopulate = "You are not cleared to depopulate this system - Sorry";
inline const char* kDepopulateQuestion1 = "Are you sure you want to completely depopulate this system?";
inline const char* kDepopulateTitle1 = "BE CAREFUL!!!!";
inline const char* kDepopulateQuestion2 = "Are you REALLY, REALLY sure you want to completely depopulate this system?";
inline const char* kDepopulateTitle2 = "BE VERY CAREFUL!!!!";
struct DepopulateSystem {
    static constexpr const char* command = "universe.depopulateSystem";
    RaceAccess access;
    SystemId systemID;
    RaceId race() const { return {}; }
    CommandRefusal check() const { return std::nullopt; }
    void apply();
};

// Numerals and letters of renamed bodies; they go on past the old tables (XX, XXI, ...; F, G,
// ..., Z, AA, AB, ...). 0 gives "0".
std::string RomanNumeral(int32_t n);
std::string MoonLetter(int32_t m);

// The default race's name of the system; nullopt when it has no survey record of it.
std::optional<std::string> RaceSystemName(SystemId SystemID);

// Saves `newName` as the default race's name of the system after the checks (not empty, not a
// name the race gives another system), asking first whether the bodies take names after it.
// True when the name was saved.
bool RenameSystem(SystemId SystemID, const std::string& newName);

// The default race's names of the system's bodies after `systemName` (inside an action).
void NameSystemBodies(RaceId RaceID, SystemId SystemID, const std::string& systemName);
// The default race's names of the planet's moons after `planetName`, nearest first.
void ChangeMoonNames(RaceId RaceID, int32_t PlanetID, const std::string& planetName);

// Every row of the system and what hangs on it, far-end links broken (inside an action).
void RemoveSystemRows(SystemId SystemID);
// Delete System (the referee's; the window asks kDeleteSystemQuestion1 and 2): the system and
// everything in it (RemoveSystemRows). A refused password: kNotClearedDeleteSystem.
inline const char* kNotClearedDeleteSystem = "You are not cleared to delete this system";
inline const char* kDeleteSystemQuestion1 = "Are you sure you want to delete this system?";
inline const char* kDeleteSystemQuestion2 = "Are you really, really sure? This will delete any fleets or PCFs in the system";
struct DeleteSystem {
    static constexpr const char* command = "universe.deleteSystem";
    RaceAccess access;
    SystemId systemID;
    RaceId race() const { return {}; }
    CommandRefusal check() const;
    void apply() { RemoveSystemRows(systemID); }
};

// ---- Planet and moon edits ----------------------------------------------------------------------

struct CodeEntry {
    std::string text;
    int32_t id = 0;
};
// The planet type codes (all, or those a moon may have), in table order.
std::vector<std::string> PlanetTypeCodes(bool moonsOnly);
// The mineral content classes by MinContentID: the entries of the mineral lists.
std::vector<CodeEntry> MineralContents();

// What choosing a type does to the planet dialog's mineral list and habitability box.
struct PlanetTypeRule {
    int mineralPosition = 2;  // position in MineralContents()
    bool mineralEnabled = true;
    bool hiEnabled = false;
    bool hiZero = true;  // the box is set to "0"; otherwise it keeps or shows the loaded index
};
PlanetTypeRule TypeRule(const std::string& type);

// The environment a type belongs to: the last EnvValue row whose PlanetTypes holds the code
// (letter case counts); nullopt when none does.
std::optional<int32_t> EnvironmentOf(const std::string& type);

enum class EditField { None, Type, Mineral, HabIndex, Distance, Radian };

struct EditResult {
    bool close = false;  // the dialog closes (written, or nothing left to write)
    bool written = false;
    EditField focus = EditField::None;
};

struct PlanetEntry {
    std::string type;            // "" = no type chosen
    int32_t MinContentID = 0;    // 0 = nothing chosen
    int mineralPosition = -1;    // the mineral list's position
    std::string habIndex, distance, radian;
};

// The planet's place, both required; a moon's, where an empty box reads 0.
inline const NumberField kPlanetDistance{"Distance", 0, 100, false};
inline const NumberField kPlanetRadian{"Radian", 0, 12, false};
inline const NumberField kMoonDistance{"Distance", 0, 10, false};
inline const NumberField kMoonRadian{"Radian", 0, 6, false};

// The planet dialog's Save and Delete (the right to use the dialog is checked when it opens).
EditResult SavePlanetEdit(int32_t PlanetID, const PlanetEntry& e);
EditResult DeletePlanet(int32_t PlanetID);

struct MoonEntry {
    std::string type;
    int32_t MinContentID = 0;
    std::string distance, radian;
};

// The moon dialog: Add takes the planet, Save and Delete the moon.
EditResult AddMoon(int32_t PlanetID, const MoonEntry& e);
EditResult SaveMoonEdit(int32_t MoonID, const MoonEntry& e);
EditResult DeleteMoon(int32_t MoonID);

// The right to open the planet and moon dialogs: Space Master mode or the password.
bool MayModifyPlanets();

}  // namespace vt
