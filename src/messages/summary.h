#pragma once
// The system summary: every system of the game beside the name and survey state under which each
// chosen race (Race.SystemSummary 1) knows it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt::summary {

inline constexpr const char* kNoSystems = "No systems set up";
inline constexpr const char* kNoRaces = "No races set up";
// Said after kNoRaces when the game has races but none is ticked to be shown.
inline constexpr const char* kNoRaceTicked =
    "No race of this game has \"System Summary\" ticked under \"Spacemaster Displays\" in its race window.";

struct RaceChoice {
    RaceId RaceID;
    std::string Title;
    bool chosen = false;
};
// The races of the current game (Default 0) by title, ticked when they take part.
std::vector<RaceChoice> summaryRaces();
// Ticking or unticking a race in the list, the referee's: which races the summary compares.
inline constexpr const char* kSummaryRaceGone = "This race is no longer in the game";
struct SetSummaryRace {
    static constexpr const char* command = "messages.setSummaryRace";
    static constexpr const char* rowGone = kSummaryRaceGone;
    RaceAccess access;
    RaceId raceID;
    bool chosen = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// "Detailed Survey" at 200 detailed points, else "Rough Survey" at 200 rough points, else
// "No Survey".
const char* surveyText(int32_t detailedPoints, int32_t roughPoints);

struct SummaryRow {
    SystemId SystemID;
    int32_t SystemNumber = 0;
    std::string SystemType;

    // The name under which chosen race k (a column of raceNames) knows the system, and its
    // survey text (kept only with survey information); empty where the race does not know it.
    const std::string& name(std::size_t k) const;
    std::string survey(std::size_t k) const;
    // The chosen races with a survey row of the system.
    int knownBy() const { return static_cast<int>(known.size()); }

    // Only the chosen races that know the system, by column: a slot for every race in every row
    // made the summary of a large galaxy tens of megabytes, most of them empty.
    struct Known {
        std::size_t race = 0;
        std::string name;
        const char* survey = nullptr;  // a surveyText, or none without survey information
    };
    std::vector<Known> known;
};
struct Summary {
    std::vector<std::string> raceNames;  // the chosen races' column headings
    std::vector<SummaryRow> rows;        // by system number
    // The refusal when there is nothing to show ("No systems set up", "No races set up").
    std::string refusal;
};
// One query for the systems, one for the chosen races, one per chosen race for its survey rows.
Summary systemSummary(bool surveyInformation);

// The Matches filter: a row stays in view when at least two chosen races know its system.
inline bool knownByMany(const SummaryRow& r) { return r.knownBy() >= 2; }

}  // namespace vt::summary
