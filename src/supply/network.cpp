#include "supply/network.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/db/rows.h"
#include "core/gamesettings.h"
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

struct RaceLinkRow {
    RaceId RaceID;
    SystemId FromSys;
    WarpPointId WarpPointID;
    SystemId ToSys;
    VT_COLUMNS(RaceLinkRow, RaceID, FromSys, WarpPointID, ToSys)
};

// A system the race knows: its own supply, whether it lets supply in (as the month decides it)
// and the two figures as they stand.
struct KnownRow {
    SystemId SystemID;
    double Own{}, SupplyStatus{};
    int32_t Allowed{}, SupplyAllowed{};
    bool Unset{};  // a figure is Null (a file whose columns allowed it): written whatever it becomes
    VT_COLUMNS(KnownRow, SystemID, Own, SupplyStatus, Allowed, SupplyAllowed, Unset)
};

// Whether a supply network is being generated: a second one started meanwhile would reset the
// statuses under the first and count its sources twice.
bool generating = false;

struct GenerationGuard {
    GenerationGuard() { generating = true; }
    ~GenerationGuard() { generating = false; }
};

// A survey row's new supply figures.
struct SupplyFigures {
    int32_t system;
    double status;
    int32_t allowed;
};

// Writes the supply figures of many of the race's survey rows in one statement, the figures keyed
// by system in a temporary table: looked up in a list of values, every row written scanned the list.
void writeBySystem(RaceId raceID, const std::vector<SupplyFigures>& rows) {
    if (rows.empty()) return;
    if (db().scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'SystemSupply'").toLongOr(0) == 0)
        db().execute("CREATE TEMP TABLE SystemSupply (SystemID INTEGER PRIMARY KEY, Status REAL, Allowed INTEGER)");
    db().execute("DELETE FROM temp.SystemSupply");
    // Many rows to a statement; a full one is compiled once and kept.
    constexpr size_t kPerInsert = 250;
    for (size_t at = 0; at < rows.size(); at += kPerInsert) {
        const size_t n = std::min(kPerInsert, rows.size() - at);
        std::string sql = "INSERT INTO temp.SystemSupply (SystemID, Status, Allowed) VALUES ";
        Params params;
        for (size_t i = 0; i < n; ++i) {
            sql += i ? ", (?, ?, ?)" : "(?, ?, ?)";
            const SupplyFigures& r = rows[at + i];
            params.push_back(L(r.system));
            params.push_back(r.status);
            params.push_back(L(r.allowed));
        }
        db().execute(sql, params);
    }
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = (SELECT f.Status FROM temp.SystemSupply f WHERE f.SystemID = RaceSysSurvey.SystemID),"
                 " SupplyAllowed = (SELECT f.Allowed FROM temp.SystemSupply f WHERE f.SystemID = RaceSysSurvey.SystemID)"
                 " WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM temp.SystemSupply)",
                 {L(raceID.value())});
    db().execute("DELETE FROM temp.SystemSupply");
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

std::vector<SystemId> FindAdjacentSystems(SystemId systemID, RaceId raceID, bool controlFilter, bool supplyFilter) {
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
    std::vector<SystemId> out;
    for (const LinkRow& l : rows::query<LinkRow>(db(), sql + " ORDER BY w.WarpPointID", p)) out.push_back(SystemId(l.ToSys.value()));
    if (out.empty()) out.push_back(SystemId());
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
        links[SystemId(l.FromSys.value())].push_back(SystemId(l.ToSys.value()));
    return links;
}

void RemoveDuplicateIDs(std::vector<SystemId>& ids) {
    std::unordered_set<SystemId> seen;
    for (SystemId& id : ids)
        if (id.real() && !seen.insert(id).second) id = SystemId();
}

namespace {

// The race's network from its explored links (as exploredLinks reads them without the control filter).
bool generate(RaceId raceID, Links links) {
    if (generating) return false;
    GenerationGuard guard;
    const double minSupply = db().scalar("SELECT MinSupply FROM App", {}).toLongOr(0);

    // Which systems let supply in, decided for the whole race before anything spreads.
    struct Known {
        double own = 0, status = 0;
        bool allowed = false;
        int32_t storedAllowed = 0;
        bool unset = false;
    };
    std::unordered_map<int32_t, Known> known;
    std::vector<int32_t> order;
    for (const KnownRow& k : rows::query<KnownRow>(
             db(),
             "SELECT SystemID, ProductionIncome + OccupationIncome AS Own, SupplyStatus, SupplyAllowed, CASE WHEN ControlRaceID = ? THEN 1"
             " WHEN (SELECT AllowSupply FROM Relationship WHERE RaceOneID = RaceSysSurvey.ControlRaceID AND RaceTwoID = ?) = 1"
             " THEN 1 ELSE 0 END AS Allowed, SupplyStatus IS NULL OR SupplyAllowed IS NULL AS Unset FROM RaceSysSurvey WHERE RaceID = ?"
             " ORDER BY SystemID",
             {L(raceID.value()), L(raceID.value()), L(raceID.value())})) {
        const int32_t sys = k.SystemID.value();
        known[sys] = {k.Own, k.SupplyStatus, k.Allowed == 1, k.SupplyAllowed, k.Unset};
        order.push_back(sys);
    }
    if (order.empty()) return true;
    for (const auto& [sys, supply] : depotSupplyBySystem(raceID))
        if (auto it = known.find(sys); it != known.end()) it->second.own += supply;

    // The links supply can take: explored from the near end, into a system that lets it in.
    for (auto& [from, to] : links)
        std::erase_if(to, [&](SystemId sys) {
            auto it = known.find(sys.value());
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
                if (auto it = links.find(SystemId(sys)); it != links.end())
                    for (SystemId to : it->second)
                        if (reached.insert(to.value()).second) next.push_back(to.value());
            }
            if (next.empty()) break;
            ring.swap(next);
        }
    }
    // Only the rows whose figures change are written: a month leaves most of them as they were.
    std::vector<SupplyFigures> changed;
    for (int32_t sys : order) {
        const Known& k = known[sys];
        const auto it = status.find(sys);
        const double figure = it == status.end() ? 0 : it->second;
        const int32_t allowed = k.allowed ? 1 : 0;
        if (k.unset || figure != k.status || allowed != k.storedAllowed) changed.push_back({sys, figure, allowed});
    }
    writeBySystem(raceID, changed);
    return true;
}

}  // namespace

