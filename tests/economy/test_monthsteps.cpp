// The money steps of the end of a month: the ledger's rollover, the month's income with its
// research payment, freight, trade, chart figures, fleet worth and fleet maintenance.
#include "core/rules/catalogue.h"
#include "economy/income.h"
#include "economy/ledger.h"
#include "economy/monthsteps.h"
#include "core/monthrun.h"
#include "economy/shiproster.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class MonthSteps : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(11).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(11);
        a = build::race(db(), gameID).title("Terran Federation").govType(1).insert();
        b = build::race(db(), gameID).title("Valdari Hegemony").govType(1).insert();
    }
    double ledger(long long race, const std::string& column) {
        return db().scalar("SELECT " + column + " FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble();
    }
    long long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongOr(0); }
    long long gameID = 0, a = 0, b = 0;
};

TEST_F(MonthSteps, StartingBalanceSettlesFundsAndBooksTransfers) {
    insert("EconomicTurns", {{"RaceID", a}, {"StartingBalance", 100.0}, {"Income", 50.0}, {"Maintenance", 30.0}, {"OldMFBalance", 100.0},
                             {"OldFFBalance", 10.0}, {"SCBuildCost", 20.0}, {"MissileConstruction", 5.0}, {"BaseCFN", 40.0}, {"Research", 7.0}});
    insert("EconomicTurns", {{"RaceID", b}, {"StartingBalance", 0.0}, {"Research", 9.0}});
    db().execute("UPDATE Race SET MissileFund = 60, FighterFund = 60, ResearchStatus = 2 WHERE RaceID = ?", {a});
    db().execute("UPDATE Race SET GovTypeID = 28 WHERE RaceID = ?", {b});
    insert("MachineRaces", {{"MachineRaceID", b}, {"TotalGrowth", 3.0}});
    insert("FundTransfer", {{"SendingRaceID", a}, {"ReceivingRaceID", b}, {"Amount", 12.5}});

    SetStartingBalance();
    // 100 + 50 - 30 - 7, the missile fund down 40 (+12), the fighter fund up 50 (-50).
    EXPECT_DOUBLE_EQ(ledger(a, "StartingBalance"), 75);
    EXPECT_DOUBLE_EQ(ledger(a, "Income"), 0);
    EXPECT_DOUBLE_EQ(ledger(a, "Construction"), 25);
    EXPECT_DOUBLE_EQ(ledger(a, "SCBuildCost") + ledger(a, "MissileConstruction"), 0);
    EXPECT_DOUBLE_EQ(ledger(a, "OldMFBalance"), 60);
    EXPECT_DOUBLE_EQ(ledger(a, "LastBaseCFN"), 40);
    EXPECT_DOUBLE_EQ(ledger(a, "Research"), 7);  // research under way keeps it for the payment
    EXPECT_DOUBLE_EQ(ledger(a, "TransferOut"), 12.5);
    EXPECT_DOUBLE_EQ(ledger(b, "TransferIn"), 12.5);
    EXPECT_DOUBLE_EQ(ledger(b, "Research"), 0);
    EXPECT_DOUBLE_EQ(ledger(b, "GrowthCost"), 30);

    const std::string out = db().scalar("SELECT MessageText FROM Message WHERE RaceID = ? AND Subject = 'Outgoing Money Transfer'", {a}).toText();
    EXPECT_EQ(out, "Sir,\r\n\r\nAs per our agreement with the Valdari Hegemony, we have transferred 12.5MC to their account\r\n\r\n"
                   "Respectfully, \r\nMinister of Finance");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject = 'Incoming Money Transfer' AND Time = 'Turn 12'"
                    " AND ArrivalTurn = 12 AND MessageTypeID = 1 AND Author = 'Minister of Finance'",
                    {b}),
              1);

    // Called again in the same month: nothing is rolled over or announced twice.
    SetStartingBalance();
    EXPECT_DOUBLE_EQ(ledger(a, "StartingBalance"), 75);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message"), 2);
}

