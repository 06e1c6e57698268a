#include "races/survey_transfer.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/currentgame.h"
#include "races/race.h"
#include "core/action.h"
#include "core/batchinsert.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "races/logon.h"
#include "row/SurveyTransfer.h"

namespace vt {

namespace {

constexpr std::array<const char*, 8> kPointColumns = {"RoughPoints", "DetailedPoints", "HWPoints",  "NHWPoints",
                                                      "AstPoints",   "CHWPoints",      "CNHWPoints", "CAstPoints"};

// The giver's value of `column` for the receiver's row being updated.
std::string given(const char* column) {
    return std::string("(select g.") + column +
           " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID)";
}

// What a race knows of a system or a warp point, as far as a gift compares it. Values are read as
// numbers of either kind, so that they compare as the database compares them.
struct SysKnown {
    int32_t RaceID{}, SystemID{};
    double Probe{}, ICNStatus{}, ControlRaceID{}, RoughPoints{}, DetailedPoints{}, HWPoints{}, NHWPoints{}, AstPoints{},
        CHWPoints{}, CNHWPoints{}, CAstPoints{};
    int32_t id() const { return SystemID; }
    VT_COLUMNS(SysKnown, RaceID, SystemID, Probe, ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, NHWPoints,
               AstPoints, CHWPoints, CNHWPoints, CAstPoints)
};
struct WpKnown {
    int32_t RaceID{}, WarpPointID{};
    double Charted{}, Explored{};
    int32_t id() const { return WarpPointID; }
    VT_COLUMNS(WpKnown, RaceID, WarpPointID, Charted, Explored)
};
struct Existing {
    int32_t id{};
    VT_COLUMNS(Existing, id)
};

// Whether the gift changes the receiver's record (the statements below write exactly these):
// a greater survey value, a probe mark where there is none, an interconnection status that the
// merge raises or completes, or control by the giver.
bool changes(const SysKnown& g, const SysKnown& r, int32_t give) {
    return (g.Probe != 0 && r.Probe == 0) || (g.ICNStatus == 4 && r.ICNStatus != 4) || (r.ICNStatus == 2 && g.ICNStatus == 3) ||
           (r.ICNStatus == 3 && g.ICNStatus == 2) || g.ICNStatus > r.ICNStatus || r.ControlRaceID == give ||
           g.RoughPoints > r.RoughPoints || g.DetailedPoints > r.DetailedPoints || g.HWPoints > r.HWPoints ||
           g.NHWPoints > r.NHWPoints || g.AstPoints > r.AstPoints || g.CHWPoints > r.CHWPoints || g.CNHWPoints > r.CNHWPoints ||
           g.CAstPoints > r.CAstPoints;
}
bool changes(const WpKnown& g, const WpKnown& r, int32_t) {
    return (g.Charted == 1 && r.Charted != 1) || (g.Explored == 1 && r.Explored != 1);
}

// The receiver's record as the statements below copy it from the giver's.
SysKnown copied(SysKnown k, int32_t give, int32_t receive) {
    k.RaceID = receive;
    if (k.ControlRaceID == give) k.ControlRaceID = receive;
    return k;
}
WpKnown copied(WpKnown k, int32_t, int32_t receive) {
    k.RaceID = receive;
    return k;
}

// The statements of one kind of record, each over a list of ids (?3 on; ?1 the giver, ?2 the
// receiver).
struct Statements {
    const char* table;
    const char* idColumn;
    std::string update, insert, columns;
};

const Statements& systemStatements() {
    static const Statements s = [] {
        // Survey points keep the greater value; a probe mark is taken only where there is none;
        // interconnection status 2 (warp point to warp point) and 3 (via the star) together make 4
        // (both), and a given 4 always stands; otherwise the greater status. A system the giver
        // controls shows the receiver.
        std::string sets = "Probe = case when " + given("Probe") + " <> 0 and Probe = 0 then " + given("Probe") +
                           " else Probe end, ICNStatus = case when " + given("ICNStatus") + " = 4 or (ICNStatus = 2 and " +
                           given("ICNStatus") + " = 3) or (ICNStatus = 3 and " + given("ICNStatus") +
                           " = 2) then 4 when " + given("ICNStatus") + " > ICNStatus then " + given("ICNStatus") +
                           " else ICNStatus end";
        // An empty value on either side fails the comparison and leaves the receiver's value.
        for (const char* c : kPointColumns)
            sets += std::string(", ") + c + " = case when " + given(c) + " > " + c + " then " + given(c) + " else " + c + " end";
        std::string cols = "SystemID, Name, Probe, TurnDiscovered, LastSaved, ICNStatus, Xcor, Ycor";
        std::string from = "g.SystemID, g.Name, g.Probe, g.TurnDiscovered, g.LastSaved, g.ICNStatus, g.Xcor, g.Ycor";
        for (const char* c : kPointColumns) {
            cols += std::string(", ") + c;
            from += std::string(", g.") + c;
        }
        return Statements{"RaceSysSurvey", "SystemID",
                          "update RaceSysSurvey set " + sets +
                              ", ControlRaceID = case when ControlRaceID = ?1 then ?2 else ControlRaceID end where RaceID = ?2 and SystemID in ",
                          "insert into RaceSysSurvey (RaceID, ControlRaceID, " + cols +
                              ") select ?2, case when g.ControlRaceID = ?1 then ?2 else g.ControlRaceID end, " + from +
                              " from RaceSysSurvey g where g.RaceID = ?1 and not exists (select 1 from RaceSysSurvey r where "
                              "r.RaceID = ?2 and r.SystemID = g.SystemID) and g.SystemID in ",
                          "RaceID, SystemID, Probe, ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, NHWPoints, "
                          "AstPoints, CHWPoints, CNHWPoints, CAstPoints"};
    }();
    return s;
}

const Statements& warpPointStatements() {
    static const Statements s{
        "RaceWPSurvey", "WarpPointID",
        "update RaceWPSurvey set "
        "Charted = case when (select g.Charted from RaceWPSurvey g where g.RaceID = ?1 and "
        "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Charted end, "
        "Explored = case when (select g.Explored from RaceWPSurvey g where g.RaceID = ?1 and "
        "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Explored end "
        "where RaceID = ?2 and WarpPointID in ",
        "",  // written from memory (insertCopies)
        "RaceID, WarpPointID, Charted, Explored"};
    return s;
}

// Runs `head` + "(?3, …)" + `tail` over the ids (ascending) in lists of a fixed length, the last
// padded with its own last id, so that each kind of statement is compiled once.
constexpr std::size_t kListLength = 400;
template <class Each>
void overLists(const std::vector<int32_t>& ids, Params fixed, Each each) {
    static const std::string list = [] {
        std::string l = "(";
        for (std::size_t i = 0; i < kListLength; ++i) l += (i ? ", ?" : "?") + std::to_string(i + 3);
        return l + ")";
    }();
    for (std::size_t at = 0; at < ids.size(); at += kListLength) {
        Params p = fixed;
        for (std::size_t i = 0; i < kListLength; ++i) p.emplace_back(ids[std::min(at + i, ids.size() - 1)]);
        each(list, p);
    }
}

// The receiver's new records, in the order of their ids. A system's record holds more than a
// gift compares (its name, where it lies): it is copied by the database.
void insertCopies(Database& db, const Statements& st, const std::vector<SysKnown>&, const std::vector<int32_t>& added,
                  const Params& pair) {
    overLists(added, pair, [&](const std::string& list, const Params& p) {
        db.execute(st.insert + list + " order by g." + st.idColumn, p);
    });
}
// A warp point's record is all in memory: it is written from there.
void insertCopies(Database&, const Statements&, const std::vector<WpKnown>& copies, const std::vector<int32_t>&,
                  const Params&) {
    Params values;
    values.reserve(4 * copies.size());
    for (const WpKnown& k : copies)
        values.insert(values.end(), {Variant(k.RaceID), Variant(k.WarpPointID), Variant(k.Charted), Variant(k.Explored)});
    insertRows("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) values", 4, values);
}

// What the races of the gifts know, each race's records in the order of their ids, kept as the
// gifts change them so that a chain of gifts passes on what the one before brought.
template <class K>
class Known {
public:
    Known(Database& db, const Statements& st, const std::vector<int32_t>& races, const char* existingIds)
        : db_(db), st_(st), races_(races) {
        std::string where;
        if (races.size() <= 2) {
            where = " where RaceID in (";
            for (std::size_t i = 0; i < races.size(); ++i) where += (i ? ", " : "") + std::to_string(races[i]);
            where += ")";
        }
        // Most races of a month's gifts know most of the records: one pass over the table.
        byRace_.resize(races.size());
        for (const K& k : rows::query<K>(db, std::string("select ") + st.columns + " from " + st.table + where))
            if (std::vector<K>* ks = of(k.RaceID)) ks->push_back(k);
        for (std::vector<K>& ks : byRace_)
            if (!std::is_sorted(ks.begin(), ks.end(), byId)) std::sort(ks.begin(), ks.end(), byId);
        for (const Existing& e : rows::query<Existing>(db, existingIds)) existing_.push_back(e.id);
        if (!std::is_sorted(existing_.begin(), existing_.end())) std::sort(existing_.begin(), existing_.end());
    }

