// Costing, capacity, adding and deleting tasks, the government pool and the month's completion.
#include <algorithm>
#include <ostream>

#include "core/access.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/loggedon.h"

#include "freight/completion.h"
#include "row/CFNTasks.h"
#include "freight/form.h"
#include "support.h"

namespace vt::freight::test {
namespace {

using FreightCosting = FreightTest;

// The form on the logged-on race, as the window's race chooser loads it.
void openOnRace(FreightForm& f) {
    f.race = freightRaces();
    loadRace(f, loggedOnRace(), askRaceAccess(loggedOnRace()));
}

// Add Task with `size` the answer to its question; the refusal, empty when stored.
std::string add(FreightForm& f, const std::optional<std::string>& size = {}) { return addTaskDirect(f, size).value_or(""); }

// Delete Task's command on the task chosen in the list, and the form after it; the refusal,
// empty when deleted.
std::string remove(FreightForm& f) {
    DeleteTask del{f.access, f.tasks.at(static_cast<std::size_t>(f.taskIndex)).taskID, {}};
    const CommandResult r = run(del);
    if (r.done) taskDeleted(f, del.deleted);
    return r.refusal;
}

struct Boxes {
    std::string h, q, cost, turns;
};

Boxes boxes(const FreightForm& f) { return {f.txtH, f.txtQ, f.txtCost, f.txtTurns}; }
bool operator==(const Boxes& x, const Boxes& y) { return x.h == y.h && x.q == y.q && x.cost == y.cost && x.turns == y.turns; }
std::ostream& operator<<(std::ostream& o, const Boxes& b) { return o << b.h << ", " << b.q << ", " << b.cost << ", " << b.turns; }

TEST_F(FreightCosting, CashBandsAsTheWorkedExample) {
    struct Case {
        const char* dist;
        Boxes want;
    };
    for (const Case& c : {Case{"1", {"10.0", "0.0", "10.0", "1"}}, Case{"3", {"20", "0.0", "20.0", "1"}},
                          Case{"9", {"20", "0.0", "60.0", "3"}}, Case{"0", {"20", "0.0", "0.0", "0"}}}) {
        FreightForm f;
        f.colonisation = false;
        f.nTaskDurationSMP = 4;
        f.txtDist = c.dist;
        setCash(f, "1000");
        EXPECT_EQ(boxes(f), c.want) << "distance " << c.dist;
    }
}

// The one-turn band ends at distance 4 whatever the movement points: below 4 points a run past it
// would take two turns and cost twice, so both sides of the edge show whether the band holds.
TEST_F(FreightCosting, TheOneTurnBandEndsAtFourForAnyMovementPoints) {
    struct Case {
        int smp;
        const char* dist;
        Boxes want;
    };
    for (const Case& c : {Case{1, "2", {"20", "0.0", "20.0", "1"}}, Case{1, "4", {"20", "0.0", "20.0", "1"}},
                          Case{1, "5", {"20", "0.0", "100.0", "5"}}, Case{2, "4", {"20", "0.0", "20.0", "1"}},
                          Case{2, "5", {"20", "0.0", "60.0", "3"}}, Case{3, "4", {"20", "0.0", "20.0", "1"}},
                          Case{3, "5", {"20", "0.0", "40.0", "2"}}}) {
        FreightForm f;
        f.colonisation = false;
        f.nTaskDurationSMP = c.smp;
        f.txtDist = c.dist;
        setCash(f, "1000");
        EXPECT_EQ(boxes(f), c.want) << "distance " << c.dist << ", movement points " << c.smp;
    }
}

TEST_F(FreightCosting, DurationsAndGuards) {
    EXPECT_EQ(turnsText(9, 4), "3");
    EXPECT_EQ(turnsText(5, 4), "2");
    EXPECT_EQ(turnsText(4, 4), "1");
    EXPECT_EQ(turnsText(5, 5), "1");
    EXPECT_EQ(turnsText(5, 0), "N/A");
    FreightForm f;
    f.colonisation = false;
    f.nTaskDurationSMP = 4;
    f.txtDist = kNoPath;
    setCash(f, "1000");
    EXPECT_EQ(boxes(f), (Boxes{"N/A", "N/A", "N/A", "0"}));
    f.txtDist = "3";
    f.bAddingTask = true;
    setCash(f, "500");
    EXPECT_EQ(f.txtH, "N/A");
    f.bAddingTask = false;
    f.colonisation = true;  // the cargo members leave the colonist side alone
    setCash(f, "500");
    EXPECT_EQ(f.txtH, "N/A");
}

TEST_F(FreightCosting, ColonistsNormalAndLinear) {
    // Harsh: 1 hold and 1 quarter per PTU, 0.8 MC per PTU; one turn of 10 PTU costs 15. The linear
    // distance 3 costs 11.25 + 8: "0.0" takes the half away from zero, 19.3.
    FreightForm f;
    f.nTaskDurationSMP = 4;
    f.nDestEnvironment = 2;
    f.txtPTUMoved = "10";
    struct Case {
        const char* dist;
        bool normal;
        Boxes want;
    };
    for (const Case& c : {Case{"1", false, {"5.0", "5.0", "15.5", "1"}}, Case{"5", true, {"10", "10", "38.0", "2"}},
                          Case{"5", false, {"10", "10", "26.8", "2"}}, Case{"3", false, {"10", "10", "19.3", "1"}},
                          Case{"12", true, {"10", "10", "53.0", "3"}}}) {
        f.txtDist = c.dist;
        setNormalCost(f, c.normal);
        EXPECT_EQ(boxes(f), c.want) << c.dist << (c.normal ? " normal" : " linear");
        EXPECT_FLOAT_EQ(f.sngTaskColCost, 8);
    }
    // In one system: 4 PTU go on the system's own capacity, 6 by freighter; colonisation for all 10.
    f.txtDist = "0";
    f.txtPTUAvail = "4";
    setPTUMoved(f, "10");
    EXPECT_EQ(f.nTaskInSysPTU, 4);
    EXPECT_EQ(boxes(f), (Boxes{"3.0", "3.0", "12.5", "1"}));
    f.txtPTUAvail = "12";
    setPTUMoved(f, "10");
    EXPECT_EQ(f.nTaskInSysPTU, 10);
    EXPECT_EQ(boxes(f), (Boxes{"0.0", "0.0", "8.0", "1"}));
    // A capacity overbooked below 0 carries nothing.
    f.txtPTUAvail = "-3";
    setPTUMoved(f, "10");
    EXPECT_EQ(f.nTaskInSysPTU, 0);
    f.nDestEnvironment = 0;
    setPTUMoved(f, "10");
    EXPECT_EQ(f.txtH, "N/A");
}

using FreightTasks = FreightTest;

// The command of a cash task of 250 MC (5 holds) from `from` to `to`, as the form reads it.
AddTask cashTask(FreightForm& f, long long from, long long to) {
    openOnRace(f);
    setColonisation(f, false);
    chooseCargoTab(f, 2);
    chooseSIStart(f, f.siStart.find(from));
    chooseSIDest(f, f.siDest.find(to));
    setCash(f, "250");
    TaskDraft d = readTask(f);
    EXPECT_EQ(d.refusal, "");
    d.add.access = f.access;
    return d.add;
}

TEST_F(FreightTasks, CapacityFramesAndAvailable) {
    db().execute("UPDATE EconomicTurns SET BaseCFN = 10, ExtraCFNH = 3, GovtCFNH = 9, ExtraCFNQ = 1, GovtCFNQ = 4.5");
    insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Holds", 4.0}, {"Quarters", 2.0}, {"StartSystemID", a.id},
                        {"DestSystemID", b.id + 1000}, {"ColCost", 2.5}, {"CFNCost", 3.0}, {"Description", "Transport"}});
    FreightForm f;
    openOnRace(f);
    EXPECT_EQ(f.txtBaseH, "10.0");
    EXPECT_EQ(f.txtExcessH, "2.0");
    EXPECT_EQ(f.txtTotalH, "22");
    EXPECT_EQ(f.txtBaseQ, "5.0");
    EXPECT_EQ(f.txtExcessQ, "0.5");
    EXPECT_EQ(f.txtTotalQ, "10.5");
    EXPECT_EQ(f.txtAvailH, "15.0");  // 22 - 3 - 4
    EXPECT_EQ(f.txtAvailQ, "7.5");
    ASSERT_EQ(f.tasks.size(), 1u);
    EXPECT_EQ(f.tasks[0].start, "Alpha");
    EXPECT_EQ(f.tasks[0].dest, "0");
    EXPECT_EQ(f.tasks[0].cost, "5.5");
    EXPECT_EQ(f.taskIndex, 0);
}

