#pragma once
// Generating a star system: its number, type, stars, planets, belts, moons, twin planets, native
// civilisations and warp points, on New System or beyond an explored warp point.
//
// A run first builds the whole system in memory (asking the chooser in a controlled run, rolling
// the one dice source otherwise) and then writes it in one go, so a run that cannot finish writes
// nothing, and no question is ever open while rows are half written. The written system waits
// for Save (which stores the name the user kept) or Cancel (which removes every row of it).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/command.h"
#include "universe/chooser.h"
#include "universe/rules.h"
#include "row/ids.h"

namespace vt {

// The two layouts of the system window generate alike but for a few points (planet names, the
// home planet of a race being created, default system names and the survey row's sector).
enum class SystemLayout { Full, Small };

// ---- The system being generated --------------------------------------------------------------

struct MoonPlan {
    std::string Name, Type;
    int32_t Distance = 0, Radian = 0;
    EnvValueId EnvValueID;
    MinContentId MinContentID;
};

struct PlanetPlan {
    int32_t Order = 0;
    std::string Type, Name;
    int32_t Distance = 0, Radian = 0, Mass = 0, NumMoons = 0;
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t HabIndex = 0, Picture = 0;
    int32_t TwinDistance = 0, TwinRadian = 0;
    RaceId RaceID;
    int64_t Population = 0;
    bool homePlanet = false;  // the home planet of a race being created: the default race's, 2000 PU, 100 IU
    std::vector<MoonPlan> moons;
};

struct StarPlan {
    StarTypeId StarTypeID;
    double CompanionDist = 0;
    int32_t CompanionRad = 0;
    std::vector<PlanetPlan> planets;  // twins follow the planets, in the order they arose
};

struct WarpPointRecord {
    int32_t Distance = 0;
    int32_t Radian = 0;
    int32_t WarpPointType = 0;
    int32_t Charted = 0;
    int32_t WPLink = 0;
};

struct SystemPlan {
    int32_t SystemNumber = 0;
    SystemTypeId SystemTypeID;
    int32_t AsteroidBelts = 0, TPlanets = 0, STPlanets = 0;
    // The viewing race's survey row.
    std::string Name;
    std::optional<std::string> poolName;  // the themed name it takes from the race's pool
    RaceId ControlRaceID;
    AdminCommandId SectorID;  // a sector is an administrative command
    int32_t Xcor = 0, Ycor = 0, TurnDiscovered = 0;
    bool Probe = false, fullSurvey = false;
    std::vector<StarPlan> stars;
    std::vector<WarpPointRecord> warpPoints;
};

// One orbit while a star's planets are decided.
struct PlanetRecord {
    int32_t Distance = 0;
    std::string PlanetType;
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t HabIndex = 0, Mass = 0, NumMoons = 0;
    int64_t Population = 0;
    RaceId RaceID;
    bool homePlanet = false;
    bool NoPlanet = false;
};
using PlanetRecords = std::array<PlanetRecord, 9>;

// The label of orbit slot `slot` as the controlled run shows it: "Asteroids #n" for the n-th
// belt, else "Planet #" + (orbit - belts inside it).
std::string orbitLabel(const PlanetRecords& records, int slot);

// ---- The run --------------------------------------------------------------------------------

// Raised when a roll cannot find an acceptable value within its bound of tries; the run stops
// with this message and writes nothing.
struct GenerationStopped {
    std::string message;
};

inline const char* kNoFreeSystemNumber = "No free system number could be found for a new system. Nothing was generated";
inline const char* kNoWarpPointPlace = "No free place could be found for a warp point. Nothing was generated";
inline const char* kNoMoonPlace = "No free orbit could be found for a moon. Nothing was generated";
inline const char* kGenerationEnded = "The system generation was ended. Nothing was generated";

// Bound of every re-roll loop.
inline constexpr int kMaxRerolls = 1000;

// What the window hands a run about the system it shows.
struct ShownSystem {
    SystemId SystemID;
    int32_t SystemNumber = 0, Xcor = 0, Ycor = 0;
};

// What a race being created contributes (race creation wizard).
struct RaceCreation {
    bool active = false;               // bRaceCreation
    std::array<long, 12> RaceHI{};     // 1 marks a habitability index the race lives on
};

class SystemGenerator {
public:
    explicit SystemGenerator(SystemLayout layout = SystemLayout::Full) : layout_(layout) {}

    SystemLayout layout() const { return layout_; }

