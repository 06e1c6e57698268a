// The map drawn to an image, without any window: pixels at known places.
#include <algorithm>

#include <QImage>
#include <QPainter>
#include <fstream>
#include <set>

#include "maps/mapdraw.h"
#include "maps/ui/mapcanvas.h"
#include "map_fixture.h"
#include "races/collections.h"

namespace vt::test {
namespace {

constexpr int kW = 800, kH = 400;

class MapDrawTest : public MapTest {
protected:
    // Systems at whole pixels: map twips are 15 per pixel at zoom 1.
    int32_t at(int32_t id, const std::string& name, int px, int py,
               std::vector<std::pair<std::string, Variant>> survey = {},
               std::vector<std::pair<std::string, Variant>> sys = {}) {
        system(id, name, px * 15, py * 15, std::move(survey), std::move(sys));
        star(id);  // a star that can have planets: no hollow centre
        return id;
    }
    MapDrawResult draw(SystemList& list, const MapOptions& o, const MapPictures& pics) {
        list.view().nMapWidth = kW * 15 + 500;
        list.view().nMapHeight = kH * 15 + 500;
        img = QImage(kW, kH, QImage::Format_RGB32);
        QPainter p(&img);
        return drawMap(p, list, list.view(), o, pics);
    }
    MapDrawResult draw(SystemList& list, const MapOptions& o) { return draw(list, o, standardMapPictures()); }
    QColor px(int x, int y) const { return img.pixelColor(x, y); }
    // Whether a pixel of the colour lies in the rectangle.
    bool any(const QRect& r, const QColor& c) const {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == c) return true;
        return false;
    }
    QImage img;
};

const QColor kDarkGreen(0, 128, 0), kGreen(0, 255, 0), kRed(255, 0, 0), kYellow(255, 255, 0), kBlack(0, 0, 0),
    kMagenta(255, 0, 255);

TEST_F(MapDrawTest, SystemsDiscsShowCurrentControlAndSelection) {
    at(1, "Plain", 100, 100);
    at(2, "Current", 200, 100);
    at(3, "Owned", 300, 100, {{"ControlRaceID", kAlien}});
    at(4, "Picked", 400, 100);
    SystemList list(kMe);
    list.view().nMapSystemID = SystemId(2);
    list.Item("4").Selected = true;
    Races races;
    Sectors sectors;
    MapPictures pics = standardMapPictures();
    addRacesAndSectors(pics, races, sectors, kMe);
    MapOptions o;
    o.nShowControlColour = 1;
    const MapDrawResult r = draw(list, o, pics);
    EXPECT_EQ(px(100, 100), kDarkGreen);
    EXPECT_EQ(px(200, 100), kGreen);
    EXPECT_EQ(px(300, 100), QColor(255, 0, 255));  // the alien race's colour
    EXPECT_EQ(px(100, 130), kBlack);                // the background outside the discs
    // A selected system: a red ring 20 twips outside its circle, 4 pixels wide.
    EXPECT_TRUE(any(QRect(419, 98, 4, 4), kRed));
    EXPECT_FALSE(any(QRect(119, 98, 4, 4), kRed));
    EXPECT_TRUE(r.problems.empty());
}

TEST_F(MapDrawTest, WarpLinesAreColouredByTheTypesAtTheirEnds) {
    at(1, "A", 100, 100);
    at(2, "B", 500, 100);
    at(3, "C", 100, 300);
    at(4, "D", 500, 300);
    link(warpPoint(1, 3), warpPoint(2, 5));    // both 11 or less: green all the way
    link(warpPoint(3, 12), warpPoint(4, 3));   // red from C to the middle, green on to D
    db().execute("update RaceWPSurvey set Explored = 1");
    link(warpPoint(1, 3, 0), warpPoint(4, 3, 0));  // charted, not explored: no line
    SystemList list(kMe);
    draw(list, MapOptions{});
    EXPECT_TRUE(any(QRect(300, 99, 1, 3), kGreen));
    EXPECT_TRUE(any(QRect(200, 299, 1, 3), kRed));
    EXPECT_TRUE(any(QRect(400, 299, 1, 3), kGreen));
    EXPECT_FALSE(any(QRect(300, 199, 1, 3), kGreen));  // the unexplored diagonal is not drawn
}

TEST_F(MapDrawTest, EachLinkPrintsItsCapacityOnceClearOfTheLinksItCrosses) {
    // Two diagonals of a square cross at their middles, a third link runs level below them.
    at(1, "A", 100, 100);
    at(2, "B", 300, 100);
    at(3, "C", 100, 300);
    at(4, "D", 300, 300);
    link(warpPoint(1, 3), warpPoint(4, 3));
    link(warpPoint(2, 5), warpPoint(3, 5));
    link(warpPoint(3, 7), warpPoint(4, 7));
    at(5, "Centre", 200, 200);  // unlinked, on the crossing: its disc and name take the middles
    SystemList list(kMe);
    MapOptions o;
    o.nShowWarpCapacity = 1;
    o.nShowNames = 1;
    const MapDrawResult r = draw(list, o);
    const double radius = list.view().nMapRadius;
    for (const auto& l : r.capacityLabels)
        for (const auto& sys : list)
            EXPECT_FALSE(l.rect.intersects(QRectF(sys->Xcor - radius, sys->Ycor - radius, 2 * radius, 2 * radius)))
                << l.text << " over " << sys->SystemName;
    ASSERT_EQ(r.capacityLabels.size(), 3u);  // each link once, though both its ends draw its line
    std::set<std::string> texts;
    for (size_t i = 0; i < r.capacityLabels.size(); ++i) {
        texts.insert(r.capacityLabels[i].text);
        for (size_t j = i + 1; j < r.capacityLabels.size(); ++j)
            EXPECT_FALSE(r.capacityLabels[i].rect.intersects(r.capacityLabels[j].rect))
                << r.capacityLabels[i].text << " over " << r.capacityLabels[j].text;
        // Each stays on its own line, within the square.
        EXPECT_TRUE(QRectF(1500 - 200, 1500, 3000 + 400, 3000 + 400).contains(r.capacityLabels[i].rect));
    }
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(any(QRect(100, 100, 200, 210), kYellow));
}

TEST_F(MapDrawTest, HiddenLinkIsAStubTwoRadiiLongWithTheFarName) {
    at(1, "Home", 100, 100);
    at(2, "Beyond", 500, 100);
    const int32_t a = warpPoint(1, 3, 1, 1);
    link(a, warpPoint(2, 3, 0));
    SystemList list(kMe);
    MapOptions o;
    o.chkHidden = 1;
    draw(list, o);
    EXPECT_TRUE(any(QRect(130, 99, 1, 3), kGreen));   // 600 twips = 40 pixels to the east
    EXPECT_FALSE(any(QRect(150, 99, 1, 3), kGreen));
    EXPECT_TRUE(any(QRect(140, 100, 80, 20), kYellow));  // "Beyond" printed at the stub's end
}

// A name a warp line runs through is printed on the map's background: the line stops at the
// name's edge and goes on beyond it, the letters stand on black.
TEST_F(MapDrawTest, ANameIsPrintedOverTheWarpLinesThatCrossIt) {
    at(1, "West", 100, 100);
    at(2, "East", 700, 100);
    link(warpPoint(1, 3), warpPoint(2, 3));
    // A system just above the line, whose name below it the line runs through.
    const double radius = SystemList(kMe).view().nMapRadius;
    at(3, "Crossroads", 400, static_cast<int>(100 - 1.2 * radius / 15 - 4));
    SystemList list(kMe);
    MapOptions o;
    o.nShowNames = 1;
    const MapDrawResult r = draw(list, o);
    const auto name = std::find_if(r.labels.begin(), r.labels.end(), [](const auto& l) { return l.text == "Crossroads"; });
    ASSERT_NE(name, r.labels.end());
    const QRect box((name->rect.left()) / 15, name->rect.top() / 15, name->rect.width() / 15, name->rect.height() / 15);
    ASSERT_TRUE(box.top() < 100 && box.bottom() > 100) << "the line must run through the name";
    EXPECT_TRUE(any(box, kYellow));
    EXPECT_FALSE(any(box, kGreen)) << "the line is drawn through the letters";
    EXPECT_TRUE(any(QRect(box.left() - 20, 99, 10, 3), kGreen));   // the line up to the name
    EXPECT_TRUE(any(QRect(box.right() + 10, 99, 10, 3), kGreen));  // and on beyond it
}

TEST_F(MapDrawTest, CountsLabelRingsAndBars) {
    at(1, "Rich", 200, 150, {{"ProductionIncome", 100.0}, {"DetailedPoints", 100}, {"RoughPoints", 50}},
       {{"TPlanets", 2}});
    at(2, "Poor", 500, 150, {{"ProductionIncome", 50.0}});
    SystemList list(kMe);
    MapOptions o;
    o.nHabDisplayMode = 2;
    o.nShowNames = 1;
    o.nShowWPSurvey = 1;
    o.nShowProduction = 1;
    draw(list, o);
    EXPECT_EQ(px(200, 150), QColor(0, 0, 255));          // the T count disc at the centre
    EXPECT_TRUE(any(QRect(170, 165, 60, 20), kYellow));   // the name below the system
    EXPECT_TRUE(any(QRect(224, 148, 3, 4), kRed));        // warp point survey ring at 1.25 r, red
    // Production bars between X - r and X - r/2, up from the circle's bottom: full height r for
    // the highest production, half of it for half as much.
    EXPECT_EQ(px(185, 135), kRed);
    EXPECT_EQ(px(485, 160), kRed);
    EXPECT_NE(px(485, 140), kRed);
}

TEST_F(MapDrawTest, NamesThatWouldOverprintAnotherAreLeftOutUntilZoomedIn) {
    // Systems 350 twips apart, as generated maps place them: long names would overlap.
    at(1, "Longname One", 200, 150);
    at(2, "Longname Two", 223, 150);
    at(3, "Longname Three", 500, 150);
    SystemList list(kMe);
    MapOptions o;
    o.nShowNames = 1;
    MapDrawResult r = draw(list, o);
    EXPECT_EQ(r.namesLeftOut, 1);
    EXPECT_TRUE(any(QRect(450, 165, 100, 20), kYellow));  // the lone system keeps its name

    // A one-system redraw always prints the name of the system it draws.
    img.fill(Qt::black);
    QPainter p(&img);
    r = drawSystem(p, list, list.Item("2"), list.view(), o, standardMapPictures(), true);
    EXPECT_EQ(r.namesLeftOut, 0);
    EXPECT_TRUE(any(QRect(180, 165, 90, 20), kYellow));
}

// A crowded map, each name with its sector's name and its worlds' status under it: no two labels
// printed meet; a system's name is printed or left out, and what is left out is the system's tool
// tip, never printed over another.
TEST_F(MapDrawTest, ACrowdedMapPrintsNoLabelOverAnother) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) {
        names.push_back("Crowded System " + std::to_string(i + 1));
        at(i + 1, names.back(), 100 + 31 * (i % 4), 100 + 19 * (i / 4));
    }
    at(17, "Far", 700, 300);
    SystemList list(kMe);
    MapPictures pics = standardMapPictures();
    pics.sectors[5] = MapSectorLook{QColor(0, 0, 255), "Rimward Reach"};
    list.readMoons();  // the O2 status set here is not read again when drawn
    for (auto& sys : list) {
        sys->SectorID = decltype(sys->SectorID)(5);
        sys->O2Status = "VR1 N2";
    }
    MapOptions o;
    o.nShowNames = 1;
    o.nShowSectorNames = 1;
    o.nShowO2 = 1;
    const MapDrawResult r = draw(list, o, pics);
    for (std::size_t i = 0; i < r.labels.size(); ++i)
        for (std::size_t j = i + 1; j < r.labels.size(); ++j)
            EXPECT_FALSE(r.labels[i].rect.intersects(r.labels[j].rect)) << r.labels[i].text << " meets " << r.labels[j].text;
    int printed = 0, leftOut = 0;
    for (int i = 0; i < 16; ++i) {
        const bool shown = std::any_of(r.labels.begin(), r.labels.end(), [&](const auto& l) { return l.text == names[i]; });
        const std::string tip = leftOutText(r, SystemId(i + 1));
        EXPECT_NE(shown, tip.find(names[i]) != std::string::npos) << names[i];
        printed += shown, leftOut += !shown;
    }
    EXPECT_GT(printed, 0);
    EXPECT_GT(leftOut, 0) << "sixteen long names in a hundred pixels cannot all stay";
    EXPECT_EQ(r.namesLeftOut, leftOut);
    // The lone system keeps its name and both lines under it.
    for (const char* text : {"Far", "(Rimward Reach)", "VR1 N2"})
        EXPECT_EQ(std::count_if(r.labels.begin(), r.labels.end(), [&](const auto& l) { return l.text == text; }) > 0, true) << text;
    EXPECT_TRUE(leftOutText(r, SystemId(17)).empty());

    // On the map's surface the pointer over a system whose name was left out shows it.
    ui::MapCanvas canvas;
    canvas.resize(kW, kH);
    canvas.attach(&list, nullptr, &pics, [&] { return o; });
    canvas.grab();
    int tipped = 0;
    for (int i = 0; i < 16; ++i) {
        const System& sys = list.Item(std::to_string(i + 1));
        const std::string tip = canvas.leftOutAt(QPointF(sys.Xcor / 15.0, sys.Ycor / 15.0));
        EXPECT_EQ(tip, leftOutText(r, SystemId(i + 1))) << names[i];
        tipped += tip.find(names[i]) != std::string::npos;
    }
    EXPECT_EQ(tipped, leftOut);
    EXPECT_TRUE(canvas.leftOutAt(QPointF(700, 300)).empty());
}

