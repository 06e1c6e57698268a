// The race creation wizard's rules: the checks of the names page, the home planet choice, and the
// one write of a finished race with everything it brings.
#include <gtest/gtest.h>
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"

#include <filesystem>
#include <fstream>

#include "core/action.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/command.h"
#include "racewizard/newrace.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

using namespace racewizard;
namespace fs = std::filesystem;

class NewRaceTest : public DbTest {
protected:
    long long gameID = 0;
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Test").insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 12;
        game().nNumberOfSystems = 50;
    }
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    NewRace named() {
        NewRace r = startNewRace(true);
        r.title = "Terran Federation";
        r.shortName = "Terrans";
        r.password = r.confirmPassword = "secret";
        r.militancy = 50;
        r.determination = 60;
        r.chauvanism = 71;
        r.assignTech = r.makeFleets = r.makeDesigns = true;
        return r;
    }
    Created create(const NewRace& r) {
        Created c;
        EXPECT_TRUE(runAction("cmdFinish", [&] { c = createNewRace(r); }));
        return c;
    }
};

TEST_F(NewRaceTest, NamesPageRefusesInOrder) {
    struct Case {
        std::string title, shortName, password, confirm, message;
        NameField field;
    } cases[] = {
        {"", "T", "a", "a", kSelectRaceName, NameField::Title},
        {"Terrans", "", "a", "a", kSelectShortName, NameField::ShortName},
        {"Terrans", "T", "", "", kEnterPassword, NameField::Password},
        {"Terrans", "T", "Secret", "secret", kPasswordsDiffer, NameField::Password},
        {"   ", "T", "a", "a", "", NameField::None},
    };
    for (const auto& c : cases) {
        NewRace r;
        r.title = c.title;
        r.shortName = c.shortName;
        r.password = c.password;
        r.confirmPassword = c.confirm;
        Refusal no = checkNames(r);
        EXPECT_EQ(no.message, c.message) << c.title << "/" << c.password;
        EXPECT_EQ(no.field, c.field);
    }
}

TEST_F(NewRaceTest, FinishWritesTheRaceWithItsCompanionRows) {
    const long long theme = insert("Theme", {{"ThemeName", "Greek"}});
    // A name listed twice, whatever its case, goes in once; the theme's order stays.
    for (const char* s : {"Sparta", "Athens", "SPARTA", "Corinth"}) insert("ThemeSystem", {{"ThemeID", theme}, {"SystemName", s}});
    for (const char* c : {"Trireme", "Hoplite"}) insert("ThemeClass", {{"ThemeID", theme}, {"ClassName", c}});
    reloadRules();
    NewRace r = named();
    r.themeID = ThemeId(static_cast<int32_t>(theme));
    r.home = HomeOption::None;
    r.techLevel = 0;
    Created c = create(r);
    ASSERT_GT(c.raceID.value(), 0);
    const Variant id(c.raceID);
    Recordset rs = db().openRecordset("select * from Race where RaceID = ?", {id});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["RaceTitle"].toText(), "Terran Federation");
    EXPECT_EQ(rs["Outlook"].toLong(), 60);
    EXPECT_EQ(rs["GovTypeID"].toLong(), 1);
    EXPECT_EQ(rs["BaseGradeID"].toLong(), 4);
    EXPECT_EQ(rs["HomeType"].toLong(), 1);
    EXPECT_EQ(rs["SystemID"].toLong(), 0);
    EXPECT_EQ(rs["RaceHistory"].toText(), "Race history started on turn 12\r\n");
    EXPECT_NE(rs["Password"].toText(), "secret");
    EXPECT_TRUE(VerifyPassword("secret", rs["Password"].toText()));
    EXPECT_EQ(count("select count(*) from RaceMapDisplay where RaceID = ?", {id}), 1);
    EXPECT_EQ(count("select count(*) from RaceMessages where RaceID = ?", {id}), 1);
    EXPECT_EQ(count("select count(*) from EconomicTurns where RaceID = ? and StartingTurn <> 0", {id}), 1);
    auto names = [&](const char* sql) {
        std::vector<std::string> out;
        for (Recordset n = db().openRecordset(sql, {id}); !n.eof(); n.moveNext()) out.push_back(n.field(0).toText());
        return out;
    };
    EXPECT_EQ(names("select RaceSystemName from RaceSystemName where RaceID = ? order by rowid"),
              (std::vector<std::string>{"Sparta", "Athens", "Corinth"}));
    EXPECT_EQ(names("select RaceClassName from RaceClassName where RaceID = ? order by rowid"),
              (std::vector<std::string>{"Trireme", "Hoplite"}));
    EXPECT_EQ(count("select count(*) from Fleet where RaceID = ?", {id}), 0);
    EXPECT_TRUE(c.philosophy.empty());
}

