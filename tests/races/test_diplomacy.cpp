// Communication attempts and political offers, with the dice scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "races/diplomacy.h"
#include "races/ui/diplomacyflow.h"
#include "core/command.h"
#include "row/Race.h"
#include "row/Relationship.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

namespace dip = diplomacy;

class DiplomacyTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(10);
        gov = insert("GovType", {{"GovName", "Test Government"}});
        reloadRules();
        one = addRace("Alpha");
        two = addRace("Beta");
        setSpaceMasterMode(true);
    }
    int32_t addRace(const std::string& title) {
        return static_cast<int32_t>(build::race(db(), gameID).title(title).govType(static_cast<int>(gov)).insert());
    }
    void setGov(const std::string& column, const Variant& v) {
        db().execute("UPDATE GovType SET " + column + " = ? WHERE GovTypeID = ?", {v, Variant(gov)});
        reloadRules();
    }
    void setRace(int32_t race, const std::string& column, const Variant& v) {
        db().execute("UPDATE Race SET " + column + " = ? WHERE RaceID = ?", {v, Variant(race)});
    }
    row::Relationship rel(int32_t a, int32_t b) { return rows::get<row::Relationship>(db(), a, b); }
    int64_t count(const std::string& table) { return db().scalar("SELECT count(*) FROM " + table).toLongLong(); }
    int32_t contacts(int32_t race) { return rows::get<row::Race>(db(), RaceId(race)).Contacts; }

    // One direction of a pair, with the columns given.
    void relate(int32_t a, int32_t b, int comm, int political, const Columns& more = {}) {
        Columns c = {{"RaceOneID", a}, {"RaceTwoID", b}, {"GameID", gameID}, {"CommunicationStateID", comm},
                     {"PoliticalStateID", political}};
        c.insert(c.end(), more.begin(), more.end());
        insert("Relationship", c);
    }
    // Both directions, the same columns in each; every earlier row and trade row gone.
    void pairOf(int comm, int political, const Columns& more = {}) {
        db().execute("DELETE FROM Relationship");
        db().execute("DELETE FROM Trade");
        relate(one, two, comm, political, more);
        relate(two, one, comm, political, more);
    }
    void trade() { insert("Trade", {{"Race1ID", two}, {"Race2ID", one}}); }

    dip::Outcome attempt(std::initializer_list<int> rolls, const dip::CommunicationModifiers& m = {}) {
        dice::clearScript();
        dice::script(rolls);
        dlg.clear();
        return ui::communicate(currentAccess(), RaceId(one), RaceId(two), m);
    }
    dip::Outcome offer(std::initializer_list<int> rolls, int offered) {
        dice::clearScript();
        dice::script(rolls);
        dlg.clear();
        return ui::makeOffer(currentAccess(), RaceId(one), RaceId(two), PoliticalStateId(offered));
    }
    // The lines of the summary box the last attempt showed.
    std::vector<std::string> summaryLines() {
        for (const auto& s : dlg.shown)
            if (s.title == dip::kSummaryTitle) {
                std::vector<std::string> lines;
                std::string text = s.text;
                for (size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
                    lines.push_back(text.substr(0, at));
                lines.push_back(text);
                return lines;
            }
        return {};
    }
    bool hasLine(const std::string& line) {
        const auto lines = summaryLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    long long gameID = 0, gov = 0;
    int32_t one = 0, two = 0;
};

// ---- communication attempt

TEST_F(DiplomacyTest, FirstAttemptMakesBothRowsAndShowsTheModifiers) {
    ASSERT_EQ(count("Relationship"), 0);
    const auto out = attempt({50});  // every modifier 0: 50 is state 4
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.caption);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Communication Modifiers");
    EXPECT_EQ(dlg.shown[0].text,
              "Modifications to communication roll:\r\n\r\n"
              "Initial Contact Number:\t\t-0\r\n"
              "Previous Contacts Bonus:\t\t0\r\n"
              "Tech Level Bonus:\t\t\t0\r\n"
              "Months in Contact Bonus:\t\t0\r\n"
              "Existing Comm State Bonus:\t\t0\r\n"
              "On screen modifiers:\t\t0\r\n\r\n"
              "Total Modifier:            0");
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        const auto r = rel(a, b);
        EXPECT_EQ(r.CommunicationStateID.value(), 4);
        EXPECT_EQ(r.PoliticalStateID.value(), 4);
        EXPECT_EQ(r.GameID.value(), gameID);
        EXPECT_TRUE(r.ContactThisMonth);
        EXPECT_TRUE(r.InteractionThisMonth);
        EXPECT_FALSE(r.CommunicationImpossible || r.NegotiationsRejected);
        EXPECT_EQ(r.MonthsInContact + r.OfferAccepted + r.TemporaryRCMod + r.AllowSupply, 0);
    }
    EXPECT_EQ(contacts(one) + contacts(two), 0);

    // A first result of 1 can only ask for a war check: negotiations were never rejected.
    db().execute("DELETE FROM Relationship");
    attempt({5});
    EXPECT_EQ(dlg.lastMessage(),
              "War check required - see the rules on war checks. War checks may be carried out on the Race Window (F2)");
    EXPECT_EQ(rel(two, one).PoliticalStateID.value(), 4);
    EXPECT_TRUE(rel(one, two).CommunicationImpossible && rel(two, one).CommunicationImpossible);

    db().execute("DELETE FROM Relationship");
    attempt({20});
    EXPECT_TRUE(rel(one, two).NegotiationsRejected && rel(two, one).NegotiationsRejected);
    EXPECT_EQ(dlg.messages().size(), 1u);  // the summary only
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

