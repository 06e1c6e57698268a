#pragma once
// Editing a system and its bodies: the populations of a planet or moon, the machine-race growth
// switches, asteroid colonies, depopulating, renaming (with the bodies named after the system),
// deleting a system, and the planet and moon edits. Each is a command; its window asks the
// questions (the Space Master password among them) and builds it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "row/ids.h"

namespace vt {

// What a body of the system window is: a planet of the primary or the companion star, or a moon.
inline constexpr int kPrimaryPlanet = 0, kCompanionPlanet = 1, kMoonBody = 2;

// ---- Bodies --------------------------------------------------------------------------------------

// A planet or a moon: the one whose id is set (neither: no body).
struct BodyKey {
    PlanetId planet;
    MoonId moon;
    static BodyKey ofPlanet(PlanetId p) { return {p, {}}; }
    static BodyKey ofMoon(MoonId m) { return {{}, m}; }
    bool isMoon() const { return moon.value() != 0; }
    bool any() const { return planet.value() != 0 || moon.value() != 0; }
    friend bool operator==(const BodyKey&, const BodyKey&) = default;
};

// One Planet or Moon row: the columns the editing commands read.
struct BodyRecord {
    BodyKey key;
    StarId StarID;      // planets
    PlanetId PlanetID;  // planets: itself; moons: the planet it orbits
    std::string Name, Type;
    int32_t NumMoons = 0;
    MinContentId MinContentID;
    EnvValueId EnvValueID;
    double HabIndex = 0, Distance = 0, Radian = 0;
    RaceId RaceID, RaceID2;
    double Population = 0, Population2 = 0, IU = 0, IU2 = 0;
    bool MRGrowth1 = false, MRGrowth2 = false;
};
std::optional<BodyRecord> ReadBody(BodyKey body);

// Whether the race has probed the system of the body (knows its populations).
bool BodyProbed(BodyKey body, RaceId raceID);

// ---- Populations ---------------------------------------------------------------------------------

// The population panel as the user left it. A figure box reading "?" is one the viewing race
// does not know (an unprobed system): then the stored slots are kept as they are.
struct PopulationEntry {
    std::string name;
    RaceId race1, race2;  // the race chosen; none = no choice
    std::string pop1, pop2, iu1, iu2;
    // A panel without IU boxes: before a population makes the stored IU above its half fall to
    // the half, the user is asked (No saves nothing).
    bool askIULoss = false;
    // The body as the panel read it (nullopt when its populations were unknown to the viewer):
    // a slot's race, population or IU left as shown keeps the stored value, and one changed here
    // and by another copy meanwhile refuses the save.
    std::optional<BodyRecord> shown;
};

// The figure boxes of Save Planet, in the order the panel reads them: any figure; a population of
// 0 or below leaves its slot empty, and one above what its month's figures can be worked from
// (economy::largestPopulation) is refused by the save.
inline constexpr const char* kNegativeIUHarm = "IU below 0 would be booked as industry sold that never stood";
inline constexpr NumberField kPopulation1Field{"Population 1", -kLargestShownFigure, kLargestShownFigure, false};
inline constexpr NumberField kIU1Field{"IU of population 1", 0, kLargestShownFigure, false, nullptr, kNegativeIUHarm};
inline constexpr NumberField kPopulation2Field{"Population 2", -kLargestShownFigure, kLargestShownFigure, false};
inline constexpr NumberField kIU2Field{"IU of population 2", 0, kLargestShownFigure, false, nullptr, kNegativeIUHarm};

// The panel's figures read: each slot's race, population and IU; `unknown` when a box read "?".
// The figures are the referee's to type: a player's save keeps them as stored or is refused.
struct PopulationFigures {
    bool unknown = false;
    RaceId race[2];
    Typed<kPopulation1Field, double, TypedBy::Referee> pop1 = 0;
    Typed<kIU1Field, double, TypedBy::Referee> iu1 = 0;
    Typed<kPopulation2Field, double, TypedBy::Referee> pop2 = 0;
    Typed<kIU2Field, double, TypedBy::Referee> iu2 = 0;
    double pop(int slot) const { return slot == 0 ? pop1 : pop2; }
    double iu(int slot) const { return slot == 0 ? iu1 : iu2; }
    // A box that read "?" leaves every slot as stored: nothing was typed.
    auto typedNumbers() const {
        return typedMembers(when(!unknown, pop1), when(!unknown, iu1), when(!unknown, pop2), when(!unknown, iu2));
    }
};
// The typed entries: two different races, figures within their ranges (unless unknown), a name.
// The refusal, or none with `out` filled. Reads no row.
CommandRefusal ReadPopulationEntry(const PopulationEntry& e, PopulationFigures& out);

struct PopulationSave {
    bool saved = false;    // the save went through (a placement refusal still saves nothing)
    bool refused = false;  // refused by a placement rule after the checks
    bool changedElsewhere = false;  // refused: another copy changed a slot the user changed
    bool slotsChanged = false;      // a race, population or IU was written
    // The IU boxes as stored (capped at half the population).
    std::string iu1, iu2;
    // The body's grid row: name, race ("-" for an empty slot 1) and population ("250*" when a
    // second population lives there).
    std::string nameCell, raceCell, popCell;
};

inline const char* kNotClearedUpdatePlanet = "You are not cleared to update Planet Information - Sorry";

// Save Planet: the viewing race's name for the body, and its slots. A change of a race, a
// population or an IU takes the Space Master (kNotClearedUpdatePlanet); the name alone the race's
// player. The window asks, after SavePopulationPlan, the Space Master password where the slots
// change and the IU questions, and cuts the name to its length.
struct SavePopulation {
    static constexpr const char* command = "universe.savePopulation";
    RaceAccess access;
    RaceId raceID;  // the viewing race
    BodyKey body;
    std::string name;
    PopulationFigures typed;
    std::optional<BodyRecord> shown;  // as PopulationEntry::shown
    PopulationSave out;               // what apply() stored
    NamedRows rows() const {
        return NamedRows().subject(raceID).known(body.planet).known(body.moon).named(typed.race[0]).named(typed.race[1]);
    }
    auto typedNumbers() const { return typedMembers(typed); }
    CommandRefusal check() const;
    void apply();
};

// What Save Planet meets before its right: the body gone or changed elsewhere (the refusal), and
// whether the slots change (the Space Master is asked) and the IU questions of a panel without
// IU boxes, in their order.
struct PopulationPlan {
    CommandRefusal refusal;
    bool changedElsewhere = false;
    bool slotsChange = false;
    std::vector<std::string> iuQuestions;
};
PopulationPlan SavePopulationPlan(BodyKey body, const PopulationFigures& typed, const std::optional<BodyRecord>& shown);

// True for a race of the machine-race government type; nullopt when the race has no row.
std::optional<bool> IsMachineRace(RaceId RaceID);

// The growth switch of slot 1 or 2 of the body (the referee's; the window asks the password and
// shows kNotClearedUpdatePlanet when refused).
struct SetGrowthSwitch {
    static constexpr const char* command = "universe.setGrowthSwitch";
    RaceAccess access;
    BodyKey body;
    int slot = 1;
    bool on = false;
    NamedRows rows() const { return NamedRows().named(body.planet).named(body.moon); }
    CommandRefusal check() const;
    void apply();
};

// ---- Asteroid colonies --------------------------------------------------------------------------

// The counts are 16-bit whole numbers; a count beyond the belt's room fills it, and the message
// says how many were made.
inline constexpr int kMaxColonyPopulation = 16;
inline constexpr int kMaxColonies = 32767;
// The counts as the command takes them (the boxes read them through ReadAstColonyCounts).
inline constexpr NumberField kColonyCountField{"Number of colonies", 0, kMaxColonies, true, nullptr,
                                           "a count below 0 is never reached, so it would fill every hex of the belt"};
inline constexpr NumberField kColonyPopulationField{"Population of each colony", 0, kMaxColonyPopulation, true, nullptr,
                                                "a colony of fewer than 0 PU would take population from its race's totals"};

struct AstColonyCounts {
    Typed<kColonyCountField, int32_t> colonies = 0;         // 0 = nothing to do
    Typed<kColonyPopulationField, int32_t> population = 0;  // of each colony
    auto typedNumbers() const { return typedMembers(colonies, population); }
};

inline const char* kColonyCountRange = "Please enter a number of colonies from 0 to 32767";
// The dialog's check of its two boxes; nullopt when refused, with the message the dialog shows in
// `refusal`.
std::optional<AstColonyCounts> ReadAstColonyCounts(const std::string& population, const std::string& number, std::string& refusal);

// The system hexes of a belt at `distance`: 6 for 1-12, 12 for 13-24, ...; none below 1.
int32_t BeltHexCount(double distance);

// "Asteroid 7C": the name of the asteroid that joins `countAtHex` others in hex `hex`.
std::string AsteroidName(int32_t hex, int32_t countAtHex);

inline const char* kNotClearedAstColony = "You are not cleared to create Asteroid Colonies - Sorry";
inline const char* kAstColonyQuestion =
    "Do you wish to create multiple asteroid colonies? Press No to create a single uninhabited asteroid";
// Whether `access` needs the Space Master's for asteroid colonies: outside Space Master mode
// unless players update their own data.
bool AsteroidColoniesNeedSpaceMaster(const RaceAccess& access);

// Colonies of the acting race on the belt, each of `counts.population`: the uninhabited asteroids
// first, then new ones hex by hex, five to a hex. The window asks the question kAstColonyQuestion
// (after mayRun), then the counts.
struct CreateAsteroidColonies {
    static constexpr const char* command = "universe.createAsteroidColonies";
    static constexpr const char* noRace = "Please select a race";
    RaceAccess access;
    RaceId raceID;  // the race whose colonies they are
    PlanetId beltID;
    AstColonyCounts counts;
    int32_t created = 0;  // by apply()
    NamedRows rows() const { return NamedRows().subject(raceID).known(beltID); }
    auto typedNumbers() const { return typedMembers(counts); }
    CommandRefusal check() const;
    void apply();
    // "25 Colonies created. Total emplaced population: 250"
    std::string doneText() const;
};

// The hex as the command takes it, any whole number it holds: the belt's own count of hexes bounds
// it in check(), with the prompt's own sentence (the box's 0, Cancel, adds nothing and never
// reaches it).
inline const char* kAsteroidHexOutOfRange = "Please choose a system hex within the specified range";
inline constexpr NumberField kAddAsteroidHexField{"System hex", -2147483648.0, 2147483647.0, true};

// One uninhabited asteroid in hex `hex` of the belt (the answer to AsteroidHexPrompt). Refuses a
// hex beyond the belt and one that holds five asteroids already.
struct AddAsteroid {
    static constexpr const char* command = "universe.addAsteroid";
    static constexpr const char* noRace = "Please select a race";
    RaceAccess access;
    RaceId raceID;  // the race acting
    PlanetId beltID;
    Typed<kAddAsteroidHexField, int32_t> hex = 0;
    NamedRows rows() const { return NamedRows().subject(raceID).known(beltID); }
    auto typedNumbers() const { return typedMembers(hex); }
    CommandRefusal check() const;
    void apply();
};
// "Select system hex (1-12)"; its title is kAsteroidHexTitle and its field kAsteroidHexField
// (Cancel is 0: no asteroid).
std::string AsteroidHexPrompt(PlanetId beltID);
inline const char* kAsteroidHexTitle = "Select System Hex";
inline constexpr NumberField kAsteroidHexField{"System hex", -2147483648.0, 2147483647.0, true};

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
    NamedRows rows() const { return NamedRows().named(systemID); }
    CommandRefusal check() const { return std::nullopt; }
    void apply();
};

