// Fleet rules: the window's lists, ship lines and sums, organisation text and the fleet commands.
#include "support/access.h"
#include "core/numbers.h"
#include "core/db/rows.h"
#include "core/command.h"
#include "core/dice.h"
#include "fleets/fleetdata.h"
#include "fleets/movement.h"
#include "fleets/organise.h"
#include "supply/controlsheet.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "core/textlog.h"
#include "fleets/fleetchoices.h"

#include <limits>

namespace vt::fleets {
namespace {

using test::Columns;
namespace build = test::build;

class FleetRules : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(12).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(12);
        race = build::race(db(), gameID).title("Terrans").insert();
        sys = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert();
        design = build::design(db(), race).name("Escort").insert();
        cls = build::shipClass(db(), design).name("Kestrel").set("MaintenanceCost", 10.0).insert();
    }
    long long ship(long long fleet, const std::string& name, long long c, Columns more = {}) {
        Columns row{{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", c}, {"ShipName", name}};
        bool grade = false;
        for (const auto& [col, v] : more) grade = grade || col == "CrewGradeID";
        if (!grade) row.emplace_back("CrewGradeID", 4);
        row.insert(row.end(), more.begin(), more.end());
        return insert("Ship", row);
    }
    long long count(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toLongLong(); }
    // The window's boxes for the race's fleet `fleet` as Save Fleet takes them, at `at`.
    FleetEdits edits(long long fleet, const std::string& name, long long at) const {
        FleetEdits e;
        e.FleetID = FleetId(fleet);
        e.RaceID = RaceId(race);
        e.FleetName = name;
        e.SystemID = SystemId(at);
        e.readinessID = ReadinessId(3);
        return e;
    }

    long long gameID = 0, race = 0, design = 0, cls = 0;
    test::BuiltSystem sys;
};

TEST_F(FleetRules, MaintenanceSkipsDestroyedShipsAndAppliesReadiness) {
    const long long c20 = build::shipClass(db(), design).name("B").set("MaintenanceCost", 20.0).insert();
    const long long c30 = build::shipClass(db(), design).name("C").set("MaintenanceCost", 30.0).insert();
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    ship(f, "A", cls);
    ship(f, "B", c20);
    ship(f, "C", c30, {{"Destroyed", 1}});
    ShipListing l = listShips(test::spaceMaster(), RaceId(race), FleetId(f), 0, {});
    EXPECT_DOUBLE_EQ(l.maintenance, 30);
    EXPECT_DOUBLE_EQ(fleetMaintenance(l.maintenance, ReadinessId(2)), 15);  // Reserve: 0.5
    ASSERT_EQ(l.ships.size(), 3u);
    EXPECT_NE(l.ships[0].text.find("C  (C class)  - Destroyed"), std::string::npos);  // the largest class id first
}

TEST_F(FleetRules, ShipLinesMarksDrillListAndSubordinatesWithCycleCut) {
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    const long long sub = build::fleet(db(), race).name("Second").set("HigherFleetID", f).insert().id;
    const long long a = ship(f, "Alpha", cls, {{"CrewGradeID", 2}, {"CrewGradeAdvanceID", 3}, {"Transit", 1}});
    ship(f, "Beta", cls, {{"CrewGradeID", 4}});
    ship(sub, "Gamma", cls);
    insert("Commander", {{"RaceID", race}, {"FleetID", sub}, {"FlagshipID", a}, {"GradeID", 5}});
    insert("ShipyardTask", {{"ShipID", a}, {"TaskTypeID", 4}});
    // A loop: the fleet is its own superior's subordinate.
    db().execute("UPDATE Fleet SET HigherFleetID = ? WHERE FleetID = ?", {sub, f});

    ShipListing l = listShips(test::spaceMaster(), RaceId(race), FleetId(f), 5, {false, false, true});
    ASSERT_EQ(l.ships.size(), 3u);
    const std::string hull = db().scalar("SELECT HullAbbr FROM HullType h JOIN ShipClass c ON c.HullTypeID = h.HullTypeID WHERE ShipClassID = ?", {cls}).toText();
    EXPECT_EQ(l.ships[0].text, hull + " Alpha  (Kestrel class)  - Flagship of Second - In Transit");
    EXPECT_EQ(l.ships[2].text, hull + " Gamma  (Kestrel class) ");
    EXPECT_FALSE(l.cycleMessage.empty());
    ASSERT_EQ(l.shipyard.size(), 1u);
    EXPECT_EQ(l.shipyard[0].text, l.ships[0].text + " - under repair");
    ASSERT_EQ(l.drill.size(), 1u);  // grade 2 < 5 - 1; grade 4 is not
    EXPECT_TRUE(l.drill[0].ticked);

    ShipListing g = listShips(test::spaceMaster(), RaceId(race), FleetId(f), 0, {true, true, false});
    EXPECT_EQ(g.ships[0].text, hull + " Alpha  (Kestrel class) - Poor - Flagship of Second - In Transit - under repair");
    EXPECT_TRUE(g.drill.empty());
}

TEST_F(FleetRules, OrganisationText) {
    const long long f = build::fleet(db(), race).name("First").insert().id;
    EXPECT_EQ(organisationText(FleetId(f)), "");
    const long long alpha = insert("Datagroups", {{"FleetID", f}, {"DatagroupName", "Alpha"}});
    insert("Datagroups", {{"FleetID", f}, {"DatagroupName", "Beta"}});
    ship(f, "Zed", cls, {{"DatagroupID", alpha}});
    ship(f, "Ann", cls, {{"DatagroupID", alpha}});
    ship(f, "Loner", cls);
    const std::string h = db().scalar("SELECT HullAbbr FROM HullType h JOIN ShipDesign d ON d.HullTypeID = h.HullTypeID WHERE ShipDesignID = ?", {design}).toText();
    EXPECT_EQ(organisationText(FleetId(f)), "Alpha\r\n" + h + " Ann\r\n" + h + " Zed\r\n\r\nBeta\r\n\r\nNo datagroup assignment\r\n" + h + " Loner\r\n");
}

struct IdRow {
    int32_t id{};
    VT_COLUMNS(IdRow, id)
};

// The fleet and system lists come in the database's natural order: numbers by value, letters
// without case, a missing name first, equal names by id.
TEST_F(FleetRules, ListsComeInTheNaturalOrder) {
    const char* names[] = {"Fleet 10", "fleet 9", "Fleet 9", nullptr, "Alpha", "Fleet 010", "", "Fleet 9a"};
    int number = 1;
    for (const char* n : names) {
        const long long f = build::fleet(db(), race).insert().id;
        db().execute("UPDATE Fleet SET FleetName = ? WHERE FleetID = ?", {n ? Variant(std::string(n)) : Variant(), f});
        const long long s = build::system(db(), gameID).number(++number).insert().id;
        db().execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) VALUES (?, ?, ?)", {race, s, n ? Variant(std::string(n)) : Variant()});
    }
    auto ids = [](const std::vector<ListEntry>& l) {
        std::vector<long> out;
        for (const auto& e : l) out.push_back(e.value);
        return out;
    };
    auto sqlOrder = [&](const char* sql) {
        std::vector<long> out;
        for (const IdRow& r : rows::query<IdRow>(db(), sql, {race})) out.push_back(r.id);
        return out;
    };
    const auto fleets = sqlOrder("SELECT FleetID AS id FROM Fleet WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID");
    EXPECT_EQ(ids(fleetEntries(test::spaceMaster(), RaceId(race))), fleets);
    EXPECT_EQ(fleetEntries(test::spaceMaster(), RaceId(race)).front().text, "");
    EXPECT_EQ(fleetEntries(test::spaceMaster(), RaceId(race))[2].text, "Alpha");
    EXPECT_EQ(ids(systemEntries(test::spaceMaster(), GameId(gameID), RaceId(race))),
              sqlOrder("SELECT SystemID AS id FROM RaceSysSurvey WHERE RaceID = ? ORDER BY Name COLLATE NATURALSORT, SystemID"));
}

TEST_F(FleetRules, ListsAndImportanceFilter) {
    const long long f1 = build::fleet(db(), race).name("B").set("Importance", 2).insert().id;
    const long long f2 = build::fleet(db(), race).name("A").set("Importance", 4).insert().id;
    build::fleet(db(), build::race(db(), gameID).title("Other").insert()).name("X").insert();
    EXPECT_EQ(fleetEntries(test::spaceMaster(), RaceId(race)), (std::vector<ListEntry>{{"A", (long)f2}, {"B", (long)f1}}));
    struct Case { int type; double value; std::vector<long> ids; };
    for (const Case& c : {Case{1, 2.5, {(long)f1}}, Case{2, 3.5, {(long)f2}}, Case{3, 3, {(long)f2}}, Case{0, 9, {(long)f2, (long)f1}}}) {
        db().execute("UPDATE Race SET FleetSortType = ?, FleetSortValue = ? WHERE RaceID = ?", {c.type, c.value, race});
        std::vector<long> got;
        for (auto& e : fleetEntries(test::spaceMaster(), RaceId(race))) got.push_back(e.value);
        EXPECT_EQ(got, c.ids) << c.type;
    }
    bool found = true;
    EXPECT_TRUE(fleetEntries(test::spaceMaster(), RaceId(9999), &found).empty());
    EXPECT_FALSE(found);
    EXPECT_EQ(systemEntries(test::spaceMaster(), GameId(gameID), RaceId(race)), (std::vector<ListEntry>{{"Sol", (long)sys.id}}));
    EXPECT_EQ(readinessEntries().size(), 7u);
    EXPECT_EQ(nextFilterType("=<"), 2);
    EXPECT_EQ(nextFilterType("=>"), 1);
}

constexpr int32_t kNoReadiness = 999;

TEST_F(FleetRules, SaveFleetNameChecksCutAndMaintenanceLedger) {
    const long long f = build::fleet(db(), race).name("First").at(sys.id).set("OBMaint", 10.0).insert().id;
    insert("EconomicTurns", {{"RaceID", race}, {"Maintenance", 100.0}});
    FleetEdits e;
    e.FleetID = FleetId(f);
    e.RaceID = RaceId(race);
    e.SystemID = SystemId(sys.id);
    e.readinessID = ReadinessId(3);
    FleetFigures figures{25, 0};
    auto save = [&](double loadedOBMaint, SystemId loadedSystem) {
        SaveFleet c{test::spaceMaster(), e, figures, loadedOBMaint, loadedSystem};
        const CommandResult r = run(c);
        return std::pair{r, c.result};
    };
    for (const char* bad : {"", "Enter Fleet Name"}) {
        e.FleetName = bad;
        EXPECT_EQ(save(10, SystemId(sys.id)).first.refusal, kEnterUniqueName);
    }
    e.FleetName = "enter fleet name";  // the test is exact
    e.readinessID = ReadinessId();
    EXPECT_EQ(save(10, SystemId(sys.id)).first.refusal, "Please choose a readiness state from the list");
    e.readinessID = ReadinessId(kNoReadiness);  // a state the rules do not hold
    EXPECT_TRUE(save(10, SystemId(sys.id)).first.refused());
    e.readinessID = ReadinessId(3);
    // Empty, letters, a decimal comma, and a figure whose change could be no number: the box
    // refuses them, and the save refuses such a figure whoever built it, nothing stored or booked.
    EXPECT_EQ(rangeMessage(kOBMaintField),
              "The onboard maintenance must be a number from 0 to 5e+306: below 0 its change would be "
              "booked as maintenance paid back to its race");
    for (const char* bad : {"", "ten", "1,5", "inf", "1e308", "-1000000", "-0.01", "8.9e307"})
        EXPECT_EQ(readFleetBoxes(bad, "0").refusal, rangeMessage(kOBMaintField)) << bad;
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e308, -1000000.0, -0.01, 8.9e307}) {
        figures.obMaint = bad;
        EXPECT_EQ(save(10, SystemId(sys.id)).first.refusal, rangeMessage(kOBMaintField)) << bad;
    }
    EXPECT_DOUBLE_EQ(db().scalar("SELECT OBMaint FROM Fleet WHERE FleetID = ?", {f}).toDouble(), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 100);
    figures.obMaint = 25;
    e.FleetName = std::string(51, 'x');
    const SaveResult r = save(10, SystemId(sys.id)).second;
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.name, std::string(50, 'x'));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 115);
    EXPECT_EQ(db().scalar("SELECT Orders FROM Fleet WHERE FleetID = ?", {f}).toText(), "No Orders");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MapGroup WHERE FleetID = ? AND MainGroup = 1", {f}), 1);
    // Saved again against what the first save stored: nothing more is booked.
    EXPECT_TRUE(save(r.OBMaint, r.SystemID).first.done);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 115);
    // Any figure the box reads is stored and its change booked, down to 0; a fleet stored with it
    // is saved again.
    e.FleetName = "First";
    double loaded = 25, booked = 115;
    for (const char* any : {"2500000.5", "0", "3e200"}) {
        const FleetBoxes boxes = readFleetBoxes(any, "0");
        ASSERT_EQ(boxes.refusal, "") << any;
        figures = boxes.figures;
        const auto [saved, stored] = save(loaded, SystemId(sys.id));
        ASSERT_TRUE(saved.done) << any << saved.refusal;
        const double now = figures.obMaint;
        EXPECT_DOUBLE_EQ(db().scalar("SELECT OBMaint FROM Fleet WHERE FleetID = ?", {f}).toDouble(), now) << any;
        booked += now - loaded;
        EXPECT_DOUBLE_EQ(db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), booked) << any;
        loaded = stored.OBMaint;
    }
    EXPECT_TRUE(save(loaded, SystemId(sys.id)).first.done);
}

