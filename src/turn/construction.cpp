#include "turn/construction.h"
#include "core/gamesettings.h"
#include "core/text.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/monthsteps.h"
#include "turn/idlist.h"
#include "freight/population.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/Shipyards.h"
#include "row/ShipClass.h"
#include "row/ShipyardTask.h"
#include "ships/loads.h"
#include "shipyards/capacity.h"
#include "shipyards/lookups.h"
#include "supply/craft.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;
using namespace vt::shipyards;  // the task kinds

struct Grades {
    int32_t base = 0, atWar = 0, staticGrade = 0;
};

struct ClassInfo {
    bool found = false;
    std::string name = "Unknown Class", designCode;
    int32_t designType = 0, prefabID = 0;
};

// What one completion reads once: the task's values and the names the texts need.
struct Completion {
    row::ShipyardTask task;
    std::string yard, officer, fleet, refitName;
    // A unit that came into service away from its assigned fleet: that fleet's name and the
    // yard's system, for the letter.
    std::string awayFleet, yardSystem;
    ClassInfo cls;
    Grades grades;
    bool shipMissing = false;
};

// The month's pass: caches of names looked up once, the lines gathered per race, the tasks done.
class Month {
public:
    Month() {
        for (const auto& r : rows::select<row::Race>(db(), "WHERE GameID = ?", {game().nGameID})) {
            const auto* gov = rules<row::GovType>()->find(r.GovTypeID);
            grades_[r.RaceID.value()] = {r.BaseGradeID, r.AtWar, gov ? gov->StaticGradeID : 0};
        }
    }

    void complete(const row::ShipyardTask& t);
    void finish();
    std::vector<std::string> told;  // for the referee

private:
    const ClassInfo& classInfo(int32_t id) {
        auto it = classes_.find(id);
        if (it != classes_.end()) return it->second;
        ClassInfo c;
        if (const auto row = rows::find<row::ShipClass>(db(), ShipClassId(id)))
            c = {true, row->ClassName, row->DesignCode, row->DesignTypeID.value(), row->PrefabID};
        return classes_.emplace(id, c).first->second;
    }
    const std::pair<std::string, std::string>& yard(int32_t id) {
        auto it = yards_.find(id);
        if (it == yards_.end()) it = yards_.emplace(id, std::pair{GetShipyardName(ShipyardId(id)), GetShipyardCmdrName(ShipyardId(id))}).first;
        return it->second;
    }
    std::string fleetName(const row::ShipyardTask& t) {
        if (t.FleetID.value() <= 0) return GetFleetNameFromShip(t.ShipID);
        auto it = fleets_.find(t.FleetID.value());
        if (it == fleets_.end()) {
            const auto f = rows::find<row::Fleet>(db(), t.FleetID);
            it = fleets_.emplace(t.FleetID.value(), f ? f->FleetName : std::string("Unknown Fleet")).first;
        }
        return it->second;
    }

    void placeAtYard(Completion& c);
    void newUnit(const Completion& c);
    void assemble(const Completion& c);
    void workOnShip(Completion& c);
    void deliver(const Completion& c);
    static CompletionReport report(const Completion& c);

    std::map<int32_t, Grades> grades_;
    std::map<int32_t, ClassInfo> classes_;
    std::map<int32_t, std::pair<std::string, std::string>> yards_;
    std::map<int32_t, std::string> fleets_;
    std::map<int32_t, std::string> construction_, history_;  // per race, in completion order
    std::vector<int32_t> done_, repaired_;
};

std::string turnText() { return std::to_string(game().nGameTurn + 1); }

// A ship coming into service: two grades below the race's base on a shakedown cruise, or the
// race's fixed grade. Both grades stay on the grade table; the shakedown ends one below the base.
void serviceCrew(row::Ship& s, const Grades& g) {
    if (g.staticGrade != 0) {
        s.CrewGradeID = CrewGradeId(g.staticGrade);
        return;
    }
    const int32_t shake = crewGradeWithin(g.base - 2);
    s.CrewGradeID = CrewGradeId(shake);
    s.Shakedown = true;
    s.NewShakedown = true;
    s.GradeMod = crewGradeWithin(g.base - 1) - shake;
}

