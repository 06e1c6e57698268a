// Ship loads: capacities and free room, the standard magazine fill, fleet small craft queries and
// a race's loadout costs.
#include "ships/loads.h"
#include "shiptest.h"

namespace vt::ships {
namespace {

using test::Columns;

class Loads : public test::ShipTest {};

TEST_F(Loads, ExpendableCapacityByKind) {
    // The class: 10 hangar bays, 10 boat bay points, 1 hold (500 points), 6 quarters; the design 3 XOg racks.
    setClass({{"HangarBays", 10}, {"BoatBayPoints", 10}, {"AvailableHolds", 1}, {"AvailableQuarters", 6}});
    const long long fighter = expendable("Fighter", kFighter);
    const long long craft = expendable("Pinnace", kSmallCraft, 2);
    const long long halfCraft = expendable("Cutter", kSmallCraft, 1.5);
    const long long gunboat = expendable("Gunboat", kGunboat);
    const long long crate = expendable("Crate", kCargo, 0, 2);
    const long long pcf = expendable("Marines", kPCF, 0, 100, 2);
    const long long odd = expendable("Odd", 9);
    const long long s = ship("Alpha");
    insert("ShipSC", {{"ShipID", s}, {"ExpendID", fighter}, {"Number", 6}});
    insert("ShipSC", {{"ShipID", s}, {"ExpendID", halfCraft}, {"Number", 3}});  // 4.5 boat bay points
    insert("ShipyardTask", {{"ShipID", s}, {"SCID", gunboat}, {"Number", 1}, {"TaskTypeID", 9}});
    insert("ShipItem", {{"ShipID", s}, {"ExpendID", crate}, {"NumExpend", 246}});  // 492 of 500 points: 8 free

    struct Case {
        long long expend;
        long wanted;
        bool quarters;
        long answer;
    } cases[] = {
        {fighter, 4, false, 4},      // 6 + 4 fills the 10 bays exactly
        {fighter, 5, false, 4},      // a fifth does not fit
        {craft, 4, false, 2},        // 4.5 + 8 > 10: (10 - 4.5) / 2 rounded down
        {craft, 2, false, 2},        // 4.5 + 4 fits
        {gunboat, 3, false, 2},      // one rack taken by the yard task
        {crate, 4, false, 4},        // 8 points for 4 crates of 2 fit exactly
        {crate, 5, false, 4},
        {pcf, 1, false, 0},          // 100 cargo points, 8 free
        {pcf, 5, true, 3},           // 6 quarters, 2 each
        {crate, 500, true, kNoQuartersLimit},
        {fighter, 50, true, kNoQuartersLimit},
        {odd, 1, false, 0},
        {odd, 1, true, kNoQuartersLimit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpendableCapacity(ShipId(s), ExpendId(c.expend), c.wanted, c.quarters), c.answer)
            << "expendable " << c.expend << " wanted " << c.wanted << (c.quarters ? " quarters" : "");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(Loads, OverfullShipsAnswerZeroAndFreeHoldsGoNegative) {
    const long long fighter = expendable("Fighter", kFighter);
    const long long crate = expendable("Crate", kCargo2, 0, 300);
    const long long s = ship("Alpha");
    insert("ShipSC", {{"ShipID", s}, {"ExpendID", fighter}, {"Number", 3}});  // no hangar bays at all
    insert("ShipItem", {{"ShipID", s}, {"ExpendID", crate}, {"NumExpend", 2}});
    // Cargo tasks of other kinds take hold room; small craft tasks (type 9) do not.
    insert("ShipyardTask", {{"ShipID", s}, {"SCID", crate}, {"Number", 1}, {"TaskTypeID", 9}});
    insert("ShipyardTask", {{"ShipID", s}, {"SCID", crate}, {"Number", 1}, {"TaskTypeID", 4}});
    EXPECT_EQ(ExpendableCapacity(ShipId(s), ExpendId(fighter), 2, false), 0);
    EXPECT_EQ(FreeHoldSpace(ShipId(s)), -900);
    EXPECT_EQ(ExpendableCapacity(ShipId(s), ExpendId(crate), 1, false), 0);
}

// Destroyed cargo and stores holds carry nothing: 13 of 20 holds destroyed leave 7 of them, less
// the one the class gives to maintenance stores. Other damage leaves the holds as they are.
TEST_F(Loads, DestroyedHoldsAreNotFree) {
    setClass({{"AvailableHolds", 19}});
    const long long hold = test::techSystem(db(), 9101, "CH", {{"NoteID", 28}, {"AdditionalInfo", 500}});
    const long long stores = test::techSystem(db(), 9102, "SH", {{"NoteID", 29}, {"AdditionalInfo", 250}});
    const long long armour = test::techSystem(db(), 9103, "AR", {{"AdditionalInfo", 500}});
    const long long crate = expendable("Crate", kCargo, 0, 500);
    const long long s = ship("Alpha");
    insert("ShipItem", {{"ShipID", s}, {"ExpendID", crate}, {"NumExpend", 2}});
    EXPECT_EQ(FreeHoldSpace(ShipId(s)), 17 * 500);
    insert("DamagedComponent", {{"ShipID", s}, {"ComponentID", hold}, {"Number", 12}});
    insert("DamagedComponent", {{"ShipID", s}, {"ComponentID", stores}, {"Number", 2}});
    insert("DamagedComponent", {{"ShipID", s}, {"ComponentID", armour}, {"Number", 5}});
    EXPECT_EQ(FreeHoldSpace(ShipId(s)), (19 - 13 - 2) * 500);
    EXPECT_EQ(ExpendableCapacity(ShipId(s), ExpendId(crate), 10, false), 4);
    // Every hold gone: the cargo aboard overfills what is left.
    db().execute("UPDATE DamagedComponent SET Number = 20 WHERE ComponentID = ?", {hold});
    EXPECT_EQ(FreeHoldSpace(ShipId(s)), -2 * 500);
}

TEST_F(Loads, MissingShipOrExpendableIsSaidAndAnswersZero) {
    const long long s = ship("Alpha");
    std::string missingShip, missingItem;
    EXPECT_EQ(ExpendableCapacity(ShipId(999), ExpendId(1), 1, false, &missingShip), 0);
    EXPECT_EQ(ExpendableCapacity(ShipId(s), ExpendId(99999), 1, false, &missingItem), 0);
    EXPECT_EQ(missingShip, "Cannot find ship in ExpendableCapacity");
    EXPECT_EQ(missingItem, "Cannot find ExpendID in ExpendableCapacity");
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(FreeHoldSpace(ShipId(999)), 0);
    EXPECT_EQ(GetXORacksFromClassID(ShipClassId(cls)), 4);
    EXPECT_EQ(GetXORacksFromClassID(ShipClassId(999)), 0);
}

TEST_F(Loads, FillShipMagazineReplacesWithTheGivenClassLoadout) {
    const long long other = test::build::shipClass(db(), design).name("Other").insert();
    insert("ClassOrdnance", {{"ShipClassID", other}, {"WeaponID", 5}, {"Number", 3}, {"MgSpace", 0.5}, {"OrdnanceName", "Missile"}, {"LauncherType", 2}});
    insert("ClassXO", {{"ShipClassID", other}, {"WeaponID", 7}, {"Number", 2}, {"XOSize", 1.0}, {"OrdnanceName", "Mine"}, {"Defensive", 1}});
    const long long s = ship("Alpha");
    insert("ShipWeapon", {{"ShipID", s}, {"WeaponID", 9}, {"Number", 1}, {"OrdnanceName", "Old"}});
    FillShipMagazine(ShipId(s), ShipClassId(other));
    FillShipMagazine(ShipId(s), ShipClassId(other));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipWeapon WHERE ShipID = ?", {s}), 1);
    EXPECT_EQ(count("SELECT WeaponID * 100 + Number * 10 + LauncherType FROM ShipWeapon WHERE ShipID = ?", {s}), 532);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipXO WHERE ShipID = ? AND WeaponID = 7 AND Number = 2 AND Defensive = 1", {s}), 1);
    // A class without loadouts empties both.
    FillShipMagazine(ShipId(s), ShipClassId(cls));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipWeapon WHERE ShipID = ?", {s}) + count("SELECT COUNT(*) FROM ShipXO WHERE ShipID = ?", {s}), 0);
}

TEST_F(Loads, UpdateLoadoutCostsCountsActiveShipsOnly) {
    setClass({{"MagazineCapacity", 50}, {"AmmoCost", 30}, {"MagazineCapacitySF", 10}, {"AmmoCostSF", 45}});
    db().execute("UPDATE Race SET MissileFund = 100, FighterFund = 50 WHERE RaceID = ?", {race});
    const long long mothballed = test::build::fleet(db(), race).name("Reserve").set("ReadinessID", 1).insert().id;
    ship("A");
    ship("B");
    ship("C", {}, 0, mothballed);
    ship("D", {}, 0, 9999);  // no fleet row
    LoadoutCosts c = UpdateLoadoutCosts(RaceId(race));
    EXPECT_TRUE(c.stored);
    EXPECT_FLOAT_EQ(c.missileCost, 30);   // 2 x 50 x 30 %
    EXPECT_FLOAT_EQ(c.fighterCost, 9);    // 2 x 10 x 45 %
    EXPECT_DOUBLE_EQ(c.missileLoadout, 3.3);
    EXPECT_DOUBLE_EQ(c.fighterLoadout, 5.6);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 3.3);
    // Halves round down: a cost of 2.25 is 2.2.
    setClass({{"MagazineCapacity", 2.25}, {"AmmoCost", 50}});
    EXPECT_FLOAT_EQ(UpdateLoadoutCosts(RaceId(race)).missileCost, 2.2f);
    db().execute("UPDATE Fleet SET ReadinessID = 1 WHERE FleetID = ?", {fleet});
    c = UpdateLoadoutCosts(RaceId(race));
    EXPECT_EQ(c.missileCost, 0);
    EXPECT_EQ(db().scalar("SELECT MissileLoadout + FighterLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 0);
    EXPECT_FALSE(UpdateLoadoutCosts(RaceId(99999)).stored);
}

TEST_F(Loads, FundBoxesOfThePopulationWindow) {
    LoadoutCosts c;
    c.missileCost = 30;
    c.missileFund = 50;
    c.fighterFund = 10;
    c.missileLoadout = 1.7;
    FundBoxes b = fundBoxTexts(c, "", "");  // no desired loadout typed: 0
    EXPECT_EQ(b.newFund, "0");
    EXPECT_EQ(b.update, "-15.0");  // 0 - 50, shown as 30 %
    EXPECT_TRUE(b.updateRed);
    EXPECT_EQ(b.updateSF, "-3.0");
    EXPECT_TRUE(b.updateSFRed);
    EXPECT_EQ(b.loadout, "1.7");
    EXPECT_EQ(b.loadoutSF, "N/A");
    EXPECT_EQ(b.fundMaint, "9.0");
    c.fighterFund = 0;
    b = fundBoxTexts(c, "2", "x");
    EXPECT_EQ(b.newFund, "60");
    EXPECT_EQ(b.update, "10.0");
    EXPECT_FALSE(b.updateRed);
    EXPECT_EQ(b.updateSF, "0.0");  // exactly 0 is black
    EXPECT_FALSE(b.updateSFRed);
}

TEST_F(Loads, FleetSmallCraftQueries) {
    const long long a = expendable("Alpha Craft", kSmallCraft, 1);
    const long long f = expendable("Fighter", kFighter);
    const long long c = expendable("Crate", kCargo, 0, 2);
    const long long s1 = ship("One", {{"Destroyed", 1}}), s2 = ship("Two");
    insert("ShipSC", {{"ShipID", s1}, {"ExpendID", a}, {"Number", 4}});
    insert("ShipSC", {{"ShipID", s2}, {"ExpendID", a}, {"Number", 2}});
    insert("ShipSC", {{"ShipID", s2}, {"ExpendID", f}, {"Number", 6}});
    insert("ShipItem", {{"ShipID", s2}, {"ExpendID", c}, {"NumExpend", 10}});
    EXPECT_EQ(ShowFleetSC(FleetId(fleet)), "Small Craft\r\n6x Alpha Craft\r\n6x Fighter\r\n\r\nCargo\r\n10x Crate\r\n");
    EXPECT_EQ(ListFleetSC(FleetId(fleet)), (std::vector<ExpendEntry>{{"Alpha Craft", static_cast<long>(a)}, {"Fighter", static_cast<long>(f)}}));
    const SmallCraftTotal t = CalculateTotalSmallCraft(FleetId(fleet));
    EXPECT_EQ(t.total, 6);  // fighters are no small craft
    EXPECT_EQ(t.pinnaces, 0);
    EXPECT_EQ(GetNumberOfExpendType(ExpendId(f), ShipId(static_cast<long>(s2)), true, SystemId(0), RaceId(0)), 6);
    EXPECT_EQ(GetNumberOfExpendType(ExpendId(c), ShipId(static_cast<long>(s2)), false, SystemId(0), RaceId(0)), 10);
    insert("SystemItem", {{"SystemID", sys}, {"RaceID", race}, {"ExpendID", c}, {"NumExpend", 7}});
    EXPECT_EQ(GetNumberOfExpendType(ExpendId(c), ShipId(0), true, SystemId(sys), RaceId(race)), 7);
    EXPECT_EQ(GetSCDesc(static_cast<long>(f)), "Fighter");
    EXPECT_EQ(GetSCDesc(999999), "");
    EXPECT_EQ(GetExpendIDFromTechID(TechSystemId(999999)), 0);
    const long long empty = test::build::fleet(db(), race).name("Empty").insert().id;
    EXPECT_EQ(ShowFleetSC(FleetId(empty)), "No Small Craft\r\n\r\nNo Cargo\r\n");
    // A last group with a total of 0 is left out with its empty line.
    db().execute("UPDATE ShipSC SET Number = 0 WHERE ExpendID = ?", {f});
    EXPECT_EQ(ShowFleetSC(FleetId(fleet)), "Small Craft\r\n6x Alpha Craft\r\nCargo\r\n10x Crate\r\n");
}

}  // namespace
}  // namespace vt::ships
