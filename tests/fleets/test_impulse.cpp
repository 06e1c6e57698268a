// The movement impulse: guards, due fleets by speed, steps, patrols, arrival messages, history,
// and the whole impulse as one action.
#include <sqlite3.h>

#include "core/action.h"
#include "core/command.h"
#include "core/currentgame.h"
#include "core/gamedb.h"
#include "core/loggedon.h"
#include "fleets/impulse.h"
#include "fleets/movement.h"
#include "fleets/ui/movewindows.h"
#include "support/access.h"
#include "fleets/movement_fixture.h"
#include "core/textlog.h"
#include "support/currentgame.h"
#include "support/logon.h"

namespace vt::fleets {
namespace {

using test::MoveTest;

class Impulse : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        start = system(1, "Sol");
        a = system(2, "Alpha");
        b = system(3, "Beta");
        c = system(4, "Gamma");
    }
    // Plays the impulse as the menu does; true when it was played.
    bool play() {
        return ui::nextImpulseCommand();
    }
    std::vector<std::string> arrivals() {
        std::vector<std::string> out;
        auto rs = db().openRecordset("SELECT MessageText FROM Message WHERE MessageTypeID = 2 ORDER BY MessageID");
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs.field(0).toText());
        return out;
    }
    long long start = 0, a = 0, b = 0, c = 0;
};

TEST_F(Impulse, GuardsRefuseWithTheirTextsAndChangeNothing) {
    const long long f = fleet("First", start, 6);
    path(f, {a});
    struct Case {
        int turn, impulse;
        bool sm;
        std::vector<std::string> passwords;
        std::vector<Answer> answers;
        std::string said;
    } cases[] = {
        {0, 1, true, {}, {}, kNoImpulseTurn0},
        {3, 7, true, {}, {}, kImpulsesDone},
        {3, 2, false, {"wrong"}, {}, kNoMovePermission},
        {3, 2, true, {}, {Answer::No}, kAskEndImpulse},
    };
    for (const auto& k : cases) {
        dlg.clear();
        setCurrentGameTurn(k.turn);
        setCurrentGameImpulse(k.impulse);
        setSpaceMasterMode(k.sm);
        dlg.passwords = {k.passwords.begin(), k.passwords.end()};
        dlg.answers = {k.answers.begin(), k.answers.end()};
        ui::nextImpulseCommand();
        ASSERT_NE(dlg.last(), nullptr);
        EXPECT_EQ(dlg.last()->text, k.said);
        EXPECT_EQ(currentGameImpulse(), k.impulse);
        EXPECT_EQ(at(f), start);
        EXPECT_EQ(count("SELECT GameImpulse FROM Game WHERE GameID = ?", {gameID}), 1);
    }
    // A right password plays this one impulse and leaves Space Master mode off.
    dlg.clear();
    setCurrentGameImpulse(1);
    setSpaceMasterMode(false);
    dlg.passwords = {"master"};
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(f), a);
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_EQ(currentGameImpulse(), 2);
    EXPECT_EQ(count("SELECT GameImpulse FROM Game WHERE GameID = ?", {gameID}), 2);
}

TEST_F(Impulse, FastFleetTakesItsSecondStepAfterEveryFirstStep) {
    setCurrentGameImpulse(3);  // speed 8 has 2 steps in impulse 3, speed 6 one
    db().execute("UPDATE MoveImpulses SET Impulse3 = 3 WHERE Speed = 9");
    const long long fast = fleet("Fast", start, 8, {{"ArrivalMessage", 1}});
    const long long faster = fleet("Faster", start, 9);
    const long long six = fleet("Six", start, 6, {{"ArrivalMessage", 1}});
    const long long sixTwo = fleet("SixTwo", start, 6);
    const long long half = fleet("Half", start, 4.5);
    const long long still = fleet("Still", start, 1);  // no move in impulse 3
    db().execute("UPDATE MoveImpulses SET Impulse3 = 2 WHERE Speed = 6");
    path(fast, {a, b});
    path(faster, {a, b, c});
    path(six, {c});
    path(sixTwo, {c, a});
    path(half, {a});
    path(still, {a});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(fast), b);
    EXPECT_TRUE(moves(fast).empty());
    EXPECT_EQ(at(faster), b) << "three in the table is still two steps";
    EXPECT_EQ(moves(faster).size(), 1u);
    EXPECT_EQ(at(six), c);
    EXPECT_EQ(at(sixTwo), c) << "speed 6 makes one step even with 2 in the table";
    EXPECT_EQ(moves(sixTwo).size(), 1u);
    EXPECT_EQ(at(half), start);
    EXPECT_EQ(at(still), start);
    // Six's only step was the last of its path; Fast arrives with its second step, after it.
    const auto texts = arrivals();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Six has arrived in the Gamma system"), std::string::npos);
    EXPECT_NE(texts[1].find("Fast has arrived in the Beta system"), std::string::npos);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, fast),
              "Turn 3  Impulse 3:  Alpha  (Plotted)\r\nTurn 3  Impulse 3:  Beta  (Plotted)\r\n");
}

