// One verdict on a game file wherever it is asked: the program's start, the month and the listing of
// the kept months call one damaged file damaged with one cause in one text, and advise only the
// restore that can be done from there (no game is open in any of them, so not the program's menu).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/keptmonths.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/windowids.h"
#include "core/startup.h"
#include "support/fixture.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {
namespace {

class Verdicts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        made_ = new fs::path(fs::temp_directory_path() / ("vt-verdicts-made-" + std::to_string(::getpid())));
        fs::remove_all(*made_);
        CampaignSize size;
        size.races = 2;
        size.systems = 12;
        size.seed = 7;
        std::string password;
        tools::writeCampaign(*made_ / "game", size, password);
        ASSERT_EQ(tools::runMonthsInFolder(*made_ / "game", 1, 3).ended, 1);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*made_);
        delete made_;
    }
    void SetUp() override {
        root = fs::temp_directory_path() / ("vt-verdicts-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        dir = root / "game";
        here = fs::current_path();
    }
    void TearDown() override {
        ctx().game.reset();
        fs::current_path(here);
        fs::remove_all(root);
    }
    fs::path file() const { return dir / "Veltrane.mdb"; }
    // What the program's start says of the game (nothing when it opens), run in the game's folder.
    std::string atStart() {
        fs::current_path(dir);
        ctx().settings = InstallSettings::load(InstallSettings::kFileName);
        const auto said = openGameDatabase(file().string());
        ctx().game.reset();
        fs::current_path(here);
        return said.value_or("");
    }
    std::string ofMonth(int& ended) {
        ::testing::internal::CaptureStderr();
        try {
            ended = tools::runMonthsInFolder(dir, 1, 3).ended;
        } catch (const VtError& e) {
            ended = -1;
            std::cerr << e.description();
        }
        return ::testing::internal::GetCapturedStderr();
    }
    std::string ofListing() {
        std::string damage;
        tools::listKeptMonths(dir, &damage);
        return damage;
    }

    static fs::path* made_;
    fs::path root, dir, here;
};
fs::path* Verdicts::made_ = nullptr;

void flipByte(const fs::path& f, std::uintmax_t at) {
    std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
    s.seekg(static_cast<std::streamoff>(at));
    char c = 0;
    s.read(&c, 1);
    c = static_cast<char>(c ^ 0x5a);
    s.seekp(static_cast<std::streamoff>(at));
    s.write(&c, 1);
}

