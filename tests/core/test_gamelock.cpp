// The game held against other programs: the locks SQLite takes on the open file survive this
// process reading the file itself, vtdb's writers are kept out while the program holds the game,
// and a file replaced under an open game is never written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <sqlite3.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamelock.h"
#include "core/startup.h"
#include "core/db/pagecheck.h"
#include "core/keptmonths.h"
#include "core/monthwatch.h"
#include "support/fixture.h"
#include "support/shellquote.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

// Whether a lock of this process (SQLite's SHARED on the file's shared range) is seen by another
// description of the file: an OFD lock query conflicts with this process's own POSIX locks. The
// probe stays open until the end of the test so its own close drops nothing mid-way.
class SharedLockProbe {
public:
    explicit SharedLockProbe(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~SharedLockProbe() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool heldHere() const {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000000 + 2;  // SQLite's shared range
        l.l_len = 510;
        if (::fcntl(fd_, F_OFD_GETLK, &l) != 0) return false;
        return l.l_type != F_UNLCK;
    }

private:
    int fd_;
};

class HeldGame : public DbTest {
protected:
    // The test's game opened again as the program opens it, and the bytes of a month kept of it.
    std::string reopenedWithAKeptMonth();
};

TEST_F(HeldGame, ReadingTheOpenFileItselfKeepsTheConnectionsLocks) {
    Database& game = db();
    ASSERT_TRUE(game.writesAhead());
    (void)game.scalar("SELECT count(*) FROM Game");
    const SharedLockProbe probe(game.path());
    ASSERT_TRUE(probe.heldHere()) << "an open connection to a file with a log holds its shared lock";
    // Each reads the file through a descriptor of its own, as the damage messages and a second
    // connection do.
    (void)months::checkFilePages(game.path(), ctx().settings.databasePassword);
    EXPECT_TRUE(probe.heldHere()) << "the page check of the file";
    (void)PageKeys::saltOf(game.path());
    EXPECT_TRUE(probe.heldHere()) << "its salt";
    { auto again = game.openAgain(); }
    EXPECT_TRUE(probe.heldHere()) << "a second connection opened and closed";
}

// Who may take the game while whom holds it: copies of the program share it, vtdb's commands share
// it, and neither side gets it while the other holds it; dropped, it is free again.
TEST_F(HeldGame, TheProgramAndVtdbKeepEachOtherOut) {
    using By = GameHold::By;
    const std::string file = db().path();
    struct Case {
        By holder, taker;
        bool refused;
        const char* says;
    };
    for (const Case& c : {Case{By::Program, By::Program, false, ""}, Case{By::Vtdb, By::Vtdb, false, ""},
                          Case{By::Program, By::Vtdb, true, "is open in the program, so nothing was changed: close the game in the program first"},
                          Case{By::Vtdb, By::Program, true, "is being written by vtdb"}}) {
        auto held = GameHold::take(file, c.holder);
        ASSERT_TRUE(held);
        EXPECT_EQ(GameHold::heldByProgram(file), c.holder == By::Program);
        try {
            auto second = GameHold::take(file, c.taker);
            EXPECT_FALSE(c.refused) << c.says;
            EXPECT_TRUE(second);
        } catch (const VtError& e) {
            EXPECT_TRUE(c.refused) << e.description();
            EXPECT_EQ(e.number(), err::Locked);
            EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
            EXPECT_NE(e.description().find(file), std::string::npos) << e.description();
        }
        held.reset();
        EXPECT_FALSE(GameHold::heldByProgram(file));
        EXPECT_TRUE(GameHold::take(file, c.taker));
    }
}

// The program holds the game it opens for as long as it has it, whatever it reads of the file.
TEST_F(HeldGame, TheOpenGameIsHeldUntilItCloses) {
    const std::string file = db().path();
    ctx().game.reset();
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    (void)months::checkFilePages(file, ctx().settings.databasePassword);
    EXPECT_THROW(GameHold::take(file, GameHold::By::Vtdb), VtError);
    ctx().game.reset();
    EXPECT_TRUE(GameHold::take(file, GameHold::By::Vtdb));
    // While vtdb writes it, the program does not open it.
    const auto vtdb = GameHold::take(file, GameHold::By::Vtdb);
    const auto refused = openGameDatabase(file);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("is being written by vtdb"), std::string::npos) << *refused;
    EXPECT_FALSE(ctx().game);
}

