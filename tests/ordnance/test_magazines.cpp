// Loadout texts, look-ups, expending and reloading ordnance, EM points and datalinks, the combat
// log and the colour schemes.
#include "ordnance/campaign.h"
#include "ordnance/colours.h"
#include "ordnance/combatlog.h"
#include "ordnance/ewchecks.h"
#include "ordnance/loadouttexts.h"
#include "ordnance/lookups.h"
#include "ordnance/magazines.h"
#include "ordnancetest.h"
#include "support/access.h"
#include "support/currentgame.h"

namespace vt::ordnance::test {
namespace {

using Magazines = OrdnanceTest;

// A campaign class gets the XO variant of its first magazine weapon, as many rounds as its racks
// hold, once; its ships are stocked from the class.
TEST_F(Magazines, CampaignStockingFillsTheRacksWithTheXOVariant) {
    insert("ClassOrdnance", {{"ShipClassID", cls}, {"OrdnanceID", harpoon}, {"WeaponID", magazineWeapon}, {"Number", 4},
                             {"OrdnanceName", "Harpoon"}, {"MgSpace", 20.0}});
    reloadRules();
    stockCampaignOrdnance({static_cast<int32_t>(race)});
    stockCampaignOrdnance({static_cast<int32_t>(race)});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ClassXO WHERE ShipClassID = ?", {cls}).toLongLong(), 1);
    EXPECT_EQ(db().scalar("SELECT WeaponID || '/' || OrdnanceID || '/' || Number || '/' || OrdnanceName || '/' || Defensive"
                          " FROM ClassXO WHERE ShipClassID = ?",
                          {cls})
                  .toText(),
              std::to_string(xoWeapon) + "/" + std::to_string(harpoon) + "/6/Harpoon XO/1");
    EXPECT_EQ(held("ShipXO", shipA, xoWeapon), 6);
    EXPECT_EQ(held("ShipWeapon", shipB, magazineWeapon), 4);
}

TEST_F(Magazines, LoadoutTextsPutCurrentRowsFirstAndCountDamagedRacks) {
    magazine(shipA, 501, 30, "Light");
    magazine(shipA, 502, 12, "Heavy", 20, {{"CurrentType", true}, {"SprintMode", true}});
    EXPECT_EQ(ShowShipLoadout(ShipId(shipA)), "(12x Heavy(S))  30x Light ");
    // Sprint mode on a row that is not current changes nothing.
    magazine(shipB, 503, 5, "Dart", 20, {{"SprintMode", true}});
    magazine(shipB, 504, 7, "Lance", 20, {{"CurrentType", true}});
    EXPECT_EQ(ShowShipLoadout(ShipId(shipB)), "(7x Lance)  5x Dart ");

    racks(shipA, xoWeapon, 4, "Heavy");
    EXPECT_EQ(ShowShipXOLoadout(ShipId(shipA)), "4x Heavy ");
    db().execute("UPDATE Ship SET DamagedXO = 2, DamagedXOG = 1 WHERE ShipID = ?", {shipA});
    EXPECT_EQ(ShowShipXOLoadout(ShipId(shipA)), "4x Heavy  (4/6) (1/2G)");
    db().execute("UPDATE Ship SET DamagedXO = 0 WHERE ShipID = ?", {shipA});
    EXPECT_EQ(ShowShipXOLoadout(ShipId(shipA)), "4x Heavy  (1/2G)");
    db().execute("UPDATE Ship SET DamagedXO = 2, DamagedXOG = 0 WHERE ShipID = ?", {shipB});
    EXPECT_EQ(ShowShipXOLoadout(ShipId(shipB)), " (4/6)");

    EXPECT_EQ(GetClassXONumber(ShipId(shipA), false), "6");
    EXPECT_EQ(GetClassXONumber(ShipId(shipA), true), "2");
    EXPECT_EQ(GetClassXONumber(ShipId(999999), false), "");
    EXPECT_EQ(GetXOTypeFromShipID(ShipId(shipA)), 0);
    db().execute("UPDATE ShipDesign SET Armoured = 1 WHERE ShipDesignID = ?", {design});
    EXPECT_NE(GetXOTypeFromShipID(ShipId(shipA)), 0);
    EXPECT_EQ(GetXOTypeFromShipID(ShipId(999999)), 0);
}

TEST_F(Magazines, LookUpsFindVariantsAndLeaveOutputsWithoutARow) {
    const auto W = [](long long id) { return WeaponId(static_cast<int32_t>(id)); };
    EXPECT_EQ(GetFiringMode(W(sprintWeapon)), 1);
    EXPECT_EQ(GetFiringModeEquivalent(W(sprintWeapon), 0), W(magazineWeapon));
    EXPECT_EQ(GetFiringModeEquivalent(W(magazineWeapon), 2), W(xoWeapon));
    EXPECT_EQ(FindXOMgVersion(W(xoWeapon)), W(magazineWeapon));
    EXPECT_EQ(GetFiringModeEquivalent(W(999999), 0), WeaponId());
    const long long lonely = vt::test::weapon(db(), "Lonely", harpoon, 5, 0);
    EXPECT_EQ(GetFiringModeEquivalent(W(lonely), 1), WeaponId());
    EXPECT_EQ(GetLauncherType(OrdnanceId(static_cast<int32_t>(harpoon))), 1);

    std::string name = "as set";
    double cost = -1;
    int32_t launcher = -1;
    EXPECT_DOUBLE_EQ(GetWeaponInfo(W(magazineWeapon), name, cost, launcher), 20);
    EXPECT_EQ(name, "Harpoon");
    EXPECT_DOUBLE_EQ(cost, 2);
    EXPECT_EQ(launcher, 1);
    bool defensive = false;
    EXPECT_DOUBLE_EQ(GetWeaponXOInfo(W(xoWeapon), name, cost, defensive), 1);
    EXPECT_TRUE(defensive);
    // A weapon whose ordnance is missing: 0 and the outputs as the caller set them.
    const long long orphan = vt::test::weapon(db(), "Orphan", 999999, 0, 0);
    name = "as set";
    EXPECT_EQ(GetWeaponInfo(W(orphan), name, cost, launcher), 0);
    EXPECT_EQ(name, "as set");
    EXPECT_EQ(GetWeaponDuration(W(999999)), 0);
}

TEST_F(Magazines, ExpendingTakesFromTheOneRowOfTheFiringMode) {
    struct Case {
        const char* what;
        long long fired;
        int rounds;
        long long magazineAfter, racksAfter;
    };
    const Case cases[] = {
        {"normal launch: the magazine only", magazineWeapon, 3, 7, 5},
        {"sprint mode: the magazine row of its mode-0 weapon", sprintWeapon, 4, 6, 5},
        {"XO launch: the racks only", xoWeapon, 2, 10, 3},
        {"all rounds of the row: the row goes", magazineWeapon, 10, -1, 5},
        {"all rounds on the racks", xoWeapon, 5, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("DELETE FROM ShipWeapon");
        db().execute("DELETE FROM ShipXO");
        magazine(shipA, magazineWeapon, 10);
        racks(shipA, xoWeapon, 5);
        ASSERT_TRUE(runAction("Fire", [&] { ExpendOrdnance(ShipId(shipA), WeaponId(static_cast<int32_t>(c.fired)), c.rounds); }));
        EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), c.magazineAfter);
        EXPECT_EQ(held("ShipXO", shipA, xoWeapon), c.racksAfter);
    }
    // Rounds beyond the row's count are refused and nothing is lost.
    dlg.clear();
    EXPECT_FALSE(runAction("Fire", [&] { ExpendOrdnance(ShipId(shipA), WeaponId(static_cast<int32_t>(magazineWeapon)), 11); }));
    EXPECT_TRUE(dlg.sawText("holds only 10 rounds of Harpoon"));
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 10);
    EXPECT_FALSE(runAction("Fire", [&] { ExpendOrdnance(ShipId(shipA), WeaponId(static_cast<int32_t>(magazineWeapon)), 0); }));
    // A weapon the ship holds nothing of changes nothing.
    EXPECT_TRUE(runAction("Fire", [&] { ExpendOrdnance(ShipId(shipA), WeaponId(999999), 3); }));
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 10);
}

