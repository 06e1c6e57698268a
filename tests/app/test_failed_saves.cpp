// A save whose commit fails (another copy of the program holds a read lock on the game database,
// which holds back a commit in the rollback journal's way) changes nothing anywhere: the database is as before, the window shows what it showed, it holds
// no id the database lacks, the failure is said, and the same command once the lock is gone
// stores a real record.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <functional>
#include <memory>

#include "classes/ui/frmClass.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/services.h"
#include "core/ui/tablemodel.h"
#include "designs/ui/frmDesign.h"
#include "fleets/ui/frmFleets.h"
#include "ships/ui/frmShip.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/frmSystem.h"

namespace vt::test {
namespace {

// Everything a window shows: texts, lists, grids and which buttons are live.
std::string windowShows(const QWidget& w) {
    std::string out;
    for (auto* e : w.findChildren<QLineEdit*>()) out += e->objectName().toStdString() + "=" + e->text().toStdString() + "\n";
    for (auto* e : w.findChildren<QPlainTextEdit*>())
        out += e->objectName().toStdString() + "=" + e->toPlainText().toStdString() + "\n";
    for (auto* c : w.findChildren<QComboBox*>())
        out += c->objectName().toStdString() + "=" + items(c).join("|").toStdString() + " [" + c->currentText().toStdString() + "]\n";
    for (auto* l : w.findChildren<QListWidget*>()) out += l->objectName().toStdString() + "=" + items(l).join("|").toStdString() + "\n";
    for (auto* g : w.findChildren<QTableView*>()) {
        out += g->objectName().toStdString() + "=";
        const QAbstractItemModel* m = g->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) out += m->index(r, c).data().toString().toStdString() + ",";
        out += "\n";
    }
    for (auto* b : w.findChildren<QAbstractButton*>())
        out += b->objectName().toStdString() + (b->isEnabled() ? " live" : " greyed") + (b->isChecked() ? " on" : "") + "\n";
    return out;
}

class FailedSaves : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Locked").turn(1).numberOfSystems(50).insert();
        game().nGameID = GameId(gameID);
        game().nNumberOfSystems = 50;
        race = build::race(db(), gameID).title("Terrans").name("Terran").techLevel(10).insert();
        db().execute("insert into RaceTech (RaceID, TechID) select ?, TechSystemID from TechSystem", {Variant(race)});
        sol = build::system(db(), gameID).number(1).type(4).star(3).warpPoint(10, {{"WarpPointType", 1}})
                  .surveyedBy(race, "Sol", {{"RoughPoints", 200}, {"DetailedPoints", 200}}).chartedBy(race).insert();
        db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(sol.id), Variant(race)});
        const long long hawk = build::design(db(), race).name("Hawk").designType(1).hull(15).component(22, 4).insert();
        const long long kestrel = build::shipClass(db(), hawk).name("Kestrel").insert();
        build::shipClass(db(), hawk).name("Spare").insert();
        build::design(db(), race).name("Osprey").designType(1).hull(15).component(22, 2).insert();
        build::fleet(db(), race).name("Main").at(sol.id).ship(kestrel, "Alpha").ship(kestrel, "Bravo").insert();
        build::fleet(db(), race).name("Picket").at(sol.id).ship(kestrel, "Charlie").insert();
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
        setSpaceMasterMode(true);
        resetServices();
    }
    void TearDown() override {
        dlg.answers.assign(3, Answer::Yes);  // a system waiting for Save is cancelled
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
    // Every row of every table of the game database.
    std::string databaseRows() {
        std::string out;
        for (Recordset t = db().openRecordset("select name from sqlite_master where type = 'table' order by name", {},
                                              RecordsetType::Snapshot);
             !t.eof(); t.moveNext()) {
            const std::string table = t.field(0).toText();
            out += table + ":";
            for (Recordset r = db().openRecordset("select * from \"" + table + "\"", {}, RecordsetType::Snapshot); !r.eof(); r.moveNext())
                for (int c = 0; c < r.fieldCount(); ++c) out += r.field(c).toTextOr("null") + ",";
            out += "\n";
        }
        return out;
    }
    bool exists(const char* table, long long id) {
        return db().scalar(std::string("select count(*) from \"") + table + "\" where rowid = ?", {Variant(id)}).toLong() == 1;
    }

public:
    ScriptedDialogs& script() { return dlg; }
    long long raceID() const { return race; }
    long long warpPoint() const { return sol.warpPoints[0]; }
    long long homeSystem() const { return sol.id; }

protected:
    long long gameID = 0, race = 0;
    BuiltSystem sol;
};