TEST_F(FreightTasks, ColonistTaskFromAPlanet) {
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50 WHERE RaceID = ?", {race});
    db().execute("UPDATE Race SET HI3 = 1 WHERE RaceID = ?", {race});
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 50.0}, {"GrowthPTU", 2.0}, {"EnvValueID", 1}, {"HabIndex", 3}});
    const long long dest = planet(b.starID, "T", {{"EnvValueID", 1}, {"HabIndex", 3}, {"MinContentID", 3}});
    FreightForm f;
    openOnRace(f);
    ASSERT_EQ(f.nCFNRaceID, RaceId(race));
    chooseSystem(f, f.system.find(a.id));
    choosePlanet(f, f.planet.find(home));
    EXPECT_EQ(f.txtPU, "50");
    EXPECT_EQ(f.txtPTU, "2.0");
    chooseDestSystem(f, f.destSystem.find(b.id));
    EXPECT_EQ(f.txtDist, "1");
    EXPECT_EQ(f.txtTurns, "1");
    chooseDestPlanet(f, f.destPlanet.find(dest));
    EXPECT_EQ(f.txtEV, "Benign");
    EXPECT_EQ(f.nDestEnvironment, 1);
    setPTUMoved(f, "10");
    EXPECT_EQ(boxes(f), (Boxes{"0.0", "5.0", "10.0", "1"}));
    // More than the planet holds: refused before anything is written.
    setPTUMoved(f, "90");
    EXPECT_EQ(add(f), "Insufficent Population to support colonisation operation");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {home}), 2);
    setPTUMoved(f, "10");
    ASSERT_EQ(add(f), "");
    auto t = rows::first<row::CFNTasks>(db(), "WHERE RaceID = ?", {Variant(static_cast<int32_t>(race))});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Description, "Transport 10 PTU to " + f.destPlanet.text());
    EXPECT_EQ(t->TaskType, 0);
    EXPECT_TRUE(t->BodyType);
    EXPECT_EQ(t->BodyID, home);
    EXPECT_EQ(t->DestBodyID, dest);
    EXPECT_TRUE(t->DestBodyType);
    EXPECT_DOUBLE_EQ(t->ItemAmount, 10);
    EXPECT_DOUBLE_EQ(t->Duration, 1);
    EXPECT_DOUBLE_EQ(t->EndTurn, 6);
    EXPECT_EQ(t->StartTurn, 5);
    EXPECT_DOUBLE_EQ(t->Quarters, 5);
    EXPECT_DOUBLE_EQ(t->CFNCost, 5);
    EXPECT_DOUBLE_EQ(t->ColCost, 5);
    // 2 growth PTU then 8 from 50 PU (83 PTU): 75 PTU = 44.7 PU.
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {home}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Planet WHERE PlanetID = ?", {home}), 44.7);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 55);
    EXPECT_DOUBLE_EQ(num("SELECT Colonisation FROM EconomicTurns WHERE RaceID = ?", {race}), 25);
    EXPECT_EQ(f.tasks.size(), 1u);
    EXPECT_EQ(f.txtPU, "44.7");

    // Deleting in the first month gives the colonists back and refunds the costs.
    EXPECT_FALSE(taskCarried(f.tasks[0].taskID));
    ASSERT_EQ(remove(f), "");
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 50);
    EXPECT_DOUBLE_EQ(num("SELECT Colonisation FROM EconomicTurns WHERE RaceID = ?", {race}), 20);
    // The PTU go back into the population (44.7 PU is 75.05 PTU, plus 10).
    EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {home}), 52.05, 0.06);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
}

