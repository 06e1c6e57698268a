// The plans of the statements the tests ran (collected by the test programs into the folder
// VT_SQL_SEEN names, whichever tests ctest was asked to run) on a new game database, whose statistics describe a campaign of 16,000
// systems and 200,000 ships. A statement that is given an id fails when its plan scans a large
// table, or searches one through an index whose key holds a large part of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <sqlite3.h>

#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/gamedb.h"
#include "core/builtinkey.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

// Tables with at least this many rows in the statistics are large.
constexpr double kLargeTable = 10000;
// An index key matching at least this share of its table's rows is skewed.
constexpr double kSkewedShare = 0.1;

struct Stats {
    std::map<std::string, double> rows;                  // table -> rows
    std::map<std::string, std::vector<double>> perKey;   // index -> rows per key prefix (1, 2, ...)
    std::map<std::string, std::string> tableOf;          // index -> table
};

Stats readStats(Database& db) {
    Stats s;
    auto rs = db.openRecordset("SELECT tbl, idx, stat FROM sqlite_stat1", {}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const std::string table = rs.field(0).toTextOr(""), index = rs.field(1).toTextOr("");
        std::istringstream in(rs.field(2).toTextOr(""));
        double n = 0;
        in >> n;
        s.rows[table] = std::max(s.rows[table], n);
        std::vector<double> keys;
        for (double k; in >> k;) keys.push_back(k);
        if (!index.empty()) {
            s.perKey[index] = keys;
            s.tableOf[index] = table;
        }
    }
    return s;
}

std::vector<std::string> collected(const fs::path& folder) {
    std::set<std::string> all;
    if (fs::is_directory(folder))
        for (const auto& f : fs::directory_iterator(folder)) {
            std::ifstream in(f.path(), std::ios::binary);
            for (std::string sql; std::getline(in, sql, '\0');)
                if (!sql.empty()) all.insert(sql);
        }
    return {all.begin(), all.end()};
}

std::string upperStart(const std::string& sql) {
    std::string s;
    for (char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c)) && s.empty()) continue;
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool isQuery(const std::string& sql) {
    static const std::set<std::string> kinds = {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"};
    return kinds.count(upperStart(sql)) > 0;
}

// An id column compared with a bound value: "FleetID = ?", "s.ShipID = ?2", "? = RaceID". The
// game's id does not count: a game's rows are most of the file.
bool givesId(const std::string& sql) {
    static const std::regex id(R"((\w*ID)\s*=\s*[?:@$]|[?][0-9]*\s*=\s*(?:\w+\.)?(\w*ID)\b)", std::regex::icase);
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), id); it != std::sregex_iterator(); ++it) {
        std::string column = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        std::transform(column.begin(), column.end(), column.begin(), ::tolower);
        if (column != "gameid") return true;
    }
    return false;
}

class QueryPlans : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vt-plans-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string key = std::string(kBuiltInDatabasePassword);
        createGameDatabase((dir_ / "Veltrane.mdb").string(), key);
        db_ = Database::open((dir_ / "Veltrane.mdb").string(), key);
        stats_ = readStats(*db_);
    }
    void TearDown() override {
        db_.reset();
        fs::remove_all(dir_);
    }

    // The faults of one statement's plan, in words; empty when its plan is sound.
    std::vector<std::string> faults(const std::string& sql) {
        std::vector<std::string> out;
        if (!givesId(sql)) return out;
        static const std::regex scan(R"(^SCAN TABLE (\w+))");
        static const std::regex search(R"(^SEARCH TABLE (\w+)(?: AS \w+)? USING (?:COVERING )?INDEX (\w+) \(([^)]*)\))");
        // Compiled without values: the plan does not depend on them.
        Database::Statement plan = db_->prepare("EXPLAIN QUERY PLAN " + sql);
        while (sqlite3_step(plan.get()) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(plan.get(), 3);
            const std::string detail = text ? reinterpret_cast<const char*>(text) : "";
            std::smatch m;
            if (std::regex_search(detail, m, scan) && rows(m[1]) >= kLargeTable) {
                out.push_back(detail);
            } else if (std::regex_search(detail, m, search) && rows(m[1]) >= kLargeTable) {
                const std::string constraint = m[3];
                if (constraint == "GameID=?") continue;  // the statement asks for the game's rows
                const auto keys = std::count(constraint.begin(), constraint.end(), '=');
                const auto& perKey = stats_.perKey[m[2]];
                if (keys > 0 && static_cast<size_t>(keys) <= perKey.size() &&
                    perKey[static_cast<size_t>(keys) - 1] >= kSkewedShare * rows(m[1]))
                    out.push_back(detail);
            }
        }
        return out;
    }

    double rows(const std::string& table) {
        auto it = stats_.rows.find(table);
        return it == stats_.rows.end() ? 0 : it->second;
    }

    fs::path dir_;
    std::shared_ptr<Database> db_;
    Stats stats_;
};

TEST_F(QueryPlans, StatisticsDescribeALargeCampaign) {
    EXPECT_GE(rows("Ship"), 100000);
    EXPECT_GE(rows("RaceSysSurvey"), kLargeTable);
    EXPECT_GE(rows("WarpPoint"), kLargeTable);
}

TEST_F(QueryPlans, TheCheckFindsAScanAndASkewedSearch) {
    // A scan for one fleet, and a search by the higher command, which is 0 in nearly every row.
    EXPECT_FALSE(faults("SELECT ShipID FROM Ship NOT INDEXED WHERE FleetID = ?").empty());
    EXPECT_FALSE(faults("SELECT FleetID FROM Fleet INDEXED BY ix_Fleet_HigherCommandID WHERE HigherCommandID = 0 AND RaceID = ?").empty());
    EXPECT_TRUE(faults("SELECT ShipID FROM Ship WHERE FleetID = ? AND DatagroupID = 0").empty());
    EXPECT_TRUE(faults("SELECT count(*) FROM Ship").empty());  // no id given: the whole table is asked for
}

TEST_F(QueryPlans, EveryStatementTheSuiteRanStaysSelective) {
    const char* folder = std::getenv("VT_SQL_SEEN");
    const auto statements = folder ? collected(folder) : std::vector<std::string>{};
    if (statements.empty()) GTEST_SKIP() << "no statements were collected (run the whole suite through ctest)";
    // Temporary tables first, so that the statements over them compile; never one that a test made
    // under the name of a game table, which would hide that table from every statement after it.
    static const std::regex tempName(R"(^\s*CREATE\s+TEMP\w*\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:temp\.)?\"?(\w+))", std::regex::icase);
    for (const auto& sql : statements)
        if (upperStart(sql) == "CREATE" && sql.find("TEMP") != std::string::npos) {
            std::smatch m;
            if (std::regex_search(sql, m, tempName) &&
                db_->scalar("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {m[1].str()}).toLongOr(0) > 0)
                continue;
            try {
                db_->execute(sql);
            } catch (const VtError&) {
            }
        }
    int checked = 0;
    for (const auto& sql : statements) {
        if (!isQuery(sql)) continue;
        std::vector<std::string> found;
        try {
            found = faults(sql);
        } catch (const VtError&) {
            continue;  // a statement over the report database or a table a test made itself
        }
        ++checked;
        for (const auto& f : found) ADD_FAILURE() << f << "\n  in: " << sql;
    }
    // The tests ctest chose decide what is collected: a filtered run judges the statements it ran.
    if (checked == 0) GTEST_SKIP() << "none of the " << statements.size() << " statements run are over the game database";
    RecordProperty("checked", checked);
}

}  // namespace
}  // namespace vt
