// The system items window: its lists, the unassigned count, moves between the unassigned items and
// a group, deleting a group, and the window itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/action.h"
#include "core/rules/catalogue.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "tactical/battlemap.h"
#include "tactical/systemitems.h"
#include "tactical/ui/frmSystemExp.h"

namespace vt::test {
namespace {

using namespace tactical;

constexpr int32_t kDsbXr = 7;  // DSB-Xr, the buoy of sensor nets 1 to 3 (net 1 takes 6)

class SystemItemsTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        mine = static_cast<int32_t>(expendable(db(), "Mine-A", 4));
        group = static_cast<int32_t>(insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys}, {"ItemGroupName", "Pickets"}}));
    }
    void total(int32_t expend, int n) {
        insert("SystemItem", {{"RaceID", a}, {"SystemID", sys}, {"ExpendID", expend}, {"NumExpend", n}});
    }
    void held(int32_t inGroup, int32_t expend, int n) {
        db().execute("INSERT INTO GroupItems (ItemGroupID, ExpendID, Amount) VALUES (?, ?, ?)",
                     {Variant(static_cast<long>(inGroup)), Variant(static_cast<long>(expend)), Variant(static_cast<long>(n))});
    }
    long long amount(int32_t inGroup, int32_t expend) {
        return db().scalar("SELECT COALESCE((SELECT Amount FROM GroupItems WHERE ItemGroupID = ? AND ExpendID = ?), -999)",
                           {Variant(static_cast<long>(inGroup)), Variant(static_cast<long>(expend))})
            .toLongOr(0);
    }
    std::vector<std::string> unassignedLines() {
        std::vector<std::string> out;
        for (const SICount& c : siUnassigned(own(), RaceId(race()), SystemId(system()))) out.push_back(siLine(c));
        return out;
    }
    int32_t race() const { return static_cast<int32_t>(a); }
    // The race's own player, logged on.
    RaceAccess own() const { return playerOf(a); }
    int32_t system() const { return static_cast<int32_t>(sys); }
    int32_t mine = 0, group = 0;
};

TEST_F(SystemItemsTest, UnassignedCountsAreTotalsLessGroupsAndSensorNets) {
    struct Case {
        int total, inGroup, net;
        std::vector<std::string> lines;
    } cases[] = {
        {10, 4, 0, {"6x DSB-Xr Sensor Buoy"}},
        {10, 10, 0, {}},
        {10, 12, 0, {"-2x DSB-Xr Sensor Buoy"}},
        {8, 1, 1, {"1x DSB-Xr Sensor Buoy"}},
        {6, 0, 1, {}},
        {4, 0, 1, {"-2x DSB-Xr Sensor Buoy"}},
        {8, 0, 4, {"8x DSB-Xr Sensor Buoy"}},  // a net of another buoy kind takes none of these
    };
    for (const Case& c : cases) {
        db().execute("DELETE FROM SystemItem");
        db().execute("DELETE FROM GroupItems");
        total(kDsbXr, c.total);
        if (c.inGroup) held(group, kDsbXr, c.inGroup);
        db().execute("UPDATE RaceSysSurvey SET SensorNet = ?", {Variant(static_cast<long>(c.net))});
        EXPECT_EQ(unassignedLines(), c.lines) << c.total << " " << c.inGroup << " " << c.net;
    }
    // A group's item without a total of the race there shows in the group only; a deleted
    // group's rows count for nothing.
    held(group, mine, 3);
    EXPECT_EQ(siGroupContents(own(), ItemGroupId(group)).size(), 1u);
    EXPECT_EQ(unassignedLines().size(), 1u);
}

TEST_F(SystemItemsTest, ListsOfRacesSystemsAndItemTypes) {
    insert("RaceSysSurvey", {{"RaceID", a}, {"SystemID", insert("System", {{"GameID", g}})}, {"Name", "Aardvark"}});
    const auto systems = siSystems(own(), RaceId(race()));
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0].text, "Aardvark");
    EXPECT_EQ(siRaces().front().text, "Arcturan League");

    const auto typeOf = [&](const std::string& name, int type, int note, int level) {
        const long long e = expendable(db(), name, type);
        db().execute("UPDATE TechSystem SET NoteID = ?, TechLevel = ? WHERE Name = ?",
                     {Variant(static_cast<long>(note)), Variant(static_cast<long>(level)), Variant(name)});
        insert("RaceTech", {{"RaceID", a}, {"TechID", db().scalar("SELECT TechSystemID FROM TechSystem WHERE Name = ?", {Variant(name)})},
                            {"Researching", 1}});
        return e;
    };
    typeOf("Zeta Buoy", 4, 0, 1);
    typeOf("Level Three", 4, 20, 3);
    typeOf("Level Four", 4, 20, 4);
    typeOf("Hangar Craft", 2, 0, 1);
    typeOf("Sixth Kind", 6, 0, 1);
    typeOf("Alpha Buoy", 4, 0, 2);
    reloadRules();
    std::vector<std::string> names;
    for (const SIEntry& e : siItemTypes(own(), RaceId(race()))) names.push_back(e.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta Buoy", "Alpha Buoy", "Level Three"}));
}

