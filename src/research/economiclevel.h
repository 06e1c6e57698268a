#pragma once
// The research of a race's next economic level: the frame of the research window, the type
// choice with its cost figures, new research, the head start and the correction of the points.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "research/research.h"

namespace vt::research {

// The race's level research is its own: each function below that names a race refuses unless the
// access covers it; the head start and the correction of the points are besides the referee's.

// The economic level research types in ELResearchTypeID order.
struct ElType {
    int32_t id = 0;
    std::string description;
};
std::vector<ElType> elResearchTypes();

// The cost figures a research type gives the race's next level, as the frame shows them.
struct ElFigures {
    std::string multiple;                   // the type's Modifier
    std::string startUp, paid, outstanding, monthly;
    std::string caption;                    // "Economic Level Research - HT<n>"
    bool costed = false;                    // false: the level has no row; only the multiple is shown
};
// nullopt when the type does not exist.
std::optional<ElFigures> elFigures(const RaceAccess& access, RaceId raceID, ELResearchTypeId typeID);

// What the frame shows for the race.
struct ElFrame {
    bool nextLevel = false;  // the level above the race's has a row (otherwise the frame is left as it is)
    int32_t status = 0;
    bool enabled = false;
    std::string caption;     // set when the frame is switched off
    std::string progress;
    int32_t type = 0;        // the type to select (status 1 and 2)
    bool headStart = false;  // "&Head Start" enabled
};
ElFrame elFrame(const RaceAccess& access, RaceId raceID, bool actualPoints);

// The user's choice of a research type: stores the type and its cost factor and the month's cost;
// gives what the cost figure met (the window shows it).
std::vector<std::string> chooseElType(const RaceAccess& access, RaceId raceID, ELResearchTypeId typeID);
// "&New EL": state 1, type 1, no points. `costType` also runs the type choice of type 1 (the
// research window), the older window does not. The window asks newLevelQuestion first (research
// under way).
struct NewEconomicLevel {
    static constexpr const char* command = "research.newEconomicLevel";
    static inline const char* const noRace = kChooseRace;
    static constexpr const char* notCovered = kResearchRefused;
    RaceAccess access;
    RaceId raceID;
    bool costType = false;
    std::vector<std::string> told;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};
std::optional<std::string> newLevelQuestion(const RaceAccess& access, RaceId raceID);
// "&Head Start": between 1 and 98 per cent of the level's points, the referee's. The window asks
// the Space Master password (refusal kNoHeadStart) only after check() and while headStartOpen.
struct HeadStart {
    static constexpr const char* command = "research.headStart";
    static constexpr const char* notCovered = kResearchRefused;
    static constexpr const char* refereeOnly = kNoHeadStart;
    RaceAccess access;
    RaceId raceID;
    bool started = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// Whether the race's level research is at a stage a head start serves.
bool headStartOpen(const RaceAccess& access, RaceId raceID);
// "Save Change" of the level's points, the referee's: the window asks the Space Master password
// (refusal kNoSMPermission) after check() and then reads the box through kElPointsField.
// Any points, none of them checked against the level's (the month completes a level at or beyond them).
inline constexpr NumberField kElPointsField{"Research points", -2147483648.0, 2147483647.0, true, nullptr,
                                        "the race keeps its points as a 32-bit whole number"};
inline const char* kNoRaceForLevelPoints = "No Record of Race in cmdSaveProgress_Click";
struct SaveElPoints {
    static constexpr const char* command = "research.saveElPoints";
    static constexpr const char* notCovered = kResearchRefused;
    static inline const char* const refereeOnly = kNoSMPermission;
    RaceAccess access;
    RaceId raceID;
    Typed<kElPointsField, int32_t> points = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(points); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// The older window's Type on its economic level row: the race's next type, whatever its state.
// The new type's description.
std::optional<std::string> nextElType(RaceId raceID);

}  // namespace vt::research