// Fleets each saved at the box's largest store: the month's maintenance takes them while it stays
// a figure, and the save that would take it past is refused with nothing stored or booked. An
// older fleet stored below 0 is saved back up to 0 and the payment it made is booked away.
TEST_F(FleetRules, OnboardMaintenanceBookingsKeepTheMonthsMaintenanceAFigure) {
    insert("EconomicTurns", {{"RaceID", race}, {"Maintenance", 1506.71}});
    const double largest = kOBMaintField.high;
    auto save = [&](long long fleet, double loaded, double obMaint) {
        FleetEdits e;
        e.FleetID = FleetId(fleet);
        e.RaceID = RaceId(race);
        e.FleetName = "Fleet";
        e.SystemID = SystemId(sys.id);
        e.readinessID = ReadinessId(3);
        SaveFleet c{test::playerOf(race), e, {obMaint, 0}, loaded, SystemId(sys.id)};
        return run(c);
    };
    auto maintenance = [&] { return db().scalar("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(); };
    auto store = [&](long long fleet) { return db().scalar("SELECT OBMaint FROM Fleet WHERE FleetID = ?", {fleet}).toDouble(); };
    std::vector<long long> fleets;
    for (int i = 0; i < 3; ++i) fleets.push_back(build::fleet(db(), race).name("F").at(sys.id).insert().id);
    // 8.9e307 is past the box's range: refused before anything is read.
    EXPECT_EQ(save(fleets[0], 0, 8.9e307).refusal, rangeMessage(kOBMaintField));
    // The largest store books; 32 of them would reach the ledger's end, so the bound's own
    // booking from a ledger already near it is the one refused.
    EXPECT_TRUE(save(fleets[0], 0, largest).done);
    EXPECT_DOUBLE_EQ(maintenance(), 1506.71 + largest);
    db().execute("UPDATE EconomicTurns SET Maintenance = ? WHERE RaceID = ?", {largest * 0.75, race});
    EXPECT_TRUE(save(fleets[1], 0, largest / 8).done);
    const double before = maintenance();
    EXPECT_EQ(save(fleets[2], 0, largest).refusal, kOBMaintNotBooked);
    EXPECT_DOUBLE_EQ(maintenance(), before);
    EXPECT_DOUBLE_EQ(store(fleets[2]), 0);
    // A fleet of an older game stored below 0 (it paid its race): saved at 0, the payment is booked back.
    db().execute("UPDATE EconomicTurns SET Maintenance = 1506.71 WHERE RaceID = ?", {race});
    db().execute("UPDATE Fleet SET OBMaint = -1000000 WHERE FleetID = ?", {fleets[2]});
    EXPECT_TRUE(save(fleets[2], -1000000, 0).done);
    EXPECT_DOUBLE_EQ(maintenance(), 1001506.71);
    EXPECT_DOUBLE_EQ(store(fleets[2]), 0);
    EXPECT_EQ(save(fleets[2], 0, -1000000).refusal, rangeMessage(kOBMaintField));
}

// Each choice is stored the moment it changes, so each is held to its own range: what the list,
// the tick or the importance box can give, and nothing a forged command carries.
TEST_F(FleetRules, FleetChoicesStoreWhatTheirBoxesGiveAndRefuseTheRest) {
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    struct Case {
        FleetChoice which;
        const char* column;
        std::vector<double> stored, refused;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {FleetChoice::MapDisplay, "ShowFleet", {0, 8, 4}, {-1, 9, 2.5, 2147483647, nan}},
        {FleetChoice::VisibleToAllies, "Visible", {1, 0}, {-1, 2, 0.5, 2147483647}},
        {FleetChoice::Importance, "Importance", {2.5, 150, 1e9, 1}, {-1, 1e9 + 1, 2147483647, 1e308, nan}},
    };
    for (const Case& c : cases) {
        for (double v : c.stored) {
            SetFleetChoice cmd{test::playerOf(race), FleetId(f), c.which, v};
            EXPECT_TRUE(run(cmd).done) << c.column << " " << v;
            EXPECT_DOUBLE_EQ(db().scalar(std::string("SELECT ") + c.column + " FROM Fleet WHERE FleetID = ?", {f}).toDouble(), v) << c.column;
        }
        const double kept = c.stored.back();
        for (double v : c.refused) {
            SetFleetChoice cmd{test::playerOf(race), FleetId(f), c.which, v};
            EXPECT_TRUE(run(cmd).refused()) << c.column << " " << v;
            EXPECT_DOUBLE_EQ(db().scalar(std::string("SELECT ") + c.column + " FROM Fleet WHERE FleetID = ?", {f}).toDouble(), kept) << c.column << " " << v;
        }
    }
    SetFleetChoice big{test::spaceMaster(), FleetId(f), FleetChoice::Importance, 3e9};
    EXPECT_EQ(run(big).refusal, "The fleet importance must be a number from 0 to 1000000000: the galactic map counts it as a whole number");
}

// Save Fleet stores the importance typed, fraction and all, and a save with nothing changed
// leaves it as it is.
TEST_F(FleetRules, SaveFleetKeepsTheImportanceTyped) {
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    FleetEdits e = edits(f, "First", sys.id);
    auto importance = [&] { return db().scalar("SELECT Importance FROM Fleet WHERE FleetID = ?", {f}).toDouble(); };
    for (const char* typed : {"2.5", "150", "0"}) {
        const FleetBoxes boxes = readFleetBoxes("0", typed);
        ASSERT_EQ(boxes.refusal, "") << typed;
        e.shown = loadFleet(FleetId(f));
        SaveFleet c{test::playerOf(race), e, boxes.figures, 0, SystemId(sys.id)};
        EXPECT_TRUE(run(c).done) << typed;
        EXPECT_DOUBLE_EQ(importance(), LeadingNumber(typed));
    }
    const FleetFigures typed{0, 2.5};
    e.shown = loadFleet(FleetId(f));
    SaveFleet first{test::playerOf(race), e, typed, 0, SystemId(sys.id)};
    ASSERT_TRUE(run(first).done);
    e.shown = loadFleet(FleetId(f));
    SaveFleet again{test::playerOf(race), e, typed, 0, SystemId(sys.id)};
    ASSERT_TRUE(run(again).done);
    EXPECT_DOUBLE_EQ(importance(), 2.5);
    for (const char* bad : {"-1", "2147483647", "ten"}) EXPECT_EQ(readFleetBoxes("0", bad).refusal, rangeMessage(kFleetImportanceField)) << bad;
    for (double bad : {-1.0, 2147483647.0, std::numeric_limits<double>::quiet_NaN()}) {
        SaveFleet c{test::playerOf(race), e, {0, bad}, 0, SystemId(sys.id)};
        EXPECT_EQ(run(c).refusal, rangeMessage(kFleetImportanceField)) << bad;
    }
    EXPECT_DOUBLE_EQ(importance(), 2.5);
}

// The referee's removal of a race's record of a system leaves its fleets there: the race still
// renames the fleet where it stands and plots its moves from there (a patrol back to it too),
// while a place it names anew must still be one it knows.
TEST_F(FleetRules, AFleetInASystemItsRaceNoLongerKnowsTakesItsOrders) {
    const long long vega = build::system(db(), gameID).number(2).surveyedBy(race, "Vega").insert().id;
    const long long lost = build::system(db(), gameID).number(3).insert().id;
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys.id});
    const RaceAccess player = test::playerOf(race);
    FleetEdits e = edits(f, "Stranded", sys.id);
    SaveFleet renamed{player, e, {}, 0, SystemId(sys.id)};
    EXPECT_TRUE(run(renamed).done) << run(renamed).refusal;
    EXPECT_EQ(db().scalar("SELECT FleetName FROM Fleet WHERE FleetID = ?", {f}).toText(), "Stranded");
    MoveOrders o;
    o.fleetID = FleetId(f);
    o.startSystemID = SystemId(sys.id);
    o.path = {SystemId(vega), SystemId(0), SystemId(sys.id)};
    o.patrol = true;
    o.speedText = "6";
    SaveFleetMoves moves{player, o};
    const CommandResult plotted = run(moves);
    EXPECT_TRUE(plotted.done) << plotted.refusal;
    EXPECT_EQ(count("SELECT COUNT(*) FROM FleetMove WHERE FleetID = ?", {f}), 3);
    // A place named anew: refused unless known, with nothing written.
    o.path = {SystemId(lost)};
    o.patrol = false;
    SaveFleetMoves away{player, o};
    EXPECT_EQ(run(away).refusal, "The race has no record of that system");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FleetMove WHERE FleetID = ?", {f}), 3);
    e.SystemID = SystemId(lost);
    SaveFleet moved{player, e, {}, 0, SystemId(sys.id)};
    EXPECT_EQ(run(moved).refusal, "The race has no record of that system");
    // ... and the window's loaded place is the fleet's only while the fleet stands there.
    e.SystemID = SystemId(vega);
    SaveFleet stale{player, e, {}, 0, SystemId(lost)};
    EXPECT_EQ(run(stale).refusal, "The race has no record of that system");
    EXPECT_EQ(db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {f}).toLong(), sys.id);
    SaveFleet toVega{player, e, {}, 0, SystemId(sys.id)};
    EXPECT_TRUE(run(toVega).done);
    EXPECT_EQ(db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {f}).toLong(), vega);
}

