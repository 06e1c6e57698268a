// The missile variant list, the quick loadout calculator and class loadouts, the ammunition
// window's moves, the external ordnance moves and the small craft and cargo transfers.
#include "ordnance/ammo.h"
#include "ordnance/classloadout.h"
#include "ordnance/missilelist.h"
#include "ordnance/smallcraft.h"
#include "core/command.h"
#include "ordnance/xo.h"
#include "ordnancetest.h"
#include "support/access.h"
#include "core/dialogs.h"
#include "row/ClassOrdnance.h"
#include "row/ClassXO.h"

namespace vt::ordnance::test {
namespace {

using Transfers = OrdnanceTest;

// The window's side of the commands: the refusal and the note shown as it shows them.
int32_t transferAmmo(const AmmoSides& sides, int32_t weaponID, int32_t rounds, int fromList) {
    TransferAmmo move{sides.access, sides, WeaponId(weaponID), rounds, fromList};
    const CommandResult r = run(move);
    if (r.refused()) dialogs().message(r.refusal);
    if (!move.note.empty()) dialogs().message(move.note);
    return move.moved;
}

bool saveClassLoadout(const LoadoutCalc& calc, const RaceAccess& access = vt::test::spaceMaster()) {
    SaveClassLoadout save{access, calc.classID(), calc};
    const CommandResult r = run(save);
    if (r.refused()) dialogs().message(r.refusal);
    return r.done;
}

std::vector<std::string> names(const std::vector<MissileVariant>& v) {
    std::vector<std::string> out;
    for (const auto& m : v) out.push_back(m.Name);
    return out;
}

class MissileList : public OrdnanceTest {
protected:
    void SetUp() override {
        OrdnanceTest::SetUp();
        db().execute("DELETE FROM Ordnance");  // only this test's catalogue
        vt::test::techSystem(db(), 7001, "Viper tech");
        viper = vt::test::ordnanceType(db(), "Viper", {{"TechID1", 7001}, {"OrderID", 1}, {"Cost", 2.0}, {"MgSpace", 1.0}, {"XOSize", 2},
                                                        {"AM", true}, {"AAM", true}, {"AMP1", true}});
        for (int mod : {0, 1, 2, 3, 4}) vt::test::weapon(db(), "Viper " + std::to_string(mod), viper, mod, 0);
    }
    void knows(int techID, int researching = 0) {
        insert("RaceTech", {{"RaceID", race}, {"TechID", techID}, {"Researching", researching}});
    }
    long long viper = 0;
};

TEST_F(MissileList, ARaceSeesTheModificationsItsTechsOpen) {
    EXPECT_TRUE(PopulateMissileList(RaceId(static_cast<int32_t>(race)), false).empty());  // no known tech at all
    knows(7001);
    EXPECT_EQ(names(PopulateMissileList(RaceId(static_cast<int32_t>(race)), false)), std::vector<std::string>{"Viper"});
    knows(96);
    knows(236);
    knows(135, 1);  // still researching: closed
    const auto list = PopulateMissileList(RaceId(static_cast<int32_t>(race)), false);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Viper", "Viper-a", "Viper-ap1"}));
    EXPECT_EQ(list[1].ModID, 1);
    EXPECT_EQ(list[2].ModID, 3);
    EXPECT_FLOAT_EQ(static_cast<float>(list[2].Cost), 12);
    // The ammunition window lists those with a magazine weapon, by text, carrying the weapon.
    const auto ammo = ammoVariantList(RaceId(static_cast<int32_t>(race)));
    ASSERT_EQ(ammo.size(), 3u);
    EXPECT_TRUE(ammo[1].WeaponID.real());
    EXPECT_TRUE(ammoVariantList(RaceId(0)).empty());
    // A second known row of the ordnance's tech lists it twice.
    knows(7001, 2);
    EXPECT_EQ(PopulateMissileList(RaceId(static_cast<int32_t>(race)), false).size(), 6u);
}

TEST_F(MissileList, WithoutARaceEveryVariantAndItsCost) {
    db().execute("UPDATE Ordnance SET SCW2 = 1, AMP2 = 1, Laser4 = 1, XOLaunchOnly = 1 WHERE OrdnanceID = ?", {viper});
    reloadRules();
    const auto list = PopulateMissileList(RaceId(0), false);
    std::map<std::string, float> cost;
    for (const auto& v : list) cost[v.Name] = static_cast<float>(v.Cost);
    EXPECT_EQ(list.front().Name, "Viper (Mg)");
    EXPECT_FLOAT_EQ(cost["Viper-a"], 8);
    EXPECT_FLOAT_EQ(cost["Viper-b"], 18);
    EXPECT_FLOAT_EQ(cost["Viper-bs2p2"], 81);
    EXPECT_FLOAT_EQ(cost["Viper LT4"], 32);
    EXPECT_TRUE(cost.count("Viper-bs2"));
    EXPECT_FALSE(cost.count("Viper LT1"));
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].ModID, list[i].ModID);
    // An XO loadout names the base entry plainly and drops ordnance without an XO size.
    EXPECT_EQ(PopulateMissileList(RaceId(0), true).front().Name, "Viper");
    db().execute("UPDATE Ordnance SET XOSize = 0");
    reloadRules();
    EXPECT_TRUE(PopulateMissileList(RaceId(0), true).empty());
}

