// Editing a system: populations, growth switches, asteroid colonies, depopulating, renaming,
// deleting a system, and the planet and moon edits.
#include <functional>
#include <limits>

#include "core/numbers.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "row/Moon.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "universe/systemedit.h"
#include "economy/figurebounds.h"
#include "universe/ui/systemeditui.h"

namespace vt::test {
namespace {

class SystemEditTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        resetServices();
        g = build::game(db()).insert();
        game().nGameID = GameId(g);
        a = build::race(db(), g).title("Aster").name("Aster").insert();
        b = build::race(db(), g).title("Borel").name("Borel").insert();
        setLoggedOnRace(RaceId(a));
        setSpaceMasterMode(true);
        setMasterPassword(HashPassword("master"));
        sys = build::system(db(), g).number(1).type(4)
                  .planet("T", {{"Name", "Terra"}, {"Distance", 5}})
                  .planet("G", {{"Name", "Jove"}, {"NumMoons", 3}})
                  .planet("Ast", {{"Name", "Belt"}, {"Distance", 13}})
                  .surveyedBy(a, "Home", {{"Probe", 1}})
                  .insert();
        terra = i(sys.planets[0]);
        jove = i(sys.planets[1]);
        belt = i(sys.planets[2]);
    }
    void TearDown() override {
        resetServices();
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long n(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLongLong(); }
    double v(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toDouble(); }
    std::string t(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toTextOr(""); }
    static int32_t i(long long x) { return static_cast<int32_t>(x); }
    int32_t moon(int32_t planet, Columns more = {}) {
        more.insert(more.begin(), {"PlanetID", Variant(planet)});
        return i(insert("Moon", more));
    }
    // Every column of a planet row, to show that a refused save wrote nothing.
    std::string planetRow(int32_t id) {
        return t("select group_concat(x, '|') from (select Type || Name || RaceID || RaceID2 || Population || "
                 "Population2 || IU || IU2 || OccupyingRaceID || MRGrowth1 as x from Planet where PlanetID = ?)",
                 {Variant(id)}) +
               t("select group_concat(PlanetName) from PlanetName where PlanetID = ?", {Variant(id)});
    }
    void notSM() { setSpaceMasterMode(false); }
    // The windows' side of each edit: it asks (the scripted dialogs answer), builds the command
    // and runs it with the access the window holds.
    static BodyKey planetKey(int32_t p) { return BodyKey::ofPlanet(PlanetId(p)); }
    static BodyKey moonKey(int32_t m) { return BodyKey::ofMoon(MoonId(m)); }
    PopulationSave savePop(BodyKey body, const PopulationEntry& e) {
        return ui::savePopulationInteractive(currentAccess(), loggedOnRace(), body, e);
    }
    bool growth(BodyKey body, int slot, bool on) { return ui::setGrowthSwitchInteractive(body, slot, on); }
    bool colonies(int32_t beltID, std::function<std::optional<AstColonyCounts>()> ask) {
        if (!ask) ask = [] { return std::optional<AstColonyCounts>(); };
        return ui::createAsteroidColoniesInteractive(nullptr, currentAccess(), loggedOnRace(), PlanetId(beltID), ask);
    }
    bool rename(SystemId systemID, const std::string& name) {
        return ui::saveSystemNameInteractive(nullptr, currentAccess(), loggedOnRace(), systemID, QString::fromStdString(name));
    }
    ui::EditResult savePlanet(int32_t p, const PlanetEntry& e) { return ui::savePlanetInteractive(currentAccess(), PlanetId(p), e); }
    ui::EditResult deletePlanet(int32_t p) { return ui::deletePlanetInteractive(currentAccess(), PlanetId(p)); }
    ui::EditResult addMoon(int32_t p, const MoonEntry& e) { return ui::addMoonInteractive(currentAccess(), PlanetId(p), e); }
    ui::EditResult saveMoon(int32_t m, const MoonEntry& e) { return ui::saveMoonInteractive(currentAccess(), MoonId(m), e); }
    ui::EditResult deleteMoon(int32_t m) { return ui::deleteMoonInteractive(currentAccess(), MoonId(m)); }

    long long g = 0, a = 0, b = 0;
    BuiltSystem sys;
    int32_t terra = 0, jove = 0, belt = 0;
};

PopulationEntry entry(const std::string& name, long long r1, const std::string& pop1, const std::string& iu1,
                      long long r2 = 0, const std::string& pop2 = "0", const std::string& iu2 = "0") {
    return {name, RaceId(static_cast<int32_t>(r1)), RaceId(static_cast<int32_t>(r2)), pop1, pop2, iu1, iu2, false, std::nullopt};
}

// ---- Save Planet -------------------------------------------------------------------------------------

TEST_F(SystemEditTest, IdenticalRacesAreRefusedBeforeAnyPassword) {
    notSM();
    const auto before = planetRow(terra);
    EXPECT_FALSE(savePop(planetKey(terra), entry("Terra", a, "100", "10", a, "5", "0")).saved);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Race One and Race Two cannot be identical"});
    EXPECT_FALSE(dlg.sawText("Enter SM Password"));
    for (const auto& s : dlg.shown) EXPECT_NE(s.kind, "password");
    EXPECT_EQ(planetRow(terra), before);
}

TEST_F(SystemEditTest, BadFiguresAndEmptyNamesWriteNothing) {
    const std::string pop1 = "Population 1 must be a number";
    const std::string iu = " must be a number of 0 or more: IU below 0 would be booked as industry sold "
                           "that never stood";
    struct C { PopulationEntry e; std::string msg; };
    const C cases[] = {
        {entry("Terra", a, "lots", "0"), pop1},
        {entry("Terra", a, "1e309", "0"), pop1},
        {entry("Terra", a, "100", "x"), "IU of population 1" + iu},
        {entry("Terra", a, "100", "-3"), "IU of population 1" + iu},
        {entry("Terra", a, "100", "0", b, "1,5", "0"), "Population 2 must be a number"},
        {entry("Terra", a, "100", "0", b, "10", "-3"), "IU of population 2" + iu},
        {entry("  ", a, "100", "0"), "Please enter a name"},
    };
    const auto before = planetRow(terra);
    for (const auto& c : cases) {
        dlg.clear();
        EXPECT_FALSE(savePop(planetKey(terra), c.e).saved) << c.msg;
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.msg});
    }
    EXPECT_EQ(planetRow(terra), before);
}

// The figures take any number a box shows up to what the month's figures can be worked from: a
// large population and its IU are stored, a population of 0 or below leaves its slot empty.
TEST_F(SystemEditTest, AnyPopulationIsStoredAndOneBelowZeroEmptiesTheSlot) {
    ASSERT_TRUE(savePop(planetKey(terra), entry("Terra", a, "2500000.5", "1000000", b, "3e30", "1e30")).saved);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Population FROM Planet WHERE PlanetID = ?", {Variant(terra)}).toDouble(), 2500000.5);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT IU FROM Planet WHERE PlanetID = ?", {Variant(terra)}).toDouble(), 1000000);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Population2 FROM Planet WHERE PlanetID = ?", {Variant(terra)}).toDouble(), 3e30);
    ASSERT_TRUE(savePop(planetKey(terra), entry("Terra", a, "-5", "0")).saved);
    EXPECT_EQ(db().scalar("SELECT RaceID FROM Planet WHERE PlanetID = ?", {Variant(terra)}).toLong(), 0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Population FROM Planet WHERE PlanetID = ?", {Variant(terra)}).toDouble(), 0);
}

