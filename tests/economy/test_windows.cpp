// The economics and population windows as the referee drives them.
#include <QFontMetrics>
#include <QStyle>
#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/action.h"
#include "core/context.h"
#include "core/loggedon.h"
#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/ui/figurefit.h"
#include "core/ui/windowprep.h"
#include "core/state.h"
#include "core/ui/racechooser.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/economics.h"
#include "economy/popfigures.h"
#include "economy/ui/frmEconomics.h"
#include "economy/ui/frmModifyPlanet.h"
#include "economy/populations.h"
#include "economy/ui/frmPopulation.h"
#include "economy/ui/frmNPRSpend.h"
#include "economy/ui/install.h"
#include "core/numberbox.h"
#include "economy/ledger.h"
#include <tuple>
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "economy/occupation.h"

namespace vt::test {
namespace {

class EconomyWindows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetServices();
        ui::installEconomyWindows();
        gameID = build::game(db()).turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        race = build::race(db(), gameID).title("Terrans").set("GovTypeID", 1).insert();
        other = build::race(db(), gameID).title("Valdari").password("secret").insert();
        insert("EconomicTurns", {{"RaceID", race}, {"StartingBalance", 100.0}, {"Income", 150.0}, {"Maintenance", 50.0}, {"Industry", -12.5}});
        insert("EconomicTurns", {{"RaceID", other}, {"Income", 80.0}});
        const long long env = insert("EnvValue", {{"Description", "Habitable"}, {"Value", 100}});
        const long long min = insert("MinContent", {{"Description", "Rich"}, {"Value", 80.0}});
        auto s = build::system(db(), gameID)
                     .planet("T", {{"EnvValueID", env}, {"MinContentID", min}})
                     .planet("T", {{"EnvValueID", env}, {"MinContentID", min}})
                     .surveyedBy(race, "Sol")
                     .insert();
        planets = s.planets;
        db().execute("UPDATE Planet SET RaceID = ?, Population = 40, IU = 10, Name = 'Earth' WHERE PlanetID = ?", {race, planets[0]});
        db().execute("UPDATE Planet SET RaceID = ?, Population = 10, IU = 0, Name = 'Mars' WHERE PlanetID = ?", {race, planets[1]});
        setLoggedOnRace(RaceId(race));
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
    static QString cell(QTableView* t, int r, int c) { return t->model()->index(r, c).data().toString(); }
    long long gameID = 0, race = 0, other = 0;
    std::vector<long long> planets;
};

TEST_F(EconomyWindows, EconomicsShowsTheDefaultRaceAndFollowsTyping) {
    ui::frmEconomics w;
    EXPECT_EQ(w.raceShown(), race);
    EXPECT_TRUE(windowFlags().bEconomicsOpen);
    EXPECT_EQ(child<QLineEdit>(w, "txtSIU")->text(), "12.50");
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalIncome")->text(), "262.50");
    EXPECT_EQ(child<QLineEdit>(w, "txtRB")->text(), "212.50");
    EXPECT_EQ(child<QLineEdit>(w, "txtMaintPercentage")->text(), "30.8");
    // Text that does not read as a number counts as what is stored until it does.
    child<QLineEdit>(w, "txtMiscIncome")->setText("12abc");
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalIncome")->text(), "262.50");
    child<QLineEdit>(w, "txtMiscIncome")->setText("12");
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalIncome")->text(), "274.50");

    // A breakdown fills the grid; the research line has no grid of its own.
    click(w, "cmdExpand7");
    auto* grid = child<QTableView>(w, "grdStats");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "IU Purchased");
    EXPECT_FALSE(child<QPushButton>(w, "cmdExpand8")->isVisibleTo(&w));

}