// A start whose population no level of the rules holds cannot give colonists: the task is
// refused rather than stored with nobody taken.
TEST_F(FreightTasks, ColonistsAStartCannotGiveAreRefused) {
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50 WHERE RaceID = ?", {race});
    db().execute("UPDATE Race SET HI3 = 1 WHERE RaceID = ?", {race});
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 1e12}, {"EnvValueID", 1}, {"HabIndex", 3}});
    const long long dest = planet(b.starID, "T", {{"EnvValueID", 1}, {"HabIndex", 3}, {"MinContentID", 3}});
    FreightForm f;
    openOnRace(f);
    chooseSystem(f, f.system.find(a.id));
    choosePlanet(f, f.planet.find(home));
    chooseDestSystem(f, f.destSystem.find(b.id));
    chooseDestPlanet(f, f.destPlanet.find(dest));
    setPTUMoved(f, "5");
    EXPECT_EQ(add(f), "ERROR: Pop level not found");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 50);
}

// Colonists from the system's spare PTU to new O2 colonies: the size asked for each new
// population is stored, and the spare PTU are taken.
TEST_F(FreightTasks, ColonistTaskToNewColoniesAsksTheirSize) {
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50, NHWPoints = 50 WHERE RaceID = ?", {race});
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 50.0}, {"GrowthPTU", 12.0}});
    planet(b.starID, "O2", {{"MinContentID", 3}});
    FreightForm f;
    openOnRace(f);
    chooseSystem(f, f.system.find(a.id));
    chooseDestSystem(f, f.destSystem.find(b.id));
    chooseDestPlanet(f, 0);
    ASSERT_NE(f.nDestEnvironment, 0);
    setPTUMoved(f, "10");
    EXPECT_EQ(add(f, "abc"), "Population size must be a number from 0 to 3.4e+38: below 0 a new population would take from its race's totals");
    EXPECT_EQ(add(f, "-1"), "Population size must be a number from 0 to 3.4e+38: below 0 a new population would take from its race's totals");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    ASSERT_EQ(add(f, "3"), "");
    auto t = rows::first<row::CFNTasks>(db(), "WHERE RaceID = ?", {Variant(static_cast<int32_t>(race))});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Description, "Transport 10 PTU to " + f.destSystem.text());
    EXPECT_TRUE(t->O2Bodies);
    EXPECT_FALSE(t->O1Bodies);
    EXPECT_DOUBLE_EQ(t->NumAst, 3);
    EXPECT_EQ(t->BodyID, 0);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {home}), 2);
    EXPECT_EQ(f.txtPTU, "2");
    // With no body of the race left at the start the colonists cannot go back: the task stays.
    db().execute("UPDATE Planet SET RaceID = ? WHERE PlanetID = ?", {other, home});
    EXPECT_EQ(remove(f), "The colonists of this task cannot be given back: the race has no population left in its start system. The task has"
                         " not been deleted");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 1);
}

// Colonists for new O2 or O1 colonies land only on the fully surveyed empty worlds of the
// system: a system without one is refused before the colonies' size is asked, by the window and
// by the command run later, with what stands in the way.
TEST_F(FreightTasks, NewColoniesNeedAFullySurveyedEmptyWorld) {
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50, NHWPoints = 50 WHERE RaceID = ?", {race});
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 49 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 50.0}, {"GrowthPTU", 12.0}});
    const long long giant = planet(b.starID, "G", {{"MinContentID", 2}});
    for (int i = 0; i < 3; ++i) moon(giant, "O2", {{"MinContentID", 3}});
    FreightForm f;
    openOnRace(f);
    chooseSystem(f, f.system.find(a.id));
    chooseDestSystem(f, f.destSystem.find(b.id));
    chooseDestPlanet(f, 0);
    EXPECT_EQ(f.txtMC, "U3 ");
    setPTUMoved(f, "10");
    EXPECT_EQ(add(f, "3"),
              "The empty O2 worlds of the Beta system have not been fully surveyed: colonists settle only on fully surveyed worlds."
              " Survey the system first");
    EXPECT_EQ(f.focus, FreightField::DestPlanet);
    chooseDestPlanet(f, 1);
    EXPECT_EQ(add(f, "3"), "There is no empty O1 world in the Beta system that can take colonists");
    // A surveyed world of no mineral class takes no one either.
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    db().execute("UPDATE Moon SET MinContentID = 0");
    chooseDestPlanet(f, 0);
    EXPECT_EQ(add(f, "3"), "There is no empty O2 world in the Beta system that can take colonists");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {home}), 12);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 50);

    // Surveyed, the task is read; run after the survey was lost, it is refused all the same.
    db().execute("UPDATE Moon SET MinContentID = 3");
    TaskDraft d = readTask(f);
    ASSERT_EQ(d.refusal, "");
    ASSERT_FALSE(answerSize(d, std::string("3")));
    d.add.access = f.access;
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 0 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    EXPECT_EQ(run(d.add).refusal,
              "The empty O2 worlds of the Beta system have not been fully surveyed: colonists settle only on fully surveyed worlds."
              " Survey the system first");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    ASSERT_EQ(add(f, "3"), "");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE O2Bodies = 1"), 1);
}