struct Held {
    const char* table;
    long long id;
};

struct SavingCommand {
    const char* name;
    std::function<std::unique_ptr<QWidget>(FailedSaves&)> open;
    std::function<void(FailedSaves&, QWidget&)> prepare;  // before the lock: typing, an earlier step
    std::function<void(FailedSaves&, QWidget&)> run;      // the saving command itself
    std::function<Held(QWidget&)> held;                   // the record the window holds
};

template <class W>
std::unique_ptr<QWidget> make(W* w) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<QWidget>(w);
}
void choose(QWidget& w, const char* box, const char* text) {
    auto* c = child<QComboBox>(w, box);
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << box << " has no " << text;
    c->setCurrentIndex(i);
    emit c->activated(i);
}
void nothing(FailedSaves&, QWidget&) {}
Held fleetHeld(QWidget& w) { return {"Fleet", static_cast<ui::frmFleets&>(w).nFleetID().value()}; }
Held shipHeld(QWidget& w) { return {"Ship", static_cast<ui::frmShip&>(w).state().shipID.value()}; }
Held classHeld(QWidget& w) { return {"ShipClass", static_cast<ui::frmClass&>(w).nClassID().value()}; }
Held designHeld(QWidget& w) { return {"ShipDesign", static_cast<ui::frmDesign&>(w).session().design().designID.value()}; }
Held systemHeld(QWidget& w) { return {"System", static_cast<ui::frmSystem&>(w).model().gen.nNewSystemID.value()}; }

std::unique_ptr<QWidget> fleetWindow(FailedSaves&) { return make(new ui::frmFleets()); }
std::unique_ptr<QWidget> unitWindow(FailedSaves&) { return make(new ui::frmShip()); }
std::unique_ptr<QWidget> classWindow(FailedSaves&) { return make(new ui::frmClass()); }
std::unique_ptr<QWidget> systemWindow(FailedSaves& t) {
    OpenArgs a;
    a.systemID = SystemId(static_cast<long>(t.homeSystem()));
    return make(new ui::frmSystem(a));
}

const std::vector<SavingCommand>& savingCommands() {
    static const std::vector<SavingCommand> all = {
        {"Save Fleet", fleetWindow, [](FailedSaves&, QWidget& w) { child<QComboBox>(w, "cboFleets")->setEditText("Home Guard"); },
         [](FailedSaves&, QWidget& w) { click(w, "cmdUpdate"); }, fleetHeld},
        {"New Fleet", fleetWindow, nothing, [](FailedSaves&, QWidget& w) { click(w, "cmdNew"); }, fleetHeld},
        {"Copy Fleet", fleetWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No};
             t.script().inputs = {std::string("Reserve")};
             click(w, "cmdCopyFleet");
         },
         fleetHeld},
        {"Delete Fleet", fleetWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         fleetHeld},
        {"Combine", fleetWindow, [](FailedSaves&, QWidget& w) { choose(w, "cboCombine", "Picket"); },
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdSaveCombine");
         },
         fleetHeld},
        {"New Ship", unitWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No};
             click(w, "cmdNew");
         },
         shipHeld},
        {"Save Ship", unitWindow, [](FailedSaves&, QWidget& w) { child<QComboBox>(w, "cboShip")->setEditText("Aurora"); },
         [](FailedSaves&, QWidget& w) { click(w, "cmdUpdate"); }, shipHeld},
        {"Copy Ship", unitWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No};  // no small craft
             click(w, "cmdCopy");
         },
         shipHeld},
        {"Delete Ship", unitWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         shipHeld},
        {"Save Class", classWindow, [](FailedSaves&, QWidget& w) { child<QComboBox>(w, "cboClass")->setEditText("Albatross"); },
         [](FailedSaves&, QWidget& w) { click(w, "cmdUpdate"); }, classHeld},
        {"Delete Class", classWindow, [](FailedSaves&, QWidget& w) { choose(w, "cboClass", "Spare"); },
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::Yes};
             click(w, "cmdDelete");
         },
         classHeld},
        {"Save Design",
         [](FailedSaves& t) { return make(new ui::frmDesign(RaceId(static_cast<int32_t>(t.raceID())), -1)); },
         [](FailedSaves&, QWidget& w) {
             ui::selectId(*child<QTableView>(w, "grdUnitDesign")->selectionModel(), 22);
             click(w, "cmdAdd");
             child<QComboBox>(w, "cboDesigns")->setEditText("Bravo");
         },
         [](FailedSaves&, QWidget& w) { click(w, "cmdUpdate"); }, designHeld},
        {"Copy Design", [](FailedSaves& t) { return make(new ui::frmDesign(RaceId(static_cast<int32_t>(t.raceID())), 0)); }, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No};  // the classes stay with the original
             click(w, "cmdCopy");
         },
         designHeld},
        {"Delete Design", [](FailedSaves& t) { return make(new ui::frmDesign(RaceId(static_cast<int32_t>(t.raceID())), 0)); }, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::Yes, Answer::Yes};  // and its class with its ships
             click(w, "cmdDelete");
         },
         designHeld},
        {"New System", systemWindow, nothing,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No, Answer::No};  // random; not fully surveyed
             click(w, "cmdGenerate");
         },
         systemHeld},
        {"Save generated system", systemWindow,
         [](FailedSaves& t, QWidget& w) {
             t.script().answers = {Answer::No, Answer::No};
             click(w, "cmdGenerate");
             child<QLineEdit>(w, "txtSystemName")->setText("Nova");
         },
         [](FailedSaves&, QWidget& w) { click(w, "cmdSave"); }, systemHeld},
        {"Explore WP", systemWindow,
         [](FailedSaves& t, QWidget& w) {
             ASSERT_TRUE(ui::selectId(*child<QTableView>(w, "grdWarpPoints")->selectionModel(), t.warpPoint()));
         },
         [](FailedSaves&, QWidget& w) { click(w, "cmdExplore"); }, systemHeld},
    };
    return all;
}

