// The map's later views and tools offscreen: every side panel view filled for a known system,
// buoy and net purchases, ICN choices, the Space Master's set-up tools, cycling, sectors,
// transfers and labels; and the domain rules under them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "core/loggedon.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/services.h"
#include "core/ui/windowregistry.h"
#include "map_fixture.h"
#include "maps/empire.h"
#include "maps/hexmap.h"
#include "maps/sidepanel.h"
#include "maps/ui/frmAltMap.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/habitability.h"

namespace vt::test {
namespace {

using vt::ui::frmAltMap;

class MapToolTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        setCurrentGameTurn(6);
        db().execute("update App set MaxDepotSupply = 300, DepotChangeTurns = 6");
        system(10, "Alpha", 1000, 2000, {{"SupplyStatus", 500.0}, {"Probe", 1}, {"HWPoints", 50}},
               {{"TPlanets", 1}});
        system(11, "Beta", 4000, 2000, {{"ControlRaceID", kAlien}}, {});
        system(12, "Gamma", 7000, 5000);
        db().execute("update Race set SystemID = 10, HI3 = 1 where RaceID = 1");
        db().execute("update System set SystemTypeID = 4 where SystemID = 10");
        w1 = warpPoint(10, 2, 0);
        w2 = warpPoint(10, 3, 0);
        w3 = warpPoint(10, 4, 0);
        w4 = warpPoint(10, 5, 0);
        warpPoint(11, 2, 0);
        warpPoint(12, 2, 0);
        insert("EconomicTurns", {{"RaceID", kMe}, {"MiscExp", 10.0}});
        insert("Depot", {{"RaceID", kMe}, {"SystemID", 10}, {"PlacementTurn", 3}});
        const int32_t st = star(10);
        planet(st, "T", {{"Name", "Alpha I"}, {"HabIndex", 3}, {"Distance", 5}, {"EnvValueID", 1}, {"MinContentID", 1},
                         {"Population", 150.0}, {"RaceID", kMe}});
        planet(st, "G", {{"Name", "Alpha II"}, {"Distance", 9}, {"EnvValueID", 1}, {"MinContentID", 1}});
        const long long design = insert("ShipDesign", {{"RaceID", kMe}, {"Name", "D"}});
        const long long hawk = insert("ShipClass", {{"RaceID", kMe}, {"DesignID", design}, {"ClassName", "Hawk"},
                                                    {"HullSpaces", 10}});
        const long long fleetID = fleet(10, 1, 3, kMe, false, "Home Guard");
        insert("Ship", {{"RaceID", kMe}, {"FleetID", fleetID}, {"ShipClassID", hawk}, {"ShipName", "Kite"}});
        insert("Ship", {{"RaceID", kMe}, {"FleetID", fleetID}, {"ShipClassID", hawk}, {"ShipName", "Bolt"}});
        insert("RaceTech", {{"RaceID", kMe}, {"TechID", 102}});
    }
    void TearDown() override {
        if (w) w->close();
        QApplication::processEvents();
        MapTest::TearDown();
    }
    frmAltMap* open() {
        frmAltMap::OpenGGM({});
        w = frmAltMap::loaded();
        return w;
    }
    void highlight(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) w->MapSystems()->find(SystemId(id))->Selected = true;
    }
    void trigger(int32_t sys, const char* name) {
        w->MapSystems()->view().nMapSystemID = SystemId(sys);
        w->buildPopup(w->MapSystems()->PopupFor(SystemId(sys)));
        for (QAction* a : w->popupMenu()->actions())
            if (a->objectName() == name) return a->trigger();
        FAIL() << name;
    }
    long item(int32_t sys, ExpendId expend) {
        return db().scalar("select coalesce(sum(NumExpend), -1) from SystemItem where RaceID = 1 and SystemID = ? "
                           "and ExpendID = ?",
                           {Variant(sys), Variant(expend)})
            .toLong();
    }
    long survey(const char* column, int32_t sys, RaceId race = kMe) {
        return db().scalar(std::string("select ") + column + " from RaceSysSurvey where RaceID = ? and SystemID = ?",
                           {Variant(race), Variant(sys)})
            .toLong();
    }
    double misc() { return db().scalar("select MiscExp from EconomicTurns where RaceID = 1").toDouble(); }
    void smPassword(const std::string& clear) { setMasterPassword(HashPassword(clear, 1000)); }

    frmAltMap* w = nullptr;
    int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
};

