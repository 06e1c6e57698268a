// Race records without the window: New, Save, Delete, the box rules and the media lookup.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "core/action.h"
#include "core/command.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/media.h"
#include "races/collections.h"
#include "races/logon.h"
#include "races/race.h"
#include "races/ui/racesave.h"
#include "row/Race.h"
#include "core/startup.h"
#include "core/themes.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/access.h"
#include "support/logon.h"

using namespace vt;
using namespace vt::test;
namespace fs = std::filesystem;

namespace {

// New as the referee runs it, in Space Master mode.
NewRaceInput byReferee(NewRaceInput in = {}) {
    in.access = test::spaceMaster();
    return in;
}

class RaceTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = test::build::game(db()).name("Test").turn(3).insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 3;
        setMasterPassword(HashPassword("master"));
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }

    // The race's rules state as editsFor gives it, so a player's Save keeps it.
    long addRace(const std::string& title, const test::Columns& more = {}) {
        return test::build::race(db(), gameID)
            .title(title)
            .name(title + " name")
            .set({{"TechLevel", 2}, {"Militancy", 40}, {"Chauvanism", 50}, {"Determination", 60}, {"Outlook", 50}})
            .set(more)
            .insert();
    }
    long count(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLong(); }
    // Every column of a row as text, to show that a refused action changed nothing.
    std::string rowText(const std::string& table, const std::string& where, Params p = {}) {
        auto rs = db().openRecordset("select * from " + table + " where " + where, p, RecordsetType::Snapshot);
        std::string out;
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) out += rs.field(i).toTextOr("<null>") + "|";
        return out;
    }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    RaceEdits editsFor(const std::string& title) {
        RaceEdits e;
        e.title = title;
        e.name = "Short";
        e.techLevel = "2";
        e.contacts = "1";
        e.militancy = "40";
        e.chauvinism = "50";
        e.determination = "60";
        e.outlook = "50";
        e.baseGradeID = CrewGradeId(4);
        e.maxSystem = "0";
        e.minSystem = "0";
        e.mapSize = "1";
        e.govTypeID = GovTypeId(1);
        e.themeID = ThemeId();
        e.themeIndex = 0;
        e.red = "10";
        e.green = "20";
        e.blue = "30";
        return e;
    }

    long gameID = 0;
};

// ---- New ------------------------------------------------------------------------------------

TEST_F(RaceTest, NewPlayerRaceWithItsCompanionRows) {
    // Militancy, determination, chauvinism, red, green, blue; then pictures and flag.
    dice::script({100, 100, 98, 1, 256, 128});
    dlg.answers = {Answer::Yes};  // player race
    NewRaceResult r = ui::createRaceShown(byReferee());
    ASSERT_GT(r.RaceID, 0);
    auto rs = db().openRecordset("select * from Race where RaceID = ?", {Variant(r.RaceID)}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["Militancy"].toLong(), 100);
    EXPECT_EQ(rs["Determination"].toLong(), 100);
    EXPECT_EQ(rs["Chauvanism"].toLong(), 98);
    EXPECT_EQ(rs["Outlook"].toLong(), 99);
    EXPECT_EQ(rs["TechLevel"].toLong(), 1);
    EXPECT_EQ(rs["RaceTitle"].toText(), kRaceTitlePlaceholder);
    EXPECT_EQ(rs["RaceName"].toText(), kRaceNamePlaceholder);
    EXPECT_EQ(rs["GameID"].toLong(), gameID);
    EXPECT_EQ(rs["RaceHistory"].toText(), "Race history started on turn 3\r\n");
    EXPECT_EQ(rs["Red"].toLong(), 0);
    EXPECT_EQ(rs["Green"].toLong(), 255);
    EXPECT_EQ(rs["Blue"].toLong(), 127);
    EXPECT_EQ(rs["GovTypeID"].toLong(), 1);
    EXPECT_EQ(rs["BaseGradeID"].toLong(), 0);
    EXPECT_EQ(rs["NPRexpID"].toLong(), 0);
    EXPECT_EQ(rs["ThemeID"].toLong(), 0);
    EXPECT_EQ(rs["SystemID"].toLong(), 0);
    EXPECT_EQ(rs["Default"].toLong(), 0);
    EXPECT_EQ(rs["RacePic"].toText(), "");  // no Races folder
    EXPECT_EQ(rs["FlagPic"].toText(), "");
    Params id{Variant(r.RaceID)};
    EXPECT_EQ(count("select count(*) from RaceMapDisplay where RaceID = ?", id), 1);
    EXPECT_EQ(count("select count(*) from RaceMessages where RaceID = ?", id), 1);
    EXPECT_EQ(count("select count(*) from EconomicTurns where RaceID = ? and StartingTurn = 1", id), 1);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ?", id), 0);
    // Later parts of the program (system generation, design philosophy) are not offered yet.
    EXPECT_FALSE(dlg.sawText(kGenerateHomeQuestion));
    EXPECT_FALSE(dlg.sawText(kDesignPhilQuestion));
}

// The rules data names the native peoples by race id: each has its hidden row in a new file, out of
// every race list, and a player race never takes one of their ids.
TEST_F(RaceTest, NativeRacesHaveHiddenRowsThatPlayerRacesNeverShare) {
    const std::string named = "select RaceID from Civilization where RaceID <> 0 union select RaceID from HighTech";
    EXPECT_EQ(count("select count(*) from (" + named + ")"), 24);
    EXPECT_EQ(count("select count(*) from (" + named + ") n where not exists (select 1 from Race r where "
                    "r.RaceID = n.RaceID and r.\"Default\" = 1 and r.GameID = 0 and r.RaceName <> '')"),
              0);
    dlg.answers = {Answer::Yes};  // player race
    NewRaceResult r = ui::createRaceShown(byReferee());
    EXPECT_GT(r.RaceID, count("select max(RaceID) from (" + named + ")"));
    const long built = addRace("Built");
    EXPECT_GT(built, 27);
    for (const FillItem& i : raceListItems()) EXPECT_GT(i.itemData, 27) << i.text;
}

