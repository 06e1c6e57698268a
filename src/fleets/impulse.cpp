#include "fleets/impulse.h"
#include "core/gamesettings.h"
#include "core/text.h"

#include <array>
#include <optional>
#include <vector>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/FleetMove.h"
#include "row/SystemSurvey.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/textlog.h"
#include "fleets/interactions.h"
#include "fleets/movement.h"
#include "fleets/organise.h"
#include "supply/craft.h"
#include "universe/survey.h"
#include "core/shorthand.h"

namespace vt::fleets {

namespace {

using vt::shorthand::kCrLf;
constexpr long kMaxMoveOrder = 32767;

// The kinds of survey: the points column (index into kSurveyColumns), the texts of the records.
struct SurveyKind {
    int column;
    const char* kindText;
    const char* sentence;
    const char* subject;
};
const SurveyKind kRough{0, "Rough Survey of ", " has completed a rough survey of the ", "Rough Survey Complete"};
const SurveyKind kDetailed{1, "Detailed Survey of ", " has completed a detailed survey of the ", "Detailed Survey Complete"};
// Body surveys by SurveyID 2..7.
const std::array<SurveyKind, 6> kBodyKinds = {{
    {2, "Habitable Worlds Survey (Primary) in ", " has completed a habitable world survey for the primary star of the ",
     "System Body Survey Complete"},
    {5, "Habitable Worlds Survey (Companion) in ", " has completed a habitable world survey for the companion star of the ",
     "System Body Survey Complete"},
    {3, "Non-habitable Worlds Survey (Primary) in ", " has completed a non-habitable world survey for the primary star of the ",
     "System Body Survey Complete"},
    {6, "Non-habitable Worlds Survey (Companion) in ", " has completed a non-habitable world survey for the companion star of the ",
     "System Body Survey Complete"},
    {4, "Asteroid Survey (Primary) in ", " has completed an asteroid world survey for the primary star of the ", "Asteroid Survey Complete"},
    {7, "Asteroid Survey (Companion) in ", " has completed an asteroid world survey for the companion star of the ", "Asteroid Survey Complete"},
}};

// A survey's sentence without its closing "the ", which theSystem supplies where it belongs.
std::string withoutArticle(const std::string& sentence) {
    return sentence.size() >= 4 && sentence.compare(sentence.size() - 4, 4, "the ") == 0 ? sentence.substr(0, sentence.size() - 4) : sentence;
}

std::string arrivalText(const std::string& fleetName, const std::string& systemName, const std::string& title) {
    return std::string("Sir,") + kCrLf + kCrLf + fleetName + " has arrived in " + theSystem(systemName) + " as ordered. Awaiting your command" +
           kCrLf + kCrLf + "Respectfully, " + kCrLf + title;
}

void sendArrival(FleetId fleet, RaceId race, const std::string& fleetName, const std::string& systemName) {
    const std::string title = GetFullCommanderName(fleet, true);
    AddRaceMessage(race, msgtype::FleetArrivals, title, "Fleet Arrival", arrivalText(fleetName, systemName, title),
                   impulseTimeText(), static_cast<int16_t>(game().nGameTurn));
}

// The race's name of a system for an arrival message; the message names an unknown system so
// when the race has no record of it.
using Notes = std::vector<std::string>;
std::string unknownSystemName(Notes& notes) {
    notes.push_back(kArrivalNameMissing);
    return "unknown";
}
std::string arrivalSystemName(RaceId raceID, SystemId systemID, Notes& notes) {
    auto name = dbVeltrane().scalar("SELECT coalesce(Name, '') FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, systemID});
    if (name.isEmpty()) return unknownSystemName(notes);
    return name.toText();
}

// The fleets due in this impulse (the first selection; the second takes those of them that step
// twice). System defence fleets hold their system, and so do the fleets a speed-0 ship holds
// (temp.HeldFleet, found once per impulse). Each fleet's race and speed are looked up as it is
// read, rather than the fleets gathered race by race and looked up again.
const char* kDueJoins = " CROSS JOIN Race r ON r.RaceID = f.RaceID CROSS JOIN MoveImpulses i ON i.Speed = f.Speed";
std::string dueFrom() { return std::string("Fleet f") + kDueJoins; }
// Whether a due fleet takes a second step in this impulse.
std::string stepsTwice(const char* column) { return std::string("i.") + column + " > 1 AND f.Speed > 6"; }
std::string dueFleets(const char* column) { return std::string("r.GameID = ?1 AND f.ShowFleet <> 4 AND i.") + column + " > 0"; }
std::string dueConditions(const char* column) { return dueFleets(column) + " AND f.FleetID NOT IN (SELECT FleetID FROM temp.HeldFleet)"; }
const char* kPlain = " AND f.AutoSurveyWP <> 1 AND f.AutoSurveyHab <> 1 AND f.AutoSurveyNonHab <> 1 AND f.AutoSurveyAst <> 1";
const char* kSurveying = " AND (f.AutoSurveyWP = 1 OR f.AutoSurveyHab = 1 OR f.AutoSurveyNonHab = 1 OR f.AutoSurveyAst = 1)";

struct ImpulseFleet {
    FleetId FleetID;
    VT_COLUMNS(ImpulseFleet, FleetID)
};

struct Arrival {
    FleetId FleetID;
    RaceId RaceID;
    std::string FleetName, Name;
    bool Known{};
    VT_COLUMNS(Arrival, FleetID, RaceID, FleetName, Name, Known)
};

// A patrol whose next re-queue would pass the 16-bit move order starts again from 1.
void renumberPath(Database& db, FleetId fleetID) {
    auto path = rows::select<row::FleetMove>(db, "WHERE FleetID = ? ORDER BY MoveOrder", {fleetID});
    db.execute("DELETE FROM FleetMove WHERE FleetID = ?", {fleetID});
    int order = 0;
    for (row::FleetMove& m : path) {
        m.MoveOrder = ++order;
        rows::insert(db, m);
    }
}

// The impulse's working tables, emptied as it begins: the steps of one selection (Head: the
// step's path row), the fleets the second selection may take (those of the first that move
// twice), and where each moved fleet ends.
void beginSteps(Database& db) {
    db.execute("CREATE TEMP TABLE IF NOT EXISTS ImpulseStep (FleetID INTEGER PRIMARY KEY, RaceID INTEGER, Patrol INTEGER, Arrival INTEGER, "
               "FirstOrder INTEGER, Target INTEGER, Cnt INTEGER, LastOrder INTEGER, Twice INTEGER, Head INTEGER)");
    db.execute("CREATE TEMP TABLE IF NOT EXISTS ImpulseTwice (FleetID INTEGER PRIMARY KEY, RaceID INTEGER, Patrol INTEGER, Arrival INTEGER)");
    db.execute("CREATE TEMP TABLE IF NOT EXISTS ImpulseMoved (FleetID INTEGER PRIMARY KEY, Target INTEGER)");
    for (const char* table : {"temp.ImpulseStep", "temp.ImpulseTwice", "temp.ImpulseMoved"}) db.execute(std::string("DELETE FROM ") + table);
}

// The plain step of every plain fleet of one selection, a handful of statements over all of them.
// The fleets' and map groups' rows are written once after both selections (placeMovedFleets),
// so a fleet that steps twice is written once; until then ImpulseMoved says where it is.
int plainSteps(Database& db, const char* column, bool second, Notes& notes) {
    // The paths come first, each path's first and last order and length read in one pass over
    // the path's key, and the step's target is its first row found through that key, whose
    // rowid the step keeps for the re-queue: joins all the way, where a look-up per fleet in the
    // select's list (a subquery) opens and closes a cursor each time. In a game only some fleets
    // have a path, so the due conditions look only at those.
    const char* step = " CROSS JOIN FleetMove m ON m.FleetID = p.FleetID AND m.MoveOrder = p.FirstOrder";
    const auto paths = [](const std::string& which) {
        return "(SELECT FleetID, min(MoveOrder) AS FirstOrder, count(*) AS Cnt, max(MoveOrder) AS LastOrder FROM FleetMove" + which +
               " GROUP BY FleetID) p";
    };
    if (second) {
        // The second selection is the first's fleets that step twice and still have a path: the
        // same conditions and more, none of which the first steps change, so their fleets and
        // races are not read again.
        db.execute("INSERT INTO temp.ImpulseTwice (FleetID, RaceID, Patrol, Arrival) SELECT FleetID, RaceID, Patrol, Arrival FROM temp.ImpulseStep "
                   "WHERE Twice = 1");
        db.execute("DELETE FROM temp.ImpulseStep");
        db.execute("INSERT INTO temp.ImpulseStep (FleetID, RaceID, Patrol, Arrival, FirstOrder, Target, Cnt, LastOrder, Twice, Head) "
                   "SELECT d.FleetID, d.RaceID, d.Patrol, d.Arrival, p.FirstOrder, m.SystemID, p.Cnt, p.LastOrder, 0, m.rowid FROM " +
                   paths(" WHERE FleetID IN (SELECT FleetID FROM temp.ImpulseTwice)") + " CROSS JOIN temp.ImpulseTwice d ON d.FleetID = p.FleetID" +
                   step);
    } else {
        db.execute("DELETE FROM temp.ImpulseStep");
        db.execute("INSERT INTO temp.ImpulseStep (FleetID, RaceID, Patrol, Arrival, FirstOrder, Target, Cnt, LastOrder, Twice, Head) "
                   "SELECT f.FleetID, f.RaceID, f.Patrol, f.ArrivalMessage, p.FirstOrder, m.SystemID, p.Cnt, p.LastOrder, " + stepsTwice(column) +
                       ", m.rowid"
                       " FROM " + paths("") + " CROSS JOIN Fleet f ON f.FleetID = p.FleetID" + kDueJoins + step + " WHERE " +
                       dueConditions(column) + kPlain,
                   {game().nGameID});
    }
    const int steps = static_cast<int>(db.scalar("SELECT count(*) FROM temp.ImpulseStep").toLongOr(0));
    if (steps == 0) return 0;
    db.execute("INSERT OR REPLACE INTO temp.ImpulseMoved (FleetID, Target) SELECT FleetID, Target FROM temp.ImpulseStep WHERE Target > 0");
    // The moved fleet's race and new system are the step's own: no fleet row is read again.
    db.execute("INSERT INTO TextLogEntry (Kind, OwnerID, Entry) SELECT ?3, s.FleetID, ?1 || coalesce(r.Name, '') || ?2 "
               "FROM temp.ImpulseStep s JOIN RaceSysSurvey r ON r.RaceID = s.RaceID AND r.SystemID = s.Target WHERE s.Target > 0 "
               "ORDER BY s.FleetID",
               {moveLinePrefix(), std::string("  (Plotted)") + kCrLf, static_cast<long>(TextLog::FleetHistory)});
    // Patrols: the used row goes to the end of the path.
    {
        const auto fleets =
            rows::query<ImpulseFleet>(db, "SELECT FleetID FROM temp.ImpulseStep WHERE Patrol = 1 AND LastOrder >= ?", {kMaxMoveOrder});
        for (const ImpulseFleet& f : fleets) {
            renumberPath(db, f.FleetID);
            db.execute("UPDATE temp.ImpulseStep SET FirstOrder = 1, LastOrder = Cnt, Head = (SELECT rowid FROM FleetMove WHERE FleetID = ?1 AND "
                       "MoveOrder = 1) WHERE FleetID = ?1",
                       {f.FleetID});
        }
    }
    // The used rows are the ones the steps were read from (no second look-up through the path's
    // key), written in the table's order.
    const char* used = "SELECT Head FROM temp.ImpulseStep WHERE Patrol ";
    db.execute(std::string("UPDATE FleetMove SET MoveOrder = (SELECT LastOrder + 1 FROM temp.ImpulseStep s WHERE s.FleetID = FleetMove.FleetID) "
                           "WHERE rowid IN (") + used + "= 1)");
    db.execute(std::string("DELETE FROM FleetMove WHERE rowid IN (") + used + "<> 1)");
    // Arrival messages: the step just taken was the last of the path. The race's name of the
    // system (where the fleet now is, its row not yet written) comes with each fleet (Known 0:
    // the race has no record of it). The steps lead, so only the arriving fleets' rows are read,
    // not every fleet of the game looked up in the steps.
    const auto arrivals = rows::query<Arrival>(
        db, "SELECT f.FleetID, f.RaceID, coalesce(f.FleetName, '') AS FleetName, coalesce(k.Name, '') AS Name, k.RaceID IS NOT NULL AS Known "
            "FROM temp.ImpulseStep s CROSS JOIN Fleet f ON f.FleetID = s.FleetID LEFT JOIN temp.ImpulseMoved v ON v.FleetID = s.FleetID "
            "LEFT JOIN RaceSysSurvey k ON k.RaceID = f.RaceID AND k.SystemID = coalesce(v.Target, f.SystemID) "
            "WHERE s.Patrol <> 1 AND s.Arrival = 1 AND s.Cnt = 1 ORDER BY s.FleetID");
    for (const Arrival& a : arrivals) sendArrival(a.FleetID, a.RaceID, a.FleetName, a.Known ? a.Name : unknownSystemName(notes));
    return steps;
}

// The plain fleets' rows and their map groups where the impulse's steps left them, each row
// written once however many steps its fleet took.
void placeMovedFleets(Database& db) {
    db.execute("UPDATE Fleet SET SystemID = (SELECT Target FROM temp.ImpulseMoved v WHERE v.FleetID = Fleet.FleetID) "
               "WHERE FleetID IN (SELECT FleetID FROM temp.ImpulseMoved)");
    db.execute("UPDATE MapGroup SET SystemID = (SELECT Target FROM temp.ImpulseMoved v WHERE v.FleetID = MapGroup.FleetID) "
               "WHERE FleetID IN (SELECT FleetID FROM temp.ImpulseMoved)");
}

struct PlanRow {
    SystemSurveyId id;
    int kind = 0;
};

std::vector<PlanRow> planRows(RaceId raceID, SystemId systemID) {
    std::vector<PlanRow> out;
    for (const row::SystemSurvey& r :
         rows::select<row::SystemSurvey>(dbVeltrane(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemSurveyID", {raceID, systemID}))
        out.push_back({r.SystemSurveyID, r.SurveyID.value()});
    return out;
}

// One survey step of one fleet (one entry of the due-fleet list).
class SurveyStep {
public:
    SurveyStep(const FleetOrders& f, Notes& notes) : f_(f), db_(dbVeltrane()), notes_(notes) {}

    void run() {
        SystemId current = f_.SystemID;
        pools_ = CalculateFleetSP(f_.FleetID);
        craft_ = static_cast<int32_t>(2 * supply::CalculateTotalSmallCraft(f_.FleetID).total);
        SystemSurveyRecord rec;
        bool known = ReadSystemSurvey(f_.RaceID, current, rec);
        std::vector<PlanRow> plan;
        for (const PlanRow& p : planRows(f_.RaceID, current))
            if (switchedFor(p.kind)) plan.push_back(p);
        // The fleet stays while it can work a plan row of its kinds here; a fleet that can do
        // nothing for them goes on with its path rather than wait for ever.
        bool stay = false;
        for (const PlanRow& p : plan) stay = stay || (known && workable(p.kind, rec));
        bool arrived = false;
        if (!stay) {
            plan.clear();
            if (auto moved = pathStep()) {
                current = *moved;
                arrived = true;
                plan = planRows(f_.RaceID, current);
                known = ReadSystemSurvey(f_.RaceID, current, rec);
            }
        }
        if (!known) {
            notes_.push_back(kNoSurveyRecord);
            return;
        }
        systemID_ = current;
        systemName_ = dbVeltrane().scalar("SELECT coalesce(Name, '') FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {f_.RaceID, current}).toText();
        points_ = rec.points;
        planLoop(plan, arrived);
        std::string sets;
        Params p;
        for (size_t i = 0; i < kSurveyColumns.size(); ++i) {
            sets += std::string(kSurveyColumns[i]) + " = ?, ";
            p.push_back(Variant(static_cast<long>(points_[i])));
        }
        p.push_back(Variant(static_cast<long>(game().nGameTurn)));
        p.push_back(f_.RaceID);
        p.push_back(current);
        db_.execute("UPDATE RaceSysSurvey SET " + sets + "LastSaved = ? WHERE RaceID = ? AND SystemID = ?", p);
        if (!report_.empty()) {
            // The month's report row is made at the end of the month before; a missing one is
            // made here rather than the survey lines lost.
            db_.execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName) SELECT ?1, RaceID, ?2, RaceName FROM Race r WHERE RaceID = ?3 "
                        "AND NOT EXISTS (SELECT 1 FROM ReportTurn t WHERE t.RaceID = ?3 AND t.GameTurn = ?2)",
                        {game().nGameID, game().nGameTurn, f_.RaceID});
            appendText(db_, TextLog::ReportSurvey, f_.RaceID.value(), report_, game().nGameTurn);
            appendText(db_, TextLog::RaceHistory, f_.RaceID.value(), history_);
        }
    }

private:
    bool switchedFor(int kind) const {
        switch (kind) {
            case 1: return switchOn(f_.AutoSurveyWP);
            case 2: case 3: return switchOn(f_.AutoSurveyHab);
            case 4: case 5: return switchOn(f_.AutoSurveyNonHab);
            case 6: case 7: return switchOn(f_.AutoSurveyAst);
            default: return false;
        }
    }
    bool anyPool() const { return pools_.SPUnits5 > 0 || pools_.SPUnits2 > 0 || pools_.SPUnits1 > 0; }
    // Whether staying for a plan row of `kind` can come to anything this step.
    bool workable(int kind, const SystemSurveyRecord& rec) const {
        if (kind == 1)
            return anyPool() || (rec.points[0] >= kWarpSurveyThreshold && rec.points[1] >= kWarpSurveyThreshold);
        if (kind >= 2 && kind <= 7)
            return anyPool() || craft_ > 0 || rec.points[kBodyKinds[kind - 2].column] >= kBodySurveyThreshold;
        return false;
    }

    // One step of the path: the new system when the fleet moved. A survey fleet uses its path up.
    std::optional<SystemId> pathStep() {
        const auto path = rows::select<row::FleetMove>(db_, "WHERE FleetID = ? ORDER BY MoveOrder", {f_.FleetID});
        if (path.empty()) return std::nullopt;
        const int count = static_cast<int>(path.size());
        const long order = path.front().MoveOrder;
        const SystemId target = path.front().SystemID;
        std::optional<SystemId> moved;
        if (target.value() > 0) {
            db_.execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {target, f_.FleetID});
            moveMapGroupsWithFleet(f_.FleetID, target);
            UpdateFleetMove(f_.FleetID, f_.RaceID, target, true);
            moved = target;
        }
        db_.execute("DELETE FROM FleetMove WHERE FleetID = ? AND MoveOrder = ?", {f_.FleetID, order});
        // As for any fleet: the notice comes at the end of the path when the fleet asked for it.
        if (switchOn(f_.ArrivalMessage) && count == 1)
            sendArrival(f_.FleetID, f_.RaceID, f_.FleetName, arrivalSystemName(f_.RaceID, moved ? *moved : f_.SystemID, notes_));
        return moved;
    }

    void record(const SurveyKind& k, bool impulseInHistory = true) {
        report_ += std::string(k.kindText) + systemName_ + kCrLf;
        history_ += (impulseInHistory ? "Impulse " + NumberText(game().nGameImpulse) + " " : std::string()) + "Survey task completed: " +
                    k.kindText + systemName_ + kCrLf;
        const std::string author = GetFullCommanderName(f_.FleetID, true);
        const std::string text = std::string("Sir,") + kCrLf + kCrLf + f_.FleetName + withoutArticle(k.sentence) + theSystem(systemName_) + "." + kCrLf + kCrLf +
                                 "Respectfully, " + kCrLf + author;
        AddRaceMessage(f_.RaceID, msgtype::SurveyComplete, author, k.subject, text, impulseTimeText(),
                       static_cast<int16_t>(game().nGameTurn));
    }

    void chart(int16_t limit) {
        const int missing = WPSurveyComplete(limit, systemID_, f_.RaceID);
        for (int i = 0; i < missing; ++i) notes_.push_back(kWPRecordMissing);
    }

    // Both warp point stages as far as the pools go. A completed rough stage hands what is left
    // on to the detailed stage. True when both stages are complete (the loop goes on).
    bool warpSurvey() {
        int32_t& rough = points_[0];
        int32_t& detailed = points_[1];
        if (rough < kWarpSurveyThreshold) {
            rough = CheckWPSurvey(rough, pools_);
            if (rough < kWarpSurveyThreshold) return false;
            chart(kRoughChartLimit);
            record(kRough);
        }
        if (detailed < kWarpSurveyThreshold) {
            detailed = CheckWPSurvey(detailed, pools_);
            if (detailed < kWarpSurveyThreshold) return false;
            chart(kDetailedChartLimit);
            record(kDetailed);
        }
        return true;
    }

    enum class Body { PassedOver, Completed, NotCompleted };
    Body bodySurvey(const PlanRow& p) {
        if (!switchedFor(p.kind)) return Body::PassedOver;
        const SurveyKind& k = kBodyKinds[p.kind - 2];
        int32_t& c = points_[k.column];
        if (c >= kBodySurveyThreshold) {
            // Completed and reported before: the plan row goes without a second report.
            deletePlanRow(p);
            return Body::Completed;
        }
        c += craft_;
        if (c >= kBodySurveyThreshold) {
            craft_ = c - kBodySurveyThreshold;
            c = kBodySurveyThreshold;
        } else {
            craft_ = 0;
            c = CheckSBSurvey(c, pools_);
            if (c < kBodySurveyThreshold) return Body::NotCompleted;
        }
        record(k, p.kind != 6);
        deletePlanRow(p);
        return Body::Completed;
    }

    void deletePlanRow(const PlanRow& p) { db_.execute("DELETE FROM SystemSurvey WHERE SystemSurveyID = ?", {p.id}); }

    void planLoop(const std::vector<PlanRow>& plan, bool arrived) {
        bool first = true;
        for (const PlanRow& p : plan) {
            if (first && arrived && switchOn(f_.AutoSurveyWP)) {
                // The arrival survey of the warp points, in place of this iteration's plan row.
                first = false;
                if (!warpSurvey()) return;
                continue;
            }
            first = false;
            if (p.kind == 1) {
                if (!switchOn(f_.AutoSurveyWP)) continue;
                if (!warpSurvey()) return;
                deletePlanRow(p);
            } else if (p.kind >= 2 && p.kind <= 7) {
                if (bodySurvey(p) == Body::NotCompleted) return;
            }
        }
    }

    FleetOrders f_;
    Database& db_;
    Notes& notes_;
    SurveyPools pools_;
    int32_t craft_ = 0;
    SystemId systemID_;
    std::string systemName_;
    std::array<int32_t, 8> points_{};
    std::string report_, history_;
};

// The fleets due in this impulse that would move (a path, or a survey to make) but that a ship
// of speed 0 holds, with the first such ship of each, found once per impulse through the index of
// such ships (kept by the database as sheets change), so that no selection reads a sheet.
void findHeldFleets(Database& db, const char* column) {
    db.execute("CREATE TEMP TABLE IF NOT EXISTS HeldFleet (FleetID INTEGER PRIMARY KEY, ShipName TEXT)");
    db.execute("DELETE FROM temp.HeldFleet");
    db.execute(std::string("INSERT OR IGNORE INTO temp.HeldFleet (FleetID, ShipName) SELECT s.FleetID, coalesce(s.ShipName, '') FROM Ship s "
                           "CROSS JOIN Fleet f ON f.FleetID = s.FleetID CROSS JOIN Race r ON r.RaceID = f.RaceID "
                           "CROSS JOIN MoveImpulses i ON i.Speed = f.Speed WHERE ") + dueFleets(column) +
                   " AND (EXISTS (SELECT 1 FROM FleetMove m WHERE m.FleetID = f.FleetID) OR f.AutoSurveyWP = 1 OR f.AutoSurveyHab = 1 OR "
                   "f.AutoSurveyNonHab = 1 OR f.AutoSurveyAst = 1) AND " + kStalledSheetSql + " ORDER BY s.FleetID, s.ShipID",
               {game().nGameID});
}

struct StalledFleet {
    FleetId FleetID;
    RaceId RaceID;
    SystemId SystemID;
    std::string FleetName;
    std::string ShipName;
    VT_COLUMNS(StalledFleet, FleetID, RaceID, SystemID, FleetName, ShipName)
};

// A held fleet with a path: its commander says why, once for each impulse in which it would
// have moved.
void reportStalled(Database& db, Notes& notes) {
    const auto held = rows::query<StalledFleet>(
        db, "SELECT f.FleetID, f.RaceID, f.SystemID, coalesce(f.FleetName, '') AS FleetName, h.ShipName FROM temp.HeldFleet h "
            "CROSS JOIN Fleet f ON f.FleetID = h.FleetID WHERE EXISTS (SELECT 1 FROM FleetMove m WHERE m.FleetID = f.FleetID) ORDER BY f.FleetID",
        {});
    for (const StalledFleet& f : held) {
        const std::string title = GetFullCommanderName(f.FleetID, true);
        const std::string text = std::string("Sir,") + kCrLf + kCrLf + stalledFleetText(f.FleetName + " at " + arrivalSystemName(f.RaceID, f.SystemID, notes), f.ShipName) +
                                 kCrLf + kCrLf + "Respectfully, " + kCrLf + title;
        AddRaceMessage(f.RaceID, msgtype::FleetArrivals, title, "Fleet Cannot Move", text, impulseTimeText(),
                       static_cast<int16_t>(game().nGameTurn));
    }
}

struct SurveyFleet {
    FleetId FleetID;
    bool Twice{};
    VT_COLUMNS(SurveyFleet, FleetID, Twice)
};

// The survey fleets due in the first selection, each with whether it steps twice: the second
// selection's are those, as no step changes what makes a fleet due, so the fleets are read once.
std::vector<SurveyFleet> dueSurveyFleets(Database& db, const char* column) {
    return rows::query<SurveyFleet>(db, std::string("SELECT f.FleetID, ") + stepsTwice(column) + " AS Twice FROM " + dueFrom() + " WHERE " +
                                            dueConditions(column) + kSurveying + " ORDER BY f.FleetID",
                                    {game().nGameID});
}

// The survey fleets of one selection, one after another.
int surveySteps(const std::vector<SurveyFleet>& due, bool second, Notes& notes) {
    int steps = 0;
    for (const SurveyFleet& d : due) {
        if (second && !d.Twice) continue;
        ++steps;
        if (auto f = readFleetOrders(d.FleetID)) SurveyStep(*f, notes).run();
    }
    return steps;
}

}  // namespace

const char* impulseColumn(int impulse) {
    static const char* const columns[] = {"Impulse1", "Impulse2", "Impulse3", "Impulse4", "Impulse5", "Impulse6"};
    return impulse >= 1 && impulse <= 6 ? columns[impulse - 1] : nullptr;
}

std::string impulseTimeText() { return "Turn " + NumberText(game().nGameTurn) + ", Imp " + NumberText(game().nGameImpulse); }

ImpulseResult playImpulse() {
    return trap("NextImpulse", [] {
        ImpulseResult r;
        const char* column = impulseColumn(game().nGameImpulse);
        if (!column) throw VtError(5, kProgramSource, "Invalid procedure call or argument");
        Database& db = dbVeltrane();
        // The impulse is one action that any failure rolls back whole.
        OrFailWhileInTransaction orFail(&db);
        findHeldFleets(db, column);
        reportStalled(db, r.notes);
        beginSteps(db);
        std::vector<SurveyFleet> surveys;
        for (bool second : {false, true}) {
            r.fleetSteps += plainSteps(db, column, second, r.notes);
            if (!second) surveys = dueSurveyFleets(db, column);
            r.fleetSteps += surveySteps(surveys, second, r.notes);
        }
        placeMovedFleets(db);
        r.showInteractions = CompareFleetLocations().popUp;
        db.execute("UPDATE Game SET GameImpulse = ? WHERE GameID = ?", {game().nGameImpulse + 1, game().nGameID});
        game().nGameImpulse += 1;
        r.played = true;
        return r;
    });
}

std::optional<std::string> impulseRefusal() {
    if (game().nGameTurn == 0) return std::string(kNoImpulseTurn0);
    if (game().nGameImpulse >= 7) return std::string(kImpulsesDone);
    return std::nullopt;
}

void PlayImpulse::apply() { result = playImpulse(); }

}  // namespace vt::fleets
