// The warp link editor's commands: new, changed and deleted warp points, links made, broken and
// hidden, and what a race is taught or made to forget of a system.
#include "core/access.h"
#include "core/statereset.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "universe/links.h"

namespace vt::test {
namespace {

class LinksTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        setSpaceMasterMode(true);
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        r1 = build::race(db(), g).title("Aster").insert();
        r2 = build::race(db(), g).title("Borel").insert();
        r3 = build::race(db(), g).title("Cyne").insert();
        a = build::system(db(), g).number(1)
                .warpPoint(10, {{"Radian", 3}, {"WarpPointType", 2}})
                .warpPoint(20, {{"Radian", 5}, {"WarpPointType", 2}})
                .surveyedBy(r1, "A1").surveyedBy(r2, "A2").chartedBy(r1).chartedBy(r2)
                .insert();
        b = build::system(db(), g).number(2).warpPoint(5, {{"Radian", 1}}).surveyedBy(r1, "B1").chartedBy(r1).insert();
        linkWarpPoints(db(), a.warpPoints[0], b.warpPoints[0]);
        db().execute("update RaceWPSurvey set Explored = 1");
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    // Runs the command as the Space Master: its refusal, empty when it ran.
    template <class C>
    std::string refusal(C& c) {
        c.access = spaceMaster();
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused()) << C::command << " failed";
        return r.refusal;
    }
    template <class C>
    std::string refusal(C&& c) {
        C k = c;
        return refusal(k);
    }
    long long n(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLong(); }
    long long flag(long long race, long long wp, const char* c) {
        Variant v = db().scalar(std::string("select ") + c + " from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                {Variant(race), Variant(wp)});
        return v.isEmpty() ? -1 : v.toLong();  // -1: no row
    }
    long long link(long long wp) { return n("select WPLink from WarpPoint where WarpPointID = ?", {Variant(wp)}); }
    static WarpPointId w(long long v) { return WarpPointId(static_cast<int32_t>(v)); }
    static RaceId r(long long v) { return RaceId(static_cast<int32_t>(v)); }
    static SystemId s(long long v) { return SystemId(static_cast<int32_t>(v)); }
    long long g = 0, r1 = 0, r2 = 0, r3 = 0;
    BuiltSystem a, b;
};

TEST_F(LinksTest, NewWarpPointReadsInOrderRefusesATakenPlaceAndGivesEveryKnowingRaceAnUnchartedRecord) {
    struct C { WPEntry e; const char* msg; WPField focus; };
    const C refused[] = {
        {{"16", "31", "13"}, "Warp point type must be between 1 and 15 inclusive", WPField::Type},
        {{"x", "5", "5"}, "Warp point type must be between 1 and 15 inclusive", WPField::Type},
        {{"2.5", "5", "5"}, "Warp point type must be between 1 and 15 inclusive", WPField::Type},
        {{"3", "31", "13"}, "Warp point radian must be between 1 and 12 inclusive", WPField::Radian},
        {{"3", "0", "0"}, "Warp point radian must be between 1 and 12 inclusive", WPField::Radian},
        {{"3", "31", "12"}, "Warp point distance must be between 1 and 30 inclusive", WPField::Distance},
        {{"3", "-4", "12"}, "Warp point distance must be between 1 and 30 inclusive", WPField::Distance},
        {{"3", "99999999999", "12"}, "Warp point distance must be between 1 and 30 inclusive", WPField::Distance},
    };
    for (const auto& c : refused) {
        const WPEntryRead e = readNewWPEntry(c.e);
        EXPECT_FALSE(e.place) << c.msg;
        EXPECT_EQ(e.refusal, c.msg);
        EXPECT_EQ(e.focus, c.focus) << c.msg;
    }
    const auto before = n("select count(*) from WarpPoint");
    const WPEntryRead taken = readNewWPEntry({"3", "10", "3"});
    ASSERT_TRUE(taken.place);
    EXPECT_EQ(refusal(AddWarpPoint{{}, s(a.id), *taken.place}), kNewWPPositionTaken);
    EXPECT_EQ(refusal(AddWarpPoint{{}, SystemId(), *taken.place}), "Please select a system");
    EXPECT_EQ(n("select count(*) from WarpPoint"), before);
    AddWarpPoint add{{}, s(a.id), *readNewWPEntry({"15", "30", "12"}).place};
    EXPECT_EQ(refusal(add), "");
    const long long made = add.added.value();
    EXPECT_EQ(refusal(AddWarpPoint{{}, s(b.id), *taken.place}), "");  // the same position in another system
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ? and Charted = 0 and Explored = 0",
                {Variant(made)}), 2);
    EXPECT_EQ(flag(r3, made, "Charted"), -1);
    EXPECT_EQ(link(made), 0);
    EXPECT_EQ(RaceWPStatus(r(r3), w(made)), "Unknown System");
    EXPECT_EQ(RaceWPStatus(r(r1), w(made)), "Uncharted");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(LinksTest, ChangeRefusesBadValuesAndATakenPosition) {
    const WarpPointId wp = w(a.warpPoints[1]);
    struct C { WPEntry e; const char* msg; };
    const C refused[] = {{{"0", "10", "3"}, "Invalid warp point type"},
                         {{"2", "-1", "3"}, "Invalid warp point distance"},
                         {{"2", "4.5", "3"}, "Invalid warp point distance"},
                         {{"2", "4", "13"}, "Invalid warp point radian"}};
    for (const auto& c : refused) EXPECT_EQ(readChangedWPEntry(c.e).refusal, c.msg);
    EXPECT_EQ(refusal(ChangeWarpPoint{{}, wp, *readChangedWPEntry({"2", "10", "3"}).place}), kChangedWPPositionTaken);
    EXPECT_EQ(refusal(ChangeWarpPoint{{}, wp, *readChangedWPEntry({"7", "20", "5"}).place}), "");  // its own position is no clash
    EXPECT_EQ(n("select WarpPointType from WarpPoint where WarpPointID = ?", {Variant(a.warpPoints[1])}), 7);
    EXPECT_EQ(refusal(ChangeWarpPoint{{}, WarpPointId(99999), {7, 20, 5}}), goneRefusal(rowKind(WarpPointId())));
}