// The new month starts from the remaining balance the ledger showed: its lines to the cent
// (7145.39 + 4049.42 + 404.94 + 4.50 + 10.00 - 0.00 = 11614.25, where the exact sum would carry
// 11614.258).
TEST_F(MonthSteps, TheBalanceCarriedIsTheOneTheLedgerShowed) {
    insert("EconomicTurns", {{"RaceID", a}, {"StartingBalance", 10.004}, {"Income", 7145.394}, {"Occupied", 4049.424}, {"Trade", 404.944},
                             {"CFNIncome", 4.496}, {"Maintenance", 0.004}});
    const std::string shown = money(readLedger(RaceId(static_cast<int32_t>(a))).balance());
    EXPECT_EQ(shown, "11614.25");
    SetStartingBalance();
    EXPECT_EQ(money(readLedger(RaceId(static_cast<int32_t>(a))).startingBalance), shown);
    EXPECT_DOUBLE_EQ(ledger(a, "StartingBalance"), 11614.25);
}

// The window settles the two funds as the month does, each on its own: the missile fund up 100
// is spent, the fighter fund down 50 returns 15, so 1204.99 - 100 + 15 is carried.
TEST_F(MonthSteps, TheFundLinesShownAreTheOnesTheMonthSettles) {
    insert("EconomicTurns", {{"RaceID", a}, {"StartingBalance", 1189.99}, {"Income", 15.0}, {"OldMFBalance", 100.0}, {"OldFFBalance", 80.0}});
    db().execute("UPDATE Race SET MissileFund = 200, FighterFund = 30 WHERE RaceID = ?", {a});
    const Ledger shown = readLedger(RaceId(static_cast<int32_t>(a)));
    EXPECT_EQ(money(shown.increaseFunds), "100.00");
    EXPECT_EQ(money(shown.scrapMissiles), "15.00");
    EXPECT_EQ(money(shown.balance()), "1119.99");
    SetStartingBalance();
    EXPECT_EQ(money(ledger(a, "StartingBalance")), "1119.99");
}

class TurnIncome : public MonthSteps {
protected:
    void SetUp() override {
        MonthSteps::SetUp();
        env = insert("EnvValue", {{"Description", "Full"}, {"Value", 100}});
        min = insert("MinContent", {{"Description", "Full"}, {"Value", 100.0}});
        gov = insert("GovType", {{"GovName", "Flat"}, {"IM", 1.0}, {"MedIM", 2.0}, {"LargeIM", 3.0}, {"VLargeIM", 4.0}, {"ResearchCost", 1.0}});
        reloadRules();
        db().execute("UPDATE Race SET GovTypeID = ?, TechLevel = 0", {gov});
        auto s = build::system(db(), gameID)
                     .planet("T", {{"EnvValueID", env}, {"MinContentID", min}})
                     .surveyedBy(a, "Home")
                     .surveyedBy(b, "Theirs")
                     .insert();
        planet = s.planets[0];
        for (long long r : {a, b}) {
            insert("EconomicTurns", {{"RaceID", r}});
            insert("ReportTurn", {{"GameID", gameID}, {"RaceID", r}, {"GameTurn", 12}});
        }
    }
    long long env = 0, min = 0, gov = 0, planet = 0;
};

