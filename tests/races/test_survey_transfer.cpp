// Survey knowledge handed from race to race: the merge of records, the standing transfers and the
// Space Master's full knowledge of the game.
#include "core/loggedon.h"
#include "core/statereset.h"
#include "races/survey_transfer.h"
#include "core/monthrun.h"
#include "races/systemknowledge.h"
#include "races/warpknowledge.h"
#include "supply/network.h"
#include "core/command.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/access.h"
#include "core/action.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class SurveyTransferTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameID = build::game(db()).name("Survey").hashedSMPassword("master").insert();
        setCurrentGameId(GameId(gameID));
        setMasterPassword(db().scalar("select SMPassword from Game where GameID = ?", {Variant(gameID)}).toText());
        giver = build::race(db(), gameID).title("Givers").hashedPassword("g").insert();
        taker = build::race(db(), gameID).title("Takers").hashedPassword("t").insert();
        setLoggedOnRace(RaceId(giver));
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    void survey(long long race, long long sys, std::vector<std::pair<std::string, Variant>> cols) {
        cols.insert(cols.begin(), {{"RaceID", race}, {"SystemID", sys}});
        insert("RaceSysSurvey", cols);
    }
    Variant col(long long race, long long sys, const char* c) {
        return db().scalar(std::string("select ") + c + " from RaceSysSurvey where RaceID = ? and SystemID = ?",
                           {Variant(race), Variant(sys)});
    }
    long long count(const char* sql, Params p = {}) { return db().scalar(sql, p).toLong(); }
    long long transfers() { return count("select count(*) from SurveyTransfer"); }

    long long gameID = 0, giver = 0, taker = 0;
};

TEST_F(SurveyTransferTest, CopyAddsWhatTheReceiverLacksAndHandsOverControl) {
    long long s = build::system(db(), gameID).number(4).insert().id;
    survey(giver, s, {{"Name", "Far Light"}, {"ControlRaceID", giver}, {"Probe", 1}, {"RoughPoints", 120},
                      {"DetailedPoints", 80}, {"HWPoints", 1}, {"NHWPoints", 2}, {"AstPoints", 3}, {"CHWPoints", 4},
                      {"CNHWPoints", 5}, {"CAstPoints", 6}, {"TurnDiscovered", 7}, {"LastSaved", 8},
                      {"ICNStatus", 3}, {"Xcor", 11}, {"Ycor", 12}, {"SensorNet", 1}});
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    EXPECT_EQ(col(taker, s, "Name").toText(), "Far Light");
    EXPECT_EQ(col(taker, s, "ControlRaceID").toLong(), taker);
    const std::pair<const char*, long> same[] = {{"Probe", 1},     {"RoughPoints", 120}, {"DetailedPoints", 80},
                                                 {"HWPoints", 1},  {"NHWPoints", 2},     {"AstPoints", 3},
                                                 {"CHWPoints", 4}, {"CNHWPoints", 5},    {"CAstPoints", 6},
                                                 {"TurnDiscovered", 7}, {"LastSaved", 8}, {"ICNStatus", 3},
                                                 {"Xcor", 11},     {"Ycor", 12},         {"SensorNet", 0}};
    for (auto [c, v] : same) EXPECT_EQ(col(taker, s, c).toLong(), v) << c;
    // The giver's record is untouched.
    EXPECT_EQ(col(giver, s, "ControlRaceID").toLong(), giver);
}

