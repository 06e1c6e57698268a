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
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "reports/reportrun.h"

namespace vt::command {

// What the rank and officer names keep (the officer window's name box holds 50).
inline constexpr int kMaxRankName = 50;
inline constexpr int kMaxOfficerName = 50;
inline constexpr const char* kOfficersRefused = "You are not authorised to view the officers of this race";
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

// The voice check box: the race's commanders speak when chosen.
struct SetVoices {
    static constexpr const char* command = "command.setVoices";
    static constexpr const char* noRace = "Please choose a Race";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RaceId raceID{};
    bool on = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};

// ---- Rank ladder (the Officer Corps window keeps it numbered 1 to n) ---------------------------

// What the prompts of the ladder ask (the window asks; Cancel or an empty name changes nothing).
inline const char* kNewRankPrompt = "Please type in the name of the new rank";
inline const char* kNewRankTitle = "Add New Rank";
inline const char* kRenameRankPrompt = "Please type in the new name of the rank";
inline const char* kRenameRankTitle = "Rename Rank";
inline const char* kNewOfficerPrompt = "Please type in the name of the new officer";
inline const char* kNewOfficerTitle = "Add New Officer";

// Add: the rank (its name cut to kMaxRankName by the window) at the bottom of the ladder.
struct AddRank {
    static constexpr const char* command = "command.addRank";
    static constexpr const char* noRace = "Please choose a Race";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RaceId raceID{};
    std::string name{};
    RankId added{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};

// Delete with its officers, then the ladder numbered 1 to n (asked first: deleteRankQuestion).
std::string deleteRankQuestion(const std::string& entryText);
struct DeleteRank {
    static constexpr const char* command = "command.deleteRank";
    static constexpr const char* noRace = "Please select a rank before pressing delete";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    NamedRows rows() const { return NamedRows().subject(rankID); }
    void apply(RaceId race);
};

// Rename: the new name, cut to kMaxRankName by the window.
struct RenameRank {
    static constexpr const char* command = "command.renameRank";
    static constexpr const char* noRace = "Please select a rank before pressing rename";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    std::string name{};
    NamedRows rows() const { return NamedRows().subject(rankID); }
    void apply();
};

// Moves the rank one place up or down the ladder, whatever its numbering, and numbers the ladder
// 1 to n. `to`: the rank's new list position (0-based), set by apply.
struct MoveRank {
    static constexpr const char* command = "command.moveRank";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    bool up = true;
    int to = -1;
    NamedRows rows() const { return NamedRows().subject(rankID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// Adds the ranks of the race's naming theme (asked first: kThemeRanksQuestion): below the ladder
// numbered on from its last rank, or, for the simpler rank editor (`byTens`), numbered 10, 20, ...
inline const char* kThemeRanksQuestion = "Are you sure you want to add the Themed ranks. You may delete or modify them once created";
struct AddThemeRanks {
    static constexpr const char* command = "command.addThemeRanks";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RaceId raceID{};
    bool byTens = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// ---- Officers --------------------------------------------------------------------------------

// A new officer of the rank (his name cut to kMaxOfficerName by the window), last in it, of the
// rank's race. The window runs mayRun before it asks the name.
struct AddOfficer {
    static constexpr const char* command = "command.addOfficer";
    static constexpr const char* noRace = "Please create a rank before assigning officers";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    std::string name{};
    CommanderId added{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(rankID); }
    void apply(RaceId race);
};

// Asked first: deleteOfficerQuestion. His rank closes up.
std::string deleteOfficerQuestion(const std::string& entryText);
struct DeleteOfficer {
    static constexpr const char* command = "command.deleteOfficer";
    static constexpr const char* noRace = "Please select an officer before pressing delete";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    CommanderId commanderID{};
    NamedRows rows() const { return NamedRows().subject(commanderID); }
    void apply();
};

// Moves the officer one place within his rank; `to`: his new position (0-based).
struct MoveOfficer {
    static constexpr const char* command = "command.moveOfficer";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    CommanderId commanderID{};
    bool up = true;
    int to = -1;
    NamedRows rows() const { return NamedRows().subject(commanderID); }
    CommandRefusal check() const;
    void apply();
};

// Numbers the rank's officers 1 to n in their order.
void reorderSeniority(RankId rankID);

// Promote (up) or demote to the neighbouring rank of his race's ladder: last in the new rank, the
// turn and a history line recorded, the old rank closed up. `to`: the new rank, set by apply.
struct PromoteOfficer {
    static constexpr const char* command = "command.promoteOfficer";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    CommanderId commanderID{};
    bool up = true;
    RankId to{};
    NamedRows rows() const { return NamedRows().subject(commanderID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// ---- An officer's record ---------------------------------------------------------------------

inline const char* kNoOfficerRecord = "No Record of Name in lstCommanders_Click";
struct OfficerRecord {
    CommanderId id{};
    std::string name{}, battles{}, datePromoted{}, orders{}, notes{}, wavFile{};
    FleetId fleetID{};
    DatagroupId datagroupID{};
    AdminCommandId acID{};
    int32_t gradeID = 0;
    ShipId flagshipID{};
};
// The officer's record; none when his row is gone (the window says kNoOfficerRecord).
std::optional<OfficerRecord> officerRecord(const RaceAccess& access, CommanderId commanderID);
// "Overall Fleet Command" (0) and the fleet's datagroups.
std::vector<Entry> datagroupChoices(const RaceAccess& access, FleetId fleetID);
// The flagship choices: a datagroup's ships, or the fleet's and those of every fleet below it.
// Destroyed ships are left out.
std::vector<Entry> flagshipChoices(const RaceAccess& access, FleetId fleetID, DatagroupId datagroupID);

// The battles column holds a 16-bit whole number.
inline constexpr NumberField kBattlesField{"Battles", -32768, 32767, true};

struct OfficerEdit {
    std::string name, notes, orders, wavFile;  // wavFile: "(No Sound File)" or empty for none
    Typed<kBattlesField, int32_t> battles = 0;
    auto typedNumbers() const { return typedMembers(battles); }
    std::optional<CrewGradeId> gradeID{};
    FleetId fleetID{};
    DatagroupId datagroupID{};
    AdminCommandId acID{};
    ShipId flagshipID{};
    std::string fleetText{}, datagroupText{}, acText{}, flagshipText{};
};

// The questions "&Save Changes" asks before it writes, in their order: replacing the commander
// of the fleet (or datagroup), then the holder of the administrative command. Read by the window
// before it asks them.
struct OfficerSaveQuestions {
    std::optional<std::string> fleet{}, command{};
};
OfficerSaveQuestions officerSaveQuestions(const RaceAccess& access, CommanderId commanderID, const OfficerEdit& edit);

// "&Save Changes": the relieved holders and the officer. A holder answered No keeps his command
// (and, for the fleet, the officer's flagship stays as it was). The fleet, datagroup, command and
// flagship are the officer's race's own.
struct SaveOfficer {
    static constexpr const char* command = "command.saveOfficer";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    CommanderId commanderID{};
    OfficerEdit edit{};
    bool replaceFleetHolder = true, replaceCommandHolder = true;
    NamedRows rows() const {
        return NamedRows().subject(commanderID).own(edit.fleetID).own(edit.datagroupID).own(edit.acID).own(edit.flagshipID).named(
            edit.gradeID.value_or(CrewGradeId()));
    }
    auto typedNumbers() const { return typedMembers(edit); }
    CommandRefusal check() const;
    void apply();
};

// The commander report of the race shown (0: "Please choose a race"), for the window to run.
reports::ReportRun printCommanderReport(const RaceAccess& access, RaceId raceShown);
// Fills ReportCommander (already emptied) with the race's officers.
void fillCommanderReport(RaceId raceID);

// ---- The simpler rank editor -----------------------------------------------------------------

// The race's ranks by Priority, with their own names.
std::vector<Entry> rankStructure(const RaceAccess& access, RaceId raceID);
int32_t rankPriority(const RaceAccess& access, RankId rankID);
// New: a rank "Enter Rank Name" at the top, numbered 0. `added`: set by apply.
struct NewPlaceholderRank {
    static constexpr const char* command = "command.newPlaceholderRank";
    static constexpr const char* noRace = "Please choose a Race";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RaceId raceID{};
    RankId added{};
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};

// Update: the name (cut to kMaxRankName by the window) and the seniority, read through
// kRankSeniorityField.
inline constexpr NumberField kRankSeniorityField{"Seniority", 1, 2147483647, true, "Please enter a Seniority exceeding zero"};
struct UpdateRank {
    static constexpr const char* command = "command.updateRank";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    std::string name{};
    Typed<kRankSeniorityField, int32_t> seniority = 1;
    NamedRows rows() const { return NamedRows().subject(rankID); }
    auto typedNumbers() const { return typedMembers(seniority); }
    CommandRefusal check() const;
    void apply();
};

// Delete the rank and its officers (asked first: kDeleteRankOnlyQuestion); the rest keep their
// numbers.
inline const char* kDeleteRankOnlyQuestion = "Are you sure you want to delete this rank. This will also delete any commanders of this rank";
struct DeleteRankOnly {
    static constexpr const char* command = "command.deleteRankOnly";
    static constexpr const char* noRace = "No rank selected";
    static constexpr const char* notCovered = kOfficersRefused;
    RaceAccess access{};
    RankId rankID{};
    NamedRows rows() const { return NamedRows().subject(rankID); }
    void apply();
};

}  // namespace vt::command