TEST_F(RaceTest, NewNonPlayerRaceTakesGovernmentAndExplorationFromTheRolls) {
    // Characteristics M 60, D 30, C 80; colours; thresholds 50/40/45 and d100 61 give "MC" row 27;
    // exploration roll 37 of chauvinism 80 is 46 percent.
    dice::script({60, 30, 80, 5, 5, 5, 25, 15, 20, 61, 37});
    dlg.answers = {Answer::No};
    NewRaceResult r = ui::createRaceShown(byReferee());
    ASSERT_TRUE(r.GovTypeID);
    EXPECT_EQ(*r.GovTypeID, 27);
    auto rs = db().openRecordset("select GovTypeID, BaseGradeID, NPRexpID from Race where RaceID = ?",
                                 {Variant(r.RaceID)}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["GovTypeID"].toLong(), 27);
    EXPECT_EQ(rs["BaseGradeID"].toLong(), db().scalar("select BaseGradeID from GovType where GovTypeID = 27").toLong());
    EXPECT_EQ(rs["NPRexpID"].toLong(),
              db().scalar("select NPRexpID from NPRExploration where PercentRC >= 46 order by PercentRC").toLong());
}

TEST_F(RaceTest, NewRaceThemeRollWhenThemesAreOn) {
    dice::script({1, 1, 1, 1, 1, 1, 1});  // last: d(2-1) = 1, so theme 2
    dlg.answers = {Answer::Yes};
    NewRaceResult r = ui::createRaceShown(byReferee({std::nullopt, 2, true, {}}));
    EXPECT_EQ(r.ThemeID, 2);
    EXPECT_EQ(count("select ThemeID from Race where RaceID = ?", {Variant(r.RaceID)}), 2);
}

TEST_F(RaceTest, NewRacePictureAndFlagAreFoundInTheirFoldersWhateverTheCase) {
    touch(dir / "races" / "RACE042.BMP");
    touch(dir / "Flags" / "flag0042.jpg");
    touch(dir / "Race007.bmp");  // outside the folder: not a candidate
    // Picture rolls 7 (missing from the folder) then 42; flag roll 43 is flag 42.
    dice::script({50, 50, 50, 1, 1, 1, 7, 42, 43});
    dlg.answers = {Answer::Yes};
    NewRaceResult r = ui::createRaceShown(byReferee());
    auto rs = db().openRecordset("select RacePic, FlagPic from Race where RaceID = ?", {Variant(r.RaceID)},
                                 RecordsetType::Snapshot);
    EXPECT_EQ(rs["RacePic"].toText(), "Race042.bmp");
    EXPECT_EQ(rs["FlagPic"].toText(), "flag0042.jpg");
}

class NewHomeSystemTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        auto sys = test::build::system(db(), gameID)
                       .number(12)
                       .warpPoint(0, {{"WarpPointType", 3}})
                       .warpPoint(0, {{"WarpPointType", 12}})
                       .insert();
        systemID = sys.id;
        wp1 = sys.warpPoints[0];
        wp2 = sys.warpPoints[1];
    }
    long systemID = 0, wp1 = 0, wp2 = 0;
};

TEST_F(NewHomeSystemTest, ExistingSystemConfirmedBySpaceMasterGivesFullSurvey) {
    setSpaceMasterMode(true);
    dlg.answers = {Answer::Yes, Answer::Yes};  // home system, player race
    NewRaceResult r = ui::createRaceShown(byReferee({FillItem{"System 12", static_cast<int32_t>(systemID)}, 0, false, {}}));
    EXPECT_TRUE(r.homeSystemKept);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), systemID);
    auto rs = db().openRecordset("select * from RaceSysSurvey where RaceID = ?", {Variant(r.RaceID)},
                                 RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["Name"].toText(), "System 12");
    EXPECT_EQ(rs["RoughPoints"].toLong(), 200);
    EXPECT_EQ(rs["DetailedPoints"].toLong(), 200);
    for (auto c : {"HWPoints", "NHWPoints", "AstPoints", "CHWPoints", "CNHWPoints", "CAstPoints"})
        EXPECT_EQ(rs[c].toLong(), 50) << c;
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ? and Charted = 1", {Variant(r.RaceID)}), 2);
    EXPECT_EQ(dlg.shown[0].text, "Do you wish to have System 12 as the Home System");
}

// New starts from the race shown before, whose home system the list still shows: it is not offered.
TEST_F(NewHomeSystemTest, AnotherRacesHomeSystemIsNeverOffered) {
    setSpaceMasterMode(true);
    insert("Race", {{"GameID", gameID}, {"RaceTitle", "Settled"}, {"SystemID", systemID}});
    dlg.answers = {Answer::Yes};  // player race
    NewRaceResult r = ui::createRaceShown(byReferee({FillItem{"System 12", static_cast<int32_t>(systemID)}, 0, false, {}}));
    ASSERT_GT(r.RaceID, 0);
    EXPECT_FALSE(r.homeSystemKept);
    EXPECT_EQ(dlg.shown[0].text, kPlayerRaceQuestion);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), 0);
}

// A player makes no race: refused before anything is asked or written.
TEST_F(NewHomeSystemTest, OnlyTheRefereeMakesARace) {
    NewRaceInput in{FillItem{"System 12", static_cast<int32_t>(systemID)}, 0, false, {}};
    in.access = playerOf(insert("Race", {{"GameID", gameID}, {"RaceTitle", "Settled"}}));
    const long long races = count("select count(*) from Race");
    EXPECT_EQ(ui::createRaceShown(in).RaceID, 0);
    EXPECT_TRUE(dlg.sawText(kRefereeOnly));
    EXPECT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(count("select count(*) from Race"), races);
}

// The command itself opens nothing and leaves the log-on alone: it says what the window opens next.
TEST_F(NewHomeSystemTest, CreateRaceReturnsTheHomeToGenerateAndLeavesTheLogOnAlone) {
    bool opened = false;
    services().generateHomeSystem = [&](const RaceAccess&, RaceId) {
        opened = true;
        return 0;
    };
    const LogOnState before = logon();
    CreateRace create{byReferee().access};
    create.player = true;
    create.generateHome = true;
    ASSERT_TRUE(run(create).done);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(create.out.homeToGenerate);
    EXPECT_FALSE(create.out.systemGenerated);
    EXPECT_EQ(loggedOnRace(), before.nDefaultRaceID);
    EXPECT_EQ(loggedOnRaceTitle(), before.sDefaultRaceTitle);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(create.out.RaceID)}), 0);
}

