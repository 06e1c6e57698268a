#pragma once
// The officer corps without the windows: a race's rank ladder and its officers in seniority,
// promotion and demotion, an officer's record with his commands and its save, the commander
// report, and the simpler rank editor's commands.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command/admin.h"

namespace vt::command {

// What the rank and officer names keep (the officer window's name box holds 50).
inline constexpr int kMaxRankName = 50;
inline constexpr int kMaxOfficerName = 50;
inline const char* kOfficersRefused = "You are not authorised to view the officers of this race";
inline const char* kNoAssignment = "No Assignment";
inline const char* kOverallFleetCommand = "Overall Fleet Command";
inline const char* kNoSoundFile = "(No Sound File)";

// ---- Lists -----------------------------------------------------------------------------------

// The ladder: "1. " + name per rank by Priority (then key), carrying the RankID.
std::vector<Entry> rankLadder(const RaceAccess& access, RaceId raceID);
// The officers of a rank: "1. " + name by Seniority (then key), carrying the CommanderID.
std::vector<Entry> officersOfRank(const RaceAccess& access, RankId rankID);
std::vector<Entry> raceFleets(const RaceAccess& access, RaceId raceID);  // after "No Assignment" (0)
std::vector<Entry> raceCommandEntries(const RaceAccess& access, RaceId raceID);  // after "No Assignment" (0)
std::vector<Entry> crewGrades();
// "(No Sound File)" and the .wav files of the "Wavs" folder under `workingFolder`.
std::vector<std::string> voiceFiles(const std::filesystem::path& workingFolder = {});
// The voice file of a stored name, inside the "Wavs" folder only; nullopt when there is none.
std::optional<std::filesystem::path> voicePath(const std::string& stored, const std::filesystem::path& workingFolder = {});

bool voicesOn(const RaceAccess& access, RaceId raceID);
void storeVoicesOn(const RaceAccess& access, RaceId raceID, bool on);

// ---- Rank ladder (the Officer Corps window keeps it numbered 1 to n) ---------------------------

// Add: asks the name; Cancel adds nothing. The new RankID, or 0.
int32_t addRank(const RaceAccess& access, RaceId raceID);
// Delete with its officers, then the ladder numbered 1 to n. True when deleted.
bool deleteRank(const RaceAccess& access, RaceId raceID, RankId rankID, const std::string& entryText);
// Rename: asks the name; Cancel or an empty name changes nothing.
bool renameRank(const RaceAccess& access, RankId rankID);
// Moves the rank one place up or down the ladder, whatever its numbering, and numbers the ladder
// 1 to n. The rank's new list position (0-based), or -1 when refused.
int moveRank(const RaceAccess& access, RaceId raceID, RankId rankID, bool up);
// Appends the ranks of the race's naming theme below its ladder. True when added.
bool addThemeRanks(const RaceAccess& access, RaceId raceID);

// ---- Officers --------------------------------------------------------------------------------

int32_t addOfficer(const RaceAccess& access, RaceId raceID, RankId rankID);
bool deleteOfficer(const RaceAccess& access, RankId rankID, CommanderId commanderID, const std::string& entryText);
// Moves the officer one place within his rank; his new position (0-based) or -1.
int moveOfficer(const RaceAccess& access, RankId rankID, CommanderId commanderID, bool up);
// Numbers the rank's officers 1 to n in their order.
void reorderSeniority(RankId rankID);
// Promote (up) or demote to the neighbouring rank of the ladder: last in the new rank, the turn
// and a history line recorded, the old rank closed up. The new RankID, or 0 when refused.
int32_t promoteOfficer(const RaceAccess& access, RaceId raceID, RankId rankID, CommanderId commanderID, bool up);

// ---- An officer's record ---------------------------------------------------------------------

struct OfficerRecord {
    int32_t id = 0;
    std::string name, battles, datePromoted, orders, notes, wavFile;
    int32_t fleetID = 0, datagroupID = 0, acID = 0, gradeID = 0, flagshipID = 0;
};
std::optional<OfficerRecord> officerRecord(const RaceAccess& access, CommanderId commanderID);
// "Overall Fleet Command" (0) and the fleet's datagroups.
std::vector<Entry> datagroupChoices(const RaceAccess& access, FleetId fleetID);
// The flagship choices: a datagroup's ships, or the fleet's and those of every fleet below it.
// Destroyed ships are left out.
std::vector<Entry> flagshipChoices(const RaceAccess& access, FleetId fleetID, DatagroupId datagroupID);

struct OfficerEdit {
    std::string name, battles, notes, orders, wavFile;  // wavFile: "(No Sound File)" or empty for none
    std::optional<int32_t> gradeID;
    int32_t fleetID = 0, datagroupID = 0, acID = 0, flagshipID = 0;
    std::string fleetText, datagroupText, acText, flagshipText;
};
// "&Save Changes": the questions first, then the relieved holders and the officer in one action.
bool saveOfficer(const RaceAccess& access, RaceId raceID, CommanderId commanderID, const OfficerEdit& edit);

// The commander report of the race shown (0: "Please choose a race").
void printCommanderReport(const RaceAccess& access, int32_t raceShown);
// Fills ReportCommander (already emptied) with the race's officers.
void fillCommanderReport(RaceId raceID);

// ---- The simpler rank editor -----------------------------------------------------------------

// The race's ranks by Priority, with their own names.
std::vector<Entry> rankStructure(const RaceAccess& access, RaceId raceID);
int32_t rankPriority(const RaceAccess& access, RankId rankID);
int32_t newPlaceholderRank(const RaceAccess& access, RaceId raceID);
bool updateRank(const RaceAccess& access, RankId rankID, std::string name, const std::string& seniorityText);
bool deleteRankOnly(const RaceAccess& access, RankId rankID);
bool addThemeRanksByTens(const RaceAccess& access, RaceId raceID);

}  // namespace vt::command
