#include "supply/network.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/batchinsert.h"
#include "core/db/inparts.h"
#include "core/db/rows.h"
#include "core/idplaces.h"
#include "core/monthrun.h"
#include "core/gamesettings.h"
#include "races/systemknowledge.h"
#include "races/warpknowledge.h"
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
    int64_t RaceSystem{};
    double Own{}, SupplyStatus{};
    int32_t SupplyAllowed{}, ControlRaceID{};  // SupplyAllowed -1: a figure is Null, so the row is written whatever it becomes
    VT_COLUMNS(SurveyRow, Row, RaceSystem, Own, SupplyStatus, SupplyAllowed, ControlRaceID)
    int32_t race() const { return pairFirst(RaceSystem); }
    int32_t system() const { return pairSecond(RaceSystem); }
};
// A Null controller matches neither the race nor any relationship.
const char* const kSurveyColumns =
    "SELECT rowid AS Row, RaceID * 4294967296 + SystemID AS RaceSystem, ProductionIncome + OccupationIncome AS Own, SupplyStatus,"
    " CASE WHEN SupplyStatus IS NULL OR SupplyAllowed IS NULL THEN -1 ELSE SupplyAllowed END AS SupplyAllowed,"
    " IFNULL(ControlRaceID, -1) AS ControlRaceID FROM RaceSysSurvey";

// The survey rows as the month's incomes step left its reading of them, while it stands.
std::vector<SurveyRow> surveyRows(const SystemKnowledge& known) {
    std::vector<SurveyRow> out;
    out.reserve(known.rows.size());
    for (const SystemKnowledge::Row& k : known.rows)
        out.push_back({k.Row, idPair(k.RaceID, k.SystemID), k.Own, k.SupplyStatus, k.SupplyAllowed, k.Control});
    return out;
}

// An explored warp point with its race.
struct ExploredRow {
    int64_t RaceWarpPoint{};
    VT_COLUMNS(ExploredRow, RaceWarpPoint)
};
const char* const kExploredColumns = "SELECT RaceID * 4294967296 + WarpPointID AS RaceWarpPoint FROM RaceWPSurvey WHERE Explored = 1";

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

// Items (indexes into `bucket`) ordered by their bucket, from 0 to `buckets` - 1, keeping their
// order within one; an item of bucket -1 is left out. `start` gives each bucket's first item and
// one more, the end.
struct Buckets {
    std::vector<uint32_t> items;
    std::vector<size_t> start;
};
Buckets byBucket(const std::vector<uint32_t>& order, const std::vector<int32_t>& bucket, size_t buckets) {
    Buckets out;
    out.start.assign(buckets + 1, 0);
    for (uint32_t i : order)
        if (bucket[i] >= 0) ++out.start[static_cast<size_t>(bucket[i]) + 1];
    for (size_t b = 0; b < buckets; ++b) out.start[b + 1] += out.start[b];
    out.items.resize(out.start[buckets]);
    std::vector<size_t> fill(out.start.begin(), out.start.end() - 1);
    for (uint32_t i : order)
        if (bucket[i] >= 0) out.items[fill[static_cast<size_t>(bucket[i])]++] = i;
    return out;
}
std::vector<uint32_t> tableOrder(size_t n) {
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    return order;
}

// What the networks are worked out from, read in one pass over each table for the races at once:
// the survey rows by race and system, the explored warp points by race and where each warp point
// leads. The systems are numbered densely (`place`), so a race's network is walked in arrays.
struct NetworkData {
    std::vector<RaceId> races;      // ascending; a race's slot is its index
    std::vector<SurveyRow> rows;    // of the races and others, in the table's order
    std::vector<int32_t> place;     // of each row of the races: the system's number among all known systems
    std::vector<uint32_t> known;    // the rows of the races by race, then system
    std::vector<size_t> knownStart;  // of each slot: its first row in `known` (one more, the end)
    std::vector<int32_t> explored;   // the warp points explored, by race
    std::vector<size_t> exploredStart;
    IdPlaces systems;               // the known systems: a system's number is its place
    struct Warp {
        int32_t id, place, link;  // the warp point, its system's number (-1: known to no race), its far end
    };
    std::vector<Warp> warps;  // ascending by id
    std::unordered_set<int64_t> allows;  // (giving race, receiving race) of each relationship that allows supply

