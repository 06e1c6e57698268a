#pragma once
// The system window without its widgets: what both layouts of "System Display and Generation"
// share. It reads one system as the default race knows it (type, survey, stars, planets, moons,
// warp points, fleets), fills the lists, stores the race's choices of controlling race, sector
// and ICN status, keeps the race's notes, lays out the print-out, and runs New System, Explore WP,
// Save and Cancel through the generation code. The windows only show what it hands back and
// apply its control settings by object name.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "universe/generation.h"
#include "universe/icn.h"
#include "row/ids.h"

namespace vt {

// ---- View modes and star layouts ----------------------------------------------------------------

enum class ViewMode { Generate = 1, Browse = 2, Empty = 3, System = 4 };
enum class StarLayout { None = 0, Single = 1, Binary = 2, Hidden = 3 };

enum class ControlProperty { Enabled, Visible };

// The controls the view modes and switches set, by what they are; the window keeps their boxes.
enum class SystemControl {
    Close, Delete, Save, Generate, AsteroidColony, Probe, ResetProbe, DeleteSystem, Reveal, Rename, Notes,
    SystemMap, Timeline, Print, Items, Location, Galaxy, SurveyOrders, Survey, SystemName, Systems, Explore,
    Enter, PrimaryPlanets, CompanionPlanets, WarpPoints, Moons, PrimaryType, CompanionType, CompanionRadian,
    CompanionDistance, DistanceLabel, RadianLabel, PrimaryLabel, CompanionLabel, WarpPointsLabel, MoonsLabel,
    OpenPlanet, ICNChoice, Fleets, FleetsLabel, ICNLabel, PositionWarpPoint, HideWarpPoint, Depopulate,
    OtherNames, LocationPicture, SystemInfo, PlanetPanel, SystemType, SystemID, SystemIDLabel,
    DateDiscoveredLabel, UpdatePlanet, PlanetNameLabel, PopulationLabel, PlanetRaceLabel, Population,
    PlanetName, PlanetRace,
};

// One property of one control as a view or switch leaves it.
struct ControlSetting {
    SystemControl control;
    ControlProperty property;
    bool value;
};

// The settings of a view mode (ButtonView), in table order. Controls a layout does not have are
// skipped by the layout; a mode outside 1..4 gives none.
std::vector<ControlSetting> buttonView(int viewMode);
// The star fields of a star layout (ControlVisibility). The small-screen layout knows 0..2 and
// only the star fields; the full-size layout also 3 and its system fields.
std::vector<ControlSetting> controlVisibility(int starLayout, SystemLayout layout);
// The population editing switch (AllowUpdate / PreventUpdate).
std::vector<ControlSetting> allowUpdate();
std::vector<ControlSetting> preventUpdate();

// ---- Rows the window shows ----------------------------------------------------------------------

struct ListEntry {
    std::string text;
    int32_t item = 0;
};

using GridRow = std::vector<std::string>;

// Grid columns (SetUpPlanetaryGrid); the last column of each grid holds the row's key.
const std::vector<std::string>& planetGridHeadings();
const std::vector<std::string>& moonGridHeadings();
std::vector<std::string> warpPointGridHeadings(SystemLayout layout);
// The designed rows of the warp point grid; the grid grows for more warp points.
inline constexpr int kWarpPointRows = 15;

// The ICN statuses, at the positions of their codes.
const std::array<const char*, 6>& icnTexts();

struct StarShown {
    StarId StarID;
    std::string StarTypeName;
    bool PlanetsPossible = false;
    double CompanionDist = 0;
    int32_t CompanionRad = 0;
    std::vector<GridRow> planets;    // filled when PlanetsPossible
    std::vector<int32_t> colours;    // row colours (kNoColour: as it was)
    std::vector<PlanetId> moonKeys;  // the planet's key for the moon grid, none for none
};

// The moons of a planet (or the asteroids of a belt) as the grid shows them.
struct MoonList {
    std::vector<GridRow> rows;
    std::vector<std::string> toolTips;
};

// How a showing of a system ended.
enum class ShowOutcome { NoSystem, NoSurveyRecord, NeverEntered, Shown };

// What a showing of a system reads.
struct SystemShown {
    SystemId SystemID;
    int32_t SystemNumber = 0;
    std::string SystemTypeName;
    int StarsPossible = 0;
    bool surveyFound = false;  // the viewing race's survey row exists
    ShowOutcome outcome = ShowOutcome::NoSystem;
    std::string refusal;       // why it is not shown (kNoSurveyRecord, kNeverEntered): the window says it
    bool notEntered = false;   // the race never entered it (shown to the Space Master only)
    int ICNStatus = 0;
    AdminCommandId SectorID;
    int32_t TurnDiscovered = 0;
    RaceId ControlRaceID;
    std::optional<std::string> controlRaceTitle;  // nullopt: no controlling race, or its row is missing
    std::string warpPointCaption;
    std::vector<StarShown> stars;  // primary first
    std::vector<GridRow> warpPoints;
    std::vector<ListEntry> fleets;
    bool blackHole() const { return SystemTypeName == "Black Hole"; }
};

// The window state of the shown system, shared by both layouts under these names.
struct SystemWindowState {
    SystemId nSystemID;
    int32_t nSystemNumber = 0;
    int32_t nSystemXcor = 0, nSystemYcor = 0;
    bool bHWSurveyed = false, bNHWSurveyed = false, bAstSurveyed = false;
    bool bCHWSurveyed = false, bCNHWSurveyed = false, bCAstSurveyed = false;
    int nWPSurveyLevel = 0;  // 0 none, 1 rough, 2 detailed
    bool bProbed = false;
    int nStarCount = 0;      // StarsPossible of the shown system
    bool bUpdatingDisplay = false;   // the window fills its own controls: list handlers store nothing
    bool bSystemListClick = false;   // a showing runs: the sector handler stores nothing
    bool bPopulationUnchanged = true;
    std::string sSelectSystemName;   // the entry the next system list fill selects
    int nPreviousSystemIndex = 0;    // the list entry shown before Explore generated a system
};

inline const char* kNoSurveyRecord = "No race survey record in cboSystems_click";
inline const char* kNeverEntered =
    "That system cannot be viewed as it has never been entered by the currently viewing race";
inline const char* kNoSystemSelected = "No system selected";
inline const char* kIncludeMoonsQuestion = "Would you like to include moons in the print?";
inline const char* kOneWarpPointOnly = "This system only has one Warp Point";
inline const char* kNoSectorSurveyRow = "ERROR: Cannot find race system survey record";
inline const char* kSelectRaceFirst = "Please select a default race before viewing systems";
inline const char* kNoHomeworldInfo = "No Homeworld information set up. Check the Race window (F2)";
inline const char* kRaceNotFoundLaunch = "ERROR: Race not found in LaunchSystemWindow";

// ---- Race checks of the openers ----------------------------------------------------------------

// The checks and hand-over values of opening the system window for the default race: `open` false
// when it must not open; `message` what the opener shows first. Sets
// windowValues().nLaunchSystemID to the race's home system when no system was asked for.
struct SystemWindowLaunch {
    bool open = false;
    std::string message;
};
SystemWindowLaunch prepareSystemWindowLaunch(SystemId systemID);

// ---- Print-out --------------------------------------------------------------------------------

// One printed line: texts at tab columns (column 1 is the line's start), counted in average
// character widths of the line's font.
struct PrintCell {
    int tab = 1;
    std::string text;
};
struct PrintLine {
    bool bold = false;
    int pointSize = 12;
    int indentTwips = 0;
    std::vector<PrintCell> cells;  // empty: an empty line
};

// ---- Location picture ----------------------------------------------------------------------------

struct LocationDot {
    SystemId SystemID;
    double x = 0, y = 0;  // twips within the picture
    int32_t colour = -1;  // RGB of the controlling race (red lowest); -1 the picture's foreground
    bool ringed = false;  // the shown system
};
// The dots of the systems the default race knows, scaled into a picture of the given size.
// Nothing is drawn when the race knows no system or every one lies at 0,0 (no scale exists).
std::vector<LocationDot> systemLocations(SystemId shownSystemID, double width, double height);

// ---- The model --------------------------------------------------------------------------------

class SystemWindowModel {
public:
    explicit SystemWindowModel(SystemLayout layout);

