// The battle map window, the task group editor and the contact list on a small campaign.
#include <gmock/gmock.h>
#include <array>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "core/action.h"
#include "core/command.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "tactical/ui/battlecanvas.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmModifyTG.h"
#include "ordnance/colours.h"
#include "ordnance/ui/schemecolours.h"

namespace vt::test {
namespace {

using namespace tactical;

class BattleWindowTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        insert("Star", {{"SystemID", sys}, {"StarTypeID", 3}});
        const long long design = build::design(db(), a).hull(1).component(22, 2).insert();
        const long long cls = build::shipClass(db(), design).name("Kestrel").insert();
        auto f = build::fleet(db(), a).name("First").at(sys);
        for (int s : {4, 6}) f.ship(cls, "S" + std::to_string(s), {{"CurrentControl", "[2] AB [" + std::to_string(s) + "]"}});
        const auto built = f.insert();
        grp = insert("MapGroup", {{"FleetID", built.id}, {"SystemID", sys}, {"MapGroupName", "Home Guard"}, {"Speed", 2},
                                  {"MainGroup", true}});
        db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?",
                     {Variant(static_cast<long>(grp)), Variant(static_cast<long>(built.id))});
        setLoggedOnRace(RaceId(a));
    }
    long long grp = 0;
};

TEST_F(BattleWindowTest, OpensOnTheDefaultRaceAndItsSystemWithItsGroup) {
    ui::frmBattleMap w;
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Arcturan League");
    EXPECT_EQ(child<QComboBox>(w, "cboSystems")->currentText(), "Alpha");
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->currentText(), "Home Guard");
    EXPECT_EQ(child<QListWidget>(w, "lstShipList")->count(), 2);
    EXPECT_EQ(child<QLabel>(w, "txtMaxShipSpeed")->text(), "6");
    EXPECT_EQ(w.windowTitle(), "Battle Map: Turn 1  No Impulses Completed:");
    for (int i = 0; i < 7; ++i) click(w, "cmdImpulse0");
    EXPECT_EQ(w.windowTitle(), "Battle Map: Turn 2  Impulses Completed: 1   Time: 00:00:00:35");
    click(w, "cmdImpulse5");
    EXPECT_EQ(w.windowTitle(), "Battle Map: Turn 2880  All Impulses Completed   Time: 01:00:00:00");
}

TEST_F(BattleWindowTest, OrdersSplitAndSaveWritesPositions) {
    ui::frmBattleMap w;
    dlg.answers.push_back(Answer::Yes);
    dlg.inputs.push_back("Stragglers");
    click(w, "cmdMaxSpeed");
    EXPECT_EQ(child<QLabel>(w, "txtSpeed")->text(), "6");
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->count(), 2);
    click(w, "cmdImpulse0");
    click(w, "cmdSavePos");
    EXPECT_EQ(db().scalar("SELECT Ycor FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(grp))}).toLongOr(0), -252);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MapGroup WHERE MapGroupName = 'Stragglers'").toLongOr(0), 1);
}

TEST_F(BattleWindowTest, AnotherRaceAsksItsPasswordAndTheHotseatCoversTheMap) {
    ui::frmBattleMap w;
    auto* races = child<QComboBox>(w, "cboRace");
    dlg.passwords.push_back("wrong");
    const int other = races->findText("Bellatrix Union");
    races->setCurrentIndex(other);
    w.chooseRace(other);
    EXPECT_EQ(dlg.lastMessage(), kNotAuthorisedMap);
    EXPECT_EQ(races->currentText(), "Arcturan League");
    const int hot = races->findText("Hotseat Change");
    races->setCurrentIndex(hot);
    w.chooseRace(hot);
    EXPECT_TRUE(child<QWidget>(w, "fmMapSide")->isHidden());
    races->setCurrentIndex(0);
    w.chooseRace(0);
    EXPECT_FALSE(child<QWidget>(w, "fmMapSide")->isHidden());
}

