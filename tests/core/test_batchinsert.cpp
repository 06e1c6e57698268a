// Rows written in a few statements: values put straight into the statements, keyed updates.
#include <gtest/gtest.h>

#include <string>

#include "core/batchinsert.h"
#include "core/errors.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class BatchWriteTest : public test::DbTest {};

const char* const kHistoryHead = "INSERT INTO MaintenanceHistory (RaceID, GameTurn, Description, Maintenance) VALUES";

// 300 rows take statements of 128, 128, 32, 8 and 4 rows (four values a row): each row lands in
// the order given with the values of its kind, a null among them.
TEST_F(BatchWriteTest, RowsPutStraightGoInInOrderWithTheirKinds) {
    insertRows(kHistoryHead, 4, 300, [](size_t i, RowBinder& row) {
        row << static_cast<int64_t>(7) << static_cast<int32_t>(i);
        if (i == 5)
            row.null();
        else
            row << std::string_view("line " + std::to_string(i));
        row << 0.5 * static_cast<double>(i);
    });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MaintenanceHistory WHERE RaceID = 7").toLong(), 300);
    // In rowid order as given.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MaintenanceHistory a JOIN MaintenanceHistory b ON b.rowid = a.rowid + 1"
                          " WHERE a.RaceID = 7 AND b.GameTurn <> a.GameTurn + 1")
                  .toLong(),
              0);
    EXPECT_EQ(db().scalar("SELECT Description FROM MaintenanceHistory WHERE RaceID = 7 AND GameTurn = 299").toText(), "line 299");
    EXPECT_TRUE(db().scalar("SELECT Description FROM MaintenanceHistory WHERE RaceID = 7 AND GameTurn = 5").isNull());
    EXPECT_EQ(db().scalar("SELECT typeof(Maintenance) || Maintenance FROM MaintenanceHistory WHERE RaceID = 7 AND GameTurn = 3").toText(),
              "real1.5");
    // A row short of a value is refused before its statement runs.
    EXPECT_THROW(insertRows(kHistoryHead, 4, 2, [](size_t i, RowBinder& row) {
                     row << static_cast<int64_t>(8) << static_cast<int32_t>(i) << std::string_view("x");
                 }),
                 VtError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MaintenanceHistory WHERE RaceID = 8").toLong(), 0);
}

// Each form of the keyed update changes exactly the rows it is given, by their key.
TEST_F(BatchWriteTest, KeyedUpdatesChangeOnlyTheRowsGiven) {
    insertRows(kHistoryHead, 4, 10, [](size_t i, RowBinder& row) {
        row << static_cast<int64_t>(9) << static_cast<int32_t>(i) << std::string_view("before") << 1.0;
    });
    const int64_t first = db().scalar("SELECT MIN(rowid) FROM MaintenanceHistory WHERE RaceID = 9").toLongLong();
    // Rows 0, 2, 4 one by one (and a key of no row, which changes nothing); rows 1 and 3 staged;
    // row 5's description kept by a null.
    EXPECT_EQ(updateEachByKey("MaintenanceHistory", "rowid", {"Maintenance", "Description"}, 4,
                              [&](size_t i, RowBinder& row) {
                                  row << (i == 3 ? first + 100 : first + static_cast<int64_t>(2 * i)) << 2.0 << std::string_view("each");
                              }),
              3);
    updateByKey("MaintenanceHistory", "rowid", {"Maintenance"}, 2,
                [&](size_t i, RowBinder& row) { row << first + static_cast<int64_t>(2 * i + 1) << 3.0; });
    updateByKeyKeeping("MaintenanceHistory", "rowid", {"Description", "Maintenance"}, {Variant(first + 5), Variant(), Variant(4.0)});
    std::string got;
    for (int64_t r = first; r < first + 10; ++r)
        got += db().scalar("SELECT Description || ':' || Maintenance FROM MaintenanceHistory WHERE rowid = ?", {Variant(r)}).toText() + " ";
    EXPECT_EQ(got,
              "each:2.0 before:3.0 each:2.0 before:3.0 each:2.0 before:4.0 before:1.0 before:1.0 before:1.0 before:1.0 ");
    EXPECT_THROW(updateEachByKey("MaintenanceHistory", "rowid", {"Maintenance"}, 1, [&](size_t, RowBinder& row) { row << first; }),
                 VtError);
}

}  // namespace
