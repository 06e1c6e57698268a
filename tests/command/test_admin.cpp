// Administrative commands (new, save, delete with everything that names them) and sectors
// (moves, isolated flag, colour).
#include "command/admin.h"
#include "support.h"

namespace vt::test {
namespace {

using namespace vt::command;

class AdminTest : public CommandTest {
protected:
    int32_t race() const { return static_cast<int32_t>(r); }
};

TEST_F(AdminTest, DeleteFreesSubordinatesFleetsSystemsAndCommandersInOneAction) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    const long long hq = command("Fleet HQ", 0, {{"Sector", 1}});
    const long long sub = command("Northern Area", hq);
    const long long subsub = command("Picket Line", sub);
    auto fleet = build::fleet(db(), r).name("First").set("HigherCommandID", hq).insert();
    db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE SystemID = ?", {hq, sol.id});
    const long long vance = officer("Vance", rank("Admiral", 1), 1, {{"ACID", hq}});

    dlg.answers.push_back(Answer::No);
    EXPECT_FALSE(deleteAdminCommand(static_cast<int32_t>(hq)));
    EXPECT_EQ(number("SELECT COUNT(*) FROM AdminCommand"), 3);

    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(deleteAdminCommand(static_cast<int32_t>(hq)));
    EXPECT_EQ(dlg.shown.back().text, "Are you sure you want to delete this Administrative Command");
    EXPECT_EQ(number("SELECT COUNT(*) FROM AdminCommand WHERE AdminCommandID = ?", {hq}), 0);
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {sub}), 0);
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {subsub}), sub);
    EXPECT_EQ(number("SELECT HigherCommandID FROM Fleet WHERE FleetID = ?", {fleet.id}), 0);
    EXPECT_EQ(number("SELECT SectorID FROM RaceSysSurvey WHERE SystemID = ?", {sol.id}), 0);
    EXPECT_EQ(number("SELECT ACID FROM Commander WHERE CommanderID = ?", {vance}), 0);

    dlg.answers.push_back(Answer::Yes);
    EXPECT_FALSE(deleteAdminCommand(static_cast<int32_t>(hq)));
    EXPECT_EQ(dlg.messages().back(), "No Administrative Command selected");
}

TEST_F(AdminTest, SaveChecksTheNameCutsItAndStoresTheFields) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    EXPECT_EQ(newAdminCommand(race(), std::nullopt), 0);
    EXPECT_EQ(dlg.messages().back(), "Please choose a Location");
    EXPECT_EQ(newAdminCommand(0, static_cast<int32_t>(sol.id)), 0);
    EXPECT_EQ(dlg.messages().back(), "Please choose a Race");
    const int32_t id = newAdminCommand(race(), static_cast<int32_t>(sol.id));
    ASSERT_GT(id, 0);
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {id}), "Enter Admininstrative Command Orders");
    EXPECT_EQ(adminCommands(race()), (std::vector<Entry>{{"Enter Admin Command Name", id}}));

    AdminCommandEdit e;
    e.name = "Enter Admin Command Name";
    EXPECT_FALSE(saveAdminCommand(race(), id, e));
    EXPECT_EQ(dlg.messages().back(), "Please enter a unique Admin Command name");
    e.name = "";
    EXPECT_FALSE(saveAdminCommand(race(), id, e));

    e.name = std::string(60, 'x');
    e.higherID = 0;
    e.sector = true;
    auto saved = saveAdminCommand(race(), id, e);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, std::string(50, 'x'));
    EXPECT_EQ(dlg.messages().back(), "Maximum length of admin command name is  50 characters");
    EXPECT_EQ(text("SELECT ACDescription FROM AdminCommand WHERE AdminCommandID = ?", {id}), std::string(50, 'x'));
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {id}), "No Orders");
    EXPECT_EQ(number("SELECT Sector FROM AdminCommand WHERE AdminCommandID = ?", {id}), 1);
    EXPECT_EQ(number("SELECT SystemID FROM AdminCommand WHERE AdminCommandID = ?", {id}), sol.id);  // not chosen: kept

    e.name = "enter admin command name";  // another letter case is a name of its own
    EXPECT_TRUE(saveAdminCommand(race(), id, e));
}

