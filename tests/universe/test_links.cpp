// The warp link editor's actions: new, changed and deleted warp points, links made, broken and
// hidden, and what a race is taught or made to forget of a system.
#include "core/state.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "universe/links.h"

namespace vt::test {
namespace {

class LinksTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        logon().bSM = true;
        g = build::game(db()).insert();
        game().nGameID = g;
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
    long long n(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLong(); }
    long long flag(long long race, long long wp, const char* c) {
        Variant v = db().scalar(std::string("select ") + c + " from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                {Variant(race), Variant(wp)});
        return v.isEmpty() ? -1 : v.toLong();  // -1: no row
    }
    long long link(long long wp) { return n("select WPLink from WarpPoint where WarpPointID = ?", {Variant(wp)}); }
    int32_t i(long long v) { return static_cast<int32_t>(v); }
    long long g = 0, r1 = 0, r2 = 0, r3 = 0;
    BuiltSystem a, b;
};

TEST_F(LinksTest, NewWarpPointChecksInOrderAndGivesEveryKnowingRaceAnUnchartedRecord) {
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
        {{"3", "10", "3"}, "Distance and Radian of new warp point are the same as an existing warp point", WPField::Distance},
    };
    const auto before = n("select count(*) from WarpPoint");
    for (const auto& c : refused) {
        dlg.clear();
        const LinkResult r = AddWarpPoint(SystemId(i(a.id)), c.e);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.focus, c.focus) << c.msg;
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.msg});
    }
    EXPECT_EQ(n("select count(*) from WarpPoint"), before);
    int32_t made = 0;
    EXPECT_TRUE(AddWarpPoint(SystemId(i(a.id)), {"15", "30", "12"}, &made).done);
    EXPECT_TRUE(AddWarpPoint(SystemId(i(b.id)), {"3", "10", "3"}).done);  // the same position in another system
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ? and Charted = 0 and Explored = 0",
                {Variant(made)}), 2);
    EXPECT_EQ(flag(r3, made, "Charted"), -1);
    EXPECT_EQ(link(made), 0);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), made), "Unknown System");
    EXPECT_EQ(RaceWPStatus(RaceId(i(r1)), made), "Uncharted");
}

TEST_F(LinksTest, ChangeRefusesBadValuesAndATakenPosition) {
    const int32_t w = i(a.warpPoints[1]);
    struct C { WPEntry e; const char* msg; };
    const C refused[] = {{{"0", "10", "3"}, "Invalid warp point type"},
                         {{"2", "-1", "3"}, "Invalid warp point distance"},
                         {{"2", "4.5", "3"}, "Invalid warp point distance"},
                         {{"2", "4", "13"}, "Invalid warp point radian"},
                         {{"2", "10", "3"}, "Distance and Radian of this warp point are the same as another warp point of the system"}};
    for (const auto& c : refused) {
        dlg.clear();
        EXPECT_FALSE(ChangeWarpPoint(w, c.e).done);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.msg});
    }
    EXPECT_TRUE(ChangeWarpPoint(w, {"7", "20", "5"}).done);  // its own position is no clash
    EXPECT_EQ(n("select WarpPointType from WarpPoint where WarpPointID = ?", {Variant(w)}), 7);
    dlg.clear();
    EXPECT_FALSE(ChangeWarpPoint(99999, {"7", "20", "5"}).done);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"ERROR - Missing WP record"});
}