TEST_F(MapToolTest, EveryViewIsFilledForTheCurrentSystem) {
    ASSERT_NE(open(), nullptr);
    auto* views = child<QComboBox>(*w, "cboViews");
    EXPECT_EQ(child<QLineEdit>(*w, "txtNumDepots")->text(), "1 / 150.0");

    views->setCurrentIndex(4);
    auto* tree = child<QTreeWidget>(*w, "FleetTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* fleet = tree->topLevelItem(0);
    EXPECT_EQ(fleet->text(0), "Home Guard");
    ASSERT_EQ(fleet->childCount(), 1);
    EXPECT_EQ(fleet->child(0)->text(0), "2x Hawk");
    EXPECT_EQ(fleet->child(0)->child(0)->text(0).left(7), "Bolt - ");  // ships by name
    EXPECT_TRUE(fleet->isExpanded());

    views->setCurrentIndex(10);
    const QAbstractItemModel* grid = child<QTableView>(*w, "grdPlanets")->model();
    auto cell = [&](int r, int c) { return grid->index(r, c).data().toString(); };
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(grid->rowCount(), 24);  // blank lines below the planets
    EXPECT_EQ(cell(1, 0), "Primary");
    EXPECT_EQ(cell(2, 0), "Alpha I");
    EXPECT_EQ(cell(2, 1), "Benign");
    EXPECT_EQ(cell(2, 3), "150");
    EXPECT_EQ(cell(3, 2), "--");
    EXPECT_EQ(child<QLineEdit>(*w, "txtStars")->text(), "Yellow Star system");

    views->setCurrentIndex(13);
    EXPECT_EQ(items(child<QListWidget>(*w, "lstDepots")), QStringList({"Turn 3  150 Mc"}));
    EXPECT_EQ(child<QLineEdit>(*w, "txtSupply2")->text(), "500.0");

    views->setCurrentIndex(11);
    EXPECT_EQ(child<QComboBox>(*w, "cboGiveNet")->itemText(0), "None");
    EXPECT_GT(child<QComboBox>(*w, "cboGiveNet")->count(), 1);
    EXPECT_EQ(child<QComboBox>(*w, "cboGiveSI")->count(), 1);

    // Every view is reachable from the list and the quick bar.
    for (int i = 0; i < 14; ++i) {
        views->setCurrentIndex(i);
        EXPECT_TRUE(child<QPushButton>(*w, QString("cmdQuick%1").arg(i).toUtf8().constData())->isEnabled()) << i;
    }
}

TEST_F(MapToolTest, BuyingDSBComBooksItsCostAndSetsTheStatus) {
    ASSERT_NE(open(), nullptr);
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", 10}, {"ExpendID", kItemDSBCom}, {"NumExpend", 1}});
    w->RefreshMap();
    auto* icn = child<QComboBox>(*w, "cboICN");

    // No: nothing changes.
    dlg.answers = {Answer::No};
    icn->setCurrentIndex(5);
    emit icn->activated(5);
    EXPECT_TRUE(dlg.sawText("This system has 4 warp points and 1 DSB-com. It will cost 450MC"));
    EXPECT_EQ(item(10, kItemDSBCom), 1);
    EXPECT_DOUBLE_EQ(misc(), 10);
    EXPECT_EQ(icn->currentIndex(), 0);

    dlg.answers = {Answer::Yes};
    icn->setCurrentIndex(5);
    emit icn->activated(5);
    EXPECT_EQ(item(10, kItemDSBCom), 4);
    EXPECT_DOUBLE_EQ(misc(), 460);
    EXPECT_EQ(survey("ICNStatus", 10), 5);
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->ICNStatus, 5);
    EXPECT_TRUE(dlg.sawText("3x DSB-com have been added to the System Items for the Alpha system. 450MC"));

    // Surplus buoys stay when the popup entry buys again.
    db().execute("update SystemItem set NumExpend = 9 where ExpendID = 29");
    w->MapSystems()->find(SystemId(10))->DSBCom = 9;
    dlg.answers = {Answer::Yes};
    trigger(10, "mnuDSBcom");
    EXPECT_EQ(item(10, kItemDSBCom), 9);
    EXPECT_DOUBLE_EQ(misc(), 460);

    // The price is the rows' (4 charted warp points, 1 buoy), whatever the map's copy holds: a copy
    // of 40 warp points and none held neither stocks 40 nor books them, one covering them all books
    // nothing for 3 missing buoys.
    db().execute("update SystemItem set NumExpend = 1 where ExpendID = 29");
    for (const auto& [wps, held] : {std::pair{40, 0}, std::pair{4, 4}}) {
        const double before = misc();
        System* s = w->MapSystems()->find(SystemId(10));
        s->WPs = wps;
        s->DSBCom = held;
        dlg.clear();
        dlg.answers = {Answer::Yes};
        trigger(10, "mnuDSBcom");
        EXPECT_TRUE(dlg.sawText("This system has 4 warp points and 1 DSB-com. It will cost 450MC")) << wps;
        EXPECT_TRUE(dlg.sawText("3x DSB-com have been added to the System Items for the Alpha system. 450MC")) << wps;
        EXPECT_EQ(item(10, kItemDSBCom), 4) << wps;
        EXPECT_DOUBLE_EQ(misc(), before + 450) << wps;
        db().execute("update SystemItem set NumExpend = 1 where ExpendID = 29");
    }
    // A player's command carries no price: run without the window, it books what the rows give.
    BuyDSBCom bought{playerOf(kMe.value()), kMe, SystemId(10)};
    const double before = misc();
    ASSERT_TRUE(run(bought).done);
    EXPECT_EQ(bought.quote.missing, 3);
    EXPECT_EQ(bought.stock, 4);
    EXPECT_DOUBLE_EQ(misc(), before + 450);
}

TEST_F(MapToolTest, SensorNetsAreBoughtWithoutLosingBuoysAndNoneIsNoNet) {
    ASSERT_NE(open(), nullptr);
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", 10}, {"ExpendID", kItemDSBXr}, {"NumExpend", 2}});
    w->RefreshMap();
    auto* net = child<QComboBox>(*w, "cboSensorNet");
    const int picket = net->findData(1);  // 6 DSB-Xr
    ASSERT_GT(picket, 0);
    dlg.answers = {Answer::No};
    net->setCurrentIndex(picket);
    emit net->activated(picket);
    EXPECT_TRUE(dlg.sawText("The upgrade will require the purchase of 4 new DSB-Xr at a cost of 180MC"));
    EXPECT_EQ(survey("SensorNet", 10), 0);
    EXPECT_EQ(net->currentData().toInt(), 0);

    dlg.answers = {Answer::Yes};
    net->setCurrentIndex(picket);
    emit net->activated(picket);
    EXPECT_EQ(item(10, kItemDSBXr), 6);
    EXPECT_DOUBLE_EQ(misc(), 190);
    EXPECT_EQ(survey("SensorNet", 10), 1);

    // A smaller net after a larger stock: nothing missing, nothing destroyed.
    db().execute("update SystemItem set NumExpend = 20 where ExpendID = 7");
    w->MapSystems()->find(SystemId(10))->DSBXR = 20;
    dlg.answers = {Answer::Yes};
    emit net->activated(picket);
    EXPECT_EQ(item(10, kItemDSBXr), 20);
    EXPECT_DOUBLE_EQ(misc(), 190);

    // "None" names no net of the table: refused as such, and the net, its buoys and the list stay.
    dlg.clear();
    net->setCurrentIndex(0);
    emit net->activated(0);
    EXPECT_EQ(dlg.lastMessage(), "SensorNetType not found");
    EXPECT_EQ(survey("SensorNet", 10), 1);
    EXPECT_EQ(item(10, kItemDSBXr), 20);
    EXPECT_EQ(w->MapSystems()->find(SystemId(10))->SensorNet, 1);
    EXPECT_EQ(net->currentData().toInt(), 1);
    EXPECT_DOUBLE_EQ(misc(), 190);

    // The price is the rows' (2 held), not the map copy's: a copy holding the 6 the net needs
    // does not get the 4 missing for nothing.
    db().execute("update SystemItem set NumExpend = 2 where ExpendID = 7");
    w->MapSystems()->find(SystemId(10))->DSBXR = 6;
    dlg.clear();
    dlg.answers = {Answer::Yes};
    net->setCurrentIndex(picket);
    emit net->activated(picket);
    EXPECT_TRUE(dlg.sawText("The upgrade will require the purchase of 4 new DSB-Xr at a cost of 180MC"));
    EXPECT_TRUE(dlg.sawText("4x DSB-Xr have been added to the System Items for the Alpha system. 180MC"));
    EXPECT_EQ(item(10, kItemDSBXr), 6);
    EXPECT_DOUBLE_EQ(misc(), 370);
}