TEST_F(Transfers, LoadoutCalculatorRowsTotalsAndTheClassCapacity) {
    LoadoutCalc calc(ShipClassId(static_cast<int32_t>(cls)), RaceId(), false);
    EXPECT_EQ(calc.capacity(), 500);  // (2 + 0.5) magazines of 200
    int harpoonEntry = -1;
    for (std::size_t i = 0; i < calc.variants().size(); ++i)
        if (calc.variants()[i].Name == "Harpoon") harpoonEntry = static_cast<int>(i);
    ASSERT_GE(harpoonEntry, 0);
    std::string refusal;
    ASSERT_EQ(calc.addType(harpoonEntry, refusal), 0);
    EXPECT_EQ(calc.addType(harpoonEntry, refusal), -1);
    EXPECT_EQ(refusal, kAlreadySelected);
    for (const auto& [typed, number] : std::vector<std::pair<std::string, int>>{{"2.5", 2}, {"3.5", 4}, {"12 rounds", 12}, {"", 0}, {"-2", -2}}) {
        calc.setNumber(0, typed);
        EXPECT_EQ(calc.variants()[harpoonEntry].Number, number) << typed;
    }
    calc.setNumber(0, "25");
    EXPECT_EQ(calc.rowCost(0), "50.00");
    EXPECT_EQ(calc.rowSpace(0), "500");
    EXPECT_EQ(calc.totalSpaceText(), "500");
    // 500 of 500 is stored, replacing the class's rows; XO rows stay.
    insert("ClassOrdnance", {{"ShipClassID", cls}, {"WeaponID", 1}, {"Number", 9}});
    insert("ClassXO", {{"ShipClassID", cls}, {"WeaponID", xoWeapon}, {"Number", 3}});
    ASSERT_TRUE(saveClassLoadout(calc));
    const auto stored = rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ?", {cls});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].WeaponID.value(), magazineWeapon);
    EXPECT_EQ(stored[0].Number, 25);
    EXPECT_EQ(stored[0].LauncherType, 1);
    EXPECT_EQ(rows::select<row::ClassXO>(db(), "WHERE ShipClassID = ?", {cls}).size(), 1u);
    // Another race's player stores nothing under the class.
    calc.setNumber(0, "20");
    dlg.clear();
    EXPECT_FALSE(saveClassLoadout(calc, vt::test::playerOf(race + 1000)));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRaceNotCovered});
    EXPECT_EQ(rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ?", {cls})[0].Number, 25);
    // 520 is refused with the class's capacity and nothing is touched.
    calc.setNumber(0, "26");
    dlg.clear();
    EXPECT_FALSE(saveClassLoadout(calc));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This loadout exceeds the magazine capacity of the selected class (Class Mg Capacity: 500)"});
    EXPECT_EQ(rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ?", {cls})[0].Number, 25);
    // A row typed below 0 makes no room: it is not stored, so the check counts only what is.
    const int dart = calc.addType(harpoonEntry == 0 ? 1 : 0, refusal);
    if (dart >= 0) {
        calc.setNumber(0, "30");
        calc.setNumber(dart, "-100");
        dlg.clear();
        EXPECT_FALSE(saveClassLoadout(calc));
        EXPECT_EQ(dlg.messages().size(), 1u);
        calc.removeRow(dart);
    }
    // The calculator (no class) never stores.
    LoadoutCalc loose(ShipClassId(), RaceId(), false);
    EXPECT_FALSE(saveClassLoadout(loose));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ClassOrdnance WHERE ShipClassID = 0").toLongLong(), 0);

    // XO: 6 racks; 7 XO points are refused with the XO message.
    LoadoutCalc xo(ShipClassId(static_cast<int32_t>(cls)), RaceId(), true);
    EXPECT_EQ(xo.capacity(), 6);
    int xoEntry = -1;
    for (std::size_t i = 0; i < xo.variants().size(); ++i)
        if (xo.variants()[i].Name == "Harpoon") xoEntry = static_cast<int>(i);
    ASSERT_GE(xo.addType(xoEntry, refusal), 0);
    xo.setNumber(0, "7");
    dlg.clear();
    EXPECT_FALSE(saveClassLoadout(xo));
    EXPECT_TRUE(dlg.sawText("(Class XO Capacity: 6)"));
    xo.setNumber(0, "6");
    ASSERT_TRUE(saveClassLoadout(xo));
    const auto xoRows = rows::select<row::ClassXO>(db(), "WHERE ShipClassID = ?", {cls});
    ASSERT_EQ(xoRows.size(), 1u);
    EXPECT_EQ(xoRows[0].WeaponID.value(), xoWeapon);
    EXPECT_TRUE(xoRows[0].Defensive);
}

TEST_F(Transfers, AmmunitionMovesWithinTheReceivingMagazine) {
    // Capacity 500, 20 space a round: 430 in use leaves 70.
    magazine(shipB, 888, 43, "Filler", 10);
    magazine(shipA, magazineWeapon, 7);
    EXPECT_EQ(ammoLoadout(ShipId(static_cast<int32_t>(shipA)), 500).back().text, "Mg Space Used: 140/500");
    EXPECT_EQ(askedRounds(Step::Ten, "7x Harpoon", true), 7);
    EXPECT_EQ(askedRounds(Step::One, "7x Harpoon", true), 1);
    EXPECT_EQ(askedRounds(Step::Thousand, "2500x Harpoon", true), 1000);
    EXPECT_EQ(askedRounds(Step::Hundred, "Harpoon-a", false), 100);

    const RaceAccess ours = vt::test::playerOf(race);
    const AmmoSides both{ShipId(static_cast<int32_t>(shipA)), ShipId(static_cast<int32_t>(shipB)), ours};
    dlg.clear();
    EXPECT_EQ(transferAmmo(both, static_cast<int32_t>(magazineWeapon), 7, 0), 3);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Beta only has sufficient magazine capacity to take 3 of this type of ordnance."});
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 4);
    EXPECT_EQ(held("ShipWeapon", shipB, magazineWeapon), 3);
    auto made = rows::first<row::ShipWeapon>(db(), "WHERE ShipID = ? AND WeaponID = ?", {shipB, magazineWeapon});
    EXPECT_EQ(made->OrdnanceName, "Harpoon");  // from the catalogue
    EXPECT_DOUBLE_EQ(made->Cost, 2);
    // Beta now has 10 free: not even one.
    dlg.clear();
    EXPECT_EQ(transferAmmo(both, static_cast<int32_t>(magazineWeapon), 1, 0), 0);
    EXPECT_EQ(dlg.messages(),
              std::vector<std::string>{"Beta does not have sufficient magazine capacity to take even one of this type of ordnance."});
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 4);
    // Back to Alpha: x10 on a row of 3 moves 3 and the giving row goes.
    EXPECT_EQ(transferAmmo(both, static_cast<int32_t>(magazineWeapon), askedRounds(Step::Ten, "3x Harpoon", true), 1), 3);
    EXPECT_EQ(held("ShipWeapon", shipB, magazineWeapon), -1);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 7);
    // Add/remove mode: the variant list adds without taking; a removal never goes below 0.
    const AmmoSides alone{ShipId(static_cast<int32_t>(shipA)), ShipId(), ours};
    EXPECT_EQ(transferAmmo(alone, static_cast<int32_t>(magazineWeapon), 10, 1), 10);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 17);
    EXPECT_EQ(transferAmmo(alone, static_cast<int32_t>(magazineWeapon), 1000, 0), 17);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), -1);
    // A negative count is refused.
    dlg.clear();
    EXPECT_EQ(transferAmmo(alone, static_cast<int32_t>(magazineWeapon), -5, 1), 0);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), -1);
    // The same ship on both sides: added and taken again.
    magazine(shipA, magazineWeapon, 2);
    EXPECT_EQ(transferAmmo({ShipId(static_cast<int32_t>(shipA)), ShipId(static_cast<int32_t>(shipA)), ours}, static_cast<int32_t>(magazineWeapon), 2, 0), 2);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 2);
}