TEST_F(LinksTest, DeleteUnlinksTheFarEndAndLeavesNoRowNamingTheDeletedPoint) {
    const long long gone = a.warpPoints[0], far = b.warpPoints[0];
    dlg.answers = {Answer::No};
    EXPECT_FALSE(DeleteWarpPoint(i(gone)).done);
    EXPECT_EQ(link(far), gone);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(DeleteWarpPoint(i(gone)).done);
    EXPECT_EQ(link(far), 0);
    EXPECT_EQ(flag(r1, far, "Explored"), 0);
    EXPECT_EQ(flag(r1, far, "Charted"), 1);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID = ?", {Variant(gone)}), 0);
    EXPECT_EQ(n("select count(*) from WarpPoint where WPLink = ?", {Variant(gone)}), 0);
    // An unlinked point goes without an error message.
    dlg.clear();
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(DeleteWarpPoint(i(a.warpPoints[1])).done);
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(LinksTest, LinkWritesBothEndsOrNeither) {
    const long long x = a.warpPoints[1];
    auto c = build::system(db(), g).number(3).warpPoint(8).warpPoint(9).warpPoint(12).insert();
    const long long y = c.warpPoints[0];
    struct Refusal { int32_t entry, exit; const char* msg; };
    const Refusal refusals[] = {
        {i(a.warpPoints[0]), i(y), "Please choose a warp point with no existing link"},
        {i(x), 0, "Please choose a destination warp point"},
        {i(x), i(x), "A warp point cannot be linked to itself"},
        {i(x), i(b.warpPoints[0]), "ERROR: Exit WP link already exists"},
        {i(x), 424242, "ERROR: Cannot find exit warp point record"},
        {0, i(y), "Please choose a warp point with no existing link"},
    };
    for (const auto& f : refusals) {
        dlg.clear();
        EXPECT_FALSE(LinkWarpPoints(f.entry, f.exit).done);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{f.msg});
    }
    dlg.answers = {Answer::No};
    EXPECT_FALSE(LinkWarpPoints(i(x), i(y)).done);
    EXPECT_EQ(link(x), 0);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(LinkWarpPoints(i(x), i(y)).done);
    EXPECT_EQ(link(x), y);
    EXPECT_EQ(link(y), x);
    EXPECT_EQ(flag(r1, x, "Explored"), 1);  // no race learns of it
    // Two points of one system may be linked.
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(LinkWarpPoints(i(c.warpPoints[1]), i(c.warpPoints[2])).done);
    EXPECT_EQ(link(c.warpPoints[2]), c.warpPoints[1]);
}

TEST_F(LinksTest, BreakClearsBothEndsAndEveryRacesExploredMark) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(BreakWarpLink(i(x)).done);
    EXPECT_EQ(link(x), 0);
    EXPECT_EQ(link(y), 0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where WarpPointID in (?, ?) and Explored <> 0", {Variant(x), Variant(y)}), 0);
    EXPECT_EQ(flag(r2, x, "Charted"), 1);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r1)), i(x)), "Unexplored");
    dlg.clear();
    EXPECT_FALSE(BreakWarpLink(i(x)).done);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This warp point has no link to break"});
}

TEST_F(LinksTest, HideFlipsBothEndsToTheSameValue) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    db().execute("update RaceWPSurvey set Hide = 1 where RaceID = ? and WarpPointID = ?", {Variant(r1), Variant(y)});
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(HideWarpLink(RaceId(i(r1)), "Aster", i(x)).done);
    EXPECT_EQ(flag(r1, x, "Hide"), 1);
    EXPECT_EQ(flag(r1, y, "Hide"), 1);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r1)), i(x)), "Explored (H)");
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(HideWarpLink(RaceId(i(r1)), "Aster", i(x)).done);
    EXPECT_EQ(flag(r1, x, "Hide") + flag(r1, y, "Hide"), 0);
    struct C { int32_t race, wp; const char* msg; };
    const C refused[] = {{0, i(a.warpPoints[1]), "Please select a race"},
                         {i(r1), i(a.warpPoints[1]), "This warp point has no link to hide"},
                         {i(r2), i(x), "ERROR: Cannot find exit warp point record"},
                         {i(r3), i(x), "ERROR: Cannot find entry warp point record"}};
    for (const auto& c : refused) {
        dlg.clear();
        dlg.answers = {Answer::Yes};
        EXPECT_FALSE(HideWarpLink(RaceId(c.race), "R", c.wp).done);
        EXPECT_TRUE(dlg.sawText(c.msg)) << c.msg;
    }
    EXPECT_EQ(n("select count(*) from RaceWPSurvey where Hide <> 0"), 0);
}