// A home planet of 3e38 PU (or 1.7e308) would make its month's production infinite: refused with
// the largest the body takes for the race, nothing written; that largest is stored, and a stored
// population past it, left as it is, does not stop a change of the name or the other slot.
TEST_F(SystemEditTest, APopulationTheMonthCannotWorkIsRefusedNamingTheLargest) {
    db().execute("UPDATE Planet SET EnvValueID = (SELECT MAX(EnvValueID) FROM EnvValue), MinContentID = (SELECT MAX(MinContentID) FROM MinContent)"
                 " WHERE PlanetID = ?", {Variant(terra)});
    // A race of tech level 10 and the government whose industry gains most from a large world.
    db().execute("UPDATE Race SET TechLevel = 10, GovTypeID = (SELECT GovTypeID FROM GovType ORDER BY VLargeIM DESC LIMIT 1)");
    game().nHighGrowth = 1.1f;
    const double largest = economy::largestPopulation(false, terra, RaceId(i(a)));
    ASSERT_LT(largest, 3e38);
    ASSERT_GT(largest, 1e37);
    const auto before = planetRow(terra);
    for (const char* typed : {"3e38", "1.7e308"}) {
        dlg.clear();
        EXPECT_FALSE(savePop(planetKey(terra), entry("Terra", a, typed, "0")).saved) << typed;
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{economy::populationRefusal("Population 1", largest)}) << typed;
    }
    dlg.clear();
    EXPECT_FALSE(savePop(planetKey(terra), entry("Terra", a, "100", "0", b, "3e38", "0")).saved);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{economy::populationRefusal("Population 2", economy::largestPopulation(false, terra, RaceId(i(b))))});
    EXPECT_EQ(planetRow(terra), before);
    EXPECT_EQ(economy::populationRefusal("Population 1", 1.2e38),
              "Population 1 can be at most 1.2e+38 on this body: above it the month's production or growth of it would be larger than a "
              "figure can hold");
    dlg.clear();
    ASSERT_TRUE(savePop(planetKey(terra), entry("Terra", a, NumberText(largest), "0")).saved) << dlg.lastMessage();
    EXPECT_DOUBLE_EQ(v("SELECT Population FROM Planet WHERE PlanetID = ?", {Variant(terra)}), largest);
    db().execute("UPDATE Planet SET Population = 1e308 WHERE PlanetID = ?", {Variant(terra)});
    ASSERT_TRUE(savePop(planetKey(terra), entry("New Terra", a, "1e308", "0", b, "50", "0")).saved) << dlg.lastMessage();
    EXPECT_DOUBLE_EQ(v("SELECT Population2 FROM Planet WHERE PlanetID = ?", {Variant(terra)}), 50);
}

TEST_F(SystemEditTest, APopulationChangeOutsideSpaceMasterModeNeedsThePassword) {
    notSM();
    const auto before = planetRow(terra);
    for (auto typed : {std::deque<std::string>{}, std::deque<std::string>{"wrong"}}) {
        dlg.clear();
        dlg.passwords = typed;
        EXPECT_FALSE(savePop(planetKey(terra), entry("New Terra", a, "100", "0")).saved);
        EXPECT_TRUE(dlg.sawText("You are not cleared to update Planet Information - Sorry"));
        EXPECT_EQ(planetRow(terra), before);  // not even the name
    }
    // A change of the second population or an IU alone is a change too.
    dlg.clear();
    EXPECT_FALSE(savePop(planetKey(terra), entry("Terra", 0, "0", "0", b, "10", "0")).saved);
    EXPECT_TRUE(dlg.sawText("You are not cleared"));
    // The name alone needs no password.
    dlg.clear();
    EXPECT_TRUE(savePop(planetKey(terra), entry("New Terra", 0, "0", "0")).saved);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(t("select PlanetName from PlanetName where RaceID = ? and PlanetID = ?", {Variant(a), Variant(terra)}),
              "New Terra");
    // The right password serves the one save and leaves Space Master mode off.
    dlg.passwords = {"master"};
    EXPECT_TRUE(savePop(planetKey(terra), entry("New Terra", a, "100", "0")).saved);
    EXPECT_EQ(v("select Population from Planet where PlanetID = ?", {Variant(terra)}), 100);
    EXPECT_FALSE(spaceMasterMode());
    dlg.clear();
    savePop(BodyKey{}, entry("x", a, "5", "0"));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No planet selected"});
}

TEST_F(SystemEditTest, IUIsCappedAtHalfThePopulationAndSlotsAreWrittenOrEmptied) {
    db().execute("update Planet set OccupyingRaceID2 = ?, RaceID2 = ?, Population2 = 40, IU2 = 8 where PlanetID = ?",
                 {Variant(b), Variant(b), Variant(terra)});
    const PopulationSave r = savePop(planetKey(terra), entry("Terra", a, "25", "20", b, "0", "8"));
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.iu1, "12");
    EXPECT_EQ(v("select IU from Planet where PlanetID = ?", {Variant(terra)}), 12);
    // Slot 2 with population 0 is emptied, its occupier too.
    EXPECT_EQ(n("select RaceID2 + OccupyingRaceID2 + Population2 + IU2 from Planet where PlanetID = ?",
                {Variant(terra)}), 0);
    EXPECT_EQ(r.raceCell, "Aster");
    EXPECT_EQ(r.popCell, "25");
    const PopulationSave r2 = savePop(planetKey(terra), entry("Terra", a, "250", "12", b, "3", "0"));
    EXPECT_EQ(r2.popCell, "250*");
    const PopulationSave r3 = savePop(planetKey(terra), entry("Terra", a, "0", "0", b, "3", "0"));
    EXPECT_EQ(r3.raceCell, "-");
}

// Without IU boxes (the small layout) a lower population that cuts the stored IU asks first, per
// slot and in the body's own words.
TEST_F(SystemEditTest, APanelWithoutIUBoxesAsksBeforeAPopulationCutsTheIU) {
    const int32_t io = moon(jove, {{"RaceID", Variant(a)}, {"Population", Variant(40)}, {"IU", Variant(10)},
                                   {"RaceID2", Variant(b)}, {"Population2", Variant(30)}, {"IU2", Variant(12)}});
    PopulationEntry e = entry("Io", a, "40", "10", b, "20", "12");
    e.askIULoss = true;
    dlg.answers = {Answer::No};
    EXPECT_FALSE(savePop(moonKey(io), e).saved);
    ASSERT_NE(dlg.last(), nullptr);
    EXPECT_EQ(dlg.last()->text,
              "Setting the second population to 20 will reduce the IU from 12 to 10\r\n\r\nNo credit will be given "
              "for this destroyed IU. If you wish to sell it first you must use the Dynamic Economics window Do you "
              "still wish to save your changes to this moon?");
    EXPECT_EQ(n("select Population2 + IU2 from Moon where MoonID = ?", {Variant(io)}), 42);
    EXPECT_EQ(n("select count(*) from MoonName where MoonID = ?", {Variant(io)}), 0);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(savePop(moonKey(io), e).saved);
    EXPECT_EQ(n("select IU2 from Moon where MoonID = ?", {Variant(io)}), 10);
    // With IU boxes the capped box is what the user sees: nothing is asked.
    const size_t shown = dlg.shown.size();
    e.askIULoss = false;
    e.pop1 = "10";
    EXPECT_TRUE(savePop(moonKey(io), e).saved);
    EXPECT_EQ(dlg.shown.size(), shown);
    EXPECT_EQ(n("select IU from Moon where MoonID = ?", {Variant(io)}), 5);
}

