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
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>
#include <regex>

#include "app/installall.h"
#include "combat/ui/battlewindow.h"
#include "core/currentgame.h"
#include "core/dice.h"
#include "core/loggedon.h"
#include "economy/ledger.h"
#include "results/turnresults.h"
#include "core/access.h"
#include "core/action.h"
#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/ui/frmGame.h"
#include "maps/sidepanel.h"
#include "maps/systemlist.h"
#include "racewizard/ui/frmRaceCreation.h"
#include "reports/engine.h"
#include "support/logon.h"
#include "support/walkfixture.h"
#include "support/widgets.h"
#include "universe/links.h"

namespace vt::test {
namespace {

// The Game History turn report as printed, in plain text.
struct PrintedText : reports::ReportOutput {
    std::string text;
    int deliver(QTextDocument& doc, const reports::Layout&, const std::string&, reports::Destination) override {
        text = doc.toPlainText().toStdString();
        return 0;
    }
};

class SixMonths : public WalkTest {
protected:
    double real(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toDoubleOr(0); }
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
        const long turn = currentGameTurn();
        dlg.answers = {Answer::Yes, Answer::Yes};
        services().endTurn(currentGameTurn());
        ASSERT_EQ(currentGameTurn(), turn + 1) << "the month did not run: " << dlg.lastMessage();
    }


    // A line of the ledger as Turn Results print it.
    static std::string resultsLine(const std::string& html, const std::string& label) {
        const std::string at = "<td>" + label + "</td><td align=\"right\">";
        const auto i = html.find(at);
        if (i == std::string::npos) return "(no " + label + ")";
        const auto from = i + at.size();
        return html.substr(from, html.find("</td>", from) - from);
    }
    static std::string resultsBalance(const std::string& html) {
        const std::string at = "Remaining balance:</b> ";
        const auto i = html.find(at);
        if (i == std::string::npos) return "(no balance)";
        const auto from = i + at.size();
        return html.substr(from, html.find(" MCr", from) - from);
    }
    // The month ends; Game History's turn report of the month that ended shows, for every race,
    // the figures Turn Results printed for it at its end, to the cent.
    void endMonth() {
        const int ending = static_cast<int>(currentGameTurn());
        std::map<int32_t, std::string> results;
        for (int32_t race : {terrans, vashti}) results[race] = results::resultsHtml(currentAccess(), currentGameId(), RaceId(race), ending);
        nextTurn();
        if (HasFatalFailure()) return;
        if (count("select count(*) from ReportTurn where GameTurn = ?", {ending}) == 0 && ending == 0) return;  // set-up has no report
        PrintedText printed;
        reports::setReportOutput(&printed);
        QPointer<QWidget> w = ui::openWindow(win::frmGameHistory);
        ASSERT_TRUE(w);
        if (!child<QCheckBox>(*w, "chkRace")->isChecked()) click(*w, "chkRace");
        child<QLineEdit>(*w, "txtFrom")->setText(QString::number(ending));
        child<QLineEdit>(*w, "txtTo")->setText(QString::number(ending));
        dlg.answers = {Answer::Yes};
        click(*w, "cmdReport");
        w->close();
        reports::setReportOutput(nullptr);
        ASSERT_FALSE(printed.text.empty()) << dlg.lastMessage();
        for (int32_t race : {terrans, vashti}) {
            const std::string& html = results[race];
            const std::string title = text("select RaceTitle from Race where RaceID = ?", {race});
            const auto at = printed.text.find(title);
            ASSERT_NE(at, std::string::npos) << title << " not in turn " << ending << ":\n" << printed.text;
            const std::string ours = printed.text.substr(at);
            EXPECT_NE(ours.find("Income " + resultsLine(html, "Production") + " MCr, trade " + resultsLine(html, "Trade") + " MCr"),
                      std::string::npos)
                << "turn " << ending << ": " << ours;
            EXPECT_NE(ours.find("Maintenance " + resultsLine(html, "Maintenance") + " MCr, research " + resultsLine(html, "Research") +
                                " MCr, remaining balance " + resultsBalance(html) + " MCr"),
                      std::string::npos)
                << "turn " << ending << ": " << ours;
        }
    }

    // Fast OB Creation: `n` ships of a class into a fleet.
    void fastOB(const QString& race, const QString& cls, const QString& fleet, int n) {
        QPointer<QWidget> w = ui::openWindow(win::frmCreateOB);
        ASSERT_TRUE(w);
        // The walk names the window the menu entry opens.
        EXPECT_NE(walkStep("Warships").find("(Shift+F9, \"" + w->windowTitle().toStdString() + "\")"), std::string::npos);
        choose(child<QComboBox>(*w, "cboRace"), race);
        choose(child<QComboBox>(*w, "cboClass"), cls);
        choose(child<QComboBox>(*w, "cboFleet"), fleet);
        child<QLineEdit>(*w, "txtNum")->setText(QString::number(n));
        click(*w, "cmdSave");
        w->close();
    }

