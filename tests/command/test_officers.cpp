// The officer corps: the rank ladder, officers in seniority, promotion, an officer's record
// and its save with the replace question, flagship choices and the commander report.
#include "core/access.h"
#include "command/officers.h"
#include "support.h"

namespace vt::test {
namespace {

using namespace vt::command;

class OfficerTest : public CommandTest {
protected:
    int32_t race() const { return static_cast<int32_t>(r); }
    std::vector<long long> priorities() {
        std::vector<long long> out;
        for (const Entry& e : rankStructure(currentAccess(), RaceId(race()))) out.push_back(number("SELECT Priority FROM Ranks WHERE RankID = ?", {e.id}));
        return out;
    }
    std::vector<std::string> names(const std::vector<Entry>& es) {
        std::vector<std::string> out;
        for (const Entry& e : es) out.push_back(e.text);
        return out;
    }
};

TEST_F(OfficerTest, TheLadderAddsAtTheBottomDeletesWithRenumberingAndMovesOnAnyNumbering) {
    dlg.inputs.push_back(std::nullopt);  // Cancel adds nothing
    EXPECT_EQ(addRank(currentAccess(), RaceId(race())), 0);
    EXPECT_TRUE(rankLadder(currentAccess(), RaceId(race())).empty());
    for (const char* n : {"Admiral", "Commodore", "Captain", "Commander", "Lieutenant"}) {
        dlg.inputs.push_back(std::string(n));
        EXPECT_GT(addRank(currentAccess(), RaceId(race())), 0);
    }
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4, 5}));
    auto ladder = rankLadder(currentAccess(), RaceId(race()));
    EXPECT_EQ(ladder[2].text, "3. Captain");
    officer("Hale", ladder[2].id, 1);

    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(deleteRank(currentAccess(), RaceId(race()), RankId(ladder[2].id), ladder[2].text));
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want to delete <3. Captain> ? This will also delete any commanders with that rank.");
    EXPECT_EQ(names(rankLadder(currentAccess(), RaceId(race()))), (std::vector<std::string>{"1. Admiral", "2. Commodore", "3. Commander", "4. Lieutenant"}));
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander"), 0);  // the rank's officers went with it

    // A ladder numbered 3, 7, 9 still moves by its order.
    db().execute("UPDATE Ranks SET Priority = Priority * 3");
    ladder = rankLadder(currentAccess(), RaceId(race()));
    EXPECT_EQ(moveRank(currentAccess(), RaceId(race()), RankId(ladder[1].id), true), 0);
    EXPECT_EQ(names(rankLadder(currentAccess(), RaceId(race()))), (std::vector<std::string>{"1. Commodore", "2. Admiral", "3. Commander", "4. Lieutenant"}));
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(moveRank(currentAccess(), RaceId(race()), RankId(ladder[1].id), true), -1);
    EXPECT_EQ(dlg.lastMessage(), "This rank is already the most senior");
    EXPECT_EQ(moveRank(currentAccess(), RaceId(race()), RankId(ladder[3].id), false), -1);
    EXPECT_EQ(dlg.lastMessage(), "This rank is already the most junior");

    logon().nDefaultRaceID = RaceId(0);
    EXPECT_EQ(addRank(currentAccess(), RaceId(0)), 0);  // nothing is stored for race 0
}

// A name typed at a prompt keeps what the editors' boxes keep.
TEST_F(OfficerTest, PromptedNamesAreHeldToTheirLength) {
    const std::string tooLong(300, 'n');
    dlg.inputs.push_back(tooLong);
    const int32_t added = addRank(currentAccess(), RaceId(race()));
    ASSERT_GT(added, 0);
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of rank name is  50 characters");
    dlg.inputs.push_back(tooLong + "m");
    ASSERT_TRUE(renameRank(currentAccess(), RankId(added)));
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of rank name is  50 characters");
    dlg.inputs.push_back(tooLong);
    ASSERT_GT(addOfficer(currentAccess(), RaceId(race()), RankId(added)), 0);
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of officer name is  50 characters");
    EXPECT_EQ(number("SELECT length(RankName) FROM Ranks"), 50);
    EXPECT_EQ(number("SELECT length(Name) FROM Commander"), 50);
    // The rank editor's priority box takes whole numbers only.
    EXPECT_FALSE(updateRank(currentAccess(), RankId(added), "Admiral", "1,5"));
    EXPECT_EQ(dlg.lastMessage(), "Seniority must be a whole number from 1 to 32767");
}

