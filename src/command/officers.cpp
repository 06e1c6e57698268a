#include "command/officers.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/command.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/media.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "reports/reportrun.h"
#include "row/AdminCommand.h"
#include "row/Commander.h"
#include "row/CrewGrade.h"
#include "row/Datagroups.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/Ranks.h"
#include "row/Ship.h"
#include "row/ThemeRank.h"
#include "row/report/ReportCommander.h"

namespace vt::command {

namespace {

using vt::shorthand::db;

std::string turnText() { return std::to_string(game().nGameTurn); }

std::vector<row::Ranks> ladder(RaceId raceID) {
    return rows::select<row::Ranks>(db(), "WHERE RaceID = ? ORDER BY Priority, RankID", {raceID});
}

std::vector<row::Commander> officers(RankId rankID) {
    return rows::select<row::Commander>(db(), "WHERE RankID = ? ORDER BY Seniority, CommanderID", {rankID});
}

void numberLadder(std::vector<row::Ranks>& ranks) {
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (ranks[i].Priority != static_cast<int32_t>(i + 1)) {
            ranks[i].Priority = static_cast<int32_t>(i + 1);
            rows::update(db(), ranks[i], &row::Ranks::Priority);
        }
}

void numberOfficers(std::vector<row::Commander>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Seniority != static_cast<int32_t>(i + 1)) {
            list[i].Seniority = static_cast<int32_t>(i + 1);
            rows::update(db(), list[i], &row::Commander::Seniority);
        }
}

// The theme checks both rank editors share.
CommandRefusal themeRefusal(RaceId raceID) {
    if (!game().bUseThemes) return std::string("Themes are not selected for this game. This may be changed on the Game window");
    auto race = rows::find<row::Race>(db(), raceID);
    if (!race || raceID.value() <= 0) return "ERROR: Race not found. Report this error to " + ctx().settings.contactAddress;
    if (race->ThemeID.value() == 1) return std::string("This race has no selected Theme. A Theme may be chosen on the Race window");
    return std::nullopt;
}

// The theme's rank names in order.
std::vector<std::string> themeRankNames(RaceId raceID) {
    const auto race = rows::get<row::Race>(db(), raceID);
    std::vector<row::ThemeRank> names;
    for (const row::ThemeRank& t : *rules<row::ThemeRank>())
        if (t.ThemeID == race.ThemeID) names.push_back(t);
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.ThemeRankID.value() < b.ThemeRankID.value(); });
    std::vector<std::string> out;
    for (const auto& t : names) out.push_back(t.RankName);
    return out;
}

// The race of a rank, of an officer (none when the row is gone).
std::optional<row::Commander> officerRow(CommanderId commanderID) {
    return commanderID.real() ? rows::find<row::Commander>(db(), commanderID) : std::nullopt;
}

int32_t insertRank(RaceId raceID, const std::string& name, int32_t priority) {
    row::Ranks r;
    r.RaceID = raceID;
    r.RankName = name;
    r.Priority = priority;
    rows::insert(db(), r);
    return r.RankID.value();
}

void appendNote(row::Commander& c, const std::string& line) { c.Notes += "\r\n" + line; }

}  // namespace

// ---- Lists -----------------------------------------------------------------------------------

std::vector<Entry> rankLadder(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out;
    int n = 0;
    for (const row::Ranks& r : ladder(raceID)) out.push_back({std::to_string(++n) + ". " + r.RankName, r.RankID.value()});
    return out;
}

std::vector<Entry> officersOfRank(const RaceAccess& access, RankId rankID) {
    requireOwner(access, rankID);
    std::vector<Entry> out;
    int n = 0;
    for (const row::Commander& c : officers(rankID)) out.push_back({std::to_string(++n) + ". " + c.Name, c.CommanderID.value()});
    return out;
}

std::vector<Entry> raceFleets(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out{{kNoAssignment, 0}};
    for (const row::Fleet& f : rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {raceID}))
        out.push_back({f.FleetName, f.FleetID.value()});
    return out;
}

std::vector<Entry> raceCommandEntries(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out{{kNoAssignment, 0}};
    for (const row::AdminCommand& a :
         rows::select<row::AdminCommand>(db(), "WHERE RaceID = ? ORDER BY ACDescription, AdminCommandID", {raceID}))
        out.push_back({a.ACDescription, a.AdminCommandID.value()});
    return out;
}

std::vector<Entry> crewGrades() {
    std::vector<Entry> out;
    for (const row::CrewGrade& g : *rules<row::CrewGrade>()) out.push_back({g.CrewGrade_, g.CrewGradeID.value()});
    return out;
}

