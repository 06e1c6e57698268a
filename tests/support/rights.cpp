#include "support/rights.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string_view>

#include "codebase/sourcetree.h"
#include "core/dice.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/context.h"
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

FileState fileState() {
    FileState s;
    for (Database* db : {ctx().game.get(), ctx().report.get()}) {
        s.rowsWritten += db->counters().rowsChanged;
        for (const std::string& table : db->tableNames()) {
            std::string row = "''";
            for (const ColumnInfo& c : db->tableInfo(table).columns) row += " || '|' || quote(\"" + c.name + "\")";
            const Variant dump =
                db->scalar("SELECT count(*) || ':' || coalesce(group_concat(" + row + ", char(10)), '') FROM \"" + table + "\"");
            s.tables[db->path() + ":" + table] = dump.toText();
        }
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
            std::string row = "''";
            for (const ColumnInfo& c : columns) row += " || '|' || quote(\"" + c.name + "\")";
            out[db->path() + ":" + table] =
                db->scalar("SELECT count(*) || ':' || coalesce(group_concat(" + row + ", char(10)), '') FROM (SELECT * FROM \"" +
                               table + "\" WHERE RaceID = ? ORDER BY rowid)",
                           {Variant(race)})
                    .toText();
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

void Rights::walkCommands(const std::string& domain, const std::map<std::string, Sample>& samples) {
    const std::string prefix = domain + ".";
    // "name#case": another sample of the command, walked as its first is; "name!case": the
    // command with a row that is not where it says (a ship not in the group it leaves), refused to
    // the race's player and the referee with the file unchanged.
    auto commandOf = [](const std::string& key) { return key.substr(0, key.find_first_of("#!")); };
    for (const auto& [key, sample] : samples) {
        const std::string name = commandOf(key);
        EXPECT_TRUE(rightOf(name)) << name << " has a sample but is not listed";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name << " is not a command of " << domain;
    }
    auto rowsWritten = [] { return ctx().game->counters().rowsChanged + ctx().report->counters().rowsChanged; };
    enum class Who { Other, Own, SpaceMaster };
    // The commands on two races' rows, as the list's comments name them.
    std::set<std::string> twoRaces;
    {
        const std::regex entry(R"re(\{"([\w.]+)",\s*Right::\w+\},\s*//\s*(two races|both races))re");
        const std::string list = readFile(sourceRoot() / "core" / "commandlist.cpp");
        for (std::sregex_iterator m(list.begin(), list.end(), entry), end; m != end; ++m) twoRaces.insert((*m)[1]);
        EXPECT_FALSE(twoRaces.empty()) << "the list's comments on two races' commands were not found";
    }
    std::set<std::string> unplaced;
    int walked = 0;
    for (const CommandEntry& e : commandList()) {
        if (std::string_view(e.name).rfind(prefix, 0) != 0) continue;
        ++walked;
        if (!samples.count(e.name)) {
            ADD_FAILURE() << e.name << " has no sample in the rights test";
            continue;
        }
        for (auto it = samples.find(e.name); it != samples.end() && commandOf(it->first) == e.name; ++it) {
        if (it->first.find('!') != std::string::npos) {
            for (bool referee : {false, true}) {
                if (!referee && e.right == Right::Referee) continue;
                db().begin();
                struct Undo {
                    ~Undo() { dbVeltrane().rollback(); }
                } undo;
                const Try attempt = it->second(*this);
                othersRows.clear();
                attemptSetting() = {};
                FileState before;
                attemptSetting().beforeRun = [&] { before = fileState(); };
                dlg.clear();
                const CommandResult r = attempt(referee ? spaceMaster() : playerOf(a));
                const FileState after = fileState();
                const char* as = referee ? " as the Space Master" : " as the race's player";
                EXPECT_TRUE(attemptSetting().ran) << it->first << "'s sample does not run it through runAs";
                EXPECT_TRUE(r.refused() && !r.done) << it->first << as << ": " << (r.done ? "done" : "failed without a refusal");
                EXPECT_TRUE(before == after) << it->first << as << " changed:" << changedTables(before, after);
                EXPECT_TRUE(dlg.shown.empty()) << it->first << as << " showed " << dlg.shown.front().text;
            }
            continue;
        }
        std::vector<NamedId> named;  // the ids the sample names, as the Space Master ran it
        bool declares = false;       // ... and what the command declares
        std::vector<DeclaredRow> declared;
        std::size_t values = 0, refereeFields = 0;
        std::vector<DeclaredValue> valueFields;
        for (Who who : {Who::Other, Who::Own, Who::SpaceMaster}) {
            const Try attempt = it->second(*this);
            othersRows.clear();
            attemptSetting() = {};
            const RaceAccess x = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
            const bool allowed = who == Who::SpaceMaster || (who == Who::Own && e.right == Right::Player);
            dlg.clear();
            const long long before = rowsWritten();
            // A command of one race's player touches no row of another race (a command on two
            // races' rows says so in the list).
            const bool oneRace = who == Who::Own && allowed && !twoRaces.count(e.name);
            const auto betaBefore = oneRace ? rowsOfRace(b) : std::map<std::string, std::string>();
            std::vector<std::string> problemsBefore;
            if (allowed) attemptSetting().beforeRun = [&] { problemsBefore = gameProblems(); };
            const CommandResult r = attempt(x);
            const char* as = who == Who::Other ? " as another race's player" : who == Who::Own ? " as the race's player" : " as the Space Master";
            if (allowed) {
                EXPECT_TRUE(r.done) << e.name << as << ": " << r.refusal;
                // A change of the rules of every game (a command naming no row: a design type's
                // maintenance rate) holds for classes made from then on; those made before keep
                // their figures, which the check then compares with the new rules.
                const bool rulesChanged = attemptSetting().declares && attemptSetting().declared.empty();
                EXPECT_EQ(newProblems(problemsBefore, gameProblems(), rulesChanged), "") << e.name << as << " left what vtdb check reports";
                if (oneRace) {
                    EXPECT_EQ(changedOf(betaBefore, rowsOfRace(b)), "") << e.name << as << " changed the other race's rows";
                }
            } else {
                EXPECT_TRUE(rightsRefusal(r.refusal)) << e.name << as << ": " << r.refusal;
                EXPECT_EQ(rowsWritten(), before) << e.name << as << " wrote rows";
            }
            EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
            EXPECT_TRUE(attemptSetting().ran) << e.name << "'s sample does not run it through runAs";
            named = attemptSetting().named;
            unplaced.insert(attemptSetting().unplaced.begin(), attemptSetting().unplaced.end());
            declares = attemptSetting().declares;
            declared = attemptSetting().declared;
            values = attemptSetting().values.size();
            valueFields = attemptSetting().values;
            refereeFields = attemptSetting().refereeFields.size();
            if (who == Who::SpaceMaster) {
                for (const std::string& u : attemptSetting().undeclared)
                    ADD_FAILURE() << e.name << " carries the " << u << " but does not declare it among its rows";
                if (!declares) ADD_FAILURE() << e.name << " declares no rows";
            }
        }

        // The rows it may not act on: refused, and the file as it was.
        // Each inside a transaction undone afterwards, so that its rows and copies stay out of the
        // commands that follow.
        std::optional<double> valueTo;  // Value: what the value becomes, when not just past its range
        bool passedOver = false;        // Unknown: in place of a place the command passes over
        auto judge = [&](Alter alter, int target, const std::string& as, bool first = false, bool all = false, bool high = false,
                         bool asReferee = false) {
            db().begin();
            struct Undo {
                ~Undo() { dbVeltrane().rollback(); }
            } undo;
            const Try attempt = it->second(*this);
            const std::map<std::string, int32_t> others = std::exchange(othersRows, {});
            // Commands walked before may have shown the place to the race.
            if (alter == Alter::Unknown) db().execute("DELETE FROM RaceSysSurvey WHERE SystemID = ?", {unknownSys.id});
            AttemptSetting& s = attemptSetting();
            s = {};
            s.alter = alter;
            s.target = target;
            s.forgeTo = b;
            s.foreignRace = b;
            s.first = first;
            s.all = all;
            s.high = high;
            s.valueTo = valueTo;
            s.passedOver = passedOver;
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
            s.beforeRun = [&] {
                before = fileState();
                for (const NamedId& n : attemptSetting().named)
                    if (const RowKind* k = ownedKind(n.kind); k && n.id > 0) namesAlpha = namesAlpha || raceOwning(*k, n.id) == a;
            };
            // The referee meets a row of another game, a missing row and a value out of range; the
            // race's player the rest.
            const bool referee = asReferee || alter == Alter::Missing || alter == Alter::OtherGame ||
                                 (alter == Alter::Value && e.right == Right::Referee) || (alter == Alter::Unknown && e.right == Right::Referee);
            const RaceAccess x = alter == Alter::Forge ? playerOf(b) : referee ? spaceMaster() : playerOf(a);
            dlg.clear();
            const CommandResult r = attempt(x);
            if (!s.unreached.empty()) ADD_FAILURE() << e.name << as << ": the walk cannot change " << s.unreached << " through the command's fields";
            if (passedOver && s.ran && !s.altered) ADD_FAILURE() << e.name << as << ": the walk reaches no such place through the command's fields";
            if (!s.ran || !s.altered || (alter == Alter::Forge && !namesAlpha)) return;
            if (alter == Alter::Unknown && e.right == Right::Referee) {
                // The referee places what he likes: a place no race knows is his to name.
                return;
            }
            if (passedOver) {
                // Passed over: the rest is stored, and nothing of the place: the race still has
                // no record of it.
                EXPECT_TRUE(r.done) << e.name << as << ": " << r.refusal;
                EXPECT_TRUE(db().scalar("SELECT 1 FROM RaceSysSurvey WHERE SystemID = ?", {unknownSys.id}).isEmpty())
                    << e.name << as << " recorded the place";
                EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
                return;
            }
            const FileState after = fileState();
            EXPECT_TRUE(r.refused() && !r.done) << e.name << as << ": " << (r.done ? "done" : "failed without a refusal");
            EXPECT_TRUE(before == after) << e.name << as << " changed:" << changedTables(before, after);
            EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
        };
        judge(Alter::Forge, -1, " as another race's player naming his own race");
        int missing = 0, foreign = 0;
        for (const NamedId& n : named) {
            if (n.id <= 0) continue;
            if (alterable(Alter::Missing, n.kind))
                judge(Alter::Missing, missing++, " as the Space Master on a " + n.kind + " that does not exist");
            // A row of the other race that the sample names (a volley's target) is one the command
            // takes by design: the command list's right is its other rows'.
            const RowKind* k = ownedKind(n.kind);
            const bool others = k && raceOwning(*k, n.id) == b;
            if (alterable(Alter::Foreign, n.kind) && e.right == Right::Player && !others) {
                judge(Alter::Foreign, foreign, " as the race's player on another race's " + n.kind);
                if (n.inList) judge(Alter::Foreign, foreign, " as the race's player on another race's " + n.kind + " first in the list", true);
            }
            if (alterable(Alter::Foreign, n.kind)) ++foreign;
        }
        if (!declares) continue;
        // Rows of another game, one at a time and all at once; every row missing, every row another race's.
        int otherGame = 0;
        for (const NamedId& n : named) {
            if (n.id <= 0 || n.inSnapshot) continue;
            if (alterable(Alter::OtherGame, n.kind)) {
                judge(Alter::OtherGame, otherGame, " as the Space Master on a " + n.kind + " of another game");
                ++otherGame;
            }
        }
        if (otherGame > 1) judge(Alter::OtherGame, 0, " as the Space Master on rows all of another game", false, true);
        if (missing > 1) judge(Alter::Missing, 0, " as the Space Master on rows that all do not exist", false, true);
        if (foreign > 1 && e.right == Right::Player) judge(Alter::Foreign, 0, " as the race's player on rows all another race's", false, true);
        // A place the race has no record of, for the race's player: each place declared, of every
        // kind, known or named.
        int places = 0;
        for (const DeclaredRow& d : declared)
            if (isPlace(d) && d.id > 0) ++places;
        for (int i = 0; i < places; ++i) judge(Alter::Unknown, i, " as the race's player on a place the race has no record of");
        const int passed = passedOverPlaces(declared);
        passedOver = true;
        for (int i = 0; i < passed; ++i) judge(Alter::Unknown, i, " as the race's player on a place it passes over, of which the race has no record");
        passedOver = false;
        // Subject rows that name no race: a player's command acts for a race, and without one it is
        // refused to the race's player and to the referee alike (unless the list says why not).
        // Read from the list entry itself, so a runner that stops asking is caught here too.
        if (e.right == Right::Player && !e.withoutRace) {
            judge(Alter::NoRace, -1, " as the race's player with every subject id at 0");
        }
        // Each value outside its range, below and above.
        for (std::size_t i = 0; i < values; ++i) {
            judge(Alter::Value, static_cast<int>(i), " with a value below its range", false, false, false);
            judge(Alter::Value, static_cast<int>(i), " with a value above its range", false, false, true);
            // Numbers no box gives: where the value's member can carry them, refused.
            const NumberField& f = *valueFields[i].field;
            for (double v : {std::numeric_limits<double>::quiet_NaN(), 1e308, static_cast<double>(std::numeric_limits<int32_t>::max()), -1.0}) {
                if (v >= f.low && v <= f.high) continue;
                valueTo = v;
                judge(Alter::Value, static_cast<int>(i), " with the value " + std::to_string(v));
            }
            valueTo.reset();
        }
        // Each of the referee's fields changed by the race's player.
        if (e.right == Right::Player)
            for (std::size_t i = 0; i < refereeFields; ++i) judge(Alter::Referee, static_cast<int>(i), " as the race's player changing a referee's field");
        tryUndeclaredNumbers(it->first, it->second);
        }
    }
    EXPECT_GT(walked, 0) << "the command list holds no command of " << domain;
    for (const std::string& kind : unplaced)
        ADD_FAILURE() << "a command names a " << kind << "Id, which the rights test places neither among a race's rows nor the shared ones";
}

void Rights::tryUndeclaredNumbers(const std::string& name, const Sample& sample) {
    const int madeBefore = made;
    struct Outcome {
        CommandResult r;
        bool altered = false;
        std::string was;
        int numbers = 0;
        FileState before, after;
        std::string shown;
    };
    // One attempt inside a transaction undone afterwards, and the process's state put back as the
    // fixture set it (a command that took a number may have left it in the game's settings); the
    // sample makes the same rows each time.
    auto attempt = [&](int target, std::optional<double> to, bool largest) {
        made = madeBefore;
        Outcome o;
        dlg.clear();
        {
            db().begin();
            struct Undo {
                long long game;
                ~Undo() {
                    dbVeltrane().rollback();
                    resetStateForStartUp();
                    setCurrentGameId(GameId(game));
                    setCurrentGameTurn(3);
                    reloadRules();
                }
            } undo{g};
            // The same rolls each time: a command that rolls dice stores what the unaltered run did.
            dice::seed(96);
            const Try run = sample(*this);
            othersRows.clear();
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
            o.r = run(spaceMaster());
            o.after = fileState();
            o.altered = s.altered;
            o.was = s.numberWas;
            o.numbers = s.numbers;
        }
        // A box held back while the sample's rows were unsaved shows once an action has ended.
        runAction("the rights walk", [] {});
        if (!dlg.shown.empty()) o.shown = dlg.shown.front().text;
        dlg.clear();
        return o;
    };
    const Outcome control = attempt(-1, std::nullopt, false);
    made = madeBefore;
    if (!control.r.done) return;  // the walk reports a control case that fails
    struct Trial {
        const char* as;
        std::optional<double> to;
        bool largest;
    };
    const Trial trials[] = {{"-1", -1.0, false},
                            {"the largest value", std::nullopt, true},
                            {"1e308", 1e308, false},
                            {"NaN", std::numeric_limits<double>::quiet_NaN(), false}};
    for (int i = 0; i < control.numbers; ++i)
        for (const Trial& t : trials) {
            const Outcome o = attempt(i, t.to, t.largest);
            if (!o.altered) continue;
            const std::string as = name + " with its undeclared " + o.was + " set to " + t.as;
            std::string fault;
            if (!o.shown.empty()) fault = as + " showed " + o.shown;
            else if (o.r.done && !(o.after.tables == control.after.tables)) fault = as + " stored it:" + changedTables(control.after, o.after);
            else if (!o.r.done && !o.r.refused()) fault = as + " failed without a refusal";
            else if (!o.r.done && !(o.before.tables == o.after.tables)) fault = as + " changed:" + changedTables(o.before, o.after);
            if (!fault.empty()) ADD_FAILURE() << fault;
        }
    made = madeBefore;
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
    // Another game in the same file, and a system of this game that no race knows: rows a
    // command may not be handed.
    g2 = build::game(db()).name("Elsewhere").turn(3).insert();
    gamma = build::race(db(), g2).title("Gamma").govType(kGov).techLevel(2).hashedPassword("pc").insert();
    sys2 = build::system(db(), g2).planet("Far").warpPoint(4).surveyedBy(gamma, "Gamma Home").insert();
    // Its planet would take colonists: a place refused there is refused for being unknown.
    unknownSys = build::system(db(), g).number(90).planet("Lost", {{"EnvValueID", 4}, {"MinContentID", 3}}).warpPoint(3).insert();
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