TEST_F(NewRaceTest, StandardHomeGetsSurveyFleetsAndShipyard) {
    NewRace r = named();
    r.hi[5] = 1;
    r.home = HomeOption::Standard;
    r.homeName = "Sol";
    r.techLevel = 1;
    Created c = create(r);
    ASSERT_GT(c.homeSystemID.value(), 0);
    const Variant id(c.raceID), sys(c.homeSystemID);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {id}), c.homeSystemID.value());
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ? and Name = 'Sol' and "
                    "ControlRaceID = ? and DetailedPoints = 200",
                    {id, sys, id}),
              1);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey where RaceID = ?", {id}), 3);
    Recordset f = db().openRecordset("select FleetName, SystemID, History, ReadinessID, FleetID from Fleet "
                                     "where RaceID = ? order by FleetID",
                                     {id});
    std::vector<std::string> names;
    long long complexFleet = 0;
    for (; !f.eof(); f.moveNext()) {
        names.push_back(f["FleetName"].toText());
        EXPECT_EQ(f["SystemID"].toLong(), c.homeSystemID.value());
        EXPECT_EQ(f["History"].toText(), "Created on turn 12\r\n");
        if (names.back() == "Mothball Fleet") {
            EXPECT_EQ(f["ReadinessID"].toLong(), 1);
        }
        if (names.back() == "Shipyard Complex") complexFleet = f["FleetID"].toLongLong();
        EXPECT_EQ(count("select count(*) from MapGroup where FleetID = ? and MainGroup <> 0 and MapGroupName = ?",
                        {f["FleetID"], f["FleetName"]}),
                  1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Home Fleet", "Survey Fleet", "Shipyard Complex", "Mothball Fleet"}));
    EXPECT_EQ(count("select ComplexFleetID from Shipyards where RaceID = ? and ShipyardName = 'Home System Shipyard'",
                    {id}),
              complexFleet);
    EXPECT_GT(count("select count(*) from RaceTech where RaceID = ?", {id}), 0);
    EXPECT_FALSE(c.philosophy.empty());
    EXPECT_EQ(db().scalar("select DesignPhilosophy from Race where RaceID = ?", {id}).toText(), c.philosophy);
}

TEST_F(NewRaceTest, ExistingPlanetNeverDisplacesAnotherRace) {
    const long long other = build::race(db(), gameID).title("Klingons").insert();
    auto sys = build::system(db(), gameID)
                   .number(4)
                   .planet("T", {{"HabIndex", 5}, {"RaceID", other}, {"Population", 300.0}})
                   .planet("T", {{"HabIndex", 5}})
                   .insert();
    NewRace r = named();
    r.hi[5] = 1;
    std::optional<std::string> cut;
    HomeRefusal no = takeExistingHome(r, SystemId(static_cast<int32_t>(sys.id)), PlanetId(static_cast<int32_t>(sys.planets[0])), "900",
                                      "100", "Home", &cut);
    EXPECT_EQ(no.message, kPlanetTaken);

    // Choosing again replaces the one home planet; IU above half the population are cut.
    ASSERT_FALSE(takeExistingHome(r, SystemId(static_cast<int32_t>(sys.id)), PlanetId(static_cast<int32_t>(sys.planets[1])), "900",
                                  "600", "Home", &cut));
    EXPECT_EQ(cut, "450");
    Created c = create(r);
    EXPECT_EQ(count("select count(*) from Planet where RaceID = ?", {Variant(c.raceID)}), 1);
    EXPECT_EQ(count("select IU from Planet where PlanetID = ? and RaceID = ? and Population = 900",
                    {Variant(sys.planets[1]), Variant(c.raceID)}),
              450);
    EXPECT_EQ(count("select RaceID from Planet where PlanetID = ?", {Variant(sys.planets[0])}), other);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?",
                    {Variant(c.raceID), Variant(sys.id)}),
              1);
    EXPECT_EQ(count("select count(*) from Fleet where RaceID = ?", {Variant(c.raceID)}), 4);
}

