#include "autodesign/componentorder.h"
#include "autodesign_fixture.h"
#include "core/db/rows.h"
#include "core/rounding.h"
#include "row/DesignCompOrder.h"
#include "row/ShipComponent.h"

namespace vt::test {
namespace {

using autodesign::ComponentOrder;

TEST(ComponentOrderSlots, AddLandsInTheFirstEmptySlotAndNeverPastTheLast) {
    ComponentOrder o;
    int32_t index = 100;
    o.AddToComponentOrder(TechSystemId(7), 1, index, 2);
    EXPECT_EQ(index, 100);
    index = 100;
    o.at(101) = {TechSystemId(8), 1, 2};
    o.AddToComponentOrder(TechSystemId(9), 3, index, 1);
    EXPECT_EQ(index, 102);
    EXPECT_EQ(o.at(102).NumberOfSystems, 3);

    o.at(2499) = {TechSystemId(5), 1, 0};
    o.at(2500) = {TechSystemId(5), 1, 0};
    index = 2499;
    EXPECT_THROW(o.AddToComponentOrder(TechSystemId(6), 1, index, 0), VtError);
    EXPECT_EQ(index, 2499);
    EXPECT_EQ(o.at(2500).TechSystemID, TechSystemId(5));
    index = 2501;
    EXPECT_THROW(o.AddToComponentOrder(TechSystemId(6), 1, index, 0), VtError);
    EXPECT_THROW(o.at(2501), VtError);
}

TEST(ComponentOrderSlots, FindLastAndGetLast) {
    ComponentOrder o;
    EXPECT_EQ(o.GetLastComponentOrderID(), 0);
    o.at(0) = {TechSystemId(4), 1, 0};
    EXPECT_EQ(o.GetLastComponentOrderID(), 0);
    EXPECT_EQ(o.FindLastComponentOrder(TechSystemId(4), 1), 0);
    o.at(70) = {TechSystemId(4), 1, 0};
    o.at(90) = {TechSystemId(4), 2, 0};
    EXPECT_EQ(o.FindLastComponentOrder(TechSystemId(4), 1), 90);
    EXPECT_EQ(o.FindLastComponentOrder(TechSystemId(4), 2), 70);
    EXPECT_EQ(o.FindLastComponentOrder(TechSystemId(4), 4), 0);
    EXPECT_EQ(o.GetLastComponentOrderID(), 90);
}

TEST(ComponentOrderSlots, InsertByPercentage) {
    struct Case {
        int32_t percentage;
        bool groupOnly;
        int32_t lastIndex;
        int32_t slot;
    } cases[] = {
        {50, false, 71, 71},   // 12 systems in 59-70: target 6 reached at 64, first empty from 65 is 71
        {0, false, 71, 71},    // target 0 becomes slot 60, first empty from there
        {100, false, 71, 71},  // after the last counting slot
        {-20, false, 71, 71},  // as 0
        {50, true, 71, 71},    // no armament: total 0, from slot 60
        {50, false, 40, 0},    // scan empty: first empty from slot 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        ComponentOrder o;
        for (int32_t s = 59; s <= 70; ++s) o.at(s) = {TechSystemId(s), 1, 2};
        int32_t last = c.lastIndex;
        o.InsertIntoComponentOrder(TechSystemId(999), 1, 3, c.percentage, last, c.groupOnly);
        EXPECT_EQ(last, c.lastIndex - 1);
        EXPECT_EQ(o.FindLastComponentOrder(TechSystemId(999), 1), c.slot);
    }
    // Gaps let the target show: 12 systems in 59-70 spread over 59, 61, ..., 81.
    ComponentOrder spread;
    for (int32_t s = 59; s <= 81; s += 2) spread.at(s) = {TechSystemId(s), 1, s >= 71 ? 1 : 2};
    int32_t last = 200;
    spread.InsertIntoComponentOrder(TechSystemId(999), 1, 3, 50, last, false);
    EXPECT_EQ(spread.FindLastComponentOrder(TechSystemId(999), 1), 70);  // 6th system at slot 69
    spread.InsertIntoComponentOrder(TechSystemId(998), 1, 3, 50, last, true);  // armament 71-81 (6): 3rd at 75
    EXPECT_EQ(spread.FindLastComponentOrder(TechSystemId(998), 1), 76);
    EXPECT_EQ(last, 198);
}

TEST(ComponentOrderSlots, RunsMergeExceptEngineRooms) {
    ComponentOrder o;
    o.at(100) = {TechSystemId(30), 1, 0};
    o.at(101) = {TechSystemId(30), 2, 0};
    o.at(150) = {TechSystemId(30), 3, 0};
    o.at(200) = {TechSystemId(19), 2, 0};
    o.at(201) = {TechSystemId(19), 2, 0};
    o.at(300) = {TechSystemId(26), 1, 0};
    o.at(301) = {TechSystemId(27), 1, 0};
    o.at(302) = {TechSystemId(26), 1, 0};
    const auto runs = o.runs();
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].count, 6);
    EXPECT_EQ(runs[1].techSystemID, 19);
    EXPECT_EQ(runs[2].techSystemID, 19);
    EXPECT_EQ(runs[5].techSystemID, 26);
}

class ComponentRows : public AutoDesignTest {};

TEST_F(ComponentRows, OrderRowsControlSheetAndComponents) {
    const long long design = build::design(db(), raceID).name("Auto").hull(3).insert();
    const ShipDesignId d(static_cast<int32_t>(design));
    ComponentOrder o;
    o.at(200) = {TechSystemId(22), 2, 0};
    o.at(300) = {TechSystemId(26), 1, 0};
    o.at(301) = {TechSystemId(26), 1, 0};
    autodesign::CreateComponentOrder(d, o);
    const auto rowsWritten = rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {Variant(design)});
    ASSERT_EQ(rowsWritten.size(), 2u);
    EXPECT_EQ(rowsWritten[1].NumberOfSystems, 2);
    const std::string sheet = db().scalar("select ControlSheet from ShipDesign where ShipDesignID = ?", {Variant(design)}).toTextOr("");
    EXPECT_EQ(sheet, "(II)AA");

    autodesign::AddComponent(d, TechSystemId(26), 0);
    autodesign::AddComponent(d, TechSystemId(0), 3);
    autodesign::AddComponent(d, TechSystemId(26), 2);
    autodesign::ModifyComponent(d, TechSystemId(26), -2);
    autodesign::ModifyComponent(d, TechSystemId(7), 1);
    const auto parts = rows::select<row::ShipComponent>(db(), "WHERE ShipDesignID = ? AND TechSystemID IN (7, 26)", {Variant(design)});
    ASSERT_EQ(parts.size(), 2u);
    for (const auto& p : parts) EXPECT_EQ(p.NumberOfSystems, p.TechSystemID.value() == 26 ? 0 : 1);
}

TEST(GameRounding, RoundHalvesDownAndFruRoundsUp) {
    EXPECT_EQ(Round(2.5f, 0), 2);
    EXPECT_EQ(Round(2.6f, 0), 3);
    EXPECT_NEAR(Round(0.125f, 2), 0.12, 1e-9);
    EXPECT_EQ(FRU(4.0f), 4.0f);
    EXPECT_EQ(FRU(4.1f), 5.0f);
    EXPECT_EQ(FRU(-2.5f), -2.0f);
}

}  // namespace
}  // namespace vt::test
