// Destroying a whole fleet, the loadouts and CFN income it and the government pool work out again,
// the fleet tree and the speed selection.
#include "support/access.h"
#include "core/command.h"
#include "fleets/fleetdata.h"
#include "fleets/organise.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::fleets {
namespace {

using test::Columns;
namespace build = test::build;

class FleetUpkeep : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(3);
        race = build::race(db(), gameID).title("Terrans").insert();
        sys = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert().id;
        design = build::design(db(), race).name("Escort").insert();
        cls = build::shipClass(db(), design)
                  .name("Kestrel")
                  .set({{"MagazineCapacity", 40.0}, {"AmmoCost", 2.0}, {"MagazineCapacitySF", 10.0}, {"AmmoCostSF", 3.0}})
                  .insert();
    }
    long long ship(long long fleet, const std::string& name, long long c, Columns more = {}) {
        Columns row{{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", c}, {"ShipName", name}, {"CrewGradeID", 4}};
        row.insert(row.end(), more.begin(), more.end());
        return insert("Ship", row);
    }
    long long count(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toLongLong(); }
    double real(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toDouble(); }

    long long gameID = 0, race = 0, sys = 0, design = 0, cls = 0;
};

TEST_F(FleetUpkeep, DestroyFleetTakesTheFundSharesAndLeavesNothingBehind) {
    db().execute("UPDATE Race SET MissileLoadout = 0.5, FighterLoadout = 1, MissileFund = 10, FighterFund = 10 WHERE RaceID = ?", {race});
    insert("EconomicTurns", {{"RaceID", race}, {"OldMFBalance", 5.0}, {"OldFFBalance", 5.0}});
    const long long f = build::fleet(db(), race).name("Doomed").at(sys).set("ReadinessID", 3).insert().id;
    const long long sub = build::fleet(db(), race).name("Escort").set("HigherFleetID", f).insert().id;
    const long long kept = build::fleet(db(), race).name("Home").set("ReadinessID", 3).insert().id;
    const long long s1 = ship(f, "A", cls), s2 = ship(f, "B", cls);
    const long long survivor = ship(sub, "C", cls);
    ship(kept, "D", cls);
    insert("ShipSC", {{"ShipID", s1}, {"ExpendID", 1}});
    insert("ShipWeapon", {{"ShipID", s2}});
    insert("MapGroup", {{"FleetID", f}, {"MainGroup", 1}});
    insert("FleetMove", {{"FleetID", f}, {"MoveOrder", 1}});
    const long long cmd = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"FlagshipID", s1}});

    DestroyFleet destroy{vt::test::spaceMaster(), FleetId(f)};
    ASSERT_TRUE(run(destroy).done);
    // 0.5 x 40 x 2 / 100 = 0.4 and 1 x 10 x 3 / 100 = 0.3 for each of the two ships.
    EXPECT_NEAR(real("SELECT MissileFund FROM Race WHERE RaceID = ?", {race}), 9.2, 1e-9);
    EXPECT_NEAR(real("SELECT FighterFund FROM Race WHERE RaceID = ?", {race}), 9.4, 1e-9);
    EXPECT_NEAR(real("SELECT OldMFBalance FROM EconomicTurns WHERE RaceID = ?", {race}), 4.2, 1e-9);
    EXPECT_NEAR(real("SELECT OldFFBalance FROM EconomicTurns WHERE RaceID = ?", {race}), 4.4, 1e-9);
    // Loadouts again over the two ships left: 9.2 / 1.6 = 5.75 (a half rounds down) and 9.4 / 0.6.
    EXPECT_NEAR(real("SELECT MissileLoadout FROM Race WHERE RaceID = ?", {race}), 5.7, 1e-6);
    EXPECT_NEAR(real("SELECT FighterLoadout FROM Race WHERE RaceID = ?", {race}), 15.7, 1e-6);
    EXPECT_EQ(count("SELECT HigherFleetID FROM Fleet WHERE FleetID = ?", {sub}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ?", {survivor}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Commander WHERE CommanderID = ? AND FleetID = 0 AND FlagshipID = 0", {cmd}), 1);
    for (const std::string& t : db().tableNames()) {
        const auto& info = db().tableInfo(t);
        if (info.find("FleetID")) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM \"" + t + "\" WHERE FleetID = ?", {f}), 0) << t;
        }
        if (info.find("ShipID")) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM \"" + t + "\" WHERE ShipID IN (?, ?)", {s1, s2}), 0) << t;
        }
    }
}