TEST_F(SurveyTransferTest, CopyMergesSharedRecordsKeepingTheGreaterValues) {
    long long other = build::race(db(), gameID).title("Others").insert();
    long long s = build::system(db(), gameID).number(1).insert().id;
    survey(giver, s, {{"Name", "Giver name"}, {"RoughPoints", 200}, {"DetailedPoints", 10}, {"Probe", 1},
                      {"ControlRaceID", giver}, {"Xcor", 99}});
    survey(taker, s, {{"Name", "Own name"}, {"RoughPoints", 50}, {"DetailedPoints", 40}, {"Probe", 0},
                      {"ControlRaceID", giver}, {"Xcor", 5}});
    // The receiver's home system keeps its own mark.
    long long h = build::system(db(), gameID).number(2).insert().id;
    survey(giver, h, {{"Probe", 1}, {"ControlRaceID", other}});
    survey(taker, h, {{"Probe", 6}, {"ControlRaceID", other}});
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    EXPECT_EQ(col(taker, s, "Name").toText(), "Own name");
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 200);
    EXPECT_EQ(col(taker, s, "DetailedPoints").toLong(), 40);
    EXPECT_EQ(col(taker, s, "Probe").toLong(), 1);
    EXPECT_EQ(col(taker, s, "Xcor").toLong(), 5);
    EXPECT_EQ(col(taker, s, "ControlRaceID").toLong(), taker);
    EXPECT_EQ(col(taker, h, "Probe").toLong(), 6);
    EXPECT_EQ(col(taker, h, "ControlRaceID").toLong(), other);
}

// A standing exchange repeats every month: a gift with nothing new in it writes no record, and one
// new survey writes only the record it raises.
TEST_F(SurveyTransferTest, AGiftWithNothingNewWritesNothing) {
    long long other = build::race(db(), gameID).title("Others").insert();
    std::vector<long long> systems;
    for (int n = 1; n <= 6; ++n) systems.push_back(build::system(db(), gameID).number(n).insert().id);
    const int icn[][2] = {{2, 3}, {5, 4}, {0, 4}, {1, 0}, {3, 3}, {4, 2}};
    for (std::size_t i = 0; i < systems.size(); ++i) {
        survey(giver, systems[i], {{"RoughPoints", 10 * static_cast<int>(i)}, {"Probe", static_cast<int>(i % 2)}, {"ICNStatus", icn[i][1]},
                                   {"ControlRaceID", i < 3 ? giver : other}});
        survey(taker, systems[i], {{"RoughPoints", 5}, {"ICNStatus", icn[i][0]}});
        const long long wp = insert("WarpPoint", {{"SystemID", systems[i]}});
        insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", wp}, {"Charted", 1}, {"Explored", static_cast<int>(i % 2)}});
    }
    const auto written = [&] {
        const long long before = count("select total_changes()");
        CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
        return count("select total_changes()") - before;
    };
    EXPECT_GT(written(), 0);
    EXPECT_EQ(written(), 0) << "the same gift again";
    db().execute("update RaceSysSurvey set DetailedPoints = 7 where RaceID = ? and SystemID = ?", {Variant(giver), Variant(systems[4])});
    EXPECT_EQ(written(), 1);
    EXPECT_EQ(col(taker, systems[4], "DetailedPoints").toLong(), 7);
}

// A game without systems or warp points gives nothing, and its empty tables of what each race
// knows are not indexed (the library's own checks stop a run that does).
TEST_F(SurveyTransferTest, AGiftInAGameWithoutSystemsOrWarpPointsWritesNothing) {
    insert("SurveyTransfer", {{"GameID", gameID}, {"SendRaceID", giver}, {"ReceiveRaceID", taker}});
    const long long before = count("select total_changes()");
    EXPECT_NO_THROW(CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker))));
    EXPECT_NO_THROW(ApplySurveyTransfers(nullptr));
    EXPECT_EQ(count("select total_changes()"), before);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey") + count("select count(*) from RaceWPSurvey"), 0);
}