// A move needs an access that covers the race of each ship: another race's player moves nothing
// to or from the race's ships, the race's own player and the Space Master move.
TEST_F(Transfers, AmmunitionMovesOnlyForTheShipsRace) {
    const long long zeth = build::race(db(), gameID).title("Zeth").insert();
    const long long zethShip = build::fleet(db(), zeth).name("Horde").at(system).ship(cls, "Gamma").insert().ships[0];
    magazine(shipA, magazineWeapon, 7);
    const ShipId a(static_cast<int32_t>(shipA)), gamma(static_cast<int32_t>(zethShip)), none;
    const auto w = static_cast<int32_t>(magazineWeapon);
    const RaceAccess theirs = vt::test::playerOf(zeth);
    struct Case {
        AmmoSides sides;
        int fromList;
    };
    for (const Case& c : {Case{{a, none, theirs}, 1}, Case{{a, none, theirs}, 0}, Case{{gamma, a, theirs}, 1}, Case{{a, none, RaceAccess{}}, 1},
                          Case{{a, gamma, vt::test::playerOf(race)}, 0}}) {
        dlg.clear();
        EXPECT_EQ(transferAmmo(c.sides, w, 1, c.fromList), 0) << c.sides.shipA.value() << "/" << c.sides.shipB.value();
        EXPECT_EQ(dlg.lastMessage(), kRaceNotCovered);
        EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 7);
        EXPECT_EQ(held("ShipWeapon", zethShip, magazineWeapon), -1);
    }
    EXPECT_EQ(transferAmmo({a, none, vt::test::playerOf(race)}, w, 1, 1), 1);
    EXPECT_EQ(transferAmmo({a, gamma, vt::test::spaceMaster()}, w, 2, 0), 2);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 6);
    EXPECT_EQ(held("ShipWeapon", zethShip, magazineWeapon), 2);
}

