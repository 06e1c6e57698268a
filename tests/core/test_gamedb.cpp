// The game database as shipped: made encrypted and complete, rules data coherent, defaults as
// the program relies on them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "core/context.h"
#include "core/embedded.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/numbers.h"
#include "core/numbers.h"
#include "core/textlog.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class GameDbTest : public test::DbTest {};

std::vector<std::vector<std::string>> manifestRows(const std::string& suffix) {
    std::vector<std::vector<std::string>> out;
    for (const auto& f : embedded::files("rules/manifest/")) {
        if (f.path.size() < suffix.size() || f.path.substr(f.path.size() - suffix.size()) != suffix) continue;
        auto rows = parseCsv(f.content);
        for (size_t i = 1; i < rows.size(); ++i) out.push_back(rows[i]);
    }
    return out;
}

TEST_F(GameDbTest, NewGameDatabaseIsEncryptedAndComplete) {
    std::ifstream in(dir / "Veltrane.mdb", std::ios::binary);
    char head[16] = {};
    in.read(head, 16);
    EXPECT_NE(std::string(head, 15), "SQLite format 3");
    EXPECT_THROW(Database::open((dir / "Veltrane.mdb").string(), std::nullopt), VtError);
    auto missing = checkGameDatabase(db());
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM App").toLong(), 1);
    EXPECT_TRUE(report().hasTable("EnvVar"));
    EXPECT_EQ(report().scalar("SELECT count(*) FROM EnvVar").toLong(), 0);
}

TEST_F(GameDbTest, CreateRefusesExistingFileAndLeavesItUntouched) {
    std::string path = (dir / "Veltrane.mdb").string();
    auto before = std::filesystem::file_size(path);
    EXPECT_THROW(createGameDatabase(path, "tovelmar57"), VtError);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_THROW(createReportDatabase((dir / "Report.mdb").string()), VtError);
}

TEST_F(GameDbTest, CheckReportsMissingTablesAndRows) {
    db().execute("DROP TABLE Fleet");
    auto named = manifestRows(".named.csv");
    ASSERT_FALSE(named.empty());
    const auto& row = named.front();
    db().execute("DELETE FROM \"" + row[0] + "\" WHERE \"" + row[1] + "\" = ?", {Variant(row[2])});
    auto missing = checkGameDatabase(db());
    auto has = [&](const std::string& s) {
        return std::find(missing.begin(), missing.end(), s) != missing.end();
    };
    EXPECT_TRUE(has("missing table Fleet"));
    EXPECT_TRUE(has("missing rules row " + row[0] + "." + row[1] + " = " + row[2]));
}

TEST_F(GameDbTest, FileMadeBeforeTheTextLogOpensComplete) {
    db().execute("DROP TABLE TextLogEntry");
    for (const char* owner : {"Game", "Fleet", "Race", "ReportTurn", "Ship"})
        db().execute(std::string("DROP TRIGGER ") + owner + "_del_TextLogEntry");
    ASSERT_FALSE(checkGameDatabase(db()).empty());
    addNewTables(db());
    auto missing = checkGameDatabase(db());
    EXPECT_TRUE(missing.empty()) << missing.front();
    addNewTables(db());  // nothing to add the second time
    EXPECT_TRUE(db().hasTable("TextLogEntry"));
}

