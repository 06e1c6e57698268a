// Marking populations occupied, one slot or a whole system.
#include "core/state.h"
#include "economy/occupation.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Occupation : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        game().nGameID = gameID;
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

TEST_F(Occupation, OneSlotThenTheWholeSystem) {
    const auto occ = static_cast<int32_t>(other), r = static_cast<int32_t>(race);
    EXPECT_TRUE(setOccupied(test::spaceMaster(), RaceId(r), "P2", static_cast<int32_t>(p[0]), occ, false));
    EXPECT_EQ(status("Planet", p[0]), "0/" + std::to_string(other) + " " + std::to_string(other) + "/0");
    EXPECT_TRUE(setOccupied(test::spaceMaster(), RaceId(r), "P", static_cast<int32_t>(p[1]), occ, false));  // that slot is the other race's
    EXPECT_EQ(status("Planet", p[1]), "0/0 0/0");

    EXPECT_TRUE(setOccupied(test::spaceMaster(), RaceId(r), "M", static_cast<int32_t>(moon), occ, true));
    const std::string o = std::to_string(other);
    EXPECT_EQ(status("Planet", p[0]), o + "/0 " + o + "/0");
    EXPECT_EQ(status("Planet", p[1]), "0/0 " + o + "/0");  // the other race's own slot untouched
    EXPECT_EQ(status("Moon", moon), o + "/0 0/0");
    EXPECT_EQ(status("Planet", far), "0/0 0/0");

    // "Unoccupied" ends every occupation of the system.
    EXPECT_TRUE(setOccupied(test::spaceMaster(), RaceId(r), "P", static_cast<int32_t>(p[0]), 0, true));
    EXPECT_EQ(status("Planet", p[0]), "0/0 0/0");
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(Occupation, NothingChosenOrNoSystem) {
    EXPECT_FALSE(setOccupied(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", 0, 0, false));
    EXPECT_FALSE(setOccupied(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(p[0]), std::nullopt, false));
    EXPECT_FALSE(setOccupied(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "M", 999999, 0, true));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kNoPopulationSelected, kNoOccupierSelected, kSystemNotFound}));
}

TEST_F(Occupation, OnlyTheSpaceMasterMarksOccupationOrAmalgamation) {
    const auto r = static_cast<int32_t>(race), occ = static_cast<int32_t>(other);
    const std::string before = status("Planet", p[0]);
    EXPECT_THROW(setOccupied(test::playerOf(race), RaceId(r), "P2", static_cast<int32_t>(p[0]), occ, false), VtError);
    EXPECT_THROW(setAmalgamated(test::playerOf(race), RaceId(r), "P2", static_cast<int32_t>(p[0]), occ), VtError);
    EXPECT_EQ(status("Planet", p[0]), before);
}

}  // namespace
}  // namespace vt::economy
