// The battle map's model: sides and groups from their rows, movement, sensors, orders, splits,
// transfers, saving, the clock and the contact list.
#include <gtest/gtest.h>

#include "support.h"
#include "support/access.h"
#include "supply/controlsheet.h"
#include "tactical/battlemap.h"

namespace vt::test {
namespace {

using namespace tactical;

class BattleTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        insert("RaceSysSurvey", {{"RaceID", b}, {"SystemID", sys}, {"Name", "Beta's Alpha"}});
        const long long design = build::design(db(), a).hull(1).component(22, 2).insert();
        cls = build::shipClass(db(), design).name("Kestrel").insert();
        const long long designB = build::design(db(), b).hull(1).component(51, 1).insert();
        clsB = build::shipClass(db(), designB).name("Raider").insert();
    }
    // A fleet of race a (or b) in the system with a group holding ships of the given speeds.
    long long group(long long race, const std::vector<int>& speeds, int x, int y, int speed, Columns more = {},
                    int turnMode = 2) {
        auto f = build::fleet(db(), race).name("F" + std::to_string(++fleets)).at(sys);
        for (int s : speeds)
            f.ship(race == a ? cls : clsB, "S" + std::to_string(++ships),
                   {{"CurrentControl", "[" + std::to_string(turnMode) + "] AB [" + std::to_string(s) + "]"}});
        const auto built = f.insert();
        Columns c{{"FleetID", built.id}, {"SystemID", sys}, {"MapGroupName", "G" + std::to_string(fleets)},
                  {"Xcor", x},          {"Ycor", y},       {"Speed", speed}};
        c.insert(c.end(), more.begin(), more.end());
        const long long g = insert("MapGroup", c);
        for (long long s : built.ships)
            db().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(static_cast<long>(g)), Variant(static_cast<long>(s))});
        return g;
    }
    void open(BattleMap& m, long long view) {
        m.viewRaceID = RaceId(static_cast<int32_t>(view));
        m.systemID = system();
        m.LoadAllRaces();
        m.bodies.SetupSystem(m.systemID, m.viewRaceID);
        m.items.LoadItems(m.systemID);
        m.LoadSystemGroupShips(m.systemID);
        m.UpdateSensorStatus();
    }
    static MapGroupId mg(long long id) { return MapGroupId(static_cast<int32_t>(id)); }
    long long cls = 0, clsB = 0;
    int fleets = 0, ships = 0;
};