TEST_F(SystemEditTest, IURisesAfterTurnZeroAreBookedAtThirtyEach) {
    insert("EconomicTurns", {{"RaceID", a}, {"StartingTurn", 0}, {"Industry", 100}});
    insert("EconomicTurns", {{"RaceID", b}, {"StartingTurn", 1}, {"Industry", 100}});
    auto industry = [&](long long race) {
        return v("select Industry from EconomicTurns where RaceID = ?", {Variant(race)});
    };
    int refreshed = 0;
    services().displayRaceEconomics = [&] { ++refreshed; };
    windowFlags().bEconomicsOpen = true;
    db().execute("update Planet set RaceID = ?, Population = 100, IU = 10 where PlanetID = ?", {Variant(a), Variant(terra)});
    game().nGameTurn = 0;
    savePop(planetKey(terra), entry("Terra", a, "100", "11"));
    EXPECT_EQ(industry(a), 100);
    EXPECT_EQ(refreshed, 0);
    game().nGameTurn = 3;
    savePop(planetKey(terra), entry("Terra", a, "100", "13"));
    EXPECT_EQ(industry(a), 160);
    savePop(planetKey(terra), entry("Terra", a, "100", "11"));
    EXPECT_EQ(industry(a), 100);
    EXPECT_EQ(refreshed, 2);
    // A race still in its starting month is not charged; handing the slot over with the same IU
    // books nothing.
    savePop(planetKey(terra), entry("Terra", b, "100", "15"));
    EXPECT_EQ(industry(b), 100);
    savePop(planetKey(terra), entry("Terra", a, "100", "15"));
    EXPECT_EQ(industry(a), 100);
    // Emptying a slot with IU books nothing.
    savePop(planetKey(terra), entry("Terra", 0, "0", "0"));
    EXPECT_EQ(industry(a), 100);
}

TEST_F(SystemEditTest, PlacementRulesRefuseWithoutKeepingTheName) {
    const auto before = planetRow(jove);
    EXPECT_FALSE(savePop(planetKey(jove), entry("Big Jove", a, "50", "0")).saved);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Populations may not be placed on Gas Giants. This planet does "
                                                       "have 3 moons which may be used for colonization"});
    EXPECT_EQ(planetRow(jove), before);
    dlg.clear();
    EXPECT_FALSE(savePop(planetKey(belt), entry("Belt", a, "5", "0")).saved);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Populations may only be updated for individual asteroids"});
    // Without a population change only the name is stored, with no message.
    dlg.clear();
    EXPECT_TRUE(savePop(planetKey(jove), entry("Big Jove", 0, "0", "0")).saved);
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(t("select PlanetName from PlanetName where PlanetID = ?", {Variant(jove)}), "Big Jove");
}

TEST_F(SystemEditTest, AnUnprobedPanelKeepsTheStoredSlots) {
    db().execute("update Planet set RaceID = ?, Population = 80, IU = 20 where PlanetID = ?", {Variant(b), Variant(terra)});
    notSM();
    const PopulationSave r = savePop(planetKey(terra), {"Seen", {}, {}, "?", "?", "?", "?", false, std::nullopt});
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(n("select RaceID from Planet where PlanetID = ?", {Variant(terra)}), b);
    EXPECT_EQ(v("select Population + IU from Planet where PlanetID = ?", {Variant(terra)}), 100);
    EXPECT_EQ(t("select PlanetName from PlanetName where PlanetID = ?", {Variant(terra)}), "Seen");
}

TEST_F(SystemEditTest, AMoonSaveWritesTheMoonOnly) {
    // A moon whose id equals a planet's id.
    const int32_t m = moon(jove, {{"MoonID", terra}, {"Name", "Io"}, {"Type", "O2"}});
    const auto planetBefore = planetRow(terra);
    EXPECT_TRUE(savePop(moonKey(m), entry("Io", a, "30", "20")).saved);
    EXPECT_EQ(v("select Population from Moon where MoonID = ?", {Variant(m)}), 30);
    EXPECT_EQ(v("select IU from Moon where MoonID = ?", {Variant(m)}), 15);
    EXPECT_EQ(t("select MoonName from MoonName where MoonID = ?", {Variant(m)}), "Io");
    EXPECT_EQ(planetRow(terra), planetBefore);
}

TEST_F(SystemEditTest, GrowthSwitchesWriteTheChosenBodyWithTheRight) {
    const int32_t m = moon(jove, {{"MoonID", terra}});
    EXPECT_TRUE(growth(moonKey(m), 2, true));
    EXPECT_EQ(n("select MRGrowth2 from Moon where MoonID = ?", {Variant(m)}), 1);
    EXPECT_EQ(n("select MRGrowth2 from Planet where PlanetID = ?", {Variant(terra)}), 0);
    EXPECT_TRUE(growth(planetKey(terra), 1, true));
    EXPECT_EQ(n("select MRGrowth1 from Planet where PlanetID = ?", {Variant(terra)}), 1);
    EXPECT_FALSE(growth(BodyKey{}, 1, true));
    notSM();
    EXPECT_FALSE(growth(planetKey(terra), 1, false));
    EXPECT_TRUE(dlg.sawText("You are not cleared to update Planet Information - Sorry"));
    EXPECT_EQ(n("select MRGrowth1 from Planet where PlanetID = ?", {Variant(terra)}), 1);
    const long long machine = build::race(db(), g).govType(28).insert();
    EXPECT_EQ(IsMachineRace(RaceId(i(machine))), std::optional<bool>(true));
    EXPECT_EQ(IsMachineRace(RaceId(i(a))), std::optional<bool>(false));
    EXPECT_EQ(IsMachineRace(RaceId(99999)), std::nullopt);
}

// The commands themselves refuse what their windows would have refused or asked the password
// for, writing nothing: a player changing slots, a hex beyond the belt or full, a player placing
// colonies while players may not, a name another system has, a body gone.
TEST_F(SystemEditTest, CommandsRefuseWithTheWindowsTextsAndWriteNothing) {
    db().execute("update Planet set Distance = 5 where PlanetID = ?", {Variant(belt)});  // 6 hexes
    for (int k = 0; k < 5; ++k) moon(belt, {{"Radian", 2}, {"Type", "Ast"}});
    build::system(db(), g).number(9).type(4).surveyedBy(a, "Taken").insert();
    PopulationFigures settled;
    settled.race[0] = RaceId(i(a));
    settled.pop1 = 100;
    const RaceId aster(i(a));
    struct C {
        const char* what;
        std::function<CommandResult()> run;
        std::string refusal;
    };
    const C cases[] = {
        {"slots by a player",
         [&] {
             SavePopulation c{playerOf(a), aster, planetKey(terra), "Terra", settled};
             return run(c);
         },
         kNotClearedUpdatePlanet},
        {"a population that is no number",
         [&] {
             PopulationFigures nan = settled;
             nan.pop1 = std::numeric_limits<double>::quiet_NaN();
             SavePopulation c{spaceMaster(), aster, planetKey(terra), "Terra", nan};
             return run(c);
         },
         "Population 1 must be a number"},
        {"hex 0, the box's Cancel",
         [&] {
             AddAsteroid c{spaceMaster(), aster, PlanetId(belt), 0};
             return run(c);
         },
         "Please choose a system hex within the specified range"},
        {"hex -2",
         [&] {
             AddAsteroid c{spaceMaster(), aster, PlanetId(belt), -2};
             return run(c);
         },
         "Please choose a system hex within the specified range"},
        {"hex beyond the belt",
         [&] {
             AddAsteroid c{spaceMaster(), aster, PlanetId(belt), 7};
             return run(c);
         },
         "Please choose a system hex within the specified range"},
        {"full hex",
         [&] {
             AddAsteroid c{spaceMaster(), aster, PlanetId(belt), 2};
             return run(c);
         },
         "This system hex already contains the maximum number of allowable asteroid colonies. Please choose a "
         "different system hex"},
        {"colonies by a player",
         [&] {
             CreateAsteroidColonies c{playerOf(a), aster, PlanetId(belt), {3, 10}};
             return run(c);
         },
         kNotClearedAstColony},
        {"colonies on a planet",
         [&] {
             CreateAsteroidColonies c{spaceMaster(), aster, PlanetId(terra), {3, 10}};
             return run(c);
         },
         "No asteroid belt selected"},
        {"a taken name",
         [&] {
             RenameSystem c{playerOf(a), aster, SystemId(i(sys.id)), "Taken"};
             return run(c);
         },
         "This system name already exists for this race. Please type a different name"},
        {"a planet gone",
         [&] {
             SavePlanet c{spaceMaster(), PlanetId(99999), {"T", MinContentId(3), 5, 5, 3}};
             return run(c);
         },
         goneRefusal(rowKind(PlanetId()))},
        {"no planet",
         [&] {
             SavePlanet c{spaceMaster(), PlanetId(), {"T", MinContentId(3), 5, 5, 3}};
             return run(c);
         },
         kPlanetNotFound},
        {"a moon gone",
         [&] {
             DeleteMoon c{spaceMaster(), MoonId(99999)};
             return run(c);
         },
         goneRefusal(rowKind(MoonId()))},
    };
    const auto rowsBefore = [&] {
        return t("select group_concat(x) from (select count(*) as x from Moon union all select count(*) from PlanetName "
                 "union all select group_concat(Name) from RaceSysSurvey union all select sum(Population) from Planet)");
    };
    const std::string before = rowsBefore();
    for (const C& c : cases) {
        const CommandResult r = c.run();
        EXPECT_FALSE(r.done) << c.what;
        EXPECT_EQ(r.refusal, c.refusal) << c.what;
    }
    EXPECT_EQ(rowsBefore(), before);
    EXPECT_TRUE(dlg.shown.empty());
    // While players update, a player places the race's colonies without the password.
    game().bPlayerUpdate = true;
    CreateAsteroidColonies colonies{playerOf(a), aster, PlanetId(belt), {3, 10}};
    ASSERT_TRUE(run(colonies).done);
    EXPECT_EQ(colonies.doneText(), "3 Colonies created. Total emplaced population: 30");
    EXPECT_EQ(n("select count(*) from Moon where PlanetID = ? and RaceID = ? and Population = 10", {Variant(belt), Variant(a)}), 3);
}