TEST_F(SurveyTransferTest, InterconnectionStatusMerge) {
    struct Case { int mine, given, expect; };
    const Case cases[] = {{2, 3, 4}, {3, 2, 4}, {0, 4, 4}, {5, 4, 4}, {1, 0, 1}, {1, 3, 3}, {5, 3, 5}, {2, 2, 2}};
    int n = 10;
    for (const auto& c : cases) {
        long long s = build::system(db(), gameID).number(++n).insert().id;
        survey(giver, s, {{"ICNStatus", c.given}});
        survey(taker, s, {{"ICNStatus", c.mine}});
    }
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    n = 10;
    for (const auto& c : cases) {
        long long s = db().scalar("select SystemID from System where SystemNumber = ?", {Variant(++n)}).toLong();
        EXPECT_EQ(col(taker, s, "ICNStatus").toLong(), c.expect) << c.mine << "+" << c.given;
    }
}

TEST_F(SurveyTransferTest, CopyMergesWarpPoints) {
    long long s = build::system(db(), gameID).number(1).insert().id;
    long long wpNew = insert("WarpPoint", {{"SystemID", s}});
    long long wpShared = insert("WarpPoint", {{"SystemID", s}});
    insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", wpNew}, {"Charted", 1}, {"Explored", 0}});
    insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", wpShared}, {"Charted", 0}, {"Explored", 1}});
    insert("RaceWPSurvey", {{"RaceID", taker}, {"WarpPointID", wpShared}, {"Charted", 1}, {"Explored", 0}});
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    auto wp = [&](long long id, const char* c) {
        return count((std::string("select ") + c + " from RaceWPSurvey where RaceID = ? and WarpPointID = ?").c_str(),
                     {Variant(taker), Variant(id)});
    };
    EXPECT_EQ(wp(wpNew, "Charted"), 1);
    EXPECT_EQ(wp(wpNew, "Explored"), 0);
    EXPECT_EQ(wp(wpShared, "Charted"), 1);
    EXPECT_EQ(wp(wpShared, "Explored"), 1);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(taker)}), 2);
    // Giving twice adds nothing more; giving to oneself changes nothing.
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    CopyRaceSysData(RaceId(static_cast<int32_t>(taker)), RaceId(static_cast<int32_t>(taker)));
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(taker)}), 2);
}

// Give Data after its question was answered Yes.
CommandResult giveData(const RaceAccess& x, long long give, long long receive, bool standing) {
    GiveSurveyData cmd{x, RaceId(static_cast<int32_t>(give)), RaceId(static_cast<int32_t>(receive)), standing};
    return run(cmd);
}

TEST_F(SurveyTransferTest, GiveDataAsksForBothRacesFirst) {
    auto r = giveData(currentAccess(), giver, 0, true);
    EXPECT_EQ(r.refusal, "Please select race to receive system and warp point data");
    EXPECT_EQ(surveyFocus(r.refusal), SurveyFocus::ReceiveRace);
    r = giveData(currentAccess(), 0, taker, true);
    EXPECT_EQ(r.refusal, "Please select race giving system and warp point data");
    EXPECT_EQ(surveyFocus(r.refusal), SurveyFocus::GiveRace);
    EXPECT_EQ(transfers(), 0);
}

