// Compact Database: a keyed copy with the same rows, and every way it can fail.
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "core/context.h"
#include "core/errors.h"
#include "core/startup.h"
#include "core/statereset.h"
#include "core/gamedb.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

class CompactionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        home = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        if (QWidget* w = ui::findForm("frmCompactDatabase")) delete w;
        fs::current_path(home);
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long count(Database& d, const char* table) {
        return d.scalar(std::string("select count(*) from ") + table).toLong();
    }
    bool completionShown() const { return ui::CheckForForm("frmCompactDatabase"); }
    fs::path home;
};

TEST_F(CompactionTest, CompactedCopyIsKeyedAndHoldsTheSameRows) {
    insert("Game", {{"GameName", "Alpha"}, {"SMPassword", "x"}});
    insert("Race", {{"RaceTitle", "Kethrin"}});
    const long weapons = count(db(), "Weapons");
    fs::path source = dir / "Veltrane.mdb";
    dlg.inputs = {source.string()};
    ui::compactDatabase();

    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kCompactReady});
    EXPECT_TRUE(completionShown());
    fs::path copy = dir / "VeltraneCompact.mdb";
    ASSERT_TRUE(fs::exists(copy));
    auto c = Database::open(copy.string(), ctx().settings.databasePassword);
    EXPECT_EQ(c->scalar("select GameName from Game").toText(), "Alpha");
    EXPECT_EQ(count(*c, "Race"), 1 + 24);  // the game's race and the native peoples
    EXPECT_EQ(count(*c, "Weapons"), weapons);
    EXPECT_TRUE(checkGameDatabase(*c).empty());
    EXPECT_THROW(Database::open(copy.string(), std::nullopt), VtError);
    // The program goes on with the uncompacted file.
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(fs::path(ctx().game->path()).filename(), "Veltrane.mdb");
    EXPECT_EQ(fs::current_path(), dir);
}

TEST_F(CompactionTest, AnyFileNameGetsCompactInPlaceOfItsLastFourCharacters) {
    EXPECT_EQ(compactTargetFor("/games/Veltrane.mdb"), "/games/VeltraneCompact.mdb");
    EXPECT_EQ(compactTargetFor("/games/Old1.mdb"), "/games/Old1Compact.mdb");
}

TEST_F(CompactionTest, FailuresSaySoAndNeverReportCompletion) {
    fs::path source = dir / "Veltrane.mdb";
    fs::path copy = dir / "VeltraneCompact.mdb";
    fs::create_directories(dir / "other");
    createGameDatabase((dir / "other" / "Veltrane.mdb").string(), "otherkey11");
    struct Case {
        fs::path file;
        bool existingTarget;
        const char* needle;
    } cases[] = {
        {source, true, "already exists"},
        {dir / "other" / "Veltrane.mdb", false, "database password"},
        {dir / "missing" / "Veltrane.mdb", false, "was not found"},
    };
    for (const auto& c : cases) {
        fs::remove(copy);
        if (c.existingTarget) std::ofstream(copy) << "earlier";
        dlg.clear();
        dlg.inputs = {c.file.string()};
        ui::compactDatabase();
        auto msgs = dlg.messages();
        ASSERT_EQ(msgs.size(), 2u) << c.needle;
        EXPECT_EQ(msgs[0], kCompactReady);
        EXPECT_NE(msgs[1].find(c.needle), std::string::npos) << msgs[1];
        EXPECT_EQ(msgs[1].find(ctx().settings.databasePassword), std::string::npos);
        EXPECT_FALSE(dlg.sawText("compacting complete"));
        EXPECT_FALSE(completionShown());
        EXPECT_FALSE(fs::exists(dir / "other" / "VeltraneCompact.mdb"));
        ASSERT_TRUE(ctx().game);  // the working databases are open again
        EXPECT_EQ(ctx().game->path(), "Veltrane.mdb");
        if (c.existingTarget) {  // the earlier copy is left as it was
            std::ifstream in(copy);
            std::string s;
            in >> s;
            EXPECT_EQ(s, "earlier");
        }
    }
}

TEST_F(CompactionTest, CancelledDialogChangesNothing) {
    auto before = ctx().game;
    ui::compactDatabase();
    EXPECT_EQ(ctx().game, before);
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_FALSE(completionShown());
    EXPECT_FALSE(fs::exists(dir / "VeltraneCompact.mdb"));
}

}  // namespace
}  // namespace vt::test
