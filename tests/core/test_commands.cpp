// Running a command: the list's right, the command's check, its writes in one transaction.
#include <gtest/gtest.h>

#include <unordered_map>

#include "core/command.h"
#include "core/context.h"
#include "core/db/database.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

using namespace vt;

namespace {

// Writes a note on the game's row, then fails when told to. Borrows the name of a listed
// referee command; `name` swaps in one the list lacks.
template <const char* name>
struct Note {
    static constexpr const char* command = name;
    RaceAccess access;
    std::string refusal;
    bool failAfterWriting = false;
    NamedRows rows() const { return {}; }  // the game's row, which no race owns
    CommandRefusal check() const { return refusal.empty() ? CommandRefusal() : refusal; }
    void apply() {
        ctx().game->execute("UPDATE Game SET GameName = 'Noted'");
        if (failAfterWriting) throw VtError(5, kProgramSource, "broken");
    }
};
constexpr char kListed[] = "races.deleteRace";
constexpr char kUnlisted[] = "nowhere.unlisted";

class Commands : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        setCurrentGameId(GameId(test::build::game(db()).name("Plain").insert()));
    }
    std::string name() { return db().scalar("SELECT GameName FROM Game").toText(); }
};

TEST_F(Commands, RunChecksTheListsRightThenTheCheckAndWritesInOneTransaction) {
    Note<kListed> n{test::playerOf(1), {}, false};
    EXPECT_EQ(run(n).refusal, kRefereeOnly);  // a referee command refused to a player
    n.access = test::spaceMaster();
    n.refusal = "Choose a fleet first";
    const CommandResult refused = run(n);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.refusal, "Choose a fleet first");
    EXPECT_TRUE(dlg.shown.empty());  // the window shows a refusal, run does not
    n.refusal.clear();
    n.failAfterWriting = true;
    const CommandResult failed = run(n);
    EXPECT_FALSE(failed.done || failed.refused());
    EXPECT_EQ(name(), "Plain");  // rolled back, the error box shown
    EXPECT_FALSE(dlg.shown.empty());
    n.failAfterWriting = false;
    EXPECT_TRUE(run(n).done);
    EXPECT_EQ(name(), "Noted");
}

TEST_F(Commands, ACommandTheListLacksRunsForNobody) {
    Note<kUnlisted> n{test::spaceMaster(), {}, false};
    EXPECT_FALSE(rightOf(kUnlisted));
    EXPECT_FALSE(run(n).done);
    EXPECT_EQ(name(), "Plain");
    EXPECT_NE(dlg.lastMessage().find("not in the command list"), std::string::npos);
}

TEST(Ids, RealMeansAStoredRecordAndIdsKeyHashMaps) {
    for (auto [v, real] : {std::pair{1, true}, std::pair{0, false}, std::pair{-1, false}}) EXPECT_EQ(FleetId(v).real(), real) << v;
    std::unordered_map<FleetId, int> m{{FleetId(3), 1}, {FleetId(4), 2}};
    EXPECT_EQ(m.at(FleetId(4)), 2);
    EXPECT_FALSE(m.count(FleetId(5)));
}

}  // namespace