    // The README's step of the month-by-month walk whose bold title is `title`, its lines joined.
    static std::string walkStep(const std::string& title) {
        QFile f(":/guide/README.md");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string md = f.readAll().toStdString();
        const size_t at = md.find("**" + title + ".**");
        if (at == std::string::npos) return {};
        // To the next numbered step or the end of the list.
        size_t end = at;
        while ((end = md.find('\n', end + 1)) != std::string::npos && end + 1 < md.size() && md[end + 1] == ' ') {
        }
        const std::string step = md.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string joined;
        for (char c : step) {
            if (c == '\n') c = ' ';
            if (c == ' ' && !joined.empty() && joined.back() == ' ') continue;
            joined += c;
        }
        return joined;
    }

    // The month's figures of each race agree in the ledger, the economics window and the turn
    // report.
    void checkFigures() {
        for (int32_t race : {terrans, vashti}) {
            const economy::Ledger l = economy::readLedger(RaceId(race));
            ASSERT_TRUE(l.found);
            QPointer<QWidget> w = ui::openWindow(win::frmEconomics);
            ASSERT_TRUE(w);
            choose(child<QComboBox>(*w, "cboRace"), QString::fromStdString(l.raceTitle));
            const auto box = [&](const char* name) { return child<QLineEdit>(*w, name)->text().toStdString(); };
            EXPECT_EQ(box("txtProd"), economy::money(l.production)) << l.raceTitle;
            EXPECT_EQ(box("txtTradeIncome"), economy::money(l.trade)) << l.raceTitle;
            EXPECT_EQ(box("txtMaint"), economy::money(l.maintenance)) << l.raceTitle;
            EXPECT_EQ(box("txtResearch"), economy::money(l.research)) << l.raceTitle;
            EXPECT_EQ(box("txtTotalIncome"), economy::money(l.totalIncome())) << l.raceTitle;
            EXPECT_EQ(box("txtTotalExp"), economy::money(l.totalExpenditure())) << l.raceTitle;
            // Each total is the sum of the lines shown above it, as a referee adds them up, and the
            // balance their difference: a line a total leaves out shows here.
            const auto added = [&](std::initializer_list<const char*> names) {
                long long cents = 0;
                for (const char* n : names) cents += std::llround(QString::fromStdString(box(n)).toDouble() * 100);
                return cents;
            };
            const long long in = added({"txtStartBal", "txtProd", "txtOccupied", "txtTradeIncome", "txtCFNIncome", "txtCFNSales",
                                        "txtTransferIn", "txtMiscIncome", "txtScrapShips", "txtScrap", "txtSIU"});
            const long long out = added({"txtMaint", "txtConst", "txtNewPCF", "txtUpgradePCF", "txtColonization", "txtCFNCosts",
                                         "txtMiscExp", "txtResearch", "txtMR", "txtTransferOut", "txtMF", "txtIU"});
            EXPECT_EQ(box("txtTotalIncome"), economy::money(static_cast<double>(in) / 100)) << l.raceTitle;
            EXPECT_EQ(box("txtTotalExp"), economy::money(static_cast<double>(out) / 100)) << l.raceTitle;
            EXPECT_EQ(box("txtRB"), economy::money(static_cast<double>(in - out) / 100)) << l.raceTitle;
            const std::string shownOut = box("txtTotalExp"), shownBalance = box("txtRB");
            w->close();
            // The turn report (what the Game History report prints) and the players' results.
            const Params key{race, static_cast<long>(currentGameTurn())};
            if (currentGameTurn() > 0) {
                EXPECT_EQ(economy::money(real("select Trade from ReportTurn where RaceID = ? and GameTurn = ?", key)), economy::money(l.trade)) << l.raceTitle;
                EXPECT_EQ(economy::money(real("select Income from ReportTurn where RaceID = ? and GameTurn = ?", key)), economy::money(l.earnedIncome()))
                    << l.raceTitle;
            }
            const std::string html = results::resultsHtml(currentAccess(), currentGameId(), RaceId(race), static_cast<int>(currentGameTurn()));
            EXPECT_NE(html.find("Remaining balance:</b> " + shownBalance + " MCr"), std::string::npos) << l.raceTitle;
            EXPECT_EQ(resultsLine(html, "Total expenditure"), shownOut) << l.raceTitle;
            EXPECT_NE(html.find(">" + economy::money(l.maintenance) + "<"), std::string::npos) << l.raceTitle;
            if (currentGameTurn() > 0) {
                EXPECT_NE(html.find("trade " + economy::money(l.trade) + " MCr"), std::string::npos) << l.raceTitle;
            }
        }
    }