// ---- Asteroid colonies -------------------------------------------------------------------------------

TEST_F(SystemEditTest, AsteroidColonyCountsAreChecked) {
    struct C { const char* pop; const char* num; std::optional<std::pair<int, int>> want; const char* msg; };
    const C cases[] = {
        {"16", "5", std::make_pair(5, 16), nullptr},
        {"15.5", "2.5", std::make_pair(2, 16), nullptr},
        {"", "", std::make_pair(0, 0), nullptr},
        {"16.5", "5", std::nullopt, "Maximum population of an asteroid colony is sixteen"},
        {"-3", "5", std::nullopt, "Please enter a population of each colony from 0 to 16"},
        {"ten", "5", std::nullopt, "Please enter a population of each colony from 0 to 16"},
        {"10", "20000", std::make_pair(20000, 10), nullptr},
        {"10", "32767", std::make_pair(32767, 10), nullptr},
        {"10", "-1", std::nullopt, "Please enter a number of colonies from 0 to 32767"},
        {"10", "many", std::nullopt, "Please enter a number of colonies from 0 to 32767"},
        {"10", "32767.6", std::nullopt, "Please enter a number of colonies from 0 to 32767"},
        {"10", "32768", std::nullopt, "Please enter a number of colonies from 0 to 32767"},
    };
    for (const auto& c : cases) {
        std::string refusal;
        const auto r = ReadAstColonyCounts(c.pop, c.num, refusal);
        ASSERT_EQ(r.has_value(), c.want.has_value()) << c.pop << " " << c.num;
        if (r) {
            EXPECT_EQ(r->colonies, c.want->first);
            EXPECT_EQ(r->population, c.want->second);
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_EQ(refusal, c.msg);
        }
    }
    EXPECT_EQ(BeltHexCount(12), 6);
    EXPECT_EQ(BeltHexCount(13), 12);
    EXPECT_EQ(BeltHexCount(36), 18);
    EXPECT_EQ(BeltHexCount(0), 0);
}

TEST_F(SystemEditTest, SingleAsteroidGoesToAHexTheUserNames) {
    moon(belt, {{"Radian", 4}, {"Type", "Ast"}});
    moon(belt, {{"Radian", 4}, {"Type", "Ast"}});
    for (int k = 0; k < 5; ++k) moon(belt, {{"Radian", 7}, {"Type", "Ast"}});
    dlg.answers = {Answer::No};
    dlg.inputs = {"13", "-2", "7", "4"};
    EXPECT_TRUE(colonies(belt, nullptr));
    EXPECT_EQ(dlg.shown[1].text, "Select system hex (1-12)");
    EXPECT_EQ(dlg.shown[1].title, "Select System Hex");
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{
                                  "Please choose a system hex within the specified range",
                                  "Please choose a system hex within the specified range",
                                  "This system hex already contains the maximum number of allowable asteroid colonies. "
                                  "Please choose a different system hex"}));
    const auto added = rows::first<row::Moon>(db(), "WHERE PlanetID = ? AND Name = 'Asteroid 4C'", {Variant(belt)});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Type, "Ast");
    EXPECT_EQ(added->Distance, 0);
    EXPECT_EQ(added->Radian, 4);
    EXPECT_EQ(added->EnvValueID, EnvValueId(4));
    EXPECT_EQ(added->MinContentID, MinContentId(4));
    EXPECT_EQ(added->Population, 0);
    EXPECT_EQ(added->RaceID, RaceId());
    // Cancel at the question or at the prompt changes nothing.
    const auto count = n("select count(*) from Moon");
    dlg.answers = {Answer::Cancel, Answer::No};
    dlg.inputs = {std::nullopt};
    EXPECT_FALSE(colonies(belt, nullptr));
    EXPECT_FALSE(colonies(belt, nullptr));
    EXPECT_EQ(n("select count(*) from Moon"), count);
}

TEST_F(SystemEditTest, ManyColoniesFillUninhabitedAsteroidsFirstThenHexByHex) {
    db().execute("update Planet set Distance = 5 where PlanetID = ?", {Variant(belt)});  // 6 hexes
    const int32_t empty = moon(belt, {{"Radian", 1}, {"Type", "Ast"}, {"Name", "Asteroid 1A"}});
    for (int k = 0; k < 5; ++k) moon(belt, {{"Radian", 2}, {"Type", "Ast"}, {"Population", 3}, {"RaceID", b}});
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(colonies(belt, [] { return AstColonyCounts{40, 10}; }));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"25 Colonies created. Total emplaced population: 250"});
    EXPECT_EQ(v("select Population from Moon where MoonID = ?", {Variant(empty)}), 10);
    EXPECT_EQ(n("select count(*) from Moon where PlanetID = ? and Radian = 2 and RaceID = ?", {Variant(belt), Variant(b)}), 5);
    for (int hex = 1; hex <= 6; ++hex)
        EXPECT_EQ(n("select count(*) from Moon where PlanetID = ? and Radian = ?", {Variant(belt), Variant(hex)}), 5);
    EXPECT_EQ(t("select group_concat(Name, ',') from (select Name from Moon where PlanetID = ? and Radian = 1 order by "
                "MoonID)",
                {Variant(belt)}),
              "Asteroid 1A,Asteroid 1B,Asteroid 1C,Asteroid 1D,Asteroid 1E");
    EXPECT_EQ(n("select count(*) from Moon where PlanetID = ? and RaceID = ? and Population = 10", {Variant(belt), Variant(a)}),
              25);

    // The worked figures on an empty belt: 12 of 10, and 40 of 10 where only 30 fit.
    db().execute("delete from Moon");
    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    colonies(belt, [] { return AstColonyCounts{12, 10}; });
    db().execute("delete from Moon");
    colonies(belt, [] { return AstColonyCounts{40, 10}; });
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"12 Colonies created. Total emplaced population: 120",
                                                        "30 Colonies created. Total emplaced population: 300"}));
    // Any count the 16-bit box holds: beyond the belt's room it fills the belt and says what it
    // made. Twelve hexes of room 60, twelve places taken: 48 made, by the referee's command and
    // through the window.
    for (const int32_t asked : {20000, 32767}) {
        db().execute("delete from Moon");
        db().execute("update Planet set Distance = 13 where PlanetID = ?", {Variant(belt)});  // 12 hexes
        for (int k = 0; k < 12; ++k) moon(belt, {{"Radian", 1 + k / 5}, {"Type", "Ast"}, {"Population", 3}, {"RaceID", b}});
        CreateAsteroidColonies many{spaceMaster(), RaceId(static_cast<int32_t>(a)), PlanetId(belt), {asked, 10}};
        ASSERT_TRUE(run(many).done) << asked;
        EXPECT_EQ(many.doneText(), "48 Colonies created. Total emplaced population: 480");
        EXPECT_EQ(n("select count(*) from Moon where PlanetID = ?", {Variant(belt)}), 60);
    }
    db().execute("delete from Moon");
    dlg.clear();
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(colonies(belt, [] { return AstColonyCounts{32767, 10}; }));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"60 Colonies created. Total emplaced population: 600"});
    // No colonies asked: nothing happens.
    const auto count = n("select count(*) from Moon");
    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_FALSE(colonies(belt, [] { return AstColonyCounts{0, 10}; }));
    EXPECT_FALSE(colonies(belt, [] { return std::optional<AstColonyCounts>(); }));
    EXPECT_EQ(n("select count(*) from Moon"), count);
}