TEST_F(NewHomeSystemTest, GeneratedHomeSystemOnceTheSystemWindowOffersIt) {
    // The system window's run, handed the new race and the referee's access; its Save makes the
    // system the race's home.
    RaceId askedFor;
    bool byTheReferee = false;
    services().generateHomeSystem = [&](const RaceAccess& referee, RaceId raceID) {
        askedFor = raceID;
        byTheReferee = referee.spaceMaster();
        db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(systemID), raceID});
        return static_cast<int32_t>(systemID);
    };
    services().rollDesignPhilosophy = [](RaceId) { return std::string("RACIAL HULLS\r\nCA, DD"); };
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // player, generate, philosophy
    NewRaceResult r = ui::createRaceShown(byReferee());
    EXPECT_EQ(askedFor, RaceId(r.RaceID));
    EXPECT_TRUE(byTheReferee);
    EXPECT_TRUE(r.systemGenerated);
    EXPECT_EQ(loggedOnRace(), RaceId(r.RaceID));
    EXPECT_EQ(loggedOnRaceTitle(), kRaceTitlePlaceholder);
    EXPECT_TRUE(dlg.sawText("Follow the prompts to create a system"));
    // The tolerances start as the notice says: type T worlds of index 5, nothing else.
    EXPECT_EQ(count("select HI5 from Race where RaceID = ?", {Variant(r.RaceID)}), 1);
    EXPECT_EQ(count("select HI0 + HI1 + HI2 + HI3 + HI4 + HI6 + HI7 + HI8 + HI9 + HI10 from Race where RaceID = ?", {Variant(r.RaceID)}), 0);
    auto rs = db().openRecordset("select SystemID, DesignPhilosophy from Race where RaceID = ?", {Variant(r.RaceID)},
                                 RecordsetType::Snapshot);
    EXPECT_EQ(rs["SystemID"].toLong(), systemID);
    EXPECT_EQ(rs["DesignPhilosophy"].toText(), "RACIAL HULLS\r\nCA, DD");
}

// ---- Save -----------------------------------------------------------------------------------

TEST_F(RaceTest, SaveRefusalsWriteNothing) {
    long id = addRace("Valdari");
    addRace("Other Race");
    addRace(std::string(40, 'Q'));
    setLoggedOnRace(RaceId(id));
    struct Case {
        const char* what;
        std::function<void(RaceEdits&)> change;
        const char* message;
    } cases[] = {
        {"empty title", [](RaceEdits& e) { e.title = ""; }, kUniqueRaceTitle},
        {"placeholder title", [](RaceEdits& e) { e.title = kRaceTitlePlaceholder; }, kUniqueRaceTitle},
        {"empty name", [](RaceEdits& e) { e.name = ""; }, kUniqueRaceName},
        {"placeholder name", [](RaceEdits& e) { e.name = kRaceNamePlaceholder; }, kUniqueRaceName},
        {"no tech level", [](RaceEdits& e) { e.techLevel = ""; }, kEnterTechLevel},
        {"duplicate in other case", [](RaceEdits& e) { e.title = "OTHER race"; }, kUniqueRaceTitle},
        {"duplicate after the cut", [](RaceEdits& e) { e.title.assign(40, 'q').append("zz"); },
         kUniqueRaceTitle},
        {"no government type", [](RaceEdits& e) { e.govTypeID = GovTypeId(); }, kChooseGovType},
    };
    // A number its column cannot hold exactly, or its readers do not take, is refused with the
    // range: never cut, rounded or taken by its leading digits.
    game().nNumberOfSystems = 500;
    const std::string systems = rangeMessage(maxSystemField(500));
    const std::vector<std::string> ranges = {rangeMessage(kTechLevelField), rangeMessage(kContactsField),
                                             rangeMessage(kMapSizeField),   rangeMessage(kRedField),
                                             rangeMessage(kBlueField),      systems,
                                             rangeMessage(minSystemField(500)), rangeMessage(kOutlookField)};
    const Case numbers[] = {
        {"tech level by its leading digits", [](RaceEdits& e) { e.techLevel = "12abc"; }, ranges[0].c_str()},
        {"contacts beyond 32 bits", [](RaceEdits& e) { e.contacts = "99999999999"; }, ranges[1].c_str()},
        {"map size a fraction", [](RaceEdits& e) { e.mapSize = "1.5"; }, ranges[2].c_str()},
        {"map size beyond 32 bits", [](RaceEdits& e) { e.mapSize = "99999999999"; }, ranges[2].c_str()},
        {"red above 255", [](RaceEdits& e) { e.red = "300"; }, ranges[3].c_str()},
        {"blue below 0", [](RaceEdits& e) { e.blue = "-1"; }, ranges[4].c_str()},
        {"exploration 1e308", [](RaceEdits& e) { e.maxSystem = "1e308"; }, ranges[5].c_str()},
        {"exploration above the game's systems", [](RaceEdits& e) { e.maxSystem = "501"; }, ranges[5].c_str()},
        {"exploration negative", [](RaceEdits& e) { e.minSystem = "-3"; }, ranges[6].c_str()},
        {"outlook empty", [](RaceEdits& e) { e.outlook = ""; }, ranges[7].c_str()},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(numbers), std::end(numbers));
    const std::string before = rowText("Race", "1=1");
    for (const auto& c : all) {
        RaceEdits e = editsFor("Valdari");
        c.change(e);
        dlg.clear();
        bool war = true;
        SaveResult r = ui::saveRaceShown(spaceMaster(), "Valdari", e, 0, war);
        EXPECT_EQ(r.outcome, SaveResult::Outcome::Refused) << c.what;
        ASSERT_EQ(dlg.messages().size(), 1u) << c.what;
        EXPECT_EQ(dlg.messages()[0], c.message) << c.what;
        EXPECT_TRUE(war) << c.what;
    }
    EXPECT_EQ(rowText("Race", "1=1"), before);
}

