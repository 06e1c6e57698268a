#pragma once
// What each race of a game sees of every other (itself included) for the fog of war: a
// high-level relationship type and the name it knows the other by. Only the Space Master's racial
// relations view reads and writes these records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::racialrelations {

inline constexpr int kMaxKnownName = 20;

// Adds the missing view of every ordered pair of races of the current game (a race's view of
// itself too), named "Unknown Race #<id>" with the default type; existing views stay as they are.
void CheckRelationsSetup();

struct RelationType {
    int32_t id = 0;
    std::string description;
};
// The relationship types, in key order.
std::vector<RelationType> relationTypes();

struct ViewingRace {
    int32_t raceID = 0;
    std::string title;
};
// The races of the current game that are listed (not the hidden ones), by title.
std::vector<ViewingRace> viewingRaces();

struct RaceStatLine {
    int32_t viewedRaceID = 0;
    std::string title;         // the viewed race's real title
    std::string relationship;  // the type's description
    std::string knownAs;
};
// The viewing race's view of every listed race of its game; a view whose type is unknown is left
// out. Ordered by the viewed race's title.
std::vector<RaceStatLine> DisplayRaceStats(RaceId viewingRaceID);

struct KnownView {
    int32_t relationsID = 0;
    std::string knownAs;
};
std::optional<KnownView> knownView(RaceId viewingRaceID, RaceId viewedRaceID);

// Save Changes for the pair shown: the name (cut to kMaxKnownName characters) and, when `typeID`
// names a type, the type. Nothing is written without a stored view of the pair. True when written.
bool saveKnownView(RaceId viewingRaceID, RaceId viewedRaceID, std::optional<int32_t> typeID, std::string name);

}  // namespace vt::racialrelations