// Numerals and letters of renamed bodies; they go on past the old tables (XX, XXI, ...; F, G,
// ..., Z, AA, AB, ...). 0 gives "0".
std::string RomanNumeral(int32_t n);
std::string MoonLetter(int32_t m);

// The race's name of the system; nullopt when it has no survey record of it.
std::optional<std::string> RaceSystemName(RaceId RaceID, SystemId SystemID);

// The race's name of the system (cut to its length by the window), after the checks: a survey
// record, not empty, not a name the race gives another system. With `nameBodies` the bodies
// take names after it (asked by the window first where RenameAsksAboutBodies).
inline const char* kRenameBodiesQuestion = "Do you wish to rename the planets and moons to match the system name?";
struct RenameSystem {
    static constexpr const char* command = "universe.renameSystem";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    std::string newName;
    bool nameBodies = false;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};
// Whether a rename asks kRenameBodiesQuestion: the system has a star.
bool RenameAsksAboutBodies(SystemId SystemID);

// The race's names of the system's bodies after `systemName` (inside an action).
void NameSystemBodies(RaceId RaceID, SystemId SystemID, const std::string& systemName);
// The race's names of the planet's moons after `planetName`, nearest first.
void ChangeMoonNames(RaceId RaceID, PlanetId PlanetID, const std::string& planetName);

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
    NamedRows rows() const { return NamedRows().named(systemID); }
    CommandRefusal check() const;
    void apply() { RemoveSystemRows(systemID); }
};