// A location changed by hand takes every group of the fleet along, not the main one alone.
TEST_F(FleetRules, SaveFleetMovesEveryMapGroupToTheNewLocation) {
    const long long there = build::system(db(), gameID).number(2).surveyedBy(race, "Vega").insert().id;
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    insert("MapGroup", {{"FleetID", f}, {"SystemID", sys.id}, {"MainGroup", 1}});
    insert("MapGroup", {{"FleetID", f}, {"SystemID", sys.id}, {"MainGroup", 0}});
    FleetEdits e = edits(f, "First", there);
    SaveFleet c{test::spaceMaster(), e, {}, 0, SystemId(sys.id)};
    ASSERT_TRUE(run(c).done);
    ASSERT_TRUE(c.result.saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MapGroup WHERE FleetID = ? AND SystemID = ?", {f, there}), 2);
}

TEST_F(FleetRules, HistoryLinesAreRowsAndTheWindowSavesTheWholeTextOnce) {
    setCurrentGameImpulse(2);
    const long long f = build::fleet(db(), race).name("First").at(sys.id).set("History", "Refitted\r\n").insert().id;
    UpdateFleetMove(FleetId(f), RaceId(race), SystemId(sys.id), true);
    const std::string line = "Turn 12  Impulse 2:  Sol  (Plotted)\r\n";
    // The append leaves the stored text alone.
    EXPECT_EQ(db().scalar("SELECT History FROM Fleet WHERE FleetID = ?", {f}).toText(), "Refitted\r\n");
    EXPECT_EQ(loadFleet(FleetId(f)).History, "Refitted\r\n" + line);
    // The history box shows the whole text; saving it stores it whole and the lines do not double.
    FleetEdits e = edits(f, "First", sys.id);
    e.History = loadFleet(FleetId(f)).History + "Met the Zeth";
    SaveFleet c{test::spaceMaster(), e, {}, 0, SystemId(sys.id)};
    ASSERT_TRUE(run(c).done);
    ASSERT_TRUE(c.result.saved);
    EXPECT_EQ(loadFleet(FleetId(f)).History, "Refitted\r\n" + line + "Met the Zeth");
    UpdateFleetMove(FleetId(f), RaceId(race), SystemId(sys.id), false);
    EXPECT_EQ(loadFleet(FleetId(f)).History, "Refitted\r\n" + line + "Met the Zeth" + "Turn 12  Impulse 2:  Sol  (Manual Change)\r\n");
    // A removed fleet takes its lines along.
    db().execute("DELETE FROM Fleet WHERE FleetID = ?", {f});
    EXPECT_EQ(count("SELECT count(*) FROM TextLogEntry"), 0);
}

TEST_F(FleetRules, NewAndCopyFleet) {
    NewFleet nowhere{test::spaceMaster(), RaceId(race), SystemId(0)};
    EXPECT_EQ(run(nowhere).refusal, "Please choose a Location");
    NewFleet noRace{test::spaceMaster(), RaceId(), SystemId(sys.id)};
    EXPECT_EQ(run(noRace).refusal, "Please choose a Race");
    NewFleet goneRace{test::spaceMaster(), RaceId(9999), SystemId(sys.id)};
    EXPECT_EQ(run(goneRace).refusal, "The race is gone");
    NewFleet made{test::spaceMaster(), RaceId(race), SystemId(sys.id)};
    ASSERT_TRUE(run(made).done);
    const FleetId n = made.made;
    EXPECT_EQ(loadFleet(n).History, "Created on turn 12\r\n");
    EXPECT_EQ(loadFleet(n).FleetName, kNewFleetName);

    db().execute("UPDATE ShipClass SET TotalNumber = 8, DesignCode = 'XX' WHERE ShipClassID = ?", {cls});
    db().execute("UPDATE Race SET BaseGradeID = 3 WHERE RaceID = ?", {race});
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", 7}, {"Number", 2}});
    const long long f = build::fleet(db(), race).name("Src").at(sys.id).insert().id;
    ship(f, "S1", cls);
    ship(f, "S2", cls);
    // A player copies nothing: the copies are made out of nothing.
    CopyFleet byPlayer{test::playerOf(race), FleetId(f), true, ""};
    EXPECT_EQ(run(byPlayer).refusal, kNeedSMForFleetCopy);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID <> ?", {f}), 0);
    CopyFleet gone{test::spaceMaster(), FleetId(9999), true, ""};
    EXPECT_EQ(run(gone).refusal, "The fleet is gone");
    CopyFleet copy{test::spaceMaster(), FleetId(f), true, ""};
    ASSERT_TRUE(run(copy).done);
    const FleetId c = copy.made;
    ASSERT_GT(c.value(), 0);
    EXPECT_EQ(loadFleet(c).FleetName, "Copy of Src");
    auto copies = listShips(test::spaceMaster(), RaceId(race), c, 0, {});
    ASSERT_EQ(copies.ships.size(), 2u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ? AND ShipName IN ('Kestrel 009', 'Kestrel 010') AND CurrentControl = 'XX'"
                    " AND CrewGradeID = 3", {c}), 2);
    EXPECT_EQ(count("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipSC WHERE ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?)", {c}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ? AND MapGroupID = ?", {c, mainGroupID(c)}), 2);
}

TEST_F(FleetRules, DeleteLeavesNoRowNamingTheFleetOrItsShips) {
    const long long f = build::fleet(db(), race).name("Doomed").at(sys.id).insert().id;
    const long long sub = build::fleet(db(), race).name("Sub").set("HigherFleetID", f).insert().id;
    const long long s = ship(f, "S", cls);
    const long long other = ship(sub, "Keep", cls);
    insert("ShipSC", {{"ShipID", s}, {"ExpendID", 1}});
    insert("ShipItem", {{"ShipID", s}});
    insert("ShipWeapon", {{"ShipID", s}});
    insert("MapGroup", {{"FleetID", f}, {"MainGroup", 1}});
    insert("FleetMove", {{"FleetID", f}, {"MoveOrder", 1}});
    insert("Datagroups", {{"FleetID", f}});
    const long long cmd = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"FlagshipID", s}});
    EXPECT_EQ(deleteFleetQuestion(true), "Are you sure you want to delete this fleet? All ships in the fleet will also be deleted");
    EXPECT_EQ(deleteFleetQuestion(false), "Are you sure you want to delete this fleet");
    DeleteFleet del{test::spaceMaster(), FleetId(f)};
    ASSERT_TRUE(run(del).done);
    for (const std::string& t : db().tableNames()) {
        const auto& info = db().tableInfo(t);
        for (const char* col : {"FleetID", "ShipID"}) {
            if (!info.find(col)) continue;
            const long long id = std::string(col) == "FleetID" ? f : s;
            EXPECT_EQ(count("SELECT COUNT(*) FROM \"" + t + "\" WHERE \"" + col + "\" = ?", {id}), 0) << t << "." << col;
        }
    }
    EXPECT_EQ(count("SELECT HigherFleetID FROM Fleet WHERE FleetID = ?", {sub}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ?", {other}), 1);
    EXPECT_EQ(count("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {cmd}), 0);

    const long long busy = build::fleet(db(), race).name("Busy").insert().id;
    insert("ShipyardTask", {{"FleetID", busy}});
    DeleteFleet refused{test::spaceMaster(), FleetId(busy)};
    EXPECT_EQ(run(refused).refusal, "Cannot delete this fleet as there are related Shipyard Tasks - Sorry");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE FleetID = ?", {busy}), 1);
    DeleteFleet gone{test::spaceMaster(), FleetId(f)};
    EXPECT_EQ(run(gone).refusal, "The fleet is gone");
}

TEST_F(FleetRules, CombineRefusesItselfAndMovesEverythingElse) {
    const long long a = build::fleet(db(), race).name("A").insert().id;
    const long long b = build::fleet(db(), race).name("B").insert().id;
    ship(a, "S1", cls);
    const long long dg = insert("Datagroups", {{"FleetID", a}});
    const long long dgCommander = insert("Commander", {{"FleetID", a}, {"DatagroupID", dg}});
    const long long fleetCommander = insert("Commander", {{"FleetID", a}});
    const long long theirs = build::fleet(db(), build::race(db(), gameID).title("Zeth").insert()).name("Z").insert().id;
    const struct {
        long long from, to;
        const char* refusal;
    } refused[] = {{a, a, "A fleet cannot be combined with itself"},
                   {a, 0, "Please choose the fleet to combine with"},
                   {0, b, "Please choose the fleet to combine with"},
                   {a, theirs, "The fleet is another race's"},
                   {a, 9999, "The fleet is gone"}};
    for (const auto& r : refused) {
        CombineFleets c{test::spaceMaster(), FleetId(r.from), FleetId(r.to)};
        EXPECT_EQ(run(c).refusal, r.refusal) << r.from << " into " << r.to;
    }
    // A player may not pour another race's fleet into their own.
    CombineFleets stolen{test::playerOf(race), FleetId(theirs), FleetId(b)};
    EXPECT_EQ(run(stolen).refusal, kRaceNotCovered);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {a}), 1);
    EXPECT_EQ(combineQuestion(FleetId(a), FleetId(b)), "Combine A into B?");
    CombineFleets combine{test::playerOf(race), FleetId(a), FleetId(b)};
    EXPECT_TRUE(run(combine).done);
    EXPECT_EQ(combine.note, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {b}), 1);
    EXPECT_EQ(count("SELECT FleetID FROM Datagroups WHERE DatagroupID = ?", {dg}), b);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE FleetID = ?", {a}), 0);
    // Both commanders are left without a fleet; the datagroup's keeps its datagroup.
    for (long long c : {dgCommander, fleetCommander})
        EXPECT_EQ(count("SELECT FleetID FROM Commander WHERE CommanderID = ?", {c}), 0);
    EXPECT_EQ(count("SELECT DatagroupID FROM Commander WHERE CommanderID = ?", {dgCommander}), dg);
    // A fleet with shipyard tasks stays, emptied, and the note says why.
    const long long busy = build::fleet(db(), race).name("Busy").insert().id;
    ship(busy, "S9", cls);
    insert("ShipyardTask", {{"FleetID", busy}});
    CombineFleets keep{test::spaceMaster(), FleetId(busy), FleetId(b)};
    ASSERT_TRUE(run(keep).done);
    EXPECT_EQ(keep.note, "Original fleet will not be deleted as there are related Shipyard Tasks");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fleet WHERE FleetID = ?", {busy}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {b}), 2);
}

