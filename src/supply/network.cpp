#include "supply/network.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/context.h"
#include "core/db/rows.h"
#include "core/state.h"
#include "supply/depots.h"
#include "core/shorthand.h"
#include "row/Race.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The race's explored warp links, near end first, in warp point order. Bound with the race.
const char* const kExploredLinks =
    "SELECT w.SystemID AS FromSys, far.SystemID AS ToSys FROM RaceWPSurvey rw"
    " JOIN WarpPoint w ON w.WarpPointID = rw.WarpPointID JOIN WarpPoint far ON far.WarpPointID = w.WPLink"
    " WHERE rw.RaceID = ? AND rw.Explored = 1";

struct LinkRow {
    SystemId FromSys, ToSys;
    VT_COLUMNS(LinkRow, FromSys, ToSys)
};

struct KnownRow {
    SystemId SystemID;
    double Own{};
    int32_t SupplyAllowed{};
    VT_COLUMNS(KnownRow, SystemID, Own, SupplyAllowed)
};

// Whether a supply network is being generated: a second one started meanwhile would reset the
// statuses under the first and count its sources twice.
bool generating = false;

struct GenerationGuard {
    GenerationGuard() { generating = true; }
    ~GenerationGuard() { generating = false; }
};

// Writes column values of many of the race's survey rows in one statement, the values keyed by
// system in a temporary table: looked up in a list of values, every row written scanned the list.
void writeBySystem(RaceId raceID, const char* column, const std::vector<std::pair<int32_t, double>>& values) {
    if (values.empty()) return;
    if (db().scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'SystemFigure'").toLongOr(0) == 0)
        db().execute("CREATE TEMP TABLE SystemFigure (SystemID INTEGER PRIMARY KEY, Figure REAL)");
    db().execute("DELETE FROM temp.SystemFigure");
    for (const auto& [system, figure] : values)
        db().execute("INSERT INTO temp.SystemFigure (SystemID, Figure) VALUES (?, ?)", {L(system), figure});
    db().execute(std::string("UPDATE RaceSysSurvey SET ") + column +
                     " = (SELECT f.Figure FROM temp.SystemFigure f WHERE f.SystemID = RaceSysSurvey.SystemID)"
                     " WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM temp.SystemFigure)",
                 {L(raceID.value())});
    db().execute("DELETE FROM temp.SystemFigure");
}

double surveyColumn(const char* expr, RaceId raceID, SystemId systemID) {
    return db()
        .scalar(std::string("SELECT ") + expr + " FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {L(raceID.value()), L(systemID.value())})
        .toDoubleOr(0);
}

}  // namespace

int32_t CheckSupplyAllowed(RaceId raceOneID, RaceId raceTwoID) {
    return db()
        .scalar("SELECT AllowSupply FROM Relationship WHERE RaceOneID = ? AND RaceTwoID = ?", {L(raceOneID.value()), L(raceTwoID.value())})
        .toLongOr(0);
}

std::vector<int32_t> FindAdjacentSystems(SystemId systemID, RaceId raceID, bool controlFilter, bool supplyFilter) {
    std::string sql = std::string(kExploredLinks) + " AND w.SystemID = ?";
    Params p{L(raceID.value()), L(systemID.value())};
    if (controlFilter || supplyFilter) {
        sql += " AND EXISTS (SELECT 1 FROM RaceSysSurvey v WHERE v.RaceID = ? AND v.SystemID = far.SystemID";
        p.push_back(L(raceID.value()));
        if (controlFilter) {
            sql += " AND v.ControlRaceID IN (0, ?)";
            p.push_back(L(raceID.value()));
        }
        if (supplyFilter) sql += " AND v.SupplyAllowed = 1";
        sql += ")";
    }
    std::vector<int32_t> out;
    for (const LinkRow& l : rows::query<LinkRow>(db(), sql + " ORDER BY w.WarpPointID", p)) out.push_back(l.ToSys.value());
    if (out.empty()) out.push_back(0);
    return out;
}

Links exploredLinks(RaceId raceID, bool controlFilter) {
    std::string sql = kExploredLinks;
    Params p{L(raceID.value())};
    if (controlFilter) {
        sql += " AND EXISTS (SELECT 1 FROM RaceSysSurvey v WHERE v.RaceID = ? AND v.SystemID = far.SystemID AND v.ControlRaceID IN (0, ?))";
        p.push_back(L(raceID.value()));
        p.push_back(L(raceID.value()));
    }
    Links links;
    for (const LinkRow& l : rows::query<LinkRow>(db(), sql + " ORDER BY w.SystemID, w.WarpPointID", p))
        links[l.FromSys.value()].push_back(l.ToSys.value());
    return links;
}

void RemoveDuplicateIDs(std::vector<int32_t>& ids) {
    std::unordered_set<int32_t> seen;
    for (int32_t& id : ids)
        if (id > 0 && !seen.insert(id).second) id = 0;
}

bool GenerateSystemSupplyStatus(RaceId raceID) {
    if (generating) return false;
    GenerationGuard guard;
    const double minSupply = db().scalar("SELECT MinSupply FROM App", {}).toLongOr(0);

    // Which systems let supply in, decided for the whole race before anything spreads.
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = 0, SupplyAllowed = CASE WHEN ControlRaceID = ? THEN 1"
                 " WHEN (SELECT AllowSupply FROM Relationship WHERE RaceOneID = RaceSysSurvey.ControlRaceID AND RaceTwoID = ?) = 1"
                 " THEN 1 ELSE 0 END WHERE RaceID = ?",
                 {L(raceID.value()), L(raceID.value()), L(raceID.value())});

    struct Known {
        double own = 0;
        bool allowed = false;
    };
    std::unordered_map<int32_t, Known> known;
    std::vector<int32_t> order;
    for (const KnownRow& k : rows::query<KnownRow>(db(),
                                                   "SELECT SystemID, ProductionIncome + OccupationIncome AS Own, SupplyAllowed FROM RaceSysSurvey"
                                                   " WHERE RaceID = ? ORDER BY SystemID",
                                                   {L(raceID.value())})) {
        const int32_t sys = k.SystemID.value();
        known[sys] = {k.Own, k.SupplyAllowed == 1};
        order.push_back(sys);
    }
    if (order.empty()) return true;
    for (const auto& [sys, supply] : depotSupplyBySystem(raceID))
        if (auto it = known.find(sys); it != known.end()) it->second.own += supply;

    // The links supply can take: explored from the near end, into a system that lets it in.
    Links links = exploredLinks(raceID, false);
    for (auto& [from, to] : links)
        std::erase_if(to, [&](int32_t sys) {
            auto it = known.find(sys);
            return it == known.end() || !it->second.allowed;
        });

    // Each source reaches every system within four jumps once, at the share of its nearest ring.
    static constexpr double kRingShare[] = {1, 1, 1, 0.75, 0.5};
    std::unordered_map<int32_t, double> status;
    std::unordered_set<int32_t> reached;
    std::vector<int32_t> ring, next;
    for (int32_t source : order) {
        const double total = known[source].own;
        if (!(total > minSupply)) continue;
        reached.clear();
        reached.insert(source);
        ring.assign(1, source);
        for (double share : kRingShare) {
            next.clear();
            for (int32_t sys : ring) {
                status[sys] += total * share;
                if (auto it = links.find(sys); it != links.end())
                    for (int32_t to : it->second)
                        if (reached.insert(to).second) next.push_back(to);
            }
            if (next.empty()) break;
            ring.swap(next);
        }
    }
    std::vector<std::pair<int32_t, double>> values(status.begin(), status.end());
    std::sort(values.begin(), values.end());
    writeBySystem(raceID, "SupplyStatus", values);
    return true;
}

