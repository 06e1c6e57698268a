#pragma once
// The world the ship tests share: a game, a race, a design with a class, a fleet, and helpers to
// add ships, expendables and carried rows.
#include <string>

#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {

class ShipTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(3);
        race = build::race(db(), gameID).title("Terrans").set("BaseGradeID", 3).insert();
        sys = build::system(db(), gameID).number(1).insert().id;
        design = build::design(db(), race).name("Escort").set("XORacks", 4).set("XOGRacks", 3).insert();
        cls = build::shipClass(db(), design).name("Kestrel").set("DesignCode", "[6] Ax2").insert();
        fleet = build::fleet(db(), race).name("First").at(sys).insert().id;
    }
    long long ship(const std::string& name, Columns more = {}, long long c = 0, long long f = 0) {
        Columns row{{"RaceID", race}, {"FleetID", f ? f : fleet}, {"ShipClassID", c ? c : cls}, {"ShipName", name}, {"CrewGradeID", 3}};
        for (const auto& [col, v] : more) {
            bool replaced = false;
            for (auto& [c2, v2] : row)
                if (c2 == col) v2 = v, replaced = true;
            if (!replaced) row.emplace_back(col, v);
        }
        return insert("Ship", row);
    }
    long long expendable(const std::string& name, int type, double bb = 0, int cargo = 0, int quarters = 0) {
        return test::expendable(db(), name, type, bb, cargo, quarters);
    }
    void setClass(const Columns& cols, long long c = 0) {
        for (const auto& [col, v] : cols)
            db().execute("UPDATE ShipClass SET \"" + col + "\" = ? WHERE ShipClassID = ?", {v, c ? c : cls});
    }
    long long count(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toLongLong(); }

    long long gameID = 0, race = 0, sys = 0, design = 0, cls = 0, fleet = 0;
};

}  // namespace vt::test