    // The warp point with the id; warp points are numbered from 1 on, most often without gaps.
    const Warp* warp(int32_t id) const {
        if (warps.empty()) return nullptr;
        const int64_t guess = static_cast<int64_t>(id) - warps.front().id;
        if (guess >= 0 && guess < static_cast<int64_t>(warps.size()) && warps[static_cast<size_t>(guess)].id == id) return &warps[static_cast<size_t>(guess)];
        const auto it = std::lower_bound(warps.begin(), warps.end(), id, [](const Warp& w, int32_t v) { return w.id < v; });
        return it != warps.end() && it->id == id ? &*it : nullptr;
    }
};

// The numbers of the systems of the rows of the races (those with a slot), `d.systems` filled.
std::vector<int32_t> numberSystems(NetworkData& d, const std::vector<SurveyRow>& rows, const std::vector<int32_t>& slot) {
    std::vector<int32_t> known;
    for (size_t i = 0; i < rows.size(); ++i)
        if (slot[i] >= 0) known.push_back(rows[i].system());
    d.systems = IdPlaces(std::move(known));
    std::vector<int32_t> number(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i)
        if (slot[i] >= 0) number[i] = d.systems.of(rows[i].system());
    return number;
}

// The rows of the races (ascending). Many races are read whole in the tables' own order and the
// rows of others passed over here; a single race is read through its key. The month's reading of
// the survey rows, while it stands, is taken in place of reading them.
NetworkData readNetworkData(std::vector<RaceId> races, month::Readings* readings = nullptr) {
    NetworkData d;
    d.races = std::move(races);
    const size_t slots = d.races.size();
    const bool one = slots == 1;
    const Params params = one ? Params{L(d.races.front().value())} : Params{};

    const std::shared_ptr<const SystemKnowledge> figures = readings ? readings->find<SystemKnowledge>() : nullptr;
    if (figures && figures->standsFor(db()))
        d.rows = surveyRows(*figures);
    else
        d.rows = rows::scan<SurveyRow>(db(), std::string(kSurveyColumns) + (one ? " WHERE RaceID = ?" : ""), params);
    std::vector<int32_t> slot(d.rows.size());
    RunPlaces<RaceId> slotOf(d.races);
    for (size_t i = 0; i < d.rows.size(); ++i) slot[i] = slotOf.of(RaceId(d.rows[i].race()));
    d.place = numberSystems(d, d.rows, slot);
    // By race, then system: the second ordering keeps the first one's within each race.
    Buckets byRace = byBucket(byBucket(tableOrder(d.rows.size()), d.place, d.systems.size()).items, slot, slots);
    d.known = std::move(byRace.items);
    d.knownStart = std::move(byRace.start);
    d.exploredStart.assign(slots + 1, 0);
    if (d.known.empty()) return d;

    for (const WarpRow& w : rows::scan<WarpRow>(db(), "SELECT WarpPointID, SystemID, WPLink FROM WarpPoint", {}))
        d.warps.push_back({w.WarpPointID.value(), d.systems.of(w.SystemID.value()), w.WPLink.value()});
    auto byId = [](const NetworkData::Warp& a, const NetworkData::Warp& b) { return a.id < b.id; };
    if (!std::is_sorted(d.warps.begin(), d.warps.end(), byId)) std::sort(d.warps.begin(), d.warps.end(), byId);

    // Of many races every record is read, and kept for the month's survey exchange; the explored
    // ones come in the table's order as a read of them alone gives them.
    std::vector<ExploredRow> explored;
    if (one) {
        explored = rows::query<ExploredRow>(db(), std::string(kExploredColumns) + " AND RaceID = ?", params);
    } else {
        const std::shared_ptr<const WarpKnowledge> known = WarpKnowledge::read(db());
        for (const WarpKnowledge::Row& k : known->rows)
            if (k.explored()) explored.push_back({static_cast<int64_t>(k.RaceID) * 4294967296LL + k.warpPoint()});
        if (readings) readings->keep(known);
    }
    std::vector<int32_t> exploredSlot(explored.size());
    RunPlaces<RaceId> exploredSlotOf(d.races);
    for (size_t i = 0; i < explored.size(); ++i) exploredSlot[i] = exploredSlotOf.of(RaceId(pairFirst(explored[i].RaceWarpPoint)));
    Buckets exploredByRace = byBucket(tableOrder(explored.size()), exploredSlot, slots);
    d.explored.reserve(exploredByRace.items.size());
    for (uint32_t i : exploredByRace.items) d.explored.push_back(pairSecond(explored[i].RaceWarpPoint));
    d.exploredStart = std::move(exploredByRace.start);
    for (const AllowRow& r : rows::query<AllowRow>(db(), "SELECT RaceOneID, RaceTwoID FROM Relationship WHERE AllowSupply = 1", {}))
        d.allows.insert(idPair(r.RaceOneID.value(), r.RaceTwoID.value()));
    return d;
}

