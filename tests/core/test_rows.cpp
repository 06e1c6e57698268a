// Typed rows over the real schema, and the rules catalogue with its named kinds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <type_traits>

#include "core/context.h"
#include "core/db/rows.h"
#include "core/embedded.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/loggedon.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/services.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/MoveImpulses.h"
#include "row/PoliticalState.h"
#include "row/Notes.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/TechSystem.h"
#include "support/fixture.h"

using namespace vt;

namespace {

// Ids of different tables do not mix, and a number becomes an id, or an id a number, only when
// spelled out; the log-on state and a window's hand-over hold ids, not numbers.
static_assert(!std::is_convertible_v<RaceId, FleetId> && !std::is_convertible_v<FleetId, RaceId>);
static_assert(!std::is_constructible_v<FleetId, RaceId> && !std::is_constructible_v<RaceId, FleetId>);
static_assert(!std::is_convertible_v<int32_t, RaceId> && !std::is_convertible_v<RaceId, int32_t>);
static_assert(std::is_same_v<decltype(loggedOnRace()), RaceId>);
static_assert(std::is_same_v<decltype(OpenArgs::raceID), RaceId> && std::is_same_v<decltype(OpenArgs::fleetID), FleetId>);

class RowsTest : public test::DbTest {};

TEST_F(RowsTest, InsertLeavesUntouchedColumnsToTheSchemaAndReadsBack) {
    row::Fleet f;
    f.RaceID = RaceId(4);
    f.Speed = 2.5;
    rows::insert(db(), f);
    ASSERT_TRUE(f.FleetID);
    // Only the columns set were written: the schema filled in its defaults and left History Null.
    EXPECT_EQ(db().scalar("SELECT ReadinessID FROM Fleet WHERE FleetID = ?", {f.FleetID}).toLong(), 3);
    EXPECT_TRUE(db().scalar("SELECT History FROM Fleet WHERE FleetID = ?", {f.FleetID}).isNull());

    auto back = rows::get<row::Fleet>(db(), f.FleetID);
    EXPECT_EQ(back.RaceID, RaceId(4));
    EXPECT_EQ(back.Speed, 2.5);
    EXPECT_EQ(back.FleetName, "Enter Fleet Name");
    EXPECT_EQ(back.ReadinessID, ReadinessId(3));
    EXPECT_EQ(back.History, "");  // Null reads as empty

    // insertAll writes every column as it stands: the empty text is '', not Null.
    row::Fleet whole;
    rows::insertAll(db(), whole);
    EXPECT_EQ(db().scalar("SELECT History FROM Fleet WHERE FleetID = ?", {whole.FleetID}).toTextOr("<null>"), "");
}

TEST_F(RowsTest, UpdateWritesOnlyTheNamedColumnsOrAllOfThem) {
    row::Fleet f;
    f.FleetName = "Home Guard";
    rows::insert(db(), f);
    db().execute("UPDATE Fleet SET Orders = 'elsewhere' WHERE FleetID = ?", {f.FleetID});
    f.FleetName = "Border Guard";
    f.Speed = 4;
    rows::update(db(), f, &row::Fleet::FleetName);
    auto back = rows::get<row::Fleet>(db(), f.FleetID);
    EXPECT_EQ(back.FleetName, "Border Guard");
    EXPECT_EQ(back.Speed, 0);
    EXPECT_EQ(back.Orders, "elsewhere");

    rows::update(db(), f);
    back = rows::get<row::Fleet>(db(), f.FleetID);
    EXPECT_EQ(back.Speed, 4);
    EXPECT_EQ(back.Orders, "Enter Fleet Orders");
}

TEST_F(RowsTest, FindAndSelectAndTheMissingRow) {
    for (const char* name : {"B", "A", "C"}) {
        row::Fleet f;
        f.FleetName = name;
        f.RaceID = RaceId(7);
        rows::insert(db(), f);
    }
    auto named = rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName", {RaceId(7)});
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].FleetName, "A");
    EXPECT_EQ(named[2].FleetName, "C");
    EXPECT_FALSE(rows::find<row::Fleet>(db(), FleetId(999999)));
    try {
        rows::get<row::Fleet>(db(), FleetId(999999));
        FAIL() << "no error";
    } catch (const VtError& e) {
        EXPECT_EQ(e.number(), err::NoCurrentRecord);
    }
}