TEST_F(Transfers, XOMovesWithinTheFreeRackSpaceAndBack) {
    // 6 racks, 3 damaged: room for 3 of XO size 1.
    db().execute("UPDATE Ship SET DamagedXO = 3, DamagedXOG = 2 WHERE ShipID = ?", {shipA});
    magazine(shipA, magazineWeapon, 12);
    EXPECT_DOUBLE_EQ(GetAvailableXOSpace(ShipId(static_cast<int32_t>(shipA))), 3);
    // The move as the window asks it: its rounds, its note, its refusal.
    struct Move {
        int32_t moved = 0;
        std::string note, refusal;
    };
    auto move = [&](long long ship, long long weapon, int32_t rounds, int fromList) {
        TransferXO c{vt::test::spaceMaster(), ShipId(static_cast<int32_t>(ship)), WeaponId(static_cast<int32_t>(weapon)), rounds, fromList};
        const CommandResult r = run(c);
        return Move{c.moved, c.note, r.refusal};
    };
    Move m = move(shipA, magazineWeapon, 5, 0);
    EXPECT_EQ(m.moved, 3);
    EXPECT_EQ(m.note, "The ship only has sufficient XO capacity to take 3 of this type of ordnance.");
    EXPECT_EQ(held("ShipXO", shipA, xoWeapon), 3);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 9);
    EXPECT_EQ(rows::first<row::ShipXO>(db(), "WHERE ShipID = ?", {shipA})->OrdnanceName, "Harpoon XO");
    m = move(shipA, magazineWeapon, 1, 0);
    EXPECT_EQ(m.moved, 0);
    EXPECT_EQ(m.refusal, "The ship does not have sufficient XO capacity to take even one of this type of ordnance.");
    EXPECT_EQ(move(shipA, magazineWeapon, 0, 0).refusal, "The number of rounds to move must be at least 1");
    // Back into the magazine: 500 space, 9 x 20 in use leaves 320 = 16 rounds; all 3 fit.
    m = move(shipA, xoWeapon, 3, 1);
    EXPECT_EQ(m.moved, 3);
    EXPECT_EQ(m.note, "");
    EXPECT_EQ(held("ShipXO", shipA, xoWeapon), -1);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 12);
    // A full magazine refuses the rounds instead of overfilling it.
    racks(shipA, xoWeapon, 4);
    magazine(shipA, 888, 26, "Filler", 10);  // 240 + 260 = 500 in use
    m = move(shipA, xoWeapon, 4, 1);
    EXPECT_EQ(m.moved, 0);
    EXPECT_NE(m.refusal.find("does not have sufficient magazine capacity"), std::string::npos);
    EXPECT_EQ(held("ShipXO", shipA, xoWeapon), 4);
    // Weapons without the other launch say so and move nothing.
    const long long lone = vt::test::weapon(db(), "Lone", harpoon, 9, 0);
    magazine(shipB, lone, 5, "Lone");
    EXPECT_EQ(move(shipB, lone, 5, 0).refusal, kNoXOLaunch);
    const long long loneXO = vt::test::weapon(db(), "Lone XO", harpoon, 8, 2);
    racks(shipB, loneXO, 2, "Lone XO");
    EXPECT_EQ(move(shipB, loneXO, 2, 1).refusal, kNoMagazineLaunch);
    EXPECT_EQ(held("ShipXO", shipB, loneXO), 2);
}