// The unit window's Reload XO, pressed by the player of `asRace`.
bool reloadShipXO(RaceId asRace, ShipId ship) {
    ReloadShipXO c{vt::test::playerOf(asRace.value()), ship};
    return run(c).done;
}

TEST_F(Magazines, XORacksReloadFromTheMagazineUpToTheClassStandard) {
    insert("ClassXO", {{"ShipClassID", cls}, {"WeaponID", xoWeapon}, {"Number", 6}, {"OrdnanceName", "Harpoon XO"}, {"XOSize", 1},
                       {"Cost", 2.0}, {"Defensive", true}});
    const long long dart = vt::test::ordnanceType(db(), "Dart");
    const long long dartXO = vt::test::weapon(db(), "Dart XO", dart, 0, 2);
    insert("ClassXO", {{"ShipClassID", cls}, {"WeaponID", dartXO}, {"Number", 4}, {"OrdnanceName", "Dart XO"}});
    magazine(shipA, magazineWeapon, 4);
    racks(shipA, xoWeapon, 1);
    magazine(shipB, magazineWeapon, 10);
    const long long other = magazine(shipB, 777, 3, "Other");

    ASSERT_TRUE(reloadShipXO(RaceId(static_cast<int32_t>(race)), ShipId(static_cast<int32_t>(shipA))));
    // Need 5, the magazine holds 4: all 4 go, the row is deleted; the dart has no magazine weapon.
    EXPECT_EQ(held("ShipXO", shipA, xoWeapon), 5);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), -1);
    EXPECT_EQ(held("ShipXO", shipA, dartXO), -1);

    ASSERT_TRUE(reloadShipXO(RaceId(static_cast<int32_t>(race)), ShipId(static_cast<int32_t>(shipB))));
    EXPECT_EQ(held("ShipXO", shipB, xoWeapon), 6);
    EXPECT_EQ(held("ShipWeapon", shipB, magazineWeapon), 4);
    auto added = rows::first<row::ShipXO>(db(), "WHERE ShipID = ?", {shipB});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->OrdnanceName, "Harpoon XO");
    EXPECT_TRUE(added->Defensive);
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {other}).toLongLong(), 3);
    // Another race's ship is not reloaded.
    EXPECT_FALSE(reloadShipXO(RaceId(static_cast<int32_t>(race) + 1), ShipId(static_cast<int32_t>(shipB))));
}

