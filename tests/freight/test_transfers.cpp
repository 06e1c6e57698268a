// Population slots, item stocks, body facts, jump distances and new colonies.
#include "freight/colonies.h"
#include "freight/distance.h"
#include "freight/population.h"
#include "support.h"

namespace vt::freight::test {
namespace {

using FreightTransfers = FreightTest;

TEST_F(FreightTransfers, DistanceCountsExploredJumps) {
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(b.id), RaceId(race), false), 1);
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(c.id), RaceId(race), false), 2);
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(a.id), RaceId(race), false), 0);
    // Another race has explored nothing.
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(b.id), RaceId(other), false), -1);
    // Explored only from the far side: no way out of C towards B.
    db().execute("DELETE FROM RaceWPSurvey WHERE WarpPointID = ?", {c.warpPoints[0]});
    EXPECT_EQ(CalculateSystemDistance(SystemId(c.id), SystemId(a.id), RaceId(race), false), -1);
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(c.id), RaceId(race), false), 2);
    // Control filter: B controlled by another race blocks the only route, and B itself.
    db().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE SystemID = ?", {other, b.id});
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(c.id), RaceId(race), true), -1);
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(b.id), RaceId(race), true), -1);
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(c.id), RaceId(race), false), 2);
    db().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE SystemID = ?", {race, b.id});
    EXPECT_EQ(CalculateSystemDistance(SystemId(a.id), SystemId(c.id), RaceId(race), true), 2);
}

TEST_F(FreightTransfers, ChangePopRemovesBonusThenGrowthThenPopulation) {
    const long long p = planet(a.starID, "T", {{"RaceID", race}, {"Population", 50.0}, {"IU", 25.0}, {"BonusPTU", 4.0}, {"GrowthPTU", 8.0}});
    auto col = [&](const char* c) { return num(std::string("SELECT ") + c + " FROM Planet WHERE PlanetID = ?", {p}); };
    float ptu = 3;
    int32_t rc = 0;
    Notes told;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(p))), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 0);
    EXPECT_DOUBLE_EQ(col("BonusPTU"), 1);
    EXPECT_DOUBLE_EQ(col("GrowthPTU"), 8);
    EXPECT_DOUBLE_EQ(col("Population"), 50);
    ptu = 5;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(p))), RaceId(race), false, rc, told);
    EXPECT_DOUBLE_EQ(col("BonusPTU"), 0);
    EXPECT_DOUBLE_EQ(col("GrowthPTU"), 4);
    // 50 PU is 83 PTU; taking 4 growth and 15 more leaves 68 PTU = 40 PU; 25 IU > 20: 5 sold.
    ptu = 19;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(p))), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 0);
    EXPECT_DOUBLE_EQ(col("GrowthPTU"), 0);
    EXPECT_DOUBLE_EQ(col("Population"), 40);
    EXPECT_DOUBLE_EQ(col("IU"), 20);
    EXPECT_EQ(told.back(), "5 IU can no longer be supported by this population and have therefore been sold");
    EXPECT_DOUBLE_EQ(num("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}), -150);
    // Too much: nothing changes. The refusal is found without a write first.
    const Body home = Body::of(PlanetId(static_cast<int32_t>(p)));
    EXPECT_EQ(popChangeRefusal(69, home, RaceId(race), false), "Insufficent Population to support colonisation operation");
    EXPECT_EQ(popChangeRefusal(15, home, RaceId(race), false), std::nullopt);
    EXPECT_DOUBLE_EQ(col("Population"), 40);
    ptu = 69;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(p))), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(told.back(), "Insufficent Population to support colonisation operation");
    EXPECT_DOUBLE_EQ(col("Population"), 40);
    // Adding converts back through the levels.
    ptu = 15;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(p))), RaceId(race), true, rc, told);
    EXPECT_DOUBLE_EQ(col("Population"), 50);
}

