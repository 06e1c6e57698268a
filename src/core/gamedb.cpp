#include "core/gamedb.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <set>

#include "core/db/diskerrors.h"
#include "core/db/sqltext.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/embedded.h"
#include "core/numbers.h"
#include "core/errors.h"

namespace vt {

namespace {

std::string stem(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    return path.substr(slash + 1, dot - slash - 1);
}

void refuseExisting(const std::string& path) {
    if (std::filesystem::exists(path))
        throw VtError(err::CannotOpen, kDatabaseSource, "The file '" + path + "' already exists; it was left as it was.");
}

// An empty field is Null, or the column's default where the column takes no Null.
Variant emptyField(const ColumnInfo& c) {
    if (!c.notNull) return Variant::null();
    std::string d = c.defaultValue.value_or("0");
    if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'') return Variant(d.substr(1, d.size() - 2));
    double n;
    if (parseNumber(d, n)) return c.kind == ColumnKind::Real ? Variant(n) : Variant(static_cast<long long>(n));
    return Variant(0);
}

void runSchema(Database& db, std::string_view prefix) {
    for (const auto& f : embedded::files(prefix)) db.executeScript(f.content);
}

template <class Make>
void createFile(const std::string& path, Make&& make) {
    refuseExisting(path);
    try {
        make();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        for (const std::string& side : Database::sideFiles(path)) std::filesystem::remove(side, ec);
        throw;
    }
}

}  // namespace

std::vector<std::vector<std::string>> parseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

void loadRulesData(Database& db) {
    Transaction t(db);
    for (const auto& f : embedded::files("rules/")) {
        if (f.path.find("/manifest/") != std::string::npos) continue;
        std::string table = stem(f.path);
        auto rows = parseCsv(f.content);
        if (rows.empty()) continue;
        const TableInfo& info = db.tableInfo(table);
        const auto& header = rows[0];
        std::vector<const ColumnInfo*> cols;
        std::string names, qs;
        for (const auto& h : header) {
            const ColumnInfo* c = info.find(h);
            if (!c) throw VtError(err::ItemNotFound, kDatabaseSource, "Rules data " + f.path + ": no column " + h);
            cols.push_back(c);
            names += (names.empty() ? "" : ", ") + quoteIdent(c->name);
            qs += qs.empty() ? "?" : ", ?";
        }
        std::string sql = "INSERT INTO " + quoteIdent(info.name) + " (" + names + ") VALUES (" + qs + ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) db.raise(SQLITE_ERROR, f.path);
        for (size_t r = 1; r < rows.size(); ++r) {
            if (rows[r].size() != header.size()) {
                sqlite3_finalize(st);
                throw VtError(err::InvalidArgument, kDatabaseSource,
                              "Rules data " + f.path + " line " + std::to_string(r + 1) + ": wrong number of fields");
            }
            Params ps;
            for (size_t k = 0; k < header.size(); ++k) {
                const std::string& v = rows[r][k];
                if (v.empty()) ps.push_back(emptyField(*cols[k]));
                else if (cols[k]->kind == ColumnKind::Bool) ps.push_back(Variant(Variant(v).toBool()));
                else if (cols[k]->kind == ColumnKind::Integer || cols[k]->kind == ColumnKind::Real) {
                    double d;
                    if (!parseNumber(v, d)) {
                        sqlite3_finalize(st);
                        throw VtError(err::ConversionError, kDatabaseSource,
                                      "Rules data " + f.path + " line " + std::to_string(r + 1) + ": " + v + " is no number");
                    }
                    // A fraction in a whole-number column is kept, as the engine would keep it.
                    bool whole = cols[k]->kind == ColumnKind::Integer && d == std::floor(d) && std::fabs(d) < 9e15;
                    ps.push_back(whole ? Variant(static_cast<long long>(d)) : Variant(d));
                } else ps.push_back(Variant(v));
            }
            sqlite3_reset(st);
            bindParams(db, st, ps);
            int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) {
                std::string msg = sqlite3_errmsg(db.handle());
                sqlite3_finalize(st);
                throw VtError(3000 + (rc & 0xff), kDatabaseSource,
                              "Rules data " + f.path + " line " + std::to_string(r + 1) + ": " + msg);
            }
        }
        sqlite3_finalize(st);
    }
    t.commit();
}

void createGameDatabase(const std::string& path, const std::string& key) {
    createFile(path, [&] {
        auto db = Database::open(path, key, true);
        db->useWriteAheadLog();
        Transaction t(*db);
        runSchema(*db, "schema/game/");
        t.commit();
        loadRulesData(*db);
    });
}