TEST_F(SystemItemsTest, MovesNeverTakeMoreThanIsThereInAnyStepSize) {
    struct Case {
        bool into;
        int total, inGroup, step;
        int moved, amountAfter;  // -999: no row left
    } cases[] = {
        {true, 12, 0, 5, 5, 5},        // x5 with 12 unassigned
        {true, 3, 0, 5, 3, 3},         // x5 with 3: all of them
        {true, 12, 0, 1, 1, 1},        // a new row with the amount moved
        {true, 10, 10, 1, 0, 10},      // nothing unassigned: x1 moves none
        {true, 10, 12, 5, 0, 12},      // more assigned than there are: nothing moves
        {true, 2000, 0, 1000, 1000, 1000},
        {false, 30, 25, 1000, 25, -999},  // out with x1000: the row goes, not left at 0
        {false, 30, 25, 10, 10, 15},
        {false, 30, 1, 1, 1, -999},
        {false, 30, 0, 5, 0, -999},       // an empty row is cleared away
    };
    for (const Case& c : cases) {
        db().execute("DELETE FROM SystemItem");
        db().execute("DELETE FROM GroupItems");
        total(mine, c.total);
        if (c.inGroup || !c.into) held(group, mine, c.inGroup);
        MoveGroupItems cmd{own(), RaceId(race()), SystemId(system()), ItemGroupId(group), ExpendId(mine), c.step, c.into, {}};
        ASSERT_TRUE(run(cmd).done);
        const SIMove m = cmd.result;
        EXPECT_EQ(m.moved, c.moved) << c.into << " " << c.total << " " << c.inGroup << " " << c.step;
        EXPECT_EQ(amount(group, mine), c.amountAfter) << c.into << " " << c.total << " " << c.inGroup << " " << c.step;
    }
    // A group of another race is that race's, whichever race the window shows: refused, nothing moved.
    const auto other = static_cast<int32_t>(insert("ItemGroup", {{"RaceID", b}, {"SystemID", sys}, {"ItemGroupName", "Theirs"}}));
    db().execute("INSERT INTO GroupItems (ItemGroupID, ExpendID, Amount) VALUES (?, ?, 3)", {Variant(other), Variant(mine)});
    for (bool into : {true, false}) {
        MoveGroupItems theirs{own(), RaceId(race()), SystemId(system()), ItemGroupId(other), ExpendId(mine), 5, into, {}};
        EXPECT_EQ(run(theirs).refusal, "The item group is another race's") << into;
        EXPECT_EQ(amount(other, mine), 3) << into;
    }
}

TEST_F(SystemItemsTest, DeletingAGroupAsksAndTakesItsItems) {
    total(mine, 10);
    held(group, mine, 4);
    DeleteItemGroup theirs{playerOf(b), ItemGroupId(group), false};
    EXPECT_EQ(run(theirs).refusal, kNotAuthorisedItems);
    DeleteItemGroup cmd{own(), ItemGroupId(group), false};
    EXPECT_EQ(amount(group, mine), 4);
    ASSERT_TRUE(cmd.question());
    EXPECT_EQ(*cmd.question(), "Are you sure you want to delete the item group " +
                                   db().scalar("SELECT ItemGroupName FROM ItemGroup").toText() + "? Its items become unassigned.");
    const CommandResult r = run(cmd);
    ASSERT_TRUE(r.done) << r.refusal << (dlg.last() ? dlg.last()->text : "");
    EXPECT_TRUE(cmd.deleted);
    EXPECT_FALSE(cmd.question());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM GroupItems").toLongOr(-1), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ItemGroup").toLongOr(-1), 0);
    EXPECT_EQ(unassignedLines(), (std::vector<std::string>{"10x Mine-A"}));
}

