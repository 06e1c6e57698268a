#pragma once
// A race's research: the tech systems it researches and its next economic level. The research
// windows show it through these readers and change it through the commands; the windows ask the
// questions first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/menuguards.h"
#include "core/numberbox.h"

namespace vt::research {

// RaceTech.Researching.
enum TechState : int32_t { kKnown = 0, kUnderWay = 1, kCompleted = 2, kOrdered = 3 };
// Race.ResearchStatus.
enum ElState : int32_t { kNoLevel = 0, kStartUp = 1, kLevelUnderWay = 2, kLevelReached = 3 };
// Research points that complete a tech system.
constexpr double kTechPoints = 25;

inline const char* kRefusedTech = "You are not authorised to view the tech of this race";
inline const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
inline const char* kChooseTech = "Please choose a tech to research";
inline const char* kChooseRace = "Please choose a race";
inline const char* kNoRaceTech = "No Record of RaceTech in cmdSaveTSProgress_Click";
inline constexpr const char* kNoHeadStart = "You must have Spacemaster permission to give a race a head start";
inline const char* kNotSpecified = "Not Specified";
inline const char* kNoLevelCaption = "No Economic Level Research";
inline const char* kCompletedText = "Completed";
inline const char* kNotStartedText = "Not Started";
inline const char* kRestartLevel =
    "New Economic Level is already being researched. Would you like to restart research and lose any accumulated points?";

// "Warning: This tech system is 2TL above your Economic Level. Do you still wish to research it?"
std::string aboveLevelQuestion(int32_t levels);
// "Are you sure you want to stop research on <name>?"
std::string stopQuestion(const std::string& name);
// Said when Delete meets a research completed at the last end of the month.
std::string completedRefusal(const std::string& name);

// Figures as the research windows write them: plain decimal text of a single-precision value.
std::string singleText(double v);
// A research cost as the research windows show it: the single-precision figure in the ledger's
// form ("120.00", "356.65").
std::string costText(double v);
// The month's total research cost, in the ledger's form as the ledger books it ("1046.73" where the
// single-precision sum is 1046.732).
std::string totalCostText(double v);

// One entry of a race list: the races of the current game whose Default is 0, by RaceTitle.
struct RaceEntry {
    RaceId RaceID;
    std::string title;
};
std::vector<RaceEntry> researchRaces();

// The race's columns the windows keep once it is accepted; nullopt when the current game has no
// such race.
struct RaceFacts {
    RaceId RaceID;
    GovTypeId GovTypeID;
    int32_t TechLevel = 0;
    SystemId SystemID;  // home system
};
std::optional<RaceFacts> raceFacts(RaceId raceID);
// Every reader and order below that names a race refuses unless the access covers it.
inline constexpr const char* kResearchRefused = "You are not authorised to view the research of this race";

// The progress text of `points` out of `needed`: the Progress row of the roll 1 + 10 p / q,
// taken to single precision and cut to a whole number; empty when no row reaches it.
std::string progressText(double points, double needed);

// One row of the research grid.
struct GridRow {
    RaceTechId RaceTechID;  // none for the empty last row (and -1 for the economic level row of the older window)
    std::string tech, type, progress, cost, system;
};
// The race's research (RaceTech rows with Researching above 0 whose system and type exist), by
// tech system name, then the empty row. `actualPoints` shows the raw points instead of the texts.
std::vector<GridRow> researchGrid(const RaceAccess& access, RaceId raceID, bool actualPoints);
// The older research window's grid: the economic level row first (RaceTechID -1) while the race
// researches a level whose row and type exist, then the tech system rows, then the empty row.
// `headStart`: the level row shows the start-up month.
struct OlderGrid {
    std::vector<GridRow> rows;
    bool headStart = false;
};
OlderGrid olderResearchGrid(const RaceAccess& access, RaceId raceID);

// The full cost of a tech system research: development cost x type factor x government factor,
// in single precision.
float fullCost(double developCost, double typeCostMod, double govResearchCost);

// The window's total: the outstanding start-up and monthly cost boxes and every grid cost cell,
// each read by the leading-number rule, added in single precision.
float totalResearchCost(const std::string& outstanding, const std::string& monthly,
                        const std::vector<std::string>& gridCosts);

// ---- The New Tech lists ----

// Whether the game's KZR and pre-KZR switches admit a tech system of this KZRStatus.
bool kzrAllowed(int32_t kzrStatus);

enum class ListKind {
    Research,  // the research window: up to the race's level or with sensor data; the game's KZR switches
    Give,      // the tech-giving window: no level bound, without the systems the race holds data on
    Older,     // the older research window: no level bound, no sensor data rule, no KZR switches
};
struct NewTechEntry {
    TechSystemId TechSystemID;
    std::string text;  // Name + "  (TL" + level + ")"
};
// `raceID` 0 lists for no race (no rows of its own); `govTypeID` 29 also takes note-23 systems
// whatever their development cost.
std::vector<NewTechEntry> newTechList(const RaceAccess& access, RaceId raceID, int32_t techLevel, GovTypeId govTypeID, bool dorvess,
                                      ListKind kind);

// What choosing a New Tech entry shows.
struct TechChoice {
    std::string developCost;
    bool hasInformation = false;
    std::string information;
};
std::optional<TechChoice> techChoice(TechSystemId techSystemID);

// ---- Orders ----

// Research of `techSystemID` for the race, in state `state` (kOrdered in the research window,
// kUnderWay in the older one), at `systemID` (0 none), booking the month's research cost. The
// window asks orderQuestion first (a system above the race's economic level). An entry the race
// already researches is ordered only once (`ordered` stays false).
struct OrderResearch {
    static constexpr const char* command = "research.orderResearch";
    static constexpr const char* notCovered = kResearchRefused;
    static inline const char* const noRace = kChooseRace;
    RaceAccess access;
    RaceId raceID;
    TechSystemId techSystemID;
    SystemId systemID;
    TechState state = kOrdered;
    bool ordered = false;
    std::vector<std::string> told;  // what the new cost figure met (the window shows it)
    NamedRows rows() const { return NamedRows().subject(raceID).named(techSystemID).named(systemID); }
    CommandRefusal check() const;
    void apply();
};
// The question before the order, when there is one.
std::optional<std::string> orderQuestion(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID);
// Stops a research of the race (asked first: stopQuestionFor); a research completed at the last
// end of the month is refused.
struct StopResearch {
    static constexpr const char* command = "research.stopResearch";
    static constexpr const char* notCovered = kResearchRefused;
    RaceAccess access;
    RaceTechId raceTechID;
    std::vector<std::string> told;
    NamedRows rows() const { return NamedRows().subject(raceTechID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};
std::string stopQuestionFor(const RaceAccess& access, RaceId raceID, RaceTechId raceTechID);
// The research's next type (after the last the first); the grid's new type and cost texts.
struct TypeChange {
    std::string type, cost;
    std::vector<std::string> told;  // what the new cost figure met
};
// Turns a research (or, without a research row, the race's economic level research) to its next
// type. `recost` also recomputes the month's research cost (the research window; the older one
// does not); `change` holds what the grid shows next, none when there are no types.
struct NextResearchType {
    static constexpr const char* command = "research.nextResearchType";
    static constexpr const char* notCovered = kResearchRefused;
    RaceAccess access;
    RaceId raceID;          // the economic level research's race; a research names its own
    RaceTechId raceTechID;  // none: the economic level research
    bool recost = true;
    std::optional<TypeChange> change{};
    NamedRows rows() const { return NamedRows().subject(raceTechID).subject(raceID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};
// The Space Master's correction of a research's points, read from the box through kTechPointsField.
// The window asks the Space Master password (refusal kNoSMPermission) after check() and before it
// reads the box.
// Any value is taken; the research grid shows the points in single precision.
inline constexpr double kLargestShownPoints = 3.4e38;
inline constexpr NumberField kTechPointsField{"Research points", -kLargestShownPoints, kLargestShownPoints, false, nullptr,
                                          "the research grid shows the points in single precision"};
struct SaveTechPoints {
    static constexpr const char* command = "research.saveTechPoints";
    static constexpr const char* notCovered = kResearchRefused;
    static inline const char* const refereeOnly = kNoSMPermission;
    RaceAccess access;
    RaceTechId raceTechID;
    Typed<kTechPointsField> points = 0;
    NamedRows rows() const { return NamedRows().subject(raceTechID); }
    auto typedNumbers() const { return typedMembers(points); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// ---- Rights ----

// The actual points box: who may see the points and who may also correct them. `asked` is the
// Space Master's access the window asked for (none when the password was refused).
enum class PointsView { Refused, PointsOnly, PointsAndCorrection };
PointsView pointsView(const RaceAccess& asked);

}  // namespace vt::research
