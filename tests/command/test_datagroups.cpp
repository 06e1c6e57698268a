// Fleet datagroups: numbering and names, deleting with their commanders, moving ships, the
// datalink tests and the automatic assignment.
#include "core/access.h"
#include "command/datagroups.h"
#include "core/command.h"
#include "support.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace vt::command;

constexpr long long kDatalink = 48, kCommandDatalink = 140;

class DatagroupTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        plain = shipClass("Hauler");
        fleet = build::fleet(db(), r).name("Home Fleet").insert().id;
    }
    int32_t f() const { return static_cast<int32_t>(fleet); }
    long long ship(long long cls, const std::string& name, int grade = 4) {
        return insertRow(db(), "Ship", {{"RaceID", r}, {"FleetID", fleet}, {"ShipClassID", cls}, {"ShipName", name}, {"CrewGradeID", grade}});
    }
    // A new datagroup of the fleet under `name` ("" : numbered); its id, 0 when refused.
    int32_t newDatagroup(FleetId fleetID, const std::string& name = {}) {
        NewDatagroup add{currentAccess(), fleetID, name};
        return run(add).done ? add.added.value() : 0;
    }
    // Runs the command for the race; its refusal, "" when stored.
    template <class C>
    std::string tried(C c, const RaceAccess& access) {
        c.access = access;
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused()) << C::command << " failed";
        return r.refusal;
    }
    template <class C>
    std::string tried(C c) { return tried(c, currentAccess()); }
    void moveShips(std::vector<long long> ships, int32_t dg) {
        SetShipsDatagroup move{{}, {}, DatagroupId(dg)};
        for (long long s : ships) move.shipIDs.push_back(ShipId(static_cast<int32_t>(s)));
        EXPECT_EQ(tried(move), "");
    }
    std::optional<int32_t> autoAssign(FleetId fleetID) {
        AutoAssignDatagroups assign{currentAccess(), fleetID};
        if (!run(assign).done) return std::nullopt;
        return assign.last.value();
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (const Entry& e : fleetDatagroups(currentAccess(), FleetId(f()))) out.push_back(e.text + "/" + datagroupShortName(currentAccess(), DatagroupId(e.id)));
        return out;
    }
    long long plain = 0, fleet = 0;
};

TEST_F(DatagroupTest, NewDatagroupsAreNumberedOnFromTheFleetsCount) {
    EXPECT_EQ(numberedLongName(3), "Datagroup 03");
    EXPECT_EQ(numberedShortName(3), "DG 03");
    EXPECT_EQ(numberedLongName(10), "Datagroup 10");
    EXPECT_EQ(numberedShortName(100), "DG 100");

    ASSERT_GT(newDatagroup(FleetId(f())), 0);
    db().execute("UPDATE Fleet SET TotalDatagroups = 3 WHERE FleetID = ?", {fleet});
    ASSERT_GT(newDatagroup(FleetId(f()), "Alpha"), 0);
    const int32_t fifth = newDatagroup(FleetId(f()), "");  // an empty name takes the numbered one
    EXPECT_EQ(groups(), (std::vector<std::string>{"Datagroup 01/DG 01", "Alpha/DG 04", "Datagroup 05/DG 05"}));

    EXPECT_EQ(tried(DeleteDatagroup{{}, DatagroupId(fifth)}), "");
    EXPECT_EQ(fleetDatagroupCount(FleetId(f())), 5);  // single deletions never lower the count
    EXPECT_EQ(tried(DeleteAllDatagroups{{}, FleetId(f())}), "");
    EXPECT_TRUE(fleetDatagroups(currentAccess(), FleetId(f())).empty());
    ASSERT_GT(newDatagroup(FleetId(f())), 0);
    EXPECT_EQ(groups(), std::vector<std::string>{"Datagroup 01/DG 01"});

    EXPECT_EQ(newDatagroup(FleetId(0)), 0);  // no datagroup for fleet 0
    EXPECT_EQ(number("SELECT COUNT(*) FROM Datagroups WHERE FleetID = 0"), 0);
}

