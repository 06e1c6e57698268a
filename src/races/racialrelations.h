#pragma once
// What each race of a game sees of every other (itself included) for the fog of war: a
// high-level relationship type and the name it knows the other by. Only the Space Master's racial
// relations view reads and writes these records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
#include "row/ids.h"

namespace vt::racialrelations {

inline constexpr int kMaxKnownName = 20;

// Adds the missing view of every ordered pair of races of the current game (a race's view of
// itself too), named "Unknown Race #<id>" with the default type; existing views stay as they are.
void CheckRelationsSetup();
// The same as the referee's command the window runs on opening.
struct SetUpRelations {
    static constexpr const char* command = "races.setUpRelations";
    RaceAccess access;
    NamedRows rows() const { return NamedRows(); }
    void apply() { CheckRelationsSetup(); }
};

struct RelationType {
    RacialRelationshipId id;
    std::string description;
};
// The relationship types, in key order.
std::vector<RelationType> relationTypes();

struct ViewingRace {
    RaceId raceID;
    std::string title;
};
// The races of the current game that are listed (not the hidden ones), by title.
std::vector<ViewingRace> viewingRaces();

struct RaceStatLine {
    RaceId viewedRaceID;
    std::string title;         // the viewed race's real title
    std::string relationship;  // the type's description
    std::string knownAs;
};
// The viewing race's view of every listed race of its game; a view whose type is unknown is left
// out. Ordered by the viewed race's title.
std::vector<RaceStatLine> DisplayRaceStats(RaceId viewingRaceID);

struct KnownView {
    RacialRelationshipId relationsID;
    std::string knownAs;
};
std::optional<KnownView> knownView(RaceId viewingRaceID, RaceId viewedRaceID);

// Save Changes for the pair shown, the Space Master's: the name (the window has cut it to
// kMaxKnownName characters and said so) and, when `typeID` names a type, the type. Nothing is
// written without a stored view of the pair.
struct SaveKnownView {
    static constexpr const char* command = "races.saveKnownView";
    RaceAccess access;
    RaceId viewingRaceID, viewedRaceID;
    std::optional<RacialRelationshipId> typeID;
    std::string name;
    NamedRows rows() const { return NamedRows().subject(viewingRaceID).named(viewedRaceID).named(typeID.value_or(RacialRelationshipId())); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::racialrelations
