#pragma once
// Every system of the game with its sensor-bearing bodies and buoys, as their owners' own, so the
// battle map's sensor pass can let any system's worlds and buoys see the groups there.
#include <cstdint>
#include <functional>
#include <string>

#include "tactical/bodies.h"
#include "tactical/keyed.h"

namespace vt::tactical {

class TacUniverse : public Keyed<SystemBodies> {
public:
    RaceSensorList RaceSensors;
    int32_t nSensorRatingCount = 0;

    SystemBodies& Add(SystemId systemID, const std::string& key);
    // The sensor level of every race of `game`; a game without races keeps the last.
    void CreateRaceSensorList(GameId game);
    // Every system of `game`; `progress` is told the running count after each system.
    void LoadAllSystems(GameId game, const std::function<void(int32_t)>& progress = {});
};

inline constexpr const char* kSensorLoadCaption = "Setting Sensor Ratings for all planets, moons and sensor buoys - ";

}  // namespace vt::tactical