// Reused from race to race: a system's number among all known systems to its place in the race's list.
struct Scratch {
    std::vector<int32_t> local;  // -1: not known to the race
    std::vector<int32_t> linkStart, linkTo, stamp, ring, next;
    std::vector<double> status, own;
    std::vector<char> allowed;
    std::vector<std::pair<int32_t, int32_t>> links;
};

// The figures of the survey rows to be written, by their place in the table's order.
struct Written {
    std::vector<double> status;
    std::vector<int32_t> allowed;
    std::vector<char> changed;
    explicit Written(size_t rows) : status(rows), allowed(rows), changed(rows, 0) {}
};

// The network of the race in slot `slot` of `d`: the figures that change go into `out`.
void generate(const NetworkData& d, size_t slot, double minSupply, Scratch& s, Written& out) {
    const size_t first = d.knownStart[slot], n = d.knownStart[slot + 1] - first;
    if (n == 0) return;
    const RaceId raceID = d.races[slot];
    const int32_t race = raceID.value();
    const uint32_t* known = d.known.data() + first;

    // Which systems let supply in, decided for the whole race before anything spreads.
    s.own.resize(n);
    s.allowed.resize(n);
    s.local.assign(d.systems.size(), -1);
    for (size_t i = 0; i < n; ++i) {
        const SurveyRow& k = d.rows[known[i]];
        s.own[i] = k.Own;
        const int32_t control = k.ControlRaceID;
        s.allowed[i] = control == race || d.allows.count(idPair(control, race)) ? 1 : 0;
        s.local[static_cast<size_t>(d.place[known[i]])] = static_cast<int32_t>(i);
    }
    for (const auto& [sys, supply] : depotSupplyBySystem(raceID)) {
        const int32_t number = d.systems.of(sys);
        if (number >= 0 && s.local[static_cast<size_t>(number)] >= 0) s.own[static_cast<size_t>(s.local[static_cast<size_t>(number)])] += supply;
    }

    // The links supply can take: explored from a known near end, into a known system that lets it
    // in. Which system each ring reaches does not hang on the order of the links.
    s.links.clear();
    for (size_t e = d.exploredStart[slot]; e < d.exploredStart[slot + 1]; ++e) {
        const NetworkData::Warp* near = d.warp(d.explored[e]);
        if (!near || near->place < 0) continue;
        const NetworkData::Warp* far = d.warp(near->link);
        if (!far || far->place < 0) continue;
        const int32_t a = s.local[static_cast<size_t>(near->place)], b = s.local[static_cast<size_t>(far->place)];
        if (a >= 0 && b >= 0 && s.allowed[static_cast<size_t>(b)]) s.links.emplace_back(a, b);
    }
    s.linkStart.assign(n + 1, 0);
    for (const auto& l : s.links) ++s.linkStart[static_cast<size_t>(l.first) + 1];
    for (size_t i = 0; i < n; ++i) s.linkStart[i + 1] += s.linkStart[i];
    s.linkTo.resize(s.links.size());
    {
        std::vector<int32_t> fill(s.linkStart.begin(), s.linkStart.end() - 1);
        for (const auto& l : s.links) s.linkTo[static_cast<size_t>(fill[static_cast<size_t>(l.first)]++)] = l.second;
    }

    // Each source reaches every system within four jumps once, at the share of its nearest ring,
    // the sources taken in system order.
    static constexpr double kRingShare[] = {1, 1, 1, 0.75, 0.5};
    s.status.assign(n, 0);
    s.stamp.assign(n, -1);
    for (size_t source = 0; source < n; ++source) {
        const double total = s.own[source];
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
        const size_t at = known[i];
        const SurveyRow& k = d.rows[at];
        const int32_t allows = s.allowed[i];
        if (s.status[i] != k.SupplyStatus || allows != k.SupplyAllowed) {
            out.status[at] = s.status[i];
            out.allowed[at] = allows;
            out.changed[at] = 1;
        }
    }
}

