// Relationships set by hand, trade partnerships and supply permission.
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/state.h"
#include "races/relations.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "core/access.h"

namespace vt::test {
namespace {

using relations::Pair;

class RelationsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        vt::game().nGameID = gameID;
        one = static_cast<int32_t>(build::race(db(), gameID).title("Alpha").insert());
        two = static_cast<int32_t>(build::race(db(), gameID).title("Beta").insert());
        logon().bSM = true;
    }
    // The pair with the access the user has now.
    static Pair p(int32_t a, int32_t b) { return {a, b, currentAccess()}; }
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
    dlg.answers = {Answer::Yes};
    std::optional<std::string> caption;
    ASSERT_TRUE(runAction("cmdSetComm", [&] { caption = relations::setCommunicationStatus(p(one, two), 6, "Full Communication"); }));
    EXPECT_EQ(caption, "Offer");
    EXPECT_EQ(dlg.shown.at(0).text, "Are you sure you want to automatically set communication status to Full Communication?");
    // Created rows carry only the game, the races and the state; the rest keeps the defaults.
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        EXPECT_EQ(column("CommunicationStateID", a, b).toLongLong(), 6);
        EXPECT_EQ(column("GameID", a, b).toLongLong(), gameID);
        EXPECT_EQ(column("PoliticalStateID", a, b).toLongLong(), 0);
    }
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(runAction("cmdSetComm", [&] { caption = relations::setCommunicationStatus(p(one, two), 2, "Rejected"); }));
    EXPECT_EQ(caption, "Communicate");
    EXPECT_EQ(rowsOfPair(), 2);
    EXPECT_EQ(column("CommunicationStateID", two, one).toLongLong(), 2);

    // No to the question, nothing chosen, or no race chosen: nothing written, nothing to refresh.
    dlg.answers = {Answer::No};
    ASSERT_TRUE(runAction("cmdSetComm", [&] { caption = relations::setCommunicationStatus(p(one, two), 6, "Full"); }));
    EXPECT_FALSE(caption);
    EXPECT_EQ(column("CommunicationStateID", one, two).toLongLong(), 2);
    dlg.clear();
    ASSERT_TRUE(runAction("cmdSetComm", [&] { caption = relations::setCommunicationStatus(p(one, two), 0, ""); }));
    EXPECT_FALSE(caption);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please select a commuication status"});
    dlg.clear();
    ASSERT_TRUE(runAction("cmdSetComm", [&] { caption = relations::setCommunicationStatus(p(one, 0), 6, "Full"); }));
    EXPECT_FALSE(caption);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = 0 OR RaceOneID = 0"), 0);
}

TEST_F(RelationsTest, CommStatusOnTheRaceItselfKeepsOneRow) {
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(runAction("cmdSetComm", [&] { relations::setCommunicationStatus(p(one, one), 6, "Full"); }));
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceOneID = ?1 AND RaceTwoID = ?1", {Variant(one)}), 1);
}

