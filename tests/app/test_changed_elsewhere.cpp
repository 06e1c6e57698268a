// Two copies of the program on one game file: a window's save writes only what the user changed,
// so a value another copy stored meanwhile in another box stays (a control sheet, orders, notes);
// and when the other copy changed the very value the user changed, the save is refused, nothing
// is written and the window shows what the record holds now. Each saving command of the unit,
// class, fleet, design, system and economy windows, with a second connection as the other copy.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <cctype>
#include <sqlite3.h>
#include <functional>
#include <memory>

#include "classes/ui/frmClass.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/gamesettings.h"
#include "core/services.h"
#include "core/ui/tablemodel.h"
#include "designs/ui/frmDesign.h"
#include "economy/ui/frmEconomics.h"
#include "fleets/ui/frmFleets.h"
#include "ships/ui/frmShip.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/populationeditor.h"

namespace vt::test::copies {
namespace {

class ChangedElsewhere : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Shared").turn(3).numberOfSystems(50).insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 3;
        game().nNumberOfSystems = 50;
        race = build::race(db(), gameID).title("Terrans").name("Terran").techLevel(10).insert();
        db().execute("insert into RaceTech (RaceID, TechID) select ?, TechSystemID from TechSystem", {Variant(race)});
        sol = build::system(db(), gameID).number(1).type(4).star(3)
                  .planet("T", {{"Name", "Terra"}, {"RaceID", race}, {"Population", 120}, {"IU", 30}, {"HabIndex", 6}})
                  .surveyedBy(race, "Sol", {{"Probe", 1}, {"RoughPoints", 200}, {"DetailedPoints", 200}})
                  .chartedBy(race).insert();
        db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(sol.id), Variant(race)});
        const long long hawk = build::design(db(), race).name("Hawk").designType(1).hull(15).component(22, 4).insert();
        const long long kestrel = build::shipClass(db(), hawk).name("Kestrel").insert();
        build::fleet(db(), race).name("Main").at(sol.id).ship(kestrel, "Alpha").insert();
        insert("EconomicTurns", {{"RaceID", race}, {"MiscIncome", 10}, {"MiscExp", 5}});
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
        setSpaceMasterMode(true);
        resetServices();
        // The other copy runs in another process: what it stores is announced to no window here.
        other = Database::open(db().path(), ctx().settings.databasePassword);
        sqlite3_update_hook(other->handle(), nullptr, nullptr);
    }
    void TearDown() override {
        other.reset();
        dlg.answers.assign(3, Answer::Yes);
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }

public:
    std::string value(const std::string& sql) { return db().scalar(sql, {Variant(race)}).toTextOr("null"); }
    int32_t terra() const { return static_cast<int32_t>(sol.planets[0]); }
    long long homeSystem() const { return sol.id; }
    long long raceID() const { return race; }
    ScriptedDialogs& script() { return dlg; }
    std::shared_ptr<Database> other;  // the other copy of the program

protected:
    long long gameID = 0, race = 0;
    BuiltSystem sol;
};

// One saving command. Its record's row is named by `where` (with the race's id bound).
struct SavingCommand {
    const char* name;
    std::function<std::unique_ptr<QWidget>(ChangedElsewhere&)> open;  // and shows the record
    const char* table;
    const char* where;
    const char* edited;   // the column the user changes through the window
    std::function<void(QWidget&, const std::string&)> type;  // types a new value for it
    const char* left;     // a column the user leaves as shown (none: the record is saved whole)
    const char* leftValue;
    std::function<void(ChangedElsewhere&, QWidget&)> save;
    std::function<std::string(QWidget&)> shown;  // what the window shows of the edited column
};

template <class W>
std::unique_ptr<QWidget> make(W* w) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<QWidget>(w);
}
std::string text(QWidget& w, const char* box) {
    if (auto* c = w.findChild<QComboBox*>(box)) return c->currentText().toStdString();
    return child<QLineEdit>(w, box)->text().toStdString();
}
void setText(QWidget& w, const char* box, const std::string& v) {
    if (auto* c = w.findChild<QComboBox*>(box)) c->setEditText(QString::fromStdString(v));
    else child<QLineEdit>(w, box)->setText(QString::fromStdString(v));
}
auto typeInto(const char* box) {
    return [box](QWidget& w, const std::string& v) { setText(w, box, v); };
}
auto shownIn(const char* box) {
    return [box](QWidget& w) { return text(w, box); };
}
auto clickSave(const char* button, std::vector<Answer> answers = {}) {
    return [button, answers](ChangedElsewhere& t, QWidget& w) {
        t.script().answers.assign(answers.begin(), answers.end());
        click(w, button);
    };
}

