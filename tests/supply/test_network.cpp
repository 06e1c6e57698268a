// Supply depots and the supply network.
#include <map>
#include <string>
#include <vector>

#include "core/maintenance.h"
#include "core/monthrun.h"
#include "races/systemknowledge.h"
#include "supply/depots.h"
#include "supply/network.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::supply {
namespace {

namespace build = test::build;

class Network : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(4);
        race = build::race(db(), gameID).title("Terrans").techLevel(2).insert();
        db().execute("UPDATE App SET MinSupply = 10, McPerDepot = 100, MaxDepotSupply = 1000, DepotChangeTurns = 3");
    }
    // A system the race knows and controls, with `wps` warp points.
    long long system(int wps = 4) {
        auto b = build::system(db(), gameID).surveyedBy(race, "S" + std::to_string(systems.size()), {{"ControlRaceID", race}});
        for (int i = 0; i < wps; ++i) b.warpPoint(10.0 * i);
        auto s = b.insert();
        systems.push_back(s.id);
        freeWP[s.id] = s.warpPoints;
        return s.id;
    }
    // A warp link between two systems; each end explored by the race as asked.
    void link(long long a, long long b, bool fromA = true, bool fromB = true) {
        const long long wa = take(a), wb = take(b);
        test::linkWarpPoints(db(), wa, wb);
        insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", wa}, {"Charted", 1}, {"Explored", fromA ? 1 : 0}});
        insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", wb}, {"Charted", 1}, {"Explored", fromB ? 1 : 0}});
    }
    long long take(long long sys) {
        auto& v = freeWP[sys];
        const long long wp = v.front();
        v.erase(v.begin());
        return wp;
    }
    void income(long long sys, double production, double occupation = 0) {
        db().execute("UPDATE RaceSysSurvey SET ProductionIncome = ?, OccupationIncome = ? WHERE RaceID = ? AND SystemID = ?",
                     {production, occupation, race, sys});
    }
    void control(long long sys, long long by) {
        db().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND SystemID = ?", {by, race, sys});
    }
    std::vector<double> statuses() {
        std::vector<double> out;
        for (long long s : systems) out.push_back(GetSystemSupplyStatus(RaceId(race), SystemId(s)));
        return out;
    }
    std::vector<long long> chain(int n) {
        std::vector<long long> c;
        for (int i = 0; i < n; ++i) {
            c.push_back(system());
            if (i) link(c[i - 1], c[i]);
        }
        return c;
    }
    // Every survey record's supply status and use, as the table holds them.
    std::string supplyUsed() {
        return db().scalar("SELECT group_concat(RaceID || ':' || SystemID || ':' || quote(SupplyStatus) || ':' || quote(SupplyUsed), ' ')"
                           " FROM (SELECT * FROM RaceSysSurvey ORDER BY rowid)")
            .toText();
    }
    using Draws = std::vector<std::pair<long long, double>>;
    // The table's own way with the race's draws (the supply used set back first when asked): what
    // each draw found there, and the table it leaves (rolled back after).
    std::pair<std::vector<double>, std::string> drawnByTheTable(const Draws& draws, bool setBack) {
        db().execute("SAVEPOINT direct");
        if (setBack) ResetSupplyUsedStatus();
        std::vector<double> seen;
        for (const auto& [s, amount] : draws) {
            seen.push_back(GetAvailableSystemSupply(RaceId(race), SystemId(s)));
            UpdateSystemSupplyUsed(RaceId(race), SystemId(s), amount);
        }
        std::pair<std::vector<double>, std::string> out{seen, supplyUsed()};
        db().execute("ROLLBACK TO direct");
        db().execute("RELEASE direct");
        return out;
    }
    // The same through a ledger, written.
    std::vector<double> drawnByTheLedger(SupplyLedger& ledger, const Draws& draws) {
        std::vector<double> got;
        for (const auto& [s, amount] : draws) {
            got.push_back(ledger.available(SystemId(s)));
            ledger.use(SystemId(s), amount);
        }
        return got;
    }
    long long gameID = 0, race = 0;
    std::vector<long long> systems;
    std::map<long long, std::vector<long long>> freeWP;
};