// A new unit stands where it was built. Its assigned fleet takes it when that fleet is at the
// yard; a fleet that has left (or is gone) does not: the unit joins the yard's fleet for new
// units when that one is there, else the complex's own fleet. A reactivated ship is no new unit:
// it returns to the task's own fleet wherever that fleet stands.
void Month::placeAtYard(Completion& c) {
    row::ShipyardTask& t = c.task;
    const int32_t yardSystem = GetShipyardLocation(t.ShipyardID);
    if (yardSystem <= 0 || t.FleetID.value() <= 0) return;
    const auto assigned = rows::find<row::Fleet>(db(), t.FleetID);
    if (assigned && assigned->SystemID.value() == yardSystem) return;
    const auto yard = rows::find<row::Shipyards>(db(), t.ShipyardID);
    if (!yard) return;
    FleetId at = yard->ComplexFleetID;
    if (yard->FleetID && yard->FleetID != t.FleetID)
        if (const auto f = rows::find<row::Fleet>(db(), yard->FleetID); f && f->SystemID.value() == yardSystem) at = yard->FleetID;
    const auto joined = rows::find<row::Fleet>(db(), at);
    if (!joined) return;
    c.awayFleet = c.fleet;
    c.yardSystem = GetSystemName(t.RaceID, SystemId(yardSystem));
    t.FleetID = at;
    c.fleet = joined->FleetName;
}

void Month::newUnit(const Completion& c) {
    const auto& t = c.task;
    row::Ship s;
    s.ShipName = t.UnitName;
    s.Battles = 0;
    s.Magazine = "";
    s.Constructed = game().nGameTurn + 1;
    s.RaceID = t.RaceID;
    s.FleetID = t.FleetID;
    s.ShipClassID = ShipClassId(t.ClassID);
    s.CrewGradeAdvanceID = CrewGradeAdvanceId(c.grades.atWar + 1);
    s.MapGroupID = MapGroupId(freight::GetMainGroupID(t.FleetID));
    if (t.TaskTypeID.value() == kPrefab) {
        s.Details = "Prefabricated on turn " + turnText() + " at " + c.yard + kCrLf;
        s.Grade = "N/A";
        s.Prefab = true;
        s.CrewGradeID = CrewGradeId(8);
    } else {
        s.Details = "Constructed on turn " + turnText() + " at " + c.yard + kCrLf;
        s.Grade = "Green";
        serviceCrew(s, c.grades);
    }
    if (c.cls.found) s.CurrentControl = c.cls.designCode;
    rows::insert(db(), s);
    if (t.BuildSC == 1)
        db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC WHERE ClassID = ? ORDER BY rowid",
                     {s.ShipID, t.ClassID});
    if (t.BuildMissiles == 1) ships::FillShipMagazine(s.ShipID, t.ClassID);
}

void Month::assemble(const Completion& c) {
    const auto& t = c.task;
    auto s = rows::find<row::Ship>(db(), t.ShipID);
    if (!s) return;
    const ClassInfo& assembled = classInfo(c.cls.prefabID);
    s->Grade = "Green";
    s->FleetID = t.FleetID;
    if (assembled.found) {
        s->ShipClassID = ShipClassId(c.cls.prefabID);
        s->CurrentControl = assembled.designCode;
    }
    s->CrewGradeAdvanceID = CrewGradeAdvanceId(c.grades.atWar + 1);
    s->Prefab = false;
    s->MapGroupID = MapGroupId(freight::GetMainGroupID(t.FleetID));
    serviceCrew(*s, c.grades);
    rows::update(db(), *s, &row::Ship::Grade, &row::Ship::FleetID, &row::Ship::ShipClassID, &row::Ship::CurrentControl,
                 &row::Ship::CrewGradeAdvanceID, &row::Ship::Prefab, &row::Ship::MapGroupID, &row::Ship::CrewGradeID,
                 &row::Ship::Shakedown, &row::Ship::NewShakedown, &row::Ship::GradeMod);
    appendText(db(), TextLog::ShipDetails, s->ShipID.value(), "Assembled on turn " + turnText() + " at " + c.yard + kCrLf);
}

