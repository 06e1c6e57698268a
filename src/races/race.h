#pragma once
// The races of the current game as the race window keeps them: the lists it offers, the reading
// of one race for showing, and the three actions that change data (New, Save, Delete), with the
// editing aids of the window's boxes as plain rules. The windows ask the questions and show the
// messages; each action is meant to run inside one vt::runAction.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
#include "core/fillers.h"
#include "core/media.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt {

class Database;
namespace row {
struct Race;
}

inline const char* kRaceTitlePlaceholder = "Enter Race Title";
inline const char* kRaceNamePlaceholder = "Enter Race Name";
constexpr int kMaxRaceTitleLength = 40;
// The three racial statistics are rolled as percentiles, but the referee may store any whole
// number (a race below its roll, -5, or above it, 150): each reader of them works in wider
// figures and bounds what it makes, so the boxes take what their columns hold.
inline constexpr NumberField kMilitancyField{"Racial Militancy", -2147483648.0, 2147483647, true};
inline constexpr NumberField kDeterminationField{"Racial Determination", -2147483648.0, 2147483647, true};
inline constexpr NumberField kChauvinismField{"Racial Chauvinism", -2147483648.0, 2147483647, true};
// The whole part of the mean of the three; the referee may set it by hand.
inline constexpr NumberField kOutlookField{"Racial Outlook", -2147483648.0, 2147483647, true};
// The other number boxes of the race window, each within what its column and its readers take.
// Tech levels go down to -2 (pre-industrial); the war check refuses any below.
inline constexpr NumberField kTechLevelField{"Current Tech Level", -2, 32767, true};
inline constexpr NumberField kContactsField{"Successful Contacts", -2147483648.0, 2147483647, true};
inline constexpr NumberField kRedField{"Red", 0, 255, true};
inline constexpr NumberField kGreenField{"Green", 0, 255, true};
inline constexpr NumberField kBlueField{"Blue", 0, 255, true};
// The map is drawn this many times larger across (1 when below 1).
inline constexpr NumberField kMapSizeField{"Map Size", -2147483648.0, 2147483647, true};
// The exploration bounds are system numbers of the game (0: no bound).
NumberField minSystemField(long numberOfSystems);
NumberField maxSystemField(long numberOfSystems);
// What the short name keeps, as the wizard's box does.
constexpr int kMaxRaceNameLength = kMaxRaceTitleLength;

// Messages of the race window's actions.
inline const char* kUniqueRaceTitle = "Please enter a unique Race title";
inline const char* kUniqueRaceName = "Please enter a unique Race name";
inline const char* kEnterTechLevel = "Please enter a Race tech level";
inline const char* kChooseGovType = "Please select a government type for the race before saving it";
inline const char* kRaceNotFoundOnShow = "No Record of Race in cboRace_Click";
inline constexpr const char* kRaceNotFoundOnDelete = "No Record of Race in cboRace_Change";
inline const char* kSMForHomeSystem = "Please enter Spacemaster password to change the home system to an existing system";
inline const char* kNoSMForHomeSystem =
    "You must have Spacemaster permission to change the home system to an existing system - Sorry";
inline const char* kPlayerRaceQuestion = "Will this be a Player Race?";
inline const char* kGenerateHomeQuestion = "Do you wish to generate a new system as the home system for this race?";
inline const char* kGenerateHomeNotice =
    "Follow the prompts to create a system and remember to note the Type and Habitability Index for the chosen "
    "Homeworld. Races default to environmental tolerances based on a HI 5 Type T planet, so you may need to change "
    "these settings for a different homeworld";
inline const char* kDesignPhilQuestion = "Do you want a random design philosophy for this Race?";
inline const char* kDeleteQuestion1 = "Are you sure you want to delete this race";
inline const char* kDeleteQuestion2 = "Are you really, really sure you want to delete this race?";

// "Maximum length of race name is  40 characters".
std::string raceTitleTooLongMessage();
// "Maximum length of race short name is  40 characters".
std::string raceNameTooLongMessage();

// ---- Records --------------------------------------------------------------------------------