TEST_F(FleetRules, TransferDestroyDrillsSmallCraftAndShields) {
    const long long a = build::fleet(db(), race).name("A").insert().id;
    const long long b = build::fleet(db(), race).name("B").insert().id;
    const long long s1 = ship(a, "S1", cls, {{"DatagroupID", 3}});
    const long long s2 = ship(a, "S2", cls);
    TransferShips there{vt::test::spaceMaster(), {ShipId(s1)}, FleetId(b)};
    ASSERT_TRUE(run(there).done);
    EXPECT_EQ(count("SELECT FleetID FROM Ship WHERE ShipID = ?", {s1}), b);
    EXPECT_EQ(count("SELECT DatagroupID FROM Ship WHERE ShipID = ?", {s1}), 0);
    TransferShips back{vt::test::spaceMaster(), {ShipId(s1)}, FleetId(a)};
    ASSERT_TRUE(run(back).done);
    EXPECT_EQ(count("SELECT FleetID FROM Ship WHERE ShipID = ?", {s1}), a);
    // A fleet that is gone takes no ships.
    TransferShips gone{vt::test::spaceMaster(), {ShipId(s1)}, FleetId(static_cast<int32_t>(b + 1000))};
    EXPECT_EQ(run(gone).refusal, "The fleet is gone");

    // Destroy: 50 % loadout, capacity 20, cost 3 writes off 30 per ship; a yard ship is refused.
    db().execute("UPDATE Race SET MissileLoadout = 50, MissileFund = 100 WHERE RaceID = ?", {race});
    db().execute("UPDATE ShipClass SET MagazineCapacity = 20, AmmoCost = 3 WHERE ShipClassID = ?", {cls});
    insert("EconomicTurns", {{"RaceID", race}, {"OldMFBalance", 100.0}});
    insert("ShipyardTask", {{"ShipID", s2}, {"TaskTypeID", 4}});
    DestroyShips destroy{test::spaceMaster(), {ShipId(s1), ShipId(s2)}};
    ASSERT_TRUE(run(destroy).done);
    EXPECT_EQ(destroy.gone, std::vector<ShipId>{ShipId(s1)});
    EXPECT_EQ(destroy.notes, std::vector<std::string>{"Cannot destroy 'S2' as there is an associated Shipyard Task - Sorry"});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileFund FROM Race WHERE RaceID = ?", {race}).toDouble(), 70);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT OldMFBalance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 70);

    // Drills: twelve ticked, ten stored.
    std::vector<ShipLine> lines;
    for (int i = 0; i < 12; ++i) lines.push_back({ShipId(ship(b, "D" + std::to_string(i), cls, {{"CrewGradeAdvanceID", 1}})), "", true});
    SaveDrills drills{test::spaceMaster(), FleetId(b), lines};
    ASSERT_TRUE(run(drills).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ? AND CrewGradeAdvanceID = 3", {b}), 10);
    EXPECT_FALSE(drills.entries[10].ticked);
    EXPECT_TRUE(drills.capped);
    // Every ship named is of the fleet's race: a line naming another race's ship drills nothing.
    const long long stranger = build::race(db(), gameID).title("Zeth").insert();
    const long long theirShip = ship(build::fleet(db(), stranger).name("Z").insert().id, "Z1", cls);
    db().execute("UPDATE Ship SET RaceID = ? WHERE ShipID = ?", {stranger, theirShip});
    std::vector<ShipLine> mixed = lines;
    mixed.push_back({ShipId(theirShip), "", true});
    SaveDrills otherRace{test::spaceMaster(), FleetId(b), mixed};
    EXPECT_EQ(run(otherRace).refusal, "The ship is another race's");

    // Small craft of the class, then Delete All of one type.
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", 7}, {"Number", 2}});
    SetAllSC setAll{test::spaceMaster(), FleetId(b)};
    ASSERT_TRUE(run(setAll).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipSC WHERE ExpendID = 7"), 12);
    DeleteAllSC deleteAll{test::spaceMaster(), FleetId(b), ExpendId(7)};
    ASSERT_TRUE(run(deleteAll).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipSC"), 0);

    // Shields: Space Master only.
    RepairShields byPlayer{test::playerOf(race), {ShipId(s2)}};
    EXPECT_EQ(run(byPlayer).refusal, kRefereeOnly);
    const long long shield = db().scalar("SELECT TechSystemID FROM TechSystem WHERE NoteID = 34 LIMIT 1").toLongLong();
    db().execute("UPDATE Ship SET CurrentControl = 'damaged' WHERE ShipID = ?", {s2});
    insert("DamagedComponent", {{"ShipID", s2}, {"ComponentID", shield}, {"Number", 1}});
    RepairShields repair{test::spaceMaster(), {ShipId(s2)}};
    EXPECT_TRUE(run(repair).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DamagedComponent"), 0);
    EXPECT_EQ(db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {s2}), db().scalar("SELECT DesignCode FROM ShipClass WHERE ShipClassID = ?", {cls}));
}

// Repaired shields leave the other damage marked, and its cost alone to repair.
TEST_F(FleetRules, RepairedShieldsLeaveTheOtherDamageMarked) {
    const long long shield = test::techSystem(db(), 9001, "S", {{"NoteID", 34}, {"Cost", 9.0}, {"Spaces", 0.0}});
    const long long armour = test::techSystem(db(), 9002, "A", {{"Cost", 6.0}, {"Spaces", 0.0}});
    const test::BuiltShip b = test::damageableShip(db(), {{shield, 2}, {armour, 2}}, {{"MaxMilSpeed", 6}}, {},
                                                   {{"DesignCode", "[2] SSAA [0]"}, {"TurnMode", 2}});
    for (auto rs = db().openRecordset("SELECT DesignCompOrderID FROM DesignCompOrder WHERE ShipDesignID = ?", {b.design},
                                      RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        insert("DamagedDesignComp", {{"ShipID", b.ship}, {"DesignCompOrderID", rs.field(0)}, {"NumberDamaged", 1}});
    const auto sheet = [&] { return db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {b.ship}).toText(); };
    supply::UpdateCompDamage(ShipId(static_cast<int32_t>(b.ship)));
    EXPECT_EQ(supply::UpdateControlSheet(ShipId(static_cast<int32_t>(b.ship))), "[2] xSxA [0]");
    // The ship's race is of its own game.
    setCurrentGameId(GameId(db().scalar("SELECT r.GameID FROM Ship s JOIN Race r ON r.RaceID = s.RaceID WHERE s.ShipID = ?", {b.ship}).toLong()));
    const auto cost = [&] { return db().scalar("SELECT RepairCost FROM Ship WHERE ShipID = ?", {b.ship}).toDouble(); };
    EXPECT_DOUBLE_EQ(cost(), 5);
    RepairShields repair{test::spaceMaster(), {ShipId(b.ship)}};
    EXPECT_TRUE(run(repair).done);
    EXPECT_EQ(sheet(), "[2] SSxA [0]");
    EXPECT_DOUBLE_EQ(cost(), 2);
}

TEST_F(FleetRules, RecordBattleRisesCapAtSevenCommanderAndRepeatQuestion) {
    db().execute("UPDATE Race SET BaseGradeID = 4 WHERE RaceID = ?", {race});
    db().execute("UPDATE GradeAdvancement SET Average = 50 WHERE EffectiveGradeID IN (4, 7)");
    const long long f = build::fleet(db(), race).name("First").insert().id;
    const long long a = ship(f, "A", cls, {{"Details", "Additional Details"}});
    const long long b = ship(f, "B", cls);
    const long long top = ship(f, "Top", cls, {{"CrewGradeID", 7}});
    const long long prefab = ship(f, "Pre", cls, {{"Prefab", 1}});
    const long long cmd = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"Battles", 0}});
    dice::script({50, 51, 1});
    const BattleQuestions first = battleQuestions(test::spaceMaster(), RaceId(race), FleetId(f), "Rigel");
    EXPECT_FALSE(first.again);
    EXPECT_TRUE(first.commander);
    RecordBattle battle{test::spaceMaster(), FleetId(f), "First", 2, "Rigel", true};
    ASSERT_TRUE(run(battle).done);
    const BattleResult& r = battle.result;
    ASSERT_TRUE(r.recorded);
    const std::string g5 = db().scalar("SELECT CrewGrade FROM CrewGrade WHERE CrewGradeID = 5").toText();
    const std::string g7 = db().scalar("SELECT CrewGrade FROM CrewGrade WHERE CrewGradeID = 7").toText();
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, a), "Turn 12: Rigel - Grade increased to " + g5 + "\r\n");
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {b}), 4);
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {top}), 7);
    EXPECT_EQ(r.notes, "First Crew Upgrades:\r\nA has increased grade to " + g5 + "\r\nTop has increased grade to " + g7 + "\r\n\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ? AND CrewGradeAdvanceID = 4", {f}), 3);
    EXPECT_EQ(count("SELECT CrewGradeAdvanceID FROM Ship WHERE ShipID = ?", {prefab}), 0);
    EXPECT_EQ(count("SELECT Battles FROM Commander WHERE CommanderID = ?", {cmd}), 1);
    EXPECT_EQ(count("SELECT GradeID FROM Commander WHERE CommanderID = ?", {cmd}), 3);

    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, "Commander update");
    EXPECT_NE(r.messages[0].text.find(" has now fought one battle and is "), std::string::npos) << r.messages[0].text;

    // The same battle again is asked about.
    EXPECT_EQ(battleQuestions(test::spaceMaster(), RaceId(race), FleetId(f), "Rigel").again,
              "The battle \"Rigel\" has already been recorded for this race. Record it again?");
    // Without rises it says so; without the commander's credit his record stays.
    dice::script({100, 100, 100});
    RecordBattle again{test::spaceMaster(), FleetId(f), "First", 2, "Rigel", false};
    ASSERT_TRUE(run(again).done);
    EXPECT_EQ(again.result.notes, "");
    ASSERT_EQ(again.result.messages.size(), 1u);
    EXPECT_EQ(again.result.messages[0].text, "No ships have increased crew grade");
    EXPECT_EQ(count("SELECT Battles FROM Commander WHERE CommanderID = ?", {cmd}), 1);
    // A fleet that is gone is refused.
    RecordBattle gone{test::spaceMaster(), FleetId(static_cast<int32_t>(f + 1000)), "First", 2, "Orion", false};
    EXPECT_EQ(run(gone).refusal, "The fleet is gone");
}

