// The shared test builders write the rows they promise, and the fixture leaves nothing behind.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/passwords.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/widgets.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

class BuildersTest : public DbTest {
protected:
    // One row of a table as "Column=value" texts of the named columns.
    std::string row(const std::string& table, const std::string& key, long long id, const std::string& columns) {
        auto rs = db().openRecordset("select " + columns + " from \"" + table + "\" where " + key + " = ?",
                                     {Variant(id)}, RecordsetType::Snapshot);
        if (rs.eof()) return "<no row>";
        std::string out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out += (i ? " " : "") + rs.fieldName(i) + "=" + rs.field(i).toTextOr("<null>");
        return out;
    }
    long long count(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLongLong(); }
};

TEST_F(BuildersTest, GameWithDefaultsAndGivenColumns) {
    long long plain = build::game(db()).insert();
    long long g = build::game(db()).name("Orion Reach").turn(3).impulse(2).numberOfSystems(40).insert();
    EXPECT_EQ(row("Game", "GameID", plain, "GameName, GameTurn, GameImpulse, SMPassword"),
              "GameName=Test Game GameTurn=0 GameImpulse=1 SMPassword=<null>");
    EXPECT_EQ(row("Game", "GameID", g, "GameName, GameTurn, GameImpulse, NumberOfSystems"),
              "GameName=Orion Reach GameTurn=3 GameImpulse=2 NumberOfSystems=40");
    long long h = build::game(db()).hashedSMPassword("master").insert();
    EXPECT_TRUE(VerifyPassword("master", db().scalar("select SMPassword from Game where GameID = ?", {Variant(h)}).toText()));
}

TEST_F(BuildersTest, RaceWithDefaultsPasswordsAndAnyColumn) {
    long long g = build::game(db()).insert();
    long long plain = build::race(db(), g).insert();
    EXPECT_EQ(row("Race", "RaceID", plain, "GameID, RaceTitle, RaceName, GovTypeID, Password, SelectRace"),
              "GameID=" + std::to_string(g) +
                  " RaceTitle=Test Race RaceName=Test Race GovTypeID=1 Password=<null> SelectRace=1");

    long long r = build::race(db(), g)
                      .title("Valdari")
                      .name("Val")
                      .password("Secret")
                      .selectable()
                      .isDefault()
                      .govType(3)
                      .techLevel(4)
                      .homeSystem(17)
                      .colour(10, 20, 30)
                      .pictures("Race001.bmp", "flag0001.jpg", "hull01.bmp")
                      .set("Militancy", 40)
                      .set("Militancy", 45)  // the later value wins
                      .id(39)
                      .insert();
    EXPECT_EQ(r, 39);
    EXPECT_EQ(row("Race", "RaceID", r,
                  "RaceTitle, RaceName, Password, SelectRace, \"Default\", GovTypeID, TechLevel, SystemID, Red, "
                  "Green, Blue, RacePic, FlagPic, HullPic, Militancy"),
              "RaceTitle=Valdari RaceName=Val Password=Secret SelectRace=1 Default=1 GovTypeID=3 TechLevel=4 "
              "SystemID=17 Red=10 Green=20 Blue=30 RacePic=Race001.bmp FlagPic=flag0001.jpg HullPic=hull01.bmp "
              "Militancy=45");

    long long h = build::race(db(), g).hashedPassword("pw").set("RaceTitle", Variant::null()).insert();
    EXPECT_TRUE(VerifyPassword("pw", db().scalar("select Password from Race where RaceID = ?", {Variant(h)}).toText()));
    EXPECT_TRUE(db().scalar("select RaceTitle from Race where RaceID = ?", {Variant(h)}).isNull());
}