// Repairs, refits and reactivations of a ship that exists.
void Month::workOnShip(Completion& c) {
    const auto& t = c.task;
    const int32_t kind = t.TaskTypeID.value();
    auto s = rows::find<row::Ship>(db(), t.ShipID);
    if (!s) {
        c.shipMissing = true;
        told.push_back(std::string(kind == kRepair ? kRepairedShipMissing : kind == kRefit ? kRefittedShipMissing : kReactivatedShipMissing) +
                       t.UnitName);
        return;
    }
    const Grades& g = c.grades;
    // After a repair or refit the crew goes on a shakedown two grades below the base; GradeMod
    // keeps what gives its grade back, unless a shakedown already under way keeps its own.
    auto shakedownAfterWork = [&] {
        if (g.staticGrade != 0) return;
        const int32_t shake = crewGradeWithin(g.base - 2);
        if (!s->Shakedown) s->GradeMod = s->CrewGradeID.value() - shake;
        s->CrewGradeID = CrewGradeId(shake);
        s->Shakedown = true;
        s->NewShakedown = false;
    };
    std::string line = "Turn " + turnText();
    if (kind == kRepair) {
        line += ": Repairs completed";
        shakedownAfterWork();
        if (c.cls.found) s->CurrentControl = c.cls.designCode;
        s->RepairCost = 0;
        s->DamagedHull = 0;
        repaired_.push_back(s->ShipID.value());
    } else if (kind == kRefit) {
        line += ": Refit completed";
        s->ShipClassID = ShipClassId(t.RefitID);
        shakedownAfterWork();
        const ClassInfo& into = classInfo(t.RefitID);
        if (into.found) s->CurrentControl = into.designCode;
        if (into.prefabID > 0) s->Prefab = true;
    } else {
        line += ": Reactivation completed";
        s->FleetID = t.FleetID;
        s->Grade = "Green";
        s->MapGroupID = MapGroupId(freight::GetMainGroupID(t.FleetID));
        serviceCrew(*s, g);
        s->CrewGradeAdvanceID = CrewGradeAdvanceId(g.atWar + 1);
    }
    rows::update(db(), *s, &row::Ship::ShipClassID, &row::Ship::CurrentControl, &row::Ship::RepairCost, &row::Ship::DamagedHull,
                 &row::Ship::Prefab, &row::Ship::FleetID, &row::Ship::Grade, &row::Ship::MapGroupID, &row::Ship::CrewGradeID,
                 &row::Ship::Shakedown, &row::Ship::NewShakedown, &row::Ship::GradeMod, &row::Ship::CrewGradeAdvanceID);
    // A new ship's placeholder is no text of its own: the line takes its place.
    appendReplacingPlaceholder(db(), TextLog::ShipDetails, s->ShipID.value(), kNewShipDetails, line + kCrLf);
}

// Adds the task's number to the first row of the destination, or a row of its own. The count stays
// what its 32-bit column holds.
void addCount(const char* table, const char* count, const std::vector<std::pair<const char*, Variant>>& key, int32_t number) {
    std::string where, cols, marks;
    Params params{L(number)};
    for (const auto& [col, value] : key) {
        where += std::string(where.empty() ? "" : " AND ") + col + " = ?";
        params.push_back(value);
    }
    const std::string first = std::string("(SELECT MIN(rowid) FROM ") + table + " WHERE " + where + ")";
    db().execute(std::string("UPDATE ") + table + " SET " + count + " = MIN(" + count + " + ?, 2147483647) WHERE rowid = " + first, params);
    if (db().changes() > 0) return;
    Params insert;
    for (const auto& [col, value] : key) {
        cols += std::string(cols.empty() ? "" : ", ") + col;
        marks += std::string(marks.empty() ? "" : ", ") + "?";
        insert.push_back(value);
    }
    insert.push_back(L(number));
    db().execute(std::string("INSERT INTO ") + table + " (" + cols + ", " + count + ") VALUES (" + marks + ", ?)", insert);
}