TEST_F(BattleTest, SidesLoadTheirGroupsAndShipsAndSlowAGroupToItsSlowestShip) {
    const long long g1 = group(a, {6, 4}, 0, 0, 5);
    group(b, {3}, 100000, 0, 0);
    BattleMap m;
    m.viewRaceID = raceA();
    m.LoadAllRaces();
    ASSERT_EQ(m.sides.count(), 2u);
    EXPECT_EQ(m.sides.item(1).SideName, "Arcturan League");  // by title
    const auto messages = m.LoadSystemGroupShips(SystemId(static_cast<int32_t>(sys)));
    MapGroup& g = *m.group(mg(g1));
    ASSERT_EQ(g.count(), 2u);
    EXPECT_EQ(g.Speed, 4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Slowest ship in G1 is only speed 4 and group was set to Speed 5. Speed of group has been adjusted");
    EXPECT_EQ(g.GetBestSpeed(), 6);
    EXPECT_EQ(g.GetWorstROT(), 20);  // 10 / 2 x 4
    EXPECT_EQ(g.item(1).ShipClassName.substr(g.item(1).ShipClassName.size() - 7), "Kestrel");
    g.LoadAllShips("x");
    EXPECT_EQ(g.count(), 2u);
}

TEST_F(BattleTest, ShipsDamagedOrDeletedElsewhereFollowOnTheMap) {
    const long long g1 = group(a, {6, 4}, 0, 0, 4);
    BattleMap m;
    open(m, a);
    MapGroup& g = *m.group(mg(g1));
    const ShipId first = g.item(1).ShipID, second = g.item(2).ShipID;
    supply::storeControlSheet(db(), first, "[2] A [3]");
    db().execute("DELETE FROM Ship WHERE ShipID = ?", {second});
    EXPECT_TRUE(m.FollowShipChanges({first, second, ShipId(999999)}));
    ASSERT_EQ(g.count(), 1u);
    EXPECT_EQ(g.item(1).ControlSheet, "[2] A [3]");
    EXPECT_FALSE(m.FollowShipChanges({ShipId(999999)}));  // not on the map
}

TEST_F(BattleTest, MovementFollowsCoursesTurnsAndDestinations) {
    MapGroupCollection side;
    BattleMap m;
    MapGroup g;
    g.MapGroupID = MapGroupId(1), g.Course = 45, g.NewCourse = 45, g.Speed = 10;
    side.add(std::move(g), "1");
    side.MoveShips(m, 1);
    EXPECT_EQ(side.item(1).Xcor, 297);
    EXPECT_EQ(side.item(1).Ycor, -297);
    MapGroup& h = side.item(1);
    h.Xcor = 1000, h.Ycor = 1000, h.Course = 30, h.NewCourse = 30;
    side.MoveShips(m, 1);
    EXPECT_EQ(h.Xcor, 1210);
    EXPECT_EQ(h.Ycor, 636);
    // Speed 4 moves 168 units an impulse.
    h.Xcor = 0, h.Ycor = 0, h.Course = h.NewCourse = 90, h.Speed = 4;
    side.MoveShips(m, 1);
    EXPECT_EQ(h.Xcor, 168);
    // Turning: 350 to 10 at 15 a step.
    h.Speed = 0, h.Course = 350, h.NewCourse = 10, h.SetTurnRate = 15;
    m.groupID = MapGroupId(1);
    side.MoveShips(m, 1);
    EXPECT_EQ(h.Course, 5);
    EXPECT_EQ(m.selectedHeading, 5);
    side.MoveShips(m, 1);
    EXPECT_EQ(h.Course, 10);
    for (auto [from, to, after] : {std::tuple{0, 180, 30}, {180, 0, 150}}) {
        h.Course = from, h.NewCourse = to, h.SetTurnRate = 30;
        side.MoveShips(m, 1);
        EXPECT_EQ(h.Course, after) << from << " to " << to;
    }
}

TEST_F(BattleTest, LongMovesAreSteppedAndArrivalStopsTheGroup) {
    MapGroupCollection side;
    BattleMap m;
    MapGroup g;
    g.MapGroupID = MapGroupId(1), g.Speed = 10, g.Course = 0, g.NewCourse = 180, g.SetTurnRate = 5;
    side.add(std::move(g), "1");
    // 25 impulses are 25 steps: the group turns 5 degrees in each, not once for the last six.
    side.MoveShips(m, 25);
    MapGroup& h = side.item(1);
    EXPECT_EQ(h.Course, 125);
    // A destination 1,000 units north is reached and the group stops there.
    h.Xcor = 0, h.Ycor = 0, h.Course = h.NewCourse = 0, h.Speed = 10, h.DestX = 0, h.DestY = -1000;
    h.DestX = 1;  // (1, -1000): not the "no destination" pair
    side.MoveShips(m, 3);
    EXPECT_EQ(h.Xcor, 1);
    EXPECT_EQ(h.Ycor, -1000);
    EXPECT_EQ(h.Speed, 0);
    EXPECT_EQ(h.DestX, 0);
    side.MoveShips(m, 0);
    EXPECT_EQ(h.Ycor, -1000);
}

TEST_F(BattleTest, SensorPassNamesContactsByQuality) {
    group(a, {6}, 0, 0, 0);                            // grade 0: a drive only
    const long long near = group(b, {3}, 5000, 0, 0);  // 5 LS: quality 4 for grade 0
    const long long mid = group(b, {3}, 7000, 0, 0);   // 7 LS: quality 1
    const long long far = group(b, {3, 3}, 900000, 0, 0);
    BattleMap m;
    open(m, a);
    EXPECT_EQ(m.group(mg(near))->SensorStatus, 4);
    EXPECT_EQ(m.group(mg(near))->Designation, "Bellatrix Union #1 (1 units)");
    EXPECT_EQ(m.group(mg(mid))->Designation, "Sierra #2 (DF Contact)");
    EXPECT_EQ(m.group(mg(far))->Designation, "Undetected");
    const auto listed = m.DisplayAllSysGroups(m.systemID);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].text, "G1");  // the viewing race's own first
    // Seen from race b, whose long-range sensor sees a's group 5 LS away.
    BattleMap other;
    open(other, b);
    EXPECT_EQ(other.group(mg(near))->SensorStatus, 5);
}