TEST_F(AdminTest, NamesAreUniquePerRaceAndNoCommandReportsToItself) {
    const long long top = command("Fleet HQ");
    const long long mid = command("Northern Area", top);
    const long long low = command("Picket Line", mid);
    AdminCommandEdit e;
    e.name = "Northern Area";
    e.orders = "Hold";
    EXPECT_FALSE(saveAdminCommand(race(), static_cast<int32_t>(low), e));
    EXPECT_EQ(dlg.messages().back(), "Please enter a unique Admin Command name");

    e.name = "Fleet HQ";
    for (long long higher : {top, low}) {  // itself, or through the chain below it
        e.higherID = static_cast<int32_t>(higher);
        EXPECT_FALSE(saveAdminCommand(race(), static_cast<int32_t>(top), e)) << higher;
    }
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {top}), 0);
    e.higherID = 0;
    EXPECT_TRUE(saveAdminCommand(race(), static_cast<int32_t>(top), e));
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {top}), "Hold");
}

TEST_F(AdminTest, ShowingACommandNamesItsCommander) {
    const long long hq = command("Fleet HQ", 0, {{"Orders", "Hold the line"}});
    officer("Vance", rank("Admiral", 1), 1, {{"ACID", hq}});
    auto v = showAdminCommand(race(), static_cast<int32_t>(hq));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->commander, " First Admiral Vance");
    EXPECT_EQ(v->orders, "Hold the line");
    EXPECT_FALSE(showAdminCommand(race() + 1, static_cast<int32_t>(hq)));
    EXPECT_EQ(dlg.messages().back(), "No Record of Admin Command in cboAdminCommand_Click");
}

TEST_F(AdminTest, SectorMovesTheHighlightedSystemsAndDoubleClicksMoveOne) {
    auto a = build::system(db(), g).surveyedBy(r, "Antares").insert();
    auto b = build::system(db(), g).surveyedBy(r, "Betel").insert();
    auto c = build::system(db(), g).surveyedBy(r, "Castor").insert();
    const int32_t core = static_cast<int32_t>(command("Core", 0, {{"Sector", 1}, {"Red", 300}}));
    const int32_t rim = static_cast<int32_t>(command("Rim", 0, {{"Sector", 1}}));
    command("Not a sector");
    EXPECT_EQ(sectorsOf(race()), (std::vector<Entry>{{"Core", core}, {"Rim", rim}}));

    moveIntoSector(race(), core, {static_cast<int32_t>(a.id), static_cast<int32_t>(b.id), static_cast<int32_t>(c.id)});
    EXPECT_EQ(sectorSystems(race(), core).size(), 3u);
    EXPECT_TRUE(unassignedSystems(race()).empty());
    moveOutOfSector(race(), core, {static_cast<int32_t>(b.id)});
    EXPECT_EQ(unassignedSystems(race()), (std::vector<Entry>{{"Betel", static_cast<int32_t>(b.id)}}));
    moveIntoSector(race(), rim, {static_cast<int32_t>(a.id)});  // no longer unassigned: passed over
    EXPECT_EQ(sectorSystems(race(), rim).size(), 0u);
    setSystemSector(race(), static_cast<int32_t>(a.id), rim);  // a double click moves it all the same
    EXPECT_EQ(sectorSystems(race(), rim).size(), 1u);

    setSectorIsolated(core, true);
    EXPECT_TRUE(sectorView(core)->isolated);
    EXPECT_EQ(sectorView(core)->red, 300);
}

TEST(SectorColour, Preview) {
    EXPECT_EQ(colourPreview("2.5"), 2);
    EXPECT_EQ(colourPreview("3.5"), 4);
    EXPECT_EQ(colourPreview("abc"), 0);
    EXPECT_EQ(colourPreview(""), 0);
}

TEST_F(AdminTest, SavingTheColourTakesNumbersFromZeroTo255) {
    const int32_t core = static_cast<int32_t>(command("Core", 0, {{"Sector", 1}}));
    EXPECT_TRUE(saveSectorColour(core, "10", "20", "255"));
    auto v = sectorView(core);
    EXPECT_EQ(v->red, 10);
    EXPECT_EQ(v->green, 20);
    EXPECT_EQ(v->blue, 255);
    // Refused with the range, nothing stored: a word, a fraction (it would be rounded), beyond 255.
    for (const char* green : {"green", "20.4", "256", "-4"}) {
        dlg.clear();
        EXPECT_FALSE(saveSectorColour(core, "11", green, "3")) << green;
        EXPECT_EQ(dlg.messages().back(), rangeMessage(kColourFields[1])) << green;
        EXPECT_EQ(sectorView(core)->red, 10);
    }
    const Colour c = randomColour();
    for (int x : {c.red, c.green, c.blue}) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 255);
    }
}

}  // namespace
}  // namespace vt::test