void Month::deliver(const Completion& c) {
    const auto& t = c.task;
    const Variant ship = L(t.ShipID.value()), expend = L(t.SCID), system = L(t.SystemID.value()), race = L(t.RaceID.value());
    switch (t.TaskTypeID.value()) {
        case kSmallCraft:
            if (t.ParentTaskID) break;  // a child of a unit's build: the unit brings its craft
            if (t.ShipID.value() > 0) addCount("ShipSC", "Number", {{"ShipID", ship}, {"ExpendID", expend}}, t.Number);
            else addCount("SystemItem", "NumExpend", {{"SystemID", system}, {"ExpendID", expend}, {"RaceID", race}}, t.Number);
            break;
        case kPrepFighters: addCount("ShipSC", "Number", {{"ShipID", ship}, {"ExpendID", expend}}, t.Number); break;
        case kMiscBuild:
            if (t.ShipID.value() > 0) addCount("ShipItem", "NumExpend", {{"ShipID", ship}, {"ExpendID", expend}}, t.Number);
            else addCount("SystemItem", "NumExpend", {{"SystemID", system}, {"ExpendID", expend}, {"RaceID", race}}, t.Number);
            break;
        default: break;
    }
}

CompletionReport Month::report(const Completion& c) {
    const auto& t = c.task;
    const std::string& Y = c.yard;
    const std::string& U = t.UnitName;
    const std::string& C = c.cls.name;
    const std::string& F = c.fleet;
    const std::string& R = c.refitName;
    const int32_t D = c.cls.designType;
    const bool shipType = D == 1 || D == 2 || D == 5;
    const bool installation = D == 3 || D == 4 || D == 6 || D == 7 || D == 8;
    const int32_t N = t.Number;
    const std::string E = supply::GetSCDesc(t.SCID);
    const std::string Q = N < 2 ? "a " + E : std::to_string(N) + " " + E + "s";
    // An installation back from a yard's repairs or refit takes a month to settle again.
    auto disrupted = [&](const char* work) {
        return U + " is assigned to " + F + " and due to the disruption caused by the " + work +
               " will take approximately one month to return to its previous state of combat effectiveness";
    };
    std::string subject, p1, p2;
    switch (t.TaskTypeID.value()) {
        case kBuild:
            p1 = Y + " has completed construction work on the " + C + (D == 3 ? " class base " : " class ship ") + U + ". ";
            p2 = U + " has been assigned to " + F +
                 (D == 3 ? " and will take at least one month to reach minimum combat effectiveness" : " and is now on a month-long shakedown cruise.");
            subject = C + " built by " + Y;
            break;
        case kBuildStation:
            p1 = Y + " has completed construction work on the " + C + (D == 4 ? " class space station " : " class asteroid fortress ") + U + ". ";
            p2 = U + " has been assigned to " + F + " and will take at least one month to reach minimum combat effectiveness";
            subject = C + " built by " + Y;
            break;
        case kPrefab:
            p1 = Y + " has constructed the prefabricated parts for a " + C + " class. ";
            p2 = "The set of prefabricated parts has been designated as " + U + ".";
            subject = C + " prefabbed by " + Y;
            break;
        case kRepair:
            p1 = Y + " has completed the repairs on " + U + " (" + C + " class)";
            if (shipType) p2 = U + ", assigned to " + F + ", is now on a month-long shakedown cruise following the repairs.";
            else if (installation) p2 = disrupted("repairs");
            subject = C + " repaired by " + Y;
            break;
        case kAssemble:
        case kFastAssemble:
            p1 = U + " (" + C + " class)" + " has been assembled by " + Y + " and has been assigned to " + F;
            if (shipType) p2 = U + " is now on a month-long shakedown cruise.";
            else if (installation) p2 = U + " will take approximately one month to reach minimum combat effectiveness";
            subject = C + " assembled by " + Y;
            break;
        case kRefit:
            p1 = Y + " has converted " + U + " into a " + R + " class. ";
            if (shipType) p2 = U + " is assigned to " + F + " and is now on a month-long shakedown cruise following the refit.";
            else if (installation) p2 = disrupted("refit");
            subject = R + " refitted by " + Y;
            break;
        case kReactivate:
            p1 = Y + " has reactivated " + U + " (" + C + " class)";
            if (shipType) p2 = U + " has been assigned to " + F + " and is now on a month-long shakedown cruise following the reactivation.";
            else if (installation) p2 = U + " has been assigned to " + F + " and will take approximately one month to reach minimum combat effectiveness";
            subject = C + " re-activated by " + Y;
            break;
        case kSmallCraft:
            if (t.ShipID.value() > 0) {
                p1 = Y + " has completed the construction of " + Q + " for " + U + " (" + C + " class)";
                p2 = U + " is currently assigned to " + F;
            } else {
                p1 = Y + " has completed the construction of " + Q + " for " + theSystem(GetSystemName(t.RaceID, t.SystemID));
            }
            subject = Q + " built by " + Y;
            break;
        case kPrepFighters:
            p1 = Y + " has completed the prepping of " + Q + " for " + U + " (" + C + " class)";
            p2 = U + " is currently assigned to " + F;
            subject = Q + " prepped by " + Y;
            break;
        case kMiscBuild:
            if (t.ShipID.value() > 0) {
                p1 = Y + " has completed the construction of " + Q + (N < 2 ? " which has been placed on board " : " which have been placed on board ") +
                     U + " (" + C + " class)";
                p2 = U + " is currently assigned to " + F;
            } else {
                p1 = Y + " has completed the construction of " + Q + (N < 2 ? " which has been assigned to the " : " which have been assigned to the ") + U;
            }
            subject = Q + " built by " + Y;
            break;
        case kBuildPDC:
            p1 = Y + " has completed construction work on the " + C + " class PDC " + U + ". ";
            p2 = U + " has been assigned to " + F + " and will take at least one month to reach minimum combat effectiveness";
            subject = C + " built by " + Y;
            break;
        case kOrdnance:
            p1 = Y + " has completed the " + t.TaskDescription + " for " + U + ".";
            subject = t.TaskDescription + " completed by " + Y;
            break;
        default:
            p1 = Y + " could not carry out the task " + t.TaskDescription + " - " + U +
                 " as its kind of work is unknown, and has removed it from the yards.";
            subject = "Unknown task removed by " + Y;
            break;
    }
    std::string text = std::string("Sir,") + kCrLf + kCrLf + p1 + kCrLf + kCrLf;
    if (!p2.empty()) text += p2 + kCrLf + kCrLf;
    if (!c.awayFleet.empty())
        text += c.awayFleet + " was not in the " + c.yardSystem + " system when the work was completed, so " + U + " has joined " + F +
                " there." + kCrLf + kCrLf;
    text += std::string("Respectfully, ") + kCrLf + c.officer;
    return {subject, text};
}

