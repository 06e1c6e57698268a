#include "command/officers.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "core/action.h"
#include "core/lookups.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/media.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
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

// A name typed at a prompt, held to `limit` characters like the boxes of the rank editor.
std::optional<std::string> askName(const std::string& prompt, const std::string& title, const std::string& thing, int limit) {
    auto answer = dialogs().inputText(prompt, title);
    if (!answer || answer->empty()) return std::nullopt;  // Cancel adds nothing
    keepNameLength(*answer, limit, thing);
    return answer;
}

// The theme checks both rank editors share; the theme's rank names in order, or nullopt.
std::optional<std::vector<std::string>> themeRankNames(RaceId raceID) {
    if (!game().bUseThemes) {
        dialogs().message("Themes are not selected for this game. This may be changed on the Game window");
        return std::nullopt;
    }
    auto race = rows::find<row::Race>(db(), raceID);
    if (!race || raceID.value() <= 0) {
        dialogs().message("ERROR: Race not found. Report this error to " + ctx().settings.contactAddress);
        return std::nullopt;
    }
    if (race->ThemeID.value() == 1) {
        dialogs().message("This race has no selected Theme. A Theme may be chosen on the Race window");
        return std::nullopt;
    }
    if (!dialogs().yesNo("Are you sure you want to add the Themed ranks. You may delete or modify them once created"))
        return std::nullopt;
    std::vector<row::ThemeRank> names;
    for (const row::ThemeRank& t : *rules<row::ThemeRank>())
        if (t.ThemeID == race->ThemeID) names.push_back(t);
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.ThemeRankID.value() < b.ThemeRankID.value(); });
    std::vector<std::string> out;
    for (const auto& t : names) out.push_back(t.RankName);
    return out;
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
    requireOwner(access, Owned::Rank, rankID);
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

void storeVoicesOn(const RaceAccess& access, RaceId raceID, bool on) {
    requireRace(access, raceID);
    if (raceID.value() <= 0) return;
    runAction("chkVoice_Click", [&] {
        if (auto r = rows::find<row::Race>(db(), raceID)) {
            r->CmdrVoiceOn = on ? 1 : 0;
            rows::update(db(), *r, &row::Race::CmdrVoiceOn);
        }
    });
}

// ---- Rank ladder -----------------------------------------------------------------------------

int32_t addRank(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    if (raceID.value() <= 0) return 0;
    auto name = askName("Please type in the name of the new rank", "Add New Rank", "rank", kMaxRankName);
    if (!name) return 0;
    int32_t id = 0;
    runAction("cmdRank_Click", [&] {
        auto all = ladder(raceID);
        int32_t top = 0;
        for (const auto& r : all) top = std::max(top, r.Priority);
        id = insertRank(raceID, *name, top + 1);
    });
    return id;
}

bool deleteRank(const RaceAccess& access, RaceId raceID, RankId rankID, const std::string& entryText) {
    requireRace(access, raceID);
    requireOwner(access, Owned::Rank, rankID);
    if (rankID.value() <= 0) {
        dialogs().message("Please select a rank before pressing delete");
        return false;
    }
    if (!dialogs().yesNo("Are you sure you want to delete <" + entryText +
                         "> ? This will also delete any commanders with that rank."))
        return false;
    return runAction("cmdDelete_Click", [&] {
        removal::removeOrRaise(db(), "Ranks", "SELECT RankID FROM Ranks WHERE RankID = ?", {rankID}, "this rank");
        auto rest = ladder(raceID);
        numberLadder(rest);
    });
}

bool renameRank(const RaceAccess& access, RankId rankID) {
    requireOwner(access, Owned::Rank, rankID);
    if (rankID.value() <= 0) {
        dialogs().message("Please select a rank before pressing rename");
        return false;
    }
    auto name = askName("Please type in the new name of the rank", "Rename Rank", "rank", kMaxRankName);
    if (!name) return false;
    return runAction("cmdRename_Click", [&] {
        if (auto r = rows::find<row::Ranks>(db(), rankID)) {
            r->RankName = *name;
            rows::update(db(), *r, &row::Ranks::RankName);
        }
    });
}