TEST_F(SystemEditTest, AsteroidColoniesNeedTheRightOrPlayerUpdates) {
    notSM();
    EXPECT_FALSE(colonies(0, nullptr));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"You are not cleared to create Asteroid Colonies - Sorry"});
    game().bPlayerUpdate = true;
    dlg.clear();
    EXPECT_FALSE(colonies(0, nullptr));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No asteroid belt selected"});
    dlg.clear();
    EXPECT_FALSE(colonies(terra, nullptr));  // not a belt
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No asteroid belt selected"});
}

// ---- Depopulate ----------------------------------------------------------------------------------------

TEST_F(SystemEditTest, DepopulateEmptiesEverySlotOfTheSystemOnly) {
    const Columns full{{"RaceID", a}, {"OccupyingRaceID", b}, {"Population", 50}, {"MRGrowth1", 1}, {"IU", 5},
                       {"GrowthPTU", 2}, {"BonusPTU", 1}, {"RaceID2", b}, {"OccupyingRaceID2", a},
                       {"Population2", 9}, {"MRGrowth2", 1}, {"IU2", 3}, {"GrowthPTU2", 2}, {"BonusPTU2", 1},
                       {"AmalgamatedRaceID", b}, {"AmalgamatedRaceID2", a}};
    Columns withPlanet = full;
    withPlanet.insert(withPlanet.begin(), {"PlanetID", Variant(terra)});
    const int32_t m = i(insert("Moon", withPlanet));
    std::string set;
    for (const auto& [c, _] : full) set += (set.empty() ? "" : ", ") + c + " = 1";
    db().execute("update Planet set " + set);
    const BuiltSystem other = build::system(db(), g).number(2).planet("T", full).insert();
    insert("PlanetName", {{"RaceID", a}, {"PlanetID", terra}, {"PlanetName", "Kept"}});

    dlg.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(ui::depopulateSystemInteractive(nullptr, SystemId(i(sys.id))));
    EXPECT_EQ(n("select count(*) from Planet where Population > 0"), 4);
    EXPECT_EQ(dlg.shown[0].title, "BE CAREFUL!!!!");
    EXPECT_EQ(dlg.shown[1].text, "Are you REALLY, REALLY sure you want to completely depopulate this system?");
    EXPECT_EQ(dlg.shown[1].title, "BE VERY CAREFUL!!!!");

    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(ui::depopulateSystemInteractive(nullptr, SystemId(i(sys.id))));
    const std::string sum = "select sum(RaceID + OccupyingRaceID + Population + MRGrowth1 + IU + GrowthPTU + BonusPTU + "
                            "RaceID2 + OccupyingRaceID2 + Population2 + MRGrowth2 + IU2 + GrowthPTU2 + BonusPTU2) from ";
    EXPECT_EQ(v(sum + "Planet where StarID = ?", {Variant(sys.starID)}), 0);
    EXPECT_EQ(v(sum + "Moon where MoonID = ?", {Variant(m)}), 0);
    EXPECT_GT(v(sum + "Planet where StarID = ?", {Variant(other.starID)}), 0);
    EXPECT_EQ(n("select AmalgamatedRaceID * 10 + AmalgamatedRaceID2 from Moon where MoonID = ?", {Variant(m)}), b * 10 + a);
    EXPECT_EQ(n("select count(*) from PlanetName where PlanetName = 'Kept'"), 1);

    notSM();
    db().execute("update Planet set Population = 7");
    EXPECT_FALSE(ui::depopulateSystemInteractive(nullptr, SystemId(i(sys.id))));
    EXPECT_EQ(n("select count(*) from Planet where Population = 7"), 4);
}

// ---- Rename --------------------------------------------------------------------------------------------

TEST_F(SystemEditTest, NumeralsAndLettersGoOnPastTheOldTables) {
    EXPECT_EQ(RomanNumeral(1), "I");
    EXPECT_EQ(RomanNumeral(19), "XIX");
    EXPECT_EQ(RomanNumeral(20), "XX");
    EXPECT_EQ(RomanNumeral(44), "XLIV");
    EXPECT_EQ(MoonLetter(5), "E");
    EXPECT_EQ(MoonLetter(6), "F");
    EXPECT_EQ(MoonLetter(26), "Z");
    EXPECT_EQ(MoonLetter(27), "AA");
    EXPECT_EQ(AsteroidName(7, 2), "Asteroid 7C");
}