// One Race row as the races domain reads and writes it (the stored password excepted).
struct RaceRecord {
    int32_t RaceID = 0, GameID = 0;
    std::string RaceTitle, RaceName, RaceHistory;
    int32_t Militancy = 0, Determination = 0, Chauvanism = 0, Outlook = 0;
    int32_t TechLevel = 0, Contacts = 0;
    int32_t MaxSystem = 0, MinSystem = 0, MapSize = 0;
    int AtWar = 0, InvertText = 0, SystemSummary = 0, ChartShow = 0, SelectRace = 0;
    std::string RacePic, FlagPic, HullPic;  // bare file names; empty = no picture
    std::array<int, 11> HI{};
    int32_t SystemID = 0, GovTypeID = 0, ThemeID = 0, BaseGradeID = 0, NPRexpID = 0;
    int32_t Red = 0, Green = 0, Blue = 0;

    bool operator==(const RaceRecord&) const = default;
};

// The record of a Race row (a Null having read as 0 or as the empty text), its history with the
// entries appended since.
RaceRecord readRaceRecord(const row::Race& row);
// Sets every column of the record but RaceID on the row.
void writeRaceRecord(row::Race& row, const RaceRecord& r);
// Writes the record's columns (all but RaceID) to the Race row r.RaceID; the others stay.
void updateRaceRecord(Database& db, const RaceRecord& r);

// ---- Lists ----------------------------------------------------------------------------------

// Races of the current game offered by race lists (Default 0), by RaceID: title and RaceID.
// No game: none.
std::vector<FillItem> raceListItems();
// Systems of the current game by SystemNumber and their SystemID: the name `namedBy` knows a system
// by, else "System " + number.
std::vector<FillItem> homeSystemItems(RaceId namedBy = RaceId());
// The race the race window's list pre-selects when it is filled: the default race, unless New or
// Save is re-selecting its own race; 0 = none.
RaceId preselectedRaceID(bool reselecting);

// ---- Showing a race -------------------------------------------------------------------------

struct ShownRace {
    RaceRecord race;
    double ICN = 0;  // of the race's government type
};

// The race of the current game with that title (letter case ignored) together with its
// government type; nullopt when either is missing.
std::optional<ShownRace> findRaceByTitle(const std::string& title);


// The picture files to show for a race, in the order race picture, flag, hull image: nullopt
// for an empty name, for a file that is not in its media folder (its message is in `missing`,
// naming the race by `title`) and, while the game's bNoFlags is set, for the race picture and the
// flag.
struct RacePictureFiles {
    std::optional<std::filesystem::path> racePic, flag, hull;
    std::vector<std::string> missing;
};
RacePictureFiles findRacePictures(const std::string& title, const RaceRecord& r);

// The initial contact number shown for a race: the government's ICN when above 1, else ICN times
// Chauvanism rounded with halves away from zero.
std::string initialContactNumberText(double icn, int32_t chauvanism);

// The message for a race's missing media file.
std::string missingRacePictureMessage(const std::string& title, const std::string& stored);
std::string missingFlagMessage(const std::string& title, const std::string& stored);
std::string missingHullMessage(const std::string& title, const std::string& stored);

// The race window's picture, flag, hull and tune buttons for the race chosen there: the race's
// player's. Refused with the game's message while bNoFlags disables race pictures or flags, and
// with "Please select a race" without a race. The window then lets the user choose the file
// (raceMediaFilter, in the media folder); its bare name is stored (`stored` after apply), and a
// chosen tune switches music on and plays.
struct StoreRaceMedia {
    static constexpr const char* command = "races.storeRaceMedia";
    RaceAccess access{};
    MediaKind kind = MediaKind::Hull;
    RaceId raceID{};
    std::string chosen{};  // the chosen file
    bool stored = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};
const char* raceMediaFilter(MediaKind kind);

// ---- Editing aids of the window's boxes -------------------------------------------------------