TEST_F(Network, RingSharesAlongAChain) {
    auto c = chain(6);
    income(c[0], 15, 5);
    ASSERT_TRUE(GenerateSystemSupplyStatus(RaceId(race)));
    EXPECT_EQ(statuses(), (std::vector<double>{20, 20, 20, 15, 10, 0}));
    // Exactly the threshold is no source, not even for itself.
    income(c[0], 10);
    GenerateSystemSupplyStatus(RaceId(race));
    EXPECT_EQ(statuses(), std::vector<double>(6, 0));
}

TEST_F(Network, UncontrolledSystemCutsTheSpreadButFeedsItself) {
    auto c = chain(4);
    income(c[0], 20);
    income(c[2], 40);
    control(c[2], 0);
    GenerateSystemSupplyStatus(RaceId(race));
    // c2 feeds itself and spreads out of itself, but c0's supply stops short of it.
    EXPECT_EQ(statuses(), (std::vector<double>{20 + 40, 20 + 40, 40, 40}));
    // A controller that allows supply opens the way again.
    const long long ally = build::race(db(), gameID).title("Ally").insert();
    control(c[2], ally);
    insert("Relationship", {{"RaceOneID", ally}, {"RaceTwoID", race}, {"GameID", gameID}, {"AllowSupply", 1}});
    GenerateSystemSupplyStatus(RaceId(race));
    EXPECT_EQ(statuses(), (std::vector<double>{60, 60, 60, 40 + 15}));
    EXPECT_EQ(CheckSupplyAllowed(RaceId(ally), RaceId(race)), 1);
    EXPECT_EQ(CheckSupplyAllowed(RaceId(race), RaceId(ally)), 0);
}

// The race alone, or every race in one run (which reads all races' links at once).
class NetworkRun : public Network, public ::testing::WithParamInterface<bool> {
protected:
    void generate() {
        if (GetParam())
            AllRacesSystemSupply();
        else
            GenerateSystemSupplyStatus(RaceId(race));
    }
};

TEST_P(NetworkRun, OnlyExploredWarpPointsCarryAndShortestRingCounts) {
    const long long a = system(), b = system(), d = system(), e = system();
    link(a, b, true, false);  // explored from a only
    link(a, d);
    link(d, e);
    link(e, b);                // b is one jump from a and three by the detour
    // Another race that explored every end carries nothing of this race's supply.
    const long long other = build::race(db(), gameID).title("Others").insert();
    db().execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) SELECT ?, WarpPointID, 1, 1 FROM RaceWPSurvey WHERE RaceID = ?",
                 {other, race});
    income(a, 20);
    income(b, 100);
    generate();
    // a's 20 reaches b once, at one jump; b's 100 cannot go back over the unexplored end and
    // reaches a the long way round, at three jumps.
    EXPECT_EQ(statuses(), (std::vector<double>{20 + 75, 20 + 100, 20 + 100, 20 + 100}));
    EXPECT_EQ(FindAdjacentSystems(SystemId(b), RaceId(race), false, false), (std::vector<SystemId>{SystemId(static_cast<int32_t>(e))}));
    control(e, 0);
    generate();
    EXPECT_EQ(FindAdjacentSystems(SystemId(d), RaceId(race), false, true), (std::vector<SystemId>{SystemId(static_cast<int32_t>(a))}));
    EXPECT_EQ(FindAdjacentSystems(SystemId(d), RaceId(race), true, false).size(), 2u);
    EXPECT_EQ(statuses(), (std::vector<double>{20, 120, 20, 0}));
}

INSTANTIATE_TEST_SUITE_P(OneOrAllRaces, NetworkRun, ::testing::Bool());