TEST_F(TurnIncome, PopulationsEarnAndResearchIsPaid) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 100, IU = 50 WHERE PlanetID = ?", {a, planet});
    // A moon of 2,000 at the plain multiplier: (2000 + 1000) x 0.9.
    insert("Moon", {{"PlanetID", planet}, {"EnvValueID", env}, {"MinContentID", min}, {"RaceID", b}, {"Population", 2000.0},
                    {"IU", 1000.0}, {"OccupyingRaceID", a}});
    db().execute("UPDATE Race SET ResearchStatus = 2, ResearchType = 1, TechLevel = 0, StartupModPaid = 1, NewStartupMod = 2 WHERE RaceID = ?", {a});
    db().execute("UPDATE EconomicLevel SET Monthly = 10 WHERE EconomicLevel = 1");
    db().execute("UPDATE ELResearchType SET CostMod = 1.5 WHERE ELResearchTypeID = 1");
    db().execute("UPDATE GovType SET ResearchCost = 2 WHERE GovTypeID = ?", {gov});
    reloadRules();

    UpdateTurnIncome();
    EXPECT_NEAR(ledger(a, "Income"), 135, 1e-4);
    EXPECT_NEAR(ledger(a, "Occupied"), 2700, 1e-3);  // the occupied moon at IM, not its size band
    EXPECT_NEAR(ledger(a, "Research"), 13.5 * 1.5 * 2, 1e-4);
    EXPECT_NEAR(db().scalar("SELECT Income FROM ReportTurn WHERE RaceID = ? AND GameTurn = 12", {a}).toDouble(), 135, 1e-4);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT StartupModPaid FROM Race WHERE RaceID = ?", {a}).toDouble(), 2);

    // The research payment: the larger of the level's monthly cost and a tenth of the income.
    const struct {
        double income, monthly, costMod, research;
    } cases[] = {{1000, 80, 1, 100}, {1000, 150, 1, 150}, {1000, 100, 1, 100}, {1000, 80, 1.5, 300}};
    db().execute("UPDATE GovType SET ResearchCost = 1 WHERE GovTypeID = ?", {gov});
    for (const auto& c : cases) {
        db().execute("DELETE FROM TurnStep");
        db().execute("UPDATE EconomicTurns SET Income = ? - 135, Occupied = 0 WHERE RaceID = ?", {c.income, a});
        db().execute("UPDATE EconomicLevel SET Monthly = ? WHERE EconomicLevel = 1", {c.monthly});
        db().execute("UPDATE ELResearchType SET CostMod = ? WHERE ELResearchTypeID = 1", {c.costMod});
        db().execute("UPDATE GovType SET ResearchCost = ? WHERE GovTypeID = ?", {c.costMod == 1.5 ? 2.0 : 1.0, gov});
        reloadRules();
        UpdateTurnIncome();
        EXPECT_NEAR(ledger(a, "Research"), c.research, 1e-3) << c.monthly << " " << c.costMod;
    }

    // Once the month's income is booked, a second call adds nothing.
    const double booked = ledger(a, "Income");
    UpdateTurnIncome();
    EXPECT_DOUBLE_EQ(ledger(a, "Income"), booked);
}

// The month's step reads the populations and the survey rows once for both of its parts: it books
// and stores what they book and store alone, and a figure left in a system without population
// falls to 0.
TEST_F(TurnIncome, TheMonthsStepBooksAndStoresAsItsTwoParts) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 100, IU = 50 WHERE PlanetID = ?", {a, planet});
    insert("Moon", {{"PlanetID", planet}, {"EnvValueID", env}, {"MinContentID", min}, {"RaceID", b}, {"Population", 2000.0},
                    {"IU", 1000.0}, {"OccupyingRaceID", a}});
    const long long empty = build::system(db(), gameID).surveyedBy(a, "Empty").insert().id;
    db().execute("UPDATE RaceSysSurvey SET ProductionIncome = 7, OccupationIncome = 3 WHERE SystemID = ?", {empty});
    const long long planetSystem = db().scalar("SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.PlanetID = ?", {planet}).toLongLong();
    auto figures = [&] {
        std::vector<double> out;
        for (const char* c : {"Income", "Occupied"})
            for (long long r : {a, b}) out.push_back(ledger(r, c));
        for (long long sys : {planetSystem, empty})
            for (long long r : {a, b})
                out.push_back(db().scalar("SELECT IFNULL(ProductionIncome, -1) + 1000 * IFNULL(OccupationIncome, -1) FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?",
                                          {r, sys}).toDoubleOr(-9));
        return out;
    };
    auto reset = [&] {
        db().execute("DELETE FROM TurnStep");
        db().execute("UPDATE EconomicTurns SET Income = 0, Occupied = 0");
        db().execute("UPDATE RaceSysSurvey SET ProductionIncome = 7, OccupationIncome = 3");
    };
    reset();
    UpdateTurnIncome();
    UpdateSystemIncomes();
    const std::vector<double> parts = figures();
    EXPECT_NEAR(parts[0], 135, 1e-4);
    EXPECT_NEAR(parts[2], 2700, 1e-3);
    EXPECT_DOUBLE_EQ(parts[1] + parts[3], 0);
    reset();
    UpdateMonthIncomes();
    EXPECT_EQ(figures(), parts);
    EXPECT_DOUBLE_EQ(parts[6], 0);  // the empty system's figures fell to 0
    // Booked once a month; the figures are stored again all the same.
    db().execute("UPDATE RaceSysSurvey SET ProductionIncome = 7");
    UpdateMonthIncomes();
    EXPECT_EQ(figures(), parts);
}

