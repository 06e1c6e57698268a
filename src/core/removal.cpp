#include "core/removal.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/sqltext.h"
#include "core/embedded.h"
#include "core/errors.h"
#include "row/TechSystem.h"

namespace vt::removal {

namespace {

// What the column names do not tell. `owner` nullptr: the column names no record. Table "*" is
// any table; column "*" any column of the table not listed by name.
struct Rule {
    const char* table;
    const char* column;
    const char* owner;
    OnRemove action = OnRemove::Remove;
    const char* reason = "";
    bool checked = true;
};

struct TableCount {
    std::string tbl;
    int64_t n{};
    VT_COLUMNS(TableCount, tbl, n)
};

constexpr const char* kYardTasks = "there are related Shipyard Tasks";

const Rule kRules[] = {
    // Owners the column names do not tell.
    {"*", "ClassID", "ShipClass"},
    {"ShipClass", "DesignID", "ShipDesign"},
    {"RefitCost", "OldClassID", "ShipClass"},
    {"RefitCost", "NewClassID", "ShipClass"},
    {"AssociatedClasses", "OriginalClassID", "ShipClass"},
    {"AssociatedClasses", "AssociatedClassID", "ShipClass"},
    {"CFNTasks", "StartSystemID", "System"},
    {"CFNTasks", "DestSystemID", "System"},
    {"DamagedComponent", "ComponentID", row::TechSystem::kTable},
    {"RaceTech", "TechID", row::TechSystem::kTable},
    {"ShipyardTask", "SCID", "Expendables"},
    {"ShipyardTask", "ParentTaskID", "ShipyardTask"},
    {"Shipyards", "ComplexFleetID", "Fleet"},
    {"Relationship", "RaceOneID", "Race"},
    {"Relationship", "RaceTwoID", "Race"},
    {"RacialRelations", "ViewingRaceID", "Race"},
    {"RacialRelations", "ViewedRaceID", "Race"},
    {"FundTransfer", "SendingRaceID", "Race"},
    {"FundTransfer", "ReceivingRaceID", "Race"},
    {"SurveyTransfer", "SendRaceID", "Race"},
    {"SurveyTransfer", "ReceiveRaceID", "Race"},
    {"Trade", "Race1ID", "Race"},
    {"Trade", "Race2ID", "Race"},
    {"TradeHistory", "Race1ID", "Race"},
    {"TradeHistory", "Race2ID", "Race"},
    {"DesignPhil", "RaceID", "Race"},

    // Optional references: the row stays and names nothing (0).
    {"App", "DefaultGameID", "Game", OnRemove::Clear},
    {"App", "BattleRace1", "Race", OnRemove::Clear},
    {"App", "BattleRace2", "Race", OnRemove::Clear},
    {"App", "BattleFleet1", "Fleet", OnRemove::Clear},
    {"App", "BattleFleet2", "Fleet", OnRemove::Clear},
    {"Race", "SystemID", "System", OnRemove::Clear},
    {"RaceTech", "SystemID", "System", OnRemove::Clear},
    {"AdminCommand", "SystemID", "System", OnRemove::Clear},
    {"AdminCommand", "HigherCommandID", "AdminCommand", OnRemove::Clear},
    {"AdminCommand", "CommanderID", "Commander", OnRemove::Clear},
    {"Fleet", "HigherFleetID", "Fleet", OnRemove::Clear},
    {"Fleet", "HigherCommandID", "AdminCommand", OnRemove::Clear},
    {"Commander", "FleetID", "Fleet", OnRemove::Clear},
    {"Commander", "DatagroupID", "Datagroups", OnRemove::Clear},
    {"Commander", "ACID", "AdminCommand", OnRemove::Clear},
    {"Commander", "FlagshipID", "Ship", OnRemove::Clear},
    {"Ship", "MapGroupID", "MapGroup", OnRemove::Clear},
    {"Ship", "DatagroupID", "Datagroups", OnRemove::Clear},
    {"ShipClass", "CommandClassID", "ShipClass", OnRemove::Clear},
    {"ShipClass", "RefitClassID", "ShipClass", OnRemove::Clear},
    {"Shipyards", "FleetID", "Fleet", OnRemove::Clear},
    {"ConHistory", "ShipyardID", "Shipyards", OnRemove::Clear},
    {"CFNTasks", "NewFleetID", "Fleet", OnRemove::Clear},
    {"Message", "SendingRaceID", "Race", OnRemove::Clear},
    {"RaceSysSurvey", "ControlRaceID", "Race", OnRemove::Clear},
    {"RaceSysSurvey", "OldControlID", "Race", OnRemove::Clear},
    {"RaceSysSurvey", "ForeignFleetRaceID", "Race", OnRemove::Clear},
    {"RaceSysSurvey", "SectorID", "AdminCommand", OnRemove::Clear},
    {"WarpPoint", "WPLink", "WarpPoint", OnRemove::Clear},
    // A body's race slots also hold the codes of native peoples, which are no Race rows.
    {"Planet", "RaceID", "Race", OnRemove::Clear, "", false},
    {"Planet", "RaceID2", "Race", OnRemove::Clear, "", false},
    {"Planet", "OccupyingRaceID", "Race", OnRemove::Clear, "", false},
    {"Planet", "OccupyingRaceID2", "Race", OnRemove::Clear, "", false},
    {"Planet", "AmalgamatedRaceID", "Race", OnRemove::Clear, "", false},
    {"Planet", "AmalgamatedRaceID2", "Race", OnRemove::Clear, "", false},
    {"Moon", "RaceID", "Race", OnRemove::Clear, "", false},
    {"Moon", "RaceID2", "Race", OnRemove::Clear, "", false},
    {"Moon", "OccupyingRaceID", "Race", OnRemove::Clear, "", false},
    {"Moon", "OccupyingRaceID2", "Race", OnRemove::Clear, "", false},
    {"Moon", "AmalgamatedRaceID", "Race", OnRemove::Clear, "", false},
    {"Moon", "AmalgamatedRaceID2", "Race", OnRemove::Clear, "", false},

    // A yard task building, refitting or moving a unit needs it; so does a part class its class.
    {"ShipyardTask", "FleetID", "Fleet", OnRemove::Block, kYardTasks},
    {"ShipyardTask", "ShipID", "Ship", OnRemove::Block, kYardTasks},
    {"ShipyardTask", "ClassID", "ShipClass", OnRemove::Block, kYardTasks},
    {"ShipyardTask", "RefitID", "ShipClass", OnRemove::Block, kYardTasks},
    {"ShipClass", "PrefabID", "ShipClass", OnRemove::Block, "a prefabricated part class stands for it"},

    // Id columns that name no record: kinds, several tables, or history of finished work.
    {"CFNTasks", "ItemTypeID", nullptr},
    {"CFNTasks", "BodyID", nullptr},
    {"CFNTasks", "DestBodyID", nullptr},
    {"ConHistory", "TaskID", nullptr},
    // Owned by a game, fleet, race or ship by its Kind; the database's own triggers remove it.
    {"TextLogEntry", "OwnerID", nullptr},
    {"Planet", "MoonID", nullptr},
    {"Message", "MessageTypeID", nullptr},
    {"Race", "BaseGradeID", nullptr},
    {"Commander", "GradeID", nullptr},
    {"ShipClass", "NameTypeID", nullptr},
    {"ClassOrdnance", "ModID", nullptr},
    {"ClassXO", "ModID", nullptr},
    {"RacialRelations", "RelationsID", nullptr},
    {"DesignPhil", "*", nullptr},
};

// The rules by what they name, each the first of its kind in the list: every column of every
// table is looked up once a schema, and walking the list for each cost more than the rest.
struct RuleIndex {
    std::map<std::pair<std::string, std::string>, const Rule*> both;  // table and column named
    std::map<std::string, const Rule*> ofTable, ofColumn;            // the other one "*"
};

const RuleIndex& ruleIndex() {
    static const RuleIndex index = [] {
        RuleIndex x;
        for (const Rule& r : kRules) {
            const bool tableExact = std::string_view(r.table) != "*", columnExact = std::string_view(r.column) != "*";
            if (tableExact && columnExact)
                x.both.emplace(std::pair(toLower(r.table), toLower(r.column)), &r);
            else if (tableExact)
                x.ofTable.emplace(toLower(r.table), &r);
            else if (columnExact)
                x.ofColumn.emplace(toLower(r.column), &r);
        }
        return x;
    }();
    return index;
}

// The explicit rule for a column, most specific first (names compare without regard to case).
const Rule* ruleFor(std::string_view table, std::string_view column) {
    const RuleIndex& x = ruleIndex();
    const std::string t = toLower(table), c = toLower(column);
    if (const auto it = x.both.find(std::pair(t, c)); it != x.both.end()) return it->second;
    if (const auto it = x.ofTable.find(t); it != x.ofTable.end()) return it->second;
    if (const auto it = x.ofColumn.find(c); it != x.ofColumn.end()) return it->second;
    return nullptr;
}

bool endsWithID(std::string_view s) { return s.size() > 2 && s.substr(s.size() - 2) == "ID"; }

std::string literal(std::string_view s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

struct Schema {
    std::vector<std::string> tables;
    std::map<std::string, std::string> keyOf;  // lower-case table -> its integer key column
    std::set<std::string> rules;               // lower-case names of the shared rules tables
    std::vector<Reference> refs;
    std::vector<std::string> unresolved;
};

std::set<std::string> rulesTables() {
    std::set<std::string> out;
    for (const auto& f : embedded::files("rules/")) {
        if (f.path.find('/', 6) != std::string::npos || f.path.size() < 10) continue;  // manifests
        const auto dot = f.path.rfind(".csv");
        if (dot == std::string::npos) continue;
        out.insert(toLower(f.path.substr(6, dot - 6)));
    }
    return out;
}

Schema readSchema(Database& db) {
    Schema s;
    s.rules = rulesTables();
    s.tables = db.tableNames();
    db.loadTableInfos();
    for (const auto& t : s.tables) {
        const TableInfo& info = db.tableInfo(t);
        const ColumnInfo* key = nullptr;
        int keys = 0;
        for (const auto& c : info.columns)
            if (c.primaryKey) {
                ++keys;
                key = &c;
            }
        if (keys == 1 && key->kind == ColumnKind::Integer) s.keyOf[toLower(t)] = key->name;
    }
    auto tableCalled = [&](std::string_view name) -> std::string {
        for (const auto& t : s.tables)
            if (iequals(t, name)) return t;
        return {};
    };
    for (const auto& t : s.tables) {
        if (s.rules.count(toLower(t))) continue;  // references inside the rules data are checked by their manifests
        for (const auto& c : db.tableInfo(t).columns) {
            const Rule* rule = ruleFor(t, c.name);
            if (rule) {
                if (!rule->owner) continue;
                Reference r{t, c.name, tableCalled(rule->owner), rule->action, rule->reason, rule->checked};
                if (s.rules.count(toLower(r.owner))) {
                    r.action = OnRemove::Block;
                    r.reason = "the game still uses it";
                }
                s.refs.push_back(std::move(r));
                continue;
            }
            if (!endsWithID(c.name)) continue;
            // The table named by the column, else the one table keyed by it.
            std::string owner;
            std::vector<std::string> keyed;
            for (const auto& [lower, key] : s.keyOf)
                if (iequals(key, c.name)) keyed.push_back(tableCalled(lower));
            for (const auto& k : keyed)
                if (iequals(k + "ID", c.name)) owner = k;
            if (owner.empty() && keyed.size() == 1) owner = keyed.front();
            if (owner.empty()) {
                s.unresolved.push_back(t + "." + c.name);
                continue;
            }
            if (iequals(owner, t)) continue;  // the table's own key
            Reference r{t, c.name, owner, OnRemove::Remove, "", true};
            if (s.rules.count(toLower(owner))) {
                r.action = OnRemove::Block;
                r.reason = "the game still uses it";
            }
            s.refs.push_back(std::move(r));
        }
    }
    return s;
}

// The rules worked out once per shape of the schema: every removal of the month's run would read
// every table's columns again otherwise.
// A temporary table of a file table's name hides it from these statements: the rules kept hold
// for the hiding tables they were worked out with.
std::string hidingTables(Database& db) {
    return db.scalar("SELECT COALESCE(group_concat(t.name, ','), '') FROM sqlite_temp_master t WHERE t.type = 'table' AND EXISTS"
                     " (SELECT 1 FROM sqlite_master m WHERE m.type = 'table' AND m.name = t.name COLLATE NOCASE)")
        .toTextOr("");
}

struct KeptSchema {
    Schema schema;
    std::string hiding;
};

std::shared_ptr<const Schema> schemaOf(Database& db) {
    const std::string hiding = hidingTables(db);
    auto kept = std::static_pointer_cast<const KeptSchema>(db.schemaNote("removal"));
    if (!kept || kept->hiding != hiding) {
        kept = std::make_shared<const KeptSchema>(KeptSchema{readSchema(db), hiding});
        db.setSchemaNote("removal", kept);
    }
    return std::shared_ptr<const Schema>(kept, &kept->schema);
}

const std::string kSet = "temp.RemovalSet";

void ensureSet(Database& db) {
    if (db.scalar("SELECT count(*) FROM sqlite_temp_master WHERE name = 'RemovalSet'").toLong() == 0)
        db.execute("CREATE TEMP TABLE RemovalSet (tbl TEXT NOT NULL, rid INTEGER NOT NULL, PRIMARY KEY (tbl, rid)) "
                   "WITHOUT ROWID");
}

std::string doomed(std::string_view table) { return "SELECT rid FROM " + kSet + " WHERE tbl = " + literal(table); }

// Fills the set with the records and everything that goes with them; returns the plan.
Plan fill(Database& db, const Schema& s, std::string_view table, const std::string& keySelect, const Params& params) {
    Plan p;
    db.execute("DELETE FROM " + kSet);
    db.execute("INSERT OR IGNORE INTO " + kSet + " (tbl, rid) SELECT " + literal(table) + ", rowid FROM " +
                   quoteIdent(table) + " WHERE rowid IN (" + keySelect + ")",
               params);
    std::set<std::string> grown{toLower(table)};
    while (!grown.empty()) {
        std::set<std::string> next;
        for (const auto& r : s.refs) {
            if (r.action != OnRemove::Remove || !grown.count(toLower(r.owner))) continue;
            db.execute("INSERT OR IGNORE INTO " + kSet + " (tbl, rid) SELECT " + literal(r.table) + ", rowid FROM " +
                       quoteIdent(r.table) + " WHERE " + quoteIdent(r.column) + " IN (" + doomed(r.owner) + ")");
            if (db.changes() > 0) next.insert(toLower(r.table));
        }
        grown = std::move(next);
    }
    for (const TableCount& c : rows::query<TableCount>(db, "SELECT tbl, count(*) AS n FROM " + kSet + " GROUP BY tbl"))
        p.rows[c.tbl] = c.n;
    for (const auto& r : s.refs) {
        if (r.action != OnRemove::Block || !p.rows.count(r.owner)) continue;
        const bool blocks = db.scalar("SELECT EXISTS (SELECT 1 FROM " + quoteIdent(r.table) + " WHERE " +
                                      quoteIdent(r.column) + " IN (" + doomed(r.owner) + ") AND rowid NOT IN (" +
                                      doomed(r.table) + "))")
                                .toLongOr(0) != 0;
        if (blocks) {
            p.blockedBy = r.reason;
            break;
        }
    }
    return p;
}

}  // namespace

std::vector<Reference> references(Database& db) { return schemaOf(db)->refs; }

std::vector<Reference> referencesTo(Database& db, std::string_view owner) {
    std::vector<Reference> out;
    const std::shared_ptr<const Schema> kept = schemaOf(db);
    for (const auto& r : kept->refs)
        if (iequals(r.owner, owner)) out.push_back(r);
    return out;
}

std::vector<std::string> unresolvedColumns(Database& db) { return schemaOf(db)->unresolved; }

Plan plan(Database& db, std::string_view table, const std::string& keySelect, const Params& params) {
    const std::shared_ptr<const Schema> kept = schemaOf(db);
    const Schema& s = *kept;
    ensureSet(db);
    Transaction tx(db);  // rolled back: a plan writes nothing
    Plan p = fill(db, s, table, keySelect, params);
    db.execute("DELETE FROM " + kSet);
    return p;
}

Plan remove(Database& db, std::string_view table, const std::string& keySelect, const Params& params) {
    const std::shared_ptr<const Schema> kept = schemaOf(db);
    const Schema& s = *kept;
    ensureSet(db);
    Transaction tx(db);
    Plan p = fill(db, s, table, keySelect, params);
    if (p.blocked()) return p;
    for (const auto& r : s.refs)
        if (r.action == OnRemove::Clear && p.rows.count(r.owner))
            db.execute("UPDATE " + quoteIdent(r.table) + " SET " + quoteIdent(r.column) + " = 0 WHERE " +
                       quoteIdent(r.column) + " IN (" + doomed(r.owner) + ") AND rowid NOT IN (" + doomed(r.table) + ")");
    for (const auto& [t, n] : p.rows) db.execute("DELETE FROM " + quoteIdent(t) + " WHERE rowid IN (" + doomed(t) + ")");
    db.execute("DELETE FROM " + kSet);
    tx.commit();
    return p;
}

Plan removeRecord(Database& db, std::string_view table, int64_t id) {
    return remove(db, table, "SELECT ?", {Variant(static_cast<long long>(id))});
}

void removeOrRaise(Database& db, std::string_view table, const std::string& keySelect, const Params& params,
                   const std::string& what) {
    const Plan p = remove(db, table, keySelect, params);
    if (p.blocked())
        throw VtError::condition(err::RecordInUse, kProgramSource, "Cannot delete " + what + " as " + p.blockedBy);
}

std::vector<std::string> orphanRows(Database& db) {
    const std::shared_ptr<const Schema> kept = schemaOf(db);
    const Schema& s = *kept;
    std::vector<std::string> out;
    for (const auto& r : s.refs) {
        const auto key = s.keyOf.find(toLower(r.owner));
        if (key == s.keyOf.end() || !r.checked) continue;
        const std::string col = quoteIdent(r.table) + "." + quoteIdent(r.column);
        const long long n = db.scalar("SELECT count(*) FROM " + quoteIdent(r.table) + " WHERE " + col + " IS NOT NULL AND " +
                                      col + " <> 0 AND NOT EXISTS (SELECT 1 FROM " + quoteIdent(r.owner) + " o WHERE o." +
                                      quoteIdent(key->second) + " = " + col + ")")
                                .toLongOr(0);
        if (n > 0)
            out.push_back(r.table + "." + r.column + ": " + std::to_string(n) + (n == 1 ? " row names" : " rows name") +
                          " a missing " + r.owner);
    }
    return out;
}

}  // namespace vt::removal