// The editor's ship lists show each ship's name and class whole, a long one too.
TEST_F(BattleWindowTest, TaskGroupEditorShowsLongShipLinesWhole) {
    db().execute("UPDATE Ship SET ShipName = 'Destroyer Tender 001 of the Reach' WHERE ShipName = 'S4'");
    db().execute("UPDATE ShipClass SET ClassName = 'Destroyer Tender' WHERE ClassName = 'Kestrel'");
    ui::frmBattleMap w;
    ui::frmModifyTG editor(w.model(), w.access(), &w);
    editor.show();
    QApplication::processEvents();
    for (const char* name : {"lstShips", "lstShips2"}) {
        auto* list = child<QListWidget>(editor, name);
        ASSERT_GT(list->count(), 0) << name;
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        EXPECT_TRUE(list->item(0)->text().contains("Destroyer Tender")) << list->item(0)->text().toStdString();
        EXPECT_GE(list->viewport()->width(), widest) << name;
    }
    editor.close();
}

TEST_F(BattleWindowTest, TaskGroupEditorMakesAGroupAndRefusesDeletingTheMainOne) {
    ui::frmBattleMap w;
    ui::frmModifyTG editor(w.model(), w.access(), &w);
    dlg.inputs.push_back("Pickets");
    click(editor, "cmdNew");
    MapGroupCollection& side = *w.model().side(RaceId(static_cast<int32_t>(a)));
    ASSERT_EQ(side.count(), 2u);
    EXPECT_EQ(editor.groupB(), w.model().lastMapGroupID);
    auto* ships = child<QListWidget>(editor, "lstShips");
    ships->item(0)->setSelected(true);
    click(editor, "btnRight");
    EXPECT_EQ(side.item(2).count(), 1u);
    click(editor, "cmdDelete");
    EXPECT_EQ(dlg.lastMessage(), kGroupHasShips);
    ships->item(0)->setSelected(true);
    click(editor, "btnRight");
    click(editor, "cmdDelete");
    EXPECT_EQ(dlg.lastMessage(), kPrimaryGroup);

    // "Toggle Colours" stores the choice and paints by the shared colour rules: frames dark blue
    // with yellow text, buttons green and bold, lists dark blue; back again in the plain scheme.
    const auto style = [&](const char* name) { return child<QWidget>(editor, name)->styleSheet().toStdString(); };
    click(editor, "cmdColour");
    EXPECT_EQ(ordnance::readScheme(ordnance::SchemeOf::ModifyTG), 1);
    EXPECT_THAT(style("lstShips"), testing::HasSubstr("{ background-color: #ffffff; color: #000000; }"));
    EXPECT_TRUE(style("cmdNew").empty());
    click(editor, "cmdColour");
    EXPECT_EQ(ordnance::readScheme(ordnance::SchemeOf::ModifyTG), 0);
    EXPECT_THAT(style("lstShips"), testing::HasSubstr("{ background-color: #000040; color: #ffff00; }"));
    EXPECT_EQ(style("cmdNew"), "QPushButton { background-color: #00c000; font-weight: bold; }");
    EXPECT_THAT(style("fmListA"), testing::StartsWith("#fmListA, #fmListA QLabel"));
    EXPECT_THAT(style("fmListA"), testing::HasSubstr("{ background-color: #000040; color: #ffff00; }"));
}

// In the dark scheme a frame and its labels take the frame's colours, but an unticked option
// inside it keeps a light indicator: painted in the frame's dark blue it could not be seen.
TEST(InterfaceColours, AnUntickedOptionInADarkFrameStaysVisible) {
    QWidget window;
    window.setObjectName("frmTest");
    auto* frame = new QGroupBox("Fleet 1", &window);
    frame->setObjectName("fmFleet");
    auto* layout = new QVBoxLayout(frame);
    auto* option = new QCheckBox("Transit", frame);
    option->setObjectName("chkTransit");
    auto* label = new QLabel("Detune", frame);  // no colours of its own: takes the frame's
    layout->addWidget(option);
    layout->addWidget(label);
    window.resize(200, 120);
    ui::applyInterfaceColours(&window, 0);
    window.show();
    QApplication::processEvents();

    const QImage shot = option->grab().toImage();
    QStyleOptionButton o;
    o.initFrom(option);
    const QRect indicator = option->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, option);
    ASSERT_TRUE(indicator.isValid());
    EXPECT_GT(qGray(shot.pixel(indicator.center())), 160) << "the unticked indicator is dark";
    EXPECT_EQ(option->palette().color(QPalette::WindowText).name().toStdString(), "#ffff00");
    EXPECT_EQ(label->palette().color(QPalette::WindowText).name().toStdString(), "#ffff00");
    EXPECT_EQ(label->palette().color(QPalette::Window).name().toStdString(), "#000040");
}