TEST_F(TurnIncome, OccupiedWorldsCreditTheOccupierAndRUzorEarnFromFactoryShips) {
    const long long ruzor = build::race(db(), gameID).title("R'Uzor").govType(29).insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 100, IU = 50, OccupyingRaceID = ?, AmalgamatedRaceID = ? WHERE PlanetID = ?",
                 {a, b, ruzor, planet});
    insert("JRillRaces", {{"RaceID", ruzor}, {"Asteroids", 2.0}, {"ConvertPU", 1.0}, {"PCF", 4.0}});
    UpdateTurnIncome();
    EXPECT_NEAR(ledger(b, "Occupied"), 135, 1e-4);
    EXPECT_DOUBLE_EQ(ledger(a, "Income"), 0);
    EXPECT_DOUBLE_EQ(ledger(ruzor, "Income"), 30);  // a ledger row made for it; the amalgamation credits nothing
    EXPECT_DOUBLE_EQ(db().scalar("SELECT PCF FROM JRillRaces WHERE RaceID = ?", {ruzor}).toDouble(), 6);
}

TEST_F(MonthSteps, FreightNetworkMonthGrowthAndFall) {
    insert("EconomicTurns", {{"RaceID", a}, {"Income", 400.0}, {"Occupied", 100.0}, {"LastBaseCFN", 80.0}, {"ExtraCFNH", 30.0},
                             {"ExtraCFNQ", 10.0}, {"GovtCFNH", 150.0}, {"GovtCFNQ", 40.0}});
    insert("EconomicTurns", {{"RaceID", b}, {"Income", 200.0}, {"LastBaseCFN", 100.0}});
    CalculateTurnCFNIncome();
    EXPECT_DOUBLE_EQ(ledger(a, "BaseCFN"), 100);
    EXPECT_DOUBLE_EQ(ledger(a, "ExtraCFNH"), 10);
    EXPECT_DOUBLE_EQ(ledger(a, "ExtraCFNQ"), 0);
    EXPECT_DOUBLE_EQ(ledger(a, "CFNIncome"), 180);
    EXPECT_DOUBLE_EQ(ledger(b, "BaseCFN"), 40);
    EXPECT_DOUBLE_EQ(ledger(b, "ExtraCFNH"), 30);
    EXPECT_DOUBLE_EQ(ledger(b, "ExtraCFNQ"), 15);
    // A second call in the month moves the Extra Pool no further.
    CalculateTurnCFNIncome();
    EXPECT_DOUBLE_EQ(ledger(a, "ExtraCFNH"), 10);
}

