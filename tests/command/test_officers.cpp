// The officer corps: the rank ladder, officers in seniority, promotion, an officer's record
// and its save with the replace question, flagship choices and the commander report.
#include "core/access.h"
#include "command/officers.h"
#include "core/command.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "row/ThemeRank.h"
#include "support.h"
#include "support/logon.h"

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
    // Runs the command as the logged-on race's player; its refusal, or "" when it was stored.
    template <class C>
    std::string refusalOf(C& c) {
        c.access = currentAccess();
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused()) << C::command << " failed";
        return r.refusal;
    }
    RankId addRank(const std::string& name) {
        AddRank add{{}, RaceId(race()), name};
        EXPECT_EQ(refusalOf(add), "");
        return add.added;
    }
    CommanderId addOfficer(const std::string& name, long long rankID) {
        AddOfficer add{{}, RankId(static_cast<int32_t>(rankID)), name};
        EXPECT_EQ(refusalOf(add), "");
        return add.added;
    }
    std::string promote(long long commanderID, bool up, RankId* to = nullptr) {
        PromoteOfficer p{{}, CommanderId(static_cast<int32_t>(commanderID)), up};
        std::string why = refusalOf(p);
        if (to) *to = p.to;
        return why;
    }
    std::vector<std::string> names(const std::vector<Entry>& es) {
        std::vector<std::string> out;
        for (const Entry& e : es) out.push_back(e.text);
        return out;
    }
};

TEST_F(OfficerTest, TheLadderAddsAtTheBottomDeletesWithRenumberingAndMovesOnAnyNumbering) {
    for (const char* n : {"Admiral", "Commodore", "Captain", "Commander", "Lieutenant"}) EXPECT_TRUE(addRank(n).real());
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4, 5}));
    auto ladder = rankLadder(currentAccess(), RaceId(race()));
    EXPECT_EQ(ladder[2].text, "3. Captain");
    officer("Hale", ladder[2].id, 1);

    EXPECT_EQ(deleteRankQuestion(ladder[2].text), "Are you sure you want to delete <3. Captain> ? This will also delete any commanders with that rank.");
    DeleteRank del{{}, RankId(ladder[2].id)};
    EXPECT_EQ(refusalOf(del), "");
    EXPECT_EQ(names(rankLadder(currentAccess(), RaceId(race()))), (std::vector<std::string>{"1. Admiral", "2. Commodore", "3. Commander", "4. Lieutenant"}));
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander"), 0);  // the rank's officers went with it
    DeleteRank none{{}, RankId(0)};
    EXPECT_EQ(refusalOf(none), "Please select a rank before pressing delete");

    // A ladder numbered 3, 7, 9 still moves by its order.
    db().execute("UPDATE Ranks SET Priority = Priority * 3");
    ladder = rankLadder(currentAccess(), RaceId(race()));
    MoveRank up{{}, RankId(ladder[1].id), true};
    EXPECT_EQ(refusalOf(up), "");
    EXPECT_EQ(up.to, 0);
    EXPECT_EQ(names(rankLadder(currentAccess(), RaceId(race()))), (std::vector<std::string>{"1. Commodore", "2. Admiral", "3. Commander", "4. Lieutenant"}));
    EXPECT_EQ(priorities(), (std::vector<long long>{1, 2, 3, 4}));
    MoveRank top{{}, RankId(ladder[1].id), true}, bottom{{}, RankId(ladder[3].id), false};
    EXPECT_EQ(refusalOf(top), "This rank is already the most senior");
    EXPECT_EQ(refusalOf(bottom), "This rank is already the most junior");

    RenameRank rename{{}, RankId(ladder[0].id), "Grand Admiral"};
    EXPECT_EQ(refusalOf(rename), "");
    EXPECT_EQ(rankLadder(currentAccess(), RaceId(race()))[1].text, "2. Grand Admiral");
    RenameRank noRank{{}, RankId(0), "Nobody"};
    EXPECT_EQ(refusalOf(noRank), "Please select a rank before pressing rename");

    AddRank noRace{{}, RaceId(0), "Ensign"};  // nothing is stored for race 0
    EXPECT_EQ(refusalOf(noRace), "Please choose a Race");
    EXPECT_EQ(number("SELECT COUNT(*) FROM Ranks"), 4);
}

