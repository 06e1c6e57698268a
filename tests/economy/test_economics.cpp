// The economics window's breakdown, default race, history notes check and print-outs.
#include <QTextDocument>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/loggedon.h"
#include "economy/economics.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Economics : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(4);
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Andorans").insert();
    }
    int32_t r() const { return static_cast<int32_t>(race); }
    long long gameID = 0, race = 0, other = 0;
};

TEST_F(Economics, RacesByTitle) {
    const auto races = economyRaces();
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[0].text, "Andorans");
    EXPECT_EQ(races[1].itemData, r());
}

TEST_F(Economics, IUChangesListPurchasesFirstAndSalesInRed) {
    auto s = build::system(db(), gameID).planet("T", {{"Name", "Earth"}}).planet("T", {{"Name", "Mars"}}).insert();
    db().execute("UPDATE Planet SET RaceID = ?, IU = 6, StartIU = 10 WHERE PlanetID = ?", {race, s.planets[0]});
    db().execute("UPDATE Planet SET RaceID = ?, IU = 0, StartIU = 0, RaceID2 = ?, IU2 = 5, StartIU2 = 2 WHERE PlanetID = ?", {other, race, s.planets[1]});
    const long long moon = insert("Moon", {{"PlanetID", s.planets[0]}, {"RaceID", race}, {"IU", 3.0}, {"StartIU", 1.0}, {"Name", "Luna"}});
    (void)moon;
    for (int index : {7, 14}) {
        const auto b = breakdown(index, RaceId(r()));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->columns[2].heading, "IU Purchased");
        ASSERT_EQ(b->rows.size(), 3u);
        EXPECT_EQ(b->rows[0].cells[2], "3");
        EXPECT_EQ(b->rows[0].cells[3], "90");
        EXPECT_NE(b->rows[1].cells[1].find(" - "), std::string::npos);  // the moon: planet - moon
        EXPECT_EQ(b->rows[2].cells[2], "-4");
        EXPECT_EQ(b->rows[2].cells[3], "-120");
        EXPECT_TRUE(b->rows[2].red);
        EXPECT_FALSE(b->rows[0].red);
    }
    // The race of the first slot does not see the second slot's changes.
    EXPECT_TRUE(breakdown(7, RaceId(static_cast<int32_t>(other)))->rows.empty());
}

TEST_F(Economics, FundChangesListsAndButtonsWithoutBreakdown) {
    insert("EconomicTurns", {{"RaceID", race}, {"OldMFBalance", 100.0}, {"OldFFBalance", 50.0}});
    db().execute("UPDATE Race SET MissileFund = 80, FighterFund = 50 WHERE RaceID = ?", {race});
    const auto funds = breakdown(17, RaceId(r()));
    ASSERT_TRUE(funds);
    ASSERT_EQ(funds->rows.size(), 2u);
    EXPECT_EQ(funds->rows[0].cells[1], "-20.0");
    EXPECT_EQ(funds->rows[1].cells[1], "0.0");

    insert("MaintenanceHistory", {{"RaceID", race}, {"GameTurn", 4}, {"Description", "Fleets"}, {"Maintenance", 12.5}});
    insert("MaintenanceHistory", {{"RaceID", race}, {"GameTurn", 4}, {"Description", "Bases"}, {"Maintenance", 30.0}});
    insert("MaintenanceHistory", {{"RaceID", race}, {"GameTurn", 3}, {"Description", "Old"}, {"Maintenance", 99.0}});
    const auto maint = breakdown(19, RaceId(r()));
    ASSERT_EQ(maint->rows.size(), 2u);
    EXPECT_EQ(maint->rows[0].cells[0], "Bases");
    EXPECT_EQ(maint->columns[2].width, 0);
    // Each line to the cent, as the total: lines of 0.15 and 0.25 read 0.2 and 0.3 to one place.
    db().execute("DELETE FROM MaintenanceHistory");
    insert("MaintenanceHistory", {{"RaceID", race}, {"GameTurn", 4}, {"Description", "Fleets"}, {"Maintenance", 190.25}});
    insert("MaintenanceHistory", {{"RaceID", race}, {"GameTurn", 4}, {"Description", "Bases"}, {"Maintenance", 0.35}});
    const auto cents = breakdown(19, RaceId(r()));
    ASSERT_EQ(cents->rows.size(), 2u);
    EXPECT_EQ(cents->rows[0].cells[1], "190.25");
    EXPECT_EQ(cents->rows[1].cells[1], "0.35");

    const auto production = breakdown(0, RaceId(r()));
    EXPECT_EQ(production->columns[0].heading, "System Name");
    EXPECT_TRUE(production->rows.empty());
    for (int none : {8, 10, 11, 12, 15, 18}) EXPECT_FALSE(breakdown(none, RaceId(r()))) << none;
}