// A file whose ships were indexed by race alone, and whose populated bodies, survey names, system
// numbers, messages flagged for deletion and sensor nets were not indexed, gets the covering and the partial indexes, with
// the planner's figures a new file has, so that its plans are those of a new file.
TEST_F(GameDbTest, FileWithTheOlderShipIndexesGetsTheNewOnesWithTheirFigures) {
    const char* added[] = {"ix_Ship_RaceID_ShipClassID", "ix_Ship_Shakedown", "ix_Ship_BattleMark", "ix_Ship_Live", "ix_Planet_Populated",
                           "ix_Moon_Populated", "ix_RaceSysSurvey_Summary", "ix_System_Summary", "ix_Message_Deleted",
                           "ix_RaceSysSurvey_SensorNet"};
    std::map<std::string, std::string> figures;
    for (const char* index : added) {
        figures[index] = db().scalar("SELECT stat FROM sqlite_stat1 WHERE idx = ?", {Variant(index)}).toTextOr("");
        ASSERT_FALSE(figures[index].empty()) << index;
        db().execute(std::string("DROP INDEX ") + index);
        db().execute("DELETE FROM sqlite_stat1 WHERE idx = ?", {Variant(index)});
    }
    addNewTables(db());
    addNewTables(db());  // nothing to add the second time
    for (const char* index : added)
        EXPECT_EQ(db().scalar("SELECT group_concat(stat) FROM sqlite_stat1 WHERE idx = ?", {Variant(index)}).toTextOr(""), figures[index])
            << index;
    auto plan = [&](const std::string& sql) {
        std::string out;
        Database::Statement st = db().prepare("EXPLAIN QUERY PLAN " + sql);
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text(st.get(), 3)) out += reinterpret_cast<const char*>(text) + std::string("\n");
        return out;
    };
    db().execute("ANALYZE sqlite_master");  // the figures read again, as the next opening does
    EXPECT_NE(plan("SELECT ShipClassID, count(*) FROM Ship WHERE RaceID = 1 GROUP BY ShipClassID").find("COVERING INDEX ix_Ship_RaceID_ShipClassID"),
              std::string::npos);
    EXPECT_NE(plan("UPDATE Ship SET Shakedown = 0 WHERE Shakedown <> 0 AND RaceID IN (1, 2)").find("ix_Ship_Shakedown"), std::string::npos);
    EXPECT_NE(plan("UPDATE Ship SET CrewGradeAdvanceID = 1 WHERE CrewGradeAdvanceID = 4 AND RaceID IN (1, 2)").find("ix_Ship_BattleMark"),
              std::string::npos);
    EXPECT_NE(plan("SELECT s.RaceID, s.ShipID, s.ShipClassID FROM Ship s JOIN Race r ON r.RaceID = s.RaceID WHERE r.GameID = 1 AND s.Destroyed = 0")
                  .find("COVERING INDEX ix_Ship_Live"),
              std::string::npos);
    EXPECT_NE(plan("SELECT b.PlanetID FROM Planet b JOIN Star st ON st.StarID = b.StarID JOIN System s ON s.SystemID = st.SystemID"
                   " WHERE s.GameID = 1 AND (b.RaceID <> 0 OR b.RaceID2 <> 0 OR b.OccupyingRaceID <> 0 OR b.OccupyingRaceID2 <> 0"
                   " OR b.AmalgamatedRaceID <> 0 OR b.AmalgamatedRaceID2 <> 0)")
                  .find("ix_Planet_Populated"),
              std::string::npos);
    EXPECT_NE(plan("SELECT SystemID, Name, DetailedPoints, RoughPoints FROM RaceSysSurvey WHERE RaceID = 1 ORDER BY SystemID")
                  .find("COVERING INDEX ix_RaceSysSurvey_Summary"),
              std::string::npos);
    EXPECT_NE(plan("SELECT SystemID, SystemNumber, SystemTypeID FROM System WHERE GameID = 1 ORDER BY SystemNumber, SystemID")
                  .find("COVERING INDEX ix_System_Summary"),
              std::string::npos);
    // The month's purge reads the flagged messages only, not every message's text.
    const std::string purge = plan("SELECT MessageID FROM Message WHERE \"Delete\" = 1 AND ArrivalTurn <= 3");
    EXPECT_NE(purge.find("INDEX ix_Message_Deleted"), std::string::npos) << purge;
    // The impulse's report reads a system's sensor nets, not all its survey rows.
    const std::string nets = plan("SELECT RaceID FROM RaceSysSurvey WHERE SystemID = 5 AND SensorNet = 1 ORDER BY RaceID");
    EXPECT_NE(nets.find("INDEX ix_RaceSysSurvey_SensorNet"), std::string::npos) << nets;
}