int moveRank(const RaceAccess& access, RaceId raceID, RankId rankID, bool up) {
    requireRace(access, raceID);
    requireOwner(access, Owned::Rank, rankID);
    if (rankID.value() <= 0) return -1;
    auto all = ladder(raceID);
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.RankID == rankID; });
    if (it == all.end()) return -1;
    const int pos = static_cast<int>(it - all.begin());
    if (up && pos == 0) {
        dialogs().message("This rank is already the most senior");
        return -1;
    }
    if (!up && pos + 1 == static_cast<int>(all.size())) {
        dialogs().message("This rank is already the most junior");
        return -1;
    }
    const int to = up ? pos - 1 : pos + 1;
    std::swap(all[pos], all[to]);
    if (!runAction(up ? "cmdUp_Click" : "cmdDown_Click", [&] { numberLadder(all); })) return -1;
    return to;
}

bool addThemeRanks(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    auto names = themeRankNames(raceID);
    if (!names) return false;
    return runAction("cmdTheme_Click", [&] {
        int32_t top = 0;
        for (const auto& r : ladder(raceID)) top = std::max(top, r.Priority);
        for (const auto& n : *names) insertRank(raceID, n, ++top);
    });
}

// ---- Officers --------------------------------------------------------------------------------

int32_t addOfficer(const RaceAccess& access, RaceId raceID, RankId rankID) {
    requireRace(access, raceID);
    requireOwner(access, Owned::Rank, rankID);
    if (rankID.value() <= 0) {
        dialogs().message("Please create a rank before assigning officers");
        return 0;
    }
    if (raceID.value() <= 0) return 0;
    auto name = askName("Please type in the name of the new officer", "Add New Officer", "officer", kMaxOfficerName);
    if (!name) return 0;
    int32_t id = 0;
    runAction("cmdOfficer_Click", [&] {
        row::Commander c;
        auto rank = rows::find<row::Ranks>(db(), rankID);
        c.Notes = rank ? "Promoted to " + rank->RankName + " on Turn " + turnText() : "Promoted on Turn " + turnText();
        if (auto race = rows::find<row::Race>(db(), raceID)) {
            // The grade one below the race's base grade, held within the grade table.
            c.GradeID = crewGradeWithin(race->BaseGradeID - 1);
        }
        c.RankID = rankID;
        c.RaceID = raceID;
        int32_t last = 0;
        for (const auto& o : rows::select<row::Commander>(db(), "WHERE RaceID = ? AND RankID = ?", {raceID, rankID}))
            last = std::max(last, o.Seniority);
        c.Seniority = last + 1;
        c.Name = *name;
        c.DatePromoted = game().nGameTurn;
        rows::insert(db(), c);
        id = c.CommanderID.value();
    });
    return id;
}

void reorderSeniority(RankId rankID) {
    auto list = officers(rankID);
    numberOfficers(list);
}

bool deleteOfficer(const RaceAccess& access, RankId rankID, CommanderId commanderID, const std::string& entryText) {
    requireOwner(access, Owned::Rank, rankID);
    requireOwner(access, Owned::Officer, commanderID);
    if (commanderID.value() <= 0) {
        dialogs().message("Please select an officer before pressing delete");
        return false;
    }
    if (!dialogs().yesNo("Are you sure you want to delete <" + entryText + "> ?")) return false;
    return runAction("cmdDelCmdr_Click", [&] {
        removal::removeOrRaise(db(), "Commander", "SELECT CommanderID FROM Commander WHERE CommanderID = ?", {commanderID}, "this officer");
        reorderSeniority(rankID);
    });
}

