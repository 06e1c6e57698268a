// Months that can be taken back: the copy kept before a month holds the game as it was, a restore
// gives it back value for value and can itself be undone, a damaged copy is refused, and only the
// newest copies stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/keptmonths.h"
#include "core/keptshared.h"
#include "core/monthrun.h"
#include "core/settings.h"
#include "core/startup.h"
#include "games/games.h"
#include "support/fixture.h"
#include "turn/endturn.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

std::string dumpFile(const fs::path& dir, const fs::path& file) {
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    auto db = Database::open(file.string(), s.databasePassword);
    EXPECT_EQ(tools::integrityCheck(*db), "ok");
    return tools::dumpTables(*db);
}
std::string dumpGame(const fs::path& dir) { return dumpFile(dir, dir / "Veltrane.mdb"); }

class KeptMonths : public ::testing::Test {
protected:
    // One small campaign for the whole suite, copied for each test.
    static void SetUpTestSuite() {
        made_ = new fs::path(fs::temp_directory_path() / ("vt-kept-made-" + std::to_string(::getpid())));
        fs::remove_all(*made_);
        CampaignSize size;
        size.races = 3;
        size.systems = 30;
        size.seed = 5;
        size.fleets = 9;
        size.ships = 40;
        std::string password;
        tools::writeCampaign(*made_ / "game", size, password);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*made_);
        delete made_;
    }
    void SetUp() override {
        root = fs::temp_directory_path() / ("vt-kept-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        dir = root / "game";
        fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }
    void setKept(int n) { std::ofstream(dir / InstallSettings::kFileName, std::ios::app) << "KeptMonths = " << n << "\n"; }
    std::vector<tools::KeptListing> kept() { return tools::listKeptMonths(dir); }
    int turnOfGame() {
        const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
        auto db = Database::open((dir / "Veltrane.mdb").string(), s.databasePassword);
        return static_cast<int>(db->scalar("SELECT MAX(GameTurn) FROM Game").toLongOr(-1));
    }

    static fs::path* made_;
    fs::path root, dir;
};
fs::path* KeptMonths::made_ = nullptr;

TEST_F(KeptMonths, ARestoreGivesBackTheMonthBeforeAndCanBeUndone) {
    const std::string before = dumpGame(dir);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const std::string after = dumpGame(dir);
    ASSERT_NE(before, after);

    auto copies = kept();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].copy.turn, turn);
    EXPECT_FALSE(copies[0].copy.beforeRestore);
    EXPECT_EQ(copies[0].damage, "");
    EXPECT_GT(copies[0].copy.bytes, 0u);
    EXPECT_EQ(copies[0].copy.file.parent_path(), dir / months::kFolderName);
    EXPECT_TRUE(dumpFile(dir, copies[0].copy.file) == before) << "the copy is not the game before the month";

    const months::KeptMonth undo = tools::restoreTurn(dir, turn).value();
    EXPECT_TRUE(undo.beforeRestore);
    EXPECT_EQ(undo.turn, turn + 1);
    EXPECT_TRUE(dumpGame(dir) == before) << "the restored game differs from the game before the month";

    // The game as it stood before the restore is a copy of its own, and restoring it undoes the restore.
    copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].copy.file, undo.file);
    EXPECT_TRUE(dumpFile(dir, undo.file) == after);
    tools::restoreTurn(dir, turn + 1);
    EXPECT_TRUE(dumpGame(dir) == after) << "undoing the restore did not give back the month after";
    EXPECT_EQ(kept().size(), 3u);

    // The month runs again from the restored game.
    tools::restoreTurn(dir, turn);
    EXPECT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_TRUE(dumpGame(dir) == after) << "the same month from the restored game differs";
}

// A Months folder put back from a backup (its copies other files of the same bytes, the record of
// their checks gone) is checked once, told copy by copy as it goes; the next listing takes every
// check from the record and tells nothing: a record that says otherwise is what it lists.
TEST_F(KeptMonths, AFolderPutBackIsCheckedOnceAndToldAsItGoes) {
    setKept(3);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 2, 11).ended, 2);
    const fs::path folder = dir / months::kFolderName, backup = root / "backup";
    fs::copy(folder, backup, fs::copy_options::recursive);
    fs::remove_all(folder);
    fs::copy(backup, folder, fs::copy_options::recursive);
    fs::remove(folder / ".checks");
    std::vector<std::string> told;
    const auto listing = [&] { return tools::listKeptMonths(dir, nullptr, [&](const std::string& line) { told.push_back(line); }); };
    auto copies = listing();
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], "checking every page of 2 copies not checked before");
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_EQ(told[i].rfind("checked " + std::to_string(i) + " of 2: turn ", 0), 0u) << told[i];
    for (const auto& c : copies) {
        EXPECT_EQ(c.pages, "whole");
        const bool named = std::any_of(told.begin(), told.end(), [&](const std::string& l) { return l.ends_with("  " + c.copy.file.filename().string()); });
        EXPECT_TRUE(named) << c.copy.file;
    }
    ASSERT_TRUE(fs::exists(folder / ".checks"));

    told.clear();
    listing();
    EXPECT_TRUE(told.empty()) << told.front();
    // The record's line of the first copy says page 7 fails.
    std::string text, line;
    {
        std::ifstream in(folder / ".checks");
        while (std::getline(in, line)) text += line + "\n";
    }
    const std::string name = copies[0].copy.file.filename().string() + " ";
    const std::size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t identityEnd = text.find(' ', at + name.size());
    std::ofstream(folder / ".checks", std::ios::trunc) << text.substr(0, identityEnd) + " 1 7 0 0" + text.substr(text.find('\n', at));
    copies = listing();
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(copies.at(0).pages, "damaged: page 7");
    EXPECT_EQ(copies.at(1).pages, "whole");
}

