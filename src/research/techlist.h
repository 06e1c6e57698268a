#pragma once
// "View Tech Systems": the catalogue or a race's known tech systems, narrowed and ordered; the
// removal of a known system and its print-out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "reports/reportrun.h"

namespace vt::research {

inline const char* kRefusedTechnology = "You are not authorised to view the technology of this race";
inline const char* kNoRaceSelected = "No Race Selected";
inline const char* kEnterLevel = "Please enter a tech level to view";
inline const char* kEnterMaxLevel = "Please enter a maximum tech level";
inline const char* kTechLayout = "report-tech.rpt";
inline const char* kTechReportTitle = "Available Tech Systems Report";

struct TechListOptions {
    enum class Kind { All, Military, NonMilitary, StandAlone } kind = Kind::All;
    enum class Level { All, Single, Max } level = Level::All;
    std::string single, max;  // the boxes as typed
    bool dorvess = false;
    bool alphabetical = false;
};

struct TechListRow {
    TechSystemId TechSystemID;
    std::string name, code, level, cost, spaces, military, developCost;
};

// Where a refused listing puts the focus.
enum class ListRefusal { None, SingleBox, MaxBox, Race };
struct TechListing {
    ListRefusal refusal = ListRefusal::None;  // the window shows `message`; the grid keeps its rows
    std::string message;
    std::vector<TechListRow> rows;
};
// `raceID` 0 lists the catalogue; `accepted` is whether the race's choice was accepted.
TechListing techSystemList(const RaceAccess& access, RaceId raceID, bool accepted, const TechListOptions& options);

// Removes the race's known system (asked first: removeTechQuestion); `removed` says whether a
// row went. `accepted` is whether the race's choice was accepted.
struct RemoveKnownTech {
    static constexpr const char* command = "research.removeKnownTech";
    static inline const char* const noRace = kNoRaceSelected;
    RaceAccess access;
    RaceId raceID;
    TechSystemId techSystemID;
    bool accepted = false;
    bool removed = false;
    NamedRows rows() const { return NamedRows().subject(raceID).named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};
std::string removeTechQuestion(const std::string& name, const std::string& raceTitle);

// Fills ReportTech with the race's known tech systems.
void fillTechReport(const RaceAccess& access, RaceId raceID);
// Print: the race checks and the report the window runs. The window shows printRefusal first (a
// race whose choice was refused prints nothing).
CommandRefusal printRefusal(RaceId raceID, bool accepted);
reports::ReportRun printKnownTech(const RaceAccess& access, RaceId raceID, bool accepted);

}  // namespace vt::research