TEST_F(FreightTransfers, ChangePopSlotsAndMissingBodies) {
    const long long full = planet(a.starID, "T", {{"RaceID", other}, {"RaceID2", other + 100}});
    const long long free = moon(full, "O2", {{"RaceID", other}});
    float ptu = 10;
    int32_t rc = 0;
    Notes told;
    ChangePop(ptu, Body::of(PlanetId(static_cast<int32_t>(full))), RaceId(race), true, rc, told);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(told.back(), "Both population slots on planet are already taken");
    ChangePop(ptu, Body::of(MoonId(static_cast<int32_t>(free))), RaceId(race), true, rc, told);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(num("SELECT RaceID2 FROM Moon WHERE MoonID = ?", {free}), race);
    EXPECT_DOUBLE_EQ(num("SELECT Population2 FROM Moon WHERE MoonID = ?", {free}), 5);
    ChangePop(ptu, Body::of(MoonId(static_cast<int32_t>(free + 99))), RaceId(race), true, rc, told);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(told.back(), "ERROR in ChangePop: Moon not found");
}

TEST_F(FreightTransfers, ItemStocks) {
    const long long x = vt::test::expendable(db(), "Shuttle", 1, 0, 100);
    int32_t rc = 0;
    Notes told;
    ChangeSysItems(3, ExpendId(static_cast<int32_t>(x)), SystemId(a.id), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 1);
    rc = 0;
    ChangeSysItems(3, ExpendId(static_cast<int32_t>(x)), SystemId(a.id), RaceId(race), true, rc, told);
    ChangeSysItems(4, ExpendId(static_cast<int32_t>(x)), SystemId(a.id), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(told.back(), "Insufficient items in this system to meet the shipment request");
    rc = 0;
    ChangeSysItems(3, ExpendId(static_cast<int32_t>(x)), SystemId(a.id), RaceId(race), false, rc, told);
    EXPECT_EQ(rc, 0);
    ChangeSysItems(2, ExpendId(static_cast<int32_t>(x)), SystemId(a.id), RaceId(race), true, rc, told);
    EXPECT_EQ(num("SELECT COUNT(*) FROM SystemItem WHERE RaceID = ?", {race}), 1);
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ?", {race}), 2);
}

TEST_F(FreightTransfers, PopulationFiguresAndSurvey) {
    const long long two = planet(a.starID, "T", {{"RaceID", other}, {"RaceID2", race}, {"Population2", 12.0}, {"GrowthPTU2", 1.0}, {"BonusPTU2", 2.0}});
    const long long belt = planet(a.starID, "Ast", {{"EnvValueID", 4}, {"MinContentID", 3}});
    moon(belt, "Ast", {{"RaceID", race}, {"Population", 10.0}});
    moon(belt, "Ast", {{"RaceID", other}, {"Population", 5.5}});
    float pu = 0, ptu = 0;
    CalculatePlanetPopulation(RaceId(race), PlanetId(static_cast<int32_t>(two)), pu, ptu);
    EXPECT_FLOAT_EQ(pu, 12);
    EXPECT_FLOAT_EQ(ptu, 3);
    CalculatePlanetPopulation(RaceId(other + 100), PlanetId(static_cast<int32_t>(two)), pu, ptu = 7);
    EXPECT_FLOAT_EQ(pu, -1);
    EXPECT_FLOAT_EQ(ptu, 7);
    CalculatePlanetPopulation(RaceId(other + 100), PlanetId(static_cast<int32_t>(belt)), pu, ptu);
    EXPECT_FLOAT_EQ(pu, 15.5);
    EXPECT_FLOAT_EQ(ptu, 0);
    BodyInfo info;
    GetPlanetInfo(PlanetId(static_cast<int32_t>(belt)), RaceId(race), info);
    EXPECT_EQ(info.type, "Ast");
    EXPECT_FALSE(info.surveyed);
    db().execute("UPDATE RaceSysSurvey SET AstPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, a.id});
    GetPlanetInfo(PlanetId(static_cast<int32_t>(belt)), RaceId(race), info);
    EXPECT_TRUE(info.surveyed);
    EXPECT_EQ(info.envValue, 4);

    // A world the race peoples shows its minerals though its system is not surveyed, as the
    // economics windows show them; to another race it stays unsurveyed.
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 0, CHWPoints = 0, NHWPoints = 0, CNHWPoints = 0");
    const long long home = planet(a.starID, "T", {{"EnvValueID", 4}, {"MinContentID", 3}, {"RaceID", race}, {"Population", 100.0}});
    const long long peopledMoon = moon(home, "R", {{"EnvValueID", 4}, {"MinContentID", 3}, {"RaceID2", race}, {"Population2", 1.0}});
    for (const auto& [owner, known] : {std::pair{race, true}, std::pair{other, false}}) {
        BodyInfo world, satellite;
        GetPlanetInfo(PlanetId(static_cast<int32_t>(home)), RaceId(static_cast<int32_t>(owner)), world);
        GetMoonInfo(MoonId(static_cast<int32_t>(peopledMoon)), RaceId(static_cast<int32_t>(owner)), satellite);
        EXPECT_EQ(world.surveyed, known) << owner;
        EXPECT_EQ(satellite.surveyed, known) << owner;
        EXPECT_FALSE(world.mineral.empty());
    }
}

TEST_F(FreightTransfers, NewAsteroidsAtFreePlacesThenLettersOn) {
    const long long belt = planet(a.starID, "Ast", {{"Distance", 12.0}});
    const long long first = moon(belt, "Ast", {{"Radian", 1.0}});
    float ptu = 100;
    Notes told;
    AddNewAstPops(ptu, PlanetId(static_cast<int32_t>(belt)), RaceId(race), 30, told);
    EXPECT_FLOAT_EQ(ptu, 0);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Moon WHERE MoonID = ?", {first}), 30);
    EXPECT_EQ(text("SELECT GROUP_CONCAT(Name || ':' || Population, ',') FROM (SELECT Name, Population FROM Moon WHERE PlanetID = ?"
                   " AND MoonID <> ? ORDER BY MoonID)",
                   {belt, first}),
              "Asteroid 1B:30.0,Asteroid 1C:30.0,Asteroid 1D:10.0");
}

TEST_F(FreightTransfers, FullBeltFillsColoniesThenLosesTheRest) {
    const long long belt = planet(a.starID, "Ast", {{"Distance", 12.0}});
    for (int place = 1; place <= 6; ++place)
        for (int k = 0; k < 5; ++k) moon(belt, "Ast", {{"Radian", place}, {"RaceID", other}, {"Population", 3.0}});
    const long long ours = moon(belt, "Ast", {{"Radian", 1.0}, {"RaceID", race}, {"Population", 10.0}});
    float ptu = 10;
    Notes told;
    AddNewAstPops(ptu, PlanetId(static_cast<int32_t>(belt)), RaceId(race), 5, told);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Moon WHERE MoonID = ?", {ours}), 16);
    EXPECT_FLOAT_EQ(ptu, 4);
    EXPECT_EQ(told.back(),
              "Asteroid belt in Alpha system is full. 4 PTU from the colony shipment could not be placed due to lack of space. As no"
              " return fare had been paid, the CFN freighters ejected the colonists into space. Next of kin have been informed");
}

TEST_F(FreightTransfers, NewO2ColoniesPreferSurveyedRichWorlds) {
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, a.id});
    const long long companion = insert("Star", {{"SystemID", a.id}, {"CompanionDist", 5.0}});
    const long long rich = planet(companion, "O2", {{"MinContentID", 5}});
    const long long poor = planet(a.starID, "O2", {{"MinContentID", 2}});
    const long long taken = planet(a.starID, "O2", {{"MinContentID", 4}, {"RaceID", other}});
    const long long o1 = planet(a.starID, "O1", {{"MinContentID", 5}});
    float ptu = 25;
    AddNewO2Pops(ptu, RaceId(race), 20, SystemId(a.id), false);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Planet WHERE PlanetID = ?", {rich}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Planet WHERE PlanetID = ?", {taken}), 20);
    EXPECT_EQ(num("SELECT RaceID FROM Planet WHERE PlanetID = ?", {taken}), race);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Planet WHERE PlanetID = ?", {poor}), 5);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Planet WHERE PlanetID = ?", {o1}), 0);
    EXPECT_FLOAT_EQ(ptu, 0);
}

}  // namespace
}  // namespace vt::freight::test