TEST_F(DiplomacyTest, ModifiersOfTheSummary) {
    struct Case {
        double icn;
        int chauvanism, contactsOne, contactsTwo, techOne, techTwo;
        dip::CommunicationModifiers boxes;
        std::string line;
    };
    const std::vector<Case> cases = {
        {1, 7, 0, 0, 0, 0, {}, "Initial Contact Number:\t\t-7"},
        {0, 7, 0, 0, 0, 0, {}, "Initial Contact Number:\t\t-0"},
        {2, 7, 0, 0, 0, 0, {}, "Initial Contact Number:\t\t-2"},
        {-0.5, 7, 0, 0, 0, 0, {}, "Initial Contact Number:\t\t--4"},  // floor of -3.5
        {0, 0, 2, 3, 0, 0, {}, "Previous Contacts Bonus:\t\t10"},
        {0, 0, 1, 3, 0, 0, {}, "Previous Contacts Bonus:\t\t8"},
        {0, 0, 0, 0, 3, 4, {}, "Tech Level Bonus:\t\t\t10"},
        {0, 0, 0, 0, 1, 1, {}, "Tech Level Bonus:\t\t\t4"},
        {0, 0, 0, 0, 0, 0, {true, true, true, true, ""}, "On screen modifiers:\t\t15"},
        {0, 0, 0, 0, 0, 0, {false, false, true, true, ""}, "On screen modifiers:\t\t-15"},
        {0, 0, 0, 0, 0, 0, {false, true, false, false, ""}, "On screen modifiers:\t\t20"},
        {0, 0, 0, 0, 0, 0, {true, false, false, false, "2"}, "On screen modifiers:\t\t8"},
        {0, 0, 0, 0, 0, 0, {false, false, false, false, "3 ships"}, "On screen modifiers:\t\t-3"},
        {0, 0, 0, 0, 0, 0, {false, false, false, false, ""}, "On screen modifiers:\t\t0"},
        {0, 0, 0, 0, 0, 0, {false, false, false, false, "2.5"}, "On screen modifiers:\t\t-2.5"},
        {0, 0, 0, 0, 0, 0, {true, false, false, false, "2.5"}, "Total Modifier:            8"},  // 7.5
        {0, 0, 0, 0, 0, 0, {true, false, false, false, "3.5"}, "Total Modifier:            6"},  // 6.5
        {1, 7, 2, 3, 3, 4, {true, false, false, false, "1"}, "Total Modifier:            22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        db().execute("DELETE FROM Relationship");
        setGov("ICN", c.icn);
        setRace(two, "Chauvanism", c.chauvanism);
        setRace(one, "Contacts", c.contactsOne);
        setRace(two, "Contacts", c.contactsTwo);
        setRace(one, "TechLevel", c.techOne);
        setRace(two, "TechLevel", c.techTwo);
        attempt({50}, c.boxes);
        EXPECT_TRUE(hasLine(c.line));
    }
}

TEST_F(DiplomacyTest, ThePairsStateAndMonthsCountAndOnlyTheAttemptsColumnsChange) {
    // State 4 adds 5, three months add 15: 50 + 20 is state 5.
    pairOf(4, 7, {{"MonthsInContact", 3}, {"OfferAccepted", 2}, {"TemporaryRCMod", 9}, {"AllowSupply", 1}});
    attempt({50});
    EXPECT_TRUE(hasLine("Months in Contact Bonus:\t\t15"));
    EXPECT_TRUE(hasLine("Existing Comm State Bonus:\t\t5"));
    EXPECT_TRUE(hasLine("Total Modifier:            20"));
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        const auto r = rel(a, b);
        EXPECT_EQ(r.CommunicationStateID.value(), 5);
        EXPECT_EQ(r.PoliticalStateID.value(), 7);
        EXPECT_EQ(r.MonthsInContact, 3);
        EXPECT_EQ(r.OfferAccepted, 2);
        EXPECT_EQ(r.TemporaryRCMod, 9);
        EXPECT_EQ(r.AllowSupply, 1);
        EXPECT_TRUE(r.ContactThisMonth && r.InteractionThisMonth);
    }
    EXPECT_EQ(count("Relationship"), 2);
}

