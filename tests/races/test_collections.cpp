// The galactic map's race and sector collections, their keys, and the picture slots that the
// race collection fills.
#include <QImage>
#include <algorithm>
#include <fstream>
#include <map>

#include "core/errors.h"
#include "core/statereset.h"
#include "races/collections.h"
#include "races/ui/mapPictures.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

// A picture array that records what it was asked to do; "bad" files do not load.
struct FakeSlots : PictureSlots {
    std::vector<std::string> pics{""};  // slot 0 exists from the start
    int created = 0;
    int32_t highestIndex() const override { return static_cast<int32_t>(pics.size()) - 1; }
    void create(int32_t index) override {
        pics.resize(static_cast<std::size_t>(index) + 1);
        ++created;
    }
    bool load(int32_t index, const std::string& path) override {
        if (path.find("bad") != std::string::npos) return false;
        pics[static_cast<std::size_t>(index)] = std::filesystem::path(path).filename().string();
        return true;
    }
};

class CollectionsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        gameID = build::game(db()).name("Map").insert();
        setCurrentGameId(GameId(gameID));
        withoutNativeRaces();
        std::filesystem::create_directories(dir / "Flags");
        std::filesystem::create_directories(dir / "Ships");
    }
    void TearDown() override {
        std::filesystem::current_path(cwd);
        resetStateForStartUp();
        DbTest::TearDown();
    }
    void file(const std::string& rel) { std::ofstream(dir / rel) << "x"; }
    long long race(long long id, const std::string& title, const std::string& flag, const std::string& hull,
                   long long gid = 0) {
        return build::race(db(), gid ? gid : gameID)
            .id(id)
            .title(title)
            .name(title + "s")
            .pictures("Race001.bmp", flag, hull)
            .colour(static_cast<int>(id * 10), 2, 3)
            .techLevel(static_cast<int>(id))
            .homeSystem(100 + id)
            .insert();
    }
    std::filesystem::path cwd;
    long long gameID = 0;
};

TEST_F(CollectionsTest, RacesLoadInRaceIDOrderKeyedByTheirID) {
    file("Flags/flag0007.jpg");
    file("Flags/flag0003.jpg");
    file("Flags/flag0005.jpg");
    file("Ships/hull.bmp");
    race(7, "Seven", "flag0007.jpg", "hull.bmp");
    race(3, "Three", "flag0003.jpg", "hull.bmp");
    race(5, "Five", "FLAG0005.JPG", "hull.bmp");  // stored names ignore letter case
    race(9, "Elsewhere", "flag0007.jpg", "hull.bmp", build::game(db()).name("Other").insert());
    FakeSlots flags, hulls;
    Races rs(&flags, &hulls);
    ASSERT_EQ(rs.Count(), 3);
    EXPECT_EQ(rs.Item(1).RaceID, RaceId(3));
    EXPECT_EQ(rs.Item("5").RaceID, RaceId(5));
    EXPECT_EQ(rs.Item("5").FlagSlot, 1);
    EXPECT_EQ(rs.Item("7").FlagSlot, 2);
    const Race& r = rs.Item("3");
    EXPECT_EQ(r.FlagSlot, 0);
    EXPECT_EQ(r.RaceTitle, "Three");
    EXPECT_EQ(r.RaceName, "Threes");
    EXPECT_EQ(r.Red, 30);
    EXPECT_EQ(r.TechLevel, 3);
    EXPECT_EQ(r.SystemID, SystemId(103));
    EXPECT_EQ(r.RacePic, "Race001.bmp");
        EXPECT_EQ(flags.pics, (std::vector<std::string>{"flag0003.jpg", "flag0005.jpg", "flag0007.jpg"}));
    EXPECT_EQ(hulls.pics, (std::vector<std::string>{"hull.bmp", "hull.bmp", "hull.bmp"}));
    EXPECT_EQ(nPictureIndex, 3);
    EXPECT_TRUE(dlg.messages().empty());
    std::vector<int32_t> order;
    for (Race& x : rs) order.push_back(x.RaceID.value());
    EXPECT_EQ(order, (std::vector<int32_t>{3, 5, 7}));
}

TEST_F(CollectionsTest, ItemAndRemoveByPositionOrKey) {
    race(3, "Three", "", "");
    race(5, "Five", "", "");
    Races rs;  // no picture arrays: no pictures asked for, nothing reported
    EXPECT_TRUE(dlg.messages().empty());
    for (auto bad : {std::string("4"), std::string("")}) {
        try {
            rs.Item(bad);
            ADD_FAILURE() << bad;
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::InvalidArgument);
        }
    }
    EXPECT_THROW(rs.Item(0), VtError);
    EXPECT_THROW(rs.Item(3), VtError);
    Race& unkeyed = rs.Add("Loose", "", RaceId(), "", "", "", SystemId(), 0, 0, 0, 0, 0, "");
    EXPECT_EQ(&rs.Item(3), &unkeyed);
    EXPECT_THROW(rs.Add("Twin", "", RaceId(5), "", "", "", SystemId(), 0, 0, 0, 0, 0, "5"), VtError);
    rs.Remove("3");
    EXPECT_EQ(rs.Item(1).RaceID, RaceId(5));
    rs.Remove(1);
    EXPECT_EQ(rs.Count(), 1);
    EXPECT_EQ(rs.Item(1).RaceTitle, "Loose");
}