TEST_F(MapToolTest, IcnLayoutsWithoutTheirBuoysAreAskedAboutAndBookNothing) {
    ASSERT_NE(open(), nullptr);
    auto* icn = child<QComboBox>(*w, "cboICN");
    icn->setCurrentIndex(1);
    emit icn->activated(1);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(survey("ICNStatus", 10), 1);

    // Buoys missing: the buoys needed and held and the cost of the missing ones (10 MC a DSB-c,
    // 100 MC a DSB-ncd; a surplus of one kind lowers nothing) are asked about.
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", 10}, {"ExpendID", kItemDSBc}, {"NumExpend", 1}});
    const IcnCheck need = checkICN(kMe, SystemId(10), 2);
    ASSERT_EQ(need.buoys, 0);  // the four warp points lie within one another's reach
    ASSERT_EQ(need.warpPoints, 4);
    const std::string question =
        "There are insufficent communications buoys available in the system for this layout\r\n"
        "You require 0 DSB-c and 4 DSB-ncd.\r\n"
        "You have 1 DSB-c and 0 DSB-ncd available.\r\n"
        "Cost of missing buoys: 400 Mc\r\n"
        "Do you want to change the ICN status of the system anyway?";
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dlg.clear();
        dlg.answers = {answer};
        icn->setCurrentIndex(2);
        emit icn->activated(2);
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].kind, "yesNo");
        EXPECT_EQ(dlg.shown[0].text, question);
        EXPECT_EQ(dlg.shown[0].title, "");
        const int stored = answer == Answer::Yes ? 2 : 1;
        EXPECT_EQ(survey("ICNStatus", 10), stored);
        EXPECT_EQ(icn->currentIndex(), stored);
        EXPECT_EQ(w->MapSystems()->find(SystemId(10))->ICNStatus, stored);
        EXPECT_DOUBLE_EQ(misc(), 10);  // the cost is only shown
        EXPECT_EQ(item(10, ExpendId(kItemDSBc)), 1);
    }

    // With the buoys there, no question.
    dlg.clear();
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", 10}, {"ExpendID", kItemDSBCom}, {"NumExpend", need.warpPoints}});
    for (const int code : {1, 2}) {
        icn->setCurrentIndex(code);
        emit icn->activated(code);
        EXPECT_EQ(survey("ICNStatus", 10), code);
    }
    EXPECT_TRUE(dlg.shown.empty());

    // One warp point: the all-to-all layout is refused.
    dlg.clear();
    w->CentreMap(SystemId(12));
    icn->setCurrentIndex(2);
    emit icn->activated(2);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This system only has one Warp Point"});
    EXPECT_EQ(survey("ICNStatus", 12), 0);
}

TEST_F(MapToolTest, PopulateAsksTheSpaceMasterPasswordEachTime) {
    ASSERT_NE(open(), nullptr);
    smPassword("master");
    highlight({10});
    child<QLineEdit>(*w, "txtPop0")->setText("300");
    child<QLineEdit>(*w, "txtIU0")->setText("20");
    for (int i = 1; i < 6; ++i) child<QCheckBox>(*w, QString("chkPop%1").arg(i).toUtf8().constData())->setChecked(false);

    dlg.passwords = {"wrong"};
    click(*w, "cmdPopulate");
    EXPECT_TRUE(dlg.sawText("No valid Space Master password entered. Unable to access Fast Pops"));
    EXPECT_DOUBLE_EQ(db().scalar("select Population from Planet where Name = 'Alpha I'").toDouble(), 150);

    dlg.clear();
    dlg.passwords = {"master"};
    click(*w, "cmdPopulate");
    EXPECT_DOUBLE_EQ(db().scalar("select Population from Planet where Name = 'Alpha I'").toDouble(), 300);
    EXPECT_FALSE(spaceMasterMode());

    // The next press asks again; Cancel changes nothing.
    dlg.clear();
    child<QLineEdit>(*w, "txtPop0")->setText("400");
    click(*w, "cmdPopulate");
    EXPECT_TRUE(dlg.sawText("Unable to access Fast Pops"));
    EXPECT_DOUBLE_EQ(db().scalar("select Population from Planet where Name = 'Alpha I'").toDouble(), 300);
}

TEST_F(MapToolTest, PopulateSaysWhoseWorldsItTakesAndLeavesNoNamesOfOldAsteroids) {
    ASSERT_NE(open(), nullptr);
    setSpaceMasterMode(true);
    const int32_t st = star(11);
    const int32_t belt = planet(st, "Ast", {{"Distance", 13}});
    insert("Moon", {{"PlanetID", belt}, {"Type", "Ast"}, {"RaceID", kAlien}, {"Population", 4.0}});
    const long long oldMoon = db().lastInsertId();
    insert("MoonName", {{"RaceID", kAlien}, {"MoonID", oldMoon}, {"MoonName", "Rock"}});
    w->RefreshMap();
    highlight({11});
    child<QLineEdit>(*w, "txtPop2")->setText("12");
    child<QLineEdit>(*w, "txtIU2")->setText("6");

    dlg.answers = {Answer::No};
    click(*w, "cmdPopulate");
    EXPECT_TRUE(dlg.sawText("Beta: 1 body of Zorg"));
    EXPECT_EQ(db().scalar("select count(*) from Moon where PlanetID = ?", {Variant(belt)}).toLong(), 1);

    dlg.answers = {Answer::Yes};
    click(*w, "cmdPopulate");
    EXPECT_EQ(db().scalar("select count(*) from Moon where PlanetID = ? and RaceID = 1", {Variant(belt)}).toLong(), 60);
    EXPECT_EQ(db().scalar("select count(*) from MoonName where MoonID = ?", {Variant(oldMoon)}).toLong(), 0);
}

TEST_F(MapToolTest, SetUpBoxesHoldTheirLimits) {
    const std::tuple<int, const char*, const char*> pops[] = {
        {0, "5000", "3200"}, {5, "5000", "5000"}, {0, "-3", "0"}, {2, "16", "16"}, {2, "17", "16"}, {1, "abc", "abc"}};
    for (auto [cls, in, out] : pops) EXPECT_EQ(clampPopulationText(cls, in), out) << cls << in;
    EXPECT_EQ(clampIUText("150", "100"), "75");
    EXPECT_EQ(clampIUText("151", "100"), "75");
    EXPECT_EQ(clampIUText("150", "20"), "20");

    ASSERT_NE(open(), nullptr);
    setSpaceMasterMode(true);
    highlight({10, 12});
    auto* number = child<QLineEdit>(*w, "txtGiveSI");
    for (const char* bad : {"abc", "0", "-4", "2.5", "", "3000000000", "1,5"}) {
        dlg.clear();
        number->setText(bad);
        click(*w, "cmdGiveSI");
        EXPECT_FALSE(dlg.messages().empty()) << bad;
    }
    EXPECT_EQ(db().scalar("select count(*) from SystemItem").toLong(), 0);
    // A stock below none is refused with the harm it would do.
    EXPECT_EQ(readNumberBox("-4", kGiveItemsField), std::nullopt);
    EXPECT_EQ(rangeMessage(kGiveItemsField),
              "Number of items must be a whole number from 0 to 2147483647: a system holds no fewer than none of an item");
    number->setText("2");
    click(*w, "cmdGiveSI");
    EXPECT_EQ(db().scalar("select count(*) from SystemItem where NumExpend = 2").toLong(), 2);

    // Give ICN and a net; the rebuild clears the highlight.
    highlight({10});
    click(*w, "cmdGiveICN");
    EXPECT_EQ(item(10, kItemDSBCom), 4);
    EXPECT_EQ(survey("ICNStatus", 10), 5);
    EXPECT_FALSE(w->MapSystems()->find(SystemId(10))->Selected);

    // The buoys are the race's charted warp points there, whatever figure the map's copy holds.
    System forged = *w->MapSystems()->find(SystemId(10));
    forged.WPs = 1000000;
    GiveICN icn{spaceMaster(), kMe, {&forged}};
    ASSERT_TRUE(run(icn).done);
    EXPECT_EQ(item(10, kItemDSBCom), 4);
    EXPECT_EQ(forged.DSBCom, 4);
}

