// Item groups and item totals of the system items window: names, places, status texts, totals.
#include <gtest/gtest.h>

#include "support.h"
#include "support/access.h"
#include "tactical/itemgroups.h"

namespace vt::test {
namespace {

using namespace tactical;

long long count(Database& db, const std::string& sql) { return db.scalar(sql).toLongOr(0); }

TEST_F(TacticalTest, NewGroupsNeedANameOfTheirOwnAndOnlyTheirRaceRenamesThem) {
    const RaceId race(static_cast<int32_t>(a));
    const SystemId system(static_cast<int32_t>(sys));
    NewItemGroup empty{playerOf(a), race, system, "", {}};
    EXPECT_EQ(run(empty).refusal, kEmptyGroupName);
    NewItemGroup pickets{playerOf(a), race, system, "Pickets", {}};
    ASSERT_TRUE(run(pickets).done);
    ASSERT_TRUE(pickets.made.real());
    NewItemGroup again{playerOf(a), race, system, "pickets", {}};
    EXPECT_EQ(run(again).refusal, kDuplicateGroupName);
    // Only in a system the race knows: the window keeps the system of the race shown before.
    const auto unknown = insert("System", {{"GameID", g}, {"SystemNumber", 2}});
    NewItemGroup elsewhere{playerOf(a), race, SystemId(static_cast<int32_t>(unknown)), "Pickets", {}};
    EXPECT_EQ(run(elsewhere).refusal, "The race has no record of that system");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ItemGroup"), 1);
    RenameItemGroup blank{playerOf(a), pickets.made, "", false};
    EXPECT_EQ(run(blank).refusal, kEmptyGroupName);
    // Renaming was open to anyone: now only the group's race (or the Space Master) renames it.
    RenameItemGroup theirs{playerOf(b), pickets.made, "Taken", false};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    RenameItemGroup outer{playerOf(a), pickets.made, "Outer Screen", false};
    ASSERT_TRUE(run(outer).done);
    EXPECT_TRUE(outer.renamed);
    EXPECT_EQ(db().scalar("SELECT ItemGroupName FROM ItemGroup").toText(), "Outer Screen");
}

TEST_F(TacticalTest, PositionsByClockAndDistanceFromABodyWithTheirStatusTexts) {
    insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}});
    const ItemGroupId g(static_cast<int32_t>(insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys}, {"ItemGroupName", "Mines"}})));
    struct Case {
        double radian, distance;
        double x, y;
    } cases[] = {{4, 0.25, 62, 0}, {4, 0.75, 188, 0}, {1, 4, 0, -1000}, {0, 9, 0, 0}, {1, 8e6, 0, -2e9},
                 // Outside 1 to 12 the group is on the body; a fraction rounds, halves to even.
                 {13, 4, 0, 0}, {-3, 4, 0, 0}, {3.5, 4, 1000, 0}, {4.5, 4, 1000, 0}, {0.5, 4, 0, 0}, {1e9, 4, 0, 0}};
    for (const Case& c : cases) {
        SaveGroupPosition cmd{playerOf(a), g, 0, 0, c.radian, c.distance, "Alpha-A"};
        ASSERT_TRUE(run(cmd).done);
        EXPECT_EQ(db().scalar("SELECT Xcor FROM ItemGroup").toDouble(), c.x) << c.radian << " " << c.distance;
        EXPECT_EQ(db().scalar("SELECT Ycor FROM ItemGroup").toDouble(), c.y) << c.radian << " " << c.distance;
    }
    // One past what rounds to a 32-bit whole number is refused, and says why.
    SaveGroupPosition past{playerOf(a), g, 0, 0, 3e9, 4, "Alpha-A"};
    EXPECT_EQ(run(past).refusal, "Clock position must be a number from -1000000000 to 1000000000: it is rounded to a 32-bit whole number");
    // Another race's player moves nothing (the place was open to anyone).
    SaveGroupPosition theirs{playerOf(b), g, 0, 0, 1, 8, "Alpha-A"};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    EXPECT_EQ(db().scalar("SELECT Xcor FROM ItemGroup").toDouble(), 0);
    SaveGroupPosition north{playerOf(a), g, 0, 0, 1, 8, "Alpha-A"};
    ASSERT_TRUE(run(north).done);
    const GroupStatus s = groupStatus(playerOf(a), g, raceA());
    EXPECT_EQ(s.fromPrimary, "2 LS (8 TH) due North of Alpha primary");
    EXPECT_EQ(s.fromNearest, "2 LS (8 TH) due North of Alpha-A");
    // A negative distance places the group on the far side of the body.
    SaveGroupPosition far{playerOf(a), g, 0, 0, 1, -8, "Alpha-A"};
    ASSERT_TRUE(run(far).done);
    EXPECT_EQ(groupStatus(playerOf(a), g, raceA()).fromPrimary, "2 LS (8 TH) from Alpha primary on a bearing of 180");
}

TEST_F(TacticalTest, TotalsAreReplacedDeletedOnlyAfterAskingAndNeverNegative) {
    const RaceId race(static_cast<int32_t>(a));
    const SystemId system(static_cast<int32_t>(sys));
    const auto total = [&](int32_t expend, double number, SystemId where = SystemId()) {
        return SaveItemTotal{playerOf(a), race, where ? where : system, ExpendId(expend), "DSB-Xr", static_cast<int32_t>(number)};
    };
    struct Refused {
        SaveItemTotal cmd;
        std::string refusal;
    };
    // A number the box would not give, whoever built the command, is refused with its range.
    for (Refused r : {Refused{total(7, 0), kSelectNumber}, Refused{total(7, -3), rangeMessage(kItemNumber)}, Refused{total(0, 3), kSelectItemType},
                      Refused{total(7, 3, SystemId(-1)), "The system is gone"}, Refused{SaveItemTotal{playerOf(a), race, SystemId(), ExpendId(7), "DSB-Xr", 3}, kSelectSystem}})
        EXPECT_EQ(run(r.cmd).refusal, r.refusal) << r.cmd.number;
    SaveItemTotal twelve = total(7, 12), five = total(7, 5), none = total(7, 0);
    EXPECT_FALSE(twelve.question());
    ASSERT_TRUE(run(twelve).done);
    ASSERT_TRUE(run(five).done);
    EXPECT_EQ(count(db(), "SELECT NumExpend FROM SystemItem"), 5);
    EXPECT_EQ(none.question(), "Are you sure you want to delete all DSB-Xrs");
    ASSERT_TRUE(run(none).done);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SystemItem"), 0);
    // As many as the stock's count holds; the box reads no fraction and nothing beyond it.
    SaveItemTotal most = total(7, 2147483647);
    ASSERT_TRUE(run(most).done);
    EXPECT_EQ(count(db(), "SELECT NumExpend FROM SystemItem"), 2147483647);
    for (const char* typed : {"2147483648", "2.5", "-3", "x"}) EXPECT_EQ(refusalOf(typed, kItemNumber), rangeMessage(kItemNumber)) << typed;
    EXPECT_EQ(rangeMessage(kItemNumber), "Number must be a whole number from 0 to 2147483647: a system holds no fewer than none of an item");
}

}  // namespace
}  // namespace vt::test
