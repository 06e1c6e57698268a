// The game history copy, the turn notes, the race events and the chart data.
#include <QTextDocument>

#include "core/textlog.h"
#include "economy/ledger.h"
#include "messages/charts.h"
#include "messages/history.h"
#include "reports/engine.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class HistoryTest : public MessagesTest {
protected:
    void reportRow(long long race, int turn, Columns more = {}) {
        Columns c{{"GameID", g}, {"RaceID", race}, {"GameTurn", turn}, {"RaceName", "Race " + std::to_string(race)}};
        c.insert(c.end(), more.begin(), more.end());
        bool noted = false;
        for (const auto& [column, value] : more) noted = noted || column == "Notes";
        if (!noted) c.emplace_back("Notes", "None");
        insert("ReportTurn", c);
    }
};

TEST_F(HistoryTest, GameHistoryCopiesTheRangeAndWritesNoneForEmptyTexts) {
    reportRow(a, 6);
    reportRow(a, 7, {{"TechAdvance", ""}, {"Construction", "Kestrel built"}, {"Grade", Variant::null()},
                     {"MultiCFN", ""}, {"Notes", ""}, {"Income", 12.5}});
    reportRow(b, 7, {{"Income", 3339.35791015625}, {"Trade", 355.1}, {"Maintenance", 190.6}, {"Research", 120.0}, {"Balance", -4.5}});
    reportRow(a, 8);

    EXPECT_EQ(history::fillGameHistory(7, 7, RaceId()), 2);
    report().execute("delete from ReportTurn");
    EXPECT_EQ(history::fillGameHistory(7, 8, RaceId(static_cast<int32_t>(a))), 2);
    auto rs = report().openRecordset("select * from ReportTurn where GameTurn = 7", {}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["TechAdvance"].toText(), "None");
    EXPECT_EQ(rs["Construction"].toText(), "Kestrel built");
    EXPECT_EQ(rs["Grade"].toTextOr(""), "");  // missing is no "None"
    EXPECT_EQ(rs["MultiCFN"].toText(), "None");
    EXPECT_EQ(rs["Notes"].toText(), "");  // notes are copied as they are
    EXPECT_EQ(rs["Income"].toText(), "12.50");
    // The report shows "None" for an empty text and leaves out the line of a missing one.
    const QString shown = reports::buildReport(reports::loadLayout("report-turn.rpt"), report())->toPlainText();
    EXPECT_TRUE(shown.contains("Tech advances: None")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Construction: Kestrel built"));
    EXPECT_TRUE(shown.contains("Commercial freight: None"));
    EXPECT_FALSE(shown.contains("Crew grades:"));
    report().execute("delete from ReportTurn");
    EXPECT_EQ(history::fillGameHistory(7, 7, RaceId(static_cast<int32_t>(b))), 1);
    // Money summed in single precision shows in the ledger's form, to the cent; the month's
    // maintenance, research and balance with it.
    const QString money = reports::buildReport(reports::loadLayout("report-turn.rpt"), report())->toPlainText();
    EXPECT_TRUE(money.contains("Income 3339.36 MCr, trade 355.10 MCr")) << money.toStdString();
    EXPECT_TRUE(money.contains("Maintenance 190.60 MCr, research 120.00 MCr, remaining balance -4.50 MCr")) << money.toStdString();
    // The race's note of the turn is named as in Turn Results, not a bare "None" under the ledger.
    EXPECT_TRUE(money.contains("Notes: None")) << money.toStdString();
    EXPECT_EQ(history::fillGameHistory(8, 7, RaceId()), 0);  // From above To: nothing

    int first = 0, last = 0;
    EXPECT_FALSE(history::turnRangeRefusal("7", "07", first, last));
    EXPECT_EQ(last, 7);
    EXPECT_EQ(history::turnRangeRefusal("x", "7", first, last), "From must be a whole number from 0 to 32767");
}

// The month in hand's row holds the ledger as the month began; a line saved since (misc income)
// shows in the history as in the economics window, while a past month keeps its row.
TEST_F(HistoryTest, TheMonthInHandShowsItsLedgerAsItStandsNow) {
    reportRow(a, 9, {{"Income", 50.0}, {"Balance", 40.0}});
    reportRow(a, 10, {{"Income", 100.0}, {"Trade", 5.0}, {"Maintenance", 10.0}, {"Research", 2.0}, {"Balance", 93.0}});
    insert("EconomicTurns", {{"RaceID", a}, {"StartingTurn", 0}, {"Income", 100.0}, {"Trade", 5.0}, {"Maintenance", 10.0},
                             {"Research", 2.0}, {"MiscIncome", 25.0}});
    const economy::Ledger l = economy::readLedger(RaceId(static_cast<int32_t>(a)));
    ASSERT_TRUE(l.found);
    EXPECT_EQ(history::fillGameHistory(9, 10, RaceId(static_cast<int32_t>(a))), 2);
    const QString shown = reports::buildReport(reports::loadLayout("report-turn.rpt"), report())->toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromStdString("remaining balance " + economy::money(l.balance()) + " MCr"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains("remaining balance 93.00 MCr")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("remaining balance 40.00 MCr")) << shown.toStdString();  // a past month as it ended
}

TEST_F(HistoryTest, LongTextsShowTheirEndAndANoteIsSavedWhole) {
    const std::string exact(history::kShowLimit, 'a');
    EXPECT_EQ(history::shownPart(exact).text, exact);
    const std::string longer = "b" + exact;
    const auto shown = history::shownPart(longer);
    EXPECT_EQ(shown.text.size(), history::kShownTail);
    EXPECT_EQ(shown.hidden + shown.text, longer);

    reportRow(a, 5, {{"Notes", longer}});
    auto note = history::readTurnNote(vt::test::spaceMaster(),  RaceId(static_cast<int32_t>(a)), 5);
    ASSERT_TRUE(note.found);
    EXPECT_EQ(note.note.text.size(), history::kShownTail);
    history::SaveTurnNote save{vt::test::spaceMaster(), RaceId(static_cast<int32_t>(a)), 5, note.note.hidden, note.note.text + "!"};
    ASSERT_TRUE(run(save).done);
    EXPECT_TRUE(db().scalar("select Notes = ? from ReportTurn where RaceID = ?", {Variant(longer + "!"), Variant(a)}).toBool());

    EXPECT_FALSE(history::readTurnNote(vt::test::spaceMaster(),  RaceId(static_cast<int32_t>(a)), 4).found);
    history::SaveTurnNote lost{vt::test::spaceMaster(), RaceId(static_cast<int32_t>(a)), 4, "", "lost?"};
    const CommandResult refused = run(lost);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.refusal, "There is no history record of this race for turn 4: the note was not saved");
    EXPECT_EQ(db().scalar("select count(*) from ReportTurn where RaceID = ? and GameTurn = 4", {Variant(a)}).toLong(), 0);
}

