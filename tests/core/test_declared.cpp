// What a command declares, decided by run before the command's own check: rows gone, of another
// game, of two races, of another race where they must be the subject's, places the race does not
// know, values out of range and a player's change of a referee's field.
#include <gtest/gtest.h>

#include <set>

#include "core/command.h"
#include "core/db/database.h"
#include "core/owners.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

using namespace vt;

namespace {

constexpr char kPlayerCommand[] = "fleets.saveFleet";
constexpr NumberField kSpeedField{"Speed", 0, 10, true};

// Renames a fleet; names its flagship's fleet, a destination and a speed, and stores its
// readiness as the referee's.
struct Rename {
    static constexpr const char* command = kPlayerCommand;
    RaceAccess access;
    FleetId fleetID;
    FleetId joinID{};
    SystemId to{};
    FleetId otherID{};
    PlanetId planet{};
    double speed = 1;
    int32_t readiness = 3;
    NamedRows rows() const { return NamedRows().subject(fleetID).subject(otherID).own(joinID).known(to).known(planet); }
    Values values() const { return {{&kSpeedField, speed}}; }
    RefereeFields refereeFields() const { return RefereeFields().field(fleetID, "ReadinessID", Variant(readiness), "Readiness"); }
    CommandRefusal check() const { return std::nullopt; }
    void apply() { ctx().game->execute("UPDATE Fleet SET FleetName = 'Renamed' WHERE FleetID = ?", {Variant(fleetID.value())}); }
};

class Declared : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = test::build::game(db()).name("Here").insert();
        setCurrentGameId(GameId(static_cast<int32_t>(g)));
        a = test::build::race(db(), g).title("Alpha").insert();
        b = test::build::race(db(), g).title("Beta").insert();
        known = test::build::system(db(), g).planet("T").surveyedBy(a, "Home").insert().id;
        unknown = test::build::system(db(), g).number(2).insert().id;
        const long long g2 = test::build::game(db()).name("There").insert();
        c = test::build::race(db(), g2).title("Gamma").insert();
        elsewhere = test::build::system(db(), g2).surveyedBy(a, "Far").insert().id;
        fa = test::build::fleet(db(), a).name("A").at(known).insert().id;
        fa2 = test::build::fleet(db(), a).name("A2").at(known).insert().id;
        fb = test::build::fleet(db(), b).name("B").at(known).insert().id;
        fc = test::build::fleet(db(), c).name("C").at(elsewhere).insert().id;
        // A planet of the unknown system whose id is that of a system the race knows: its place
        // is its star's system, not its own id.
        db().execute("INSERT INTO System (SystemID, GameID, SystemNumber, SystemTypeID) VALUES (1000, ?, 7, 4)", {g});
        db().execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) VALUES (?, 1000, 'Twin')", {a});
        const long long star = db().scalar("SELECT StarID FROM Star WHERE SystemID = ?", {unknown}).toLongOr(0);
        db().execute("INSERT INTO Planet (PlanetID, StarID, Type) VALUES (1000, ?, 'T')", {star});
        db().execute("UPDATE Fleet SET ReadinessID = 3");
    }
    Rename rename(long long fleet) {
        Rename r;
        r.access = test::playerOf(a);
        r.fleetID = FleetId(static_cast<int32_t>(fleet));
        return r;
    }
    std::string name(long long fleet) { return db().scalar("SELECT FleetName FROM Fleet WHERE FleetID = ?", {fleet}).toText(); }
    long long g = 0, a = 0, b = 0, c = 0, known = 0, unknown = 0, elsewhere = 0, fa = 0, fa2 = 0, fb = 0, fc = 0;
};