void Month::complete(const row::ShipyardTask& t) {
    Completion c;
    c.task = t;
    c.refitName = GetClassNameFromID(ShipClassId(t.RefitID));
    const auto& [yardName, officer] = yard(t.ShipyardID.value());
    c.yard = yardName;
    c.officer = officer;
    c.fleet = fleetName(t);
    c.cls = classInfo(t.ClassID.value());
    if (auto g = grades_.find(t.RaceID.value()); g != grades_.end()) c.grades = g->second;
    switch (t.TaskTypeID.value()) {
        case kBuild:
        case kBuildStation:
        case kPrefab:
        case kBuildPDC:
        case kAssemble:
        case kFastAssemble: placeAtYard(c); break;
        default: break;
    }

    const std::string line = t.TaskDescription + " - " + t.UnitName + (c.task.FleetID.value() > 0 ? " (" + c.fleet + ")" : std::string()) + kCrLf;
    construction_[t.RaceID.value()] += line;
    history_[t.RaceID.value()] += "Shipyard Task Complete: " + line;

    switch (t.TaskTypeID.value()) {
        case kBuild:
        case kBuildStation:
        case kPrefab:
        case kBuildPDC: newUnit(c); break;
        case kAssemble:
        case kFastAssemble: assemble(c); break;
        case kRepair:
        case kRefit:
        case kReactivate: workOnShip(c); break;
        case kSmallCraft:
        case kPrepFighters:
        case kMiscBuild: deliver(c); break;
        default: break;  // the magazine tasks deliver nothing; an unknown kind is only reported
    }
    done_.push_back(t.TaskID.value());

    // The children made for a unit's standard small craft carry no expendable and are not reported.
    if (t.TaskTypeID.value() == kSmallCraft && t.SCID < 1) return;
    const CompletionReport r = report(c);
    const int16_t coming = static_cast<int16_t>(game().nGameTurn + 1);
    AddRaceMessage(t.RaceID, msgtype::ShipyardTasks, c.officer, r.subject, r.text, "Turn " + turnText() + ", Imp 0", coming);
}

