// The database layer: round trips through dynasets, finds, bookmarks, transactions, keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/db/recordset.h"
#include "core/errors.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::makeTempDir();
        db = Database::open((dir / "t.mdb").string(), std::string("secret42"), true);
        db->executeScript(
            "CREATE TABLE Race (RaceID INTEGER PRIMARY KEY, RaceTitle TEXT COLLATE NOCASE, TechLevel INTEGER NOT NULL DEFAULT 0,"
            " Growth REAL NOT NULL DEFAULT 0, UnreadMessages BOOLEAN NOT NULL DEFAULT 0);"
            "CREATE TABLE Fleet (FleetID INTEGER PRIMARY KEY, RaceID INTEGER NOT NULL DEFAULT 0, FleetName TEXT COLLATE NOCASE);"
            "CREATE TABLE App (Use1024 BOOLEAN NOT NULL DEFAULT 0, Colour INTEGER NOT NULL DEFAULT 0);"
            "INSERT INTO App DEFAULT VALUES;");
    }
    void TearDown() override {
        db.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::shared_ptr<Database> db;
};

TEST_F(LayerTest, AddEditDeleteRoundTripWithApostropheAndDefaults) {
    {
        Recordset rs = db->openRecordset("select * from Race");
        EXPECT_TRUE(rs.eof());
        rs.addNew();
        long long id = rs["RaceID"].toLongLong();  // readable before the update
        EXPECT_GT(id, 0);
        EXPECT_EQ(rs["TechLevel"].toLong(), 0);
        EXPECT_EQ(rs["UnreadMessages"].type(), Variant::Type::Bool);
        rs.set("RaceTitle", "Kel'Tharan Union");
        rs.set("Growth", "4.2");
        rs.update();
        rs.moveToLastModified();
        EXPECT_EQ(rs["RaceID"].toLongLong(), id);
        EXPECT_EQ(rs.recordCount(), 1);
    }
    Recordset rs = db->openRecordset("select * from Race where RaceTitle = ?", {Variant("kel'tharan UNION")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["RaceTitle"].toText(), "Kel'Tharan Union");
    EXPECT_DOUBLE_EQ(rs["Growth"].toDouble(), 4.2);
    rs.edit();
    rs.set("UnreadMessages", -1);  // any true value reads back as True
    rs.set("TechLevel", 2.5);      // whole-number column: half to even
    rs.update();
    Recordset again = db->openRecordset("select UnreadMessages, TechLevel from Race");
    EXPECT_EQ(again["UnreadMessages"], Variant(true));
    EXPECT_EQ(again["TechLevel"].toLong(), 2);
    rs.deleteRow();
    EXPECT_EQ(db->scalar("select count(*) from Race").toLong(), 0);
}

TEST_F(LayerTest, AbandonedAddNewLeavesNoRow) {
    {
        Recordset rs = db->openRecordset("select * from Fleet");
        rs.addNew();
        rs.set("FleetName", "Home Fleet");
    }
    EXPECT_EQ(db->scalar("select count(*) from Fleet").toLong(), 0);
}

TEST_F(LayerTest, FindFirstNextCaseInsensitiveWithBoundValues) {
    for (auto [race, name] : std::vector<std::pair<int, const char*>>{{1, "Alpha"}, {2, "O'Brien's Fleet"}, {1, "alpha"}, {1, "Beta"}})
        db->execute("insert into Fleet (RaceID, FleetName) values (?, ?)", {race, name});
    Recordset rs = db->openRecordset("select * from Fleet order by FleetID");
    EXPECT_TRUE(rs.findFirst("FleetName = ? and RaceID = ?", {"ALPHA", 1}));
    EXPECT_EQ(rs["FleetID"].toLong(), 1);
    EXPECT_TRUE(rs.findNext("FleetName = ? and RaceID = ?", {"ALPHA", 1}));
    EXPECT_EQ(rs["FleetID"].toLong(), 3);
    EXPECT_FALSE(rs.findNext("FleetName = ? and RaceID = ?", {"ALPHA", 1}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs["FleetID"].toLong(), 3);  // no match leaves the current row
    EXPECT_TRUE(rs.findFirst("FleetName = ?", {"o'brien's fleet"}));
    Bookmark b = rs.bookmark();
    rs.moveFirst();
    rs.setBookmark(b);
    EXPECT_EQ(rs["RaceID"].toLong(), 2);
    Recordset c = rs.clone();
    EXPECT_EQ(c.recordCount(), 4);
}

TEST_F(LayerTest, NavigationAndCounting) {
    for (int i = 1; i <= 3; ++i) db->execute("insert into Fleet (RaceID) values (?)", {i});
    Recordset rs = db->openRecordset("select RaceID from Fleet order by RaceID desc");
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(0).toLong(), 1);
    rs.moveFirst();
    int seen = 0;
    while (!rs.eof()) {
        ++seen;
        rs.moveNext();
    }
    EXPECT_EQ(seen, 3);
    EXPECT_THROW(rs.moveNext(), VtError);
    Recordset empty = db->openRecordset("select * from Race");
    EXPECT_THROW(empty.moveFirst(), VtError);
}

TEST_F(LayerTest, JoinedDynasetWritesToEachSourceTable) {
    db->execute("insert into Race (RaceTitle) values ('Vor')");
    db->execute("insert into Fleet (RaceID, FleetName) values (1, 'First')");
    Recordset rs = db->openRecordset("select Fleet.FleetName, Race.TechLevel from Fleet, Race where Fleet.RaceID = Race.RaceID");
    rs.edit();
    rs.set("FleetName", "Renamed");
    rs.set("TechLevel", 3);
    rs.update();
    EXPECT_EQ(db->scalar("select FleetName from Fleet").toText(), "Renamed");
    EXPECT_EQ(db->scalar("select TechLevel from Race").toLong(), 3);
}

TEST_F(LayerTest, BadInputIsRefusedAndWritesNothing) {
    db->execute("insert into Race (RaceTitle) values ('Vor')");
    Recordset rs = db->openRecordset("select * from Race");
    rs.edit();
    EXPECT_THROW(rs.set("TechLevel", "three"), VtError);        // not a number
    EXPECT_THROW(rs.set("NoSuchColumn", 1), VtError);           // missing column
    EXPECT_THROW(db->openRecordset("select * from NoSuchTable"), VtError);
    try {
        db->openRecordset("select * from NoSuchTable");
    } catch (const VtError& e) {
        EXPECT_EQ(e.number(), err::TableNotFound);
    }
    Recordset snap = db->openRecordset("select * from Race", {}, RecordsetType::Snapshot);
    EXPECT_THROW(snap.edit(), VtError);
    // A key value is a bound value: a text with SQL in it finds nothing and changes nothing.
    Recordset none = db->openRecordset("select * from Race where RaceID = ?", {Variant("1 or 1=1")});
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(db->scalar("select count(*) from Race").toLong(), 1);
}

TEST_F(LayerTest, NestedTransactionsRollBackInnerOnly) {
    {
        Transaction outer(*db);
        db->execute("insert into Race (RaceTitle) values ('Kept')");
        {
            Transaction inner(*db);
            db->execute("insert into Race (RaceTitle) values ('Dropped')");
        }
        outer.commit();
    }
    EXPECT_EQ(db->scalar("select count(*) from Race").toLong(), 1);
    EXPECT_EQ(db->scalar("select RaceTitle from Race").toText(), "Kept");
}

TEST_F(LayerTest, KeyedFileNeedsItsKeyAndCompactsToKeyedCopy) {
    db->execute("insert into Race (RaceTitle) values ('Vor')");
    std::string path = (dir / "t.mdb").string();
    std::string copy = (dir / "tCompact.mdb").string();
    db->compactTo(copy, std::string("secret42"));
    EXPECT_THROW(db->compactTo(copy, std::string("secret42")), VtError);  // never over a file
    db.reset();
    EXPECT_THROW(Database::open(path, std::nullopt), VtError);
    EXPECT_THROW(Database::open(path, std::string("wrong")), VtError);
    auto c = Database::open(copy, std::string("secret42"));
    EXPECT_EQ(c->scalar("select RaceTitle from Race").toText(), "Vor");
    EXPECT_THROW(Database::open(copy, std::nullopt), VtError);
}

TEST_F(LayerTest, EditabilityComesFromTheStatementNotItsWords) {
    db->execute("insert into Race (RaceTitle) values ('Vor')");
    for (auto name : {"Reunion", "Home Guard", "Union Fleet", "Distinct Group"})
        db->execute("insert into Fleet (RaceID, FleetName) values (1, ?)", {name});
    // Words that name SQL clauses inside values, names or conditions leave a dynaset editable.
    for (const char* sql : {"select * from Fleet where FleetName <> 'Reunion'",
                            "select * from Fleet where FleetName not like '%distinct%' and FleetName <> 'group by'",
                            "select FleetID, FleetName from Fleet where FleetID = (select max(FleetID) from Fleet)",
                            "select * from Fleet where RaceID in (select RaceID from Race group by RaceID)",
                            "select Fleet.FleetName, Race.TechLevel from Fleet join Race on Race.RaceID = Fleet.RaceID "
                            "where FleetName <> 'Reunion' order by FleetName"}) {
        Recordset rs = db->openRecordset(sql);
        ASSERT_FALSE(rs.eof()) << sql;
        std::string was = rs["FleetName"].toText();
        rs.edit();
        rs.set("FleetName", was + " Renamed");
        rs.update();
        EXPECT_EQ(db->scalar("select count(*) from Fleet where FleetName = ?", {was + " Renamed"}).toLong(), 1) << sql;
        db->execute("update Fleet set FleetName = ? where FleetName = ?", {was, was + " Renamed"});
    }
    // Rows made from several source rows are read-only, however the query is written.
    for (const char* sql : {"select distinct RaceID from Fleet", "SELECT   DISTINCT FleetName FROM Fleet, Race",
                            "select RaceID from Fleet group by RaceID", "select RaceID, count(*) from Fleet group by RaceID",
                            "select FleetName from Fleet union select RaceTitle from Race",
                            "select max(FleetID) as Top, FleetName from Fleet"}) {
        Recordset rs = db->openRecordset(sql);
        ASSERT_FALSE(rs.eof()) << sql;
        EXPECT_THROW(rs.edit(), VtError) << sql;
    }
    EXPECT_EQ(db->scalar("select count(*) from Fleet where FleetName like '%Renamed'").toLong(), 0);
    // DISTINCT is found in the compiled program (its scratch index), not left to the keyed
    // select failing to prepare.
    for (const char* sql : {"select distinct RaceID from Fleet", "SELECT   DISTINCT FleetName FROM Fleet, Race"})
        EXPECT_EQ(db->statementFact(sql), std::optional<bool>(true)) << sql;
}

TEST_F(LayerTest, CompiledStatementsAreReusedAndDroppedWithTheSchema) {
    db->clearStatementCache();
    for (int i = 0; i < 50; ++i) db->execute("insert into Fleet (RaceID, FleetName) values (?, ?)", {i, "F"});
    EXPECT_EQ(db->cachedStatementCount(), 1u);
    // Values do not stick to a reused statement, and a reused query starts afresh.
    EXPECT_EQ(db->scalar("select count(*) from Fleet where RaceID < ?", {10}).toLong(), 10);
    EXPECT_EQ(db->scalar("select count(*) from Fleet where RaceID < ?", {3}).toLong(), 3);
    EXPECT_THROW(db->scalar("select count(*) from Fleet where RaceID < ?"), VtError);
    // A statement left reset holds no read lock: another connection can save at once.
    auto other = Database::open(db->path(), std::string("secret42"));
    other->setBusyTimeout(0);
    other->execute("insert into Fleet (RaceID) values (99)");
    EXPECT_EQ(db->scalar("select count(*) from Fleet where RaceID < ?", {100}).toLong(), 51);
    // A schema change drops the cache; the statements of the new schema work.
    db->execute("alter table Fleet add column Speed INTEGER NOT NULL DEFAULT 3");
    EXPECT_EQ(db->cachedStatementCount(), 0u);
    EXPECT_EQ(db->scalar("select Speed from Fleet where RaceID = ?", {99}).toLong(), 3);
}

// Temporary tables leave the file's tables' compiled statements and shapes in place, except a
// file's table that a temporary one of its name hides, while it does.
TEST_F(LayerTest, TemporaryTablesKeepTheFilesStatementsAndShapes) {
    db->execute("insert into Fleet (RaceID, FleetName) values (?, ?)", {1, "F"});
    const size_t fleetColumns = db->tableInfo("Fleet").columns.size();
    db->execute("CREATE TEMP TABLE Scratch (ID INTEGER PRIMARY KEY, Figure REAL)");
    const size_t kept = db->cachedStatementCount();
    EXPECT_GT(kept, 0u);
    db->execute("CREATE TEMP TABLE IF NOT EXISTS Scratch (ID INTEGER PRIMARY KEY, Figure REAL)");
    EXPECT_EQ(db->cachedStatementCount(), kept);
    EXPECT_EQ(db->tableInfo("Scratch").columns.size(), 2u);
    EXPECT_EQ(db->scalar("select count(*) from Fleet where RaceID = ?", {1}).toLong(), 1);

    // A temporary Fleet hides the file's while it stands.
    db->execute("CREATE TEMP TABLE Fleet (Only INTEGER)");
    EXPECT_EQ(db->tableInfo("Fleet").columns.size(), 1u);
    EXPECT_EQ(db->scalar("select count(*) from Fleet").toLong(), 0);
    db->execute("DROP TABLE temp.Fleet");
    EXPECT_EQ(db->tableInfo("Fleet").columns.size(), fleetColumns);
    EXPECT_EQ(db->scalar("select count(*) from Fleet where RaceID = ?", {1}).toLong(), 1);
    db->execute("DROP TABLE temp.Scratch");
    EXPECT_THROW(db->tableInfo("Scratch"), VtError);

    // A rolled-back transaction that wrote only rows keeps them too; one that changed the
    // file's schema leaves the shapes from before it.
    {
        Transaction outer(*db);
        db->execute("insert into Fleet (RaceID, FleetName) values (?, ?)", {2, "G"});
        {
            Transaction inner(*db);
            db->execute("insert into Fleet (RaceID, FleetName) values (?, ?)", {3, "H"});
        }
        EXPECT_GT(db->cachedStatementCount(), 0u);
        EXPECT_EQ(db->tableInfo("Fleet").columns.size(), fleetColumns);
        {
            Transaction inner(*db);
            db->execute("alter table Fleet add column Speed INTEGER NOT NULL DEFAULT 3");
            EXPECT_EQ(db->tableInfo("Fleet").columns.size(), fleetColumns + 1);
        }
        EXPECT_EQ(db->tableInfo("Fleet").columns.size(), fleetColumns);
    }
    EXPECT_EQ(db->scalar("select count(*) from Fleet").toLong(), 1);

    // A change to the file's own schema still drops everything.
    db->execute("alter table Fleet add column Speed INTEGER NOT NULL DEFAULT 3");
    EXPECT_EQ(db->cachedStatementCount(), 0u);
    EXPECT_EQ(db->tableInfo("Fleet").columns.size(), fleetColumns + 1);
}

// The whole schema read at once gives every table the shape tableInfo reads of it alone, and leaves
// a file's table that a temporary one hides to the temporary one.
TEST_F(LayerTest, TheSchemaReadAtOnceIsEachTablesOwnShape) {
    db->execute("CREATE TEMP TABLE Fleet (Only INTEGER)");
    db->loadTableInfos();
    EXPECT_EQ(db->tableInfo("Fleet").columns.size(), 1u);
    db->execute("DROP TABLE temp.Fleet");
    auto alone = Database::open(db->path(), std::string("secret42"));
    for (const std::string& table : db->tableNames()) {
        const TableInfo& a = db->tableInfo(table);
        const TableInfo& b = alone->tableInfo(table);
        EXPECT_EQ(a.name, b.name);
        ASSERT_EQ(a.columns.size(), b.columns.size()) << table;
        for (size_t i = 0; i < a.columns.size(); ++i) {
            EXPECT_EQ(a.columns[i].name, b.columns[i].name) << table;
            EXPECT_EQ(a.columns[i].kind, b.columns[i].kind) << table << "." << a.columns[i].name;
            EXPECT_EQ(a.columns[i].notNull, b.columns[i].notNull) << table << "." << a.columns[i].name;
            EXPECT_EQ(a.columns[i].primaryKey, b.columns[i].primaryKey) << table << "." << a.columns[i].name;
            EXPECT_EQ(a.columns[i].defaultValue, b.columns[i].defaultValue) << table << "." << a.columns[i].name;
        }
    }
}

// Within a transaction rolled back whole on failure, plain writes are compiled OR FAIL: a failing
// statement keeps its earlier rows until the rollback, a statement naming its own conflict
// handling keeps it, and the text log's trigger still ignores a batch already listed.
TEST_F(LayerTest, OrFailWritesKeepTheirEarlierRowsAndLeaveOtherConflictClausesAlone) {
    db->executeScript(
        "CREATE TABLE TextLogEntry (EntryID INTEGER PRIMARY KEY, Entry TEXT NOT NULL);"
        "CREATE TABLE TextLogBatch (Batch INTEGER PRIMARY KEY);"
        "CREATE TRIGGER TextLogEntry_ins_Batch AFTER INSERT ON TextLogEntry BEGIN"
        " INSERT OR IGNORE INTO TextLogBatch (Batch) VALUES (NEW.EntryID >> 12); END;");
    db->execute("INSERT INTO Race (RaceID, RaceTitle, TechLevel) VALUES (1, 'A', 1), (2, 'B', 2)");
    const long long statements = db->counters().statements, changed = db->counters().rowsChanged;
    db->begin();
    db->setOrFail(true);
    EXPECT_THROW(db->execute("update Race set TechLevel = CASE WHEN RaceID = 2 THEN NULL ELSE 7 END"), VtError);
    EXPECT_EQ(db->scalar("SELECT TechLevel FROM Race WHERE RaceID = 1").toLong(), 7);
    // The same text again is the compiled OR FAIL statement kept for it.
    db->execute("update Race set TechLevel = 3 WHERE RaceID = 1");
    EXPECT_THROW(db->execute("update Race set TechLevel = CASE WHEN RaceID = 2 THEN NULL ELSE 7 END"), VtError);
    EXPECT_EQ(db->scalar("SELECT TechLevel FROM Race WHERE RaceID = 1").toLong(), 7);
    EXPECT_THROW(db->execute("  INSERT  INTO Fleet (FleetID, RaceID) SELECT RaceID, 5 FROM Race UNION ALL SELECT 1, 5"), VtError);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Fleet").toLong(), 2);
    db->execute("INSERT OR IGNORE INTO Race (RaceID, RaceTitle) VALUES (1, 'again')");
    db->execute("INSERT INTO TextLogEntry (Entry) VALUES ('one')");
    db->execute("INSERT INTO TextLogEntry (Entry) VALUES ('two')");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TextLogBatch").toLong(), 1);
    db->setOrFail(false);
    db->rollback();
    EXPECT_EQ(db->scalar("SELECT TechLevel FROM Race WHERE RaceID = 1").toLong(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Fleet").toLong(), 0);
    // Without it a failing statement undoes itself.
    EXPECT_THROW(db->execute("update Race set TechLevel = CASE WHEN RaceID = 2 THEN NULL ELSE 7 END"), VtError);
    EXPECT_EQ(db->scalar("SELECT TechLevel FROM Race WHERE RaceID = 1").toLong(), 1);
    // The counters saw the statements and the rows written.
    EXPECT_GE(db->counters().statements - statements, 11);
    EXPECT_GE(db->counters().rowsChanged - changed, 4);
}

TEST_F(LayerTest, ThePageCacheHoldsTheWholeFileWithinItsBounds) {
    struct Case {
        std::uintmax_t bytes;
        int kib;
    };
    const std::uintmax_t mib = 1024 * 1024;
    for (const Case& c : {Case{1 * mib, Database::kCacheKiB}, Case{400 * mib, 600 * 1024}, Case{2048 * mib, Database::kMaxCacheKiB}}) {
        const auto file = dir / "sized.mdb";
        { std::ofstream(file.string()).put('x'); }
        std::filesystem::resize_file(file, c.bytes);  // sparse: no disk is used
        EXPECT_EQ(Database::cacheKiBFor(file.string()), c.kib) << c.bytes;
    }
    EXPECT_EQ(Database::cacheKiBFor((dir / "missing.mdb").string()), Database::kCacheKiB);
}

TEST(VariantTest, Conversions) {
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant("12").toLong(), 12);
    EXPECT_EQ(Variant(true).toText(), "True");
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_THROW(Variant::null().toLong(), VtError);
    EXPECT_THROW(Variant("abc").toDouble(), VtError);
    EXPECT_THROW(Variant(5000000000LL).toLong(), VtError);
    EXPECT_EQ(Variant(1.042f).toText(), "1.042");
}

}  // namespace
