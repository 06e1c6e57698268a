#include "races/survey_transfer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/currentgame.h"
#include "races/race.h"
#include "core/action.h"
#include "core/batchinsert.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/idplaces.h"
#include "core/monthrun.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "races/logon.h"
#include "races/systemknowledge.h"
#include "races/warpknowledge.h"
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

// What a race knows of a system, as far as a gift compares it. Values are read as numbers of
// either kind, so that they compare as the database compares them.
struct SysKnown {
    int32_t RaceID{}, SystemID{};
    double Probe{}, ICNStatus{}, ControlRaceID{}, RoughPoints{}, DetailedPoints{}, HWPoints{}, NHWPoints{}, AstPoints{},
        CHWPoints{}, CNHWPoints{}, CAstPoints{};
    VT_COLUMNS(SysKnown, RaceID, SystemID, Probe, ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, NHWPoints,
               AstPoints, CHWPoints, CNHWPoints, CAstPoints)
};
struct WpKnown {
    int32_t RaceID{}, WarpPointID{};
    double Charted{}, Explored{};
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

// The receiver's record as the statements below copy it from the giver's.
SysKnown copied(SysKnown k, int32_t give, int32_t receive) {
    k.RaceID = receive;
    if (k.ControlRaceID == give) k.ControlRaceID = receive;
    return k;
}

// The statements of a system's records, the first two over a list of ids (?3 on; ?1 the giver,
// ?2 the receiver), and the columns a gift compares.
struct Statements {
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
        // The copies are of the systems the walk found the receiver has no record of (a record
        // there after all breaks the key, and the gift fails whole).
        return Statements{"update RaceSysSurvey set " + sets +
                              ", ControlRaceID = case when ControlRaceID = ?1 then ?2 else ControlRaceID end where RaceID = ?2 and SystemID in ",
                          "insert into RaceSysSurvey (RaceID, ControlRaceID, " + cols +
                              ") select ?2, case when g.ControlRaceID = ?1 then ?2 else g.ControlRaceID end, " + from +
                              " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID in ",
                          "select RaceID, SystemID, Probe, ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, "
                          "NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints from RaceSysSurvey"};
    }();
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

// The systems or warp points that exist, each at its place in the order of their ids; a record of
// one that is gone has no place.
IdPlaces existing(Database& db, const char* existingIds) {
    std::vector<int32_t> ids;
    for (const Existing& e : rows::scan<Existing>(db, existingIds)) ids.push_back(e.id);
    return IdPlaces(std::move(ids));
}

// The races of the gifts (ascending), each at its place. A table's records come race by race:
// the last race asked for is remembered.
class Races {
public:
    explicit Races(std::vector<int32_t> races) : races_(std::move(races)), places_(races_) {}
    Races(const Races&) = delete;
    Races& operator=(const Races&) = delete;
    std::size_t size() const { return races_.size(); }
    // Only the races' own records are read when they are few: the condition on RaceID, or none.
    std::string condition(const char* join) const {
        if (races_.size() > 2) return "";
        std::string c = std::string(join) + " RaceID in (";
        for (std::size_t i = 0; i < races_.size(); ++i) c += (i ? ", " : "") + std::to_string(races_[i]);
        return c + ")";
    }
    // The place of the race, -1 for another.
    int32_t of(int32_t race) { return places_.of(race); }

private:
    std::vector<int32_t> races_;
    RunPlaces<int32_t> places_;
};

// What the races of the gifts know of systems, kept as the gifts change it so that a chain of
// gifts passes on what the one before brought: the records as read, and for each race and place
// the index of the race's record (-1: none).
class KnownSystems {
public:
    // With `known` standing for the races' records, they are taken from it.
    KnownSystems(Database& db, Races& races, const SystemKnowledge* known)
        : db_(db), places_(existing(db, "select SystemID as id from System order by SystemID")), races_(races),
          records_(known ? recordsOf(*known, races) : rows::scan<SysKnown>(db, systemStatements().columns + races.condition(" where"))),
          slots_(races.size() * places_.size(), -1) {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const int32_t race = races_.of(records_[i].RaceID), place = places_.of(records_[i].SystemID);
            if (race >= 0 && place >= 0)
                slots_[static_cast<std::size_t>(race) * places_.size() + static_cast<std::size_t>(place)] = static_cast<int32_t>(i);
        }
    }

