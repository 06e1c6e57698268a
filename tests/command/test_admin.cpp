// Administrative commands (new, save, delete with everything that names them) and sectors
// (moves, isolated flag, colour).
#include "command/admin.h"

#include "core/access.h"
#include "core/command.h"
#include "core/passwords.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using namespace vt::command;

class AdminTest : public CommandTest {
protected:
    int32_t race() const { return static_cast<int32_t>(r); }
    // The logged-on race's own access.
    RaceAccess own() const { return currentAccess(); }
    // Runs the command under `access` (the race's own by default); its refusal, "" when stored.
    template <class C>
    std::string refusalOf(C& c, const RaceAccess& access) {
        c.access = access;
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused()) << C::command << " failed";
        return r.refusal;
    }
    template <class C>
    std::string refusalOf(C& c) { return refusalOf(c, own()); }
    // The same for a command made on the spot.
    template <class C>
    std::string tried(C c, const RaceAccess& access) { return refusalOf(c, access); }
    template <class C>
    std::string tried(C c) { return refusalOf(c, own()); }
    std::string save(int32_t id, const AdminCommandEdit& e) {
        SaveAdminCommand cmd{{}, AdminCommandId(id), e};
        return refusalOf(cmd);
    }
};

TEST_F(AdminTest, DeleteFreesSubordinatesFleetsSystemsAndCommandersInOneAction) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    const long long hq = command("Fleet HQ", 0, {{"Sector", 1}});
    const long long sub = command("Northern Area", hq);
    const long long subsub = command("Picket Line", sub);
    auto fleet = build::fleet(db(), r).name("First").set("HigherCommandID", hq).insert();
    db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE SystemID = ?", {hq, sol.id});
    const long long vance = officer("Vance", rank("Admiral", 1), 1, {{"ACID", hq}});

    DeleteAdminCommand del{{}, AdminCommandId(static_cast<int32_t>(hq))};
    EXPECT_EQ(refusalOf(del), "");
    EXPECT_EQ(number("SELECT COUNT(*) FROM AdminCommand WHERE AdminCommandID = ?", {hq}), 0);
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {sub}), 0);
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {subsub}), sub);
    EXPECT_EQ(number("SELECT HigherCommandID FROM Fleet WHERE FleetID = ?", {fleet.id}), 0);
    EXPECT_EQ(number("SELECT SectorID FROM RaceSysSurvey WHERE SystemID = ?", {sol.id}), 0);
    EXPECT_EQ(number("SELECT ACID FROM Commander WHERE CommanderID = ?", {vance}), 0);

    EXPECT_EQ(refusalOf(del), "The command is gone");
}

TEST_F(AdminTest, SaveChecksTheNameCutsItAndStoresTheFields) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    NewAdminCommand nowhere{{}, RaceId(race()), std::nullopt};
    EXPECT_EQ(refusalOf(nowhere), "Please choose a Location");
    NewAdminCommand noRace{{}, RaceId(0), SystemId(sol.id)};
    EXPECT_EQ(refusalOf(noRace), "Please choose a Race");
    NewAdminCommand add{{}, RaceId(race()), SystemId(sol.id)};
    EXPECT_EQ(refusalOf(add), "");
    const int32_t id = add.added.value();
    ASSERT_GT(id, 0);
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {id}), "Enter Admininstrative Command Orders");
    EXPECT_EQ(adminCommands(own(), RaceId(race())), (std::vector<Entry>{{"Enter Admin Command Name", id}}));

    AdminCommandEdit e;
    e.name = "Enter Admin Command Name";
    EXPECT_EQ(save(id, e), "Please enter a unique Admin Command name");
    e.name = "";
    EXPECT_EQ(save(id, e), "Please enter a unique Admin Command name");
    EXPECT_EQ(save(id + 100, AdminCommandEdit{"Gone"}), "The command is gone");
    EXPECT_EQ(save(0, AdminCommandEdit{"None"}), "No Record of Admin Command in cmdUpdate_click");

    e.name = std::string(50, 'x');
    e.higherID = AdminCommandId(0);
    e.sector = true;
    EXPECT_EQ(save(id, e), "");
    EXPECT_EQ(text("SELECT ACDescription FROM AdminCommand WHERE AdminCommandID = ?", {id}), std::string(50, 'x'));
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {id}), "No Orders");
    EXPECT_EQ(number("SELECT Sector FROM AdminCommand WHERE AdminCommandID = ?", {id}), 1);
    EXPECT_EQ(number("SELECT SystemID FROM AdminCommand WHERE AdminCommandID = ?", {id}), sol.id);  // not chosen: kept

    e.name = "enter admin command name";  // another letter case is a name of its own
    EXPECT_EQ(save(id, e), "");
}