TEST_F(SystemEditTest, RenamingATwoStarSystemNamesItsBodies) {
    const BuiltSystem s = build::system(db(), g).number(7).type(3)
                              .planet("T").planet("Ast").planet("T", {{"NumMoons", 2}})
                              .surveyedBy(a, "Old").surveyedBy(b, "Theirs").insert();
    const int32_t far = moon(i(s.planets[2]), {{"Distance", 4}});
    const int32_t near = moon(i(s.planets[2]), {{"Distance", 1}});
    const long long companion = insert("Star", {{"SystemID", s.id}, {"StarTypeID", 3}, {"CompanionDist", 30}});
    const long long cp = insert("Planet", {{"StarID", companion}, {"Type", "T"}, {"Order", 1}});
    const long long cb = insert("Planet", {{"StarID", companion}, {"Type", "Ast"}, {"Order", 2}});
    insert("PlanetName", {{"RaceID", a}, {"PlanetID", s.planets[0]}, {"PlanetName", "Was"}});
    insert("PlanetName", {{"RaceID", b}, {"PlanetID", s.planets[0]}, {"PlanetName", "Theirs"}});
    // Announced once, so an open map shows the new names (the rows made here are announced
    // before: the rename reads in actions of its own before it writes).
    ASSERT_TRUE(runAction("setup", [] {}));
    int announced = 0;
    const int listening = listenForChanges({"RaceSysSurvey", "PlanetName"}, [&](const Changes&) { ++announced; });

    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(rename(SystemId(i(s.id)), "Nimra"));
    EXPECT_EQ(dlg.shown[0].text, "Do you wish to rename the planets and moons to match the system name?");
    auto name = [&](long long planet) {
        return t("select PlanetName from PlanetName where RaceID = ? and PlanetID = ?", {Variant(a), Variant(planet)});
    };
    auto moonName = [&](long long m) {
        return t("select MoonName from MoonName where RaceID = ? and MoonID = ?", {Variant(a), Variant(m)});
    };
    EXPECT_EQ(name(s.planets[0]), "Nimra-A I");
    EXPECT_EQ(name(s.planets[1]), "Asteroid Belt-A I");
    EXPECT_EQ(name(s.planets[2]), "Nimra-A II");
    EXPECT_EQ(moonName(near), "Nimra-A II-A");
    EXPECT_EQ(moonName(far), "Nimra-A II-B");
    EXPECT_EQ(name(cp), "Nimra-B I");
    EXPECT_EQ(name(cb), "Asteroid Belt-B I");
    EXPECT_EQ(t("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(a), Variant(s.id)}), "Nimra");
    EXPECT_EQ(t("select PlanetName from PlanetName where RaceID = ? and PlanetID = ?", {Variant(b), Variant(s.planets[0])}),
              "Theirs");
    EXPECT_EQ(t("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(b), Variant(s.id)}), "Theirs");
    EXPECT_EQ(announced, 1);
    stopListening(listening);
}

TEST_F(SystemEditTest, RenamingASingleStarSystemNumbersPlanetsAndBeltsApart) {
    const BuiltSystem s = build::system(db(), g).number(8).type(4)
                              .planet("T").planet("Ast").planet("T").planet("Ast").planet("T")
                              .surveyedBy(a, "Old").insert();
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(rename(SystemId(i(s.id)), "Sol"));
    EXPECT_EQ(t("select group_concat(PlanetName, ',') from (select n.PlanetName from PlanetName n join Planet p on "
                "p.PlanetID = n.PlanetID where n.RaceID = ? and p.StarID = ? order by p.\"Order\")",
                {Variant(a), Variant(s.starID)}),
              "Sol I,Asteroid Belt I,Sol II,Asteroid Belt II,Sol III");
    // No: only the system's name.
    dlg.answers = {Answer::No};
    ASSERT_TRUE(rename(SystemId(i(s.id)), "Helios"));
    EXPECT_EQ(n("select count(*) from PlanetName where PlanetName like 'Helios%'"), 0);
}

TEST_F(SystemEditTest, BodiesBeyondTheOldTablesStillGetNames) {
    SystemBuilder builder = build::system(db(), g).number(10).type(4).surveyedBy(a, "Old");
    for (int k = 0; k < 21; ++k) builder.planet("T");
    const BuiltSystem s = builder.insert();
    const long long last = s.planets.back();
    db().execute("update Planet set NumMoons = 7 where PlanetID = ?", {Variant(last)});
    for (int k = 1; k <= 7; ++k) moon(i(last), {{"Distance", k}});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(rename(SystemId(i(s.id)), "Vega"));
    EXPECT_EQ(t("select PlanetName from PlanetName where PlanetID = ?", {Variant(last)}), "Vega XXI");
    EXPECT_EQ(t("select group_concat(MoonName, ',') from (select n.MoonName from MoonName n join Moon m on m.MoonID = "
                "n.MoonID where m.PlanetID = ? order by m.Distance)",
                {Variant(last)}),
              "Vega XXI-A,Vega XXI-B,Vega XXI-C,Vega XXI-D,Vega XXI-E,Vega XXI-F,Vega XXI-G");
}

TEST_F(SystemEditTest, RenameRefusesDuplicatesAndEmptyNames) {
    build::system(db(), g).number(9).type(4).surveyedBy(a, "Taken").surveyedBy(b, "Elsewhere").insert();
    const auto writes = [&] { return t("select group_concat(Name) from RaceSysSurvey"); };
    const auto before = writes();
    for (const char* bad : {"Taken", "TAKEN", "", "   "}) {
        dlg.clear();
        EXPECT_FALSE(rename(SystemId(i(sys.id)), bad)) << bad;
        EXPECT_EQ(dlg.messages().size(), 1u);
    }
    EXPECT_TRUE(dlg.sawText("Please type a name for the system"));
    dlg.clear();
    rename(SystemId(i(sys.id)), "Taken");
    EXPECT_EQ(dlg.messages(),
              std::vector<std::string>{"This system name already exists for this race. Please type a different name"});
    EXPECT_EQ(writes(), before);
    // Another race's name is free; so is a change of letter case of the system's own name.
    dlg.answers = {Answer::No, Answer::No};
    EXPECT_TRUE(rename(SystemId(i(sys.id)), "Elsewhere"));
    EXPECT_TRUE(rename(SystemId(i(sys.id)), "ELSEWHERE"));
    setLoggedOnRace({});
    dlg.clear();
    EXPECT_FALSE(rename(SystemId(i(sys.id)), "Any"));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No race system survey record - cmdRename_click"});
}

// ---- Delete system -------------------------------------------------------------------------------------

TEST_F(SystemEditTest, DeletingASystemLeavesNoRowThatNamesIt) {
    const BuiltSystem doomed = build::system(db(), g).number(5).type(4)
                                   .planet("T").planet("Ast")
                                   .warpPoint(10).warpPoint(20)
                                   .surveyedBy(a, "Doom").surveyedBy(b, "Doom B").chartedBy(a).chartedBy(b).insert();
    const BuiltSystem other = build::system(db(), g).number(6).warpPoint(5).warpPoint(6)
                                  .surveyedBy(a, "Next").chartedBy(a).chartedBy(b).insert();
    linkWarpPoints(db(), doomed.warpPoints[0], other.warpPoints[0]);
    db().execute("update RaceWPSurvey set Explored = 1");
    const int32_t m = moon(i(doomed.planets[0]));
    const long long shipDesign = build::design(db(), a).insert();
    const long long cls = build::shipClass(db(), shipDesign).insert();
    const BuiltFleet inside = build::fleet(db(), a).name("In").at(doomed.id).ships(2, cls).insert();
    const BuiltFleet passing = build::fleet(db(), b).name("Passing").at(other.id).ships(1, cls).insert();
    insert("FleetMove", {{"FleetID", passing.id}, {"MoveOrder", 1}, {"SystemID", doomed.id}});
    insert("FleetMove", {{"FleetID", passing.id}, {"MoveOrder", 2}, {"SystemID", other.id}});
    insert("MapGroup", {{"FleetID", inside.id}, {"SystemID", doomed.id}});
    insert("ShipSC", {{"ShipID", inside.ships[0]}});
    insert("ShipXO", {{"ShipID", inside.ships[1]}});
    insert("Commander", {{"RaceID", a}, {"FleetID", inside.id}, {"FlagshipID", inside.ships[1]}});
    insert("PlanetName", {{"RaceID", a}, {"PlanetID", doomed.planets[0]}, {"PlanetName", "P"}});
    insert("MoonName", {{"RaceID", a}, {"MoonID", m}, {"MoonName", "M"}});
    insert("RacePCF", {{"RaceID", a}, {"PCFTypeID", 1}, {"PlanetID", doomed.planets[0]}});
    insert("RacePCF", {{"RaceID", a}, {"PCFTypeID", 1}, {"MoonID", m}});
    for (const char* table : {"SystemNotes", "SystemItem", "ItemGroup", "DSBPosition", "Depot", "SystemSurvey"})
        insert(table, {{"RaceID", a}, {"SystemID", doomed.id}});
    insert("Shipyards", {{"RaceID", a}, {"SystemID", doomed.id}, {"ComplexFleetID", inside.id}});
    insert("ShipyardTask", {{"RaceID", a}, {"SystemID", doomed.id}});
    insert("AdminCommand", {{"RaceID", a}, {"SystemID", doomed.id}});
    insert("RaceTech", {{"RaceID", a}, {"SystemID", doomed.id}});
    insert("CFNTasks", {{"RaceID", a}, {"StartSystemID", other.id}, {"DestSystemID", doomed.id}});
    db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(doomed.id), Variant(a)});

    // Refusals first: a cancelled password, then No to either question.
    notSM();
    EXPECT_FALSE(ui::deleteSystemInteractive(nullptr, SystemId(i(doomed.id))));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"You are not cleared to delete this system"});
    setSpaceMasterMode(true);
    dlg.answers = {Answer::No, Answer::Yes, Answer::No};
    EXPECT_FALSE(ui::deleteSystemInteractive(nullptr, SystemId(i(doomed.id))));
    EXPECT_FALSE(ui::deleteSystemInteractive(nullptr, SystemId(i(doomed.id))));
    EXPECT_EQ(n("select count(*) from System where SystemID = ?", {Variant(doomed.id)}), 1);

    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(ui::deleteSystemInteractive(nullptr, SystemId(i(doomed.id))));
    EXPECT_EQ(dlg.shown[1].text, "Are you really, really sure? This will delete any fleets or PCFs in the system");

    // Every table with a system, planet or moon column (the home-system template tables number
    // their own rows and are not the game's bodies).
    int tablesChecked = 0;
    std::vector<std::string> tables;
    auto master = db().openRecordset("select name from sqlite_master where type = 'table' and name not like 'sqlite%'", {},
                                      RecordsetType::Snapshot);
    for (; !master.eof(); master.moveNext()) tables.push_back(master["name"].toText());
    for (const std::string& table : tables) {
        if (table.rfind("StandardSys", 0) == 0) continue;
        for (const ColumnInfo& col : db().tableInfo(table).columns) {
            const std::string& c = col.name;
            Params p;
            if (c == "SystemID") p = {Variant(doomed.id)};
            else if (c == "PlanetID") p = {Variant(doomed.planets[0]), Variant(doomed.planets[1])};
            else if (c == "MoonID" && table != "Planet") p = {Variant(m)};
            else continue;
            ++tablesChecked;
            const std::string in = p.size() == 1 ? "(?)" : "(?, ?)";
            EXPECT_EQ(n("select count(*) from \"" + table + "\" where \"" + c + "\" in " + in, p), 0) << table << "." << c;
        }
    }
    EXPECT_GE(tablesChecked, 20);
    for (const char* t2 : {"Star", "Moon", "WarpPoint"})
        EXPECT_EQ(n(std::string("select count(*) from ") + t2 + " where " +
                        (std::string(t2) == "Moon" ? "MoonID = ?" : std::string(t2) == "Star" ? "StarID = ?" : "SystemID = ?"),
                    {Variant(std::string(t2) == "Moon" ? m : std::string(t2) == "Star" ? doomed.starID : doomed.id)}),
                  0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID in (?, ?)",
                {Variant(doomed.warpPoints[0]), Variant(doomed.warpPoints[1])}), 0);
    EXPECT_EQ(n("select count(*) from Fleet where FleetID = ?", {Variant(inside.id)}), 0);
    EXPECT_EQ(n("select count(*) from Ship where FleetID = ?", {Variant(inside.id)}), 0);
    EXPECT_EQ(n("select count(*) from ShipSC"), 0);
    EXPECT_EQ(n("select count(*) from ShipXO"), 0);
    EXPECT_EQ(n("select FleetID + FlagshipID from Commander"), 0);
    // The far end leads nowhere and is unexplored for every race; the passing fleet keeps its
    // other move under its number.
    EXPECT_EQ(n("select WPLink from WarpPoint where WarpPointID = ?", {Variant(other.warpPoints[0])}), 0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ? and Explored = 0", {Variant(other.warpPoints[0])}), 2);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ? and Explored = 1", {Variant(other.warpPoints[1])}), 2);
    EXPECT_EQ(n("select MoveOrder from FleetMove where FleetID = ?", {Variant(passing.id)}), 2);
    EXPECT_EQ(n("select count(*) from Ship where FleetID = ?", {Variant(passing.id)}), 1);
}