TEST_F(LinksTest, DeleteUnlinksTheFarEndAndLeavesNoRowNamingTheDeletedPoint) {
    const long long gone = a.warpPoints[0], far = b.warpPoints[0];
    EXPECT_EQ(refusal(DeleteWarpPoint{{}, WarpPointId(99999)}), goneRefusal(rowKind(WarpPointId())));
    EXPECT_EQ(refusal(DeleteWarpPoint{{}, w(gone)}), "");
    EXPECT_EQ(link(far), 0);
    EXPECT_EQ(flag(r1, far, "Explored"), 0);
    EXPECT_EQ(flag(r1, far, "Charted"), 1);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ?", {Variant(gone)}), 0);
    EXPECT_EQ(n("select count(*) from WarpPoint where WPLink = ?", {Variant(gone)}), 0);
    EXPECT_EQ(refusal(DeleteWarpPoint{{}, w(a.warpPoints[1])}), "");  // an unlinked point
}

TEST_F(LinksTest, LinkWritesBothEndsOrNeither) {
    const long long x = a.warpPoints[1];
    auto c = build::system(db(), g).number(3).warpPoint(8).warpPoint(9).warpPoint(12).insert();
    const long long y = c.warpPoints[0];
    struct Refusal { long long entry, exit; const char* msg; };
    const Refusal refusals[] = {
        {a.warpPoints[0], y, "Please choose a warp point with no existing link"},
        {x, 0, "Please choose a destination warp point"},
        {x, x, "A warp point cannot be linked to itself"},
        {x, b.warpPoints[0], "ERROR: Exit WP link already exists"},
        {0, y, "Please choose a warp point with no existing link"},
    };
    for (const auto& f : refusals) EXPECT_EQ(refusal(LinkWarpPoints{{}, w(f.entry), w(f.exit)}), f.msg);
    EXPECT_EQ(link(x), 0);
    EXPECT_EQ(refusal(LinkWarpPoints{{}, w(x), w(y)}), "");
    EXPECT_EQ(link(x), y);
    EXPECT_EQ(link(y), x);
    EXPECT_EQ(flag(r1, x, "Explored"), 1);  // no race learns of it
    // Two points of one system may be linked.
    EXPECT_EQ(refusal(LinkWarpPoints{{}, w(c.warpPoints[1]), w(c.warpPoints[2])}), "");
    EXPECT_EQ(link(c.warpPoints[2]), c.warpPoints[1]);
}

TEST_F(LinksTest, BreakClearsBothEndsAndEveryRacesExploredMark) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    BreakWarpLink brk{{}, w(x)};
    EXPECT_EQ(refusal(brk), "");
    EXPECT_TRUE(brk.changed);
    EXPECT_EQ(link(x), 0);
    EXPECT_EQ(link(y), 0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID in (?, ?) and Explored <> 0", {Variant(x), Variant(y)}), 0);
    EXPECT_EQ(flag(r2, x, "Charted"), 1);
    EXPECT_EQ(RaceWPStatus(r(r1), w(x)), "Unexplored");
    EXPECT_EQ(refusal(BreakWarpLink{{}, w(x)}), "This warp point has no link to break");
    // A black hole's link names no warp point: nothing changes.
    db().execute("update WarpPoint set WPLink = -1 where WarpPointID = ?", {Variant(x)});
    BreakWarpLink hole{{}, w(x)};
    EXPECT_EQ(refusal(hole), "");
    EXPECT_FALSE(hole.changed);
    EXPECT_EQ(link(x), -1);
}