TEST_F(OfficerTest, OfficersKeepTheirSeniorityWithoutGaps) {
    const long long captain = rank("Captain", 1);
    EXPECT_EQ(addOfficer(currentAccess(), RaceId(race()), RankId(0)), 0);
    EXPECT_EQ(dlg.lastMessage(), "Please create a rank before assigning officers");
    db().execute("UPDATE Race SET BaseGradeID = 0 WHERE RaceID = ?", {r});  // below the grade table
    std::vector<int32_t> ids;
    for (const char* n : {"Abel", "Brand", "Cole", "Dane"}) {
        dlg.inputs.push_back(std::string(n));
        ids.push_back(addOfficer(currentAccess(), RaceId(race()), RankId(static_cast<int32_t>(captain))));
    }
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {ids[3]}), 4);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {ids[0]}), "Promoted to Captain on Turn 10");
    EXPECT_EQ(number("SELECT DatePromoted FROM Commander WHERE CommanderID = ?", {ids[0]}), 10);
    EXPECT_EQ(number("SELECT GradeID FROM Commander WHERE CommanderID = ?", {ids[0]}), 1);  // held within the table

    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(deleteOfficer(currentAccess(), RankId(static_cast<int32_t>(captain)), CommanderId(ids[1]), "2. Brand"));
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want to delete <2. Brand> ?");
    EXPECT_EQ(names(officersOfRank(currentAccess(), RankId(static_cast<int32_t>(captain)))), (std::vector<std::string>{"1. Abel", "2. Cole", "3. Dane"}));
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {ids[3]}), 3);

    EXPECT_EQ(moveOfficer(currentAccess(), RankId(static_cast<int32_t>(captain)), CommanderId(ids[3]), true), 1);
    EXPECT_EQ(names(officersOfRank(currentAccess(), RankId(static_cast<int32_t>(captain)))), (std::vector<std::string>{"1. Abel", "2. Dane", "3. Cole"}));
    EXPECT_EQ(moveOfficer(currentAccess(), RankId(static_cast<int32_t>(captain)), CommanderId(ids[0]), true), -1);
    EXPECT_EQ(dlg.lastMessage(), "This Commander is already the most senior");
}

TEST_F(OfficerTest, PromotionPutsTheOfficerLastInTheNewRankWithAHistoryLine) {
    const long long commodore = rank("Commodore", 1);
    const long long captain = rank("Captain", 2);
    for (int i = 1; i <= 3; ++i) officer("Senior " + std::to_string(i), commodore, i);
    std::vector<long long> caps;
    for (int i = 1; i <= 5; ++i) caps.push_back(officer("Cap " + std::to_string(i), captain, i));

    EXPECT_EQ(promoteOfficer(currentAccess(), RaceId(race()), RankId(static_cast<int32_t>(commodore)), CommanderId(static_cast<int32_t>(caps[0])), true), 0);
    EXPECT_EQ(dlg.lastMessage(), "This officer is already at the highest available rank");
    EXPECT_EQ(promoteOfficer(currentAccess(), RaceId(race()), RankId(static_cast<int32_t>(captain)), CommanderId(0), true), 0);
    EXPECT_EQ(dlg.lastMessage(), "Please select a commander before attempting promotion");

    EXPECT_EQ(promoteOfficer(currentAccess(), RaceId(race()), RankId(static_cast<int32_t>(captain)), CommanderId(static_cast<int32_t>(caps[2])), true), commodore);
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {caps[2]}), 4);
    EXPECT_EQ(number("SELECT RankID FROM Commander WHERE CommanderID = ?", {caps[2]}), commodore);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {caps[2]}), "\r\nPromoted to Commodore on Turn 10");
    EXPECT_EQ(names(officersOfRank(currentAccess(), RankId(static_cast<int32_t>(captain)))),
              (std::vector<std::string>{"1. Cap 1", "2. Cap 2", "3. Cap 4", "4. Cap 5"}));

    EXPECT_EQ(promoteOfficer(currentAccess(), RaceId(race()), RankId(static_cast<int32_t>(commodore)), CommanderId(static_cast<int32_t>(caps[2])), false), captain);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {caps[2]}),
              "\r\nPromoted to Commodore on Turn 10\r\nDemoted to Captain on Turn 10");
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {caps[2]}), 5);
}