TEST_F(SystemItemsTest, OtherRacesNeedTheirPasswordAndAMissingRaceIsRefused) {
    setLoggedOnRace(RaceId(a));
    EXPECT_TRUE(siRaceAccess(RaceId(race()), askRaceAccess).access.covers(RaceId(race())));
    dlg.passwords.push_back("wrong");
    const SIRaceChoice refused = siRaceAccess(raceB(), askRaceAccess);
    EXPECT_TRUE(refused.known);
    EXPECT_FALSE(refused.access.covers(RaceId(static_cast<int32_t>(b))));
    EXPECT_EQ(refused.refusal, kNotAuthorisedItems);
    // Refused, the lists of that race stay shut.
    EXPECT_FALSE(runAction("test", [&] { siSystems(refused.access, raceB()); }));
    dlg.passwords.push_back("pw-b");
    const SIRaceChoice granted = siRaceAccess(raceB(), askRaceAccess);
    EXPECT_TRUE(granted.access.covers(RaceId(static_cast<int32_t>(b))));
    EXPECT_FALSE(granted.access.covers(RaceId(static_cast<int32_t>(a))));
    const SIRaceChoice missing = siRaceAccess(RaceId(9999), askRaceAccess);
    EXPECT_FALSE(missing.known);
    EXPECT_EQ(missing.refusal, kNoRaceRecord);
}

// ---- The window

class SystemItemsWindowTest : public SystemItemsTest {
protected:
    void SetUp() override {
        SystemItemsTest::SetUp();
        setLoggedOnRace(RaceId(a));
        insert("RaceTech", {{"RaceID", a}, {"TechID", db().scalar("SELECT TechSystemID FROM TechSystem WHERE Name = 'Mine-A'")}});
        total(kDsbXr, 4);
        total(mine, 12);
    }
    OpenArgs onSystem() const {
        OpenArgs args;
        args.systemID = SystemId(static_cast<long>(sys));
        return args;
    }
};

TEST_F(SystemItemsWindowTest, OpensOnTheHandedSystemWithTotalsGroupsAndUnassignedItems) {
    ui::frmSystemExp w(onSystem());
    EXPECT_EQ(w.windowTitle(), "System Items");
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Arcturan League");
    EXPECT_EQ(child<QComboBox>(w, "cboLocation")->currentText(), "Alpha");
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->currentText(), "Pickets");
    auto* grid = child<QTableView>(w, "grdSEGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Description");
    // Choosing a row offers its type with its number when the race may hold it.
    grid->selectRow(1);
    EXPECT_EQ(child<QComboBox>(w, "cboAddSC")->currentText(), "Mine-A");
    EXPECT_EQ(child<QLineEdit>(w, "txtNumSC")->text(), "12");
    child<QLineEdit>(w, "txtNumSC")->setText("9");
    grid->selectRow(0);
    EXPECT_EQ(child<QLineEdit>(w, "txtNumSC")->text(), "9");
    auto* main = child<QListWidget>(w, "lstMainGroup");
    ASSERT_EQ(main->count(), 2);
    EXPECT_EQ(main->item(1)->text(), "12x Mine-A");
    EXPECT_TRUE(child<QRadioButton>(w, "opt1")->isChecked());

    // Opened without a system, nothing is chosen until the user picks one; what needs a system
    // or a group is greyed meanwhile.
    ui::frmSystemExp bare;
    EXPECT_EQ(child<QComboBox>(bare, "cboLocation")->currentIndex(), -1);
    EXPECT_EQ(child<QListWidget>(bare, "lstMainGroup")->count(), 0);
    const char* groupButtons[] = {"cmdRenameGroup", "cmdDeleteMapGroup", "cmdSaveLocation", "cmdGroupRight", "cmdGroupLeft"};
    EXPECT_FALSE(child<QPushButton>(bare, "cmdNewMapGroup")->isEnabled());
    for (const char* b : groupButtons) EXPECT_FALSE(child<QPushButton>(bare, b)->isEnabled()) << b;
    bare.GotoSystemID(SystemId(static_cast<long>(sys)));
    EXPECT_EQ(child<QListWidget>(bare, "lstMainGroup")->count(), 2);
    EXPECT_TRUE(child<QPushButton>(bare, "cmdNewMapGroup")->isEnabled());
    for (const char* b : groupButtons) EXPECT_TRUE(child<QPushButton>(bare, b)->isEnabled()) << b;
    bare.GotoSystemID(SystemId(424242));
    EXPECT_EQ(bare.systemInHand(), TacticalTest::system());
}

