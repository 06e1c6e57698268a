// Saving: a commit that cannot get its lock, the two databases of one action, windows opened
// while an action runs, and the machine's own conditions (full disk, read-only file).
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "core/action.h"
#include "core/context.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class SaveTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A lock held by the test never frees itself: fail at once rather than wait.
        db().setBusyTimeout(0);
        report().setBusyTimeout(0);
    }
    // A second connection reading inside a transaction, as another copy of the program would.
    std::shared_ptr<Database> reader(Database& of, const std::optional<std::string>& key) {
        auto r = Database::open(of.path(), key);
        r->begin();
        r->scalar("select count(*) from sqlite_master");
        return r;
    }
    long long games(Database& d) { return d.scalar("select count(*) from Game where GameName = 'Saved'").toLong(); }
    long long reportRows(Database& d) { return d.scalar("select count(*) from ReportOOB").toLong(); }
    void save() {
        db().execute("insert into Game (GameName) values ('Saved')");
        report().execute("insert into ReportOOB (DatagroupName) values ('Saved')");
    }
};

// With the game file's write-ahead log a reader holds back no save: it goes on reading the game
// as it was when it began, and sees the save once it begins again.
TEST_F(SaveTest, AReaderHoldsBackNoSave) {
    ASSERT_TRUE(db().writesAhead());
    auto other = reader(db(), ctx().settings.databasePassword);
    EXPECT_TRUE(runAction("cmdSave", [&] { save(); }));
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(games(db()), 1);
    EXPECT_EQ(games(*other), 0);
    other->rollback();
    EXPECT_EQ(games(*other), 1);
}

// In the rollback journal's way (a file made by an older program, until the program opens it) a
// reader holds back a commit.
TEST_F(SaveTest, CommitBlockedByAReaderSavesNothingAndTheNextActionSucceeds) {
    db().execute("PRAGMA journal_mode = DELETE");
    auto other = reader(db(), ctx().settings.databasePassword);
    EXPECT_FALSE(runAction("cmdSave", [&] { save(); }));
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].kind, "message");
    EXPECT_EQ(dlg.shown[0].title, "");
    EXPECT_NE(dlg.shown[0].text.find("is in use by another copy of the program"), std::string::npos) << dlg.shown[0].text;
    EXPECT_NE(dlg.shown[0].text.find("was not saved"), std::string::npos);
    EXPECT_FALSE(dlg.sawText("Please report this error"));
    // Nothing half-saved in either database, and the connections are usable again.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(report().transactionDepth(), 0);
    EXPECT_EQ(games(*other), 0);
    other->rollback();
    EXPECT_EQ(games(db()), 0);
    EXPECT_EQ(reportRows(report()), 0);

    dlg.clear();
    EXPECT_TRUE(runAction("cmdSave", [&] { save(); }));
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(games(db()), 1);
    EXPECT_EQ(reportRows(report()), 1);
    // Another connection sees the save.
    EXPECT_EQ(games(*Database::open(db().path(), ctx().settings.databasePassword)), 1);
}

TEST_F(SaveTest, GameDatabaseIsStoredFirstAndTheReportSideMayBeLost) {
    auto other = reader(report(), std::nullopt);
    EXPECT_FALSE(runAction("cmdSave", [&] { save(); }));
    other->rollback();
    EXPECT_EQ(games(db()), 1);
    EXPECT_EQ(reportRows(report()), 0);
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_NE(dlg.messages()[0].find("The changes to the game database were saved."), std::string::npos);
    EXPECT_EQ(report().transactionDepth(), 0);
    dlg.clear();
    EXPECT_TRUE(runAction("cmdSave", [&] { report().execute("insert into ReportOOB (DatagroupName) values ('x')"); }));
    EXPECT_EQ(reportRows(report()), 1);
}

