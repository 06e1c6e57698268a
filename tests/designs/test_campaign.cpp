// The starting designs and classes of a campaign race, made through the design rules.
#include <set>

#include "core/action.h"
#include "core/db/recordset.h"
#include "design_fixture.h"
#include "designs/campaign.h"
#include "designs/comporder.h"
#include "designs/records.h"

using namespace vt;

namespace {

class CampaignTest : public test::DesignTest {
protected:
    std::vector<CampaignDesign> make(RaceId race) {
        std::vector<CampaignDesign> made;
        EXPECT_TRUE(runAction("campaign", [&] { made = MakeCampaignDesigns(race); }));
        return made;
    }
};

TEST_F(CampaignTest, OneDesignAndClassOfEachKind) {
    auto made = make(raceId());
    ASSERT_EQ(made.size(), 4u);
    EXPECT_TRUE(dlg.messages().empty());  // no refusal, no warning
    std::set<int32_t> kinds;
    for (const CampaignDesign& m : made) {
        SCOPED_TRACE(m.name);
        ASSERT_GT(m.designID.value(), 0);
        ASSERT_TRUE(m.classID.real());
        auto d = loadDesign(m.designID, cat);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->name, m.name);
        kinds.insert(d->designTypeID.value());
        // The saved order holds every component exactly once over, and the control sheet is its text.
        auto stored = storedOrder(m.designID);
        std::map<int32_t, int32_t> placed;
        for (const OrderLine& l : stored) placed[l.techSystemID] += l.count;
        EXPECT_EQ(placed, d->numbers);
        EXPECT_EQ(d->controlSheet, controlSheetText(stored, cat));
        EXPECT_FALSE(d->controlSheet.empty());
        // The class is the design's, for this race, with its hull, texts and figures.
        auto row = db().openRecordset("select RaceID, DesignID, HullTypeID, ClassName, DesignCode, MaintenanceCost, HullSpaces "
                              "from ShipClass where ShipClassID = ?",
                                      {Variant(m.classID)}, RecordsetType::Snapshot);
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row["RaceID"].toLong(), raceID);
        EXPECT_EQ(row["DesignID"].toLong(), m.designID.value());
        EXPECT_EQ(row["HullTypeID"].toLong(), d->hullTypeID.value());
        EXPECT_EQ(row["ClassName"].toText(), m.name);  // the race has no themed names
        EXPECT_EQ(row["DesignCode"].toText(), standardControlSheet(d->controlSheet, stats(*d).txtTM, stats(*d).txtSpeed));
        EXPECT_GT(row["MaintenanceCost"].toDouble(), 0);
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2, 3, 6}));  // warship, freighter, base, planetary unit
}

TEST_F(CampaignTest, SecondRunAndOtherRaces) {
    make(raceId());
    EXPECT_TRUE(make(raceId()).empty());
    EXPECT_EQ(count("select count(*) from ShipDesign where RaceID = ?", {raceID}), 4);
    EXPECT_EQ(count("select count(*) from ShipClass where RaceID = ?", {raceID}), 4);
    // Another race gets its own set under the same names.
    long other = addRace("Vorn");
    EXPECT_EQ(make(RaceId(other)).size(), 4u);
    EXPECT_EQ(count("select count(*) from ShipDesign"), 8);
}

}  // namespace