    // ---- run state (the window reads it) ----
    int nGenerationMode = 0;          // 0 New System, 1 exploring, 2 into a new system, 3 link only
    bool bManualGeneration = false;
    bool bStarRandom = false;
    bool bGeneratingSystem = false;
    bool bForceNew = false;           // chkForceNew
    int nFullSurveyAnswer = 7;        // 6 Yes, 7 No
    WarpPointId nEntryWarpPointID;
    WarpPointId nLinkWarpPointID;
    SystemId nNewSystemID;
    AdminCommandId nNewSectorID;
    SystemId nExploredFromSystemID;
    bool bHWSurveyed = false, bNHWSurveyed = false, bAstSurveyed = false;
    bool bCHWSurveyed = false, bCNHWSurveyed = false, bCAstSurveyed = false, bProbed = false;
    int nWPSurveyLevel = 0;
    ShownSystem shown;
    RaceCreation raceCreation;
    GenerationChooser* chooser = nullptr;  // asked while bManualGeneration holds, and the full survey
    std::string notice;  // what the last run tells afterwards (the drawn number in use)
    RaceId runRace;      // the race the last run was for (its command's race)
    bool homeRun = false;  // the last run makes a new race's home system

    // The system of the last run, as written (stars, planets and warp points in their order).
    const SystemPlan& plan() const { return plan_; }
    // A written system waits for Save or Cancel.
    bool runWaiting() const { return bGeneratingSystem && nNewSystemID.real(); }
    // The theme pool name the last written run took (returned to the pool by Cancel).
    const std::optional<std::string>& takenPoolName() const { return plan_.poolName; }

    // ---- the steps, usable one by one ----
    // GenerateSystem: the whole system for the current mode, written at the end. Returns false
    // when the run ended without a new system (number in use, or link only).
    bool generateSystem();
    // GenerateWPRadian: a radian 1..12 at least three positions from the companion's (0: none).
    int generateWPRadian(int companionRadian);
    // GetSystemName of the window's layout: the default name of a system for the default race.
    // Takes (and, when `take`, deletes) the first themed name of the race's pool.
    std::string getSystemName(int32_t systemNumber, SystemTypeId systemTypeID, std::optional<std::string>* poolName,
                              bool take);
    // Builds the planets of one star into `star` (GeneratePlanets).
    void generatePlanets(StarPlan& star, const StarTypeRow& type, int binaryDistance, bool companion);

    // The number of the system to generate (steps of the local and distant rolls, the race's range
    // and Force New); raises GenerationStopped when none is found within the bound.
    int32_t drawSystemNumber();
    // The native civilisation roll of one body: its race and population.
    void civilisation(RaceId& raceID, int64_t& population);
    // The moon pass over planets [first, first + count) of the star: moons placed, tide locks and
    // twin planets decided, moons and asteroid fragments added.
    void moonPass(StarPlan& star, size_t firstPlanet, size_t planetCount);

    // Rules of the run, loaded at its start (tests may load and change them first).
    GenerationRules rules;
    bool rulesLoaded = false;

private:
    SystemLayout layout_;
    SystemPlan plan_;
    bool homePlanetChosen_ = false;
    SystemId existingSystemID_;  // mode 3: the system linked into

    int32_t ask(const OptionQuestion& q);
    Answer decide(const std::string& text);
    void restoreControlled();
    void showPlaceholders(const PlanetRecords& rec, bool companion);
    void showMoonCounts(const PlanetRecords& rec, bool companion);

    void generateStars(const SystemTypeRow& type);
    void generateWarpPoints(int companionRadian, const SystemTypeRow& systemType, const StarTypeRow* lastStarType);
    int32_t rollWarpPointType(int roll);
    int32_t rollWarpPointDistance(int32_t type);
    void spaceWarpPoint(std::vector<WarpPointRecord>& records, size_t n);

    void layOutOrbits(PlanetRecords& rec, const StarTypeRow& type, bool& orbit1Rolled);
    void planetTypes(PlanetRecords& rec, const StarTypeRow& type, int binaryDistance, bool companion);
    void environments(PlanetRecords& rec, bool companion);
    void natives(PlanetRecords& rec);
    void moonCounts(PlanetRecords& rec, bool companion);
    void environmentOf(const std::string& type, bool asteroid, const std::string& reiCaption, EnvValueId& envID,
                       MinContentId& minID, bool autoMinerals);