// The list checks every page of every copy: a copy with a page overwritten or one byte flipped, one
// cut short (at a page's end, inside a page, inside its first page, emptied) and a file of a copy's name that
// is no database are each marked, the cut short ones as cut short, and the restore refuses them.
TEST_F(KeptMonths, EveryCopyThatIsNotWholeIsMarkedAndRefused) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const std::string after = dumpGame(dir);
    const fs::path copy = kept().at(0).copy.file;
    ASSERT_EQ(kept().at(0).pages, "whole");
    const fs::path pristine = root / "pristine.mdb";
    fs::copy_file(copy, pristine);
    const std::uintmax_t pages = fs::file_size(copy) / 4096;
    const auto write = [](const fs::path& f, std::uintmax_t at, const std::string& bytes) {
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(at));
        io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> apply;
        std::string pages, damage;
    };
    const std::vector<Case> cases = {
        {"a page overwritten", [&](const fs::path& f) { write(f, pages / 2 * 4096, std::string(4096, 'x')); },
         "damaged: page " + std::to_string(pages / 2 + 1), "fails its check"},
        {"one byte flipped", [&](const fs::path& f) { vt::test::flipBytes(f, (pages - 2) * 4096 + 100); },
         "damaged: page " + std::to_string(pages - 1), "fails its check"},
        {"cut short at a page's end", [&](const fs::path& f) { fs::resize_file(f, (pages - 3) * 4096); },
         "cut short: " + std::to_string(pages - 3) + " of " + std::to_string(pages) + " pages", "It is cut short"},
        {"cut short inside a page", [&](const fs::path& f) { fs::resize_file(f, (pages - 1) * 4096 + 1000); },
         "cut short: " + std::to_string(pages - 1) + " of " + std::to_string(pages) + " pages", "It is cut short"},
        {"cut short inside its first page", [&](const fs::path& f) { fs::resize_file(f, 2048); }, "cut short", "It is cut short"},
        {"cut short inside its salt", [&](const fs::path& f) { fs::resize_file(f, 10); }, "cut short", "It is cut short"},
        {"emptied", [&](const fs::path& f) { fs::resize_file(f, 0); }, "cut short", "It is cut short"},
    };
    for (const Case& c : cases) {
        fs::copy_file(pristine, copy, fs::copy_options::overwrite_existing);
        c.apply(copy);
        const auto copies = kept();
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_EQ(copies[0].pages, c.pages) << c.what;
        EXPECT_NE(copies[0].damage.find(c.damage), std::string::npos) << c.what << ": " << copies[0].damage;
        EXPECT_EQ(copies[0].damage.find("password"), std::string::npos) << c.what << ": " << copies[0].damage;
        EXPECT_NE(tools::listingLine(copies[0]).find("DAMAGED: "), std::string::npos) << c.what;
        try {
            tools::restoreTurn(dir, turn);
            ADD_FAILURE() << c.what << ": the copy was restored";
        } catch (const VtError& e) {
            EXPECT_NE(e.description().find(months::kDamaged), std::string::npos) << c.what << ": " << e.description();
        }
        EXPECT_TRUE(dumpGame(dir) == after) << c.what << ": a refused restore changed the game";
        EXPECT_EQ(kept().size(), 1u) << c.what << ": a refused restore kept a copy";
    }
    // A file of a copy's name that is no database at all.
    fs::copy_file(pristine, copy, fs::copy_options::overwrite_existing);
    std::ofstream(copy.parent_path() / ("game" + std::to_string(kept().at(0).copy.gameID.value()) + "-turn7777-20200101T000000Z.mdb")) << "not a database";
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].copy.turn, turn) << "a copy kept before copies had places is older than every other";
    EXPECT_EQ(copies[0].damage, "");
    EXPECT_NE(copies[1].damage, "");
    EXPECT_THROW(tools::restoreTurn(dir, 7777), VtError);
    EXPECT_THROW(tools::restoreTurn(dir, 999), VtError);
}

TEST_F(KeptMonths, OnlyTheNewestCopiesAreKept) {
    setKept(2);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 3, 11).ended, 3);
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].copy.turn, turn + 2);
    EXPECT_EQ(copies[1].copy.turn, turn + 1);
    // A copy another game's name does not count, nor is it dropped.
    const fs::path other = dir / months::kFolderName / "game999-turn1-20200101T000000Z.mdb";
    fs::copy_file(copies[1].copy.file, other);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_EQ(kept().size(), 2u);
    EXPECT_TRUE(fs::exists(other));
}

// A count that was not understood (read by its leading digit it was 1) drops no copy.
TEST_F(KeptMonths, AKeptMonthsNotUnderstoodDropsNothing) {
    setKept(1);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 2, 11).ended, 2);
    ASSERT_EQ(kept().size(), 1u);
    std::ofstream(dir / InstallSettings::kFileName, std::ios::app) << "KeptMonths = 1e308\n";
    ::testing::internal::CaptureStderr();
    const int ended = tools::runMonthsInFolder(dir, 1, 11).ended;
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(kept().size(), 2u) << "a copy was dropped on a count that was not understood";
    EXPECT_NE(said.find("KeptMonths = \"1e308\" is not a whole number from 0 to 1000"), std::string::npos) << said;
}

TEST_F(KeptMonths, NoCopyWhenTheInstallationKeepsNone) {
    setKept(0);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(fs::exists(dir / months::kFolderName));
}

std::string captureMonth(const fs::path& dir, int& ended) {
    ::testing::internal::CaptureStderr();
    try {
        ended = tools::runMonthsInFolder(dir, 1, 11).ended;
    } catch (const VtError& e) {
        ended = -1;
        std::cerr << e.description();
    }
    return ::testing::internal::GetCapturedStderr();
}

fs::path gameFile(const fs::path& dir) { return dir / "Veltrane.mdb"; }

std::string key(const fs::path& dir) { return InstallSettings::load((dir / InstallSettings::kFileName).string()).databasePassword; }

// A month never runs on a damaged file: a page zeroed deep inside or one byte flipped is found
// before the month (with or without kept months), the message names the newest copy to go back
// to, and no copy of the damaged game is left behind.
TEST_F(KeptMonths, AMonthOnADamagedFileIsRefusedNamingTheNewestWholeCopy) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const fs::path made = root / "made";
    fs::copy(dir, made, fs::copy_options::recursive);
    struct Damage {
        const char* what;
        int kept;
        std::function<void(std::fstream&, std::uintmax_t)> apply;
    };
    const std::vector<Damage> damages = {
        {"a page zeroed deep inside", 12,
         [](std::fstream& f, std::uintmax_t size) {
             f.seekp(static_cast<std::streamoff>((size / 4096) * 3 / 4 * 4096));
             const std::string zeros(4096, '\0');
             f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
         }},
        {"one byte flipped", 12,
         [](std::fstream& f, std::uintmax_t size) {
             const auto at = static_cast<std::streamoff>((size / 4096) / 2 * 4096 + 1000);
             f.seekg(at);
             char c = 0;
             f.get(c);
             f.seekp(at);
             f.put(static_cast<char>(c ^ 0x10));
         }},
        {"a page zeroed, no months kept", 0,
         [](std::fstream& f, std::uintmax_t size) {
             f.seekp(static_cast<std::streamoff>((size / 4096 - 2) * 4096));
             const std::string zeros(4096, '\0');
             f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
         }},
    };
    for (const Damage& d : damages) {
        fs::remove_all(dir);
        fs::copy(made, dir, fs::copy_options::recursive);
        if (d.kept == 0) setKept(0);
        {
            std::fstream f(gameFile(dir), std::ios::in | std::ios::out | std::ios::binary);
            d.apply(f, fs::file_size(gameFile(dir)));
        }
        const auto before = fs::last_write_time(gameFile(dir));
        int ended = 0;
        const std::string said = captureMonth(dir, ended);
        EXPECT_EQ(ended, 0) << d.what << ": " << said;
        EXPECT_NE(said.find("is damaged: some of its pages cannot be read"), std::string::npos) << d.what << ": " << said;
        EXPECT_NE(said.find("The newest kept month of its line that passes its check is turn " + std::to_string(turn)), std::string::npos)
            << d.what << ": " << said;
        EXPECT_EQ(fs::last_write_time(gameFile(dir)), before) << d.what << ": the damaged file was written";
        int files = 0;
        for (const auto& e : fs::directory_iterator(dir / months::kFolderName)) files += e.path().filename().string().rfind("game", 0) == 0;
        EXPECT_EQ(files, 1) << d.what << ": a copy of the damaged game was left";
    }
}