// Counts the group icons drawn (wedges of moving groups, filled dots of still ones).
struct IconCount : MapPainter {
    int icons = 0;
    void circle(int32_t, int32_t, int32_t r, int32_t, bool filled, int32_t, int32_t) override { icons += filled && r == 75; }
    void wedge(int32_t, int32_t, int32_t r, int32_t, int32_t, int32_t, bool filled, int32_t) override { icons += filled && r == 150; }
    void dot(int32_t, int32_t, int32_t, int32_t) override {}
    void text(int32_t, int32_t, const std::string&, int32_t) override {}
    void line(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void plate(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

int iconsDrawn(ui::frmBattleMap& w) {
    auto* canvas = child<ui::BattleCanvas>(w, "picMap");
    IconCount c;
    canvas->draw(c, 20000, 15000);
    return c.icons;
}

// Race B's group in the same system, its stored speed above its ship's.
class TwoSidesTest : public BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        insert("RaceSysSurvey", {{"RaceID", b}, {"SystemID", sys}, {"Name", "Beta's Alpha"}});
        const long long cls = build::shipClass(db(), build::design(db(), b).hull(1).component(22, 2).insert()).name("Raider").insert();
        const auto f = build::fleet(db(), b).name("Raiders").at(sys).ship(cls, "R1", {{"CurrentControl", "[2] AB [3]"}}).insert();
        const long long raid = insert("MapGroup", {{"FleetID", f.id}, {"SystemID", sys}, {"MapGroupName", "Raid"}, {"Speed", 5},
                                                  {"Xcor", 3000}, {"MainGroup", true}});
        db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?", {Variant(static_cast<long>(raid)), Variant(static_cast<long>(f.id))});
    }
    std::vector<std::string> slowed() const {
        std::vector<std::string> out;
        for (const std::string& m : dlg.messages())
            if (m.rfind("Slowest ship", 0) == 0) out.push_back(m);
        return out;
    }
};

TEST_F(TwoSidesTest, GroupIconsStayAfterAZoomARaceChangeAndARefresh) {
    ui::frmBattleMap w;
    const int shown = iconsDrawn(w);
    EXPECT_EQ(shown, 2);  // its own group and the raiders its sensors see
    w.zoomIn();
    EXPECT_EQ(iconsDrawn(w), shown) << "zoomed in";
    w.zoomOut();
    w.zoomOut();
    EXPECT_EQ(iconsDrawn(w), shown) << "zoomed out";
    auto* races = child<QComboBox>(w, "cboRace");
    dlg.passwords.push_back("pw-b");
    races->setCurrentIndex(races->findText("Bellatrix Union"));
    w.chooseRace(races->currentIndex());
    EXPECT_EQ(iconsDrawn(w), shown) << "as the other race";
    // A Refresh keeps the race in view with the access it was chosen with: nothing is asked again.
    dlg.clear();
    click(w, "cmdRefresh");
    EXPECT_TRUE(dlg.shown.empty()) << (dlg.shown.empty() ? "" : dlg.shown.front().kind + ": " + dlg.shown.front().text);
    EXPECT_EQ(races->currentText(), "Bellatrix Union");
    EXPECT_GE(races->findText("Hotseat Change"), 0);
    EXPECT_EQ(iconsDrawn(w), shown) << "after a refresh";
    races->setCurrentIndex(races->findText("Arcturan League"));
    w.chooseRace(races->currentIndex());
    EXPECT_EQ(iconsDrawn(w), shown) << "back on the first race";
}

// Groups at one point (as new groups stand, at the primary) stack their labels there, one line
// each, instead of drawing them over each other.
TEST_F(TwoSidesTest, GroupsAtOnePointStackTheirLabels) {
    struct Labels : IconCount {
        std::map<std::pair<int32_t, int32_t>, std::vector<std::string>> at;
        void text(int32_t x, int32_t y, const std::string& t, int32_t) override { at[{x, y}].push_back(t); }
    };
    db().execute("UPDATE MapGroup SET Xcor = 0, Ycor = 0");
    ui::frmBattleMap w;
    Labels drawn;
    child<ui::BattleCanvas>(w, "picMap")->draw(drawn, 20000, 15000);
    std::vector<std::pair<int32_t, int32_t>> groups;
    for (const auto& [point, texts] : drawn.at) {
        EXPECT_EQ(texts.size(), 1u) << "drawn over each other: " << testing::PrintToString(texts);
        if (texts.front().find("  C") != std::string::npos) groups.push_back(point);  // a group's course and speed
    }
    ASSERT_EQ(groups.size(), 2u) << "both groups' labels: " << testing::PrintToString(drawn.at);
    EXPECT_EQ(groups[0].first, groups[1].first);
    EXPECT_EQ(std::abs(groups[0].second - groups[1].second), kLabelLine);
}

// Two groups a few twips apart on screen, the own group and a contact: their labels are both
// written, neither over the other nor over any other label of the map.
TEST_F(TwoSidesTest, GroupsCloseTogetherWriteTheirLabelsApart) {
    struct Boxes : IconCount {
        std::vector<std::pair<std::string, std::array<int32_t, 4>>> texts;
        void text(int32_t x, int32_t y, const std::string& t, int32_t) override {
            texts.push_back({t, {x, y, textWidth(t), textHeight()}});
        }
    };
    ui::frmBattleMap w;
    const double z = w.view().zoom;
    db().execute("UPDATE MapGroup SET Xcor = 0, Ycor = 0 WHERE MapGroupName = 'Home Guard'");
    db().execute("UPDATE MapGroup SET Xcor = ?, Ycor = ? WHERE MapGroupName = 'Raid'", {Variant(40 * z), Variant(60 * z)});
    click(w, "cmdRefresh");
    Boxes drawn;
    child<ui::BattleCanvas>(w, "picMap")->draw(drawn, 20000, 15000);
    bool own = false, contact = false;
    for (std::size_t i = 0; i < drawn.texts.size(); ++i) {
        own = own || drawn.texts[i].first.rfind("Home Guard", 0) == 0;
        contact = contact || drawn.texts[i].first.find(" #") != std::string::npos;  // "Sierra #1 (...)"
        const auto& a = drawn.texts[i].second;
        for (std::size_t j = i + 1; j < drawn.texts.size(); ++j) {
            const auto& b = drawn.texts[j].second;
            EXPECT_FALSE(a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3])
                << drawn.texts[i].first << " over " << drawn.texts[j].first;
        }
    }
    EXPECT_TRUE(own && contact) << testing::PrintToString(drawn.texts);
}