// The colour component a box shows in the colour sample: its number rounded half to even and
// kept within 0 to 255 (only the sample: Save refuses what is out of range).
int colourComponent(const std::string& text);
// The racial outlook from the three characteristic texts: the greatest whole number not above
// their mean.
std::string outlookText(const std::string& militancy, const std::string& determination,
                        const std::string& chauvinism);
// The exploration bounds after leaving the minimum box or the maximum box; texts changed only
// where a rule replaces them, and only where both are numbers in their range (what is not is
// left as typed, for Save to refuse with the range).
struct ExplorationBounds {
    std::string minimum, maximum;
};
ExplorationBounds afterMinimumLeft(ExplorationBounds b, long numberOfSystems);
ExplorationBounds afterMaximumLeft(ExplorationBounds b, long numberOfSystems);

// Whether the race is one of the current game's: a race id a command takes as an argument names
// that race's row, which must be there.
bool raceOfTheGame(RaceId raceID);
inline const char* kChooseRaces = "Please select the races";

// ---- New ------------------------------------------------------------------------------------

struct NewRaceInput {
    std::optional<FillItem> homeSystem;  // the entry selected in the home-system list
    int themeEntries = 0;                // entries of the theme list
    bool useThemes = false;              // the game's theme switch
    RaceAccess access;                   // the Space Master's: only the referee makes races
};

struct NewRaceResult {
    int32_t RaceID = 0;
    bool homeSystemKept = false;            // the offered home system stays selected
    int32_t SystemID = 0;                   // as stored at the end
    bool homeToGenerate = false;            // the window makes its home system next
    bool systemGenerated = false;           // SystemID is a newly generated system
    int32_t ThemeID = 0;
    std::optional<int32_t> GovTypeID;       // chosen government type (player races: 1)
};

// New: a complete new race of the current game, the referee's. The window asks first: the home
// system (homeSystemQuestion, when offersHomeSystem), kPlayerRaceQuestion, kGenerateHomeQuestion
// (when the home system is not kept and offersGeneratedHome), kDesignPhilQuestion (when
// offersDesignPhilosophy), and shows kGenerateHomeNotice before a generated home. Refused without a
// current game. `out` after apply; with `out.homeToGenerate` the window then opens the generation
// of the home system (services().generateHomeSystem), which Save makes the race's home.
struct CreateRace {
    static constexpr const char* command = "races.createRace";
    RaceAccess access{};
    std::optional<FillItem> homeSystem{};  // the entry selected in the home-system list
    int themeEntries = 0;                  // entries of the theme list
    bool useThemes = false;                // the game's theme switch
    bool keepHome = false;                 // the answers, in the order asked
    bool player = false;
    bool generateHome = false;
    bool philosophy = false;
    NewRaceResult out{};
    NamedRows rows() const { return NamedRows(); }
    CommandRefusal check() const;
    void apply();
};
// Whether New offers the selected system as home: never another race's home system (the list
// still shows the home system of the race shown before New). Read in an action.
bool offersHomeSystem(const FillItem& home);
std::string homeSystemQuestion(const FillItem& home);
bool offersGeneratedHome();
bool offersDesignPhilosophy();

// The survey rows a race gets for its home system, each only where the race has none yet: the
// system's row named by the entry's text, and a row for every warp point of the system. A new
// race knows its home in full (200 rough and detailed points, 50 for the others; warp points
// charted unless their type is closed); a home chosen later starts from nothing.
enum class HomeSurvey { NewRace, Changed };
void addHomeSystemSurvey(RaceId raceID, const FillItem& home, HomeSurvey kind);
// Adds the race's survey rows of the system's warp points it does not hold yet, in their order (a
// type the rules lack is left out); charted, where `chart`, unless their type is closed.
void addWarpPointSurveys(RaceId raceID, SystemId systemID, bool chart);

// New offers a generated home system and a random design philosophy only once the program has
// them (services().generateHomeSystem, services().rollDesignPhilosophy); without them it does not
// ask.

// ---- Save -----------------------------------------------------------------------------------