int moveOfficer(const RaceAccess& access, RankId rankID, CommanderId commanderID, bool up) {
    requireOwner(access, Owned::Rank, rankID);
    requireOwner(access, Owned::Officer, commanderID);
    if (commanderID.value() <= 0) return -1;
    auto list = officers(rankID);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.CommanderID == commanderID; });
    if (it == list.end()) return -1;
    const int pos = static_cast<int>(it - list.begin());
    if (up && pos == 0) {
        dialogs().message("This Commander is already the most senior");
        return -1;
    }
    if (!up && pos + 1 == static_cast<int>(list.size())) {
        dialogs().message("This Commander is already the most junior");
        return -1;
    }
    const int to = up ? pos - 1 : pos + 1;
    std::swap(list[pos], list[to]);
    if (!runAction(up ? "cmdCmdrUp_Click" : "cmdCmdrDown_Click", [&] { numberOfficers(list); })) return -1;
    return to;
}

int32_t promoteOfficer(const RaceAccess& access, RaceId raceID, RankId rankID, CommanderId commanderID, bool up) {
    requireRace(access, raceID);
    requireOwner(access, Owned::Rank, rankID);
    requireOwner(access, Owned::Officer, commanderID);
    if (commanderID.value() <= 0) {
        dialogs().message(up ? "Please select a commander before attempting promotion"
                             : "Please select a commander before attempting demotion");
        return 0;
    }
    auto all = ladder(raceID);
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.RankID == rankID; });
    if (it == all.end()) return 0;
    const std::size_t pos = static_cast<std::size_t>(it - all.begin());
    if (up && pos == 0) {
        dialogs().message("This officer is already at the highest available rank");
        return 0;
    }
    if (!up && pos + 1 == all.size()) {
        dialogs().message("This officer is already at the lowest available rank");
        return 0;
    }
    const row::Ranks& to = all[up ? pos - 1 : pos + 1];
    bool ok = runAction(up ? "cmdPromote_Click" : "cmdDemote_Click", [&] {
        if (auto c = rows::find<row::Commander>(db(), commanderID)) {
            int32_t last = 0;
            for (const auto& o : officers(RankId(to.RankID.value()))) last = std::max(last, o.Seniority);
            c->RankID = to.RankID;
            c->DatePromoted = game().nGameTurn;
            c->Seniority = last + 1;
            appendNote(*c, (up ? "Promoted to " : "Demoted to ") + to.RankName + " on Turn " + turnText());
            rows::update(db(), *c, &row::Commander::RankID, &row::Commander::DatePromoted, &row::Commander::Seniority,
                         &row::Commander::Notes);
        }
        reorderSeniority(rankID);
    });
    return ok ? to.RankID.value() : 0;
}

// ---- An officer's record ---------------------------------------------------------------------

std::optional<OfficerRecord> officerRecord(const RaceAccess& access, CommanderId commanderID) {
    requireOwner(access, Owned::Officer, commanderID);
    auto c = rows::find<row::Commander>(db(), commanderID);
    if (!c) {
        dialogs().message("No Record of Name in lstCommanders_Click");
        return std::nullopt;
    }
    OfficerRecord r;
    r.id = c->CommanderID.value();
    r.name = c->Name;
    r.battles = std::to_string(c->Battles);
    r.datePromoted = std::to_string(c->DatePromoted);
    r.orders = c->Orders.empty() ? "No orders" : c->Orders;
    r.notes = c->Notes.empty() ? "No Notes" : c->Notes;
    r.wavFile = c->WavFile;
    r.fleetID = c->FleetID.value();
    r.datagroupID = c->DatagroupID.value();
    r.acID = c->ACID;
    r.gradeID = c->GradeID;
    r.flagshipID = c->FlagshipID;
    return r;
}

std::vector<Entry> datagroupChoices(const RaceAccess& access, FleetId fleetID) {
    requireOwner(access, Owned::Fleet, fleetID);
    std::vector<Entry> out{{kOverallFleetCommand, 0}};
    for (const row::Datagroups& d :
         rows::select<row::Datagroups>(db(), "WHERE FleetID = ? ORDER BY DatagroupID", {fleetID}))
        out.push_back({d.DatagroupName, d.DatagroupID.value()});
    return out;
}