    void give(int32_t giver, int32_t receiver) {
        const std::vector<K>& g = *of(giver);
        std::vector<K>& r = *of(receiver);
        std::vector<int32_t> changed, added;
        std::vector<K> copies;
        auto e = existing_.begin();
        auto ri = r.begin();
        for (const K& k : g) {
            e = std::lower_bound(e, existing_.end(), k.id());
            if (e == existing_.end()) break;
            if (*e != k.id()) continue;  // of a system or warp point that is gone
            while (ri != r.end() && ri->id() < k.id()) ++ri;
            if (ri == r.end() || ri->id() != k.id()) {
                added.push_back(k.id());
                copies.push_back(copied(k, giver, receiver));
            } else if (changes(k, *ri, giver))
                changed.push_back(k.id());
        }
        if (changed.empty() && added.empty()) return;
        const Params pair{Variant(giver), Variant(receiver)};
        overLists(changed, pair, [&](const std::string& list, const Params& p) { db_.execute(st_.update + list, p); });
        insertCopies(db_, st_, copies, added, pair);
        // The receiver's records as written now: the copies as they were copied, the merged ones
        // read back.
        std::vector<K> fresh = std::move(copies);
        overLists(changed, pair, [&](const std::string& list, const Params& p) {
            for (K& k : rows::query<K>(db_, std::string("select ") + st_.columns + " from " + st_.table + " where RaceID = ?2 and " +
                                                st_.idColumn + " in " + list, p))
                fresh.push_back(k);
        });
        std::sort(fresh.begin(), fresh.end(), byId);
        fresh.erase(std::unique(fresh.begin(), fresh.end(), [](const K& a, const K& b) { return a.id() == b.id(); }), fresh.end());
        std::vector<K> merged;
        merged.reserve(r.size() + added.size());
        auto f = fresh.begin();
        for (const K& k : r) {
            while (f != fresh.end() && f->id() < k.id()) merged.push_back(*f++);
            if (f != fresh.end() && f->id() == k.id())
                merged.push_back(*f++);
            else
                merged.push_back(k);
        }
        merged.insert(merged.end(), f, fresh.end());
        r = std::move(merged);
    }

private:
    static constexpr auto byId = [](const K& a, const K& b) { return a.id() < b.id(); };
    // The records of one of the races (races_ sorted), or none for another race.
    std::vector<K>* of(int32_t race) {
        const auto at = std::lower_bound(races_.begin(), races_.end(), race);
        return at != races_.end() && *at == race ? &byRace_[static_cast<std::size_t>(at - races_.begin())] : nullptr;
    }
    Database& db_;
    const Statements& st_;
    std::vector<int32_t> races_;
    std::vector<std::vector<K>> byRace_;  // by the races' order in races_
    std::vector<int32_t> existing_;
};

// The gifts in order, each giver's records merged into its receiver's. Only the records a gift
// changes are written: a standing exchange with nothing new to give reads and writes nothing
// more than one pass over the records.
void giveAll(Database& db, const std::vector<std::pair<int32_t, int32_t>>& gifts) {
    std::vector<int32_t> races;
    for (auto [g, r] : gifts)
        if (g != r) races.insert(races.end(), {g, r});
    if (races.empty()) return;
    std::sort(races.begin(), races.end());
    races.erase(std::unique(races.begin(), races.end()), races.end());
    // Shared records first within each gift, so that the records added are not merged with
    // themselves: the systems, then the warp points.
    Known<SysKnown> systems(db, systemStatements(), races, "select SystemID as id from System order by SystemID");
    Known<WpKnown> warpPoints(db, warpPointStatements(), races, "select WarpPointID as id from WarpPoint order by WarpPointID");
    for (auto [g, r] : gifts) {
        if (g == r) continue;  // a race knows what it knows
        systems.give(g, r);
        warpPoints.give(g, r);
    }
}

}  // namespace

void CopyRaceSysData(RaceId GiveRaceID, RaceId ReceiveRaceID) {
    trap("CopyRaceSysData", [&] { giveAll(dbVeltrane(), {{GiveRaceID.value(), ReceiveRaceID.value()}}); });
}

void SetupAllSystemData(RaceId RaceID) {
    trap("SetupAllSystemData", [&] {
        Database& db = dbVeltrane();
        const Variant game(currentGameId());
        const Variant race(RaceID);
        db.execute("insert into RaceSysSurvey (RaceID, SystemID, Name, Probe, RoughPoints, DetailedPoints, "
                   "HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints) "
                   "select ?, s.SystemID, 'System ' || s.SystemNumber, 1, 200, 200, 50, 50, 50, 50, 50, 50 "
                   "from System s where s.GameID = ? and not exists "
                   "(select 1 from RaceSysSurvey r where r.RaceID = ? and r.SystemID = s.SystemID) "
                   "order by s.SystemID",
                   {race, game, race});
        db.execute("insert into RaceWPSurvey (WarpPointID, RaceID, Charted, Explored) "
                   "select w.WarpPointID, ?, 1, 1 from WarpPoint w join System s on s.SystemID = w.SystemID "
                   "where s.GameID = ? and not exists "
                   "(select 1 from RaceWPSurvey r where r.RaceID = ? and r.WarpPointID = w.WarpPointID) "
                   "order by w.WarpPointID",
                   {race, game, race});
    });
}

void ApplySurveyTransfers() {
    trap("ApplySurveyTransfers", [&] {
        // A transfer from or to a race that no longer exists is dropped, not applied.
        dbVeltrane().execute("delete from SurveyTransfer where GameID = ? and (not exists (select 1 from Race r where "
                             "r.RaceID = SendRaceID) or not exists (select 1 from Race r where r.RaceID = ReceiveRaceID))",
                             {currentGameId()});
        std::vector<std::pair<int32_t, int32_t>> gifts;
        for (const row::SurveyTransfer& t :
             rows::select<row::SurveyTransfer>(dbVeltrane(), "WHERE GameID = ?", {currentGameId()}))
            gifts.emplace_back(t.SendRaceID.value(), t.ReceiveRaceID.value());
        giveAll(dbVeltrane(), gifts);
    });
}

bool HasSurveyTransfer(RaceId SendRaceID, RaceId ReceiveRaceID) {
    return trap("cboReceiveRace_Click", [&] {
        if (!SendRaceID || !ReceiveRaceID) return false;
        Variant v = dbVeltrane().scalar("select count(*) from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?",
                                        {Variant(SendRaceID), Variant(ReceiveRaceID)});
        return v.toLongOr(0) > 0;
    });
}

SurveyFocus surveyFocus(const std::string& refusal) {
    if (refusal == kSelectReceivingRace) return SurveyFocus::ReceiveRace;
    if (refusal == kSelectGivingRace) return SurveyFocus::GiveRace;
    return SurveyFocus::None;
}

std::string giveSurveyDataQuestion(const std::string& giveTitle, const std::string& receiveTitle) {
    return "Are you really sure you want the " + giveTitle + " to give all systems and warp point data to the " + receiveTitle;
}

CommandRefusal GiveSurveyData::check() const {
    if (!raceOfTheGame(receiveRaceID)) return kSelectReceivingRace;
    if (!raceOfTheGame(giveRaceID)) return kSelectGivingRace;
    return std::nullopt;
}

void GiveSurveyData::apply() {
    trap("cmdGiveData_Click", [&] {
        CopyRaceSysData(giveRaceID, receiveRaceID);
        const Params pair{Variant(giveRaceID), Variant(receiveRaceID)};
        const bool exists = HasSurveyTransfer(giveRaceID, receiveRaceID);
        if (!exists && standing)
            dbVeltrane().execute("insert into SurveyTransfer (SendRaceID, ReceiveRaceID, GameID) values (?, ?, ?)",
                                 {pair[0], pair[1], currentGameId()});
        else if (exists && !standing)
            dbVeltrane().execute("delete from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?", pair);
    });
}

CommandRefusal GiveAllSystemData::check() const {
    if (!raceOfTheGame(raceID)) return kSelectARace;
    return std::nullopt;
}

void GiveAllSystemData::apply() {
    trap("cmdSysData_Click", [&] { SetupAllSystemData(raceID); });
}

}  // namespace vt