class SmallCraft : public OrdnanceTest {
protected:
    void SetUp() override {
        OrdnanceTest::SetUp();
        db().execute("UPDATE ShipClass SET HangarBays = 4, BoatBayPoints = 12, AvailableHolds = 3, AvailableQuarters = 25 WHERE ShipClassID = ?",
                     {cls});
        fighter = vt::test::expendable(db(), "Wasp", 2);
        shuttle = vt::test::expendable(db(), "Shuttle", 1, 2.5);
        crate = vt::test::expendable(db(), "Crate", 3, 0, 250);
        pcf = vt::test::expendable(db(), "Marines", 6, 0, 10, 1);
        state.raceID = RaceId(static_cast<int32_t>(race));
        state.shipA = ShipId(static_cast<int32_t>(shipA));
        state.shipB = ShipId(static_cast<int32_t>(shipB));
        state.systemA = SystemId(static_cast<int32_t>(system));
        state.maxBoatBays = 12;
        state.hangarBays = 4;
        state.access = vt::test::spaceMaster();
    }
    long long count(const char* table, const char* column, long long ship, long long expend) {
        const std::string sql = std::string("SELECT COALESCE(SUM(") + column + "), -1) FROM " + table + " WHERE ShipID = ? AND ExpendID = ?";
        return db().scalar(sql, {ship, expend}).toLongLong();
    }
    // A move as the window runs it: the refusal shown, the deletion by type asked first.
    int32_t transfer(long long expend, int32_t asked, bool smallCraft, bool toShipA) {
        TransferCraft move{state.access, state, ExpendId(static_cast<int32_t>(expend)), asked, smallCraft, toShipA};
        const auto question = transferQuestion(move);
        if (question && !dlg.yesNo(*question)) return 0;
        const CommandResult r = run(move);
        if (r.refused()) dlg.message(r.refusal);
        return r.done ? move.moved : 0;
    }
    long long fighter = 0, shuttle = 0, crate = 0, pcf = 0;
    CraftState state;
};