// A fleet that steps twice is written once, where its second step leaves it: what reads its
// place between the steps (an arrival after a pause) and what follows it (its yard complex, its
// map group) sees the step it took.
TEST_F(Impulse, AFleetThatStepsTwiceEndsWhereItsSecondStepLeavesIt) {
    setCurrentGameImpulse(3);
    const long long pauses = fleet("Pauses", start, 8, {{"ArrivalMessage", 1}});
    const long long waits = fleet("Waits", start, 8);
    const long long yard = fleet("Yard", start, 8);
    path(pauses, {a, 0});
    path(waits, {0, b});
    path(yard, {a, c});
    insert("Shipyards", {{"RaceID", race}, {"ComplexFleetID", yard}, {"ShipyardName", "Works"}});
    insert("MapGroup", {{"FleetID", yard}, {"SystemID", start}, {"MainGroup", true}});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(pauses), a);
    EXPECT_EQ(at(waits), b);
    EXPECT_EQ(at(yard), c);
    EXPECT_EQ(count("SELECT SystemID FROM Shipyards WHERE ComplexFleetID = ?", {yard}), c);
    EXPECT_EQ(count("SELECT SystemID FROM MapGroup WHERE FleetID = ?", {yard}), c);
    ASSERT_EQ(arrivals().size(), 1u);
    EXPECT_NE(arrivals()[0].find("Pauses has arrived in the Alpha system"), std::string::npos);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, yard), "Turn 3  Impulse 3:  Alpha  (Plotted)\r\nTurn 3  Impulse 3:  Gamma  (Plotted)\r\n");
}

TEST_F(Impulse, SpeedSevenTakesItsSecondStepInTheSixthImpulse) {
    setCurrentGameImpulse(6);  // the rules give speed 7 two steps here, speed 6 one
    const long long seven = fleet("Seven", start, 7);
    const long long six = fleet("Six", start, 6);
    path(seven, {a, b, c});
    path(six, {a, b, c});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(seven), b);
    EXPECT_EQ(at(six), a);
}

TEST_F(Impulse, ArrivalMessageOnlyAtTheLastSystemAndSurveyFleetsFollowTheSwitch) {
    const long long f = fleet("Scout", start, 6, {{"ArrivalMessage", 1}});
    const long long quiet = fleet("Quiet", start, 6);
    const long long surveyor = fleet("Surveyor", start, 6, {{"AutoSurveyHab", 1}});
    path(f, {a, b});
    path(quiet, {a});
    path(surveyor, {a, b});
    dlg.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(f), a);
    EXPECT_EQ(at(surveyor), a);
    EXPECT_TRUE(arrivals().empty());
    ASSERT_TRUE(play());
    EXPECT_EQ(at(f), b);
    EXPECT_EQ(at(surveyor), b);
    ASSERT_EQ(arrivals().size(), 1u);
    EXPECT_EQ(arrivals()[0],
              "Sir,\r\n\r\nScout has arrived in the Beta system as ordered. Awaiting your command\r\n\r\nRespectfully, \r\nC.O. Scout");
    EXPECT_EQ(text("SELECT Subject FROM Message"), "Fleet Arrival");
    EXPECT_EQ(text("SELECT Time FROM Message"), "Turn 3, Imp 2");
    EXPECT_EQ(count("SELECT UnreadMessages FROM Race WHERE RaceID = ?", {race}), 1);

    // A final pause: the fleet stays and the message names where it stands.
    const long long pausing = fleet("Pausing", c, 6, {{"ArrivalMessage", 1}});
    path(pausing, {0});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(pausing), c);
    EXPECT_TRUE(moves(pausing).empty());
    EXPECT_NE(arrivals().back().find("Pausing has arrived in the Gamma system"), std::string::npos);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, pausing), "");

    // A system the race has no record of: the message names it unknown, and the window says so.
    const long long nowhere = build::system(db(), gameID).number(9).insert().id;
    const long long lost = fleet("Lost", c, 6, {{"ArrivalMessage", 1}});
    path(lost, {nowhere});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(lost), nowhere);
    EXPECT_NE(arrivals().back().find("Lost has arrived in the unknown system as ordered"), std::string::npos);
    EXPECT_TRUE(dlg.sawText(kArrivalNameMissing));
}

