// A generated campaign's chain of command, as the order of battle and officer windows read it.
#include "core/access.h"
#include "command/campaign.h"
#include "command/officers.h"
#include "command/oob.h"
#include "core/action.h"
#include "support.h"

namespace vt::test {
namespace {

class CampaignCommandTest : public CommandTest {};

TEST_F(CampaignCommandTest, EachRaceGetsALadderCommandsAndAnOfficerPerFleet) {
    auto home = build::system(db(), g).surveyedBy(r, "Home").insert();
    db().execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {home.id, r});
    insert("AdminCommand", {{"RaceID", r}, {"ACDescription", "Core Sector"}, {"Sector", 1}});
    for (int i = 1; i <= 4; ++i) build::fleet(db(), r).name("Fleet " + std::to_string(i)).at(home.id).insert();
    ASSERT_TRUE(runAction("campaignCommand", [&] { command::makeCampaignCommand({static_cast<int32_t>(r)}); }));

    EXPECT_EQ(command::rankLadder(currentAccess(), RaceId(static_cast<int32_t>(r))).size(), 5u);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander WHERE RaceID = ? AND FleetID <> 0", {r}), 4);
    EXPECT_EQ(number("SELECT MAX(Seniority) FROM Commander WHERE RaceID = ? AND FleetID <> 0", {r}), 4);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Fleet WHERE HigherCommandID <> 0"), 2);
    EXPECT_NE(number("SELECT Red + Green + Blue FROM AdminCommand WHERE Sector = 1"), 0);

    command::Tree t = command::commandStructure(currentAccess(), RaceId(static_cast<int32_t>(r)), true);
    std::vector<std::string> top;
    for (int n : t.children(1)) top.push_back(t.at(n).text);
    EXPECT_EQ(top.front(), "Core Sector   - No commander assigned");
    // Signatures read seniority, rank and a name of the officer's own: the rank once.
    EXPECT_EQ(top[1].rfind("Fleet Command   - First Admiral T. ", 0), 0u) << top[1];
    EXPECT_EQ(top[1].find("Admiral", top[1].find("Admiral") + 1), std::string::npos) << top[1];
    EXPECT_EQ(number("SELECT COUNT(*) FROM Commander c JOIN Ranks k ON k.RankID = c.RankID WHERE c.RaceID = ?"
                     " AND (c.Name LIKE '%' || k.RankName || '%' OR c.Name LIKE '%Fleet%')",
                     {r}),
              0);
}

}  // namespace
}  // namespace vt::test