TEST_F(RowsTest, JoinReadsWholeRowsOfEachTableAndZeroForAMissingOuterRow) {
    row::Fleet f;
    f.FleetName = "Escort";
    rows::insert(db(), f);
    row::Ship inFleet, loose;
    inFleet.ShipName = "Vigil";
    inFleet.FleetID = f.FleetID;
    loose.ShipName = "Stray";
    loose.FleetID = FleetId(999999);
    rows::insert(db(), inFleet);
    rows::insert(db(), loose);
    auto rowsRead = rows::join<row::Ship, row::Fleet>(
        db(), "Ship LEFT JOIN Fleet ON Fleet.FleetID = Ship.FleetID WHERE Ship.ShipID IN (?, ?) ORDER BY Ship.ShipID",
        {inFleet.ShipID, loose.ShipID});
    ASSERT_EQ(rowsRead.size(), 2u);
    auto& [ship, fleet] = rowsRead[0];
    EXPECT_EQ(ship.ShipName, "Vigil");
    EXPECT_EQ(fleet.FleetName, "Escort");
    EXPECT_FALSE(std::get<1>(rowsRead[1]).FleetID);
    EXPECT_EQ(std::get<0>(rowsRead[1]).ShipName, "Stray");
}

struct FleetFigures {
    FleetId FleetID;
    int64_t ships{};
    double speed{};
    std::string name;
    VT_COLUMNS(FleetFigures, FleetID, ships, speed, name)
};

TEST_F(RowsTest, QueryReadsEachMemberFromTheColumnOfItsNameAndRefusesAMissingOne) {
    row::Fleet f;
    f.FleetName = "Picket";
    f.Speed = 3;
    rows::insert(db(), f);
    // Columns in another order than the members, one Null: each member finds its own.
    auto got = rows::query<FleetFigures>(
        db(), "SELECT FleetName AS Name, NULL AS ships, Speed, FleetID FROM Fleet WHERE FleetID = ?", {f.FleetID});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].FleetID, f.FleetID);
    EXPECT_EQ(got[0].ships, 0);
    EXPECT_EQ(got[0].speed, 3);
    EXPECT_EQ(got[0].name, "Picket");
    EXPECT_FALSE(rows::queryFirst<FleetFigures>(db(), "SELECT FleetName AS name, 1 AS ships, Speed, FleetID FROM Fleet "
                                                      "WHERE FleetID = 0"));
    try {
        rows::query<FleetFigures>(db(), "SELECT FleetID, 1 AS ships, Speed FROM Fleet");
        FAIL() << "a member without a column was read";
    } catch (const VtError& e) {
        EXPECT_EQ(e.number(), err::ItemNotFound);
        EXPECT_NE(e.description().find("name"), std::string::npos);
    }
}

// Every kind of stored value reads into every kind of member as the value's own conversion gives
// it: whole numbers, reals (a whole member rounds half to even), numerals held as text, Null as 0,
// false or "", and a number too large for a 32-bit member raises its overflow.
struct EveryKind {
    int32_t whole{};
    int64_t big{};
    double real{};
    bool flag{};
    std::string text;
    FleetId id;
    VT_COLUMNS(EveryKind, whole, big, real, flag, text, id)
};
// Both ways of reading a select: rows returned one by one, and rows handed over in one call.
using ReadSelect = std::vector<EveryKind> (*)(Database&, std::string_view, const Params&);
std::vector<EveryKind> scanWithRoom(Database& db, std::string_view sql, const Params& params) {
    return rows::scan<EveryKind>(db, sql, params, 3);
}
const std::pair<const char*, ReadSelect> kReadWays[] = {
    {"query", &rows::query<EveryKind>}, {"scan", [](Database& db, std::string_view sql, const Params& params) { return rows::scan<EveryKind>(db, sql, params); }},
    {"scan with room made", &scanWithRoom}};