TEST_F(RelationsTest, SetRelationshipSetsBothRowsAndTradeForTreatyStates) {
    struct Case { int state; bool pause; bool tradeAfter; };
    // 6 and 8 and above bring trade; 7 and below 6 leave it as it is (none here).
    for (Case c : {Case{6, true, true}, Case{7, false, false}, Case{8, false, true}, Case{9, true, true}, Case{4, false, false}}) {
        db().execute("DELETE FROM Relationship");
        db().execute("DELETE FROM Trade");
        relate(one, two, 3, {{"TemporaryRCMod", 5}, {"PermanentRCMod", 1.5}, {"OfferAccepted", 2}});
        dlg.clear();
        dlg.answers = {Answer::Yes, c.pause ? Answer::Yes : Answer::No};
        std::optional<std::string> caption;
        ASSERT_TRUE(runAction("cmdState", [&] { caption = relations::setPoliticalState(p(one, two), c.state, "Chosen"); }));
        EXPECT_EQ(caption, "Offer") << c.state;
        EXPECT_EQ(dlg.shown.at(0).text, "Are you sure you want to automatically set a Chosen Relationship?");
        EXPECT_EQ(dlg.shown.at(1).text, "Do you want a six month period before future offers can be made?");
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
    dlg.answers = {Answer::Yes, Answer::No};
    ASSERT_TRUE(runAction("cmdState", [&] { relations::setPoliticalState(p(one, two), 9, "Partnership"); }));
    dlg.answers = {Answer::Yes, Answer::No};
    ASSERT_TRUE(runAction("cmdState", [&] { relations::setPoliticalState(p(one, two), 2, "War"); }));
    EXPECT_EQ(trades(), 1);
    // No to the first question writes nothing.
    dlg.answers = {Answer::No};
    ASSERT_TRUE(runAction("cmdState", [&] { EXPECT_FALSE(relations::setPoliticalState(p(one, two), 9, "Partnership")); }));
    EXPECT_EQ(column("PoliticalStateID", one, two).toLongLong(), 2);
}

TEST_F(RelationsTest, RCModifiersGoIntoTheForwardRowOnly) {
    relate(one, two, 4);
    relate(two, one, 4);
    struct Case { bool temporary; std::optional<std::string> typed; bool refresh; const char* col; double stored; bool refused; };
    const Case cases[] = {
        {true, std::nullopt, false, "TemporaryRCMod", 0, false},  // Cancel
        {true, std::string(""), false, "TemporaryRCMod", 0, false},
        {true, std::string(" - 3"), true, "TemporaryRCMod", -3, false},
        {false, std::string("2.5"), true, "PermanentRCMod", 2.5, false},
        {false, std::string("abc"), false, "PermanentRCMod", 2.5, true},
        {false, std::string("4 more"), false, "PermanentRCMod", 2.5, true},
        {true, std::string("2.5"), false, "TemporaryRCMod", -3, true},  // the column holds whole numbers
        {true, std::string("1000"), false, "TemporaryRCMod", -3, true},
    };
    for (const Case& c : cases) {
        dlg.clear();
        dlg.inputs = {c.typed};
        bool refresh = false;
        ASSERT_TRUE(runAction("cmdRC", [&] {
            refresh = c.temporary ? relations::setTemporaryRC(p(one, two)) : relations::setPermanentRC(p(one, two));
        }));
        const std::string typed = c.typed.value_or("(cancel)");
        EXPECT_EQ(refresh, c.refresh) << typed;
        EXPECT_DOUBLE_EQ(column(c.col, one, two).toDouble(), c.stored) << typed;
        EXPECT_EQ(dlg.messages().size(), c.refused ? 1u : 0u) << typed;
        EXPECT_EQ(dlg.shown.at(0).title, c.temporary ? "New Temporary RC Modifier" : "New Permanent RC Modifier");
    }
    EXPECT_EQ(column("TemporaryRCMod", two, one).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(column("PermanentRCMod", two, one).toDouble(), 0);

    // Without a forward row nothing is written or said, but the grid is shown again.
    const int32_t third = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
    dlg.clear();
    dlg.inputs = {std::string("5")};
    ASSERT_TRUE(runAction("cmdRC", [&] { EXPECT_TRUE(relations::setTemporaryRC(p(one, third))); }));
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = ?", {Variant(third)}), 0);
}

TEST_F(RelationsTest, ManualSettingsNeedTheSpaceMaster) {
    relate(one, two, 4);
    logon().bSM = false;
    ASSERT_TRUE(runAction("cmdState", [&] {
        EXPECT_FALSE(relations::setPoliticalState(p(one, two), 9, "Partnership"));
        EXPECT_FALSE(relations::setCommunicationStatus(p(one, two), 6, "Full"));
        EXPECT_FALSE(relations::setTemporaryRC(p(one, two)));
    }));
    EXPECT_EQ(dlg.messages(), std::vector<std::string>(3, relations::kNeedSMForRelations));
    EXPECT_EQ(column("PoliticalStateID", one, two).toLongLong(), 4);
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
        dlg.clear();
        bool changed = false;
        EXPECT_TRUE(runAction("cmdTrade", [&] { changed = relations::ToggleTradeRelationship(p(a, b)); }));
        return std::pair{changed, dlg.messages()};
    };
    using Said = std::vector<std::string>;
    EXPECT_EQ(toggle(one, two), std::pair(true, Said{"Trade now active"}));
    EXPECT_EQ(toggle(two, one), std::pair(true, Said{"Trade ended"}));  // found in the other order
    EXPECT_EQ(trades(), 0);
    EXPECT_EQ(toggle(one, one), std::pair(false, Said{"Sorry, no Trade with yourself, but not a bad idea!"}));
    EXPECT_EQ(toggle(one, 0), std::pair(false, Said{}));

    // Starting trade needs a treaty that goes with it, from race one's side; ending it does not.
    db().execute("UPDATE Relationship SET PoliticalStateID = 4");
    EXPECT_EQ(toggle(one, two), std::pair(false, Said{relations::kTradeNeedsTreaty}));
    EXPECT_EQ(trades(), 0);
    insert("Trade", {{"Race1ID", one}, {"Race2ID", two}});
    EXPECT_EQ(toggle(one, two), std::pair(true, Said{"Trade ended"}));

    logon().bSM = false;
    db().execute("UPDATE Relationship SET PoliticalStateID = 9");
    EXPECT_EQ(toggle(one, two), std::pair(false, Said{relations::kNeedSMForTrade}));
    EXPECT_EQ(trades(), 0);
}

TEST_F(RelationsTest, SupplyPermissionIsOneDirection) {
    relate(one, two, 4, {{"AllowSupply", 0}});
    relate(two, one, 4, {{"AllowSupply", 1}});
    const int32_t third = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
    ASSERT_TRUE(runAction("chkSupply", [&] {
        EXPECT_TRUE(relations::setSupplyAllowed(p(one, two), true));
        EXPECT_FALSE(relations::setSupplyAllowed(p(one, third), true));  // no row: nothing stored
    }));
    EXPECT_EQ(column("AllowSupply", one, two).toLongLong(), 1);
    EXPECT_EQ(column("AllowSupply", two, one).toLongLong(), 1);
    ASSERT_TRUE(runAction("chkSupply", [&] { relations::setSupplyAllowed(p(two, one), false); }));
    EXPECT_EQ(column("AllowSupply", two, one).toLongLong(), 0);
    EXPECT_EQ(column("AllowSupply", one, two).toLongLong(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE RaceTwoID = ?", {Variant(third)}), 0);
}

}  // namespace
}  // namespace vt::test