TEST_F(FleetUpkeep, DestroyFleetRefusals) {
    const long long f = build::fleet(db(), race).name("Busy").insert().id;
    const long long s = ship(f, "A", cls);
    insert("ShipyardTask", {{"ShipID", s}, {"TaskTypeID", 4}});
    DestroyFleet busy{vt::test::spaceMaster(), FleetId(f)};
    EXPECT_EQ(run(busy).refusal, "Cannot destroy this fleet as one or more ships have associated Shipyard Tasks - Sorry");

    // None at all, or one that is gone, is refused.
    for (long long fl : {0LL, f + 1000}) {
        DestroyFleet wrong{vt::test::spaceMaster(), FleetId(static_cast<int32_t>(fl))};
        EXPECT_EQ(run(wrong).refusal, fl ? "The fleet is gone" : "Please choose a fleet");
    }

    // On turn 0 the funds drop, the ledger's old balances do not.
    setCurrentGameTurn(0);
    db().execute("UPDATE Race SET MissileLoadout = 0.5, MissileFund = 10 WHERE RaceID = ?", {race});
    insert("EconomicTurns", {{"RaceID", race}, {"OldMFBalance", 5.0}});
    const long long g = build::fleet(db(), race).name("Gone").insert().id;
    ship(g, "X", cls);
    DestroyFleet gone{vt::test::spaceMaster(), FleetId(g)};
    ASSERT_TRUE(run(gone).done);
    EXPECT_NEAR(real("SELECT MissileFund FROM Race WHERE RaceID = ?", {race}), 9.6, 1e-9);
    EXPECT_DOUBLE_EQ(real("SELECT OldMFBalance FROM EconomicTurns WHERE RaceID = ?", {race}), 5.0);
}

// Freighters moved to the government pool raise the freight income by the pool's rule
// (`economy::freightPoolIncome`, its cases with the rule).
TEST_F(FleetUpkeep, TheGovernmentPoolRaisesTheFreightIncome) {
    setCurrentGameId(GameId(gameID));
    insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", 100.0}});
    const long long hauler = build::shipClass(db(), design).name("Hauler").set("AvailableHolds", 10).insert();
    const long long f = build::fleet(db(), race).name("Cargo").insert().id;
    const long long h = ship(f, "H1", hauler);
    GovtPool pool{vt::test::spaceMaster(), {ShipId(h)}};
    ASSERT_TRUE(run(pool).done);
    ASSERT_EQ(pool.moved.size(), 1u);
    EXPECT_DOUBLE_EQ(real("SELECT CFNIncome FROM EconomicTurns WHERE RaceID = ?", {race}), 10);
}

TEST_F(FleetUpkeep, TreeByClassWithCarriedCraftAndCargo) {
    const long long big = build::design(db(), race).name("Carrier").hull(15).insert();
    const long long carrier = build::shipClass(db(), big).name("Vulture").set("HangarBays", 2).insert();
    const long long hauler = build::shipClass(db(), design).name("Hauler").set("AvailableHolds", 10).insert();
    const long long f = build::fleet(db(), race).name("Main").set("ReadinessID", 1).insert().id;
    const long long sub = build::fleet(db(), race).name("Picket").set("HigherFleetID", f).insert().id;
    ship(sub, "Not here", cls);
    const long long v = ship(f, "V1", carrier, {{"Transit", 1}});
    const long long h = ship(f, "H1", hauler);
    ship(f, "K2", cls);
    ship(f, "K1", cls);
    Recordset ex = db().openRecordset(
        "SELECT e.ExpendID, t.Name FROM Expendables e JOIN TechSystem t ON t.TechSystemID = e.TechSystemID ORDER BY e.ExpendID LIMIT 2", {},
        RecordsetType::Snapshot);
    ASSERT_FALSE(ex.eof());
    const long long e1 = ex["ExpendID"].toLongLong();
    const std::string n1 = ex["Name"].toText();
    insert("ShipSC", {{"ShipID", v}, {"ExpendID", e1}, {"Number", 4}});
    insert("ShipItem", {{"ShipID", h}, {"ExpendID", e1}, {"NumExpend", 7}});
    insert("ShipSC", {{"ShipID", h}, {"ExpendID", e1}, {"Number", 1}});  // a hauler has no bays: not shown

    const std::string grade = db().scalar("SELECT CrewGrade FROM CrewGrade WHERE CrewGradeID = 4").toText();
    TreeNode t = fleetTree(FleetId(f));
    EXPECT_EQ(t.text, "Main -  M/B");
    EXPECT_EQ(t.tag, "F" + std::to_string(f));
    // Largest hull first; Hauler and Kestrel share hull 3, the higher class id first.
    ASSERT_EQ(t.children.size(), 3u);
    EXPECT_EQ(t.children[0].text, "1x Vulture");
    EXPECT_EQ(t.children[0].tag, "C" + std::to_string(carrier));
    EXPECT_EQ(t.children[1].text, "1x Hauler");
    EXPECT_EQ(t.children[2].text, "2x Kestrel");
    EXPECT_EQ(t.children[2].children[0].text, "K1 - " + grade);
    const TreeNode& vn = t.children[0].children.at(0);
    EXPECT_EQ(vn.text, "V1 - " + grade + " - In Transit");
    EXPECT_EQ(vn.tag, "S" + std::to_string(v));
    ASSERT_EQ(vn.children.size(), 1u);
    EXPECT_EQ(vn.children[0].text, "4x " + n1);
    EXPECT_EQ(vn.children[0].tag, "X" + std::to_string(v));
    const TreeNode& hn = t.children[1].children.at(0);
    ASSERT_EQ(hn.children.size(), 1u);
    EXPECT_EQ(hn.children[0].text, "7x " + n1);
    EXPECT_EQ(hn.children[0].tag, "X" + std::to_string(h));

    EXPECT_TRUE(fleetTree(FleetId()).tag.empty());
    const long long empty = build::fleet(db(), race).name("Empty").insert().id;
    EXPECT_TRUE(fleetTree(FleetId(empty)).children.empty());
}

