// The system mapping window's centring, dropped boxes and notes.
#include "core/state.h"
#include "maps/systemmap.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

using namespace systemmap;

TEST(SystemMapCentring, TheWorkedPlacesAndLimits) {
    Scroll s = centreScroll(0, 0, 13725, 7800, 1);  // both below 0
    EXPECT_EQ(s.h, 0);
    EXPECT_EQ(s.v, 0);
    EXPECT_EQ(centreScroll(20000, 0, 8000, 7800, 10).h, 1661);  // 16607.5 -> 16608 -> 1660.8
    EXPECT_EQ(centreScroll(50000, 0, 10000, 7800, 1).h, kScrollMax);
    EXPECT_EQ(centreScroll(20000, 0, 8000, 7800, 0).h, 16608);  // a scale of 0 counts as 1
}

TEST(SystemMapDrop, OverviewDoublesThePlaceAndTheOffset) {
    const Coordinates o = droppedAt(1000, 500, {10, 20}, 5, true);
    EXPECT_EQ(o.x, 2100);
    EXPECT_EQ(o.y, 1200);
    const Coordinates f = droppedAt(1000, 500, {10, 20}, 5, false);
    EXPECT_EQ(f.x, 1050);
    EXPECT_EQ(f.y, 600);
}

class SystemMapTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        game().nGameID = g;
        me = build::race(db(), g).title("Me").insert();
        sol = build::system(db(), g).number(17).surveyedBy(me, "Sol", {{"Xcor", 300}, {"Ycor", 400}}).insert().id;
        build::system(db(), g).number(18).insert();
    }
    long long g = 0, me = 0, sol = 0;
};

TEST_F(SystemMapTest, FindsByNameThenByNumberThenNotAtAll) {
    auto f = findSystem(me, "sol");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->SystemID, sol);
    EXPECT_EQ(f->Xcor, 300);
    ASSERT_TRUE(findSystem(me, " 17"));
    EXPECT_FALSE(findSystem(me, "18"));  // a system it does not know
    EXPECT_FALSE(findSystem(me, ""));
    EXPECT_EQ(notFoundByName("Vega"), "Unable to find system named 'Vega'");
    EXPECT_TRUE(findSystemID(me, sol));
    EXPECT_FALSE(findSystemID(me, sol + 1));
    EXPECT_EQ(notFoundByID(42), "Unable to find system with an ID of 42");
}

TEST_F(SystemMapTest, ADropStoresTheRacesCoordinatesAndNotesKeepOrClear) {
    EXPECT_TRUE(changeLocation(me, sol, {2100, 1200}));
    EXPECT_EQ(findSystemID(me, sol)->Xcor, 2100);
    EXPECT_FALSE(changeLocation(me, sol + 1, {1, 1}));
    EXPECT_TRUE(dlg.sawText("ERROR - Missing record in Map.ChangeLocation. Notify "));

    EXPECT_EQ(systemNotes(me, sol), "No Notes");
    storeNotes(me, sol, "No Notes");
    storeNotes(me, sol, "");
    EXPECT_EQ(db().scalar("select count(*) from SystemNotes").toLongOr(0), 0);
    storeNotes(me, sol, "no notes");  // other letter case is a note
    EXPECT_EQ(systemNotes(me, sol), "no notes");
    storeNotes(me, sol, "Pirates");
    storeNotes(me, sol, "No Notes");
    EXPECT_EQ(systemNotes(me, sol), "Pirates");
    storeNotes(me, sol, "");
    EXPECT_EQ(systemNotes(me, sol), "No Notes");
}

}  // namespace
}  // namespace vt::test