    // A class shows the cost and maintenance its design shows.
    void classAgreesWithDesign(const QString& race, const QString& cls) {
        QPointer<QWidget> w = ui::openWindow(win::frmClass);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), race);
        choose(child<QComboBox>(*w, "cboClass"), cls);
        const double cost = child<QLineEdit>(*w, "txtCost")->text().toDouble(), maint = child<QLineEdit>(*w, "txtMaint")->text().toDouble();
        w->close();
        const QString design = QString::fromStdString(text(
            "select d.Name from ShipClass c join ShipDesign d on d.ShipDesignID = c.DesignID where c.ClassName = ?", {cls.toStdString()}));
        const RaceId was = loggedOnRace();
        setLoggedOnRace(RaceId(static_cast<int32_t>(count("select RaceID from ShipClass where ClassName = ?", {cls.toStdString()}))));
        QPointer<QWidget> d = ui::openWindow(win::frmDesign);
        ASSERT_TRUE(d);
        choose(child<QComboBox>(*d, "cboDesigns"), design);
        EXPECT_DOUBLE_EQ(child<QLineEdit>(*d, "txtCost")->text().toDouble(), cost) << cls.toStdString();
        EXPECT_DOUBLE_EQ(child<QLineEdit>(*d, "txtMaint")->text().toDouble(), maint) << cls.toStdString();
        EXPECT_GT(maint, 0.0) << cls.toStdString();
        d->close();
        setLoggedOnRace(was);
    }

    // Month 0 of a game named `name` of two wizard races, the Terrans' Sol and the Vashti's Vash,
    // made through the game window and the race wizard; the Space Master logged on.
    void gameOfTwoWizardRaces(const QString& name) {
        {
            ui::frmGame f;
            f.show();
            click(f, "cmdNew");
            child<QComboBox>(f, "cboGame")->setEditText(name);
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
        setSpaceMasterMode(true);
        dlg.answers = {Answer::Yes};
        wizard = qobject_cast<ui::frmRaceCreation*>(ui::openWindow(win::frmRaceCreation));
        ASSERT_TRUE(wizard);
        vashti = walkWizard(*wizard, "Vashti Khanate", "Vashti", "Vash");
        ASSERT_GT(terrans, 0);
        ASSERT_GT(vashti, 0);
        setLoggedOnRace(RaceId(terrans));
        sol = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {terrans}));
        vash = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {vashti}));
        homeFleet = count("select FleetID from Fleet where RaceID = ? and FleetName = 'Home Fleet'", {terrans});
        vashtiFleet = count("select FleetID from Fleet where RaceID = ? and FleetName = 'Home Fleet'", {vashti});
    }

    // Month 0 of a game of two wizard races with warships in both home fleets and a warp link
    // from Sol to Vash that the Terrans explored; the Space Master logged on.
    void twoRaces() {
        gameOfTwoWizardRaces("Seams");
        ASSERT_FALSE(HasFatalFailure());
        fastOB("Terran Federation", "Terrans Class 4", "Home Fleet", 3);
        fastOB("Vashti Khanate", "Vashti Class 3", "Home Fleet", 2);
        const auto wp = [&](int32_t system) {
            return static_cast<int32_t>(count("select min(WarpPointID) from WarpPoint where SystemID = ?", {system}));
        };
        LinkWarpPoints link{currentAccess(), WarpPointId(wp(sol)), WarpPointId(wp(vash))};
        ASSERT_TRUE(run(link).done);
        ExploreWarpLink explore{currentAccess(), RaceId(terrans), "Terran Federation", SystemId(sol), "Sol", WarpPointId(wp(sol)), "1"};
        ASSERT_TRUE(run(explore).done);
    }
    // Fleet Moves: the Terran Home Fleet to Vash at its slowest ship's speed, then one impulse.
    // Terran cash typed into the Commercial Freight Network window, from `from` (0: the window's
    // first choice) to `to`: the task stands in the window's list.
    void sendCash(int32_t from, int32_t to, const char* amount) {
        QPointer<QWidget> w = ui::openWindow(win::frmSelectSystem);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        auto* stmp = child<QComboBox>(*w, "cboSTMP");
        if (stmp->currentIndex() < 0) choose(stmp, "4");
        click(*w, "optSI");
        if (from) chooseData(child<QComboBox>(*w, "cboSIStartSystem"), from);
        chooseData(child<QComboBox>(*w, "cboSIDestSystem"), to);
        child<QTabWidget>(*w, "tabTaskType")->setCurrentIndex(2);
        auto* cash = child<QLineEdit>(*w, "txtCash");
        cash->selectAll();
        QTest::keyClicks(cash, amount);
        click(*w, "cmdColTask");
        EXPECT_EQ(rowCount(child<QTableView>(*w, "grdCFNTasks")), 1) << dlg.lastMessage();
        w->close();
    }
    void homeFleetToVash() {
        QPointer<QWidget> w = ui::openWindow(win::frmFleetMove);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        auto* options = child<QListWidget>(*w, "lstOptions");
        ASSERT_EQ(options->count(), 1);
        options->setCurrentRow(0);
        click(*w, "cmdAdd");
        const long long slowest = count("select min(c.Speed) from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID where s.FleetID = ?", {homeFleet});
        child<QLineEdit>(*w, "txtSpeed")->clear();
        QTest::keyClicks(child<QLineEdit>(*w, "txtSpeed"), QString::number(slowest));
        click(*w, "cmdSave");
        w->close();
        dlg.answers = {Answer::Yes};
        services().nextImpulse();
        ASSERT_EQ(count("select SystemID from Fleet where FleetID = ?", {homeFleet}), vash);
    }
    std::vector<int32_t> shipsOf(long long fleet) {
        std::vector<int32_t> ids;
        Recordset rs(db(), "select ShipID from Ship where FleetID = ? order by ShipID", {fleet}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) ids.push_back(static_cast<int32_t>(rs.field(0).toLongLong()));
        return ids;
    }
    // The tactical map of Vash as `race` sees it, the Home Fleet's group, Combat: the battle window.
    ui::frmBattle* combatAtVash(const QString& race, QPointer<QWidget>& map) {
        map = ui::openWindow(win::frmBattleMap);
        if (!map) return nullptr;
        choose(child<QComboBox>(*map, "cboRace"), race);
        chooseData(child<QComboBox>(*map, "cboSystems"), vash);
        chooseStarting(child<QComboBox>(*map, "cboGroups"), "Home Fleet");
        click(*map, "cmdLoadFiring");
        return dynamic_cast<ui::frmBattle*>(ui::findForm(win::frmBattle));
    }
    // Every cell of a grid, joined, for what it must not show.
    static std::string allCells(const QTableView* g) {
        std::string out;
        for (int r = 0; r < rowCount(g); ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c) out += cellText(g, r, c).toStdString() + "|";
        return out;
    }

    int32_t terrans = 0, vashti = 0, sol = 0, vash = 0;
    long long homeFleet = 0, vashtiFleet = 0;
};

