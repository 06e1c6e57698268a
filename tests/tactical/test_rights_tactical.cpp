// Rights on the tactical actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "tactical/battlemap.h"
#include "tactical/fleetgroups.h"
#include "tactical/itemgroups.h"
#include "tactical/sireport.h"
#include "tactical/systemitems.h"
#include "tactical/transit.h"

namespace vt::test {
namespace {

// Race Alpha's battle map of its home system, as the window holds it, with the ships in its groups,
// and race Beta's group with a ship there too: a battle of two races. The walk hands Beta's group
// and ship on the map to the commands in place of Alpha's.
std::shared_ptr<tactical::BattleMap> alphaMap(Rights& t) {
    const int32_t foe = t.enemyShip();
    const long long betaGroup = t.add("MapGroup", {{"FleetID", t.enemyFleet}, {"SystemID", t.S()}, {"MapGroupName", "Beta Main"}, {"MainGroup", 1}, {"Speed", 4}});
    t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(betaGroup), Variant(foe)});
    auto m = std::make_shared<tactical::BattleMap>();
    m->viewRaceID = RaceId(t.A());
    m->systemID = SystemId(t.S());
    EXPECT_TRUE(runAction("test", [&] {
        m->LoadAllRaces();
        m->LoadSystemGroupShips(m->systemID);
    }));
    EXPECT_TRUE(m->side(RaceId(static_cast<int32_t>(t.b))) != nullptr) << "the map holds no side of the other race";
    EXPECT_TRUE(m->group(MapGroupId(static_cast<int32_t>(betaGroup))) != nullptr) << "the map holds no group of the other race";
    t.othersRows = {{"MapGroup", static_cast<int32_t>(betaGroup)}, {"Ship", foe}, {"Fleet", static_cast<int32_t>(t.enemyFleet)}};
    return m;
}

TEST_F(Rights, TacticalActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's items system by system.
        {"tactical::itemKinds", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemKinds(x, RaceId(t.A())); }; }}},
        {"tactical::itemReport", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemReport(x, RaceId(t.A()), {TechSystemId(9001)}); }; }}},
        // The systems the race's tactical map offers.
        {"tactical::viewRaceSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::viewRaceSystems(x, RaceId(t.A())); }; }}},
        // The race's system items.
        {"tactical::siSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siSystems(x, RaceId(t.A())); }; }}},
        {"tactical::siItemTypes", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemTypes(x, RaceId(t.A())); }; }}},
        {"tactical::siTotals", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siTotals(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siUnassigned", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siUnassigned(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siItemGroups", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemGroups(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siGroupContents", {true, [](Rights& t) -> Act { const int32_t g = t.itemGroup(); return [g](const RaceAccess& x) { tactical::siGroupContents(x, ItemGroupId(g)); }; }}},
        // The fleet window's map groups of the race's fleet.
        {"tactical::fleetMapGroups", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::fleetMapGroups(x, FleetId(t.F())); }; }}},
        {"tactical::primaryGroupShips", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { tactical::primaryGroupShips(x, FleetId(t.F()), false); };
         }}},
        {"tactical::groupShips", {true, [](Rights& t) -> Act {
             const int32_t g = t.mapGroup(false);
             return [&t, g](const RaceAccess& x) { tactical::groupShips(x, FleetId(t.F()), MapGroupId(g), true); };
         }}},
        {"tactical::mapGroupStatus", {true, [](Rights& t) -> Act {
             const int32_t g = t.mapGroup(false);
             return [&t, g](const RaceAccess& x) { tactical::mapGroupStatus(x, MapGroupId(g), RaceId(t.A()), SystemId(t.S())); };
         }}},
        {"tactical::groupStatus", {true, [](Rights& t) -> Act {
             const int32_t g = t.itemGroup();
             return [&t, g](const RaceAccess& x) { tactical::groupStatus(x, ItemGroupId(g), RaceId(t.A())); };
         }}},
    };
    tryActions("tactical", table);
}

void addTacticalSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"tactical.newMapGroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::NewMapGroup{{}, FleetId(t.F()), SystemId(t.S()), "Van " + std::to_string(++t.made), {}}, x);
             };
         }},
        {"tactical.renameMapGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::RenameMapGroup{{}, FleetId(t.F()), g, "Rear " + std::to_string(++t.made), false}, x);
             };
         }},
        {"tactical.nameMainGroup", [](Rights& t) -> Try {
             t.mapGroup(true);
             return [&t](const RaceAccess& x) { return runAs(tactical::NameMainGroup{{}, FleetId(t.F()), "Main " + std::to_string(++t.made)}, x); };
         }},
        {"tactical.deleteMapGroup", [](Rights& t) -> Try {
             t.mapGroup(true);
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) { return runAs(tactical::DeleteMapGroup{{}, FleetId(t.F()), g, false}, x); };
         }},
        {"tactical.moveShipsToGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const ShipId s(t.ship());
             return [&t, g, s](const RaceAccess& x) { return runAs(tactical::MoveShipsToGroup{{}, FleetId(t.F()), g, {s}, 0}, x); };
         }},
        {"tactical.saveMapGroupPlace", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 tactical::SaveMapGroupPlace c;
                 c.fleetID = FleetId(t.F()), c.groupID = g, c.systemID = SystemId(t.S()), c.radian = 3, c.distance = ++t.made % 9;
                 return runAs(c, x);
             };
         }},
        {"tactical.deleteMapGroupPlot", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             t.data().execute("UPDATE MapGroup SET DestX = 5, DestY = 5 WHERE MapGroupID = ?", {Variant(g)});
             return [&t, g](const RaceAccess& x) { return runAs(tactical::DeleteMapGroupPlot{{}, FleetId(t.F()), g}, x); };
         }},
        {"tactical.newItemGroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::NewItemGroup{{}, RaceId(t.A()), SystemId(t.S()), "Screen " + std::to_string(++t.made), {}}, x);
             };
         }},
        {"tactical.renameItemGroup", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [&t, g](const RaceAccess& x) { return runAs(tactical::RenameItemGroup{{}, g, "Picket " + std::to_string(++t.made), false}, x); };
         }},
        {"tactical.saveGroupPosition", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [&t, g](const RaceAccess& x) { return runAs(tactical::SaveGroupPosition{{}, g, 0, 0, 3, double(++t.made % 9), "Alpha-A"}, x); };
         }},
        {"tactical.deleteItemGroup", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [g](const RaceAccess& x) { return runAs(tactical::DeleteItemGroup{{}, g, false}, x); };
         }},
        {"tactical.moveGroupItems", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             t.data().execute("INSERT INTO GroupItems (ItemGroupID, ExpendID, Amount) VALUES (?, 1, 50)", {Variant(g)});
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::MoveGroupItems{{}, RaceId(t.A()), SystemId(t.S()), g, ExpendId(1), 1, false, {}}, x);
             };
         }},
        {"tactical.saveItemTotal", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::SaveItemTotal{{}, RaceId(t.A()), SystemId(t.S()), ExpendId(1), "Buoy", 1 + ++t.made % 9}, x);
             };
         }},
        {"tactical.recordTransitOrder", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::RecordTransitOrder{{}, g, "Transit order " + std::to_string(++t.made) + "\r\n"}, x);
             };
         }},
        // The battle map's writes, on race Alpha's map with a group holding a ship and another.
        {"tactical.orderGroupSpeed", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupSpeed{{}, m.get(), g, -1, {}}, x); };
         }},
        {"tactical.orderGroupCourse", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupCourse{{}, m.get(), g, 0, 90, {}}, x); };
         }},
        {"tactical.saveSideGroups", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             m->group(g)->Xcor = 4242;
             return [&t, m](const RaceAccess& x) { return runAs(tactical::SaveSideGroups::of({}, m->side(RaceId(t.A()))), x); };
         }},
        {"tactical.newTaskGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::NewTaskGroup{{}, m.get(), g, "Van", {}}, x); };
         }},
        {"tactical.transferShip", [](Rights& t) -> Try {
             const MapGroupId from(t.mapGroup(false)), to(t.mapGroup(false));
             const ShipId s(t.ship());
             t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(from), Variant(s)});
             const auto m = alphaMap(t);
             return [m, from, to, s](const RaceAccess& x) { return runAs(tactical::TransferGroupShip{{}, m.get(), from, to, s}, x); };
         }},
        // Rows that are not where the command says: refused, with the file as it was.
        {"tactical.transferShip!a ship not in the group it leaves", [](Rights& t) -> Try {
             const MapGroupId from(t.mapGroup(false)), to(t.mapGroup(false)), other(t.mapGroup(false));
             const ShipId s(t.ship());
             t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(other), Variant(s)});
             const auto m = alphaMap(t);
             return [m, from, to, s](const RaceAccess& x) { return runAs(tactical::TransferGroupShip{{}, m.get(), from, to, s}, x); };
         }},
        {"tactical.transferShip!a group that is not on the map", [](Rights& t) -> Try {
             const MapGroupId from(t.mapGroup(false));
             const ShipId s(t.ship());
             t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(from), Variant(s)});
             const auto m = alphaMap(t);
             const MapGroupId to(t.mapGroup(false));  // made after the map was read
             return [m, from, to, s](const RaceAccess& x) { return runAs(tactical::TransferGroupShip{{}, m.get(), from, to, s}, x); };
         }},
        // The window's map holds the group it goes to, still the race's, on the other race's side.
        {"tactical.transferShip!a group on another side of the map", [](Rights& t) -> Try {
             const MapGroupId from(t.mapGroup(false)), to(t.mapGroup(false));
             const ShipId s(t.ship());
             t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(from), Variant(s)});
             const auto m = alphaMap(t);
             tactical::MapGroup moved = std::move(*m->group(to));
             m->side(RaceId(t.A()))->remove(tactical::idKey(to));
             m->side(RaceId(static_cast<int32_t>(t.b)))->Add(*m, std::move(moved)).ParentRaceID = RaceId(t.A());
             return [m, from, to, s](const RaceAccess& x) { return runAs(tactical::TransferGroupShip{{}, m.get(), from, to, s}, x); };
         }},
        {"tactical.saveSideGroups!a group the side does not hold", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             m->group(g)->Xcor = 4242;
             const MapGroupId stray(t.mapGroup(false));
             return [&t, m, stray](const RaceAccess& x) {
                 auto c = tactical::SaveSideGroups::of({}, m->side(RaceId(t.A())));
                 c.groupIDs.push_back(stray);
                 c.fleetIDs.push_back(FleetId(t.F()));
                 return runAs(c, x);
             };
         }},
        {"tactical.saveSideGroups!a group of the side left out", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             m->group(g)->Xcor = 4242;
             return [&t, m](const RaceAccess& x) {
                 auto c = tactical::SaveSideGroups::of({}, m->side(RaceId(t.A())));
                 c.groupIDs.pop_back();
                 c.fleetIDs.pop_back();
                 return runAs(c, x);
             };
         }},
        {"tactical.saveSideGroups!a group leaving that is not", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             m->group(g)->Xcor = 4242;
             const MapGroupId kept(t.mapGroup(false));
             return [&t, m, kept](const RaceAccess& x) {
                 auto c = tactical::SaveSideGroups::of({}, m->side(RaceId(t.A())));
                 c.leavingIDs.push_back(kept);
                 return runAs(c, x);
             };
         }},
        {"tactical.orderGroupSpeed!a group that is not on the map", [](Rights& t) -> Try {
             const auto m = alphaMap(t);
             const MapGroupId g(t.mapGroup(false));
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupSpeed{{}, m.get(), g, -1, {}}, x); };
         }},
        {"tactical.orderGroupCourse!a group that is not on the map", [](Rights& t) -> Try {
             const auto m = alphaMap(t);
             const MapGroupId g(t.mapGroup(false));
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupCourse{{}, m.get(), g, 0, 90, {}}, x); };
         }},
        {"tactical.newTaskGroup!a template that is not on the map", [](Rights& t) -> Try {
             const auto m = alphaMap(t);
             const MapGroupId g(t.mapGroup(false));
             return [m, g](const RaceAccess& x) { return runAs(tactical::NewTaskGroup{{}, m.get(), g, "Van", {}}, x); };
         }},
        {"tactical.recordView", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::RecordLastRacialView{{}, RaceId(t.A()), SystemId(t.S()), {1.5, ++t.made, 0}}, x);
             };
         }},
    });
}

// The domain's commands in 3 shares, a test each, so that ctest runs them side by side.
constexpr int kTacticalShares = 3;

TEST_P(RightsShare, TacticalCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addTacticalSamples(samples);
    walkCommands("tactical", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kTacticalShares)), walkShareName);

TEST_P(CampaignRightsShare, TacticalCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addTacticalSamples(samples);
    walkCommands("tactical", samples, GetParam());
}
TEST_P(CampaignRightsShare, TacticalFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addTacticalSamples(samples);
    walkFigureEnds("tactical", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kTacticalShares)), walkShareName);

}  // namespace
}  // namespace vt::test