    void writeNewSystem();
    void linkToExistingSystem(int companionRadian);
};

// ---- Commands ---------------------------------------------------------------------------------
//
// The window asks the questions (the Space Master password, whether the run is controlled,
// Cancel's question) before it runs a command, and shows what the command returns; the run's own
// choices go to the generator's chooser, the window's.

enum class RunOutcome {
    Refused,     // not allowed (the command's refusal)
    Stopped,     // a roll found no value within its bound; nothing written (`message` says so)
    NotCreated,  // the drawn number is in use (New System): nothing written (`message` says so)
    Linked,      // the warp point now leads into an existing system; `systemID` is that system
    Generated,   // a new system waits for Save or Cancel; `systemID` is it
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Refused;
    SystemId systemID;
    std::string message;  // what the run tells the user afterwards; empty when nothing
};

inline const char* kNotAllowedToGenerate = "You are not allowed to generate new systems - Sorry";
inline const char* kControlQuestion = "Do you wish to control the system generation";
inline const char* kFullSurveyQuestion = "Do you want this system to be fully surveyed?";
inline const char* kNotClearedToExplore =
    "You are not cleared to explore warp points. You may enter explored warp points";
inline const char* kAlreadyExplored = "Warp Point has already been explored";
inline const char* kNoExploreRecord = "No race system survey record of the warp point's system - cmdExplore";
inline const char* kBlackHoleWarpPoint = "This warp point leads into a black hole and cannot be explored";
inline const char* kEnterSystemName = "Please enter system name";
inline const char* kNoGeneratedSurvey = "No race system survey record of the generated system";
inline const char* kSystemNameExists = "This system name already exists for this race. Please enter a different name";
inline const char* kCancelQuestion = "Are you sure you want to cancel this system";
inline const char* kHomeSystemReminder =
    "Remember to fill in the racial environment tolerances upon returning to the Race screen";
inline const char* kHomeSystemReminderSmall =
    "Remember to fill in the racial tolerances upon returning to the Race screen";
inline const char* kRaceWizardHomeDone =
    "System Generation complete. This system has been assigned as your home system. When you are ready to continue "
    "with the Race Wizard, please press Close (bottom right)";
inline const char* kRaceWizardHomeDoneTitle = "Race Wizard Home System Creation Complete";

inline const char* kHasHomeSystem = "This race has a home system already";

// New System for `raceID` (the race shown): its survey rows, names and control. The Space
// Master's (the window asks the password outside Space Master mode and shows kNotAllowedToGenerate
// when it is refused). `newRaceHome` is the run of a new race's home system (the race window's New,
// the race creation wizard): controlled, asked no control question, for a race without a home
// system yet. The generated rows are written at the end of the run; a run that stops writes nothing.
struct GenerateNewSystem {
    static constexpr const char* command = "universe.newSystem";
    RaceAccess access;
    SystemGenerator* gen = nullptr;
    bool controlled = false;  // the answer to kControlQuestion
    RaceId raceID;
    bool newRaceHome = false;
    RunResult out;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// Explore WP on a warp point of the shown system, whose Destination column reads `destination`,
// for `raceID` (the race shown): follows an existing link at once, or generates beyond the warp
// point. The Space Master's (the window shows kNotClearedToExplore when the password is refused).
struct ExploreWarpPoint {
    static constexpr const char* command = "universe.exploreWarpPoint";
    RaceAccess access;
    SystemGenerator* gen = nullptr;
    WarpPointId warpPointID;
    std::string destination;
    RaceId raceID;
    RunResult out;
    NamedRows rows() const { return NamedRows().subject(raceID).known(warpPointID); }
    CommandRefusal check() const;
    void apply();
};

// Save: stores `name` (cut to its length by the window) as the run race's name of the run's
// system and ends the run. After a home run the system is the race's home (`homeSet`) and
// `reminder` is the tolerances' reminder; in the race creation wizard the window says
// kRaceWizardHomeDone (`wizardHomeSet`). Refused silently without a run waiting.
struct SaveGeneratedSystem {
    static constexpr const char* command = "universe.saveGeneratedSystem";
    RaceAccess access;
    SystemGenerator* gen = nullptr;
    std::string name;
    bool raceWizardOpen = false;
    std::string reminder;
    bool wizardHomeSet = false;
    bool homeSet = false;
    NamedRows rows() const;  // the race the run was for and the system it made
    CommandRefusal check() const;
    void apply();
};

// Cancel, after kCancelQuestion: removes every row of the run's system (stars, planets, moons,
// warp points, survey rows of every race), unlinks the explored warp point and returns the themed
// name to the pool. Refused silently without a run waiting (a saved system stays).
struct CancelGeneratedSystem {
    static constexpr const char* command = "universe.cancelGeneratedSystem";
    RaceAccess access;
    SystemGenerator* gen = nullptr;
    NamedRows rows() const;  // the race the run was for and the system it made
    CommandRefusal check() const;
    void apply();
};

// The rows of one system, removed in one pass per table.
void deleteSystemRows(SystemId systemID);

}  // namespace vt