    SystemLayout layout() const { return gen.layout(); }
    SystemWindowState state;
    SystemGenerator gen;
    bool actualPop = false;  // "Show Actual Pop" of the full-size layout
    bool newRaceHome = false;  // opened to make a new race's home system
    // The race whose view the window shows: the logged-on race when it opened. Its actions act
    // for this race even if the log-on has changed since (the window then closes with its access).
    RaceId shownRace;

    bool generating() const { return gen.bGeneratingSystem; }

    // The caption built once per opening: the designed caption, the race, its tolerances and the
    // Space Master mark.
    std::string caption(const std::string& designed) const;
    // A new race's home system: the race's own tolerances when it has chosen them (the race
    // wizard), else the default ones (T worlds of indexes 3 to 7) until the race window's are filled in.
    static void setNewRaceTolerances(RaceId raceID = {});

    // The lists (PopulateSystemList, PopulateRaceList, PopulateSectors, PopulateICNList).
    std::vector<ListEntry> systemList() const;
    // The entry PopulateSystemList selects: the last exactly equal to sSelectSystemName, else -1;
    // clears sSelectSystemName.
    int takeSelectPosition(const std::vector<ListEntry>& systems);
    struct RaceLists {
        std::vector<ListEntry> races;         // cboRace, cboRace2
        std::vector<ListEntry> controlRaces;  // cboControlRace, "No controlling race" first
    };
    RaceLists raceLists() const;
    std::vector<ListEntry> sectorList() const;
    // The stored status of the shown system; -1 when none (no row, or a value outside 0..5).
    int storedICNStatus() const;