// Writes the figures of the rows that change, each by its rowid through one compiled statement,
// in the table's order: staged in a temporary table keyed by row and written by one statement,
// each row was looked up twice and cost more; looked up in a list of values, every row written
// scanned the list; keyed by race and system, each row was looked for in the survey's key first.
void write(const NetworkData& d, const Written& out) {
    std::vector<size_t> changed;
    for (size_t at = 0; at < d.rows.size(); ++at)
        if (out.changed[at]) changed.push_back(at);
    if (changed.empty()) return;
    const long long written =
        updateEachByKey("RaceSysSurvey", "rowid", {"SupplyStatus", "SupplyAllowed"}, changed.size(), [&](size_t r, RowBinder& row) {
            const size_t at = changed[r];
            row << static_cast<int64_t>(d.rows[at].Row) << out.status[at] << out.allowed[at];
        });
    SystemKnowledge::figuresWritten(db(), written);
}

// The networks of every race of `d`, the figures that change written in one statement.
void generateAll(const NetworkData& d, const std::function<void(size_t slot)>& before) {
    const double minSupply = db().scalar("SELECT MinSupply FROM App", {}).toLongOr(0);
    Scratch s;
    Written out(d.rows.size());
    for (size_t slot = 0; slot < d.races.size(); ++slot) {
        if (before) before(slot);
        generate(d, slot, minSupply, s, out);
    }
    write(d, out);
}

}  // namespace

bool GenerateSystemSupplyStatus(RaceId raceID) {
    if (generating) return false;
    GenerationGuard guard;
    generateAll(readNetworkData({raceID}), {});
    return true;
}

void AllRacesSystemSupply(const std::function<void(const std::string&)>& progress, month::Readings* readings) {
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {game().nGameID});
    if (races.empty()) return;
    if (generating) return;
    GenerationGuard guard;
    std::vector<RaceId> ids;
    for (const row::Race& race : races) ids.push_back(race.RaceID);
    // The networks change none of what they are worked out from.
    generateAll(readNetworkData(std::move(ids), readings), [&](size_t slot) {
        if (progress) progress("\r\n    " + races[slot].RaceTitle);
    });
}

double GetSystemSupplyStatus(RaceId raceID, SystemId systemID) { return surveyColumn("SupplyStatus", raceID, systemID); }

double GetAvailableSystemSupply(RaceId raceID, SystemId systemID) {
    return surveyColumn("SupplyStatus - SupplyUsed", raceID, systemID);
}

void UpdateSystemSupplyUsed(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = SupplyUsed + ? WHERE RaceID = ? AND SystemID = ?",
                 {amount, L(raceID.value()), L(systemID.value())});
    SystemKnowledge::figuresWritten(db(), db().changes());
}

bool UseSupplyIfAvailable(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = SupplyUsed + ? WHERE RaceID = ? AND SystemID = ? AND ? <= SupplyStatus - SupplyUsed",
                 {amount, L(raceID.value()), L(systemID.value()), amount});
    SystemKnowledge::figuresWritten(db(), db().changes());
    return db().changes() > 0;
}

void ReturnSystemSupply(RaceId raceID, SystemId systemID, double amount) {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = MAX(0, SupplyUsed - ?) WHERE RaceID = ? AND SystemID = ?",
                 {amount, L(raceID.value()), L(systemID.value())});
    SystemKnowledge::figuresWritten(db(), db().changes());
}

namespace {

struct HeldRecord {
    int64_t rec{};
    int32_t SystemID{};
    double SupplyStatus{}, SupplyUsed{};
    bool numbers{};
    VT_COLUMNS(HeldRecord, rec, SystemID, SupplyStatus, SupplyUsed, numbers)
};

}  // namespace