void createReportDatabase(const std::string& path) {
    createFile(path, [&] {
        auto db = Database::open(path, std::nullopt, true);
        Transaction t(*db);
        runSchema(*db, "schema/report");
        t.commit();
    });
}

namespace {
struct TreeName {
    std::string type, name, tbl_name;
    VT_COLUMNS(TreeName, type, name, tbl_name)
};
}  // namespace

void checkPages(Database& db, std::optional<unsigned> pageBudget) {
    if (pageBudget) {
        // The tables and indexes read whole (every page of each tree), one after another from one
        // picked at random, until as many pages as the budget allows are read: a damaged page among
        // them fails its check here, and over several starts every tree of a large file is read.
        // The budget counts pages, not time, so a busy machine checks what an idle one does (a
        // file within the budget is read whole at every start).
        const auto trees = rows::query<TreeName>(
            db, "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') AND rootpage > 0 ORDER BY rootpage");
        if (trees.empty()) return;
        const auto pagesRead = [&db] {
            int now = 0, highest = 0;
            sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0);
            return static_cast<long long>(now);
        };
        const long long from = pagesRead();
        const std::size_t first = std::random_device{}() % trees.size();
        for (std::size_t i = 0; i < trees.size() && pagesRead() - from < *pageBudget; ++i) {
            const TreeName& t = trees[(first + i) % trees.size()];
            try {
                const Variant ignored =
                    t.type == "table"
                        ? db.scalar("SELECT sum(rowid) FROM " + quoteIdent(t.name) + " NOT INDEXED")
                        : db.scalar("SELECT count(*) FROM " + quoteIdent(t.tbl_name) + " INDEXED BY " + quoteIdent(t.name) + " WHERE 1");
                (void)ignored;
            } catch (const VtError& e) {
                // The disk's own failure is told as such; an index the planner will not walk alone is left.
                if (e.number() == err::Damaged || e.isCondition()) throw;
            }
        }
        return;
    }
    // Every page is read back: a damaged page fails its check here, not in the middle of a game.
    std::string result;
    (void)diskcalls::takeFailedCall();
    try {
        auto rs = db.openRecordset("PRAGMA quick_check", {}, RecordsetType::Snapshot);
        result = rs.eof() ? std::string() : rs.field(0).toTextOr("");
        if (!rs.eof()) rs.moveNext();
        if (!rs.eof()) result += "; ...";
    } catch (const VtError& e) {
        // A disk that fails or is full is no damage of the pages.
        if (e.number() == err::Damaged || e.isCondition()) throw;
        result = e.description();
    }
    // A page the disk failed to read is the disk's failure: the check gives it as a page it could not get.
    if (const int failed = diskcalls::takeFailedCall(); failed && result != "ok")
        if (auto c = machineCondition(SQLITE_IOERR_READ, failed, db.path())) throw *c;
    if (result != "ok")
        throw VtError::condition(err::Damaged, kDatabaseSource,
                                 "The database '" + db.path() + "' is damaged: some of its pages cannot be read (" +
                                     result + ").");
}

namespace {
// The file's header word (PRAGMA user_version) holds two things: in its low 16 bits whether a run
// is filling the database or a connection has it open, above them the kept months' line.
constexpr long long kMarkBits = 0xFFFF;
constexpr int kUnfinishedMark = 0x5654;  // while a run fills the database
constexpr long kInUse = 1;               // while a connection has the file open

long long headerWord(Database& db) { return db.scalar("PRAGMA user_version").toLongOr(0); }
void setMark(Database& db, long long mark) {
    db.execute("PRAGMA user_version = " + std::to_string((headerWord(db) & ~kMarkBits) | mark));
}
}  // namespace

void markUnfinished(Database& db, bool unfinished) { setMark(db, unfinished ? kUnfinishedMark : 0); }

bool wasClosedCleanly(Database& db) { return (headerWord(db) & kMarkBits) != kInUse; }

void markInUseUntilClosed(Database& db) {
    try {
        setMark(db, kInUse);
    } catch (const VtError& e) {
        // A disk that fails the write is told; a file this connection cannot write, it cannot
        // leave half written either.
        if (e.isCondition() && e.number() != err::NoWriteAccess && e.number() != err::Locked) throw;
        return;
    }
    db.setOnClose([](Database& d) { setMark(d, 0); });
}

long long keptMonthsLine(Database& db) { return (headerWord(db) >> 16) & kMostKeptMonthsLine; }

std::string keptMonthsLineStatement(Database& db, long long place) {
    const long long line = place > 0 && place <= kMostKeptMonthsLine ? place : 0;
    return "PRAGMA user_version = " + std::to_string((line << 16) | (headerWord(db) & kMarkBits));
}

