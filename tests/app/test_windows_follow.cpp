// Open windows follow every save: after each saving command of the fleet, system, link editor,
// surveying, unit and class windows, each open window that shows the changed records (the fleet
// move window among them) shows what a freshly opened copy of it shows.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTableView>
#include <functional>
#include <map>

#include "classes/ui/install.h"
#include "core/gamesettings.h"
#include "core/ui/tablemodel.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "designs/ui/install.h"
#include "fleets/ui/install.h"
#include "games/ui/install.h"
#include "maps/ui/frmAltMap.h"
#include "maps/ui/install.h"
#include "races/ui/install.h"
#include "ships/ui/install.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/install.h"

namespace vt::test {
namespace {

QString comboItems(const QWidget& w, const char* name) {
    auto* c = child<QComboBox>(w, name);
    return items(c).join("|") + " [" + c->currentText() + "]";
}
QString listItems(const QWidget& w, const char* name) { return items(child<QListWidget>(w, name)).join("|"); }
QString gridText(const QTableView* g) {
    QString out;
    for (int r = 0; r < rowCount(g); ++r)
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (const QString text = cellText(g, r, c); !text.isEmpty()) out += text + ",";
    return out;
}

// What a window shows of the records the commands change, and how to open it again.
struct Observer {
    const char* window;
    std::function<QString(QWidget&)> showsText;
    std::string shows(QWidget& w) const { return showsText(w).toStdString(); }
};

const std::map<std::string, Observer>& observers() {
    static const std::map<std::string, Observer> all = {
        {"map",
         {win::frmAltMap,
          [](QWidget& w) {
              auto* map = static_cast<ui::frmAltMap&>(w).MapSystems();
              QString out;
              for (int i = 1; i <= map->Count(); ++i) {
                  const auto& s = map->Item(i);
                  out += QString("%1 %2 fleet %3 maint %4 rough %5 yard %6; ")
                             .arg(s.SystemID.value())
                             .arg(QString::fromStdString(s.SystemName))
                             .arg(s.Fleet)
                             .arg(s.FleetMaint)
                             .arg(s.RoughPoints)
                             .arg(s.Shipyard);
              }
              for (const auto& wp : map->warpPoints())
                  out += QString("wp %1->%2 e%3; ").arg(wp.WarpPointID.value()).arg(wp.ExitSystemID.value()).arg(wp.Explored);
              return out;
          }}},
        {"unit",
         {win::frmShip,
          [](QWidget& w) {
              return comboItems(w, "cboShip") + " / " + comboItems(w, "cboClass") + " / " + comboItems(w, "cboFleet");
          }}},
        {"class",
         {win::frmClass,
          [](QWidget& w) { return comboItems(w, "cboClass") + " / " + listItems(w, "lstShips"); }}},
        {"fleet",
         {win::frmFleets,
          [](QWidget& w) {
              return comboItems(w, "cboFleets") + " / " + listItems(w, "lstShips") + " / " + comboItems(w, "cboLocation");
          }}},
        {"moves",
         {win::frmFleetMove,
          [](QWidget& w) {
              return comboItems(w, "cboFleets") + " / " + child<QLineEdit>(w, "txtLocation")->text() + " / " +
                     child<QLineEdit>(w, "txtSpeed")->text();
          }}},
        {"system",
         {win::frmSystem,
          [](QWidget& w) {
              return comboItems(w, "cboSystems") + " / " + gridText(child<QTableView>(w, "grdWarpPoints"));
          }}},
    };
    return all;
}

class WindowsFollow : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Follow").turn(1).numberOfSystems(50).insert();
        game().nNumberOfSystems = 50;
        game().nGameID = GameId(gameID);
        race = build::race(db(), gameID).title("Terrans").name("Terran").insert();
        sol = build::system(db(), gameID).number(1).type(4).star(3).warpPoint(10, {{"WarpPointType", 1}}).warpPoint(20, {{"WarpPointType", 2}})
                  .surveyedBy(race, "Sol", {{"Xcor", 1000}, {"Ycor", 1000}, {"RoughPoints", 200}, {"DetailedPoints", 200}}).chartedBy(race).insert();
        vega = build::system(db(), gameID).number(2).type(4).star(3).warpPoint(15, {{"WarpPointType", 1}})
                   .surveyedBy(race, "Vega", {{"Xcor", 3000}, {"Ycor", 1000}, {"RoughPoints", 200}, {"DetailedPoints", 200}}).chartedBy(race).insert();
        linkWarpPoints(db(), sol.warpPoints[0], vega.warpPoints[0]);
        db().execute("update RaceWPSurvey set Explored = 1 where WarpPointID in (?, ?)",
                     {Variant(sol.warpPoints[0]), Variant(vega.warpPoints[0])});
        db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(sol.id), Variant(race)});
        const long long design = build::design(db(), race).name("Hawk").insert();
        kestrel = build::shipClass(db(), design).name("Kestrel").insert();
        spare = build::shipClass(db(), design).name("Spare").insert();
        db().execute("update ShipClass set MaintenanceCost = 10");
        const auto m = build::fleet(db(), race).name("Main").at(sol.id).set("ShowFleet", 1).ship(kestrel, "Alpha").ship(kestrel, "Bravo").insert();
        mainFleet = m.id;
        alpha = m.ships[0];
        picket = build::fleet(db(), race).name("Picket").at(vega.id).set("ShowFleet", 1).ship(kestrel, "Charlie").insert().id;
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
        setSpaceMasterMode(true);
        setMasterPassword(HashPassword("master"));
        resetServices();
        ui::installGameWindows();
        ui::installRaceWindows();
        ui::installUniverseWindows();
        ui::installDesignWindows();
        ui::installMapWindows();
        ui::installFleetWindows();
        ui::installShipWindows();
        ui::installClassWindows();
    }
    void TearDown() override {
        dlg.answers.assign(3, Answer::Yes);  // a system waiting for Save is cancelled
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
    QWidget* open(const char* name, OpenArgs a = {}) {
        if (std::string(name) == win::frmSystem) a.systemID = SystemId(sol.id);
        QPointer<QWidget> w = ui::openWindow(name, a);
        EXPECT_TRUE(w) << name;
        return w;
    }

public:
    ScriptedDialogs& script() { return dlg; }
    long long unexploredWarpPoint() const { return sol.warpPoints[1]; }

protected:
    long long gameID = 0, race = 0, kestrel = 0, spare = 0, mainFleet = 0, picket = 0, alpha = 0;
    BuiltSystem sol, vega;
};

