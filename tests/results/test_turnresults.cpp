// Turn results: each race's PDF holds what its player may see of the month (its letters, turn
// report, fleets and ships, yard tasks, ledger and research) and nothing of another race.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QProgressBar>

#include <filesystem>
#include <fstream>

#include "core/messages.h"
#include "core/state.h"
#include "results/turnresults.h"
#include "results/ui/frmTurnResults.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/widgets.h"

namespace fs = std::filesystem;

namespace vt::results::test {

namespace {

namespace build = vt::test::build;

class TurnResults : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Road").turn(5).insert();
        game().nGameID = gameID;
        game().nGameTurn = 5;
        // Two races share one system, each under a name of its own.
        terrans = build::race(db(), gameID).title("Terran Federation").insert();
        kzin = build::race(db(), gameID).title("Kzin Patriarchy").insert();
        const auto shared = build::system(db(), gameID).number(1).surveyedBy(terrans, "Sol").surveyedBy(kzin, "Kzinti Prime").insert();
        const auto hidden = build::system(db(), gameID).number(2).surveyedBy(kzin, "Secret Base").insert();
        const long long tDesign = build::design(db(), terrans).insert(), kDesign = build::design(db(), kzin).insert();
        const long long tClass = build::shipClass(db(), tDesign).name("Kestrel").insert();
        const long long kClass = build::shipClass(db(), kDesign).name("Ripper").insert();
        build::fleet(db(), terrans).name("Alpha Fleet").at(shared.id).ship(tClass, "TFS Endeavour").insert();
        build::fleet(db(), terrans).name("Deep Patrol").at(hidden.id).insert();  // at a system it has no record of
        build::fleet(db(), kzin).name("Claw Fleet").at(shared.id).ship(kClass, "Fang of Rrowr").insert();
        for (long long r : {terrans, kzin}) {
            insert("ReportTurn", {{"GameID", gameID}, {"RaceID", r}, {"GameTurn", 5}, {"Construction", r == terrans ? "Built TFS Endeavour" : "Built Fang of Rrowr"}});
            insert("EconomicTurns", {{"RaceID", r}, {"Income", r == terrans ? 1234.5 : 777.25}});
            insert("ShipyardTask", {{"GameID", gameID}, {"RaceID", r}, {"UnitName", r == terrans ? "TFS Resolute" : "Claw of Chmee"},
                                    {"TaskDescription", "Build"}, {"TotalSpaces", 10.0}});
        }
        AddRaceMessage(RaceId(static_cast<int32_t>(terrans)), msgtype::Diplomatic, "Ambassador", "Greetings from Earth", "Our envoy arrives.", "", 5);
        AddRaceMessage(RaceId(static_cast<int32_t>(kzin)), msgtype::Diplomatic, "War Council", "Plans of conquest", "Strike at dawn.", "", 5);
        AddRaceMessage(RaceId(static_cast<int32_t>(terrans)), msgtype::Diplomatic, "Ambassador", "An old letter", "Last month's news.", "", 4);
    }
    long long gameID = 0, terrans = 0, kzin = 0;
};

TEST_F(TurnResults, EachRaceSeesItsOwnMonthAndNothingOfAnother) {
    const std::string t = resultsHtml(gameID, RaceId(terrans), 5);
    const std::string k = resultsHtml(gameID, RaceId(kzin), 5);
    struct Case {
        const std::string* html;
        std::vector<const char*> own, others;
    };
    const Case cases[] = {
        {&t,
         {"Terran Federation", "Greetings from Earth", "Built TFS Endeavour", "Alpha Fleet", "Deep Patrol", "TFS Endeavour", "Kestrel",
          "At Sol", "Unknown system", "TFS Resolute", "1234.50"},
         {"Kzin", "Plans of conquest", "Claw Fleet", "Fang of Rrowr", "Ripper", "Kzinti Prime", "Secret Base", "Claw of Chmee",
          "777.25", "An old letter"}},
        {&k,
         {"Kzin Patriarchy", "Plans of conquest", "Built Fang of Rrowr", "Claw Fleet", "Fang of Rrowr", "Ripper", "At Kzinti Prime",
          "Claw of Chmee", "777.25"},
         {"Terran", "Greetings from Earth", "Alpha Fleet", "Deep Patrol", "TFS", "Kestrel", "At Sol", "1234.50"}},
    };
    for (const auto& c : cases) {
        for (const char* s : c.own) EXPECT_NE(c.html->find(s), std::string::npos) << "missing " << s;
        for (const char* s : c.others) EXPECT_EQ(c.html->find(s), std::string::npos) << "shows " << s;
    }
    EXPECT_THROW(resultsHtml(gameID, RaceId(9999), 5), VtError);
}

TEST_F(TurnResults, OnePdfPerChosenRaceNamedByTurnAndRace) {
    int calls = 0;
    const auto files = writeResults(gameID, 5, {RaceId(terrans), RaceId(kzin)}, dir / kFolderName,
                                    [&calls](int done, int total) {
                                        ++calls;
                                        EXPECT_EQ(total, 2);
                                        EXPECT_EQ(done, calls);
                                    });
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(files[0].filename().string(), "turn5-race" + std::to_string(terrans) + "-Terran Federation.pdf");
    for (const auto& f : files) {
        ASSERT_TRUE(fs::is_regular_file(f)) << f;
        std::ifstream in(f, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
    }
    EXPECT_EQ(fileName(5, RaceId(3), "A/B: C?"), "turn5-race3-A_B_ C_.pdf");
}

TEST_F(TurnResults, TheWindowWritesTheChosenRacesWithItsProgressBar) {
    ui::frmTurnResults w;
    ASSERT_EQ(w.model()->rowCount(), 2);
    const auto files = w.cmdWrite_Click();
    EXPECT_EQ(files.size(), 2u);
    auto* bar = vt::test::child<QProgressBar>(w, "barProgress");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(dlg.sawText("2 result files written"));
    for (const auto& f : files) EXPECT_EQ(f.parent_path(), fs::absolute(db().path()).parent_path() / kFolderName);
    // Nothing chosen: said, nothing written.
    vt::test::child<QAbstractItemView>(w, "grdRaces")->clearSelection();
    EXPECT_TRUE(w.cmdWrite_Click().empty());
    EXPECT_TRUE(dlg.sawText(kNoRacesChosen));
}

}  // namespace

}  // namespace vt::results::test