TEST_F(MapDrawTest, FleetMarkersAndSupplyView) {
    at(1, "Base", 200, 200, {{"SupplyStatus", 10000.0}, {"ICNStatus", 1}});
    fleet(1, 1, 3);
    SystemList list(kMe);
    MapOptions o;
    o.nShowFleets = 1;
    o.nShowCombatFleets = 1;
    o.nShowICN = 1;
    o.nSupplyView = 1;
    MapDrawResult r = draw(list, o);
    ASSERT_EQ(r.markers.size(), 2u);
    EXPECT_EQ(r.markers[0].kind, MapMarker::OwnFleet);
    EXPECT_DOUBLE_EQ(r.markers[0].rect.left(), 3000 + 300 / 1.8);
    EXPECT_DOUBLE_EQ(r.markers[0].rect.top(), 3000 - 450);
    EXPECT_EQ(r.markers[1].kind, MapMarker::ICN);
    EXPECT_EQ(px(200, 200), kRed);  // a full supply circle
    o.txtImp = "2";                 // importance 3 is above the limit
    r = draw(list, o);
    ASSERT_EQ(r.markers.size(), 1u);
    EXPECT_EQ(r.markers[0].kind, MapMarker::ICN);
}

TEST_F(MapDrawTest, MissingPicturesAndUnknownRacesAreReportedOnce) {
    db().execute("update Race set FlagPic = '../../secret/flag0001.jpg', HullPic = 'hull.gif'");
    std::filesystem::create_directories(dir / "Ships");
    {
        QImage hull(32, 32, QImage::Format_RGB32);
        hull.fill(QColor(10, 200, 30));
        ASSERT_TRUE(hull.save(QString::fromStdString((dir / "Ships" / "HULL.GIF").string()), "PNG"));
    }
    at(1, "One", 100, 100, {{"ControlRaceID", 7}});
    at(2, "Two", 300, 100, {{"ControlRaceID", 7}});
    at(3, "Three", 500, 100, {{"OldControlID", kAlien}});
    fleet(3, 8, 1);
    SystemList list(kMe);
    Races races;
    Sectors sectors;
    MapPictures pics = standardMapPictures();
    addRacesAndSectors(pics, races, sectors, kMe);
    // The own-fleet marker takes the viewing race's hull; a missing one is named and keeps the
    // map's own ship.
    MapPictures without = standardMapPictures();
    const QImage ownShip = without.ownFleet;
    EXPECT_EQ(loadOwnFleetPicture(without, "../Ships/none.gif"), std::optional<std::string>("Ships/none.gif"));
    EXPECT_EQ(without.ownFleet, ownShip);
    EXPECT_EQ(loadOwnFleetPicture(pics, "hull.gif"), std::nullopt);
    dlg.clear();
    MapOptions o;
    o.nShowControlColour = 1;
    o.nShowOldControl = 1;
    o.nShowFleets = 1;
    o.nShowOtherFleets = 1;
    const MapDrawResult r = draw(list, o, pics);
    // The flags are looked for in Flags only, by their bare name; the hull is found whatever the case.
    EXPECT_EQ(pics.missing, std::vector<std::string>{"Flags/flag0001.jpg"});
    int raceProblems = 0, pictureProblems = 0;
    for (const auto& p : r.problems) {
        raceProblems += p.find("Race 7") != std::string::npos;
        pictureProblems += p.find("flag0001.jpg") != std::string::npos;
    }
    EXPECT_EQ(raceProblems, 1);
    EXPECT_EQ(pictureProblems, 1);
    // The own-fleet marker shows the viewing race's hull picture from the Ships folder.
    QRectF m;
    for (const auto& k : r.markers)
        if (k.kind == MapMarker::OwnFleet) m = k.rect;
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(px(static_cast<int>(m.center().x() / 15), static_cast<int>(m.center().y() / 15)), QColor(10, 200, 30));
    // The previous controller's flag stands on a red-framed patch even without its picture.
    EXPECT_TRUE(any(QRect(450, 60, 40, 30), kRed));
}