TEST_F(NewRaceTest, HomePageChecks) {
    auto sys = build::system(db(), gameID).number(4).planet("T", {{"HabIndex", 5}}).insert();
    NewRace r = named();
    std::optional<std::string> cut;
    EXPECT_EQ(takeExistingHome(r, SystemId(static_cast<int32_t>(sys.id)), PlanetId(static_cast<int32_t>(sys.planets[0])), "abc", "",
                               "Home", &cut)
                  .field,
              HomeField::Population);
    EXPECT_EQ(takeExistingHome(r, SystemId(static_cast<int32_t>(sys.id)), PlanetId(static_cast<int32_t>(sys.planets[0])), "10", "5", "",
                               &cut)
                  .message,
              kSelectSystemName);
    EXPECT_FALSE(cut);
}

TEST_F(NewRaceTest, AFailureWritesNothing) {
    const int64_t races = count("select count(*) from Race");
    NewRace r = named();
    r.home = HomeOption::Standard;
    r.homeName = "";  // refused by the standard system: the whole race goes
    r.techLevel = 1;
    EXPECT_FALSE(runAction("cmdFinish", [&] { createNewRace(r); }));
    EXPECT_EQ(count("select count(*) from Race"), races);
    EXPECT_EQ(count("select count(*) from Fleet"), 0);
    EXPECT_EQ(count("select count(*) from RaceTech"), 0);
}

TEST_F(NewRaceTest, PlanetListFollowsHabitability) {
    auto sys = build::system(db(), gameID)
                   .number(4)
                   .planet("T", {{"HabIndex", 7}, {"Name", "Terra"}})
                   .planet("ST", {{"Name", "Mars"}})
                   .planet("Ast")
                   .insert();
    std::array<int, 11> none{}, t7{}, st{};
    t7[7] = 1;
    st[0] = 1;
    EXPECT_EQ(planetItems(SystemId(static_cast<int32_t>(sys.id)), none).size(), 3u);
    auto tOnly = planetItems(SystemId(static_cast<int32_t>(sys.id)), t7);
    ASSERT_EQ(tOnly.size(), 1u);
    EXPECT_EQ(tOnly[0].text, "Terra, Type T, HI 7");
    EXPECT_EQ(planetFacts(PlanetId(tOnly[0].itemData), t7)->environment, "Benign");
    std::array<int, 11> t3{};
    t3[3] = 1;
    EXPECT_EQ(planetFacts(PlanetId(tOnly[0].itemData), t3)->environment, "Harsh");
    EXPECT_EQ(planetFacts(PlanetId(tOnly[0].itemData), none)->owner, kUninhabited);
    auto stOnly = planetItems(SystemId(static_cast<int32_t>(sys.id)), st);
    ASSERT_EQ(stOnly.size(), 1u);
    EXPECT_EQ(planetFacts(PlanetId(stOnly[0].itemData), st)->environment, "Benign");
    auto empty = build::system(db(), gameID).number(5).planet("Ast").insert();
    EXPECT_EQ(planetItems(SystemId(static_cast<int32_t>(empty.id)), t7)[0].text, kNoSuitablePlanets);
}