void AllRacesSystemSupply(const std::function<void(const std::string&)>& progress) {
    for (const row::Race& race : rows::select<row::Race>(db(), "WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {L(game().nGameID)})) {
        if (progress) progress("\r\n    " + race.RaceTitle);
        GenerateSystemSupplyStatus(race.RaceID);
    }
}

double GetSystemSupplyStatus(RaceId raceID, SystemId systemID) { return surveyColumn("SupplyStatus", raceID, systemID); }

double GetAvailableSystemSupply(RaceId raceID, SystemId systemID) {
    return surveyColumn("SupplyStatus - SupplyUsed", raceID, systemID);
}

void UpdateSystemSupplyUsed(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = SupplyUsed + ? WHERE RaceID = ? AND SystemID = ?",
                 {amount, L(raceID.value()), L(systemID.value())});
}

bool UseSupplyIfAvailable(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = SupplyUsed + ? WHERE RaceID = ? AND SystemID = ? AND ? <= SupplyStatus - SupplyUsed",
                 {amount, L(raceID.value()), L(systemID.value()), amount});
    return db().changes() > 0;
}

void ReturnSystemSupply(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = MAX(0, SupplyUsed - ?) WHERE RaceID = ? AND SystemID = ?",
                 {amount, L(raceID.value()), L(systemID.value())});
}

void ResetSupplyUsedStatus() {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = 0 WHERE SupplyUsed <> 0 AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
                 {L(game().nGameID)});
}

}  // namespace vt::supply