    void give(int32_t giver, int32_t receiver) {
        const int32_t* g = slotsOf(giver);
        int32_t* r = slotsOf(receiver);
        // The places in order: the ids of the giver's records that the receiver lacks and of
        // those whose merge changes the receiver's, both ascending.
        std::vector<int32_t> added, changed;
        for (std::size_t p = 0; p < places_.size(); ++p) {
            if (g[p] < 0) continue;
            if (r[p] < 0)
                added.push_back(places_.id(p));
            else if (changes(records_[static_cast<std::size_t>(g[p])], records_[static_cast<std::size_t>(r[p])], giver))
                changed.push_back(places_.id(p));
        }
        if (added.empty() && changed.empty()) return;
        const Statements& st = systemStatements();
        const Params pair{Variant(giver), Variant(receiver)};
        overLists(changed, pair, [&](const std::string& list, const Params& p) { db_.execute(st.update + list, p); });
        // A record holds more than a gift compares (its name, where it lies): the database copies it.
        overLists(added, pair, [&](const std::string& list, const Params& p) {
            db_.execute(st.insert + list + " order by g.SystemID", p);
        });
        // The receiver's records as written now: the copies as they were copied, the merged ones
        // read back.
        for (int32_t id : added) {
            const auto p = static_cast<std::size_t>(places_.of(id));
            r[p] = static_cast<int32_t>(records_.size());
            records_.push_back(copied(records_[static_cast<std::size_t>(g[p])], giver, receiver));
        }
        overLists(changed, pair, [&](const std::string& list, const Params& p) {
            for (const SysKnown& k : rows::query<SysKnown>(db_, st.columns + " where RaceID = ?2 and SystemID in " + list, p))
                records_[static_cast<std::size_t>(r[places_.of(k.SystemID)])] = k;
        });
    }

private:
    // The records of the races of the gifts, as a read of them gives them (a record's place among
    // them matters to nothing).
    static std::vector<SysKnown> recordsOf(const SystemKnowledge& known, Races& races) {
        std::vector<SysKnown> out;
        out.reserve(known.rows.size());
        for (const SystemKnowledge::Row& k : known.rows)
            if (races.size() > 2 || races.of(k.RaceID) >= 0)
                out.push_back({k.RaceID, k.SystemID, k.Probe, k.ICNStatus, k.ControlRaceID, k.RoughPoints, k.DetailedPoints, k.HWPoints,
                               k.NHWPoints, k.AstPoints, k.CHWPoints, k.CNHWPoints, k.CAstPoints});
        return out;
    }
    // Through data(): with no places the vector is empty, and indexing it is undefined.
    int32_t* slotsOf(int32_t race) { return slots_.data() + static_cast<std::size_t>(races_.of(race)) * places_.size(); }
    Database& db_;
    IdPlaces places_;
    Races& races_;
    std::vector<SysKnown> records_;
    std::vector<int32_t> slots_;
};

// What the races of the gifts know of warp points: for each race and place the flags of its
// record (0: none). A record is read as one number with its id and its two values where both are
// 0 or 1, as they are but in a damaged file; the records with another value are read whole
// besides, for their copies.
class KnownWarpPoints {
public:
    enum : uint8_t { kExplored = 1, kCharted = 2, kOther = 4, kHas = 8 };
    // From `known`, all races' records or those of the races of the gifts.
    KnownWarpPoints(Database& db, Races& races, const WarpKnowledge& known)
        : db_(db), places_(existing(db, "select WarpPointID as id from WarpPoint order by WarpPointID")), races_(races),
          flags_(races.size() * places_.size(), 0) {
        bool others = false;
        for (const WarpKnowledge::Row& k : known.rows) {
            if (const auto at = at_(k.RaceID, k.warpPoint())) {
                const uint8_t values = k.flags();
                flags_[*at] = static_cast<uint8_t>(kHas | (values & kOther ? 0 : values));
                others |= (values & kOther) != 0;
            }
        }
        if (!others) return;
        for (const WpKnown& k : rows::query<WpKnown>(db, kOthers + races.condition(" and")))
            if (const auto at = at_(k.RaceID, k.WarpPointID)) {
                other_[*at] = k;
                flags_[*at] =
                    static_cast<uint8_t>(kHas | kOther | (k.Charted == 1 ? kCharted : 0) | (k.Explored == 1 ? kExplored : 0));
            }
    }