// Every race in one run figures as each race alone: a second race on the same links, that knows
// all systems but the first, spreads only its own supply and never into the system it does not know.
TEST_F(Network, EveryRaceInOneRunAsAlone) {
    auto c = chain(4);
    income(c[0], 20);
    const long long second = build::race(db(), gameID).title("Second").techLevel(2).insert();
    for (size_t i = 1; i < c.size(); ++i)
        insert("RaceSysSurvey", {{"RaceID", second}, {"SystemID", c[i]}, {"ControlRaceID", second}, {"ProductionIncome", i == 3 ? 40.0 : 0.0}});
    db().execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) SELECT ?, WarpPointID, 1, 1 FROM RaceWPSurvey WHERE RaceID = ?",
                 {second, race});
    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {second, c[0]});
    auto of = [&](long long r) {
        std::vector<double> out;
        for (long long sys : c)
            out.push_back(
                db().scalar("SELECT IFNULL((SELECT SupplyStatus FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?), -1)", {r, sys}).toDouble());
        return out;
    };
    AllRacesSystemSupply();
    EXPECT_EQ(of(race), (std::vector<double>{20, 20, 20, 15}));
    EXPECT_EQ(of(second), (std::vector<double>{-1, 40, 40, 40}));
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = 0");
    GenerateSystemSupplyStatus(RaceId(race));
    GenerateSystemSupplyStatus(RaceId(second));
    EXPECT_EQ(of(race), (std::vector<double>{20, 20, 20, 15}));
    EXPECT_EQ(of(second), (std::vector<double>{-1, 40, 40, 40}));
}

// The month's networks take the incomes step's reading of the survey rows only while every value
// of it stands: after a write it was not told of, or a supply figure written since, the table is read.
TEST_F(Network, TheMonthsNetworksTakeTheSurveyReadingOnlyWhileItStands) {
    auto c = chain(3);
    income(c[0], 20);
    month::Readings readings;
    readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db())));
    income(c[0], 40);
    AllRacesSystemSupply({}, &readings);
    EXPECT_EQ(statuses(), (std::vector<double>{40, 40, 40}));

    const auto statements = [&](month::Readings* r) { return statementsOf([&] { AllRacesSystemSupply({}, r); }); };
    const long long read = statements(nullptr);
    // The reading stands in for one read of the table, which costs what the reading did less the
    // room it makes for its rows first (the table's last rowid asked).
    const long long aRead = -1 +
        statementsOf([&] { readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db()))); });
    EXPECT_GT(aRead, 0);
    EXPECT_EQ(statements(&readings), read - aRead);
    EXPECT_EQ(statuses(), (std::vector<double>{40, 40, 40}));
    readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db())));
    UpdateSystemSupplyUsed(RaceId(race), SystemId(c[1]), 5);
    EXPECT_EQ(statements(&readings), read);
    // The figures the networks write are told: what the races know stands, the figures do not.
    income(c[0], 50);
    const auto known = SystemKnowledge::read(db());
    readings.keep(std::shared_ptr<const SystemKnowledge>(known));
    AllRacesSystemSupply({}, &readings);
    EXPECT_EQ(statuses(), (std::vector<double>{50, 50, 50}));
    EXPECT_FALSE(known->standsFor(db()));
    EXPECT_TRUE(known->knowledgeStandsFor(db()));
}

TEST_F(Network, UsingAndReturningSupply) {
    const long long s = system();
    income(s, 50);
    GenerateSystemSupplyStatus(RaceId(race));
    EXPECT_TRUE(UseSupplyIfAvailable(RaceId(race), SystemId(s), 30));
    EXPECT_FALSE(UseSupplyIfAvailable(RaceId(race), SystemId(s), 20.5));
    EXPECT_TRUE(UseSupplyIfAvailable(RaceId(race), SystemId(s), 20));
    EXPECT_DOUBLE_EQ(GetAvailableSystemSupply(RaceId(race), SystemId(s)), 0);
    // A new generation keeps what was used; a lower status leaves less than nothing.
    income(s, 11);
    GenerateSystemSupplyStatus(RaceId(race));
    EXPECT_DOUBLE_EQ(GetAvailableSystemSupply(RaceId(race), SystemId(s)), -39);
    EXPECT_FALSE(UseSupplyIfAvailable(RaceId(race), SystemId(s), 0.1));
    ReturnSystemSupply(RaceId(race), SystemId(s), 80);
    EXPECT_DOUBLE_EQ(GetAvailableSystemSupply(RaceId(race), SystemId(s)), 11);
    UpdateSystemSupplyUsed(RaceId(race), SystemId(s), 5);
    ResetSupplyUsedStatus();
    EXPECT_DOUBLE_EQ(GetAvailableSystemSupply(RaceId(race), SystemId(s)), 11);
    EXPECT_FALSE(UseSupplyIfAvailable(RaceId(race), SystemId(s + 999), 0));
    EXPECT_DOUBLE_EQ(GetSystemSupplyStatus(RaceId(race), SystemId(s + 999)), 0);
}

