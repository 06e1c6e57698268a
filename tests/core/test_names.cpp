// Names as a race knows them, and the numeral tables body names are built from.
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/names.h"
#include "core/text.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class NamesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        InitialiseNumeralTables();
        us = RaceId(id(insert("Race", {{"RaceTitle", "Kell Assembly"}})));
        them = RaceId(id(insert("Race", {{"RaceTitle", "Outsiders"}})));
        sys = SystemId(id(insert("System", {{"GameID", 1}})));
        int32_t star = id(insert("Star", {{"SystemID", sys}}));
        planet = PlanetId(id(insert("Planet", {{"StarID", star}, {"Name", "Primus"}, {"Type", "T"}})));
        moon = MoonId(id(insert("Moon", {{"PlanetID", planet}, {"Name", "Primus a"}})));
        insert("RaceSysSurvey", {{"RaceID", us}, {"SystemID", sys}, {"Name", "Kell"}});
    }
    static int32_t id(long long v) { return static_cast<int32_t>(v); }
    RaceId us, them;
    SystemId sys;
    PlanetId planet;
    MoonId moon;
};

TEST_F(NamesTest, NumeralTablesAndTheNamesBuiltFromThem) {
    struct {
        int index;
        const char* numeral;
    } roman[] = {{0, "0"}, {1, "I"}, {3, "III"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {18, "XVIII"}, {19, "XIX"}, {20, ""}};
    for (auto& r : roman) EXPECT_EQ(RomanNumerals[r.index], r.numeral) << r.index;
    struct {
        int index;
        const char* letter;
    } letters[] = {{0, "0"}, {1, "A"}, {5, "E"}, {6, ""}, {26, ""}};
    for (auto& l : letters) EXPECT_EQ(MoonLetters[l.index], l.letter) << l.index;

    // The rename of a system's bodies writes names of these forms; the race then knows them by them.
    std::string third = "Kell-A " + RomanNumerals[3];
    insert("PlanetName", {{"RaceID", us}, {"PlanetID", planet}, {"PlanetName", third}});
    insert("MoonName", {{"RaceID", us}, {"MoonID", moon}, {"MoonName", third + "-" + MoonLetters[1]}});
    EXPECT_EQ(GetBodyName(us, planet.value(), false), "Kell-A III");
    EXPECT_EQ(GetBodyName(us, moon.value(), true), "Kell-A III-A");
    EXPECT_EQ(GetPlanetNameFromMoon(us, moon), "Kell-A III");
    EXPECT_EQ("Asteroid Belt " + RomanNumerals[20], "Asteroid Belt ");  // a twentieth body ends in a blank
    InitialiseNumeralTables();  // start-up may fill them again
    EXPECT_EQ(RomanNumerals[19], "XIX");
}

TEST_F(NamesTest, EachRaceSeesItsOwnNamesOrTheBodysOwn) {
    insert("PlanetName", {{"RaceID", us}, {"PlanetID", planet}, {"PlanetName", "Hearth"}});
    EXPECT_EQ(GetSystemName(us, sys), "Kell");
    EXPECT_EQ(GetSystemName(them, sys), "0");
    EXPECT_EQ(GetBodyName(us, planet.value(), false), "Hearth");
    EXPECT_EQ(GetBodyName(them, planet.value(), false), "Primus");
    EXPECT_EQ(GetBodyName(them, moon.value(), true), "Primus a");
    EXPECT_EQ(GetPlanetNameFromMoon(them, moon), "Primus");
    EXPECT_EQ(GetSysNameFromPlanetID(us, planet), Variant("Kell"));
    EXPECT_EQ(GetSysNameFromPlanetID(them, planet), Variant("Unknown "));
    EXPECT_EQ(GetSysNameFromPlanetID(us, PlanetId(987654)), Variant("Unknown "));
    EXPECT_EQ(GetPlanetType(planet), "T");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(NamesTest, TheMoonFlagAloneDecidesTheTable) {
    insert("Moon", {{"MoonID", 5000}, {"PlanetID", planet}, {"Name", "Far Moon"}});
    insert("Planet", {{"PlanetID", 5000}, {"Name", "Coincident"}});
    insert("Moon", {{"MoonID", 5001}, {"PlanetID", planet}, {"Name", "Farther Moon"}});
    EXPECT_EQ(GetBodyName(us, 5000, true), "Far Moon");
    EXPECT_EQ(GetBodyName(us, 5000, false), "Coincident");
    EXPECT_EQ(GetBodyName(us, 5001, false), "");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(NamesTest, MissingBodiesWithAndWithoutAMessage) {
    EXPECT_EQ(GetPlanetNameFromMoon(us, MoonId(987654)), "");
    EXPECT_EQ(GetPlanetType(PlanetId(987654)), "");
    EXPECT_EQ(GetBodyName(us, 987654, false), "");
    ASSERT_EQ(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[0].text, "Error: Planet ID not found in GetPlanetNameFromMoon");
    EXPECT_EQ(dlg.shown[1].text, "ERROR: Planet not found in GetPlanetType");
    EXPECT_EQ(dlg.shown[0].title, "");
    EXPECT_EQ(dlg.shown[1].title, "");
}

TEST_F(NamesTest, NullNamesStayNullOrStopWithTheErrorBox) {
    db().execute("update RaceSysSurvey set Name = null");
    EXPECT_TRUE(GetSysNameFromPlanetID(us, planet).isNull());
    insert("PlanetName", {{"RaceID", us}, {"PlanetID", planet}, {"PlanetName", Variant::null()}});
    for (auto [title, call] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"Error in GetSystemName", [&] { GetSystemName(us, sys); }},
             {"Error in GetBodyName", [&] { GetBodyName(us, planet.value(), false); }},  // no fallback to "Primus"
             {"Error in GetPlanetNameFromMoon", [&] { GetPlanetNameFromMoon(us, moon); }},
         }) {
        dlg.clear();
        EXPECT_FALSE(runAction("cmdRename_Click", call));
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].title, title);
        EXPECT_EQ(dlg.shown[0].text.rfind("Error 94 was generated by", 0), 0u) << dlg.shown[0].text;
    }
}

}  // namespace

namespace {

// A race or system named in a sentence takes "the" only where the name reads with it.
TEST(NamesInSentences, ARaceOrSystemTakesTheArticleOnlyWhereItReadsWithIt) {
    const std::pair<const char*, const char*> races[] = {
        {"Terran Federation", "the Terran Federation"}, {"Race 2", "Race 2"}, {"The Hive", "The Hive"}, {"", ""}};
    for (const auto& [title, said] : races) EXPECT_EQ(theRace(title), said) << title;
    const std::pair<const char*, const char*> systems[] = {
        {"Orvan", "the Orvan system"}, {"System 12", "System 12"}, {"Kethra system", "Kethra system"}, {"", "the system"}};
    for (const auto& [name, said] : systems) EXPECT_EQ(theSystem(name), said) << name;
}

}  // namespace