TEST_F(Impulse, PatrolRotatesItsPathAndWrapsItsMoveOrder) {
    const long long p = fleet("Picket", start, 6, {{"Patrol", 1}, {"ArrivalMessage", 1}});
    path(p, {a, b, start});
    const long long high = fleet("High", start, 6, {{"Patrol", 1}});
    path(high, {a, start}, 32766);
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(p), a);
    EXPECT_EQ(moves(p), (std::vector<std::pair<long, long>>{{2, b}, {3, start}, {4, a}}));
    EXPECT_EQ(moves(high), (std::vector<std::pair<long, long>>{{2, start}, {3, a}}));
    EXPECT_TRUE(arrivals().empty());
    for (int i = 0; i < 3; ++i) {
        dlg.answers = {Answer::Yes};
        ASSERT_TRUE(play());
    }
    EXPECT_EQ(at(p), a) << "round the route and on to its first system again";
    EXPECT_TRUE(arrivals().empty());
}

// A fleet's map groups go with it, whichever step moves it: the tactical map of the new system
// shows the fleet, the old one no longer does. A fleet without ships moves at the speed it was
// given; a fleet held by a speed-0 ship keeps its groups where it stays.
TEST_F(Impulse, MapGroupsGoWithTheirFleet) {
    const long long cls = build::shipClass(db(), build::design(db(), race).name("Dock").insert()).insert();
    const long long plain = fleet("Plain", start, 6);
    const long long empty = fleet("Empty", start, 6);
    const long long surveyor = fleet("Surveyor", start, 6, {{"AutoSurveyWP", 1}});
    const long long held = fleet("Held", start, 6);
    insert("Ship", {{"FleetID", held}, {"RaceID", race}, {"ShipClassID", cls}, {"ShipName", "Dock"}, {"CurrentControl", "[1] SA [0]"}});
    for (long long f : {plain, empty, surveyor, held}) {
        insert("MapGroup", {{"FleetID", f}, {"SystemID", start}, {"MainGroup", true}, {"Xcor", 500}});
        insert("MapGroup", {{"FleetID", f}, {"SystemID", start}, {"MainGroup", false}});
    }
    path(plain, {a});
    path(empty, {b});
    path(surveyor, {c});
    path(held, {a});
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    const auto places = [&](long long f) { return text("SELECT group_concat(SystemID) FROM (SELECT SystemID FROM MapGroup WHERE FleetID = ? ORDER BY MapGroupID)", {f}); };
    for (auto [f, to] : {std::pair{plain, a}, std::pair{empty, b}, std::pair{surveyor, c}, std::pair{held, start}}) {
        EXPECT_EQ(at(f), to);
        EXPECT_EQ(places(f), std::to_string(to) + "," + std::to_string(to)) << f;
    }
    EXPECT_EQ(count("SELECT Xcor FROM MapGroup WHERE FleetID = ? AND MainGroup <> 0", {plain}), 500) << "only the system changes";
}

TEST_F(Impulse, SystemDefenceFleetsAndFleetsWithoutPathStay) {
    const long long guard = fleet("Guard", start, 6, {{"ShowFleet", 4}});
    path(guard, {a});
    const long long idle = fleet("Idle", start, 6);
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(play());
    EXPECT_EQ(at(guard), start);
    EXPECT_EQ(moves(guard).size(), 1u);
    EXPECT_EQ(at(idle), start);
    // No fleet due at all: the report still runs and the counter moves on.
    EXPECT_NE(shownText(db(), TextLog::CompareFleets, gameID).find("IMPULSE 1"), std::string::npos);
    EXPECT_EQ(currentGameImpulse(), 2);
}

