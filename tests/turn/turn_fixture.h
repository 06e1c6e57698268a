#pragma once
// A campaign month for the construction and personnel steps: game turn 11 ending, a race of base
// grade 5 at peace with a complex "Home Yards" whose fleet has no commander, its first fleet,
// a warship class and the race's turn report of month 12.
#include <string>

#include "core/db/database.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::turn::test {

namespace build = vt::test::build;

class TurnTest : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(11).insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 11;
        game().bUseGrade = true;
        race = build::race(db(), gameID).title("Terran Federation").govType(1).set("BaseGradeID", 5).insert();
        design = build::design(db(), race).insert();
        warship = makeClass("Destroyer", 1, "[DD]");
        yardFleet = build::fleet(db(), race).name("Yard Fleet").insert().id;
        fleet = build::fleet(db(), race).name("First Fleet").insert().id;
        yard = insert("Shipyards", {{"RaceID", race}, {"ShipyardName", "Home Yards"}, {"ComplexFleetID", yardFleet}, {"FleetID", yardFleet}});
        insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 12}});
        insert("EconomicTurns", {{"RaceID", race}});
    }
    long long makeClass(const std::string& name, int designType, const std::string& code, long long prefabID = 0) {
        const long long id = build::shipClass(db(), design).name(name).insert();
        db().execute("UPDATE ShipClass SET DesignTypeID = ?, DesignCode = ?, PrefabID = ? WHERE ShipClassID = ?",
                     {designType, code, prefabID, id});
        return id;
    }
    long long task(int kind, const std::string& unit, std::vector<std::pair<std::string, Variant>> more = {}) {
        std::vector<std::pair<std::string, Variant>> cols{{"GameID", gameID}, {"RaceID", race}, {"ShipyardID", yard}, {"TaskTypeID", kind},
                                                          {"UnitName", unit}, {"TaskDescription", "Work"}, {"TotalSpaces", 10.0},
                                                          {"BuildRate", 10.0}};
        for (auto& [c, v] : more) {
            bool replaced = false;
            for (auto& [c0, v0] : cols)
                if (c0 == c) v0 = v, replaced = true;
            if (!replaced) cols.emplace_back(c, v);
        }
        return insert("ShipyardTask", cols);
    }
    Variant value(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p); }
    long long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongOr(0); }
    // The month ends and the next one's report row is there.
    void nextMonth() {
        ++game().nGameTurn;
        insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", game().nGameTurn + 1}});
    }
    std::string shownDetails(long long ship);

    long long gameID = 0, race = 0, design = 0, warship = 0, yardFleet = 0, fleet = 0, yard = 0;
};

}  // namespace vt::turn::test