TEST_F(AdminTest, NamesAreUniquePerRaceAndNoCommandReportsToItself) {
    const long long top = command("Fleet HQ");
    const long long mid = command("Northern Area", top);
    const long long low = command("Picket Line", mid);
    AdminCommandEdit e;
    e.name = "Northern Area";
    e.orders = "Hold";
    EXPECT_EQ(save(static_cast<int32_t>(low), e), "Please enter a unique Admin Command name");

    e.name = "Fleet HQ";
    for (long long higher : {top, low}) {  // itself, or through the chain below it
        e.higherID = AdminCommandId(higher);
        EXPECT_EQ(save(static_cast<int32_t>(top), e), "A command cannot report to itself or to one of its own subordinates") << higher;
    }
    EXPECT_EQ(number("SELECT HigherCommandID FROM AdminCommand WHERE AdminCommandID = ?", {top}), 0);
    e.higherID = AdminCommandId(0);
    EXPECT_EQ(save(static_cast<int32_t>(top), e), "");
    EXPECT_EQ(text("SELECT Orders FROM AdminCommand WHERE AdminCommandID = ?", {top}), "Hold");
}

TEST_F(AdminTest, ShowingACommandNamesItsCommander) {
    const long long hq = command("Fleet HQ", 0, {{"Orders", "Hold the line"}});
    officer("Vance", rank("Admiral", 1), 1, {{"ACID", hq}});
    auto v = showAdminCommand(own(), RaceId(race()), AdminCommandId(static_cast<int32_t>(hq)));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->commander, " First Admiral Vance");
    EXPECT_EQ(v->orders, "Hold the line");
    setSpaceMasterMode(true);  // any race may be asked for; the command is not another race's
    EXPECT_FALSE(showAdminCommand(own(), RaceId(race() + 1), AdminCommandId(static_cast<int32_t>(hq))));
}

