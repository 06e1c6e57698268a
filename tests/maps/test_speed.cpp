// Loading and fully drawing a 2,000-system galaxy that the race knows completely. The time is
// reported as a figure, not checked against a limit.
#include <QImage>
#include <QPainter>
#include <chrono>
#include <iostream>

#include "maps/mapdraw.h"
#include "map_fixture.h"

namespace vt::test {
namespace {

TEST_F(MapTest, LargeGalaxyLoadsAndDrawsWhole) {
    Database& d = db();
    // Each statement runs over the numbers 1 to 2000.
    const auto withN = [](const char* rest) {
        std::string s = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) ";
        s.append(rest);
        return s;
    };
    d.execute(withN(
                  "insert into System (SystemID, GameID, SystemNumber, SystemTypeID, TPlanets, STPlanets, AsteroidBelts) "
                  "select i, ?, i, 3, i % 3, i % 2, 1 from n"),
              {Variant(gameID)});
    d.execute(withN(
                  "insert into RaceSysSurvey (RaceID, SystemID, Name, Xcor, Ycor, ProductionIncome, HWPoints) "
                  "select ?, i, 'System ' || i, (i % 50) * 600, (i / 50) * 600, i % 17, (i % 2) * 50 from n"),
              {Variant(kMe)});
    d.execute(withN("insert into Star (StarID, SystemID, StarTypeID) select i, i, 3 from n"));
    d.execute(withN(
              "insert into Planet (StarID, Type, Population) select i, 'T', i % 4 from n union all "
              "select i, 'Ast', 0 from n"));
    d.execute("insert into Moon (PlanetID, Type) select PlanetID, 'Ast' from Planet where Type = 'Ast'");
    d.execute(withN(
              "insert into WarpPoint (WarpPointID, SystemID, WarpPointType, WPLink) "
              "select i, i, 3, case when i % 2 = 1 then i + 1 else i - 1 end from n"));
    d.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) select ?, WarpPointID, 1, 1 "
              "from WarpPoint",
              {Variant(kMe)});
    d.execute(withN(
                  "insert into Fleet (RaceID, SystemID, ShowFleet, Importance) select ?, i, 1, 3 from n where i % 10 = 0"),
              {Variant(kMe)});

    const auto t0 = std::chrono::steady_clock::now();
    SystemList list(kMe, true);
    const auto t1 = std::chrono::steady_clock::now();
    // A screen of 2000 by 1600 pixels shows the whole galaxy at zoom 1.
    list.view().nMapWidth = 30500;
    list.view().nMapHeight = 24500;
    QImage img(2000, 1600, QImage::Format_RGB32);
    MapOptions o;
    o.nShowNames = o.nShowSystemNumbers = o.nShowFleets = o.nShowCombatFleets = o.nShowUnexploredWP = 1;
    o.nShowWPSurvey = o.nShowBodySurvey = o.nShowProduction = o.nShowAvailableAsteroids = o.nShowO2 = 1;
    o.nHabDisplayMode = 2;
    MapDrawResult r;
    {
        QPainter p(&img);
        r = drawMap(p, list, list.view(), o, standardMapPictures());
    }
    const auto t2 = std::chrono::steady_clock::now();

    ASSERT_EQ(list.Count(), 2000);
    EXPECT_EQ(list.warpPoints().size(), 2000u);
    EXPECT_EQ(r.markers.size(), 200u);
    EXPECT_TRUE(r.problems.empty());
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::cout << "[ figure ] load " << ms(t0, t1) << " ms, full draw " << ms(t1, t2) << " ms for 2000 systems\n";
}

}  // namespace
}  // namespace vt::test