TEST_F(BuildersTest, SystemWithStarPlanetsWarpPointsAndSurveys) {
    long long g = build::game(db()).insert();
    long long r = build::race(db(), g).insert();
    BuiltSystem s = build::system(db(), g)
                        .number(4)
                        .type(5)
                        .star(2, {{"CompanionRad", 7}})
                        .planet("T", {{"Name", "Home"}, {"RaceID", r}, {"Population", 120.5}})
                        .planet("Ast")
                        .warpPoint(30)
                        .warpPoint(45.5, {{"WarpPointType", 2}})
                        .surveyedBy(r, "Far Light", {{"Probe", 6}})
                        .chartedBy(r)
                        .insert();
    EXPECT_EQ(row("System", "SystemID", s.id, "GameID, SystemNumber, SystemTypeID"),
              "GameID=" + std::to_string(g) + " SystemNumber=4 SystemTypeID=5");
    EXPECT_EQ(row("Star", "StarID", s.starID, "SystemID, StarTypeID, CompanionRad"),
              "SystemID=" + std::to_string(s.id) + " StarTypeID=2 CompanionRad=7");
    ASSERT_EQ(s.planets.size(), 2u);
    EXPECT_EQ(row("Planet", "PlanetID", s.planets[0], "StarID, \"Order\", \"Type\", Name, RaceID, Population"),
              "StarID=" + std::to_string(s.starID) + " Order=1 Type=T Name=Home RaceID=" + std::to_string(r) +
                  " Population=120.5");
    EXPECT_EQ(row("Planet", "PlanetID", s.planets[1], "\"Order\", \"Type\""), "Order=2 Type=Ast");
    ASSERT_EQ(s.warpPoints.size(), 2u);
    EXPECT_EQ(row("WarpPoint", "WarpPointID", s.warpPoints[0], "SystemID, Distance, WarpPointType"),
              "SystemID=" + std::to_string(s.id) + " Distance=30 WarpPointType=0");
    EXPECT_EQ(row("WarpPoint", "WarpPointID", s.warpPoints[1], "Distance, WarpPointType"),
              "Distance=45.5 WarpPointType=2");
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ? and Name = 'Far Light' "
                    "and Probe = 6",
                    {Variant(r), Variant(s.id)}),
              1);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ? and Charted = 1", {Variant(r)}), 2);

    // A plain system still gets its primary star; warp points of two systems join both ways.
    BuiltSystem t = build::system(db(), g).warpPoint().insert();
    EXPECT_EQ(row("Star", "StarID", t.starID, "StarTypeID"), "StarTypeID=3");
    EXPECT_TRUE(t.planets.empty());
    linkWarpPoints(db(), s.warpPoints[0], t.warpPoints[0]);
    EXPECT_EQ(row("WarpPoint", "WarpPointID", s.warpPoints[0], "WPLink"), "WPLink=" + std::to_string(t.warpPoints[0]));
    EXPECT_EQ(row("WarpPoint", "WarpPointID", t.warpPoints[0], "WPLink"), "WPLink=" + std::to_string(s.warpPoints[0]));
    EXPECT_EQ(row("WarpPoint", "WarpPointID", s.warpPoints[1], "WPLink"), "WPLink=0");
}

TEST_F(BuildersTest, DesignClassAndFleetWithShips) {
    long long g = build::game(db()).insert();
    long long r = build::race(db(), g).insert();
    long long d = build::design(db(), r).name("Escort").hull(2).component(3, 2).component(7).insert();
    // The design type follows the hull's rules row.
    const long long hullType = db().scalar("select DesignTypeID from HullType where HullTypeID = 2").toLongLong();
    EXPECT_EQ(row("ShipDesign", "ShipDesignID", d, "RaceID, Name, HullTypeID, DesignTypeID"),
              "RaceID=" + std::to_string(r) + " Name=Escort HullTypeID=2 DesignTypeID=" + std::to_string(hullType));
    auto comps = db().openRecordset("select TechSystemID, NumberOfSystems from DesignCompOrder where ShipDesignID = ? "
                                    "order by DesignCompOrderID",
                                    {Variant(d)}, RecordsetType::Snapshot);
    std::string order;
    for (; !comps.eof(); comps.moveNext()) order += comps.field(0).toText() + "x" + comps.field(1).toText() + " ";
    EXPECT_EQ(order, "3x2 7x1 ");
    EXPECT_EQ(count("select count(*) from ShipComponent where ShipDesignID = ?", {Variant(d)}), 2);

    long long c = build::shipClass(db(), d).name("Kestrel").speed(6).cost(120.5).insert();
    EXPECT_EQ(row("ShipClass", "ShipClassID", c,
                  "RaceID, DesignID, HullTypeID, DesignTypeID, ClassName, Speed, Cost, HullType, HullSpaces"),
              "RaceID=" + std::to_string(r) + " DesignID=" + std::to_string(d) +
                  " HullTypeID=2 DesignTypeID=" + std::to_string(hullType) + " ClassName=Kestrel Speed=6 Cost=120.5 " +
                  row("HullType", "HullTypeID", 2, "HullTypeDesc as HullType, HullSpaces"));
    EXPECT_THROW(build::shipClass(db(), 999).insert(), std::exception);

    BuiltSystem s = build::system(db(), g).insert();
    BuiltFleet f = build::fleet(db(), r).name("First").at(s.id).ships(2, c).ship(c, "Pride", {{"Battles", 3}}).insert();
    EXPECT_EQ(row("Fleet", "FleetID", f.id, "RaceID, FleetName, SystemID"),
              "RaceID=" + std::to_string(r) + " FleetName=First SystemID=" + std::to_string(s.id));
    ASSERT_EQ(f.ships.size(), 3u);
    EXPECT_EQ(row("Ship", "ShipID", f.ships[0], "RaceID, FleetID, ShipClassID, ShipName"),
              "RaceID=" + std::to_string(r) + " FleetID=" + std::to_string(f.id) + " ShipClassID=" +
                  std::to_string(c) + " ShipName=Ship 1");
    EXPECT_EQ(row("Ship", "ShipID", f.ships[1], "ShipName"), "ShipName=Ship 2");
    EXPECT_EQ(row("Ship", "ShipID", f.ships[2], "ShipName, Battles"), "ShipName=Pride Battles=3");
    // A fleet without ships keeps the schema's default name.
    BuiltFleet empty = build::fleet(db(), r).insert();
    EXPECT_TRUE(empty.ships.empty());
    EXPECT_EQ(row("Fleet", "FleetID", empty.id, "FleetName"), "FleetName=Enter Fleet Name");
}

