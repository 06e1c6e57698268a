#pragma once
// A game with one listed race and a few helpers for ranks, officers and commands.
#include <string>

#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class CommandTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Orion Reach").turn(10).insert();
        setCurrentGameId(GameId(g));
        setCurrentGameTurn(10);
        r = build::race(db(), g).title("Arcturan League").hashedPassword("pw-a").insert();
        setLoggedOnRace(RaceId(r));
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long rank(const std::string& name, int priority, long long race = 0) {
        return insert("Ranks", {{"RaceID", race ? race : r}, {"RankName", name}, {"Priority", priority}});
    }
    long long officer(const std::string& name, long long rankID, int seniority, Columns more = {}) {
        Columns c{{"RaceID", r}, {"Name", name}, {"RankID", rankID}, {"Seniority", seniority}, {"GradeID", 4}};
        for (auto& m : more) c.push_back(m);
        return insertRow(db(), "Commander", c);
    }
    long long command(const std::string& name, long long higher = 0, Columns more = {}) {
        Columns c{{"RaceID", r}, {"ACDescription", name}, {"HigherCommandID", higher}};
        for (auto& m : more) c.push_back(m);
        return insertRow(db(), "AdminCommand", c);
    }
    long long number(const std::string& sql, Params ps = {}) { return db().scalar(sql, ps).toLongOr(0); }
    std::string text(const std::string& sql, Params ps = {}) { return db().scalar(sql, ps).toTextOr(""); }
    // A class of the race on a design with the given components.
    long long shipClass(const std::string& name, std::vector<std::pair<long long, int>> components = {}, long long race = 0) {
        auto d = build::design(db(), race ? race : r).name(name + " design");
        for (auto [t, n] : components) d.component(t, n);
        return build::shipClass(db(), d.insert()).name(name).insert();
    }
    long long g = 0, r = 0;
};

}  // namespace vt::test