struct FileTimes {
    timespec read, written;
};
FileTimes timesOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return {st.st_atim, st.st_mtim};
}
void putTimes(const fs::path& file, const FileTimes& t) {
    const timespec both[2] = {t.read, t.written};
    EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), both, 0), 0);
}

// A file the program stored whole (vtdb campaign made it, a month stored over it) is not checked
// again before the next month, with or without kept months (the copy is whole all the same): its
// first page alone is. A file damaged in place since, its size kept and its times put back, is
// refused all the same, wherever the damage lies: beside the first page, deep inside, in the last.
TEST_F(KeptMonths, AFileKnownWholeIsNotCheckedAgainAndOneDamagedInPlaceIsRefused) {
    for (const int keep : {0, 12}) {
        SCOPED_TRACE("KeptMonths " + std::to_string(keep));
        fs::remove_all(dir);
        fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
        setKept(keep);
        for (int month = 0; month < 2; ++month) {
            ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
            EXPECT_EQ(months::lastPagesRead().checked, 1u) << "month " << month;
            EXPECT_GT(months::lastPagesRead().known, 100u) << "month " << month;
        }
        if (keep > 0) {
            EXPECT_EQ(kept().at(0).pages, "whole");
        }
        const fs::path made = root / "made";
        fs::remove_all(made);
        fs::copy(dir, made, fs::copy_options::recursive);
        const std::uintmax_t size = fs::file_size(gameFile(dir));
        struct Damage {
            const char* what;
            std::uintmax_t at;
            std::size_t bytes;
        };
        for (const Damage& d : {Damage{"a byte of the first run's last page", 15 * 4096 + 700, 1},
                                Damage{"a page deep inside", size / 4096 / 2 * 4096, 4096}, Damage{"a byte of the last page", size - 2000, 1}}) {
            fs::remove_all(dir);
            fs::copy(made, dir, fs::copy_options::recursive);
            const FileTimes times = timesOf(gameFile(dir));
            vt::test::flipBytes(gameFile(dir), d.at, d.bytes);
            putTimes(gameFile(dir), times);
            ASSERT_EQ(fs::file_size(gameFile(dir)), size) << d.what;
            int ended = 0;
            const std::string said = captureMonth(dir, ended);
            EXPECT_EQ(ended, 0) << d.what << ": " << said;
            EXPECT_NE(said.find("is damaged: some of its pages cannot be read (page " + std::to_string(d.at / 4096 + 1) + " of"), std::string::npos)
                << d.what << ": " << said;
            EXPECT_GT(months::lastPagesRead().checked, 1u) << d.what;
        }
    }
}

// A record that does not tell of the file as it stands leaves its pages checked as before: none, one
// cut short or with a byte changed, one of another game file (another campaign's), and the pages a
// commit put into the log since. The check that passes leaves the file known whole again; a file
// another connection holds the write lock of is not remembered.
TEST_F(KeptMonths, ARecordNotOfTheFileAsItStandsLeavesItsPagesChecked) {
    setKept(0);
    const fs::path record = months::knownWholeFile(gameFile(dir).string());
    ASSERT_TRUE(fs::exists(record));
    const fs::path other = root / "other";
    {
        CampaignSize size;
        size.races = 2;
        size.systems = 10;
        size.seed = 6;
        std::string password;
        tools::writeCampaign(other, size, password);
        std::ofstream(other / InstallSettings::kFileName, std::ios::trunc)
            << std::ifstream(dir / InstallSettings::kFileName).rdbuf();  // this installation's key
    }
    const fs::path fresh = root / "fresh";
    fs::copy(dir, fresh, fs::copy_options::recursive);
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"no record", [&] { fs::remove(record); }},
        {"cut short", [&] { fs::resize_file(record, fs::file_size(record) / 2); }},
        {"a byte changed", [&] { vt::test::flipBytes(record, 60); }},
        {"another game file's", [&] { fs::copy_file(months::knownWholeFile((other / "Veltrane.mdb").string()), record, fs::copy_options::overwrite_existing); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::copy(fresh, dir, fs::copy_options::recursive);
        c.apply();
        ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1) << c.what;
        EXPECT_EQ(months::lastPagesRead().known, 0u) << c.what;
        EXPECT_GT(months::lastPagesRead().checked, 100u) << c.what;
        ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1) << c.what;
        EXPECT_EQ(months::lastPagesRead().checked, 1u) << c.what << ": the month after";
    }
    // What a commit put into the log is checked once it is in the file.
    fs::remove_all(dir);
    fs::copy(fresh, dir, fs::copy_options::recursive);
    auto writer = Database::open(gameFile(dir).string(), key(dir));
    writer->execute("UPDATE Race SET RaceName = RaceName || '.' WHERE \"Default\" = 0");
    ASSERT_GT(fs::file_size(gameFile(dir).string() + "-wal"), 0u);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_GT(months::lastPagesRead().checked, 1u);
    EXPECT_GT(months::lastPagesRead().known, 0u);
    // Another connection holding the write lock once a month is stored: nothing is remembered.
    fs::remove(record);
    auto stored = Database::open(gameFile(dir).string(), key(dir));
    writer->begin(Database::Begin::Immediate);
    months::rememberGameWhole(*stored, key(dir));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(stored->transactionDepth(), 0);
    writer->rollback();
    months::rememberGameWhole(*stored, key(dir));
    EXPECT_TRUE(fs::exists(record));
}

// Remembering the file after a commit reads again only the runs its log's pages fall in: a page
// changed beside the log since the file was last known whole (by the disk, by another program)
// is not taken as whole with them, and the next month's check finds it.
TEST_F(KeptMonths, RememberingAfterACommitTakesOnlyTheLoggedPagesAsWhole) {
    setKept(0);
    ASSERT_TRUE(fs::exists(months::knownWholeFile(gameFile(dir).string())));
    const std::uintmax_t page = fs::file_size(gameFile(dir)) / 4096 / 2;  // far from the race rows
    {
        auto writer = Database::open(gameFile(dir).string(), key(dir));
        writer->execute("UPDATE Race SET RaceName = RaceName || '.' WHERE \"Default\" = 0");
        ASSERT_GT(fs::file_size(gameFile(dir).string() + "-wal"), 0u);
        vt::test::flipBytes(gameFile(dir), page * 4096, 4096);
        months::rememberGameWhole(*writer, key(dir));
    }
    int ended = 0;
    const std::string said = captureMonth(dir, ended);
    EXPECT_EQ(ended, 0) << said;
    EXPECT_NE(said.find("is damaged: some of its pages cannot be read (page " + std::to_string(page + 1) + " of"), std::string::npos) << said;
}

