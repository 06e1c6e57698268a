#pragma once
// The Space Master's gifts: sensor data that lets a race research a system above its level, a
// tech system with those that develop from it, and every tech system up to a tech level.
#include <cstdint>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"

namespace vt::research {

inline const char* kSelectTech = "Please select a tech item";
inline const char* kSelectRace = "Please select a Race";
inline const char* kChooseTechToAdd = "Please choose a tech system to add";

// Any level: every system at or below it is given, none below the lowest.
inline constexpr NumberField kGiftLevelField{"Tech level", -2147483648.0, 2147483647, true};

// Each is the Space Master's, for any race. The window shows giftChoiceRefusal first, then takes
// the Space Master's access (the password, when its own is not), then asks its question.
// What the choices lack: the tech system (when `noTech` names a refusal), then the race.
CommandRefusal giftChoiceRefusal(RaceId raceID, TechSystemId techSystemID, const char* noTech, const char* noRace);
// The questions; `techText` and `raceText` are the entries as the lists show them.
std::string giveDataQuestion(const std::string& techText, const std::string& raceText);
std::string giveTechQuestion(const std::string& techText, const std::string& raceText);
// `spaced` puts a blank after "TL" (the tech-giving window).
std::string giveLevelQuestion(int32_t level, bool spaced);

// Sensor data that lets the race research the system above its level, once.
struct GiveData {
    static constexpr const char* command = "research.giveData";
    RaceAccess access;
    RaceId raceID;
    TechSystemId techSystemID;
    bool given = false;
    NamedRows rows() const { return NamedRows().subject(raceID).named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};
// The system and every system whose AutoDevelopID names it, each only when the race has no row
// for it yet. `asked` (the tech-giving window) picks its refusals; the research window's differ.
struct GiveTech {
    static constexpr const char* command = "research.giveTech";
    RaceAccess access;
    RaceId raceID;
    TechSystemId techSystemID;
    bool asked = true;
    bool given = false;
    NamedRows rows() const { return NamedRows().subject(raceID).named(techSystemID); }
    CommandRefusal check() const;
    void apply();
};
// Every system of `level` or lower and every system that develops from one of those, that the
// race has no row for, Dorvess and KZR tech included whatever the switches say.
struct GiveTechLevel {
    static constexpr const char* command = "research.giveTechLevel";
    RaceAccess access;
    RaceId raceID;
    Typed<kGiftLevelField, int32_t> level = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(level); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::research