// Through the race list itself: the hotseat cover stays up through a refused password and a
// refresh, and comes down only for the race the next player is granted.
TEST_F(TwoSidesTest, TheHotseatCoverStaysUntilTheNextRaceIsGranted) {
    ui::frmBattleMap w;
    auto* races = child<QComboBox>(w, "cboRace");
    const auto pick = [&](const QString& entry) {
        const int i = races->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        races->setCurrentIndex(i);
        emit races->activated(i);
    };
    const auto covered = [&] { return child<QWidget>(w, "fmMapSide")->isHidden(); };
    pick("Hotseat Change");
    EXPECT_TRUE(covered());
    dlg.passwords.push_back("wrong");
    pick("Bellatrix Union");
    EXPECT_EQ(dlg.lastMessage(), kNotAuthorisedMap);
    EXPECT_EQ(races->currentText(), "Hotseat Change");
    EXPECT_TRUE(covered());
    click(w, "cmdRefresh");
    EXPECT_EQ(races->currentText(), "Hotseat Change");
    EXPECT_TRUE(covered());
    dlg.passwords.push_back("pw-b");
    pick("Bellatrix Union");
    EXPECT_EQ(races->currentText(), "Bellatrix Union");
    EXPECT_FALSE(covered());
    EXPECT_EQ(w.model().viewRaceID, raceB());
    EXPECT_TRUE(w.access().covers(raceB()));
    EXPECT_EQ(child<QComboBox>(w, "cboSystems")->currentText(), "Beta's Alpha");
}