// The runs a commit's pages fall in are read from the log's index: the same runs as its frames
// name, over commits of one round of the log and over a round begun again on an earlier round's
// frames (which name pages already in the file, and are left out).
TEST_F(KeptMonths, TheLogsIndexNamesTheRunsItsFramesName) {
    auto db = Database::open(gameFile(dir).string(), key(dir));
    const int pageSize = static_cast<int>(db->scalar("PRAGMA page_size").toLongOr(0));
    const auto runsOfBoth = [&](const char* round) {
        db->begin(Database::Begin::Immediate);
        const auto indexed = months::loggedRuns(*db, pageSize, months::LogRead::index), framed = months::loggedRuns(*db, pageSize, months::LogRead::frames);
        db->rollback();
        EXPECT_TRUE(indexed && framed) << round;
        if (!indexed || !framed) return std::set<std::size_t>();
        EXPECT_FALSE(indexed->empty()) << round;
        EXPECT_EQ(*indexed, *framed) << round;
        return *indexed;
    };
    db->execute("UPDATE Race SET RaceName = RaceName || '.'");
    db->execute("UPDATE Ship SET ShipName = ShipName || '.'");
    // More frames than the index's first block names, so its later blocks are read too.
    db->execute("CREATE TABLE Filler (b BLOB)");
    db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) INSERT INTO Filler SELECT randomblob(3000) FROM n");
    db->execute("UPDATE Race SET RaceName = RaceName || '.'");
    const auto first = runsOfBoth("one round");
    EXPECT_GT(first.size(), 5000u * 4096 / months::kKnownRun) << "the filler's runs";
    // Every frame moved into the file, then a write begins the log again over the old frames.
    int logged = 0, moved = 0;
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(db->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &moved), SQLITE_OK);
    ASSERT_GT(logged, 1);
    ASSERT_EQ(moved, logged);
    db->execute("UPDATE Race SET RaceName = RaceName || '.'");
    const auto again = runsOfBoth("begun again");
    EXPECT_LT(again.size(), first.size());
}

// Below 64 bytes the record's hash is xxHash64, with its published values.
TEST(ContentHash, IsTheHashItNames) {
    const std::vector<std::pair<std::string, std::uint64_t>> known = {
        {"", 0xEF46DB3751D8E999ULL},
        {"a", 0xD24EC4F1A98C6E5BULL},
        {"abc", 0x44BC2CF5AD770999ULL},
        {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1ULL},
    };
    for (const auto& [text, hash] : known) EXPECT_EQ(months::contentHash(text.data(), text.size()), hash) << text;
}

// From 64 bytes on, every way this processor runs gives the stored figures (the files of another
// machine hold them too), at every length about the stripes, blocks and the last stripe.
TEST(ContentHash, EveryWayGivesTheSameFigures) {
    std::vector<unsigned char> bytes(70000);
    std::uint64_t s = 12345;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>((s = s * 6364136223846793005ULL + 1442695040888963407ULL) >> 56);
    const auto ways = contentHashWays();
    ASSERT_FALSE(ways.empty());
    for (std::size_t n : {63u, 64u, 65u, 127u, 128u, 129u, 1023u, 1024u, 1025u, 1088u, 4096u, 65535u, 65536u, 65537u, 70000u})
        for (const auto& [name, hash] : ways) {
            EXPECT_EQ(hash(bytes.data(), n, 0), contentHash(bytes.data(), n)) << name << " " << n;
            EXPECT_EQ(hash(bytes.data() + 1, n - 1, 7), contentHash(bytes.data() + 1, n - 1, 7)) << name << " " << n;
        }
    // The figures as files hold them.
    EXPECT_EQ(contentHash(bytes.data(), 64), 0x5FA89C751615EFCBULL);
    EXPECT_EQ(contentHash(bytes.data(), 4096), 0x84E3D814AB49BF93ULL);
    EXPECT_EQ(contentHash(bytes.data(), 65536), 0xB8CF28D56C4B8A72ULL);
}

