// The standard home system: the template copied into the game, the home world and its index,
// the warp points, the system number and the race's records of its home.
#include <set>

#include "core/action.h"
#include "core/dice.h"
#include "core/state.h"
#include "gen_support.h"
#include "universe/habitability.h"
#include "universe/homesystem.h"

namespace vt::test {
namespace {

class StandardSystemTest : public GenTest {
protected:
    // The race's tolerances: the HI columns named 1, the rest 0.
    void setTolerances(std::initializer_list<int> benign) {
        db().execute("update Race set HI0 = 0, HI1 = 0, HI2 = 0, HI3 = 0, HI4 = 0, HI5 = 0, HI6 = 0, HI7 = 0, "
                     "HI8 = 0, HI9 = 0, HI10 = 0 where RaceID = ?",
                     {Variant(raceID)});
        for (int i : benign)
            db().execute("update Race set HI" + std::to_string(i) + " = 1 where RaceID = ?", {Variant(raceID)});
    }
    int32_t create(const std::string& name) {
        int32_t id = 0;
        EXPECT_TRUE(runAction("cmdNext", [&] {
            const HomeSystemMade made = createStandardHomeSystem(RaceId(raceID), name);
            id = made.system.value();
            refusal = made.refusal;
        }));
        return id;
    }
    int32_t createRaw(int32_t mode) {
        int32_t id = 0;
        EXPECT_TRUE(runAction("cmdNext", [&] { id = CreateStandardSystem(mode, RaceId(static_cast<int32_t>(raceID))); }));
        return id;
    }
    std::string refusal;  // what the last create() refused with
    static constexpr const char* kPlanetsOf =
        "from Planet p join Star t on t.StarID = p.StarID where t.SystemID = ?";
};

TEST_F(StandardSystemTest, TheTemplateBecomesAWholeHomeSystemWithItsRecords) {
    setTolerances({3, 4, 5, 6, 7});
    const int32_t sys = create("Sol");
    ASSERT_GT(sys, 0);
    const Params id{Variant(sys)};

    auto s = db().openRecordset("select * from System where SystemID = ?", id, RecordsetType::Snapshot);
    ASSERT_FALSE(s.eof());
    EXPECT_EQ(s["SystemTypeID"].toLong(), 4);
    EXPECT_EQ(s["GameID"].toLong(), gameID);
    EXPECT_EQ(s["TurnDiscovered"].toLong(), 3);
    EXPECT_EQ(s["AsteroidBelts"].toLong(), 1);
    EXPECT_EQ(s["TPlanets"].toLong(), 1);
    EXPECT_EQ(s["STPlanets"].toLong(), 0);
    EXPECT_GE(s["SystemNumber"].toLong(), 1);
    EXPECT_LE(s["SystemNumber"].toLong(), 50);
    EXPECT_EQ(count("select count(*) from Star where SystemID = ? and StarTypeID = 3", id), 1);
    EXPECT_EQ(count("select count(*) from Star"), 1);

    // A full system: every template body, copied column by column.
    const int64_t bodies = count("select count(*) from StandardSysPlanets");
    EXPECT_GE(bodies, 6);
    EXPECT_EQ(count(std::string("select count(*) ") + kPlanetsOf, id), bodies);
    EXPECT_EQ(count(std::string("select count(*) ") + kPlanetsOf +
                        " and exists (select 1 from StandardSysPlanets x where x.\"Order\" = p.\"Order\" and x.Name = "
                        "p.Name and x.Distance = p.Distance and x.Radian = p.Radian and x.Mass = p.Mass and "
                        "x.NumMoons = p.NumMoons and x.EnvValueID = p.EnvValueID and x.MinContentID = "
                        "p.MinContentID and x.Picture = p.Picture and x.\"Type\" = p.\"Type\")",
                    id),
              bodies);
    // Moons: as many as each body counts, at distances its type allows; a belt holds the
    // fragments a generated belt at its distance holds, in its own orbit.
    EXPECT_EQ(count("select count(*) from Moon"), count("select count(*) from StandardSysMoons"));
    auto rs = db().openRecordset(std::string("select p.Name, p.\"Type\", p.Distance, p.NumMoons, (select count(*) "
                                             "from Moon m where m.PlanetID = p.PlanetID), (select min(m.Distance) from "
                                             "Moon m where m.PlanetID = p.PlanetID), (select max(m.Distance) from Moon m "
                                             "where m.PlanetID = p.PlanetID), (select count(distinct m.Distance) from "
                                             "Moon m where m.PlanetID = p.PlanetID) ") +
                                     kPlanetsOf,
                                 id, RecordsetType::Snapshot);
    int withMoons = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const std::string type = rs.field(1).toText();
        const int distance = rs.field(2).toLong(), numMoons = rs.field(3).toLong(), moons = rs.field(4).toLong();
        SCOPED_TRACE(rs.field(0).toText());
        if (type == "Ast") {
            EXPECT_EQ(numMoons, 0);
            EXPECT_EQ(moons, 6 * ((distance - 1) / 12 + 1));
            EXPECT_EQ(rs.field(6).toLongOr(-1), 0);
            continue;
        }
        EXPECT_EQ(moons, numMoons);
        if (moons == 0) continue;
        ++withMoons;
        const int limit = type == "G" ? 10 : type == "I" ? 6 : 5;
        EXPECT_GE(rs.field(5).toLong(), 1);
        EXPECT_LE(rs.field(6).toLong(), limit);
        EXPECT_EQ(rs.field(7).toLong(), moons);  // one moon to an orbit
    }
    EXPECT_GE(withMoons, 3);

