// What a generated campaign gives each race to hold and fight with: magazine loadouts and
// ground forces.
#include <string>
#include <vector>

#include "core/action.h"
#include "supply/campaignsupply.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::supply {
namespace {

namespace build = test::build;

class CampaignHoldings : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
    }
    // A race knowing `known`, with the tech `ordered` only ordered, and one class with magazines.
    long long raceKnowing(const std::string& title, const std::vector<int>& known, int ordered) {
        const long long race = build::race(db(), gameID).title(title).insert();
        for (int tech : known) insert("RaceTech", {{"RaceID", race}, {"TechID", tech}, {"Researching", 0}});
        insert("RaceTech", {{"RaceID", race}, {"TechID", ordered}, {"Researching", 3}});
        const long long design = build::design(db(), race).name("Escort").insert();
        build::shipClass(db(), design).name("Escort").set("MagazineCapacity", 1).insert();
        return race;
    }
    std::string rounds(long long race) {
        return db().scalar("SELECT group_concat(o.OrdnanceName, ', ') FROM (SELECT c.OrdnanceName FROM ClassOrdnance c"
                           " JOIN ShipClass s ON s.ShipClassID = c.ShipClassID WHERE s.RaceID = ? ORDER BY c.WeaponID) o",
                           {race})
            .toTextOr("");
    }
    long long gameID = 0;
};

TEST_F(CampaignHoldings, ClassesCarryOnlyRoundsTheirRaceKnows) {
    // Tech 110 gives the Dart missile, 160 the Javelin.
    const long long dartOnly = raceKnowing("Darters", {110}, 160);
    const long long both = raceKnowing("Throwers", {110, 160}, 0);
    ASSERT_TRUE(runAction("campaignSupply", [&] {
        stockCampaignSupply({static_cast<int32_t>(dartOnly), static_cast<int32_t>(both)}, [](int32_t, const std::string&) { return 0; });
    }));
    EXPECT_EQ(rounds(dartOnly), "Dart Missile");
    EXPECT_EQ(rounds(both), "Dart Missile, Javelin Missile");
}

TEST_F(CampaignHoldings, WorldsGetGroundForcesAndTheHomeWorldAGarrison) {
    const long long race = build::race(db(), gameID).title("Holders").insert();
    const auto home = build::system(db(), gameID).planet("T", {{"RaceID", race}, {"Population", 1000.0}})
                          .surveyedBy(race, "Home").insert();
    db().execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {home.id, race});
    const auto colony = build::system(db(), gameID).planet("T", {{"RaceID", race}, {"Population", 120.0}})
                            .surveyedBy(race, "Colony").insert();
    ASSERT_TRUE(runAction("campaignEconomy", [&] { makeCampaignEconomy(RaceId(static_cast<int32_t>(race))); }));
    auto number = [&](int type, long long planet) {
        return db().scalar("SELECT NumberPCF FROM RacePCF WHERE RaceID = ? AND PCFTypeID = ? AND PlanetID = ?",
                           {race, type, planet}).toDouble();
    };
    EXPECT_EQ(number(1, home.planets[0]), 22);
    EXPECT_EQ(number(2, home.planets[0]), 10);
    EXPECT_EQ(number(1, colony.planets[0]), 4);
    // The garrison stands at home alone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RacePCF WHERE RaceID = ? AND PCFTypeID = 2", {race}).toLongLong(), 1);
}

}  // namespace
}  // namespace vt::supply