bool GenerateSystemSupplyStatus(RaceId raceID) { return generate(raceID, exploredLinks(raceID, false)); }

CommandRefusal GenerateSupplyNetwork::check() const {
    if (!raceID) return std::string(kRaceNotCovered);
    return std::nullopt;
}

void AllRacesSystemSupply(const std::function<void(const std::string&)>& progress) {
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {game().nGameID});
    if (races.empty()) return;
    // Every race's explored links in one pass over the survey rows; the networks change none.
    // Put in order here: sorting them in the statement cost more than the pass.
    auto all = rows::query<RaceLinkRow>(
        db(),
        "SELECT rw.RaceID, w.SystemID AS FromSys, w.WarpPointID, far.SystemID AS ToSys FROM RaceWPSurvey rw"
        " CROSS JOIN WarpPoint w ON w.WarpPointID = rw.WarpPointID CROSS JOIN WarpPoint far ON far.WarpPointID = w.WPLink"
        " WHERE rw.Explored = 1 AND +rw.RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND TechLevel > -1)",
        {game().nGameID});
    std::sort(all.begin(), all.end(), [](const RaceLinkRow& a, const RaceLinkRow& b) {
        return std::tie(a.RaceID, a.FromSys, a.WarpPointID) < std::tie(b.RaceID, b.FromSys, b.WarpPointID);
    });
    std::unordered_map<int32_t, Links> linksOf;
    for (const RaceLinkRow& l : all) linksOf[l.RaceID.value()][SystemId(l.FromSys.value())].push_back(SystemId(l.ToSys.value()));
    for (const row::Race& race : races) {
        if (progress) progress("\r\n    " + race.RaceTitle);
        auto it = linksOf.find(race.RaceID.value());
        generate(race.RaceID, it == linksOf.end() ? Links() : std::move(it->second));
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
                 {game().nGameID});
}

}  // namespace vt::supply
