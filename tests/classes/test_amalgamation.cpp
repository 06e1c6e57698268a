// Amalgamating one race into another: the fourteen tables with their clash names, research,
// trade partners, the month's ledger, the weighted statistics and settings, the report and the
// window's checks.
#include <QComboBox>
#include <QPlainTextEdit>

#include "classes/amalgamation.h"
#include "classes/ui/frmAmalgamation.h"
#include "vtdb/rulecheck.h"
#include "class_fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace amalgamation;

class AmalgamationTest : public ClassTest {
protected:
    // race (Terrans) receives, other (Zeth) gives.
    std::string names(const std::string& table, const std::string& column, long long r) {
        return value("select group_concat(" + column + ", ',') from (select " + column + " from " + table +
                     " where RaceID = ? order by rowid)",
                     {Variant(r)}).toTextOr("");
    }
    long long design(long long r, const std::string& name) { return build::design(db(), r).name(name).insert(); }
};

TEST_F(AmalgamationTest, ClashingNamesTakeTheFirstFreeNumberAndEveryTableMoves) {
    db().execute("delete from ShipClass");
    db().execute("delete from ShipDesign");
    design(race, "Nova");
    design(race, "Comet (2)");
    design(other, "nova");
    design(other, "Comet");
    design(other, "Nova (2)");
    design(other, "Comet (2)");
    build::shipClass(db(), design(race, "Kite")).name("Kite").insert();
    build::shipClass(db(), design(other, "Hawk")).name("Kite").insert();
    build::shipClass(db(), design(other, "Kite Design")).name("Lance").insert();
    const long long fleetOfOther = build::fleet(db(), other).name("Raiders").insert().id;
    insert("Ranks", {{"RaceID", other}});
    insert("AdminCommand", {{"RaceID", other}, {"ACDescription", "Rim"}});
    insert("SystemItem", {{"RaceID", other}});
    std::string report;
    changeOwnership(RaceId(other), RaceId(race), report);
    EXPECT_EQ(names("ShipDesign", "Name", race),
              "Nova,Comet (2),nova (3),Comet,Nova (2),Comet (2) (2),Kite,Hawk,Kite Design");
    EXPECT_EQ(names("ShipClass", "ClassName", race), "Kite,Kite (2),Lance");
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(fleetOfOther)}).toLongLong(), race);
    for (const char* t : {"ShipDesign", "ShipClass", "Fleet", "Ship", "Ranks", "Commander", "AdminCommand", "Shipyards",
                          "ShipyardTask", "RacePCF", "CFNTasks", "GovtPool", "DSBPosition", "SystemItem"})
        EXPECT_EQ(count(t, "RaceID = ?", {Variant(other)}), 0) << t;
    EXPECT_EQ(report,
              "Changing ownership of ship designs\r\nChanging ownership of ship classes\r\nChanging ownership of fleets\r\n"
              "Changing ownership of ships\r\nCombining rank structures\r\nMoving commanders\r\n"
              "Changing ownership of admin commands\r\nChanging ownership of shipyard complexes\r\n"
              "Changing ownership of shipyard tasks\r\nChanging ownership of PCFs\r\nChanging ownership of CFN Tasks\r\n"
              "Changing ownership of government pool freighters\r\nChanging ownership of DSB-Xr\r\n"
              "Changing ownership of System Items\r\n");
}

TEST_F(AmalgamationTest, ResearchMovesOrTeachesAndTradePartnersPassWithoutTriangles) {
    auto tech = [&](long long r, int techID, int state, double points) {
        insert("RaceTech", {{"RaceID", r}, {"TechID", techID}, {"Researching", state}, {"Points", points}});
    };
    tech(other, 1, 2, 0);   // known; the receiver researches it
    tech(race, 1, 3, 12);
    tech(other, 2, 1, 9);   // researched; the receiver knows it
    tech(race, 2, 0, 0);
    tech(other, 3, 1, 5);   // both research it
    tech(race, 3, 1, 7);
    tech(other, 4, 1, 4);   // the giver's alone
    combineResearch(RaceId(other), RaceId(race));
    EXPECT_EQ(value("select Researching || '/' || Points from RaceTech where RaceID = ? and TechID = 1", {Variant(race)}).toText(), "2/12.0");
    EXPECT_EQ(value("select Points from RaceTech where RaceID = ? and TechID = 3", {Variant(race)}).toDoubleOr(0), 7);
    EXPECT_EQ(value("select Researching || '/' || Points from RaceTech where RaceID = ? and TechID = 4", {Variant(race)}).toText(), "1/4.0");
    EXPECT_EQ(count("RaceTech", "RaceID = ?", {Variant(other)}), 3);

    const long long p = build::race(db(), gameID).title("P").insert(), q = build::race(db(), gameID).title("Q").insert(),
                    s = build::race(db(), gameID).title("S").insert();
    auto trade = [&](long long a, long long b) { insert("Trade", {{"Race1ID", a}, {"Race2ID", b}}); };
    trade(other, race);
    trade(other, p);
    trade(p, other);  // both orders: one new row
    trade(race, q);
    trade(s, race);   // already a partner, stored the other way
    trade(other, s);
    rationaliseTrade(RaceId(race), RaceId(other));
    EXPECT_EQ(count("Trade", "Race1ID = ? or Race2ID = ?", {Variant(other), Variant(other)}), 0);
    EXPECT_EQ(count("Trade", "Race1ID = ? and Race2ID = ?", {Variant(race), Variant(p)}), 1);
    EXPECT_EQ(count("Trade", "Race1ID = ? and Race2ID = ?", {Variant(s), Variant(race)}), 1);
    EXPECT_EQ(count("Trade", "1", {}), 3);
}

