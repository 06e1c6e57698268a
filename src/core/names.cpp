#include "core/names.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/errors.h"

namespace vt {

std::array<std::string, 21> RomanNumerals;
std::array<std::string, 27> MoonLetters;

void InitialiseNumeralTables() {
    static const char* const roman[] = {"0",   "I",   "II",   "III",  "IV",  "V",    "VI",
                                        "VII", "VIII", "IX",  "X",    "XI",  "XII",  "XIII",
                                        "XIV", "XV",  "XVI",  "XVII", "XVIII", "XIX", ""};
    for (size_t i = 0; i < RomanNumerals.size(); ++i) RomanNumerals[i] = roman[i];
    MoonLetters.fill("");
    MoonLetters[0] = "0";
    for (int i = 1; i <= 5; ++i) MoonLetters[i] = std::string(1, static_cast<char>('A' + i - 1));
}

namespace {

// The race's own name of the body, else the body's name, else "". Not trapped: each public
// function reports the error under its own name.
std::string bodyName(RaceId raceID, int32_t bodyID, bool isMoon) {
    Database& db = dbVeltrane();
    Variant own = isMoon ? db.scalar("select MoonName from MoonName where MoonID = ? and RaceID = ?", {bodyID, raceID})
                         : db.scalar("select PlanetName from PlanetName where PlanetID = ? and RaceID = ?",
                                     {bodyID, raceID});
    if (!own.isEmpty()) return own.toText();
    Variant given = isMoon ? db.scalar("select Name from Moon where MoonID = ?", {bodyID})
                           : db.scalar("select Name from Planet where PlanetID = ?", {bodyID});
    return given.isEmpty() ? std::string() : given.toText();
}

}  // namespace

std::string GetSystemName(RaceId RaceID, SystemId SystemID) {
    return trap("GetSystemName", [&] {
        Variant name = dbVeltrane().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                           {RaceID, SystemID});
        return name.isEmpty() ? std::string("0") : name.toText();
    });
}

std::string GetBodyName(RaceId RaceID, int32_t BodyID, bool IsMoon) {
    return trap("GetBodyName", [&] { return bodyName(RaceID, BodyID, IsMoon); });
}

std::string GetPlanetNameFromMoon(RaceId RaceID, MoonId MoonID) {
    return trap("GetPlanetNameFromMoon", [&] {
        Variant planet = dbVeltrane().scalar("select PlanetID from Moon where MoonID = ?", {MoonID});
        if (planet.isEmpty()) {
            dialogs().message("Error: Planet ID not found in GetPlanetNameFromMoon");
            return std::string();
        }
        return bodyName(RaceID, planet.toLong(), false);
    });
}

Variant GetSysNameFromPlanetID(RaceId RaceID, PlanetId PlanetID) {
    return trap("GetSysNameFromPlanetID", [&] {
        Variant name = dbVeltrane().scalar(
            "select RaceSysSurvey.Name from RaceSysSurvey, Star, Planet"
            " where Planet.PlanetID = ? and Star.StarID = Planet.StarID"
            " and RaceSysSurvey.SystemID = Star.SystemID and RaceSysSurvey.RaceID = ?",
            {PlanetID, RaceID});
        return name.isEmpty() ? Variant("Unknown ") : name;
    });
}

std::string GetPlanetType(PlanetId PlanetID) {
    return trap("GetPlanetType", [&] {
        Variant type = dbVeltrane().scalar("select \"Type\" from Planet where PlanetID = ?", {PlanetID});
        if (type.isEmpty()) {
            dialogs().message("ERROR: Planet not found in GetPlanetType");
            return std::string();
        }
        return type.toText();
    });
}

}  // namespace vt