// Damage shows: every bit flipped (a sample across a run) and two stripes of a block swapped
// change the figure.
TEST(ContentHash, AFlippedBitOrSwappedStripesChangeIt) {
    std::vector<unsigned char> run(65536);
    for (std::size_t i = 0; i < run.size(); ++i) run[i] = static_cast<unsigned char>(i * 31 + 7);
    const std::uint64_t whole = contentHash(run.data(), run.size());
    for (std::size_t bit = 0; bit < run.size() * 8; bit += 61) {
        run[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        EXPECT_NE(contentHash(run.data(), run.size()), whole) << bit;
        run[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    }
    std::swap_ranges(run.begin() + 3 * 64, run.begin() + 4 * 64, run.begin() + 5 * 64);
    EXPECT_NE(contentHash(run.data(), run.size()), whole);
}

// The way back that a damaged game's message names works: over a damaged page of a table (the
// game still opens, and the program's own connection reads the game put back), over a damaged
// page of the list of its tables, its first page, and over a file cut short (it no longer opens,
// and vtdb restore puts it back all the same).
TEST_F(KeptMonths, ADamagedGameIsPutBackFromTheCopyItsMessageNames) {
    const std::string before = dumpGame(dir);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const fs::path file = gameFile(dir);
    const std::string whole = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    const auto writePage = [&](std::size_t page, const std::string& bytes) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>((page - 1) * 4096));
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    const auto opens = [&] {
        try {
            Database::open(file.string(), s.databasePassword);
            return true;
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::Damaged) << e.description();
            return false;
        }
    };
    const auto restoreThrough = [&](bool programsConnection) {
        if (!programsConnection) return tools::restoreTurn(dir, turn);
        auto live = Database::open(file.string(), s.databasePassword);
        const GameId id(static_cast<int32_t>(live->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
        const months::Game game = months::gameOf(*live, id, s.databasePassword);
        auto copy = months::newestOfTurn(months::list(game), turn);
        EXPECT_TRUE(copy);
        auto kept = months::restore(*live, game, *copy, 0);
        // The same connection reads the game put back, not what it held of the damaged one.
        EXPECT_EQ(live->scalar("SELECT MIN(GameTurn) FROM Game").toLongOr(-1), turn);
        EXPECT_EQ(live->scalar("PRAGMA quick_check").toText(), "ok");
        return kept;
    };
    const std::size_t pages = whole.size() / 4096;
    // A page of the list of tables (its damage keeps the game from opening) and one of a table.
    std::size_t listPage = 0, tablePage = 0;
    for (std::size_t p = 2; p <= pages && !(listPage && tablePage); ++p) {
        writePage(p, std::string(4096, 'x'));
        (opens() ? tablePage : listPage) = p;
        writePage(p, whole.substr((p - 1) * 4096, 4096));
    }
    ASSERT_NE(listPage, 0u);
    ASSERT_NE(tablePage, 0u);
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool programsConnection;
    };
    const auto overwrite = [&](std::size_t page) { return [&, page] { writePage(page, std::string(4096, 'x')); }; };
    const std::vector<Case> cases = {
        {"a page of a table", overwrite(tablePage), true},
        {"a page of the list of tables", overwrite(listPage), false},
        // No connection opens these: the copy is put in the file's place.
        {"its first page", overwrite(1), false},
        {"cut short inside a page", [&] { fs::resize_file(file, whole.size() / 2 + 100); }, false},
        // It opens to be mended, but SQLite cannot even begin a transaction on it.
        {"cut short by whole pages", [&] { fs::resize_file(file, pages / 2 * 4096); }, false},
        {"cut short to its first page", [&] { fs::resize_file(file, 4096); }, false},
        {"emptied", [&] { fs::resize_file(file, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        int ended = 0;
        const std::string said = captureMonth(dir, ended);
        ASSERT_LE(ended, 0) << said;
        EXPECT_NE(said.find("--turn " + std::to_string(turn)), std::string::npos) << said;
        EXPECT_FALSE(restoreThrough(c.programsConnection)) << "the damaged game was kept";
        EXPECT_TRUE(dumpGame(dir) == before) << "the game put back is not the game before the month";
        EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;  // the month's game again, for the next case
    }
}

// A damaged game's message names the newest whole copy of the line the game is on, never a month
// a restore undid, and the turn the game was at: restored back two months and then forward again
// (the copy before the restore), each time damaged, the restore the message names gives back the
// game as it was restored.
TEST_F(KeptMonths, ADamagedGameIsPutBackToTheLineItIsOn) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 2, 11).ended, 2);
    const fs::path file = gameFile(dir);
    const auto damagePage = [&] {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>((fs::file_size(file) / 4096) * 3 / 4 * 4096));
        const std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    };
    struct Step {
        const char* what;
        int restoreTo;  // the turn restored first
        int gameAt;     // the turn the game is at then, and the one the message must name
    };
    for (const Step& s : {Step{"back to the first month", turn, turn}, Step{"forward again, to the copy before the restore", turn + 2, turn + 2}}) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(tools::restoreTurn(dir, s.restoreTo));
        ASSERT_EQ(turnOfGame(), s.gameAt);
        const std::string restored = dumpGame(dir);
        damagePage();
        int ended = 0;
        const std::string said = captureMonth(dir, ended);
        ASSERT_LE(ended, 0) << said;
        EXPECT_NE(said.find("The game was at turn " + std::to_string(s.gameAt) + "."), std::string::npos) << said;
        const std::string named = "--turn " + std::to_string(s.gameAt) + " (";
        ASSERT_NE(said.find(named), std::string::npos) << said;
        // Followed to the letter.
        tools::restoreTurn(dir, s.gameAt);
        EXPECT_TRUE(dumpGame(dir) == restored) << "the message named a month the referee undid";
    }
}

