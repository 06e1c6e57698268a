// A small campaign made by the program's own runs: its counts, its links and its seed.
#include <sstream>

#include "core/context.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/state.h"
#include "core/services.h"
#include "support/fixture.h"
#include "universe/campaign.h"
#include "universe/habitability.h"

namespace vt::test {
namespace {

class CampaignTest : public DbTest {
protected:
    // A new game as the game window makes it current, numbered for `systems`.
    long newGame(const std::string& name, int systems) {
        long id = insert("Game", {{"GameName", name},
                                  {"NumberOfSystems", campaignNumberOfSystems(systems)},
                                  {"GameTurn", 1},
                                  {"HighestPlayerTechLevel", 1}});
        auto& g = game();
        g = GameSettings{};
        g.nGameID = GameId(id);
        g.nGameTurn = 1;
        g.nNumberOfSystems = campaignNumberOfSystems(systems);
        g.nHighestPlayerTechLevel = 1;
        return id;
    }
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }

    // Everything a campaign made in game `gameID`, in an order and with references that do not
    // depend on the row identifiers.
    std::string contents(long gameID) {
        const Params id{Variant(static_cast<int64_t>(gameID))};
        const char* queries[] = {
            "select RaceTitle, Militancy, Determination, Chauvanism, Red, Green, Blue, GovTypeID, RacePic, FlagPic, "
            "(select SystemNumber from System s where s.SystemID = r.SystemID) from Race r where GameID = ? order by "
            "RaceTitle",
            "select SystemNumber, SystemTypeID, AsteroidBelts, TPlanets, STPlanets from System where GameID = ? order "
            "by SystemNumber",
            "select s.SystemNumber, t.StarTypeID, t.CompanionDist, t.CompanionRad from Star t join System s on "
            "s.SystemID = t.SystemID where s.GameID = ? order by s.SystemNumber, t.StarID",
            "select s.SystemNumber, p.Name, p.Type, p.\"Order\", p.Distance, p.Radian, p.Mass, p.NumMoons, "
            "p.EnvValueID, p.MinContentID, p.HabIndex, p.RaceID <> 0, p.Population, p.TwinDistance, p.TwinRadian "
            "from Planet p join Star t on t.StarID = p.StarID join System s on s.SystemID = t.SystemID where "
            "s.GameID = ? order by s.SystemNumber, t.StarID, p.PlanetID",
            "select s.SystemNumber, p.Name, m.Name, m.Type, m.Distance, m.Radian, m.EnvValueID, m.MinContentID from "
            "Moon m join Planet p on p.PlanetID = m.PlanetID join Star t on t.StarID = p.StarID join System s on "
            "s.SystemID = t.SystemID where s.GameID = ? order by s.SystemNumber, t.StarID, p.PlanetID, m.MoonID",
            "select s.SystemNumber, w.WarpPointType, w.Distance, w.Radian, (select f.SystemNumber from WarpPoint o "
            "join System f on f.SystemID = o.SystemID where o.WarpPointID = w.WPLink) from WarpPoint w join System s "
            "on s.SystemID = w.SystemID where s.GameID = ? order by s.SystemNumber, w.WarpPointID",
            "select r.RaceTitle, s.SystemNumber, v.Name, v.Xcor, v.Ycor, v.HWPoints, v.DetailedPoints, v.Probe from "
            "RaceSysSurvey v join Race r on r.RaceID = v.RaceID join System s on s.SystemID = v.SystemID where "
            "r.GameID = ? order by r.RaceTitle, s.SystemNumber",
            "select r.RaceTitle, s.SystemNumber, w.Distance, w.Radian, v.Charted, v.Explored from RaceWPSurvey v join "
            "Race r on r.RaceID = v.RaceID join WarpPoint w on w.WarpPointID = v.WarpPointID join System s on "
            "s.SystemID = w.SystemID where r.GameID = ? order by r.RaceTitle, s.SystemNumber, w.WarpPointID",
        };
        std::ostringstream out;
        for (const char* sql : queries) {
            auto rs = db().openRecordset(sql, id, RecordsetType::Snapshot);
            const int columns = rs.fieldCount();
            for (; !rs.eof(); rs.moveNext()) {
                for (int c = 0; c < columns; ++c) out << rs.field(c).toTextOr("null") << '|';
                out << '\n';
            }
            out << "--\n";
        }
        return out.str();
    }
};

TEST_F(CampaignTest, ThreeRacesAndFiftySystemsAreWholeAndLinked) {
    const long gameID = newGame("Small", 50);
    std::vector<int32_t> extrasFor;
    CampaignResult r = makeCampaign({3, 50, 11}, [&](RaceId raceID) {
        EXPECT_EQ(loggedOnRace(), raceID);
        extrasFor.push_back(raceID.value());
    });
    const Params id{Variant(static_cast<int64_t>(gameID))};

    EXPECT_EQ(r.systems, 50);
    EXPECT_EQ(count("select count(*) from System where GameID = ?", id), 50);
    EXPECT_EQ(count("select count(*) from Race where GameID = ?", id), 3);
    EXPECT_EQ(extrasFor, r.raceIDs);
    // Each race has its own standard home system, fully surveyed, whose one populated world is the race's.
    EXPECT_EQ(count("select count(distinct r.SystemID) from Race r join System s on s.SystemID = r.SystemID and "
                    "s.GameID = r.GameID where r.GameID = ?",
                    id),
              3);
    EXPECT_EQ(count("select count(*) from Race r join RaceSysSurvey v on v.RaceID = r.RaceID and v.SystemID = "
                    "r.SystemID where r.GameID = ? and v.HWPoints = 50 and v.DetailedPoints = 200",
                    id),
              3);
    EXPECT_EQ(count("select count(*) from Planet p join Star t on t.StarID = p.StarID join Race r on r.SystemID = "
                    "t.SystemID where r.GameID = ? and p.RaceID <> 0",
                    id),
              3);
    EXPECT_EQ(count("select count(*) from Planet p join Star t on t.StarID = p.StarID join Race r on r.SystemID = "
                    "t.SystemID and r.RaceID = p.RaceID where r.GameID = ? and p.Population = 2000 and p.IU = 100 "
                    "and p.\"Type\" = 'T' and p.HabIndex = 5",
                    id),
              3);
    // Every race has benign worlds and the technology of its tech level, and every warp point a
    // race went through is charted at both ends.
    for (int32_t race : r.raceIDs) {
        EXPECT_TRUE(CheckForHI(RaceId(race)));
        SetRaceHIValues(RaceId(race));
        EXPECT_EQ(habitability().nHIMode, 1);
        EXPECT_EQ(count("select TechLevel from Race where RaceID = ?", {Variant(race)}), 2);
        EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ?", {Variant(race)}),
                  count("select count(*) from TechSystem t where t.TechLevel <= 2 or exists (select 1 from TechSystem "
                        "a where a.TechSystemID = t.AutoDevelopID and a.TechLevel <= 2)"));
    }
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_GT(count("select count(*) from RaceWPSurvey where Explored = 1"), 46);
    EXPECT_EQ(count("select count(*) from RaceWPSurvey v join WarpPoint a on a.WarpPointID = v.WarpPointID where "
                    "v.Explored = 1 and (v.Charted <> 1 or (a.WPLink > 0 and not exists (select 1 from RaceWPSurvey "
                    "x where x.RaceID = v.RaceID and x.WarpPointID = a.WPLink and x.Charted = 1)))"),
              0);
    // Links agree at both ends and join different systems; every system is known to a race;
    // every system but the home systems and those made with no warp point left was reached
    // through a link.
    EXPECT_EQ(count("select count(*) from WarpPoint a where a.WPLink > 0 and not exists (select 1 from WarpPoint b "
                    "where b.WarpPointID = a.WPLink and b.WPLink = a.WarpPointID and b.SystemID <> a.SystemID)"),
              0);
    EXPECT_GT(count("select count(*) from WarpPoint where WPLink > 0"), 2 * 46);
    EXPECT_EQ(count("select count(*) from System s where s.GameID = ? and not exists (select 1 from RaceSysSurvey v "
                    "where v.SystemID = s.SystemID)",
                    id),
              0);
    EXPECT_LE(count("select count(*) from System s where s.GameID = ? and s.SystemID not in (select SystemID from "
                    "Race where GameID = ?) and not exists (select 1 from WarpPoint w where w.SystemID = s.SystemID "
                    "and w.WPLink > 0)",
                    {id[0], id[0]}),
              r.newClusters);
    EXPECT_EQ(count("select count(*) from System where GameID = ? and SystemNumber not between 1 and ?",
                    {id[0], Variant(campaignNumberOfSystems(50))}),
              0);
    // The process-wide state is as it was.
    EXPECT_EQ(ctx().dialogs, &dlg);
    EXPECT_FALSE(services().generateHomeSystem);
    EXPECT_FALSE(spaceMasterMode());
}