// What the race window holds when Save is pressed.
struct RaceEdits {
    std::string title;              // cboRace text
    std::string name, techLevel, contacts, password;
    std::string militancy, chauvinism, determination, outlook;
    std::optional<CrewGradeId> baseGradeID;  // nullopt: no crew grade chosen, the stored one stays
    bool atWar = false, invertText = false, systemSummary = false, chartShow = false;  // ticks
    std::string maxSystem, minSystem, mapSize;
    std::array<bool, 11> hi{};
    GovTypeId govTypeID;            // none selected: 0
    ThemeId themeID;                // none selected: 0
    int themeIndex = -1;            // list index of the theme list
    std::string red, green, blue;
    NPRexpId nprExpID;
    std::optional<FillItem> homeSystem;  // selected home-system entry
};

enum class RaceFocus { None, Title, Name, TechLevel, GovType };

struct SaveResult {
    enum class Outcome { Refused, NotFound, Saved } outcome = Outcome::Refused;
    RaceFocus focus = RaceFocus::None;
    int32_t RaceID = 0;
    std::string savedTitle;
    bool changedElsewhere = false;  // refused: the record changed since the window showed it
};

// What of a race only the referee stores: its rules state. A player's Save that changes one of
// them is refused (kRefereeOnly) and his window shows their controls greyed.
struct RefereeRaceField {
    const char* column;
    int32_t RaceRecord::*member;
    const char* label;   // as the window names it
    bool flag = false;   // stored as a switch (any value but 0 is on)
};
const std::vector<RefereeRaceField>& refereeRaceFields();

// Save: the race titled `shownTitle` (sRaceTitle) from `edits`; the race's player's, but for the
// referee's fields (refereeRaceFields). Every number is read whole by its field; one that is not
// refuses the save with the field's range. The window
// shows saveNotices first, and asks for the referee's access (`homeAccess`) when the home system
// moves to an existing system (movesHomeSystem) and its own is not his: without it the home system
// stays. `shownThemeIndex` is the theme list's index when the race was shown; `warChanged` says
// whether the war box changed since. `shown` is the record as the window showed it: only what the
// user changed from it is written, and a value changed elsewhere meanwhile that the user changed
// too refuses the save (changedElsewhere). Without it every box is written. `out` after apply.
inline constexpr const char* kNoSuchHomeSystem = "The home system chosen is not a system of this game";
struct SaveRace {
    static constexpr const char* command = "races.saveRace";
    RaceAccess access{};
    std::string shownTitle{};
    RaceEdits edits{};
    int shownThemeIndex = -1;
    bool warChanged = false;
    RaceAccess homeAccess{};
    SaveResult out{};
    std::optional<RaceRecord> shown{};
    // The race shown (found by its stored title), its government type, crew grade and the home
    // it moves to.
    NamedRows rows() const;
    // The referee's fields (refereeRaceFields) as this save would store them.
    RefereeFields refereeFields() const;
    CommandRefusal check() const;
    void apply();
};
// The box a refusal of Save sends the focus to.
RaceFocus saveFocus(const std::string& refusal);
// What Save says before it stores: a title or short name cut to its length.
std::vector<std::string> saveNotices(const RaceEdits& edits);
// Whether Save moves the stored race's home system to another existing system. Read in an action.
bool movesHomeSystem(const std::string& shownTitle, const std::optional<FillItem>& homeSystem);

// ---- Delete ---------------------------------------------------------------------------------

// Delete (asked first: kDeleteQuestion1, then kDeleteQuestion2): the race and everything of its
// own, the referee's alone. The window refills its list and then forgets the default race
// (clearDefaultRace), so the refill may still show it.
struct DeleteRace {
    static constexpr const char* command = "races.deleteRace";
    static constexpr const char* rowGone = kRaceNotFoundOnDelete;
    RaceAccess access;
    RaceId raceID;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};
// No race is logged on any more (after the default race was deleted).
void clearDefaultRace();
// The rows a deletion changes: the race leaves every planet and moon slot (its populations go to
// 0), and the race goes with everything of its own (fleets, designs, knowledge, ...); other rows
// naming it are cleared, so no row is left naming a race that is gone.
void deleteRaceRows(RaceId raceID);

}  // namespace vt