// A player's Misc Income is refused (the Space Master's): the box, the totals and the open freight
// window's caption go back to what the ledger holds; the box refusing its range does the same.
TEST_F(EconomyWindows, ARefusedMiscIncomeDoesNotStayOnScreen) {
    QWidget freight;
    freight.setObjectName(win::frmSelectSystem);
    QComboBox freightRaces(&freight);
    freightRaces.addItem("Terrans", static_cast<int>(race));
    auto* chooser = new ui::RaceChooser(&freight, &freightRaces, [](RaceId) {});
    ASSERT_TRUE(chooser->choose(RaceId(race)));
    ui::formLoad(&freight, false);
    {
        ui::frmEconomics w;
        auto* misc = child<QLineEdit>(w, "txtMiscIncome");
        const auto shows = [&](const char* miscText, const char* total, const char* balance) {
            EXPECT_EQ(misc->text(), miscText);
            EXPECT_EQ(child<QLineEdit>(w, "txtTotalIncome")->text(), total);
            EXPECT_EQ(child<QLineEdit>(w, "txtRB")->text(), balance);
            EXPECT_TRUE(freight.windowTitle().contains(QString("Remaining Funds this Turn:  ") + balance + " MC"))
                << freight.windowTitle().toStdString();
        };
        shows("0.00", "262.50", "212.50");
        for (const char* typed : {"5000", "-5"}) {
            dlg.clear();
            misc->selectAll();
            misc->insert(typed);  // as typed: the totals and the caption follow what reads
            if (std::string(typed) == "5000") {
                EXPECT_EQ(child<QLineEdit>(w, "txtRB")->text(), "5212.50");
            }
            click(w, "cmdSave");
            EXPECT_FALSE(dlg.shown.empty()) << typed;
            shows("0.00", "262.50", "212.50");
        }
        EXPECT_EQ(db().scalar("SELECT MiscIncome FROM EconomicTurns WHERE RaceID = ?", {Variant(race)}).toDoubleOr(-1), 0);
    }
    ui::formUnload(&freight, false);
}

// Misc Income 1e308 and Misc Expenditure -1e308 typed by the Space Master: the save names the
// line's range and why, and the ledger keeps a balance that is a number.
TEST_F(EconomyWindows, EconomicsRefusesMiscLinesTheBalanceCannotHold) {
    setSpaceMasterMode(true);
    ui::frmEconomics w;
    for (const auto& [box, typed, field] : {std::tuple{"txtMiscIncome", "1e308", &economy::kMiscIncomeField},
                                            std::tuple{"txtMiscExp", "-1e308", &economy::kMiscExpField}}) {
        dlg.clear();
        child<QLineEdit>(w, box)->setText(typed);
        dlg.answers = {Answer::Yes};
        click(w, "cmdSave");
        EXPECT_TRUE(dlg.sawText(rangeMessage(*field))) << box;
        child<QLineEdit>(w, box)->setText("0");
    }
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MiscIncome - MiscExp FROM EconomicTurns WHERE RaceID = ?", {Variant(race)}).toDoubleOr(-1), 0);
}

// The breakdown's grid names no race: after the Race box changes it shows the new race's lines.
TEST_F(EconomyWindows, TheBreakdownFollowsTheRaceBox) {
    db().execute("UPDATE RaceSysSurvey SET ProductionIncome = 150 WHERE RaceID = ?", {race});
    insert("RaceSysSurvey", {{"RaceID", other}, {"SystemID", build::system(db(), gameID).insert().id}, {"Name", "Valdar"},
                             {"ProductionIncome", 80.0}});
    setSpaceMasterMode(true);
    ui::frmEconomics w;
    auto* grid = child<QTableView>(w, "grdStats");
    const auto lines = [&] {
        QStringList out;
        for (int r = 0; grid->model() && r < grid->model()->rowCount(); ++r) out << cell(grid, r, 0) + " " + cell(grid, r, 1);
        return out.join("; ").toStdString();
    };
    EXPECT_EQ(lines(), "");
    click(w, "cmdExpand0");
    EXPECT_EQ(lines(), "Sol 150.0");
    auto* races = child<QComboBox>(w, "cboRace");
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    emit races->activated(races->currentIndex());
    EXPECT_EQ(w.raceShown(), other);
    EXPECT_EQ(lines(), "Valdar 80.0");
    races->setCurrentIndex(races->findData(static_cast<int>(race)));
    emit races->activated(races->currentIndex());
    EXPECT_EQ(lines(), "Sol 150.0");
}

// Left open across the month's end, the window shows the new month's turn beside its figures;
// a race chosen afterwards is shown with the game's turn too.
TEST_F(EconomyWindows, EconomicsFollowsTheMonthsTurn) {
    ui::frmEconomics w;
    auto* turn = child<QLineEdit>(w, "txtTurn");
    EXPECT_EQ(turn->text(), "5");
    runAction("month", [&] {
        db().execute("UPDATE Game SET GameTurn = 6 WHERE GameID = ?", {Variant(gameID)});
        db().execute("UPDATE EconomicTurns SET StartingBalance = 300 WHERE RaceID = ?", {Variant(race)});
    });
    setCurrentGameTurn(6);
    QApplication::processEvents();
    EXPECT_EQ(turn->text(), "6");
    EXPECT_EQ(child<QLineEdit>(w, "txtStartBal")->text(), "300.00");

    setCurrentGameTurn(7);
    setSpaceMasterMode(true);
    auto* races = child<QComboBox>(w, "cboRace");
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    emit races->activated(races->currentIndex());
    EXPECT_EQ(w.raceShown(), other);
    EXPECT_EQ(turn->text(), "7");
}