TEST_F(MapToolTest, CyclingVisitsEachSystemOnceThenStartsAgain) {
    ASSERT_NE(open(), nullptr);
    // Unexplored warp points everywhere; Beta is another race's and is passed over.
    click(*w, "cmdCycle5");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(10));
    click(*w, "cmdCycle5");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(12));
    click(*w, "cmdCycle5");
    EXPECT_TRUE(dlg.sawText("Search Complete. Sequence reset. Press Next to restart search"));
    click(*w, "cmdCycle5");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(10));
    child<QCheckBox>(*w, "chkNoAliens")->setChecked(false);
    click(*w, "cmdCycle5");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(11));

    // Fleets: Restart goes back to the first.
    click(*w, "cmdRestart");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(10));
    dlg.clear();
    click(*w, "cmdCycle6");
    EXPECT_TRUE(dlg.sawText("No systems located"));

    System s;
    s.UnColAstPrim = 5, s.AsteroidBelts = 2;
    EXPECT_FALSE(meetsCycleCriterion(s, 6, 3));
    s.AsteroidBelts = 3;
    EXPECT_TRUE(meetsCycleCriterion(s, 6, 3));
    s.DetailedPoints = 199;
    EXPECT_TRUE(meetsCycleCriterion(s, 4, 0));
    s.DetailedPoints = 200;
    EXPECT_FALSE(meetsCycleCriterion(s, 4, 0));
}

TEST_F(MapToolTest, SectorsNeedACapitalAndMayShareAName) {
    ASSERT_NE(open(), nullptr);
    insert("AdminCommand", {{"RaceID", kMe}, {"ACDescription", "Core"}, {"Sector", 1}});
    highlight({10, 12});
    dlg.answers = {Answer::No};
    trigger(10, "mnuNewSector");
    EXPECT_EQ(w->capitalWindow(), nullptr);

    dlg.answers = {Answer::Yes};
    trigger(10, "mnuNewSector");
    QWidget* cap = w->capitalWindow();
    ASSERT_NE(cap, nullptr);
    auto* list = child<QListWidget>(*cap, "lstSystem");
    EXPECT_EQ(items(list), QStringList({"Alpha", "Gamma"}));
    click(*cap, "cmdSave");  // no capital chosen
    EXPECT_TRUE(dlg.sawText("Please choose the capital of the new sector"));

    list->setCurrentRow(1);
    dlg.inputs = {std::nullopt};  // cancelled name
    click(*cap, "cmdSave");
    QApplication::processEvents();
    EXPECT_EQ(db().scalar("select count(*) from AdminCommand where RaceID = 1").toLong(), 1);

    w->MapSystems()->find(SystemId(10))->Selected = true;
    w->MapSystems()->find(SystemId(12))->Selected = true;
    dlg.answers = {Answer::Yes};
    trigger(10, "mnuNewSector");
    cap = w->capitalWindow();
    child<QListWidget>(*cap, "lstSystem")->setCurrentRow(1);
    dlg.inputs = {std::string("Core")};  // the name of a sector the race has
    click(*cap, "cmdSave");
    EXPECT_EQ(db().scalar("select count(*) from AdminCommand where RaceID = 1 and ACDescription = 'Core'").toLong(), 2);
    const long twin = db().scalar("select max(AdminCommandID) from AdminCommand where ACDescription = 'Core'").toLong();
    EXPECT_EQ(survey("SectorID", 10), twin);
    EXPECT_GE(child<QComboBox>(*w, "cboSector")->findData(static_cast<int>(twin)), 0);

    w->MapSystems()->find(SystemId(10))->Selected = true;
    w->MapSystems()->find(SystemId(12))->Selected = true;
    dlg.answers = {Answer::Yes};
    trigger(10, "mnuNewSector");
    cap = w->capitalWindow();
    child<QListWidget>(*cap, "lstSystem")->setCurrentRow(1);
    dlg.inputs = {std::string("Rim")};
    click(*cap, "cmdSave");
    const long sector = db().scalar("select AdminCommandID from AdminCommand where ACDescription = 'Rim'").toLong();
    EXPECT_EQ(db().scalar("select SystemID from AdminCommand where AdminCommandID = ?", {Variant(sector)}).toLong(), 12);
    EXPECT_EQ(survey("SectorID", 10), sector);
    EXPECT_EQ(survey("SectorID", 12), sector);
    EXPECT_EQ(survey("SectorID", 11), 0);
    EXPECT_GE(child<QComboBox>(*w, "cboSector")->findData(static_cast<int>(sector)), 0);

    // A highlighted system the race has no record of (the other race's, in its own sector) is
    // passed over: the rest joins, and the race gains no record of it, nor the other race's a change.
    insert("System", {{"SystemID", 13}, {"GameID", gameID}, {"SystemNumber", 13}, {"SystemTypeID", 3}});
    const long long theirs = insert("AdminCommand", {{"RaceID", kAlien}, {"ACDescription", "Theirs"}, {"Sector", 1}});
    insert("RaceSysSurvey", {{"RaceID", kAlien}, {"SystemID", 13}, {"Name", "Hidden"}, {"SectorID", theirs}});
    auto records = [&] { return db().scalar("select group_concat(RaceID || ':' || SectorID) from RaceSysSurvey where SystemID = 13").toText(); };
    const std::string before = records();
    // Player and referee alike may reuse a name, in any case or spacing: each is a sector of its own.
    auto sectors = [&] { return db().scalar("select count(*) from AdminCommand where RaceID = 1 and Sector <> 0").toLong(); };
    const long sectorsBefore = sectors();
    for (const RaceAccess& x : {playerOf(kMe.value()), spaceMaster()})
        for (const char* name : {"Rim", "rim", " Rim ", "Theirs"}) {
            CreateSector c{x, kMe, name, SystemId(10), {SystemId(13), SystemId(10)}};
            ASSERT_TRUE(run(c).done) << x.spaceMaster() << name;
            EXPECT_EQ(survey("SectorID", 10), c.created.value());
            EXPECT_EQ(db().scalar("select ACDescription from AdminCommand where AdminCommandID = ?", {Variant(c.created)}).toText(), name);
            EXPECT_EQ(records(), before);
        }
    EXPECT_EQ(sectors(), sectorsBefore + 8);
    // The capital is the race's own record, never one it has none of.
    CreateSector unknownCapital{playerOf(kMe.value()), kMe, "Lost", SystemId(13), {SystemId(10)}};
    EXPECT_EQ(run(unknownCapital).refusal, unknownPlaceRefusal(rowKind(SystemId())));
    unknownCapital.access = spaceMaster();
    EXPECT_EQ(run(unknownCapital).refusal, kNoRecordOfSystem);
}