TEST_F(DiplomacyTest, CommunicationImpossibleGivesOneWithoutARoll) {
    pairOf(1, 4, {{"CommunicationImpossible", 1}});
    attempt({50});
    EXPECT_EQ(dice::scriptedLeft(), 1u);
    EXPECT_EQ(dlg.lastMessage(), dip::kWarCheck);
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 4);

    // After rejected negotiations the same result is war, in both rows; the flags stay.
    pairOf(1, 6, {{"CommunicationImpossible", 1}, {"NegotiationsRejected", 1}});
    attempt({50});
    EXPECT_EQ(dlg.lastMessage(), "The contacted race immediately declares war on the contacting race");
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        EXPECT_EQ(rel(a, b).PoliticalStateID.value(), 2);
        EXPECT_EQ(rel(a, b).CommunicationStateID.value(), 1);
        EXPECT_TRUE(rel(a, b).NegotiationsRejected && rel(a, b).CommunicationImpossible);
    }
}

TEST_F(DiplomacyTest, AStateAboveThreeNeverFalls) {
    // State 5 adds 10: 20 is state 2 and 40 state 3, both rolled again; 100 is full communication.
    setRace(one, "Contacts", 1);
    pairOf(5, 4);
    const auto out = attempt({10, 30, 90});
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(rel(two, one).CommunicationStateID.value(), 6);
    EXPECT_EQ(out.caption, "Offer");
    EXPECT_EQ(contacts(one), 2);
    EXPECT_EQ(contacts(two), 1);

    // Full communication again counts another success for both.
    attempt({80});
    EXPECT_EQ(contacts(one), 3);
    EXPECT_EQ(contacts(two), 2);

    // State 3 may fall (the contacts add 10 by now).
    pairOf(3, 4);
    attempt({5});
    EXPECT_EQ(rel(one, two).CommunicationStateID.value(), 2);

    // When no roll can reach the state, the rolls stop and the state stays.
    pairOf(5, 4);
    dice::clearScript();
    dlg.clear();
    ui::communicate(currentAccess(), RaceId(one), RaceId(two), {false, false, false, false, "10000"});
    EXPECT_EQ(rel(one, two).CommunicationStateID.value(), 5);
    EXPECT_TRUE(dlg.messages().size() == 1u);  // the summary: no war check for a state kept
}

TEST_F(DiplomacyTest, OutsideSpaceMasterModeNothingIsRolled) {
    pairOf(4, 4);
    setSpaceMasterMode(false);
    attempt({50});
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kRefereeOnly});
    EXPECT_EQ(rel(one, two).CommunicationStateID.value(), 4);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
}

TEST_F(DiplomacyTest, RefusedAttemptsWriteNothing) {
    // A ship count beyond reason, the race itself, no race chosen, a missing government.
    attempt({50}, {false, false, false, false, "2e15"});
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{
                                  "Number of ships, except first, detected and not withdrawing must be a number from "
                                  "-1e+15 to 1e+15: it is taken from the attempt's whole-number total"});
    EXPECT_EQ(ui::communicate(currentAccess(), RaceId(one), RaceId(one), {}).changed, false);
    EXPECT_EQ(ui::communicate(currentAccess(), RaceId(one), RaceId(), {}).changed, false);
    db().execute("UPDATE Race SET GovTypeID = 999 WHERE RaceID = ?", {Variant(two)});
    EXPECT_FALSE(attempt({50}).changed);
    EXPECT_EQ(count("Relationship"), 0);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
}