TEST_F(LinksTest, HideFlipsBothEndsToTheSameValue) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    db().execute("update RaceWPSurvey set Hide = 1 where RaceID = ? and WarpPointID = ?", {Variant(r1), Variant(y)});
    EXPECT_EQ(refusal(HideWarpLink{{}, r(r1), w(x)}), "");
    EXPECT_EQ(flag(r1, x, "Hide"), 1);
    EXPECT_EQ(flag(r1, y, "Hide"), 1);
    EXPECT_EQ(RaceWPStatus(r(r1), w(x)), "Explored (H)");
    EXPECT_EQ(refusal(HideWarpLink{{}, r(r1), w(x)}), "");
    EXPECT_EQ(flag(r1, x, "Hide") + flag(r1, y, "Hide"), 0);
    struct C { long long race, wp; const char* msg; };
    const C refused[] = {{0, a.warpPoints[1], "Please select a race"},
                         {r1, a.warpPoints[1], "This warp point has no link to hide"},
                         {r2, x, "ERROR: Cannot find exit warp point record"},
                         {r3, x, "ERROR: Cannot find entry warp point record"}};
    for (const auto& c : refused) EXPECT_EQ(refusal(HideWarpLink{{}, r(c.race), w(c.wp)}), c.msg);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where Hide <> 0"), 0);
}

TEST_F(LinksTest, ExploreAsksEverythingFirstAndTeachesBothSystems) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    ExploreWarpLink explore{{}, r(r3), "Cyne", s(a.id), "System 1", w(x), "1"};
    EXPECT_EQ(explore.questions(),
              (std::vector<std::string>{"The start system is unknown to the Cyne. Do you wish to provide knowledge of the system?",
                                        "The destination system is unknown to the Cyne. Do you wish to provide knowledge of the system?",
                                        "Are you sure you want the Cyne to learn the destination of warp point number 1"}));
    EXPECT_EQ(n("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(r3)}), 0);
    EXPECT_EQ(refusal(explore), "");
    EXPECT_TRUE(explore.notes.empty());
    EXPECT_EQ(RaceWPStatus(r(r3), w(x)), "Explored");
    EXPECT_EQ(RaceWPStatus(r(r3), w(y)), "Explored");
    EXPECT_EQ(RaceWPStatus(r(r3), w(a.warpPoints[1])), "Uncharted");
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r3), Variant(b.id)}).toText(),
              "System 2");
    EXPECT_EQ(refusal(explore), "This warp point has already been explored by the Cyne");
    // A race that knows both systems is asked only to confirm.
    db().execute("update RaceWPSurvey set Explored = 0 where RaceID = ?", {Variant(r1)});
    EXPECT_EQ((ExploreWarpLink{{}, r(r1), "Aster", s(a.id), "A1", w(x), "1"}.questions()),
              (std::vector<std::string>{"Are you sure you want the Aster to learn the destination of warp point number 1"}));
    EXPECT_EQ(refusal(ExploreWarpLink{{}, r(r1), "Aster", s(a.id), "A1", w(a.warpPoints[1]), "2"}),
              "This warp point is not linked to another system");
    EXPECT_EQ(refusal(ExploreWarpLink{{}, RaceId(), "", s(a.id), "A1", w(x), "1"}), "Please select a race");
}