TEST_F(SurveyTransferTest, GiveDataRecordsAndEndsStandingTransfers) {
    long long s = build::system(db(), gameID).number(1).insert().id;
    survey(giver, s, {{"RoughPoints", 30}});
    EXPECT_EQ(giveSurveyDataQuestion("Givers", "Takers"),
              "Are you really sure you want the Givers to give all systems and warp point data to the Takers");
    // Ticked twice: one row, copied at once.
    EXPECT_TRUE(giveData(currentAccess(), giver, taker, true).done);
    EXPECT_TRUE(giveData(currentAccess(), giver, taker, true).done);
    EXPECT_EQ(transfers(), 1);
    EXPECT_EQ(count("select GameID from SurveyTransfer"), gameID);
    EXPECT_TRUE(HasSurveyTransfer(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker))));
    EXPECT_FALSE(HasSurveyTransfer(RaceId(static_cast<int32_t>(taker)), RaceId(static_cast<int32_t>(giver))));
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 30);
    // Unticked: copied once more and the row goes.
    db().execute("update RaceSysSurvey set RoughPoints = 90 where RaceID = ?", {Variant(giver)});
    EXPECT_TRUE(giveData(currentAccess(), giver, taker, false).done);
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 90);
    // Unticked without a row: a one-off copy.
    EXPECT_TRUE(giveData(currentAccess(), giver, taker, false).done);
    EXPECT_EQ(transfers(), 0);
    // The same race on both sides: a standing row, nothing copied changes.
    giveData(currentAccess(), giver, giver, true);
    EXPECT_TRUE(HasSurveyTransfer(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(giver))));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(SurveyTransferTest, GiveDataChecksAccessToTheGivingRace) {
    // The giver's access does not cover the Takers: refused, nothing written.
    EXPECT_EQ(giveData(currentAccess(), taker, giver, true).refusal, kRaceNotCovered);
    EXPECT_EQ(transfers(), 0);
    dlg.passwords = {"t"};
    const RaceAccess toTakers = askRaceAccess(RaceId(static_cast<int32_t>(taker)));
    EXPECT_TRUE(giveData(toTakers, taker, giver, true).done);
    EXPECT_EQ(transfers(), 1);
}

TEST_F(SurveyTransferTest, MonthlyStepRepeatsTheCurrentGamesTransfersAndKeepsThem) {
    long long otherGame = build::game(db()).name("Other").insert();
    long long a = build::race(db(), otherGame).insert();
    long long b = build::race(db(), otherGame).insert();
    long long s = build::system(db(), gameID).number(1).insert().id;
    long long t = build::system(db(), otherGame).number(1).insert().id;
    survey(giver, s, {{"RoughPoints", 10}});
    survey(a, t, {{"RoughPoints", 10}});
    insert("SurveyTransfer", {{"SendRaceID", giver}, {"ReceiveRaceID", taker}, {"GameID", gameID}});
    insert("SurveyTransfer", {{"SendRaceID", a}, {"ReceiveRaceID", b}, {"GameID", otherGame}});
    // Transfers from or to a deleted race are dropped, not applied.
    insert("SurveyTransfer", {{"SendRaceID", 999}, {"ReceiveRaceID", taker}, {"GameID", gameID}});
    insert("SurveyTransfer", {{"SendRaceID", giver}, {"ReceiveRaceID", 998}, {"GameID", gameID}});
    survey(999, t, {{"RoughPoints", 5}});
    ApplySurveyTransfers();
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 10);
    EXPECT_TRUE(col(taker, t, "RoughPoints").isEmpty());
    EXPECT_TRUE(col(998, s, "RoughPoints").isEmpty());
    EXPECT_TRUE(col(b, t, "RoughPoints").isEmpty());
    EXPECT_EQ(transfers(), 2);
    ApplySurveyTransfers();  // applied again next month
    EXPECT_EQ(transfers(), 2);
}