TEST_F(AdminTest, SectorMovesTheHighlightedSystemsAndDoubleClicksMoveOne) {
    auto a = build::system(db(), g).surveyedBy(r, "Antares").insert();
    auto b = build::system(db(), g).surveyedBy(r, "Betel").insert();
    auto c = build::system(db(), g).surveyedBy(r, "Castor").insert();
    const int32_t core = static_cast<int32_t>(command("Core", 0, {{"Sector", 1}, {"Red", 300}}));
    const int32_t rim = static_cast<int32_t>(command("Rim", 0, {{"Sector", 1}}));
    command("Not a sector");
    EXPECT_EQ(sectorsOf(own(), RaceId(race())), (std::vector<Entry>{{"Core", core}, {"Rim", rim}}));

    const SystemId sa(static_cast<int32_t>(a.id)), sb(static_cast<int32_t>(b.id)), sc(static_cast<int32_t>(c.id));
    const RaceId own_(race());
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(core), {sa, sb, sc}}), "");
    EXPECT_EQ(sectorSystems(own(), own_, AdminCommandId(core)).size(), 3u);
    EXPECT_TRUE(unassignedSystems(own(), own_).empty());
    EXPECT_EQ(tried(MoveOutOfSector{{}, AdminCommandId(core), {sb}}), "");
    EXPECT_EQ(unassignedSystems(own(), own_), (std::vector<Entry>{{"Betel", static_cast<int32_t>(b.id)}}));
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(rim), {sa}}), "");  // no longer unassigned: passed over
    EXPECT_EQ(sectorSystems(own(), own_, AdminCommandId(rim)).size(), 0u);
    EXPECT_EQ(tried(SetSystemSector{{}, own_, sa, AdminCommandId(rim)}), "");  // a double click moves it all the same
    EXPECT_EQ(sectorSystems(own(), own_, AdminCommandId(rim)).size(), 1u);
    EXPECT_EQ(tried(SetSystemSector{{}, own_, sa, AdminCommandId()}), "");  // and out of every sector
    EXPECT_EQ(unassignedSystems(own(), own_).size(), 2u);

    // Nothing chosen, or a sector that is not a command of the race's, moves nothing.
    const long long them = build::race(db(), g).title("Them").insert();
    const int32_t notOurs = static_cast<int32_t>(insert("AdminCommand", {{"RaceID", them}, {"ACDescription", "Theirs"}, {"Sector", 1}}));
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(), {sb}}), "Please choose a sector");
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(core), {}}), "Please select the systems to move");
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(notOurs), {sb}}), kSectorRefused);
    EXPECT_EQ(tried(SetSystemSector{{}, own_, sb, AdminCommandId(notOurs)}), "The command is another race's");
    EXPECT_EQ(tried(SetSystemSector{{}, own_, sb, AdminCommandId(notOurs + 1000)}), "The command is gone");
    EXPECT_EQ(unassignedSystems(own(), own_).size(), 2u);

    EXPECT_EQ(tried(SetSectorIsolated{{}, AdminCommandId(core), true}), "");
    EXPECT_TRUE(sectorView(own(), AdminCommandId(core))->isolated);
    EXPECT_EQ(sectorView(own(), AdminCommandId(core))->red, 300);
}

TEST(SectorColour, Preview) {
    EXPECT_EQ(colourPreview("2.5"), 2);
    EXPECT_EQ(colourPreview("3.5"), 4);
    EXPECT_EQ(colourPreview("abc"), 0);
    EXPECT_EQ(colourPreview(""), 0);
}

TEST_F(AdminTest, SavingTheColourTakesNumbersFromZeroTo255) {
    const int32_t core = static_cast<int32_t>(command("Core", 0, {{"Sector", 1}}));
    SaveSectorColour colour{{}, AdminCommandId(core), 10, 20, 255};
    EXPECT_EQ(refusalOf(colour), "");
    auto v = sectorView(own(), AdminCommandId(core));
    EXPECT_EQ(v->red, 10);
    EXPECT_EQ(v->green, 20);
    EXPECT_EQ(v->blue, 255);
    // Refused with the range, nothing stored.
    for (int green : {256, -4}) {
        SaveSectorColour out{{}, AdminCommandId(core), 11, green, 3};
        EXPECT_EQ(refusalOf(out), rangeMessage(kColourFields[1])) << green;
        EXPECT_EQ(sectorView(own(), AdminCommandId(core))->red, 10);
    }
    const Colour c = randomColour();
    for (int x : {c.red, c.green, c.blue}) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 255);
    }
}

