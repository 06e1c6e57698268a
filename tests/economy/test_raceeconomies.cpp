// R'Uzor factory ships, machine race growth settings and suggested spending of non-player races.
#include <array>
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "economy/racechoice.h"
#include "economy/raceeconomies.h"
#include "economy/transfers.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class SpecialEconomies : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        ruzor = static_cast<int32_t>(build::race(db(), gameID).title("R'Uzor").govType(kRUzorGovType).insert());
        machine = static_cast<int32_t>(build::race(db(), gameID).title("Machines").govType(kMachineGovType).insert());
        setSpaceMasterMode(true);
    }
    CommandResult factoryShips(const FactoryShips& f) {
        SaveFactoryShips c{currentAccess(), RaceId(ruzor), f};
        return run(c);
    }
    CommandResult growth(const MachineGrowth& g) {
        SaveMachineGrowth c{currentAccess(), RaceId(machine), g};
        return run(c);
    }
    long long gameID = 0;
    int32_t ruzor = 0, machine = 0;
};

TEST_F(SpecialEconomies, FactoryShipsAreSavedOnlyWithoutNegativeInactiveShips) {
    EXPECT_EQ(gameRaceList(GovTypeId(kRUzorGovType)).size(), 1u);
    EXPECT_FALSE(readFactoryShips(currentAccess(), RaceId(ruzor)));
    EXPECT_EQ(inactiveFactoryShipsText("10", "4", "7"), "-1");
    EXPECT_EQ(inactiveFactoryShipsText("12abc", "", "2.5"), "9.5");

    EXPECT_EQ(factoryShips({10, 4, 7, 3}).refusal, kNegativeInactive);
    EXPECT_FALSE(readFactoryShips(currentAccess(), RaceId(ruzor)));

    EXPECT_TRUE(factoryShips({10, 4, 6, 3.5}));  // 0 inactive is fine; the row is added
    auto f = readFactoryShips(currentAccess(), RaceId(ruzor));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->total, 10);
    EXPECT_EQ(f->converting, 6);
    EXPECT_EQ(f->pcf, 3.5);
    EXPECT_TRUE(factoryShips({12, 1, 1, 0}));  // and then edited
    EXPECT_EQ(readFactoryShips(currentAccess(), RaceId(ruzor))->total, 12);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM JRillRaces").toLong(), 1);

    dlg.clear();
    // Negative and large figures are saved while the inactive count is not below 0.
    EXPECT_TRUE(factoryShips({5, -2, 3, 0}));
    EXPECT_EQ(readFactoryShips(currentAccess(), RaceId(ruzor))->mining, -2);
    EXPECT_TRUE(factoryShips({3e9, 1e9, 2e9, -4}));
    f = readFactoryShips(currentAccess(), RaceId(ruzor));
    EXPECT_EQ((std::array<double, 4>{f->total, f->mining, f->converting, f->pcf}), (std::array<double, 4>{3e9, 1e9, 2e9, -4}));
    // Up to where the month's credit of 20 MCr a ship stays a number.
    EXPECT_EQ(factoryShips({2e306, 0, 0, 0}).refusal,
              "Total factory ships must be a number from -1e+306 to 1e+306: " + std::string(kFactoryWhy));
    setSpaceMasterMode(false);  // the race's own player
    setLoggedOnRace(RaceId(ruzor));
    EXPECT_EQ(factoryShips({20, 1, 1, 0}).refusal, kRUzorOnlySpaceMaster);
    EXPECT_EQ(readFactoryShips(currentAccess(), RaceId(ruzor))->total, 3e9);
}

TEST_F(SpecialEconomies, MachineGrowthIsShownWithoutWritingAndSavedWhole) {
    const MachineGrowth none{Growth::None, Growth::None, Growth::None, Growth::None, Growth::None};
    EXPECT_EQ(readMachineGrowth(currentAccess(), RaceId(machine)), none);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MachineRaces").toLong(), 0);

    const MachineGrowth g{Growth::Normal, Growth::None, Growth::Manual, Growth::Normal, Growth::Manual};
    EXPECT_TRUE(growth(g));
    EXPECT_EQ(readMachineGrowth(currentAccess(), RaceId(machine)), g);
    EXPECT_EQ(db().scalar("SELECT GameID || ',' || HabGrowth || HostileGrowth || O2MoonsGrowth || O1MoonsGrowth || AstGrowth FROM "
                          "MachineRaces WHERE MachineRaceID = ?",
                          {machine})
                  .toText(),
              std::to_string(gameID) + ",01202");

    // Odd stored codes show as Manual; a save keeps the growth total.
    db().execute("UPDATE MachineRaces SET HabGrowth = 3, HostileGrowth = -1, TotalGrowth = 4.5");
    EXPECT_EQ(readMachineGrowth(currentAccess(), RaceId(machine))[0], Growth::Manual);
    EXPECT_EQ(readMachineGrowth(currentAccess(), RaceId(machine))[1], Growth::Manual);
    EXPECT_TRUE(growth(readMachineGrowth(currentAccess(), RaceId(machine))));
    EXPECT_EQ(db().scalar("SELECT HabGrowth || HostileGrowth || '/' || TotalGrowth FROM MachineRaces").toText(), "22/4.5");

    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(machine));
    EXPECT_EQ(growth(none).refusal, kMachineOnlySpaceMaster);
}