// The battles count is a 16-bit whole number: the 32,767th battle is counted, the next holds the
// count there, and each is still in the commander's notes with the grade of six and more battles.
TEST_F(FleetRules, RecordBattleHoldsTheCommandersCountAtItsLargest) {
    db().execute("UPDATE Race SET BaseGradeID = 4 WHERE RaceID = ?", {race});
    const long long f = build::fleet(db(), race).name("Old Guard").insert().id;
    ship(f, "A", cls);
    const long long cmd = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"Battles", 32766}, {"Notes", ""}});
    const std::string g6 = db().scalar("SELECT CrewGrade FROM CrewGrade WHERE CrewGradeID = 6").toText();
    for (const char* name : {"Vega", "Deneb"}) {
        SCOPED_TRACE(name);
        dice::script({100});
        RecordBattle battle{test::spaceMaster(), FleetId(f), "Old Guard", 2, name, true};
        ASSERT_TRUE(run(battle).done);
        EXPECT_EQ(count("SELECT Battles FROM Commander WHERE CommanderID = ?", {cmd}), 32767);
        EXPECT_EQ(count("SELECT GradeID FROM Commander WHERE CommanderID = ?", {cmd}), 6);
        ASSERT_FALSE(battle.result.messages.empty());
        EXPECT_NE(battle.result.messages[0].text.find(" has now fought 32767 battles and is " + g6 + ". \r\n"), std::string::npos)
            << battle.result.messages[0].text;
    }
    EXPECT_EQ(db().scalar("SELECT Notes FROM Commander WHERE CommanderID = ?", {cmd}).toText(),
              "\r\nCommanded Old Guard in Vega on Turn 12\r\nCommanded Old Guard in Deneb on Turn 12");
}