class EachSavingCommand : public FailedSaves, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachSavingCommand, AFailedCommitChangesNothingAndTheNextSaveStoresARealRecord) {
    const SavingCommand& cmd = savingCommands()[GetParam()];
    std::unique_ptr<QWidget> w = cmd.open(*this);
    ASSERT_TRUE(w);
    dice::seed(11);
    cmd.prepare(*this, *w);
    refreshWindows();
    dlg.clear();
    const std::string rowsBefore = databaseRows();
    const std::string shownBefore = windowShows(*w);

    {
        // Another copy of the program reading: the commit cannot get its lock. (With the write-ahead
        // log the game file keeps once the program opened it, a reader holds back no commit.)
        db().execute("PRAGMA journal_mode = DELETE");
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), ctx().settings.databasePassword);
        other->begin();
        other->scalar("select count(*) from Game");
        cmd.run(*this, *w);
        other->rollback();
        db().setBusyTimeout(Database::kBusyTimeoutMs);
    }
    refreshWindows();
    EXPECT_TRUE(dlg.sawText("was not saved")) << cmd.name;
    EXPECT_FALSE(dlg.sawText("Please report this error")) << cmd.name;
    EXPECT_TRUE(databaseRows() == rowsBefore) << cmd.name << " half-saved";
    EXPECT_EQ(windowShows(*w), shownBefore) << cmd.name << ": the window changed after a failed save";
    const Held failed = cmd.held(*w);
    EXPECT_TRUE(!failed.id || exists(failed.table, failed.id)) << cmd.name << " holds " << failed.table << " " << failed.id;

    // Without the lock the same command saves, and the window holds a real record.
    dlg.clear();
    dlg.answers.clear();
    dlg.inputs.clear();
    cmd.run(*this, *w);
    refreshWindows();
    EXPECT_FALSE(dlg.sawText("was not saved")) << cmd.name;
    EXPECT_TRUE(databaseRows() != rowsBefore) << cmd.name << " saved nothing";
    const Held saved = cmd.held(*w);
    EXPECT_TRUE(saved.id && exists(saved.table, saved.id)) << cmd.name << " holds " << saved.table << " " << saved.id;
}

INSTANTIATE_TEST_SUITE_P(Saves, EachSavingCommand, ::testing::Range(size_t(0), savingCommands().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = savingCommands()[i.param].name;
                             std::erase(n, ' ');
                             return n;
                         });

}  // namespace
}  // namespace vt::test
