#pragma once
// Marking a race's populations occupied by another race (or by none), which directs their
// production to the occupier; an occupied population is never amalgamated as well.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"

namespace vt::economy {

inline const char* kNoPopulationSelected = "No population selected";
inline const char* kNoOccupierSelected = "No occupying race selected";
inline const char* kSystemNotFound = "ERROR: system not found";

inline const char* kNoAmalgamatedSelected = "No Amalgamated race selected";

inline constexpr const char* kOccupationOnlySpaceMaster = "Only the Space Master may mark populations occupied or amalgamated";

// Gives the race's population in the slot ("P", "P2", "M", "M2") of the body the occupier (0:
// unoccupied) and clears its amalgamation; with `wholeSystem`, every population of the race on the
// planets and moons of that body's system, both slots. Refused when no population or no occupier
// was chosen, the slot holds no population of the race, or the system cannot be found.
struct SetOccupied {
    static constexpr const char* command = "economy.setOccupied";
    static constexpr const char* refereeOnly = kOccupationOnlySpaceMaster;
    RaceAccess access;
    RaceId raceID;
    std::string bodyType;
    BodyId body;  // its planet or its moon, as bodyType says
    std::optional<RaceId> occupier;  // none: no choice made
    bool wholeSystem = false;
    NamedRows rows() const { return NamedRows().subject(raceID).named(occupier.value_or(RaceId())).body(body); }
    CommandRefusal check() const;
    void apply();
};

// Marks the race's population in the slot amalgamated into `into` (0: none) and clears its
// occupation; one slot only. Refused when no population or no race was chosen, or the slot holds
// no population of the race.
struct SetAmalgamated {
    static constexpr const char* command = "economy.setAmalgamated";
    static constexpr const char* refereeOnly = kOccupationOnlySpaceMaster;
    RaceAccess access;
    RaceId raceID;
    std::string bodyType;
    BodyId body;
    std::optional<RaceId> into;
    NamedRows rows() const { return NamedRows().subject(raceID).named(into.value_or(RaceId())).body(body); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::economy