TEST_F(SixMonths, ACampaignHoldsTogetherThroughTheRealWindows) {
    // Month 0: a game, two wizard races, Space Master mode.
    gameOfTwoWizardRaces("Long Campaign");
    ASSERT_FALSE(HasFatalFailure());

    for (int i = 1; i <= 5; ++i) classAgreesWithDesign("Terran Federation", QString("Terrans Class %1").arg(i));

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
    LinkWarpPoints link{currentAccess(), WarpPointId(wp(sol)), WarpPointId(wp(vash))};
    ASSERT_TRUE(run(link).done);
    ExploreWarpLink explore{currentAccess(), RaceId(terrans), "Terran Federation", SystemId(sol), "Sol", WarpPointId(wp(sol)), "1"};
    ASSERT_TRUE(run(explore).done);
    endMonth();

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
        // The Terrans' own fleet (the logged-on race), at Vash under whatever name they know it by.
        EXPECT_EQ(child<QComboBox>(*w, "cboLocation")->currentData().toLongLong(), vash);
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
        dlg.clear();
    };
    // All three fire at the first Vashti corvette: it is destroyed and removed.
    dice::seed(11);
    const std::string lost = text("select ShipName from Ship where ShipID = ?", {theirs[0]});
    volleyAt(ours, theirs[0]);
    EXPECT_EQ(count("select count(*) from Ship where ShipID = ?", {theirs[0]}), 0);
    // Its owner is told, once, by the fleet it served in; the victor is not.
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and Subject = ? and MessageText like ?",
                    {vashti, lost + " Destroyed", "Sir,\r\n\r\n" + lost + " (Vashti Class 3 class), assigned to Home Fleet, has been destroyed in the Vash system.%"}),
              1)
        << text("select group_concat(Subject, ' / ') from Message where RaceID = ?", {vashti});
    EXPECT_EQ(count("select count(*) from Message where Subject = ? and RaceID <> ?", {lost + " Destroyed", vashti}), 0);
    // One fires at the second: it is damaged.
    const std::string intact = text("select CurrentControl from Ship where ShipID = ?", {theirs[1]});
    volleyAt({ours[0]}, theirs[1]);
    const std::string damaged = text("select CurrentControl from Ship where ShipID = ?", {theirs[1]});
    ASSERT_NE(damaged, intact);

    // The destroyed ship is gone from every list, without a Refresh: the battle window's side,
    // the tactical map's group, the fleet window.
    QApplication::processEvents();
    EXPECT_EQ(rowCount(child<QTableView>(*battle, "grdFleet2")), 1);
    EXPECT_GE(child<QComboBox>(*map, "cboGroups")->findText("Vashti Khanate #1 (1 units)"), 0)
        << items(child<QComboBox>(*map, "cboGroups")).join(", ").toStdString();
    battle->close();
    map->close();
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleets);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 1);
        w->close();
    }
    // The damaged ship is listed among Damaged Ships.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmDamagedShips);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        auto* grid = child<QTableView>(*w, "grdShips");
        ASSERT_EQ(rowCount(grid), 1);
        w->close();
    }

    // A money transfer from the Terrans to the Vashti.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFundTransfer);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        choose(child<QComboBox>(*w, "cboRace2"), "Vashti Khanate");
        child<QLineEdit>(*w, "txtAmount")->setText("100");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdSave");
        w->close();
    }
    EXPECT_EQ(economy::readLedger(RaceId(terrans)).transferOut, 100.0);
    EXPECT_EQ(economy::readLedger(RaceId(vashti)).transferIn, 100.0);
    // The one-off payment's letters reach both races' results of the month, as a standing one's do.
    EXPECT_NE(results::resultsHtml(currentAccess(), currentGameId(), RaceId(terrans), static_cast<int>(currentGameTurn()))
                  .find("The sum of 100 MC has been transferred to the Vashti Khanate."),
              std::string::npos);
    EXPECT_NE(results::resultsHtml(currentAccess(), currentGameId(), RaceId(vashti), static_cast<int>(currentGameTurn()))
                  .find("The sum of 100 MC has been transferred to us by the Terran Federation."),
              std::string::npos);
    checkFigures();
    endMonth();  // month 1 ends
    checkFigures();

    // Month 2: the damaged corvette is repaired at the Vashti home yards.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmShipyard);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        child<QCheckBox>(*w, "chkPlanet")->click();
        choose(child<QComboBox>(*w, "cboTaskType"), "Repair");
        choose(child<QComboBox>(*w, "cboClass"), "Vashti Class 3");
        choose(child<QComboBox>(*w, "cboShip"), "Vashti Class 3 002");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdTask");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from ShipyardTask where ShipID = ?", {theirs[1]}), 1);
    {
        // The walk tells how many months a repair takes, as its spaces and the yard's rate give:
        // this one, and the walk's example of a longer one.
        const long long spaces = count("select TotalSpaces from ShipyardTask where ShipID = ?", {theirs[1]});
        const long long rate = count("select BuildRate from ShipyardTask where ShipID = ?", {theirs[1]});
        ASSERT_GT(rate, 0);
        const std::string step = walkStep("A repair at the yards");
        EXPECT_EQ(spaces <= rate, step.find("a repair within the rate is done when the next month ends") != std::string::npos) << step;
        std::smatch example;
        ASSERT_TRUE(std::regex_search(step, example, std::regex("a ([0-9]+)-space repair at ([0-9]+) a month takes two"))) << step;
        const long long exampleSpaces = std::stoll(example[1]), exampleRate = std::stoll(example[2]);
        EXPECT_EQ((exampleSpaces + exampleRate - 1) / exampleRate, 2);
    }

    // Research: the Terrans speed their research up.
    const long long typeBefore = count("select ResearchType from Race where RaceID = ?", {terrans});
    {
        QPointer<QWidget> w = ui::openWindow(win::frmNewResearch);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        choose(child<QComboBox>(*w, "cboELRT"), "Accelerated");
        w->close();
    }
    EXPECT_NE(count("select ResearchType from Race where RaceID = ?", {terrans}), typeBefore);

    // A freight task: 250 MC in cash from Sol to Vash over the Commercial Freight Network.
    sendCash(0, vash, "250");
    ASSERT_EQ(count("select count(*) from CFNTasks where RaceID = ?", {terrans}), 1);
    for (int month = 0; month < 4 && text("select CurrentControl from Ship where ShipID = ?", {theirs[1]}) != intact; ++month) {
        endMonth();
        checkFigures();
    }
    EXPECT_EQ(text("select CurrentControl from Ship where ShipID = ?", {theirs[1]}), intact);

    // The Pioneer completes while the Home Fleet is away in Vash: it never appears there.
    for (int month = 0; month < 6 && count("select count(*) from Ship where ShipName = 'Pioneer'") == 0; ++month) {
        endMonth();
        checkFigures();
    }
    ASSERT_EQ(count("select count(*) from Ship where ShipName = 'Pioneer'"), 1);
    EXPECT_EQ(count("select f.SystemID from Ship s join Fleet f on f.FleetID = s.FleetID where s.ShipName = 'Pioneer'"), sol);
    EXPECT_EQ(count("select count(*) from Ship where ShipName = 'Pioneer' and FleetID = ?", {homeFleet}), 0);
    EXPECT_EQ(count("select count(*) from MapGroup g join Ship s on s.MapGroupID = g.MapGroupID where s.ShipName = 'Pioneer' and g.SystemID <> ?", {sol}), 0);
    // Its letter names the fleet at the yard it joined, not the Home Fleet.
    const std::string joined = text("select f.FleetName from Ship s join Fleet f on f.FleetID = s.FleetID where s.ShipName = 'Pioneer'");
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and MessageText like ?", {terrans, "%Pioneer has been assigned to " + joined + "%"}), 1);
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and MessageText like '%Pioneer has been assigned to Home Fleet%'", {terrans}), 0);
    // What the months did with the research and the freight.
    EXPECT_EQ(count("select count(*) from CFNTasks where RaceID = ?", {terrans}), 0);
    while (currentGameTurn() < 6) {
        endMonth();
        checkFigures();
    }

    // A restore of the month before, and its undo: the newest kept copy is the game before the
    // last month; restoring it keeps the game as it stood as one more copy.
    const long long shipsNow = count("select count(*) from Ship");
    {
        QPointer<QWidget> w = ui::openWindow(win::frmRestoreMonth);
        ASSERT_TRUE(w);
        auto* grid = child<QTableView>(*w, "grdMonths");
        ASSERT_GT(rowCount(grid), 0);
        setCurrentCell(grid, 0, 0);
        dlg.answers = {Answer::Yes};
        click(*w, "cmdRestore");
    }
    QApplication::processEvents();
    EXPECT_EQ(currentGameTurn(), 5);
    EXPECT_EQ(count("select GameTurn from Game where GameID = ?", {currentGameId()}), 5);
    {
        QPointer<QWidget> w = ui::openWindow(win::frmRestoreMonth);
        ASSERT_TRUE(w);
        auto* grid = child<QTableView>(*w, "grdMonths");
        setCurrentCell(grid, 0, 0);
        EXPECT_NE(cellText(grid, 0, 0).toStdString() + cellText(grid, 0, 1).toStdString() + cellText(grid, 0, 2).toStdString(), "");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdRestore");
    }
    QApplication::processEvents();
    EXPECT_EQ(currentGameTurn(), 6);
    EXPECT_EQ(count("select count(*) from Ship"), shipsNow);
    checkFigures();

    // The players' results of a past month, from its kept copy.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmTurnResults);
        ASSERT_TRUE(w);
        auto* turn = child<QComboBox>(*w, "cboTurn");
        ASSERT_GT(turn->count(), 1);
        ASSERT_TRUE(turn->itemText(1).startsWith("Turn 5")) << turn->itemText(1).toStdString();
        turn->setCurrentIndex(1);
        click(*w, "cmdWrite");
        w->close();
    }
    const auto results = std::filesystem::absolute(db().path()).parent_path() / "Results";
    std::vector<std::string> written;
    for (const auto& f : std::filesystem::directory_iterator(results)) written.push_back(f.path().filename().string());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u) << dlg.lastMessage();
    EXPECT_EQ(written[0].rfind("turn5-race", 0), 0u) << written[0];

    // Race Events shows what the months wrote of each race: the month lines, the freight and the
    // yards' completions.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmRaceHistory);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        const std::string events = child<QPlainTextEdit>(*w, "txtRH")->toPlainText().toStdString();
        for (const std::string& line : {std::string("Race history started on turn 0"), std::string("TURN 6"), std::string("CFN Task Complete: Transport 250MC Cash from Sol to "),
                                        std::string("Shipyard Task Complete: Build Terrans Class 1 (PI) - Pioneer")})
            EXPECT_NE(events.find(line), std::string::npos) << line << " not in:\n" << events;
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        EXPECT_NE(child<QPlainTextEdit>(*w, "txtRH")->toPlainText().toStdString().find("Shipyard Task Complete: Repair Vashti Class 3 (PI) - Vashti Class 3 002"),
                  std::string::npos);
        w->close();
    }
    // Every letter of the months opens with one salutation.
    EXPECT_EQ(count("select count(*) from Message where MessageText like 'Sir,%Sir,%' and instr(substr(MessageText, 5), 'Sir,') < 12"), 0)
        << text("select group_concat(Subject, ' / ') from Message where MessageText like 'Sir,%Sir,%'");
}

