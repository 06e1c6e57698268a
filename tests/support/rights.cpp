#include "support/rights.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <locale>
#include <regex>
#include <sstream>
#include <string_view>

#include <sqlite3.h>

#include "codebase/sourcetree.h"
#include "core/dice.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/context.h"
#include "core/db/contenthash.h"
#include "core/db/sqltext.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/removal.h"
#include "core/statereset.h"
#include "support/currentgame.h"
#include "vtdb/rulecheck.h"

namespace vt::test {

namespace {

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position just past the bracket that closes the one at `open` (npos when unbalanced).
std::size_t closing(const std::string& code, std::size_t open) {
    const char o = code[open], c = o == '(' ? ')' : o == '{' ? '}' : '>';
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == o) ++depth;
        else if (code[i] == c && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

std::vector<std::string> splitTopLevel(const std::string& params) {
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char ch : params) {
        if (ch == '(' || ch == '<' || ch == '{' || ch == '[') ++depth;
        if (ch == ')' || ch == '>' || ch == '}' || ch == ']') --depth;
        if (ch == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (cur.find_first_not_of(" \t\n") != std::string::npos) out.push_back(cur);
    return out;
}

// The domains' code: every directory of the sources but core and the windows.
std::vector<std::filesystem::path> domainFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& f : codeFiles(sourceRoot())) {
        const auto rel = std::filesystem::relative(f, sourceRoot()).generic_string();
        if (rel.rfind("core/", 0) == 0 || rel.rfind("app/", 0) == 0 || rel.find("/ui/") != std::string::npos) continue;
        out.push_back(f);
    }
    return out;
}

// The structs and classes that carry a race access as a member, with the member's name.
std::map<std::string, std::string> structsCarryingAccess() {
    std::map<std::string, std::string> out;
    const std::regex head(R"(\b(?:struct|class)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{)");
    const std::regex member(R"(\bRaceAccess\s+(\w+)\s*(?:=[^;]*|\{\})?;)");
    for (const auto& f : codeFiles(sourceRoot())) {
        if (f.extension() != ".h") continue;
        const std::string code = withoutComments(readFile(f), true);
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(code, open);
            if (close == std::string::npos) continue;
            // Members at the struct's own level only.
            std::string own;
            int depth = 0;
            for (std::size_t i = open + 1; i + 1 < close; ++i) {
                if (code[i] == '{') ++depth;
                if (depth == 0) own += code[i];
                if (code[i] == '}') --depth;
            }
            std::smatch mm;
            if ((*m)[1] != "RaceAccess" && std::regex_search(own, mm, member)) out[(*m)[1]] = mm[1];
        }
    }
    return out;
}

// The parameter that carries an access (name, member), if any.
std::optional<std::pair<std::string, std::string>> accessParameter(const std::string& params,
                                                                   const std::map<std::string, std::string>& carriers) {
    const std::regex last(R"((\w+)\s*(?:=.*)?$)");
    for (std::string p : splitTopLevel(params)) {
        p = std::regex_replace(p, std::regex(R"(\s+)"), " ");
        std::smatch m;
        if (!std::regex_search(p, m, last)) continue;
        const std::string name = m[1];
        const std::string type = p.substr(0, static_cast<std::size_t>(m.position(1)));
        if (std::regex_search(type, std::regex(R"(\bRaceAccess\b)"))) return std::pair{name, std::string()};
        std::smatch t;
        if (std::regex_search(type, t, std::regex(R"((\w+)\s*&?\s*$)")) && carriers.count(t[1]))
            return std::pair{name, carriers.at(t[1])};
    }
    return std::nullopt;
}

}  // namespace

std::vector<Action> actionsTakingAnAccess() {
    static const std::set<std::string> notFunctions = {"if", "for", "while", "switch", "return", "catch", "sizeof", "decltype"};
    const auto carriers = structsCarryingAccess();
    struct Found {
        Action action;
        bool declared = false;  // in a header
        std::string body;       // empty for a declaration
    };
    std::vector<Found> found;
    const std::regex call(R"(\b(\w+)\s*\()");
    for (const auto& f : domainFiles()) {
        const std::string code = withoutComments(readFile(f), true);
        const std::string domain = std::filesystem::relative(f, sourceRoot()).begin()->string();
        for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
            const std::string name = (*m)[1];
            if (notFunctions.count(name)) continue;
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(code, open);
            if (close == std::string::npos) continue;
            // A declaration or a definition: the parameters are followed by ';' or the body.
            std::size_t b = code.find_first_not_of(" \t\n", close);
            if (b != std::string::npos && code.compare(b, 5, "const") == 0) b = code.find_first_not_of(" \t\n", b + 5);
            if (b == std::string::npos || (code[b] != '{' && code[b] != ';')) continue;
            // Not a call inside an expression: the name follows a type.
            const std::size_t before = code.find_last_not_of(" \t\n", static_cast<std::size_t>(m->position(0)) - 1);
            if (before == std::string::npos || !(identChar(code[before]) || code[before] == '>' || code[before] == '&' ||
                                                 code[before] == '*' || code[before] == ':'))
                continue;
            if (code.compare(before + 1 - std::min<std::size_t>(before + 1, 6), std::min<std::size_t>(before + 1, 6), "return") == 0) continue;
            const auto carrier = accessParameter(code.substr(open + 1, close - open - 2), carriers);
            if (!carrier) continue;
            Found x;
            x.action.name = domain + "::" + name;
            x.action.carrier = carrier->first;
            x.action.member = carrier->second;
            x.action.file = std::filesystem::relative(f, sourceRoot()).generic_string();
            x.action.line = lineOf(code, static_cast<std::size_t>(m->position(0)));
            x.declared = f.extension() == ".h";
            if (code[b] == '{') x.body = code.substr(b, closing(code, b) - b);
            found.push_back(std::move(x));
        }
    }
    std::set<std::string> declared;
    for (const Found& x : found)
        if (x.declared) declared.insert(x.action.name);
    // What each body does with its access: checks it itself, puts it into a struct's braces, or
    // hands it to calls. A call that hands it on counts only when the function called checks in
    // turn, so a helper that takes the access and ignores it covers nothing; a function that takes
    // no access of its own (the core's, a callback) is trusted with it.
    auto bare = [](const std::string& name) { return name.substr(name.rfind(':') + 1); };
    struct Use {
        bool direct = false, braced = false;
        std::set<std::string> callees;
    };
    std::vector<Use> uses(found.size());
    std::set<std::string> takesAccess;
    for (const Found& x : found)
        if (!x.body.empty()) takesAccess.insert(bare(x.action.name));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Action& a = found[i].action;
        const std::string& body = found[i].body;
        if (body.empty()) continue;
        const std::string v = a.member.empty() ? a.carrier : a.carrier + R"(\s*\.\s*)" + a.member;
        const std::string held = a.member.empty() ? v : "(?:" + v + "|" + a.carrier + ")";
        uses[i].direct = std::regex_search(body, std::regex(v + R"(\s*\.\s*(require|requireSpaceMaster|covers|spaceMaster|live)\s*\()"));
        uses[i].braced = std::regex_search(body, std::regex(R"(\{(?:[^{}();]*,)?\s*)" + held + R"(\s*(?:,[^{}();]*)?\})"));
        const std::regex whole("^\\s*" + held + "\\s*$");
        for (std::sregex_iterator m(body.begin(), body.end(), call), end; m != end; ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(body, open);
            if (close == std::string::npos) continue;
            for (const std::string& arg : splitTopLevel(body.substr(open + 1, close - open - 2)))
                if (std::regex_search(arg, whole)) uses[i].callees.insert((*m)[1]);
        }
    }
    auto handsOnToACheck = [&](std::size_t i, const std::set<std::string>& checking) {
        if (uses[i].direct || uses[i].braced) return true;
        for (const std::string& c : uses[i].callees)
            if (!takesAccess.count(c) || checking.count(c)) return true;
        return false;
    };
    std::set<std::string> checking;  // the names of functions that check, themselves or further on
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (!found[i].body.empty() && !checking.count(bare(found[i].action.name)) && handsOnToACheck(i, checking)) {
                checking.insert(bare(found[i].action.name));
                grew = true;
            }
    }
    std::vector<Action> out;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].body.empty() || !declared.count(found[i].action.name)) continue;
        Action a = found[i].action;
        a.checks = handsOnToACheck(i, checking);
        out.push_back(a);
    }
    return out;
}