// A race switch refused: while its password is asked and its refusal shown, and after, the box
// names the race whose figures stand in the window.
TEST_F(EconomyWindows, ARefusedRaceSwitchNeverShowsTheFiguresUnderTheOtherName) {
    ui::frmEconomics w;
    auto* races = child<QComboBox>(w, "cboRace");
    struct Watching : ScriptedDialogs {
        QComboBox* box = nullptr;
        std::vector<QString> named;
        bool passwordWindow(const std::string& c, const std::function<bool(const std::string&)>& accept) override {
            named.push_back(box->currentText());
            return ScriptedDialogs::passwordWindow(c, accept);
        }
        void message(const std::string& text, const std::string& title) override {
            named.push_back(box->currentText());
            ScriptedDialogs::message(text, title);
        }
    } watching;
    watching.box = races;
    watching.passwords = {"wrong"};
    ctx().dialogs = &watching;
    const QString own = races->currentText();
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    emit races->activated(races->currentIndex());
    ctx().dialogs = &dlg;
    EXPECT_TRUE(watching.sawText(economy::kEconomicsRefused));
    EXPECT_EQ(watching.named, std::vector<QString>(watching.named.size(), own));
    EXPECT_GE(watching.named.size(), 2u);
    EXPECT_EQ(races->currentText(), own);
    EXPECT_EQ(w.raceShown(), race);
    EXPECT_EQ(child<QLineEdit>(w, "txtRB")->text(), "212.50");

    // Without a race chosen nothing is printed.
    setLoggedOnRace({});
    ui::frmEconomics none;
    EXPECT_EQ(child<QComboBox>(none, "cboRace")->currentIndex(), -1);
    click(none, "cmdPrint");
    EXPECT_EQ(dlg.lastMessage(), economy::kNoRaceSelected);
}

// Every breakdown's headings show whole, as bold as a heading of a chosen column ("Maintenance"
// in a column made for a figure once read "Iaintenanc").
TEST_F(EconomyWindows, EveryBreakdownShowsItsHeadingsWhole) {
    ui::frmEconomics w;
    w.show();
    auto* grid = child<QTableView>(w, "grdStats");
    QHeaderView* head = grid->horizontalHeader();
    QFont bold = head->font();
    bold.setBold(true);
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    int shown = 0;
    for (auto* b : w.findChildren<QPushButton*>(QRegularExpression("^cmdExpand\\d+$"))) {
        if (!b->isVisibleTo(&w) || b->objectName() == QString("cmdExpand%1").arg(economy::kResearchButton)) continue;
        b->click();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
            ++shown;
            EXPECT_GE(head->sectionSize(c), QFontMetrics(bold).horizontalAdvance(heading) + 2 * margin)
                << b->objectName().toStdString() << ": \"" << heading.toStdString() << "\"";
        }
    }
    EXPECT_GT(shown, 10);
}

TEST_F(EconomyWindows, NprSpendOpensForTheRaceShownWithItsFunds) {
    ui::frmEconomics w;
    ASSERT_TRUE(child<QPushButton>(w, "cmdSpend")->isEnabled());
    click(w, "cmdSpend");
    auto* spend = qobject_cast<ui::frmNPRSpend*>(ui::findForm(win::frmNPRSpend));
    ASSERT_NE(spend, nullptr);
    EXPECT_EQ(spend->raceID(), RaceId(static_cast<int32_t>(race)));
    EXPECT_DOUBLE_EQ(windowValues().nNPRSpendFunds, 262.5 - 50.0);
    spend->close();
}