TEST_F(FreightTasks, RefusalsInOrder) {
    FreightForm f;
    EXPECT_EQ(add(f), "Please select a race");
    openOnRace(f);
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 10.0}});
    loadRace(f, f.nCFNRaceID, f.access);
    chooseSystem(f, f.system.find(a.id));
    chooseDestSystem(f, f.destSystem.find(b.id));
    chooseDestPlanet(f, 0);                        // new O2 bodies: Desolate
    struct Case {
        const char* ptu;
        const char* message;
    };
    const std::string range = "PTU to move must be a number from 0 to 1000000000000: below 0 a task would put back at its start what "
                              "it never took, and above, its freight cost, the holds times the months, would outgrow the single "
                              "figure it is kept in";
    const std::string tooMany = "You cannot transfer more than the total PTU available. To send more colonists, use the available system"
                                " wide PTU then select individual planets to use their PU";
    // Beyond a billion the box takes the figure, and the spare PTU refuses it.
    for (const Case& c : {Case{"-3", range.c_str()}, Case{"abc", range.c_str()}, Case{"1e13", range.c_str()}, Case{"5", tooMany.c_str()},
                          Case{"2000000000", tooMany.c_str()}}) {
        setPTUMoved(f, c.ptu);
        EXPECT_EQ(add(f), c.message);
    }
    choosePlanet(f, f.planet.find(home));
    setPTUMoved(f, "5");
    f.txtAvailH = "0.0";
    EXPECT_EQ(add(f), "Insufficient Hold capacity available for this task");
    f.nDestEnvironment = 0;
    const std::string shown = f.txtEV;
    f.txtEV = "Hostile";
    EXPECT_EQ(add(f), "The destination will not support a population");
    // A world not yet surveyed is refused for that reason, with what to do.
    f.txtEV = "Compatible";
    EXPECT_EQ(add(f), "The destination will not support a population until it has been surveyed: survey the planet first");
    f.txtEV = shown;
    // No route: refused, never costed as a move inside one system.
    db().execute("DELETE FROM RaceWPSurvey");
    chooseDestSystem(f, f.destSystem.find(b.id));
    EXPECT_EQ(f.txtDist, kNoPath);
    EXPECT_EQ(f.txtH, "N/A");
    EXPECT_EQ(add(f), "No Path Found between the start and destination systems");
    // Cargo refusals.
    setColonisation(f, false);
    chooseCargoTab(f, 2);
    setCash(f, "0");
    EXPECT_EQ(add(f), "Select a cash amount");
    EXPECT_EQ(f.focus, FreightField::Cash);
    chooseCargoTab(f, 0);
    EXPECT_EQ(add(f), "No system item selected");
    chooseCargoTab(f, 1);
    EXPECT_EQ(add(f), "No destination fleet selected");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
}

TEST_F(FreightTasks, CashAndItemTasks) {
    const long long x = vt::test::expendable(db(), "Cargo Pod", 1, 0, 250);
    insert("SystemItem", {{"RaceID", race}, {"SystemID", a.id}, {"ExpendID", x}, {"NumExpend", 5}});
    FreightForm f;
    openOnRace(f);
    setColonisation(f, false);
    chooseSIStart(f, f.siStart.find(a.id));
    chooseSIDest(f, f.siDest.find(c.id));
    EXPECT_EQ(f.txtDist, "2");
    ASSERT_TRUE(f.systemItem.chosen());
    EXPECT_EQ(f.systemItem.text(), "Cargo Pod x5");
    setNumSI(f, "6");
    EXPECT_EQ(f.txtH, "3");
    EXPECT_EQ(add(f), "Insufficient items in this system to meet the shipment request");
    // Past the 32-bit count a stock is changed by the box refuses, and so does the command
    // carrying such a count, with nothing stored.
    const std::string itemRange = "Number of items to move must be a whole number from 0 to 2147483647: below 0 a task would add to "
                                  "its start's stock what it never took";
    setNumSI(f, "3000000000");
    EXPECT_EQ(add(f), itemRange);
    setNumSI(f, "4");
    TaskDraft draft = readTask(f);
    ASSERT_EQ(draft.refusal, "");
    draft.add.access = f.access;
    draft.add.amount = 3e9;
    EXPECT_EQ(run(draft.add).refusal, itemRange);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ?", {race}), 5);
    ASSERT_EQ(add(f), "");
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ?", {race}), 1);
    EXPECT_EQ(text("SELECT Description FROM CFNTasks WHERE TaskType = 1"), "Transport 4 Cargo Pod");
    EXPECT_EQ(f.systemItem.text(), "Cargo Pod x1");

    chooseCargoTab(f, 2);
    setCash(f, "250");
    ASSERT_EQ(add(f), "");
    EXPECT_EQ(text("SELECT Description FROM CFNTasks WHERE TaskType = 3"), "Transport 250MC Cash");
    EXPECT_DOUBLE_EQ(num("SELECT ItemAmount FROM CFNTasks WHERE TaskType = 3"), 250);
    EXPECT_DOUBLE_EQ(num("SELECT MiscExp FROM EconomicTurns WHERE RaceID = ?", {race}), 0);  // its freight alone is charged
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 50 + 2 + 5);

    // A task carried into a further month asks first and refunds no cost; the goods still go back.
    db().execute("UPDATE CFNTasks SET MultiTurn = 1");
    f.taskIndex = 0;
    EXPECT_TRUE(taskCarried(f.tasks[0].taskID));
    ASSERT_EQ(remove(f), "");
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 1);
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ?", {race}), 5);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 57);
}

// The task's distance, months, holds and costs are worked out from the rows as the form works them
// out: figures handed in beside them (a forged command, a form left stale) are not stored.
TEST_F(FreightTasks, AddTaskStoresTheFiguresTheRowsGiveNotThoseItIsHanded) {
    FreightForm f;
    AddTask add = cashTask(f, a.id, c.id);
    add.task.CFNCost = 1e308;
    add.task.ColCost = 7;
    add.task.Holds = -1;
    add.task.Quarters = 40;
    add.task.Duration = 99;
    add.task.Distance = 40;
    add.task.InSysPTU = 5;
    ASSERT_TRUE(run(add).done);
    auto t = rows::first<row::CFNTasks>(db(), "WHERE TaskType = 3", {});
    ASSERT_TRUE(t);
    // 250 MC is 5 holds; a distance of 2 costs one month of them.
    EXPECT_DOUBLE_EQ(t->Distance, 2);
    EXPECT_DOUBLE_EQ(t->Duration, 1);
    EXPECT_DOUBLE_EQ(t->Holds, 5);
    EXPECT_DOUBLE_EQ(t->Quarters, 0);
    EXPECT_DOUBLE_EQ(t->CFNCost, 5);
    EXPECT_DOUBLE_EQ(t->ColCost, 0);
    EXPECT_EQ(t->InSysPTU, 0);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), 50 + 5);
    EXPECT_DOUBLE_EQ(num("SELECT Colonisation FROM EconomicTurns WHERE RaceID = ?", {race}), 20);
}

// The holds and quarters free are the command's to judge too: a task the form let through is
// refused once the ledger's capacity is gone, with the form's words and nothing written.
TEST_F(FreightTasks, AddTaskRefusesATaskBeyondTheFreeCapacityTheRowsGive) {
    FreightForm f;
    AddTask add = cashTask(f, a.id, c.id);
    db().execute("UPDATE EconomicTurns SET BaseCFN = 4, ExtraCFNH = 0, GovtCFNH = 0 WHERE RaceID = ?", {race});
    const double costs = num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race});
    EXPECT_EQ(run(add).refusal, kNoHoldCapacity);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), costs);
    // Five holds free again: the 5 holds of 250 MC fit.
    db().execute("UPDATE EconomicTurns SET BaseCFN = 5 WHERE RaceID = ?", {race});
    EXPECT_TRUE(run(add).done);
}