// A folder that holds no game gets no lock file of it: nothing is held, and nothing left behind.
TEST_F(HeldGame, NoGameNoLockFile) {
    const fs::path empty = fs::path(db().path()).parent_path() / "no-game";
    fs::create_directories(empty);
    const std::string file = (empty / "Veltrane.mdb").string();
    EXPECT_FALSE(GameHold::take(file, GameHold::By::Vtdb));
    EXPECT_FALSE(GameHold::take(file, GameHold::By::Program));
    EXPECT_FALSE(GameHold::heldByProgram(file));
    EXPECT_TRUE(fs::is_empty(empty)) << fs::directory_iterator(empty)->path();
    fs::remove_all(empty);
}

std::string bytesOf(const fs::path& file) {
    std::string out;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

std::string HeldGame::reopenedWithAKeptMonth() {
    const std::string file = db().path();
    ctx().game.reset();
    EXPECT_EQ(openGameDatabase(file), std::nullopt);
    if (!ctx().game) return {};
    Database& game = *ctx().game;
    const auto gameID = GameId(static_cast<int32_t>(game.scalar("SELECT min(GameID) FROM Game").toLongOr(0)));
    return bytesOf(months::keep(game, months::gameOf(game, gameID, ctx().settings.databasePassword), 1, false).file);
}

// A file moved over the open game: no save of the old connection goes anywhere, and closing it
// writes nothing of the old file into the new one (neither its mark nor its log's pages).
TEST_F(HeldGame, AFileReplacedUnderTheOpenGameIsNeverWritten) {
    const std::string file = db().path();
    ctx().game.reset();
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    Database& old = *ctx().game;
    // Pages of the old file in its log, not yet in the file.
    old.execute("UPDATE Game SET GameName = 'before'");
    EXPECT_FALSE(old.replacedUnderIt());
    const fs::path other = dir / "other.mdb";
    fs::copy_file(file, other);
    fs::rename(other, file);
    const std::string replaced = bytesOf(file);
    EXPECT_TRUE(old.replacedUnderIt());
    EXPECT_TRUE(replacedElsewhere()) << "the caption says so";
    try {
        Transaction t(old);
        old.execute("UPDATE Game SET GameName = 'after'");
        t.commit();
        ADD_FAILURE() << "a save into the replaced file went through";
    } catch (const VtError& e) {
        EXPECT_TRUE(e.isCondition());
        EXPECT_NE(e.description().find("was replaced or removed by another program"), std::string::npos) << e.description();
    }
    ctx().game.reset();
    EXPECT_EQ(bytesOf(file), replaced);
    // Nor is the old log read into it.
    EXPECT_EQ(Database::open(file, ctx().settings.databasePassword)->scalar("SELECT count(*) FROM Game WHERE GameName IN ('before', 'after')").toLongOr(-1), 0);
    // A file removed under it: the same.
    fs::copy_file(dir / "Report.mdb", dir / "spare.mdb");
    auto gone = Database::open((dir / "spare.mdb").string(), std::nullopt);
    fs::remove(dir / "spare.mdb");
    EXPECT_TRUE(gone->replacedUnderIt());
    EXPECT_THROW(gone->begin(Database::Begin::Immediate), VtError);
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Into the same file (its inode stays), as a copy put over it by hand is written.
    FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    fs::resize_file(file, bytes.size());
}

// Another copy of the program writes the file through its log: its commits, its checkpoints and
// its close are no change made under the game, which goes on saving.
TEST_F(HeldGame, AnotherCopysWritesAreNoChangeUnderTheGame) {
    const std::string file = db().path();
    ctx().game.reset();
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    Database& mine = *ctx().game;
    const auto save = [&](const char* name) {
        Transaction t(mine);
        mine.execute("UPDATE Game SET GameName = ?", {Variant(std::string(name))});
        t.commit();
    };
    save("mine");
    auto other = mine.openAgain();
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    for (const Step& s : {Step{"a commit", [&] { other->execute("UPDATE Game SET GameName = 'other'"); }},
                          Step{"its passive checkpoint", [&] { sqlite3_wal_checkpoint_v2(other->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }},
                          Step{"a commit that grows the file", [&] { other->execute("CREATE TABLE Grown (x BLOB)"), other->execute("INSERT INTO Grown VALUES (zeroblob(200000))"); }},
                          Step{"its full checkpoint", [&] { other->checkpoint(); }},
                          Step{"its close", [&] { other.reset(); }}}) {
        EXPECT_FALSE(mine.replacedUnderIt()) << s.what;
        s.run();
        EXPECT_FALSE(mine.replacedUnderIt()) << "after " << s.what;
        EXPECT_NO_THROW(save(s.what)) << s.what;
    }
}

// Another program (the library's own shell here) commits and empties the log into the file while
// this copy sits idle; this copy's next write starts the log again, over the frames that told
// the other's checkpoint apart from a copy put in place. Still no change under the game.
TEST_F(HeldGame, AnotherProgramsCheckpointBeforeThisCopyStartsTheLogAgainIsNoChange) {
    const std::string file = db().path();
    ctx().game.reset();
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    Database& mine = *ctx().game;
    mine.execute("CREATE TABLE Mine (x)");  // the first page into the log
    const std::string shell = "sqlcipher " + shellQuoted(file) + " >/dev/null 2>&1";
    FILE* other = ::popen(shell.c_str(), "w");
    ASSERT_NE(other, nullptr);
    std::string password = ctx().settings.databasePassword;
    for (std::size_t at = 0; (at = password.find('\'', at)) != std::string::npos; at += 2) password.insert(at, 1, '\'');
    std::fprintf(other, "PRAGMA key = '%s';\nPRAGMA cipher_page_size = %d;\nINSERT INTO Mine VALUES (1);\nPRAGMA wal_checkpoint(TRUNCATE);\n", password.c_str(), Database::kPageSize);
    ASSERT_EQ(::pclose(other), 0);
    ASSERT_EQ(fs::file_size(file + "-wal"), 0u) << "the other program's checkpoint emptied the log";
    EXPECT_NO_THROW(mine.execute("INSERT INTO Mine VALUES (2)"));
    EXPECT_FALSE(mine.replacedUnderIt());
    EXPECT_EQ(mine.scalar("SELECT count(*) FROM Mine").toLongOr(0), 2) << "the other program's row and this copy's";
}

// A copy put over the open game in place (the same file, other pages): the game notices it
// before its next save, saves nothing into it, and closing writes none of its log into it.
TEST_F(HeldGame, AFileChangedInPlaceUnderTheOpenGameIsNeverWritten) {
    const std::string file = db().path();
    // A kept month, put over the game by hand once the game has moved on, in itself and in its log.
    const std::string copy = reopenedWithAKeptMonth();
    ASSERT_TRUE(ctx().game);
    Database& old = *ctx().game;
    old.execute("UPDATE Game SET GameName = 'checkpointed'");
    old.checkpoint();
    old.execute("UPDATE Game SET GameName = 'before'");
    old.execute("CREATE TABLE Later (x BLOB)");
    old.execute("INSERT INTO Later VALUES (zeroblob(100000))");
    ASSERT_FALSE(old.replacedUnderIt());
    writeBytes(file, copy);
    EXPECT_TRUE(old.replacedUnderIt());
    EXPECT_TRUE(replacedElsewhere());
    {
        // Once found, it stays so: the log moving afterwards (as another copy's write moves it)
        // explains nothing of the change.
        const std::string log = file + "-wal";
        struct stat st {};
        ASSERT_EQ(::stat(log.c_str(), &st), 0);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec += 7;
        ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
        EXPECT_TRUE(old.replacedUnderIt()) << "the change was forgotten once the log moved";
    }
    try {
        Transaction t(old);
        old.execute("UPDATE Game SET GameName = 'after'");
        t.commit();
        ADD_FAILURE() << "a save into the changed file went through";
    } catch (const VtError& e) {
        EXPECT_TRUE(e.isCondition());
        EXPECT_NE(e.description().find("was changed by another program"), std::string::npos) << e.description();
    }
    ctx().game.reset();
    EXPECT_TRUE(bytesOf(file) == copy) << "closing wrote into the file put in place";
    EXPECT_FALSE(fs::exists(file + "-wal")) << "the old log stays to be read into it";
    // Opened again it is the copy, whole, with nothing of the old log.
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    EXPECT_EQ(ctx().game->scalar("SELECT count(*) FROM Game WHERE GameName IN ('checkpointed', 'before', 'after')").toLongOr(-1), 0);
    EXPECT_FALSE(ctx().game->hasTable("Later"));
    EXPECT_EQ(months::failingPageCause(*ctx().game, ctx().settings.databasePassword), "");
    EXPECT_FALSE(ctx().game->replacedUnderIt());
}

// The file as this copy's checkpoint left it is what a later change is told against, though
// nothing looked at the file between the checkpoint and the change: a copy put over it in place
// at once is noticed all the same, and a checkpoint with no change after it is none.
TEST_F(HeldGame, AFileChangedInPlaceRightAfterThisCopysCheckpointIsNoticed) {
    const std::string file = db().path();
    const std::string copy = reopenedWithAKeptMonth();
    ASSERT_TRUE(ctx().game);
    Database& old = *ctx().game;
    // Pages past the first into the file, the last of them after every look at the file.
    old.execute("CREATE TABLE Later (x BLOB)");
    old.execute("INSERT INTO Later VALUES (zeroblob(100000))");
    old.checkpoint();
    EXPECT_FALSE(old.replacedUnderIt()) << "this copy's own checkpoint";
    old.execute("INSERT INTO Later VALUES (zeroblob(100000))");
    old.checkpoint();
    writeBytes(file, copy);
    EXPECT_TRUE(old.replacedUnderIt());
    try {
        Transaction t(old);
        old.execute("UPDATE Game SET GameName = 'after'");
        t.commit();
        ADD_FAILURE() << "a save into the changed file went through";
    } catch (const VtError& e) {
        EXPECT_NE(e.description().find("was changed by another program"), std::string::npos) << e.description();
    }
}

// A game cut short while open (by whole pages, behind the connection and the record of the file
// known whole) is never read as whole: every check of it says so, and nothing is kept of it.
TEST_F(HeldGame, AGameCutShortWhileOpenIsNeverReadAsWhole) {
    Database& game = db();
    const std::string key = ctx().settings.databasePassword;
    const auto gameID = GameId(static_cast<int32_t>(game.scalar("SELECT min(GameID) FROM Game").toLongOr(0)));
    months::rememberGameWhole(game, key);
    ASSERT_EQ(months::failingPageCause(game, key), "") << "whole before it is cut";
    const months::Game g = months::gameOf(game, gameID, key);
    const auto size = fs::file_size(game.path());
    ASSERT_GT(size, 8u * Database::kPageSize);
    // Told damaged or cut short, by its answer or by what it raises: never whole.
    const auto damaged = [](const auto& check) {
        try {
            return check();
        } catch (const VtError& e) {
            return e.number() == err::Damaged;
        }
    };
    for (const std::uintmax_t cut : {size - Database::kPageSize, size / 2 / Database::kPageSize * Database::kPageSize}) {
        fs::resize_file(game.path(), cut);
        EXPECT_EQ(months::checkFilePages(game.path(), key).state, months::PageCheck::State::CutShort) << cut;
        EXPECT_TRUE(damaged([&] { return !months::failingPageCause(game, key).empty(); })) << cut;
        EXPECT_TRUE(damaged([&] { return !months::passesCheck(game, g); })) << cut;
        EXPECT_TRUE(damaged([&] {
            (void)months::keep(game, g, 1, false);
            return false;
        })) << "a copy of a file cut short, at "
            << cut;
        EXPECT_TRUE(months::named(months::folderFor(game.path())).empty()) << cut;
    }
}

}  // namespace
}  // namespace vt::test