// The month's transfers run in order, so a chain passes on what the gift before it brought; a
// warp point value other than 0 or 1 is copied as it is, and a 1 given raises it.
TEST_F(SurveyTransferTest, AChainOfTransfersPassesOnRecordsAndOtherValues) {
    const long long third = build::race(db(), gameID).title("Thirds").insert();
    const long long s = build::system(db(), gameID).number(1).insert().id;
    survey(giver, s, {{"RoughPoints", 30}, {"ControlRaceID", giver}});
    std::vector<long long> wps;
    for (int i = 0; i < 3; ++i) wps.push_back(insert("WarpPoint", {{"SystemID", s}}));
    const std::pair<Variant, Variant> given[] = {{2, 0.5}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < wps.size(); ++i)
        insert("RaceWPSurvey",
               {{"RaceID", giver}, {"WarpPointID", wps[i]}, {"Charted", given[i].first}, {"Explored", given[i].second}});
    insert("RaceWPSurvey", {{"RaceID", taker}, {"WarpPointID", wps[2]}, {"Charted", 3}, {"Explored", 0}});
    insert("SurveyTransfer", {{"SendRaceID", giver}, {"ReceiveRaceID", taker}, {"GameID", gameID}});
    insert("SurveyTransfer", {{"SendRaceID", taker}, {"ReceiveRaceID", third}, {"GameID", gameID}});
    ApplySurveyTransfers();
    EXPECT_EQ(col(third, s, "RoughPoints").toLong(), 30);
    EXPECT_EQ(col(third, s, "ControlRaceID").toLong(), third) << "each giver in turn shows the system as its receiver's";
    auto wp = [&](long long race, long long id) {
        return db().scalar("select Charted || '/' || Explored from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                           {Variant(race), Variant(id)}).toTextOr("none");
    };
    for (long long race : {taker, third}) {
        EXPECT_EQ(wp(race, wps[0]), "2/0.5") << race;
        EXPECT_EQ(wp(race, wps[1]), "1/0") << race;
        EXPECT_EQ(wp(race, wps[2]), "1/1") << race;
    }
}

// The month's exchange takes the supply networks' reading of the warp point records only while no
// row of them has been written since: a record changed after the reading is given as it stands.
TEST_F(SurveyTransferTest, TheMonthsExchangeTakesAReadingOfTheWarpPointsOnlyWhileItStands) {
    const long long s = build::system(db(), gameID).number(1).insert().id;
    const long long wp = insert("WarpPoint", {{"SystemID", s}});
    const long long given = insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", wp}, {"Charted", 1}, {"Explored", 0}});
    insert("SurveyTransfer", {{"SendRaceID", giver}, {"ReceiveRaceID", taker}, {"GameID", gameID}});
    month::Readings readings;
    readings.keep(WarpKnowledge::read(db()));
    db().execute("update RaceWPSurvey set Explored = 1 where RaceWPSurvey = ?", {Variant(given)});
    ApplySurveyTransfers(&readings);
    EXPECT_EQ(db().scalar("select Charted || '/' || Explored from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                          {Variant(taker), Variant(wp)}).toTextOr("none"),
              "1/1");
    // One that stands is taken in place of a read of the table (nothing is left to give now).
    const auto statements = [&](const month::Readings* r) { return statementsOf([&] { ApplySurveyTransfers(r); }); };
    const long long aRead = statementsOf([&] { readings.keep(WarpKnowledge::read(db())); });
    EXPECT_GT(aRead, 0);
    EXPECT_EQ(statements(&readings), statements(nullptr) - aRead);
}

// The month's exchange takes the reading of the survey rows while what the races know stands: the
// supply figures written since change none of it, any other write of a record has it read anew.
TEST_F(SurveyTransferTest, TheMonthsExchangeTakesTheSurveyReadingWhileWhatTheRacesKnowStands) {
    const long long s = build::system(db(), gameID).number(1).insert().id;
    survey(giver, s, {{"RoughPoints", 30}});
    survey(taker, s, {{"RoughPoints", 10}});
    insert("SurveyTransfer", {{"SendRaceID", giver}, {"ReceiveRaceID", taker}, {"GameID", gameID}});
    month::Readings readings;
    readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db())));
    db().execute("update RaceSysSurvey set RoughPoints = 50 where RaceID = ?", {Variant(giver)});
    ApplySurveyTransfers(&readings);
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 50);

    const auto statements = [&](const month::Readings* r) { return statementsOf([&] { ApplySurveyTransfers(r); }); };
    const long long read = statements(nullptr);
    // The reading stands in for one read of the table, which costs what the reading did less the
    // room it makes for its rows first (the table's last rowid asked).
    const long long aRead = -1 +
        statementsOf([&] { readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db()))); });
    EXPECT_GT(aRead, 0);
    supply::UpdateSystemSupplyUsed(RaceId(taker), SystemId(s), 5);
    supply::ResetSupplyUsedStatus();
    EXPECT_EQ(statements(&readings), read - aRead);
    // Told figure writes and another write together: the other one still counts.
    readings.keep(std::shared_ptr<const SystemKnowledge>(SystemKnowledge::read(db())));
    supply::UpdateSystemSupplyUsed(RaceId(taker), SystemId(s), 5);
    db().execute("update RaceSysSurvey set RoughPoints = 60 where RaceID = ?", {Variant(giver)});
    ApplySurveyTransfers(&readings);
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 60);
}