TEST_F(OfficerTest, SavingAsksBeforeReplacingAFleetsCommanderAndRelievesHim) {
    const long long admiral = rank("Admiral", 1);
    auto home = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil").insert();
    const long long vance = officer("Vance", admiral, 1, {{"FleetID", home.id}});
    const long long rhee = officer("Rhee", admiral, 2);
    const long long hq = command("Fleet HQ");

    OfficerEdit e;
    e.name = "Rhee";
    e.battles = "3";
    e.notes = "Old record";
    e.fleetID = static_cast<int32_t>(home.id);
    e.fleetText = "Home Fleet";
    e.flagshipID = static_cast<int32_t>(home.ships[0]);
    e.flagshipText = "Vigil";
    e.acID = static_cast<int32_t>(hq);
    e.acText = "Fleet HQ";

    dlg.answers.push_back(Answer::No);  // keep Vance: the flagship stays too, the rest is saved
    ASSERT_TRUE(saveOfficer(currentAccess(), RaceId(race()), CommanderId(static_cast<int32_t>(rhee)), e));
    EXPECT_EQ(dlg.shown[0].text, "Vance is currently the commander of Home Fleet. Do you wish to replace him?");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {rhee}), 0);
    EXPECT_EQ(number("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {rhee}), 0);
    EXPECT_EQ(number("SELECT ACID FROM Commander WHERE CommanderID = ?", {rhee}), hq);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {rhee}), "Old record\r\nAssigned to Fleet HQ on Turn 10");
    EXPECT_EQ(text("SELECT Orders FROM Commander WHERE CommanderID = ?", {rhee}), "No Orders");
    EXPECT_EQ(number("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}), 3);

    e.notes = "Old record";
    e.acID = static_cast<int32_t>(hq);
    dlg.answers.push_back(Answer::Yes);
    ASSERT_TRUE(saveOfficer(currentAccess(), RaceId(race()), CommanderId(static_cast<int32_t>(rhee)), e));
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {rhee}), home.id);
    EXPECT_EQ(number("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {rhee}), home.ships[0]);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {rhee}),
              "Old record\r\nAssigned to Home Fleet on Turn 10\r\nFlagship changed to Vigil on Turn 10");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {vance}), 0);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {vance}), "\r\nRelieved of fleet command on Turn 10");

    e.battles = "many";  // refused before anything is written
    EXPECT_FALSE(saveOfficer(currentAccess(), RaceId(race()), CommanderId(static_cast<int32_t>(rhee)), e));
    EXPECT_EQ(number("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}), 3);
}

TEST_F(OfficerTest, FlagshipsOfAWholeFleetWalkItsSubordinatesDepthFirstWithoutDestroyedShips) {
    const long long cls = shipClass("Warden");
    auto a = build::fleet(db(), r).name("A").ship(cls, "Zeta").ship(cls, "Alpha").ship(cls, "Wreck", {{"Destroyed", 1}}).insert();
    auto b = build::fleet(db(), r).name("B").set("HigherFleetID", a.id).ship(cls, "Beta").insert();
    build::fleet(db(), r).name("C").set("HigherFleetID", b.id).ship(cls, "Gamma").insert();
    build::fleet(db(), r).name("D").set("HigherFleetID", a.id).ship(cls, "Delta").insert();
    db().execute("UPDATE Fleet SET HigherFleetID = ? WHERE FleetID = ?", {b.id, a.id});  // a loop back to the top
    EXPECT_EQ(names(flagshipChoices(currentAccess(), FleetId(static_cast<int32_t>(a.id)), DatagroupId(0))),
              (std::vector<std::string>{"Alpha", "Zeta", "Beta", "Gamma", "Delta"}));
    EXPECT_TRUE(flagshipChoices(currentAccess(), FleetId(0), DatagroupId(0)).empty());
}

TEST_F(OfficerTest, TheCommanderReportListsEveryOfficerByRankAndSeniority) {
    const long long junior = rank("Captain", 2);
    const long long senior = rank("Admiral", 1);
    auto home = build::fleet(db(), r).name("Home Fleet").insert();
    const long long hq = command("Fleet HQ");
    officer("Cole", junior, 1, {{"FleetID", 999}});  // a fleet that is gone
    officer("Vance", senior, 2, {{"Grade", "Crack"}, {"Battles", 4}});
    officer("Abel", senior, 1, {{"FleetID", home.id}, {"ACID", hq}});
    fillCommanderReport(RaceId(race()));
    auto rs = report().openRecordset("SELECT * FROM ReportCommander", {}, RecordsetType::Snapshot);
    std::vector<std::string> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(rs["Name"].toTextOr("") + "|" + rs["Rank"].toTextOr("") + "|" + rs["CmdrSeniority"].toTextOr("") + "|" +
                       rs["RankSeniority"].toTextOr("") + "|" + rs["Battles"].toTextOr("") + "|" + rs["Grade"].toTextOr("") + "|" +
                       rs["FleetName"].toTextOr("") + "|" + rs["AdminName"].toTextOr(""));
    EXPECT_EQ(rows, (std::vector<std::string>{"Abel|Admiral|1|1|0||Home Fleet|Fleet HQ", "Vance|Admiral|2|1|4|Crack||",
                                              "Cole|Captain|1|2|0|||"}));
}

TEST_F(OfficerTest, TheSimpleRankEditorKeepsItsOwnNumbering) {
    rank("Lord", 5);
    rank("Knight", 15);
    const int32_t placeholder = newPlaceholderRank(currentAccess(), RaceId(race()));
    EXPECT_EQ(rankStructure(currentAccess(), RaceId(race())).front().text, "Enter Rank Name");
    EXPECT_FALSE(updateRank(currentAccess(), RankId(placeholder), "Enter Rank Name", "3"));
    EXPECT_EQ(dlg.lastMessage(), "Please enter a unique rank name");
    EXPECT_FALSE(updateRank(currentAccess(), RankId(placeholder), "Squire", "0.5"));
    EXPECT_TRUE(updateRank(currentAccess(), RankId(placeholder), std::string(51, 'q'), "25"));
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of rank name is  50 characters");
    EXPECT_EQ(rankStructure(currentAccess(), RaceId(race())).back().text, std::string(50, 'q'));
    EXPECT_EQ(rankPriority(currentAccess(), RankId(placeholder)), 25);

    game().bUseThemes = false;
    EXPECT_FALSE(addThemeRanksByTens(currentAccess(), RaceId(race())));
    EXPECT_EQ(dlg.lastMessage(), "Themes are not selected for this game. This may be changed on the Game window");
}

}  // namespace
}  // namespace vt::test
