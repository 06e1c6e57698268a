// A group's transit: only from less than a quarter of a light second to a warp point and only for
// the viewing race's own group; the order of its ships set and recorded in the combat log; and
// the battle map's "Transit" opening the order window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "ordnance/combatlog.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "tactical/transit.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmTransitOrder.h"

namespace vt::test {
namespace {

using namespace tactical;

class TransitTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        const long long design = build::design(db(), a).hull(1).component(22, 2).insert();
        const long long cls = build::shipClass(db(), design).name("Kestrel").insert();
        auto f = build::fleet(db(), a).name("First").at(sys);
        for (const char* name : {"Alpha", "Bravo", "Charlie"}) f.ship(cls, name, {{"CurrentControl", "[2] AB [4]"}});
        const auto built = f.insert();
        grp = insert("MapGroup", {{"FleetID", built.id}, {"SystemID", sys}, {"MapGroupName", "Home Guard"}, {"Xcor", 1000},
                                  {"MainGroup", true}});
        db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?", {Variant(static_cast<long>(grp)), Variant(static_cast<long>(built.id))});
        setLoggedOnRace(RaceId(a));
    }
    // A charted warp point of the shown system at (x, 0).
    static void warpPoint(BattleMap& m, double x) {
        SystemBody wp;
        wp.BodyType = body::WarpPoint, wp.BodyName = "WP-1", wp.Xcor = x;
        m.bodies.Add(wp, "wp");
    }
    std::vector<std::string> order(const MapGroup& g) {
        std::vector<std::string> out;
        for (const auto& [text, id] : transitOrder(g)) out.push_back(text.substr(0, text.find(' ')));
        return out;
    }
    long long grp = 0;
};

TEST_F(TransitTest, OnlyTheViewersOwnGroupWithinAQuarterOfALightSecondOfAWarpPointTransits) {
    BattleMap m;
    m.viewRaceID = raceA();
    m.systemID = system();
    m.LoadAllRaces();
    m.LoadSystemGroupShips(m.systemID);
    MapGroup& g = *m.group(MapGroupId(static_cast<int32_t>(grp)));
    EXPECT_EQ(transitRefusal(m, g), "There is no charted warp point in this system for Home Guard to transit");
    struct Case {
        double x;
        bool transits;
    };
    // The group stands at x 1000: 250 map units make a quarter of a light second.
    for (const Case c : {Case{1249, true}, Case{751, true}, Case{1250, false}, Case{3000, false}}) {
        m.bodies.clear();
        warpPoint(m, c.x);
        EXPECT_EQ(transitRefusal(m, g).empty(), c.transits) << c.x;
    }
    m.bodies.clear();
    warpPoint(m, 3000);
    EXPECT_EQ(transitRefusal(m, g), "Home Guard is 2.00 LS from WP-1: a group transits only from less than a quarter of a light second from a warp point");
    m.viewRaceID = raceB();
    EXPECT_EQ(transitRefusal(m, g), kNotOwnGroup);
}

TEST_F(TransitTest, TheOrderMovesShipsAndFollowsTheGroupAndIsRecordedForItsOwnRaceOnly) {
    BattleMap m;
    m.viewRaceID = raceA();
    m.LoadAllRaces();
    m.LoadSystemGroupShips(system());
    MapGroup& g = *m.group(MapGroupId(static_cast<int32_t>(grp)));
    EXPECT_EQ(order(g), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_TRUE(moveInTransitOrder(g, 2, -1));
    EXPECT_TRUE(moveInTransitOrder(g, 1, -1));
    EXPECT_EQ(order(g), (std::vector<std::string>{"Charlie", "Alpha", "Bravo"}));
    EXPECT_FALSE(moveInTransitOrder(g, 0, -1));
    EXPECT_FALSE(moveInTransitOrder(g, 2, 1));
    // A ship that leaves the group leaves the order; the others keep theirs.
    g.RemoveShip(g.item(1).ShipID);  // Alpha
    EXPECT_EQ(order(g), (std::vector<std::string>{"Charlie", "Bravo"}));

    RecordTransitOrder theirs{playerOf(b), g.MapGroupID, transitRecord(g, "WP-1")};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    EXPECT_EQ(ordnance::SaveCombatLog({}, true).find("Transit order"), std::string::npos);
    RecordTransitOrder gone{playerOf(a), MapGroupId(static_cast<int32_t>(grp + 100)), transitRecord(g, "WP-1")};
    EXPECT_EQ(run(gone).refusal, "The map group is gone");
    RecordTransitOrder own{playerOf(a), g.MapGroupID, transitRecord(g, "WP-1")};
    ASSERT_TRUE(run(own).done);
    EXPECT_NE(ordnance::SaveCombatLog({}, true).find("Transit order of Home Guard through WP-1:\r\n1. Charlie (" ), std::string::npos);
    EXPECT_NE(ordnance::SaveCombatLog({}, true).find("\r\n2. Bravo ("), std::string::npos);
    // The group's race keeps it in its own log; the other race sees nothing of it.
    EXPECT_EQ(ordnance::SaveRaceCombatLog(RaceId(static_cast<int32_t>(a)), {}, true), ordnance::SaveCombatLog({}, true));
    EXPECT_EQ(ordnance::SaveRaceCombatLog(RaceId(static_cast<int32_t>(b)), {}, true), "");
}

TEST_F(TransitTest, TheMapsTransitOpensTheOrderWindowOnlyWhereTheGroupMayTransit) {
    ui::frmBattleMap w;
    ASSERT_TRUE(w.model().selected());
    EXPECT_TRUE(child<QWidget>(w, "cmdTransit")->isEnabled());
    click(w, "cmdTransit");  // no warp point charted
    EXPECT_EQ(dlg.messages().back(), "There is no charted warp point in this system for Home Guard to transit");
    EXPECT_TRUE(w.findChildren<ui::frmTransitOrder*>().isEmpty());

    warpPoint(w.model(), 1100);
    click(w, "cmdTransit");
    const auto windows = w.findChildren<ui::frmTransitOrder*>();
    ASSERT_EQ(windows.size(), 1);
    ui::frmTransitOrder& t = *windows.front();
    EXPECT_EQ(t.windowTitle(), kTransitCaption);
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(child<QLabel>(t, "lblGroup")->text(), "Home Guard at WP-1, 0.10 LS");
    auto* list = child<QListWidget>(t, "lstOrder");
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(0);
    click(t, "cmdDown");
    EXPECT_EQ(list->item(1)->text().left(5), "Alpha");
    EXPECT_EQ(list->currentRow(), 1);
    click(t, "cmdRecord");
    EXPECT_EQ(dlg.messages().back(), "The order of transit of Home Guard is recorded in the combat log");
    EXPECT_NE(ordnance::SaveCombatLog({}, true).find("1. Bravo ("), std::string::npos);
    // Pressed again, "Transit" brings the same window forward.
    click(w, "cmdTransit");
    EXPECT_EQ(w.findChildren<ui::frmTransitOrder*>().size(), 1);
}

}  // namespace
}  // namespace vt::test
