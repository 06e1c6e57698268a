// A fleet's map groups: lists, names, the speed question on moves, deleting, places and status.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/action.h"
#include "core/services.h"
#include "fleets/ui/frmFleets.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "tactical/fleetgroups.h"
#include "tactical/ui/install.h"

namespace vt::test {
namespace {

using namespace tactical;

class FleetGroupsTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}});
        const long long design = build::design(db(), a).hull(1).component(22, 2).insert();
        const long long cls = build::shipClass(db(), design).name("Kestrel").insert();
        auto f = build::fleet(db(), a).name("First").at(sys);
        for (int s : {4, 5, 7}) f.ship(cls, "S" + std::to_string(s), {{"CurrentControl", "[2] AB [" + std::to_string(s) + "]"}});
        const auto built = f.insert();
        fleet = static_cast<int32_t>(built.id);
        main = group("Main Body", true, 6);
        other = group("Van", false, 6);
        db().execute("UPDATE Ship SET MapGroupID = ?, CrewGradeID = 3 WHERE FleetID = ?",
                     {Variant(static_cast<long>(main)), Variant(static_cast<long>(fleet))});
        ships = {ship("S4"), ship("S5"), ship("S7")};
    }
    int32_t group(const std::string& name, bool primary, int speed) {
        return static_cast<int32_t>(insert("MapGroup", {{"FleetID", fleet}, {"SystemID", sys}, {"MapGroupName", name},
                                                        {"MainGroup", primary}, {"Speed", speed}}));
    }
    int32_t ship(const std::string& name) {
        return static_cast<int32_t>(db().scalar("SELECT ShipID FROM Ship WHERE ShipName = ?", {Variant(name)}).toLongOr(0));
    }
    long long groupOf(int32_t shipID) {
        return db().scalar("SELECT MapGroupID FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(shipID))}).toLongOr(0);
    }
    // A move as the frame makes it: the plan, each question answered from `answers` in turn
    // (the texts asked go to `asked`), then the command. The ships moved.
    int32_t move(FleetId f, int32_t receiving, const std::vector<int32_t>& shipIDs, std::vector<bool> answers = {}) {
        std::vector<ShipId> typed;
        for (int32_t id : shipIDs) typed.push_back(ShipId(id));
        MovePlan plan;
        EXPECT_TRUE(runAction("test", [&] { plan = planMove(accessFor(a), f, MapGroupId(receiving), typed); }));
        MoveShipsToGroup cmd{accessFor(a), f, MapGroupId(receiving), {}, 0};
        int32_t speed = plan.groupSpeed;
        for (const MoveCandidate& c : plan.candidates) {
            if (const auto q = lowerSpeedQuestion(c, speed, "Van")) {
                asked.push_back(*q);
                const bool yes = !answers.empty() && answers.front();
                if (!answers.empty()) answers.erase(answers.begin());
                if (!yes) continue;
                speed = c.speed;
            }
            cmd.ships.push_back(c.ship);
        }
        EXPECT_TRUE(run(cmd).done);
        return cmd.moved;
    }
    int32_t fleet = 0, main = 0, other = 0;
    std::vector<int32_t> ships;
    std::vector<std::string> asked;
};

TEST_F(FleetGroupsTest, GroupsAndShipLines) {
    const FleetGroupList groups = fleetMapGroups(accessFor(a), FleetId(fleet));
    EXPECT_EQ(groups.mainGroupID, MapGroupId(main));
    EXPECT_EQ(groups.mainName, "Main Body");
    ASSERT_EQ(groups.additional.size(), 1u);
    EXPECT_EQ(groups.additional[0].Name, "Van");
    const auto lines = primaryGroupShips(accessFor(a), FleetId(fleet), false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "S4  (Kestrel class) ");
    EXPECT_NE(primaryGroupShips(accessFor(a), FleetId(fleet), true)[0].text.find("S4  (Kestrel class) - "), std::string::npos);
    EXPECT_TRUE(groupShips(accessFor(a), FleetId(fleet), MapGroupId(other), false).empty());
    EXPECT_EQ(GetBestGroupSpeed(MapGroupId(main)), 4);
    EXPECT_EQ(GetBestGroupSpeed(MapGroupId(other)), 0);
}