// A cash task moves money inside the race's own treasury: adding, deleting or completing one
// leaves Misc Expenditure and Misc Income as the referee typed them, so no typed figure can be
// paid back twice or a task arrive unpaid (two tasks of 100 and 200, 50 typed, the 200 deleted).
TEST_F(FreightTasks, ACashTaskMovesNoMoneyInOrOutOfTheLedger) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 6}});
    FreightForm f;
    openOnRace(f);
    setColonisation(f, false);
    chooseSIStart(f, f.siStart.find(a.id));
    chooseSIDest(f, f.siDest.find(c.id));
    chooseCargoTab(f, 2);
    const auto misc = [&] {
        return std::pair{num("SELECT MiscExp FROM EconomicTurns WHERE RaceID = ?", {race}),
                         num("SELECT MiscIncome FROM EconomicTurns WHERE RaceID = ?", {race})};
    };
    db().execute("UPDATE EconomicTurns SET MiscExp = 0, MiscIncome = 0 WHERE RaceID = ?", {race});
    const double costsBefore = num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race});
    for (const char* amount : {"100", "200"}) {
        setCash(f, amount);
        ASSERT_EQ(add(f), "") << amount;
    }
    EXPECT_EQ(misc(), std::pair(0.0, 0.0));
    const double costs = num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race});
    EXPECT_GT(costs, costsBefore);  // the freight is charged

    db().execute("UPDATE EconomicTurns SET MiscExp = 50 WHERE RaceID = ?", {race});
    f.taskIndex = static_cast<int>(std::find_if(f.tasks.begin(), f.tasks.end(), [](const TaskLine& t) { return t.description == "Transport 200MC Cash"; }) -
                                   f.tasks.begin());
    ASSERT_LT(f.taskIndex, static_cast<int>(f.tasks.size()));
    ASSERT_EQ(remove(f), "");
    EXPECT_EQ(misc(), std::pair(50.0, 0.0));
    EXPECT_LT(num("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}), costs);  // its freight cost is refunded
    EXPECT_EQ(text("SELECT GROUP_CONCAT(Description) FROM CFNTasks"), "Transport 100MC Cash");

    db().execute("UPDATE CFNTasks SET Duration = 1");
    UpdateCFNTasks();
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_EQ(misc(), std::pair(50.0, 0.0));
    EXPECT_EQ(num("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND MessageText LIKE '%100 MC has been transported from%'", {race}), 1);
}

TEST_F(FreightTasks, SparePTUBonusFirstThenGrowthThenMoons) {
    const long long p = planet(a.starID, "T", {{"RaceID", race}, {"BonusPTU", 4.0}, {"GrowthPTU", 8.0}});
    const long long m = moon(p, "O2", {{"RaceID", race}, {"GrowthPTU", 3.0}, {"BonusPTU", 9.0}});
    EXPECT_DOUBLE_EQ(CalculateSparePTU(RaceId(race), SystemId(a.id)), 15);
    DeductSparePTU(RaceId(race), SystemId(a.id), 10);
    EXPECT_DOUBLE_EQ(num("SELECT BonusPTU FROM Planet WHERE PlanetID = ?", {p}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {p}), 2);
    DeductSparePTU(RaceId(race), SystemId(a.id), 4);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {p}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Moon WHERE MoonID = ?", {m}), 1);
    EXPECT_DOUBLE_EQ(num("SELECT BonusPTU FROM Moon WHERE MoonID = ?", {m}), 9);
    EXPECT_TRUE(GiveBackSparePTU(RaceId(race), SystemId(a.id), 6));
    EXPECT_DOUBLE_EQ(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {p}), 6);
    EXPECT_FALSE(GiveBackSparePTU(RaceId(race), SystemId(b.id), 6));
}

