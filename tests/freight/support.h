#pragma once
// A game with one race and three systems in a row (A - B - C) linked by warp points the race
// has explored, and a ledger row, for the freight rules.
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::freight::test {

namespace build = vt::test::build;

class FreightTest : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        race = build::race(db(), gameID).title("Terrans").set("TaskDurationSMP", 4).insert();
        other = build::race(db(), gameID).title("Valdari").insert();
        setLoggedOnRace(RaceId(race));
        a = build::system(db(), gameID).type(4).warpPoint().surveyedBy(race, "Alpha").insert();
        b = build::system(db(), gameID).type(4).warpPoint().warpPoint().surveyedBy(race, "Beta").insert();
        c = build::system(db(), gameID).type(4).warpPoint().surveyedBy(race, "Gamma").insert();
        vt::test::linkWarpPoints(db(), a.warpPoints[0], b.warpPoints[0]);
        vt::test::linkWarpPoints(db(), b.warpPoints[1], c.warpPoints[0]);
        for (long long wp : {a.warpPoints[0], b.warpPoints[0], b.warpPoints[1], c.warpPoints[0]}) explore(race, wp);
        insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", 100.0}, {"CFNCosts", 50.0}, {"Colonisation", 20.0}});
    }
    void explore(long long r, long long wp) {
        insert("RaceWPSurvey", {{"RaceID", r}, {"WarpPointID", wp}, {"Charted", 1}, {"Explored", 1}});
    }
    long long planet(long long star, const std::string& type, vt::test::Columns more = {}) {
        more.insert(more.begin(), {{"StarID", star}, {"Type", type}});
        return insert("Planet", named(std::move(more), "P"));
    }
    long long moon(long long planetID, const std::string& type, vt::test::Columns more = {}) {
        more.insert(more.begin(), {{"PlanetID", planetID}, {"Type", type}});
        return insert("Moon", named(std::move(more), "M"));
    }
    vt::test::Columns named(vt::test::Columns cols, const std::string& prefix) {
        ++bodies;
        for (const auto& [c, v] : cols)
            if (c == "Name") return cols;
        cols.emplace_back("Name", prefix + std::to_string(bodies));
        return cols;
    }
    double num(const std::string& sql, const vt::Params& p = {}) { return db().scalar(sql, p).toDoubleOr(-999); }
    std::string text(const std::string& sql, const vt::Params& p = {}) { return db().scalar(sql, p).toTextOr("<null>"); }

    long long gameID = 0, race = 0, other = 0;
    vt::test::BuiltSystem a, b, c;
    int bodies = 0;
};

}  // namespace vt::freight::test