TEST_F(TwoSidesTest, AGroupSlowedOnLoadingIsToldOnceAndOnlyToItsOwnRace) {
    db().execute("UPDATE MapGroup SET Speed = 5 WHERE MapGroupID = ?", {Variant(static_cast<long>(grp))});
    ui::frmBattleMap w;
    EXPECT_EQ(slowed(), (std::vector<std::string>{
                            "Slowest ship in Home Guard is only speed 4 and group was set to Speed 5. Speed of group has been adjusted"}));
    click(w, "cmdRefresh");
    click(w, "cmdRefresh");
    EXPECT_EQ(slowed().size(), 1u);
    EXPECT_EQ(child<QLabel>(w, "txtSpeed")->text(), "4");
}

// Another system shown: the last one's group, its ships and its details are not left standing.
TEST_F(BattleWindowTest, AnotherSystemClearsTheLastGroupsShipsAndDetails) {
    const long long far = insert("System", {{"GameID", g}, {"SystemNumber", 2}});
    insert("RaceSysSurvey", {{"RaceID", a}, {"SystemID", far}, {"Name", "Beyond"}});
    insert("Star", {{"SystemID", far}, {"StarTypeID", 3}});
    ui::frmBattleMap w;
    ASSERT_EQ(child<QListWidget>(w, "lstShipList")->count(), 2);
    auto* systems = child<QComboBox>(w, "cboSystems");
    systems->setCurrentIndex(systems->findText("Beyond"));
    w.chooseSystem(systems->currentIndex());
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->count(), 0);
    EXPECT_EQ(child<QListWidget>(w, "lstShipList")->count(), 0);
    EXPECT_EQ(child<QLabel>(w, "txtMaxShipSpeed")->text(), "");
    EXPECT_EQ(w.model().selected(), nullptr) << "orders would go to a group of the last system";
}

