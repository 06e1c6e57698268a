#pragma once
// Survey arithmetic: the eight survey columns of a race's system record, their thresholds, the
// survey pools a fleet brings to an impulse and how a warp point or body survey spends them.
#include <array>
#include <cstdint>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "row/ids.h"

namespace vt {

constexpr int32_t kWarpSurveyThreshold = 200;
constexpr int32_t kBodySurveyThreshold = 50;
// Warp points below these types are charted by a completed rough / detailed survey.
constexpr int16_t kRoughChartLimit = 7;
constexpr int16_t kDetailedChartLimit = 12;

// The survey columns of RaceSysSurvey in their fixed order (rough, detailed, then the primary's
// and the companion's habitable, non-habitable and asteroid surveys).
constexpr std::array<const char*, 8> kSurveyColumns = {"RoughPoints", "DetailedPoints", "HWPoints",  "NHWPoints",
                                                       "AstPoints",   "CHWPoints",      "CNHWPoints", "CAstPoints"};
// The threshold of survey column `index` (0 and 1 are the warp point surveys).
constexpr int32_t surveyThreshold(size_t index) { return index < 2 ? kWarpSurveyThreshold : kBodySurveyThreshold; }

// The three survey pools of a fleet for one impulse: units worth 5, 2 and 1 points on a warp point
// survey (2, 1 and 1 on a body survey).
struct SurveyPools {
    int32_t SPUnits5 = 0;
    int32_t SPUnits2 = 0;
    int32_t SPUnits1 = 0;
    bool operator==(const SurveyPools&) const = default;
};

// The pools of a fleet, from the survey systems of its ships' designs (one pool per ship at most,
// tried in the order 442, 443, 24). Destroyed ships and ships in transit survey nothing.
SurveyPools CalculateFleetSP(FleetId FleetID);

// Spends the pools on a warp point survey standing at `Points`; the new value of the column
// (200 when the pools covered the need, all pools 0 otherwise). A value at or above the
// threshold is returned as the threshold and the pools are untouched.
int32_t CheckWPSurvey(int32_t Points, SurveyPools& pools);
// The same for a body survey (threshold 50), one-point pools first.
int32_t CheckSBSurvey(int32_t Points, SurveyPools& pools);

// Charts, for the race, every warp point of the system below `MaxType` that the race has a
// record of. The number of warp points that had no record of the race (left uncharted).
int WPSurveyComplete(int16_t MaxType, SystemId SystemID, RaceId RaceID);

// The survey values a window hands over: text as typed, in kSurveyColumns order.
struct SurveyEntry {
    std::array<std::string, 8> text;
};

// Reads the eight survey values of a race's system record and its LastSaved; false when the race
// has no record of the system.
struct SystemSurveyRecord {
    std::array<int32_t, 8> points{};
    int32_t LastSaved = 0;
};
bool ReadSystemSurvey(RaceId RaceID, SystemId SystemID, SystemSurveyRecord& out);
// The same for a window: refused unless `access` covers the race.
bool ReadSystemSurvey(const RaceAccess& access, RaceId RaceID, SystemId SystemID, SystemSurveyRecord& out);

// Checks the typed values: whole numbers from 0 to the column's threshold. Empty string when
// they are good, else the message naming the first bad box.
std::string CheckSurveyEntry(const SurveyEntry& entry, std::array<int32_t, 8>& values);

inline constexpr const char* kSurveyNotCleared = "You are not cleared to change Survey Information - Sorry";
inline constexpr const char* kNoSurveyRecordToSave = "ERROR: No RaceSysSurvey record";

// The survey boxes' names, in the order of the survey columns.
inline constexpr const char* kSurveyBoxNames[8] = {"Rough WP",          "Detailed WP",       "Primary Hab Worlds",
                                                   "Primary Non-Hab",   "Primary Ast Belts", "Companion Hab Worlds",
                                                   "Companion Non-Hab", "Companion Ast Belts"};
// The eight boxes' fields, each to its own threshold, as CheckSurveyEntry reads it.
inline constexpr std::array<NumberField, 8> kSurveyPointFields = [] {
    std::array<NumberField, 8> f;
    for (size_t i = 0; i < f.size(); ++i) f[i] = NumberField{kSurveyBoxNames[i], 0, static_cast<double>(surveyThreshold(i)), true};
    return f;
}();

// Save: stores the values (CheckSurveyEntry's) into the race's record with LastSaved = the
// current turn and charts the warp points of a survey that reached its threshold in this save
// (detailed first, which covers the rough). Refused without the record (kNoSurveyRecordToSave: the
// window closes) and, for a player's access, without the game's leave for players to survey
// (surveyChangeRefusal).
struct SaveSystemSurvey {
    static constexpr const char* command = "universe.saveSystemSurvey";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    TypedTable<kSurveyPointFields, int32_t> points{};
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(points); }
    CommandRefusal check() const;
    void apply();
};

// Why survey figures may not be changed with `access` (empty when they may): the Space Master's
// may, a player's while the game lets players update them. Every survey save asks it as it acts.
std::string surveyChangeRefusal(const RaceAccess& access);
// Whether a survey change with `access` needs the Space Master's instead: the window then asks
// for it (askSpaceMasterAccess) before it acts, and acts with the player's when that is refused.
bool surveyNeedsSpaceMaster(const RaceAccess& access);

}  // namespace vt