TEST_F(RaceTest, SaveWritesTheRowAsTheBoxesRead) {
    long id = addRace("Valdari", {{"Password", HashPassword("old")}});
    setLoggedOnRace(RaceId(id));
    setLoggedOnRaceTitle("Valdari");
    RaceEdits e = editsFor("Valdari");
    e.title = std::string(41, 'T');
    e.name = std::string(10000, 'N');
    e.techLevel = "12";
    e.contacts = "0";
    e.militancy = "45";
    e.chauvinism = "0";
    e.red = "255";
    e.green = "12";
    e.blue = "0";
    e.maxSystem = "1e3";
    e.hi[0] = true;
    e.hi[5] = true;
    e.atWar = 1;
    e.password = "secret";
    e.nprExpID = NPRexpId(3);
    bool war = false;
    game().nNumberOfSystems = 1000;
    SaveResult r = ui::saveRaceShown(spaceMaster(), "Valdari", e, 0, war);
    ASSERT_EQ(r.outcome, SaveResult::Outcome::Saved);
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Maximum length of race name is  40 characters",
                                                        "Maximum length of race short name is  40 characters"}));
    EXPECT_EQ(r.savedTitle, std::string(40, 'T'));
    EXPECT_EQ(loggedOnRaceTitle(), std::string(40, 'T'));
    EXPECT_NE(currentCaption().find(std::string(40, 'T')), std::string::npos);  // the main caption follows
    auto rs = db().openRecordset("select * from Race where RaceID = ?", {Variant(id)}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["RaceTitle"].toText(), std::string(40, 'T'));
    EXPECT_EQ(rs["RaceName"].toText(), std::string(40, 'N'));
    EXPECT_EQ(rs["TechLevel"].toLong(), 12);
    EXPECT_EQ(rs["Contacts"].toLong(), 0);
    EXPECT_EQ(rs["Militancy"].toLong(), 45);
    EXPECT_EQ(rs["Chauvanism"].toLong(), 0);
    EXPECT_EQ(rs["MaxSystem"].toLong(), 1000);
    EXPECT_EQ(rs["Red"].toLong(), 255);
    EXPECT_EQ(rs["Green"].toLong(), 12);
    EXPECT_EQ(rs["Blue"].toLong(), 0);
    EXPECT_EQ(rs["HI0"].toLong(), 1);
    EXPECT_EQ(rs["HI5"].toLong(), 1);
    EXPECT_EQ(rs["HI1"].toLong(), 0);
    EXPECT_EQ(rs["AtWar"].toLong(), 1);
    EXPECT_EQ(rs["BaseGradeID"].toLong(), 4);
    EXPECT_EQ(rs["NPRexpID"].toLong(), 3);
    EXPECT_TRUE(VerifyPassword("secret", rs["Password"].toText()));
    EXPECT_TRUE(IsPasswordHash(rs["Password"].toText()));

    // An empty password box keeps the stored one; no chosen crew grade keeps the stored grade.
    const std::string stored = rs["Password"].toText();
    e = editsFor(std::string(40, 'T'));
    e.baseGradeID.reset();
    ASSERT_EQ(ui::saveRaceShown(spaceMaster(), std::string(40, 'T'), e, 0, war).outcome, SaveResult::Outcome::Saved);
    EXPECT_EQ(db().scalar("select Password from Race where RaceID = ?", {Variant(id)}).toText(), stored);
    EXPECT_EQ(count("select BaseGradeID from Race where RaceID = ?", {Variant(id)}), 4);
}

// The race's rules state is the referee's: his player saves everything else of it, and a change
// of one of the referee's fields by the player is refused with nothing written.
TEST_F(RaceTest, APlayerSavesAllButTheRefereesFields) {
    const long id = addRace("Valdari", {{"TechLevel", 3}, {"Militancy", 40}, {"Determination", 50}, {"Chauvanism", 60},
                                        {"Outlook", 50}, {"AtWar", 0}, {"GovTypeID", 1}});
    const auto shownNow = [&] { return readRaceRecord(*rows::find<row::Race>(db(), RaceId(static_cast<int32_t>(id)))); };
    // The window's boxes as they show a record.
    const auto editsOf = [](const RaceRecord& r) {
        RaceEdits e;
        e.title = r.RaceTitle;
        e.name = r.RaceName;
        const std::pair<std::string*, int32_t> numbers[] = {
            {&e.techLevel, r.TechLevel}, {&e.contacts, r.Contacts},   {&e.militancy, r.Militancy},
            {&e.chauvinism, r.Chauvanism}, {&e.determination, r.Determination}, {&e.outlook, r.Outlook},
            {&e.maxSystem, r.MaxSystem}, {&e.minSystem, r.MinSystem}, {&e.mapSize, r.MapSize},
            {&e.red, r.Red},             {&e.green, r.Green},         {&e.blue, r.Blue}};
        for (const auto& [text, value] : numbers) *text = std::to_string(value);
        for (std::size_t i = 0; i < e.hi.size(); ++i) e.hi[i] = r.HI[i] != 0;
        e.atWar = r.AtWar;
        e.invertText = r.InvertText;
        e.systemSummary = r.SystemSummary;
        e.chartShow = r.ChartShow;
        e.govTypeID = GovTypeId(r.GovTypeID);
        e.themeID = ThemeId(r.ThemeID);
        e.nprExpID = NPRexpId(r.NPRexpID);
        e.baseGradeID = CrewGradeId(r.BaseGradeID);
        return e;
    };
    const auto save = [&](const RaceAccess& access, const RaceRecord& shown, const RaceEdits& e) {
        SaveRace cmd{access, "Valdari", e};
        cmd.shown = shown;
        return run(cmd);
    };
    // The rules name the referee's fields themselves: a field dropped from the code's list fails here.
    const struct {
        int32_t RaceRecord::*member;
        const char* label;
    } referees[] = {{&RaceRecord::TechLevel, "Tech Level"}, {&RaceRecord::Militancy, "Militancy"},
                    {&RaceRecord::Determination, "Determination"}, {&RaceRecord::Chauvanism, "Chauvinism"},
                    {&RaceRecord::Outlook, "Outlook"}, {&RaceRecord::AtWar, "Actively at War"}};
    for (const auto& f : referees) {
        SCOPED_TRACE(f.label);
        const RaceRecord shown = shownNow();
        RaceRecord changed = shown;
        changed.*(f.member) = f.member == &RaceRecord::AtWar ? 1 - shown.AtWar : shown.*(f.member) + 1;
        changed.RaceName = "Renamed";
        const std::string before = rowText("Race", "1=1");
        const CommandResult r = save(playerOf(id), shown, editsOf(changed));
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, std::string("Only the Space Master may change ") + f.label);
        EXPECT_EQ(rowText("Race", "1=1"), before);
        // The referee stores it.
        ASSERT_TRUE(save(spaceMaster(), shown, editsOf(changed)).done);
        EXPECT_EQ(shownNow().*(f.member), changed.*(f.member));
    }
    // The player's own fields are his, with the referee's as they stand.
    const RaceRecord shown = shownNow();
    RaceRecord changed = shown;
    changed.RaceName = "Valdar";
    changed.Red = 99;
    changed.HI[3] = 1;
    ASSERT_TRUE(save(playerOf(id), shown, editsOf(changed)).done);
    const RaceRecord after = shownNow();
    EXPECT_EQ(after.RaceName, "Valdar");
    EXPECT_EQ(after.Red, 99);
    EXPECT_EQ(after.HI, changed.HI);
    for (const auto& f : referees) EXPECT_EQ(after.*(f.member), shown.*(f.member)) << f.label;
}