// A rank or officer of another race is not acted on through the race's player.
TEST_F(OfficerTest, AnotherRacesRanksAndOfficersAreRefused) {
    const long long other = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").insert();
    const long long theirs = rank("Theirs", 1, other);
    const long long ours = rank("Ours", 1);
    AddOfficer intoTheirs{{}, RankId(static_cast<int32_t>(theirs)), "Spy"};
    EXPECT_EQ(refusalOf(intoTheirs), kOfficersRefused);
    // Our officer saved onto their fleet.
    auto fleet = build::fleet(db(), other).name("Their Fleet").insert();
    const long long mine = officer("Rhee", ours, 1);
    SaveOfficer save{{}, CommanderId(static_cast<int32_t>(mine))};
    save.edit.name = "Rhee";
    save.edit.fleetID = FleetId(fleet.id);
    EXPECT_EQ(refusalOf(save), "The fleet is another race's");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {mine}), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander"), 1);
}

// Even the referee, who covers both races, gives an officer only his own race's fleet and keeps him
// in his race.
TEST_F(OfficerTest, AnOfficerTakesOnlyHisOwnRacesCommands) {
    const long long other = build::race(db(), g).title("Bellatrix Union").insert();
    auto fleet = build::fleet(db(), other).name("Their Fleet").insert();
    const long long mine = officer("Rhee", rank("Ours", 1), 1);
    setSpaceMasterMode(true);
    SaveOfficer save{{}, CommanderId(static_cast<int32_t>(mine))};
    save.edit.name = "Rhee";
    save.edit.fleetID = FleetId(fleet.id);
    EXPECT_EQ(refusalOf(save), "The fleet is another race's");
    save.edit.fleetID = {};
    // Nor another race's ship as his flagship, nor a command of theirs.
    const long long theirShip = insertRow(db(), "Ship", {{"RaceID", other}, {"FleetID", fleet.id}, {"ShipName", "Their Flagship"}});
    save.edit.flagshipID = ShipId(static_cast<int32_t>(theirShip));
    EXPECT_EQ(refusalOf(save), "The ship is another race's");
    EXPECT_EQ(number("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {mine}), 0);
    save.edit.flagshipID = {};
    save.edit.acID = AdminCommandId(static_cast<int32_t>(insertRow(db(), "AdminCommand", {{"RaceID", other}, {"ACDescription", "Theirs"}})));
    EXPECT_EQ(refusalOf(save), "The command is another race's");
    save.edit.acID = {};
    EXPECT_EQ(refusalOf(save), "");
    EXPECT_EQ(number("SELECT RaceID FROM Commander WHERE CommanderID = ?", {mine}), r);
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {mine}), 0);
}

TEST_F(OfficerTest, OfficersKeepTheirSeniorityWithoutGaps) {
    const long long captain = rank("Captain", 1);
    AddOfficer noRank{{}, RankId(0), "Abel"};
    EXPECT_EQ(refusalOf(noRank), "Please create a rank before assigning officers");
    db().execute("UPDATE Race SET BaseGradeID = 0 WHERE RaceID = ?", {r});  // below the grade table
    std::vector<CommanderId> ids;
    for (const char* n : {"Abel", "Brand", "Cole", "Dane"}) ids.push_back(addOfficer(n, captain));
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {ids[3]}), 4);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {ids[0]}), "Promoted to Captain on Turn 10");
    EXPECT_EQ(number("SELECT DatePromoted FROM Commander WHERE CommanderID = ?", {ids[0]}), 10);
    EXPECT_EQ(number("SELECT GradeID FROM Commander WHERE CommanderID = ?", {ids[0]}), 1);  // held within the table

    EXPECT_EQ(deleteOfficerQuestion("2. Brand"), "Are you sure you want to delete <2. Brand> ?");
    DeleteOfficer del{{}, ids[1]};
    EXPECT_EQ(refusalOf(del), "");
    const RankId cap(static_cast<int32_t>(captain));
    EXPECT_EQ(names(officersOfRank(currentAccess(), cap)), (std::vector<std::string>{"1. Abel", "2. Cole", "3. Dane"}));
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {ids[3]}), 3);
    DeleteOfficer none{{}, CommanderId(0)};
    EXPECT_EQ(refusalOf(none), "Please select an officer before pressing delete");

    MoveOfficer up{{}, ids[3], true};
    EXPECT_EQ(refusalOf(up), "");
    EXPECT_EQ(up.to, 1);
    EXPECT_EQ(names(officersOfRank(currentAccess(), cap)), (std::vector<std::string>{"1. Abel", "2. Dane", "3. Cole"}));
    MoveOfficer senior{{}, ids[0], true}, junior{{}, ids[2], false};
    EXPECT_EQ(refusalOf(senior), "This Commander is already the most senior");
    EXPECT_EQ(refusalOf(junior), "This Commander is already the most junior");
}