TEST_F(MapToolTest, TransfersNeedTheGiversRightsAndAskBeforeWriting) {
    db().execute("update Race set Password = ? where RaceID = 1", {Variant(HashPassword("mine", 1000))});
    ASSERT_NE(open(), nullptr);
    int picks = 0;
    w->pickReceiver = [&](RaceId giver) {
        ++picks;
        EXPECT_EQ(giver, kMe);
        return kAlien;
    };
    highlight({10});

    // No to the question: nothing asked further.
    dlg.answers = {Answer::No};
    trigger(10, "mnuTransferPop");
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(dlg.shown.size(), 1u);

    // Wrong password: refused before the picker.
    dlg.answers = {Answer::Yes};
    dlg.passwords = {"guess"};
    trigger(10, "mnuTransferPop");
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(db().scalar("select RaceID from Planet where Name = 'Alpha I'").toLong(), kMe.value());

    dlg.answers = {Answer::Yes};
    dlg.passwords = {"mine"};
    trigger(10, "mnuTransferPop");
    EXPECT_EQ(db().scalar("select RaceID from Planet where Name = 'Alpha I'").toLong(), kAlien.value());

    // Knowledge without warp point data adds no warp point rows.
    w->MapSystems()->find(SystemId(10))->Selected = true;
    dlg.answers = {Answer::Yes, Answer::No, Answer::Yes};
    dlg.passwords = {"mine"};
    trigger(10, "mnuTransferInfo");
    EXPECT_EQ(survey("HWPoints", 10, kAlien), 50);
    EXPECT_EQ(db().scalar("select count(*) from RaceWPSurvey where RaceID = 2").toLong(), 0);

    dlg.answers = {Answer::Yes, Answer::Yes, Answer::No};
    dlg.passwords = {"mine"};
    trigger(10, "mnuTransferInfo");
    EXPECT_EQ(db().scalar("select count(*) from RaceWPSurvey where RaceID = 2 and Charted = 1").toLong(), 4);

    // Cancelling the picker changes nothing.
    w->pickReceiver = [](RaceId) { return RaceId(); };
    db().execute("update Planet set RaceID = 1");
    dlg.answers = {Answer::Yes};
    dlg.passwords = {"mine"};
    trigger(10, "mnuTransferPop");
    EXPECT_EQ(db().scalar("select RaceID from Planet where Name = 'Alpha I'").toLong(), kMe.value());
}

TEST_F(MapToolTest, LabelsAreAddedRestyledAndSaved) {
    ASSERT_NE(open(), nullptr);
    child<QComboBox>(*w, "cboViews")->setCurrentIndex(12);
    click(*w, "cmdAddLabel");
    ASSERT_EQ(w->activeLabel(), 1);
    const MapLabel& l = w->MapSystems()->labels()[1];
    EXPECT_EQ(l.Caption, "New Label");
    EXPECT_EQ(l.Xpos, 4500 - w->MapSystems()->view().MapXOffset);
    EXPECT_FLOAT_EQ(l.FontSize, 15.75f);
    child<QLineEdit>(*w, "txtLabelText")->setText("Frontier");
    w->chooseFont = [](const MapLabel& in, QColor) {
        MapLabel out = in;
        out.FontSize = 10;
        out.FontName = "Serif";
        return std::optional<std::pair<MapLabel, QColor>>(std::make_pair(out, QColor(255, 0, 0)));
    };
    click(*w, "cmdFont");
    EXPECT_EQ(w->MapSystems()->labels()[1].Colour, 255u);
    click(*w, "cmdSavePositions");
    EXPECT_EQ(db().scalar("select Caption from MapLabel where RaceID = 1").toText(), "Frontier");
    EXPECT_DOUBLE_EQ(db().scalar("select FontSize from MapLabel where RaceID = 1").toDouble(), 10);
    // A second label takes the last font; a deleted one is not saved.
    click(*w, "cmdAddLabel");
    EXPECT_EQ(w->MapSystems()->labels()[2].FontName, "Serif");
    click(*w, "cmdDeleteLabel");
    click(*w, "cmdSavePositions");
    EXPECT_EQ(db().scalar("select count(*) from MapLabel where RaceID = 1").toLong(), 1);

    // Dragged at zoom 2: the move on screen counts half on the map.
    w->MapSystems()->Zoom(true);
    w->MapSystems()->view().nMapZoom = 2;
    w->MapSystems()->SetSystemPositions();
    MapLabel& first = w->MapSystems()->labels()[1];
    const int32_t x0 = first.Xpos;
    auto* canvas = child<QWidget>(*w, "picMap");
    const QPointF from(first.Left / 15 + 2, first.Top / 15 + 2), to = from + QPointF(40, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    EXPECT_EQ(w->activeLabel(), 1);
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    EXPECT_EQ(w->MapSystems()->labels()[1].Xpos, x0 + 300);
}

TEST_F(MapToolTest, TheLabelTemplateLastsFromOneOpeningToTheNext) {
    ASSERT_NE(open(), nullptr);
    click(*w, "cmdAddLabel");
    w->chooseFont = [](const MapLabel& in, QColor) {
        MapLabel out = in;
        out.FontName = "Serif", out.FontSize = 10, out.FontStrikeOut = true, out.FontBold = false;
        return std::optional<std::pair<MapLabel, QColor>>(std::make_pair(out, QColor(255, 0, 0)));
    };
    click(*w, "cmdFont");
    w->close();
    QApplication::processEvents();
    ASSERT_EQ(frmAltMap::loaded(), nullptr);

    ASSERT_NE(open(), nullptr);
    click(*w, "cmdAddLabel");
    const MapLabel& fresh = w->MapSystems()->labels().back();
    EXPECT_EQ(fresh.FontName, "Serif");
    EXPECT_FLOAT_EQ(fresh.FontSize, 10);
    EXPECT_FALSE(fresh.FontBold);
    EXPECT_TRUE(fresh.FontStrikeOut);
    EXPECT_EQ(fresh.Colour, 255u);
    w->close();
    QApplication::processEvents();

    // Stored labels lend the template their font; strikethrough and colour stay as they were.
    insert("MapLabel", {{"RaceID", kMe}, {"Caption", "Rim"}, {"FontName", "Mono"}, {"FontSize", 12.0},
                        {"FontBold", 1}, {"Colour", 65280}});
    ASSERT_NE(open(), nullptr);
    click(*w, "cmdAddLabel");
    const MapLabel& next = w->MapSystems()->labels().back();
    EXPECT_EQ(next.FontName, "Mono");
    EXPECT_FLOAT_EQ(next.FontSize, 12);
    EXPECT_TRUE(next.FontBold);
    EXPECT_TRUE(next.FontStrikeOut);
    EXPECT_EQ(next.Colour, 255u);
}

TEST_F(MapToolTest, FindSystemAndGridSize) {
    ASSERT_NE(open(), nullptr);
    dlg.inputs = {std::string("gAmMa")};
    click(*w, "cmdFind");
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(12));
    dlg.inputs = {std::nullopt};
    click(*w, "cmdFind");
    EXPECT_TRUE(dlg.sawText("Unable to find"));
    EXPECT_EQ(w->MapSystems()->view().nMapSystemID, SystemId(12));

    auto* grid = child<QLineEdit>(*w, "txtLineUp");
    // Any figure is stored as typed (Line Up itself refuses one that gives no grid); what is no
    // number is refused and stores nothing.
    for (auto [text, stored, taken] : {std::tuple<const char*, double, bool>{"12.5", 12.5, true}, {"abc", 12.5, false},
                                       {"12.5x", 12.5, false}, {"", 12.5, false}, {"-3", -3, true},
                                       {"1e300", 1e300, true}, {"7", 7, true}}) {
        dlg.clear();
        grid->setText(text);
        emit grid->editingFinished();
        EXPECT_DOUBLE_EQ(db().scalar("select RaceGridSize from Race where RaceID = 1").toDouble(), stored) << text;
        EXPECT_EQ(dlg.messages().empty(), taken) << text;
    }
    // A size far beyond the map is read back when the map opens again, and Line Up refuses it.
    grid->setText("1e300");
    emit grid->editingFinished();
    w->close();
    ASSERT_NE(open(), nullptr);
    grid = child<QLineEdit>(*w, "txtLineUp");
    EXPECT_EQ(LeadingNumber(grid->text().toStdString()), 1e300) << grid->text().toStdString();
    dlg.clear();
    click(*w, "cmdLineUp");
    EXPECT_TRUE(dlg.sawText("The grid size must be a number above 0"));
}