TEST_F(FleetGroupsTest, SlowerShipsMoveOnlyAfterTheSpeedQuestion) {
    // Yes to the first: the group slows to 4, and the 5 then moves without a question.
    EXPECT_EQ(move(FleetId(fleet), other, {ships[0], ships[1]}, {true}), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "The maximum speed of S4 is 4. The current speed of Van is 6. \r\n\r\nDo you wish to reduce group speed to "
                         "accomodate S4? A No answer will abort the transfer of this ship but others may be transferred if their "
                         "speed is sufficient"}));
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(other)), 4);
    EXPECT_EQ(groupOf(ships[1]), other);

    // No to each: nothing moves and the speed stays.
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?",
                 {Variant(static_cast<long>(main)), Variant(static_cast<long>(fleet))});
    db().execute("UPDATE MapGroup SET Speed = 6");
    asked.clear();
    EXPECT_EQ(move(FleetId(fleet), other, {ships[0], ships[1], ships[2]}, {false, false}), 1);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(other)), 6);
    EXPECT_EQ(groupOf(ships[2]), other);
    EXPECT_EQ(groupOf(ships[0]), main);

    // A group of speed 0 takes every ship without a question.
    db().execute("UPDATE MapGroup SET Speed = 0 WHERE MapGroupID = ?", {Variant(static_cast<long>(other))});
    asked.clear();
    EXPECT_EQ(move(FleetId(fleet), other, {ships[0], ships[1]}), 2);
    EXPECT_TRUE(asked.empty());
    // A fleet that is gone, or a group of another fleet, takes none: refused.
    MoveShipsToGroup gone{accessFor(a), FleetId(fleet + 1), MapGroupId(other), {ShipId(ships[0])}, 0};
    EXPECT_EQ(run(gone).refusal, "The fleet is gone");
    // Another race's player moves nothing.
    MoveShipsToGroup theirs{accessFor(b), FleetId(fleet), MapGroupId(main), {ShipId(ships[0])}, 0};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    EXPECT_EQ(groupOf(ships[0]), other);
}

TEST_F(FleetGroupsTest, NewRenameAndDelete) {
    NewMapGroup van{accessFor(a), FleetId(fleet), system(), "Van", {}};
    EXPECT_EQ(run(van).refusal, kDuplicateMapGroupName);
    NewMapGroup empty{accessFor(a), FleetId(fleet), system(), "", {}};
    EXPECT_EQ(run(empty).refusal, kEmptyMapGroupName);
    NewMapGroup rear{accessFor(a), FleetId(fleet), system(), "Rear", {}};
    ASSERT_TRUE(run(rear).done);
    ASSERT_TRUE(rear.made.real());
    EXPECT_EQ(GetCurrentGroupSpeed(rear.made), 0);
    RenameMapGroup blank{accessFor(a), FleetId(fleet), rear.made, "", false};
    EXPECT_EQ(run(blank).refusal, kEmptyMapGroupName);
    RenameMapGroup toVan{accessFor(a), FleetId(fleet), rear.made, "Van", false};
    EXPECT_EQ(run(toVan).refusal, kDuplicateMapGroupName);
    RenameMapGroup guard{accessFor(a), FleetId(fleet), rear.made, "Rearguard", false};
    ASSERT_TRUE(run(guard).done);
    EXPECT_TRUE(guard.renamed);
    // The primary group is named in its own box only.
    RenameMapGroup primary{accessFor(a), FleetId(fleet), MapGroupId(main), "Other", false};
    run(primary);
    EXPECT_FALSE(primary.renamed);
    EXPECT_EQ(fleetMapGroups(accessFor(a), FleetId(fleet)).mainName, "Main Body");

    move(FleetId(fleet), rear.made.value(), {ships[2]});
    EXPECT_EQ(deleteMapGroupQuestion("Rearguard"), "Are you sure you want to delete Rearguard");
    DeleteMapGroup del{accessFor(a), FleetId(fleet), rear.made, false};
    ASSERT_TRUE(run(del).done);
    EXPECT_TRUE(del.deleted);
    EXPECT_EQ(groupOf(ships[2]), main);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(main)), 6);
    DeleteMapGroup delMain{accessFor(a), FleetId(fleet), MapGroupId(main), false};
    run(delMain);
    EXPECT_FALSE(delMain.deleted);
    // Without a primary group the additional ones stay.
    db().execute("UPDATE MapGroup SET MainGroup = 0 WHERE MapGroupID = ?", {Variant(static_cast<long>(main))});
    DeleteMapGroup noPrimary{accessFor(a), FleetId(fleet), MapGroupId(other), false};
    EXPECT_EQ(run(noPrimary).refusal, kNoPrimaryGroup);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(other))}).toLong(), 1);
}

