// Each reader of the races domain against the real schema: every field comes from its own column,
// so a misspelt or swapped column name fails here.
#include <gtest/gtest.h>

#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "races/collections.h"
#include "races/govtype.h"
#include "races/logon.h"
#include "races/race.h"
#include "row/Race.h"
#include "support/currentgame.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class RecordsTest : public test::DbTest {
protected:
    // A race whose every column read by the domain holds its own value.
    RaceRecord sample() {
        RaceRecord r;
        r.GameID = 3;
        r.RaceTitle = "Title";
        r.RaceName = "Name";
        r.RaceHistory = "History";
        r.Militancy = 11;
        r.Determination = 12;
        r.Chauvanism = 13;
        r.Outlook = 14;
        r.TechLevel = 15;
        r.Contacts = 16;
        r.MaxSystem = 17;
        r.MinSystem = 18;
        r.MapSize = 19;
        r.AtWar = 1;
        r.InvertText = 0;
        r.SystemSummary = 1;
        r.ChartShow = 0;
        r.SelectRace = 0;
        r.RacePic = "Race001.bmp";
        r.FlagPic = "flag0002.jpg";
        r.HullPic = "hull3.gif";
        r.HI = {1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1};
        r.SystemID = 21;
        r.GovTypeID = 22;
        r.ThemeID = 23;
        r.BaseGradeID = 24;
        r.NPRexpID = 25;
        r.Red = 26;
        r.Green = 27;
        r.Blue = 28;
        return r;
    }
    Recordset row(const std::string& sql, Params p = {}) {
        auto rs = db().openRecordset(sql, p, RecordsetType::Snapshot);
        EXPECT_FALSE(rs.eof()) << sql;
        return rs;
    }
};

TEST_F(RecordsTest, RaceRecordRoundTripsThroughItsWriterAndReader) {
    // Columns the record does not hold keep what they had, Null included.
    long long id = insert("Race", {{"RaceTitle", "Old"}, {"Password", Variant()}, {"DesignPhilosophy", "Phil"}});
    RaceRecord r = sample();
    r.RaceID = static_cast<int32_t>(id);
    updateRaceRecord(db(), r);

    EXPECT_EQ(readRaceRecord(rows::get<row::Race>(db(), RaceId(r.RaceID))), r);
    // Spot checks by column name, so a writer and reader that agree on a wrong name still fail.
    auto back = row("select * from Race where RaceID = ?", {Variant(r.RaceID)});
    EXPECT_EQ(back["Chauvanism"].toLong(), 13);
    EXPECT_EQ(back["HI10"].toLong(), 1);
    EXPECT_EQ(back["HullPic"].toText(), "hull3.gif");
    EXPECT_EQ(back["NPRexpID"].toLong(), 25);
    EXPECT_EQ(back["RaceHistory"].toText(), "History");
    EXPECT_TRUE(back["Password"].isNull());
    EXPECT_EQ(back["DesignPhilosophy"].toText(), "Phil");
}

TEST_F(RecordsTest, NullColumnsReadAsNoValue) {
    long long id = insert("Race", {{"RaceTitle", Variant()}, {"RacePic", Variant()}, {"HullPic", Variant()}});
    RaceRecord r = readRaceRecord(rows::get<row::Race>(db(), RaceId(static_cast<int32_t>(id))));
    EXPECT_EQ(r.RaceTitle, "");
    EXPECT_EQ(r.HullPic, "");
}

TEST_F(RecordsTest, EveryOtherReaderTakesEachFieldFromItsColumn) {
    const RaceRecord s = sample();
    long long race = insert("Race", {{"GameID", 3}, {"RaceTitle", "Title"}, {"RaceName", "Name"},
                                     {"Password", "stored"}, {"FlagPic", "f.jpg"}, {"RacePic", "r.bmp"},
                                     {"HullPic", "h.gif"}, {"SystemID", 21}, {"Red", 26}, {"Green", 27},
                                     {"Blue", 28}, {"TechLevel", 15}});
    auto rs = row("select * from Race where RaceID = ?", {Variant(race)});

    setCurrentGameId(GameId(3));
    std::vector<FillItem> races = raceListItems();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].text, "Title");
    EXPECT_EQ(races[0].itemData, race);

    std::vector<SelectRaceEntry> offered = PopulateRaces(RaceId());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].RaceID, RaceId(race));
    EXPECT_EQ(offered[0].RaceTitle, "Title");
    EXPECT_EQ(offered[0].Password, "stored");

    std::vector<MapRaceRead> maps = readMapRaces(GameId(3));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_TRUE(maps[0].nullColumns.empty());
    const Race& m = maps[0].race;
    EXPECT_EQ(m.RaceID.value(), race);
    EXPECT_EQ(m.RaceTitle, "Title");
    EXPECT_EQ(m.RaceName, "Name");
    EXPECT_EQ(m.FlagPic, "f.jpg");
    EXPECT_EQ(m.RacePic, "r.bmp");
    EXPECT_EQ(m.HullPic, "h.gif");
    EXPECT_EQ(m.SystemID, SystemId(s.SystemID));
    EXPECT_EQ(m.Red, s.Red);
    EXPECT_EQ(m.Green, s.Green);
    EXPECT_EQ(m.Blue, s.Blue);
    EXPECT_EQ(m.TechLevel, s.TechLevel);

    long long sys = insert("System", {{"GameID", 3}, {"SystemNumber", 42}});
    std::vector<FillItem> homes = homeSystemItems();
    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].text, "System 42");
    EXPECT_EQ(homes[0].itemData, sys);

    long long ac = insert("AdminCommand", {{"RaceID", race}, {"ACDescription", "Rim"}, {"Red", 1}, {"Green", 2},
                                           {"Blue", 3}, {"CommanderID", 4}, {"SystemID", 5}, {"Sector", 1}});
    std::vector<SectorRead> sectors = readSectors(RaceId(race));
    ASSERT_EQ(sectors.size(), 1u);
    EXPECT_TRUE(sectors[0].nullColumns.empty());
    EXPECT_EQ(sectors[0].AdminCommandID.value(), ac);
    const Sector& sec = sectors[0].sector;
    EXPECT_EQ(sec.SectorName, "Rim");
    EXPECT_EQ(sec.Red, 1);
    EXPECT_EQ(sec.Green, 2);
    EXPECT_EQ(sec.Blue, 3);
    EXPECT_EQ(sec.CommanderID, CommanderId(4));
    EXPECT_EQ(sec.SystemID, SystemId(5));
}

TEST_F(RecordsTest, MapReadersNameTheNullColumnsButNotThePictures) {
    long long race = insert("Race", {{"GameID", 3}, {"RaceTitle", Variant()}, {"RaceName", Variant()},
                                     {"HullPic", Variant()}, {"FlagPic", Variant()}});
    std::vector<MapRaceRead> maps = readMapRaces(GameId(3));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].nullColumns, (std::vector<std::string>{"RaceTitle", "RaceName"}));
    const Race& m = maps[0].race;
    EXPECT_EQ(m.RaceID.value(), race);
    EXPECT_EQ(m.HullPic, "");
    EXPECT_EQ(m.FlagPic, "");
}

}  // namespace
