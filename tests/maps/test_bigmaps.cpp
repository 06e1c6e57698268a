// Loading and fully drawing a 2,000-system galaxy that the race knows completely, opening the
// system mapping window on it, and the hex map's heaviest redraw: what they show. Their times
// are measured in bench/bench_map.cpp.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QPainter>

#include "core/state.h"
#include "maps/mapdraw.h"
#include "maps/ui/frmMap.h"
#include "maps/ui/frmSystemMap.h"
#include "map_fixture.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

// 2,000 systems that race `race` knows completely, each with a star, a world and a belt, linked
// in pairs; every tenth holds a fleet.
void buildGalaxy(Database& d, long long gameID, RaceId race) {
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
              {Variant(race)});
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
              {Variant(race)});
    d.execute(withN(
                  "insert into Fleet (RaceID, SystemID, ShowFleet, Importance) select ?, i, 1, 3 from n where i % 10 = 0"),
              {Variant(race)});
}

TEST_F(MapTest, LargeGalaxyLoadsAndDrawsWhole) {
    buildGalaxy(db(), gameID, kMe);
    SystemList list(kMe, true);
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

    ASSERT_EQ(list.Count(), 2000);
    EXPECT_EQ(list.warpPoints().size(), 2000u);
    EXPECT_EQ(r.markers.size(), 200u);
    EXPECT_TRUE(r.problems.empty());
}

// Opening the system mapping window on the race: the first full display, the warp lines and the
// centring on its home system, as the menu opens it.
TEST_F(MapTest, SystemMappingWindowOpensOnTwoThousandSystems) {
    buildGalaxy(db(), gameID, kMe);
    windowValues().nMapScale = 100;
    windowValues().nShowHighlight = 1;
    windowValues().nLaunchSystemID = SystemId(1025);
    QFontMetricsF(QFont("MS Serif")).horizontalAdvance("warm");  // the program has its fonts loaded long before
    auto* w = new ui::frmMap({});
    w->show();
    QApplication::processEvents();
    w->setDisplayType(1);  // Fleet Location
    child<QScrollBar>(*w, "HScroll")->setValue(child<QScrollBar>(*w, "HScroll")->value() + 10);
    EXPECT_EQ(w->boxes().boxes.size(), 2000u);
    EXPECT_TRUE(w->highlightShown() || child<QScrollBar>(*w, "HScroll")->value() > 0);
    w->close();
    QApplication::processEvents();
}

// The hex map's heaviest redraw: a full screen of the smallest hexes over a system with belts.
TEST_F(MapTest, HexMapRedrawsAtItsSmallestHexes) {
    system(1, "Busy", 0, 0);
    const int32_t s = star(1, 3);
    for (int i = 1; i <= 12; ++i)
        planet(s, i % 4 == 0 ? "Ast" : "T", {{"Distance", i * 6}, {"Radian", i}, {"Population", i % 2}});
    OpenArgs a;
    a.systemID = SystemId(1);
    auto* w = new ui::frmSystemMap(a);
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    for (int i = 0; i < 10; ++i) {
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
        QApplication::sendEvent(w, &minus);
    }
    w->UpdateMap();
    EXPECT_FALSE(w->grab().isNull());
    EXPECT_LT(w->hex().W, 300);
    w->close();
    QApplication::processEvents();
}

}  // namespace
}  // namespace vt::test
