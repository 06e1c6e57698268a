#pragma once
// The system items report: how many items of each chosen kind a race holds in each system it
// knows.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"

namespace vt::tactical {

inline constexpr const char* kNoItemKinds = "No items available for checking";
inline constexpr const char* kNoItemsTicked = "No items selected";
// Another race's items are shown only for its password.
inline constexpr const char* kNotAuthorisedItemReport = "You are not authorised to view the items of this race";

struct ReportRace {
    RaceId RaceID;
    std::string RaceTitle;
};
// The races of the current game (Default 0) by RaceID.
std::vector<ReportRace> reportRaces();

struct ItemKind {
    TechSystemId TechSystemID;
    std::string ShortName;
};
// The item kinds the race has a record of, by tech level and then name; a kind with several
// expendables shows once per expendable.
std::vector<ItemKind> itemKinds(const RaceAccess& access, RaceId raceID);

struct ReportRow {
    SystemId SystemID;
    std::string Name;
    std::vector<std::string> cells;  // one per kind asked, empty where the race holds none
};
// One row per system the race knows and holds any of the kinds in, by name.
std::vector<ReportRow> itemReport(const RaceAccess& access, RaceId raceID, const std::vector<TechSystemId>& techSystemIDs);

}  // namespace vt::tactical
