#pragma once
// A game with two races (one at tech level 3, one at 0) and a bare system for the tactical tests.
#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {

class TacticalTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Orion Reach").turn(3).impulse(1).insert();
        setCurrentGameId(GameId(g));
        a = build::race(db(), g).title("Arcturan League").hashedPassword("pw-a").set("TechLevel", 3).insert();
        b = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").set("TechLevel", 0).insert();
        sys = insert("System", {{"GameID", g}, {"SystemNumber", 1}});
        insert("RaceSysSurvey", {{"RaceID", a}, {"SystemID", sys}, {"Name", "Alpha"}});
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    // The fixture's races and system as the domain takes them.
    RaceId raceA() const { return RaceId(static_cast<int32_t>(a)); }
    RaceId raceB() const { return RaceId(static_cast<int32_t>(b)); }
    SystemId system() const { return SystemId(static_cast<int32_t>(sys)); }
    long long star(int type, double companionDist = 0, int companionRad = 0) {
        return insert("Star", {{"SystemID", sys}, {"StarTypeID", type}, {"CompanionDist", companionDist},
                               {"CompanionRad", companionRad}});
    }
    long long planet(long long starID, const std::string& type, double distance, double radian, Columns more = {}) {
        Columns c{{"StarID", starID}, {"Type", type},        {"Distance", distance},
                  {"Radian", radian}, {"EnvValueID", 1}, {"Name", "Planet " + std::to_string(++bodies)}};
        c.insert(c.end(), more.begin(), more.end());
        return insert("Planet", c);
    }
    long long moon(long long planetID, const std::string& type, double distance, double radian, Columns more = {}) {
        Columns c{{"PlanetID", planetID}, {"Type", type}, {"Distance", distance}, {"Radian", radian},
                  {"Name", "Moon " + std::to_string(++bodies)}};
        c.insert(c.end(), more.begin(), more.end());
        return insert("Moon", c);
    }
    long long g = 0, a = 0, b = 0, sys = 0;
    int bodies = 0;
};

}  // namespace vt::test
