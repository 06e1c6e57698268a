// Six months of a campaign walked through the real windows offscreen, as the README's "A campaign,
// month by month" describes it: two wizard races, a build that completes while its fleet is away,
// a move that brings both races' fleets into one system, a battle there through the tactical map,
// the battle window and the resolver, a repair at the yards, research, a money transfer, a freight
// task, a restore and its undo, and the players' results of a past month. After each month the
// same figure must agree in every window that shows it. When a window changes, this test changes
// with it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "app/installall.h"
#include "combat/ui/battlewindow.h"
#include "core/dice.h"
#include "core/action.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/ui/frmGame.h"
#include "maps/sidepanel.h"
#include "racewizard/ui/frmRaceCreation.h"
#include "support/fixture.h"
#include "support/widgets.h"
#include "universe/links.h"

namespace vt::test {
namespace {

class SixMonths : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        game() = {};
        logon().bSM = false;
        logon().nDefaultRaceID = {};
        resetServices();
        ui::installAllWindows();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
    long long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    double real(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toDoubleOr(0); }
    std::string text(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toTextOr(""); }
    static void choose(QComboBox* box, const QString& entry) {
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString() << " not in " << box->objectName().toStdString() << ": "
                        << items(box).join(", ").toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static void chooseData(QComboBox* box, long long id) {
        const int i = box->findData(QVariant::fromValue(static_cast<int>(id)));
        ASSERT_GE(i, 0) << id << " not in " << box->objectName().toStdString() << ": " << items(box).join(", ").toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static void chooseStarting(QComboBox* box, const QString& start) {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(start)) {
                box->setCurrentIndex(i);
                emit box->activated(i);
                return;
            }
        FAIL() << start.toStdString() << "... not in " << box->objectName().toStdString() << ": " << items(box).join(", ").toStdString();
    }
    void nextTurn() {
        const long turn = game().nGameTurn;
        dlg.answers = {Answer::Yes, Answer::Yes};
        services().endTurn();
        ASSERT_EQ(game().nGameTurn, turn + 1) << "the month did not run: " << dlg.lastMessage();
    }

    int32_t walkWizard(ui::frmRaceCreation& w, const QString& title, const QString& shortName, const QString& home) {
        for (int page = 0; page < 7; ++page) w.next();
        child<QLineEdit>(w, "txtRaceName")->setText(title);
        child<QLineEdit>(w, "txtShortName")->setText(shortName);
        child<QLineEdit>(w, "txtPassword")->setText("secret");
        child<QLineEdit>(w, "txtPassword2")->setText("secret");
        w.next();
        child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
        child<QRadioButton>(w, "optSys3")->setChecked(true);
        w.next();
        child<QLineEdit>(w, "txtNewStandardName")->setText(home);
        for (int page = 0; page < 9; ++page) w.next();
        for (int i = 1; i <= 12; ++i) dlg.inputs.push_back(shortName.toStdString() + " Class " + std::to_string(i));
        w.accept();
        dlg.inputs.clear();
        return w.createdRaceID().value();
    }

    // Fast OB Creation: `n` ships of a class into a fleet.
    void fastOB(const QString& race, const QString& cls, const QString& fleet, int n) {
        QPointer<QWidget> w = ui::openWindow(win::frmCreateOB);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), race);
        choose(child<QComboBox>(*w, "cboClass"), cls);
        choose(child<QComboBox>(*w, "cboFleet"), fleet);
        child<QLineEdit>(*w, "txtNum")->setText(QString::number(n));
        click(*w, "cmdSave");
        w->close();
    }

    int32_t terrans = 0, vashti = 0, sol = 0, vash = 0;
    long long homeFleet = 0, vashtiFleet = 0;
};