TEST_F(SaveTest, DirectTransactionCommitFailureLeavesTheConnectionUsable) {
    db().execute("PRAGMA journal_mode = DELETE");  // where a reader holds back a commit
    auto other = reader(db(), ctx().settings.databasePassword);
    Transaction t(db());
    Transaction inner(db());
    db().execute("insert into Game (GameName) values ('Saved')");
    inner.commit();
    try {
        t.commit();
        FAIL() << "commit succeeded under a reader";
    } catch (const VtError& e) {
        EXPECT_TRUE(e.isCondition());
        EXPECT_EQ(e.number(), err::Locked);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    other->rollback();
    EXPECT_EQ(games(db()), 0);
    Transaction again(db());  // would fail with "cannot start a transaction within a transaction"
    db().execute("insert into Game (GameName) values ('Saved')");
    again.commit();
    EXPECT_EQ(games(db()), 1);
}

TEST_F(SaveTest, WindowsNeverOpenInsideATransactionAndMessagesAfterWritesWait) {
    dlg.answers = {Answer::Yes};
    dlg.inputs = {std::string("typed")};
    bool ok = runAction("cmdAsk", [&] {
        db().scalar("select count(*) from Game");
        EXPECT_EQ(db().transactionDepth(), 1);
        EXPECT_TRUE(dialogs().yesNo("Go on?"));  // the scripted dialogs fail on a held transaction
        EXPECT_EQ(dialogs().inputText("Name?").value_or(""), "typed");
        EXPECT_EQ(db().transactionDepth(), 1);  // the action goes on in a new transaction
        db().execute("insert into Game (GameName) values ('Saved')");
        dialogs().message("Done");  // after a write: shown once the action has ended
        EXPECT_TRUE(dlg.messages().empty());
        db().execute("insert into Game (GameName) values ('Saved')");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Done"});
    EXPECT_EQ(games(db()), 2);

    // A failing action shows its held-back messages, then the error box.
    dlg.clear();
    EXPECT_FALSE(runAction("cmdFail", [&] {
        db().execute("insert into Game (GameName) values ('Saved')");
        dialogs().message("Written");
        throw std::runtime_error("later failure");
    }));
    ASSERT_EQ(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[0].text, "Written");
    EXPECT_EQ(dlg.shown[1].title, "Error in cmdFail");
    EXPECT_EQ(games(db()), 2);
}

TEST_F(SaveTest, MessagesOfAnActionRunFromAWindowShowWhenItEnds) {
    bool ok = runAction("mnuGame", [&] {
        db().scalar("select count(*) from Game");
        outsideAction([&] {
            EXPECT_FALSE(transactionHeld());
            EXPECT_TRUE(runAction("cmdUpdate", [&] {
                db().execute("insert into Game (GameName) values ('Saved')");
                dialogs().message("Game saved");
            }));
            // The window's action has ended: its message is not held until the window closes.
            EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Game saved"});
        });
        EXPECT_EQ(db().transactionDepth(), 1);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Game saved"});
    EXPECT_EQ(games(db()), 1);
}

// Another copy of the program saves while this one's question is open.
struct SavingWhileAsked : test::ScriptedDialogs {
    std::shared_ptr<Database> other;
    bool yesNo(const std::string& text, const std::string& title) override {
        other->execute("insert into Game (GameName) values ('Saved')");
        return ScriptedDialogs::yesNo(text, title);
    }
};

TEST_F(SaveTest, AnotherCopyCanSaveWhileAQuestionIsOpen) {
    SavingWhileAsked asking;
    asking.other = Database::open(db().path(), ctx().settings.databasePassword);
    asking.other->setBusyTimeout(0);
    asking.answers = {Answer::Yes};
    ctx().dialogs = &asking;
    bool ok = runAction("cmdAsk", [&] {
        db().scalar("select count(*) from Game");  // a read lock until the window opens
        EXPECT_TRUE(dialogs().yesNo("Go on?"));
        EXPECT_EQ(games(db()), 1);
    });
    ctx().dialogs = &dlg;
    EXPECT_TRUE(ok);
    EXPECT_TRUE(asking.messages().empty());
    EXPECT_EQ(games(db()), 1);
}

// Another copy of the program holds the write lock until the save is seen waiting for it. A save
// that reads before it writes waits it out (the action took the write lock when it began) instead
// of failing at once.
Database* otherCopy = nullptr;
int waitsSeen = 0;
TEST_F(SaveTest, ASaveWaitsOutAnotherCopysWriteLock) {
    db().setBusyTimeout(Database::kBusyTimeoutMs);
    auto other = Database::open(db().path(), ctx().settings.databasePassword);
    other->begin(Database::Begin::Immediate);
    other->execute("insert into Game (GameName) values ('Other')");
    otherCopy = other.get();
    waitsSeen = 0;
    // Said once the save has waited a while: the other copy's action then ends.
    Database::setWaitNotice([](const std::string&) {
        ++waitsSeen;
        if (otherCopy && otherCopy->transactionDepth() > 0) otherCopy->commit();
    });
    const bool ok = runAction("cmdSave", [&] {
        const long long before = games(db());
        db().execute("insert into Game (GameName) values ('Saved')");
        EXPECT_EQ(games(db()), before + 1);
    });
    Database::setWaitNotice(nullptr);
    otherCopy = nullptr;
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dlg.shown.empty()) << (dlg.shown.empty() ? "" : dlg.shown[0].text);
    EXPECT_EQ(waitsSeen, 1) << "the save waited for the other copy";
    EXPECT_EQ(games(db()), 1);
    EXPECT_EQ(db().scalar("select count(*) from Game where GameName = 'Other'").toLong(), 1);
}

TEST_F(SaveTest, FullDiskAndReadOnlyDatabaseSaySoPlainly) {
    struct Case {
        std::function<void()> setup;
        const char* says;
    };
    const Case cases[] = {
        {[&] { db().execute("PRAGMA max_page_count = " + db().scalar("PRAGMA page_count").toText()); },
         "is full, so the change was not saved"},
        {[&] { db().execute("PRAGMA query_only = 1"); }, "cannot be written"},
    };
    const std::string big(200000, 'x');
    for (const auto& c : cases) {
        dlg.clear();
        c.setup();
        EXPECT_FALSE(runAction("cmdSave", [&] {
            db().execute("insert into Game (GameName, SMPassword) values ('Saved', ?)", {Variant(big)});
        })) << c.says;
        ASSERT_EQ(dlg.shown.size(), 1u) << c.says;
        EXPECT_NE(dlg.shown[0].text.find(c.says), std::string::npos) << dlg.shown[0].text;
        EXPECT_NE(dlg.shown[0].text.find("Veltrane.mdb"), std::string::npos) << dlg.shown[0].text;
        EXPECT_FALSE(dlg.sawText("Please report this error"));
        db().execute("PRAGMA query_only = 0");
        db().execute("PRAGMA max_page_count = 1073741823");
        EXPECT_EQ(games(db()), 0);
    }
}

TEST(MachineConditionTest, SystemErrorsNameTheFolderOrTheDisk) {
    const std::string path = "/srv/games/Veltrane.mdb";
    struct Case {
        int rc, sys;
        long number;
        const char* says;
    };
    const Case cases[] = {
        {10 /* SQLITE_IOERR */, ENOSPC, err::DiskFull, "The disk holding \"/srv/games/Veltrane.mdb\" is full"},
        {13 /* SQLITE_FULL */, 0, err::DiskFull, "is full"},
        {14 /* SQLITE_CANTOPEN */, EACCES, err::NoWriteAccess, "the folder \"/srv/games\""},
        {10, EROFS, err::NoWriteAccess, "is read-only"},
        {8 /* SQLITE_READONLY */, 0, err::NoWriteAccess, "cannot be written"},
        {5 /* SQLITE_BUSY */, 0, err::Locked, "in use by another copy"},
        {10, EIO, err::SaveFailed, "could not be written"},
        {11 /* SQLITE_CORRUPT */, 0, err::Damaged, "is damaged"},
    };
    for (const auto& c : cases) {
        auto e = machineCondition(c.rc, c.sys, path);
        ASSERT_TRUE(e) << c.rc << "/" << c.sys;
        EXPECT_TRUE(e->isCondition());
        EXPECT_EQ(e->number(), c.number) << c.says;
        EXPECT_NE(e->description().find(c.says), std::string::npos) << e->description();
    }
    // Faults of the program keep the standard error box.
    EXPECT_FALSE(machineCondition(1 /* SQLITE_ERROR */, 0, path));
    EXPECT_FALSE(machineCondition(19 /* SQLITE_CONSTRAINT */, 0, path));
}

}  // namespace
