// A campaign made for play gives every race a password of its own: a race without one is open to
// any player who picks it.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/passwords.h"
#include "core/settings.h"
#include "vtdb/campaign_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

TEST(CampaignPasswords, EveryRaceOpensWithItsOwnPasswordOnly) {
    const fs::path root = fs::temp_directory_path() / ("vt-campaign-pw-" + std::to_string(::getpid()));
    fs::remove_all(root);
    CampaignSize size;
    size.races = 2;
    size.systems = 6;
    size.seed = 3;
    std::string password;
    std::vector<tools::RacePassword> races;
    const CampaignResult r = tools::writeCampaign(root, size, password, &races);
    ASSERT_EQ(races.size(), r.raceIDs.size());
    const InstallSettings s = InstallSettings::load((root / InstallSettings::kFileName).string());
    ctx().game = Database::open((root / "Veltrane.mdb").string(), s.databasePassword);
    for (size_t i = 0; i < races.size(); ++i) {
        const std::optional<std::string> stored = GetRacePassword(RaceId(r.raceIDs[i]));
        ASSERT_TRUE(stored && IsPasswordHash(*stored)) << races[i].race;
        EXPECT_EQ(ctx().game->scalar("select RaceTitle from Race where RaceID = ?", {Variant(r.raceIDs[i])}).toText(),
                  races[i].race);
        EXPECT_TRUE(VerifyPassword(races[i].password, stored)) << races[i].race;
        EXPECT_FALSE(VerifyPassword("", stored)) << races[i].race << " opens with no password";
        EXPECT_FALSE(VerifyPassword(races[(i + 1) % races.size()].password, stored))
            << races[i].race << " opens with another race's password";
    }
    ctx().game.reset();
    fs::remove_all(root);
}

}  // namespace vt::turn::test