// A file whose log has the owner index from before the batches, or the batches of 65,536: its
// entries stay readable and removable, and new ones find the batch index.
TEST_F(GameDbTest, FileWithAnOlderLogIndexGetsTheBatchesOf4096) {
    const char* olderIndexes[] = {
        "CREATE INDEX ix_TextLogEntry_Owner ON TextLogEntry (Kind, OwnerID, GameTurn)",
        "CREATE INDEX ix_TextLogEntry_BatchOwner ON TextLogEntry (Kind, (EntryID >> 16), OwnerID, GameTurn)",
    };
    for (const char* older : olderIndexes) {
        SCOPED_TRACE(older);
        db().execute("DELETE FROM TextLogEntry");
        db().execute("DROP TRIGGER TextLogEntry_ins_Batch");
        db().execute("DROP TABLE TextLogBatch");
        db().execute("DROP INDEX ix_TextLogEntry_BatchOwner4K");
        db().execute(older);
        if (std::string(older).find(">> 16") != std::string::npos) {
            db().execute("CREATE TABLE TextLogBatch (Batch INTEGER PRIMARY KEY)");
            db().execute("CREATE TRIGGER TextLogEntry_ins_Batch AFTER INSERT ON TextLogEntry BEGIN INSERT OR IGNORE INTO TextLogBatch "
                         "VALUES (NEW.EntryID >> 16); END");
        }
        db().execute("INSERT INTO TextLogEntry (EntryID, Kind, OwnerID, Entry) VALUES (70000, 2, 7, 'b'), (5, 2, 7, 'a'), (6, 2, 8, 'x')");
        addNewTables(db());
        EXPECT_EQ(loggedText(db(), TextLog::FleetHistory, 7, "<"), "<ab");
        EXPECT_EQ(db().scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('ix_TextLogEntry_Owner', 'ix_TextLogEntry_BatchOwner')").toLong(), 0);
        appendText(db(), TextLog::FleetHistory, 7, "c");
        clearEntries(db(), TextLog::FleetHistory, 8);
        EXPECT_EQ(loggedText(db(), TextLog::FleetHistory, 7, ""), "abc");
        EXPECT_EQ(loggedText(db(), TextLog::FleetHistory, 8, ""), "");
        EXPECT_TRUE(checkGameDatabase(db()).empty());
    }
}

// A complex lies where its complex fleet is, however it is made, re-linked or moved; a file
// made before this is kept gets the rule and its complexes placed when opened.
TEST_F(GameDbTest, ShipyardsFollowTheirComplexFleet) {
    auto fleet = [&](int system) {
        db().execute("INSERT INTO Fleet (RaceID, FleetName, SystemID) VALUES (1, 'F', ?)", {Variant(system)});
        return db().lastInsertId();
    };
    auto placeOf = [&](long long yard) {
        return db().scalar("SELECT SystemID FROM Shipyards WHERE ShipyardID = ?", {Variant(yard)}).toLong();
    };
    const long long f1 = fleet(11), f2 = fleet(22);
    db().execute("INSERT INTO Shipyards (RaceID, ShipyardName, ComplexFleetID) VALUES (1, 'Y', ?)", {Variant(f1)});
    const long long yard = db().lastInsertId();
    EXPECT_EQ(placeOf(yard), 11);
    db().execute("UPDATE Fleet SET SystemID = 12 WHERE FleetID = ?", {Variant(f1)});
    EXPECT_EQ(placeOf(yard), 12);
    db().execute("UPDATE Shipyards SET ComplexFleetID = ? WHERE ShipyardID = ?", {Variant(f2), Variant(yard)});
    EXPECT_EQ(placeOf(yard), 22);
    db().execute("UPDATE Shipyards SET ComplexFleetID = 999 WHERE ShipyardID = ?", {Variant(yard)});
    EXPECT_EQ(placeOf(yard), 22);  // no such fleet: it stays where it was

    for (const char* t : {"Shipyards_place_ins", "Shipyards_place_upd", "Fleet_place_Shipyards"})
        db().execute(std::string("DROP TRIGGER ") + t);
    db().execute("UPDATE Shipyards SET ComplexFleetID = ?, SystemID = 0 WHERE ShipyardID = ?", {Variant(f1), Variant(yard)});
    addNewTables(db());
    EXPECT_EQ(placeOf(yard), 12);
    db().execute("UPDATE Fleet SET SystemID = 13 WHERE FleetID = ?", {Variant(f1)});
    EXPECT_EQ(placeOf(yard), 13);
}

TEST_F(GameDbTest, ChanceTablesAscendAndCoverTheirRolls) {
    auto ranges = manifestRows(".ranges.csv");
    ASSERT_FALSE(ranges.empty());
    for (const auto& r : ranges) {
        ASSERT_GE(r.size(), 4u);
        const std::string& table = r[0];
        const std::string& column = r[1];
        double minRoll = std::stod(r[2]);
        double maxRoll = std::stod(r[3]);
        SCOPED_TRACE(table + "." + column);
        Recordset rs = db().openRecordset("SELECT \"" + column + "\" FROM \"" + table + "\"");
        std::vector<double> bounds;
        for (; !rs.eof(); rs.moveNext()) {
            ASSERT_FALSE(rs.field(0).isNull()) << "a band without a bound";
            // Rows below the lowest roll are never chosen (other lists use them).
            if (rs.field(0).toDouble() >= minRoll) bounds.push_back(rs.field(0).toDouble());
        }
        ASSERT_FALSE(bounds.empty());
        std::sort(bounds.begin(), bounds.end());
        EXPECT_TRUE(std::adjacent_find(bounds.begin(), bounds.end()) == bounds.end()) << "two bands share a bound";
        EXPECT_GE(bounds.back(), maxRoll) << "the highest roll finds no band";
    }
}

TEST_F(GameDbTest, ReferencesInsideRulesDataResolve) {
    auto refs = manifestRows(".refs.csv");
    ASSERT_FALSE(refs.empty());
    for (const auto& r : refs) {
        ASSERT_GE(r.size(), 4u);
        SCOPED_TRACE(r[0] + "." + r[1] + " -> " + r[2] + "." + r[3]);
        Variant dangling = db().scalar(
            "SELECT count(*) FROM \"" + r[0] + "\" a WHERE a.\"" + r[1] + "\" IS NOT NULL AND a.\"" + r[1] +
            "\" <> 0 AND a.\"" + r[1] + "\" <> '' AND NOT EXISTS (SELECT 1 FROM \"" + r[2] + "\" b WHERE b.\"" +
            r[3] + "\" = a.\"" + r[1] + "\")");
        EXPECT_EQ(dangling.toLong(), 0);
    }
}

// Every number of the rules files arrives as written, fractions included, whatever the
// column's declared type.
TEST_F(GameDbTest, RulesNumbersArriveAsWritten) {
    for (const auto& f : embedded::files("rules/")) {
        if (f.path.find("/manifest/") != std::string::npos) continue;
        auto rows = parseCsv(f.content);
        if (rows.size() < 2) continue;
        std::string table = f.path.substr(f.path.find_last_of('/') + 1);
        table = table.substr(0, table.size() - 4);
        for (size_t k = 0; k < rows[0].size(); ++k) {
            std::vector<double> want;
            bool numeric = true;
            for (size_t r = 1; r < rows.size() && numeric; ++r) {
                double d;
                if (rows[r][k].empty()) continue;
                if (!parseNumber(rows[r][k], d)) numeric = false;
                else want.push_back(d);
            }
            if (!numeric || want.empty()) continue;
            SCOPED_TRACE(table + "." + rows[0][k]);
            std::vector<double> got;
            Recordset rs = db().openRecordset("SELECT \"" + rows[0][k] + "\" FROM \"" + table + "\" WHERE \"" +
                                              rows[0][k] + "\" IS NOT NULL AND \"" + rows[0][k] + "\" <> ''");
            for (; !rs.eof(); rs.moveNext()) got.push_back(rs.field(0).toDouble());
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            if (got.size() > want.size()) continue;  // empty fields took the column's default
            EXPECT_EQ(got, want);
        }
    }
}

// A row added with only its key columns reads back the defaults the program relies on.
TEST_F(GameDbTest, NewRowsTakeTheDefaultsCallersRelyOn) {
    struct Case {
        const char* table;
        const char* column;
        Variant want;
    } cases[] = {
        {"Game", "GameTurn", 0},          {"Game", "GameImpulse", 1},       {"Game", "MissileTracking", false},
        {"Race", "UnreadMessages", false}, {"Race", "TechLevel", 0},         {"Message", "Read", false},
        {"Message", "Delete", false},      {"Fleet", "ReadinessID", 3},       {"Fleet", "SystemID", 0},
        {"Ship", "FleetID", 0},            {"ShipClass", "HullSpaces", 0},    {"Shipyards", "ComplexFleetID", 0},
        {"System", "GameID", 0},           {"Commander", "DatagroupID", 0}, 
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        Recordset rs = db().openRecordset(std::string("SELECT * FROM \"") + c.table + "\"");
        rs.addNew();
        Variant v = rs[c.column];
        rs.update();
        EXPECT_EQ(v, c.want);
        EXPECT_EQ(v.type(), c.want.type());
    }
}

TEST_F(GameDbTest, DatabaseCarriesOutItsOwnDeletions) {
    long long fleet = insert("Fleet", {{"FleetName", "Doomed"}});
    insert("Ship", {{"FleetID", fleet}, {"ShipName", "Gone"}});
    long long rank = insert("Ranks", {{"RankName", "Commodore"}});
    insert("Commander", {{"RankID", rank}, {"Name", "Vashti"}});
    db().execute("DELETE FROM Fleet WHERE FleetID = ?", {fleet});
    db().execute("DELETE FROM Ranks WHERE RankID = ?", {rank});
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Ship WHERE ShipName = 'Gone'").toLong(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Commander WHERE Name = 'Vashti'").toLong(), 0);
}