TEST_F(FreightTasks, PoolRemovalMakesNumberedShips) {
    const long long d = build::design(db(), race).insert();
    const long long cls = build::shipClass(db(), d).name("Hauler").set({{"TotalNumber", 8}, {"AvailableHolds", 10}, {"AvailableQuarters", 2},
                                                                        {"MaintenanceCost", 1.25}, {"DesignCode", "HX"}})
                              .insert();
    insert("GovtPool", {{"RaceID", race}, {"ShipClassID", cls}, {"NumShips", 3}});
    db().execute("UPDATE EconomicTurns SET GovtCFNH = 30, GovtCFNQ = 6");
    const auto fleet = build::fleet(db(), race).name("Freight").at(a.id).insert();
    FreightForm f;
    openOnRace(f);
    showPool(f, true);
    ASSERT_EQ(f.pool.items.size(), 1u);
    EXPECT_EQ(f.pool.text(), "3x Hauler");
    EXPECT_EQ(f.txtMaint, "3.75");
    EXPECT_EQ(readFreighters(f).refusal, "Please select a fleet");
    EXPECT_EQ(f.focus, FreightField::PoolFleet);
    {
        // With no fleet listed the refusal says how to get one.
        FreightForm none = f;
        none.fleets.clear();
        EXPECT_EQ(readFreighters(none).refusal, kNoFleetForFreighters);
    }
    f.fleets.index = f.fleets.find(fleet.id);
    // The form reads through the field and adds no rule: a fraction, none and no number are refused
    // with the field's sentence, and so is a command that carries them.
    for (const char* bad : {"-2", "x", "0", "2.7", "0.5"}) {
        f.txtNumber = bad;
        EXPECT_EQ(readFreighters(f).refusal, "Number of freighters to remove must be a whole number from 1 to 2147483647: below 1 the pool would gain freighters and the class's count fall") << bad;
        EXPECT_EQ(f.focus, FreightField::Freighters) << bad;
    }
    {
        RemoveFreighters none{f.access, GovtPoolId(static_cast<int32_t>(num("SELECT GovtPoolID FROM GovtPool"))), FleetId(fleet.id), 0};
        EXPECT_EQ(run(none).refusal, "Number of freighters to remove must be a whole number from 1 to 2147483647: below 1 the pool would gain freighters and the class's count fall");
    }
    f.txtNumber = "5";
    FreighterDraft draft = readFreighters(f);
    EXPECT_EQ(draft.refusal, "");
    EXPECT_EQ(draft.notice, "There are only 3 of this type available.");
    EXPECT_EQ(draft.question, "Are you sure you want to transfer 3 Haulers out of the CFN Government Pool");
    EXPECT_EQ(draft.className, "Hauler");
    // More than the pool holds is refused by the command itself.
    RemoveFreighters more = draft.remove;
    more.number = 4;
    EXPECT_EQ(run(more).refusal, "There are only 3 of this type available.");
    EXPECT_EQ(num("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {fleet.id}), 0);
    ASSERT_TRUE(run(draft.remove).done);
    freightersRemoved(f);
    EXPECT_EQ(text("SELECT GROUP_CONCAT(ShipName, ',') FROM (SELECT ShipName FROM Ship WHERE FleetID = ? ORDER BY ShipID)", {fleet.id}),
              "Hauler 009,Hauler 010,Hauler 011");
    EXPECT_EQ(text("SELECT Grade || Details || CurrentControl || Constructed FROM Ship WHERE FleetID = ? LIMIT 1", {fleet.id}), "GreenNoneHX5");
    EXPECT_EQ(num("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), 11);
    EXPECT_DOUBLE_EQ(num("SELECT GovtCFNH FROM EconomicTurns WHERE RaceID = ?", {race}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT GovtCFNQ FROM EconomicTurns WHERE RaceID = ?", {race}), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM GovtPool"), 0);
    EXPECT_TRUE(f.pool.items.empty());
    EXPECT_EQ(freighterName("Hauler", 123), "Hauler 123");
}

using FreightCompletion = FreightTest;

TEST_F(FreightCompletion, CountsDownAndDelivers) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 6}});
    const long long home = planet(a.starID, "T", {{"RaceID", race}, {"Population", 10.0}, {"Name", "Home"}});
    const long long dest = planet(c.starID, "T", {{"Name", "Newhope"}});
    const long long m = moon(dest, "O2", {{"Name", "Luna"}});
    auto task = [&](double duration, vt::test::Columns more) {
        more.insert(more.begin(), {{"GameID", gameID}, {"RaceID", race}, {"Duration", duration}, {"StartSystemID", a.id}, {"DestSystemID", c.id}});
        return insert("CFNTasks", more);
    };
    const long long later = task(3, {{"Description", "Transport 5 PTU to Newhope"}});
    task(1, {{"Description", "Transport 5 PTU to Luna"}, {"ItemAmount", 5.0}, {"BodyType", 1}, {"BodyID", home}, {"DestBodyType", 0},
             {"DestBodyID", m}});
    task(1, {{"Description", "Transport 250MC Cash"}, {"TaskType", 3}, {"ItemAmount", 250.0}});
    insert("CFNTasks", {{"GameID", gameID + 1}, {"RaceID", race}, {"Duration", 1.0}});
    UpdateCFNTasks();
    EXPECT_DOUBLE_EQ(num("SELECT Duration FROM CFNTasks WHERE CFNTaskID = ?", {later}), 2);
    EXPECT_EQ(num("SELECT MultiTurn FROM CFNTasks WHERE CFNTaskID = ?", {later}), 1);
    // The cash arrives as a letter and a report line; no balance changes.
    EXPECT_DOUBLE_EQ(num("SELECT MiscIncome FROM EconomicTurns WHERE RaceID = ?", {race}), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE GameID = ?", {gameID}), 1);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE GameID = ?", {gameID + 1}), 1);
    EXPECT_DOUBLE_EQ(num("SELECT Population FROM Moon WHERE MoonID = ?", {m}), 2.5);
    EXPECT_EQ(num("SELECT ControlRaceID FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, c.id}), race);
    EXPECT_EQ(text("SELECT MultiCFN FROM ReportTurn WHERE RaceID = ? AND GameTurn = 6", {race}),
              "Transport 5 PTU to Luna from Alpha to Gamma\r\nTransport 250MC Cash from Alpha to Gamma\r\n");
    EXPECT_EQ(text("SELECT MessageText FROM Message WHERE RaceID = ? AND Subject = 'CFN Task Completed' ORDER BY MessageID LIMIT 1", {race}),
              "Sir,\r\n\r\n5 PTU have been transported from Home in the Alpha system to Luna, orbiting the planet Newhope in the Gamma"
              " system.\r\n\r\nRespectfully, \r\nMinister for the CFN");
    EXPECT_EQ(text("SELECT Time || '|' || ArrivalTurn || '|' || Author || '|' || MessageTypeID FROM Message WHERE RaceID = ? LIMIT 1", {race}),
              "Turn 6, Imp 0|6|CFN Minister|5");
    EXPECT_NE(text("SELECT GROUP_CONCAT(Entry, '') FROM TextLogEntry").find("CFN Task Complete: Transport 250MC Cash from Alpha to Gamma"),
              std::string::npos);
}

TEST_F(FreightCompletion, LostColonistsAreReportedLost) {
    const long long full = planet(c.starID, "T", {{"RaceID", other}, {"RaceID2", other + 50}, {"Name", "Crowded"}});
    insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Duration", 1.0}, {"StartSystemID", a.id}, {"DestSystemID", c.id},
                        {"ItemAmount", 7.0}, {"DestBodyType", 1}, {"DestBodyID", full}, {"Description", "Transport 7 PTU to Crowded"}});
    EXPECT_EQ(UpdateCFNTasks(), (std::vector<std::string>{"Both population slots on planet are already taken",
                                                          "Colonists have no valid destination and have been lost"}));
    const std::string letter = text("SELECT MessageText FROM Message WHERE RaceID = ?", {race});
    EXPECT_NE(letter.find("7 PTU bound for Crowded in the Gamma system found no room there and have been lost."), std::string::npos);
    EXPECT_EQ(letter.find("have been transported"), std::string::npos);
}