// ---- Planet and moon edits -----------------------------------------------------------------------------

PlanetEntry planetEntry(const std::string& type, int minID, int minPos, const std::string& hi, const std::string& dist,
                        const std::string& rad) {
    return {type, MinContentId(minID), minPos, hi, dist, rad};
}

TEST_F(SystemEditTest, PlanetEditRefusesBadEntriesAndWritesNothing) {
    // A distance is held only where the system map could no longer draw the planet's belt.
    static constexpr const char* kDistanceRange =
        "Distance must be a number from -12000 to 12000: a belt there has an asteroid in each hex of its orbit, and the "
        "system map draws them all";
    static constexpr const char* kHabRange =
        "Habitability index must be a whole number from -2147483648 to 2147483647: the growth and freight steps read it "
        "as a 32-bit whole number";
    static constexpr const char* kRadianRange =
        "Radian must be a number from -100000000000000 to 100000000000000: the month moves a planet on by one radian, "
        "which a larger number cannot show";
    struct C { PlanetEntry e; const char* msg; EditField focus; };
    const C cases[] = {
        {planetEntry("", 3, 2, "5", "5", "3"), "Please choose a planet type", EditField::Type},
        {planetEntry("T", 0, -1, "5", "5", "3"), "Please choose a mineral content", EditField::Mineral},
        {planetEntry("T", 6, 5, "5", "5", "3"), "Invalid Habitability Index", EditField::HabIndex},
        {planetEntry("ST", 6, 5, "5", "5", "3"), "Invalid Habitability Index", EditField::HabIndex},
        {planetEntry("T", 3, 2, "abc", "5", "3"), kHabRange, EditField::HabIndex},
        {planetEntry("T", 3, 2, "2.5", "5", "3"), kHabRange, EditField::HabIndex},
        {planetEntry("T", 3, 2, "2147483648", "5", "3"), kHabRange, EditField::HabIndex},
        {planetEntry("T", 3, 2, "5", "1e9", "3"), kDistanceRange, EditField::Distance},
        {planetEntry("T", 3, 2, "5", "-12001", "3"), kDistanceRange, EditField::Distance},
        {planetEntry("T", 3, 2, "5", "far", "3"), kDistanceRange, EditField::Distance},
        {planetEntry("T", 3, 2, "5", "", "3"), kDistanceRange, EditField::Distance},
        {planetEntry("T", 3, 2, "5", "5", " "), kRadianRange, EditField::Radian},
        {planetEntry("T", 3, 2, "5", "5", "-1e15"), kRadianRange, EditField::Radian},
        {planetEntry("T", 3, 2, "5", "5", "x"), kRadianRange, EditField::Radian},
    };
    const auto before = planetRow(terra);
    for (const auto& c : cases) {
        dlg.clear();
        const ui::EditResult r = savePlanet(terra, c.e);
        EXPECT_FALSE(r.close) << c.msg;
        EXPECT_EQ(r.focus, c.focus) << c.msg;
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.msg});
    }
    EXPECT_EQ(planetRow(terra), before);
    // Any distance the map can draw is kept as typed: far out, and inside the star's hex.
    for (const char* far : {"120", "-2", "12000"}) {
        dlg.clear();
        EXPECT_TRUE(savePlanet(terra, planetEntry("T", 3, 2, "5", far, "3")).written) << far;
        EXPECT_TRUE(dlg.messages().empty()) << far;
        EXPECT_EQ(v("select Distance from Planet where PlanetID = ?", {Variant(terra)}), LeadingNumber(far)) << far;
    }
    // The index and radian take any figure their readers can work with, outside the usual 0-11 and 0-12.
    struct Kept { const char* hi; const char* rad; };
    for (const Kept k : {Kept{"-1", "-3"}, Kept{"40", "13"}, Kept{"2147483647", "400.5"}, Kept{"-2147483648", "1e14"}}) {
        dlg.clear();
        EXPECT_TRUE(savePlanet(terra, planetEntry("T", 3, 2, k.hi, "5", k.rad)).written) << k.hi << " " << k.rad;
        EXPECT_TRUE(dlg.messages().empty()) << k.hi;
        EXPECT_EQ(v("select HabIndex from Planet where PlanetID = ?", {Variant(terra)}), LeadingNumber(k.hi));
        EXPECT_EQ(v("select Radian from Planet where PlanetID = ?", {Variant(terra)}), LeadingNumber(k.rad));
    }
    // A missing planet closes the dialog silently.
    dlg.clear();
    EXPECT_TRUE(savePlanet(99999, planetEntry("T", 3, 2, "5", "5", "3")).close);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(SystemEditTest, PlanetTypeChangesMoveTheSystemCounts) {
    db().execute("update System set TPlanets = 1, STPlanets = 0, AsteroidBelts = 1 where SystemID = ?", {Variant(sys.id)});
    const auto counts = [&] {
        return t("select TPlanets || '/' || STPlanets || '/' || AsteroidBelts from System where SystemID = ?",
                 {Variant(sys.id)});
    };
    EXPECT_TRUE(savePlanet(terra, planetEntry("ST", 3, 2, "7", "5", "3")).written);
    EXPECT_EQ(counts(), "0/1/1");
    EXPECT_EQ(n("select EnvValueID from Planet where PlanetID = ?", {Variant(terra)}), 1);
    EXPECT_EQ(v("select HabIndex from Planet where PlanetID = ?", {Variant(terra)}), 7);
    savePlanet(terra, planetEntry("ST", 3, 2, "7", "5", "3"));
    EXPECT_EQ(counts(), "0/1/1");

    // To an asteroid belt after Yes: moons go, six asteroids come.
    moon(terra, {{"Name", "Luna"}, {"Population", 20}});
    db().execute("update Planet set NumMoons = 1, Mass = 9 where PlanetID = ?", {Variant(terra)});
    dlg.answers = {Answer::No};
    EXPECT_FALSE(savePlanet(terra, planetEntry("Ast", 4, 3, "0", "5", "3")).close);
    EXPECT_EQ(counts(), "0/1/1");
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(savePlanet(terra, planetEntry("Ast", 4, 3, "0", "5", "3")).written);
    EXPECT_EQ(counts(), "0/0/2");
    EXPECT_EQ(t("select Name || Mass || HabIndex || EnvValueID || MinContentID || NumMoons from Planet where PlanetID = ?",
                {Variant(terra)}),
              "New Asteroid Belt00.0440");
    EXPECT_EQ(t("select group_concat(Name || ':' || Radian, ',') from (select * from Moon where PlanetID = ? order by "
                "Radian)",
                {Variant(terra)}),
              "Asteroid 1A:1.0,Asteroid 2A:2.0,Asteroid 3A:3.0,Asteroid 4A:4.0,Asteroid 5A:5.0,Asteroid 6A:6.0");
    EXPECT_EQ(n("select count(*) from Moon where Name = 'Luna'"), 0);
    // And back: the asteroids go without a question.
    EXPECT_TRUE(savePlanet(terra, planetEntry("O2", 3, 2, "0", "5", "3")).written);
    EXPECT_EQ(counts(), "0/0/1");
    EXPECT_EQ(t("select Name from Planet where PlanetID = ?", {Variant(terra)}), "New Planet");
    EXPECT_EQ(n("select count(*) from Moon where PlanetID = ?", {Variant(terra)}), 0);
}

