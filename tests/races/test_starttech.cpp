// A new race's starting technology: the tech systems of its level, those that come with them
// (one step only) and the wild cards, never twice.
#include <gtest/gtest.h>

#include "core/action.h"
#include "races/starttech.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

class StartTechTest : public DbTest {
protected:
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    bool knows(long long race, long long tech) {
        return count("select count(*) from RaceTech where RaceID = ? and TechID = ? and Researching = 0",
                     {Variant(race), Variant(tech)}) == 1;
    }
};

TEST_F(StartTechTest, LevelAutomaticSystemsAndWildCards) {
    const long long gameID = build::game(db()).name("Test").insert();
    const long long race = build::race(db(), gameID).title("Humans").insert();
    const long long low = db().scalar("select min(TechSystemID) from TechSystem where TechLevel = 2").toLongLong();
    // A level 9 system that comes with a level 2 one; a level 12 one that comes with that.
    const long long withLow = insert("TechSystem", {{"Name", "Follows low"}, {"TechLevel", 9}, {"AutoDevelopID", low}});
    const long long second = insert("TechSystem", {{"Name", "Follows it"}, {"TechLevel", 12}, {"AutoDevelopID", withLow}});
    const long long wild = insert("TechSystem", {{"Name", "Wild"}, {"TechLevel", 14}, {"Wildcard", 1}});

    ASSERT_TRUE(runAction("cmdNext", [&] { AssignTechLevel(RaceId(static_cast<int32_t>(race)), 2); }));
    const int64_t upToTwo = count("select count(*) from TechSystem where TechLevel <= 2");
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}),
              upToTwo + count("select count(*) from TechSystem t where t.TechLevel > 2 and t.Wildcard = 0 and exists "
                              "(select 1 from TechSystem a where a.TechSystemID = t.AutoDevelopID and a.TechLevel <= 2)") +
                  1);
    EXPECT_TRUE(knows(race, low));
    EXPECT_TRUE(knows(race, withLow));
    EXPECT_FALSE(knows(race, second));
    EXPECT_TRUE(knows(race, wild));
    EXPECT_FALSE(knows(race, db().scalar("select min(TechSystemID) from TechSystem where TechLevel = 3 and "
                                         "AutoDevelopID = 0 and Wildcard = 0").toLongLong()));
    EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {Variant(race)}), 2);

    // Again at a higher level: only what is new is added.
    const int64_t before = count("select count(*) from RaceTech");
    ASSERT_TRUE(runAction("cmdNext", [&] { AssignTechLevel(RaceId(static_cast<int32_t>(race)), 3); }));
    EXPECT_EQ(count("select count(*) from (select TechID from RaceTech where RaceID = ? group by TechID having "
                    "count(*) > 1)",
                    {Variant(race)}),
              0);
    EXPECT_GT(count("select count(*) from RaceTech"), before);
    EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {Variant(race)}), 3);
}

}  // namespace
}  // namespace vt::test