struct Command {
    const char* name;
    const char* window;  // the window whose command it is
    std::function<void(WindowsFollow&, QWidget&)> run;
    std::vector<const char*> watching;  // the open windows that show what it changes
};

void setCombo(QWidget& w, const char* name, const char* text) {
    auto* c = child<QComboBox>(w, name);
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << name << " has no " << text;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"Save Fleet", win::frmFleets,
         [](WindowsFollow&, QWidget& w) {
             child<QComboBox>(w, "cboFleets")->setEditText("Home Guard");
             child<QComboBox>(w, "cboLocation")->setCurrentIndex(child<QComboBox>(w, "cboLocation")->findText("Vega"));
             click(w, "cmdUpdate");
         },
         {"map", "unit", "moves"}},
        {"Combine", win::frmFleets,
         [](WindowsFollow& t, QWidget& w) {
             setCombo(w, "cboCombine", "Picket");
             t.script().answers = {Answer::Yes};
             click(w, "cmdSaveCombine");
         },
         {"map", "unit", "moves"}},
        {"New Fleet", win::frmFleets, [](WindowsFollow&, QWidget& w) { click(w, "cmdNew"); }, {"unit"}},
        {"Copy Fleet", win::frmFleets,
         [](WindowsFollow& t, QWidget& w) {
             t.script().answers = {Answer::No};
             t.script().inputs = {std::string("Reserve")};
             click(w, "cmdCopyFleet");
         },
         {"map", "unit", "class", "moves"}},
        {"Delete Fleet", win::frmFleets,
         [](WindowsFollow& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         {"map", "unit", "class", "moves"}},
        {"Save Ship", win::frmShip,
         [](WindowsFollow&, QWidget& w) {
             child<QComboBox>(w, "cboShip")->setEditText("Aurora");
             setCombo(w, "cboFleet", "Picket");
             click(w, "cmdUpdate");
         },
         {"class", "fleet", "map"}},
        {"Delete Ship", win::frmShip,
         [](WindowsFollow& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         {"class", "fleet"}},
        {"Save Class", win::frmClass,
         [](WindowsFollow&, QWidget& w) {
             child<QComboBox>(w, "cboClass")->setEditText("Albatross");
             click(w, "cmdUpdate");
         },
         {"unit", "fleet"}},
        {"Delete Class", win::frmClass,
         [](WindowsFollow& t, QWidget& w) {
             setCombo(w, "cboClass", "Spare");
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         {"unit"}},
        {"Save generated system", win::frmSystem,
         [](WindowsFollow& t, QWidget& w) {
             t.script().answers = {Answer::No, Answer::No};  // random; not fully surveyed
             click(w, "cmdGenerate");
             QApplication::processEvents();
             child<QLineEdit>(w, "txtSystemName")->setText("Nova");
             click(w, "cmdSave");
         },
         {"map", "fleet"}},
        {"Explore WP", win::frmSystem,  // a random run into a new system: nothing is asked
         [](WindowsFollow& t, QWidget& w) {
             auto* g = child<QTableView>(w, "grdWarpPoints");
             ASSERT_TRUE(ui::selectId(*g->selectionModel(), t.unexploredWarpPoint())) << gridText(g).toStdString();
             click(w, "cmdExplore");
         },
         {"map", "fleet"}},
        {"Survey Save", win::frmSurveying,
         [](WindowsFollow&, QWidget& w) {
             child<QLineEdit>(w, "txtRWP")->setText("180");
             click(w, "cmdSave");
         },
         {"map"}},
        {"Remove Sys", win::frmModifyWP,
         [](WindowsFollow& t, QWidget& w) {
             setCombo(w, "cboStartSystem", "System 2");
             t.script().answers = {Answer::Yes};
             click(w, "cmdRemove");
         },
         {"map", "fleet", "system"}},
    };
    return all;
}

class EachCommand : public WindowsFollow, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachCommand, OpenWindowsShowWhatAFreshOneShows) {
    const Command& cmd = commands()[GetParam()];
    std::map<std::string, std::string> before;
    for (const char* o : cmd.watching) {
        QWidget* w = open(observers().at(o).window);
        ASSERT_TRUE(w) << o;
        before[o] = observers().at(o).shows(*w);
    }
    OpenArgs args;
    if (std::string(cmd.window) == win::frmSurveying) args.systemID = SystemId(sol.id);
    QWidget* own = open(cmd.window, args);
    ASSERT_TRUE(own);
    dice::seed(11);  // the same run whether the test runs alone or after others
    cmd.run(*this, *own);
    EXPECT_TRUE(dlg.answers.empty()) << cmd.name;
    for (const auto& s : dlg.shown) EXPECT_NE(s.kind, "message") << cmd.name << ": " << s.text;
    refreshWindows();
    for (const char* o : cmd.watching) {
        const Observer& ob = observers().at(o);
        QPointer<QWidget> w = ui::findForm(ob.window);
        ASSERT_TRUE(w) << o;
        const std::string shown = ob.shows(*w);
        EXPECT_NE(shown, before[o]) << cmd.name << " changed nothing the " << o << " window shows";
        w->close();
        QApplication::processEvents();
        QWidget* fresh = open(ob.window);
        ASSERT_TRUE(fresh) << o;
        EXPECT_EQ(shown, ob.shows(*fresh)) << "after " << cmd.name << " the open " << o << " window is stale";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, EachCommand, ::testing::Range(size_t(0), commands().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = commands()[i.param].name;
                             std::erase(n, ' ');
                             return n;
                         });

}  // namespace
}  // namespace vt::test
