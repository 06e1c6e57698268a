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
    int32_t fleet = 0, main = 0, other = 0;
    std::vector<int32_t> ships;
};

TEST_F(FleetGroupsTest, GroupsAndShipLines) {
    const FleetGroupList groups = fleetMapGroups(accessFor(a), FleetId(fleet));
    EXPECT_EQ(groups.mainGroupID, main);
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
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(moveShipsToGroup(accessFor(a), FleetId(fleet), MapGroupId(other), "Van", {ships[0], ships[1]}), 2);
    EXPECT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.lastShown().text,
              "The maximum speed of S4 is 4. The current speed of Van is 6. \r\n\r\nDo you wish to reduce group speed to "
              "accomodate S4? A No answer will abort the transfer of this ship but others may be transferred if their "
              "speed is sufficient");
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(other)), 4);
    EXPECT_EQ(groupOf(ships[1]), other);

    // No to each: nothing moves and the speed stays.
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?",
                 {Variant(static_cast<long>(main)), Variant(static_cast<long>(fleet))});
    db().execute("UPDATE MapGroup SET Speed = 6");
    dlg.answers.push_back(Answer::No);
    dlg.answers.push_back(Answer::No);
    EXPECT_EQ(moveShipsToGroup(accessFor(a), FleetId(fleet), MapGroupId(other), "Van", {ships[0], ships[1], ships[2]}), 1);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(other)), 6);
    EXPECT_EQ(groupOf(ships[2]), other);
    EXPECT_EQ(groupOf(ships[0]), main);

    // A group of speed 0 takes every ship without a question; another fleet's group takes none.
    db().execute("UPDATE MapGroup SET Speed = 0 WHERE MapGroupID = ?", {Variant(static_cast<long>(other))});
    const auto asked = dlg.shown.size();
    EXPECT_EQ(moveShipsToGroup(accessFor(a), FleetId(fleet), MapGroupId(other), "Van", {ships[0], ships[1]}), 2);
    EXPECT_EQ(dlg.shown.size(), asked);
    EXPECT_EQ(moveShipsToGroup(accessFor(a), FleetId(fleet + 1), MapGroupId(other), "Van", {ships[0]}), 0);
}

TEST_F(FleetGroupsTest, NewRenameAndDelete) {
    dlg.inputs.push_back(std::nullopt);
    EXPECT_EQ(newMapGroup(accessFor(a), FleetId(fleet), system()), 0);
    dlg.inputs.push_back("Van");
    EXPECT_EQ(newMapGroup(accessFor(a), FleetId(fleet), system()), 0);
    EXPECT_EQ(dlg.lastMessage(), kDuplicateMapGroupName);
    dlg.inputs.push_back("Rear");
    const int32_t rear = newMapGroup(accessFor(a), FleetId(fleet), system());
    ASSERT_GT(rear, 0);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(rear)), 0);
    dlg.inputs.push_back("");
    EXPECT_EQ(renameMapGroup(accessFor(a), FleetId(fleet), MapGroupId(rear)), "");
    dlg.inputs.push_back("Rearguard");
    EXPECT_EQ(renameMapGroup(accessFor(a), FleetId(fleet), MapGroupId(rear)), "Rearguard");
    EXPECT_EQ(renameMapGroup(accessFor(a), FleetId(fleet), MapGroupId(main)), "");  // the primary group is named in its own box only

    moveShipsToGroup(accessFor(a), FleetId(fleet), MapGroupId(rear), "Rearguard", {ships[2]});
    dlg.answers.push_back(Answer::No);
    EXPECT_FALSE(deleteMapGroup(accessFor(a), FleetId(fleet), MapGroupId(rear), "Rearguard"));
    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(deleteMapGroup(accessFor(a), FleetId(fleet), MapGroupId(rear), "Rearguard"));
    EXPECT_EQ(dlg.lastShown().title, kDeleteGroupTitle);
    EXPECT_EQ(groupOf(ships[2]), main);
    EXPECT_EQ(GetCurrentGroupSpeed(MapGroupId(main)), 6);
    EXPECT_FALSE(deleteMapGroup(accessFor(a), FleetId(fleet), MapGroupId(main), "Main Body"));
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

    ASSERT_TRUE(saveMapGroupPlace(accessFor(a), FleetId(fleet), MapGroupId(main), true, system(), 0, 0, "1", "8", "0"));
    MapGroupStatus s = mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system());
    EXPECT_EQ(s.fromPrimary, "2 LS (8 TH) due North of Alpha primary");
    EXPECT_EQ(s.destination, "None set");

    EXPECT_FALSE(saveMapGroupPlace(accessFor(a), FleetId(fleet), MapGroupId(main), false, SystemId(0), 0, 0, "4", "4", "0"));
    EXPECT_EQ(dlg.lastMessage(), kSpeedForDestination);
    EXPECT_FALSE(saveMapGroupPlace(accessFor(a), FleetId(fleet), MapGroupId(main), false, SystemId(0), 0, 0, "4", "-1", "3"));
    ASSERT_TRUE(saveMapGroupPlace(accessFor(a), FleetId(fleet), MapGroupId(main), false, SystemId(0), 0, 0, "4", "0.25", "3"));
    EXPECT_EQ(db().scalar("SELECT DestX FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(main))}).toLongOr(0), 62);
    s = mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system());
    EXPECT_NE(s.destination.find("\r\nCourse 0   Speed 3   Distance "), std::string::npos) << s.destination;
    deleteMapGroupPlot(accessFor(a), FleetId(fleet), MapGroupId(main));
    EXPECT_EQ(mapGroupStatus(accessFor(a), MapGroupId(main), raceA(), system()).destination, "None set");
    // Another fleet's group is not touched.
    EXPECT_FALSE(saveMapGroupPlace(accessFor(a), FleetId(fleet + 1), MapGroupId(main), true, SystemId(0), 0, 0, "1", "1", "0"));
}

// ---- The frame in the fleet window

class MapGroupsFrameTest : public FleetGroupsTest {
protected:
    void SetUp() override {
        FleetGroupsTest::SetUp();
        logon().nDefaultRaceID = RaceId(a);
        logon().sDefaultRaceTitle = "Arcturan League";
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
