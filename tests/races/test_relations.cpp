// Relationships set by hand, trade partnerships and supply permission.
#include <gtest/gtest.h>

#include "core/action.h"
#include "races/race.h"
#include "races/relations.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class RelationsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        one = static_cast<int32_t>(build::race(db(), gameID).title("Alpha").insert());
        two = static_cast<int32_t>(build::race(db(), gameID).title("Beta").insert());
        setSpaceMasterMode(true);
    }
    int64_t value(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    int64_t rowsOfPair() {
        return value("SELECT count(*) FROM Relationship WHERE (RaceOneID = ?1 AND RaceTwoID = ?2) OR (RaceOneID = ?2 AND RaceTwoID = ?1)",
                     {Variant(one), Variant(two)});
    }
    int64_t trades() { return value("SELECT count(*) FROM Trade"); }
    Variant column(const std::string& col, int32_t a, int32_t b) {
        return db().scalar("SELECT " + col + " FROM Relationship WHERE RaceOneID = ? AND RaceTwoID = ?", {Variant(a), Variant(b)});
    }
    void relate(int32_t a, int32_t b, int political, const std::vector<std::pair<std::string, Variant>>& more = {}) {
        std::vector<std::pair<std::string, Variant>> v = {{"RaceOneID", a}, {"RaceTwoID", b}, {"GameID", gameID}, {"PoliticalStateID", political}};
        v.insert(v.end(), more.begin(), more.end());
        insert("Relationship", v);
    }
    long long gameID = 0;
    int32_t one = 0, two = 0;
};

TEST_F(RelationsTest, CommStatusWritesBothRowsAndSetsTheCaption) {
    EXPECT_EQ(relations::communicationStatusQuestion("Full Communication"),
              "Are you sure you want to automatically set communication status to Full Communication?");
    auto set = [&](int32_t a, int32_t b, int state) {
        relations::SetCommunicationStatus cmd{currentAccess(), RaceId(a), RaceId(b), CommunicationStateId(state)};
        const CommandResult r = run(cmd);
        return std::pair{r, cmd.caption};
    };
    auto [r, caption] = set(one, two, 6);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(caption, "Offer");
    // Created rows carry only the game, the races and the state; the rest keeps the defaults.
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        EXPECT_EQ(column("CommunicationStateID", a, b).toLongLong(), 6);
        EXPECT_EQ(column("GameID", a, b).toLongLong(), gameID);
        EXPECT_EQ(column("PoliticalStateID", a, b).toLongLong(), 0);
    }
    std::tie(r, caption) = set(one, two, 2);
    EXPECT_EQ(caption, "Communicate");
    EXPECT_EQ(rowsOfPair(), 2);
    EXPECT_EQ(column("CommunicationStateID", two, one).toLongLong(), 2);

    // Nothing chosen is refused; no race chosen writes nothing.
    std::tie(r, caption) = set(one, two, 0);
    EXPECT_EQ(r.refusal, "Please select a commuication status");
    EXPECT_EQ(column("CommunicationStateID", one, two).toLongLong(), 2);
    set(one, 0, 6);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = 0 OR RaceOneID = 0"), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RelationsTest, CommStatusOnTheRaceItselfKeepsOneRow) {
    relations::SetCommunicationStatus cmd{currentAccess(), RaceId(one), RaceId(one), CommunicationStateId(6)};
    ASSERT_TRUE(run(cmd).done);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceOneID = ?1 AND RaceTwoID = ?1", {Variant(one)}), 1);
}

TEST_F(RelationsTest, SetRelationshipSetsBothRowsAndTradeForTreatyStates) {
    EXPECT_EQ(relations::politicalStateQuestion("Chosen"), "Are you sure you want to automatically set a Chosen Relationship?");
    auto set = [&](int state, bool pause) {
        relations::SetPoliticalState cmd{currentAccess(), RaceId(one), RaceId(two), PoliticalStateId(state), pause};
        return run(cmd);
    };
    struct Case { int state; bool pause; bool tradeAfter; };
    // 6 and 8 and above bring trade; 7 and below 6 leave it as it is (none here).
    for (Case c : {Case{6, true, true}, Case{7, false, false}, Case{8, false, true}, Case{9, true, true}, Case{4, false, false}}) {
        db().execute("DELETE FROM Relationship");
        db().execute("DELETE FROM Trade");
        relate(one, two, 3, {{"TemporaryRCMod", 5}, {"PermanentRCMod", 1.5}, {"OfferAccepted", 2}});
        ASSERT_TRUE(set(c.state, c.pause).done) << c.state;
        for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
            EXPECT_EQ(column("PoliticalStateID", a, b).toLongLong(), c.state);
            EXPECT_EQ(column("TemporaryRCMod", a, b).toLongLong(), 0);
        }
        EXPECT_DOUBLE_EQ(column("PermanentRCMod", one, two).toDouble(), 1.5);
        EXPECT_EQ(column("OfferAccepted", one, two).toLongLong(), c.pause ? 6 : 2) << c.state;
        EXPECT_EQ(column("OfferAccepted", two, one).toLongLong(), c.pause ? 6 : 0) << c.state;  // made: default
        EXPECT_EQ(trades(), c.tradeAfter ? 1 : 0) << c.state;
    }
    // An agreement that exists stays under a state without trade.
    set(9, false);
    set(2, false);
    EXPECT_EQ(trades(), 1);
    // Nothing chosen is refused and writes nothing.
    EXPECT_EQ(set(0, false).refusal, "Please select a political state");
    EXPECT_EQ(column("PoliticalStateID", one, two).toLongLong(), 2);
}

