#pragma once
// A star system as one race knows it: stars, planets, moons, asteroids and charted warp points
// with their map positions, the radius and colour the battle map draws them in, their names and
// the sensor level they lend. Also the sensor-bearing bodies of a system as every owner race's
// own (the tactical universe), with the system's sensor buoys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tactical/contacts.h"
#include "tactical/items.h"
#include "tactical/keyed.h"
#include "tactical/painter.h"

namespace vt::tactical {

namespace body {
inline constexpr int32_t Planet = 1, Moon = 2, Asteroid = 3, Star = 4, WarpPoint = 5;
}

struct SystemBody {
    int32_t BodyType = 0;
    int32_t BodySize = 0;
    double Xcor = 0, Ycor = 0;
    SystemId WPSystemID;
    std::string BodyName;
    int32_t Colour = 0;
    int32_t SensorType = 0;
    RaceId RaceID, RaceID2;
    int32_t PopSize = 0;
    // The row of a body of a sensor system: a planet's or belt's, or a moon's.
    PlanetId PlanetID;
    MoonId MoonID;
};

// Sensor level of every race of the game from its tech level.
struct RaceSensorEntry {
    RaceId RaceID;
    int32_t SensorType = 0;
};
struct RaceSensorList {
    std::vector<RaceSensorEntry> entries;
    int32_t level(RaceId raceID) const;
};
// -2 gives 0, -1 gives 1, 0 gives 2, any other tech level 3.
int32_t sensorLevelOfTech(int32_t techLevel);

class SystemBodies : public Keyed<SystemBody> {
public:
    SystemId SystemID;
    bool Populated = false;
    bool SensorBuoys = false;
    std::unique_ptr<SystemItems> SensorBuoyLocations;

    SystemBody& Add(const SystemBody& b, const std::string& key) { return add(b, key); }
    // Replaces the bodies by those of the system as the viewing race knows them.
    void SetupSystem(SystemId systemID, RaceId viewRaceID);
    // Sensor level of a body of these owners as the viewing race sees it: owners that are the
    // viewing race or friendly to it count; the higher level wins.
    static int32_t CheckSensorType(RaceId raceID, RaceId raceID2, RaceId viewRaceID);
    // Loads the planets, belts and moons of `SystemID` with each owner's own sensor level, and
    // the system's sensor buoys; `count` runs on by the bodies and buoys loaded.
    void SetupSensorSystem(const RaceSensorList& races, int32_t& count);
    // Best contact quality the bodies give on the point.
    int32_t GiveSensorStatus(double X, double Y) const;
    // A contact on the group for every body of another race that sees it, then the buoys'.
    void GiveSystemSensorStatus(MapGroupId groupID, RaceId groupRace, double X, double Y,
                                const ContactLists& lists) const;
    // The point placed relative to the nearest body.
    std::string ReturnProximity(double X, double Y, bool destination) const;
    // Names in list order with their positions (from 1), for a body list box.
    std::vector<std::pair<std::string, int32_t>> DisplayBodies() const;
    void DisplayBodyIcons(MapPainter& p, const MapView& v) const;
};

}  // namespace vt::tactical
