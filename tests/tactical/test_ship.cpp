// The in-memory ship: components with damage, sensors and engines, loadout and cargo, grid rows.
#include <gtest/gtest.h>

#include "support.h"
#include "tactical/ship.h"

namespace vt::test {
namespace {

using namespace tactical;

TEST_F(TacticalTest, ComponentsGiveSensorsEnginesAndTheirDamage) {
    // Four military drives (3 damaged), five commercial, a long-range sensor all damaged and a
    // working tactical sensor.
    const BuiltShip s = damageableShip(db(), {{22, 4}, {19, 5}, {51, 1}, {335, 1}});
    insert("DamagedComponent", {{"ShipID", s.ship}, {"ComponentID", 22}, {"Number", 3}});
    insert("DamagedComponent", {{"ShipID", s.ship}, {"ComponentID", 51}, {"Number", 1}});
    Ship ship;
    ship.ShipID = ShipId(static_cast<int32_t>(s.ship));
    ship.ShipClassID = ShipClassId(static_cast<int32_t>(s.shipClass));
    ship.CreateLoadout();
    ship.LoadCargoSC();
    ship.LoadComponents();
    ASSERT_EQ(ship.Components.count(), 4u);
    EXPECT_EQ(ship.Components.item("22").NumSysDamaged, 3);
    EXPECT_EQ(ship.SensorCapability, 1);
    EXPECT_EQ(ship.EngineType, "Commercial");
    EXPECT_EQ(ship.EngineStrength, 5);
    EXPECT_EQ(ship.GetMaxShipRange(), 0);
    EXPECT_TRUE(ship.Components.DisplayWeapons().empty());
    // Repaired: the figures are worked out again from scratch.
    db().execute("DELETE FROM DamagedComponent");
    ship.LoadComponents();
    EXPECT_EQ(ship.Components.count(), 4u);
    EXPECT_EQ(ship.SensorCapability, 2);
    EXPECT_EQ(ship.EngineType, "Commercial");  // 4 military against 5 commercial
    db().execute("UPDATE ShipComponent SET NumberOfSystems = 5 WHERE TechSystemID = 22");
    ship.LoadComponents();
    EXPECT_EQ(ship.EngineType, "Military");  // ties go to military
    EXPECT_EQ(ship.EngineStrength, 5);
}

TEST(TacticalShip, WeaponLinesCountTheIntactSystemsOfWeaponTypesOneToFour) {
    ShipComponents c;
    auto weapon = [](const char* name, int32_t id, int32_t n, int32_t damaged, int32_t type, int32_t range) {
        Component k;
        k.ComponentName = name, k.TechSystemID = TechSystemId(id), k.NumSys = n, k.NumSysDamaged = damaged, k.WeaponType = type, k.WpnMaxRange = range;
        return k;
    };
    c.add(weapon("Beam", 40, 3, 1, 2, 12), "40");
    c.add(weapon("Wreck", 41, 2, 2, 1, 8), "41");    // all damaged
    c.add(weapon("Torpedo", 42, 4, 0, 5, 30), "42");  // not a listed weapon type
    c.add(weapon("Gun", 43, 1, 0, 4, 3), "43");
    EXPECT_EQ(c.DisplayWeapons(), (std::vector<Line>{{"2x Beam - R12", 40}, {"1x Gun - R3", 43}}));
    EXPECT_EQ(c.GetMaxWpnRange(), 12);
}

TEST_F(TacticalTest, ShipWithoutDesignHasNoComponentsAndMilitaryEngines) {
    Ship ship;
    ship.ShipID = ShipId(99999);
    ship.LoadComponents();
    EXPECT_EQ(ship.Components.count(), 0u);
    EXPECT_EQ(ship.EngineType, "Military");
    EXPECT_EQ(ship.EngineStrength, 0);
}

TEST_F(TacticalTest, GridRowSplitsLongControlSheetsAndLoadoutText) {
    Ship ship;
    ship.ShipName = "Kestrel";
    ship.ShipClassName = "DD Kestrel";
    ship.MaxSpeed = 6;
    ship.RateOfTurn = 1.5;
    ship.CurrentLoadout.add({6, 1, "Missile", 1, 12, 0, 1}, "1");
    ship.CurrentLoadout.add({2, 2, "Mine", 1, 0, 0, 2}, "2");
    ship.ControlSheet = std::string(100, 'A');
    ShipGridRow r = ship.DisplayFullShipDetails([](const std::string&) { return false; });
    EXPECT_EQ(r.cells[3], "6");
    EXPECT_EQ(r.cells[4], "1.5");
    EXPECT_EQ(r.cells[6], "6x Missile 2x Mine ");
    EXPECT_EQ(r.cells[5], ship.ControlSheet);
    EXPECT_FALSE(r.tall);
    ship.ControlSheet += "B";
    r = ship.DisplayFullShipDetails([](const std::string&) { return false; });
    EXPECT_EQ(r.cells[5], std::string(100, 'A') + "\r\nB");
    EXPECT_TRUE(r.tall);
    EXPECT_EQ(ship.CurrentLoadout.GetBestRange(1), 12);
    EXPECT_EQ(ship.CurrentLoadout.GetBestRange(3), 0);
}

}  // namespace
}  // namespace vt::test