std::vector<std::string> voiceFiles(const std::filesystem::path& workingFolder) {
    std::vector<std::string> out{kNoSoundFile};
    std::error_code ec;
    const auto folder = (workingFolder.empty() ? std::filesystem::current_path(ec) : workingFolder) / "Wavs";
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".wav") found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return out;
}

std::optional<std::filesystem::path> voicePath(const std::string& stored, const std::filesystem::path& workingFolder) {
    const std::string bare = bareMediaName(stored);
    if (bare.empty()) return std::nullopt;
    std::error_code ec;
    const auto folder = (workingFolder.empty() ? std::filesystem::current_path(ec) : workingFolder) / "Wavs";
    const auto file = folder / bare;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // The name resolves inside the folder only, links included.
    const auto realFolder = std::filesystem::weakly_canonical(folder, ec);
    const auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec || realFile.parent_path() != realFolder) return std::nullopt;
    return file;
}

bool voicesOn(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    auto r = rows::find<row::Race>(db(), raceID);
    return r && r->CmdrVoiceOn == 1;
}

void SetVoices::apply() {
    if (auto r = rows::find<row::Race>(db(), raceID)) {
        r->CmdrVoiceOn = on ? 1 : 0;
        rows::update(db(), *r, &row::Race::CmdrVoiceOn);
    }
}

// ---- Rank ladder -----------------------------------------------------------------------------

void AddRank::apply() {
    int32_t top = 0;
    for (const auto& r : ladder(raceID)) top = std::max(top, r.Priority);
    added = RankId(insertRank(raceID, name, top + 1));
}

std::string deleteRankQuestion(const std::string& entryText) {
    return "Are you sure you want to delete <" + entryText + "> ? This will also delete any commanders with that rank.";
}

void DeleteRank::apply(RaceId race) {
    const RaceId raceID = race;
    removal::removeOrRaise(db(), "Ranks", "SELECT RankID FROM Ranks WHERE RankID = ?", {rankID}, "this rank");
    auto rest = ladder(raceID);
    numberLadder(rest);
}

void RenameRank::apply() {
    if (auto r = rows::find<row::Ranks>(db(), rankID)) {
        r->RankName = name;
        rows::update(db(), *r, &row::Ranks::RankName);
    }
}

namespace {
// The place of the rank in its race's ladder, or -1.
int ladderPlace(const std::vector<row::Ranks>& all, RankId rankID) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.RankID == rankID; });
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}
}  // namespace

CommandRefusal MoveRank::check(RaceId race) const {
    const auto all = ladder(race);
    const int pos = ladderPlace(all, rankID);
    if (pos < 0) return std::string("Please select a rank");
    if (up && pos == 0) return std::string("This rank is already the most senior");
    if (!up && pos + 1 == static_cast<int>(all.size())) return std::string("This rank is already the most junior");
    return std::nullopt;
}

void MoveRank::apply(RaceId race) {
    auto all = ladder(race);
    const int pos = ladderPlace(all, rankID);
    to = up ? pos - 1 : pos + 1;
    std::swap(all[pos], all[to]);
    numberLadder(all);
}

CommandRefusal AddThemeRanks::check() const { return themeRefusal(raceID); }

void AddThemeRanks::apply() {
    const auto names = themeRankNames(raceID);
    int32_t p = 0;
    if (!byTens)
        for (const auto& r : ladder(raceID)) p = std::max(p, r.Priority);
    for (const auto& n : names) insertRank(raceID, n, byTens ? p += 10 : ++p);
}

// ---- Officers --------------------------------------------------------------------------------

void AddOfficer::apply(RaceId race) {
    const RaceId raceID = race;
    row::Commander c;
    auto rank = rows::find<row::Ranks>(db(), rankID);
    c.Notes = rank ? "Promoted to " + rank->RankName + " on Turn " + turnText() : "Promoted on Turn " + turnText();
    if (auto r = rows::find<row::Race>(db(), raceID)) {
        // The grade one below the race's base grade, held within the grade table.
        c.GradeID = crewGradeWithin(r->BaseGradeID - 1);
    }
    c.RankID = rankID;
    c.RaceID = raceID;
    int32_t last = 0;
    for (const auto& o : rows::select<row::Commander>(db(), "WHERE RaceID = ? AND RankID = ?", {raceID, rankID}))
        last = std::max(last, o.Seniority);
    c.Seniority = last + 1;
    c.Name = name;
    c.DatePromoted = game().nGameTurn;
    rows::insert(db(), c);
    added = c.CommanderID;
}