TEST_F(MapDrawTest, EmptyGalaxyAndSystemsAtOnePointDrawWithoutProblems) {
    SystemList empty(kMe);
    MapDrawResult r = draw(empty, MapOptions{});
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(px(400, 200), kBlack);

    at(1, "Same", 200, 200);
    at(2, "Place", 200, 200);
    link(warpPoint(1, 3, 1, 1), warpPoint(2, 3));
    db().execute("update RaceWPSurvey set Explored = 1");
    SystemList same(kMe);
    MapOptions o;
    o.nShowUnexploredWP = 1;
    o.nHabDisplayMode = 2;
    r = draw(same, o);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(px(200, 200), kDarkGreen);
}

TEST_F(MapDrawTest, ProbedSystemShowsOnlyItsRing) {
    at(1, "Probed", 200, 200, {{"NotEntered", 1}}, {{"TPlanets", 3}});
    SystemList list(kMe);
    MapOptions o;
    o.nHabDisplayMode = 2;
    draw(list, o);
    EXPECT_EQ(px(200, 183), kDarkGreen);  // the outer quarter of the circle
    EXPECT_NE(px(200, 200), QColor(0, 0, 255));  // no world count
}

TEST_F(MapDrawTest, WorldIconFollowsTheWorldsItShows) {
    at(1, "Tee", 200, 200, {}, {{"TPlanets", 1}});
    at(2, "Esstee", 400, 200, {}, {{"STPlanets", 1}});
    SystemList list(kMe);
    MapOptions o;
    o.nHabDisplayMode = 1;
    draw(list, o);
    const QColor tInside(40, 120, 255), stInside(200, 120, 40);
    EXPECT_EQ(px(200, 200), tInside);
    EXPECT_EQ(px(400, 200), stInside);
    o.chkReverseST = 1;
    draw(list, o);
    EXPECT_EQ(px(200, 200), stInside);
    EXPECT_EQ(px(400, 200), tInside);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapDrawTest, SectorRingFlagsAndCapacity) {
    const auto sector = insert("AdminCommand", {{"RaceID", kMe}, {"Sector", true}, {"ACDescription", "Rim"},
                                                {"Red", 255}, {"Green", 0}, {"Blue", 255}});
    at(1, "Ringed", 200, 200, {{"SectorID", sector}, {"ControlRaceID", kAlien}, {"OldControlID", kMe}});
    at(2, "Mine", 600, 200, {{"ControlRaceID", kMe}, {"OldControlID", kAlien}});
    link(warpPoint(1, 3), warpPoint(2, 3));
    SystemList list(kMe);
    Races races;
    Sectors sectors;
    MapPictures pics = standardMapPictures();
    addRacesAndSectors(pics, races, sectors, kMe);
    MapOptions o;
    o.nShowSectors = 1;
    o.nShowControl = 1;
    o.nShowOldControl = 1;
    o.nShowWarpCapacity = 1;
    const MapDrawResult r = draw(list, o, pics);
    EXPECT_TRUE(any(QRect(218, 198, 4, 4), QColor(255, 0, 255)));  // the sector ring in the sector's colour
    EXPECT_TRUE(any(QRect(400, 200, 40, 20), kYellow));             // the capacity beside the middle
    std::vector<std::pair<MapMarker::Kind, double>> placed;
    for (const auto& m : r.markers) placed.emplace_back(m.kind, m.rect.left());
    // An alien controller's flag at X - 1.8 r pushes the previous controller's to X - 3.6 r; a
    // system of the viewing race shows no flag of its own, so its previous flag stays at X - 1.8 r.
    const std::vector<std::pair<MapMarker::Kind, double>> expected{
        {MapMarker::RaceFlag, 3000 - 540.0}, {MapMarker::OldFlag, 3000 - 1080.0}, {MapMarker::OldFlag, 9000 - 540.0}};
    EXPECT_EQ(placed, expected);
    EXPECT_TRUE(r.problems.empty());
}

