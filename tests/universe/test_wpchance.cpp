#include "gen_support.h"
#include "universe/wpchance.h"

#include "core/access.h"
#include "core/action.h"
#include "core/state.h"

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
    ASSERT_TRUE(saveWPModifiers(currentAccess(), defaults));
    EXPECT_EQ(db().scalar("select count(*) from StarType where WPModifier <> DefaultWPM").toLong(), 0);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 1").toLong(), 77);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toLong(), 8);
}

TEST_F(WPChanceTest, EveryBoxMustBeAModifierInRangeAndOnlyWithSpaceMasterRights) {
    db().execute("update StarType set WPModifier = 7");
    // Huge, negative beyond the roll, empty, letters, a decimal comma: nothing stored.
    for (const char* bad : {"3000000000", "-500", "-100.5", "", "letters", "12abc", "1,5", "1e39"}) {
        WPChanceBoxes b;
        b.star = {{1, "9"}, {2, bad}};
        const auto out = saveWPModifiers(currentAccess(), b);
        EXPECT_FALSE(out) << bad;
        EXPECT_EQ(out.refusal, "A warp point chance modifier must be a number from -100 to 100") << bad;
        EXPECT_EQ(db().scalar("select count(*) from StarType where WPModifier <> 7").toLong(), 0) << bad;
    }
    WPChanceBoxes b;
    b.star = {{3, "-3"}};
    b.system = {{4, " 5 "}, {3, "-2.5"}};
    ASSERT_TRUE(saveWPModifiers(currentAccess(), b));
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toDouble(), -2.5);  // a fraction kept
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 3").toLong(), -3);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 4").toLong(), 5);
    logon().bSM = false;
    logon().nDefaultRaceID = RaceId(1);  // a player's access
    b.star = {{1, "40"}};
    EXPECT_FALSE(runAction("cmdSave", [&] { saveWPModifiers(currentAccess(), b); }));
    EXPECT_TRUE(dlg.sawText(kWPChanceNotAllowed));
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 7);
}

}  // namespace
}  // namespace vt::test