const std::vector<SavingCommand>& savingCommands() {
    static const std::vector<SavingCommand> all = {
        {"Save Ship", [](ChangedElsewhere&) { return make(new ui::frmShip()); }, "Ship", "RaceID = ?", "ShipName",
         typeInto("cboShip"), "CurrentControl", "[DD] 2xA(HULL HIT)", clickSave("cmdUpdate"), shownIn("cboShip")},
        {"Save Ship (battles)", [](ChangedElsewhere&) { return make(new ui::frmShip()); }, "Ship", "RaceID = ?", "Battles",
         typeInto("txtBattles"), "Magazine", "24 missiles", clickSave("cmdUpdate"), shownIn("txtBattles")},
        {"Save Class", [](ChangedElsewhere&) { return make(new ui::frmClass()); }, "ShipClass", "RaceID = ?", "ClassName",
         typeInto("cboClass"), "Notes", "Refitted at Sol", clickSave("cmdUpdate"), shownIn("cboClass")},
        {"Save Fleet", [](ChangedElsewhere&) { return make(new ui::frmFleets()); }, "Fleet", "RaceID = ?", "FleetName",
         typeInto("cboFleets"), "Orders", "Hold at Sol", clickSave("cmdUpdate"), shownIn("cboFleets")},
        {"Save Design",
         [](ChangedElsewhere& t) { return make(new ui::frmDesign(RaceId(static_cast<int32_t>(t.raceID())), 0)); }, "ShipDesign",
         "RaceID = ?", "Name", typeInto("cboDesigns"), nullptr, nullptr,
         clickSave("cmdUpdate", {Answer::Yes, Answer::No}), shownIn("cboDesigns")},
        {"Save Planet",
         [](ChangedElsewhere& t) {
             OpenArgs a;
             a.systemID = SystemId(static_cast<long>(t.homeSystem()));
             auto w = make(new ui::frmSystem(a));
             static_cast<ui::frmSystem&>(*w).population().showPlanet(PlanetId(t.terra()));
             return w;
         },
         "Planet", "RaceID = ?", "Population", typeInto("txtPop"), "IU", "44", clickSave("cmdUpdate"), shownIn("txtPop")},
        {"Save economics", [](ChangedElsewhere&) { return make(new ui::frmEconomics()); }, "EconomicTurns", "RaceID = ?",
         "MiscIncome", typeInto("txtMiscIncome"), "MiscExp", "7", clickSave("cmdSave", {Answer::Yes}),
         [](QWidget& w) {  // money, "4321.00"
             std::string s = text(w, "txtMiscIncome");
             return s.size() > 3 && s.compare(s.size() - 3, 3, ".00") == 0 ? s.substr(0, s.size() - 3) : s;
         }},
    };
    return all;
}

class EachSaveFromAWindow : public ChangedElsewhere, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachSaveFromAWindow, WritesOnlyWhatTheUserChangedOrRefusesWhenTheOtherCopyChangedItToo) {
    const SavingCommand& cmd = savingCommands()[GetParam()];
    const std::string row = std::string("select %s from \"") + cmd.table + "\" where " + cmd.where + " order by rowid limit 1";
    auto column = [&](const char* c) {
        std::string sql = row;
        sql.replace(sql.find("%s"), 2, std::string("\"") + c + "\"");
        return sql;
    };
    auto otherCopySets = [&](const char* c, const std::string& v) {
        std::string sql = std::string("update \"") + cmd.table + "\" set \"" + c + "\" = ? where rowid = (" + row + ")";
        sql.replace(sql.find("%s"), 2, "rowid");
        other->execute(sql, {Variant(v), Variant(raceID())});
    };
    std::unique_ptr<QWidget> w = cmd.open(*this);
    ASSERT_TRUE(w);
    refreshWindows();

    // The other copy changes a column the user leaves alone: the save keeps it.
    if (cmd.left) {
        otherCopySets(cmd.left, cmd.leftValue);
        cmd.type(*w, "1234");
        dlg.clear();
        cmd.save(*this, *w);
        refreshWindows();
        EXPECT_FALSE(dlg.sawText("since this window read it")) << cmd.name;
        EXPECT_EQ(value(column(cmd.edited)), "1234") << cmd.name << ": the user's change was not stored";
        EXPECT_EQ(value(column(cmd.left)), cmd.leftValue) << cmd.name << " wrote back " << cmd.left << " as the window read it";
    }

    // The other copy changes the value the user changes too: refused, the window shows it.
    otherCopySets(cmd.edited, "4321");
    cmd.type(*w, "5678");
    dlg.clear();
    cmd.save(*this, *w);
    refreshWindows();
    EXPECT_TRUE(dlg.sawText("since this window read it, so nothing was saved")) << cmd.name;
    EXPECT_FALSE(dlg.sawText("Please report this error")) << cmd.name;
    EXPECT_EQ(value(column(cmd.edited)), "4321") << cmd.name << " overwrote the other copy's change";
    EXPECT_EQ(cmd.shown(*w), "4321") << cmd.name << ": the window does not show what the record holds now";

    // Saved again from what it shows now, the user's change goes through.
    cmd.type(*w, "8765");
    dlg.clear();
    cmd.save(*this, *w);
    refreshWindows();
    EXPECT_FALSE(dlg.sawText("since this window read it")) << cmd.name;
    EXPECT_EQ(value(column(cmd.edited)), "8765") << cmd.name;
}

INSTANTIATE_TEST_SUITE_P(Copies, EachSaveFromAWindow, ::testing::Range(size_t(0), savingCommands().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = savingCommands()[i.param].name;
                             std::erase_if(n, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return n;
                         });

}  // namespace
}  // namespace vt::test::copies
