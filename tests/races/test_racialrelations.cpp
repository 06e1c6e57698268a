// What each race sees of the others: the views made for a game, shown and saved.
#include <gtest/gtest.h>

#include "core/action.h"
#include "races/racialrelations.h"
#include "support/builders.h"
#include "support/access.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

namespace rr = racialrelations;

class RacialRelationsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        for (const char* t : {"Cyan", "Amber", "Blue"}) races.push_back(static_cast<int32_t>(build::race(db(), gameID).title(t).insert()));
    }
    int64_t views() { return db().scalar("SELECT count(*) FROM RacialRelations").toLongLong(); }
    long long gameID = 0;
    std::vector<int32_t> races;
};

TEST_F(RacialRelationsTest, SetUpMakesEveryViewOnceAndTheGridShowsThem) {
    const long long other = build::game(db()).insert();
    build::race(db(), other).title("Elsewhere").insert();
    // Every race's views of the others: the referee's to make.
    rr::SetUpRelations byPlayer{vt::test::playerOf(races[0])};
    EXPECT_EQ(run(byPlayer).refusal, kRefereeOnly);
    EXPECT_EQ(views(), 0);
    for (int i = 0; i < 2; ++i) {
        rr::SetUpRelations setUp{vt::test::spaceMaster()};
        ASSERT_TRUE(run(setUp).done);
        EXPECT_EQ(views(), 9);
    }

    const auto listed = rr::viewingRaces();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].title, "Amber");

    // The race's own view is shown like the others, named by its id until the Space Master says more.
    const auto lines = rr::DisplayRaceStats(RaceId(races[0]));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].title, "Amber");
    EXPECT_EQ(lines[0].relationship, "Unknown");
    EXPECT_EQ(lines[0].knownAs, "Unknown Race #" + std::to_string(races[1]));
    EXPECT_EQ(lines[2].viewedRaceID.value(), races[0]);

    // A view of an unknown type is left out, and so is a race no longer in the game.
    db().execute("UPDATE RacialRelations SET RelationsID = 99 WHERE ViewingRaceID = ? AND ViewedRaceID = ?",
                 {Variant(races[0]), Variant(races[2])});
    db().execute("DELETE FROM Race WHERE RaceID = ?", {Variant(races[1])});
    const auto after = rr::DisplayRaceStats(RaceId(races[0]));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].viewedRaceID.value(), races[0]);
}

TEST_F(RacialRelationsTest, SaveWritesOnlyTheViewOfThePairShown) {
    ASSERT_TRUE(runAction("load", [] { rr::CheckRelationsSetup(); }));
    const RaceId a(races[0]), b(races[1]);
    const auto save = [&](RaceId viewing, RaceId viewed, std::optional<int32_t> type, std::string name) {
        rr::SaveKnownView s{vt::test::spaceMaster(), viewing, viewed, {}, std::move(name)};
        if (type) s.typeID = RacialRelationshipId(*type);
        return run(s);
    };
    EXPECT_TRUE(save(a, b, 6, "The Traders").done);
    EXPECT_EQ(rr::knownView(a, b)->relationsID, RacialRelationshipId(6));
    EXPECT_EQ(rr::knownView(a, b)->knownAs, "The Traders");
    EXPECT_EQ(rr::knownView(b, a)->knownAs, "Unknown Race #" + std::to_string(a.value()));
    EXPECT_EQ(rr::knownView(b, a)->relationsID, RacialRelationshipId());

    // No type chosen (or none known) keeps the type; a name over the limit is refused (the window
    // cuts it first), an empty one stored.
    EXPECT_TRUE(save(a, b, std::nullopt, std::string(20, 'x')).done);
    EXPECT_EQ(rr::knownView(a, b)->knownAs, std::string(20, 'x'));
    EXPECT_EQ(save(a, b, std::nullopt, std::string(21, 'y')).refusal, "Maximum length of race name is  20 characters");
    EXPECT_EQ(rr::knownView(a, b)->knownAs, std::string(20, 'x'));
    // A type that names no row is refused, the view as it was.
    EXPECT_EQ(save(a, b, 99, "").refusal, "The relationship is gone");
    EXPECT_TRUE(save(a, b, std::nullopt, "").done);
    EXPECT_EQ(rr::knownView(a, b)->knownAs, "");
    EXPECT_EQ(rr::knownView(a, b)->relationsID, RacialRelationshipId(6));

    // No pair shown, or a pair without a view: refused, nothing written.
    for (const auto& [viewing, viewed] : {std::pair{RaceId(), RaceId()}, std::pair{a, RaceId()}, std::pair{a, RaceId(12345)}}) {
        const CommandResult r = save(viewing, viewed, 1, "x");
        EXPECT_TRUE(!r.done && r.refused()) << viewed.value();
    }
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(views(), 9);
    EXPECT_FALSE(rr::knownView(RaceId(a), RaceId(12345)));
}

}  // namespace
}  // namespace vt::test