// Choosing a race here changes no other window's race: the map keeps the logged-on race and a
// window with a chooser of its own its race. Each is retitled with the balance only while it shows
// the race shown here, and drops the figure once it does not (nothing here would keep it up to
// date: a month's end or a task added for that race would leave it showing a balance that no
// longer is); the map goes back to its own caption, the others to their plain one.
TEST_F(EconomyWindows, ChoosingARaceRetitlesOnlyTheWindowsShowingIt) {
    setSpaceMasterMode(true);
    QWidget map, freight, shipyard;
    map.setObjectName(win::frmAltMap);
    map.setWindowTitle("map");
    map.setProperty("plainTitle", "Terrans:  Turn 5");  // as the map keeps it
    freight.setObjectName(win::frmSelectSystem);
    shipyard.setObjectName(win::frmShipyard);
    QComboBox freightRaces(&freight), yardRaces(&shipyard);
    for (QComboBox* c : {&freightRaces, &yardRaces})
        for (long long r : {race, other}) c->addItem(QString::number(r), static_cast<int>(r));
    auto* freightChooser = new ui::RaceChooser(&freight, &freightRaces, [](RaceId) {});
    auto* yardChooser = new ui::RaceChooser(&shipyard, &yardRaces, [](RaceId) {});
    ASSERT_TRUE(freightChooser->choose(RaceId(race)));
    ASSERT_TRUE(yardChooser->choose(RaceId(other)));
    for (QWidget* w : {&map, &freight, &shipyard}) ui::formLoad(w, false);

    ui::frmEconomics e;
    EXPECT_TRUE(map.windowTitle().startsWith("Terrans:  Turn 5")) << map.windowTitle().toStdString();
    EXPECT_TRUE(freight.windowTitle().endsWith("(Terrans)"));
    EXPECT_EQ(shipyard.windowTitle(), "Shipyard Complexes");
    auto* races = child<QComboBox>(e, "cboRace");
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    emit races->activated(races->currentIndex());
    ASSERT_EQ(e.raceShown(), other);
    EXPECT_EQ(loggedOnRace(), RaceId(race));
    EXPECT_EQ(map.windowTitle(), "Terrans:  Turn 5");  // the other race's funds are not the map's
    EXPECT_EQ(freight.windowTitle(), "Commercial Freight Network");
    EXPECT_TRUE(shipyard.windowTitle().endsWith("(Valdari)"));
    e.close();
    EXPECT_EQ(shipyard.windowTitle(), "Shipyard Complexes");
    for (QWidget* w : {&map, &freight, &shipyard}) ui::formUnload(w, false);
}

TEST_F(EconomyWindows, DefaultClosesTheSixWindowsAndKeepsTheMap) {
    setSpaceMasterMode(true);
    std::vector<QPointer<QWidget>> open;
    for (const char* name : {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmDesign, win::frmFleetTree, win::frmAltMap}) {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName(name);
        ui::formLoad(w, false);
        open.emplace_back(w);
    }
    ui::frmEconomics e;
    auto* races = child<QComboBox>(e, "cboRace");
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    emit races->activated(races->currentIndex());
    click(e, "cmdDefault");
    EXPECT_EQ(loggedOnRace(), RaceId(other));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(ui::findForm(open[i]->objectName())) << open[i]->objectName().toStdString();
    EXPECT_TRUE(ui::findForm(win::frmAltMap));
    // The galactic map's caption names the race whose balance it shows.
    EXPECT_TRUE(ui::findForm(win::frmAltMap)->windowTitle().startsWith("Valdari:  Turn 5"));
    ui::UnloadFormByName(win::frmAltMap);
}

// "Production - Maintenance" subtracts the fleet maintenance shown beside it, whether the box is
// ticked before the window opens or while it is open, and adds it back when unticked.
TEST_F(EconomyWindows, PopulationBalanceFollowsTheFleetMaintenance) {
    const long long design = build::design(db(), race).insert();
    const long long cls = build::shipClass(db(), design).insert();
    db().execute("UPDATE ShipClass SET MaintenanceCost = 8.4 WHERE ShipClassID = ?", {cls});
    build::fleet(db(), race).set("ReadinessID", 3).ship(cls).insert();
    auto balanceIs = [](ui::frmPopulation& w, double fleet) {
        const double production = child<QLineEdit>(w, "txtGEV")->text().toDouble();
        EXPECT_EQ(child<QLineEdit>(w, "txtBalance")->text(), QString::number(production - fleet, 'f', 2));
    };
    {
        ui::frmPopulation w;
        auto* tick = child<QCheckBox>(w, "chkFleet");
        ASSERT_FALSE(tick->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "0.0");
        balanceIs(w, 0);
        tick->click();
        EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "8.40");
        balanceIs(w, 8.4);
        tick->click();
        EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "0.0");
        balanceIs(w, 0);
        tick->click();
    }
    ui::frmPopulation reopened;  // the race's switch was kept ticked
    EXPECT_EQ(child<QLineEdit>(reopened, "txtMaint")->text(), "8.40");
    balanceIs(reopened, 8.4);
}