TEST_F(MonthSteps, TradeBothWaysCountedOnceAndRecordedPerSide) {
    const long long c = build::race(db(), gameID).title("Placeholder").isDefault().insert();
    insert("EconomicTurns", {{"RaceID", a}, {"Income", 300.0}, {"Trade", 99.0}});
    insert("EconomicTurns", {{"RaceID", b}, {"Income", 120.0}});
    insert("EconomicTurns", {{"RaceID", c}, {"Income", 500.0}, {"Trade", 7.0}});
    insert("Trade", {{"Race1ID", a}, {"Race2ID", b}});
    insert("Trade", {{"Race1ID", b}, {"Race2ID", a}});  // the same partnership entered from the other side
    insert("Trade", {{"Race1ID", c}, {"Race2ID", a}});
    for (long long r : {a, b, c}) insert("ReportTurn", {{"GameID", gameID}, {"RaceID", r}, {"GameTurn", 12}});
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", a}, {"GameTurn", 11}, {"Trade", 5.0}});
    UpdateTradeTurns();
    EXPECT_DOUBLE_EQ(ledger(a, "Trade"), 12 + 30);
    EXPECT_DOUBLE_EQ(ledger(b, "Trade"), 12);
    EXPECT_DOUBLE_EQ(ledger(c, "Trade"), 7);  // a placeholder race's ledger is not touched
    // The month's turn report states the ledger's trade; last month's report keeps its own.
    auto reported = [&](long long r, int turn) {
        return db().scalar("SELECT Trade FROM ReportTurn WHERE RaceID = ? AND GameTurn = ?", {r, turn}).toDoubleOr(-1);
    };
    EXPECT_DOUBLE_EQ(reported(a, 12), 42);
    EXPECT_DOUBLE_EQ(reported(b, 12), 12);
    EXPECT_DOUBLE_EQ(reported(a, 11), 5);
    CreateTradeHistory();
    CreateTradeHistory();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TradeHistory WHERE GameTurn = 12"), 4);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TradeIncome FROM TradeHistory WHERE Race1ID = ? AND Race2ID = ?", {b, a}).toDouble(), 12);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TradeIncome FROM TradeHistory WHERE Race1ID = ? AND Race2ID = ?", {c, a}).toDouble(), 30);
}