void Month::finish() {
    for (const auto& [race, text] : history_) appendText(db(), TextLog::RaceHistory, race, text);
    for (const auto& [race, text] : construction_)
        db().execute("UPDATE ReportTurn SET Construction = COALESCE(Construction, '') || ? WHERE RaceID = ? AND GameTurn = ?",
                     {text, L(race), L(game().nGameTurn + 1)});
    if (!repaired_.empty()) {
        db().execute("DELETE FROM DamagedComponent WHERE ShipID IN (" + idList(repaired_) + ")");
        db().execute("DELETE FROM DamagedDesignComp WHERE ShipID IN (" + idList(repaired_) + ")");
    }
    if (!done_.empty()) removal::remove(db(), "ShipyardTask", "SELECT TaskID FROM ShipyardTask WHERE TaskID IN (" + idList(done_) + ")");
}

}  // namespace

std::vector<std::string> UpdateConstruction() {
    if (!economy::claimMonthStep("UpdateConstruction")) return {};
    const GameId gameID = game().nGameID;
    // Progress is kept in single precision and compared exactly: a task of 1.0 at 0.1 a month
    // must finish in its tenth month, which double sums of 0.1 miss by one.
    std::vector<row::ShipyardTask> due;
    db().execute("CREATE TEMP TABLE IF NOT EXISTS TaskProgress (TaskID INTEGER PRIMARY KEY, Completed REAL, Rate REAL)");
    db().execute("DELETE FROM temp.TaskProgress");
    // Children before their parents, so each child's own lines are written before the parent goes.
    for (auto& t : rows::select<row::ShipyardTask>(db(), "WHERE GameID = ? ORDER BY ParentTaskID = 0, TaskID", {gameID})) {
        const float total = static_cast<float>(t.TotalSpaces), rate = static_cast<float>(t.BuildRate);
        const float done = static_cast<float>(static_cast<float>(t.CompletedSpaces) + rate);
        if (shipyards::reachesTotal(t.CompletedSpaces, t.BuildRate, t.TotalSpaces)) {
            due.push_back(std::move(t));
            continue;
        }
        if (rate == 0) continue;
        // The last month's rate is cut to what remains, so that month lands on the total.
        const float next = static_cast<float>(done + rate) > total ? static_cast<float>(total - done) : rate;
        db().execute("INSERT INTO temp.TaskProgress (TaskID, Completed, Rate) VALUES (?, ?, ?)",
                     {Variant(t.TaskID.value()), Variant(static_cast<double>(done)), Variant(static_cast<double>(next))});
    }
    db().execute("UPDATE ShipyardTask SET CompletedSpaces = (SELECT Completed FROM temp.TaskProgress p WHERE p.TaskID = ShipyardTask.TaskID),"
                 " BuildRate = (SELECT Rate FROM temp.TaskProgress p WHERE p.TaskID = ShipyardTask.TaskID)"
                 " WHERE TaskID IN (SELECT TaskID FROM temp.TaskProgress)");
    if (due.empty()) return {};
    Month month;
    for (const auto& t : due) month.complete(t);
    month.finish();
    return month.told;
}

}  // namespace vt::turn