// The actions check the access themselves: another race's player is refused and nothing is
// written, whatever the window did before.
TEST_F(AdminTest, ActionsRefuseAnotherRacesPlayerAndWriteNothing) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    const int32_t hq = static_cast<int32_t>(command("Fleet HQ", 0, {{"Sector", 1}}));
    const long long other = build::race(db(), g).title("Other").hashedPassword("pw-b").insert();
    setLoggedOnRace(RaceId(other));
    const RaceAccess theirs = currentAccess();
    const int32_t system = static_cast<int32_t>(sol.id);
    NewAdminCommand add{{}, RaceId(race()), SystemId(system)};
    EXPECT_EQ(refusalOf(add, theirs), kAdminRefused);
    // A location that names no system stores nothing, for the race's player or the referee.
    for (const RaceAccess& access : {playerOf(r), spaceMaster()})
        EXPECT_EQ(tried(NewAdminCommand{{}, RaceId(race()), SystemId(system + 1000)}, access), "The system is gone");
    SaveAdminCommand saveIt{{}, AdminCommandId(hq), AdminCommandEdit{"Taken"}};
    EXPECT_EQ(refusalOf(saveIt, theirs), kAdminRefused);
    DeleteAdminCommand del{{}, AdminCommandId(hq)};
    EXPECT_EQ(refusalOf(del, theirs), kAdminRefused);
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(hq), {SystemId(system)}}, theirs), kSectorRefused);
    EXPECT_EQ(tried(SetSystemSector{{}, RaceId(race()), SystemId(system), AdminCommandId(hq)}, theirs), kSectorRefused);
    EXPECT_EQ(tried(SetSectorIsolated{{}, AdminCommandId(hq), true}, theirs), kSectorRefused);
    SaveSectorColour colour{{}, AdminCommandId(hq), 1, 2, 3};
    EXPECT_EQ(refusalOf(colour, theirs), kSectorRefused);
    EXPECT_EQ(number("SELECT COUNT(*) FROM AdminCommand"), 1);
    EXPECT_EQ(text("SELECT ACDescription FROM AdminCommand WHERE AdminCommandID = ?", {hq}), "Fleet HQ");
    EXPECT_EQ(number("SELECT COUNT(*) FROM RaceSysSurvey WHERE SectorID <> 0"), 0);
    EXPECT_EQ(number("SELECT Isolated + Red + Green + Blue FROM AdminCommand"), 0);
    // The readers refuse too.
    EXPECT_THROW(adminCommands(theirs, RaceId(race())), VtError);
    EXPECT_THROW(sectorView(theirs, AdminCommandId(hq)), VtError);

    // The Space Master acts for every race, each on its own rows: no command under another race's,
    // and a race's record of a system only where it has one.
    setSpaceMasterMode(true);
    const RaceAccess referee = currentAccess();
    const int32_t theirHQ = static_cast<int32_t>(insert("AdminCommand", {{"RaceID", other}, {"ACDescription", "Their HQ"}}));
    SaveAdminCommand under{{}, AdminCommandId(hq), AdminCommandEdit{"Fleet HQ", std::nullopt, AdminCommandId(theirHQ)}};
    EXPECT_EQ(refusalOf(under, referee), "The command is another race's");
    EXPECT_EQ(tried(SetSystemSector{{}, RaceId(static_cast<int32_t>(other)), SystemId(system), AdminCommandId()}, referee),
              "Please choose a system");
    EXPECT_EQ(tried(NewAdminCommand{{}, RaceId(99999), SystemId(system)}, referee), "The race is gone");
    EXPECT_EQ(tried(NewAdminCommand{{}, RaceId(), SystemId(system)}, referee), "Please choose a Race");
    EXPECT_EQ(number("SELECT COUNT(*) FROM AdminCommand WHERE HigherCommandID <> 0"), 0);
    EXPECT_EQ(tried(MoveIntoSector{{}, AdminCommandId(hq), {SystemId(system)}}, referee), "");
    EXPECT_EQ(number("SELECT COUNT(*) FROM RaceSysSurvey WHERE SectorID = ?", {hq}), 1);
    // Space Master mode off ends that access: the next move is refused.
    SpacemasterOff();
    EXPECT_EQ(tried(MoveOutOfSector{{}, AdminCommandId(hq), {SystemId(system)}}, referee), kSectorRefused);
    EXPECT_EQ(number("SELECT COUNT(*) FROM RaceSysSurvey WHERE SectorID = ?", {hq}), 1);
}

}  // namespace
}  // namespace vt::test