TEST_F(SystemEditTest, DeletingAPlanetTakesItsMoonsNamesAndCounts) {
    db().execute("update System set TPlanets = 1, AsteroidBelts = 1 where SystemID = ?", {Variant(sys.id)});
    const int32_t m = moon(terra);
    moon(belt, {{"Radian", 1}});
    insert("MoonName", {{"RaceID", a}, {"MoonID", m}, {"MoonName", "x"}});
    insert("PlanetName", {{"RaceID", a}, {"PlanetID", terra}, {"PlanetName", "x"}});
    dlg.answers = {Answer::No};
    EXPECT_FALSE(deletePlanet(terra).close);
    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(deletePlanet(terra).written);
    EXPECT_TRUE(deletePlanet(belt).written);
    EXPECT_EQ(n("select count(*) from Moon"), 0);
    EXPECT_EQ(n("select count(*) from MoonName") + n("select count(*) from PlanetName"), 0);
    EXPECT_EQ(t("select TPlanets || AsteroidBelts from System where SystemID = ?", {Variant(sys.id)}), "00");
    dlg.clear();
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(deletePlanet(terra).close);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{goneRefusal(rowKind(PlanetId()))});
}

MoonEntry moonEntry(const std::string& type, int minID, const std::string& dist, const std::string& rad) {
    return {type, MinContentId(minID), dist, rad};
}

TEST_F(SystemEditTest, MoonEditsCheckRangesAndKeepTheCount) {
    struct C { MoonEntry e; const char* msg; EditField focus; };
    const C cases[] = {
        {moonEntry("O2", 3, "5", "6.5"), "Please pick a radian from 1 to 6", EditField::Radian},
        {moonEntry("O2", 3, "11", "-1"), "Please pick a radian from 1 to 6", EditField::Radian},
        {moonEntry("O2", 3, "5", "north"), "Radian must be a number from 0 to 6", EditField::Radian},
        // In range but no number: the range message, not a range it is within.
        {moonEntry("O2", 3, "3km", "3"), "Distance must be a number from 0 to 10", EditField::Distance},
        {moonEntry("O2", 3, "10.5", "3"), "Please pick a distance from 1 to 10", EditField::Distance},
        {moonEntry("O2", 3, "1e12", "3"), "Please pick a distance from 1 to 10", EditField::Distance},
        {moonEntry("", 3, "5", "3"), "Please choose a moon type", EditField::Type},
        {moonEntry("O2", 0, "5", "3"), "Please choose a mineral content", EditField::Mineral},
    };
    const auto moons = n("select count(*) from Moon");
    for (const auto& c : cases) {
        dlg.clear();
        const ui::EditResult r = addMoon(jove, c.e);
        EXPECT_FALSE(r.close) << c.msg;
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.msg});
    }
    EXPECT_EQ(n("select count(*) from Moon"), moons);

    ASSERT_TRUE(addMoon(jove, moonEntry("O2", 3, "10", "6")).written);
    const int32_t m = i(n("select max(MoonID) from Moon"));
    EXPECT_EQ(t("select Name || Type || Distance || Radian || MinContentID || EnvValueID || PlanetID from Moon where "
                "MoonID = ?",
                {Variant(m)}),
              "New MoonO210.06.034" + std::to_string(jove));
    EXPECT_EQ(n("select NumMoons from Planet where PlanetID = ?", {Variant(jove)}), 4);
    ASSERT_TRUE(saveMoon(m, moonEntry("O1", 5, "", "2.5")).written);
    EXPECT_EQ(t("select Type || Distance || Radian || MinContentID || EnvValueID from Moon where MoonID = ?", {Variant(m)}),
              "O10.02.555");
    dlg.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(deleteMoon(m).close);
    EXPECT_TRUE(deleteMoon(m).written);
    EXPECT_EQ(n("select NumMoons from Planet where PlanetID = ?", {Variant(jove)}), 3);
    dlg.clear();
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(deleteMoon(m).close);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{goneRefusal(rowKind(MoonId()))});
    EXPECT_TRUE(saveMoon(m, moonEntry("O1", 5, "1", "1")).close);
    EXPECT_EQ(n("select NumMoons from Planet where PlanetID = ?", {Variant(jove)}), 3);
}

TEST_F(SystemEditTest, PlanetDialogsNeedTheSpaceMaster) {
    EXPECT_TRUE(ui::modifyPlanetsAccess().spaceMaster());
    notSM();
    EXPECT_FALSE(ui::modifyPlanetsAccess());
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"You are not cleared to modify planets - Sorry"});
    dlg.passwords = {"master"};
    EXPECT_TRUE(ui::modifyPlanetsAccess().spaceMaster());
    EXPECT_EQ(EnvironmentOf("T"), std::optional<EnvValueId>(EnvValueId(1)));
    EXPECT_EQ(EnvironmentOf("Ast"), std::optional<EnvValueId>(EnvValueId(4)));
    EXPECT_EQ(EnvironmentOf("R"), std::nullopt);
}

}  // namespace
}  // namespace vt::test
