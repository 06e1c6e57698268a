// The fleets of a generated campaign: the rows asked for, each ship of a class its race owns, each
// fleet where its race knows the system.
#include "core/dice.h"
#include "fleets/campaignfleets.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::fleets {
namespace {

namespace build = test::build;

class CampaignFleetsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(1).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(1);
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            const long long r = build::race(db(), gameID).title(title).insert();
            races.push_back(static_cast<int32_t>(r));
            build::system(db(), gameID).surveyedBy(r, std::string(title) + " Home").insert();
            build::system(db(), gameID).surveyedBy(r, std::string(title) + " Two").insert();
            const long long d = build::design(db(), r).name("Escort").insert();
            build::shipClass(db(), d).name(std::string(title) + " Destroyer").speed(6).insert();
            build::shipClass(db(), d).name(std::string(title) + " Base").speed(0).insert();
        }
        // Gamma knows no system: it gets no fleet.
        db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {races[2]});
    }
    long long count(const std::string& sql) { return db().scalar(sql).toLongLong(); }
    long long gameID = 0;
    std::vector<int32_t> races;
};

TEST_F(CampaignFleetsTest, MakesTheFleetsAndShipsAskedOfOwnClassesAtKnownSystems) {
    dice::seed(7);
    CampaignFleets made = makeCampaignFleets(races, 5, 23);
    EXPECT_EQ(made.fleets, 5);
    EXPECT_EQ(made.ships, 23);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship"), 23);
    // Shared out: 3 fleets and 2 fleets, of 5 and 4 ships (23 over 5).
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE RaceID = " + std::to_string(races[0])), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE RaceID = " + std::to_string(races[2])), 0);
    EXPECT_EQ(count("SELECT MAX(n) - MIN(n) FROM (SELECT COUNT(*) AS n FROM Ship GROUP BY FleetID)"), 1);
    // Every ship: its fleet's race, a mobile class of a design of that race, the main map group.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                    " JOIN ShipDesign d ON d.ShipDesignID = c.DesignID JOIN MapGroup m ON m.MapGroupID = s.MapGroupID"
                    " WHERE s.RaceID = f.RaceID AND c.RaceID = f.RaceID AND d.RaceID = f.RaceID AND c.Speed > 0"
                    " AND m.FleetID = f.FleetID AND m.MainGroup <> 0 AND s.CurrentControl IS c.DesignCode"),
              23);
    // Crewed at the race's base grade, or grade 4 for a race made without one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship s JOIN CrewGrade g ON g.CrewGradeID = s.CrewGradeID"), 23);
    // Every fleet at a system its race knows, with the speed of its ships.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet f JOIN RaceSysSurvey v ON v.RaceID = f.RaceID AND v.SystemID = f.SystemID"
                    " WHERE f.Speed = 6"),
              5);
    // Names go on from the class's count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipName = 'Alpha Destroyer 001'"), 1);
    EXPECT_EQ(count("SELECT SUM(TotalNumber) FROM ShipClass"), 23);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE FleetName = 'Beta Fleet 2'"), 1);

    // The same seed gives the same campaign.
    std::string first;
    for (Recordset rs = db().openRecordset("SELECT FleetName, SystemID FROM Fleet ORDER BY FleetID", {}, RecordsetType::Snapshot); !rs.eof();
         rs.moveNext())
        first += rs["FleetName"].toText() + rs["SystemID"].toText() + ";";
    db().execute("DELETE FROM Ship");
    db().execute("DELETE FROM Fleet");
    dice::seed(7);
    makeCampaignFleets(races, 5, 23);
    std::string second;
    for (Recordset rs = db().openRecordset("SELECT FleetName, SystemID FROM Fleet ORDER BY FleetID", {}, RecordsetType::Snapshot); !rs.eof();
         rs.moveNext())
        second += rs["FleetName"].toText() + rs["SystemID"].toText() + ";";
    EXPECT_EQ(first, second);
}

TEST_F(CampaignFleetsTest, NothingWithoutARaceThatHasClassesAndSystems) {
    EXPECT_EQ(makeCampaignFleets({races[2]}, 4, 10).fleets, 0);
    EXPECT_EQ(makeCampaignFleets(races, 0, 10).fleets, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet"), 0);
    // More fleets than ships: the last fleets are empty.
    CampaignFleets made = makeCampaignFleets(races, 4, 2);
    EXPECT_EQ(made.fleets, 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship"), 2);
}

}  // namespace
}  // namespace vt::fleets
