// The magazine loadouts a generated campaign gives each race's classes.
#include <string>
#include <vector>

#include "core/action.h"
#include "core/state.h"
#include "supply/campaignsupply.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::supply {
namespace {

namespace build = test::build;

class CampaignLoadouts : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        game().nGameID = gameID;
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

TEST_F(CampaignLoadouts, ClassesCarryOnlyRoundsTheirRaceKnows) {
    // Tech 110 gives the Dart missile, 160 the Javelin.
    const long long dartOnly = raceKnowing("Darters", {110}, 160);
    const long long both = raceKnowing("Throwers", {110, 160}, 0);
    ASSERT_TRUE(runAction("campaignSupply", [&] {
        stockCampaignSupply({static_cast<int32_t>(dartOnly), static_cast<int32_t>(both)}, [](int32_t, const std::string&) { return 0; });
    }));
    EXPECT_EQ(rounds(dartOnly), "Dart Missile");
    EXPECT_EQ(rounds(both), "Dart Missile, Javelin Missile");
}

}  // namespace
}  // namespace vt::supply