TEST_F(BattleTest, SpeedOrdersSplitSlowerShipsIntoNamedGroups) {
    const long long g1 = group(a, {3, 3, 5, 6}, 0, 0, 3);
    BattleMap m;
    open(m, a);
    m.groupSide = std::to_string(a);
    m.groupID = mg(g1);
    MapGroup& g = *m.selected();
    const OrderQuestions q = speedOrderQuestions(g, 0);
    EXPECT_EQ(q.refusal, "");
    EXPECT_NE(q.question.find("split into two or more parts"), std::string::npos);
    EXPECT_EQ(q.namePrompts, (std::vector<std::string>{
                                 "Please select a group name for the those ships with a maxmimum speed of 3.",
                                 "Please select a group name for the those ships with a maxmimum speed of 5."}));
    OrderGroupSpeed order{playerOf(a), &m, mg(g1), 0, {"Slow", "Middle"}};
    ASSERT_TRUE(run(order).done);
    EXPECT_EQ(g.Speed, 6);
    EXPECT_EQ(g.count(), 1u);
    MapGroupCollection& side = *m.side(RaceId(static_cast<int32_t>(a)));
    ASSERT_EQ(side.count(), 3u);
    EXPECT_EQ(side.item(2).GroupName, "Slow");
    EXPECT_EQ(side.item(2).count(), 2u);
    EXPECT_EQ(side.item(2).Speed, 3);
    EXPECT_EQ(side.item(3).count(), 1u);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Ship WHERE MapGroupID = ?", {side.item(2).MapGroupID}).toLongOr(0), 2);
    EXPECT_EQ(db().scalar("SELECT Speed FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(g1))}).toLongOr(0), 6);
    // At its best speed: refused.
    EXPECT_EQ(speedOrderQuestions(g, 1).refusal, kNoFasterShip);
    OrderGroupSpeed faster{playerOf(a), &m, mg(g1), 1, {}};
    EXPECT_EQ(run(faster).refusal, kNoFasterShip);
    EXPECT_EQ(g.Speed, 6);
    g.Speed = 1;
    OrderGroupSpeed slower{playerOf(a), &m, mg(g1), -1, {}};
    EXPECT_TRUE(run(slower).done);
    EXPECT_EQ(g.Speed, 1);
}

// An order, a new group or a move names groups and ships by id; the race comes from their rows,
// so another race's player, a group of another race's fleet held on this race's side, or a group
// whose row is gone is refused and nothing is written.
TEST_F(BattleTest, MapWritesTakeTheirRaceFromTheRowsTheyName) {
    const long long own = group(a, {3, 6}, 0, 0, 3);
    const long long other = group(a, {4}, 0, 0, 4);
    const long long theirs = group(b, {5}, 0, 0, 5);
    BattleMap m;
    open(m, a);
    const ShipId ship = m.group(mg(own))->item(1).ShipID;
    const auto groupRows = [&] { return db().scalar("SELECT COUNT(*) || '/' || SUM(Speed) FROM MapGroup").toText(); };
    const auto shipRows = [&] { return db().scalar("SELECT GROUP_CONCAT(MapGroupID) FROM Ship").toText(); };
    const std::string groupsBefore = groupRows(), shipsBefore = shipRows();
    const auto refused = [&](auto c, const std::string& why) {
        const CommandResult r = run(c);
        EXPECT_FALSE(r.done) << why;
        EXPECT_FALSE(r.refusal.empty()) << why;
        EXPECT_EQ(groupRows(), groupsBefore) << why;
        EXPECT_EQ(shipRows(), shipsBefore) << why;
    };
    refused(OrderGroupSpeed{playerOf(b), &m, mg(own), 0, {"Slow"}}, "another race's player orders speed");
    refused(OrderGroupCourse{playerOf(b), &m, mg(own), 20, 90, {}}, "another race's player orders a course");
    // A rate of turn is held by the group's turning, not by a range of its own; below 0 its range
    // refuses with the harm it would do.
    OrderGroupCourse fast{playerOf(a), &m, mg(own), 400, 90, {}}, backwards{playerOf(a), &m, mg(own), -1, 90, {}};
    EXPECT_EQ(run(fast).refusal, kNoTurnRate);
    EXPECT_EQ(run(backwards).refusal, rangeMessage(kRateOfTurnField));
    EXPECT_NE(rangeMessage(kRateOfTurnField).find("turn the group away"), std::string::npos);
    EXPECT_EQ(groupRows(), groupsBefore);
    refused(NewTaskGroup{playerOf(b), &m, mg(own), "Van", {}}, "another race's player makes a group");
    refused(TransferGroupShip{playerOf(b), &m, mg(own), mg(other), ship}, "another race's player moves a ship");
    // The viewing race's player on a group of the other race seen on the map.
    refused(OrderGroupSpeed{playerOf(a), &m, mg(theirs), -1, {}}, "the other race's group");
    refused(TransferGroupShip{playerOf(a), &m, mg(own), mg(theirs), ship}, "into the other race's group");
    // The row of the fleet changed hands behind the map: the map still holds it as race A's.
    const long long fleetOfOther = db().scalar("SELECT FleetID FROM MapGroup WHERE MapGroupID = ?", {Variant(other)}).toLongOr(0);
    db().execute("UPDATE Fleet SET RaceID = ? WHERE FleetID = ?", {Variant(b), Variant(fleetOfOther)});
    refused(TransferGroupShip{spaceMaster(), &m, mg(own), mg(other), ship}, "a group whose fleet is now the other race's");
    refused(SaveSideGroups::of(playerOf(a), m.side(raceA())), "a side holding the other race's group");
    db().execute("UPDATE Fleet SET RaceID = ? WHERE FleetID = ?", {Variant(a), Variant(fleetOfOther)});
    // Ids that name no row.
    refused(OrderGroupSpeed{playerOf(a), &m, mg(999999), 0, {}}, "a group that does not exist");
    refused(TransferGroupShip{playerOf(a), &m, mg(own), mg(other), ShipId(999999)}, "a ship that does not exist");
    refused(RecordLastRacialView{playerOf(a), raceA(), SystemId(999999), {}}, "a view of a system the race has no survey of");
    refused(RecordLastRacialView{playerOf(b), raceA(), system(), {}}, "another race's view");
    // The race's own player: done.
    TransferGroupShip move{playerOf(a), &m, mg(own), mg(other), ship};
    const CommandResult moved = run(move);
    EXPECT_TRUE(moved.done) << moved.refusal;
    EXPECT_EQ(db().scalar("SELECT MapGroupID FROM Ship WHERE ShipID = ?", {ship}).toLongOr(0), other);
    NewTaskGroup made{playerOf(a), &m, mg(own), "Van", {}};
    ASSERT_TRUE(run(made).done);
    EXPECT_EQ(db().scalar("SELECT MapGroupName FROM MapGroup WHERE MapGroupID = ?", {made.made}).toText(), "Van");
    EXPECT_TRUE(m.side(raceA())->CheckForGroup(made.made));
    RecordLastRacialView view{playerOf(a), raceA(), system(), {2.5, 100, -100}};
    ASSERT_TRUE(run(view).done);
    const auto stored = SetLastRacialView(raceA(), system());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->zoom, 2.5);
    EXPECT_EQ(stored->x, 100);
}

TEST_F(BattleTest, TransferAsksToSlowTheReceiverAndNoLeavesEverything) {
    const long long fast = group(a, {6}, 0, 0, 6);
    const long long slow = group(a, {2}, 0, 0, 2);
    BattleMap m;
    open(m, a);
    MapGroupCollection& side = *m.side(RaceId(static_cast<int32_t>(a)));
    const ShipId ship = side.item(std::to_string(slow)).item(1).ShipID;
    // The window asks first; a No moves nothing.
    const auto q = transferQuestion(side, mg(slow), mg(fast), ship);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->rfind("The maximum speed of ", 0), 0u);
    EXPECT_NE(q->find(" is 2. The speed of "), std::string::npos);
    EXPECT_FALSE(transferQuestion(side, mg(fast), mg(slow), side.item(std::to_string(fast)).item(1).ShipID));
    EXPECT_EQ(side.item(std::to_string(fast)).Speed, 6);
    EXPECT_EQ(side.item(std::to_string(slow)).count(), 1u);
    TransferGroupShip move{playerOf(a), &m, mg(slow), mg(fast), ship};
    EXPECT_TRUE(run(move).done);
    EXPECT_EQ(side.item(std::to_string(fast)).Speed, 2);
    EXPECT_EQ(side.item(std::to_string(fast)).count(), 2u);
    EXPECT_EQ(side.item(std::to_string(slow)).count(), 0u);
    EXPECT_EQ(db().scalar("SELECT MapGroupID FROM Ship WHERE ShipID = ?", {ship}).toLongOr(0), fast);
    // Moving it back into a group that already holds it fails without changing anything.
    EXPECT_FALSE(TransferShip(side, mg(fast), mg(fast), ship));
}

