// The copy kept before a month is read and checked before the month's steps, and its last writes
// finish beside them: read in small chunks with little room ahead of the disk (so its buffers are
// waited for and used again), the copy still holds the game as it stood, a page damaged in it is
// caught by its check, and a page damaged in the game stops the next month before any copy is named;
// so whether the game's pages are read where the system maps them or through the connection's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/db/database.h"
#include "core/errors.h"
#include "core/keptmonths.h"
#include "core/settings.h"
#include "support/fixture.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

std::string keyOfFolder(const fs::path& dir) { return InstallSettings::load((dir / InstallSettings::kFileName).string()).databasePassword; }

std::string dumpOf(const fs::path& dir, const fs::path& file) {
    auto db = Database::open(file.string(), keyOfFolder(dir));
    return tools::dumpTables(*db);
}

// The month's refusal as it is told, or "" when it ended.
std::string monthRefusal(const fs::path& dir) {
    ::testing::internal::CaptureStderr();
    int ended = 0;
    try {
        ended = tools::runMonthsInFolder(dir, 1, 11).ended;
    } catch (const VtError& e) {
        std::cerr << e.description();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    return ended == 1 ? std::string() : said.empty() ? "refused" : said;
}

}  // namespace

class KeptCopyWrites : public ::testing::TestWithParam<bool> {};

TEST_P(KeptCopyWrites, ACopyWrittenBesideTheMonthIsTheGameBeforeItAndDamageIsStillCaught) {
    const bool throughFile = GetParam();
    months::refuseMappedReads(throughFile);
    const fs::path root = fs::temp_directory_path() / ("vt-copywrites-" + std::to_string(::getpid()) + (throughFile ? "-file" : "-mapped"));
    fs::remove_all(root);
    const fs::path dir = root / "game";
    CampaignSize size;
    size.races = 3;
    size.systems = 30;
    size.seed = 5;
    size.fleets = 9;
    size.ships = 40;
    std::string password;
    tools::writeCampaign(dir, size, password);
    std::ofstream(dir / InstallSettings::kFileName, std::ios::app) << "KeptMonths = 12\n";
    const fs::path game = dir / "Veltrane.mdb";
    constexpr std::size_t kChunk = 64u << 10;
    months::setCopyChunks(kChunk, 2 * kChunk);
    struct Reset {
        fs::path root;
        ~Reset() {
            months::setCopyChunks(0, 0);
            months::refuseMappedReads(false);
            fs::remove_all(root);
        }
    } reset{root};
    // The copy is many chunks long, far more than may be ahead of the disk.
    ASSERT_GT(fs::file_size(game), 8 * kChunk);

    const std::string before = dumpOf(dir, game);
    ASSERT_EQ(monthRefusal(dir), "");
    const months::PagesRead read = months::lastPagesRead();
    auto copies = tools::listKeptMonths(dir);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path copy = copies[0].copy.file;
    // Every chunk after the first (whose first page the copy edits) read the way asked.
    EXPECT_EQ(read.mapped, throughFile ? 0u : static_cast<unsigned>((fs::file_size(copy) - kChunk) / 4096));
    EXPECT_EQ(copies[0].pages, "whole");
    EXPECT_TRUE(dumpOf(dir, copy) == before) << "the copy is not the game before the month";

    // A page damaged in the copy since: its check finds it.
    const fs::path spare = root / "spare.mdb";
    fs::copy_file(copy, spare);
    const std::uintmax_t page = fs::file_size(copy) / 4096 / 2;
    vt::test::flipBytes(spare, page * 4096 + 900);
    const months::PageCheck check = months::checkFilePages(spare, keyOfFolder(dir));
    EXPECT_EQ(check.state, months::PageCheck::State::Damaged);
    EXPECT_EQ(check.page, page + 1);

    // Pages damaged in the game, in two chunks: the next month is refused, naming the first, and
    // leaves no copy of the damaged game, named or partly written.
    const std::uintmax_t first = fs::file_size(game) / 4096 * 3 / 4, second = first + 2 * kChunk / 4096;
    ASSERT_LT((second + 1) * 4096, fs::file_size(game));
    vt::test::flipBytes(game, second * 4096 + 10);
    vt::test::flipBytes(game, first * 4096 + 10);
    const std::string said = monthRefusal(dir);
    EXPECT_NE(said.find("(page " + std::to_string(first + 1) + " of"), std::string::npos) << said;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir / months::kFolderName)) {
        const std::string name = e.path().filename().string();
        files += name.rfind("game", 0) == 0;
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
    }
    EXPECT_EQ(files, 1) << "a copy of the damaged game was left";
}

INSTANTIATE_TEST_SUITE_P(ReadWays, KeptCopyWrites, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "ThroughTheFile" : "Mapped"; });

}  // namespace vt::turn::test
