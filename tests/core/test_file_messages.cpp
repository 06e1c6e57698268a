// What opening and writing a game file say when the file or its folder is at fault: damage is
// named damage wherever the file shows it (cut at a page boundary, cut mid-page, a damaged first
// page) and a wrong password stays a wrong password; a folder that cannot be written is named;
// a locked file is waited for once, saying so while it waits.
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/context.h"
#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/startup.h"
#include "support/fixture.h"
#include "support/shellquote.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class FileMessages : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        file = dir / "Veltrane.mdb";
        ctx().game.reset();
        fs::copy_file(file, dir / "whole.mdb");
        bytes = fs::file_size(file);
    }
    void restore() { fs::copy_file(dir / "whole.mdb", file, fs::copy_options::overwrite_existing); }
    // The error opening the file (and reading its schema) raises; none when it opens.
    std::optional<VtError> openError(const std::string& key) {
        try {
            auto db = Database::open(file.string(), key);
            return std::nullopt;
        } catch (const VtError& e) {
            return e;
        }
    }
    fs::path file;
    std::uintmax_t bytes = 0;
};

void overwrite(const fs::path& file, std::uintmax_t offset, std::size_t count) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    std::string junk(count, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xff);
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST_F(FileMessages, DamageIsNamedDamageAndAWrongPasswordStaysOne) {
    const std::string key = ctx().settings.databasePassword;
    const auto page = static_cast<std::uintmax_t>(Database::kPageSize);
    struct Case {
        const char* what;
        std::function<void()> harm;
    };
    const std::vector<Case> cases = {
        {"cut at a page boundary in the middle", [&] { fs::resize_file(file, bytes / 2 / page * page); }},
        {"cut to its first page", [&] { fs::resize_file(file, page); }},
        {"cut in the middle of a page", [&] { fs::resize_file(file, bytes - 100); }},
        {"first page overwritten", [&] { overwrite(file, 100, page - 200); }},
        {"first page zeroed", [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.write(std::string(page, '\0').data(), static_cast<std::streamsize>(page));
         }},
    };
    for (const Case& c : cases) {
        restore();
        c.harm();
        const auto e = openError(key);
        ASSERT_TRUE(e) << c.what << " opened";
        EXPECT_EQ(e->number(), err::Damaged) << c.what << ": " << e->description();
        EXPECT_NE(e->description().find("is damaged"), std::string::npos) << c.what << ": " << e->description();
        EXPECT_EQ(e->description().find("password"), std::string::npos) << c.what << ": " << e->description();
    }
    // The whole file with another password: the password is named, not damage.
    restore();
    const auto wrong = openError("not-the-password");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->number(), err::NotADatabase);
    EXPECT_NE(wrong->description().find("database password does not fit"), std::string::npos) << wrong->description();
    EXPECT_FALSE(openError(key));
}

// Each condition names its own cause: a full disk, a read that failed (never as a write), a file
// that may not be written.
TEST_F(FileMessages, EachFailureOfTheDiskNamesItsOwnCause) {
    struct Case {
        int rc, sys;
        long number;
        const char* says;
        const char* never;
    };
    for (const Case& c : {Case{SQLITE_FULL, 0, err::DiskFull, "is full", "read"},
                          Case{SQLITE_IOERR_WRITE, ENOSPC, err::DiskFull, "is full", "read"},
                          Case{SQLITE_IOERR_READ, EIO, err::CannotOpen, "could not be read (", "written"},
                          Case{SQLITE_IOERR_READ, EACCES, err::CannotOpen, "could not be read (", "written"},
                          Case{SQLITE_IOERR_SHORT_READ, 0, err::CannotOpen, "could not be read (", "written"},
                          Case{SQLITE_IOERR_WRITE, EACCES, err::NoWriteAccess, "cannot be written", "full"},
                          // A journal, log or index the disk could not make or open (SQLite tries it
                          // read-only after, and keeps that try's error, so the first one is given).
                          Case{SQLITE_CANTOPEN, ENOSPC, err::DiskFull, "is full", "folder"},
                          Case{SQLITE_CANTOPEN, EIO, err::CannotOpen, "(Input/output error)", "folder"},
                          // A file opened read-only because the disk failed to open it to write.
                          Case{SQLITE_READONLY, EIO, err::CannotOpen, "(Input/output error)", "read-only"},
                          Case{SQLITE_READONLY, EACCES, err::NoWriteAccess, "may not write there", "disk"}}) {
        SCOPED_TRACE(std::to_string(c.rc) + " " + std::to_string(c.sys));
        const auto said = machineCondition(c.rc, c.sys, file.string());
        ASSERT_TRUE(said);
        EXPECT_EQ(said->number(), c.number);
        EXPECT_EQ(said->systemError(), c.sys);
        EXPECT_NE(said->description().find(c.says), std::string::npos) << said->description();
        EXPECT_EQ(said->description().find(c.never), std::string::npos) << said->description();
    }
}