TEST_F(Impulse, AShipOfSpeedZeroHoldsItsFleetAndTheCommanderSaysWhy) {
    const long long cls = build::shipClass(db(), build::design(db(), race).name("Dock").insert()).insert();
    struct Case {
        const char* sheet;
        bool held;
    } cases[] = {{"[1] SAHB [0]", true}, {"[1] SAHB [6]", false}, {"[1] SAHB [10]", false}, {"SAHB(II)0x", true}, {"SAHB(II)6x", false}, {"", false}};
    for (const Case& k : cases) {
        dlg.clear();
        db().execute("DELETE FROM Message");
        db().execute("DELETE FROM FleetMove");  // an earlier case's held fleet would speak again
        const long long f = fleet(std::string("Fleet ") + k.sheet, start, 6);
        insert("Ship", {{"FleetID", f}, {"RaceID", race}, {"ShipClassID", cls}, {"ShipName", "Yard One"}, {"CurrentControl", k.sheet}});
        path(f, {a});
        setCurrentGameImpulse(1);
        dlg.answers = {Answer::Yes};
        ASSERT_TRUE(play());
        EXPECT_EQ(at(f), k.held ? start : a) << k.sheet;
        const std::string said = text("SELECT group_concat(MessageText) FROM Message WHERE Subject = 'Fleet Cannot Move'");
        EXPECT_EQ(said.find("the Yard One has speed 0") != std::string::npos, k.held) << k.sheet << said;
        if (k.held) {
            EXPECT_NE(said.find("Fleet " + std::string(k.sheet) + " at Sol cannot move"), std::string::npos) << said;
        }
    }
}

// The held fleets follow the sheets as they change: engines lost hold the fleet, the holding
// ship destroyed frees it.
TEST_F(Impulse, AFleetIsHeldWhileItsShipsSheetGivesSpeedZero) {
    const long long cls = build::shipClass(db(), build::design(db(), race).name("Cruiser").insert()).insert();
    const long long f = fleet("Cruisers", start, 6);
    const long long ship = insert("Ship", {{"FleetID", f}, {"RaceID", race}, {"ShipClassID", cls}, {"ShipName", "Ajax"}, {"CurrentControl", "[1] SAHB [6]"}});
    path(f, {a, b, c});
    const struct {
        const char* change;
        long long to;
    } steps[] = {{"UPDATE Ship SET CurrentControl = '[1] SAxx [0]' WHERE ShipID = ?", start},
                 {"UPDATE Ship SET Destroyed = 1 WHERE ShipID = ?", a},
                 {"UPDATE Ship SET Destroyed = 0, CurrentControl = '[1] SAHB [4]' WHERE ShipID = ?", b}};
    for (const auto& step : steps) {
        db().execute(step.change, {ship});
        dlg.answers = {Answer::Yes};
        ASSERT_TRUE(play());
        EXPECT_EQ(at(f), step.to) << step.change;
    }
}

// The held fleets are found through the index of speed-0 ships: its condition is the impulse's,
// in a new file and in one that start-up brings up to date.
TEST_F(Impulse, SpeedZeroShipsAreFoundThroughTheirIndex) {
    const auto plan = [&] {
        std::string out;
        auto rs = db().openRecordset(std::string("EXPLAIN QUERY PLAN SELECT s.FleetID FROM Ship s WHERE ") + kStalledSheetSql);
        for (; !rs.eof(); rs.moveNext()) out += rs.field(3).toTextOr("") + "\n";
        return out;
    };
    EXPECT_NE(plan().find("ix_Ship_Stalled"), std::string::npos) << plan();
    db().execute("DROP INDEX ix_Ship_Stalled");
    addNewTables(db());
    EXPECT_NE(plan().find("ix_Ship_Stalled"), std::string::npos) << plan();
}

TEST_F(Impulse, SavingAPathForAHeldFleetSaysWhyItWillNotMove) {
    const long long cls = build::shipClass(db(), build::design(db(), race).name("Dock").insert()).insert();
    const long long f = fleet("Yards", start, 6);
    insert("Ship", {{"FleetID", f}, {"RaceID", race}, {"ShipClassID", cls}, {"ShipName", "Dock Two"}, {"CurrentControl", "[1] SA [0]"}});
    MoveOrders o;
    o.fleetID = FleetId(f);
    o.startSystemID = SystemId(start);
    o.path = {SystemId(a)};
    o.speedText = "6";
    SaveFleetMoves save{test::playerOf(race), o};
    ASSERT_TRUE(run(save).done);
    EXPECT_EQ(moves(f).size(), 1u);
    EXPECT_NE(save.note.find("Yards cannot move: the Dock Two has speed 0"), std::string::npos);
}