// Tasks that name no body (a system's spare PTU, new O1 or O2 colonies) still read as sentences
// with every place named, and colonists who all found no room are not said to have arrived.
TEST_F(FreightCompletion, LettersOfTasksWithoutBodies) {
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 50 WHERE RaceID = ?", {race});
    planet(c.starID, "O2", {{"MinContentID", 3}});
    struct Case {
        const char* kind;
        long long dest;
        double ptu;
        const char* letter;
    };
    for (const Case& k : {Case{"O2Bodies", c.id, 6, "6 PTU have been transported from the Alpha system to new O2 colonies in the Gamma system."},
                          Case{"O1Bodies", c.id, 4, "4 PTU bound for new O1 colonies in the Gamma system found no room there and have been lost."}}) {
        db().execute("DELETE FROM Message");
        insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Duration", 1.0}, {"StartSystemID", a.id}, {"DestSystemID", k.dest},
                            {"ItemAmount", k.ptu}, {"BodyType", 1}, {"DestBodyType", 1}, {k.kind, 1}, {"NumAst", 10.0},
                            {"Description", "Transport PTU"}});
        UpdateCFNTasks();
        EXPECT_EQ(text("SELECT MessageText FROM Message WHERE RaceID = ?", {race}),
                  std::string("Sir,\r\n\r\n") + k.letter + "\r\n\r\nRespectfully, \r\nMinister for the CFN")
            << k.kind;
    }
}

// Colonists for new O2 colonies that find no world to land on are lost (only fully surveyed
// worlds take them); the letter names what they met, all of them lost or some.
TEST_F(FreightCompletion, LettersOfNewColoniesNameWhyColonistsWereLost) {
    const long long companion = insert("Star", {{"SystemID", c.id}, {"CompanionDist", 5}});
    const long long giant = planet(companion, "G");
    for (int i = 0; i < 9; ++i) moon(giant, "O2", {{"MinContentID", 3}});
    struct Case {
        int primary;  // points of the primary's non-habitable worlds
        const char* letter;
    };
    for (const Case& k : {Case{0, "10 PTU bound for new O2 colonies in the Gamma system found no fully surveyed empty O2 world there and"
                                  " have been lost."},
                          Case{50, "4 PTU have been transported from the Alpha system to new O2 colonies in the Gamma system. 6 PTU found"
                                   " no fully surveyed empty O2 world there and have been lost."}}) {
        db().execute("DELETE FROM Message");
        db().execute("DELETE FROM Planet WHERE Type = 'O2'");
        planet(c.starID, "O2", {{"MinContentID", 3}});
        db().execute("UPDATE RaceSysSurvey SET NHWPoints = ?, CNHWPoints = 0 WHERE RaceID = ?", {Variant(k.primary), race});
        insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Duration", 1.0}, {"StartSystemID", a.id}, {"DestSystemID", c.id},
                            {"ItemAmount", 10.0}, {"BodyType", 1}, {"DestBodyType", 1}, {"O2Bodies", 1}, {"NumAst", 4.0},
                            {"Description", "Transport PTU"}});
        UpdateCFNTasks();
        EXPECT_EQ(text("SELECT MessageText FROM Message WHERE RaceID = ?", {race}),
                  std::string("Sir,\r\n\r\n") + k.letter + "\r\n\r\nRespectfully, \r\nMinister for the CFN")
            << k.primary;
    }
    EXPECT_EQ(num("SELECT COUNT(*) FROM Moon WHERE RaceID = ?", {race}), 0);
}

TEST_F(FreightCompletion, ItemsAndUnits) {
    const long long x = vt::test::expendable(db(), "Cargo Pod", 1);
    const auto fleet = build::fleet(db(), race).name("Arrivals").at(c.id).insert();
    const long long group = insert("MapGroup", {{"FleetID", fleet.id}, {"MainGroup", 1}});
    const long long d = build::design(db(), race).insert();
    const long long cls = build::shipClass(db(), d).name("Lancer").insert();
    const auto carrier = build::fleet(db(), race).name("Yard").at(a.id).ship(cls, "Kit", {{"Prefab", 1}, {"Transit", 1}}).insert();
    auto task = [&](int type, double amount, long long item) {
        insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Duration", 1.0}, {"StartSystemID", a.id}, {"DestSystemID", c.id},
                            {"TaskType", type}, {"ItemAmount", amount}, {"ItemTypeID", item}, {"NewFleetID", fleet.id}});
    };
    task(1, 2.5, x);
    task(1, 1, x);
    task(2, 1, carrier.ships[0]);
    UpdateCFNTasks();
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ? AND SystemID = ?", {race, c.id}), 3);
    EXPECT_EQ(text("SELECT FleetID || ',' || MapGroupID || ',' || Transit FROM Ship WHERE ShipID = ?", {carrier.ships[0]}),
              std::to_string(fleet.id) + "," + std::to_string(group) + ",0");
    const std::string all = text("SELECT GROUP_CONCAT(MessageText, '|') FROM (SELECT MessageText FROM Message ORDER BY MessageID)");
    EXPECT_NE(all.find("2.5 Cargo Pods have been transported from Alpha to Gamma"), std::string::npos);
    EXPECT_NE(all.find("A Cargo Pod has been transported from Alpha to Gamma"), std::string::npos);
    EXPECT_NE(all.find("A Lancer class has been transported from Alpha to Gamma"), std::string::npos);
}

// Cargo sent inside one system takes no time: its task is stored with Duration 0 and must arrive
// at the first month's end, as a task of one month does; one an older count left below 0 arrives
// then too, so no money, item or unit is lost to a count that never reaches 1.
TEST_F(FreightTasks, CargoInsideOneSystemArrivesAtTheMonthsEnd) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 6}});
    FreightForm f;
    openOnRace(f);
    setColonisation(f, false);
    chooseSIStart(f, f.siStart.find(a.id));
    chooseSIDest(f, f.siDest.find(a.id));
    ASSERT_EQ(f.txtDist, "0");
    chooseCargoTab(f, 2);
    setCash(f, "40");
    ASSERT_EQ(add(f), "");
    EXPECT_DOUBLE_EQ(num("SELECT Duration FROM CFNTasks WHERE TaskType = 3"), 0);

    const long long x = vt::test::expendable(db(), "Cargo Pod", 1);
    const auto fleet = build::fleet(db(), race).name("Arrivals").at(a.id).insert();
    insert("MapGroup", {{"FleetID", fleet.id}, {"MainGroup", 1}});
    const long long cls = build::shipClass(db(), build::design(db(), race).insert()).name("Lancer").insert();
    const auto kit = build::fleet(db(), race).name("Yard").at(a.id).ship(cls, "Kit", {{"Prefab", 1}, {"Transit", 1}}).insert();
    const auto task = [&](double duration, int type, double amount, long long item) {
        insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Duration", duration}, {"StartSystemID", a.id}, {"DestSystemID", a.id},
                            {"TaskType", type}, {"ItemAmount", amount}, {"ItemTypeID", item}, {"NewFleetID", fleet.id}});
    };
    task(0, 1, 3, x);
    task(0, 2, 1, kit.ships[0]);
    task(-3, 3, 15, 0);  // stuck below 0 by an older month
    UpdateCFNTasks();
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 0);
    EXPECT_EQ(num("SELECT NumExpend FROM SystemItem WHERE RaceID = ? AND SystemID = ? AND ExpendID = ?", {race, a.id, x}), 3);
    EXPECT_EQ(num("SELECT FleetID FROM Ship WHERE ShipID = ?", {kit.ships[0]}), fleet.id);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject = 'CFN Task Completed'", {race}), 4);
}

