// The change notice: what an action stored is announced by table and id once it has committed,
// never what was rolled back; windows hear of it when control is back in the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/action.h"
#include "core/changes.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

class ChangesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forgetUnannounced();
        token = listenForChanges({"Game", "Race"}, [this](const Changes& c) {
            heard.push_back(c);
            heldWhileHeard = heldWhileHeard || transactionHeld();
        });
    }
    void TearDown() override {
        stopListening(token);
        DbTest::TearDown();
    }
    int64_t addGame(const char* name) {
        db().execute("insert into Game (GameName) values (?)", {Variant(name)});
        return db().lastInsertId();
    }
    int token = 0;
    std::vector<Changes> heard;
    bool heldWhileHeard = false;
};

TEST_F(ChangesTest, ACommittedActionIsAnnouncedByTableAndIdAndARolledBackOneNever) {
    int64_t id = 0;
    int fleets = 0;
    const int other = listenForChanges({"Fleet"}, [&](const Changes&) { ++fleets; });
    ASSERT_TRUE(runAction("cmdSave", [&] {
        id = addGame("Saved");
        EXPECT_TRUE(heard.empty());  // nothing before the commit
    }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heldWhileHeard);  // listeners read the stored state in actions of their own
    EXPECT_TRUE(heard[0].touches("game"));
    EXPECT_TRUE(heard[0].touchesRow("Game", id));
    EXPECT_FALSE(heard[0].touchesRow("Game", id + 1));
    EXPECT_EQ(heard[0].ids("GAME"), std::vector<int64_t>{id});
    EXPECT_EQ(fleets, 0);

    heard.clear();
    EXPECT_FALSE(runAction("cmdSave", [&] {
        addGame("Lost");
        throw std::runtime_error("later failure");
    }));
    EXPECT_TRUE(heard.empty());
    // Nor does the next action announce what the failed one had written.
    ASSERT_TRUE(runAction("cmdSave", [&] { db().execute("update Race set RaceName = 'x' where 0"); }));
    EXPECT_TRUE(heard.empty());
    stopListening(other);
}

TEST_F(ChangesTest, InnerActionsWaitForTheOuterOneButAWindowsOwnSavesDoNot) {
    // Nested: announced once, when the outer action has stored everything.
    ASSERT_TRUE(runAction("outer", [&] {
        EXPECT_TRUE(runAction("inner", [&] { addGame("Inner"); }));
        EXPECT_TRUE(heard.empty());
        addGame("Outer");
    }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ids("Game").size(), 2u);

    // A window opened mid-action stores its own saves at once, so they are announced at once and
    // stay announced when the calling action then fails.
    heard.clear();
    int64_t saved = 0;
    EXPECT_FALSE(runAction("mnuGame", [&] {
        db().scalar("select count(*) from Game");
        outsideAction([&] { EXPECT_TRUE(runAction("cmdUpdate", [&] { saved = addGame("Window"); })); });
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FALSE(heldWhileHeard);
        addGame("Undone");
        throw std::runtime_error("later failure");
    }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ids("Game"), std::vector<int64_t>{saved});
}

TEST_F(ChangesTest, WholeTableDeletesAndLargeChangesCountAsTheWholeTable) {
    for (int i = 0; i < 3; ++i) addGame("Old");
    forgetUnannounced();
    // SQLite would empty a table in one step without reporting its rows.
    ASSERT_TRUE(runAction("cmdDeleteAll", [&] { db().execute("delete from Game"); }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ids("Game").size(), 3u);

    heard.clear();
    ASSERT_TRUE(runAction("cmdMany", [&] {
        for (std::size_t i = 0; i <= Changes::kMaxIds; ++i) addGame("Many");
    }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ids("Game").empty());
    EXPECT_TRUE(heard[0].touchesRow("Game", 123456));
    // A schema table is still dropped (the row-by-row delete must not skip it).
    ASSERT_TRUE(runAction("cmdDrop", [&] {
        db().execute("create table Scratch (ID integer primary key)");
        db().execute("drop table Scratch");
    }));
    EXPECT_FALSE(db().hasTable("Scratch"));
}

// The count a step compares to know whether a table it read was written since: every row a
// statement of the connection changed, in or out of a transaction, stored or rolled back, and no
// temporary table's.
TEST_F(ChangesTest, RowWritesCountEveryRowOfATableChangedThroughTheConnection) {
    const long long games = db().rowWrites("Game"), races = db().rowWrites("Race");
    addGame("One");
    addGame("Two");
    db().execute("update Game set GameName = 'Both' where GameName in ('One', 'Two')");
    EXPECT_EQ(db().rowWrites("Game"), games + 4);
    EXPECT_EQ(db().rowWrites("gAmE"), games + 4) << "the name compares without regard to case";
    EXPECT_FALSE(runAction("cmdUndone", [&] {
        db().execute("delete from Game where GameName = 'Both'");  // row by row, not emptied at once
        throw std::runtime_error("rolled back");
    }));
    EXPECT_EQ(db().rowWrites("Game"), games + 6) << "rows written and rolled back were still written";
    db().execute("update Game set GameName = 'None' where 0");
    db().execute("create temp table Scratch (ID integer primary key)");
    db().execute("insert into temp.Scratch (ID) values (1), (2)");
    db().execute("delete from temp.Scratch");
    EXPECT_EQ(db().rowWrites("Game"), games + 6);
    EXPECT_EQ(db().rowWrites("Scratch"), 0);
    // An attached file's table of the same name is not the game's, before or after the game's own.
    db().execute("attach database ':memory:' as other");
    db().execute("create table other.Game (GameID integer primary key, GameName text)");
    db().execute("insert into other.Game (GameName) values ('Elsewhere')");
    EXPECT_EQ(db().rowWrites("Game"), games + 6);
    addGame("Three");
    db().execute("update other.Game set GameName = 'Still elsewhere'");
    EXPECT_EQ(db().rowWrites("Game"), games + 7);
    db().execute("detach database other");
    EXPECT_EQ(db().rowWrites("Race"), races);
}

TEST_F(ChangesTest, WindowsHearOnceTheEventIsDoneTogetherAndOnlyWhileTheyLive) {
    auto owner = std::make_unique<QObject>();
    std::vector<Changes> window;
    ui::onRecordsChanged(owner.get(), {"Race"}, [&](const Changes& c) { window.push_back(c); });
    const int64_t race = insert("Race", {{"RaceName", "A"}});
    forgetUnannounced();
    ASSERT_TRUE(runAction("cmdSave", [&] { addGame("Game only"); }));
    ASSERT_TRUE(runAction("cmdSave", [&] { db().execute("update Race set RaceName = 'B' where RaceID = ?", {Variant(race)}); }));
    ASSERT_TRUE(runAction("cmdSave", [&] { db().execute("update Race set RaceName = 'C' where RaceID = ?", {Variant(race)}); }));
    EXPECT_TRUE(window.empty());  // not in the middle of the command that wrote
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].ids("Race"), std::vector<int64_t>{race});
    EXPECT_FALSE(window[0].touches("Game"));
    EXPECT_GT(window[0].serial(), 0u);
    EXPECT_EQ(window[0].serial(), announcementSerial());

    owner.reset();
    ASSERT_TRUE(runAction("cmdSave", [&] { db().execute("update Race set RaceName = 'D' where RaceID = ?", {Variant(race)}); }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.size(), 1u);
}

}  // namespace
}  // namespace vt::test

// Rows added one after another to the same table, in any case of its name, stay with it; a copy
// keeps its own rows (adding to it leaves the original as it was).
TEST(ChangesSet, RowsOfATableStayTogetherAndACopyKeepsItsOwn) {
    Changes a;
    a.add("Ship", 1);
    a.add("ship", 2);
    a.add("Fleet", 7);
    a.add("Ship", 3);
    EXPECT_EQ(a.ids("SHIP"), (std::vector<int64_t>{1, 2, 3}));
    Changes b = a;
    b.add("Ship", 4);
    b.add("Race", 5);
    EXPECT_EQ(a.ids("Ship"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_FALSE(a.touches("Race"));
    EXPECT_EQ(b.ids("Ship"), (std::vector<int64_t>{1, 2, 3, 4}));
    a.clear();
    a.add("Ship", 9);
    EXPECT_EQ(a.ids("Ship"), (std::vector<int64_t>{9}));
    Changes c = std::move(b);
    c.add("Ship", 6);
    EXPECT_EQ(c.ids("Ship"), (std::vector<int64_t>{1, 2, 3, 4, 6}));
}