TEST_F(DatagroupTest, DeletingADatagroupRelievesEveryCommanderAndFreesItsShips) {
    const int32_t dg = newDatagroup(FleetId(f()));
    const long long a = ship(plain, "A"), b = ship(plain, "B");
    moveShips({a, b}, dg);
    EXPECT_EQ(datagroupShips(currentAccess(), DatagroupId(dg), false).size(), 2u);
    EXPECT_TRUE(unassignedShips(currentAccess(), FleetId(f()), false).empty());
    const long long captain = rank("Captain", 1);
    const long long one = officer("One", captain, 1, {{"FleetID", fleet}, {"DatagroupID", dg}});
    const long long two = officer("Two", captain, 2, {{"FleetID", fleet}, {"DatagroupID", dg}});
    EXPECT_EQ(tried(DeleteDatagroup{{}, DatagroupId(dg)}), "");
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander WHERE FleetID <> 0 OR DatagroupID <> 0"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Ship WHERE DatagroupID <> 0"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {fleet}), 2);
    (void)one, (void)two;
}

TEST_F(DatagroupTest, ShipListsShowClassAndGradeAndLeaveOutDestroyedShips) {
    ship(plain, "Zed", 3);
    ship(plain, "Ark", 4);
    insertRow(db(), "Ship", {{"RaceID", r}, {"FleetID", fleet}, {"ShipClassID", plain}, {"ShipName", "Hulk"}, {"CrewGradeID", 4}, {"Destroyed", 1}});
    auto list = unassignedShips(currentAccess(), FleetId(f()), true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "Ark  (Hauler class) - Average");
    EXPECT_EQ(unassignedShips(currentAccess(), FleetId(f()), false)[1].text, "Zed  (Hauler class) ");
}

TEST_F(DatagroupTest, TheDatalinkTestCountsWorkingSystemsOnly) {
    const long long linked = shipClass("Picket", {{kDatalink, 1}});
    const int32_t dg = newDatagroup(FleetId(f()));
    EXPECT_EQ(CheckDGForSpace(DatagroupId(dg)).ships, 0);
    EXPECT_TRUE(CheckDGForSpace(DatagroupId(dg)).allDatalink);
    const long long good = ship(linked, "Good"), bare = ship(plain, "Bare");
    EXPECT_TRUE(CheckForIndividualDatalink(ShipId(static_cast<int32_t>(good))).datalink);
    moveShips({good, bare}, dg);
    const GroupSpace g = CheckDGForSpace(DatagroupId(dg));
    EXPECT_EQ(g.ships, 2);
    EXPECT_FALSE(g.allDatalink);
    insert("DamagedComponent", {{"ShipID", good}, {"ComponentID", kDatalink}, {"Number", 1}});
    EXPECT_FALSE(CheckForIndividualDatalink(ShipId(static_cast<int32_t>(good))).datalink);
}