TEST_F(RaceTest, SaveUpdatesShipsOnlyWhenTheWarBoxChanged) {
    long id = addRace("Valdari");
    setLoggedOnRace(RaceId(id));  // the war mark is the referee's
    long other = addRace("Other");
    std::vector<long> ships;
    for (int adv : {0, 1, 2, 3}) ships.push_back(insert("Ship", {{"RaceID", Variant(id)}, {"CrewGradeAdvanceID", adv}}));
    long foreign = insert("Ship", {{"RaceID", Variant(other)}, {"CrewGradeAdvanceID", 1}});
    auto advances = [&] {
        std::vector<long> a;
        for (long s : ships) a.push_back(count("select CrewGradeAdvanceID from Ship where ShipID = ?", {Variant(s)}));
        return a;
    };
    RaceEdits e = editsFor("Valdari");
    e.atWar = 1;
    bool war = false;
    ui::saveRaceShown(spaceMaster(), "Valdari", e, 0, war);
    EXPECT_EQ(advances(), (std::vector<long>{0, 1, 2, 3}));
    war = true;
    ui::saveRaceShown(spaceMaster(), "Valdari", e, 0, war);
    EXPECT_FALSE(war);
    EXPECT_EQ(advances(), (std::vector<long>{2, 2, 2, 3}));
    e.atWar = 0;
    war = true;
    ui::saveRaceShown(spaceMaster(), "Valdari", e, 0, war);
    EXPECT_EQ(advances(), (std::vector<long>{1, 1, 1, 3}));
    EXPECT_EQ(count("select CrewGradeAdvanceID from Ship where ShipID = ?", {Variant(foreign)}), 1);
}

TEST_F(RaceTest, SaveFillsTheNamePoolsFromTheTheme) {
    long id = addRace("Valdari");
    setLoggedOnRace(RaceId(id));
    const long systemNames = count("select count(*) from ThemeSystem where ThemeID = 2");
    const long classNames = count("select count(*) from ThemeClass where ThemeID = 2");
    ASSERT_GT(systemNames, 0);
    insert("RaceClassName", {{"RaceID", Variant(id)}, {"RaceClassName", "Kept"}});
    RaceEdits e = editsFor("Valdari");
    e.themeID = ThemeId(2);
    e.themeIndex = 1;
    bool war = false;
    // Empty system-name pool: both pools receive the theme's names, the class name already there stays.
    ui::saveRaceShown(accessFor(id), "Valdari", e, 1, war);
    EXPECT_EQ(count("select count(*) from RaceSystemName where RaceID = ?", {Variant(id)}), systemNames);
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceID = ?", {Variant(id)}), classNames + 1);
    // Same theme, pool filled: nothing changes.
    ui::saveRaceShown(accessFor(id), "Valdari", e, 1, war);
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceID = ?", {Variant(id)}), classNames + 1);
    // Another theme index: both pools hold exactly the new theme's names (none for no theme).
    e.themeID = ThemeId();
    e.themeIndex = -1;
    ui::saveRaceShown(accessFor(id), "Valdari", e, 1, war);
    EXPECT_EQ(count("select count(*) from RaceSystemName where RaceID = ?", {Variant(id)}), 0);
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceID = ?", {Variant(id)}), 0);
}

// A theme added after the rules were first read gives its names, in its shuffled order.
TEST_F(RaceTest, SaveFillsTheNamePoolsFromAThemeAddedMeanwhile) {
    long id = addRace("Valdari");
    setLoggedOnRace(RaceId(id));
    RaceEdits e = editsFor("Valdari");
    e.themeID = ThemeId(2);
    bool war = false;
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);  // reads the theme rules
    std::ofstream(dir / kSystemListFile) << "Aldor\nBeryn\nCalix\n";
    std::ofstream(dir / kClassListFile) << "Lance\n";
    std::ofstream(dir / kRankListFile) << "Ensign\n";
    dice::script({500, 100, 900});
    const long theme = addTheme("Old Empire", dir);
    ASSERT_GT(theme, 0);
    e.themeID = ThemeId(static_cast<int32_t>(theme));
    e.themeIndex = 5;
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);
    std::vector<std::string> names;
    auto rs = db().openRecordset("select RaceSystemName from RaceSystemName where RaceID = ? order by rowid",
                                 {Variant(id)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) names.push_back(rs.field(0).toText());
    EXPECT_EQ(names, (std::vector<std::string>{"Beryn", "Aldor", "Calix"}));
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceID = ? and RaceClassName = 'Lance'", {Variant(id)}), 1);
}

TEST_F(RaceTest, SaveMovesTheHomeSystemOnlyForTheSpaceMaster) {
    long id = addRace("Valdari");
    setLoggedOnRace(RaceId(id));
    auto built = test::build::system(db(), gameID)
                     .number(7)
                     .warpPoint(0, {{"WarpPointType", 3}})
                     .warpPoint(0, {{"WarpPointType", 5}})
                     .insert();
    long sys = built.id;
    long wpA = built.warpPoints[0];
    RaceEdits e = editsFor("Valdari");
    e.homeSystem = FillItem{"System 7", static_cast<int32_t>(sys)};
    e.name = "Changed";
    bool war = false;

    dlg.passwords = {"nope"};
    ASSERT_EQ(ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war).outcome, SaveResult::Outcome::Saved);
    EXPECT_TRUE(dlg.sawText(kSMForHomeSystem));
    EXPECT_TRUE(dlg.sawText(kNoSMForHomeSystem));
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(id)}), 0);
    EXPECT_EQ(db().scalar("select RaceName from Race where RaceID = ?", {Variant(id)}).toText(), "Changed");
    EXPECT_EQ(count("select count(*) from RaceSysSurvey"), 0);

    // A survey record of the system already exists: it stays, only the missing warp points come.
    insert("RaceSysSurvey", {{"RaceID", Variant(id)}, {"SystemID", Variant(sys)}, {"Name", "Mine"}, {"RoughPoints", 90}});
    insert("RaceWPSurvey", {{"RaceID", Variant(id)}, {"WarpPointID", Variant(wpA)}, {"Charted", 1}});
    dlg.clear();
    dlg.passwords = {"master"};
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(id)}), sys);
    EXPECT_EQ(count("select RoughPoints from RaceSysSurvey where RaceID = ?", {Variant(id)}), 90);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {Variant(id)}), 2);
    EXPECT_EQ(count("select Charted from RaceWPSurvey where RaceID = ? and WarpPointID = ?", {Variant(id), Variant(wpA)}), 1);

    // Unchanged home system: no question, no rows. No entry selected: SystemID 0 without a question.
    dlg.clear();
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);
    EXPECT_FALSE(dlg.sawText(kSMForHomeSystem));
    e.homeSystem.reset();
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(id)}), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RaceTest, SaveOfAHomeSystemWithoutSurveyGivesEmptyRecords) {
    long id = addRace("Valdari");
    setLoggedOnRace(RaceId(id));
    setSpaceMasterMode(true);
    long sys = test::build::system(db(), gameID).number(7).warpPoint(0, {{"WarpPointType", 3}}).insert().id;
    RaceEdits e = editsFor("Valdari");
    e.homeSystem = FillItem{"System 7", static_cast<int32_t>(sys)};
    bool war = false;
    ui::saveRaceShown(accessFor(id), "Valdari", e, 0, war);
    auto rs = db().openRecordset("select * from RaceSysSurvey where RaceID = ?", {Variant(id)}, RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["Name"].toText(), "System 7");
    for (auto c : {"RoughPoints", "DetailedPoints", "HWPoints", "NHWPoints", "AstPoints", "CHWPoints", "CNHWPoints",
                   "CAstPoints"})
        EXPECT_EQ(rs[c].toLong(), 0) << c;
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ? and Charted = 0", {Variant(id)}), 1);
}