TEST_F(DiplomacyTest, BrokenPairsAreMendedNotDoubled) {
    // A forward row alone: the reverse row is made from it.
    relate(one, two, 4, 7);
    attempt({50});
    EXPECT_EQ(rel(two, one).PoliticalStateID.value(), 7);
    EXPECT_EQ(rel(two, one).CommunicationStateID.value(), rel(one, two).CommunicationStateID.value());

    // A state the rules do not know counts as no contact, and the rows are rewritten, not added.
    pairOf(99, 4, {{"MonthsInContact", 4}});
    attempt({50});
    EXPECT_TRUE(hasLine("Months in Contact Bonus:\t\t0"));
    EXPECT_EQ(count("Relationship"), 2);
    EXPECT_EQ(rel(one, two).CommunicationStateID.value(), 4);
}

// ---- political offer

TEST_F(DiplomacyTest, AnOfferNeedsAChoiceAndNoWaitingPeriod) {
    pairOf(6, 4);
    auto out = offer({50}, 0);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please select a political offer"});
    EXPECT_TRUE(out.focusOffer);
    EXPECT_FALSE(out.changed);

    struct Case {
        Columns waits;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"OfferAccepted", 3}}, "A political offer has been recently accepted. A new offer may be made on Turn 13"},
        {{{"OfferAccepted", 3}, {"Irritation", 5}},
         "A political offer has been recently accepted. A new offer may be made on Turn 13"},
        {{{"Irritation", 2}},
         "The race to which the offer is being made is irritated with the offering race. A new offer may be made on "
         "Turn 12"},
        {{{"SocialBlunder", 1}},
         "The race to which the offer is being made is offended by a recent social blunder by the offering race. A new "
         "offer may be made on Turn 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        pairOf(6, 4, c.waits);
        out = offer({50}, 5);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(out.changed);
        EXPECT_FALSE(rel(one, two).InteractionThisMonth);
        EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 4);
    }
    // Neither rejected negotiations nor the state offered refuse an offer.
    pairOf(6, 5, {{"NegotiationsRejected", 1}});
    EXPECT_TRUE(offer({50}, 5).changed);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

TEST_F(DiplomacyTest, TheTargetNumberDecides) {
    setRace(two, "Chauvanism", 30);
    struct Case {
        int current, offered, roll;
        Columns row;
        std::map<std::string, int> gov;
        bool accepted;
    };
    // Current 4 (+10), offered 5 (+5): target 45, and a roll equal to it is a rejection.
    // Offered 8 (+25) adds the government's Trade and Military; 1.5 + 25 + 10 = 36.5 rounds to 36.
    const std::vector<Case> cases = {
        {4, 5, 45, {}, {}, false},
        {4, 5, 46, {}, {}, true},
        {4, 8, 73, {{"PermanentRCMod", 1.5}}, {{"Trade", 3}, {"Military", 4}}, false},
        {4, 8, 74, {{"PermanentRCMod", 1.5}}, {{"Trade", 3}, {"Military", 4}}, true},
        {6, 9, 60, {}, {{"Partnership", 5}}, false},  // 30 + 35 + 0 + 5 = 70
        {6, 9, 71, {}, {{"Partnership", 5}}, true},
        {6, 10, 71, {}, {{"Amalgamate", -10}}, true},  // 30 + 50 - 10 = 70
        {4, 7, 70, {}, {{"Military", 10}}, false},     // 30 + 20 + 10 + 10 = 70
        {4, 5, 97, {{"TemporaryRCMod", 60}}, {}, false},  // target 105: 4 to 97 all fail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offered) + " rolled " + std::to_string(c.roll));
        for (const char* col : {"Trade", "Military", "Partnership", "Amalgamate"})
            setGov(col, c.gov.count(col) ? c.gov.at(col) : 0);
        pairOf(6, c.current, c.row);
        const auto out = offer({c.roll}, c.offered);
        EXPECT_TRUE(out.changed);
        EXPECT_EQ(rel(one, two).PoliticalStateID.value(), c.accepted ? c.offered : c.current);
        EXPECT_EQ(rel(two, one).PoliticalStateID.value(), c.accepted ? c.offered : c.current);
        EXPECT_TRUE(rel(one, two).InteractionThisMonth && rel(two, one).InteractionThisMonth);
        EXPECT_EQ(dice::scriptedLeft(), 0u);
    }
}