// The ledger gives and takes as the table does, record by record, and writes once what each
// record used; a system with a text in its figures, or without a record, is left to the table.
TEST_F(Network, TheLedgerDrawsAsTheTableDoesAndWritesEachRecordOnce) {
    const long long plain = system(), text = system(), none = 999999;
    for (long long s : {plain, text}) income(s, 50);
    GenerateSystemSupplyStatus(RaceId(race));
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = 4 WHERE RaceID = ? AND SystemID = ?", {race, plain});
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = 'x' WHERE RaceID = ? AND SystemID = ?", {race, text});
    const Draws draws = {{plain, 12.5}, {text, 3}, {plain, 0.25}, {text, 1}, {none, 2}, {plain, 0}};
    const std::string before = supplyUsed();
    const auto [seen, direct] = drawnByTheTable(draws, false);
    ASSERT_EQ(supplyUsed(), before);
    SupplyLedger ledger(RaceId(race), {SystemId(plain), SystemId(text), SystemId(none), SystemId(plain)});
    const std::vector<double> got = drawnByTheLedger(ledger, draws);
    EXPECT_EQ(got, seen);
    EXPECT_DOUBLE_EQ(got[2], 50 - 4 - 12.5);
    const long long writes = db().rowWrites("RaceSysSurvey");
    ledger.write();
    EXPECT_EQ(db().rowWrites("RaceSysSurvey") - writes, 1);  // the plain record, once
    EXPECT_EQ(supplyUsed(), direct);
}

// The supply used set back through the ledgers leaves the table as setting it back and drawing
// record by record leaves it, and writes only the figures that change: a record drawn on to what
// it used before is not written; one not drawn on is set back; a text is set back at once; another
// race's records are set back by finish().
TEST_F(Network, TheHeldSetBackWritesOnlyTheFiguresThatChange) {
    const long long same = system(), idle = system(), fresh = system(), text = system();
    for (long long s : {same, idle, fresh, text}) income(s, 50);
    GenerateSystemSupplyStatus(RaceId(race));
    const long long other = build::race(db(), gameID).title("Others").techLevel(2).insert();
    insert("RaceSysSurvey", {{"RaceID", other}, {"SystemID", same}, {"SupplyStatus", 9}, {"SupplyUsed", 5}});
    const auto used = [&](long long r, long long s, const char* value) {
        db().execute(std::string("UPDATE RaceSysSurvey SET SupplyUsed = ") + value + " WHERE RaceID = ? AND SystemID = ?", {r, s});
    };
    used(race, same, "4.5"), used(race, idle, "3"), used(race, text, "'x'");
    const Draws draws = {{same, 4}, {fresh, 2}, {same, 0.5}};
    const auto [seen, direct] = drawnByTheTable(draws, true);

    const long long start = db().rowWrites("RaceSysSurvey");
    SupplyReset reset;
    EXPECT_EQ(db().rowWrites("RaceSysSurvey") - start, 1);  // the text, at once
    SupplyLedger ledger(RaceId(race), {SystemId(same), SystemId(fresh)}, &reset);
    EXPECT_EQ(drawnByTheLedger(ledger, draws), seen);
    const long long before = db().rowWrites("RaceSysSurvey");
    ledger.write();
    EXPECT_EQ(db().rowWrites("RaceSysSurvey") - before, 2);  // idle set back, fresh drawn on; same as it was
    reset.finish();
    EXPECT_EQ(db().rowWrites("RaceSysSurvey") - before, 3);  // and the other race's
    EXPECT_EQ(supplyUsed(), direct);
}

