#pragma once
// A small galaxy for the movement tests: a game on turn 3, impulse 1, in Space Master mode, the
// race "Terrans" and helpers for systems, fleets, paths and survey ships.
#include <string>
#include <utility>
#include <vector>

#include "core/db/database.h"
#include "core/passwords.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class MoveTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).impulse(1).hashedSMPassword("master").insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(3);
        setCurrentGameImpulse(1);
        setSpaceMasterMode(true);
        setMasterPassword(db().scalar("SELECT SMPassword FROM Game WHERE GameID = ?", {gameID}).toText());
        race = build::race(db(), gameID).title("Terrans").insert();
        setLoggedOnRace(RaceId(race));
    }
    // A system the race knows by `name`.
    long long system(int number, const std::string& name) {
        return build::system(db(), gameID).number(number).surveyedBy(race, name).insert().id;
    }
    // A displayed fleet of the race (ShowFleet 1) with its speed and any other columns.
    long long fleet(const std::string& name, long long at, double speed, const Columns& more = {}, long long raceID = 0) {
        return build::fleet(db(), raceID ? raceID : race).name(name).at(at).set("Speed", speed).set("ShowFleet", 1).set(more).insert().id;
    }
    void path(long long fleetID, const std::vector<long long>& systems, int firstOrder = 1) {
        int order = firstOrder;
        for (long long s : systems) insert("FleetMove", {{"FleetID", fleetID}, {"MoveOrder", order++}, {"SystemID", s}});
    }
    // (MoveOrder, SystemID) of the fleet's path.
    std::vector<std::pair<long, long>> moves(long long fleetID) {
        std::vector<std::pair<long, long>> out;
        auto rs = db().openRecordset("SELECT MoveOrder, SystemID FROM FleetMove WHERE FleetID = ? ORDER BY MoveOrder", {fleetID});
        for (; !rs.eof(); rs.moveNext()) out.emplace_back(rs.field(0).toLong(), rs.field(1).toLong());
        return out;
    }
    long at(long long fleetID) { return db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {fleetID}).toLong(); }
    std::string text(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toTextOr(""); }
    long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLong(); }
    // A ship class whose design carries `techSystem` `number` times (0: no survey system).
    long long surveyClass(long long techSystem, int number = 1) {
        auto d = build::design(db(), race).name("Survey " + std::to_string(techSystem));
        if (techSystem) d.component(techSystem, number);
        return build::shipClass(db(), d.insert()).insert();
    }

    long long gameID = 0, race = 0;
};

}  // namespace vt::test