TEST_F(CollectionsTest, MissingPicturesAreReportedAndTheRaceStaysOnTheMap) {
    file("Flags/flag0001.jpg");
    file("Flags/bad.jpg");
    race(1, "One", "flag0001.jpg", "gone.bmp");
    race(2, "Two", "", "");
    race(3, "Three", "bad.jpg", "");
    insert("Race", {{"RaceID", 4}, {"GameID", gameID}, {"RaceTitle", Variant()}, {"FlagPic", "flag0001.jpg"}});
    race(5, "Five", "flag0001.jpg", "");
    FakeSlots flags, hulls;
    Races rs(&flags, &hulls);
    EXPECT_EQ(rs.Count(), 4);
    EXPECT_FALSE(rs.Exists("4"));
    EXPECT_EQ(rs.Item("5").FlagSlot, 4);  // the skipped row used up its slot
    EXPECT_EQ(flags.pics[0], "flag0001.jpg");
    EXPECT_EQ(flags.pics[2], "");
    EXPECT_EQ(flags.pics[3], "flag0001.jpg");
    // One report for the whole load, the window's to show.
    EXPECT_TRUE(dlg.shown.empty());
    const std::string report = problemsReport(rs.problems());
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n') + 1, static_cast<long>(rs.problems().size()));
    for (const char* needle : {"gone.bmp", "bad.jpg", "Race 4"}) EXPECT_NE(report.find(needle), std::string::npos) << needle;
}

TEST_F(CollectionsTest, SlotsAreOnlyEverAdded) {
    FakeSlots flags, hulls;
    { Races none(&flags, &hulls); }
    EXPECT_EQ(flags.created, 0);
    EXPECT_EQ(flags.pics, std::vector<std::string>{""});
    file("Flags/a.jpg");
    file("Flags/b.jpg");
    race(1, "One", "a.jpg", "");
    race(2, "Two", "a.jpg", "");
    race(3, "Three", "a.jpg", "");
    { Races three(&flags, &hulls); }
    EXPECT_EQ(flags.created, 2);
    db().execute("delete from Race where RaceID > 1");
    db().execute("update Race set FlagPic = 'b.jpg'");
    Races one(&flags, &hulls);
    EXPECT_EQ(flags.created, 2);
    EXPECT_EQ(flags.pics, (std::vector<std::string>{"b.jpg", "a.jpg", "a.jpg"}));
    EXPECT_EQ(hulls.pics.size(), 3u);
}

TEST_F(CollectionsTest, PixmapSlotsHoldTheLoadedPictures) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString((dir / "Flags" / "Flag0002.png").string())));
    file("Ships/broken.png");
    race(2, "Two", "flag0002.PNG", "broken.png");
    ui::PixmapSlots flags, hulls;
    Races rs(&flags, &hulls);
    EXPECT_EQ(flags.highestIndex(), 0);
    EXPECT_EQ(flags.picture(0).size(), QSize(4, 3));
    EXPECT_TRUE(hulls.picture(0).isNull());
    EXPECT_NE(problemsReport(rs.problems()).find("cannot be read as a picture"), std::string::npos);
    EXPECT_TRUE(flags.picture(5).isNull());
}

TEST_F(CollectionsTest, SectorsAreTheDefaultRacesSectors) {
    long long mine = race(1, "Mine", "", "");
    long long theirs = race(2, "Theirs", "", "");
    auto ac = [&](long long r, const char* name, int sector) {
        return insert("AdminCommand", {{"RaceID", r}, {"ACDescription", name}, {"Sector", sector}, {"Red", 9},
                                       {"Green", 8}, {"Blue", 7}, {"CommanderID", 6}, {"SystemID", 5}});
    };
    long long core = ac(mine, "Core Worlds", 1);
    ac(mine, "Home Fleet Command", 0);
    ac(theirs, "Their Sector", 1);
    long long rim = ac(mine, "Rim", 1);
    {
        Sectors none;  // no default race
        EXPECT_EQ(none.Count(), 0);
    }
    setLoggedOnRace(RaceId(mine));
    Sectors s;
    ASSERT_EQ(s.Count(), 2);
    const Sector& c = s.Item(std::to_string(core));
    EXPECT_EQ(c.SectorName, "Core Worlds");
    EXPECT_EQ(c.Red, 9);
    EXPECT_EQ(c.Green, 8);
    EXPECT_EQ(c.Blue, 7);
    EXPECT_EQ(c.CommanderID, CommanderId(6));
    EXPECT_EQ(c.SystemID, SystemId(5));
    EXPECT_EQ(s.Item(std::to_string(rim)).SectorName, "Rim");
    EXPECT_TRUE(dlg.messages().empty());
}

}  // namespace
}  // namespace vt::test