TEST_F(Impulse, AFailureMidwayLeavesEveryFleetWhereItWas) {
    const long long first = fleet("First", start, 6, {{"ArrivalMessage", 1}});
    const long long second = fleet("Second", start, 8);
    const long long surveyor = fleet("Surveyor", start, 6, {{"AutoSurveyWP", 1}});
    path(first, {a});
    path(second, {a, b});
    path(surveyor, {b});
    // The fault: the survey fleet's record cannot be written, after the plain fleets have moved.
    db().execute("CREATE TRIGGER fault BEFORE UPDATE ON RaceSysSurvey BEGIN SELECT RAISE(ABORT, 'disk fault'); END");
    dlg.answers = {Answer::Yes};
    EXPECT_FALSE(play());
    EXPECT_TRUE(dlg.sawText("disk fault"));
    EXPECT_EQ(at(first), start);
    EXPECT_EQ(at(second), start);
    EXPECT_EQ(at(surveyor), start);
    EXPECT_EQ(moves(first).size(), 1u);
    EXPECT_EQ(moves(second).size(), 2u);
    EXPECT_EQ(count("SELECT count(*) FROM Message"), 0);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, first), "");
    EXPECT_EQ(shownText(db(), TextLog::CompareFleets, gameID), "");
    EXPECT_EQ(count("SELECT GameImpulse FROM Game WHERE GameID = ?", {gameID}), 1);
}

// Counts the syncs asked of a connection's file and of its write-ahead log while it lives, through
// their own handles' methods.
class Syncs {
public:
    explicit Syncs(sqlite3* db) {
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file_);
        sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log_);
        counting_ = this;
        for (sqlite3_file* f : {file_, log_}) {
            if (!f || !f->pMethods) continue;
            original_ = f->pMethods;
            wrapped_ = *f->pMethods;
            wrapped_.xSync = [](sqlite3_file* f, int flags) {
                ++(f == counting_->file_ ? counting_->file : counting_->log);
                return counting_->original_->xSync(f, flags);
            };
            f->pMethods = &wrapped_;
        }
    }
    ~Syncs() {
        for (sqlite3_file* f : {file_, log_})
            if (f && f->pMethods == &wrapped_) f->pMethods = original_;
        counting_ = nullptr;
    }
    Syncs(const Syncs&) = delete;
    Syncs& operator=(const Syncs&) = delete;
    int file = 0, log = 0;

private:
    static inline Syncs* counting_ = nullptr;
    sqlite3_file *file_ = nullptr, *log_ = nullptr;
    const sqlite3_io_methods* original_ = nullptr;
    sqlite3_io_methods wrapped_{};
};

// Every sync of the file is paid per commit: the whole impulse, plain steps, surveys, arrival
// messages and report, is stored in one, and that commit syncs the game file's write-ahead log
// once and the file itself not at all (a rollback journal synced four times). Its statements need
// no undo of their own inside it, and the connection is left as it was for the next action.
TEST_F(Impulse, TheWholeImpulseIsOneCommit) {
    const long long first = fleet("First", start, 6, {{"ArrivalMessage", 1}});
    const long long second = fleet("Second", start, 8, {{"Patrol", 1}});
    const long long surveyor = fleet("Surveyor", start, 6, {{"AutoSurveyWP", 1}});
    path(first, {a});
    path(second, {a, start});
    path(surveyor, {b});
    // The commits that stored rows (the menu's read-only actions commit nothing).
    struct Commits {
        sqlite3* db;
        int changes, storing = 0;
    } commits{db().handle(), sqlite3_total_changes(db().handle())};
    sqlite3_commit_hook(db().handle(), [](void* p) {
        auto& c = *static_cast<Commits*>(p);
        const int now = sqlite3_total_changes(c.db);
        if (now != c.changes) ++c.storing;
        c.changes = now;
        return 0;
    }, &commits);
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(db().writesAhead());
    bool played = false;
    {
        Syncs syncs(db().handle());
        played = play();
        EXPECT_EQ(syncs.log, 1);
        EXPECT_EQ(syncs.file, 0);
    }
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    ASSERT_TRUE(played);
    EXPECT_EQ(commits.storing, 1);
    EXPECT_EQ(at(first), a);
    EXPECT_EQ(at(surveyor), b);
    EXPECT_EQ(arrivals().size(), 1u);
    EXPECT_FALSE(db().orFail());
}

