// System items in memory: net buoys on their rings, item-group contents, sensor queries, icons.
#include <gtest/gtest.h>

#include "core/rules/catalogue.h"
#include "support.h"
#include "tactical/items.h"

namespace vt::test {
namespace {

using namespace tactical;

class ItemsTest : public TacticalTest {
protected:
    // A net type of the rings given (radius in 720,000 map units, count).
    int net(int type, double d1, int n1, double d2 = 0, int n2 = 0, double d3 = 0, int n3 = 0) {
        const int id = 900 + ++nets;
        insert("SensorNetType", {{"SensorNetID", id}, {"Type", type}, {"Ring1Dist", d1}, {"Ring1Num", n1},
                                 {"Ring2Dist", d2}, {"Ring2Num", n2}, {"Ring3Dist", d3}, {"Ring3Num", n3}});
        reloadRules();
        return id;
    }
    void giveNet(long long race, int netID) {
        db().execute("UPDATE RaceSysSurvey SET SensorNet = ? WHERE RaceID = ? AND SystemID = ?",
                     {Variant(netID), Variant(static_cast<long>(race)), Variant(static_cast<long>(sys))});
    }
    int nets = 0;
};

TEST_F(ItemsTest, NetBuoysStandOnTheirRings) {
    giveNet(a, net(7, 1, 4, 0, 5, 2, 1));
    SystemItems items;
    items.LoadSensorBuoys(SystemId(static_cast<int32_t>(sys)), true);
    ASSERT_EQ(items.count(), 5u);  // ring 2 has no radius
    const std::pair<int, int> at[] = {{720000, 0}, {0, 720000}, {-720000, 0}, {0, -720000}, {0, -1440000}};
    for (int i = 0; i < 5; ++i) {
        const SystemItem& it = items.item("S" + std::to_string(i + 1));
        EXPECT_EQ(it.Xcor, at[i].first) << i;
        EXPECT_EQ(it.Ycor, at[i].second) << i;
        EXPECT_EQ(it.SensorType, 2);
        EXPECT_EQ(it.ExpendID, expend::SensorBuoy);
        EXPECT_EQ(it.RaceID, raceA());
    }
}

TEST_F(ItemsTest, RingsWithoutBuoysOrWithStepsPastNorthStillPlaceEveryBuoy) {
    giveNet(a, net(3, 1, 0, 1, 11));
    SystemItems items;
    items.LoadSensorBuoys(SystemId(static_cast<int32_t>(sys)), false);
    ASSERT_EQ(items.count(), 11u);  // 360 / 11 rounds to 33: the last buoy goes round again
    std::set<std::pair<int, int>> places;
    for (const SystemItem& i : items) places.insert({i.Xcor, i.Ycor});
    EXPECT_EQ(places.size(), 11u);
    EXPECT_EQ(items.item(1).SensorType, 3);
    EXPECT_EQ(items.item(1).Code, "DSB-Xr2");
}

TEST_F(ItemsTest, ItemGroupContentsLoadWithTheirKeysAndSenseOtherRaces) {
    const long long grp = insert("ItemGroup", {{"RaceID", b}, {"SystemID", sys}, {"ItemGroupName", "Picket"},
                                               {"Xcor", 1000.5}, {"Ycor", -2000.0}});
    insert("GroupItems", {{"ItemGroupID", grp}, {"ExpendID", 24}, {"Amount", 3}});
    insert("GroupItems", {{"ItemGroupID", grp}, {"ExpendID", 8}, {"Amount", 40}});
    SystemItems items;
    items.LoadItems(SystemId(static_cast<int32_t>(sys)));
    ASSERT_EQ(items.count(), 2u);
    const SystemItem& mines = items.item("E8G" + std::to_string(grp));
    EXPECT_EQ(mines.SINumber, 40);
    EXPECT_EQ(mines.Xcor, 1000);  // half to even
    EXPECT_EQ(items.GiveSensorStatus(1000, -2000, raceA()), 4);
    EXPECT_EQ(items.GiveSensorStatus(1000, -2000, raceB()), 0);  // its own race's items
    EXPECT_EQ(items.GiveSensorStatus(1000, -2000, RaceId()), 0);
    RaceContacts seen;
    items.GiveAllSysSensorStatus(1000, 20000, raceA(), MapGroupId(5),
                                 [&](RaceId race) { return race == raceB() ? &seen : nullptr; });
    ASSERT_EQ(seen.count(), 1u);
    EXPECT_EQ(seen.item(1).DetectingUnitType, 6);
    EXPECT_EQ(seen.item(1).ContactQuality, 2);
    // The individual buoy counts once among the sensor buoys, whatever its amount.
    SystemItems buoys;
    buoys.LoadSensorBuoys(SystemId(static_cast<int32_t>(sys)), true);
    EXPECT_EQ(buoys.count(), 1u);
}

struct Recorder : MapPainter {
    std::vector<std::string> calls;
    void circle(int32_t x, int32_t y, int32_t r, int32_t c, bool filled, int32_t, int32_t) override {
        calls.push_back("circle " + std::to_string(x) + "," + std::to_string(y) + " r" + std::to_string(r) + " c" +
                        std::to_string(c) + (filled ? " filled" : ""));
    }
    void wedge(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, int32_t) override { calls.push_back("wedge"); }
    void dot(int32_t x, int32_t y, int32_t, int32_t) override { calls.push_back("dot " + std::to_string(x) + "," + std::to_string(y)); }
    void text(int32_t x, int32_t y, const std::string& t, int32_t) override {
        calls.push_back("text " + t + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void line(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { calls.push_back("line"); }
    void plate(int32_t, int32_t, int32_t, int32_t, int32_t) override { calls.push_back("plate"); }
};

TEST_F(ItemsTest, IconsFollowTheirKindSwitchesAndRingsTheSensorRange) {
    SystemItems items;
    SystemItem buoy;
    buoy.ExpendID = ExpendId(7), buoy.SensorType = 2, buoy.Code = "DSB-Xr", buoy.Xcor = 1000;
    items.Add(buoy, "");
    SystemItem other;
    other.ExpendID = ExpendId(12), other.Code = "X";
    items.Add(other, "");
    MapView v;
    v.zoom = 10, v.width = 2000, v.height = 1000;
    Recorder off;
    v.sensorRings = true;
    items.DisplayIcons(off, v);
    ASSERT_EQ(off.calls.size(), 1u);  // only the ring
    EXPECT_EQ(off.calls[0], "circle 1100,500 r216000 c16711680");
    v.sensorRings = false, v.sensorBuoys = true;
    Recorder on;
    items.DisplayIcons(on, v);
    EXPECT_EQ(on.calls, (std::vector<std::string>{"circle 1100,500 r50 c255 filled", "text DSB-Xr 900,150"}));
}

}  // namespace
}  // namespace vt::test