TEST_F(Verdicts, ADamagedGameIsCalledSoWithOneCauseAtTheStartTheMonthAndTheListing) {
    const std::uintmax_t page = Database::kPageSize;
    struct Damage {
        const char* what;
        std::function<void(const fs::path&, std::uintmax_t pages)> harm;
        std::function<std::string(std::uintmax_t pages)> cause;
    };
    const std::vector<Damage> damages = {
        {"a byte flipped in the middle", [&](const fs::path& f, std::uintmax_t pages) { flipByte(f, pages / 2 * page + 700); },
         [](std::uintmax_t pages) { return "(page " + std::to_string(pages / 2 + 1) + " of " + std::to_string(pages) + " fails its check)"; }},
        {"zeroed pages past its end",
         [&](const fs::path& f, std::uintmax_t) { std::ofstream(f, std::ios::app | std::ios::binary) << std::string(3 * page, '\0'); },
         [](std::uintmax_t pages) {
             return "(it is longer than its " + std::to_string(pages) + " pages: its page " + std::to_string(pages + 1) + ", past its end, fails its check)";
         }},
        {"cut short by whole pages", [&](const fs::path& f, std::uintmax_t pages) { fs::resize_file(f, pages / 2 * page); },
         [](std::uintmax_t pages) {
             return "(it is cut short: it holds " + std::to_string(pages / 2) + " of its " + std::to_string(pages) + " pages)";
         }},
        {"cut short inside a page", [&](const fs::path& f, std::uintmax_t pages) { fs::resize_file(f, pages / 2 * page + 100); },
         [](std::uintmax_t pages) {
             return "(it is cut short: it holds " + std::to_string(pages / 2) + " of its " + std::to_string(pages) + " pages)";
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        fs::remove_all(dir);
        fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
        const std::uintmax_t pages = fs::file_size(file()) / page;
        d.harm(file(), pages);
        const std::string verdict = "is damaged: some of its pages cannot be read " + d.cause(pages) + ". Restore it from a backup copy.";
        const std::string wayBack = "put it back with vtdb restore '" + dir.string() + "' --turn 0";
        int ended = 0;
        const std::string month = ofMonth(ended);
        EXPECT_LE(ended, 0) << month;
        const std::string start = atStart(), listing = ofListing();
        for (const auto& [where, said] : {std::pair{"start", start}, {"month", month}, {"listing", listing}}) {
            EXPECT_NE(said.find(verdict), std::string::npos) << where << ": " << said;
            // Neither the program's menu (no game is open) nor its choice of another file.
            EXPECT_EQ(said.find(months::kRestoreMenuPath), std::string::npos) << where << ": " << said;
            EXPECT_EQ(said.find("select another"), std::string::npos) << where << ": " << said;
        }
        for (const auto& [where, said] : {std::pair{"start", start}, {"month", month}})
            EXPECT_NE(said.find(wayBack), std::string::npos) << where << ": " << said;
    }
    // Where the program holds the game open with its restore window, the month offers that alone:
    // vtdb refuses a game the program holds (a file that does not open it cannot hold).
    fs::remove_all(dir);
    fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
    flipByte(file(), fs::file_size(file()) / 2 + 700);
    services().windows[win::frmRestoreMonth] = [](const OpenArgs&) -> QWidget* { return nullptr; };
    int ended = 0;
    const std::string inProgram = ofMonth(ended);
    services().windows.erase(win::frmRestoreMonth);
    EXPECT_NE(inProgram.find(std::string("put it back with ") + months::kRestoreMenuPath + " (vtdb restore '"), std::string::npos)
        << inProgram;
    EXPECT_EQ(inProgram.find("--turn"), std::string::npos) << inProgram;
    // The whole game: nothing said anywhere, and the month ends.
    fs::remove_all(dir);
    fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
    EXPECT_EQ(atStart(), "");
    EXPECT_EQ(ofListing(), "");
    const std::string month = ofMonth(ended);
    EXPECT_EQ(ended, 1) << month;
}

// A file of text in the game's place is named the same way at the start and by vtdb: beside kept
// months of the installation's key it is the game, damaged, with the line that puts it back; with
// none beside it, a file that is no game database (no month is offered to restore over it).
TEST_F(Verdicts, AFileOfTextIsNamedAlikeByTheStartAndTheMonth) {
    fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
    const auto writeText = [&] {
        std::ofstream text(file(), std::ios::trunc);
        for (int i = 0; i < 400; ++i) text << "line " << i << " of a text that is no game\n";
    };
    writeText();
    int ended = 0;
    std::string month = ofMonth(ended), start = atStart();
    const std::string damaged = "Veltrane.mdb\" is damaged", line = "put it back with vtdb restore '" + dir.string() + "' --turn ";
    for (const std::string& told : {start, month}) {
        EXPECT_NE(told.find(damaged), std::string::npos) << told;
        EXPECT_NE(told.find(line), std::string::npos) << told;
    }
    fs::remove_all(dir / "Months");
    writeText();
    month = ofMonth(ended);
    start = atStart();
    const std::string said = "'" + file().string() + "' is not a game database or its database password does not fit";
    EXPECT_NE(start.find(said), std::string::npos) << start;
    EXPECT_NE(month.find(said), std::string::npos) << month;
    EXPECT_EQ(start.find("restore"), std::string::npos) << start;
}

}  // namespace
}  // namespace vt::turn::test