TEST_F(FileMessages, AFolderThatCannotBeWrittenIsNamed) {
    // The pair SQLite reports when the journal beside the file cannot be made.
    const auto c = machineCondition(SQLITE_CANTOPEN, ENOENT, file.string());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->number(), err::NoWriteAccess);
    EXPECT_NE(c->description().find("The folder \"" + dir.string() + "\""), std::string::npos) << c->description();
    EXPECT_NE(c->description().find("cannot be written"), std::string::npos);

    // A real folder that cannot be written (the immutable flag holds even for root). A game file
    // with a write-ahead log is read through the log's index beside it, which cannot be made.
    const auto immutable = [&](bool on) {
        return std::system(("chattr " + std::string(on ? "+i" : "-i") + " " + shellQuoted(dir.string()) + " 2>/dev/null").c_str()) == 0;
    };
    if (!immutable(true)) GTEST_SKIP() << "no way to make a folder read-only here";
    const auto opening = openError(ctx().settings.databasePassword);
    immutable(false);
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->isCondition()) << opening->description();
    EXPECT_EQ(opening->number(), err::NoWriteAccess) << opening->description();
    EXPECT_NE(opening->description().find(dir.string()), std::string::npos) << opening->description();
    // A file with a rollback journal (made by an older program) opens, and its journal cannot be made.
    auto db = Database::open(file.string(), ctx().settings.databasePassword);
    db->execute("PRAGMA journal_mode = DELETE");
    ASSERT_TRUE(immutable(true));
    try {
        Transaction t(*db, Database::Begin::Immediate);
        db->execute("INSERT INTO Game (GameName) VALUES ('x')");
        t.commit();
        ADD_FAILURE() << "a write in a folder that cannot be written was stored";
    } catch (const VtError& e) {
        EXPECT_TRUE(e.isCondition()) << e.description();
        EXPECT_EQ(e.number(), err::NoWriteAccess) << e.description();
        EXPECT_NE(e.description().find(dir.string()), std::string::npos) << e.description();
    }
    immutable(false);
}

// A file that may not be written opens to be read (SQLite falls back to reading it), and whoever
// writes or mends it hears the refused right, not a bad file descriptor (the start-up's words:
// StartUpTest.EachOpeningFailureIsToldApart).
TEST_F(FileMessages, AFileThatMayNotBeWrittenNamesTheRefusedRightWhereverItIsWritten) {
    // The immutable flag refuses the write even to root (EPERM).
    const auto immutable = [&](bool on) {
        return std::system(("chattr " + std::string(on ? "+i" : "-i") + " " + shellQuoted(file.string()) + " 2>/dev/null").c_str()) == 0;
    };
    if (!immutable(true)) GTEST_SKIP() << "no way to make a file read-only here";
    const std::string key = ctx().settings.databasePassword;
    try {
        auto db = Database::open(file.string(), key);
        EXPECT_EQ(db->readOnlyError(), EPERM);
        EXPECT_GT(db->scalar("SELECT count(*) FROM sqlite_master").toLongOr(0), 0) << "it is read as it is";
        try {
            db->execute("INSERT INTO Game (GameName) VALUES ('x')");
            ADD_FAILURE() << "a write to a file that may not be written was stored";
        } catch (const VtError& e) {
            EXPECT_TRUE(e.isCondition()) << e.description();
            EXPECT_EQ(e.number(), err::NoWriteAccess) << e.description();
            EXPECT_NE(e.description().find("may not write there"), std::string::npos) << e.description();
        }
        db.reset();
        // A connection to mend writes or is refused at once.
        try {
            auto mend = Database::openToMend(file.string(), key);
            ADD_FAILURE() << "a file that may not be written was opened to mend";
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::NoWriteAccess) << e.description();
        }
    } catch (...) {
        immutable(false);
        throw;
    }
    immutable(false);
}

std::vector<std::string> notices;

TEST_F(FileMessages, ALockedFileIsWaitedForOnceSayingSo) {
    auto holder = Database::open(file.string(), ctx().settings.databasePassword);
    holder->execute("PRAGMA locking_mode = EXCLUSIVE");
    holder->execute("BEGIN EXCLUSIVE");
    const int wait = 400;
    Database::setDefaultBusyTimeout(wait);
    notices.clear();
    Database::setWaitNotice([](const std::string& text) { notices.push_back(text); });
    const auto start = std::chrono::steady_clock::now();
    const auto e = openError(ctx().settings.databasePassword);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    Database::setWaitNotice(nullptr);
    Database::setDefaultBusyTimeout(Database::kBusyTimeoutMs);
    holder->execute("COMMIT");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::Locked) << e->description();
    EXPECT_GE(took, wait);
    // A second wait would say so again (each says so once it has lasted a while): the count
    // tells it, not the time taken, which a loaded machine stretches.
    ASSERT_EQ(notices.size(), 1u) << "waited more than once";
    EXPECT_EQ(notices[0].rfind("Waiting for another copy of the program or another program to release the database", 0), 0u)
        << notices[0];
    EXPECT_NE(notices[0].find("Veltrane.mdb"), std::string::npos);
}

TEST_F(FileMessages, TheBudgetedPageCheckFindsDamageAndStopsWhenItsPagesAreRead) {
    // A damaged page deep in the file: the root of the table made last.
    auto db = Database::open(file.string(), ctx().settings.databasePassword);
    const auto root = db->scalar("SELECT max(rootpage) FROM sqlite_master WHERE type = 'table'").toLongLong();
    db.reset();
    overwrite(file, static_cast<std::uintmax_t>(root - 1) * Database::kPageSize + 200, 1000);
    // A game file within the budget is read whole from whichever tree the check starts at, however
    // long the reading takes (a busy machine once missed the page when the budget was time).
    for (int start = 0; start < 20; ++start) {
        db = Database::open(file.string(), ctx().settings.databasePassword);
        ASSERT_LT(db->scalar("PRAGMA page_count").toLongLong(), kStartupPageCheck);
        try {
            checkPages(*db, kStartupPageCheck);
            ADD_FAILURE() << "the damaged page went unnoticed at start " << start;
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::Damaged) << e.description();
        }
    }
    // No pages at all: nothing is read, nothing is claimed.
    EXPECT_NO_THROW(checkPages(*db, 0u));
}

}  // namespace
}  // namespace vt::test