TEST_F(RelationsTest, RCModifiersGoIntoTheForwardRowOnly) {
    relate(one, two, 4);
    relate(two, one, 4);
    // What the window reads from the prompt: blanks count for nothing, Cancel and "" are no entry.
    EXPECT_EQ(relations::rcTyped(std::string(" - 3")), "-3");
    EXPECT_EQ(relations::rcTyped(std::string("")), std::nullopt);
    EXPECT_EQ(relations::rcTyped(std::nullopt), std::nullopt);
    EXPECT_EQ(relations::rcPrompt(true).title, std::string("New Temporary RC Modifier"));
    EXPECT_EQ(relations::rcPrompt(false).title, std::string("New Permanent RC Modifier"));
    struct Case { bool temporary; std::string typed; const char* col; double stored; bool refused; };
    const Case cases[] = {
        {true, "-3", "TemporaryRCMod", -3, false},
        {false, "2.5", "PermanentRCMod", 2.5, false},
        {false, "abc", "PermanentRCMod", 2.5, true},
        {false, "4 more", "PermanentRCMod", 2.5, true},
        // A fraction is taken; the whole-number column holds its nearest, a half the even one.
        {true, "2.5", "TemporaryRCMod", 2, false},
        {true, "-3.6", "TemporaryRCMod", -4, false},
        // Modifiers offset each other: neither is held to a d100 roll's reach.
        {false, "150", "PermanentRCMod", 150, false},
        {false, "-250.5", "PermanentRCMod", -250.5, false},
        {true, "1000", "TemporaryRCMod", 1000, false},
        {true, "-150", "TemporaryRCMod", -150, false},
        // ... but each stays within what the offer's whole-number sum and the column hold.
        {true, "3000000000", "TemporaryRCMod", -150, true},
        {false, "1e300", "PermanentRCMod", -250.5, true},
        {true, "-3", "TemporaryRCMod", -3, false},
    };
    for (const Case& c : cases) {
        const auto read = readNumberBox(c.typed, relations::rcField(c.temporary));
        EXPECT_EQ(!read, c.refused) << c.typed;
        if (read) {
            relations::SetRCModifier cmd{currentAccess(), RaceId(one), RaceId(two), c.temporary, *read};
            EXPECT_TRUE(run(cmd).done) << c.typed;
        }
        EXPECT_DOUBLE_EQ(column(c.col, one, two).toDouble(), c.stored) << c.typed;
    }
    EXPECT_EQ(column("TemporaryRCMod", two, one).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(column("PermanentRCMod", two, one).toDouble(), 0);
    // A command built past the field meets its range.
    relations::SetRCModifier wild{currentAccess(), RaceId(one), RaceId(two), true, 3e9};
    EXPECT_EQ(run(wild).refusal, rangeMessage(relations::rcField(true)));
    EXPECT_EQ(column("TemporaryRCMod", one, two).toLongLong(), -3);
    // The refusal says what the range protects.
    EXPECT_EQ(rangeMessage(relations::rcField(true)),
              "Temporary RC modifier must be a number from -1000000000 to 1000000000: the relationship keeps it as a "
              "whole number, and offers add to it");

    // Without a forward row nothing is written, but the grid is shown again.
    const int32_t third = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
    relations::SetRCModifier none{currentAccess(), RaceId(one), RaceId(third), true, 5};
    EXPECT_TRUE(run(none).done);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = ?", {Variant(third)}), 0);
}

TEST_F(RelationsTest, ManualSettingsNeedTheSpaceMaster) {
    relate(one, two, 4);
    setSpaceMasterMode(false);
    const RaceAccess player = currentAccess();
    relations::SetPoliticalState state{player, RaceId(one), RaceId(two), PoliticalStateId(9)};
    relations::SetCommunicationStatus comm{player, RaceId(one), RaceId(two), CommunicationStateId(6)};
    relations::SetRCModifier rc{player, RaceId(one), RaceId(two), true, 3};
    EXPECT_EQ(run(state).refusal, relations::kNeedSMForRelations);
    EXPECT_EQ(run(comm).refusal, relations::kNeedSMForRelations);
    EXPECT_EQ(run(rc).refusal, relations::kNeedSMForRelations);
    EXPECT_EQ(column("PoliticalStateID", one, two).toLongLong(), 4);
    EXPECT_EQ(column("TemporaryRCMod", one, two).toLongLong(), 0);
}

TEST_F(RelationsTest, SetTradeRelationshipKeepsOneRowPerPair) {
    const int32_t third = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
    insert("Trade", {{"Race1ID", two}, {"Race2ID", one}});
    ASSERT_TRUE(runAction("trade", [&] {
        relations::SetTradeRelationship(RaceId(one), RaceId(two), true);   // stored the other way round
        relations::SetTradeRelationship(RaceId(one), RaceId(third), false);  // none to end
        relations::SetTradeRelationship(RaceId(one), RaceId(one), true);     // never with itself
        relations::SetTradeRelationship(RaceId(one), RaceId(), true);       // no race chosen
    }));
    EXPECT_EQ(trades(), 1);
    EXPECT_TRUE(relations::tradePartners(RaceId(one), RaceId(two)));
    ASSERT_TRUE(runAction("trade", [&] { relations::SetTradeRelationship(RaceId(one), RaceId(two), false); }));
    EXPECT_EQ(trades(), 0);
    ASSERT_TRUE(runAction("trade", [&] { relations::SetTradeRelationship(RaceId(one), RaceId(third), true); }));
    EXPECT_EQ(value("SELECT count(*) FROM Trade WHERE Race1ID = ? AND Race2ID = ?", {Variant(one), Variant(third)}), 1);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RelationsTest, ToggleTradeSaysWhatItDidAndNeedsATreatyAndTheSpaceMaster) {
    relate(one, two, 8);
    auto toggle = [&](int32_t a, int32_t b) {
        relations::ToggleTrade cmd{currentAccess(), RaceId(a), RaceId(b)};
        const CommandResult r = run(cmd);
        return std::pair{r.done, r.done ? cmd.said : r.refusal};
    };
    EXPECT_EQ(toggle(one, two), std::pair(true, std::string("Trade now active")));
    EXPECT_EQ(toggle(two, one), std::pair(true, std::string("Trade ended")));  // found in the other order
    EXPECT_EQ(trades(), 0);
    EXPECT_EQ(toggle(one, one), std::pair(false, std::string("Sorry, no Trade with yourself, but not a bad idea!")));
    EXPECT_EQ(toggle(one, 0), std::pair(false, std::string(kChooseRaces)));
    EXPECT_EQ(trades(), 0);

    // Starting trade needs a treaty that goes with it, from race one's side; ending it does not.
    db().execute("UPDATE Relationship SET PoliticalStateID = 4");
    EXPECT_EQ(toggle(one, two), std::pair(false, std::string(relations::kTradeNeedsTreaty)));
    EXPECT_EQ(trades(), 0);
    insert("Trade", {{"Race1ID", one}, {"Race2ID", two}});
    EXPECT_EQ(toggle(one, two), std::pair(true, std::string("Trade ended")));

    setSpaceMasterMode(false);
    db().execute("UPDATE Relationship SET PoliticalStateID = 9");
    EXPECT_EQ(toggle(one, two), std::pair(false, std::string(relations::kNeedSMForTrade)));
    EXPECT_EQ(trades(), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RelationsTest, SupplyPermissionIsOneDirection) {
    relate(one, two, 4, {{"AllowSupply", 0}});
    relate(two, one, 4, {{"AllowSupply", 1}});
    const int32_t third = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
    auto allow = [&](int32_t a, int32_t b, bool on) {
        relations::SetSupplyAllowed cmd{currentAccess(), RaceId(a), RaceId(b), on};
        EXPECT_TRUE(run(cmd).done);
        return cmd.stored;
    };
    EXPECT_TRUE(allow(one, two, true));
    EXPECT_FALSE(allow(one, third, true));  // no row: nothing stored
    EXPECT_EQ(column("AllowSupply", one, two).toLongLong(), 1);
    EXPECT_EQ(column("AllowSupply", two, one).toLongLong(), 1);
    allow(two, one, false);
    EXPECT_EQ(column("AllowSupply", two, one).toLongLong(), 0);
    EXPECT_EQ(column("AllowSupply", one, two).toLongLong(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = ?", {Variant(third)}), 0);
    // Another race's permission is not the player's to give.
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(two));
    relations::SetSupplyAllowed other{currentAccess(), RaceId(one), RaceId(two), false};
    EXPECT_EQ(run(other).refusal, kRaceNotCovered);
    EXPECT_EQ(column("AllowSupply", one, two).toLongLong(), 1);
}

}  // namespace
}  // namespace vt::test
