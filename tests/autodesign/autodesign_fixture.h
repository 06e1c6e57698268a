#pragma once
// A game with one race whose tech is given system by system, for the philosophy and design runs.
#include <initializer_list>

#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {

class AutoDesignTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Design Reach").insert();
        raceID = build::race(db(), gameID).title("Valdari").techLevel(3).insert();
        setCurrentGameId(GameId(gameID));
    }
    // RaceTech rows for the race (researched unless `researching` is set).
    void knows(std::initializer_list<int> techIDs, int researching = 0) { knowsFor(raceID, techIDs, researching); }
    void knowsFor(long long race, std::initializer_list<int> techIDs, int researching = 0) {
        for (int t : techIDs)
            insert("RaceTech", {{"RaceID", Variant(race)}, {"TechID", Variant(t)}, {"Researching", Variant(researching)}});
    }
    void setTechLevel(int level) {
        db().execute("update Race set TechLevel = ? where RaceID = ?", {Variant(level), Variant(raceID)});
    }

    long long gameID = 0, raceID = 0;
};

}  // namespace vt::test