    // The home world: the race's, 2000 PU, 100 IU, a T world of the race's third benign index.
    auto home = db().openRecordset(std::string("select p.* ") + kPlanetsOf + " and p.RaceID <> 0", id,
                                   RecordsetType::Snapshot);
    ASSERT_FALSE(home.eof());
    EXPECT_EQ(home["RaceID"].toLong(), raceID);
    EXPECT_EQ(home["Population"].toDouble(), 2000);
    EXPECT_EQ(home["IU"].toDouble(), 100);
    EXPECT_EQ(home["Type"].toText(), "T");
    EXPECT_EQ(home["HabIndex"].toDouble(), 5);
    home.moveNext();
    EXPECT_TRUE(home.eof());
    EXPECT_EQ(count(std::string("select count(*) ") + kPlanetsOf + " and p.Population <> 0", id), 1);
    SetRaceHIValues(RaceId(raceID));
    EXPECT_EQ(DeterminePlanetHab("T", 5), kHabBenign);

    // Three warp points, no two in one place.
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ? and WPLink = 0", id), 3);
    EXPECT_EQ(count("select count(distinct Distance || '/' || Radian) from WarpPoint where SystemID = ?", id), 3);
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ? and Radian between 1 and 12 and "
                    "WarpPointType between 1 and 11 and Distance > 0",
                    id),
              3);

    // The race lives there and knows it fully under the name given.
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(raceID)}), sys);
    auto v = db().openRecordset("select * from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                {Variant(raceID), Variant(sys)}, RecordsetType::Snapshot);
    ASSERT_FALSE(v.eof());
    EXPECT_EQ(v["Name"].toText(), "Sol");
    EXPECT_EQ(v["ControlRaceID"].toLong(), raceID);
    EXPECT_EQ(v["Probe"].toLong(), 1);
    EXPECT_EQ(v["TurnDiscovered"].toLong(), 3);
    for (const char* c : {"RoughPoints", "DetailedPoints"}) EXPECT_EQ(v[c].toLong(), 200) << c;
    for (const char* c : {"HWPoints", "NHWPoints", "AstPoints", "CHWPoints", "CNHWPoints", "CAstPoints"})
        EXPECT_EQ(v[c].toLong(), 50) << c;
    EXPECT_EQ(count("select count(*) from RaceWPSurvey v join WarpPoint w on w.WarpPointID = v.WarpPointID join "
                    "WarpPointType t on t.WarpPointType = w.WarpPointType where v.RaceID = ? and w.SystemID = ? and "
                    "v.Charted = 1 - t.Closed and v.Explored = 0",
                    {Variant(raceID), Variant(sys)}),
              3);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(StandardSystemTest, TheHomeWorldFollowsTheRacesTolerances) {
    struct Case {
        std::initializer_list<int> benign;
        int mode;
        const char* type;
        int index;
    };
    const Case cases[] = {
        {{0}, 0, "ST", 5},           // ST worlds only
        {{0, 2, 4, 6, 9}, 2, "T", 6},  // HI0 plays no part in the index
        {{2, 4, 6, 9}, 1, "T", 6},
        {{3, 8}, 1, "T", 8},
        {{7}, 1, "T", 7},
        {{}, 3, "T", 5},              // no benign world at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        habitability() = Habitability{};
        setTolerances(c.benign);
        SetRaceHIValues(RaceId(raceID));
        ASSERT_EQ(habitability().nHIMode, c.mode);
        const int32_t sys = createRaw(habitability().nHIMode);
        ASSERT_GT(sys, 0);
        auto home = db().openRecordset(std::string("select p.\"Type\", p.HabIndex ") + kPlanetsOf + " and p.RaceID = ?",
                                       {Variant(sys), Variant(raceID)}, RecordsetType::Snapshot);
        ASSERT_FALSE(home.eof());
        EXPECT_EQ(home.field(0).toText(), c.type);
        EXPECT_EQ(home.field(1).toDouble(), c.index);
        const bool st = std::string(c.type) == "ST";
        EXPECT_EQ(count("select TPlanets from System where SystemID = ?", {Variant(sys)}), st ? 0 : 1);
        EXPECT_EQ(count("select STPlanets from System where SystemID = ?", {Variant(sys)}), st ? 1 : 0);
        // No survey record: that is the caller's, under the name the user gives.
        EXPECT_EQ(count("select count(*) from RaceSysSurvey where SystemID = ?", {Variant(sys)}), 0);
    }
}

TEST_F(StandardSystemTest, WarpPointsAreRolledAndNeverShareAPlace) {
    // Number 7; type rolls 30 (-26 = 4: "Slender"), 30, 1 (-25: the first row); radians all 3;
    // the second distance clashes with the first and is rolled again.
    dice::script({7, 30, 3, 10, 30, 3, 5, 15, 1, 3, 50});
    const int32_t sys = createRaw(1);
    ASSERT_GT(sys, 0);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(count("select SystemNumber from System where SystemID = ?", {Variant(sys)}), 7);
    auto rs = db().openRecordset("select WarpPointType, Distance, Radian from WarpPoint where SystemID = ? order by "
                                 "WarpPointID",
                                 {Variant(sys)}, RecordsetType::Snapshot);
    std::vector<std::string> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(rs.field(0).toText() + "/" + rs.field(1).toText() + "/" + rs.field(2).toText());
    EXPECT_EQ(rows, (std::vector<std::string>{"2/9/3", "2/11/3", "1/20/3"}));
}

TEST_F(StandardSystemTest, SystemNumbersOfEveryGameAreTaken) {
    const long other = insert("Game", {{"GameName", "Other"}});
    for (int n = 1; n <= 49; ++n) insert("System", {{"GameID", other}, {"SystemNumber", n}});
    const int32_t sys = createRaw(1);
    EXPECT_EQ(count("select SystemNumber from System where SystemID = ?", {Variant(sys)}), 50);

    // Every number in use: nothing is made, and the home system's creation says why.
    const int64_t rows = count("select count(*) from Planet");
    EXPECT_EQ(createRaw(1), 0);
    EXPECT_EQ(create("Sol"), 0);
    EXPECT_EQ(refusal, kNoFreeSystemNumber);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey"), 0);
    EXPECT_EQ(count("select count(*) from System"), 50);
    EXPECT_EQ(count("select count(*) from Planet"), rows);
}

TEST_F(StandardSystemTest, RefusesAnEmptyNameAndPassesOverAMissingRace) {
    setTolerances({5});
    EXPECT_EQ(create(""), 0);
    EXPECT_EQ(refusal, kSelectSystemName);
    for (const char* table : {"System", "Star", "Planet", "Moon", "WarpPoint", "RaceSysSurvey", "RaceWPSurvey"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;

    // A race without a row still gets its system made; no Race row changes.
    db().execute("delete from Race");
    const int32_t sys = createRaw(1);
    EXPECT_GT(sys, 0);
    EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ?", {Variant(sys)}), 3);
}

}  // namespace
}  // namespace vt::test