// The seams between windows and months that a campaign crosses: a battle beside a group of the
// same race two systems away, a player's view of the battle, Damaged Ships and the fleet window
// handing another race's ship to the unit window, Reload Mg without a collier, cash sent inside
// one system, and a repair of a ship that then leaves the yard.
TEST_F(SixMonths, TheSeamsBetweenWindowsAndMonthsHold) {
    twoRaces();
    // A reserve fleet stays at Sol: New and Save in the fleet window, then Fast OB.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleets);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        click(*w, "cmdNew");
        chooseData(child<QComboBox>(*w, "cboLocation"), sol);
        child<QComboBox>(*w, "cboFleets")->setEditText("Reserve");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdUpdate");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from Fleet f join MapGroup g on g.FleetID = f.FleetID where f.FleetName = 'Reserve' and f.SystemID = ?", {sol}), 1)
        << dlg.lastMessage();
    fastOB("Terran Federation", "Terrans Class 4", "Reserve", 2);
    nextTurn();
    // A repair at the Sol yards for a Home Fleet ship, which then sails for Vash.
    const int32_t first = shipsOf(homeFleet).front();
    db().execute("update Ship set RepairCost = 5, DamagedHull = 2 where ShipID = ?", {first});
    const std::string away = text("select ShipName from Ship where ShipID = ?", {first});
    {
        QPointer<QWidget> w = ui::openWindow(win::frmShipyard);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        child<QCheckBox>(*w, "chkPlanet")->click();
        choose(child<QComboBox>(*w, "cboTaskType"), "Repair");
        choose(child<QComboBox>(*w, "cboClass"), "Terrans Class 4");
        choose(child<QComboBox>(*w, "cboShip"), QString::fromStdString(away));
        dlg.answers = {Answer::Yes};
        click(*w, "cmdTask");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from ShipyardTask where ShipID = ? and TaskTypeID = 4", {first}), 1) << dlg.lastMessage();
    homeFleetToVash();
    // The Terrans' galactic map draws Vash, explored through the warp link editor, beside Sol (it
    // lay under Sol), with the Home Fleet there.
    {
        SystemList map{RaceId(terrans)};
        const System* atSol = map.find(SystemId(sol));
        const System* atVash = map.find(SystemId(vash));
        ASSERT_TRUE(atSol && atVash);
        EXPECT_NE(std::pair(atSol->OriginalXcor, atSol->OriginalYcor), std::pair(atVash->OriginalXcor, atVash->OriginalYcor));
        EXPECT_GT(atVash->Fleet, 0);
    }
    // The Terran groups left at Sol stand where the Home Fleet's group stands in Vash.
    const long long atSol = count("select count(*) from Ship s join MapGroup g on g.MapGroupID = s.MapGroupID where s.RaceID = ? and g.SystemID = ?",
                                  {terrans, sol});
    ASSERT_GT(atSol, 0) << "no Terran ship stayed at Sol";
    db().execute("update MapGroup set Xcor = (select Xcor from MapGroup where FleetID = ?1 and MainGroup <> 0),"
                 " Ycor = (select Ycor from MapGroup where FleetID = ?1 and MainGroup <> 0) where SystemID = ?2",
                 {homeFleet, sol});
    const std::vector<int32_t> ours = shipsOf(homeFleet), theirs = shipsOf(vashtiFleet);
    ASSERT_EQ(ours.size(), 3u);
    ASSERT_EQ(theirs.size(), 2u);

    // The referee's battle: the Home Fleet alone on its side, both Vashti ships whole on the other.
    {
        QPointer<QWidget> map;
        ui::frmBattle* battle = combatAtVash("Terran Federation", map);
        ASSERT_TRUE(battle);
        EXPECT_EQ(rowCount(child<QTableView>(*battle, "grdFleet1")), 3);
        ASSERT_EQ(rowCount(child<QTableView>(*battle, "grdFleet2")), 2);
        EXPECT_NE(allCells(child<QTableView>(*battle, "grdFleet2")).find(text("select ShipName from Ship where ShipID = ?", {theirs[0]})),
                  std::string::npos);
        battle->close();
        map->close();
    }
    // The Terran player's battle: of the Vashti only what the Terran contacts show.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
    setSpaceMasterMode(false);
    {
        QPointer<QWidget> map;
        ui::frmBattle* battle = combatAtVash("Terran Federation", map);
        ASSERT_TRUE(battle);
        EXPECT_EQ(rowCount(child<QTableView>(*battle, "grdFleet1")), 3);
        auto* hostile = child<QTableView>(*battle, "grdFleet2");
        EXPECT_LE(rowCount(hostile), 2);
        const std::string shown = allCells(hostile);
        for (int32_t ship : theirs) {
            EXPECT_EQ(shown.find(text("select ShipName from Ship where ShipID = ?", {ship})), std::string::npos) << shown;
            EXPECT_EQ(shown.find(text("select CurrentControl from Ship where ShipID = ?", {ship})), std::string::npos) << shown;
        }
        for (const char* grade : {"Green", "Average", "Veteran", "Elite", "Crack", "Poor"}) EXPECT_EQ(shown.find(grade), std::string::npos) << shown;
        // What the contacts do show: a drive field a row once the count is known.
        if (rowCount(hostile) > 0) {
            EXPECT_NE(shown.find("drive field"), std::string::npos) << shown;
        }
        battle->close();
        map->close();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
    setSpaceMasterMode(true);
    setLoggedOnRace(RaceId(terrans));

    // The second Vashti ship is damaged: Damaged Ships and the fleet window hand it, a ship of a
    // race that is not the default one, to the unit window, which shows that ship.
    db().execute("update Ship set RepairCost = 5 where ShipID = ?", {theirs[1]});
    const std::string second = text("select ShipName from Ship where ShipID = ?", {theirs[1]});
    const auto unitShows = [&](const char* from) {
        QApplication::processEvents();
        QWidget* unit = ui::findForm(win::frmShip);
        ASSERT_TRUE(unit) << from;
        EXPECT_EQ(child<QComboBox>(*unit, "cboRace")->currentText(), "Vashti Khanate") << from;
        EXPECT_EQ(child<QComboBox>(*unit, "cboShip")->currentText().toStdString(), second) << from;
        unit->close();
        QApplication::processEvents();
    };
    {
        QPointer<QWidget> w = ui::openWindow(win::frmDamagedShips);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        auto* grid = child<QTableView>(*w, "grdShips");
        ASSERT_EQ(rowCount(grid), 1);
        emit grid->clicked(grid->model()->index(0, 0));
        unitShows("Damaged Ships");
        w->close();
    }
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleets);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Vashti Khanate");
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        auto* list = child<QListWidget>(*w, "lstShips");
        const auto line = list->findItems(QString::fromStdString(second), Qt::MatchContains);
        ASSERT_EQ(line.size(), 1);
        list->setCurrentItem(line.front());
        emit list->itemDoubleClicked(line.front());
        unitShows("fleet window");
        // The same ship's node of the Fleet Tree View.
        choose(child<QComboBox>(*w, "cboView"), "Fleet Tree View");
        auto* tree = child<QTreeWidget>(*w, "FleetTreeView");
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QString("S%1").arg(theirs[1])) node = *it;
        ASSERT_TRUE(node) << "no node of the ship in the fleet tree";
        emit tree->itemClicked(node, 0);
        unitShows("fleet tree");
        // Reload Mg: the Home Fleet has no collier, so nothing is reloaded and the foot says so.
        const long long rounds = count("select coalesce(sum(Number), 0) from ShipWeapon w join Ship s on s.ShipID = w.ShipID where s.FleetID = ?",
                                       {vashtiFleet});
        click(*w, "cmdReloadMg");
        EXPECT_EQ(ui::storedConfirmation(w).left(17).toStdString(), "Nothing reloaded:");
        EXPECT_EQ(count("select coalesce(sum(Number), 0) from ShipWeapon w join Ship s on s.ShipID = w.ShipID where s.FleetID = ?", {vashtiFleet}),
                  rounds);
        w->close();
    }

    // 40 MC in cash from Sol to Sol: it moves no money in or out of the ledger.
    const double spentBefore = economy::readLedger(RaceId(terrans)).miscExp;
    sendCash(sol, sol, "40");
    ASSERT_EQ(count("select count(*) from CFNTasks where RaceID = ?", {terrans}), 1);
    EXPECT_EQ(economy::readLedger(RaceId(terrans)).miscExp, spentBefore);
    nextTurn();
    // The cash arrived at the month's end; the repair went on while its ship was away.
    EXPECT_EQ(count("select count(*) from CFNTasks where RaceID = ?", {terrans}), 0);
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and MessageText like '%40 MC has been transported from Sol to Sol%'", {terrans}), 1);
    EXPECT_EQ(economy::readLedger(RaceId(terrans)).miscIncome, 0.0);
    EXPECT_EQ(count("select count(*) from ShipyardTask where ShipID = ? and CompletedSpaces = 0", {ours[0]}), 0);
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and Subject like '% awaited by %'", {terrans}), 0);
}