TEST_F(FleetRules, GovtPoolTakesFreightersOnly) {
    const long long freighter = build::shipClass(db(), design).name("Hauler").set("AvailableHolds", 10).insert();
    const long long f = build::fleet(db(), race).name("Cargo").insert().id;
    const long long h1 = ship(f, "H1", freighter), h2 = ship(f, "H2", freighter), war = ship(f, "W", cls);
    GovtPool noLedger{test::spaceMaster(), {ShipId(h1)}};
    EXPECT_NE(run(noLedger).refusal.find("ERROR: No race economic record exists in cmdGovt"), std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ?", {h1}), 1);
    insert("EconomicTurns", {{"RaceID", race}});
    GovtPool pool{test::spaceMaster(), {ShipId(h1), ShipId(h2), ShipId(war)}};
    ASSERT_TRUE(run(pool).done);
    EXPECT_EQ(pool.moved, (std::vector<ShipId>{ShipId(h1), ShipId(h2)}));
    EXPECT_EQ(pool.notes, std::vector<std::string>{"W has no spare holds or quarters and will not add anything to the CFN Government Pool"});
    EXPECT_EQ(count("SELECT NumShips FROM GovtPool WHERE RaceID = ? AND ShipClassID = ?", {race, freighter}), 2);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT GovtCFNH FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 20);
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race),
              "Hauler class Freighter transferred to CFN Government Pool\r\nHauler class Freighter transferred to CFN Government Pool\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE FleetID = ?", {f}), 1);
}