// Room for the rows a whole table can give: its last rowid, none for an empty table or one whose
// last row lies far out.
TEST_F(RowsTest, RoomIsMadeForAsManyRowsAsTheLastRowidUpToABound) {
    db().execute("CREATE TEMP TABLE Roomy (a)");
    EXPECT_EQ(rows::rowsAtMost(db(), "Roomy"), 0u);
    db().execute("INSERT INTO Roomy (rowid, a) VALUES (1, 'x'), (250, 'y')");
    EXPECT_EQ(rows::rowsAtMost(db(), "Roomy"), 250u);
    db().execute("INSERT INTO Roomy (rowid, a) VALUES (9000000000, 'far')");
    EXPECT_EQ(rows::rowsAtMost(db(), "Roomy"), 0u);
}

TEST_F(RowsTest, EachStoredKindReadsIntoEachMemberKind) {
    struct Case {
        const char* value;
        int32_t whole;
        int64_t big;
        double real;
        bool flag;
        const char* text;
    };
    const Case cases[] = {
        {"7", 7, 7, 7.0, true, "7"},
        {"0", 0, 0, 0.0, false, "0"},
        {"-3", -3, -3, -3.0, true, "-3"},
        {"2.5", 2, 2, 2.5, true, "2.5"},
        {"3.5", 4, 4, 3.5, true, "3.5"},
        {"'12'", 12, 12, 12.0, true, "12"},
        {"NULL", 0, 0, 0.0, false, ""},
        {"4000000000 - 4000000000 + 5", 5, 5, 5.0, true, "5"},
    };
    for (const auto& [way, read] : kReadWays) {
        for (const Case& c : cases) {
            const std::string v = c.value;
            const auto got =
                read(db(), "SELECT " + v + " AS whole, " + v + " AS big, " + v + " AS real, " + v + " AS flag, " + v + " AS text, " + v + " AS id", {});
            ASSERT_EQ(got.size(), 1u) << way << " " << c.value;
            EXPECT_EQ(got[0].whole, c.whole) << way << " " << c.value;
            EXPECT_EQ(got[0].big, c.big) << way << " " << c.value;
            EXPECT_DOUBLE_EQ(got[0].real, c.real) << way << " " << c.value;
            EXPECT_EQ(got[0].flag, c.flag) << way << " " << c.value;
            EXPECT_EQ(got[0].text, c.text) << way << " " << c.value;
            EXPECT_EQ(got[0].id, FleetId(c.whole)) << way << " " << c.value;
        }
        const auto big = read(db(), "SELECT 0 AS whole, 4000000000 AS big, 4000000000 AS real, 1 AS flag, 'x' AS text, 0 AS id", {});
        EXPECT_EQ(big[0].big, 4000000000LL) << way;
        EXPECT_DOUBLE_EQ(big[0].real, 4e9) << way;
        try {
            read(db(), "SELECT 4000000000 AS whole, 0 AS big, 0 AS real, 0 AS flag, '' AS text, 0 AS id", {});
            ADD_FAILURE() << way << ": a number beyond 32 bits was read into a 32-bit member";
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::Overflow) << way;
        }
    }
}