TEST_F(MapTest, LabelsFollowTheViewAtTheirOwnSize) {
    system(1, "Sol", 0, 0);
    MapHooks hooks;
    hooks.measureLabel = measureMapLabel;
    SystemList list(kMe, false, hooks);
    list.view().nMapWidth = 16000;
    list.view().nMapHeight = 12000;
    list.labels().push_back(MapLabel{"Frontier", 0, 1000, 2000, 10});
    list.SetSystemPositions();
    const MapLabel& l = list.labels()[1];
    EXPECT_DOUBLE_EQ(l.Left, 1000);
    EXPECT_DOUBLE_EQ(l.Top, 2000);
    const double width = l.Width;
    EXPECT_GT(width, 0);
    list.Zoom(true);
    EXPECT_DOUBLE_EQ(l.Left, 1.25 * (1000 - 8000) + 8000);
    EXPECT_FLOAT_EQ(l.ShownFontSize, 12.5f);
    EXPECT_NEAR(l.Width, width * 1.25, 2);
    list.Zoom(false);
    EXPECT_FLOAT_EQ(l.ShownFontSize, 10);
    EXPECT_DOUBLE_EQ(l.Width, width);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapDrawTest, OneSymbolRedrawnOverThePictureKeepsItsMarkersWhenAsked) {
    at(1, "Base", 200, 200, {{"ICNStatus", 1}});
    at(2, "Other", 400, 200);
    SystemList list(kMe);
    MapOptions o;
    o.nShowICN = 1;
    draw(list, o);
    list.view().nMapSystemID = SystemId(2);
    QPainter p(&img);
    MapDrawResult r = drawSystem(p, list, list.Item("2"), list.view(), o, standardMapPictures(), true);
    EXPECT_TRUE(r.markers.empty());
    r = drawSystem(p, list, list.Item("1"), list.view(), o, standardMapPictures(), true);
    EXPECT_TRUE(r.markers.empty());
    r = drawSystem(p, list, list.Item("1"), list.view(), o, standardMapPictures(), false);
    EXPECT_EQ(r.markers.size(), 1u);
    p.end();
    EXPECT_EQ(px(400, 200), kGreen);  // now the current system
}

}  // namespace
}  // namespace vt::test