TEST_F(DatagroupTest, AutoAssignBuildsClassGroupsThenFitsAndOpensVariousGroups) {
    const long long warden = shipClass("Warden", {{kCommandDatalink, 1}});
    const long long picket = shipClass("Picket", {{kDatalink, 1}});
    db().execute("UPDATE ShipClass SET HullSpaces = 20 WHERE ShipClassID = ?", {warden});
    db().execute("UPDATE ShipClass SET HullSpaces = 10 WHERE ShipClassID = ?", {picket});
    for (int i = 1; i <= 7; ++i) ship(warden, "W" + std::to_string(i));
    ship(picket, "P1");
    ship(picket, "P2");
    ship(plain, "Freighter");
    const int32_t old = newDatagroup(FleetId(f()));
    const long long captain = rank("Captain", 1);
    const long long cmdr = officer("Old", captain, 1, {{"FleetID", fleet}, {"DatagroupID", old}});

    // Asked first: the fleet has datagroups to replace.
    EXPECT_EQ(autoAssignQuestion(currentAccess(), FleetId(f())), "Auto Assign replaces every datagroup of this fleet. Do you wish to go on?");
    auto last = autoAssign(FleetId(f()));
    ASSERT_TRUE(last);
    EXPECT_EQ(groups(), (std::vector<std::string>{"DG Warden 01/DG 01", "DG Picket 01/DG 02", "DG Various 01/DG 03"}));
    auto dgs = fleetDatagroups(currentAccess(), FleetId(f()));
    EXPECT_EQ(*last, dgs[2].id);
    EXPECT_EQ(datagroupShips(currentAccess(), DatagroupId(dgs[0].id), false).size(), 6u);
    EXPECT_EQ(datagroupShips(currentAccess(), DatagroupId(dgs[1].id), false).size(), 2u);
    EXPECT_EQ(datagroupShips(currentAccess(), DatagroupId(dgs[2].id), false).size(), 1u);  // the seventh Warden found no room
    EXPECT_EQ(unassignedShips(currentAccess(), FleetId(f()), false).size(), 1u);       // the freighter has no datalink
    EXPECT_EQ(fleetDatagroupCount(FleetId(f())), 3);
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {cmdr}), 0);
}

TEST_F(DatagroupTest, ACommandShipLeadsItsClassGroup) {
    const long long flag = shipClass("Flag", {{kCommandDatalink, 1}});
    const long long escort = shipClass("Escort", {{kDatalink, 1}});
    db().execute("UPDATE ShipClass SET CommandClassID = ? WHERE ShipClassID = ?", {flag, escort});
    const long long lead = ship(flag, "Lead");
    ship(escort, "E1");
    EXPECT_FALSE(autoAssignQuestion(currentAccess(), FleetId(f())));  // no datagroups yet: nothing to ask
    auto last = autoAssign(FleetId(f()));
    ASSERT_TRUE(last);
    EXPECT_TRUE(dlg.shown.empty());
    auto dgs = fleetDatagroups(currentAccess(), FleetId(f()));
    ASSERT_EQ(dgs.size(), 1u);
    EXPECT_EQ(dgs[0].text, "DG Escort 01");
    EXPECT_EQ(number("SELECT DatagroupID FROM Ship WHERE ShipID = ?", {lead}), dgs[0].id);
    EXPECT_EQ(datagroupShips(currentAccess(), DatagroupId(dgs[0].id), false).size(), 2u);
}

TEST_F(DatagroupTest, ChoosingACommanderRelievesTheOldOneAndNotesTheAssignment) {
    const int32_t dg = newDatagroup(FleetId(f()));
    const long long captain = rank("Captain", 1);
    const long long old = officer("Old", captain, 1, {{"FleetID", fleet}, {"DatagroupID", dg}});
    const long long fresh = officer("Fresh", captain, 2);
    auto available = availableCommanders(currentAccess(), RaceId(static_cast<int32_t>(r)));
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].text, "Second Captain Fresh (Average)");
    EXPECT_EQ(tried(SelectDatagroupCommander{{}, FleetId(f()), DatagroupId(dg), CommanderId(static_cast<int32_t>(fresh)), "Datagroup 01", "Home Fleet"}), "");
    EXPECT_EQ(number("SELECT FleetID FROM Commander WHERE CommanderID = ?", {old}), 0);
    EXPECT_EQ(text("SELECT Notes FROM Commander WHERE CommanderID = ?", {fresh}), "\r\nAssigned to Datagroup 01 (Home Fleet) on Turn 10");
    ASSERT_TRUE(datagroupCommander(currentAccess(), DatagroupId(dg)));
    EXPECT_EQ(datagroupCommander(currentAccess(), DatagroupId(dg))->text, "Second Captain Fresh (Average)");
    EXPECT_EQ(tried(RelieveDatagroupCommander{{}, DatagroupId(dg)}), "");
    EXPECT_FALSE(datagroupCommander(currentAccess(), DatagroupId(dg)));
}