void reorderSeniority(RankId rankID) {
    auto list = officers(rankID);
    numberOfficers(list);
}

std::string deleteOfficerQuestion(const std::string& entryText) { return "Are you sure you want to delete <" + entryText + "> ?"; }

void DeleteOfficer::apply() {
    const auto c = officerRow(commanderID);
    removal::removeOrRaise(db(), "Commander", "SELECT CommanderID FROM Commander WHERE CommanderID = ?", {commanderID}, "this officer");
    if (c) reorderSeniority(c->RankID);
}

namespace {
// The officer's place among his rank's officers, or -1.
int seniorityPlace(const std::vector<row::Commander>& list, CommanderId commanderID) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.CommanderID == commanderID; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

CommandRefusal MoveOfficer::check() const {
    const auto c = officerRow(commanderID);
    if (!c) return std::string("Please select an officer");
    const auto list = officers(c->RankID);
    const int pos = seniorityPlace(list, commanderID);
    if (up && pos == 0) return std::string("This Commander is already the most senior");
    if (!up && pos + 1 == static_cast<int>(list.size())) return std::string("This Commander is already the most junior");
    return std::nullopt;
}

void MoveOfficer::apply() {
    auto list = officers(officerRow(commanderID)->RankID);
    const int pos = seniorityPlace(list, commanderID);
    to = up ? pos - 1 : pos + 1;
    std::swap(list[pos], list[to]);
    numberOfficers(list);
}

CommandRefusal PromoteOfficer::check(RaceId race) const {
    const auto c = commanderID.real() ? officerRow(commanderID) : std::nullopt;
    if (!c) return std::string(up ? "Please select a commander before attempting promotion" : "Please select a commander before attempting demotion");
    const auto all = ladder(race);
    const int pos = ladderPlace(all, c->RankID);
    if (pos < 0) return std::string("This officer holds no rank of the ladder");
    if (up && pos == 0) return std::string("This officer is already at the highest available rank");
    if (!up && pos + 1 == static_cast<int>(all.size())) return std::string("This officer is already at the lowest available rank");
    return std::nullopt;
}

void PromoteOfficer::apply(RaceId race) {
    row::Commander c = *officerRow(commanderID);
    const RankId from = c.RankID;
    const auto all = ladder(race);
    const int pos = ladderPlace(all, from);
    const row::Ranks& next = all[static_cast<std::size_t>(up ? pos - 1 : pos + 1)];
    int32_t last = 0;
    for (const auto& o : officers(next.RankID)) last = std::max(last, o.Seniority);
    c.RankID = next.RankID;
    c.DatePromoted = game().nGameTurn;
    c.Seniority = last + 1;
    appendNote(c, (up ? "Promoted to " : "Demoted to ") + next.RankName + " on Turn " + turnText());
    rows::update(db(), c, &row::Commander::RankID, &row::Commander::DatePromoted, &row::Commander::Seniority, &row::Commander::Notes);
    reorderSeniority(from);
    to = next.RankID;
}

// ---- An officer's record ---------------------------------------------------------------------

std::optional<OfficerRecord> officerRecord(const RaceAccess& access, CommanderId commanderID) {
    requireOwner(access, commanderID);
    auto c = rows::find<row::Commander>(db(), commanderID);
    if (!c) return std::nullopt;
    OfficerRecord r;
    r.id = c->CommanderID;
    r.name = c->Name;
    r.battles = std::to_string(c->Battles);
    r.datePromoted = std::to_string(c->DatePromoted);
    r.orders = c->Orders.empty() ? "No orders" : c->Orders;
    r.notes = c->Notes.empty() ? "No Notes" : c->Notes;
    r.wavFile = c->WavFile;
    r.fleetID = c->FleetID;
    r.datagroupID = c->DatagroupID;
    r.acID = AdminCommandId(c->ACID);
    r.gradeID = c->GradeID;
    r.flagshipID = ShipId(c->FlagshipID);
    return r;
}

std::vector<Entry> datagroupChoices(const RaceAccess& access, FleetId fleetID) {
    requireOwner(access, fleetID);
    std::vector<Entry> out{{kOverallFleetCommand, 0}};
    for (const row::Datagroups& d :
         rows::select<row::Datagroups>(db(), "WHERE FleetID = ? ORDER BY DatagroupID", {fleetID}))
        out.push_back({d.DatagroupName, d.DatagroupID.value()});
    return out;
}

std::vector<Entry> flagshipChoices(const RaceAccess& access, FleetId fleetID, DatagroupId datagroupID) {
    requireOwner(access, fleetID);
    requireOwner(access, datagroupID);
    std::vector<Entry> out;
    if (fleetID.value() <= 0) return out;
    if (datagroupID.value() != 0) {
        for (const row::Ship& s : rows::select<row::Ship>(
                 db(), "WHERE FleetID = ? AND DatagroupID = ? AND Destroyed = 0 ORDER BY ShipName COLLATE NATURALSORT, ShipID", {fleetID, datagroupID}))
            out.push_back({s.ShipName, s.ShipID.value()});
        return out;
    }
    std::set<int32_t> seen;  // a loop of higher fleets is walked once
    std::function<void(int32_t)> walk = [&](int32_t f) {
        if (!seen.insert(f).second) return;
        for (const row::Ship& s :
             rows::select<row::Ship>(db(), "WHERE FleetID = ? AND Destroyed = 0 ORDER BY ShipName COLLATE NATURALSORT, ShipID", {f}))
            out.push_back({s.ShipName, s.ShipID.value()});
        for (const row::Fleet& sub : rows::select<row::Fleet>(db(), "WHERE HigherFleetID = ? AND HigherFleetID <> 0 ORDER BY FleetID", {f}))
            walk(sub.FleetID.value());
    };
    walk(fleetID.value());
    return out;
}

namespace {
// Who holds what the edit assigns now: the fleet's (or datagroup's) commander when the officer
// does not hold it already, and the administrative command's holder when it changes.
struct Holders {
    bool fleetChanges = false;  // a fleet is chosen that the officer does not command yet
    std::optional<row::Commander> fleet, command;
};
Holders holdersOf(const row::Commander& officer, const OfficerEdit& edit) {
    Holders h;
    if (edit.fleetID.real() && !(officer.FleetID == edit.fleetID && officer.DatagroupID == edit.datagroupID)) {
        h.fleetChanges = true;
        h.fleet = rows::first<row::Commander>(db(), "WHERE FleetID = ? AND DatagroupID = ? AND CommanderID <> ? ORDER BY CommanderID",
                                              {edit.fleetID, edit.datagroupID, officer.CommanderID});
    }
    if (edit.acID.value() != officer.ACID && edit.acID.real())
        h.command = rows::first<row::Commander>(db(), "WHERE ACID = ? AND CommanderID <> ? ORDER BY CommanderID", {edit.acID, officer.CommanderID});
    return h;
}
}  // namespace

OfficerSaveQuestions officerSaveQuestions(const RaceAccess& access, CommanderId commanderID, const OfficerEdit& edit) {
    requireOwner(access, commanderID);
    OfficerSaveQuestions q;
    const auto row = officerRow(commanderID);
    if (!row) return q;
    const Holders h = holdersOf(*row, edit);
    if (h.fleet) {
        const std::string& what = edit.datagroupID.real() ? edit.datagroupText : edit.fleetText;
        q.fleet = h.fleet->Name + " is currently the commander of " + what + ". Do you wish to replace him?";
    }
    if (h.command) q.command = h.command->Name + " is currently the commander of " + edit.acText + ". Do you wish to replace him?";
    return q;
}

CommandRefusal SaveOfficer::check() const {
    if (!commanderID.real()) return std::string("Please select an officer before trying to save changes");
    return std::nullopt;
}

void SaveOfficer::apply() {
    row::Commander c = *officerRow(commanderID);
    const Holders h = holdersOf(c, edit);
    const bool D = edit.datagroupID.real();
    enum class Fleet { Keep, Clear, Assign } fleetChange = Fleet::Keep;
    bool keptFleetHolder = false;
    if (!edit.fleetID.real()) fleetChange = Fleet::Clear;
    else if (h.fleetChanges && (!h.fleet || replaceFleetHolder)) fleetChange = Fleet::Assign;
    else if (h.fleetChanges) keptFleetHolder = true;
    bool acAssign = false, acClear = false;
    if (edit.acID.value() != c.ACID) {
        if (!edit.acID.real()) acClear = true;
        else acAssign = !h.command || replaceCommandHolder;
    }
    const std::string turn = turnText();
    if (fleetChange == Fleet::Assign && h.fleet) {
        row::Commander holder = *h.fleet;
        holder.FleetID = FleetId(0);
        holder.DatagroupID = DatagroupId(0);
        appendNote(holder, std::string(D ? "Relieved of datagroup command on Turn " : "Relieved of fleet command on Turn ") + turn);
        rows::update(db(), holder, &row::Commander::FleetID, &row::Commander::DatagroupID, &row::Commander::Notes);
    }
    if (acAssign && h.command) {
        row::Commander holder = *h.command;
        holder.ACID = 0;
        appendNote(holder, "Relieved of administrative command on Turn " + turn);
        rows::update(db(), holder, &row::Commander::ACID, &row::Commander::Notes);
    }
    c = rows::get<row::Commander>(db(), commanderID);
    c.Name = edit.name;
    c.Battles = edit.battles;
    if (edit.gradeID) c.GradeID = edit.gradeID->value();
    c.Notes = edit.notes;
    c.Orders = edit.orders.empty() ? "No Orders" : edit.orders;
    c.WavFile = edit.wavFile == kNoSoundFile ? std::string() : bareMediaName(edit.wavFile);
    if (fleetChange == Fleet::Clear) {
        c.FleetID = FleetId(0);
        c.DatagroupID = DatagroupId(0);
    } else if (fleetChange == Fleet::Assign) {
        c.FleetID = edit.fleetID;
        c.DatagroupID = edit.datagroupID;
        appendNote(c, !D ? "Assigned to " + edit.fleetText + " on Turn " + turn
                         : "Assigned to " + edit.datagroupText + " (" + edit.fleetText + ") on Turn " + turn);
    }
    if (acClear) c.ACID = 0;
    if (acAssign) {
        c.ACID = edit.acID.value();
        appendNote(c, "Assigned to " + edit.acText + " on Turn " + turn);
    }
    if (edit.flagshipID.real() && !keptFleetHolder && edit.flagshipID.value() != c.FlagshipID) {
        c.FlagshipID = edit.flagshipID.value();
        appendNote(c, "Flagship changed to " + edit.flagshipText + " on Turn " + turn);
    }
    rows::update(db(), c);
}

// ---- Report ----------------------------------------------------------------------------------

void fillCommanderReport(RaceId raceID) {
    for (const auto& [c, r] : rows::join<row::Commander, row::Ranks>(
             db(), "Commander JOIN Ranks ON Ranks.RankID = Commander.RankID WHERE Commander.RaceID = ?"
                   " ORDER BY Ranks.Priority, Commander.Seniority, Commander.CommanderID",
             {raceID})) {
        row::report::ReportCommander out;
        out.Name = c.Name;
        out.Rank = r.RankName;
        out.CmdrSeniority = c.Seniority;
        out.RankSeniority = r.Priority;
        out.Battles = c.Battles;
        out.Grade = c.Grade;
        if (c.FleetID.value() > 0)
            if (auto f = rows::find<row::Fleet>(db(), c.FleetID)) out.FleetName = f->FleetName;
        if (c.ACID > 0)
            if (auto a = rows::find<row::AdminCommand>(db(), AdminCommandId(c.ACID))) out.AdminName = a->ACDescription;
        rows::insert(dbReport(), out);
    }
}

reports::ReportRun printCommanderReport(const RaceAccess& access, RaceId raceShown) {
    requireRace(access, raceShown);
    reports::ReportRun run;
    run.raceChosen = raceShown.real();
    run.procedure = "cmdCR_Click";
    run.table = "ReportCommander";
    run.control.layoutFile = "report-commander.rpt";
    run.control.title = "Commander Report";
    run.fill = [raceShown] { fillCommanderReport(raceShown); };
    return run;
}

// ---- The simpler rank editor -----------------------------------------------------------------

std::vector<Entry> rankStructure(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out;
    for (const row::Ranks& r : ladder(raceID)) out.push_back({r.RankName, r.RankID.value()});
    return out;
}

int32_t rankPriority(const RaceAccess& access, RankId rankID) {
    requireOwner(access, rankID);
    auto r = rows::find<row::Ranks>(db(), rankID);
    return r ? r->Priority : 0;
}

void NewPlaceholderRank::apply() { added = RankId(insertRank(raceID, "Enter Rank Name", 0)); }

CommandRefusal UpdateRank::check() const {
    if (name == "Enter Rank Name" || name.empty()) return std::string("Please enter a unique rank name");
    if (!rankID) return std::string("No record of rank in cmdUpdate_click");
    return std::nullopt;
}

void UpdateRank::apply() {
    auto r = rows::get<row::Ranks>(db(), rankID);
    r.RankName = name;
    r.Priority = seniority;
    rows::update(db(), r, &row::Ranks::RankName, &row::Ranks::Priority);
}

void DeleteRankOnly::apply() {
    removal::removeOrRaise(db(), "Ranks", "SELECT RankID FROM Ranks WHERE RankID = ?", {rankID}, "this rank");
}

}  // namespace vt::command
