#pragma once
// A game at turn 5 with the default race (tech level 0, a government whose construction modifier
// is 0.5) owning the complex "Home Yards": a fleet at Sol whose one ship carries three shipyard
// modules, so its yards build 3 × 5 × 0.5 = 7.5 hull spaces a month. Warship classes Alpha and
// Beta share a hull type; a second race sits behind a password.
#include "core/command.h"
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "shipyards/panel.h"

namespace vt::test {

class YardTest : public DbTest {
protected:
    static constexpr int kModule = 46, kMobile = 47, kMachineShop = 49;

    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        insertRow(db(), "GovType", {{"GovTypeID", 99}, {"GovName", "Yard Test"}, {"ConstMod", 0.5}});
        reloadRules();
        race = build::race(db(), gameID).title("Terrans").govType(99).techLevel(0).insert();
        other = build::race(db(), gameID).title("Zeth").govType(99).hashedPassword("secret").insert();
        sol = build::system(db(), gameID).surveyedBy(race, "Sol", {{"SupplyStatus", 500}, {"SupplyUsed", 100}}).insert().id;
        far = build::system(db(), gameID).number(2).surveyedBy(race, "Far").insert().id;
        yardDesign = build::design(db(), race).name("Yard").hull(14).component(kModule, 3).insert();
        yardClass = build::shipClass(db(), yardDesign).name("Dockyard").set("DesignTypeID", 4).insert();
        yardFleet = build::fleet(db(), race).name("Yard Fleet").at(sol).ship(yardClass, "Dock One").insert().id;
        complex = insertRow(db(), "Shipyards", {{"RaceID", race}, {"ShipyardName", "Home Yards"}, {"ComplexFleetID", yardFleet}});
        warDesign = build::design(db(), race).name("War").hull(3).insert();
        alpha = build::shipClass(db(), warDesign).name("Alpha").cost(100).set({{"HullSpaces", 30}, {"MaintenanceCost", 1.5}}).insert();
        beta = build::shipClass(db(), warDesign).name("Beta").cost(300).set("HullSpaces", 30).insert();
        homeFleet = build::fleet(db(), race).name("Home Fleet").at(sol).ship(alpha, "Able").insert();
        setLoggedOnRace(RaceId(race));
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
    Variant value(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps); }
    double number(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toDoubleOr(0); }
    // A task of the complex, stored as given.
    long long task(int kind, double rate, Columns more = {}) {
        Columns c{{"GameID", gameID}, {"RaceID", race}, {"ShipyardID", complex}, {"SystemID", sol}, {"TaskTypeID", kind},
                  {"BuildRate", rate}};
        for (auto& m : more) c.push_back(m);
        return insertRow(db(), "ShipyardTask", c);
    }

    long long gameID = 0, race = 0, other = 0, sol = 0, far = 0, yardDesign = 0, yardClass = 0, yardFleet = 0, complex = 0;
    long long warDesign = 0, alpha = 0, beta = 0;
    BuiltFleet homeFleet;
};

// The task panel on the default race's complex, and Add Task as the window runs it.
class PanelTest : public YardTest {
protected:
    void SetUp() override {
        YardTest::SetUp();
        db().execute("UPDATE HullType SET HullCost = 2.5 WHERE HullTypeID = 3");
        reloadRules();
        p.load();
        // The logged-on race, as the window's race chooser shows it.
        p.showRace(RaceId(static_cast<int32_t>(race)), currentAccess());
    }
    void kind(int taskTypeID) { p.chooseTaskType(p.taskType.find(taskTypeID)); }
    void pickClass(long long classID) { p.chooseClass(p.cls.find(static_cast<int32_t>(classID))); }
    // Add Task as the window runs it: the panel's refusal, else the command's, else the questions
    // each answered `yes`. "" when stored; the questions asked go into `asked`.
    std::string add(shipyards::ShipyardPanel& q, bool yes = true) {
        asked.clear();
        std::string refusal;
        auto order = q.taskToAdd(refusal);
        if (!order) return refusal;
        shipyards::AddTask a = *order;
        if (const CommandRefusal r = refusalNow(a)) return *r;
        asked = addTaskQuestions(a);
        if (!asked.empty() && !yes) return "answered No";
        const CommandResult r = run(a);
        if (!r) return r.refusal.empty() ? "not stored" : r.refusal;
        q.taskAdded(a.nextName);
        return "";
    }
    std::string add() { return add(p); }
    template <class C>
    std::string runOn(C c) {
        const CommandResult r = run(c);
        return r.done ? std::string() : r.refusal;
    }
    std::vector<std::string> asked;
    shipyards::ShipyardPanel p;
};

}  // namespace vt::test