// A fleet that moves while the map is open (an impulse) takes its group out of the shown system;
// one that comes brings its group in, and a save of the map writes no old system back.
TEST_F(BattleWindowTest, GroupsFollowTheirFleetsMovesWhileTheMapIsOpen) {
    const long long far = insert("System", {{"GameID", g}, {"SystemNumber", 2}});
    insert("RaceSysSurvey", {{"RaceID", a}, {"SystemID", far}, {"Name", "Beyond"}});
    ui::frmBattleMap w;
    ASSERT_EQ(child<QComboBox>(w, "cboGroups")->count(), 1);
    const auto moveTo = [&](long long to) {
        ASSERT_TRUE(runAction("mnuImpulse_Click", [&] {
            db().execute("UPDATE MapGroup SET SystemID = ? WHERE MapGroupID = ?", {Variant(static_cast<long>(to)), Variant(static_cast<long>(grp))});
        }));
        QApplication::processEvents();
    };
    moveTo(far);
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->count(), 0);
    EXPECT_EQ(child<QListWidget>(w, "lstShipList")->count(), 0);
    EXPECT_EQ(iconsDrawn(w), 0);
    for (tactical::MapGroupCollection* side : w.model().sidesOf(w.access())) {
        tactical::SaveSideGroups save = tactical::SaveSideGroups::of(w.access(), side);
        ASSERT_TRUE(run(save).done);
    }
    EXPECT_EQ(db().scalar("SELECT SystemID FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(grp))}).toLong(), far);
    moveTo(sys);
    EXPECT_EQ(child<QComboBox>(w, "cboGroups")->count(), 1);
    EXPECT_EQ(iconsDrawn(w), 1);
}

// Ships destroyed elsewhere (the weapon resolver removes them in an action of its own) leave the
// chosen group's list and the count in the other side's designation at once.
TEST_F(TwoSidesTest, ShipsDestroyedElsewhereLeaveTheListsAndTheContactsCount) {
    const long long raid = db().scalar("SELECT MapGroupID FROM MapGroup WHERE MapGroupName = 'Raid'").toLong();
    const long long fleetB = db().scalar("SELECT FleetID FROM MapGroup WHERE MapGroupID = ?", {raid}).toLong();
    const long long clsB = db().scalar("SELECT ShipClassID FROM Ship WHERE ShipName = 'R1'").toLong();
    insert("Ship", {{"FleetID", fleetB}, {"RaceID", b}, {"ShipClassID", clsB}, {"ShipName", "R2"}, {"MapGroupID", raid},
                    {"CurrentControl", "[2] AB [3]"}});
    ui::frmBattleMap w;
    const auto designation = [&] { return w.model().group(MapGroupId(static_cast<int32_t>(raid)))->Designation; };
    ASSERT_NE(designation().find("(2 units)"), std::string::npos) << designation();
    ASSERT_TRUE(runAction("DestroyShip", [&] {
        db().execute("DELETE FROM Ship WHERE ShipName IN ('R2', 'S6')");
    }));
    QApplication::processEvents();
    EXPECT_NE(designation().find("(1 units)"), std::string::npos) << designation();
    EXPECT_EQ(child<QListWidget>(w, "lstShipList")->count(), 1);
    EXPECT_EQ(child<QLabel>(w, "txtMaxShipSpeed")->text(), "4");
}

// Every group slowed on loading is told in one notice, not a box for each.
TEST_F(TwoSidesTest, GroupsSlowedOnLoadingAreToldInOneNotice) {
    db().execute("UPDATE MapGroup SET Speed = 5 WHERE MapGroupID = ?", {Variant(static_cast<long>(grp))});
    const long long cls = db().scalar("SELECT ShipClassID FROM Ship WHERE ShipName = 'S4'").toLong();
    const auto f = build::fleet(db(), a).name("Second").at(sys).ship(cls, "T1", {{"CurrentControl", "[2] AB [3]"}}).insert();
    const long long second = insert("MapGroup", {{"FleetID", f.id}, {"SystemID", sys}, {"MapGroupName", "Picket"}, {"Speed", 6}, {"MainGroup", true}});
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ?", {Variant(static_cast<long>(second)), Variant(static_cast<long>(f.id))});
    ui::frmBattleMap w;
    ASSERT_EQ(slowed().size(), 1u);
    EXPECT_NE(slowed()[0].find("Home Guard is only speed 4"), std::string::npos);
    EXPECT_NE(slowed()[0].find("Picket is only speed 3"), std::string::npos);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// The task-group tree of the sidebar: three ships of one class give the class node "3x FL Kestrel",
// tagged with the class, its ships by name whatever order the group holds them in.
TEST_F(BattleWindowTest, TheTaskGroupTreeCountsAClassAndSortsItsShips) {
    const long long fleet = db().scalar("SELECT FleetID FROM MapGroup WHERE MapGroupID = ?", {Variant(static_cast<long>(grp))}).toLongOr(0);
    const long long cls = db().scalar("SELECT ShipClassID FROM ShipClass WHERE ClassName = 'Kestrel'").toLongOr(0);
    insert("Ship", {{"RaceID", a}, {"FleetID", fleet}, {"ShipClassID", cls}, {"ShipName", "A9"}, {"MapGroupID", grp},
                    {"CurrentControl", "[2] AB [5]"}});
    ui::frmBattleMap w;
    auto* tree = child<QTreeWidget>(w, "tvTaskGroup");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* race = tree->topLevelItem(0);
    EXPECT_EQ(race->data(0, Qt::UserRole).toString(), "R" + QString::number(a));
    ASSERT_EQ(race->childCount(), 1);
    QTreeWidgetItem* node = race->child(0);
    EXPECT_EQ(node->text(0), "3x FL Kestrel");  // the ship's class name: hull abbreviation and class
    EXPECT_EQ(node->data(0, Qt::UserRole).toString(), "C" + QString::number(cls));
    QStringList ships;
    for (int i = 0; i < node->childCount(); ++i) ships << node->child(i)->text(0);
    EXPECT_EQ(ships, QStringList({"A9", "S4", "S6"}));
    EXPECT_EQ(node->child(0)->data(0, Qt::UserRole).toString().left(1), "S");
}

}  // namespace
}  // namespace vt::test