TEST_F(OfficerTest, PromotionPutsTheOfficerLastInTheNewRankWithAHistoryLine) {
    const long long commodore = rank("Commodore", 1);
    const long long captain = rank("Captain", 2);
    std::vector<long long> seniors;
    for (int i = 1; i <= 3; ++i) seniors.push_back(officer("Senior " + std::to_string(i), commodore, i));
    std::vector<long long> caps;
    for (int i = 1; i <= 5; ++i) caps.push_back(officer("Cap " + std::to_string(i), captain, i));

    EXPECT_EQ(promote(seniors[0], true), "This officer is already at the highest available rank");
    EXPECT_EQ(promote(caps[0], false), "This officer is already at the lowest available rank");
    EXPECT_EQ(promote(0, true), "Please select a commander before attempting promotion");
    EXPECT_EQ(promote(0, false), "Please select a commander before attempting demotion");

    RankId to;
    EXPECT_EQ(promote(caps[2], true, &to), "");
    EXPECT_EQ(to.value(), commodore);
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {caps[2]}), 4);
    EXPECT_EQ(number("SELECT RankID FROM Commander WHERE CommanderID = ?", {caps[2]}), commodore);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {caps[2]}), "\r\nPromoted to Commodore on Turn 10");
    EXPECT_EQ(names(officersOfRank(currentAccess(), RankId(static_cast<int32_t>(captain)))),
              (std::vector<std::string>{"1. Cap 1", "2. Cap 2", "3. Cap 4", "4. Cap 5"}));

    EXPECT_EQ(promote(caps[2], false, &to), "");
    EXPECT_EQ(to.value(), captain);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {caps[2]}),
              "\r\nPromoted to Commodore on Turn 10\r\nDemoted to Captain on Turn 10");
    EXPECT_EQ(number("SELECT Seniority FROM Commander WHERE CommanderID = ?", {caps[2]}), 5);
}