std::vector<Entry> flagshipChoices(const RaceAccess& access, FleetId fleetID, DatagroupId datagroupID) {
    requireOwner(access, Owned::Fleet, fleetID);
    requireOwner(access, Owned::Datagroup, datagroupID);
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

bool saveOfficer(const RaceAccess& access, RaceId raceID, CommanderId commanderID, const OfficerEdit& edit) {
    requireRace(access, raceID);
    requireOwner(access, Owned::Officer, commanderID);
    // Only to the race's own fleets, commands and ships.
    requireOwner(access, Owned::Fleet, edit.fleetID);
    requireOwner(access, Owned::Datagroup, edit.datagroupID);
    requireOwner(access, Owned::Command, edit.acID);
    requireOwner(access, Owned::Ship, edit.flagshipID);
    if (commanderID.value() <= 0) {
        dialogs().message("Please select an officer before trying to save changes");
        return false;
    }
    auto row = rows::find<row::Commander>(db(), commanderID);
    if (!row) {
        dialogs().message("No record of Commander in cmdSave");
        return false;
    }
    std::string why;
    auto battles = readNumberBox(edit.battles, {"Battles", 0, 32767, true}, &why);
    if (!battles) {
        dialogs().message(why);
        return false;
    }
    const int32_t F = edit.fleetID, D = edit.datagroupID, A = edit.acID;
    // Every question comes before the first write.
    enum class Fleet { Keep, Clear, Assign } fleetChange = Fleet::Keep;
    bool refused = false;
    int32_t fleetHolder = 0;
    if (F == 0) {
        fleetChange = Fleet::Clear;
    } else if (!(row->FleetID.value() == F && row->DatagroupID.value() == D)) {
        auto holder = rows::first<row::Commander>(
            db(), "WHERE FleetID = ? AND DatagroupID = ? AND CommanderID <> ? ORDER BY CommanderID", {F, D, commanderID});
        const std::string what = D == 0 ? edit.fleetText : edit.datagroupText;
        if (!holder || dialogs().yesNo(holder->Name + " is currently the commander of " + what + ". Do you wish to replace him?")) {
            fleetChange = Fleet::Assign;
            fleetHolder = holder ? holder->CommanderID.value() : 0;
        } else {
            refused = true;
        }
    }
    bool acAssign = false, acClear = false;
    int32_t acHolder = 0;
    if (A != row->ACID) {
        if (A == 0) {
            acClear = true;
        } else {
            auto holder = rows::first<row::Commander>(db(), "WHERE ACID = ? AND CommanderID <> ? ORDER BY CommanderID", {A, commanderID});
            if (!holder ||
                dialogs().yesNo(holder->Name + " is currently the commander of " + edit.acText + ". Do you wish to replace him?")) {
                acAssign = true;
                acHolder = holder ? holder->CommanderID.value() : 0;
            }
        }
    }
    const std::string turn = turnText();
    bool ok = runAction("cmdSave_Click", [&] {
        if (fleetChange == Fleet::Assign && fleetHolder) {
            auto h = rows::get<row::Commander>(db(), CommanderId(fleetHolder));
            h.FleetID = FleetId(0);
            h.DatagroupID = DatagroupId(0);
            appendNote(h, std::string(D == 0 ? "Relieved of fleet command on Turn " : "Relieved of datagroup command on Turn ") + turn);
            rows::update(db(), h, &row::Commander::FleetID, &row::Commander::DatagroupID, &row::Commander::Notes);
        }
        if (acAssign && acHolder) {
            auto h = rows::get<row::Commander>(db(), CommanderId(acHolder));
            h.ACID = 0;
            appendNote(h, "Relieved of administrative command on Turn " + turn);
            rows::update(db(), h, &row::Commander::ACID, &row::Commander::Notes);
        }
        row::Commander c = rows::get<row::Commander>(db(), commanderID);
        c.Name = edit.name;
        c.Battles = static_cast<int32_t>(*battles);
        if (edit.gradeID) c.GradeID = *edit.gradeID;
        c.Notes = edit.notes;
        if (raceID.value() > 0) c.RaceID = raceID;
        c.Orders = edit.orders.empty() ? "No Orders" : edit.orders;
        c.WavFile = edit.wavFile == kNoSoundFile ? std::string() : bareMediaName(edit.wavFile);
        if (fleetChange == Fleet::Clear) {
            c.FleetID = FleetId(0);
            c.DatagroupID = DatagroupId(0);
        } else if (fleetChange == Fleet::Assign) {
            c.FleetID = FleetId(F);
            c.DatagroupID = DatagroupId(D);
            appendNote(c, D == 0 ? "Assigned to " + edit.fleetText + " on Turn " + turn
                                 : "Assigned to " + edit.datagroupText + " (" + edit.fleetText + ") on Turn " + turn);
        }
        if (acClear) c.ACID = 0;
        if (acAssign) {
            c.ACID = A;
            appendNote(c, "Assigned to " + edit.acText + " on Turn " + turn);
        }
        if (edit.flagshipID && !refused && edit.flagshipID != c.FlagshipID) {
            c.FlagshipID = edit.flagshipID;
            appendNote(c, "Flagship changed to " + edit.flagshipText + " on Turn " + turn);
        }
        rows::update(db(), c);
    });
    return ok;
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

void printCommanderReport(const RaceAccess& access, int32_t raceShown) {
    requireRace(access, RaceId(raceShown));
    reports::ReportRun run;
    run.procedure = "cmdCR_Click";
    run.table = "ReportCommander";
    run.control.layoutFile = "report-commander.rpt";
    run.control.title = "Commander Report";
    run.fill = [raceShown] { fillCommanderReport(RaceId(raceShown)); };
    reports::runReport(raceShown > 0, std::move(run));
}

// ---- The simpler rank editor -----------------------------------------------------------------

std::vector<Entry> rankStructure(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out;
    for (const row::Ranks& r : ladder(raceID)) out.push_back({r.RankName, r.RankID.value()});
    return out;
}

int32_t rankPriority(const RaceAccess& access, RankId rankID) {
    requireOwner(access, Owned::Rank, rankID);
    auto r = rows::find<row::Ranks>(db(), rankID);
    return r ? r->Priority : 0;
}

int32_t newPlaceholderRank(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    if (raceID.value() <= 0) {
        dialogs().message("Please choose a Race");
        return 0;
    }
    int32_t id = 0;
    runAction("cmdNew_Click", [&] { id = insertRank(raceID, "Enter Rank Name", 0); });
    return id;
}

bool updateRank(const RaceAccess& access, RankId rankID, std::string name, const std::string& seniorityText) {
    requireOwner(access, Owned::Rank, rankID);
    if (name == "Enter Rank Name" || name.empty()) {
        dialogs().message("Please enter a unique rank name");
        return false;
    }
    std::string why;
    auto seniority = readNumberBox(seniorityText, {"Seniority", 1, 32767, true}, &why);
    if (!seniority) {
        dialogs().message(why);
        return false;
    }
    auto r = rows::find<row::Ranks>(db(), rankID);
    if (!r || rankID.value() <= 0) {
        dialogs().message("No record of rank in cmdUpdate_click");
        return false;
    }
    keepNameLength(name, kMaxRankName, "rank");
    return runAction("cmdUpdate_Click", [&] {
        r->RankName = name;
        r->Priority = static_cast<int32_t>(*seniority);
        rows::update(db(), *r, &row::Ranks::RankName, &row::Ranks::Priority);
    });
}

bool deleteRankOnly(const RaceAccess& access, RankId rankID) {
    requireOwner(access, Owned::Rank, rankID);
    if (rankID.value() <= 0) return false;
    if (!dialogs().yesNo("Are you sure you want to delete this rank. This will also delete any commanders of this rank"))
        return false;
    if (!rows::find<row::Ranks>(db(), rankID)) {
        dialogs().message("No rank selected");
        return false;
    }
    return runAction("cmdDelete_Click", [&] {
        removal::removeOrRaise(db(), "Ranks", "SELECT RankID FROM Ranks WHERE RankID = ?", {rankID}, "this rank");
    });
}

bool addThemeRanksByTens(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    auto names = themeRankNames(raceID);
    if (!names) return false;
    return runAction("cmdTheme_Click", [&] {
        int32_t p = 0;
        for (const auto& n : *names) insertRank(raceID, n, p += 10);
    });
}

}  // namespace vt::command
