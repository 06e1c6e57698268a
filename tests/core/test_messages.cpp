// Race messages and the friendly-relationship test.
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/messages.h"
#include "support/fixture.h"

using namespace vt;

namespace {

using MessagesTest = test::DbTest;

TEST_F(MessagesTest, MessageStoredWithItsFieldsAndUnreadFlagRaised) {
    auto race = static_cast<int32_t>(insert("Race", {{"RaceTitle", "Varn League"}}));
    auto other = static_cast<int32_t>(insert("Race", {{"RaceTitle", "Bystanders"}}));
    std::string body = "Survey of Thessaly complete.\r\nThree habitable worlds.";
    AddRaceMessage(RaceId(race), 7, "Survey Officer", "Survey Complete", body, "Turn 12, Imp 0", 13);

    Recordset rs = db().openRecordset("select * from Message");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["RaceID"].toLong(), race);
    EXPECT_EQ(rs["MessageTypeID"].toLong(), 7);
    EXPECT_EQ(rs["Author"].toText(), "Survey Officer");
    EXPECT_EQ(rs["Subject"].toText(), "Survey Complete");
    EXPECT_EQ(rs["MessageText"].toText(), body);
    EXPECT_EQ(rs["Time"].toText(), "Turn 12, Imp 0");
    EXPECT_EQ(rs["ArrivalTurn"].toLong(), 13);  // delivered later, flagged now
    EXPECT_EQ(rs["SendingRaceID"].toLong(), 0);
    EXPECT_EQ(rs["Read"], Variant(false));
    EXPECT_EQ(rs["Delete"], Variant(false));
    EXPECT_EQ(db().scalar("select UnreadMessages from Race where RaceID = ?", {race}), Variant(true));
    EXPECT_EQ(db().scalar("select UnreadMessages from Race where RaceID = ?", {other}), Variant(false));
    // A race already flagged keeps its flag: its row is not written again.
    const long long raceWrites = db().rowWrites("Race");
    AddRaceMessage(RaceId(race), 7, "Survey Officer", "Survey Complete", "Again.", "Turn 12, Imp 0", 13);
    EXPECT_EQ(db().rowWrites("Race"), raceWrites);
    EXPECT_EQ(db().scalar("select count(*) from Message").toLong(), 2);
    EXPECT_EQ(db().scalar("select UnreadMessages from Race where RaceID = ?", {race}), Variant(true));
}

TEST_F(MessagesTest, EmptyTextWritesNothingAtAll) {
    auto race = static_cast<int32_t>(insert("Race", {{"RaceTitle", "Varn League"}}));
    AddRaceMessage(RaceId(race), 1, "Minister of Finance", "Transfer", "", "Turn 2, Imp 1", 2);
    EXPECT_EQ(db().scalar("select count(*) from Message").toLong(), 0);
    EXPECT_EQ(db().scalar("select UnreadMessages from Race where RaceID = ?", {race}), Variant(false));
}

TEST_F(MessagesTest, MessageToAMissingRaceStopsTheActionAndIsUndone) {
    EXPECT_FALSE(runAction("cmdSend_Click", [] { AddRaceMessage(RaceId(424242), 1, "Envoy", "Greetings", "Hello.", "Turn 1, Imp 1", 1); }));
    EXPECT_EQ(db().scalar("select count(*) from Message").toLong(), 0);
    ASSERT_NE(dlg.last(), nullptr);
    EXPECT_EQ(dlg.last()->title, "Error in cmdSend_Click");
}

TEST_F(MessagesTest, FriendlyOnlyAboveStateSixAndOnlyOneWay) {
    auto a = static_cast<int32_t>(insert("Race", {{"RaceTitle", "A"}}));
    auto b = static_cast<int32_t>(insert("Race", {{"RaceTitle", "B"}}));
    auto c = static_cast<int32_t>(insert("Race", {{"RaceTitle", "C"}}));
    insert("Relationship", {{"RaceOneID", a}, {"RaceTwoID", b}, {"PoliticalStateID", 7}});
    insert("Relationship", {{"RaceOneID", b}, {"RaceTwoID", a}, {"PoliticalStateID", 6}});
    insert("Relationship", {{"RaceOneID", a}, {"RaceTwoID", c}, {"PoliticalStateID", 10}});
    struct {
        int32_t one, two;
        bool friendly;
    } cases[] = {{a, b, true}, {b, a, false}, {a, c, true}, {c, a, false}, {b, c, false}};
    for (auto& k : cases)
        EXPECT_EQ(CheckRelationshipFriendly(RaceId(k.one), RaceId(k.two)), k.friendly) << k.one << " -> " << k.two;
}

}  // namespace