TEST_F(SmallCraft, TransfersTakeNoMoreThanTheSourceHoldsOrTheReceiverFits) {
    // By type, x10 on a row of 7: 7 deleted after the question; x1 leaves 6.
    insert("ShipSC", {{"ShipID", shipA}, {"ExpendID", shuttle}, {"Number", 7}});
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(transfer(shuttle, 1, true, false), 1);
    EXPECT_EQ(count("ShipSC", "Number", shipA, shuttle), 6);
    dlg.answers.push_back(Answer::No);
    EXPECT_EQ(transfer(shuttle, 10, true, false), 0);
    EXPECT_EQ(count("ShipSC", "Number", shipA, shuttle), 6);
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(transfer(shuttle, 10, true, false), 6);
    EXPECT_EQ(count("ShipSC", "Number", shipA, shuttle), -1);
    // New fighters by type fill the 4 free hangar bays only.
    EXPECT_EQ(transfer(fighter, 100, true, true), 4);
    dlg.clear();
    EXPECT_EQ(transfer(fighter, 1, true, true), 0);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Alpha does not have sufficient capacity to take even one of this type. This is due to "
                                                       "either existing small craft/fighters or pending shipyard tasks"});
    // Without the Space Master's access nothing is made by type, even for the race's own player.
    state.access = vt::test::playerOf(race);
    dlg.clear();
    EXPECT_EQ(transfer(crate, 1, false, true), 0);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNeedSMForItems});
    EXPECT_EQ(count("ShipItem", "NumExpend", shipA, crate), -1);
    state.access = vt::test::spaceMaster();

    // From the system stock: x10 with a stock of 7 moves 7 and the stock row goes.
    insert("SystemItem", {{"SystemID", system}, {"RaceID", race}, {"ExpendID", crate}, {"NumExpend", 7}});
    state.cargoMode = SystemStock;
    EXPECT_EQ(transfer(crate, 10, false, true), 6);  // 3 holds of 500 take 6 crates of 250
    EXPECT_EQ(count("ShipItem", "NumExpend", shipA, crate), 6);
    EXPECT_EQ(db().scalar("SELECT NumExpend FROM SystemItem WHERE ExpendID = ?", {crate}).toLongLong(), 1);
    // And back to the stock, making no second row.
    EXPECT_EQ(transfer(crate, 10, false, false), 6);
    EXPECT_EQ(db().scalar("SELECT SUM(NumExpend) || '/' || COUNT(*) FROM SystemItem WHERE ExpendID = ?", {crate}).toText(), "7/1");

    // PCF by type: holds for 150, quarters for 25.
    state.cargoMode = ByType;
    EXPECT_EQ(transfer(pcf, 100, false, true), 25);
    // Ship to ship: the fighters go to Beta (4 hangar bays) and come back.
    state.scMode = ShipToShip;
    EXPECT_EQ(transfer(fighter, 10, true, false), 4);
    EXPECT_EQ(count("ShipSC", "Number", shipB, fighter), 4);
    EXPECT_EQ(count("ShipSC", "Number", shipA, fighter), -1);
    state.shipB = ShipId();
    dlg.clear();
    EXPECT_EQ(transfer(fighter, 1, true, true), 0);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoOtherShips});
}