void addNewTables(Database& db) {
    // Appended entries were kept inside their owners' texts before they had a table of their own,
    // later got an owner index by batches of 65,536 and then by batches of 4,096.
    if (!db.hasTable("TextLogEntry") || !db.hasTable("TextLogBatch") ||
        db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ix_TextLogEntry_BatchOwner4K'").toLongOr(0) == 0)
        runSchema(db, "schema/game/17_text_logs");
    // The month's guard of the end-of-month steps.
    if (!db.hasTable("TurnStep")) runSchema(db, "schema/game/20_turn_steps");
    // A player's battle window showed the game's whole combat log: each race keeps its own now.
    if (!db.hasTable("RaceCombatLog")) runSchema(db, "schema/game/22_race_combat_logs");
    // Races amalgamated into another are marked since the merge could otherwise run twice.
    if (!db.tableInfo("Race").find("Amalgamated"))
        db.execute("ALTER TABLE \"Race\" ADD COLUMN Amalgamated INTEGER NOT NULL DEFAULT 0");
    // The start-up cost paid was worked out afresh on each month's income.
    if (!db.tableInfo("Race").find("StartupBase")) db.execute("ALTER TABLE \"Race\" ADD COLUMN StartupBase REAL NOT NULL DEFAULT 0");
    // The turn report kept only the income and trade of the ledger.
    if (!db.tableInfo("ReportTurn").find("Balance"))
        for (const char* column : {"Maintenance", "Research", "Balance"})
            db.execute(std::string("ALTER TABLE \"ReportTurn\" ADD COLUMN ") + column + " REAL NOT NULL DEFAULT 0");
    // The resolver's presets were shared by every game; they belong to the game they were saved
    // in now. The old shared rows keep their numbers and belong to no game.
    if (!db.tableInfo("Resolver").find("GameID")) {
        db.execute("ALTER TABLE \"Resolver\" ADD COLUMN GameID INTEGER NOT NULL DEFAULT 0");
        db.execute("ALTER TABLE \"Resolver\" ADD COLUMN Preset INTEGER NOT NULL DEFAULT 0");
        db.execute("UPDATE \"Resolver\" SET Preset = ResolverID");
    }
    // Complexes were placed only by their complex fleet; their own system was left at 0.
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Fleet_place_Shipyards'").toLongOr(0) == 0) {
        runSchema(db, "schema/game/21_shipyard_place");
        db.execute("UPDATE \"Shipyards\" SET SystemID = COALESCE((SELECT SystemID FROM \"Fleet\" WHERE FleetID = ComplexFleetID), SystemID)");
    }
    // A race's ships were indexed by race alone, and every ship was read for the crew grades'
    // shakedowns and battle marks. The planner's figures are those the new files get.
    auto indexed = [&](const char* name) {
        return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {Variant(name)}).toLongOr(0) > 0;
    };
    const bool stats = db.hasTable("sqlite_stat1");
    auto addIndex = [&](const char* name, const char* sql, const char* stat, const char* table = "Ship") {
        if (indexed(name)) return;
        db.execute(sql);
        if (stats) db.execute("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)", {Variant(table), Variant(name), Variant(stat)});
    };
    addIndex("ix_Ship_RaceID_ShipClassID", "CREATE INDEX ix_Ship_RaceID_ShipClassID ON \"Ship\"(\"RaceID\", \"ShipClassID\", \"FleetID\")",
             "200000 10000 5000 10");
    addIndex("ix_Ship_Shakedown", "CREATE INDEX ix_Ship_Shakedown ON \"Ship\"(\"RaceID\") WHERE \"Shakedown\" <> 0", "2000 100");
    addIndex("ix_Ship_BattleMark", "CREATE INDEX ix_Ship_BattleMark ON \"Ship\"(\"RaceID\") WHERE \"CrewGradeAdvanceID\" = 4", "2000 100");
    // The battle fleet worth read every ship row for its class.
    addIndex("ix_Ship_Live", "CREATE INDEX ix_Ship_Live ON \"Ship\"(\"RaceID\", \"ShipClassID\", \"Destroyed\") WHERE \"Destroyed\" = 0",
             "200000 10000 5000 5000");
    // The impulse read every moving ship's control sheet for the few of speed 0.
    addIndex("ix_Ship_Stalled", "CREATE INDEX ix_Ship_Stalled ON \"Ship\"(\"FleetID\") WHERE \"Destroyed\" = 0 AND \"CurrentControl\" <> '' AND (substr(\"CurrentControl\", -3) = '[0]' OR (substr(\"CurrentControl\", -1) <> ']' AND substr(\"CurrentControl\", -2, 1) NOT GLOB '[1-9]'))", "200 2");
    // The income walked every planet and moon for the populated ones.
    const std::string populated = " WHERE (\"RaceID\" <> 0 OR \"RaceID2\" <> 0 OR \"OccupyingRaceID\" <> 0 OR \"OccupyingRaceID2\" <> 0"
                                   " OR \"AmalgamatedRaceID\" <> 0 OR \"AmalgamatedRaceID2\" <> 0)";
    addIndex("ix_Planet_Populated", ("CREATE INDEX ix_Planet_Populated ON \"Planet\"(\"StarID\")" + populated).c_str(), "8000 2", "Planet");
    addIndex("ix_Moon_Populated", ("CREATE INDEX ix_Moon_Populated ON \"Moon\"(\"PlanetID\")" + populated).c_str(), "8000 2", "Moon");
    // The system summary looked up every survey row of every chosen race for three of its columns.
    addIndex("ix_RaceSysSurvey_Summary",
             "CREATE INDEX ix_RaceSysSurvey_Summary ON \"RaceSysSurvey\"(\"RaceID\", \"SystemID\", \"Name\", \"DetailedPoints\", \"RoughPoints\")",
             "21715 1086 1 1 1 1", "RaceSysSurvey");
    // and every system of the game through the number index and the table.
    addIndex("ix_System_Summary", "CREATE INDEX ix_System_Summary ON \"System\"(\"SystemNumber\", \"SystemID\", \"GameID\", \"SystemTypeID\")",
             "16000 1 1 1 1", "System");
    // The impulse's interaction report read every survey row of each system it reported for the
    // system's sensor nets.
    addIndex("ix_RaceSysSurvey_SensorNet",
             "CREATE INDEX ix_RaceSysSurvey_SensorNet ON \"RaceSysSurvey\"(\"SystemID\", \"RaceID\") WHERE \"SensorNet\" = 1", "200 2 1",
             "RaceSysSurvey");
    // The month's purge read every message, text and all, for the flag stored after it.
    addIndex("ix_Message_Deleted", "CREATE INDEX ix_Message_Deleted ON \"Message\"(\"ArrivalTurn\") WHERE \"Delete\" = 1", "100 10", "Message");
}