TEST_F(EconomyWindows, PopulationListsSortsAndMarksOccupied) {
    ui::frmPopulation w;
    auto* grid = child<QTableView>(w, "grdPopGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 1), "Earth");  // the larger production first
    EXPECT_FALSE(child<QLineEdit>(w, "txtGEV")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(w, "txtBalance")->text(), child<QLineEdit>(w, "txtGEV")->text());

    // Double-clicking the name column sorts A to Z, then Z to A.
    emit grid->horizontalHeader()->sectionDoubleClicked(1);
    EXPECT_EQ(cell(grid, 0, 1), "Earth");
    emit grid->horizontalHeader()->sectionDoubleClicked(1);
    EXPECT_EQ(cell(grid, 0, 1), "Mars");
    // So does double-clicking a data cell of that column.
    emit grid->doubleClicked(grid->model()->index(1, 1));
    EXPECT_EQ(cell(grid, 0, 1), "Earth");
    emit grid->doubleClicked(grid->model()->index(1, 1));
    EXPECT_EQ(cell(grid, 0, 1), "Mars");
    click(w, "cmdSort");
    ASSERT_TRUE(economy::savedSort(currentAccess(), RaceId(static_cast<int32_t>(race))));
    EXPECT_EQ(economy::savedSort(currentAccess(), RaceId(static_cast<int32_t>(race)))->second, false);
    // Every stored change says so at the window's foot.
    EXPECT_EQ(ui::storedConfirmation(&w), "Stored the sort of " + child<QComboBox>(w, "cboRace")->currentText() + "'s populations");

    // Occupied by the other race: the production goes, the name turns red.
    grid->setCurrentIndex(grid->model()->index(0, 0));  // Mars
    auto* occupier = child<QComboBox>(w, "cboOR");
    occupier->setCurrentIndex(occupier->findData(static_cast<int>(other)));
    const QString before = child<QLineEdit>(w, "txtGEV")->text();
    // Occupation is the referee's: the race's own player is refused.
    click(w, "cmdOccupied");
    EXPECT_EQ(db().scalar("SELECT OccupyingRaceID FROM Planet WHERE PlanetID = ?", {planets[1]}).toLongOr(0), 0);
    EXPECT_EQ(dlg.lastMessage(), economy::kOccupationOnlySpaceMaster);
    EXPECT_FALSE(ui::storedConfirmation(&w).contains("occupies"));
    setSpaceMasterMode(true);
    w.RefreshWindow();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    occupier->setCurrentIndex(occupier->findData(static_cast<int>(other)));
    click(w, "cmdOccupied");
    EXPECT_EQ(db().scalar("SELECT OccupyingRaceID FROM Planet WHERE PlanetID = ?", {planets[1]}).toLongOr(0), other);
    EXPECT_NE(child<QLineEdit>(w, "txtGEV")->text(), before);
    EXPECT_EQ(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(cell(grid, 0, 0).isEmpty());  // the row keeps its system
    EXPECT_EQ(ui::storedConfirmation(&w), "Stored who occupies Mars in " + cell(grid, 0, economy::kPopSystem));

    // Without a row the modify command says so.
    dynamic_cast<QAbstractItemView*>(grid)->setCurrentIndex({});
    click(w, "cmdModify");
    EXPECT_EQ(dlg.lastMessage(), "No population selected");
}

// The month's end grows the populations: an open grid shows them as they now are.
TEST_F(EconomyWindows, SetSortKeepsOnlyASortMade) {
    const RaceId r(static_cast<int32_t>(race));
    {
        ui::frmPopulation w;
        // Pressed before any double-click: no sort to keep, the rows stay in GPV order.
        click(w, "cmdSort");
        EXPECT_FALSE(economy::savedSort(currentAccess(), r));
        // The first double-click on "System" sorts A to Z, and that is kept.
        emit child<QTableView>(w, "grdPopGrid")->horizontalHeader()->sectionDoubleClicked(0);
        click(w, "cmdSort");
        EXPECT_EQ(economy::savedSort(currentAccess(), r), (std::pair{0, true}));
    }
    ui::frmPopulation again;
    click(again, "cmdSort");  // the window's sort is its own: none made since it opened
    EXPECT_FALSE(economy::savedSort(currentAccess(), r));
    EXPECT_EQ(cell(child<QTableView>(again, "grdPopGrid"), 0, 1), "Earth");
}

TEST_F(EconomyWindows, PopulationGridFollowsTheMonthsEnd) {
    ui::frmPopulation w;
    auto* grid = child<QTableView>(w, "grdPopGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    const QString before = child<QLineEdit>(w, "txtGEV")->text();
    runAction("month", [&] {
        db().execute("UPDATE Planet SET Population = 90, IU = 40 WHERE PlanetID = ?", {planets[0]});
        db().execute("UPDATE Game SET GameTurn = 6 WHERE GameID = ?", {gameID});
    });
    refreshWindows();
    ui::frmPopulation fresh;
    EXPECT_NE(child<QLineEdit>(fresh, "txtGEV")->text(), before);
    EXPECT_EQ(child<QLineEdit>(w, "txtGEV")->text(), child<QLineEdit>(fresh, "txtGEV")->text());
    auto* freshGrid = child<QTableView>(fresh, "grdPopGrid");
    for (int c = 0; c < grid->model()->columnCount(); ++c) EXPECT_EQ(cell(grid, 0, c), cell(freshGrid, 0, c)) << c;
}

// Modify rewrites its row's figures in place; the row keeps its system and its place.
TEST_F(EconomyWindows, ModifyRewritesItsRowAndKeepsItsSystem) {
    setSpaceMasterMode(true);
    db().execute("UPDATE Race SET HI3 = 1 WHERE RaceID = ?", {race});  // Earth is benign to the race: it has a maximum
    db().execute("UPDATE Planet SET HabIndex = 3 WHERE PlanetID = ?", {planets[0]});
    ui::frmPopulation w;
    auto* grid = child<QTableView>(w, "grdPopGrid");
    ASSERT_EQ(cell(grid, 0, economy::kPopBody), "Earth");
    grid->setCurrentIndex(grid->model()->index(0, economy::kPopBody));
    bool saved = false;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::frmModifyPlanet*>(QApplication::activeModalWidget());
        if (!d || saved) return;
        saved = true;
        child<QLineEdit>(*d, "txtPlanetIU")->setText("15");
        click(*d, "cmdSave");
        if (d->isVisible()) d->reject();  // a refused save must not hang the test
    });
    answer.start();
    click(w, "cmdModify");
    answer.stop();
    ASSERT_TRUE(saved);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(db().scalar("SELECT IU FROM Planet WHERE PlanetID = ?", {planets[0]}).toLongOr(0), 15);
    EXPECT_EQ(cell(grid, 0, economy::kPopBody), "Earth");
    EXPECT_EQ(cell(grid, 0, economy::kPopIU), "15");
    EXPECT_EQ(cell(grid, 0, economy::kPopSystem), "Sol");
    EXPECT_EQ(ui::storedConfirmation(&w), "Stored the population of Earth in Sol");
}

// The window asks the purchase's question (and number) before it runs, and tells what was bought.
// Before a race is chosen each bulk purchase and its cost says "No selected race", asking no
// question or number first, and refuses no right: the Space Master's cover every race.
TEST_F(EconomyWindows, PopulationButtonsWithNoRaceChosenSaySo) {
    setLoggedOnRace(RaceId());
    setSpaceMasterMode(true);
    ui::frmPopulation w;
    const auto iu = [&] { return db().scalar("SELECT IU FROM Planet WHERE PlanetID = ?", {planets[0]}).toLongOr(0); };
    for (const char* button : {"cmdIU", "cmdIUCost", "cmdIUAst", "cmdIUAstCost", "cmdIUPercent", "cmdIUPercentCost"}) {
        dlg.clear();
        dlg.answers = {Answer::Yes};
        dlg.inputs = {"10"};
        click(w, button);
        ASSERT_EQ(dlg.shown.size(), 1u) << button;
        EXPECT_EQ(dlg.lastMessage(), economy::kNoSelectedRace) << button;
        EXPECT_EQ(dlg.inputs.size(), 1u) << button;  // no number asked
    }
    EXPECT_EQ(iu(), 10);
    // Marking a population needs one shown: the referee is told so, not that only he may mark it.
    for (const char* button : {"cmdOccupied", "cmdAmalgamated"}) {
        dlg.clear();
        click(w, button);
        ASSERT_EQ(dlg.shown.size(), 1u) << button;
        EXPECT_EQ(dlg.lastMessage(), economy::kNoPopulationSelected) << button;
    }
    setSpaceMasterMode(false);
}

TEST_F(EconomyWindows, PopulationIUPurchasesAskThenBuy) {
    ui::frmPopulation w;
    auto iu = [&](int i) { return db().scalar("SELECT IU FROM Planet WHERE PlanetID = ?", {planets[i]}).toLongOr(0); };
    dlg.answers = {Answer::No};
    click(w, "cmdIU");
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown.back().text, economy::kMaxoutQuestion);
    EXPECT_EQ(iu(0), 10);
    click(w, "cmdIUCost");
    EXPECT_EQ(dlg.lastMessage(), "Total IU required to maxout all populations: 15   Total Cost: 450 Mcr");
    // The grid shows what was bought already while the result is told.
    auto* grid = child<QTableView>(w, "grdPopGrid");
    struct Watching : ScriptedDialogs {
        std::function<std::string()> shownIU;
        std::vector<std::string> whileTold;
        void message(const std::string& text, const std::string& title) override {
            whileTold.push_back(shownIU());
            ScriptedDialogs::message(text, title);
        }
    } watching;
    watching.shownIU = [&] { return cell(grid, 0, economy::kPopIU).toStdString(); };
    ctx().dialogs = &watching;
    watching.answers = {Answer::Yes};
    click(w, "cmdIU");
    EXPECT_EQ(watching.lastMessage(), "New IU Added: 15   Total Cost: 450 Mcr");
    watching.inputs = {"10"};
    click(w, "cmdIUPercent");
    EXPECT_EQ(watching.lastMessage(), "IU Sold: 20   Total Credit: 600 Mcr");
    ctx().dialogs = &dlg;
    EXPECT_EQ(watching.whileTold, (std::vector<std::string>{"20", "4"}));
    EXPECT_EQ(iu(0), 4);
    dlg.answers = {Answer::Yes};
    click(w, "cmdIU");
    EXPECT_EQ(dlg.lastMessage(), "New IU Added: 20   Total Cost: 600 Mcr");
    EXPECT_EQ(iu(0), 20);
    EXPECT_EQ(iu(1), 5);
    EXPECT_EQ(cell(grid, 0, economy::kPopIU), "20");

    // A typed share that does not read is refused with its range and sells nothing.
    dlg.inputs = {"60"};
    click(w, "cmdIUPercent");
    EXPECT_EQ(dlg.lastMessage(), rangeMessage(economy::kPercentField));
    EXPECT_EQ(iu(0), 20);
    dlg.inputs = {"10"};
    click(w, "cmdIUPercent");
    EXPECT_EQ(dlg.lastMessage(), "IU Sold: 20   Total Credit: 600 Mcr");
    EXPECT_EQ(iu(0), 4);
}