TEST_F(Network, DepotAllowanceAndGrowth) {
    const long long home = system(), away = system();
    db().execute("UPDATE Race SET SystemID = ?", {home});
    insert("EconomicTurns", {{"RaceID", race}, {"Income", 150.0}});  // 2.5 rounds to 2
    insert("Depot", {{"RaceID", race}, {"SystemID", away}, {"PlacementTurn", 3}});
    CheckRaceDepotNumbers(GameId(gameID), 5);
    EXPECT_EQ(GetNumDepots(RaceId(race), SystemId(home)), 1);
    db().execute("UPDATE EconomicTurns SET Income = 49");
    CheckRaceDepotNumbers(GameId(gameID), 5);  // an allowance below the count takes nothing away
    EXPECT_EQ(GetNumDepots(RaceId(race), SystemId(home)) + GetNumDepots(RaceId(race), SystemId(away)), 2);

    // Ages 0 (placed for the coming turn too), 1, 2, 3, 4.
    const DepotSettings s = readDepotSettings();
    const double expected[] = {0, 0, 1000.0 / 3, 2000.0 / 3, 1000, 1000};
    const int placed[] = {5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(depotSupply(placed[i], 4, s), expected[i]) << placed[i];
    DepotInformation d = GetDepotInformation(RaceId(race), SystemId(away));
    EXPECT_EQ(d.count, 1);
    EXPECT_DOUBLE_EQ(d.supply, 333);
    EXPECT_EQ(d.lines, std::vector<std::string>{"Turn 3  333.333333333333 Mc"});
    insert("Depot", {{"RaceID", race}, {"SystemID", away}, {"PlacementTurn", 3}});
    EXPECT_DOUBLE_EQ(GetDepotInformation(RaceId(race), SystemId(away)).supply, 666);
    db().execute("UPDATE Depot SET PlacementTurn = 2 WHERE SystemID = ?", {away});
    EXPECT_DOUBLE_EQ(GetDepotInformation(RaceId(race), SystemId(away)).supply, 1334);

    // Depots feed the network; a moved one starts again from nothing.
    GenerateSystemSupplyStatus(RaceId(race));
    EXPECT_DOUBLE_EQ(GetSystemSupplyStatus(RaceId(race), SystemId(away)), 1334);
    auto move = [&](SystemId from, SystemId to) {
        MoveDepot m{test::spaceMaster(), RaceId(race), from, to};
        const CommandResult r = run(m);
        return r.done ? (m.moved ? "moved" : "none there") : r.refusal;
    };
    EXPECT_EQ(move(SystemId(away), SystemId(home)), "moved");
    EXPECT_EQ(GetNumDepots(RaceId(race), SystemId(away)), 1);
    EXPECT_DOUBLE_EQ(GetDepotInformation(RaceId(race), SystemId(home)).supply, 0);
    EXPECT_EQ(move(SystemId(system()), SystemId(home)), "none there");
    EXPECT_EQ(move(SystemId(away), SystemId()), "Please choose the system to place the depot in");
    EXPECT_EQ(GetNumDepots(RaceId(race), SystemId(away)), 1);
    EXPECT_EQ(GetDepotInformation(RaceId(race), SystemId()).count, 3);
}

TEST_F(Network, RacesWithoutTechLevelKeepTheirNetwork) {
    const long long s = system();
    income(s, 50);
    GenerateSystemSupplyStatus(RaceId(race));
    const long long idle = build::race(db(), gameID).title("Idle").techLevel(-1).insert();
    db().execute("UPDATE Race SET TechLevel = -1 WHERE RaceID = ?", {race});
    income(s, 0);
    std::vector<std::string> log;
    AllRacesSystemSupply([&](const std::string& line) { log.push_back(line); });
    EXPECT_DOUBLE_EQ(GetSystemSupplyStatus(RaceId(race), SystemId(s)), 50);
    EXPECT_TRUE(log.empty());
    db().execute("UPDATE Race SET TechLevel = 1 WHERE RaceID <> ?", {idle});
    AllRacesSystemSupply([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(log, std::vector<std::string>{"\r\n    Terrans"});
    EXPECT_DOUBLE_EQ(GetSystemSupplyStatus(RaceId(race), SystemId(s)), 0);
}

}  // namespace
}  // namespace vt::supply