TEST_F(RaceTest, SaveChecksAccessToTheRaceItself) {
    long id = addRace("Valdari", {{"Password", HashPassword("pw")}});
    const long other = addRace("Other");
    const std::string before = rowText("Race", "1=1");
    RaceEdits e = editsFor("Renamed");
    bool war = false;
    // Another race's access: refused without a question, nothing written.
    EXPECT_EQ(ui::saveRaceShown(playerOf(other), "Valdari", e, 0, war).outcome, SaveResult::Outcome::Refused);
    EXPECT_EQ(dlg.lastMessage(), kRaceNotCovered);
    EXPECT_FALSE(dlg.sawText("Please Enter Race Password"));
    EXPECT_EQ(rowText("Race", "1=1"), before);
    // The race's own, by its password: saved without a further question.
    setLoggedOnRace(RaceId(0));
    dlg.passwords = {"pw"};
    const RaceAccess toValdari = askRaceAccess(RaceId(static_cast<int32_t>(id)));
    dlg.clear();
    EXPECT_EQ(ui::saveRaceShown(toValdari, "Valdari", e, 0, war).outcome, SaveResult::Outcome::Saved);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RaceTest, SaveOfAMissingRaceWritesNothing) {
    bool war = false;
    EXPECT_EQ(ui::saveRaceShown(spaceMaster(), "Ghost", editsFor("Ghost"), 0, war).outcome, SaveResult::Outcome::NotFound);
    EXPECT_EQ(dlg.messages().at(0), "No Record of Race in cmdUpdate - contact " + ctx().settings.contactAddress);
}

// ---- Delete ---------------------------------------------------------------------------------

TEST_F(RaceTest, DeleteTakesTheRaceOffEveryBodyAndRemovesWhatIsItsOwn) {
    long id = addRace("Doomed");
    long other = addRace("Other");
    long third = addRace("Third");
    setLoggedOnRace(RaceId(other));  // deleting any race clears the default race
    setLoggedOnRaceTitle("Other");
    // First population of the race, occupied by a third race.
    long p1 = insert("Planet", {{"RaceID", Variant(id)}, {"Population", 50.0}, {"IU", 7.0}, {"GrowthPTU", 2.0},
                                {"BonusPTU", 1.0}, {"OccupyingRaceID", Variant(third)}});
    // Second population only.
    long p2 = insert("Planet", {{"RaceID", Variant(other)}, {"Population", 30.0}, {"RaceID2", Variant(id)},
                                {"Population2", 9.0}, {"IU2", 4.0}});
    // Another race's population occupied and amalgamated by the race.
    long p3 = insert("Planet", {{"RaceID", Variant(other)}, {"Population", 20.0}, {"OccupyingRaceID", Variant(id)},
                                {"OccupyingRaceID2", Variant(id)}, {"AmalgamatedRaceID", Variant(id)},
                                {"AmalgamatedRaceID2", Variant(id)}});
    long m1 = insert("Moon", {{"RaceID", Variant(id)}, {"Population", 5.0}, {"RaceID2", Variant(id)},
                              {"Population2", 6.0}, {"OccupyingRaceID", Variant(id)}, {"OccupyingRaceID2", Variant(id)},
                              {"AmalgamatedRaceID", Variant(id)}, {"AmalgamatedRaceID2", Variant(id)}});
    insert("RaceClassName", {{"RaceID", Variant(id)}, {"RaceClassName", "Lance"}});
    insert("RaceClassName", {{"RaceID", Variant(other)}, {"RaceClassName", "Spear"}});
    insert("RaceMessages", {{"RaceID", Variant(id)}});
    insert("RaceMessages", {{"RaceID", Variant(other)}});
    // What is the race's own goes with it; other races' rows naming it are cleared.
    insert("Fleet", {{"RaceID", Variant(id)}});
    insert("Ship", {{"RaceID", Variant(id)}});
    insert("RaceSysSurvey", {{"RaceID", Variant(id)}, {"SystemID", 1}});
    insert("RaceSysSurvey", {{"RaceID", Variant(other)}, {"SystemID", 1}, {"ControlRaceID", Variant(id)}});
    insert("RaceMapDisplay", {{"RaceID", Variant(id)}});
    insert("EconomicTurns", {{"RaceID", Variant(id)}});
    insert("RaceSystemName", {{"RaceID", Variant(id)}, {"RaceSystemName", "Aster"}});
    insert("SurveyTransfer", {{"SendRaceID", Variant(id)}, {"ReceiveRaceID", Variant(other)}, {"GameID", Variant(gameID)}});

    DeleteRace del{spaceMaster(), RaceId(id)};
    EXPECT_TRUE(run(del).done);
    clearDefaultRace();

    auto col = [&](const char* table, const char* c, long rid) {
        return db().scalar(std::string("select ") + c + " from " + table + " where " + table + "ID = ?", {Variant(rid)})
            .toDouble();
    };
    EXPECT_EQ(col("Planet", "RaceID", p1), 0);
    EXPECT_EQ(col("Planet", "Population", p1), 0);
    EXPECT_EQ(col("Planet", "IU", p1), 7);
    EXPECT_EQ(col("Planet", "GrowthPTU", p1), 2);
    EXPECT_EQ(col("Planet", "BonusPTU", p1), 1);
    EXPECT_EQ(col("Planet", "OccupyingRaceID", p1), third);
    EXPECT_EQ(col("Planet", "RaceID", p2), other);
    EXPECT_EQ(col("Planet", "Population", p2), 30);
    EXPECT_EQ(col("Planet", "RaceID2", p2), 0);
    EXPECT_EQ(col("Planet", "Population2", p2), 0);
    EXPECT_EQ(col("Planet", "IU2", p2), 4);
    EXPECT_EQ(col("Planet", "RaceID", p3), other);
    EXPECT_EQ(col("Planet", "Population", p3), 20);
    for (auto c : {"OccupyingRaceID", "OccupyingRaceID2", "AmalgamatedRaceID", "AmalgamatedRaceID2"})
        EXPECT_EQ(col("Planet", c, p3), 0) << c;
    for (auto c : {"RaceID", "Population", "RaceID2", "Population2", "OccupyingRaceID", "OccupyingRaceID2",
                   "AmalgamatedRaceID", "AmalgamatedRaceID2"})
        EXPECT_EQ(col("Moon", c, m1), 0) << c;

    Params idp{Variant(id)};
    EXPECT_EQ(count("select count(*) from Race where RaceID = ?", idp), 0);
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceID = ?", idp), 0);
    EXPECT_EQ(count("select count(*) from RaceMessages where RaceID = ?", idp), 0);
    EXPECT_EQ(count("select count(*) from RaceClassName"), 1);
    EXPECT_EQ(count("select count(*) from RaceMessages"), 1);
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 2);
    for (auto t : {"Fleet", "Ship", "RaceSysSurvey", "RaceMapDisplay", "EconomicTurns", "RaceSystemName"})
        EXPECT_EQ(count(std::string("select count(*) from ") + t + " where RaceID = ?", idp), 0) << t;
    EXPECT_EQ(count("select count(*) from SurveyTransfer where SendRaceID = ?", idp), 0);
    EXPECT_EQ(count("select ControlRaceID from RaceSysSurvey where RaceID = ?", {Variant(other)}), 0);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey"), 1);
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_EQ(loggedOnRaceTitle(), "");
}