TEST_F(CampaignTest, TheSameSeedMakesTheSameCampaign) {
    // Home system numbers are free in every game of the database, so each campaign starts from a
    // database without systems.
    const long first = newGame("First", 40);
    makeCampaign({3, 40, 5}, {});
    const std::string a = contents(first);
    db().execute("delete from System");
    const long second = newGame("Second", 40);
    makeCampaign({3, 40, 5}, {});
    const std::string b = contents(second);
    db().execute("delete from System");
    const long third = newGame("Third", 40);
    makeCampaign({3, 40, 6}, {});
    EXPECT_GT(a.size(), 2000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, contents(third));
}

TEST_F(CampaignTest, RefusesWhatItCannotMake) {
    newGame("Refused", 10);
    EXPECT_THROW(makeCampaign({0, 10, 1}, {}), VtError);
    EXPECT_THROW(makeCampaign({4, 3, 1}, {}), VtError);
    game().nNumberOfSystems = 5;  // fewer numbers than systems
    EXPECT_THROW(makeCampaign({2, 10, 1}, {}), VtError);
    EXPECT_EQ(count("select count(*) from Race where \"Default\" = 0"), 0);
}

// Every newly known system goes to a free spot of the race's map: in a large campaign no two
// systems of a race share a point.
TEST_F(CampaignTest, NoTwoSystemsOfARaceShareAMapPoint) {
    newGame("Large", 2000);
    CampaignResult r = makeCampaign({20, 2000, 3}, {});
    ASSERT_EQ(r.systems, 2000);
    EXPECT_EQ(count("select count(*) from (select RaceID, Xcor, Ycor from RaceSysSurvey group by RaceID, Xcor, Ycor "
                    "having count(*) > 1)"),
              0);
    EXPECT_GT(count("select count(*) from RaceSysSurvey"), 2000);
}

}  // namespace
}  // namespace vt::test
