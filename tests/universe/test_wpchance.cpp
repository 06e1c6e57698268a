#include "gen_support.h"
#include "universe/wpchance.h"

namespace vt::test {
namespace {

class WPChanceTest : public GenTest {};

TEST_F(WPChanceTest, DefaultsShowWithoutWritingAndSaveWritesEveryBox) {
    db().execute("update StarType set WPModifier = 99");
    db().execute("update SystemType set WPModifier = 77");
    WPChanceBoxes now = loadWPModifiers(false);
    EXPECT_EQ(now.star.size(), 8u);
    EXPECT_EQ(now.star[8], "99");
    EXPECT_EQ(now.system.count(1), 0u);  // the black hole type has no box
    EXPECT_EQ(now.system.size(), 3u);
    WPChanceBoxes defaults = loadWPModifiers(true);
    EXPECT_EQ(defaults.star[1], "15");
    EXPECT_EQ(defaults.system[2], "22");
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 99);
    ASSERT_TRUE(saveWPModifiers(defaults));
    EXPECT_EQ(db().scalar("select count(*) from StarType where WPModifier <> DefaultWPM").toLong(), 0);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 1").toLong(), 77);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toLong(), 8);
}

TEST_F(WPChanceTest, TextsSaveTheirLeadingNumberAndOnlyWithSpaceMasterRights) {
    WPChanceBoxes b;
    b.star = {{1, ""}, {2, "letters"}, {3, "12abc"}, {4, "-3"}};
    b.system = {{4, " 5 "}};
    ASSERT_TRUE(saveWPModifiers(b));
    for (auto [id, v] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 12}, {4, -3}})
        EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = ?", {Variant(id)}).toLong(), v);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 4").toLong(), 5);
    logon().bSM = false;
    b.star = {{1, "40"}};
    EXPECT_FALSE(saveWPModifiers(b));
    EXPECT_TRUE(dlg.sawText(kWPChanceNotAllowed));
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 0);
}

}  // namespace
}  // namespace vt::test