TEST_F(RaceTest, DeleteOfAMissingRaceChangesNothing) {
    long id = addRace("Kept");
    insert("RaceMessages", {{"RaceID", Variant(id)}});
    const std::string before = rowText("Race", "1=1") + rowText("RaceMessages", "1=1");
    DeleteRace del{spaceMaster(), RaceId(id + 100)};
    EXPECT_EQ(run(del).refusal, kRaceNotFoundOnDelete);
    EXPECT_EQ(rowText("Race", "1=1") + rowText("RaceMessages", "1=1"), before);
}

// A player may not delete a race, not even the own one.
TEST_F(RaceTest, DeleteIsTheRefereesAlone) {
    long id = addRace("Guarded", {{"Password", HashPassword("pw")}});
    const long other = addRace("Other");
    for (long player : {id, other}) {
        DeleteRace del{playerOf(player), RaceId(id)};
        EXPECT_EQ(run(del).refusal, kRefereeOnly);
    }
    EXPECT_EQ(count("select count(*) from Race where RaceID = ?", {Variant(id)}), 1);
}

// ---- Box rules ------------------------------------------------------------------------------

TEST(RaceBoxRules, ColourOutlookAndExplorationBounds) {
    EXPECT_EQ(colourComponent("300"), 255);
    EXPECT_EQ(colourComponent("-1"), 0);
    EXPECT_EQ(colourComponent("12.5"), 12);
    EXPECT_EQ(colourComponent("13.5"), 14);
    EXPECT_EQ(colourComponent("abc"), 0);

    EXPECT_EQ(outlookText("50", "51", "52"), "51");
    EXPECT_EQ(outlookText("1", "1", "0"), "0");
    EXPECT_EQ(outlookText("-5", "0", "0"), "-2");

    // A bound follows the other only while both are numbers of their range: what Save refuses is
    // left as typed, never put right without a word.
    struct Case {
        const char *min, *max;
        bool leftMinimum;
        const char *newMin, *newMax;
    } cases[] = {
        {"0", "50", true, "0", "0"},          {"900", "800", true, "900", "900"},  {"5", "0", false, "0", "0"},
        {"10", "20", false, "10", "20"},      {"-3", "0", true, "-3", "0"},        {"", "50", true, "", "50"},
        {"1500", "1200", true, "1500", "1200"}, {"1200", "5000", false, "1200", "5000"}, {"5", "1e308", false, "5", "1e308"},
        {"1.5", "0", true, "1.5", "0"},
    };
    for (const auto& c : cases) {
        ExplorationBounds b{c.min, c.max};
        b = c.leftMinimum ? afterMinimumLeft(b, 1000) : afterMaximumLeft(b, 1000);
        EXPECT_EQ(b.minimum, c.newMin) << c.min << " " << c.max;
        EXPECT_EQ(b.maximum, c.newMax) << c.min << " " << c.max;
    }
    EXPECT_EQ(initialContactNumberText(3, 10), "3");
    EXPECT_EQ(initialContactNumberText(1, 6), "6");
    EXPECT_EQ(initialContactNumberText(0.5, 7), "4");
    EXPECT_EQ(raceTitleTooLongMessage(), "Maximum length of race name is  40 characters");
}

// ---- Media ----------------------------------------------------------------------------------

TEST(RaceMedia, NamesAreBareAndLookedUpInsideTheirFolderOnly) {
    EXPECT_EQ(bareMediaName("C:\\Games\\VT\\Flags\\flag0042.jpg"), "flag0042.jpg");
    EXPECT_EQ(bareMediaName("../../etc/passwd"), "passwd");
    EXPECT_EQ(bareMediaName("Races\\.."), "");
    EXPECT_EQ(racePictureName(7), "Race007.bmp");
    EXPECT_EQ(flagFileName(42), "flag0042.jpg");
    EXPECT_EQ(flagFileName(9), "flag0009.jpg");
    EXPECT_EQ(flagFileName(181), "flag0181.jpg");
    EXPECT_EQ(flagFileName(0), "flag00.jpg");

    fs::path root = test::makeTempDir();
    fs::create_directories(root / "SHIPS");
    std::ofstream(root / "SHIPS" / "Cruiser.GIF") << "x";
    std::ofstream(root / "secret.gif") << "x";
    auto found = findMediaFile(MediaKind::Hull, "ships\\cruiser.gif", root);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "Cruiser.GIF");
    EXPECT_FALSE(findMediaFile(MediaKind::Hull, "..\\secret.gif", root));
    EXPECT_FALSE(findMediaFile(MediaKind::Hull, "", root));
    EXPECT_FALSE(findMediaFile(MediaKind::Flag, "Cruiser.GIF", root));
    fs::remove_all(root);
}