// A game file that opens as nothing beside kept months of its key (emptied, cut anywhere inside its
// first page, its header zeroed, another file copied over it) is the damaged game: the month, the
// listing and the program's start name the newest kept month and the vtdb restore line, and that
// line, followed to the letter, puts the game back. A key that fits neither the file nor its kept
// months is still told as a password that does not fit.
TEST_F(KeptMonths, AGameFileThatOpensAsNothingIsTheDamagedGameOfItsKeptMonths) {
    const std::string before = dumpGame(dir);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const fs::path file = gameFile(dir);
    const std::string whole = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string report = [&] {
        std::ifstream in(dir / "Report.mdb", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const auto writeGame = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
    const fs::path home = fs::current_path();
    const InstallSettings settings = ctx().settings;
    ctx().settings = InstallSettings::load((dir / InstallSettings::kFileName).string());
    fs::current_path(dir);
    struct Back {
        fs::path home;
        InstallSettings settings;
        ~Back() {
            fs::current_path(home);
            ctx().settings = settings;
        }
    } back{home, settings};
    const auto startMessage = [&] { return openGameDatabase(file.string()).value_or("the game opened"); };
    const std::string line = "vtdb restore '" + fs::absolute(dir).string() + "' --turn " + std::to_string(turn) + " (";

    struct Case {
        std::string what, bytes;
    };
    std::vector<Case> cases;
    // Every 256 bytes of the first page, and each length where what the file holds changes: the
    // salt (16), the header (100), the old and the new page sizes, the page's check at its end.
    std::set<std::size_t> cuts = {0, 1, 2, 8, 15, 16, 17, 99, 100, 101, 1023, 1024, 1025, 2048, 4047, 4048, 4095, 4096};
    for (std::size_t n = 0; n <= 4096; n += 256) cuts.insert(n);
    for (const std::size_t n : cuts) cases.push_back({"cut to " + std::to_string(n) + " bytes", whole.substr(0, n)});
    cases.push_back({"its header zeroed", std::string(100, '\0') + whole.substr(100)});
    cases.push_back({"the report database copied over it", report});
    cases.push_back({"a text copied over it", std::string(5000, 'v')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGame(c.bytes);
        int ended = 0;
        const std::string said = captureMonth(dir, ended);
        ASSERT_LE(ended, 0) << said;
        for (const std::string& told : {said, startMessage()}) {
            EXPECT_NE(told.find("Veltrane.mdb\" is damaged"), std::string::npos) << told;
            EXPECT_NE(told.find(line), std::string::npos) << told;
        }
        EXPECT_FALSE(ctx().game) << "the program opened a game that is not there";
        std::string damage;
        const auto listed = tools::listKeptMonths(dir, &damage);
        EXPECT_NE(damage.find("is damaged"), std::string::npos) << damage;
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].damage, "");
        // Followed to the letter.
        EXPECT_FALSE(tools::restoreTurn(dir, turn)) << "the damaged game was kept";
        ASSERT_TRUE(dumpGame(dir) == before) << "the line does not put the game back";
        writeGame(whole);
    }
    // A key that fits neither: another password, not a damaged game.
    writeGame(whole.substr(0, 100));
    ctx().settings.databasePassword = "another key of 32 characters!!!!";
    const std::string other = startMessage();
    EXPECT_NE(other.find("database password does not fit"), std::string::npos) << other;
    EXPECT_EQ(other.find("is damaged"), std::string::npos) << other;
}

// A copy is listed and restored only when it holds what its name says; the newest copy of a turn
// is the one taken last, whatever the time in a name says, and the oldest goes first.
TEST_F(KeptMonths, CopiesAreWhatTheySayAndTheNewestIsTheOneTakenLast) {
    setKept(3);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);  // copy 1: turn T as made
    ASSERT_TRUE(tools::restoreTurn(dir, turn));                 // copy 2: turn T+1, before the restore
    {
        // The same turn played again from a game changed meanwhile.
        auto db = Database::open(gameFile(dir).string(), key(dir));
        db->execute("UPDATE Race SET RaceName = 'Changed' WHERE RaceID = (SELECT MIN(RaceID) FROM Race WHERE \"Default\" = 0)");
    }
    const std::string changed = dumpGame(dir);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);  // copy 3: turn T, changed
    auto copies = kept();
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(copies[0].copy.turn, turn);
    ASSERT_EQ(copies[2].copy.turn, turn);
    // The times in the names lie the other way round: the older copy of turn T claims 2099.
    const fs::path folder = dir / months::kFolderName;
    auto rename = [&](const fs::path& f, const std::string& stamp) {
        std::string name = f.filename().string();
        const auto at = name.find("-turn" + std::to_string(turn) + "-") + 6 + std::to_string(turn).size();
        name.replace(at, 16, stamp);
        fs::rename(f, folder / name);
        return folder / name;
    };
    rename(copies[2].copy.file, "20990101T000000Z");
    rename(copies[0].copy.file, "20000101T000000Z");
    // Files under copies' names that are not what the names say: another campaign's game file,
    // a copy named with another turn, and one named with another place.
    // The other campaign is of this installation: keyed alike.
    fs::create_directories(root / "other");
    std::ofstream(root / "other" / InstallSettings::kFileName) << "DatabasePassword = " << key(dir) << "\n";
    CampaignSize size;
    size.races = 2;
    size.systems = 10;
    size.seed = 9;
    std::string password;
    tools::writeCampaign(root / "other", size, password);
    const std::string id = std::to_string(copies[0].copy.gameID.value());
    const std::vector<fs::path> strangers = {folder / ("game" + id + "-turn" + std::to_string(turn) + "-20990102T000000Z-n90.mdb"),
                                             folder / ("game" + id + "-turn" + std::to_string(turn) + "-20990103T000000Z.mdb"),
                                             folder / ("game" + id + "-turn77-20990104T000000Z-n91.mdb"),
                                             folder / ("game" + id + "-turn" + std::to_string(turn) + "-20990105T000000Z-n92.mdb")};
    fs::copy_file(root / "other" / "Veltrane.mdb", strangers[0]);
    fs::copy_file(root / "other" / "Veltrane.mdb", strangers[1]);
    fs::copy_file(copies[1].copy.file, strangers[2]);
    fs::copy_file(copies[1].copy.file, strangers[3]);

    copies = kept();
    ASSERT_EQ(copies.size(), 3u) << "a file not what its name says is listed";
    for (const auto& c : copies) {
        EXPECT_EQ(c.damage, "") << c.copy.file;
        for (const fs::path& s : strangers) EXPECT_NE(c.copy.file, s);
    }
    EXPECT_EQ(copies[0].copy.turn, turn);
    EXPECT_NE(copies[0].copy.file.string().find("20000101"), std::string::npos) << "the newest is not the one taken last";

    // The restore of turn T takes the copy taken last: the changed game.
    tools::restoreTurn(dir, turn);
    EXPECT_TRUE(dumpGame(dir) == changed) << "the restore took an older copy of the turn";
    // Three kept: the copy claiming 2099, the oldest, went first; the strangers stay untouched.
    copies = kept();
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& c : copies) EXPECT_EQ(c.copy.file.string().find("20990101"), std::string::npos) << c.copy.file;
    for (const fs::path& s : strangers) EXPECT_TRUE(fs::exists(s)) << s;
    EXPECT_THROW(tools::restoreTurn(dir, 77), VtError);
}

// A month that fails removes the copy it made (and drops no older one); stray half-written copies
// of programs no longer running go at the next month.
TEST_F(KeptMonths, AFailedMonthLeavesNoCopyAndStrayPartialsGo) {
    setKept(1);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const fs::path folder = dir / months::kFolderName;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path stray = folder / (".game1-turn9-20200101T000000Z-n5.mdb.partial-" + std::to_string(gone));
    const fs::path running = folder / (".game1-turn9-20200101T000000Z-n6.mdb.partial-" + std::to_string(::getppid()));
    std::ofstream(stray) << "half";
    std::ofstream(running) << "half";
    const auto before = kept();
    ASSERT_EQ(before.size(), 1u);

    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    ctx().settings = s;
    ctx().game = Database::open(gameFile(dir).string(), s.databasePassword);
    month::BatchDialogs quiet;
    Dialogs* was = ctx().dialogs;
    ctx().dialogs = &quiet;
    const GameId gameID = before[0].copy.gameID;
    game() = readGameSettings(readGameRow(gameID));
    month::NoProgress progress;
    const std::vector<month::Phase> failing = {
        {"fails", "Failing", 1, true, [](month::BatchContext&) { throw VtError(err::Internal, kProgramSource, "a step failed"); }}};
    const MonthResult r = turn::runMonth(progress, failing);
    ctx().dialogs = was;
    ctx().game.reset();
    EXPECT_FALSE(r.ended);
    const auto after = kept();
    ASSERT_EQ(after.size(), 1u) << "the failed month's copy is counted among the kept months";
    EXPECT_EQ(after[0].copy.file, before[0].copy.file) << "the failed month dropped the copy before it";
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(running)) << "the copy another running program writes was removed";
}

// A restore that cannot take place (another program reads the game and keeps it from being
// written: a reader holds back a commit in the rollback journal's way, which a file made by an
// older program keeps) leaves the game as it was and no copy "before a restore", nor a partial one.
TEST_F(KeptMonths, ARestoreThatDoesNotHappenKeepsNoUndoCopy) {
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const auto before = kept();
    ASSERT_EQ(before.size(), 1u);
    const std::string after = dumpGame(dir);
    {
        auto live = Database::open(gameFile(dir).string(), key(dir));
        live->execute("PRAGMA journal_mode = DELETE");
        live->setBusyTimeout(200);
        auto reader = Database::open(gameFile(dir).string(), key(dir));
        reader->begin();
        reader->scalar("SELECT count(*) FROM Game");
        const GameId gameID = before[0].copy.gameID;
        EXPECT_THROW(months::restore(*live, months::gameOf(*live, gameID, key(dir)), before[0].copy, 0), VtError);
        reader->rollback();
    }
    EXPECT_TRUE(dumpGame(dir) == after);
    const auto now = kept();
    ASSERT_EQ(now.size(), 1u) << "a restore that did not happen kept the game as a copy before it";
    EXPECT_EQ(now[0].copy.file, before[0].copy.file);
    for (const auto& e : fs::directory_iterator(dir / months::kFolderName))
        EXPECT_FALSE(isPartialName(e.path().filename().string())) << e.path();
}