TEST_F(SurveyTransferTest, AllSystemDataIsForTheSpaceMasterOnly) {
    long long s = build::system(db(), gameID).number(1).insert().id;
    auto giveAll = [&](const RaceAccess& x, RaceId r) {
        GiveAllSystemData cmd{x, r};
        return run(cmd);
    };
    EXPECT_EQ(giveAll(spaceMaster(), RaceId()).refusal, kSelectARace);
    // A player's access, even to the race itself, and a refused Space Master password give nothing.
    dlg.passwords = {"nope"};
    for (const RaceAccess& a : {playerOf(taker), askSpaceMasterAccess()})
        EXPECT_EQ(giveAll(a, RaceId(taker)).refusal, kRefereeOnly);
    EXPECT_EQ(dlg.shown.front().text, "Please Enter SM Password");
    EXPECT_TRUE(col(taker, s, "Name").isEmpty());
    // The right password works without switching Space Master mode on.
    dlg.passwords = {"master"};
    EXPECT_TRUE(giveAll(askSpaceMasterAccess(), RaceId(taker)).done);
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_EQ(col(taker, s, "Name").toText(), "System 1");
}

TEST_F(SurveyTransferTest, AllSystemDataFillsOnlyMissingRecordsOfTheCurrentGame) {
    setSpaceMasterMode(true);
    long long known = build::system(db(), gameID).number(1).insert().id;
    long long unknown = build::system(db(), gameID).number(7).insert().id;
    long long foreign = build::system(db(), build::game(db()).name("Other").insert()).number(3).insert().id;
    survey(taker, known, {{"Name", "Home"}, {"RoughPoints", 20}});
    long long wpKnown = insert("WarpPoint", {{"SystemID", known}});
    long long wpNew = insert("WarpPoint", {{"SystemID", unknown}});
    insert("WarpPoint", {{"SystemID", foreign}});
    insert("RaceWPSurvey", {{"RaceID", taker}, {"WarpPointID", wpKnown}, {"Charted", 0}, {"Explored", 0}});
    GiveAllSystemData all{currentAccess(), RaceId(taker)};
    EXPECT_TRUE(run(all).done);
    EXPECT_FALSE(dlg.sawText("Please Enter SM Password"));
    EXPECT_EQ(col(taker, known, "Name").toText(), "Home");
    EXPECT_EQ(col(taker, known, "RoughPoints").toLong(), 20);
    EXPECT_EQ(col(taker, unknown, "Name").toText(), "System 7");
    const std::pair<const char*, long> full[] = {{"Probe", 1},     {"RoughPoints", 200}, {"DetailedPoints", 200},
                                                 {"HWPoints", 50}, {"NHWPoints", 50},    {"AstPoints", 50},
                                                 {"CHWPoints", 50}, {"CNHWPoints", 50},  {"CAstPoints", 50}};
    for (auto [c, v] : full) EXPECT_EQ(col(taker, unknown, c).toLong(), v) << c;
    EXPECT_TRUE(col(taker, foreign, "Name").isEmpty());
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                    {Variant(taker), Variant(wpKnown)}), 0);
    EXPECT_EQ(count("select Charted + Explored from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                    {Variant(taker), Variant(wpNew)}), 2);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(taker)}), 2);
}

TEST_F(SurveyTransferTest, CopySkipsRecordsOfDeletedSystemsAndWarpPoints) {
    long long s = build::system(db(), gameID).number(1).insert().id;
    survey(giver, s, {{"RoughPoints", 20}, {"DetailedPoints", 90}});
    survey(taker, s, {{"RoughPoints", 40}, {"DetailedPoints", 0}});
    survey(giver, 4242, {{"RoughPoints", 200}});  // a system that no longer exists
    long long wp = insert("WarpPoint", {{"SystemID", s}});
    insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", wp}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", 4343}, {"Charted", 1}});
    // Ids far apart from the others are found as well.
    const long long far = insert("System", {{"SystemID", 900000}, {"GameID", gameID}, {"SystemNumber", 2}});
    survey(giver, far, {{"RoughPoints", 7}});
    CopyRaceSysData(RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker)));
    EXPECT_EQ(col(taker, s, "RoughPoints").toLong(), 40);
    EXPECT_EQ(col(taker, s, "DetailedPoints").toLong(), 90);
    EXPECT_EQ(col(taker, far, "RoughPoints").toLong(), 7);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(taker)}), 2);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(taker)}), 1);
}