TEST_F(FleetGroupsTest, PlacesDestinationsAndStatusTexts) {
    EXPECT_EQ(clampRadianText("0"), "1");
    EXPECT_EQ(clampRadianText("-3"), "1");
    EXPECT_EQ(clampRadianText("abc"), "1");
    EXPECT_EQ(clampRadianText("13"), "12");
    EXPECT_EQ(clampRadianText("12.5"), "12");
    EXPECT_EQ(clampRadianText("1.5"), "1.5");
    EXPECT_EQ(clampSetSpeedText("9", 4), "4");
    EXPECT_EQ(clampSetSpeedText("3", 4), "3");

    const auto place = [&](FleetId f, bool position, SystemId system, double radian, double distance, std::optional<double> speed) {
        SaveMapGroupPlace c;
        c.access = accessFor(a), c.fleetID = f, c.groupID = MapGroupId(main), c.position = position, c.systemID = system;
        c.radian = radian, c.distance = distance, c.speed = speed;
        const CommandResult r = run(c);
        return r.refusal.empty() ? (c.saved ? "saved" : "not saved") : r.refusal;
    };
    ASSERT_EQ(place(FleetId(fleet), true, system(), 1, 8, std::nullopt), "saved");
    MapGroupStatus s = mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system());
    EXPECT_EQ(s.fromPrimary, "2 LS (8 TH) due North of Alpha primary");
    EXPECT_EQ(s.destination, "None set");

    EXPECT_EQ(place(FleetId(fleet), false, SystemId(0), 4, 4, 0), kSpeedForDestination);
    EXPECT_EQ(place(FleetId(fleet), false, SystemId(0), 4, 4, std::nullopt), kSpeedForDestination);
    // A negative distance is the far side of the body, a negative speed is taken as typed.
    ASSERT_EQ(place(FleetId(fleet), false, SystemId(0), 4, -0.25, -3), "saved");
    EXPECT_EQ(db().scalar("SELECT DestX FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toLongOr(0), -62);
    EXPECT_EQ(db().scalar("SELECT Speed FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toLongOr(0), -3);
    EXPECT_FALSE(readNumberBox("2e6", kGroupDistance));  // beyond what 32-bit map points hold
    ASSERT_EQ(place(FleetId(fleet), false, SystemId(0), 4, 0.25, 3), "saved");
    EXPECT_EQ(db().scalar("SELECT DestX FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toLongOr(0), 62);
    s = mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system());
    EXPECT_NE(s.destination.find("\r\nCourse 0   Speed 3   Distance "), std::string::npos) << s.destination;
    // A place in a system that names nothing, or that the race has no record of, stores nothing.
    const std::string before = db().scalar("SELECT SystemID || '/' || Xcor || '/' || Ycor FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toText();
    EXPECT_EQ(place(FleetId(fleet), true, SystemId(system().value() + 1000), 1, 8, std::nullopt), "The system is gone");
    const long long unknown = build::system(db(), g).number(77).insert().id;
    EXPECT_EQ(place(FleetId(fleet), true, SystemId(static_cast<int32_t>(unknown)), 1, 8, std::nullopt), "The race has no record of that system");
    EXPECT_EQ(db().scalar("SELECT SystemID || '/' || Xcor || '/' || Ycor FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toText(), before);
    DeleteMapGroupPlot plot{accessFor(a), FleetId(fleet), MapGroupId(main)};
    ASSERT_TRUE(run(plot).done);
    EXPECT_EQ(mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system()).destination, "None set");
    // A fleet that is gone touches no group: refused.
    EXPECT_EQ(place(FleetId(fleet + 1), true, SystemId(0), 1, 1, std::nullopt), "The fleet is gone");
    EXPECT_EQ(place(FleetId(), true, SystemId(0), 1, 1, std::nullopt), kGroupsFleetGone);
}

// A group's ships sail with their fleet: no command puts a group in another system, even one
// the race knows, and the fleet's own system is the race's to place groups in even after the
// referee has taken its record of that system away.
TEST_F(FleetGroupsTest, GroupsStandInTheirFleetsSystemKnownOrNot) {
    const long long vega = build::system(db(), g).number(2).surveyedBy(a, "Vega").insert().id;
    const auto placed = [&](int32_t group) {
        return db().scalar("SELECT SystemID || '/' || Xcor || '/' || Ycor FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(group))}).toText();
    };
    for (int32_t group : {main, other}) {
        SaveMapGroupPlace c;
        c.access = accessFor(a), c.fleetID = FleetId(fleet), c.groupID = MapGroupId(group), c.systemID = SystemId(static_cast<int32_t>(vega));
        c.radian = 1, c.distance = 8;
        const std::string before = placed(group);
        EXPECT_EQ(run(c).refusal, kGroupInFleetSystem) << group;
        EXPECT_EQ(placed(group), before);
    }
    NewMapGroup elsewhere{accessFor(a), FleetId(fleet), SystemId(static_cast<int32_t>(vega)), "Rear", {}};
    EXPECT_EQ(run(elsewhere).refusal, kGroupInFleetSystem);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE FleetID = ?", {Variant(fleet)}).toLongOr(0), 2);

    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {Variant(a), Variant(sys)});
    NewMapGroup rear{accessFor(a), FleetId(fleet), system(), "Rear", {}};
    EXPECT_TRUE(run(rear).done) << run(rear).refusal;
    SaveMapGroupPlace here;
    here.access = accessFor(a), here.fleetID = FleetId(fleet), here.groupID = MapGroupId(other), here.systemID = system();
    here.radian = 1, here.distance = 8;
    EXPECT_TRUE(run(here).done);
    EXPECT_EQ(placed(other), std::to_string(sys) + "/0/-2000");
}

// ---- The frame in the fleet window

class MapGroupsFrameTest : public FleetGroupsTest {
protected:
    void SetUp() override {
        FleetGroupsTest::SetUp();
        setLoggedOnRace(RaceId(a));
        setLoggedOnRaceTitle("Arcturan League");
        ui::installTacticalWindows();
    }
    void TearDown() override {
        resetServices();
        FleetGroupsTest::TearDown();
    }
    std::unique_ptr<ui::frmFleets> open() {
        OpenArgs args;
        args.fleetID = FleetId(fleet);
        auto w = std::make_unique<ui::frmFleets>(args);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

TEST_F(MapGroupsFrameTest, TheFrameShowsTheGroupsAndMovesShipsWithTheSpeedQuestion) {
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(fleet)) << (dlg.messages().empty() ? "" : dlg.messages().back());
    auto* frame = child<QGroupBox>(*w, "fmMapGroups");
    EXPECT_TRUE(frame->isHidden());
    click(*w, "cmdMapGroups");
    EXPECT_TRUE(frame->isVisibleTo(w.get())) << "shown on the first press, not inside a frame the press hides";
    EXPECT_EQ(child<QLineEdit>(*w, "txtMainGroup")->text(), "Main Body");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboGroups")), QStringList{"Van"});
    auto* mainList = child<QListWidget>(*w, "lstMainGroup");
    ASSERT_EQ(mainList->count(), 3);
    EXPECT_EQ(child<QLineEdit>(*w, "txtMaxSpeed")->text(), "4");
    EXPECT_EQ(child<QGroupBox>(*w, "fmSet")->title(), "Set Position of: Main Body");

    mainList->item(0)->setSelected(true);
    mainList->item(1)->setSelected(true);
    dlg.answers.push_back(Answer::Yes);
    click(*w, "cmdGroupRight");
    EXPECT_EQ(mainList->count(), 1);
    EXPECT_EQ(child<QListWidget>(*w, "lstOtherGroup")->count(), 2);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(other)), 4);

    dlg.inputs.push_back("Rear");
    click(*w, "cmdNewMapGroup");
    EXPECT_EQ(child<QComboBox>(*w, "cboGroups")->currentText(), "Rear");
    EXPECT_EQ(child<QListWidget>(*w, "lstOtherGroup")->count(), 0);
    dlg.answers.push_back(Answer::Yes);
    click(*w, "cmdDeleteMapGroup");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboGroups")), QStringList{"Van"});

    // The additional group is placed in the fleet's system as the primary one is.
    for (const char* option : {"optAdd", "optPos"}) child<QRadioButton>(*w, option)->click();
    auto* systems = child<QComboBox>(*w, "cboSystems");
    EXPECT_FALSE(systems->isEnabled());
    EXPECT_EQ(systems->currentData().toLongLong(), sys);

    click(*w, "cmdMapGroups");
    EXPECT_TRUE(frame->isHidden());
}

// A ship destroyed elsewhere while the frame is open leaves its list at once, and the group chosen
// in the frame stays chosen.
TEST_F(MapGroupsFrameTest, TheFrameFollowsShipsDestroyedElsewhere) {
    auto w = open();
    click(*w, "cmdMapGroups");
    auto* mainList = child<QListWidget>(*w, "lstMainGroup");
    ASSERT_EQ(mainList->count(), 3);
    const long long gone = mainList->item(0)->data(Qt::UserRole).toLongLong();
    ASSERT_TRUE(runAction("DestroyShip", [&] { db().execute("DELETE FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(gone))}); }));
    QApplication::processEvents();
    EXPECT_EQ(mainList->count(), 2);
    EXPECT_EQ(child<QComboBox>(*w, "cboGroups")->currentText(), "Van");
}

TEST_F(MapGroupsFrameTest, WithoutAdditionalGroupsTheArrowsAskForOne) {
    db().execute("DELETE FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(other))});
    auto w = open();
    click(*w, "cmdMapGroups");
    click(*w, "cmdGroupLeft");
    EXPECT_EQ(dlg.lastMessage(), kCreateMapGroupFirst);
    click(*w, "cmdRenameGroup");
    EXPECT_EQ(dlg.lastMessage(), kSelectGroupToRename);
    click(*w, "cmdPlot");
    EXPECT_EQ(dlg.lastMessage(), kPlottingNotAvailable);
    // The primary group placed from the primary star: no destination.
    child<QLineEdit>(*w, "txtDistance")->setText("8");
    click(*w, "cmdSaveLocation");
    EXPECT_EQ(child<QLineEdit>(*w, "txtMainStatus")->text(), "2 LS (8 TH) due North of Alpha primary");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtMainDest")->toPlainText(), "None set");
}

}  // namespace
}  // namespace vt::test