TEST_F(DatagroupTest, NamesCutTheShortOneAndEmptyingKeepsTheDatagroups) {
    const int32_t dg = newDatagroup(FleetId(f()));
    EXPECT_EQ(tried(SaveDatagroupNames{{}, DatagroupId(dg), "Vanguard", "VANGUARD-GROUP-ONE"}), "");
    EXPECT_EQ(groups(), std::vector<std::string>{"Vanguard/VANGUARD-GRO"});
    moveShips({ship(plain, "A")}, dg);
    EXPECT_EQ(tried(EmptyDatagroups{{}, FleetId(f())}), "");
    EXPECT_TRUE(datagroupShips(currentAccess(), DatagroupId(dg), false).empty());
    EXPECT_EQ(groups().size(), 1u);
    // A datagroup deleted meanwhile (in another window) is named, relieved and deleted no more.
    EXPECT_EQ(tried(DeleteDatagroup{{}, DatagroupId(dg)}), "");
    for (const std::string& refusal : {tried(SaveDatagroupNames{{}, DatagroupId(dg), "Gone", "G"}), tried(DeleteDatagroup{{}, DatagroupId(dg)}),
                                       tried(RelieveDatagroupCommander{{}, DatagroupId(dg)})})
        EXPECT_EQ(refusal, "The datagroup is gone");
    EXPECT_EQ(tried(SaveDatagroupNames{{}, DatagroupId(), "None", "N"}), kChooseDatagroup);
    EXPECT_EQ(tried(EmptyDatagroups{{}, FleetId(0)}), kFleetNotFound);
}

// The right is the datagroup's race's: a ship or officer of another race never joins it.
TEST_F(DatagroupTest, ShipsAndOfficersOfAnotherRaceStayOutOfTheRacesDatagroups) {
    const int32_t dg = newDatagroup(FleetId(f()));
    const long long other = build::race(db(), g).title("Other").hashedPassword("pw-b").insert();
    const long long strayFleet = build::fleet(db(), other).name("Strays").insert().id;
    const long long theirs = insertRow(db(), "Ship", {{"RaceID", other}, {"FleetID", strayFleet}, {"ShipClassID", plain}, {"ShipName", "Stray"}, {"CrewGradeID", 4}});
    const long long ours = ship(plain, "Ours");
    const long long turncoat = insertRow(db(), "Commander", {{"RaceID", other}, {"Name", "Turncoat"}, {"RankID", rank("Captain", 1, other)}, {"Seniority", 1}, {"GradeID", 4}});
    const SetShipsDatagroup move{{}, {ShipId(static_cast<int32_t>(ours)), ShipId(static_cast<int32_t>(theirs))}, DatagroupId(dg)};
    const SelectDatagroupCommander select{{}, FleetId(f()), DatagroupId(dg), CommanderId(static_cast<int32_t>(turncoat)), "Datagroup 01", "Home Fleet"};
    // Not even the referee, who may act for both races.
    for (const RaceAccess& access : {playerOf(r), spaceMaster()}) {
        EXPECT_EQ(tried(move, access), kRowsOfTwoRaces);
        EXPECT_EQ(tried(select, access), "The officer is another race's");
    }
    const SetShipsDatagroup theirsOnly{{}, {ShipId(static_cast<int32_t>(theirs))}, DatagroupId(dg)};
    EXPECT_EQ(tried(theirsOnly, playerOf(r)), kRaceNotCovered);
    EXPECT_EQ(tried(theirsOnly, spaceMaster()), "The datagroup is another race's");
    EXPECT_EQ(number("SELECT COUNT(*) FROM Ship WHERE DatagroupID <> 0"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander WHERE DatagroupID <> 0 OR FleetID <> 0"), 0);
}

}  // namespace
}  // namespace vt::test