TEST_F(BuildersTest, EachTestStartsFromAnUntouchedTemplate) {
    // Rows written by the other tests of this program are not in this test's database.
    EXPECT_EQ(count("select count(*) from Game"), 0);
    EXPECT_EQ(count("select count(*) from Race where GameID <> 0"), 0);
    EXPECT_EQ(count("select count(*) from Race where GameID = 0 and \"Default\" = 1"), 24);  // the native peoples
    EXPECT_TRUE(checkGameDatabase(db()).empty());
}

// A fixture whose own set-up fails after the base set-up ran.
struct FailingSetUp : DbTest {
    void SetUp() override {
        DbTest::SetUp();
        made = dir;
        throw std::runtime_error("set-up failed");
    }
    void TestBody() override {}
    using DbTest::TearDown;
    fs::path made;
};

// A fixture torn down without a set-up (its set-up threw before it began).
struct NeverSetUp : DbTest {
    void TestBody() override {}
    using DbTest::TearDown;
};

TEST(FixtureCleanUp, FolderAndWorkingFolderRestoredWhenSetUpThrows) {
    const fs::path cwd = fs::current_path();
    fs::path made;
    {
        FailingSetUp t;
        EXPECT_THROW(t.SetUp(), std::runtime_error);
        made = t.made;
        ASSERT_FALSE(made.empty());
        t.TearDown();  // as the test framework does after a failed set-up
        EXPECT_FALSE(fs::exists(made));
    }
    EXPECT_EQ(fs::current_path(), cwd);
    {
        // Even when the tear-down never comes, the fixture's end removes the folder.
        FailingSetUp t;
        EXPECT_THROW(t.SetUp(), std::runtime_error);
        made = t.made;
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(fs::current_path(), cwd);
    {
        NeverSetUp t;
        EXPECT_NO_THROW(t.TearDown());
    }
    EXPECT_EQ(fs::current_path(), cwd);
}

TEST(WidgetHelpers, FindByNameAndKindOrFailWithTheName) {
    QWidget w;
    w.setObjectName("frmTest");
    auto* box = new QLineEdit(&w);
    box->setObjectName("txtName");
    auto* ok = new QPushButton("OK", &w);
    ok->setObjectName("cmdOK");
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    auto* list = new QListWidget(&w);
    list->setObjectName("lstRace");
    list->addItems({"Alpha", "Beta"});
    auto* combo = new QComboBox(&w);
    combo->setObjectName("cboRace");
    combo->addItems({"Gamma"});

    EXPECT_EQ(child<QLineEdit>(w, "txtName"), box);
    click(w, "cmdOK");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(items(child<QListWidget>(w, "lstRace")), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(items(child<QComboBox>(w, "cboRace")), QStringList({"Gamma"}));
    try {
        child<QCheckBox>(w, "txtName");  // there, but of another kind
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no QCheckBox named \"txtName\" in frmTest");
    }
    EXPECT_THROW(child<QLineEdit>(w, "txtMissing"), std::runtime_error);
}

}  // namespace
}  // namespace vt::test