// Another race's player sees no source list of the race and moves nothing to or from its ships or
// system stock; the race's own player moves from the stock and between its ships.
TEST_F(SmallCraft, MovesAndListsOnlyForTheRacesAccess) {
    insert("SystemItem", {{"SystemID", system}, {"RaceID", race}, {"ExpendID", crate}, {"NumExpend", 7}});
    insert("ShipSC", {{"ShipID", shipB}, {"ExpendID", shuttle}, {"Number", 3}});
    const long long zeth = build::race(db(), gameID).title("Zeth").insert();
    const std::string stored = "SELECT (SELECT group_concat(NumExpend) FROM SystemItem) || '/' || (SELECT COUNT(*) FROM ShipItem) || '/' ||"
                               " (SELECT group_concat(ShipID || ':' || Number) FROM ShipSC)";
    const std::string before = db().scalar(stored).toText();
    state.scMode = ShipToShip;
    state.cargoMode = SystemStock;
    for (const RaceAccess& other : {vt::test::playerOf(zeth), RaceAccess{}}) {
        state.access = other;
        EXPECT_TRUE(smallCraftSource(state).empty());
        EXPECT_TRUE(cargoSource(state).empty());
        dlg.clear();
        EXPECT_EQ(transfer(crate, 5, false, true), 0);
        EXPECT_EQ(transfer(shuttle, 1, true, true), 0);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>(2, kRaceNotCovered));
        EXPECT_EQ(db().scalar(stored).toText(), before);
    }
    // Ship B of another race is refused even to the race's own player.
    const long long gamma = build::fleet(db(), zeth).name("Horde").at(system).ship(cls, "Gamma").insert().ships[0];
    insert("ShipSC", {{"ShipID", gamma}, {"ExpendID", shuttle}, {"Number", 2}});
    state.access = vt::test::playerOf(race);
    state.shipB = ShipId(static_cast<int32_t>(gamma));
    EXPECT_TRUE(smallCraftSource(state).empty());
    EXPECT_EQ(transfer(shuttle, 1, true, true), 0);
    EXPECT_EQ(count("ShipSC", "Number", gamma, shuttle), 2);
    state.shipB = ShipId(static_cast<int32_t>(shipB));
    EXPECT_EQ(smallCraftSource(state).size(), 1u);
    EXPECT_EQ(cargoSource(state).size(), 1u);
    EXPECT_EQ(transfer(crate, 5, false, true), 5);
    EXPECT_EQ(transfer(shuttle, 1, true, true), 1);
    EXPECT_EQ(count("ShipItem", "NumExpend", shipA, crate), 5);
    EXPECT_EQ(count("ShipSC", "Number", shipA, shuttle), 1);
}