TEST_F(MonthSteps, ChartRowsAndTheWorthOfTheFleet) {
    insert("EconomicTurns", {{"RaceID", a}, {"Income", 450.0}, {"Trade", 12.0}, {"Occupied", 30.0}});
    db().execute("UPDATE Game SET GameTurn = 7 WHERE GameID = ?", {gameID});
    setCurrentGameTurn(7);
    UpdateChartDetails();
    UpdateChartDetails();
    EXPECT_EQ(count("SELECT COUNT(*) FROM HistoricalData WHERE RaceID = ? AND GameTurn = 8 AND Production = 450 AND Trade = 12"
                    " AND Occupation = 30",
                    {a}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HistoricalData"), 1);

    // The turn report keeps the ledger's maintenance, research and balance as the month left them.
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", a}, {"GameTurn", 8}});
    db().execute("UPDATE EconomicTurns SET StartingBalance = 100.004, Maintenance = 190.6, Research = 120 WHERE RaceID = ?", {a});
    UpdateChartDetails();
    const Ledger l = readLedger(RaceId(static_cast<int32_t>(a)));
    EXPECT_EQ(money(l.balance()), "281.40");  // 100 + 450 + 12 + 30 - 190.6 - 120
    for (const auto& [column, value] : {std::pair{"Maintenance", l.maintenance}, {"Research", l.research}, {"Balance", l.balance()}})
        EXPECT_EQ(money(db().scalar(std::string("SELECT ") + column + " FROM ReportTurn WHERE RaceID = ? AND GameTurn = 8", {a}).toDouble()),
                  money(value))
            << column;

    // The next month end fills the row's fleet worth.
    setCurrentGameTurn(8);
    const long long design = build::design(db(), a).insert();
    auto cls = [&](int type, double cost) {
        const long long id = build::shipClass(db(), design).cost(cost).insert();
        db().execute("UPDATE ShipClass SET DesignTypeID = ? WHERE ShipClassID = ?", {type, id});
        return id;
    };
    build::fleet(db(), a).ship(cls(1, 400)).ship(cls(2, 100)).ship(cls(4, 200)).ship(cls(1, 1000), "Wreck", {{"Destroyed", 1}}).insert();
    insert("Ship", {{"RaceID", a}, {"ShipClassID", 99999}, {"ShipName", "Of no class"}});  // worth nothing
    const long long stranger = build::race(db(), build::game(db()).insert()).title("Stranger").insert();
    insert("Ship", {{"RaceID", stranger}, {"ShipClassID", cls(1, 400)}, {"ShipName", "Of another game"}});
    insert("HistoricalData", {{"RaceID", stranger}, {"GameTurn", 8}, {"BattleFleetCost", 7.0}});  // its own game's: left alone
    insert("RacePCF", {{"RaceID", a}, {"PCFTypeID", 1}, {"NumberPCF", 3}});
    db().execute("UPDATE PCF SET Cost = 10 WHERE PCFTypeID = 1");
    reloadRules();
    UpdateBattleFleetCost();
    EXPECT_DOUBLE_EQ(db().scalar("SELECT BattleFleetCost FROM HistoricalData WHERE RaceID = ? AND GameTurn = 8", {a}).toDouble(), 605);
    // The month's run passes over every ship row, keeps the pass for the magazines and comes to the same.
    db().execute("UPDATE HistoricalData SET BattleFleetCost = 0 WHERE RaceID = ?", {a});
    month::Readings readings;
    UpdateBattleFleetCost(&readings);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT BattleFleetCost FROM HistoricalData WHERE RaceID = ? AND GameTurn = 8", {a}).toDouble(), 605);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT BattleFleetCost FROM HistoricalData WHERE RaceID = ?", {stranger}).toDouble(), 7);
    const auto roster = readings.find<ShipRoster>();
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->rows.size(), static_cast<size_t>(db().scalar("SELECT COUNT(*) FROM Ship").toLong()));
}

TEST_F(MonthSteps, FleetMaintenanceRoundsHalvesToEven) {
    const long long design = build::design(db(), a).insert();
    auto cls = [&](double maintenance) {
        const long long id = build::shipClass(db(), design).insert();
        db().execute("UPDATE ShipClass SET MaintenanceCost = ? WHERE ShipClassID = ?", {maintenance, id});
        return id;
    };
    const auto war = build::fleet(db(), a).set("ReadinessID", 5).ship(cls(2)).ship(cls(3)).ship(cls(4)).ship(cls(50), "Wreck", {{"Destroyed", 1}}).insert();
    EXPECT_EQ(GetFleetMaintenance(FleetId(static_cast<int32_t>(war.id))), 14);  // 1.5 x 9 = 13.5
    const auto reserve = build::fleet(db(), a).set("ReadinessID", 2).ship(cls(1)).ship(cls(4)).insert();
    EXPECT_EQ(GetFleetMaintenance(FleetId(static_cast<int32_t>(reserve.id))), 2);  // 0.5 x 5 = 2.5
    // The modifier is narrowed before the product: 0.1 x 25 is 2.500000037, so 3 (not 2.5 to even).
    db().execute("UPDATE ReadinessState SET Modifier = 0.1 WHERE ReadinessID = 2");
    reloadRules();
    const auto tenth = build::fleet(db(), a).set("ReadinessID", 2).ship(cls(20)).ship(cls(5)).insert();
    EXPECT_EQ(GetFleetMaintenance(FleetId(static_cast<int32_t>(tenth.id))), 3);
    db().execute("UPDATE Fleet SET ReadinessID = 99 WHERE FleetID = ?", {reserve.id});
    EXPECT_EQ(GetFleetMaintenance(FleetId(static_cast<int32_t>(reserve.id))), 0);
}

}  // namespace
}  // namespace vt::economy
