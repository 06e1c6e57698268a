// Loading the systems a race knows, with the figures the map shows, and keeping them up to date.
#include <map>
#include <tuple>

#include "map_fixture.h"
#include "universe/warpgrid.h"

namespace vt::test {
namespace {

auto figures(const System& s) {
    return std::make_tuple(s.SystemName, s.OriginalXcor, s.OriginalYcor, s.Production, s.ControlRaceID, s.SectorID,
                           s.OccHab, s.HWPoints, s.AstPoints, s.CAstPoints, s.SystemNumber, s.TPlanets, s.WPs,
                           s.UnexWP, s.Fleet, s.NoPlanets, s.PrimaryHab, s.CompHab, s.UncolonisedT, s.UncolonisedST,
                           s.UnColonisedTComp, s.UnColonisedSTComp, s.ForeignFleetRaceID, s.ClosedWP, s.Pop400,
                           s.UnColAstPrim, s.UnColAstComp, s.Shipyard, s.DSBCom, s.MaxImp, s.O2Status, s.DSBXR,
                           s.DSBXr2, s.CombatFleet, s.SurveyFleet, s.OtherFleet, s.Probe, s.FleetMaint, s.SupplyDepot,
                           s.SupplyStatus);
}

class SystemListTest : public MapTest {
protected:
    // Alpha: a busy system of race 1; Dwarf: a probed system whose star cannot have planets;
    // Hidden: known to the alien race only.
    void SetUp() override {
        MapTest::SetUp();
        system(10, "Alpha", 1000, 2000,
               {{"HWPoints", 50}, {"NHWPoints", 50}, {"AstPoints", 50}, {"CAstPoints", 20}, {"ProductionIncome", 40.0},
                {"ForeignFleetRaceID", kAlien}, {"ClosedWP", 1}, {"SupplyStatus", 700.0}},
               {{"AsteroidBelts", 2}, {"TPlanets", 1}, {"STPlanets", 1}});
        const int32_t primary = star(10, 3, 0), companion = star(10, 4, 30);
        planet(primary, "T");                                                      // uncolonised
        planet(primary, "ST", {{"RaceID", kMe}, {"Population", 500.0}});          // single pop > 400
        planet(companion, "T", {{"RaceID", kAlien}, {"Population", 20.0}});        // colonised by another race
        planet(primary, "T", {{"RaceID2", kMe}, {"Population2", 400.0}, {"OccupyingRaceID2", kMe}});  // occupied
        const int32_t belt = planet(primary, "Ast"), far = planet(companion, "Ast");
        for (int i = 0; i < 3; ++i) moon(belt, "Ast");
        moon(belt, "Ast", 5.0);  // colonised
        for (int i = 0; i < 2; ++i) moon(far, "Ast");
        const int32_t o2 = planet(primary, "O2", {{"MinContentID", 5}});
        moon(o2, "O2", 0, 4);
        moon(o2, "O2", 0, 5);  // a second body of the same star and content counts as one more
        moon(planet(companion, "GG"), "O2", 0, 5);  // companion, CNHWPoints 0: unsurveyed
        (void)o2;
        system(20, "Dwarf", -400, 300, {{"NotEntered", 1}, {"ProductionIncome", 12.5}}, {{"AsteroidBelts", 0}});
        link(warpPoint(10, 3, 1), warpPoint(20, 3, 0));
        warpPoint(10, 3, 0);
        warpPoint(10, 3, 0, 0, 0);  // not charted
        fleet(10, 1, 4);
        const int32_t surveyor = fleet(10, 3, 2);
        fleet(10, 0, 1);   // not shown: ignored entirely
        fleet(10, 12, 9);  // shown under no kind
        fleet(10, 1, 1, kAlien);
        const auto cls = insert("ShipClass", {{"RaceID", kMe}, {"MaintenanceCost", 5.0}});
        db().execute("update Fleet set ReadinessID = 4 where FleetID = ?", {Variant(surveyor)});  // modifier 1.25
        insert("Ship", {{"RaceID", kMe}, {"FleetID", surveyor}, {"ShipClassID", cls}});
        insert("Ship", {{"RaceID", kMe}, {"FleetID", surveyor}, {"ShipClassID", cls}});  // 1.25 x 10 = 12.5, as the fleet window shows it
        const int32_t yardFleet = fleet(10, 6, 5);
        insert("Shipyards", {{"RaceID", kMe}, {"ComplexFleetID", yardFleet}, {"ShipyardName", "Yard"}});
        insert("SystemItem", {{"SystemID", 10}, {"RaceID", kMe}, {"ExpendID", 29}, {"NumExpend", 3}});
        insert("SystemItem", {{"SystemID", 10}, {"RaceID", kMe}, {"ExpendID", 24}, {"NumExpend", 2}});
        insert("SystemItem", {{"SystemID", 10}, {"RaceID", kAlien}, {"ExpendID", 7}, {"NumExpend", 9}});
        insert("Depot", {{"RaceID", kMe}, {"SystemID", 10}});
        insert("Depot", {{"RaceID", kMe}, {"SystemID", 10}});

        planet(star(20, 7), "Ast");
        system(30, "Hidden", 0, 0, {}, {}, kAlien);
    }
};

TEST_F(SystemListTest, LoadsEveryKnownSystemWithItsFigures) {
    std::string caption;
    MapHooks hooks;
    hooks.maxProductionCaption = [&](const std::string& c) { caption = c; };
    SystemList list(kMe, true, hooks);
    ASSERT_EQ(list.Count(), 2);
    const System& a = list.Item("10");
    EXPECT_EQ(a.SystemName, "Alpha");
    EXPECT_EQ(a.Xcor, 1000);
    EXPECT_EQ(a.OriginalYcor, 2000);
    EXPECT_EQ(a.WPs, 2);
    EXPECT_EQ(a.UnexWP, 1);
    EXPECT_EQ(a.Fleet, 1);
    EXPECT_EQ(a.MaxImp, 2);
    EXPECT_EQ(a.CombatFleet, 1);
    EXPECT_EQ(a.SurveyFleet, 1);
    EXPECT_EQ(a.ShipyardFleet, 1);
    EXPECT_EQ(a.PatrolFleet + a.DefenceFleet + a.ConstructionFleet + a.SupportFleet + a.OtherFleet, 0);
    EXPECT_EQ(a.FleetMaint, 12.5);
    EXPECT_EQ(a.Shipyard, 1);
    EXPECT_EQ(a.NoPlanets, 0);
    EXPECT_EQ(a.PrimaryHab, 1);
    EXPECT_EQ(a.CompHab, 1);
    EXPECT_EQ(a.UncolonisedT, 1);
    EXPECT_EQ(a.UncolonisedST, 0);
    EXPECT_EQ(a.UnColonisedTComp, 0);
    EXPECT_EQ(a.OccHab, 1);
    EXPECT_EQ(a.Pop400, 1);  // 500 counts, the occupied 400 does not
    // The moons' figures wait until something shows them.
    EXPECT_FALSE(list.moonsRead());
    EXPECT_EQ(a.UnColAstPrim, 0);
    EXPECT_EQ(a.O2Status, "");
    list.readMoons();
    EXPECT_EQ(a.UnColAstPrim, 15);
    EXPECT_EQ(a.UnColAstComp, 10);
    EXPECT_EQ(a.O2Status, "VR2 R1 U1 ");
    EXPECT_EQ(a.DSBCom, 3);
    EXPECT_EQ(a.DSBXR, 0);
    EXPECT_EQ(a.DSBXr2, 2);
    EXPECT_EQ(a.SupplyDepot, 2);
    EXPECT_EQ(a.ForeignFleetRaceID, kAlien);
    EXPECT_EQ(a.ClosedWP, 1);
    EXPECT_EQ(a.SupplyStatus, 700.0);
    EXPECT_FALSE(a.Selected);

    const System& d = list.Item(2);
    EXPECT_EQ(d.SystemID, SystemId(20));
    EXPECT_EQ(d.Probe, 1);
    EXPECT_EQ(d.NoPlanets, 1);
    EXPECT_EQ(d.Fleet, 0);
    EXPECT_EQ(d.MaxImp, 9);
    EXPECT_EQ(d.FleetMaint, 0.0);
    EXPECT_EQ(d.O2Status, "");

    EXPECT_EQ(caption, "(Full Production Indicator = 40.0)");
    EXPECT_EQ(list.view().nMaxProduction, 20.0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(SystemListTest, O2StatusIsEmptyUnlessAskedFor) {
    SystemList list(kMe, false);
    list.readMoons();
    EXPECT_EQ(list.Item("10").O2Status, "");
}

TEST_F(SystemListTest, AsteroidsCountOnlyWhenTheSystemHasBelts) {
    db().execute("update System set AsteroidBelts = 0 where SystemID = 10");
    SystemList list(kMe);
    list.readMoons();
    EXPECT_EQ(list.Item("10").UnColAstPrim, 0);
    EXPECT_EQ(list.Item("10").UnColAstComp, 0);
}

TEST_F(SystemListTest, ItemsByKeyAndPositionAndRemoval) {
    SystemList list(kMe);
    EXPECT_EQ(list.Item("20").SystemName, "Dwarf");
    EXPECT_EQ(list.Item(1).SystemName, "Alpha");
    EXPECT_THROW(list.Item("30"), VtError);
    EXPECT_THROW(list.Item(3), VtError);
    EXPECT_THROW(list.Item("010"), VtError);

    list.view().nMapSystemID = SystemId(10);
    list.Remove("10");
    EXPECT_EQ(list.view().nMapSystemID, SystemId(20));  // the first remaining record becomes current
    list.Remove("20");
    EXPECT_EQ(list.view().nMapSystemID, SystemId(0));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SystemListTest, AddedSystemGetsTheFiguresOfALoadedOne) {
    SystemList full(kMe, true);
    full.readMoons();
    db().execute("update RaceSysSurvey set RaceID = 99 where SystemID = 10 and RaceID = ?", {Variant(kMe)});
    SystemList partial(kMe, true);
    partial.readMoons();
    ASSERT_EQ(partial.Count(), 1);
    db().execute("update RaceSysSurvey set RaceID = ? where SystemID = 10 and RaceID = 99", {Variant(kMe)});
    partial.AddExtraSystem(SystemId(10));
    ASSERT_EQ(partial.Count(), 2);
    EXPECT_EQ(figures(partial.Item("10")), figures(full.Item("10")));
    // Its production (40) is above the indicator of the partial list (12.5): it becomes the indicator.
    EXPECT_EQ(partial.view().nMaxProduction, 20.0);

    partial.AddExtraSystem(SystemId(10));  // already listed: nothing is added twice
    EXPECT_EQ(partial.Count(), 2);
    partial.AddExtraSystem(SystemId(30));  // not known to the race
    EXPECT_EQ(partial.Count(), 2);
    EXPECT_EQ(told(partial).size(), 1u);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(SystemListTest, RefreshesFollowFleetsSurveysAndNames) {
    int redraws = 0;
    MapHooks hooks;
    hooks.redraw = [&] { ++redraws; };
    SystemList list(kMe, false, hooks);

    db().execute("update Fleet set SystemID = 20 where RaceID = ? and ShowFleet = 3", {Variant(kMe)});
    db().execute("delete from Fleet where SystemID = 10 and ShowFleet in (1, 12, 6)");
    list.UpdateFleetPositions();
    EXPECT_EQ(list.Item("10").Fleet, 0);
    EXPECT_EQ(list.Item("10").MaxImp, 9);
    EXPECT_EQ(list.Item("20").Fleet, 1);
    EXPECT_EQ(list.Item("20").MaxImp, 2);
    EXPECT_EQ(list.Item("20").SurveyFleet, 1);
    EXPECT_EQ(redraws, 1);

    warpPoint(10, 2, 0);
    db().execute("update RaceSysSurvey set HWPoints = 30, RoughPoints = 150 where SystemID = 10 and RaceID = ?",
                 {Variant(kMe)});
    list.RefreshSBSurveyData(SystemId(10));
    EXPECT_EQ(list.Item("10").UnexWP, 2);
    EXPECT_EQ(list.Item("10").HWPoints, 30);
    EXPECT_EQ(list.Item("10").RoughPoints, 150);
    list.RefreshSBSurveyData(SystemId(30));  // not known: nothing happens
    EXPECT_TRUE(dlg.shown.empty());

    list.UpdateSystemName(SystemId(20), "Renamed");
    EXPECT_EQ(list.Item("20").SystemName, "Renamed");
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where SystemID = 20").toText(), "Dwarf");
    EXPECT_EQ(redraws, 2);
}

TEST_F(SystemListTest, UnreadableRowsAreLeftOutWithOneMessage) {
    db().execute("update RaceSysSurvey set Name = NULL where RaceID = ?", {Variant(kMe)});
    SystemList list(kMe);
    EXPECT_EQ(list.Count(), 0);
    const auto said = told(list);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("System 10"), std::string::npos);
    EXPECT_NE(said[0].find("System 20"), std::string::npos);
}

TEST_F(SystemListTest, AnUnreadableValueLeavesOnlyItsSystemOut) {
    db().execute("update RaceSysSurvey set Xcor = 'far' where RaceID = ? and SystemID = 20", {Variant(kMe)});
    SystemList list(kMe);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1).SystemName, "Alpha");
    const auto said = told(list);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("System 20 cannot be read"), std::string::npos);
    EXPECT_EQ(said[0].find("System 10"), std::string::npos);
}

TEST_F(MapTest, ALabelWithoutAFontNameShowsInArialAndAnEmptyNameStaysEmpty) {
    insert("MapLabel", {{"RaceID", kMe}, {"Caption", "Old"}});
    insert("MapLabel", {{"RaceID", kMe}, {"Caption", "Bare"}, {"FontName", ""}});
    for (int round = 0; round < 2; ++round) {  // as stored, then as saved again
        SystemList list(kMe);
        list.LoadLabels();
        ASSERT_EQ(list.labels().size(), 3u);
        EXPECT_EQ(list.labels()[1].FontName, "Arial");
        EXPECT_EQ(list.labels()[2].FontName, "");
        SavePositions cmd = list.layoutToSave(playerOf(kMe.value()));
        EXPECT_TRUE(run(cmd).done);
    }
}

TEST_F(MapTest, RaceWithoutSystemsGivesAnEmptyList) {
    std::string caption;
    MapHooks hooks;
    hooks.maxProductionCaption = [&](const std::string& c) { caption = c; };
    SystemList list(kMe, true, hooks);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.noWarpPoints());
    EXPECT_EQ(caption, "(Full Production Indicator = 0.0)");
    SystemList none{RaceId()};
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(MapTest, WarpPointDataJoinsBothEndsOfAChartedLink) {
    system(1, "A", 0, 0);
    system(2, "B", 1000, 0);
    const int32_t a = warpPoint(1, 12), b = warpPoint(2, 3);
    link(a, b);
    db().execute("update RaceWPSurvey set Explored = 1");
    const int32_t c = warpPoint(1, 3);  // explored, the far end not charted
    const int32_t hidden = static_cast<int32_t>(insert("WarpPoint", {{"SystemID", 5}, {"WarpPointType", 3}}));
    link(c, hidden);
    SystemList list(kMe);
    ASSERT_EQ(list.warpPoints().size(), 3u);
    for (const auto& w : list.warpPoints()) {
        if (w.WarpPointID == WarpPointId(a)) {
            EXPECT_EQ(w.ExitSystemID, SystemId(2));
            EXPECT_EQ(w.ExitSystemKey, "2");
            EXPECT_EQ(w.ExitWarpPointType, 3);
            EXPECT_EQ(w.LineCapacity, 90);  // the line: the smaller of the two types' capacities
        }
        if (w.WarpPointID == WarpPointId(b)) {
            EXPECT_EQ(w.LineCapacity, 90);
            EXPECT_EQ(w.Capacity, 110);  // the point's own, as the system window shows it
        }
        if (w.WarpPointID == WarpPointId(c)) {
            EXPECT_EQ(w.ExitSystemKey, "");
        }
    }
    const auto said = told(list);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("WP Link not found"), std::string::npos);

    // The side panel's "Cap": an explored link at its weaker end, seen from either end; a point
    // whose far end is not known, or that is unexplored, at its own type's.
    const int32_t unexplored = warpPoint(1, 3, 0);
    SystemList again(kMe);
    auto caps = [&](int32_t systemID) {
        std::map<int32_t, std::string> out;
        for (const WarpPointGridRow& r : warpPointGridRows(again, SystemId(systemID)))
            out[again.warpPoints()[static_cast<size_t>(r.dataIndex)].WarpPointID.value()] = r.Cap;
        return out;
    };
    const std::string own3 = std::to_string(warpTypeCapacity(3));
    EXPECT_EQ(caps(1), (std::map<int32_t, std::string>{{a, "90"}, {c, own3}, {unexplored, own3}}));
    EXPECT_EQ(caps(2), (std::map<int32_t, std::string>{{b, "90"}}));
}

}  // namespace
}  // namespace vt::test