TEST_F(Magazines, EMPointsAndDatalinksCountIntactSystemsOnly) {
    vt::test::techSystem(db(), 73, "ECM");
    vt::test::techSystem(db(), 241, "ECM4");
    vt::test::techSystem(db(), 48, "DL");
    vt::test::techSystem(db(), 140, "CDL");
    vt::test::techSystem(db(), 9001, "PD", {{"WeaponType", 6}});
    for (int bonus = 1; bonus <= 6; ++bonus) vt::test::techSystem(db(), 9100 + bonus, "EM" + std::to_string(bonus), {{"WeaponType", 8}, {"EMBonus", bonus}});
    struct Case {
        const char* what;
        std::vector<std::pair<long long, int>> systems, destroyed;
        const char* control;
        int points;
    };
    const Case cases[] = {
        {"ECM and ECM4 intact: 4, not 7", {{73, 1}, {241, 1}}, {}, "S2", 4},
        {"ECM4 destroyed, ECM intact", {{73, 1}, {241, 1}}, {{241, 1}}, "S2", 3},
        {"bonus 3, turn mode 3", {{9103, 1}}, {}, "S3", 1},
        {"bonus 4, turn mode 2", {{9104, 1}}, {}, "S2", 2},
        {"bonus 5, turn mode 2", {{9105, 1}}, {}, "S2", 2},
        {"bonus 6, turn mode 2", {{9106, 1}}, {}, "S2", 3},
        {"bonus 1, turn mode 2", {{9101, 1}}, {}, "S2", 0},
        {"turn mode 0", {{9105, 1}}, {}, "", 3},
        {"the best bonus only, never a sum", {{9103, 1}, {9104, 1}}, {}, "S2", 2},
        {"ECM 3 beats EM 2", {{73, 1}, {9104, 1}}, {}, "S2", 3},
        {"EM 6 at turn mode 0 beats ECM 3", {{73, 1}, {9106, 1}}, {}, "S0", 4},
        {"all EM systems destroyed", {{9106, 2}}, {{9106, 2}}, "S2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = build::design(db(), race);
        for (auto [t, n] : c.systems) d.component(t, n);
        const long long des = d.insert();
        const long long k = build::shipClass(db(), des).insert();
        const long long s = build::fleet(db(), race).ship(k, "Test", {{"CurrentControl", c.control}}).insert().ships[0];
        for (auto [t, n] : c.destroyed) insert("DamagedComponent", {{"ShipID", s}, {"ComponentID", t}, {"Number", n}});
        EXPECT_EQ(CheckforEMPoints(ShipId(static_cast<int32_t>(s)), ShipDesignId(static_cast<int32_t>(des))), c.points);
    }

    // Datalinks: flags only ever set, the count only ever grows.
    const long long des = build::design(db(), race).component(48, 1).component(140, 2).component(9001, 3).insert();
    const long long k = build::shipClass(db(), des).insert();
    const auto f = build::fleet(db(), race).ship(k, "One").ship(k, "Two").insert();
    insert("DamagedComponent", {{"ShipID", f.ships[1]}, {"ComponentID", 48}, {"Number", 1}});
    insert("DamagedComponent", {{"ShipID", f.ships[1]}, {"ComponentID", 140}, {"Number", 2}});
    insert("DamagedComponent", {{"ShipID", f.ships[1]}, {"ComponentID", 9001}, {"Number", 5}});
    bool dl = false, cdl = false;
    int32_t pd = 0;
    CheckForIndividualDatalink(ShipId(static_cast<int32_t>(f.ships[1])), dl, cdl, pd);
    EXPECT_FALSE(dl);
    EXPECT_FALSE(cdl);
    EXPECT_EQ(pd, 0);  // more destroyed than mounted adds nothing, never a negative amount
    CheckForIndividualDatalink(ShipId(static_cast<int32_t>(f.ships[0])), dl, cdl, pd);
    CheckForIndividualDatalink(ShipId(static_cast<int32_t>(f.ships[0])), dl, cdl, pd);
    EXPECT_TRUE(dl);
    EXPECT_TRUE(cdl);
    EXPECT_EQ(pd, 6);
}

TEST_F(Magazines, CombatLogStaysWithTheGameAndFleetFlagsTouchOneFleet) {
    EXPECT_EQ(SaveCombatLog("", true), "");
    // Each report reaches the referee's log and, once, each race named; a race not named takes none.
    const RaceId own(static_cast<int32_t>(race)), theirs(static_cast<int32_t>(build::race(db(), gameID).insert()));
    ASSERT_TRUE(runAction("Fire", [&] { AddToCombatLog("Volley one\r\n", {own, RaceId(), own}); }));
    ASSERT_TRUE(runAction("Fire", [&] { AddToCombatLog("Volley two\r\n", {}); }));
    EXPECT_EQ(SaveCombatLog("", true), "Volley one\r\nVolley two\r\n");
    EXPECT_EQ(SaveRaceCombatLog(own, "", true), "Volley one\r\n");
    EXPECT_EQ(SaveRaceCombatLog(theirs, "", true), "");
    EXPECT_EQ(SaveCombatLog("cleared", false), "");
    EXPECT_EQ(SaveCombatLog("", true), "cleared");
    EXPECT_EQ(SaveRaceCombatLog(own, "", true), "Volley one\r\n");
    EXPECT_EQ(SaveRaceCombatLog(theirs, "theirs", false), "");
    EXPECT_EQ(SaveRaceCombatLog(theirs, "", true), "theirs");
    EXPECT_EQ(SaveRaceCombatLog(own, "", true), "Volley one\r\n");
    // Another game keeps its own log; a game without a row reads empty and stores nothing.
    const long long other = build::game(db()).name("Other").insert();
    setCurrentGameId(GameId(other));
    EXPECT_EQ(SaveCombatLog("", true), "");
    setCurrentGameId(GameId(999999));
    SaveCombatLog("lost", false);
    EXPECT_EQ(SaveCombatLog("", true), "");

    const auto second = build::fleet(db(), race).ships(2, cls).insert();
    SetFleetActivationStatus(FleetId(static_cast<int32_t>(fleet.id)), false);
    SetFleetFiredStatus(FleetId(static_cast<int32_t>(fleet.id)), 3);
    SetFleetFiredStatus(FleetId(static_cast<int32_t>(second.id)), 0);
    for (long long s : fleet.ships) {
        EXPECT_FALSE(rows::get<row::Ship>(db(), ShipId(static_cast<int32_t>(s))).Active);
        EXPECT_EQ(rows::get<row::Ship>(db(), ShipId(static_cast<int32_t>(s))).LastFired, 3);
    }
    db().execute("UPDATE Ship SET Active = 1, LastFired = 7 WHERE FleetID = ?", {second.id});
    SetFleetActivationStatus(FleetId(static_cast<int32_t>(fleet.id)), true);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Ship WHERE FleetID = ? AND Active = 1 AND LastFired = 7", {second.id}).toLongLong(), 2);
}

TEST_F(Magazines, ColourSchemesGoByPrefixAndToggleStoresZeroAndOne) {
    EXPECT_FALSE(controlColours("btnLeft", 1));
    EXPECT_FALSE(controlColours("label1", 1));  // the prefix test is case-sensitive
    EXPECT_FALSE(controlColours("x", 1));
    auto label = controlColours("Label1", 1);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->back, kButtonFace);
    EXPECT_EQ(*label->fore, kBlack);
    auto button = controlColours("cmdFire", 0);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->back, kGreen);
    EXPECT_TRUE(button->bold);
    EXPECT_FALSE(button->fore);
    auto grid = controlColours("grdFleet1", 5);  // any value but 1 is the battle scheme
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->back, kDarkBlue);
    EXPECT_EQ(grid->gridLines, 0);
    EXPECT_EQ(grid->borderStyle, 0);
    auto plainGrid = controlColours("grdFleet1", 1);
    EXPECT_EQ(plainGrid->backBkg, kGrey);
    EXPECT_EQ(plainGrid->gridLinesFixed, 2);
    EXPECT_EQ(windowBackColour(1), kButtonFace);
    EXPECT_EQ(windowBackColour(0), kDarkBlue);

    db().execute("UPDATE App SET AWRColour = 5, BattleColour = 0, ModColour = 0");
    EXPECT_EQ(readScheme(SchemeOf::WeaponResolver), 5);
    EXPECT_EQ(toggleScheme(SchemeOf::WeaponResolver, 5), 0);
    EXPECT_EQ(toggleScheme(SchemeOf::WeaponResolver, 0), 1);
    EXPECT_EQ(readScheme(SchemeOf::WeaponResolver), 1);
    EXPECT_EQ(readScheme(SchemeOf::Battle), 0);
    EXPECT_EQ(readScheme(SchemeOf::ModifyTG), 0);
}

}  // namespace
}  // namespace vt::ordnance::test
