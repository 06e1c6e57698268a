// Many seeded runs, New System and exploration mixed, and the database they leave checked whole.
#include <regex>

#include "core/db/rows.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "gen_support.h"
#include "row/Moon.h"
#include "row/Planet.h"

namespace vt::test {
namespace {

class GenerationPropertyTest : public GenTest {
protected:
    // Rows that break the links between systems, stars, bodies and warp points.
    void expectConsistent() {
        const char* orphans[] = {
            "select count(*) from Star where SystemID not in (select SystemID from System)",
            "select count(*) from Planet where StarID not in (select StarID from Star)",
            "select count(*) from Moon where PlanetID not in (select PlanetID from Planet)",
            "select count(*) from WarpPoint where SystemID not in (select SystemID from System)",
            "select count(*) from RaceWPSurvey where WarpPointID not in (select WarpPointID from WarpPoint)",
            "select count(*) from RaceSysSurvey where SystemID not in (select SystemID from System)",
            // link ends agree
            "select count(*) from WarpPoint a where a.WPLink > 0 and not exists (select 1 from WarpPoint b where "
            "b.WarpPointID = a.WPLink and b.WPLink = a.WarpPointID and b.SystemID <> a.SystemID)",
            // counts within the rules
            "select count(*) from System s where (select count(*) from WarpPoint w where w.SystemID = s.SystemID) > 16",
            "select count(*) from System s join SystemType t on t.SystemTypeID = s.SystemTypeID where "
            "(select count(*) from Star r where r.SystemID = s.SystemID) <> t.StarsPossible",
            "select count(*) from Star r where (select count(*) from Planet p where p.StarID = r.StarID and "
            "p.TwinDistance = 0) > 9",
            "select count(*) from Planet where \"Order\" not between 1 and 9 or Radian not between 1 and 12",
            "select count(*) from Planet where Type <> 'Ast' and NumMoons <> (select count(*) from Moon m where "
            "m.PlanetID = Planet.PlanetID)",
            "select count(*) from Moon where Type <> 'Ast' and (Radian not between 1 and 6 or Distance not between 1 "
            "and 10)",
            "select count(*) from Planet where HabIndex not between 0 and 10 or Population < 0 or Population > 3200",
            "select count(*) from WarpPoint where WarpPointType not between 1 and 15 or Radian not between 1 and 12",
            "select count(*) from System s where AsteroidBelts < (select count(*) from Planet p join Star r on "
            "r.StarID = p.StarID where r.SystemID = s.SystemID and p.Type = 'Ast')",
            "select count(*) from System s where TPlanets <> (select count(*) from Planet p join Star r on r.StarID "
            "= p.StarID where r.SystemID = s.SystemID and p.Type = 'T')",
            "select count(*) from (select GameID, SystemNumber from System group by GameID, SystemNumber having "
            "count(*) > 1)",
            "select count(*) from System where SystemNumber not between 1 and 600",
            // a warp point never shares distance and radian with another of its system
            "select count(*) from (select SystemID, Distance, Radian from WarpPoint group by SystemID, Distance, "
            "Radian having count(*) > 1)",
        };
        for (const char* sql : orphans) EXPECT_EQ(count(sql), 0) << sql;
        // Names follow the layout's patterns.
        std::regex planet(R"((Planet|Asteroids) [AB]-\d|Twin of -\d)");
        for (const row::Planet& p : rows::select<row::Planet>(db())) EXPECT_TRUE(std::regex_match(p.Name, planet)) << p.Name;
        std::regex moon(R"(Moon #\d+( \(T\))?|Asteroid \d+A)");
        for (const row::Moon& m : rows::select<row::Moon>(db())) EXPECT_TRUE(std::regex_match(m.Name, moon)) << m.Name;
    }
};

TEST_F(GenerationPropertyTest, FiveHundredSeededSystemsStayConsistentAndCancelLeavesNoOrphans) {
    db().execute("PRAGMA synchronous = OFF");  // many small commits; the test checks rows, not durability
    game().nNumberOfSystems = 600;
    game().nLocalSystemChance = 30;
    game().nLocalSystemSpread = 5;
    dice::seed(20261217);
    SystemGenerator g;
    int generated = 0, linked = 0;
    std::vector<int32_t> cancelled;
    int runs = 0;
    while (generated < 500 && runs < 2000) {
        ++runs;
        RunResult r;
        // Every third run explores an unexplored warp point of the last system shown.
        int32_t entry = 0;
        if (runs % 3 == 0 && g.shown.SystemID.real())
            entry = static_cast<int32_t>(count("select WarpPointID from WarpPoint where SystemID = ? and WPLink = 0 "
                                               "order by WarpPointID limit 1",
                                               {g.shown.SystemID}));
        if (entry > 0) {
            r = explore(g, entry);
        } else {
            r = newSystem(g, false, runs % 2 != 0);
        }
        if (r.outcome == RunOutcome::Linked) ++linked;
        if (r.outcome != RunOutcome::Generated) continue;
        ++generated;
        if (generated % 25 == 0) {
            ASSERT_TRUE(cancelSystem(g).done);
            cancelled.push_back(r.systemID.value());
            continue;
        }
        ASSERT_TRUE(saveSystem(g, g.plan().Name + " " + std::to_string(r.systemID.value())).done);
        g.shown = {r.systemID, g.plan().SystemNumber, g.plan().Xcor, g.plan().Ycor};
    }
    EXPECT_EQ(generated, 500);
    EXPECT_GT(linked, 0);
    expectConsistent();
    for (int32_t id : cancelled) {
        EXPECT_EQ(count("select count(*) from System where SystemID = ?", {Variant(id)}), 0);
        EXPECT_EQ(count("select count(*) from Star where SystemID = ?", {Variant(id)}), 0);
        EXPECT_EQ(count("select count(*) from WarpPoint where SystemID = ?", {Variant(id)}), 0);
    }
    EXPECT_EQ(count("select count(*) from System"), 500 - static_cast<int64_t>(cancelled.size()));
}

}  // namespace
}  // namespace vt::test