TEST_F(GameDbTest, DeletedIdentifiersAreNotHandedOutAgain) {
    long long a = insert("Ship", {{"ShipName", "First"}});
    db().execute("DELETE FROM Ship WHERE ShipID = ?", {a});
    long long b = insert("Ship", {{"ShipName", "Second"}});
    EXPECT_GT(b, a);
}

// Overwrites 4 KB of `file` at `offset` with bytes no page holds.
void damage(const std::filesystem::path& file, std::streamoff offset) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    std::string junk(4096, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xff);
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST_F(GameDbTest, DamagedPagesAreNamedDamagedNotBlamedOnThePassword) {
    const auto file = dir / "Veltrane.mdb";
    ctx().game.reset();
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file));
    const auto good = dir / "good.mdb";
    std::filesystem::copy_file(file, good);
    for (std::streamoff offset : {std::streamoff(8192), size / 2, size - 8192}) {
        std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
        damage(file, offset);
        try {
            auto db = Database::open(file.string(), ctx().settings.databasePassword);
            checkGameDatabase(*db);
            ADD_FAILURE() << "damage at " << offset << " went unnoticed";
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::Damaged) << offset << ": " << e.description();
            EXPECT_NE(e.description().find("damaged"), std::string::npos);
            EXPECT_EQ(e.description().find("password"), std::string::npos);
        }
    }
    // The undamaged file passes.
    std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
    auto db = Database::open(file.string(), ctx().settings.databasePassword);
    EXPECT_TRUE(checkGameDatabase(*db).empty());
}

TEST(GameDbFileTest, CheckOnANonDatabaseFileSaysSo) {
    auto d = test::makeTempDir();
    std::ofstream(d / "junk.mdb") << "this is not a database at all";
    try {
        Database::open((d / "junk.mdb").string(), std::string("tovelmar57"));
        FAIL();
    } catch (const VtError& e) {
        EXPECT_NE(e.description().find("junk.mdb"), std::string::npos);
        EXPECT_EQ(e.description().find("tovelmar57"), std::string::npos);
    }
    std::filesystem::remove_all(d);
}

}  // namespace