TEST_F(MapToolTest, PlanetsViewFollowsTheSurveyAndTheRacesWorlds) {
    const int32_t st = star(12, 3, 0);
    const int32_t comp = star(12, 3, 40);
    planet(comp, "O1", {{"Name", "Far"}, {"EnvValueID", 1}, {"MinContentID", 1}, {"Distance", 2}});
    planet(st, "ST", {{"Name", "Near"}, {"EnvValueID", 1}, {"MinContentID", 1}, {"Distance", 2}});
    db().execute("update RaceSysSurvey set CNHWPoints = 50 where RaceID = 1 and SystemID = 12");
    SetRaceHIValues(RaceId(kMe));
    const PlanetsView v = planetsView(kMe, SystemId(12));
    ASSERT_TRUE(v.surveyed);
    ASSERT_EQ(v.rows.size(), 6u);
    EXPECT_EQ(v.rows[1].cells[0], "Primary");
    EXPECT_EQ(v.rows[2].cells[0], "Near");
    EXPECT_EQ(v.rows[2].cells[3], "?");  // not probed
    EXPECT_EQ(v.rows[3].cells[0], "");
    EXPECT_EQ(v.rows[4].cells[0], "Companion");
    EXPECT_NE(v.rows[5].cells[2], "?");  // companion's non-habitable survey complete
    EXPECT_FALSE(planetsView(kAlien, SystemId(12)).surveyed);

    // Only exactly 50 points survey a class; a type outside the table shows its environment and
    // keeps the grid's own colour.
    for (int points : {49, 51}) {
        db().execute("update RaceSysSurvey set CNHWPoints = ? where RaceID = 1 and SystemID = 12", {points});
        EXPECT_EQ(planetsView(kMe, SystemId(12)).rows[5].cells[2], "?") << points;
    }
    planet(st, "R", {{"Name", "Odd"}, {"EnvValueID", 1}, {"MinContentID", 1}, {"Distance", 3}});
    const PlanetRow odd = planetsView(kMe, SystemId(12)).rows[3];
    EXPECT_EQ(odd.cells[0], "Odd");
    EXPECT_EQ(odd.cells[1], "Hab");
    EXPECT_EQ(odd.cells[2], "-");
    EXPECT_EQ(odd.colour, 0u);
    db().execute("delete from Planet where Name = 'Odd'");

    // A probed system shows populations to the tenth: they grow in single precision.
    db().execute("update RaceSysSurvey set Probe = 1 where RaceID = 1 and SystemID = 12");
    db().execute("update Planet set Population = ? where Name = 'Near'", {Variant(double(2009.4f))});
    EXPECT_EQ(planetsView(kMe, SystemId(12)).rows[2].cells[3], "2009.4");
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapToolTest, ReopeningTheFleetWindowAsksWhenItHasUnsavedEdits) {
    int made = 0;
    services().windows["frmFleets"] = [&](const OpenArgs& a) -> QWidget* {
        ++made;
        auto* f = new QWidget;
        f->setObjectName("frmFleets");
        f->setWindowTitle("Fleets[*]");
        f->setProperty("fleet", static_cast<qlonglong>(a.fleetID.value()));
        f->setAttribute(Qt::WA_DeleteOnClose);
        vt::ui::formLoad(f);
        return f;
    };
    ASSERT_NE(open(), nullptr);
    auto fleetEntry = [&]() -> QAction* {
        w->buildPopup(w->MapSystems()->PopupFor(SystemId(10)));
        auto* sub = w->popupMenu()->findChild<QMenu*>("mnuFleets");
        return sub && !sub->actions().isEmpty() ? sub->actions().first() : nullptr;
    };
    ASSERT_NE(fleetEntry(), nullptr);
    fleetEntry()->trigger();
    ASSERT_EQ(made, 1);
    QWidget* fleets = vt::ui::findForm("frmFleets");
    ASSERT_NE(fleets, nullptr);
    fleets->setWindowModified(true);
    dlg.answers = {Answer::No};
    fleetEntry()->trigger();
    EXPECT_TRUE(dlg.sawText("has changes that are not saved"));
    EXPECT_EQ(made, 1);
    dlg.answers = {Answer::Yes};
    fleetEntry()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(made, 2);
    ASSERT_NE(vt::ui::findForm("frmFleets"), nullptr);
    vt::ui::findForm("frmFleets")->close();
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST(WarpPointDiagram, DotsSitOnTheClockFace) {
    const auto east = warpPointDot(30, 4, 11);
    ASSERT_TRUE(east);
    EXPECT_EQ(std::make_tuple(east->x, east->y, east->red), std::make_tuple(3070, 1325, false));
    const auto north = warpPointDot(10, 1, 12);
    ASSERT_TRUE(north);
    EXPECT_EQ(std::make_tuple(north->x, north->y, north->red), std::make_tuple(1750, 885, true));
    EXPECT_FALSE(warpPointDot(10, 13, 1));
    EXPECT_FALSE(warpPointDot(10, 0, 1));
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapTest, TransferredWarpPointsAreExploredOnlyWhereBothEndsAreKnown) {
    system(10, "Alpha", 0, 0);
    system(12, "Gamma", 900, 0);
    system(13, "Delta", 1800, 0);
    const int32_t a = warpPoint(10, 2, 1), b = warpPoint(12, 2, 1), c = warpPoint(12, 3, 1), d = warpPoint(13, 3, 1);
    link(a, b);
    link(c, d);
    SystemList list(kMe);
    setCurrentGameTurn(4);  // the month the receiver discovers them in
    TransferSystems give{playerOf(kMe.value()), kMe, kAlien, {*list.find(SystemId(10)), *list.find(SystemId(12))}, true, false};
    ASSERT_TRUE(run(give).done);
    // Another race cannot give them, nor may a race give to itself.
    TransferSystems foreign{playerOf(kAlien.value()), kMe, kAlien, give.systems, true, false};
    EXPECT_EQ(run(foreign).refusal, kGiveAwayRefused);
    TransferSystems itself{playerOf(kMe.value()), kMe, kMe, give.systems, true, false};
    EXPECT_EQ(run(itself).refusal, kNoReceivingRace);
    auto flags = [&](int32_t wp) {
        auto rs = db().openRecordset("select Charted, Explored from RaceWPSurvey where RaceID = 2 and WarpPointID = ?",
                                     {Variant(wp)}, RecordsetType::Snapshot);
        return rs.eof() ? std::make_pair(-1L, -1L) : std::make_pair(static_cast<long>(rs["Charted"].toLong()), static_cast<long>(rs["Explored"].toLong()));
    };
    EXPECT_EQ(flags(a), std::make_pair(1L, 1L));
    EXPECT_EQ(flags(b), std::make_pair(1L, 1L));
    EXPECT_EQ(flags(c), std::make_pair(1L, 0L));  // Delta was not given: where c leads stays unknown
    EXPECT_EQ(flags(d), std::make_pair(-1L, -1L));
    EXPECT_EQ(db().scalar("select TurnDiscovered from RaceSysSurvey where RaceID = 2 and SystemID = 12").toLong(), 4);
}

// What the receiver learns is the giver's record, whatever the map's copy of it says.
TEST_F(MapTest, TransferredSurveyKnowledgeIsTheGiversRecordNotTheMapsCopy) {
    system(10, "Alpha", 0, 0);
    db().execute("UPDATE RaceSysSurvey SET RoughPoints = 120, DetailedPoints = 60, HWPoints = 30 WHERE RaceID = ? AND SystemID = 10", {Variant(kMe.value())});
    SystemList list(kMe);
    System s = *list.find(SystemId(10));
    s.RoughPoints = 200, s.DetailedPoints = 200, s.HWPoints = 50;
    TransferSystems give{playerOf(kMe.value()), kMe, kAlien, {s}, true, true};
    ASSERT_TRUE(run(give).done);
    const auto points = [&](const char* column) {
        return db().scalar(std::string("select ") + column + " from RaceSysSurvey where RaceID = ? and SystemID = 10", {Variant(kAlien.value())}).toLong();
    };
    EXPECT_EQ(points("RoughPoints"), 120);
    EXPECT_EQ(points("DetailedPoints"), 60);
    EXPECT_EQ(points("HWPoints"), 30);
}

TEST_F(MapTest, OrderOfBattleNamesCarriedCraftAndItemsFromTheRules) {
    system(12, "Gamma", 0, 0);
    const auto zeta = test::expendable(db(), "zeta Fighter", 2), alpha = test::expendable(db(), "Alpha Fighter", 2);
    const auto buoy = test::expendable(db(), "Buoy", 4);
    const int32_t f = fleet(12, 1, 1);
    const auto cls = insert("ShipClass", {{"RaceID", kMe}, {"ClassName", "Carrier"}, {"HangarBays", 2.0}});
    const auto ship = insert("Ship", {{"RaceID", kMe}, {"FleetID", f}, {"ShipClassID", cls}, {"ShipName", "Ark"},
                                      {"CrewGradeID", 3}});
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", zeta}, {"Number", 2}});
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", alpha}, {"Number", 1}});
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", 99999}, {"Number", 7}});  // not in the rules: not shown
    const auto group = insert("ItemGroup", {{"RaceID", kMe}, {"SystemID", 12}, {"ItemGroupName", "Picket"}, {"BodyName", "Gamma I"}});
    insert("GroupItems", {{"ItemGroupID", group}, {"ExpendID", buoy}, {"Amount", 2}});
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", 12}, {"ExpendID", buoy}, {"NumExpend", 5}});

    const auto tree = orderOfBattle(kMe, SystemId(12));
    ASSERT_EQ(tree.size(), 3u);
    ASSERT_EQ(tree[0].children.size(), 1u);
    EXPECT_EQ(tree[0].children[0].text, "1x Carrier");
    ASSERT_EQ(tree[0].children[0].children.size(), 1u);
    const OOBNode& ark = tree[0].children[0].children[0];
    EXPECT_EQ(ark.text, "Ark - Green");
    ASSERT_EQ(ark.children.size(), 2u);
    EXPECT_EQ(ark.children[0].text, "1x Alpha Fighter");  // by name, without regard to case
    EXPECT_EQ(ark.children[1].text, "2x zeta Fighter");
    EXPECT_EQ(ark.children[0].tag, "X" + std::to_string(ship));
    EXPECT_EQ(tree[1].text, "Picket (Gamma I)");
    ASSERT_EQ(tree[1].children.size(), 1u);
    EXPECT_EQ(tree[1].children[0].text, "2x Buoy");
    ASSERT_EQ(tree[2].children.size(), 1u);
    EXPECT_EQ(tree[2].children[0].text, "3x Buoy");  // what no group holds
}

TEST_F(MapTest, GivableItemsAreTheRacesItemTechsByLevelAndName) {
    // name, item type, tech level, tech-level limited, known to the race
    const std::tuple<const char*, int, int, bool, bool> items[] = {
        {"beta Mine", 4, 0, false, true},  {"Alpha Mine", 4, 0, true, true}, {"Heavy Buoy", 4, 2, false, true},
        {"Probe", 4, 3, true, true},       {"Fighter", 2, 0, false, true},   {"Unknown", 4, 0, false, false},
    };
    for (const auto& [name, type, level, limited, known] : items) {
        const auto item = test::expendable(db(), name, type);
        const Variant tech = db().scalar("select TechSystemID from Expendables where ExpendID = ?", {Variant(item)});
        db().execute("update TechSystem set TechLevel = ?, NoteID = ? where TechSystemID = ?",
                     {Variant(level), Variant(limited ? noteId(NoteKind::TechLevelLimited).value() : 0), tech});
        if (known) insert("RaceTech", {{"RaceID", kMe}, {"TechID", tech}});
    }
    reloadRules();
    std::vector<std::string> names;
    for (const auto& [item, name] : givableItems(kMe)) names.push_back(name);
    // The race is at tech level 1: a limited tech above it is not given.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha Mine", "beta Mine", "Heavy Buoy"}));
    EXPECT_TRUE(givableItems(RaceId(99)).empty());
}

// Items, nets, communication networks and populations given from nothing are the referee's: the
// race's own player is refused and nothing is written; the Space Master gives them.
TEST_F(MapTest, FreeGrantsAreTheSpaceMastersEvenToTheRacesOwnPlayer) {
    system(10, "Alpha", 0, 0);
    SystemList list(kMe);
    std::vector<System*> systems{list.find(SystemId(10))};
    PopPlan plan;
    plan[0].ticked = true;
    const std::vector<std::pair<const char*, std::function<CommandResult(const RaceAccess&)>>> grants = {
        {"giveSystemItem", [&](const RaceAccess& x) { GiveSystemItem c{x, kMe, systems, kItemDSBCom, 3}; return run(c); }},
        {"giveSensorNet", [&](const RaceAccess& x) { GiveSensorNet c{x, kMe, systems, SensorNetId()}; return run(c); }},
        {"giveICN", [&](const RaceAccess& x) { GiveICN c{x, kMe, systems}; return run(c); }},
        {"populateSystems", [&](const RaceAccess& x) { PopulateSystems c{x, kMe, systems, plan}; return run(c); }},
    };
    auto everything = [&] {
        std::string out;
        for (const char* t : {"SystemItem", "RaceSysSurvey", "Planet"}) {
            auto rs = db().openRecordset(std::string("select * from ") + t, {}, RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c) out += rs.field(c).toTextOr("null") + ",";
        }
        return out;
    };
    for (const auto& [name, grant] : grants) {
        const std::string before = everything();
        EXPECT_EQ(grant(playerOf(kMe.value())).refusal, kRefereeOnly) << name;
        EXPECT_EQ(everything(), before) << name;
        EXPECT_TRUE(grant(spaceMaster()).done) << name;
    }
    EXPECT_GT(db().scalar("select count(*) from SystemItem where RaceID = ?", {Variant(kMe)}).toLong(), 0);
}

TEST_F(MapTest, AnEmptyGalaxyGivesEmptyViewsAndNoSearchResult) {
    SystemList list(kMe);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(nextCycleSystem(list, 1, SystemId(), true, 0), SystemId());
    EXPECT_TRUE(orderOfBattle(kMe, SystemId(99)).empty());
    EXPECT_FALSE(planetsView(kMe, SystemId(99)).surveyed);
    GiveICN icn{spaceMaster(), kMe, {}};
    EXPECT_TRUE(run(icn).done);
    GiveSensorNet net{spaceMaster(), kMe, {}, SensorNetId(1)};
    EXPECT_TRUE(run(net).done);
    GiveSensorNet missing{spaceMaster(), kMe, {}, SensorNetId(9999)};
    EXPECT_EQ(run(missing).refusal, goneRefusal(rowKind(SensorNetId())));
    TransferPops none{spaceMaster(), kMe, kAlien, {}};
    EXPECT_TRUE(run(none).done);
    EXPECT_EQ(none.changed, 0);
    EXPECT_EQ(db().scalar("select count(*) from SystemItem").toLong(), 0);
}

// A buoy, a note and a sensor net naming a system or a net that is not there were stored as
// rows that name nothing; a player's at a system his race has no record of, or of another game,
// told him of it; a quote below nothing paid the race. Each is refused and the file keeps every
// row as it was.
TEST_F(MapTest, PlacesAndNetsThatNameNothingOrAreUnknownAreRefusedAndStoreNothing) {
    system(10, "Alpha", 0, 0);
    insert("System", {{"SystemID", 11}, {"GameID", gameID}, {"SystemNumber", 11}, {"SystemTypeID", 3}});
    const long long elsewhere = insert("Game", {{"GameName", "Elsewhere"}});
    insert("System", {{"SystemID", 12}, {"GameID", elsewhere}, {"SystemNumber", 12}, {"SystemTypeID", 3}});
    auto everything = [&] {
        std::string out;
        auto tables = db().openRecordset("select name from sqlite_master where type = 'table' order by name", {}, RecordsetType::Snapshot);
        for (; !tables.eof(); tables.moveNext()) {
            const std::string t = tables.field(0).toText();
            out += t + ":";
            auto rs = db().openRecordset("select * from \"" + t + "\"", {}, RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c) out += rs.field(c).toTextOr("null") + ",";
        }
        return out;
    };
    const std::string gone = goneRefusal(rowKind(SystemId())), unknown = unknownPlaceRefusal(rowKind(SystemId())),
                      otherGame = otherGameRefusal(rowKind(SystemId()));
    struct Case {
        const char* name;
        std::function<CommandResult(const RaceAccess&)> attempt;
        std::string refusal;
        bool playerOnly = false;  // the referee may act where the race has no record
    };
    const Case cases[] = {
        {"placeBuoy gone", [](const RaceAccess& x) { hexmap::PlaceBuoy c{x, kMe, SystemId(9999), {1, 1}, {}}; return run(c); }, gone},
        {"placeBuoy unknown", [](const RaceAccess& x) { hexmap::PlaceBuoy c{x, kMe, SystemId(11), {1, 1}, {}}; return run(c); }, unknown, true},
        {"placeBuoy other game", [](const RaceAccess& x) { hexmap::PlaceBuoy c{x, kMe, SystemId(12), {1, 1}, {}}; return run(c); }, otherGame},
        {"saveSystemNote gone", [](const RaceAccess& x) { SaveSystemNote c{x, kMe, SystemId(9999), "Pirates"}; return run(c); }, gone},
        {"saveSystemNote unknown", [](const RaceAccess& x) { SaveSystemNote c{x, kMe, SystemId(11), "Pirates"}; return run(c); }, unknown, true},
        {"saveSystemNote other game", [](const RaceAccess& x) { SaveSystemNote c{x, kMe, SystemId(12), "Pirates"}; return run(c); }, otherGame},
        {"buySensorNet net gone", [](const RaceAccess& x) { BuySensorNet c{x, kMe, SystemId(10), SensorNetId(9999)}; return run(c); },
         goneRefusal(rowKind(SensorNetId()))},
        {"buySensorNet no net", [](const RaceAccess& x) { BuySensorNet c{x, kMe, SystemId(10), SensorNetId()}; return run(c); }, kNoSuchNet},
        {"buySensorNet system gone", [](const RaceAccess& x) { BuySensorNet c{x, kMe, SystemId(9999), SensorNetId(1)}; return run(c); }, gone},
        {"buySensorNet other game", [](const RaceAccess& x) { BuySensorNet c{x, kMe, SystemId(12), SensorNetId(1)}; return run(c); }, otherGame},
        {"buySensorNet unknown", [](const RaceAccess& x) { BuySensorNet c{x, kMe, SystemId(11), SensorNetId(1)}; return run(c); }, unknown, true},
        {"buyDSBCom unknown", [](const RaceAccess& x) { BuyDSBCom c{x, kMe, SystemId(11)}; return run(c); }, unknown, true},
    };
    for (const Case& c : cases) {
        for (const RaceAccess& x : {playerOf(kMe.value()), spaceMaster()}) {
            if (c.playerOnly && x.spaceMaster()) continue;
            const std::string before = everything();
            const CommandResult r = c.attempt(x);
            EXPECT_FALSE(r.done) << c.name;
            EXPECT_EQ(r.refusal, c.refusal) << c.name;
            EXPECT_EQ(everything(), before) << c.name;
        }
    }
    // The same commands at the race's own system are stored.
    hexmap::PlaceBuoy buoy{playerOf(kMe.value()), kMe, SystemId(10), {1, 1}, {}};
    EXPECT_TRUE(run(buoy).done);
    SaveSystemNote note{playerOf(kMe.value()), kMe, SystemId(10), "Pirates"};
    EXPECT_TRUE(run(note).done);
    BuySensorNet net{playerOf(kMe.value()), kMe, SystemId(10), SensorNetId(1)};
    EXPECT_TRUE(run(net).done);
}

}  // namespace
}  // namespace vt::test
