// Marking populations occupied, one slot or a whole system.
#include "economy/occupation.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Occupation : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Valdari").insert();
        auto s = build::system(db(), gameID).planet("T").planet("T").insert();
        auto elsewhere = build::system(db(), gameID).planet("T").insert();
        p = s.planets;
        far = elsewhere.planets[0];
        db().execute("UPDATE Planet SET RaceID = ?, RaceID2 = ?, AmalgamatedRaceID = ?, AmalgamatedRaceID2 = ? WHERE PlanetID = ?",
                     {race, race, other, other, p[0]});
        db().execute("UPDATE Planet SET RaceID = ?, RaceID2 = ? WHERE PlanetID = ?", {other, race, p[1]});
        db().execute("UPDATE Planet SET RaceID = ? WHERE PlanetID = ?", {race, far});
        moon = insert("Moon", {{"PlanetID", p[1]}, {"RaceID", race}});
    }
    std::string status(const char* table, long long id) {
        return db().scalar(std::string("SELECT OccupyingRaceID || '/' || AmalgamatedRaceID || ' ' || OccupyingRaceID2 || '/' || AmalgamatedRaceID2"
                                       " FROM ") + table + " WHERE rowid = ?",
                           {id})
            .toText();
    }
    long long gameID = 0, race = 0, other = 0, moon = 0, far = 0;
    std::vector<long long> p;
};

// Each marking as the window runs it, by the Space Master unless another access is given.
CommandResult occupy(RaceId r, const std::string& type, long long body, std::optional<long long> by, bool whole,
                     const RaceAccess& a = test::spaceMaster()) {
    SetOccupied c{a, r, type, BodyId::of(type, static_cast<int32_t>(body)), by ? std::optional(RaceId(static_cast<int32_t>(*by))) : std::nullopt, whole};
    return run(c);
}
CommandResult amalgamate(RaceId r, const std::string& type, long long body, std::optional<long long> into, const RaceAccess& a = test::spaceMaster()) {
    SetAmalgamated c{a, r, type, BodyId::of(type, static_cast<int32_t>(body)), into ? std::optional(RaceId(static_cast<int32_t>(*into))) : std::nullopt};
    return run(c);
}

TEST_F(Occupation, OneSlotThenTheWholeSystem) {
    const RaceId r(static_cast<int32_t>(race));
    EXPECT_TRUE(occupy(r, "P2", p[0], other, false));
    EXPECT_EQ(status("Planet", p[0]), "0/" + std::to_string(other) + " " + std::to_string(other) + "/0");
    // That slot is the other race's: refused, not done for nothing.
    EXPECT_EQ(occupy(r, "P", p[1], other, false).refusal, kNoPopulationSelected);
    EXPECT_EQ(amalgamate(r, "P", p[1], other).refusal, kNoPopulationSelected);
    EXPECT_EQ(status("Planet", p[1]), "0/0 0/0");

    EXPECT_TRUE(occupy(r, "M", moon, other, true));
    const std::string o = std::to_string(other);
    EXPECT_EQ(status("Planet", p[0]), o + "/0 " + o + "/0");
    EXPECT_EQ(status("Planet", p[1]), "0/0 " + o + "/0");  // the other race's own slot untouched
    EXPECT_EQ(status("Moon", moon), o + "/0 0/0");
    EXPECT_EQ(status("Planet", far), "0/0 0/0");

    // "Unoccupied" ends every occupation of the system.
    EXPECT_TRUE(occupy(r, "P", p[0], 0, true));
    EXPECT_EQ(status("Planet", p[0]), "0/0 0/0");
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(Occupation, NothingChosenOrNoSystem) {
    const RaceId r(static_cast<int32_t>(race));
    EXPECT_EQ(occupy(r, "P", 0, 0, false).refusal, kNoPopulationSelected);
    EXPECT_EQ(occupy(r, "P", p[0], std::nullopt, false).refusal, kNoOccupierSelected);
    EXPECT_EQ(occupy(r, "M", 999999, 0, true).refusal, "The moon is gone");
    EXPECT_EQ(amalgamate(r, "P", 0, other).refusal, kNoPopulationSelected);
    EXPECT_EQ(amalgamate(r, "P", p[0], std::nullopt).refusal, kNoAmalgamatedSelected);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(Occupation, OnlyTheSpaceMasterMarksOccupationOrAmalgamation) {
    const RaceId r(static_cast<int32_t>(race));
    const std::string before = status("Planet", p[0]);
    EXPECT_EQ(occupy(r, "P2", p[0], other, false, test::playerOf(race)).refusal, kOccupationOnlySpaceMaster);
    EXPECT_EQ(amalgamate(r, "P2", p[0], other, test::playerOf(race)).refusal, kOccupationOnlySpaceMaster);
    EXPECT_EQ(status("Planet", p[0]), before);
    EXPECT_TRUE(amalgamate(r, "P2", p[0], 0));  // none: the slot is its own again
    EXPECT_EQ(status("Planet", p[0]), "0/" + std::to_string(other) + " 0/0");
}

}  // namespace
}  // namespace vt::economy
