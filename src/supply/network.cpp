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

// Whether a supply network is being generated: a second one started meanwhile would reset the
// statuses under the first and count its sources twice.
bool generating = false;

struct GenerationGuard {
    GenerationGuard() { generating = true; }
    ~GenerationGuard() { generating = false; }
};

// A survey row's new supply figures, the row named by its rowid.
struct SupplyFigures {
    int64_t row;
    double status;
    int32_t allowed;
};

// Writes the supply figures of many survey rows in one statement, the figures keyed by row in a
// temporary table: looked up in a list of values, every row written scanned the list; keyed by
// race and system, each row was looked for in the survey's key first.
void writeByRow(std::vector<SupplyFigures> rows) {
    if (rows.empty()) return;
    // In key order each row goes to the end of the temporary table and the update walks the survey forward.
    std::sort(rows.begin(), rows.end(), [](const SupplyFigures& a, const SupplyFigures& b) { return a.row < b.row; });
    if (db().scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'SurveySupply'").toLongOr(0) == 0)
        db().execute("CREATE TEMP TABLE SurveySupply (Row INTEGER PRIMARY KEY, Status REAL, Allowed INTEGER)");
    db().execute("DELETE FROM temp.SurveySupply");
    // Many rows to a statement; a full one is compiled once and kept.
    constexpr size_t kPerInsert = 250;
    for (size_t at = 0; at < rows.size(); at += kPerInsert) {
        const size_t n = std::min(kPerInsert, rows.size() - at);
        std::string sql = "INSERT INTO temp.SurveySupply (Row, Status, Allowed) VALUES ";
        Params params;
        for (size_t i = 0; i < n; ++i) {
            sql += i ? ", (?, ?, ?)" : "(?, ?, ?)";
            const SupplyFigures& r = rows[at + i];
            params.push_back(static_cast<long long>(r.row));
            params.push_back(r.status);
            params.push_back(L(r.allowed));
        }
        db().execute(sql, params);
    }
    db().execute("UPDATE RaceSysSurvey SET (SupplyStatus, SupplyAllowed) = (SELECT f.Status, f.Allowed FROM temp.SurveySupply f"
                 " WHERE f.Row = RaceSysSurvey.rowid) WHERE rowid IN (SELECT Row FROM temp.SurveySupply)");
    db().execute("DELETE FROM temp.SurveySupply");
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

// A system a race knows, as the network is worked out from it: its own supply, who controls it
// and the two figures as they stand.
struct SurveyRow {
    int64_t Row{};
    RaceId RaceID;
    SystemId SystemID;
    double Own{}, SupplyStatus{};
    int32_t SupplyAllowed{}, ControlRaceID{};
    bool Unset{};  // a figure is Null (a file whose columns allowed it): written whatever it becomes
    VT_COLUMNS(SurveyRow, Row, RaceID, SystemID, Own, SupplyStatus, SupplyAllowed, ControlRaceID, Unset)
};
// A Null controller matches neither the race nor any relationship.
const char* const kSurveyColumns =
    "SELECT rowid AS Row, RaceID, SystemID, ProductionIncome + OccupationIncome AS Own, SupplyStatus, SupplyAllowed,"
    " IFNULL(ControlRaceID, -1) AS ControlRaceID, SupplyStatus IS NULL OR SupplyAllowed IS NULL AS Unset FROM RaceSysSurvey";

struct ExploredRow {
    RaceId RaceID;
    WarpPointId WarpPointID;
    VT_COLUMNS(ExploredRow, RaceID, WarpPointID)
};

struct WarpRow {
    WarpPointId WarpPointID;
    SystemId SystemID;
    WarpPointId WPLink;
    VT_COLUMNS(WarpRow, WarpPointID, SystemID, WPLink)
};

struct AllowRow {
    RaceId RaceOneID, RaceTwoID;
    VT_COLUMNS(AllowRow, RaceOneID, RaceTwoID)
};

int64_t pairKey(int32_t a, int32_t b) { return (static_cast<int64_t>(a) << 32) | static_cast<uint32_t>(b); }

// What the networks are worked out from, read in one pass over each table for every race at once:
// the survey rows by race and system, the explored warp points and where each warp point leads.
// The systems are numbered densely (`place`), so a race's network is walked in arrays.
struct NetworkData {
    std::vector<SurveyRow> known;   // by race, then system
    std::vector<int32_t> place;     // of each known row: the system's number among all known systems
    std::vector<ExploredRow> explored;
    std::vector<int32_t> systems;   // the known systems' ids, ascending: a system's number is its index
    struct Warp {
        int32_t id, place, link;  // the warp point, its system's number (-1: known to no race), its far end
    };
    std::vector<Warp> warps;  // ascending by id
    std::unordered_set<int64_t> allows;  // (giving race, receiving race) of each relationship that allows supply

    int32_t numberOf(int32_t system) const {
        if (systems.empty()) return -1;
        // Systems are numbered from 1 on and most are known to some race.
        const int64_t guess = static_cast<int64_t>(system) - systems.front();
        if (guess >= 0 && guess < static_cast<int64_t>(systems.size()) && systems[static_cast<size_t>(guess)] == system) return static_cast<int32_t>(guess);
        const auto it = std::lower_bound(systems.begin(), systems.end(), system);
        return it != systems.end() && *it == system ? static_cast<int32_t>(it - systems.begin()) : -1;
    }
    // The warp point with the id; warp points are numbered from 1 on, most often without gaps.
    const Warp* warp(int32_t id) const {
        if (warps.empty()) return nullptr;
        const int64_t guess = static_cast<int64_t>(id) - warps.front().id;
        if (guess >= 0 && guess < static_cast<int64_t>(warps.size()) && warps[static_cast<size_t>(guess)].id == id) return &warps[static_cast<size_t>(guess)];
        const auto it = std::lower_bound(warps.begin(), warps.end(), id, [](const Warp& w, int32_t v) { return w.id < v; });
        return it != warps.end() && it->id == id ? &*it : nullptr;
    }
};

// `races` is a condition on a RaceID column, bound with `params`.
NetworkData readNetworkData(const std::string& races, const Params& params) {
    NetworkData d;
    // A pass over the table in its own order and a sort cost less than its rows in key order.
    d.known = rows::query<SurveyRow>(db(), std::string(kSurveyColumns) + " WHERE " + races, params);
    auto byKey = [](const SurveyRow& a, const SurveyRow& b) { return std::tie(a.RaceID, a.SystemID) < std::tie(b.RaceID, b.SystemID); };
    if (!std::is_sorted(d.known.begin(), d.known.end(), byKey)) std::sort(d.known.begin(), d.known.end(), byKey);
    for (const SurveyRow& k : d.known) d.systems.push_back(k.SystemID.value());
    std::sort(d.systems.begin(), d.systems.end());
    d.systems.erase(std::unique(d.systems.begin(), d.systems.end()), d.systems.end());
    d.place.reserve(d.known.size());
    for (const SurveyRow& k : d.known) d.place.push_back(d.numberOf(k.SystemID.value()));
    if (d.known.empty()) return d;

    for (const WarpRow& w : rows::query<WarpRow>(db(), "SELECT WarpPointID, SystemID, WPLink FROM WarpPoint", {}))
        d.warps.push_back({w.WarpPointID.value(), d.numberOf(w.SystemID.value()), w.WPLink.value()});
    auto byId = [](const NetworkData::Warp& a, const NetworkData::Warp& b) { return a.id < b.id; };
    if (!std::is_sorted(d.warps.begin(), d.warps.end(), byId)) std::sort(d.warps.begin(), d.warps.end(), byId);
    d.explored = rows::query<ExploredRow>(db(), "SELECT RaceID, WarpPointID FROM RaceWPSurvey WHERE Explored = 1 AND " + races, params);
    for (const AllowRow& r : rows::query<AllowRow>(db(), "SELECT RaceOneID, RaceTwoID FROM Relationship WHERE AllowSupply = 1", {}))
        d.allows.insert(pairKey(r.RaceOneID.value(), r.RaceTwoID.value()));
    return d;
}

// The rows of `d.known` from `at` on that belong to the race; `at` moves past them.
std::pair<size_t, size_t> raceRows(const NetworkData& d, RaceId raceID, size_t& at) {
    while (at < d.known.size() && d.known[at].RaceID < raceID) ++at;
    const size_t from = at;
    while (at < d.known.size() && d.known[at].RaceID == raceID) ++at;
    return {from, at};
}

// Reused from race to race: a system's number among all known systems to its place in the race's list.
struct Scratch {
    std::vector<int32_t> local;  // -1: not known to the race
    std::vector<int32_t> linkStart, linkTo, stamp, ring, next;
    std::vector<double> status;
};

// The race's network, from its rows [from, to) of `d.known` and its explored warp points
// [exploredFrom, exploredTo) of `d.explored`: the figures that change are added to `changed`.
void generate(RaceId raceID, const NetworkData& d, std::pair<size_t, size_t> rows, std::pair<size_t, size_t> explored, Scratch& s,
              std::vector<SupplyFigures>& changed) {
    const double minSupply = db().scalar("SELECT MinSupply FROM App", {}).toLongOr(0);
    const size_t n = rows.second - rows.first;
    if (n == 0) return;
    const int32_t race = raceID.value();
    const SurveyRow* known = d.known.data() + rows.first;
    const int32_t* place = d.place.data() + rows.first;

    // Which systems let supply in, decided for the whole race before anything spreads.
    std::vector<double> own(n);
    std::vector<char> allowed(n);
    s.local.assign(d.systems.size(), -1);
    for (size_t i = 0; i < n; ++i) {
        own[i] = known[i].Own;
        const int32_t control = known[i].ControlRaceID;
        allowed[i] = control == race || d.allows.count(pairKey(control, race)) ? 1 : 0;
        s.local[static_cast<size_t>(place[i])] = static_cast<int32_t>(i);
    }
    for (const auto& [sys, supply] : depotSupplyBySystem(raceID)) {
        const int32_t number = d.numberOf(sys);
        if (number >= 0 && s.local[static_cast<size_t>(number)] >= 0) own[static_cast<size_t>(s.local[static_cast<size_t>(number)])] += supply;
    }

    // The links supply can take: explored from a known near end, into a known system that lets it
    // in. Which system each ring reaches does not hang on the order of the links.
    std::vector<std::pair<int32_t, int32_t>> links;
    for (size_t e = explored.first; e < explored.second; ++e) {
        const NetworkData::Warp* near = d.warp(d.explored[e].WarpPointID.value());
        if (!near || near->place < 0) continue;
        const NetworkData::Warp* far = d.warp(near->link);
        if (!far || far->place < 0) continue;
        const int32_t a = s.local[static_cast<size_t>(near->place)], b = s.local[static_cast<size_t>(far->place)];
        if (a >= 0 && b >= 0 && allowed[static_cast<size_t>(b)]) links.emplace_back(a, b);
    }
    s.linkStart.assign(n + 1, 0);
    for (const auto& l : links) ++s.linkStart[static_cast<size_t>(l.first) + 1];
    for (size_t i = 0; i < n; ++i) s.linkStart[i + 1] += s.linkStart[i];
    s.linkTo.resize(links.size());
    {
        std::vector<int32_t> fill(s.linkStart.begin(), s.linkStart.end() - 1);
        for (const auto& l : links) s.linkTo[static_cast<size_t>(fill[static_cast<size_t>(l.first)]++)] = l.second;
    }

    // Each source reaches every system within four jumps once, at the share of its nearest ring,
    // the sources taken in system order.
    static constexpr double kRingShare[] = {1, 1, 1, 0.75, 0.5};
    s.status.assign(n, 0);
    s.stamp.assign(n, -1);
    for (size_t source = 0; source < n; ++source) {
        const double total = own[source];
        if (!(total > minSupply)) continue;
        const int32_t mark = static_cast<int32_t>(source);
        s.stamp[source] = mark;
        s.ring.assign(1, mark);
        for (double share : kRingShare) {
            s.next.clear();
            for (int32_t sys : s.ring) {
                s.status[static_cast<size_t>(sys)] += total * share;
                for (int32_t l = s.linkStart[static_cast<size_t>(sys)]; l < s.linkStart[static_cast<size_t>(sys) + 1]; ++l) {
                    const int32_t to = s.linkTo[static_cast<size_t>(l)];
                    if (s.stamp[static_cast<size_t>(to)] != mark) {
                        s.stamp[static_cast<size_t>(to)] = mark;
                        s.next.push_back(to);
                    }
                }
            }
            if (s.next.empty()) break;
            s.ring.swap(s.next);
        }
    }
    // Only the rows whose figures change are written: a month leaves most of them as they were.
    for (size_t i = 0; i < n; ++i) {
        const SurveyRow& k = known[i];
        const int32_t allows = allowed[i];
        if (k.Unset || s.status[i] != k.SupplyStatus || allows != k.SupplyAllowed)
            changed.push_back({k.Row, s.status[i], allows});
    }
}

}  // namespace

bool GenerateSystemSupplyStatus(RaceId raceID) {
    if (generating) return false;
    GenerationGuard guard;
    const NetworkData d = readNetworkData("RaceID = ?", {L(raceID.value())});
    size_t at = 0;
    const auto rows = raceRows(d, raceID, at);
    Scratch s;
    std::vector<SupplyFigures> changed;
    generate(raceID, d, rows, {0, d.explored.size()}, s, changed);
    writeByRow(std::move(changed));
    return true;
}

CommandRefusal GenerateSupplyNetwork::check() const {
    if (!raceID) return std::string(kRaceNotCovered);
    return std::nullopt;
}

void AllRacesSystemSupply(const std::function<void(const std::string&)>& progress) {
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {game().nGameID});
    if (races.empty()) return;
    if (generating) return;
    GenerationGuard guard;
    // The networks change none of what they are worked out from.
    NetworkData d = readNetworkData("+RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND TechLevel > -1)", {game().nGameID});
    auto byRace = [](const ExploredRow& a, const ExploredRow& b) { return a.RaceID < b.RaceID; };
    if (!std::is_sorted(d.explored.begin(), d.explored.end(), byRace)) std::stable_sort(d.explored.begin(), d.explored.end(), byRace);
    size_t at = 0, exploredAt = 0;
    Scratch s;
    std::vector<SupplyFigures> changed;
    for (const row::Race& race : races) {
        if (progress) progress("\r\n    " + race.RaceTitle);
        const auto rows = raceRows(d, race.RaceID, at);
        while (exploredAt < d.explored.size() && d.explored[exploredAt].RaceID < race.RaceID) ++exploredAt;
        const size_t exploredFrom = exploredAt;
        while (exploredAt < d.explored.size() && d.explored[exploredAt].RaceID == race.RaceID) ++exploredAt;
        generate(race.RaceID, d, rows, {exploredFrom, exploredAt}, s, changed);
    }
    writeByRow(std::move(changed));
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