TEST_F(RaceTest, ChosenMediaIsStoredAsABareName) {
    long id = addRace("Valdari");
    EXPECT_EQ(storeRaceMedia(RaceId(id), MediaKind::Flag, "/home/u/elsewhere/flag0042.jpg"), "flag0042.jpg");
    EXPECT_EQ(storeRaceMedia(RaceId(id), MediaKind::Tune, "C:\\Music\\A very long theme name.mp3"), "A very long theme name.mp3");
    EXPECT_EQ(db().scalar("select FlagPic from Race where RaceID = ?", {Variant(id)}).toText(), "flag0042.jpg");
    EXPECT_EQ(db().scalar("select ThemeTune from Race where RaceID = ?", {Variant(id)}).toText(),
              "A very long theme name.mp3");
    EXPECT_EQ(storeRaceMedia(RaceId(id + 100), MediaKind::Hull, "x.gif"), std::nullopt);
}

// ---- Without a game, defaults of a new race ----------------------------------------------------

TEST_F(RaceTest, WithoutAGameNoRaceIsListedOrCreated) {
    game().nGameID = GameId();
    addRace("Stray");  // a race left under no game by an older version
    db().execute("update Race set GameID = 0");
    EXPECT_TRUE(raceListItems().empty());
    EXPECT_TRUE(PopulateRaces(RaceId()).empty());
    NewRaceResult r = ui::createRaceShown(byReferee());
    EXPECT_EQ(r.RaceID, 0);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameSelected});
    EXPECT_EQ(dlg.shown.size(), 1u);  // no question asked
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 1);
    EXPECT_EQ(count("select count(*) from RaceMessages"), 0);
}

TEST_F(RaceTest, NewRaceIsOnTheMapAndOfferedForLogOn) {
    dlg.answers = {Answer::Yes};
    NewRaceResult r = ui::createRaceShown(byReferee());
    auto rs = db().openRecordset("select * from Race where RaceID = ?", {Variant(r.RaceID)}, RecordsetType::Snapshot);
    EXPECT_EQ(rs["HullPic"].toTextOr("<null>"), "");
    EXPECT_EQ(rs["ThemeTune"].toTextOr("<null>"), "blank");
    EXPECT_EQ(rs["SelectRace"].toLong(), 1);
    dlg.clear();
    Races map;
    ASSERT_EQ(map.Count(), 1);
    EXPECT_EQ(map.Item(1).RaceID.value(), r.RaceID);
    EXPECT_TRUE(dlg.shown.empty());  // nothing reported
    auto offered = PopulateRaces(RaceId());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].RaceID, RaceId(r.RaceID));
}

// ---- Rules of the race window ------------------------------------------------------------------

TEST_F(RaceTest, WindowAccessWithoutPasswordOnlyWhereTheRulesSay) {
    long mine = addRace("Mine", {{"Password", Variant(HashPassword("m"))}});
    long theirs = addRace("Theirs", {{"Password", Variant(HashPassword("t"))}});
    struct Case {
        long race;
        bool sm, held;  // held: the window already holds an access to the race (New or Save re-selects)
        std::deque<std::string> typed;
        bool granted, asked;
    } cases[] = {
        {mine, false, false, {}, true, false},
        {theirs, true, false, {}, true, false},
        {theirs, false, true, {}, true, false},
        {theirs, false, false, {"wrong"}, false, true},
        {theirs, false, false, {"t"}, true, true},
    };
    for (const Case& c : cases) {
        setSpaceMasterMode(c.sm);
        setLoggedOnRace(RaceId(mine));
        dlg.clear();
        dlg.passwords = {"t"};
        const RaceAccess held = c.held ? askRaceAccess(RaceId(static_cast<int32_t>(theirs))) : RaceAccess{};
        dlg.clear();
        dlg.passwords = c.typed;
        EXPECT_EQ(ui::raceWindowAccess(held, RaceId(static_cast<int32_t>(c.race))).covers(RaceId(static_cast<int32_t>(c.race))), c.granted) << c.race << c.sm;
        EXPECT_EQ(!dlg.shown.empty(), c.asked);
    }
}

TEST_F(RaceTest, PreselectionIsTheDefaultRaceUnlessReselecting) {
    EXPECT_EQ(preselectedRaceID(false), RaceId());
    setLoggedOnRace(RaceId(5));
    EXPECT_EQ(preselectedRaceID(false), RaceId(5));
    EXPECT_EQ(preselectedRaceID(true), RaceId());
}

TEST_F(RaceTest, PicturesToShowAndTheirMessages) {
    touch(dir / "Races" / "Race001.bmp");
    RaceRecord r;
    r.RacePic = "Race001.bmp";
    r.FlagPic = "flag0001.jpg";
    r.HullPic = "";
    RacePictureFiles f = findRacePictures("Valdari", r);
    ASSERT_TRUE(f.racePic);
    EXPECT_EQ(f.racePic->filename(), "Race001.bmp");
    EXPECT_FALSE(f.flag);
    EXPECT_FALSE(f.hull);  // no name: no picture and no message
    EXPECT_EQ(f.missing, std::vector<std::string>{missingFlagMessage("Valdari", "flag0001.jpg")});

    game().bNoFlags = true;
    r.HullPic = "none.gif";
    f = findRacePictures("Valdari", r);
    EXPECT_FALSE(f.racePic);
    EXPECT_FALSE(f.flag);
    EXPECT_EQ(f.missing, std::vector<std::string>{missingHullMessage("Valdari", "none.gif")});
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RaceTest, MediaChoiceRefusalsAndStore) {
    long id = addRace("Valdari");
    setSpaceMasterMode(true);
    game().bNoFlags = true;
    auto store = [&](MediaKind kind, RaceId race, const std::string& chosen) {
        StoreRaceMedia cmd{spaceMaster(), kind, race, chosen};
        const CommandResult r = run(cmd);
        return std::pair{r.refusal, cmd.stored};
    };
    using Out = std::pair<std::string, bool>;
    EXPECT_EQ(store(MediaKind::RacePicture, RaceId(id), "/x/Race001.bmp"),
              Out("Racial Pictures are currently disabled. This can be changed on the Game window", false));
    EXPECT_EQ(store(MediaKind::Flag, RaceId(id), "/x/flag0001.jpg"),
              Out("Racial Flags are currently disabled. This can be changed on the Game window", false));
    EXPECT_EQ(store(MediaKind::Hull, RaceId(), "/x/Cruiser.gif"), Out("Please select a race", false));
    // The hull is chosen whatever the switch says.
    EXPECT_EQ(raceMediaFilter(MediaKind::Hull), std::string("Hull Designs (*.gif)"));
    EXPECT_EQ(store(MediaKind::Hull, RaceId(id), "/elsewhere/Cruiser.gif"), Out("", true));
    EXPECT_EQ(db().scalar("select HullPic from Race where RaceID = ?", {Variant(id)}).toText(), "Cruiser.gif");
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