TEST_F(NewRaceTest, GovernmentRollAndFigures) {
    NewRace r = startNewRace(false);
    EXPECT_EQ(r.govTypeID, GovTypeId());
    r.militancy = 80;
    r.chauvanism = 0;  // no division by zero: exploration type 0
    r.determination = 30;
    rollGovernment(r);
    EXPECT_EQ(r.nprExpID, NPRexpId());
    auto f = govFigures(GovTypeId(1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->researchRate.back(), 'x');
    EXPECT_FALSE(govFigures(GovTypeId(999999)));
    EXPECT_EQ(outlookOf(50, 51, 52), 51);
    EXPECT_EQ(outlookOf(1, 1, 1), 1);
}

TEST_F(NewRaceTest, WildcardsListAndGoToTheRace) {
    auto list = wildcardCandidates(4, {});
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list[0].text.find("  (TL"), std::string::npos);
    const int32_t chosen = list.back().itemData;
    for (const auto& e : wildcardCandidates(4, {chosen})) EXPECT_NE(e.itemData, chosen);
    NewRace r = named();
    r.home = HomeOption::None;
    r.techLevel = 0;
    r.wildcards = {chosen};
    Created c = create(r);
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID = ?", {Variant(c.raceID), Variant(chosen)}),
              1);
    // Finish takes only wild cards the list could offer: no tech system, or one with nothing to
    // develop, refuses it with nothing written.
    const long long races = count("select count(*) from Race");
    for (const int32_t w : {-1, 0, 1900000000}) {
        NewRace forged = named();
        forged.title = "Forged " + std::to_string(w);
        forged.shortName = "Forgers";
        forged.home = HomeOption::None;
        forged.wildcards = {chosen, w};
        CreateNewRace finish{test::spaceMaster(), forged};
        EXPECT_EQ(run(finish).refusal, kUnknownWildcard) << w;
    }
    EXPECT_EQ(count("select count(*) from Race"), races);
    EXPECT_EQ(techLevelOf("2.5"), 2);
    EXPECT_EQ(techLevelOf("3.5"), 4);
    EXPECT_EQ(techLevelOf("x"), 0);
}

// A pre-industrial or early-industrial race is made through the command, with every tech system
// up to its level and no design philosophy or designs; one below the race window's -2 is refused.
TEST_F(NewRaceTest, RacesOfTheLowTechLevelsAreMadeWithoutDesigns) {
    for (const int32_t level : {-2, -1}) {
        NewRace r = named();
        r.title = "Level " + std::to_string(level);
        r.shortName = "L" + std::to_string(-level);
        r.home = HomeOption::Standard;
        r.homeName = "Home" + std::to_string(-level);
        r.techLevel = level;
        CreateNewRace finish{test::spaceMaster(), r};
        ASSERT_EQ(run(finish).refusal, "") << level;
        const RaceId made = finish.made.raceID;
        const Variant id(made);
        EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {id}), level);
        EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ?", {id}),
                  count("select count(*) from TechSystem T where T.TechLevel <= ?1 or exists (select 1 from TechSystem A "
                        "where A.TechSystemID = T.AutoDevelopID and T.AutoDevelopID > 0 and A.TechLevel <= ?1)",
                        {Variant(level)}));
        EXPECT_EQ(count("select count(*) from ShipDesign where RaceID = ?", {id}), 0);
        EXPECT_EQ(count("select length(coalesce(DesignPhilosophy, '')) from Race where RaceID = ?", {id}), 0);
    }
    NewRace low = named();
    low.techLevel = -3;
    CreateNewRace refused{test::spaceMaster(), low};
    EXPECT_EQ(run(refused).refusal, rangeMessage(kWizardTechLevelField));
}

TEST_F(NewRaceTest, PicturesAreCopiedInOrRefused) {
    const fs::path work = fs::current_path();
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(work / "Ships");
    std::ofstream(elsewhere / "Cruiser.gif") << "gif";
    std::ofstream(elsewhere / "notes.txt") << "text";
    const AdoptedPicture text = adoptPicture(MediaKind::Hull, elsewhere / "notes.txt", work);
    EXPECT_EQ(text.name, "");
    EXPECT_EQ(text.refusal, kNotAnImage);
    EXPECT_EQ(adoptPicture(MediaKind::Hull, elsewhere / "Cruiser.gif", work).name, "Cruiser.gif");
    EXPECT_TRUE(fs::exists(work / "Ships" / "Cruiser.gif"));
    // Choosing it again is fine; a different file of the same name is refused.
    EXPECT_EQ(adoptPicture(MediaKind::Hull, elsewhere / "Cruiser.gif", work).refusal, "");
    std::ofstream(elsewhere / "Cruiser.gif") << "other";
    const AdoptedPicture taken = adoptPicture(MediaKind::Hull, elsewhere / "Cruiser.gif", work);
    EXPECT_EQ(taken.name, "");
    EXPECT_EQ(taken.refusal, kPictureNameTaken);

    // Hull draws reach every picture file and never another kind of file.
    std::ofstream(work / "Ships" / "Zeta.gif") << "z";
    std::ofstream(work / "Ships" / "readme.txt") << "r";
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(randomHullPicture(work));
    EXPECT_EQ(drawn, (std::set<std::string>{"Cruiser.gif", "Zeta.gif"}));
}

}  // namespace
}  // namespace vt::test