namespace {

// The tables of a game and their columns, as the schema the program carries makes them: read
// once, since every start and every check compares a file with them.
const std::vector<std::pair<std::string, std::vector<std::string>>>& schemaColumns() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> columns = [] {
        auto ref = Database::open(":memory:", std::nullopt, true);
        runSchema(*ref, "schema/game/");
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const auto& table : ref->tableNames()) {
            if (table == "sqlite_sequence") continue;
            std::vector<std::string> names;
            for (const auto& c : ref->tableInfo(table).columns) names.push_back(c.name);
            out.emplace_back(table, std::move(names));
        }
        return out;
    }();
    return columns;
}

}  // namespace

std::vector<std::string> checkGameDatabase(Database& db, bool readPages) {
    if (readPages) checkPages(db);
    std::vector<std::string> missing;
    if ((headerWord(db) & kMarkBits) == kUnfinishedMark)
        missing.push_back("unfinished game: the run that was making it stopped before the end");
    // The file's tables read once, by the name the library matches them by (case aside).
    std::set<std::string> tables;
    {
        Database::Statement s = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) tables.insert(toLower(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))));
        if (rc != SQLITE_DONE) db.raise(rc);
    }
    const auto hasTable = [&tables](const std::string& table) { return tables.count(toLower(table)) > 0; };
    for (const auto& [table, columns] : schemaColumns()) {
        if (!hasTable(table)) {
            missing.push_back("missing table " + table);
            continue;
        }
        const TableInfo& have = db.tableInfo(table);
        for (const auto& c : columns)
            if (!have.find(c)) missing.push_back("missing column " + table + "." + c);
    }
    for (const auto& f : embedded::files("rules/manifest/")) {
        if (f.path.size() < 10 || f.path.substr(f.path.size() - 10) != ".named.csv") continue;
        auto rows = parseCsv(f.content);
        for (size_t r = 1; r < rows.size(); ++r) {
            if (rows[r].size() < 3) continue;
            const auto& table = rows[r][0];
            const auto& column = rows[r][1];
            const auto& value = rows[r][2];
            if (!hasTable(table) || !db.tableInfo(table).find(column)) continue;  // reported above
            Variant n = db.scalar("SELECT count(*) FROM " + quoteIdent(table) + " WHERE " + quoteIdent(column) + " = ?",
                                  {Variant(value)});
            if (n.toLong() == 0) missing.push_back("missing rules row " + table + "." + column + " = " + value);
        }
    }
    return missing;
}

}  // namespace vt
