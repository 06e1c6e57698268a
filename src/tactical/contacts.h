#pragma once
// Sensor contacts: what a race's bodies, buoys and groups have seen of another race's map groups
// in one sensor pass.
#include <cstdint>
#include <functional>
#include <string>

#include "row/ids.h"
#include "tactical/keyed.h"

namespace vt::tactical {

// Detecting units: a body names its type (1 planet, 2 moon, 3 asteroid, 4 star, 5 warp point)
// with its planet (a planet's or belt's) or moon, a moving group type 7 (kMovingDetector) with
// the group, a system item type 6 and nothing else.
inline constexpr int32_t kItemDetector = 6;

struct Contact {
    SystemId ContactSystemID;
    int32_t DetectingUnitType = 0;
    PlanetId DetectingPlanetID;
    MoonId DetectingMoonID;
    MapGroupId DetectingGroupID;
    MapGroupId DetectedGroupID;
    RaceId DetectedRaceID;
    int32_t ContactQuality = 0;
    double SensorX = 0, SensorY = 0;
};

class RaceContacts : public Keyed<Contact> {
public:
    Contact& Add(const Contact& c, const std::string& key = {}) { return add(c, key); }
};

// The contact list of a race on the battle map, or null when the race has no side there (its
// bodies and buoys then report nothing).
using ContactLists = std::function<RaceContacts*(RaceId raceID)>;

}  // namespace vt::tactical