TEST_F(FleetUpkeep, SpeedBox) {
    EXPECT_EQ(speedBoxValue(" 6.5"), 6);
    EXPECT_EQ(speedBoxValue("7.5"), 8);
    EXPECT_EQ(speedBoxValue("abc"), 0);
    EXPECT_EQ(speedBoxValue(""), 0);
    EXPECT_TRUE(speedMatches(0, 7, 6));
    EXPECT_FALSE(speedMatches(0, 6, 6));
    EXPECT_TRUE(speedMatches(1, 6, 6));
    EXPECT_TRUE(speedMatches(2, 5, 6));
    EXPECT_FALSE(speedMatches(-1, 6, 6));
    const long long f = build::fleet(db(), race).name("F").insert().id;
    const long long a = ship(f, "A", cls, {{"CurrentControl", "(X)5)"}}), b = ship(f, "B", cls);
    // A ship whose grade has no row is still listed in its fleet.
    ship(f, "C", cls, {{"CrewGradeID", 0}});
    EXPECT_EQ(listShips(test::spaceMaster(), RaceId(race), FleetId(f), 0, {}).ships.size(), 3u);
    const auto speeds = shipSpeeds({ShipId(a), ShipId(b), ShipId(999999)});
    EXPECT_EQ(speeds.at(ShipId(a)), 5);
    EXPECT_EQ(speeds.at(ShipId(b)), 0);
    EXPECT_EQ(speeds.count(ShipId(999999)), 0u);
}

}  // namespace
}  // namespace vt::fleets

namespace vt::fleets {
namespace {

// More ships than SQLite binds values to one statement.
TEST_F(FleetUpkeep, CommandsOnMoreThanAThousandShips) {
    const long long a = build::fleet(db(), race).name("A").insert().id;
    const long long b = build::fleet(db(), race).name("B").insert().id;
    db().execute(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1200)"
        " INSERT INTO Ship (RaceID, FleetID, ShipClassID, ShipName, CrewGradeID, CurrentControl) SELECT ?, ?, ?, 'S' || i, 4, '(x)7)' FROM k",
        {race, a, cls});
    std::vector<ShipId> all;
    for (Recordset rs = db().openRecordset("SELECT ShipID FROM Ship WHERE FleetID = ?", {a}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        all.push_back(ShipId(rs["ShipID"].toLong()));
    EXPECT_EQ(shipSpeeds(all).size(), 1200u);
    // Never into a fleet of another race.
    const long long theirs = build::fleet(db(), build::race(db(), gameID).title("Zeth").insert()).name("Z").insert().id;
    TransferShips intoTheirs{vt::test::spaceMaster(), all, FleetId(theirs)};
    EXPECT_EQ(run(intoTheirs).refusal, "The fleet is another race's");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {a}), 1200);
    TransferShips intoOwn{vt::test::spaceMaster(), all, FleetId(b)};
    ASSERT_TRUE(run(intoOwn).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {b}), 1200);
    RepairShields repair{vt::test::spaceMaster(), all};
    EXPECT_TRUE(run(repair).done);
    DestroyShips destroy{vt::test::spaceMaster(), all};
    ASSERT_TRUE(run(destroy).done);
    EXPECT_EQ(destroy.gone.size(), 1200u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship"), 0);
}

}  // namespace
}  // namespace vt::fleets