TEST_F(OfficerTest, SavingAsksBeforeReplacingAFleetsCommanderAndRelievesHim) {
    const long long admiral = rank("Admiral", 1);
    auto home = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil").insert();
    const long long vance = officer("Vance", admiral, 1, {{"FleetID", home.id}});
    const long long rhee = officer("Rhee", admiral, 2);
    const long long kell = officer("Kell", admiral, 3);
    const long long hq = command("Fleet HQ");
    db().execute("UPDATE Commander SET ACID = ? WHERE CommanderID = ?", {hq, kell});

    SaveOfficer save{{}, CommanderId(static_cast<int32_t>(rhee))};
    OfficerEdit& e = save.edit;
    e.name = "Rhee";
    e.battles = 3;
    e.notes = "Old record";
    e.fleetID = FleetId(home.id);
    e.fleetText = "Home Fleet";
    e.flagshipID = ShipId(home.ships[0]);
    e.flagshipText = "Vigil";
    e.acID = AdminCommandId(hq);
    e.acText = "Fleet HQ";

    // Both questions, in their order, before anything is written.
    const OfficerSaveQuestions q = officerSaveQuestions(currentAccess(), save.commanderID, e);
    EXPECT_EQ(q.fleet, "Vance is currently the commander of Home Fleet. Do you wish to replace him?");
    EXPECT_EQ(q.command, "Kell is currently the commander of Fleet HQ. Do you wish to replace him?");

    save.replaceFleetHolder = false;  // keep Vance: the flagship stays too, the rest is saved
    save.replaceCommandHolder = true;
    EXPECT_EQ(refusalOf(save), "");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {rhee}), 0);
    EXPECT_EQ(number("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {rhee}), 0);
    EXPECT_EQ(number("SELECT ACID FROM Commander WHERE CommanderID = ?", {rhee}), hq);
    EXPECT_EQ(number("SELECT ACID FROM Commander WHERE CommanderID = ?", {kell}), 0);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {kell}), "\r\nRelieved of administrative command on Turn 10");
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {rhee}), "Old record\r\nAssigned to Fleet HQ on Turn 10");
    EXPECT_EQ(text("SELECT Orders FROM Commander WHERE CommanderID = ?", {rhee}), "No Orders");
    EXPECT_EQ(number("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}), 3);

    save.replaceFleetHolder = true;
    EXPECT_FALSE(officerSaveQuestions(currentAccess(), save.commanderID, e).command);  // he holds it now
    EXPECT_EQ(refusalOf(save), "");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {rhee}), home.id);
    EXPECT_EQ(number("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {rhee}), home.ships[0]);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {rhee}),
              "Old record\r\nAssigned to Home Fleet on Turn 10\r\nFlagship changed to Vigil on Turn 10");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {vance}), 0);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {vance}), "\r\nRelieved of fleet command on Turn 10");
    EXPECT_FALSE(officerSaveQuestions(currentAccess(), save.commanderID, e).fleet);

    save.edit.battles = 40000;  // beyond the 16-bit column: refused before anything is written
    EXPECT_EQ(refusalOf(save), "Battles must be a whole number from -32768 to 32767");
    EXPECT_EQ(number("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}), 3);
    save.edit.battles = -32768;  // any figure the column holds
    EXPECT_EQ(refusalOf(save), "");
    EXPECT_EQ(number("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}), -32768);
    SaveOfficer none{{}, CommanderId(0)};
    EXPECT_EQ(refusalOf(none), "Please select an officer before trying to save changes");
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
    NewPlaceholderRank add{{}, RaceId(race())};
    EXPECT_EQ(refusalOf(add), "");
    EXPECT_EQ(rankStructure(currentAccess(), RaceId(race())).front().text, "Enter Rank Name");
    UpdateRank placeholder{{}, add.added, "Enter Rank Name", 3};
    EXPECT_EQ(refusalOf(placeholder), "Please enter a unique rank name");
    UpdateRank outOfRange{{}, add.added, "Squire", 0};
    EXPECT_EQ(refusalOf(outOfRange), "Please enter a Seniority exceeding zero");
    // Any seniority the 32-bit column holds.
    UpdateRank far{{}, add.added, "Squire", 40000};
    EXPECT_EQ(refusalOf(far), "");
    EXPECT_EQ(rankPriority(currentAccess(), add.added), 40000);
    UpdateRank update{{}, add.added, "Squire", 25};
    EXPECT_EQ(refusalOf(update), "");
    EXPECT_EQ(rankStructure(currentAccess(), RaceId(race())).back().text, "Squire");
    EXPECT_EQ(rankPriority(currentAccess(), add.added), 25);

    DeleteRankOnly del{{}, add.added};
    EXPECT_EQ(refusalOf(del), "");
    EXPECT_EQ(refusalOf(del), "The rank is gone");
    DeleteRankOnly none{{}, RankId()};
    EXPECT_EQ(refusalOf(none), "No rank selected");
    EXPECT_EQ(priorities(), (std::vector<long long>{5, 15}));  // the rest keep their numbers
    NewPlaceholderRank noRace{{}, RaceId(0)};
    EXPECT_EQ(refusalOf(noRace), "Please choose a Race");
}

// Both editors' theme ranks: refused without themes or a theme, added after the ladder or by tens.
TEST_F(OfficerTest, ThemeRanksNeedAThemeAndFollowTheEditorsNumbering) {
    game().bUseThemes = false;
    AddThemeRanks theme{{}, RaceId(race()), false};
    EXPECT_EQ(refusalOf(theme), "Themes are not selected for this game. This may be changed on the Game window");
    game().bUseThemes = true;
    db().execute("UPDATE Race SET ThemeID = 1 WHERE RaceID = ?", {r});
    EXPECT_EQ(refusalOf(theme), "This race has no selected Theme. A Theme may be chosen on the Race window");
    db().execute("UPDATE Race SET ThemeID = 2 WHERE RaceID = ?", {r});
    long long n = 0;
    for (const row::ThemeRank& t : *rules<row::ThemeRank>()) n += t.ThemeID.value() == 2;
    ASSERT_GE(n, 2);
    rank("Lord", 7);
    EXPECT_EQ(refusalOf(theme), "");
    EXPECT_EQ(priorities().size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(priorities()[1], 8);  // on from the ladder's last rank
    db().execute("DELETE FROM Ranks");
    AddThemeRanks byTens{{}, RaceId(race()), true};
    EXPECT_EQ(refusalOf(byTens), "");
    EXPECT_EQ(priorities()[0], 10);
    EXPECT_EQ(priorities()[1], 20);
}

}  // namespace
}  // namespace vt::test