TEST_F(Economics, DefaultRaceAndHistoryNotes) {
    EXPECT_FALSE(makeDefaultRace(RaceId()));
    ASSERT_TRUE(makeDefaultRace(RaceId(r())));
    EXPECT_EQ(loggedOnRace(), RaceId(race));
    EXPECT_EQ(loggedOnRaceTitle(), "Terrans");

    setCurrentGameTurn(0);
    setLoggedOnRace({});
    EXPECT_EQ(historyNotesRefusal(), CommandRefusal(kNoHistoryOnTurnZero));
    setCurrentGameTurn(4);
    EXPECT_EQ(historyNotesRefusal(), CommandRefusal(kNoDefaultRaceForHistory));
    setLoggedOnRace(RaceId(race));
    EXPECT_EQ(historyNotesRefusal(), std::nullopt);
}

TEST_F(Economics, PrintOutsWithoutARaceSayNoRace) {
    EXPECT_EQ(printRefusal(RaceId()), CommandRefusal(kNoRaceSelected));
    EXPECT_EQ(printRefusal(RaceId(r())), std::nullopt);
    // Run all the same, the print-outs print nothing and say why.
    EXPECT_EQ(reports::runReport(PrintLedger(RaceId(), "", [](LedgerLine) { return std::string(); })).outcome, reports::RunOutcome::NoRace);
    EXPECT_EQ(dlg.lastMessage(), kNoRaceSelected);
    EXPECT_EQ(reports::runReport(PrintPopulations(RaceId(), "", {})).outcome, reports::RunOutcome::NoRace);
    EXPECT_EQ(dlg.messages().size(), 2u);
}

struct LedgerOutput : reports::ReportOutput {
    int deliver(QTextDocument& doc, const reports::Layout&, const std::string& t, reports::Destination) override {
        title = t;
        text = doc.toPlainText().toStdString();
        return 0;
    }
    std::string title, text;
};

TEST_F(Economics, LedgerPrintOutShowsTheBoxesAsShownWithScrapShips) {
    LedgerOutput out;
    reports::setReportOutput(&out);
    dlg.answers.push_back(Answer::Yes);  // view before printing
    const auto result = reports::runReport(PrintLedger(RaceId(r()), "Terrans", [](LedgerLine line) {
        return line == LedgerLine::ScrapShips  ? std::string("12.50")
               : line == LedgerLine::MiscIncome ? std::string("7abc")
                                                : std::string("1.00");
    }));
    const bool printed = result.outcome == reports::RunOutcome::Ran && result.code == 0;
    reports::setReportOutput(nullptr);
    ASSERT_TRUE(printed);
    EXPECT_EQ(out.title, "Terrans Turn 4");
    for (const char* part : {"Terrans Turn 4", "Scrap Ships", "12.50", "7abc", "Machine Race Growth", "Remaining Balance"})
        EXPECT_NE(out.text.find(part), std::string::npos) << part;
    // The report table is emptied again afterwards.
    EXPECT_EQ(dbReport().scalar("SELECT COUNT(*) FROM ReportLedger").toLongOr(-1), 0);
}

TEST_F(Economics, PopulationPrintOutListsTheRowsInTheOrderShown) {
    LedgerOutput out;
    reports::setReportOutput(&out);
    dlg.answers.push_back(Answer::Yes);  // view before printing
    const auto result = reports::runReport(PrintPopulations(RaceId(r()), "Terrans", {{"Mars", "Sol", "Harsh", "40%", "0", "120", "10", "3.25"},
                                                           {"Earth", "Sol", "Benign", "100%", "2", "800", "", "55.00"}}));
    const bool printed = result.outcome == reports::RunOutcome::Ran && result.code == 0;
    reports::setReportOutput(nullptr);
    ASSERT_TRUE(printed);
    EXPECT_EQ(out.title, "Terrans Populations     Turn 4");
    const auto mars = out.text.find("Mars"), earth = out.text.find("Earth");
    ASSERT_NE(mars, std::string::npos);
    ASSERT_NE(earth, std::string::npos);
    EXPECT_LT(mars, earth);
    for (const char* part : {"Harsh", "40%", "3.25", "Benign", "800", "55.00"}) EXPECT_NE(out.text.find(part), std::string::npos) << part;
    EXPECT_EQ(dbReport().scalar("SELECT COUNT(*) FROM ReportPopulation").toLongOr(-1), 0);
}

}  // namespace
}  // namespace vt::economy
