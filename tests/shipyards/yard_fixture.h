#pragma once
// A game at turn 5 with the default race (tech level 0, a government whose construction modifier
// is 0.5) owning the complex "Home Yards": a fleet at Sol whose one ship carries three shipyard
// modules, so its yards build 3 × 5 × 0.5 = 7.5 hull spaces a month. Warship classes Alpha and
// Beta share a hull type; a second race sits behind a password.
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class YardTest : public DbTest {
protected:
    static constexpr int kModule = 46, kMobile = 47, kMachineShop = 49;

    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        insertRow(db(), "GovType", {{"GovTypeID", 99}, {"GovName", "Yard Test"}, {"ConstMod", 0.5}});
        reloadRules();
        race = build::race(db(), gameID).title("Terrans").govType(99).techLevel(0).insert();
        other = build::race(db(), gameID).title("Zeth").govType(99).hashedPassword("secret").insert();
        sol = build::system(db(), gameID).surveyedBy(race, "Sol", {{"SupplyStatus", 500}, {"SupplyUsed", 100}}).insert().id;
        far = build::system(db(), gameID).number(2).surveyedBy(race, "Far").insert().id;
        yardDesign = build::design(db(), race).name("Yard").hull(14).component(kModule, 3).insert();
        yardClass = build::shipClass(db(), yardDesign).name("Dockyard").set("DesignTypeID", 4).insert();
        yardFleet = build::fleet(db(), race).name("Yard Fleet").at(sol).ship(yardClass, "Dock One").insert().id;
        complex = insertRow(db(), "Shipyards", {{"RaceID", race}, {"ShipyardName", "Home Yards"}, {"ComplexFleetID", yardFleet}});
        warDesign = build::design(db(), race).name("War").hull(3).insert();
        alpha = build::shipClass(db(), warDesign).name("Alpha").cost(100).set({{"HullSpaces", 30}, {"MaintenanceCost", 1.5}}).insert();
        beta = build::shipClass(db(), warDesign).name("Beta").cost(300).set("HullSpaces", 30).insert();
        homeFleet = build::fleet(db(), race).name("Home Fleet").at(sol).ship(alpha, "Able").insert();
        setLoggedOnRace(RaceId(race));
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
    Variant value(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps); }
    double number(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toDoubleOr(0); }
    // A task of the complex, stored as given.
    long long task(int kind, double rate, Columns more = {}) {
        Columns c{{"GameID", gameID}, {"RaceID", race}, {"ShipyardID", complex}, {"SystemID", sol}, {"TaskTypeID", kind},
                  {"BuildRate", rate}};
        for (auto& m : more) c.push_back(m);
        return insertRow(db(), "ShipyardTask", c);
    }

    long long gameID = 0, race = 0, other = 0, sol = 0, far = 0, yardDesign = 0, yardClass = 0, yardFleet = 0, complex = 0;
    long long warDesign = 0, alpha = 0, beta = 0;
    BuiltFleet homeFleet;
};

}  // namespace vt::test