// The system an exploration teaches goes on the race's galactic map beside the one it was reached
// from; left at the map's origin it lay under the race's home system and the map showed one system.
TEST_F(LinksTest, AnExploredSystemStandsBesideTheSystemItWasReachedFrom) {
    const auto spot = [&](long long system) {
        const auto xy = [&](const char* column) {
            return n(std::string("select ") + column + " from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r3), Variant(system)});
        };
        return std::pair{xy("Xcor"), xy("Ycor")};
    };
    // The race's home, at the map's origin.
    db().execute("insert into RaceSysSurvey (RaceID, SystemID, Name, Xcor, Ycor) values (?, ?, 'Home', 0, 0)", {Variant(r3), Variant(a.id)});
    EXPECT_EQ(refusal(ExploreWarpLink{{}, r(r3), "Cyne", s(a.id), "Home", w(a.warpPoints[0]), "1"}), "");
    EXPECT_EQ(spot(b.id), (std::pair<long long, long long>{350, 350}));
    EXPECT_EQ(spot(a.id), (std::pair<long long, long long>{0, 0}));
}

TEST_F(LinksTest, ChartAndSysInfo) {
    TeachStartSystem teach{{}, r(r3), "Cyne", s(b.id), "System 2"};
    EXPECT_EQ(teach.question(), "Are you sure you want the Cyne to learn the existence of System 2");
    EXPECT_EQ(refusal(teach), "");
    EXPECT_EQ(RaceWPStatus(r(r3), w(b.warpPoints[0])), "Uncharted");
    EXPECT_EQ(refusal(teach), "This system is already known to the Cyne");
    ChartWarpPoint chart{{}, r(r3), "Cyne", s(b.id), "System 2", w(b.warpPoints[0]), "1"};
    EXPECT_EQ(chart.questions(), std::vector<std::string>{"Are you sure you want the Cyne to learn the existence of warp point number 1"});
    EXPECT_EQ(refusal(chart), "");
    EXPECT_TRUE(chart.changed);
    EXPECT_EQ(RaceWPStatus(r(r3), w(b.warpPoints[0])), "Unexplored");
    EXPECT_EQ(refusal(chart), "This warp point has already been charted by the Cyne");
    // A race that does not know the system is asked first, then taught it with the chart.
    ChartWarpPoint unknown{{}, r(r2), "Borel", s(b.id), "Far", w(b.warpPoints[0]), "1"};
    EXPECT_EQ(unknown.questions().front(), "This system is unknown to the Borel. Do you wish to provide knowledge of the system?");
    EXPECT_EQ(refusal(unknown), "");
    EXPECT_EQ(raceSystemName(r(r2), s(b.id)), "Far");
    EXPECT_EQ(RaceWPStatus(r(r2), w(b.warpPoints[0])), "Unexplored");
}

TEST_F(LinksTest, RemoveSysLeavesExactlyTheOtherRows) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    RemoveSystemKnowledge remove{{}, r(r1), "Aster", s(a.id)};
    EXPECT_EQ(remove.question(), "Are you sure you want to remove the record of this system from the Aster?");
    EXPECT_EQ(refusal(remove), "");
    EXPECT_EQ(n("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r1), Variant(a.id)}), 0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey r join WarpPoint w on w.WarpPointID = r.WarpPointID "
                "where r.RaceID = ? and w.SystemID = ?", {Variant(r1), Variant(a.id)}), 0);
    EXPECT_EQ(flag(r1, y, "Explored"), 0);
    EXPECT_EQ(flag(r1, y, "Charted"), 1);
    EXPECT_EQ(flag(r2, x, "Explored"), 1);  // other races untouched
    EXPECT_EQ(link(x), y);
    EXPECT_EQ(refusal(RemoveSystemKnowledge{{}, r(r1), "Aster", SystemId()}), "Please select a system");
    EXPECT_EQ(refusal(RemoveSystemKnowledge{{}, RaceId(), "", s(a.id)}), "Please select a race");
}

// The edits are the referee's: a race's own player is refused and nothing is written.
TEST_F(LinksTest, ARacesPlayerMayNotEditTheNetwork) {
    setSpaceMasterMode(false);
    BreakWarpLink brk{playerOf(r1), w(a.warpPoints[0])};
    EXPECT_EQ(run(brk).refusal, kRefereeOnly);
    RemoveSystemKnowledge remove{playerOf(r1), r(r1), "Aster", s(a.id)};
    EXPECT_EQ(run(remove).refusal, kRefereeOnly);
    EXPECT_EQ(link(a.warpPoints[0]), b.warpPoints[0]);
    EXPECT_EQ(n("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(r1)}), 2);
}

// The grid tells a link that leads nowhere in the game and a system without warp points.
TEST_F(LinksTest, GridNamesBrokenLinksAndEmptySystems) {
    db().execute("update WarpPoint set WPLink = 424242 where WarpPointID = ?", {Variant(a.warpPoints[1])});
    const EditorGrid grid = editorWarpPoints(GameId(g), s(a.id), r(r1));
    ASSERT_EQ(grid.points.size(), 2u);
    EXPECT_EQ(grid.points[0].destination, "System 2");
    EXPECT_EQ(grid.points[1].destination, "");
    EXPECT_EQ(grid.messages, std::vector<std::string>{"ERROR: Warp point link contains wrong ID"});
    const auto empty = build::system(db(), g).number(4).insert();
    EXPECT_EQ(editorWarpPoints(GameId(g), s(empty.id), r(r1)).messages, std::vector<std::string>{"No warp point records for this system"});
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::test