// Research of the next economic level begun through the research window, and three months run:
// the start-up the research window shows paid the month after is the one the ledger charged,
// and each month the turn report Game History prints has the ledger's figures in its form.
TEST_F(SixMonths, TheStartUpPaidAndTheTurnReportAgreeWithTheLedger) {
    gameOfTwoWizardRaces("Short Campaign");
    ASSERT_FALSE(HasFatalFailure());
    nextTurn();

    // The start-up month: what "New EL" adds to the ledger's research is the start-up charged.
    const double before = economy::readLedger(RaceId(terrans)).research;
    {
        QPointer<QWidget> w = ui::openWindow(win::frmNewResearch);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdEL");
        w->close();
    }
    ASSERT_EQ(count("select ResearchStatus from Race where RaceID = ?", {terrans}), 1);
    const double charged = economy::readLedger(RaceId(terrans)).research - before;
    ASSERT_GT(charged, 0);

    PrintedText printed;
    reports::setReportOutput(&printed);
    for (int month = 0; month < 3; ++month) {
        nextTurn();
        // The month after, under way: paid is what was charged, nothing is outstanding, though
        // the income that set the start-up has grown since.
        if (month == 0) {
            QPointer<QWidget> w = ui::openWindow(win::frmNewResearch);
            ASSERT_TRUE(w);
            choose(child<QComboBox>(*w, "cboRace"), "Terran Federation");
            EXPECT_EQ(count("select ResearchStatus from Race where RaceID = ?", {terrans}), 2);
            EXPECT_EQ(economy::money(child<QLineEdit>(*w, "txtPaidSU")->text().toDouble()), economy::money(charged));
            EXPECT_EQ(child<QLineEdit>(*w, "txtOutSU")->text(), "0.00");
            w->close();
        }
        // The turn report of the month just ended, for both races, as printed.
        QPointer<QWidget> w = ui::openWindow(win::frmGameHistory);
        ASSERT_TRUE(w);
        if (!child<QCheckBox>(*w, "chkRace")->isChecked()) click(*w, "chkRace");
        dlg.answers = {Answer::Yes};
        printed.text.clear();
        click(*w, "cmdReport");
        w->close();
        ASSERT_FALSE(printed.text.empty()) << dlg.lastMessage();
        for (int32_t race : {terrans, vashti}) {
            const economy::Ledger l = economy::readLedger(RaceId(race));
            const std::string ours = printed.text.substr(printed.text.find(l.raceTitle));
            EXPECT_NE(ours.find("Income " + economy::money(l.earnedIncome()) + " MCr, trade " + economy::money(l.trade) + " MCr"),
                      std::string::npos)
                << ours;
            EXPECT_NE(ours.find("Maintenance " + economy::money(l.maintenance) + " MCr, research " + economy::money(l.research) +
                                " MCr, remaining balance " + economy::money(l.balance()) + " MCr"),
                      std::string::npos)
                << ours;
        }
    }
    reports::setReportOutput(nullptr);
}

}  // namespace
}  // namespace vt::test