// A save of a connection opened before a restore (another copy of the program) is refused, saying
// the game was restored; one opened after saves.
TEST_F(KeptMonths, ASaveFromBeforeARestoreIsRefused) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    auto before = Database::open(gameFile(dir).string(), key(dir));
    tools::restoreTurn(dir, turn);
    const std::string restored = dumpGame(dir);
    try {
        Transaction t(*before);
        before->execute("UPDATE Race SET RaceName = 'Edited' WHERE \"Default\" = 0");
        t.commit();
        ADD_FAILURE() << "the save into the restored game was stored";
    } catch (const VtError& e) {
        EXPECT_NE(e.description().find("The game was restored to an earlier month"), std::string::npos) << e.description();
    }
    before.reset();
    EXPECT_TRUE(dumpGame(dir) == restored);
    auto after = Database::open(gameFile(dir).string(), key(dir));
    Transaction t(*after);
    after->execute("UPDATE Race SET RaceName = 'Edited' WHERE \"Default\" = 0");
    EXPECT_NO_THROW(t.commit());
}

// A month in a second copy of the program, whose game the first restored under it at the turn
// it shows, is refused before its copy is written: no second "turn N before the month" is kept.
TEST_F(KeptMonths, AMonthOverARestoreElsewhereKeepsNoCopy) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    auto held = Database::open(gameFile(dir).string(), key(dir));
    // Back a month and forward again by the undo copy: the game is at the turn the held one shows.
    tools::restoreTurn(dir, turn);
    tools::restoreTurn(dir, turn + 1);
    ASSERT_EQ(turnOfGame(), turn + 1);
    const std::string restored = dumpGame(dir);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / months::kFolderName)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ctx().settings = InstallSettings::load((dir / InstallSettings::kFileName).string());
    ctx().game = held;
    const GameId gameID(static_cast<int32_t>(held->scalar("SELECT min(GameID) FROM Game").toLongOr(0)));
    game() = readGameSettings(readGameRow(gameID));
    month::NoProgress quiet;
    const MonthResult r = runMonth(quiet);
    ctx().game.reset();
    held.reset();
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.refusal, month::kRestoredElsewhere);
    EXPECT_EQ(r.keptSeconds, 0.0) << "the copy of the game was written before the month was refused";
    EXPECT_TRUE(dumpGame(dir) == restored) << "the refused month changed the game";
    std::vector<fs::path> now;
    for (const auto& e : fs::directory_iterator(dir / months::kFolderName)) now.push_back(e.path());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, files) << "the refused month left a file among the kept months";
    int ofTurn = 0;
    for (const auto& l : kept()) ofTurn += l.copy.turn == turn + 1 && !l.copy.beforeRestore;
    EXPECT_EQ(ofTurn, 0) << "a copy of the refused month is listed before the month";
}

// The game file, its kept months and the folder of them are their owner's alone.
TEST_F(KeptMonths, CopiesAreTheirOwnersAlone) {
    auto mode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(*made_ / "game"), 0700u);
    for (const char* f : {"Veltrane.mdb", "Report.mdb", InstallSettings::kFileName}) EXPECT_EQ(mode(*made_ / "game" / f), 0600u) << f;
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    tools::restoreTurn(dir, turn);
    EXPECT_EQ(mode(dir / months::kFolderName), 0700u);
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& c : copies) EXPECT_EQ(mode(c.copy.file), 0600u) << c.copy.file;
    // The log the game file keeps and its index take the file's mode; so does the journal of a
    // file that keeps a rollback journal.
    auto db = Database::open(gameFile(dir).string(), key(dir));
    ASSERT_TRUE(db->writesAhead());
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path file = gameFile(dir).string() + side;
        ASSERT_TRUE(fs::exists(file)) << side;
        EXPECT_EQ(mode(file), 0600u) << side;
    }
    db->execute("PRAGMA journal_mode = DELETE");
    Transaction t(*db);
    db->execute("UPDATE Race SET RaceName = RaceName || '.' WHERE \"Default\" = 0");
    const fs::path journal = gameFile(dir).string() + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_EQ(mode(journal), 0600u);
    t.commit();
}

