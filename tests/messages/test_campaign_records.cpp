// What a generated campaign gives each race beside its ships: sectors, history and mail.
#include "core/action.h"
#include "messages/campaign.h"
#include "support.h"

namespace vt::test {
namespace {

class CampaignRecordsTest : public MessagesTest {};

TEST_F(CampaignRecordsTest, EachSectorHasItsHeadquartersInOneOfItsSystems) {
    for (int i = 1; i <= 8; ++i) build::system(db(), g).surveyedBy(a, "System " + std::to_string(i)).insert();
    ASSERT_TRUE(runAction("campaignRecords", [&] { mail::makeCampaignRecords(RaceId(static_cast<int32_t>(a))); }));

    EXPECT_EQ(count("SELECT COUNT(*) FROM AdminCommand WHERE RaceID = ? AND Sector = 1", {a}), 3);
    // The headquarters: the sector's first system, never none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AdminCommand c WHERE c.RaceID = ? AND c.Sector = 1 AND c.SystemID <> 0"
                    " AND c.SystemID = (SELECT MIN(s.SystemID) FROM RaceSysSurvey s WHERE s.RaceID = c.RaceID"
                    " AND s.SectorID = c.AdminCommandID)",
                    {a}),
              3);

    // A race knowing its home alone: the sectors without a system keep their headquarters there.
    const long long home = build::system(db(), g).surveyedBy(b, "Home").insert().id;
    db().execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {home, b});
    ASSERT_TRUE(runAction("campaignRecords", [&] { mail::makeCampaignRecords(RaceId(static_cast<int32_t>(b))); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AdminCommand WHERE RaceID = ? AND Sector = 1 AND SystemID = ?", {b, home}),
              3);
}

// The fleet letters name the race's own fleet, never a "Home Fleet" it does not have; a race
// without a fleet gets none.
TEST_F(CampaignRecordsTest, FleetLettersNameAFleetTheRaceHas) {
    const long long yard = build::fleet(db(), a).name("Race 1 Home Yards").insert().id;
    insert("Shipyards", {{"RaceID", a}, {"ComplexFleetID", yard}});
    build::fleet(db(), a).name("Race 1 Fleet 1").insert();
    ASSERT_TRUE(runAction("campaignRecords", [&] {
        mail::makeCampaignRecords(RaceId(static_cast<int32_t>(a)));
        mail::makeCampaignFleetLetters(RaceId(static_cast<int32_t>(a)));
    }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND (Subject || MessageText || Author) LIKE '%Home Fleet%'", {a}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject = 'Fleet Arrival' AND MessageText LIKE 'Race 1 Fleet 1 %'", {a}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject = 'Race 1 Fleet 1 Maintenance Report'", {a}), 1);

    ASSERT_TRUE(runAction("campaignRecords", [&] { mail::makeCampaignFleetLetters(RaceId(static_cast<int32_t>(b))); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject LIKE '%Fleet%'", {b}), 0);
}

}  // namespace
}  // namespace vt::test
