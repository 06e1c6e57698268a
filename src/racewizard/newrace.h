#pragma once
// The race creation wizard's rules. The wizard window collects every choice in a `NewRace` and
// nothing reaches the database until `createNewRace` writes the race and everything it brings in
// one go: a wizard left half-way leaves no half-made race behind. The window asks the questions and
// shows the refusals.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/fillers.h"
#include "core/media.h"
#include "core/numbers.h"
#include "row/ids.h"

namespace vt::racewizard {

inline constexpr const char* kNoRightsForWizard = "You must have Spacemaster permission to create a new race - Sorry";
inline const char* kPlayerRaceQuestion = "Do you wish to create a Player Race? (Select No for a non-player race)";
inline const char* kAbandonQuestion = "Are you sure you wish to abandon Race Creation?";
inline const char* kSelectRaceName = "Please select a Race Name";
inline const char* kSelectShortName = "Please select a Short Race Name";
inline const char* kEnterPassword = "Please enter a password for the race";
inline const char* kPasswordsDiffer = "Password and Confirm Password do not match";
inline constexpr const char* kSelectNewPopulation = "Please select new population for this planet";
inline const char* kSelectSystemName = "Please select a name for this system";
inline const char* kPlanetTaken =
    "This planet is already inhabited by another race. Please choose an uninhabited planet";
inline const char* kNoSuitablePlanets = "No Suitable Planets";
inline const char* kUninhabited = "Uninhabited";
inline const char* kNoHomeForFleets = "No home system has been created so no fleets can be created";
inline const char* kNoHomeForShipyards = "No home system has been created so no shipyards can be created";
inline const char* kNotAnImage = "Only picture files (bmp, gif, jpg, jpeg or png) can be chosen";
inline const char* kPictureNameTaken =
    "Another picture of that name is already in the media folder. Please rename the file and choose it again";
inline const char* kRacePicturesDisabled = "Racial Pictures are currently disabled. This can be changed on the Game window";
inline const char* kRaceFlagsDisabled = "Racial Flags are currently disabled. This can be changed on the Game window";

// The four ways of giving the race its home system.
enum class HomeOption { Existing, Standard, Custom, None };

// The wizard's number boxes; a benign-world tick is 0 or 1. An empty characteristic or colour box
// is 0.
inline constexpr NumberField kWizardCharacteristicFields[3] = {{"Militancy", 0, 100, true, nullptr, nullptr, nullptr, nullptr, true},
                                                               {"Determination", 0, 100, true, nullptr, nullptr, nullptr, nullptr, true},
                                                               {"Chauvinism", 0, 100, true, nullptr, nullptr, nullptr, nullptr, true}};
inline constexpr NumberField kWizardColourFields[3] = {{"Red", 0, 255, true, nullptr, nullptr, nullptr, nullptr, true},
                                                       {"Green", 0, 255, true, nullptr, nullptr, nullptr, nullptr, true},
                                                       {"Blue", 0, 255, true, nullptr, nullptr, nullptr, nullptr, true}};
// Any figure the boxes show again (a population of 0 is refused by the page itself).
// An empty population box is asked for again, as a population of 0 is; an empty IU box is no IU.
inline constexpr NumberField kWizardPopulationField{"Population", 0, kLargestShownFigure, false, nullptr,
                                                "a home world of fewer than 0 PU would take population from its race's totals", nullptr,
                                                kSelectNewPopulation};
inline constexpr NumberField kWizardIUField{"IU", 0, kLargestShownFigure, false, nullptr,
                                        "IU below 0 would count against the race's industry", nullptr, nullptr, true};
// Up to the tech level column's 16-bit end; -2 to 0 make a race without design philosophy or
// designs. An empty box is level 0, as a box without a number at its start is.
inline constexpr NumberField kWizardTechLevelField{"Tech level", -2, 32767, true, nullptr,
                                               "the race window keeps a race's tech level from -2, so a lower one could not be saved there",
                                               nullptr, nullptr, true};
inline constexpr NumberField kBenignWorldField{"Benign world", 0, 1, true};

// Everything chosen for the race being created.
struct NewRace {
    bool player = true;
    std::string racePic, flagPic, hullPic;  // bare file names in their media folders
    // 0 = not rolled yet
    Typed<kWizardCharacteristicFields[0], int32_t> militancy = 0;
    Typed<kWizardCharacteristicFields[1], int32_t> determination = 0;
    Typed<kWizardCharacteristicFields[2], int32_t> chauvanism = 0;
    GovTypeId govTypeID;                    // 0 = none chosen yet (non-player race before its roll)
    CrewGradeId baseGradeID;
    NPRexpId nprExpID;
    ThemeId themeID;
    Typed<kWizardColourFields[0], int32_t> red = 0;
    Typed<kWizardColourFields[1], int32_t> green = 0;
    Typed<kWizardColourFields[2], int32_t> blue = 0;
    std::string title, shortName, password, confirmPassword;
    std::array<Typed<kBenignWorldField, int>, 11> hi{};  // 1 = benign: [0] ST worlds, [n] T worlds of index n
    HomeOption home = HomeOption::Existing;
    SystemId homeSystemID;                  // existing system, or the custom one once generated
    PlanetId homePlanetID;                  // existing system's planet; 0 = none
    // put on an existing planet
    Typed<kWizardPopulationField> population = 0;
    Typed<kWizardIUField> iu = 0;
    std::string homeName;                   // the race's name for its home system
    Typed<kWizardTechLevelField, int32_t> techLevel = 1;
    std::set<int32_t> wildcards;            // extra tech systems
    // The later steps the user went through; Finish writes only those.
    bool assignTech = false;                // starting technology
    bool makeFleets = false;                // fleets and shipyard complex (with a home system)
    bool makeDesigns = false;               // design philosophy (starting tech level above 0)
    auto typedNumbers() const {
        return typedMembers(militancy, determination, chauvanism, red, green, blue, population, iu, techLevel, each(hi));
    }
};


// A fresh race: a player race gets government type 1 and crew grade 4; a random theme other than
// the first when the game uses themes (none with fewer than two themes); a random colour.
NewRace startNewRace(bool player);

// ---- Pictures -------------------------------------------------------------------------------

// Random pictures from the media folders under `workingFolder`; the empty text when none is
// found. A race picture is looked for up to 101 times; a flag is one of flag0001.jpg to
// flag0181.jpg; a hull is any picture file of "Ships", every one equally likely.
std::string randomRacePicture(const std::filesystem::path& workingFolder = {});
std::string randomFlagPicture(const std::filesystem::path& workingFolder = {});
std::string randomHullPicture(const std::filesystem::path& workingFolder = {});

// A picture chosen by hand: only picture files are taken. A file from another folder is copied
// into the media folder (refused when a different file of that name is already there). Returns
// the bare name to hold, or the refusal.
struct AdoptedPicture {
    std::string name;
    std::string refusal;
};
AdoptedPicture adoptPicture(MediaKind kind, const std::filesystem::path& chosen, const std::filesystem::path& workingFolder = {});

// ---- Characteristics and government ---------------------------------------------------------

void rollCharacteristics(NewRace& r);
// A new random colour, each component 1 to 255.
void rollColour(NewRace& r);
// A characteristic typed into a box: its leading number, halves to the even neighbour.
int32_t boxValue(const std::string& text);
// The government and exploration roll of a non-player race; a group without a row reaching
// the roll leaves the government unchosen. A chauvinism of 0 or less gives exploration type 0.
void rollGovernment(NewRace& r);
// Every government type, by GovTypeID.
std::vector<FillItem> govTypeItems();
// The figures shown for a government: research rate, research cost, growth rate, production
// rate, build rate (each "1.5x") and the base crew grade's name; nullopt for an unknown type.
struct GovFigures {
    std::string researchRate, researchCost, growthRate, productionRate, buildRate, crewGrade;
};
std::optional<GovFigures> govFigures(GovTypeId govTypeID);
// The outlook of three characteristics: their mean, rounded down.
int32_t outlookOf(int32_t militancy, int32_t determination, int32_t chauvanism);

// ---- Theme ----------------------------------------------------------------------------------

std::vector<FillItem> themeItems();  // by ThemeName
struct ThemeNames {
    std::vector<std::string> systems, classes, ranks;
};
ThemeNames themeNames(ThemeId themeID);

// ---- Names and password ---------------------------------------------------------------------

enum class NameField { None, Title, ShortName, Password };
struct Refusal {
    std::string message;  // empty: accepted
    NameField field = NameField::None;
    explicit operator bool() const { return !message.empty(); }
};
// The checks of the names page, in order: race name, short name, a password, the confirmation.
Refusal checkNames(const NewRace& r);

// ---- Home system ----------------------------------------------------------------------------

// nHIMode of the chosen habitability: 0 ST worlds only, 1 T worlds only, 2 both, 3 none.
int hiMode(const std::array<int, 11>& hi);
// The benign-world ticks as plain figures.
std::array<int, 11> benignWorlds(const NewRace& r);
// Every system of the current game by number: "System " + number.
std::vector<FillItem> systemItems();
// The planets of the system (both stars) the race can live on; every planet when no
// habitability is chosen; the single entry kNoSuitablePlanets (0) when none qualifies.
std::vector<FillItem> planetItems(SystemId systemID, const std::array<int, 11>& hi);
struct PlanetFacts {
    std::string population, owner, minerals, environment;
};
std::optional<PlanetFacts> planetFacts(PlanetId planetID, const std::array<int, 11>& hi);

enum class HomeField { None, Population, Name, Planet };
struct HomeRefusal {
    std::string message;
    HomeField field = HomeField::None;
    explicit operator bool() const { return !message.empty(); }
};
// Takes the existing planet page's choice into `r`: a population above 0, a system name, and a
// planet that no other race lives on; IU above half the population are cut to half (`iuCut`
// then holds the new IU text). A system without a suitable planet becomes the home system with
// no planet changed.
HomeRefusal takeExistingHome(NewRace& r, SystemId systemID, PlanetId planetID, const std::string& population,
                             const std::string& iu, const std::string& name, std::optional<std::string>* iuCut);

// When the population typed for an existing home planet is above what the planet holds for the
// race in the growth months, what the wizard tells before it goes on (the population is stored
// as typed); none otherwise, for no planet, and for a race whose populations the growth month
// passes over (a machine race, a race without a government).
std::optional<std::string> homeAboveMaximum(const NewRace& r);

// A home population whose month's production or growth no figure could hold, at the tech level
// and government chosen so far (tech level 1 before the technology step), is refused with its
// sentence naming the largest the planet takes; none for every population up to it.
std::optional<std::string> homePopulationRefusal(const NewRace& r);
inline constexpr const char* kHomePopulationName = "New Population";

// ---- Starting technology --------------------------------------------------------------------

// Wild-card candidates above level `level`: systems with a development cost, not yet chosen,
// by level and name; text "Name  (TLn)".
std::vector<FillItem> wildcardCandidates(int32_t level, const std::set<int32_t>& chosen);
// The starting tech level of a box: its leading number, halves to the even neighbour.
int32_t techLevelOf(const std::string& text);
// The game's Highest Player Tech Level is kept by hand on the Game window and nothing raises it:
// a player race typed above it is made as typed, and the referee hears that the game's figure now
// stands below it. None for a non-player race or a level within it.
std::optional<std::string> aboveHighestPlayerTechLevel(const NewRace& r);

// ---- Creating the race ----------------------------------------------------------------------

struct Created {
    RaceId raceID;
    SystemId homeSystemID;
    bool fleets = false;      // the four fleets and the shipyard complex were made
    std::string philosophy;   // empty when none was rolled (starting tech level 0 or less)
};

// Writes the race and everything it brings, inside the caller's action: the Race row with its
// hashed password, map display, messages, ledger and theme name pools; its habitability; its home
// system (a new standard one, or the chosen planet of an existing one) with full survey records;
// its starting technology; the four fleets and the shipyard complex at the home system; and its
// design philosophy, each of these three only when the user went through its step. A custom home system is not made
// here (see addHomeFleets).
Created createNewRace(const NewRace& r);

// Finish of the wizard, the Space Master's (the wizard asked the access when it opened): the race
// written as createNewRace does, refused while the names page would refuse, and for a wild card
// that is no tech system with a development cost (kUnknownWildcard). `made` after apply.
inline const char* kUnknownWildcard = "A wild-card tech system is not one of the catalogue's to develop";
struct CreateNewRace {
    static constexpr const char* command = "racewizard.createRace";
    static constexpr const char* refereeOnly = kNoRightsForWizard;
    RaceAccess access;
    NewRace newRace;
    Created made{};
    NamedRows rows() const {
        return NamedRows().named(newRace.govTypeID).named(newRace.baseGradeID).named(newRace.homeSystemID).named(newRace.homePlanetID);
    }
    auto typedNumbers() const { return typedMembers(newRace); }
    CommandRefusal check() const;
    void apply();
};

// The four starting fleets with their main map groups and the shipyard complex at the home
// system; returns the Shipyard Complex fleet's id. Inside the caller's action.
FleetId addHomeFleets(RaceId raceID, SystemId homeSystemID);

// A custom home system generated in the system window after the race was written: it becomes the
// race's home system, known in full, with the starting fleets when `fleets`. Refused for a race
// or a system not of the current game.
inline constexpr const char* kNoCustomHome = "The race or its generated home system is no longer in the game";
struct AdoptCustomHome {
    static constexpr const char* command = "racewizard.adoptCustomHome";
    static constexpr const char* refereeOnly = kNoRightsForWizard;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    bool fleets = false;
    NamedRows rows() const { return NamedRows().subject(raceID).named(systemID); }
    CommandRefusal check() const;
    void apply();
};

// Makes the race the default race (log-on state) under its title.
void logOnAs(RaceId raceID, const std::string& title);

// The hull slots the first designs are made for: 1 to 7, the carrier slots 4 and 5 only when
// the race has a hangar technology.
std::vector<int> designSlots(RaceId raceID);

}  // namespace vt::racewizard