// The work of an impulse, in pages asked of the cache and pages written, must not grow with the
// campaign's logs: a fleet's history entries must not land one page per fleet across the whole
// log, nor may the impulse read the interaction report it appends to.
TEST_F(Impulse, AnImpulseCostsNoMoreWhenTheLogsHaveGrown) {
    const long long first = fleet("Patrol 1", start, 6, {{"Patrol", 1}});
    path(first, {a, b, c, start});
    constexpr int kFleets = 400;
    db().execute("WITH RECURSIVE k(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) INSERT INTO Fleet (RaceID, FleetName, "
                 "SystemID, Speed, ShowFleet, Patrol) SELECT RaceID, 'Patrol ' || i, SystemID, Speed, ShowFleet, Patrol FROM Fleet, k "
                 "WHERE FleetID = ?2",
                 {kFleets, first});
    db().execute("INSERT INTO FleetMove (FleetID, MoveOrder, SystemID) SELECT f.FleetID, m.MoveOrder, m.SystemID FROM Fleet f, "
                 "FleetMove m WHERE f.FleetID > ?1 AND m.FleetID = ?1",
                 {first});
    struct Cost {
        long pages = 0, written = 0;
    };
    // One round of six impulses, each committed as the menu commits it.
    auto round = [&] {
        Cost c;
        for (int impulse = 1; impulse <= 6; ++impulse) {
            setCurrentGameImpulse(impulse);
            int hit = 0, miss = 0, written = 0, high = 0;
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_HIT, &hit, &high, 1);
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, 1);
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_WRITE, &written, &high, 1);
            EXPECT_TRUE(runAction("impulse", [] { playImpulse(); }));
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_HIT, &hit, &high, 1);
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, 1);
            sqlite3_db_status(db().handle(), SQLITE_DBSTATUS_CACHE_WRITE, &written, &high, 1);
            c.pages += hit + miss;
            c.written += written;
        }
        return c;
    };
    round();  // the first round fills the cache and the report's pages
    const Cost early = round();
    // A long campaign's logs: four batches of fleet history entries over these fleets and a long
    // interaction report.
    db().execute("WITH RECURSIVE k(i) AS (SELECT (SELECT max(EntryID) FROM TextLogEntry) + 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) "
                 "INSERT INTO TextLogEntry (EntryID, Kind, OwnerID, Entry) SELECT i, 2, ?2 + i % ?3, 'Turn 1  Impulse 1:  Sol  (Plotted)' FROM k",
                 {4 * 65536 - 1, first, kFleets});
    db().execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) INSERT INTO TextLogEntry (Kind, OwnerID, "
                 "Entry) SELECT 1, ?1, replace(hex(zeroblob(2000)), '0', '=') FROM k",
                 {gameID});
    round();
    const Cost late = round();
    // Reading the report back cost a third more pages; writing the history entries eight times.
    EXPECT_LT(late.pages, early.pages * 11 / 10) << early.pages;
    EXPECT_LT(late.written, early.written * 3 / 2) << early.written;
    // Further on in the log: 60,000 more entries over the same fleets, as a long run of impulses
    // leaves them. Entries kept by owner inside a large batch made each round land among all of
    // them, so an impulse wrote more pages the further it came through the batch.
    db().execute("WITH RECURSIVE k(i) AS (SELECT (SELECT max(EntryID) FROM TextLogEntry) + 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) "
                 "INSERT INTO TextLogEntry (EntryID, Kind, OwnerID, Entry) SELECT i, 2, ?2 + i % ?3, 'Turn 1  Impulse 1:  Sol  (Plotted)' FROM k",
                 {4 * 65536 + 62000, first, kFleets});
    const Cost further = round();
    EXPECT_LT(further.pages, early.pages * 11 / 10) << early.pages;
    EXPECT_LT(further.written, early.written * 3 / 2) << early.written;
    EXPECT_EQ(at(first), b) << "30 steps round a route of four";
}

TEST(ImpulseColumn, OnlyTheSixColumns) {
    EXPECT_STREQ(impulseColumn(1), "Impulse1");
    EXPECT_STREQ(impulseColumn(6), "Impulse6");
    EXPECT_EQ(impulseColumn(0), nullptr);
    EXPECT_EQ(impulseColumn(7), nullptr);
}

}  // namespace
}  // namespace vt::fleets
