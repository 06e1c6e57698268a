#pragma once
// The two figures the system mapping window shows per system: the viewing race's population and
// production value there, and the population it holds under occupation with that population's
// income value. They only read the database.
#include <cstdint>

namespace vt::economy {

struct MapValue {
    double gsv = 0;  // production (or occupation income) value
    float pop = 0;   // population in PU
};

// The slots owned by the race or amalgamated into it, reckoned with the race's government and the
// given tech level; occupied slots add their population only. Without a government row the
// values go without a modifier, and the caller is told once (`noGovernment`).
MapValue CalculateGSV(SystemId systemID, RaceId raceID, int32_t techLevel, bool fractionalPUOff,
                      bool* noGovernment = nullptr);
// The slots the race occupies, each reckoned with its owner's tech level (a tenth per level, up
// or down) and government.
MapValue CalculateOccupation(SystemId systemID, RaceId raceID, bool fractionalPUOff);

inline constexpr const char* kNoGovernment =
    "The race has no government type: production values are shown without its income modifiers";

}  // namespace vt::economy