class SystemTransferTest : public SurveyTransferTest {
protected:
    void SetUp() override {
        SurveyTransferTest::SetUp();
        setCurrentGameTurn(9);
        a = build::system(db(), gameID).number(1).insert().id;
        b = build::system(db(), gameID).number(2).insert().id;
        wa = insert("WarpPoint", {{"SystemID", a}});
        wb = insert("WarpPoint", {{"SystemID", b}});
        db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(wb), Variant(wa)});
        db().execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {Variant(wa), Variant(wb)});
        survey(giver, a, {{"Name", "Alpha"}, {"RoughPoints", 120}, {"HWPoints", 30}, {"ClosedWP", 1}, {"Probe", 1},
                          {"ICNStatus", 2}, {"Xcor", 3}});
        survey(giver, b, {{"Name", "Beta"}, {"RoughPoints", 10}});
        for (long long w : {wa, wb})
            insert("RaceWPSurvey", {{"RaceID", giver}, {"WarpPointID", w}, {"Charted", 1}, {"Explored", 1}});
    }
    TransferSystemKnowledge transfer(std::vector<int32_t> systems, bool wp = true, bool body = true) {
        TransferSystemKnowledge t{currentAccess(), RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(taker))};
        for (int32_t id : systems) t.systems.push_back(SystemId(id));
        t.wpData = wp;
        t.bodyData = body;
        return t;
    }
    bool transferred(TransferSystemKnowledge t) { return run(t).done; }
    long long wpFlag(long long w, const char* c) {
        Variant v = db().scalar(std::string("select ") + c + " from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                {Variant(taker), Variant(w)});
        return v.isEmpty() ? -1 : v.toLong();  // -1: no row
    }
    long long a = 0, b = 0, wa = 0, wb = 0;
};