TEST_F(BattleTest, SavingWritesChangedGroupsAndKeepsOtherWindowsRows) {
    const long long g1 = group(a, {6}, 0, 0, 0);
    const long long g2 = group(a, {6}, 500, 0, 0);
    group(b, {3}, 9000, 0, 0);
    BattleMap m;
    open(m, a);
    // Another window adds a group and renames g2 while the map is open.
    const long long later = insert("MapGroup", {{"FleetID", db().scalar("SELECT FleetID FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(g1))})}, {"MapGroupName", "Later"}});
    db().execute("UPDATE MapGroup SET MapGroupName = 'Renamed' WHERE MapGroupID = ?", {Variant(static_cast<long>(g2))});
    m.group(mg(g1))->Xcor = 4242;
    m.sides.item(std::to_string(b)).item(1).Xcor = 1;  // not the viewer's to save
    // A player saves their own side only.
    for (MapGroupCollection* side : m.sidesOf(playerOf(a))) {
        SaveSideGroups save = SaveSideGroups::of(playerOf(a), side);
        ASSERT_TRUE(run(save).done);
    }
    SaveSideGroups notTheirs = SaveSideGroups::of(playerOf(a), m.side(raceB()));
    EXPECT_FALSE(run(notTheirs).done);
    EXPECT_EQ(db().scalar("SELECT Xcor FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(g1))}).toLongOr(0), 4242);
    EXPECT_EQ(db().scalar("SELECT MapGroupName FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(g2))}).toText(), "Renamed");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(later))}).toLongOr(0), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE Xcor = 1").toLongOr(0), 0);
    // A group removed on the map loses its row at the next save.
    m.side(RaceId(static_cast<int32_t>(a)))->remove(std::to_string(g2));
    for (MapGroupCollection* side : m.sidesOf(spaceMaster())) {
        SaveSideGroups save = SaveSideGroups::of(spaceMaster(), side);
        ASSERT_TRUE(run(save).done);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(g2))}).toLongOr(0), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE Xcor = 1").toLongOr(0), 1);
}

TEST_F(BattleTest, ClockCaptionsAndImpulseCounts) {
    TacClock c;
    EXPECT_EQ(c.caption(), "Battle Map: Turn 1  No Impulses Completed:");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.increment(0), 1);
    EXPECT_EQ(c.caption(), "Battle Map: Turn 1  Impulses Completed: 5   Time: 00:00:00:25");
    c.increment(0);
    EXPECT_EQ(c.caption(), "Battle Map: Turn 1  All Impulses Completed   Time: 00:00:00:30");
    c.increment(0);
    EXPECT_EQ(c.caption(), "Battle Map: Turn 2  Impulses Completed: 1   Time: 00:00:00:35");
    c.reset();
    EXPECT_EQ(c.increment(5), 17280);
    EXPECT_EQ(c.caption(), "Battle Map: Turn 2880  All Impulses Completed   Time: 01:00:00:00");
    c.reset();
    EXPECT_EQ(c.increment(2), 60);
    EXPECT_EQ(c.increment(2), 60);
    EXPECT_EQ(c.turn, 20);
    c.reset();
    c.increment(0), c.increment(0);
    EXPECT_EQ(c.increment(1), 4);
    EXPECT_EQ(c.increment(1), 6);
    EXPECT_EQ(scaleText(1), "Scale = 1.00 LS");
    EXPECT_EQ(scaleText(1 / 1.5), "Scale = 0.67 LS");
    EXPECT_EQ(scaleText(61), "Scale = 1.02 LM");
    EXPECT_EQ(scaleText(3601), "Scale = 1.00 LH");
}

TEST_F(BattleTest, ContactListMarksNewAndChangedContacts) {
    const long long target = group(a, {6, 6, 6}, 0, 0, 0);
    BattleMap m;
    open(m, a);
    MapGroupCollection& bs = *m.side(RaceId(static_cast<int32_t>(b)));
    bs.CurrentContacts.Add({system(), 6, {}, {}, {}, mg(target), raceA(), 2, 0, -2000});
    auto lines = ListContacts(m, RaceId(static_cast<int32_t>(b)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "NEW CONTACT! Beta's Alpha: 3 unknown drive field contacts detected 2 LS (8 TH) from SensorBuoy on a bearing of 180");
    EXPECT_EQ(lines[0].second, target);
    lines = ListContacts(m, RaceId(static_cast<int32_t>(b)));
    EXPECT_EQ(lines[0].first.rfind("Beta's Alpha: 3", 0), 0u);
    bs.CurrentContacts.Add({system(), 6, {}, {}, {}, mg(target), raceA(), 3, 0, -2000});
    lines = ListContacts(m, RaceId(static_cast<int32_t>(b)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first.rfind("STATUS CHANGE Beta's Alpha: 3 alien units detected", 0), 0u);
    EXPECT_NE(lines[0].first.find("(3x Strength-2 military drive fields)"), std::string::npos);
}

TEST_F(BattleTest, OneImpulseOfTwoHundredGroupsWithSensors) {
    for (int i = 0; i < 100; ++i) {
        group(a, {6}, i * 1000, 0, 6, {{"Course", 90}});
        group(b, {4}, i * 1000, 50000, 4, {{"Course", 270}});
    }
    BattleMap m;
    open(m, a);
    m.advance(1, spaceMaster());  // its time: bench/bench_tactical.cpp
    EXPECT_EQ(m.side(RaceId(static_cast<int32_t>(a)))->item(1).Xcor, 252);
}

TEST_F(BattleTest, CombatHandsOverOwnGroupsNearbyAndHostileGroupsAround) {
    const long long own = group(a, {6, 4}, 0, 0, 4);
    group(a, {5}, 2199, -2199, 4);   // near enough on both axes
    group(a, {5}, 2200, 0, 4);       // not
    const long long enemy = group(b, {3}, 15199, 0, 0);
    group(b, {3}, 15200, 0, 0);      // too far
    // Groups at the same coordinates of the next system are not in this battle, on either side.
    const long long next = insert("System", {{"GameID", g}, {"SystemNumber", 2}});
    for (const long long elsewhere : {group(a, {6, 6}, 0, 0, 4), group(b, {3}, 100, 0, 0)}) {
        db().execute("UPDATE MapGroup SET SystemID = ? WHERE MapGroupID = ?", {Variant(static_cast<long>(next)), Variant(static_cast<long>(elsewhere))});
        db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = (SELECT FleetID FROM MapGroup WHERE MapGroupID = ?)",
                     {Variant(static_cast<long>(next)), Variant(static_cast<long>(elsewhere))});
    }
    BattleMap m;
    open(m, a);
    m.LoadSystemGroupShips(SystemId(static_cast<int32_t>(next)));  // shown earlier: its groups hold their ships
    EXPECT_TRUE(combatSides(m).one.empty());  // no group selected
    m.groupID = mg(own);
    m.groupSide = std::to_string(a);
    const CombatSides s = combatSides(m);
    EXPECT_EQ(s.one.size(), 3u);
    ASSERT_EQ(s.two.size(), 1u);
    EXPECT_EQ(s.two[0], m.group(mg(enemy))->item(1).ShipID);

    // Side B follows how the viewing race regards each race, not how that race regards it.
    const long long c = build::race(db(), g).title("Gamma").insert();
    const long long held = group(c, {3}, 100, 0, 0);
    const auto relation = [&](long long one, long long two, int state) {
        insert("Relationship", {{"RaceOneID", one}, {"RaceTwoID", two}, {"PoliticalStateID", state}});
    };
    relation(a, c, 7);  // the viewer holds Gamma friendly; Gamma holds it hostile
    relation(c, a, 2);
    relation(b, a, 7);  // Beta holds the viewer friendly; the viewer has no row towards Beta
    BattleMap again;
    open(again, a);
    again.LoadSystemGroupShips(SystemId(static_cast<int32_t>(next)));
    again.groupID = mg(own);
    again.groupSide = std::to_string(a);
    const CombatSides one = combatSides(again);
    ASSERT_EQ(one.two.size(), 1u);
    EXPECT_EQ(one.two[0], again.group(mg(enemy))->item(1).ShipID);
    EXPECT_NE(one.two[0], again.group(mg(held))->item(1).ShipID);
}

}  // namespace
}  // namespace vt::test