// With the game file's write-ahead log what a commit stored may lie in the log alone. A copy taken
// then (inside the write transaction, as the month takes it) holds it, is one file with no log of
// its own, and leaves the game file whole by itself; a restore leaves it whole by itself too, and
// still with its log.
TEST_F(KeptMonths, WhatOnlyTheLogHeldIsInTheCopyAndInTheFile) {
    const fs::path file = gameFile(dir), alone = root / "alone.mdb";
    const int turn = turnOfGame();
    auto live = Database::open(file.string(), key(dir));
    live->useWriteAheadLog();
    ASSERT_TRUE(live->writesAhead());
    live->execute("UPDATE Race SET RaceName = 'Logged' WHERE \"Default\" = 0");
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    const GameId gameID(static_cast<int32_t>(live->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
    months::KeptMonth copy;
    {
        Transaction t(*live, Database::Begin::Immediate);
        copy = months::keep(*live, months::gameOf(*live, gameID, key(dir)), turn, false);
        t.commit();
    }
    fs::copy_file(file, alone);  // the file by itself, its log left behind
    const std::string logged = dumpGame(dir);
    EXPECT_NE(logged.find("Logged"), std::string::npos);
    EXPECT_TRUE(dumpFile(dir, copy.file) == logged) << "the copy lacks what the log held";
    EXPECT_TRUE(dumpFile(dir, alone) == logged) << "the file by itself lacks what the log held";
    // Its header, written as its first page was copied, names its place and the plain journal, and
    // the page still carries its check.
    EXPECT_FALSE(Database::open(copy.file.string(), key(dir))->writesAhead());
    EXPECT_EQ(Database::open(copy.file.string(), key(dir))->scalar("PRAGMA application_id").toLongOr(0), copy.order);
    EXPECT_TRUE(months::checkFilePages(copy.file, key(dir)).whole());
    for (const std::string& side : Database::sideFiles(copy.file.string())) EXPECT_FALSE(fs::exists(side)) << side;

    live->execute("UPDATE Race SET RaceName = 'Later' WHERE \"Default\" = 0");
    months::restore(*live, months::gameOf(*live, gameID, key(dir)), copy, 0);
    EXPECT_TRUE(live->writesAhead());
    fs::copy_file(file, alone, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(dumpFile(dir, alone) == logged) << "the restored file by itself is not the copy";
    EXPECT_TRUE(dumpGame(dir) == logged);
}

// A game file that no longer opens is replaced by its copy whole; a log left beside it (the old
// file's last commits) would be read into the copy's pages, so it goes with the old file.
TEST_F(KeptMonths, AStaleLogBesideAnUnopenableGameIsNotReadIntoTheCopy) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(copies[0].copy.turn, turn);
    const std::string before = dumpFile(dir, copies[0].copy.file);
    const fs::path file = gameFile(dir), log = file.string() + "-wal", stale = root / "stale-wal";
    {
        auto db = Database::open(file.string(), key(dir));
        ASSERT_TRUE(db->writesAhead());
        db->execute("UPDATE Race SET RaceName = 'Stale' WHERE \"Default\" = 0");
        fs::copy_file(log, stale);
    }
    fs::resize_file(file, fs::file_size(file) / 2 + 100);  // no connection opens it
    fs::copy_file(stale, log, fs::copy_options::overwrite_existing);
    tools::restoreTurn(dir, turn);
    EXPECT_TRUE(dumpGame(dir) == before) << "the old file's log was read into the copy";
}

// A game file of 1 KiB pages (made before pages grew) ends inside a block of the copy's writes. Its
// copy, and the copy a restore keeps of the game as it stands, are whole all the same and give the
// game back, whether the file system takes writes past the page cache or refuses them.
TEST_F(KeptMonths, ACopyEndingInsideABlockIsWholeWrittenPastTheCacheOrNot) {
    const fs::path file = gameFile(dir), small = root / "small.mdb";
    {
        std::ofstream{small};  // the connection's open flags do not create an attached file
        auto db = Database::open(file.string(), key(dir));
        db->execute("ATTACH DATABASE ? AS small KEY ?", {Variant(small.string()), Variant(key(dir))});
        db->execute("PRAGMA small.cipher_page_size = " + std::to_string(Database::kOldPageSize));
        const Variant exported = db->scalar("SELECT sqlcipher_export('small')");
        (void)exported;
        db->execute("DETACH DATABASE small");
    }
    for (const std::string& side : Database::sideFiles(file.string())) fs::remove(side);
    fs::remove(months::knownWholeFile(file.string()));
    fs::rename(small, file);
    const std::string before = dumpGame(dir);
    const int turn = turnOfGame();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "writes past the cache refused" : "writes past the cache");
        months::refuseDirectWrites(refused);
        struct Reset {
            ~Reset() { months::refuseDirectWrites(false); }
        } reset;
        auto live = Database::open(file.string(), key(dir));
        const GameId gameID(static_cast<int32_t>(live->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
        const months::KeptMonth copy = months::keep(*live, months::gameOf(*live, gameID, key(dir)), turn, false);
        ASSERT_NE(fs::file_size(copy.file) % 4096, 0u);
        EXPECT_EQ(fs::file_size(copy.file), fs::file_size(file));
        EXPECT_EQ(months::checkFilePages(copy.file, key(dir)).text(), "whole");
        EXPECT_TRUE(dumpFile(dir, copy.file) == before) << "the copy is not the game";

        live->execute("UPDATE Race SET RaceName = 'Later' WHERE \"Default\" = 0");
        const std::string later = dumpGame(dir);
        const auto undo = months::restore(*live, months::gameOf(*live, gameID, key(dir)), copy, 0);
        ASSERT_TRUE(undo.has_value());
        EXPECT_EQ(months::checkFilePages(undo->file, key(dir)).text(), "whole");
        EXPECT_TRUE(dumpFile(dir, undo->file) == later) << "the copy kept before the restore is not the game";
        EXPECT_TRUE(dumpGame(dir) == before) << "the restore did not give the game back";
    }
}


// The program keeps its connection open while the game is damaged under it and restores through
// that connection: over a game grown past the copy (a page zeroed), over one cut shorter than the
// copy, and over a whole one, the file is left the copy's pages and length, whatever the
// connection remembered of the file before, and the next month ends.
TEST_F(KeptMonths, ARestoreThroughTheOpenConnectionLeavesTheCopyWhateverTheGameIsNow) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 2, 11).ended, 2);
    const fs::path grown = root / "grown";
    fs::copy(dir, grown, fs::copy_options::recursive);
    const fs::path file = gameFile(dir);
    const std::string password = key(dir);
    struct Case {
        const char* what;
        std::function<void(std::uintmax_t copySize)> damage;
        bool damaged;
    };
    const auto zeroPage = [&](std::uintmax_t) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 4096 / 2 * 4096));
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    };
    const std::vector<Case> cases = {
        {"a page zeroed, the game longer than the copy", zeroPage, true},
        {"cut by whole pages shorter than the copy", [&](std::uintmax_t copySize) { fs::resize_file(file, copySize / 4096 / 2 * 4096); }, true},
        {"whole", [](std::uintmax_t) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::copy(grown, dir, fs::copy_options::recursive);
        auto live = Database::open(file.string(), password);
        live->useWriteAheadLog();
        const GameId id(static_cast<int32_t>(live->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
        const months::Game game = months::gameOf(*live, id, password);
        ASSERT_EQ(live->scalar("SELECT MIN(GameTurn) FROM Game").toLongOr(-1), turn + 2);
        // What the program's own month leaves: the log's index counts the game's pages.
        live->execute("UPDATE Game SET GameName = GameName WHERE GameID = ?", {Variant(id.value())});
        const auto copy = months::newestOfTurn(months::list(game), turn);
        ASSERT_TRUE(copy);
        const auto copySize = fs::file_size(copy->file);
        ASSERT_GT(fs::file_size(file), copySize) << "the game must have grown past the copy";
        c.damage(copySize);
        ASSERT_EQ(months::passesCheck(*live, game), !c.damaged);
        EXPECT_EQ(months::restore(*live, game, *copy, 11).has_value(), !c.damaged) << "a damaged game kept, or a whole one not";
        // The program goes on writing through its connection, and its log reaches the file.
        live->execute("UPDATE Game SET GameName = GameName WHERE GameID = ?", {Variant(id.value())});
        live->checkpoint();
        EXPECT_EQ(fs::file_size(file), copySize);
        EXPECT_TRUE(months::checkFilePages(file, password).whole()) << months::checkFilePages(file, password).text();
        EXPECT_TRUE(months::passesCheck(*live, game));
        EXPECT_EQ(live->scalar("PRAGMA quick_check").toText(), "ok");
        live.reset();
        EXPECT_EQ(fs::file_size(file), copySize);
        EXPECT_TRUE(months::checkFilePages(file, password).whole());
        int ended = 0;
        const std::string said = captureMonth(dir, ended);
        EXPECT_EQ(ended, 1) << said;
        EXPECT_EQ(turnOfGame(), turn + 1);
    }
}

}  // namespace

}  // namespace vt::turn::test
