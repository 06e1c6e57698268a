// No column is written as an infinity or no number: a value bound to be stored, or one a
// statement's arithmetic makes, is refused naming its table and column, and the action that wrote
// it leaves nothing behind. The month's figures are held at their type's largest instead, and
// noted with their row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/action.h"
#include "core/batchinsert.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/sqltext.h"
#include "core/heldfigures.h"
#include "core/numbers.h"
#include "support/fixture.h"

using namespace vt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class UnheldFigureTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().execute("INSERT INTO EconomicTurns (RaceID, TransferIn) VALUES (7, 1e308)");
    }
    double transferIn() { return db().scalar("SELECT TransferIn FROM EconomicTurns WHERE RaceID = 7").toDouble(); }
    // The message of what `write` raises, "" when it raises nothing.
    template <class F>
    std::string refusalOf(F&& write) {
        try {
            write();
        } catch (const VtError& e) {
            return e.description();
        }
        return "";
    }
};

TEST(WrittenPlace, NamesTheTableAndColumnAValueIsStoredIn) {
    struct Case {
        const char* sql;
        int place;
        const char* table;  // nullptr: not written
        const char* column;
    };
    const Case cases[] = {
        {"UPDATE EconomicTurns SET TransferIn = TransferIn + ? WHERE RaceID = ?", 1, "EconomicTurns", "TransferIn"},
        {"UPDATE EconomicTurns SET TransferIn = TransferIn + ? WHERE RaceID = ?", 2, nullptr, nullptr},
        {"UPDATE OR FAIL \"Fleet\" SET \"OBMaint\" = ?, OutOfSupply = ? WHERE FleetID = ?", 2, "Fleet", "OutOfSupply"},
        {"UPDATE Fleet SET OBMaint = MIN(?, (SELECT x FROM y WHERE z = 1)), Name = 'a=b' WHERE FleetID = ?", 1, "Fleet", "OBMaint"},
        {"INSERT INTO main.ReportTurn (RaceID, GameTurn, Balance) VALUES (?, ?, ?)", 3, "ReportTurn", "Balance"},
        {"INSERT OR REPLACE INTO T (a, b) VALUES (?, COALESCE(?, 0)), (?, ?)", 2, "T", "b"},
        {"INSERT INTO T (a, b) VALUES (?, COALESCE(?, 0)), (?, ?)", 3, "T", "a"},
        {"INSERT INTO T (a, b) SELECT ?, ? FROM U WHERE c < ?", 2, "T", "b"},
        {"INSERT INTO T (a, b) SELECT ?, ? FROM U WHERE c < ?", 3, nullptr, nullptr},
        {"INSERT INTO T VALUES (?1, ?2)", 2, "T", ""},
        {"UPDATE T SET a = :v, b = :w WHERE c = :v", 2, "T", "b"},
        {"SELECT * FROM T WHERE a < ?", 1, nullptr, nullptr},
        {"DELETE FROM T WHERE a < ?", 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto p = writtenPlace(c.sql, c.place);
        if (!c.table) {
            EXPECT_FALSE(p) << c.sql << " @" << c.place;
            continue;
        }
        ASSERT_TRUE(p) << c.sql << " @" << c.place;
        EXPECT_EQ(p->table, c.table) << c.sql;
        EXPECT_EQ(p->column, c.column) << c.sql << " @" << c.place;
    }
}

TEST(WorksValuesOut, OnlyAStatementThatWorksAFigureOutIsReadBackAfterIt) {
    struct Case {
        const char* sql;
        bool works;
    };
    const Case cases[] = {
        {"INSERT INTO T (a, b) VALUES (?, ?), (?, 'x')", false},
        {"INSERT INTO T (a, b) VALUES (?, ? * 2)", true},
        {"INSERT INTO T (a, b) SELECT a, b FROM U", true},
        {"UPDATE T SET a = ?, b = 0, c = NULL WHERE d = e + 1", false},
        {"UPDATE OR FAIL T SET a = a + ? WHERE d = ?", true},
        {"UPDATE T SET a = MAX(?, 0) WHERE d = ?", true},
        {"UPDATE T SET a = b WHERE d = ?", true},
        {"UPDATE T SET a = (SELECT SUM(x) FROM U)", true},
    };
    for (const Case& c : cases) EXPECT_EQ(worksValuesOut(c.sql), c.works) << c.sql;
}

TEST_F(UnheldFigureTest, ABoundInfinityOrNoNumberIsRefusedNamingItsColumnAndNothingIsStored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(refusalOf([&] { db().execute("UPDATE EconomicTurns SET TransferIn = ? WHERE RaceID = 7", {kInf}); }),
              "EconomicTurns.TransferIn would be stored as infinity, which no figure of the game holds; it was not stored.");
    EXPECT_EQ(refusalOf([&] { db().execute("INSERT INTO EconomicTurns (RaceID, Maintenance) VALUES (?, ?)", {8, nan}); }),
              "EconomicTurns.Maintenance would be stored as no number, which no figure of the game holds; it was not stored.");
    // Through a dynaset's edit, and many rows put at once.
    EXPECT_EQ(refusalOf([&] {
                  Recordset r = db().openRecordset("SELECT * FROM EconomicTurns WHERE RaceID = 7");
                  r.edit();
                  r.set("StartingBalance", -kInf);
                  r.update();
              }),
              "EconomicTurns.StartingBalance would be stored as minus infinity, which no figure of the game holds; it was not stored.");
    EXPECT_EQ(refusalOf([&] {
                  insertRows("INSERT INTO EconomicTurns (RaceID, Income) VALUES", 2, 2,
                             [](size_t row, RowBinder& out) { out << static_cast<int64_t>(20 + row) << (row ? kInf : 1.0); });
              }),
              "EconomicTurns.Income would be stored as infinity, which no figure of the game holds; it was not stored.");
    EXPECT_EQ(transferIn(), 1e308);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE RaceID <> 7").toLong(), 0);
    // A value that only compares or reads is no figure stored.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE TransferIn < ?", {kInf}).toLong(), 1);
    db().execute("UPDATE EconomicTurns SET Income = 2 WHERE TransferIn < ?", {kInf});
    EXPECT_EQ(db().scalar("SELECT Income FROM EconomicTurns WHERE RaceID = 7").toDouble(), 2);
}

TEST_F(UnheldFigureTest, AnActionWhoseArithmeticMakesAFigureInfiniteFailsClosedNamingTheColumn) {
    ctx().settings.contactAddress = "referee@example.org";
    // A transfer of 1e308 onto 1e308, as a command without its own check would book it.
    const bool ok = runAction("cmdTransfer_Click", [&] {
        db().execute("INSERT INTO EconomicTurns (RaceID) VALUES (8)");
        db().execute("UPDATE EconomicTurns SET TransferIn = TransferIn + ? WHERE RaceID = ?", {1e308, 7});
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(transferIn(), 1e308);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE RaceID = 8").toLong(), 0);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_NE(dlg.shown[0].text.find("EconomicTurns.TransferIn would be stored as infinity, which no figure of the game holds; it was not stored."),
              std::string::npos)
        << dlg.shown[0].text;
    // A finite sum goes through.
    EXPECT_TRUE(runAction("cmdTransfer_Click", [&] { db().execute("UPDATE EconomicTurns SET TransferIn = TransferIn - ? WHERE RaceID = 7", {1e308}); }));
    EXPECT_EQ(transferIn(), 0);
}

TEST_F(UnheldFigureTest, TheMonthHoldsAFigureAtItsTypesLargestAndNotesItsRowOnce) {
    struct Case {
        double worked;
        FigureKind kind;
        double held;
    };
    const Case cases[] = {
        {kInf, FigureKind::Double, kLargestShownFigure},      {-kInf, FigureKind::Double, -kLargestShownFigure},
        {4e38, FigureKind::Single, kLargestSingleFigure},     {-4e38, FigureKind::Single, -kLargestSingleFigure},
        {std::nan(""), FigureKind::Double, 0},                {3e38, FigureKind::Single, 3e38},
        {-1.5e308, FigureKind::Double, -1.5e308},
    };
    {
        HeldFigureNotes notes;
        for (const Case& c : cases) EXPECT_EQ(holdFigure(c.worked, c.kind, [] { return std::string("X.Y of row 1"); }), c.held) << c.worked;
        EXPECT_EQ(holdFigure(kInf, FigureKind::Double, [] { return std::string("X.Z of row 2"); }), kLargestShownFigure);
        // The same figure held again by a later stage is told once, at what it first worked out.
        const std::vector<std::string> told = takeHeldFigures();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], "X.Y of row 1 worked out at infinity from the stored rows, which no figure of its column holds; the month held it at 1.79769313486231e+308.");
        EXPECT_EQ(told[1], "X.Z of row 2 worked out at infinity from the stored rows, which no figure of its column holds; the month held it at 1.79769313486231e+308.");
        // SQL's form, for a figure a statement works out.
        db().execute("UPDATE EconomicTurns SET TransferIn = vt_held(TransferIn * 10, 'D', 'EconomicTurns.TransferIn of RaceID ' || RaceID)");
        EXPECT_EQ(transferIn(), kLargestShownFigure);
        EXPECT_EQ(takeHeldFigures(), std::vector<std::string>{"EconomicTurns.TransferIn of RaceID 7 worked out at infinity from the stored rows, which no "
                                                              "figure of its column holds; the month held it at 1.79769313486231e+308."});
        EXPECT_EQ(heldFigureLine("P", std::nan(""), 0), "P worked out as no number from the stored rows, which no figure of its column holds; the month held it at 0.");
    }
    // Outside the month a figure is held without a note.
    EXPECT_EQ(holdFigure(kInf, FigureKind::Single, [] { return std::string("X.Y of row 3"); }), kLargestSingleFigure);
    EXPECT_TRUE(takeHeldFigures().empty());
}

}  // namespace
