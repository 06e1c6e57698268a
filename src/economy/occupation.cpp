#include "economy/occupation.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/shorthand.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

}  // namespace

bool setOccupied(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, std::optional<int32_t> occupier, bool wholeSystem) {
    access.requireSpaceMaster(kOccupationOnlySpaceMaster);
    if (bodyID == 0) {
        dialogs().message(kNoPopulationSelected);
        return false;
    }
    if (!occupier) {
        dialogs().message(kNoOccupierSelected);
        return false;
    }
    const bool moon = bodyType != "P" && bodyType != "P2";
    if (!wholeSystem) {
        if (bodyType != "P" && bodyType != "P2" && bodyType != "M" && bodyType != "M2") return false;
        const bool second = bodyType.size() == 2;
        const std::string sfx = second ? "2" : "";
        db().execute(std::string("UPDATE ") + (moon ? "Moon" : "Planet") + " SET OccupyingRaceID" + sfx + " = ?, AmalgamatedRaceID" + sfx +
                         " = 0 WHERE " + (moon ? "MoonID" : "PlanetID") + " = ? AND RaceID" + sfx + " = ?",
                     {L(*occupier), L(bodyID), L(raceID.value())});
        return true;
    }
    const Variant system = db().scalar(moon ? "SELECT st.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID JOIN Star st ON st.StarID = p.StarID"
                                              " WHERE m.MoonID = ?"
                                            : "SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.PlanetID = ?",
                                       {L(bodyID)});
    if (system.isEmpty()) {
        dialogs().message(kSystemNotFound);
        return false;
    }
    const char* const planets = "StarID IN (SELECT StarID FROM Star WHERE SystemID = ?)";
    const char* const moons = "PlanetID IN (SELECT p.PlanetID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE st.SystemID = ?)";
    for (const auto& [table, where] : {std::pair{"Planet", planets}, std::pair{"Moon", moons}})
        for (const char* sfx : {"", "2"})
            db().execute(std::string("UPDATE ") + table + " SET OccupyingRaceID" + sfx + " = ?, AmalgamatedRaceID" + sfx + " = 0 WHERE RaceID" + sfx +
                             " = ? AND " + where,
                         {L(*occupier), L(raceID.value()), system});
    return true;
}

bool setAmalgamated(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, std::optional<int32_t> into) {
    access.requireSpaceMaster(kOccupationOnlySpaceMaster);
    if (bodyID == 0) {
        dialogs().message(kNoPopulationSelected);
        return false;
    }
    if (!into) {
        dialogs().message(kNoAmalgamatedSelected);
        return false;
    }
    if (bodyType != "P" && bodyType != "P2" && bodyType != "M" && bodyType != "M2") return false;
    const bool moon = bodyType[0] == 'M';
    const std::string sfx = bodyType.size() == 2 ? "2" : "";
    db().execute(std::string("UPDATE ") + (moon ? "Moon" : "Planet") + " SET AmalgamatedRaceID" + sfx + " = ?, OccupyingRaceID" + sfx +
                     " = 0 WHERE " + (moon ? "MoonID" : "PlanetID") + " = ? AND RaceID" + sfx + " = ?",
                 {L(*into), L(bodyID), L(raceID.value())});
    return true;
}

}  // namespace vt::economy