// Its time is measured in bench/bench_freight.cpp.
TEST_F(FreightCompletion, TwoThousandTasksInOnePass) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 6}});
    db().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO CFNTasks (GameID, RaceID, TaskType, Duration, ItemAmount, StartSystemID, DestSystemID, Description)"
                 " SELECT ?, ?, 3, 1 + i % 2, 10, ?, ?, 'Transport 10MC Cash' FROM n",
                 {gameID, race, a.id, c.id});
    {
        // As the month's run calls it: inside its action's transaction.
        Transaction t(db());
        UpdateCFNTasks();
        t.commit();
    }
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks"), 1000);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Message"), 1000);
}

}  // namespace
}  // namespace vt::freight::test

namespace vt::freight::test {
namespace {

using FreightDestination = FreightTest;

TEST_F(FreightDestination, MineralSummaryOfEmptyOWorlds) {
    db().execute("UPDATE RaceSysSurvey SET NHWPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    const long long companion = insert("Star", {{"SystemID", b.id}, {"CompanionDist", 4.0}});
    planet(b.starID, "O2", {{"MinContentID", 5}});
    planet(b.starID, "O2", {{"MinContentID", 3}});
    const long long host = planet(b.starID, "T", {{"MinContentID", 1}});
    moon(host, "O2", {{"MinContentID", 3}});
    planet(companion, "O2", {{"MinContentID", 5}});  // companion not surveyed: U
    planet(companion, "O2", {{"MinContentID", 2}});
    planet(companion, "O2", {{"MinContentID", 4}});
    planet(b.starID, "O2", {{"MinContentID", 4}, {"Population", 3.0}});  // populated: not counted
    planet(b.starID, "O1", {{"MinContentID", 4}});
    EXPECT_EQ(O2BodyStatus(RaceId(race), SystemId(b.id), false), "VR1 N2 U3 ");
    EXPECT_EQ(O2BodyStatus(RaceId(race), SystemId(b.id), true), "R1 ");
    EXPECT_EQ(O2BodyStatus(RaceId(race), SystemId(c.id), false), "");
    EXPECT_EQ(O2BodyStatus(RaceId(other), SystemId(b.id), false), "");
}

TEST_F(FreightDestination, EnvironmentClassesOfPlanetsAndMoons) {
    db().execute("UPDATE Race SET HI3 = 1 WHERE RaceID = ?", {race});
    const long long t3 = planet(b.starID, "T", {{"EnvValueID", 1}, {"HabIndex", 3}, {"MinContentID", 3}});
    const long long t4 = planet(b.starID, "T", {{"EnvValueID", 1}, {"HabIndex", 4}, {"MinContentID", 3}});
    const long long st = planet(b.starID, "ST", {{"EnvValueID", 1}, {"MinContentID", 3}});
    const long long d4 = planet(b.starID, "O2", {{"EnvValueID", 4}, {"MinContentID", 3}});
    const long long e2 = planet(b.starID, "O2", {{"EnvValueID", 2}, {"MinContentID", 3}});
    const long long m5 = moon(e2, "O1", {{"EnvValueID", 5}, {"MinContentID", 3}});
    FreightForm f;
    openOnRace(f);
    chooseDestSystem(f, f.destSystem.find(b.id));
    struct Case {
        long long planet;
        const char* ev;
        int32_t code;
        const char* mc;
    };
    auto check = [&](const Case& c) {
        chooseDestPlanet(f, f.destPlanet.find(c.planet));
        EXPECT_EQ(f.txtEV, c.ev) << c.planet;
        EXPECT_EQ(f.nDestEnvironment, c.code) << c.planet;
        EXPECT_EQ(f.txtMC, c.mc) << c.planet;
    };
    check({t3, "Compatible", 0, "Unsurveyed"});
    check({st, "Hostile", 3, "Unsurveyed"});  // T worlds only
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50 WHERE RaceID = ? AND SystemID = ?", {race, b.id});
    const std::string mineral = db().scalar("SELECT Description FROM MinContent WHERE MinContentID = 3").toTextOr("");
    check({t3, "Benign", 1, mineral.c_str()});
    check({t4, "Harsh", 2, mineral.c_str()});
    const std::string desolate = db().scalar("SELECT Description FROM EnvValue WHERE EnvValueID = 4").toTextOr("");
    check({d4, desolate.c_str(), 4, "Unsurveyed"});
    const std::string env2 = db().scalar("SELECT Description FROM EnvValue WHERE EnvValueID = 2").toTextOr("");
    check({e2, env2.c_str(), 0, "N/A"});
    chooseDestMoon(f, f.destMoon.find(m5));
    EXPECT_EQ(f.txtEV, "Extreme");
    EXPECT_EQ(f.nDestEnvironment, 5);
    chooseDestMoon(f, 0);  // back to the planet itself
    EXPECT_EQ(f.nDestEnvironment, 0);
    chooseDestPlanet(f, 1);
    EXPECT_EQ(f.txtEV, "Extreme");
    EXPECT_EQ(f.nDestEnvironment, 5);
    EXPECT_EQ(f.destMoon.text(), "N/A");
    EXPECT_EQ(f.txtDPU, "0");
}

}  // namespace
}  // namespace vt::freight::test