TEST_F(DiplomacyTest, ATargetBelowFourAcceptsEveryOrdinaryRoll) {
    // Offering war from no treaty: 0 - 30 + 10 = -20.
    for (int roll : {4, 50, 97}) {
        pairOf(6, 4);
        offer({roll}, 2);
        EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 2);
    }
}

TEST_F(DiplomacyTest, AcceptanceSetsTheWaitAndTrade) {
    setRace(two, "Chauvanism", 0);
    // Accepting 8 from 6 keeps the one trade row; the RC modifiers go back to 0 on both rows.
    pairOf(6, 6, {{"TemporaryRCMod", -20}});
    trade();
    offer({90}, 8);
    EXPECT_EQ(count("Trade"), 1);
    EXPECT_TRUE(dlg.messages().empty());
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        EXPECT_EQ(rel(a, b).TemporaryRCMod, 0);
        EXPECT_EQ(rel(a, b).OfferAccepted, 6);
        EXPECT_FALSE(rel(a, b).OfferMade);
    }
    // Accepting 7 from 8 leaves trade alone; accepting 6 from 4 starts it.
    pairOf(6, 8);
    trade();
    offer({90}, 7);
    EXPECT_EQ(count("Trade"), 1);
    pairOf(6, 4);
    offer({90}, 6);
    EXPECT_EQ(count("Trade"), 1);
    // Partnership makes the wait 12 months.
    pairOf(6, 6);
    offer({96}, 9);
    EXPECT_EQ(rel(one, two).OfferAccepted, 12);
    EXPECT_EQ(rel(two, one).OfferAccepted, 12);
}

TEST_F(DiplomacyTest, BrilliantNegotiation) {
    setRace(two, "Chauvanism", 200);  // no ordinary roll could succeed
    pairOf(6, 4, {{"TemporaryRCMod", 8}});
    offer({98}, 9);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{
                                  "The offering race has made a conducted a brilliant negotiation and has had their "
                                  "offer immediately accepted. In addition, their next two offers will be more likely "
                                  "to succeed"});
    const auto f = rel(one, two), r = rel(two, one);
    EXPECT_EQ(f.BonusToOffer, 2);
    EXPECT_EQ(r.BonusToOffer, 0);
    EXPECT_EQ(f.PoliticalStateID.value(), 9);
    EXPECT_EQ(r.PoliticalStateID.value(), 9);
    EXPECT_EQ(f.OfferAccepted + r.OfferAccepted, 24);
    EXPECT_EQ(f.TemporaryRCMod + r.TemporaryRCMod, 0);
    EXPECT_EQ(count("Trade"), 1);
}

TEST_F(DiplomacyTest, RiskyStrategyCounterOffersTheNextLevel) {
    struct Case {
        int current, offered;
        bool yes;
        int state, months;
    };
    const std::vector<Case> cases = {
        {4, 6, true, 8, 6}, {4, 7, true, 8, 6}, {4, 8, true, 9, 6}, {4, 8, false, 8, 6},
        {9, 8, false, 8, 12},  // the wait follows the state before the offer
        {4, 5, false, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offered) + (c.yes ? " yes" : " no"));
        pairOf(6, c.current, {{"TemporaryRCMod", 7}});
        dlg.answers = {c.yes ? Answer::Yes : Answer::No};
        offer({99}, c.offered);
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].text, dip::kRiskyQuestion);
        for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
            EXPECT_EQ(rel(a, b).PoliticalStateID.value(), c.state);
            EXPECT_EQ(rel(a, b).OfferAccepted, c.months);
            EXPECT_EQ(rel(a, b).TemporaryRCMod, 0);
        }
        EXPECT_EQ(count("Trade"), c.state == 6 || c.state > 7 ? 1 : 0);
    }
    // The highest state has no next level: accepted as offered, nothing asked.
    pairOf(6, 4);
    offer({99}, 10);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 10);
}