TEST_F(LinksTest, ExploreAsksEverythingFirstAndTeachesBothSystems) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::No};  // start, destination, then No at the confirmation
    EXPECT_FALSE(ExploreWarpPoint(RaceId(i(r3)), "Cyne", i(a.id), "System 1", i(x), "1").done);
    EXPECT_EQ(n("select count(*) from RaceSysSurvey where RaceID = ?", {Variant(r3)}), 0);
    ASSERT_EQ(dlg.shown.size(), 3u);
    EXPECT_EQ(dlg.shown[0].text, "The start system is unknown to the Cyne. Do you wish to provide knowledge of the system?");
    EXPECT_EQ(dlg.shown[1].text, "The destination system is unknown to the Cyne. Do you wish to provide knowledge of the system?");
    EXPECT_EQ(dlg.shown[2].text, "Are you sure you want the Cyne to learn the destination of warp point number 1");
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    EXPECT_TRUE(ExploreWarpPoint(RaceId(i(r3)), "Cyne", i(a.id), "System 1", i(x), "1").done);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), i(x)), "Explored");
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), i(y)), "Explored");
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), i(a.warpPoints[1])), "Uncharted");
    EXPECT_EQ(db().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r3), Variant(b.id)}).toText(),
              "System 2");
    dlg.clear();
    EXPECT_FALSE(ExploreWarpPoint(RaceId(i(r3)), "Cyne", i(a.id), "System 1", i(x), "1").done);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This warp point has already been explored by the Cyne"});
}

TEST_F(LinksTest, ChartAndSysInfo) {
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(TeachStartSystem(RaceId(i(r3)), "Cyne", i(b.id), "System 2").done);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), i(b.warpPoints[0])), "Uncharted");
    dlg.clear();
    EXPECT_FALSE(TeachStartSystem(RaceId(i(r3)), "Cyne", i(b.id), "System 2").done);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This system is already known to the Cyne"});
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(ChartWarpPoint(RaceId(i(r3)), "Cyne", i(b.id), "System 2", i(b.warpPoints[0]), "1").done);
    EXPECT_EQ(RaceWPStatus(RaceId(i(r3)), i(b.warpPoints[0])), "Unexplored");
    dlg.clear();
    EXPECT_FALSE(ChartWarpPoint(RaceId(i(r3)), "Cyne", i(b.id), "System 2", i(b.warpPoints[0]), "1").done);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"This warp point has already been charted by the Cyne"});
}

TEST_F(LinksTest, RemoveSysLeavesExactlyTheOtherRows) {
    const long long x = a.warpPoints[0], y = b.warpPoints[0];
    dlg.answers = {Answer::No};
    EXPECT_FALSE(RemoveSystemKnowledge(RaceId(i(r1)), "Aster", SystemId(i(a.id))).done);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(RemoveSystemKnowledge(RaceId(i(r1)), "Aster", SystemId(i(a.id))).done);
    EXPECT_EQ(n("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r1), Variant(a.id)}), 0);
    EXPECT_EQ(n("select count(*) from RaceWPSurvey r join WarpPoint w on w.WarpPointID = r.WarpPointID "
                "where r.RaceID = ? and w.SystemID = ?", {Variant(r1), Variant(a.id)}), 0);
    EXPECT_EQ(flag(r1, y, "Explored"), 0);
    EXPECT_EQ(flag(r1, y, "Charted"), 1);
    EXPECT_EQ(flag(r2, x, "Explored"), 1);  // other races untouched
    EXPECT_EQ(link(x), y);
    dlg.clear();
    EXPECT_FALSE(RemoveSystemKnowledge(RaceId(i(r1)), "Aster", SystemId()).done);
    EXPECT_FALSE(RemoveSystemKnowledge(RaceId(), "", SystemId(i(a.id))).done);
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Please select a system", "Please select a race"}));
}

TEST_F(LinksTest, OutsideSpaceMasterModeTheActionAsksThePassword) {
    logon().bSM = false;
    dlg.answers = {Answer::Yes};
    dlg.passwords = {"wrong"};
    EXPECT_FALSE(BreakWarpLink(i(a.warpPoints[0])).done);
    EXPECT_EQ(link(a.warpPoints[0]), b.warpPoints[0]);
    EXPECT_TRUE(dlg.sawText("Only the spacemaster may use this function"));
}

}  // namespace
}  // namespace vt::test
