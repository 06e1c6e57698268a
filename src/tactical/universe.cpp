#include "tactical/universe.h"

#include "core/db/rows.h"
#include "core/shorthand.h"
#include "row/Race.h"
#include "row/System.h"

namespace vt::tactical {

namespace {
using vt::shorthand::db;
}

SystemBodies& TacUniverse::Add(SystemId systemID, const std::string& key) {
    SystemBodies& b = add(SystemBodies{}, key);
    b.SystemID = systemID;
    return b;
}

void TacUniverse::CreateRaceSensorList(GameId game) {
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ?", {game});
    if (races.empty()) return;
    RaceSensors.entries.clear();
    for (const row::Race& r : races) RaceSensors.entries.push_back({r.RaceID, sensorLevelOfTech(r.TechLevel)});
    RaceSensors.entries.push_back({});
}

void TacUniverse::LoadAllSystems(GameId game, const std::function<void(int32_t)>& progress) {
    CreateRaceSensorList(game);
    nSensorRatingCount = 0;
    for (const row::System& s : rows::select<row::System>(db(), "WHERE GameID = ?", {game})) {
        const std::string key = std::to_string(s.SystemID.value());
        Add(s.SystemID, key).SetupSensorSystem(RaceSensors, nSensorRatingCount);
        if (progress) progress(nSensorRatingCount);
    }
}

}  // namespace vt::tactical