TEST_F(DiplomacyTest, ManyThingsInCommon) {
    for (int offered : {9, 10}) {
        pairOf(6, 4);
        offer({100}, offered);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{
                                      "The two races involved in negotiation find they have many things in common. The "
                                      "race receiving the offer accepts immediately"});
        EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 9);
        EXPECT_EQ(rel(two, one).OfferAccepted, 6);  // from state 4
    }
    pairOf(6, 4);
    dlg.answers = {Answer::No};
    offer({100}, 5);
    EXPECT_EQ(dlg.shown.at(0).text, dip::kCommonQuestion);
    EXPECT_EQ(rel(two, one).PoliticalStateID.value(), 5);
    EXPECT_EQ(count("Trade"), 0);
    pairOf(6, 9);
    dlg.answers = {Answer::Yes};
    offer({100}, 5);
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 9);
    EXPECT_EQ(rel(one, two).OfferAccepted, 12);
    EXPECT_EQ(count("Trade"), 1);
}

TEST_F(DiplomacyTest, DiplomaticBlunders) {
    struct Case {
        int current;
        bool tradeBefore;
        int state;
        bool tradeAfter;
    };
    // Dropping one level: 8 to 6 keeps trade, 6 to 5 ends it, 7 to 6 starts none; the lowest stays.
    for (const auto& c : std::vector<Case>{{8, true, 6, true}, {6, true, 5, false}, {7, false, 6, false}, {1, false, 1, false}}) {
        SCOPED_TRACE(c.current);
        pairOf(6, c.current, {{"TemporaryRCMod", 3}});
        if (c.tradeBefore) trade();
        offer({2}, 5);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{dip::kBlunderDrop});
        EXPECT_EQ(rel(one, two).PoliticalStateID.value(), c.state);
        EXPECT_EQ(rel(two, one).PoliticalStateID.value(), c.state);
        EXPECT_EQ(rel(one, two).TemporaryRCMod, 13);
        EXPECT_EQ(rel(two, one).TemporaryRCMod, 3);
        EXPECT_EQ(count("Trade"), c.tradeAfter ? 1 : 0);
    }
    // Suspended negotiations bind the offering race only.
    pairOf(6, 6);
    offer({3}, 8);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{dip::kBlunderSuspend});
    EXPECT_EQ(rel(one, two).SocialBlunder, 3);
    EXPECT_EQ(rel(two, one).SocialBlunder, 0);
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 6);
}

TEST_F(DiplomacyTest, RacialSlur) {
    // Hostility: (45 + 15) / 2 x (2 / 2) + 0.99 = 30.99, so 30.
    setRace(two, "Chauvanism", 45);
    setRace(two, "Militancy", 15);
    setRace(one, "TechLevel", 2);
    setRace(two, "TechLevel", 2);
    pairOf(6, 8, {{"PermanentRCMod", 2.5}});
    trade();
    offer({1, 31}, 9);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{
                                  "The offering race has inadvertently made a racial slur and war has been declared - "
                                  "Oops!"});
    EXPECT_DOUBLE_EQ(rel(one, two).PermanentRCMod, 22.5);
    EXPECT_DOUBLE_EQ(rel(two, one).PermanentRCMod, 2.5);
    EXPECT_EQ(rel(two, one).PoliticalStateID.value(), 2);
    EXPECT_EQ(count("Trade"), 0);

    pairOf(6, 8);
    trade();
    offer({1, 30}, 9);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{
                                  "The offering race has inadvertently made a racial slur and any existing treaties "
                                  "have been cancelled"});
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 4);
    EXPECT_EQ(count("Trade"), 0);
}

TEST_F(DiplomacyTest, HostilityNumber) {
    EXPECT_EQ(dip::hostilityNumber(45, 15, 2, 2), 30);
    EXPECT_EQ(dip::hostilityNumber(45, 15, 4, 2), 60);
    EXPECT_EQ(dip::hostilityNumber(1, 0, 1, 1), 1);  // 0.5 + 0.99
    EXPECT_EQ(dip::hostilityNumber(45, 15, 2, 0), 0);  // an offering race of tech level 0
}