TEST_F(FleetRules, AssignCommanderKeepsDatagroupCommanders) {
    const long long f = build::fleet(db(), race).name("First").insert().id;
    const long long rank = insert("Ranks", {{"RaceID", race}, {"RankName", "Captain"}, {"Priority", 1}});
    const long long old = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"RankID", rank}, {"Seniority", 1}, {"GradeID", 4}});
    const long long dg = insert("Commander", {{"RaceID", race}, {"FleetID", f}, {"DatagroupID", 9}, {"RankID", rank}, {"Seniority", 2}, {"GradeID", 4}});
    const long long fresh = insert("Commander", {{"RaceID", race}, {"Name", "Vance"}, {"RankID", rank}, {"Seniority", 3}, {"GradeID", 4}});
    insert("Commander", {{"RaceID", race}, {"ACID", 5}, {"RankID", rank}, {"Seniority", 4}, {"GradeID", 4}});
    auto list = unassignedCommanders(vt::test::spaceMaster(), RaceId(race));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].value, fresh);
    EXPECT_NE(list[0].text.find("Captain Vance ("), std::string::npos);
    // Another race's fleet, or another race's commander, is refused before the fleet's own
    // commander is released.
    const long long other = build::race(db(), gameID).title("Zeth").insert();
    const long long theirs = build::fleet(db(), other).name("Z").insert().id;
    const long long stranger = insert("Commander", {{"RaceID", other}, {"Name", "Zor"}, {"RankID", rank}, {"Seniority", 1}, {"GradeID", 4}});
    AssignCommander intoTheirs{vt::test::spaceMaster(), FleetId(theirs), "Z", CommanderId(fresh)};
    EXPECT_EQ(run(intoTheirs).refusal, "The officer is another race's");
    AssignCommander strangerIn{vt::test::spaceMaster(), FleetId(f), "First", CommanderId(stranger)};
    EXPECT_EQ(run(strangerIn).refusal, "The officer is another race's");
    EXPECT_EQ(fleetCommander(FleetId(f)).CommanderID, CommanderId(old));
    AssignCommander assign{vt::test::spaceMaster(), FleetId(f), "First", CommanderId(fresh)};
    ASSERT_TRUE(run(assign).done);
    EXPECT_EQ(fleetCommander(FleetId(f)).CommanderID, CommanderId(fresh));
    EXPECT_EQ(count("SELECT FleetID FROM Commander WHERE CommanderID = ?", {old}), 0);
    EXPECT_EQ(count("SELECT FleetID FROM Commander WHERE CommanderID = ?", {dg}), f);
    EXPECT_EQ(db().scalar("SELECT Notes FROM Commander WHERE CommanderID = ?", {fresh}).toText(), "\r\nAssigned to First on Turn 12");
}

}  // namespace
}  // namespace vt::fleets