TEST_F(HistoryTest, RaceEventsAskForThePasswordOfAnotherRace) {
    appendText(db(), TextLog::RaceHistory, b, "Turn 1: founded\r\n");
    setLoggedOnRace(RaceId(a));
    auto refused = history::raceEvents(askRaceAccess(RaceId(static_cast<int32_t>(b))), RaceId(static_cast<int32_t>(b)));
    EXPECT_FALSE(refused.granted);
    EXPECT_EQ(refused.text, history::kEventsRefused);
    dlg.passwords.push_back("pw-b");
    EXPECT_EQ(history::raceEvents(askRaceAccess(RaceId(static_cast<int32_t>(b))), RaceId(static_cast<int32_t>(b))).text, "Turn 1: founded\r\n");
    setSpaceMasterMode(true);
    EXPECT_TRUE(history::raceEvents(askRaceAccess(RaceId(static_cast<int32_t>(b))), RaceId(static_cast<int32_t>(b))).granted);
    EXPECT_EQ(history::raceEvents(askRaceAccess(RaceId(static_cast<int32_t>(a))), RaceId(static_cast<int32_t>(a))).text, "");
}

TEST_F(HistoryTest, ChartsPlaceEachRacesFiguresAtTheirTurns) {
    using charts::Info;
    // Races, none ticked to be charted: the message says which box charts them.
    EXPECT_EQ(charts::chartData(spaceMaster(), Info::Production, false, 8).problem,
              std::string(charts::kNoRaces) + "\n\n" + charts::kNoRaceTicked);
    db().execute("update Race set ChartShow = 1 where RaceID in (?, ?)", {Variant(a), Variant(b)});
    db().execute("update Race set GovTypeID = 2 where RaceID = ?", {Variant(b)});
    insert("HistoricalData", {{"RaceID", b}, {"GameTurn", 5}, {"Production", 50.0}});
    EXPECT_EQ(charts::chartData(spaceMaster(), Info::Production, false, 8).problem, charts::kNoHistory);  // one row only
    for (int t : {5, 6, 9})
        insert("HistoricalData", {{"RaceID", a}, {"GameTurn", t}, {"Production", 10.0 * t}, {"Occupation", 1.0},
                                  {"Trade", 2.0}});

    const auto data = charts::chartData(spaceMaster(), Info::Combined, false, 8);
    EXPECT_EQ(data.problem, "");
    EXPECT_EQ(data.title, "Combined Income");
    ASSERT_EQ(data.turnLabels.size(), 8u);
    EXPECT_EQ(data.turnLabels.front(), " 1");
    ASSERT_EQ(data.series.size(), 2u);
    const auto& s = data.series[0];
    EXPECT_EQ(s.name, "Arcturan League");
    EXPECT_FALSE(s.values[3]);
    EXPECT_EQ(*s.values[4], 53.0);
    EXPECT_EQ(*s.values[5], 63.0);
    EXPECT_FALSE(s.values[7]);  // turn 9 lies after the current turn
    EXPECT_EQ(*data.series[1].values[4], 50.0);

    const auto players = charts::chartData(spaceMaster(), Info::Trade, true, 8);
    ASSERT_EQ(players.series.size(), 1u);
    EXPECT_EQ(players.title, "Income from Trade");
    EXPECT_EQ(*players.series[0].values[4], 2.0);
}

}  // namespace
}  // namespace vt::test
