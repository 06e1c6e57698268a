#pragma once
// A game with three listed races for the message and analysis tests.
#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {

class MessagesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Orion Reach").turn(10).impulse(1).insert();
        setCurrentGameId(GameId(g));
        setCurrentGameTurn(10);
        setCurrentGameImpulse(1);
        a = race("Arcturan League", "pw-a");
        b = race("Bellatrix Union", "pw-b");
        c = race("Cygni Compact", "pw-c");
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long race(const std::string& title, const std::string& password) {
        const long long r = build::race(db(), g).title(title).hashedPassword(password).insert();
        insert("RaceMessages", {{"RaceID", r}});
        return r;
    }
    long long count(const std::string& sql, Params params = {}) { return db().scalar(sql, params).toLongOr(0); }
    long long g = 0, a = 0, b = 0, c = 0;
};

}  // namespace vt::test