TEST_F(SystemTransferTest, RefusalsWriteNothing) {
    const auto before = count("select count(*) from RaceSysSurvey");
    auto same = transfer({static_cast<int32_t>(a)});
    same.receiveRaceID = same.giveRaceID;
    EXPECT_EQ(run(same).refusal, "A race cannot transfer system knowledge to itself");
    auto none = transfer({});
    EXPECT_EQ(run(none).refusal, "Please select the systems to transfer");
    auto noRace = transfer({static_cast<int32_t>(a)});
    noRace.giveRaceID = RaceId();
    EXPECT_EQ(run(noRace).refusal, "Please select the race giving and the race receiving the system knowledge");
    EXPECT_EQ(transferQuestion("Givers", "Takers"),
              "Are you sure you want the Givers to transfer their knowledge of the selected systems to the Takers?");
    // A giving race the access does not cover is refused.
    setLoggedOnRace(RaceId(taker));
    auto theirs = transfer({static_cast<int32_t>(a)});
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey"), before);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(taker)}), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(SystemTransferTest, BothEndsSelectedAreChartedAndExploredInEitherOrder) {
    for (auto order : {std::vector<int32_t>{static_cast<int32_t>(a), static_cast<int32_t>(b)},
                       std::vector<int32_t>{static_cast<int32_t>(b), static_cast<int32_t>(a)}}) {
        db().execute("delete from RaceSysSurvey where RaceID = ?", {Variant(taker)});
        db().execute("delete from RaceWPSurvey where RaceID = ?", {Variant(taker)});
        ASSERT_TRUE(transferred(transfer(order)));
        for (long long w : {wa, wb}) {
            EXPECT_EQ(wpFlag(w, "Charted"), 1);
            EXPECT_EQ(wpFlag(w, "Explored"), 1);
        }
    }
    EXPECT_EQ(col(taker, a, "Name").toText(), "Alpha");
    EXPECT_EQ(col(taker, a, "TurnDiscovered").toLong(), 9);
    EXPECT_EQ(col(taker, a, "LastSaved").toLong(), 9);
    EXPECT_EQ(col(taker, a, "RoughPoints").toLong(), 120);
    EXPECT_EQ(col(taker, a, "HWPoints").toLong(), 30);
    EXPECT_EQ(col(taker, a, "ClosedWP").toLong(), 1);
    EXPECT_EQ(col(taker, a, "ICNStatus").toLong(), 0);  // never copied
}

TEST_F(SystemTransferTest, OneEndOnlyIsNotExploredAndBoxesLimitWhatMoves) {
    survey(taker, a, {{"Name", "Mine"}, {"RoughPoints", 150}, {"HWPoints", 5}, {"Probe", 0}});
    ASSERT_TRUE(transferred(transfer({static_cast<int32_t>(a)}, true, false)));
    EXPECT_EQ(wpFlag(wa, "Charted"), 1);
    EXPECT_EQ(wpFlag(wa, "Explored"), 0);
    EXPECT_EQ(wpFlag(wb, "Charted"), -1);
    EXPECT_EQ(col(taker, a, "Name").toText(), "Mine");
    EXPECT_EQ(col(taker, a, "RoughPoints").toLong(), 150);  // the receiver's higher value stays
    EXPECT_EQ(col(taker, a, "HWPoints").toLong(), 5);       // body data not ticked
    EXPECT_EQ(col(taker, a, "Probe").toLong(), 0);
    // Without "WP Data" no warp point rows are added.
    ASSERT_TRUE(transferred(transfer({static_cast<int32_t>(b)}, false, true)));
    EXPECT_EQ(wpFlag(wb, "Charted"), -1);
    EXPECT_EQ(col(taker, b, "RoughPoints").toLong(), 0);
    EXPECT_EQ(col(taker, b, "LastSaved").toLong(), 9);
}

}  // namespace
// Far more systems than one statement can bind as values: every one arrives, links included.
TEST_F(SystemTransferTest, AnyNumberOfSystemsMoves) {
    db().execute("with recursive n(i) as (select 3 union all select i + 1 from n where i < 1502) "
                 "insert into System (GameID, SystemNumber) select ?, i from n",
                 {Variant(gameID)});
    db().execute("insert into RaceSysSurvey (RaceID, SystemID, Name) select ?, SystemID, 'S' || SystemNumber from System "
                 "where SystemNumber > 2",
                 {Variant(giver)});
    std::vector<int32_t> all;
    auto rs = db().openRecordset("select SystemID from System", {}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) all.push_back(static_cast<int32_t>(rs.field(0).toLong()));
    ASSERT_EQ(all.size(), 1502u);
    ASSERT_TRUE(transferred(transfer(all)));
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(taker)}), 1502);
    EXPECT_EQ(wpFlag(wa, "Explored"), 1);
    EXPECT_EQ(wpFlag(wb, "Explored"), 1);
}

}  // namespace vt::test