// A debt too wide for the Remaining Balance box shows whole, with its minus sign, as a power of
// ten; it reads in the box's own form again once it fits.
TEST_F(EconomyWindows, ADebtTooWideForItsBoxIsShownWholeWithItsSign) {
    db().execute("UPDATE EconomicTurns SET Maintenance = 5.1e37 WHERE RaceID = ?", {race});
    ui::frmEconomics w;
    w.show();
    ui::prepareWindow(&w);
    auto* rb = child<QLineEdit>(w, "txtRB");
    const QString whole = ui::wholeFigure(rb);
    ASSERT_TRUE(whole.startsWith("-510000000000000") && whole.size() == 42 && whole.endsWith(".00")) << whole.toStdString();
    const QString shown = rb->text();
    EXPECT_TRUE(shown.startsWith("-5.1") && shown.contains("e+37")) << shown.toStdString();
    EXPECT_NEAR(shown.toDouble() / -5.1e37, 1.0, 1e-3) << shown.toStdString();
    EXPECT_LE(rb->fontMetrics().horizontalAdvance(shown), rb->contentsRect().width()) << shown.toStdString();
    // A figure that fits keeps the ledger's form.
    db().execute("UPDATE EconomicTurns SET Maintenance = 50 WHERE RaceID = ?", {race});
    w.DisplayRaceEconomics();
    EXPECT_EQ(rb->text(), "212.50");
}

}  // namespace
}  // namespace vt::test