// A scan gives query's rows in query's order, whatever the select (ordered, bound, joined, from a
// subquery of its own); a row that cannot be read stops it with that row's error, and the
// connection reads on. Nothing else may call the scan's aggregate.
TEST_F(RowsTest, AScanGivesTheRowsOfTheQueryInItsOrderAndStopsAtARowItCannotRead) {
    for (int i = 0; i < 300; ++i) {
        row::Fleet f;
        f.FleetName = "F" + std::to_string((i * 37) % 300);
        f.Speed = i % 7;
        rows::insert(db(), f);
    }
    const std::pair<const char*, Params> selects[] = {
        {"SELECT FleetID, Speed AS ships, Speed * 0.5 AS speed, FleetName AS name FROM Fleet", {}},
        {"SELECT FleetID, Speed AS ships, Speed AS speed, FleetName AS name FROM Fleet ORDER BY FleetName DESC, FleetID", {}},
        {"SELECT FleetID, ?1 AS ships, Speed AS speed, FleetName AS name FROM Fleet WHERE Speed > ?2 ORDER BY Speed, FleetID DESC", {9, 2}},
        {"SELECT a.FleetID, b.FleetID AS ships, a.Speed AS speed, b.FleetName AS name FROM Fleet a JOIN Fleet b ON b.Speed = a.Speed "
         "WHERE a.FleetID < 20 ORDER BY a.FleetID, b.FleetName",
         {}},
        {"WITH s AS (SELECT Speed, count(*) AS n FROM Fleet GROUP BY Speed) SELECT 0 AS FleetID, n AS ships, Speed AS speed, '' AS name "
         "FROM s ORDER BY n DESC, Speed",
         {}},
        {"SELECT FleetID, 1 AS ships, 2 AS speed, FleetName AS name FROM Fleet WHERE FleetID < 0", {}},
    };
    for (const auto& [sql, params] : selects) {
        const auto byQuery = rows::query<FleetFigures>(db(), sql, params);
        const auto byScan = rows::scan<FleetFigures>(db(), sql, params);
        ASSERT_EQ(byScan.size(), byQuery.size()) << sql;
        for (size_t i = 0; i < byQuery.size(); ++i) {
            EXPECT_EQ(byScan[i].FleetID, byQuery[i].FleetID) << sql << " row " << i;
            EXPECT_EQ(byScan[i].ships, byQuery[i].ships) << sql << " row " << i;
            EXPECT_EQ(byScan[i].speed, byQuery[i].speed) << sql << " row " << i;
            EXPECT_EQ(byScan[i].name, byQuery[i].name) << sql << " row " << i;
        }
    }
    EXPECT_GT(rows::query<FleetFigures>(db(), selects[3].first).size(), 100u);
    try {
        rows::scan<EveryKind>(db(), "SELECT CASE WHEN FleetID = 150 THEN 4000000000 ELSE 1 END AS whole, 0 AS big, 0 AS real, 0 AS flag, "
                                    "'' AS text, 0 AS id FROM Fleet ORDER BY FleetID");
        ADD_FAILURE() << "a row beyond 32 bits was read";
    } catch (const VtError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_EQ(rows::scan<FleetFigures>(db(), "SELECT FleetID, 0 AS ships, 0 AS speed, '' AS name FROM Fleet").size(), 300u);
    EXPECT_THROW(db().scalar("SELECT vt_rows(FleetID) FROM Fleet"), VtError);
}

TEST_F(RowsTest, CatalogueReadsOncePerGameDatabaseUntilReloaded) {
    auto before = rules<row::TechSystem>();
    const row::TechSystem* bracing = before->find(TechSystemId(37));
    ASSERT_NE(bracing, nullptr);
    EXPECT_EQ(bracing->Name, "Structural Bracing");
    EXPECT_TRUE(bracing->NoteID == NoteKind::Structural);
    EXPECT_EQ(before->find(TechSystemId(-5)), nullptr);

    db().execute("UPDATE TechSystem SET Name = 'Changed' WHERE TechSystemID = 35");
    EXPECT_NE(rules<row::TechSystem>()->find(TechSystemId(35))->Name, "Changed");
    reloadRules();
    EXPECT_EQ(rules<row::TechSystem>()->find(TechSystemId(35))->Name, "Changed");
    EXPECT_NE(before->find(TechSystemId(35))->Name, "Changed");  // a table held stays as read

    // Another game database is read afresh.
    auto speeds = rules<row::MoveImpulses>()->size();
    std::string copy = (dir / "Other.mdb").string();
    db().compactTo(copy, std::nullopt);
    db().execute("DELETE FROM MoveImpulses WHERE Speed = 1");
    auto game = ctx().game;
    ctx().game = Database::open(copy, std::nullopt);
    EXPECT_EQ(rules<row::MoveImpulses>()->size(), speeds);
    ctx().game = game;
    EXPECT_EQ(rules<row::MoveImpulses>()->size(), speeds - 1);
}

TEST_F(RowsTest, NamedNoteKindsAreInTheManifestAndDescribeTheirRows) {
    const std::map<NoteKind, std::string> described = {
        {NoteKind::MilitaryEngine, "Military Engine"},
        {NoteKind::HangarBay, "Hangar Bay"},
        {NoteKind::CommercialEngine, "Commercial Engine"},
        {NoteKind::MilitaryEngineHalf, "Military Engine (half rated)"},
        {NoteKind::CommercialEngineHalf, "Commercial Engine (half rated)"},
        {NoteKind::LifeSupport, "Life Support"},
        {NoteKind::Quarters, "Quarters"},
        {NoteKind::QuartersAndLifeSupport, "Quarters and Life Support"},
        {NoteKind::JumpEngine, "Jump Engine"},
        {NoteKind::JumpEngineHalf, "Jump Engine (half rated)"},
        {NoteKind::JcEngineA, "Jc Engine Type A"},
        {NoteKind::JcEngineAHalf, "Jc Engine Type A (half rated)"},
        {NoteKind::PassengerAccommodation, "Passenger Accommodation"},
        {NoteKind::JcEngineB, "Jc Engine Type B"},
        {NoteKind::JcEngineBHalf, "Jc Engine Type B (half rated)"},
        {NoteKind::JcEngineC, "Jc Engine Type C"},
        {NoteKind::JcEngineCHalf, "Jc Engine Type C (half rated)"},
        {NoteKind::Magazine, "Magazine"},
        {NoteKind::TechLevelLimited, "Tech Level Limited"},
        {NoteKind::SurveyInstrument, "Survey Instrument"},
        {NoteKind::BoatBay, "Boat Bay"},
        {NoteKind::HiveResearch, "Hive Research"},
        {NoteKind::SurveyAid, "Survey Aid"},
        {NoteKind::Armour, "Armour"},
        {NoteKind::CargoItem, "Cargo Item"},
        {NoteKind::CargoHold, "Cargo Hold"},
        {NoteKind::StoresHold, "Stores Hold"},
        {NoteKind::JumpEngineGrade1, "Jump Engine Grade 1"},
        {NoteKind::JumpEngineGrade2, "Jump Engine Grade 2"},
        {NoteKind::JumpEngineGrade3, "Jump Engine Grade 3"},
        {NoteKind::ArmourPriced, "Armour (priced)"},
        {NoteKind::Shields, "Shields"},
        {NoteKind::Structural, "Structural"},
        {NoteKind::Jammer, "Jammer"},
    };
    std::set<int32_t> manifest;
    for (const auto& f : embedded::files("rules/manifest/"))
        for (const auto& r : parseCsv(f.content))
            if (r.size() >= 3 && r[0] == "Notes" && r[1] == "NoteID") manifest.insert(std::stoi(r[2]));
    auto notes = rules<row::Notes>();
    for (const auto& [kind, text] : described) {
        auto n = static_cast<int32_t>(kind);
        SCOPED_TRACE(text);
        EXPECT_TRUE(manifest.count(n));
        const row::Notes* row = notes->find(noteId(kind));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->NoteDescription, text);
    }
}