    void give(int32_t giver, int32_t receiver) {
        const std::size_t gi = static_cast<std::size_t>(races_.of(giver)) * places_.size(),
                          ri = static_cast<std::size_t>(races_.of(receiver)) * places_.size();
        const uint8_t* g = flags_.data() + gi;
        uint8_t* r = flags_.data() + ri;
        // The records the receiver lacks, and those of its records whose flag the merge raises
        // (a flag the giver has set).
        std::vector<int32_t> added, charted, explored;
        for (std::size_t p = 0; p < places_.size(); ++p) {
            if (!g[p]) continue;
            if (!r[p]) {
                added.push_back(places_.id(p));
                continue;
            }
            if (g[p] & ~r[p] & kCharted) charted.push_back(places_.id(p));
            if (g[p] & ~r[p] & kExplored) explored.push_back(places_.id(p));
        }
        if (added.empty() && charted.empty() && explored.empty()) return;
        const Params pair{Variant(giver), Variant(receiver)};
        overLists(charted, pair, [&](const std::string& list, const Params& p) {
            db_.execute("update RaceWPSurvey set Charted = 1 where RaceID = ?2 and WarpPointID in " + list, p);
        });
        overLists(explored, pair, [&](const std::string& list, const Params& p) {
            db_.execute("update RaceWPSurvey set Explored = 1 where RaceID = ?2 and WarpPointID in " + list, p);
        });
        // A copy is all in memory: it is written from there.
        Params values;
        values.reserve(4 * added.size());
        for (int32_t id : added) {
            const auto p = static_cast<std::size_t>(places_.of(id));
            r[p] = g[p];
            if (g[p] & kOther) {
                WpKnown k = other_.at(gi + p);
                k.RaceID = receiver;
                other_[ri + p] = k;
                values.insert(values.end(), {Variant(receiver), Variant(id), Variant(k.Charted), Variant(k.Explored)});
            } else
                values.insert(values.end(),
                              {Variant(receiver), Variant(id), Variant(g[p] & kCharted ? 1 : 0), Variant(g[p] & kExplored)});
        }
        insertRows("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) values", 4, values);
        // The merged records as written now.
        const auto raise = [&](const std::vector<int32_t>& ids, uint8_t flag, double WpKnown::*value) {
            for (int32_t id : ids) {
                const auto p = static_cast<std::size_t>(places_.of(id));
                r[p] |= flag;
                if (r[p] & kOther) other_.at(ri + p).*value = 1;
            }
        };
        raise(charted, kCharted, &WpKnown::Charted);
        raise(explored, kExplored, &WpKnown::Explored);
    }

private:
    static constexpr const char* kOthers =
        "select RaceID, WarpPointID, Charted, Explored from RaceWPSurvey where not ((Charted = 0 or Charted = 1) and "
        "(Explored = 0 or Explored = 1))";
    // Where the flags of the race's record of the warp point are kept, none for another race or a
    // warp point that is gone.
    std::optional<std::size_t> at_(int32_t race, int32_t id) {
        const int32_t r = races_.of(race), p = places_.of(id);
        if (r < 0 || p < 0) return std::nullopt;
        return static_cast<std::size_t>(r) * places_.size() + static_cast<std::size_t>(p);
    }
    Database& db_;
    IdPlaces places_;
    Races& races_;
    std::vector<uint8_t> flags_;
    std::unordered_map<std::size_t, WpKnown> other_;  // the records with another value, by where their flags are
};

// The gifts in order, each giver's records merged into its receiver's. Only the records a gift
// changes are written: a standing exchange with nothing new to give reads and writes nothing
// more than one pass over the records. The warp point records are `known`'s while it stands for
// the table (the month's supply networks read them all before).
void giveAll(Database& db, const std::vector<std::pair<int32_t, int32_t>>& gifts, std::shared_ptr<const WarpKnowledge> known = nullptr,
             std::shared_ptr<const SystemKnowledge> systemsKnown = nullptr) {
    std::vector<int32_t> ids;
    for (auto [g, r] : gifts)
        if (g != r) ids.insert(ids.end(), {g, r});
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    Races races(std::move(ids));
    // Shared records first within each gift, so that the records added are not merged with
    // themselves: the systems, then the warp points.
    KnownSystems systems(db, races, systemsKnown && systemsKnown->knowledgeStandsFor(db) ? systemsKnown.get() : nullptr);
    if (!known || !known->standsFor(db)) known = WarpKnowledge::read(db, races.condition(" where"));
    KnownWarpPoints warpPoints(db, races, *known);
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

void ApplySurveyTransfers(const month::Readings* readings) {
    trap("ApplySurveyTransfers", [&] {
        // A transfer from or to a race that no longer exists is dropped, not applied.
        dbVeltrane().execute("delete from SurveyTransfer where GameID = ? and (not exists (select 1 from Race r where "
                             "r.RaceID = SendRaceID) or not exists (select 1 from Race r where r.RaceID = ReceiveRaceID))",
                             {currentGameId()});
        std::vector<std::pair<int32_t, int32_t>> gifts;
        for (const row::SurveyTransfer& t :
             rows::select<row::SurveyTransfer>(dbVeltrane(), "WHERE GameID = ?", {currentGameId()}))
            gifts.emplace_back(t.SendRaceID.value(), t.ReceiveRaceID.value());
        giveAll(dbVeltrane(), gifts, readings ? readings->find<WarpKnowledge>() : nullptr,
                readings ? readings->find<SystemKnowledge>() : nullptr);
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