bool rightsRefusal(const std::string& text) {
    for (const char* t : {"not authorised", "Only the Space Master", "Only the spacemaster", "cannot view", "Spacemaster permission",
                          "No valid Space Master password"})
        if (text.find(t) != std::string::npos) return true;
    return false;
}

namespace {

// The rows a statement reads, as their count and a digest of every value (its type and its bytes,
// a real by its bits): the same rows in the same order give the same text, and a changed value,
// a row more or less, another order, another text. Read in place: the rows of a whole campaign
// written out as text and compared were most of a walk's time.
std::string rowsDigest(Database& db, const std::string& sql, const std::vector<Variant>& params = {}) {
    Database::Statement st = db.prepare(sql);
    sqlite3_stmt* s = st.get();
    for (std::size_t i = 0; i < params.size(); ++i) sqlite3_bind_int64(s, static_cast<int>(i + 1), params[i].toLong());
    std::uint64_t h = 0;
    const auto mixBytes = [&h](const void* p, std::size_t n) { h = contentHash(p, n, h); };
    const auto mix = [&mixBytes](std::uint64_t v) { mixBytes(&v, sizeof v); };
    long long rows = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++rows;
        const int n = sqlite3_column_count(s);
        for (int c = 0; c < n; ++c) {
            const int type = sqlite3_column_type(s, c);
            mix(static_cast<std::uint64_t>(type));
            if (type == SQLITE_INTEGER) mix(static_cast<std::uint64_t>(sqlite3_column_int64(s, c)));
            else if (type == SQLITE_FLOAT) mix(std::bit_cast<std::uint64_t>(sqlite3_column_double(s, c)));
            else if (type != SQLITE_NULL) {
                const auto* p = static_cast<const unsigned char*>(type == SQLITE_BLOB ? sqlite3_column_blob(s, c) : sqlite3_column_text(s, c));
                const int bytes = sqlite3_column_bytes(s, c);
                mix(static_cast<std::uint64_t>(bytes));
                mixBytes(p, static_cast<std::size_t>(bytes));
            }
        }
        mix(0xffffffffffffffffull);  // the row's end
    }
    if (rc != SQLITE_DONE) db.raise(rc);
    char hex[64];
    std::snprintf(hex, sizeof hex, "%lld:%016llx", rows, static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

FileState fileState() {
    FileState s;
    for (Database* db : {ctx().game.get(), ctx().report.get()}) {
        s.rowsWritten += db->counters().rowsChanged;
        for (const std::string& table : db->tableNames())
            s.tables[db->path() + ":" + table] = rowsDigest(*db, "SELECT * FROM " + quoteIdent(table));
    }
    return s;
}
std::string changedTables(const FileState& x, const FileState& y) {
    std::string out;
    for (const auto& [table, rows] : y.tables)
        if (!x.tables.count(table) || x.tables.at(table) != rows) out += " " + table;
    if (x.rowsWritten != y.rowsWritten) out += " (" + std::to_string(y.rowsWritten - x.rowsWritten) + " rows written)";
    return out;
}

namespace {

// The rows of one race: every row, in either database, of a table with a RaceID column that holds
// the race. A command run for race Alpha leaves these of race Beta as they were.
std::map<std::string, std::string> rowsOfRace(long long race) {
    std::map<std::string, std::string> out;
    for (Database* db : {ctx().game.get(), ctx().report.get()})
        for (const std::string& table : db->tableNames()) {
            const auto columns = db->tableInfo(table).columns;
            if (std::none_of(columns.begin(), columns.end(), [](const ColumnInfo& c) { return c.name == "RaceID"; })) continue;
            out[db->path() + ":" + table] = rowsDigest(*db, "SELECT * FROM " + quoteIdent(table) + " WHERE RaceID = ? ORDER BY rowid", {Variant(race)});
        }
    return out;
}
std::string changedOf(const std::map<std::string, std::string>& x, const std::map<std::string, std::string>& y) {
    std::string out;
    for (const auto& [table, rows] : y)
        if (!x.count(table) || x.at(table) != rows) out += " " + table;
    return out;
}

}  // namespace

AttemptSetting& attemptSetting() {
    static AttemptSetting s;
    return s;
}

// Rows every race shares (the galaxy, the rules, the games) and the races themselves.
const std::set<std::string>& sharedKinds() {
    static const std::set<std::string> kinds = {
        "Race", "Game", "System", "Planet", "Moon", "Star", "WarpPoint", "TechSystem", "Weapon", "Expend", "ExpendType",
        "PCFType", "GovType", "CommunicationState", "PoliticalState", "MinContent", "HullType", "DesignType", "TaskType",
        "CrewGrade", "Readiness", "SensorNet", "EnvValue", "StarType", "SystemType", "Theme", "ShipNameType", "WeaponType",
        "Ordnance", "ResearchType", "ELResearchType", "TechLevel", "DesignItemType", "DPHullTypes", "WeaponConfig",
        "CrewGradeAdvance", "NPRexp",
    };
    return kinds;
}

const RowKind* ownedKind(const std::string& kind) {
    const RowKind* k = rowKindNamed(kind);
    return k && (k->owner == RowKind::Owner::Race || k->owner == RowKind::Owner::Parent) ? k : nullptr;
}

long long raceOwning(const RowKind& k, int32_t id) { return ownerOfRow(k, id).race.value(); }

// A copy of the row that `race` owns (its parent row copied too); 0 without the row.
int32_t copyForRace(const RowKind& k, int32_t id, long long race) {
    const std::string changed = k.owner == RowKind::Owner::Parent ? k.parentColumn : "RaceID";
    Variant value(race);
    if (k.owner == RowKind::Owner::Parent) {
        const long long parent = dbVeltrane().scalar("SELECT " + changed + " FROM \"" + k.table + "\" WHERE " + k.key + " = ?", {id}).toLongOr(0);
        if (parent <= 0) return 0;
        value = Variant(static_cast<long long>(copyForRace(*k.parent, static_cast<int32_t>(parent), race)));
    }
    std::string columns, values;
    for (const ColumnInfo& c : dbVeltrane().tableInfo(k.table).columns) {
        if (c.primaryKey) continue;
        columns += (columns.empty() ? "\"" : ", \"") + c.name + "\"";
        values += (values.empty() ? "" : ", ") + (c.name == changed ? std::string("?") : "\"" + c.name + "\"");
    }
    dbVeltrane().execute("INSERT INTO \"" + std::string(k.table) + "\" (" + columns + ") SELECT " + values + " FROM \"" + k.table + "\" WHERE " + k.key + " = ?",
                 {value, id});
    return static_cast<int32_t>(dbVeltrane().lastInsertId());
}

// The ids one alteration may replace: races and rows of a race for Missing, rows of a race for
// Foreign (their place counts through the command's ids in order).
int32_t anotherRulesRow(const std::string& kind, int32_t id) {
    const RowKind* k = rowKindNamed(kind);
    if (!k || k->owner != RowKind::Owner::Rules) return 0;
    return static_cast<int32_t>(dbVeltrane()
                                    .scalar(std::string("SELECT \"") + k->key + "\" FROM \"" + k->table + "\" WHERE \"" + k->key +
                                                "\" <> ? ORDER BY \"" + k->key + "\" LIMIT 1",
                                            {Variant(id)})
                                    .toLongOr(0));
}

bool alterable(Alter alter, const std::string& kind) {
    if (alter == Alter::Missing) {
        const RowKind* k = rowKindNamed(kind);
        return kind == "Race" || ownedKind(kind) || (k && k->owner == RowKind::Owner::Rules);
    }
    if (alter == Alter::Foreign) return ownedKind(kind) != nullptr;
    if (alter == Alter::OtherGame)
        return kind == "Race" || ownedKind(kind) || kind == "System" || kind == "Star" || kind == "Planet" || kind == "WarpPoint";
    return false;
}

int32_t replacement(const AttemptSetting& s, const std::string& kind, int32_t id) {
    switch (s.alter) {
        case Alter::Missing:
            return kNoSuchRow;
        case Alter::Foreign:
            if (const auto it = s.othersRows.find(kind); it != s.othersRows.end()) return it->second;
            return copyForRace(*ownedKind(kind), id, s.foreignRace);
        case Alter::OtherGame:
            if (const auto it = s.otherGame.find(kind); it != s.otherGame.end()) return it->second;
            return copyForRace(*ownedKind(kind), id, s.otherGameRace);
        default:
            return 0;
    }
}

void Rights::tryActions(const std::string& domain, const std::map<std::string, Row>& table) {
    ASSERT_FALSE(table.empty()) << domain << " has no rows";
    std::set<std::string> listed;
    for (const Action& a : actionsTakingAnAccess()) listed.insert(a.name);
    for (const auto& [name, row] : table) {
        EXPECT_EQ(name.rfind(domain + "::", 0), 0u) << name << " is not an action of " << domain;
        EXPECT_TRUE(listed.count(name)) << name << " has a row but takes no access";
    }

    enum class Who { Other, Own, SpaceMaster };
    struct Outcome {
        bool refused = false;  // a rights refusal was shown
        bool failed = false;   // the action raised an error (a refusal or anything else)
        bool wrote = false;
        std::string shown;  // what the boxes said, for a failure's message
    };
    // A refused action may store nothing by any path, and may not write first and be rolled back
    // by its refusal either: a write before the check is stored as soon as anything on the way
    // catches the refusal.
    // `refusal`: the user may not do it, so the whole file is compared around the call.
    auto attempt = [&](const Row& row, Who who, bool refusal) {
        const Act act = row.make(*this);
        const RaceAccess access = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
        // What the set-up wrote is announced now, so the serial moves only for the action.
        announceChanges([](const VtError&) {});
        const uint64_t before = announcementSerial();
        const FileState stateBefore = refusal ? fileState() : FileState{};
        dlg.clear();
        dlg.answers.clear();
        dlg.inputs.clear();
        const bool ok = runAction("rights", [&] { act(access); });
        Outcome out;
        for (const Shown& s : dlg.shown) {
            out.refused = out.refused || rightsRefusal(s.text);
            out.shown += " [" + s.text + "]";
        }
        out.failed = !ok;
        const FileState stateAfter = refusal ? fileState() : FileState{};
        out.wrote = announcementSerial() != before || stateAfter != stateBefore;
        if (out.wrote) out.shown += " changed:" + changedTables(stateBefore, stateAfter);
        return out;
    };

    int covered = 0;
    for (const auto& [name, row] : table) {
        ++covered;
        {
            const Outcome o = attempt(row, Who::Other, true);
            EXPECT_TRUE(o.refused) << name << " as another race's player:" << o.shown;
            EXPECT_FALSE(o.wrote) << name << " as another race's player:" << o.shown;
        }
        {
            const Outcome o = attempt(row, Who::Own, !row.player);
            if (row.player) {
                EXPECT_FALSE(o.refused || o.failed) << name << " as the race's own player:" << o.shown;
            } else {
                EXPECT_TRUE(o.refused) << name << " as the race's own player:" << o.shown;
                EXPECT_FALSE(o.wrote) << name << " as the race's own player:" << o.shown;
            }
        }
        {
            const Outcome o = attempt(row, Who::SpaceMaster, false);
            EXPECT_FALSE(o.refused || o.failed) << name << " as the Space Master:" << o.shown;
        }
    }
    EXPECT_EQ(covered, static_cast<int>(table.size()));
}

std::vector<std::string> gameProblems() {
    std::vector<std::string> out = checkGameDatabase(*ctx().game, false);
    for (const std::string& orphan : removal::orphanRows(*ctx().game)) out.push_back("orphan rows " + orphan);
    for (const std::string& broken : tools::ruleProblems()) out.push_back(broken);
    return out;
}

std::string newProblems(const std::vector<std::string>& before, const std::vector<std::string>& after, bool rulesChanged) {
    // A row's name in its line ("class 15 (Kestrel)") is not the problem: one renamed is the same.
    static const std::regex named(R"re( \([^)]*\))re");
    std::set<std::string> had;
    for (const std::string& p : before) had.insert(std::regex_replace(p, named, ""));
    std::string out;
    for (const std::string& p : after) {
        if (rulesChanged && p.rfind("class ", 0) == 0) continue;
        if (!had.count(std::regex_replace(p, named, ""))) out += "\n  " + p;
    }
    return out;
}

namespace {
// The rows a trial writes, held to a bound while it runs: a command whose check of a count is lost
// is stopped (its statement interrupted, its action rolled back) instead of writing without end.
class RowBound {
public:
    explicit RowBound(long long bound) {
        watches_.reserve(2);
        for (Database* db : {ctx().game.get(), ctx().report.get()}) {
            if (!db || !db->handle()) continue;
            watches_.push_back({db->handle(), sqlite3_total_changes(db->handle()), bound});
            sqlite3_progress_handler(db->handle(), 100, &RowBound::onProgress, &watches_.back());
        }
    }
    ~RowBound() {
        for (Watch& w : watches_) sqlite3_progress_handler(w.db, 0, nullptr, nullptr);
    }
    RowBound(const RowBound&) = delete;
    RowBound& operator=(const RowBound&) = delete;
    bool exceeded() const {
        return std::any_of(watches_.begin(), watches_.end(), [](const Watch& w) { return w.tripped; });
    }

private:
    struct Watch {
        sqlite3* db;
        long long start;
        long long bound;
        bool tripped = false;
    };
    static int onProgress(void* p) {
        auto* w = static_cast<Watch*>(p);
        const long long now = sqlite3_total_changes(w->db);
        if (now - w->start <= w->bound) return 0;
        w->tripped = true;
        w->start = now;  // the rollback that follows writes no rows, so it runs
        return 1;
    }
    std::vector<Watch> watches_;
};
}  // namespace

void Rights::inTrial(const std::string& label, const std::function<void()>& body) {
    trialsRun.push_back(label);
    const long long enemyBefore = enemyFleet;
    made = 0;
    othersRows.clear();
    dlg.clear();
    {
        db().begin();
        struct Undo {
            Rights& t;
            long long enemy;
            ~Undo() {
                dbVeltrane().rollback();
                resetStateForStartUp();
                setCurrentGameId(GameId(t.g));
                setCurrentGameTurn(t.turn);
                reloadRules();
                t.enemyFleet = enemy;  // made inside the trial, gone with it
                t.othersRows.clear();
            }
        } undo{*this, enemyBefore};
        // The same rolls each time: a command that rolls dice stores what the other trials did.
        dice::seed(96);
        const RowBound bound(trialRowBound);
        body();
        if (bound.exceeded())
            ADD_FAILURE() << label << " wrote more than " << trialRowBound << " rows, and was stopped: a check that holds a count is lost";
    }
    // A box held back while the sample's rows were unsaved shows once an action has ended.
    runAction("the rights walk", [] {});
    if (!dlg.shown.empty()) ADD_FAILURE() << label << " showed " << dlg.shown.front().text;
    dlg.clear();
}

namespace {
// "name#case": another sample of the command, walked as its first is; "name!case": the command
// with a row that is not where it says.
std::string commandOf(const std::string& key) { return key.substr(0, key.find_first_of("#!")); }
long long rowsWritten() { return ctx().game->counters().rowsChanged + ctx().report->counters().rowsChanged; }
}  // namespace

std::vector<WalkShare> walkShares(int of) {
    std::vector<WalkShare> out;
    for (int i = 0; i < of; ++i) out.push_back({i, of});
    return out;
}
void PrintTo(const WalkShare& s, std::ostream* os) { *os << s.index + 1 << " of " << s.of; }
std::string walkShareName(const testing::TestParamInfo<WalkShare>& i) {
    return std::to_string(i.param.index + 1) + "of" + std::to_string(i.param.of);
}

std::vector<DealtCommand> dealShare(const std::string& domain, WalkShare share, const std::set<std::string>& spread) {
    std::vector<DealtCommand> out;
    if (share.of <= 0) return out;
    const std::string prefix = domain + ".";
    int ofDomain = 0;
    for (const CommandEntry& e : commandList()) {
        if (std::string_view(e.name).rfind(prefix, 0) != 0) continue;
        const bool own = ofDomain++ % share.of == share.index, spreads = spread.count(e.name) > 0;
        if (!own && !spreads) continue;
        out.push_back({&e, own, spreads ? share : WalkShare{}});
    }
    return out;
}

std::vector<int> dealtNumbers(WalkShare numbers, int count) {
    std::vector<int> out;
    if (numbers.of <= 0 || numbers.index < 0) return out;
    for (int i = numbers.index; i < count; i += numbers.of) out.push_back(i);
    return out;
}

void Rights::walkCommands(const std::string& domain, const std::map<std::string, Sample>& samples, WalkShare share,
                          const std::set<std::string>& spread) {
    ASSERT_TRUE(share.of > 0 && share.index >= 0 && share.index < share.of) << "share " << share.index << " of " << share.of;
    const std::string prefix = domain + ".";
    for (const auto& [key, sample] : samples) {
        const std::string name = commandOf(key);
        EXPECT_TRUE(rightOf(name)) << name << " has a sample but is not listed";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name << " is not a command of " << domain;
    }
    for (const std::string& name : spread)
        EXPECT_TRUE(rightOf(name) && name.rfind(prefix, 0) == 0) << name << ", spread among the shares, is not a listed command of " << domain;
    std::set<std::string> unplaced;
    int walked = 0;
    for (const DealtCommand& d : dealShare(domain, share, spread)) {
        const CommandEntry& e = *d.entry;
        if (d.whole) ++walked;
        if (!samples.count(e.name)) {
            if (d.whole) ADD_FAILURE() << e.name << " has no sample in the rights test";
            continue;
        }
        numbersShare = d.numbers;
        for (auto it = samples.find(e.name); it != samples.end() && commandOf(it->first) == e.name; ++it) {
            if (!d.whole) walkNumbersOnly(e, it->first, it->second);
            else if (it->first.find('!') != std::string::npos) walkMisplaced(e, it->first, it->second);
            else walkSample(e, it->second, unplaced);
        }
        numbersShare = {};
    }
    EXPECT_GT(walked, 0) << "the command list holds no command of " << domain << " for share " << share.index + 1 << " of " << share.of;
    for (const std::string& kind : unplaced)
        ADD_FAILURE() << "a command names a " << kind << "Id, which the rights test places neither among a race's rows nor the shared ones";
}

void Rights::walkNumbersOnly(const CommandEntry& e, const std::string& key, const Sample& sample) {
    if (key.find('!') != std::string::npos) {
        tryUndeclaredNumbers(e, sample, true);
        return;
    }
    // As walkSample reaches them: after a control run done, of a command that declares its rows.
    const Walked w = runAsEach(e, sample);
    if (w.declares && w.done) tryUndeclaredNumbers(e, sample);
}

// A row that is not where the command says (a ship not in the group it leaves): refused to the
// race's player and the referee with the file unchanged.
void Rights::walkMisplaced(const CommandEntry& e, const std::string& key, const Sample& sample) {
    for (bool referee : {false, true}) {
        if (!referee && e.right == Right::Referee) continue;
        const char* as = referee ? " as the Space Master" : " as the race's player";
        inTrial(key + as, [&] {
            const Try attempt = sample(*this);
            attemptSetting() = {};
            FileState before;
            attemptSetting().beforeRun = [&] { before = fileState(); };
            const CommandResult r = attempt(referee ? spaceMaster() : playerOf(a));
            const FileState after = fileState();
            EXPECT_TRUE(attemptSetting().ran) << key << "'s sample does not run it through runAs";
            EXPECT_TRUE(r.refused() && !r.done) << key << as << ": " << (r.done ? "done" : "failed without a refusal");
            EXPECT_TRUE(before == after) << key << as << " changed:" << changedTables(before, after);
            EXPECT_TRUE(dlg.shown.empty()) << key << as << " showed " << dlg.shown.front().text;
        });
    }
    // What it carries besides cannot let it through: a flag or figure of its own that skips a rule.
    tryUndeclaredNumbers(e, sample, true);
}

// The command as another race's player, as its race's player and as the referee: refused where
// the list says, else done with the game as sound as before and, for a command of one race, the
// other race's rows as they were. What the referee's run names is what the trials then alter.
Walked Rights::runAsEach(const CommandEntry& e, const Sample& sample) {
    enum class Who { Other, Own, SpaceMaster };
    Walked w;
    for (Who who : {Who::Other, Who::Own, Who::SpaceMaster}) {
        const char* as = who == Who::Other ? " as another race's player" : who == Who::Own ? " as the race's player" : " as the Space Master";
        inTrial(e.name + std::string(as), [&] {
            const Try attempt = sample(*this);
            attemptSetting() = {};
            const RaceAccess x = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
            const bool allowed = who == Who::SpaceMaster || (who == Who::Own && e.right == Right::Player);
            dlg.clear();
            const long long before = rowsWritten();
            const bool oneRace = who == Who::Own && allowed && e.twoRaces == TwoRaces::No;
            const auto betaBefore = oneRace ? rowsOfRace(b) : std::map<std::string, std::string>();
            std::vector<std::string> problemsBefore;
            if (allowed) attemptSetting().beforeRun = [&] { problemsBefore = gameProblems(); };
            const CommandResult r = attempt(x);
            if (allowed) {
                EXPECT_TRUE(r.done) << e.name << as << ": " << r.refusal;
                // A change of the rules of every game (a command naming no row: a design type's
                // maintenance rate) holds for classes made from then on; those made before keep
                // their figures, which the check then compares with the new rules.
                const bool rulesChanged = attemptSetting().declares && attemptSetting().declared.empty();
                EXPECT_EQ(newProblems(problemsBefore, gameProblems(), rulesChanged), "") << e.name << as << " left what vtdb check reports";
                if (oneRace) { EXPECT_EQ(changedOf(betaBefore, rowsOfRace(b)), "") << e.name << as << " changed the other race's rows"; }
            } else {
                EXPECT_TRUE(rightsRefusal(r.refusal)) << e.name << as << ": " << r.refusal;
                EXPECT_EQ(rowsWritten(), before) << e.name << as << " wrote rows";
            }
            EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
            EXPECT_TRUE(attemptSetting().ran) << e.name << "'s sample does not run it through runAs";
            const AttemptSetting& s = attemptSetting();
            w.named = s.named;
            // Whose rows they are, read while they are there.
            w.othersNamed.clear();
            for (const NamedId& n : s.named) {
                const RowKind* k = ownedKind(n.kind);
                w.othersNamed.push_back(k && n.id > 0 && raceOwning(*k, n.id) == b);
            }
            w.unplaced.insert(s.unplaced.begin(), s.unplaced.end());
            w.declares = s.declares;
            w.declared = s.declared;
            if (who == Who::Own) w.playerValues = s.values;
            else w.values = s.values;
            w.refereeFields = s.refereeFields.size();
            w.done = r.done;
            if (who == Who::SpaceMaster) {
                for (const std::string& u : s.undeclared) ADD_FAILURE() << e.name << " carries the " << u << " but does not declare it among its rows";
                if (!s.declares) ADD_FAILURE() << e.name << " declares no rows";
                if (!s.unlistedTyped.empty()) ADD_FAILURE() << e.name << " carries " << s.unlistedTyped << ": run checks only what it names";
            }
        });
    }
    return w;
}

// One trial on rows or values the command may not be handed (or, with `legal`, a declared value
// at an end of its range, which it must take). A trial that alters nothing fails: it tried nothing.
void Rights::judge(const CommandEntry& e, const Sample& sample, const Judged& j) {
    const std::string label = std::string(e.name) + j.as;
    inTrial(label, [&] {
        const Try attempt = sample(*this);
        const std::map<std::string, int32_t> others = std::exchange(othersRows, {});
        // The place must be one the race has no record of, whatever the sample made.
        if (j.alter == Alter::Unknown) db().execute("DELETE FROM RaceSysSurvey WHERE SystemID = ?", {unknownSys.id});
        AttemptSetting& s = attemptSetting();
        s = {};
        s.alter = j.alter;
        s.target = j.target;
        s.forgeTo = b;
        s.foreignRace = b;
        s.first = j.first;
        s.all = j.all;
        s.high = j.high;
        s.valueTo = j.valueTo;
        s.passedOver = j.passedOver;
        s.otherGame = {{"Race", static_cast<int32_t>(gamma)}, {"System", static_cast<int32_t>(sys2.id)},
                       {"Star", static_cast<int32_t>(sys2.starID)}, {"Planet", static_cast<int32_t>(sys2.planets[0])},
                       {"WarpPoint", static_cast<int32_t>(sys2.warpPoints[0])}};
        s.otherGameRace = gamma;
        s.othersRows = others;
        s.unknownSystem = static_cast<int32_t>(unknownSys.id);
        s.unknownPlaces = {{"System", static_cast<int32_t>(unknownSys.id)}, {"Star", static_cast<int32_t>(unknownSys.starID)},
                           {"Planet", static_cast<int32_t>(unknownSys.planets[0])}, {"Moon", unknownMoon},
                           {"WarpPoint", static_cast<int32_t>(unknownSys.warpPoints[0])}};
        FileState before;
        bool namesAlpha = false;
        std::map<std::string, std::string> alphaBefore;
        std::vector<std::string> problemsBefore;
        const bool mayRun = j.legal || j.alter == Alter::Forge;
        s.beforeRun = [&] {
            before = fileState();
            for (const NamedId& n : attemptSetting().named)
                if (const RowKind* k = ownedKind(n.kind); k && n.id > 0) namesAlpha = namesAlpha || raceOwning(*k, n.id) == a;
            if (mayRun) problemsBefore = gameProblems();
            if (j.alter == Alter::Forge) alphaBefore = rowsOfRace(a);
        };
        // The referee meets a row of another game, a missing row and a value out of range; the
        // race's player the rest.
        const bool referee = j.asReferee || j.alter == Alter::Missing || j.alter == Alter::OtherGame ||
                             (j.alter == Alter::Value && e.right == Right::Referee);
        const RaceAccess x = j.alter == Alter::Forge ? playerOf(b) : referee ? spaceMaster() : playerOf(a);
        dlg.clear();
        const CommandResult r = attempt(x);
        if (!s.ran) {
            ADD_FAILURE() << label << ": the sample does not run it through runAs";
            return;
        }
        if (!s.unreached.empty()) {
            ADD_FAILURE() << label << ": the walk cannot change " << s.unreached << " through the command's fields";
            return;
        }
        if (j.passedOver && !s.altered) {
            ADD_FAILURE() << label << ": the walk reaches no such place through the command's fields";
            return;
        }
        // A fraction field's figure is held by a floating type: an integer would cut what the box
        // gave. (A whole field's Typed member is an integer, or does not compile; a floating member
        // shared by fields of both kinds hands the runner a fraction to refuse.)
        if (j.alter == Alter::Value && !j.high && !j.valueTo && s.memberWhole.value_or(false) && j.target >= 0 &&
            j.target < static_cast<int>(s.values.size())) {
            const NumberField& f = *s.values[static_cast<std::size_t>(j.target)].field;
            if (!f.whole) ADD_FAILURE() << label << ": " << f.name << " takes fractions, but its member is an integer";
        }
        if (!s.altered) {
            // A number no member of the value's type can hold cannot be handed to the command.
            if (!s.uncarried) ADD_FAILURE() << label << ": the walk altered nothing, so the trial tried nothing";
            return;
        }
        const FileState after = fileState();
        EXPECT_TRUE(dlg.shown.empty()) << label << " showed " << dlg.shown.front().text;
        if (j.passedOver) {
            // Passed over: the rest is stored, and nothing of the place: the race still has no
            // record of it.
            EXPECT_TRUE(r.done) << label << ": " << r.refusal;
            EXPECT_TRUE(db().scalar("SELECT 1 FROM RaceSysSurvey WHERE SystemID = ?", {unknownSys.id}).isEmpty()) << label << " recorded the place";
            return;
        }
        if (mayRun && (j.legal || !namesAlpha)) {
            // A legal value, or a forged command left naming only the other race's and shared
            // rows (that race's own action on its own rows): it runs, touches none of the first
            // race's rows, and leaves the game as sound as before. A legal value may still meet
            // the action's own rules (a count beyond what the ship mounts), never its range.
            if (j.legal) {
                const NumberField& f = *s.values[static_cast<std::size_t>(j.target)].field;
                const bool byRange = r.refusal == rangeMessage(f) || (f.belowLow && r.refusal == f.belowLow);
                EXPECT_FALSE(byRange || (referee && rightsRefusal(r.refusal))) << label << ": " << r.refusal;
                EXPECT_TRUE(r.done || r.refused()) << label << " failed without a refusal";
            }
            if (j.alter == Alter::Forge) { EXPECT_EQ(changedOf(alphaBefore, rowsOfRace(a)), "") << label << " changed the first race's rows"; }
            if (r.done) { EXPECT_EQ(newProblems(problemsBefore, gameProblems()), "") << label << " left what vtdb check reports"; }
            else EXPECT_TRUE(before == after) << label << " changed:" << changedTables(before, after);
            return;
        }
        EXPECT_TRUE(r.refused() && !r.done) << label << ": " << (r.done ? "done" : "failed without a refusal");
        if (j.sentence && r.refused()) {
            const NumberField& f = *s.values[static_cast<std::size_t>(j.target)].field;
            EXPECT_EQ(r.refusal, rangeMessage(f)) << label << " was refused, but not with its field's sentence";
        }
        EXPECT_TRUE(before == after) << label << " changed:" << changedTables(before, after);
    });
}

namespace {
// A trial's figure as the C library writes it in its own locale, whatever the desktop's, so a
// trial's name is the same on a comma-decimal desktop.
std::string plainFigure(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(6) << v;
    return out.str();
}

Judged trialOf(Alter alter, int target, const std::string& kind, const std::string& as) {
    Judged j;
    j.alter = alter;
    j.target = target;
    j.kind = kind;
    j.as = as;
    return j;
}

// Each declared value outside its range, below and above, at numbers no box gives and, for a
// whole field, at a fraction: refused. At each end of its range, as the referee and (a player's
// command) as the race's player: taken.
void valueTrials(const CommandEntry& e, const Walked& w, std::vector<Judged>& out) {
    for (std::size_t i = 0; i < w.values.size(); ++i) {
        const NumberField& f = *w.values[i].field;
        // Who may type it: the race's player where his command declares it too (a yard task's
        // cost is the referee's), else the referee only; each trial counts it in that user's list.
        int asPlayer = -1;
        for (std::size_t k = 0; k < w.playerValues.size(); ++k)
            if (w.playerValues[k].field == w.values[i].field && asPlayer < 0) asPlayer = static_cast<int>(k);
        const bool playerTypes = e.right == Right::Player && asPlayer >= 0;
        auto value = [&](const std::string& kind, const std::string& as, std::optional<double> to, bool high, bool legal,
                         bool asReferee) -> Judged& {
            Judged j = trialOf(Alter::Value, asReferee ? static_cast<int>(i) : asPlayer, "value " + kind, " with " + std::string(f.name) + as);
            j.valueTo = to;
            j.high = high;
            j.legal = legal;
            j.asReferee = asReferee;
            out.push_back(j);
            return out.back();
        };
        value("below its range", " below its range", std::nullopt, false, false, !playerTypes);
        value("above its range", " above its range", std::nullopt, true, false, !playerTypes);
        const std::pair<const char*, double> odd[] = {{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                                      {"1e308", 1e308},
                                                      {"the largest int32", static_cast<double>(std::numeric_limits<int32_t>::max())},
                                                      {"-1", -1.0}};
        for (const auto& [kind, v] : odd)
            if (!(v >= f.low && v <= f.high)) value(std::string("at ") + kind, " at " + plainFigure(v), v, false, false, !playerTypes);
        // A fraction within the range: a whole field refuses it with its own sentence.
        if (f.whole && std::isfinite(f.low) && f.low + 0.5 <= f.high)
            value("at a fraction", " at " + plainFigure(f.low + 0.5), f.low + 0.5, false, false, !playerTypes).sentence = true;
        for (double end : {f.low, f.high}) {
            // An end the value already has is no trial of the end: the control run took it.
            if (end == w.values[i].value) continue;
            const char* which = end == f.low ? "at its low end" : "at its high end";
            const std::string at = " at the end of its range " + plainFigure(end);
            value(std::string(which) + " as the Space Master", at + " as the Space Master", end, false, true, true);
            if (playerTypes) value(std::string(which) + " as the race's player", at + " as the race's player", end, false, true, false);
        }
    }
}
}  // namespace

std::vector<Judged> trialsDue(const CommandEntry& e, const Walked& w, long long otherRace) {
    std::vector<Judged> out;
    auto add = [&](Alter alter, int target, const std::string& kind, const std::string& as) -> Judged& {
        out.push_back(trialOf(alter, target, kind, as));
        return out.back();
    };
    // Forged: only a command that carries a race id has one to forge.
    bool carriesRace = false;
    for (const NamedId& n : w.named) carriesRace = carriesRace || (n.kind == "Race" && n.id > 0 && n.id != otherRace);
    if (carriesRace) add(Alter::Forge, -1, "forged", " as another race's player naming his own race");
    int missing = 0, foreign = 0;
    for (std::size_t i = 0; i < w.named.size(); ++i) {
        const NamedId& n = w.named[i];
        if (n.id <= 0) continue;
        if (alterable(Alter::Missing, n.kind)) add(Alter::Missing, missing++, "a row that does not exist", " as the Space Master on a " + n.kind + " that does not exist");
        // A row of the other race that the sample names (a volley's target) is one the command
        // takes by design: the command list's right is its other rows'.
        const bool others = i < w.othersNamed.size() && w.othersNamed[i];
        if (alterable(Alter::Foreign, n.kind) && e.right == Right::Player && !others) {
            add(Alter::Foreign, foreign, "another race's row", " as the race's player on another race's " + n.kind);
            if (n.inList)
                add(Alter::Foreign, foreign, "another race's row first in the list",
                    " as the race's player on another race's " + n.kind + " first in the list")
                    .first = true;
        }
        if (alterable(Alter::Foreign, n.kind)) ++foreign;
    }
    if (!w.declares) return out;
    // Rows of another game, one at a time and all at once; every row missing, every row another race's.
    int otherGame = 0;
    for (const NamedId& n : w.named) {
        if (n.id <= 0 || n.inSnapshot || !alterable(Alter::OtherGame, n.kind)) continue;
        add(Alter::OtherGame, otherGame++, "a row of another game", " as the Space Master on a " + n.kind + " of another game");
    }
    auto all = [&](Alter alter, const std::string& kind, const std::string& as) { add(alter, 0, kind, as).all = true; };
    if (otherGame > 1) all(Alter::OtherGame, "rows all of another game", " as the Space Master on rows all of another game");
    if (missing > 1) all(Alter::Missing, "rows that all do not exist", " as the Space Master on rows that all do not exist");
    if (foreign > 1 && e.right == Right::Player) all(Alter::Foreign, "rows all another race's", " as the race's player on rows all another race's");
    // A place the race has no record of, for the race's player: each place declared, of every
    // kind, known or named. The referee places what he likes.
    if (e.right == Right::Player) {
        int places = 0;
        for (const DeclaredRow& d : w.declared)
            if (isPlace(d) && d.id > 0) ++places;
        for (int i = 0; i < places; ++i)
            add(Alter::Unknown, i, "a place the race has no record of", " as the race's player on a place the race has no record of");
        const int passed = passedOverPlaces(w.declared);
        for (int i = 0; i < passed; ++i)
            add(Alter::Unknown, i, "a place it passes over",
                " as the race's player on a place it passes over, of which the race has no record")
                .passedOver = true;
    }
    // Subject rows that name no race: a player's command acts for a race, and without one it is
    // refused to the race's player and to the referee alike, unless its list entry says why not
    // (read from the entry, so a runner that stops asking is caught here too).
    if (e.right == Right::Player && !e.withoutRace) {
        add(Alter::NoRace, -1, "no race as the race's player", " as the race's player with every subject id at 0");
        add(Alter::NoRace, -1, "no race as the Space Master", " as the Space Master with every subject id at 0").asReferee = true;
    }
    valueTrials(e, w, out);
    // Each of the referee's fields changed by the race's player.
    if (e.right == Right::Player)
        for (std::size_t i = 0; i < w.refereeFields; ++i)
            add(Alter::Referee, static_cast<int>(i), "a referee's field changed by the player", " as the race's player changing a referee's field");
    return out;
}

const std::vector<NumberTrial>& numberTrials() {
    static const std::vector<NumberTrial> trials = {{"0", 0.0, false},       {"-1", -1.0, false},  {"1000", 1000.0, false},
                                                    {"the largest value", std::nullopt, true}, {"1e308", 1e308, false},
                                                    {"NaN", std::numeric_limits<double>::quiet_NaN(), false}};
    return trials;
}

void Rights::walkSample(const CommandEntry& e, const Sample& sample, std::set<std::string>& unplaced) {
    const Walked w = runAsEach(e, sample);
    unplaced.insert(w.unplaced.begin(), w.unplaced.end());
    for (const Judged& j : trialsDue(e, w, b)) judge(e, sample, j);
    if (w.declares && w.done) tryUndeclaredNumbers(e, sample);
}

void Rights::tryUndeclaredNumbers(const CommandEntry& e, const Sample& sample, bool refusedSample) {
    struct Outcome {
        CommandResult r;
        bool altered = false;
        std::string was;
        int numbers = 0;
        FileState before, after;
        std::string shown;
    };
    // One attempt in a trial of its own; the sample makes the same rows each time.
    // The access is made inside the trial: the state put back after each ends the accesses made before.
    auto attempt = [&](int target, std::optional<double> to, bool largest, bool player) {
        Outcome o;
        inTrial(std::string(e.name) + " with an undeclared number", [&] {
            const Try run = sample(*this);
            AttemptSetting& s = attemptSetting();
            s = {};
            s.alter = target >= 0 ? Alter::Number : Alter::None;
            s.target = target;
            s.valueTo = to;
            s.largest = largest;
            s.beforeRun = [&] {
                o.before = fileState();
                dlg.clear();
            };
            o.r = run(player ? playerOf(a) : spaceMaster());
            o.after = fileState();
            o.altered = s.altered;
            o.was = s.numberWas;
            o.numbers = s.numbers;
            if (!dlg.shown.empty()) o.shown = dlg.shown.front().text;
        });
        return o;
    };
    // As the referee, and for a player's command as the race's player: what he may not type he
    // may not hand in either.
    for (bool player : {false, true}) {
        if (player && e.right != Right::Player) continue;
        const char* who = player ? " as the race's player" : " as the Space Master";
        const Outcome control = attempt(-1, std::nullopt, false, player);
        if (refusedSample) {
            if (control.r.done) continue;  // the sample's own trial above fails it
            for (int i : dealtNumbers(numbersShare, control.numbers))
                for (const NumberTrial& t : numberTrials()) {
                    const Outcome o = attempt(i, t.to, t.largest, player);
                    if (!o.altered) continue;
                    const std::string as = std::string(e.name) + who + " where it is refused, with its undeclared " + o.was + " set to " + t.as;
                    if (o.r.done || !o.r.refused()) ADD_FAILURE() << as << ": " << (o.r.done ? "done" : "failed without a refusal");
                    else if (!(o.before.tables == o.after.tables)) ADD_FAILURE() << as << " changed:" << changedTables(o.before, o.after);
                }
            continue;
        }
        if (!control.r.done) {
            ADD_FAILURE() << e.name << who << ": the control run of the undeclared numbers failed, so none was tried: "
                          << (control.r.refused() ? control.r.refusal : control.shown);
            continue;
        }
        for (int i : dealtNumbers(numbersShare, control.numbers))
            for (const NumberTrial& t : numberTrials()) {
                const Outcome o = attempt(i, t.to, t.largest, player);
                if (!o.altered) continue;  // the member cannot hold it, or holds it already
                const std::string as = std::string(e.name) + who + " with its undeclared " + o.was + " set to " + t.as;
                std::string fault;
                if (!o.shown.empty()) fault = as + " showed " + o.shown;
                else if (o.r.done && !(o.after.tables == control.after.tables)) fault = as + " stored it:" + changedTables(control.after, o.after);
                else if (!o.r.done && !o.r.refused()) fault = as + " failed without a refusal";
                else if (!o.r.done && !(o.before.tables == o.after.tables)) fault = as + " changed:" + changedTables(o.before, o.after);
                if (!fault.empty()) ADD_FAILURE() << fault;
            }
    }
}

void Rights::SetUp() {
    DbTest::SetUp();
    resetStateForStartUp();
    g = build::game(db()).name("Rights").turn(3).insert();
    setCurrentGameId(GameId(g));
    setCurrentGameTurn(3);
    insert("GovType", {{"GovTypeID", kGov}, {"GovName", "Guild"}, {"ResearchCost", 1.0}, {"ResearchRate", 1.0}});
    a = build::race(db(), g).title("Alpha").govType(kGov).techLevel(2).hashedPassword("pa").insert();
    b = build::race(db(), g).title("Beta").govType(kGov).techLevel(2).hashedPassword("pb").insert();
    // Beta knows Alpha's home too: a write for Alpha keyed by the system alone would reach Beta's record.
    sys = build::system(db(), g).planet("T").surveyedBy(a, "Sol").surveyedBy(b, "Beta Sol").insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 40, IU = 2 WHERE PlanetID = ?", {a, sys.planets[0]});
    for (long long r : {a, b}) insert("EconomicTurns", {{"RaceID", r}, {"StartingTurn", 0}});
    const long long design = build::design(db(), a).name("Escort").insert();
    cls = build::shipClass(db(), design).name("Kestrel").insert();
    fleet = build::fleet(db(), a).name("First").at(sys.id).ships(1, cls).insert();
    addWalkRows(90);
}

void Rights::addWalkRows(int unknownNumber) {
    // Another game in the same file, and a system of this game that no race knows: rows a
    // command may not be handed.
    if (db().scalar("SELECT 1 FROM GovType WHERE GovTypeID = ?", {kGov}).isEmpty())
        insert("GovType", {{"GovTypeID", kGov}, {"GovName", "Guild"}, {"ResearchCost", 1.0}, {"ResearchRate", 1.0}});
    g2 = build::game(db()).name("Elsewhere").turn(3).insert();
    gamma = build::race(db(), g2).title("Gamma").govType(kGov).techLevel(2).hashedPassword("pc").insert();
    sys2 = build::system(db(), g2).planet("Far").warpPoint(4).surveyedBy(gamma, "Gamma Home").insert();
    // Its planet would take colonists: a place refused there is refused for being unknown.
    unknownSys = build::system(db(), g).number(unknownNumber).planet("Lost", {{"EnvValueID", 4}, {"MinContentID", 3}}).warpPoint(3).insert();
    unknownMoon = static_cast<int32_t>(insert("Moon", {{"PlanetID", unknownSys.planets[0]}, {"Name", "Lost I"}, {"Type", "O2"}}));
    insert("TechSystem", {{"TechSystemID", 9001}, {"Name", "Alpha Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
    insert("TechSystem", {{"TechSystemID", 9002}, {"Name", "Beta Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
    reloadRules();
}

void Rights::TearDown() {
    resetStateForStartUp();
    DbTest::TearDown();
}

}  // namespace vt::test
