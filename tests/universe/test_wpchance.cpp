#include "gen_support.h"
#include "universe/wpchance.h"

#include "core/numbers.h"
#include "core/access.h"
#include "core/action.h"
#include "core/command.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class WPChanceTest : public GenTest {
protected:
    // The boxes read and, when they all read, saved: the refusal, empty when saved.
    std::string save(const WPChanceBoxes& boxes, const RaceAccess& access) {
        std::string refusal;
        const auto values = readWPModifiers(boxes, &refusal);
        if (!values) return refusal;
        SaveWPModifiers c{access, *values};
        const CommandResult r = run(c);
        return r.done ? std::string() : r.refusal.empty() ? "not stored" : r.refusal;
    }
};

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
    ASSERT_EQ(save(defaults, currentAccess()), "");
    EXPECT_EQ(db().scalar("select count(*) from StarType where WPModifier <> DefaultWPM").toLong(), 0);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 1").toLong(), 77);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toLong(), 8);
}

// A default with a fraction shows as stored, also from a file whose column was made for whole
// numbers (the type it had before): such a file keeps the fraction and reads the same.
TEST_F(WPChanceTest, AFractionalDefaultShowsAsStoredAlsoFromAFileOfWholeNumberColumns) {
    for (bool oldColumn : {false, true}) {
        SCOPED_TRACE(oldColumn);
        if (oldColumn) {
            const std::string ddl = db().scalar("SELECT sql FROM sqlite_master WHERE name = 'SystemType'").toText();
            std::string old = ddl;
            const std::string real = "\"DefaultWPM\" REAL";
            ASSERT_NE(old.find(real), std::string::npos);
            old.replace(old.find(real), real.size(), "\"DefaultWPM\" INTEGER");
            db().execute("ALTER TABLE SystemType RENAME TO SystemTypeNow");
            db().execute(old);
            db().execute("INSERT INTO SystemType SELECT * FROM SystemTypeNow");
            db().execute("DROP TABLE SystemTypeNow");
        }
        db().execute("UPDATE SystemType SET DefaultWPM = -2.5 WHERE SystemTypeID = 3");
        db().execute("UPDATE StarType SET DefaultWPM = 7.25 WHERE StarTypeID = 2");
        reloadRules();
        WPChanceBoxes defaults = loadWPModifiers(true);
        EXPECT_EQ(defaults.system[3], "-2.5");
        EXPECT_EQ(defaults.star[2], "7.25");
        // Saved unchanged, the default goes into the modifier as it is.
        ASSERT_EQ(save(defaults, currentAccess()), "");
        EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toDouble(), -2.5);
    }
}

TEST_F(WPChanceTest, EveryBoxMustBeAModifierInRangeAndOnlyWithSpaceMasterRights) {
    db().execute("update StarType set WPModifier = 7");
    // Beyond the roll's whole number, empty, letters, a decimal comma: nothing stored.
    for (const char* bad : {"3000000000", "-1000000001", "", "letters", "12abc", "1,5", "1e39"}) {
        WPChanceBoxes b;
        b.star = {{1, "9"}, {2, bad}};
        EXPECT_EQ(save(b, currentAccess()),
                  "A warp point chance modifier must be a number from -1000000000 to 1000000000: the system's and the star's "
                  "are added to the d100 roll as one whole number")
            << bad;
        EXPECT_EQ(db().scalar("select count(*) from StarType where WPModifier <> 7").toLong(), 0) << bad;
    }
    // Beyond a d100 roll's reach is a modifier all the same.
    for (const char* wide : {"120", "-150", "-100.5", "1000000000"}) {
        WPChanceBoxes b;
        b.star = {{2, wide}};
        ASSERT_EQ(save(b, currentAccess()), "") << wide;
        EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 2").toDouble(), LeadingNumber(wide)) << wide;
    }
    db().execute("update StarType set WPModifier = 7");
    WPChanceBoxes b;
    b.star = {{3, "-3"}};
    b.system = {{4, " 5 "}, {3, "-2.5"}};
    ASSERT_EQ(save(b, currentAccess()), "");
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 3").toDouble(), -2.5);  // a fraction kept
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 3").toLong(), -3);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 4").toLong(), 5);
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(1));  // a player's access
    b.star = {{1, "40"}};
    EXPECT_EQ(save(b, currentAccess()), kWPChanceNotAllowed);
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 7);
}

}  // namespace
}  // namespace vt::test