namespace {

struct UsedRecord {
    int64_t rec{};
    int32_t RaceID{};
    double SupplyUsed{};
    bool numbers{};
    VT_COLUMNS(UsedRecord, rec, RaceID, SupplyUsed, numbers)
};

// Whether two figures are the same stored: bit for bit, so that even a -0 is written as 0.
bool sameFigure(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Writes each record's supply used, by rowid, and tells the survey reading.
void writeUsed(const std::vector<std::pair<int64_t, double>>& figures) {
    const long long written = updateEachByKey("RaceSysSurvey", "rowid", {"SupplyUsed"}, figures.size(),
                                              [&](size_t i, RowBinder& out) { out << figures[i].first << figures[i].second; });
    SystemKnowledge::figuresWritten(db(), written);
}

}  // namespace

SupplyReset::SupplyReset() {
    std::vector<std::pair<int64_t, double>> now;
    for (const UsedRecord& r : rows::scan<UsedRecord>(
             db(),
             "SELECT rec, RaceID, CASE WHEN numbers THEN SupplyUsed ELSE 0 END AS SupplyUsed, numbers FROM (SELECT rowid AS rec, RaceID,"
             " SupplyUsed, typeof(SupplyStatus) IN ('integer', 'real') AND typeof(SupplyUsed) IN ('integer', 'real') AND"
             " typeof(SystemID) = 'integer' AND SystemID BETWEEN -2147483648 AND 2147483647 AS numbers FROM RaceSysSurvey"
             " WHERE SupplyUsed <> 0 AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?))",
             {game().nGameID})) {
        if (r.numbers)
            byRace_[r.RaceID].push_back({r.rec, r.SupplyUsed});
        else
            now.emplace_back(r.rec, 0.0);
    }
    writeUsed(now);
}

void SupplyReset::finish() {
    std::vector<std::pair<int64_t, double>> left;
    for (const auto& [race, pending] : byRace_)
        for (const Pending& p : pending) left.emplace_back(p.rec, 0.0);
    byRace_.clear();
    std::sort(left.begin(), left.end());
    writeUsed(left);
}

SupplyLedger::SupplyLedger(RaceId raceID, std::vector<SystemId> systems, SupplyReset* reset) : race_(raceID) {
    if (reset) {
        if (const auto it = reset->byRace_.find(raceID.value()); it != reset->byRace_.end()) {
            for (const SupplyReset::Pending& p : it->second) before_.emplace(p.rec, p.used);
            reset->byRace_.erase(it);
        }
    }
    std::vector<int32_t> ids;
    for (const SystemId s : systems) ids.push_back(s.value());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    forEachPart(ids, [&](const std::string& marks, const Params& keys) {
        Params p{L(raceID.value())};
        p.insert(p.end(), keys.begin(), keys.end());
        for (const HeldRecord& r : rows::scan<HeldRecord>(
                 db(),
                 "SELECT rec, SystemID, CASE WHEN numbers THEN SupplyStatus ELSE 0 END AS SupplyStatus,"
                 " CASE WHEN numbers THEN SupplyUsed ELSE 0 END AS SupplyUsed, numbers FROM (SELECT rowid AS rec, SystemID,"
                 " SupplyStatus, SupplyUsed, typeof(SupplyStatus) IN ('integer', 'real') AND typeof(SupplyUsed) IN ('integer', 'real')"
                 " AS numbers FROM RaceSysSurvey WHERE RaceID = ? AND SystemID IN (" +
                     marks + "))",
                 p)) {
            if (!r.numbers) continue;
            // A record set back uses nothing yet; one that was not kept its figure (0 in the game).
            const auto set = before_.find(r.rec);
            held_.emplace(r.SystemID, Held{r.rec, r.SupplyStatus, set != before_.end() ? 0.0 : r.SupplyUsed, false});
            if (set == before_.end()) before_.emplace(r.rec, r.SupplyUsed);
        }
    });
}

double SupplyLedger::available(SystemId systemID) const {
    const auto it = held_.find(systemID.value());
    if (it == held_.end()) return GetAvailableSystemSupply(race_, systemID);
    return it->second.status - it->second.used;
}

void SupplyLedger::use(SystemId systemID, double amount) {
    const auto it = held_.find(systemID.value());
    if (it == held_.end()) return UpdateSystemSupplyUsed(race_, systemID, amount);
    it->second.used = it->second.used + amount;
    it->second.drawn = true;
}

void SupplyLedger::write() {
    // Each record's figure now, in rowid order (every record held is in before_): what it used
    // where drawn on, 0 where set back and not drawn on.
    std::unordered_map<int64_t, double> drawn;
    for (const auto& [system, h] : held_)
        if (h.drawn) drawn[h.row] = h.used;
    std::vector<std::pair<int64_t, double>> changed;
    for (const auto& [row, was] : before_) {
        const auto d = drawn.find(row);
        const double figure = d == drawn.end() ? 0.0 : d->second;
        if (!sameFigure(was, figure)) changed.emplace_back(row, figure);
    }
    held_.clear();
    before_.clear();
    writeUsed(changed);
}

void ResetSupplyUsedStatus() {
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = 0 WHERE SupplyUsed <> 0 AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
                 {game().nGameID});
    SystemKnowledge::figuresWritten(db(), db().changes());
}

}  // namespace vt::supply