SpendingRace government(float w, float d, float i, float c, int32_t militancy = 0) {
    SpendingRace r;
    r.warship = w;
    r.defences = d;
    r.industrial = i;
    r.colonization = c;
    r.militancy = militancy;
    return r;
}

TEST_F(SpecialEconomies, SuggestedSpendingUnderEachSituation) {
    auto s = suggestedSpending(government(30, 20, 30, 20, 70), 1000);
    using A = std::array<std::string, 4>;
    EXPECT_EQ(s.columns[0].percent, (A{"30", "20", "30", "20"}));
    EXPECT_EQ(s.columns[0].amount, (A{"300.0", "200.0", "300.0", "200.0"}));
    EXPECT_EQ(s.columns[1].percent, (A{"15.0", "10.0", "45.0", "30.0"}));
    EXPECT_EQ(s.columns[1].amount, (A{"150.0", "100.0", "450.0", "300.0"}));
    EXPECT_EQ(s.columns[2].percent, (A{"42.0", "28.0", "18.0", "12.0"}));
    EXPECT_EQ(s.columns[2].amount, (A{"420.0", "280.0", "180.0", "120.0"}));
    EXPECT_EQ(s.columns[3].percent, (A{"15", "10", "15", "10"}));
    EXPECT_EQ(s.columns[3].amount, (A{"150.0", "100.0", "150.0", "100.0"}));
    EXPECT_EQ(s.columns[4].percent, (A{"60", "40", "60", "40"}));
    EXPECT_EQ(s.warIndustrial, "60");
    EXPECT_EQ(s.warColonization, "40");
    EXPECT_TRUE(s.note.empty());

    struct Case {
        SpendingRace gov;
        int column;
        A percent;
    };
    for (const auto& k : std::vector<Case>{
             {government(30, 20, 30, 20, 50), 2, {"30.0", "20.0", "30.0", "20.0"}},  // militancy met already
             {government(30, 20, 30, 20, 100), 2, {"60.0", "40.0", "0.0", "0.0"}},
             {government(30, 0, 30, 20, 70), 2, {"70.0", "0.0", "18.0", "12.0"}},
             // A stored militancy outside a percentile's 0 to 100 is worked as it stands.
             {government(30, 20, 30, 20, 150), 2, {"90.0", "60.0", "-30.0", "-20.0"}},
             {government(30, 20, 30, 20, -5), 2, {"30.0", "20.0", "30.0", "20.0"}},
             {government(60, 50, 30, 20), 4, {"100", "100", "60", "40"}},
             {government(30, 20, 50, 0), 1, {"15.0", "10.0", "75.0", "0.0"}},
             {government(30, 20, 0, 20), 1, {"15.0", "10.0", "0.0", "75.0"}},
         }) {
        EXPECT_EQ(suggestedSpending(k.gov, 1000).columns[k.column].percent, k.percent) << k.column;
    }
    auto war = suggestedSpending(government(10, 10, 50, 20), 1000);
    EXPECT_EQ(war.warColonization, "29");
    EXPECT_EQ(war.warIndustrial, "71");
}

TEST_F(SpecialEconomies, NoMoneyOrNoSharesGiveANoteInsteadOfAmounts) {
    auto poor = suggestedSpending(government(30, 20, 30, 20), -200);
    EXPECT_EQ(poor.columns[0].percent[0], "30");
    EXPECT_EQ(poor.columns[0].amount[0], "");
    EXPECT_EQ(poor.note, "No money is left to spend this month: the budget is -200.0 MC");

    auto empty = government(0, 0, 0, 0);
    empty.govName = "Anarchy";
    empty.sharesMissing = true;
    auto none = suggestedSpending(empty, 1000);
    EXPECT_EQ(none.note, "The government type Anarchy has no spending shares set");
    EXPECT_EQ(none.columns[0].amount[0], "");
}

TEST_F(SpecialEconomies, TheSpendingRaceCarriesItsGovernmentAndFleetShare) {
    db().execute("UPDATE Race SET GovTypeID = (SELECT MIN(GovTypeID) FROM GovType WHERE Warship > 0), Chauvanism = 45, AtWar = 1 "
                 "WHERE RaceID = ?",
                 {ruzor});
    auto r = readSpendingRace(RaceId(ruzor));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, "R'Uzor");
    EXPECT_EQ(r->fleetAtHome, "22.5");
    EXPECT_FALSE(r->sharesMissing);
    db().execute("UPDATE Race SET AtWar = 0, GovTypeID = 9999 WHERE RaceID = ?", {ruzor});
    EXPECT_FALSE(readSpendingRace(RaceId(ruzor)));
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::economy
