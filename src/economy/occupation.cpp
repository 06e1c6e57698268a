#include "economy/occupation.h"

#include "core/owners.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/shorthand.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

bool slotCode(const std::string& t) { return t == "P" || t == "P2" || t == "M" || t == "M2"; }

// The race whose population the slot of the body holds (0 for none, or without the body).
long long slotRace(const std::string& bodyType, int32_t bodyID) {
    const bool moon = bodyType[0] == 'M';
    const std::string column = bodyType.size() == 2 ? "RaceID2" : "RaceID";
    return db().scalar("SELECT " + column + (moon ? " FROM Moon WHERE MoonID = ?" : " FROM Planet WHERE PlanetID = ?"), {L(bodyID)}).toLongOr(0);
}

Variant bodySystem(const std::string& bodyType, int32_t bodyID) {
    const bool moon = bodyType != "P" && bodyType != "P2";
    return db().scalar(moon ? "SELECT st.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID JOIN Star st ON st.StarID = p.StarID"
                              " WHERE m.MoonID = ?"
                            : "SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.PlanetID = ?",
                       {L(bodyID)});
}

}  // namespace

CommandRefusal SetOccupied::check() const {
    // A slot code the grid never gives is no population either.
    if (body.value() == 0 || (!wholeSystem && !slotCode(bodyType))) return kNoPopulationSelected;
    if (!occupier) return kNoOccupierSelected;
    if (!raceID) return kNoOccupierSelected;
    // The slot holds the race's population (one that moved meanwhile is not marked for nothing).
    if (!wholeSystem && slotRace(bodyType, body.value()) != raceID.value()) return kNoPopulationSelected;
    if (wholeSystem && bodySystem(bodyType, body.value()).isEmpty()) return kSystemNotFound;
    return std::nullopt;
}

void SetOccupied::apply() {
    const int32_t by = occupier->value();
    if (!wholeSystem) {
        const bool moon = bodyType[0] == 'M';
        const std::string sfx = bodyType.size() == 2 ? "2" : "";
        db().execute(std::string("UPDATE ") + (moon ? "Moon" : "Planet") + " SET OccupyingRaceID" + sfx + " = ?, AmalgamatedRaceID" + sfx +
                         " = 0 WHERE " + (moon ? "MoonID" : "PlanetID") + " = ? AND RaceID" + sfx + " = ?",
                     {L(by), L(body.value()), L(raceID.value())});
        return;
    }
    const Variant system = bodySystem(bodyType, body.value());
    const char* const planets = "StarID IN (SELECT StarID FROM Star WHERE SystemID = ?)";
    const char* const moons = "PlanetID IN (SELECT p.PlanetID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE st.SystemID = ?)";
    for (const auto& [table, where] : {std::pair{"Planet", planets}, std::pair{"Moon", moons}})
        for (const char* sfx : {"", "2"})
            db().execute(std::string("UPDATE ") + table + " SET OccupyingRaceID" + sfx + " = ?, AmalgamatedRaceID" + sfx + " = 0 WHERE RaceID" + sfx +
                             " = ? AND " + where,
                         {L(by), L(raceID.value()), system});
}

CommandRefusal SetAmalgamated::check() const {
    if (body.value() == 0 || !slotCode(bodyType)) return kNoPopulationSelected;
    if (!into) return kNoAmalgamatedSelected;
    if (!raceID) return kNoAmalgamatedSelected;
    if (slotRace(bodyType, body.value()) != raceID.value()) return kNoPopulationSelected;
    return std::nullopt;
}

void SetAmalgamated::apply() {
    const bool moon = bodyType[0] == 'M';
    const std::string sfx = bodyType.size() == 2 ? "2" : "";
    db().execute(std::string("UPDATE ") + (moon ? "Moon" : "Planet") + " SET AmalgamatedRaceID" + sfx + " = ?, OccupyingRaceID" + sfx +
                     " = 0 WHERE " + (moon ? "MoonID" : "PlanetID") + " = ? AND RaceID" + sfx + " = ?",
                 {L(into->value()), L(body.value()), L(raceID.value())});
}

}  // namespace vt::economy