// ---- Planet and moon edits ----------------------------------------------------------------------

struct CodeEntry {
    std::string text;
    MinContentId id;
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
std::optional<EnvValueId> EnvironmentOf(const std::string& type);

enum class EditField { None, Type, Mineral, HabIndex, Distance, Radian };

// A box of the planet or moon dialog refused: the message and the box to go to.
struct EntryRefusal {
    std::string text;
    EditField focus = EditField::None;
};

struct PlanetEntry {
    std::string type;            // "" = no type chosen
    MinContentId MinContentID;   // none = nothing chosen
    int mineralPosition = -1;    // the mineral list's position
    std::string habIndex, distance, radian;
};

// The planet's place, both required; a moon's, where an empty box reads 0. A planet's distance is
// any number the system map can still draw: it places the planet that many hexes out, and a belt
// there gets an asteroid row for each hex of its orbit (6 for every 12 of distance).
inline constexpr NumberField kPlanetDistance{"Distance", -12000, 12000, false, nullptr,
                                         "a belt there has an asteroid in each hex of its orbit, and the system map draws them all"};
// A planet's radian takes any value short of where the month's turn of each planet on by one radian
// would be lost in the number's rounding.
inline constexpr NumberField kPlanetRadian{"Radian", -1e14, 1e14, false, nullptr,
                                       "the month moves a planet on by one radian, which a larger number cannot show"};
inline constexpr NumberField kMoonDistance{"Distance", 0, 10, false};
inline constexpr NumberField kMoonRadian{"Radian", 0, 6, false};
// Any whole index: only 0 to 11 name a habitability entry, and the growth, freight and system
// windows read the index as a 32-bit whole number.
inline constexpr NumberField kHabIndexField{"Habitability index", -2147483648.0, 2147483647.0, true, nullptr,
                                        "the growth and freight steps read it as a 32-bit whole number"};

inline const char* kNotClearedModifyPlanets = "You are not cleared to modify planets - Sorry";
inline const char* kPlanetNotFound = "Error: Planet record not found";
inline const char* kMoonNotFound = "Error: Moon record not found";

// The planet dialog's boxes read.
struct PlanetFigures {
    std::string type;
    MinContentId MinContentID;
    Typed<kHabIndexField, int32_t> habIndex = 0;
    Typed<kPlanetDistance> distance = 0;
    Typed<kPlanetRadian> radian = 0;
    auto typedNumbers() const { return typedMembers(habIndex, distance, radian); }
};
// The planet dialog's checks, in its order. Reads no row.
std::optional<EntryRefusal> ReadPlanetEntry(const PlanetEntry& e, PlanetFigures& out);

// The planet dialog's Save (the referee's: the right to open the dialog is asked when it opens).
// Turning the planet into a belt replaces its moons by asteroids; the window asks
// kToBeltQuestion first where MakesAsteroidBelt. A planet gone closes the dialog unasked.
inline const char* kToBeltQuestion =
    "Are you sure you want to make this an asteroid belt? Any existing moons and their populations will be deleted";
bool MakesAsteroidBelt(const BodyRecord& planet, const std::string& newType);
struct SavePlanet {
    static constexpr const char* command = "universe.savePlanet";
    RaceAccess access;
    PlanetId planetID;
    PlanetFigures figures;
    NamedRows rows() const { return NamedRows().named(planetID).named(figures.MinContentID); }
    auto typedNumbers() const { return typedMembers(figures); }
    CommandRefusal check() const;
    void apply();
};
// The planet dialog's Delete (asked first: kDeletePlanetQuestion): the planet with its moons,
// names and forces.
inline const char* kDeletePlanetQuestion = "Are you sure you want to delete this planet (and any populations)?";
struct DeletePlanet {
    static constexpr const char* command = "universe.deletePlanet";
    RaceAccess access;
    PlanetId planetID;
    NamedRows rows() const { return NamedRows().named(planetID); }
    CommandRefusal check() const;
    void apply();
};

struct MoonEntry {
    std::string type;
    MinContentId MinContentID;
    std::string distance, radian;
};
struct MoonFigures {
    std::string type;
    MinContentId MinContentID;
    Typed<kMoonDistance> distance = 0;
    Typed<kMoonRadian> radian = 0;
    auto typedNumbers() const { return typedMembers(distance, radian); }
};
// The moon dialog's checks, in its order. Reads no row.
std::optional<EntryRefusal> ReadMoonEntry(const MoonEntry& e, MoonFigures& out);

// The moon dialog: Add takes the planet, Save and Delete the moon (the referee's, as the planet
// dialog). A moon gone closes Save unasked; Delete asks kDeleteMoonQuestion first.
inline const char* kDeleteMoonQuestion = "Are you sure you want to delete this moon (and any populations)?";
struct AddMoon {
    static constexpr const char* command = "universe.addMoon";
    RaceAccess access;
    PlanetId planetID;
    MoonFigures figures;
    NamedRows rows() const { return NamedRows().named(planetID).named(figures.MinContentID); }
    auto typedNumbers() const { return typedMembers(figures); }
    CommandRefusal check() const;
    void apply();
};
struct SaveMoon {
    static constexpr const char* command = "universe.saveMoon";
    RaceAccess access;
    MoonId moonID;
    MoonFigures figures;
    NamedRows rows() const { return NamedRows().named(moonID).named(figures.MinContentID); }
    auto typedNumbers() const { return typedMembers(figures); }
    CommandRefusal check() const;
    void apply();
};
struct DeleteMoon {
    static constexpr const char* command = "universe.deleteMoon";
    RaceAccess access;
    MoonId moonID;
    NamedRows rows() const { return NamedRows().named(moonID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