namespace vt {

namespace {

// The chosen systems go into a temporary table, so any number of them fits one statement.
constexpr const char* kChosen = "(select SystemID from temp.TransferSystem)";

void fillChosenSystems(Database& db, const std::vector<SystemId>& ids) {
    db.execute("create temp table if not exists TransferSystem (SystemID integer primary key)");
    db.execute("delete from temp.TransferSystem");
    for (SystemId id : ids)
        db.execute("insert or ignore into temp.TransferSystem (SystemID) values (?)", {Variant(id)});
}

std::string raised(const char* c) {
    return std::string(c) + " = case when (select g." + c +
           " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID) > " + c +
           " then (select g." + c + " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID) else " +
           c + " end, ";
}

void transferSystems(Database& db, const TransferSystemKnowledge& t) {
    const Params p{Variant(t.giveRaceID), Variant(t.receiveRaceID),
                   Variant(currentGameTurn())};
    db.execute(std::string("insert into RaceSysSurvey (RaceID, SystemID, Name, ControlRaceID, Probe, Xcor, Ycor, TurnDiscovered) "
               "select ?2, g.SystemID, g.Name, g.ControlRaceID, g.Probe, g.Xcor, g.Ycor, ?3 from RaceSysSurvey g "
               "where g.RaceID = ?1 and g.SystemID in ") + kChosen + " and not exists (select 1 from RaceSysSurvey r "
               "where r.RaceID = ?2 and r.SystemID = g.SystemID) order by g.Name COLLATE NATURALSORT",
               p);
    std::string sets;
    if (t.wpData)
        sets += raised("RoughPoints") + raised("DetailedPoints") +
                "ClosedWP = case when ClosedWP = 0 and (select g.ClosedWP from RaceSysSurvey g where g.RaceID = ?1 and "
                "g.SystemID = RaceSysSurvey.SystemID) = 1 then 1 else ClosedWP end, ";
    if (t.bodyData)
        for (const char* c : {"HWPoints", "NHWPoints", "CHWPoints", "CNHWPoints", "AstPoints", "CAstPoints"})
            sets += raised(c);
    db.execute("update RaceSysSurvey set " + sets + "LastSaved = ?3 where RaceID = ?2 and SystemID in " + kChosen +
                   " and SystemID in (select g.SystemID from RaceSysSurvey g where g.RaceID = ?1)",
               p);
}

void transferWarpPoints(Database& db, const TransferSystemKnowledge& t) {
    const Params p{Variant(t.giveRaceID), Variant(t.receiveRaceID)};
    const std::string giverWPs = std::string("from RaceWPSurvey g join WarpPoint w on w.WarpPointID = g.WarpPointID "
                                             "where g.RaceID = ?1 and w.SystemID in ") + kChosen;
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID) select ?2, g.WarpPointID " + giverWPs +
                   " and not exists (select 1 from RaceWPSurvey r where r.RaceID = ?2 and r.WarpPointID = g.WarpPointID) "
                   "order by g.WarpPointID",
               p);
    db.execute("update RaceWPSurvey set Charted = 1 where RaceID = ?2 and Charted = 0 and WarpPointID in "
               "(select g.WarpPointID " + giverWPs + " and g.Charted = 1)",
               p);
    // A link counts as explored for the receiver only once it knows both ends; the set is taken
    // before any flag changes, so the order of the systems does not matter.
    db.execute("create temp table if not exists TransferLink (WarpPointID integer, WPLink integer)");
    db.execute("delete from temp.TransferLink");
    db.execute("insert into temp.TransferLink (WarpPointID, WPLink) select w.WarpPointID, w.WPLink " + giverWPs +
                   " and g.Explored = 1 and w.WPLink <> 0 and exists (select 1 from RaceWPSurvey r where "
                   "r.RaceID = ?2 and r.WarpPointID = w.WarpPointID and r.Explored = 0) and exists "
                   "(select 1 from RaceWPSurvey f where f.RaceID = ?2 and f.WarpPointID = w.WPLink)",
               p);
    const Params receiver{p[1]};
    db.execute("update RaceWPSurvey set Explored = 1 where RaceID = ? and WarpPointID in "
               "(select WarpPointID from temp.TransferLink)",
               receiver);
    db.execute("update RaceWPSurvey set Charted = 1, Explored = 1 where RaceID = ? and WarpPointID in "
               "(select WPLink from temp.TransferLink)",
               receiver);
    db.execute("delete from temp.TransferLink");
}

}  // namespace

std::string transferQuestion(const std::string& giveTitle, const std::string& receiveTitle) {
    return "Are you sure you want the " + giveTitle + " to transfer their knowledge of the selected systems to the " +
           receiveTitle + "?";
}

CommandRefusal TransferSystemKnowledge::check() const {
    if (!raceOfTheGame(giveRaceID) || !raceOfTheGame(receiveRaceID))
        return "Please select the race giving and the race receiving the system knowledge";
    if (giveRaceID == receiveRaceID) return "A race cannot transfer system knowledge to itself";
    if (systems.empty()) return "Please select the systems to transfer";
    return std::nullopt;
}

void TransferSystemKnowledge::apply() {
    trap("cmdTransfer_Click", [&] {
        Database& db = dbVeltrane();
        fillChosenSystems(db, systems);
        transferSystems(db, *this);
        if (wpData) transferWarpPoints(db, *this);
        db.execute("delete from temp.TransferSystem");
    });
}

}  // namespace vt