    // The showing of a system (cboSystems.Click): reads it and sets the window state. A system
    // the race holds no survey row for, or (outside Space Master mode) never entered, shows its
    // message and leaves no system shown: the state names no system, so no command acts on the
    // one shown before.
    SystemShown show(SystemId systemID);
    // Planet rows of one star (DisplayPlanets) with the state's survey flags.
    void planetRows(StarShown& star, bool companion) const;
    // Moons of a planet, or the asteroids of a belt, of the primary or companion star.
    MoonList moonRows(PlanetId planetID, bool companion) const;
    std::vector<GridRow> warpPointRows(SystemId systemID) const;
    std::vector<ListEntry> fleetList() const;

    // The ICN status chosen in the side list, as the window asks about it: the refusal (a system
    // of one warp point has no link to lay), or the question when the system lacks the buoys the
    // layout needs (a No shows the stored status again: storedICNStatus).
    struct ICNChoice {
        std::string refusal, question;
    };
    ICNChoice icnChoice(int status) const;

    // Notes of the default race on a system.
    std::string openNotes(SystemId systemID);  // adds the empty row when missing
    // The notes box of the full-size layout: the race's note, a "No notes" row added when missing.
    std::string notesOf(SystemId systemID);

    // The print-out of what the window shows; `moons(planetRow, companion)` gives the moon rows
    // of a planet row (the window reselects it). Empty when nothing is printed.
    struct PrintSource {
        int selectedSystem = -1;
        std::string systemName, systemNumber, primaryType;
        bool primaryGridVisible = false, companionVisible = false, companionGridVisible = false;
        std::string companionType, companionDist, companionRad;
        std::vector<GridRow> primaryRows, companionRows, warpPoints;
    };
    // The window refuses it without a system (kNoSystemSelected) and asks first whether the
    // moons go in (kIncludeMoonsQuestion).
    std::vector<PrintLine> printOut(const PrintSource& src, bool withMoons,
                                    const std::function<std::vector<GridRow>(int row, bool companion)>& moons);

    // Before a generation run (New System, Explore WP): the generator learns the shown system and
    // reads the rules afresh, so modifiers saved meanwhile apply.
    void prepareRun();
};

// ---- The side lists and the notes: the viewing race's own records of the system -------------------

// The controlling race (none, or a race of the game), the sector (none, or one of the race's own)
// and the ICN status the race records for the system; refused for a system it has no survey record
// of (kNoSectorSurveyRow).
struct SetControlRace {
    static constexpr const char* command = "universe.setControlRace";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    RaceId controlRaceID;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).named(controlRaceID); }
    CommandRefusal check() const;
    void apply();
};
struct SetSector {
    static constexpr const char* command = "universe.setSector";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    AdminCommandId sectorID;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).own(sectorID); }
    CommandRefusal check() const;
    void apply();
};
struct SetICNStatus {
    static constexpr const char* command = "universe.setICNStatus";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    Typed<kICNStatusField, int> status = 0;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(status); }
    CommandRefusal check() const;
    void apply();
};
// The race's notes on the system (the notes window made their row on opening).
inline const char* kNoSystemNotes = "No record of the notes on this system";
struct SaveSystemNotes {
    static constexpr const char* command = "universe.saveSystemNotes";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    std::string text;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