TEST_F(Declared, RunRefusesWhatTheDeclaredRowsValuesAndFieldsRule) {
    auto id = [](long long v) { return static_cast<int32_t>(v); };
    struct Case {
        const char* what;
        std::function<void(Rename&)> alter;
        std::string refusal;  // empty: runs
    };
    const std::vector<Case> cases = {
        {"as it stands", [](Rename&) {}, ""},
        {"a fleet that is gone", [](Rename& r) { r.fleetID = FleetId(987654); }, "The fleet is gone"},
        {"a fleet of another game", [&](Rename& r) { r.fleetID = FleetId(id(fc)); r.access = test::spaceMaster(); }, "The fleet is of another game"},
        {"another race's fleet", [&](Rename& r) { r.fleetID = FleetId(id(fb)); }, kRaceNotCovered},
        {"subjects of two races", [&](Rename& r) { r.otherID = FleetId(id(fb)); r.access = test::spaceMaster(); }, kRowsOfTwoRaces},
        {"a second subject of its own race", [&](Rename& r) { r.otherID = FleetId(id(fa2)); }, ""},
        {"a fleet to join of another race", [&](Rename& r) { r.joinID = FleetId(id(fb)); }, "The fleet is another race's"},
        {"a fleet to join of its own race", [&](Rename& r) { r.joinID = FleetId(id(fa2)); }, ""},
        {"a system the race knows", [&](Rename& r) { r.to = SystemId(id(known)); }, ""},
        {"a system the race does not know", [&](Rename& r) { r.to = SystemId(id(unknown)); }, "The race has no record of that system"},
        {"... named by the referee", [&](Rename& r) { r.to = SystemId(id(unknown)); r.access = test::spaceMaster(); }, ""},
        {"a planet of a system the race does not know", [](Rename& r) { r.planet = PlanetId(1000); }, "The race has no record of that planet"},
        {"a planet of a system the race knows", [&](Rename& r) {
             r.planet = PlanetId(static_cast<int32_t>(db().scalar("SELECT PlanetID FROM Planet WHERE PlanetID <> 1000").toLongOr(0)));
         }, ""},
        {"no fleet at all: no race to act for", [](Rename& r) { r.fleetID = FleetId(); }, kNoRaceChosen},
        {"... for the referee either", [](Rename& r) { r.fleetID = FleetId(); r.access = test::spaceMaster(); }, kNoRaceChosen},
        {"a system of another game the race knows", [&](Rename& r) { r.to = SystemId(id(elsewhere)); }, "The system is of another game"},
        {"a speed below its range", [](Rename& r) { r.speed = -1; }, "Speed must be a whole number from 0 to 10"},
        {"a speed above its range", [](Rename& r) { r.speed = 11; }, "Speed must be a whole number from 0 to 10"},
        {"a speed that is no number", [](Rename& r) { r.speed = std::nan(""); }, "Speed must be a whole number from 0 to 10"},
        {"a speed that is not whole", [](Rename& r) { r.speed = 2.5; }, "Speed must be a whole number from 0 to 10"},
        {"the referee's field unchanged", [](Rename& r) { r.readiness = 3; }, ""},
        {"the referee's field changed by the player", [](Rename& r) { r.readiness = 1; }, "Only the Space Master may change Readiness"},
        {"... by the referee", [](Rename& r) { r.readiness = 1; r.access = test::spaceMaster(); }, ""},
    };
    for (const Case& k : cases) {
        db().execute("UPDATE Fleet SET FleetName = 'A' WHERE FleetID = ?", {fa});
        Rename r = rename(fa);
        k.alter(r);
        const CommandResult out = run(r);
        EXPECT_EQ(out.refusal, k.refusal) << k.what;
        EXPECT_EQ(out.done, k.refusal.empty()) << k.what;
        if (!k.refusal.empty()) {
            EXPECT_EQ(name(fa), "A") << k.what;
        }
    }
    EXPECT_EQ(name(fb), "B");
    EXPECT_EQ(name(fc), "C");
}

// Every kind names a table, key and race (or parent) column the schema has.
TEST_F(Declared, EveryKindOfRowMatchesTheSchema) {
    std::set<std::string> tables;
    for (const RowKind* k : rowKinds()) {
        ASSERT_TRUE(db().hasTable(k->table)) << k->kind;
        const TableInfo& t = db().tableInfo(k->table);
        EXPECT_TRUE(t.find(k->key)) << k->kind << " has no " << k->key;
        if (k->owner == RowKind::Owner::Race) {
            EXPECT_TRUE(t.find("RaceID")) << k->kind;
        }
        if (k->parentColumn) {
            EXPECT_TRUE(t.find(k->parentColumn)) << k->kind << " has no " << k->parentColumn;
            EXPECT_TRUE(k->parent) << k->kind;
        }
        EXPECT_EQ(rowKindNamed(k->kind), k);
        tables.insert(k->table);
    }
    EXPECT_TRUE(tables.count("Fleet") && tables.count("Ship") && tables.count("ShipyardTask") && tables.count("System"));
}

// The race of a row is read by one reader per kind, the one run uses.
TEST_F(Declared, TheOwnersAreTheKindsReaders) {
    EXPECT_EQ(raceOf(FleetId(static_cast<int32_t>(fb))), RaceId(static_cast<int32_t>(b)));
    EXPECT_EQ(raceOf(FleetId(987654)), RaceId());
    EXPECT_EQ(raceIfThere(RaceId(static_cast<int32_t>(c))), RaceId(static_cast<int32_t>(c)));
    EXPECT_EQ(raceIfThere(RaceId(987654)), RaceId());
}

}  // namespace

namespace {
enum class Choice { Count, Share, Other };
constexpr NumberField kCountField{"Count", 0, 5, true};
constexpr NumberField kShareField{"Share", 0, 1, false};
constexpr auto kChoiceFields = fieldChoices(FieldChoice{Choice::Count, &kCountField}, FieldChoice{Choice::Share, &kShareField});
}  // namespace

// A figure whose field another member chooses is declared with the field its kind names, any
// other kind with the table's last; one that does not apply declares nothing.
TEST(TypedList, AChosenFigureIsDeclaredWithItsKindsField) {
    const double value = 0.5;
    for (const auto& [kind, field] : {std::pair{Choice::Count, &kCountField}, {Choice::Share, &kShareField}, {Choice::Other, &kShareField}}) {
        const Values v = typedValues(typedMembers(chosenBy<kChoiceFields>(kind, value)), false);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].field, field) << static_cast<int>(kind);
        EXPECT_EQ(v[0].value, 0.5);
    }
    EXPECT_TRUE(typedValues(typedMembers(when(false, chosenBy<kChoiceFields>(Choice::Count, value))), true).empty());
}