namespace vt::fleets {
namespace {

// The three select buttons over one fleet: altered control sheet, due for refit, in a yard.
TEST_F(FleetRules, SelectButtonsPickTheShipsTheirTestsName) {
    const long long refitTo = build::shipClass(db(), design).name("Kestrel II").insert();
    const long long refitting = build::shipClass(db(), design).name("Old").set("RefitClassID", refitTo).insert();
    db().execute("UPDATE ShipClass SET DesignCode = 'AAB' WHERE ShipClassID IN (?, ?)", {cls, refitting});
    const long long f = build::fleet(db(), race).name("First").at(sys.id).insert().id;
    const long long same = ship(f, "Same", cls, {{"CurrentControl", "AAB"}});
    const long long altered = ship(f, "Altered", cls, {{"CurrentControl", "AxB"}});
    const long long due = ship(f, "Due", refitting, {{"CurrentControl", "AAB"}});
    const long long inYard = ship(f, "Yard", refitting, {{"CurrentControl", "AAB"}});
    const long long classless = ship(f, "Lost", 99999);
    insert("ShipyardTask", {{"ShipID", inYard}, {"TaskTypeID", 7}});
    const std::vector<ShipId> ids{ShipId(same), ShipId(altered), ShipId(due), ShipId(inYard), ShipId(classless)};
    const auto picked = [&](int kind) {
        std::vector<ShipId> out;
        for (const auto& [id, hit] : selectTest(kind, ids))
            if (hit) out.push_back(id);
        return out;
    };
    EXPECT_EQ(picked(0), std::vector<ShipId>{ShipId(altered)});
    EXPECT_EQ(picked(1), std::vector<ShipId>{ShipId(due)});
    EXPECT_EQ(picked(2), std::vector<ShipId>{ShipId(inYard)});
    // A ship without its class row is not judged by the class tests, so its list selection stays.
    EXPECT_EQ(selectTest(0, ids).count(ShipId(classless)), 0u);
    EXPECT_EQ(selectTest(2, ids).count(ShipId(classless)), 1u);
    // A ship whose row is gone since the list was made: the class tests leave it, the yard's clears it.
    const long long gone = ship(f, "Gone", refitting, {{"CurrentControl", "AxB"}});
    db().execute("DELETE FROM Ship WHERE ShipID = ?", {gone});
    for (int kind : {0, 1, 2}) {
        const auto tested = selectTest(kind, {ShipId(gone)});
        EXPECT_EQ(tested.count(ShipId(gone)), kind == 2 ? 1u : 0u) << kind;
        if (kind == 2) {
            EXPECT_FALSE(tested.at(ShipId(gone)));
        }
    }
}

}  // namespace
}  // namespace vt::fleets