TEST_F(RowsTest, NamedExpendKindsAreInTheManifestAndNameTheirBuoys) {
    const std::map<ExpendKind, std::string> described = {
        {ExpendKind::DSBc, "DSB-c Relay Buoy"},
        {ExpendKind::DSBXr, "DSB-Xr Sensor Buoy"},
        {ExpendKind::DSBXr2, "DSB-Xr2 Sensor Buoy"},
        {ExpendKind::DSBCom, "DSB-com Relay Buoy"},
    };
    std::set<int32_t> manifest;
    for (const auto& f : embedded::files("rules/manifest/"))
        for (const auto& r : parseCsv(f.content))
            if (r.size() >= 3 && r[0] == "Expendables" && r[1] == "ExpendID") manifest.insert(std::stoi(r[2]));
    auto items = rules<row::Expendables>();
    auto tech = rules<row::TechSystem>();
    for (const auto& [kind, text] : described) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(manifest.count(expendId(kind).value()));
        const row::Expendables* item = items->find(expendId(kind));
        ASSERT_NE(item, nullptr);
        const row::TechSystem* system = tech->find(item->TechSystemID);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->Name, text);
    }
}

TEST_F(RowsTest, TheNamedAllianceIsInTheManifestAndDescribesItsRow) {
    std::set<int32_t> manifest;
    for (const auto& f : embedded::files("rules/manifest/"))
        for (const auto& r : parseCsv(f.content))
            if (r.size() >= 3 && r[0] == "PoliticalState" && r[1] == "PoliticalStateID") manifest.insert(std::stoi(r[2]));
    const PoliticalStateId alliance = politicalStateId(PoliticalKind::MilitaryAlliance);
    EXPECT_TRUE(manifest.count(alliance.value()));
    const row::PoliticalState* state = rules<row::PoliticalState>()->find(alliance);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Description, "Military Alliance");
}

}  // namespace