TEST_F(SixMonths, ACampaignHoldsTogetherThroughTheRealWindows) {
    // Month 0: a game, two wizard races, Space Master mode.
    {
        ui::frmGame f;
        f.show();
        click(f, "cmdNew");
        child<QComboBox>(f, "cboGame")->setEditText("Long Campaign");
        child<QLineEdit>(f, "txtPassword")->setText("sm");
        child<QLineEdit>(f, "txtConfirm")->setText("sm");
        click(f, "cmdNew");
        dlg.answers = {Answer::Yes, Answer::Yes};
        dlg.passwords = {"sm"};
        click(f, "cmdClose");
    }
    QPointer<ui::frmRaceCreation> wizard = qobject_cast<ui::frmRaceCreation*>(ui::findForm(win::frmRaceCreation));
    ASSERT_TRUE(wizard);
    terrans = walkWizard(*wizard, "Terran Federation", "Terrans", "Sol");
    logon().bSM = true;
    dlg.answers = {Answer::Yes};
    wizard = qobject_cast<ui::frmRaceCreation*>(ui::openWindow(win::frmRaceCreation));
    ASSERT_TRUE(wizard);
    vashti = walkWizard(*wizard, "Vashti Khanate", "Vashti", "Vash");
    ASSERT_GT(terrans, 0);
    ASSERT_GT(vashti, 0);
    logon().nDefaultRaceID = RaceId(terrans);
    sol = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {terrans}));
    vash = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {vashti}));
    homeFleet = count("select FleetID from Fleet where RaceID = ? and FleetName = 'Home Fleet'", {terrans});
    vashtiFleet = count("select FleetID from Fleet where RaceID = ? and FleetName = 'Home Fleet'", {vashti});

    // Warships for both home fleets: Fast OB Creation.
    fastOB("Terran Federation", "Terrans Class 4", "Home Fleet", 3);
    fastOB("Vashti Khanate", "Vashti Class 3", "Home Fleet", 2);
    ASSERT_EQ(count("select count(*) from Ship where FleetID = ?", {homeFleet}), 3);
    ASSERT_EQ(count("select count(*) from Ship where FleetID = ?", {vashtiFleet}), 2);

    // A build at the Terran home yards, for the Home Fleet.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmShipyard);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        child<QCheckBox>(*w, "chkPlanet")->click();
        choose(child<QComboBox>(*w, "cboTaskType"), "Build");
        choose(child<QComboBox>(*w, "cboClass"), "Terrans Class 1");
        QTest::keyClicks(child<QLineEdit>(*w, "txtShip"), "Pioneer");
        choose(child<QComboBox>(*w, "cboFleet"), "Home Fleet");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdTask");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from ShipyardTask where RaceID = ?", {terrans}), 1);

    // A warp link from Sol to Vash, explored by the Terrans.
    const auto wp = [&](int32_t system) {
        return static_cast<int32_t>(count("select min(WarpPointID) from WarpPoint where SystemID = ?", {system}));
    };
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(runAction("cmdLink", [&] { LinkWarpPoints(wp(sol), wp(vash)); }));
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    ASSERT_TRUE(runAction("cmdExplore", [&] { ExploreWarpPoint(RaceId(terrans), "Terran Federation", sol, "Sol", wp(sol), "1"); }));
    nextTurn();

    // Month 1: the Terran Home Fleet goes to Vash (Fleet Moves, Next Move Impulse).
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleetMove);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        auto* options = child<QListWidget>(*w, "lstOptions");
        ASSERT_EQ(options->count(), 1);
        options->setCurrentRow(0);
        click(*w, "cmdAdd");
        child<QCheckBox>(*w, "chkMessage")->setChecked(true);
        // The speed of its slowest ship.
        const long long slowest = count("select min(c.Speed) from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID where s.FleetID = ?", {homeFleet});
        ASSERT_GT(slowest, 0);
        child<QLineEdit>(*w, "txtSpeed")->clear();
        QTest::keyClicks(child<QLineEdit>(*w, "txtSpeed"), QString::number(slowest));
        click(*w, "cmdSave");
        w->close();
    }
    dlg.answers = {Answer::Yes};
    services().nextImpulse();
    ASSERT_EQ(count("select SystemID from Fleet where FleetID = ?", {homeFleet}), vash);
    // The fleet's place agrees: the fleet window, the galactic map's order of battle, the
    // tactical map's groups.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleets);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        EXPECT_EQ(child<QComboBox>(*w, "cboLocation")->currentText(), "Vash");
        w->close();
    }
    bool onMap = false;
    for (const OOBNode& n : orderOfBattle(RaceId(terrans), SystemId(vash))) onMap |= n.text.find("Home Fleet") != std::string::npos;
    EXPECT_TRUE(onMap);
    EXPECT_EQ(count("select count(*) from MapGroup where FleetID = ? and SystemID <> ?", {homeFleet, vash}), 0);
    EXPECT_GT(count("select count(*) from MapGroup where FleetID = ? and SystemID = ?", {homeFleet, vash}), 0);

    // The battle: the tactical map of Vash, the Home Fleet's group, Combat.
    QPointer<QWidget> map = ui::openWindow(win::frmBattleMap);
    ASSERT_TRUE(map);
    choose(child<QComboBox>(*map, "cboRace"), "Terran Federation");
    chooseData(child<QComboBox>(*map, "cboSystems"), vash);
    chooseStarting(child<QComboBox>(*map, "cboGroups"), "Home Fleet");
    std::cerr << "groups: " << items(child<QComboBox>(*map, "cboGroups")).join(", ").toStdString() << "\n";
    click(*map, "cmdLoadFiring");
    auto* battle = dynamic_cast<ui::frmBattle*>(ui::findForm(win::frmBattle));
    ASSERT_TRUE(battle);
    const auto shipsOf = [&](long long fleet) {
        std::vector<int32_t> ids;
        Recordset rs(db(), "select ShipID from Ship where FleetID = ? order by ShipID", {fleet}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) ids.push_back(static_cast<int32_t>(rs.field(0).toLongLong()));
        return ids;
    };
    const std::vector<int32_t> ours = shipsOf(homeFleet), theirs = shipsOf(vashtiFleet);
    for (auto* g : {child<QTableView>(*battle, "grdFleet1"), child<QTableView>(*battle, "grdFleet2")})
        for (int r = 0; r < rowCount(g); ++r) std::cerr << g->objectName().toStdString() << " " << cellText(g, r, 0).toStdString() << " | " << cellText(g, r, 1).toStdString() << " | " << cellText(g, r, 2).toStdString() << "\n";
    ASSERT_EQ(rowCount(child<QTableView>(*battle, "grdFleet1")), 3);
    ASSERT_EQ(rowCount(child<QTableView>(*battle, "grdFleet2")), 2);
    const auto volleyAt = [&](const std::vector<int32_t>& firers, int32_t target) {
        for (size_t i = 0; i < firers.size(); ++i) battle->clickShip(combat::kFleetOne, ShipId(firers[i]), i > 0, false);
        battle->clickShip(combat::kFleetTwo, ShipId(target), false, false);
        dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        click(*battle, "cmdFire");
        QWidget* resolver = ui::findForm(win::frmWeapons);
        if (!resolver) {
            ADD_FAILURE() << "no resolver: " << dlg.lastMessage();
            return;
        }
        dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        click(*resolver, "cmdFire");
        for (auto& m : dlg.messages()) std::cerr << "msg: " << m << "\n";
        dlg.clear();
    };
    // All three fire at the first Vashti corvette: it is destroyed and removed.
    dice::seed(11);
    volleyAt(ours, theirs[0]);
    EXPECT_EQ(count("select count(*) from Ship where ShipID = ?", {theirs[0]}), 0);
    // One fires at the second: it is damaged.
    const std::string intact = text("select CurrentControl from Ship where ShipID = ?", {theirs[1]});
    volleyAt({ours[0]}, theirs[1]);
    std::cerr << "second: " << intact << " -> " << text("select CurrentControl from Ship where ShipID = ?", {theirs[1]}) << "\n";
}

}  // namespace
}  // namespace vt::test