TEST_F(SmallCraft, ListsCardsClassCraftAndClearing) {
    insert("RaceTech", {{"RaceID", race}, {"TechID", rules<row::Expendables>()->find(ExpendId(static_cast<int32_t>(fighter)))->TechSystemID},
                        {"Researching", 0}, {"ShowExp", 1}});
    const int32_t crateTech = rules<row::Expendables>()->find(ExpendId(static_cast<int32_t>(crate)))->TechSystemID.value();
    insert("RaceTech", {{"RaceID", race}, {"TechID", crateTech}, {"Researching", 0}, {"ShowExp", 0}});
    auto source = smallCraftSource(state);
    ASSERT_EQ(source.size(), 1u);
    EXPECT_EQ(source[0].text, "Wasp");
    EXPECT_TRUE(cargoSource(state).empty());  // withheld by the filter
    EXPECT_EQ(filterCargo(RaceId(static_cast<int32_t>(race)), 0).at(0).text, "Crate - disabled");
    // Another race's player turns nothing over.
    ToggleShowExp toggle{vt::test::playerOf(race + 1000), RaceId(static_cast<int32_t>(race)), TechSystemId(crateTech)};
    EXPECT_EQ(run(toggle).refusal, kRaceNotCovered);
    EXPECT_EQ(toggle.shown, std::nullopt);
    EXPECT_EQ(filterCargo(RaceId(static_cast<int32_t>(race)), 0).at(0).text, "Crate - disabled");
    toggle.access = vt::test::spaceMaster();
    EXPECT_TRUE(run(toggle));
    EXPECT_EQ(toggle.shown, std::optional<bool>(true));
    EXPECT_EQ(filterCargo(RaceId(static_cast<int32_t>(race)), 0).at(0).text, "Crate");
    EXPECT_EQ(cargoSource(state).size(), 1u);
    EXPECT_EQ(filterSmallCraft(RaceId(static_cast<int32_t>(race))).size(), 1u);

    insert("ShipItem", {{"ShipID", shipA}, {"ExpendID", crate}, {"NumExpend", 5}});
    insert("ShipSC", {{"ShipID", shipA}, {"ExpendID", shuttle}, {"Number", 3}});
    const auto card = readShipCard(vt::test::accessFor(race), RaceId(static_cast<int32_t>(race)), ShipId(static_cast<int32_t>(shipA)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->systemName, "Sol");
    EXPECT_EQ(card->freeHolds, "0.5");     // 1500 - 1250
    EXPECT_EQ(card->freeBoatBays, "4.5");  // 12 - 3 x 2.5
    EXPECT_EQ(shipsInSystem(vt::test::accessFor(race), RaceId(static_cast<int32_t>(race)), SystemId(static_cast<int32_t>(system)), static_cast<int32_t>(shipA), ShipFilter{}).size(), 1u);
    ShipFilter none{false, false, false, false};
    EXPECT_EQ(filteredShips(vt::test::accessFor(race), RaceId(static_cast<int32_t>(race)), none).size(), 2u);  // boat bays counted

    // Set Class SC replaces the craft; the cargo stays. Without class craft it says so. Both are
    // the Space Master's alone.
    const ShipId a(static_cast<int32_t>(shipA));
    SetClassSC set{vt::test::spaceMaster(), a};
    EXPECT_EQ(classSCMissing(a), std::optional<std::string>("No small craft have been specified for the Lancer class."));
    EXPECT_EQ(run(set).refusal, "No small craft have been specified for the Lancer class.");
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", fighter}, {"Number", 2}});
    EXPECT_EQ(classSCMissing(a), std::nullopt);
    EXPECT_EQ(setClassQuestion(a), "Replace the small craft of Alpha with the standard small craft of its class?");
    set.access = vt::test::playerOf(race);
    EXPECT_TRUE(run(set).refused());
    EXPECT_EQ(smallCraftAboard(vt::test::accessFor(race), a)[0].text, "3x Shuttle");
    set.access = vt::test::spaceMaster();
    EXPECT_TRUE(run(set));
    EXPECT_EQ(smallCraftAboard(vt::test::accessFor(race), a).size(), 1u);
    EXPECT_EQ(smallCraftAboard(vt::test::accessFor(race), a)[0].text, "2x Wasp");
    EXPECT_EQ(deleteAllQuestion(a, false), "Delete all cargo of Alpha?");
    EXPECT_EQ(deleteAllQuestion(a, true), "Delete all small craft, fighters and gunboats of Alpha?");
    DeleteAllAboard clear{vt::test::playerOf(race), a, false};
    EXPECT_TRUE(run(clear).refused());
    EXPECT_EQ(cargoAboard(vt::test::accessFor(race), a).size(), 1u);
    clear.access = vt::test::spaceMaster();
    EXPECT_TRUE(run(clear));
    EXPECT_TRUE(cargoAboard(vt::test::accessFor(race), a).empty());
    EXPECT_EQ(smallCraftAboard(vt::test::accessFor(race), ShipId(static_cast<int32_t>(shipA))).size(), 1u);
}

}  // namespace
}  // namespace vt::ordnance::test