TEST_F(DiplomacyTest, RejectionAndIrritation) {
    // Irritation when the raised temporary modifier, the permanent one and chauvinism pass 100.
    setRace(two, "Chauvanism", 30);
    pairOf(6, 6, {{"TemporaryRCMod", 65}});
    offer({50}, 8);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"The offer is rejected"});
    EXPECT_EQ(rel(one, two).TemporaryRCMod, 70);
    EXPECT_TRUE(rel(one, two).OfferMade);
    EXPECT_FALSE(rel(two, one).OfferMade);
    EXPECT_EQ(rel(two, one).TemporaryRCMod, 65);
    EXPECT_EQ(rel(one, two).Irritation, 0);

    pairOf(6, 6, {{"TemporaryRCMod", 66}});
    offer({50, 50}, 8);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{dip::kIrritatedSuspend});
    EXPECT_EQ(rel(two, one).Irritation, 6);

    // In states 3 to 5 irritation rolls against the hostility number (30).
    setRace(two, "Chauvanism", 45);
    setRace(two, "Militancy", 15);
    setRace(one, "TechLevel", 2);
    setRace(two, "TechLevel", 2);
    struct Case {
        int current, second;
        std::string message;
        int state, irritation;
    };
    const std::vector<Case> cases = {
        {5, 31, dip::kIrritatedNonIntercourse, 3, 6},
        {5, 30, dip::kIrritatedWar, 2, 0},
        {3, 31, dip::kIrritatedNonIntercourse, 3, 6},
        // Elsewhere against half the chauvinism, 22.5: 23 suspends, 22 also lowers the treaty.
        {6, 23, dip::kIrritatedSuspend, 6, 6},
        {6, 22, dip::kIrritatedReduce, 5, 6},
        {8, 22, dip::kIrritatedReduce, 6, 6},
        {9, 22, dip::kIrritatedReduce, 8, 6},
        {10, 22, dip::kIrritatedReduce, 10, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.second));
        pairOf(6, c.current, {{"TemporaryRCMod", 60}});
        trade();
        offer({50, c.second}, 7);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.message});
        for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
            EXPECT_EQ(rel(a, b).PoliticalStateID.value(), c.state);
            EXPECT_EQ(rel(a, b).Irritation, c.irritation);
        }
        EXPECT_EQ(count("Trade"), 1);  // irritation never touches trade
        EXPECT_EQ(dice::scriptedLeft(), 0u);
    }
}

TEST_F(DiplomacyTest, AnOfferWithoutBothRowsWritesNothing) {
    relate(one, two, 6, 4);
    const auto out = offer({50}, 5);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{dip::kNoRelationship});
    EXPECT_FALSE(rel(one, two).InteractionThisMonth);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
}

// Comm Status makes both rows with a communication state only: the offer names the missing
// political state, not a contact the pair has made.
TEST_F(DiplomacyTest, AnOfferWithoutAPoliticalStateSaysSo) {
    relate(one, two, 6, 0);
    relate(two, one, 6, 0);
    const auto out = offer({50}, 5);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{dip::kNoPoliticalState});
    EXPECT_FALSE(rel(one, two).InteractionThisMonth);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
}

TEST_F(DiplomacyTest, TheButtonFollowsItsCaption) {
    EXPECT_TRUE(dip::buttonCommunicates("Communicate"));
    EXPECT_FALSE(dip::buttonCommunicates("Offer"));
    // The design caption with its mnemonic is not "Communicate" either.
    EXPECT_FALSE(dip::buttonCommunicates("Communicat&e"));
}

// Both are the referee's: a player meets the rights refusal before any roll.
TEST_F(DiplomacyTest, AttemptsAndOffersAreTheReferees) {
    pairOf(6, 4);
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(one));
    dice::clearScript();
    dice::script({50});
    dip::CommunicationAttempt talk{currentAccess(), RaceId(one), RaceId(two)};
    dip::PoliticalOffer deal{currentAccess(), RaceId(one), RaceId(two), PoliticalStateId(5), 99, true};
    EXPECT_EQ(run(talk).refusal, kRefereeOnly);
    EXPECT_EQ(run(deal).refusal, kRefereeOnly);
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 4);
    EXPECT_FALSE(rel(one, two).InteractionThisMonth);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
    // A roll no die gives is refused.
    setSpaceMasterMode(true);
    dip::PoliticalOffer loaded{currentAccess(), RaceId(one), RaceId(two), PoliticalStateId(5), 101};
    EXPECT_TRUE(run(loaded).refused());
    EXPECT_EQ(rel(one, two).PoliticalStateID.value(), 4);
}

}  // namespace
}  // namespace vt::test