TEST_F(SystemItemsWindowTest, FiveOfTwelveMoveAndTheLineStaysChosen) {
    ui::frmSystemExp w(onSystem());
    w.show();
    QApplication::setActiveWindow(&w);
    auto* main = child<QListWidget>(w, "lstMainGroup");
    child<QRadioButton>(w, "opt5")->setChecked(true);
    main->setCurrentRow(1);
    click(w, "cmdGroupRight");
    EXPECT_EQ(main->item(1)->text(), "7x Mine-A");
    EXPECT_EQ(main->currentRow(), 1);
    EXPECT_TRUE(main->hasFocus());
    EXPECT_EQ(items(child<QListWidget>(w, "lstOtherGroup")), QStringList{"5x Mine-A"});
    refreshWindows();
    EXPECT_EQ(main->currentRow(), 1);

    // All four buoys go in one x5 click: the line goes and nothing stays chosen.
    main->setCurrentRow(0);
    click(w, "cmdGroupRight");
    EXPECT_EQ(main->count(), 1);
    EXPECT_EQ(main->currentRow(), -1);
    EXPECT_EQ(amount(group, kDsbXr), 4);
}

// The one race chooser: the race in hand stays, shown under its name with its figures.
TEST_F(SystemItemsWindowTest, ARefusedRaceLeavesTheRaceInHand) {
    ui::frmSystemExp w(onSystem());
    auto* races = child<QComboBox>(w, "cboRace");
    const QString shown = races->currentText();
    const int locations = child<QComboBox>(w, "cboLocation")->count(), types = child<QComboBox>(w, "cboAddSC")->count();
    const int totals = child<QTableView>(w, "grdSEGrid")->model()->rowCount();
    ASSERT_GT(locations, 0);
    dlg.passwords.push_back("wrong");
    races->setCurrentIndex(races->findText("Bellatrix Union"));
    w.cboRace_Click();
    EXPECT_EQ(dlg.lastMessage(), kNotAuthorisedItems);
    EXPECT_EQ(w.raceInHand(), raceA());
    EXPECT_EQ(races->currentText(), shown);
    EXPECT_EQ(child<QComboBox>(w, "cboLocation")->count(), locations);
    EXPECT_EQ(child<QComboBox>(w, "cboAddSC")->count(), types);
    EXPECT_EQ(child<QTableView>(w, "grdSEGrid")->model()->rowCount(), totals);
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->currentText(), "Pickets");
    EXPECT_EQ(child<QListWidget>(w, "lstMainGroup")->count(), 2);
}

TEST_F(SystemItemsWindowTest, TotalsGroupsAndDeletingFromTheWindow) {
    ui::frmSystemExp w(onSystem());
    child<QLineEdit>(w, "txtNumSC")->setText("20");
    click(w, "Command2");
    EXPECT_EQ(db().scalar("SELECT NumExpend FROM SystemItem WHERE ExpendID = ?", {Variant(static_cast<long>(mine))}).toLongOr(0), 20);
    EXPECT_EQ(child<QListWidget>(w, "lstMainGroup")->item(1)->text(), "20x Mine-A");
    child<QLineEdit>(w, "txtNumSC")->setText("lots");
    click(w, "Command2");
    EXPECT_EQ(dlg.lastMessage(), "Number must be a whole number from 0 to 2147483647: a system holds no fewer than none of an item");

    dlg.inputs.push_back("Outer Ring");
    click(w, "cmdNewMapGroup");
    auto* groups = child<QComboBox>(w, "cboGroups");
    EXPECT_EQ(groups->currentText(), "Outer Ring");
    EXPECT_EQ(groups->count(), 2);
    dlg.answers.push_back(Answer::Yes);
    click(w, "cmdDeleteMapGroup");
    EXPECT_EQ(items(groups), QStringList{"Pickets"});
    dlg.answers.push_back(Answer::Yes);
    click(w, "cmdDeleteMapGroup");
    EXPECT_EQ(groups->count(), 0);
    EXPECT_EQ(child<QListWidget>(w, "lstOtherGroup")->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(w, "txtOtherStatus")->text().isEmpty());
}

}  // namespace
}  // namespace vt::test
