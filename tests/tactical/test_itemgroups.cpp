// Item groups and item totals of the system items window: names, places, status texts, totals.
#include <gtest/gtest.h>

#include "support.h"
#include "support/access.h"
#include "tactical/itemgroups.h"

namespace vt::test {
namespace {

using namespace tactical;

long long count(Database& db, const std::string& sql) { return db.scalar(sql).toLongOr(0); }

TEST_F(TacticalTest, NewGroupsNeedANameOfTheirOwnAndCancelMakesNone) {
    const int32_t race = static_cast<int32_t>(a), system = static_cast<int32_t>(sys);
    dlg.inputs.push_back(std::nullopt);
    EXPECT_FALSE(newItemGroup(playerOf(race), RaceId(race), SystemId(system)));
    dlg.inputs.push_back("");
    EXPECT_FALSE(newItemGroup(playerOf(race), RaceId(race), SystemId(system)));
    EXPECT_EQ(dlg.lastMessage(), kEmptyGroupName);
    dlg.inputs.push_back("Pickets");
    const auto id = newItemGroup(playerOf(race), RaceId(race), SystemId(system));
    ASSERT_TRUE(id);
    dlg.inputs.push_back("pickets");
    EXPECT_FALSE(newItemGroup(playerOf(race), RaceId(race), SystemId(system)));
    EXPECT_EQ(dlg.lastMessage(), kDuplicateGroupName);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ItemGroup"), 1);
    dlg.inputs.push_back("");
    EXPECT_FALSE(renameItemGroup(ItemGroupId(*id)));
    dlg.inputs.push_back("Outer Screen");
    EXPECT_TRUE(renameItemGroup(ItemGroupId(*id)));
    EXPECT_EQ(db().scalar("SELECT ItemGroupName FROM ItemGroup").toText(), "Outer Screen");
}

TEST_F(TacticalTest, PositionsByClockAndDistanceFromABodyWithTheirStatusTexts) {
    insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}});
    const long long g = insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys}, {"ItemGroupName", "Mines"}});
    struct Case {
        double radian, distance;
        double x, y;
    } cases[] = {{4, 0.25, 62, 0}, {4, 0.75, 188, 0}, {1, 4, 0, -1000}, {13, 4, 0, 0}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        saveGroupPosition(ItemGroupId(static_cast<int32_t>(g)), 0, 0, c.radian, c.distance, "Alpha-A");
        EXPECT_EQ(db().scalar("SELECT Xcor FROM ItemGroup").toDouble(), c.x) << c.radian << " " << c.distance;
        EXPECT_EQ(db().scalar("SELECT Ycor FROM ItemGroup").toDouble(), c.y) << c.radian << " " << c.distance;
    }
    saveGroupPosition(ItemGroupId(static_cast<int32_t>(g)), 0, 0, 1, 8, "Alpha-A");
    const GroupStatus s = groupStatus(playerOf(a), ItemGroupId(static_cast<int32_t>(g)), raceA());
    EXPECT_EQ(s.fromPrimary, "2 LS (8 TH) due North of Alpha primary");
    EXPECT_EQ(s.fromNearest, "2 LS (8 TH) due North of Alpha-A");
}

TEST_F(TacticalTest, TotalsAreReplacedDeletedOnlyAfterAskingAndNeverNegative) {
    const int32_t race = static_cast<int32_t>(a), system = static_cast<int32_t>(sys);
    EXPECT_FALSE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", 0));
    EXPECT_EQ(dlg.lastMessage(), kSelectNumber);
    EXPECT_FALSE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", -3));
    EXPECT_FALSE(saveItemTotal(RaceId(race), SystemId(system), 0, "", 3));
    EXPECT_EQ(dlg.lastMessage(), kSelectItemType);
    EXPECT_TRUE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", 12));
    EXPECT_TRUE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", 5));
    EXPECT_EQ(count(db(), "SELECT NumExpend FROM SystemItem"), 5);
    dlg.answers.push_back(Answer::No);
    EXPECT_FALSE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", 0));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SystemItem"), 1);
    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(saveItemTotal(RaceId(race), SystemId(system), 7, "DSB-Xr", 0));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SystemItem"), 0);
}

}  // namespace
}  // namespace vt::test