TEST_F(AmalgamationTest, TheLedgerAddsUpAndTheGiversFiguresGoToZero) {
    insert("EconomicTurns", {{"RaceID", race}, {"StartingBalance", 500.0}, {"Research", 25.0}, {"GovtCFNQ", 1.5}});
    insert("EconomicTurns", {{"RaceID", other}, {"StartingBalance", 200.0}, {"Research", 40.0}, {"Income", 30.0}});
    combineEconomics(RaceId(other), RaceId(race));
    EXPECT_EQ(value("select StartingBalance || '/' || Income || '/' || Research || '/' || GovtCFNQ from EconomicTurns "
                    "where RaceID = ?", {Variant(race)}).toText(), "700.0/30.0/25.0/1.5");
    EXPECT_EQ(value("select StartingBalance || '/' || Income || '/' || Research from EconomicTurns where RaceID = ?",
                    {Variant(other)}).toText(), "0.0/0.0/40.0");
}

// The month's end booked each race's trade into its ledger, its turn report and its chart figures;
// the amalgamation carries the giver's month on in the receiver's ledger, and `vtdb check` finds
// the reports as they are, since each keeps what its race earned. A report the month did not
// write so is still named.
TEST_F(AmalgamationTest, TheTurnReportsKeepWhatEachRaceTradedAndTheCheckFindsThemSound) {
    // The fixture's classes are not what the check is about.
    auto reports = [] {
        std::vector<std::string> out;
        for (const std::string& p : tools::ruleProblems())
            if (p.starts_with("turn report")) out.push_back(p);
        return out;
    };
    for (const auto& [r, trade] : {std::pair{race, 368.09}, std::pair{other, 725.2}}) {
        insert("EconomicTurns", {{"RaceID", r}, {"Trade", trade}});
        insert("ReportTurn", {{"GameID", gameID}, {"RaceID", r}, {"GameTurn", 7}, {"Trade", trade}});
        insert("HistoricalData", {{"RaceID", r}, {"GameTurn", 7}, {"Trade", trade}});
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
    Amalgamate merge{spaceMaster(), RaceId(race), RaceId(other), {}};
    ASSERT_TRUE(run(merge).done);
    EXPECT_DOUBLE_EQ(value("select Trade from EconomicTurns where RaceID = ?", {Variant(race)}).toDouble(), 368.09 + 725.2);
    EXPECT_EQ(value("select group_concat(Trade, '/') from (select Trade from ReportTurn order by RaceID)").toText(), "368.09/725.2");
    EXPECT_EQ(reports(), std::vector<std::string>{});
    db().execute("update ReportTurn set Trade = 12 where RaceID = ?", {Variant(race)});
    EXPECT_EQ(reports(),
              std::vector<std::string>{"turn report of race " + std::to_string(race) + " for turn 7 gives trade 12.00 where the month booked 368.09"});
}

TEST(AmalgamationStats, WeightsByPopulationAndRoundsHalfToEven) {
    EXPECT_EQ(weightedStat(4, 300, 10, 100), 6);  // 5.5
    EXPECT_EQ(weightedStat(4, 100, 5, 100), 4);   // 4.5
    EXPECT_EQ(weightedStat(7, 250, 3, 0), 7);     // a giver without population weighs nothing
    EXPECT_EQ(weightedStat(7, 0, 3, 0), 7);       // no population at all: the receiver's value
}

TEST_F(AmalgamationTest, TheSequenceCombinesTheRacesOnceAndReports) {
    db().execute("update Race set RaceName = RaceTitle");
    db().execute("update Race set Militancy = 4, Determination = 6, Chauvanism = 2, Outlook = 4, MinSystem = 10, "
                 "MaxSystem = 40, TechLevel = 3, ResearchPoints = 9, ResearchType = 2, Contacts = 2, MissileFund = 10, "
                 "FighterFund = 1, HI3 = 0, HI5 = 1, BaseGradeID = 1, MapSize = 2 where RaceID = ?", {Variant(race)});
    db().execute("update Race set Militancy = 10, Determination = 6, Chauvanism = 2, Outlook = 6, MinSystem = 30, "
                 "MaxSystem = 60, TechLevel = 5, Contacts = 3, MissileFund = 5, FighterFund = 2, HI3 = 1, HI5 = 0, "
                 "BaseGradeID = 4, AtWar = 1, MapSize = 5 where RaceID = ?", {Variant(other)});
    build::system(db(), gameID).number(1).planet("T", {{"RaceID", race}, {"Population", 300.0}})
        .planet("T", {{"RaceID", other}, {"Population", 100.0}}).insert();
    insert("EconomicTurns", {{"RaceID", race}});
    insert("EconomicTurns", {{"RaceID", other}});
    const std::string report = amalgamate(RaceId(other), RaceId(race));
    EXPECT_EQ(value("select Militancy || '/' || Determination || '/' || Chauvanism || '/' || Outlook || '/' || MinSystem "
                    "|| '-' || MaxSystem || '/' || TechLevel || '/' || ResearchPoints || ResearchStatus || ResearchType || "
                    "'/' || Contacts || '/' || MissileFund || '/' || FighterFund || '/' || HI3 || HI5 || '/' || BaseGradeID "
                    "|| AtWar || '/' || MapSize from Race where RaceID = ?",
                    {Variant(race)}).toText(),
              "6/6/2/5/10-60/5/001/5/15.0/3.0/11/10/5");
    EXPECT_EQ(value("select Contacts || '/' || MissileFund || '/' || FighterFund || '/' || Amalgamated from Race where RaceID = ?",
                    {Variant(other)}).toText(), "0/0.0/0.0/1");
    EXPECT_EQ(count("Planet", "RaceID = ?", {Variant(race)}), 2);
    EXPECT_NE(report.find("Old Zeth Stats:\r\nMilitancy: 10\r\nDetermination: 6\r\nChauvanism: 2\r\nOutlook: 6\r\n"
                          "Population: 100\r\n\r\n"), std::string::npos);
    EXPECT_NE(report.find("New Terrans Stats:\r\nMilitancy: 6\r\nDetermination: 6\r\nChauvanism: 2\r\nOutlook: 5\r\n"
                          "Population: 400\r\n\r\n"), std::string::npos);
    EXPECT_NE(report.find("As the Zeth has a higher economic level than the Terrans, the economic level of the "
                          "amalgamated race has been set to TL5\r\n\r\n"), std::string::npos);
    EXPECT_EQ(report.find("is smaller than"), std::string::npos);  // the receiver is the larger
    EXPECT_TRUE(report.ends_with("Political relationships and commnication status is a complex area which is best done "
                                 "manually\r\n\r\n"));

    // A second run, or a race into itself, is refused; and only the Space Master may.
    Amalgamate again{spaceMaster(), RaceId(race), RaceId(other), {}};
    EXPECT_EQ(run(again).refusal, amalgamation::kAlreadyDone);
    Amalgamate itself{spaceMaster(), RaceId(race), RaceId(race), {}};
    EXPECT_EQ(run(itself).refusal, amalgamation::kSameRace);
    Amalgamate player{playerOf(race), RaceId(race), RaceId(other), {}};
    EXPECT_EQ(run(player).refusal, kRefereeOnly);
}

TEST_F(AmalgamationTest, TheWindowChecksItsChoicesAndAsksFirst) {
    ui::frmAmalgamation w;
    auto* giver = child<QComboBox>(w, "cboRace");
    auto* receiver = child<QComboBox>(w, "cboReceiveRace");
    EXPECT_EQ(giver->currentText(), "Terrans");  // the logged-on race gives
    EXPECT_EQ(receiver->currentIndex(), -1);
    click(w, "cmdAmalgamate");
    EXPECT_TRUE(dlg.sawText(amalgamation::kSelectReceiver));
    giver->setCurrentIndex(giver->findText("Zeth"));
    receiver->setCurrentIndex(receiver->findText("Terrans"));
    click(w, "cmdAmalgamate");  // no Space Master password typed
    EXPECT_TRUE(dlg.sawText(amalgamation::kNoPermission));
    setSpaceMasterMode(true);
    dlg.answers.push_back(Answer::No);
    click(w, "cmdAmalgamate");
    EXPECT_TRUE(dlg.sawText("Are you really sure you want the Zeth to give everything they possess to the Terrans"));
    EXPECT_EQ(count("ShipClass", "RaceID = ?", {Variant(other)}), 1);
    dlg.answers.push_back(Answer::Yes);
    click(w, "cmdAmalgamate");
    EXPECT_EQ(count("ShipClass", "RaceID = ?", {Variant(other)}), 0);
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtAmal")->toPlainText().startsWith("Moving trading partners of"));
    EXPECT_EQ(items(giver).size(), 2);  // the giver stays listed
}

}  // namespace
}  // namespace vt::test
