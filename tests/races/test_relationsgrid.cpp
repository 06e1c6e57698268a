// What the relations window shows: the race list, the grid lines of race one's pairs, and what
// selecting a line brings (picture, theme tune, supply box).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/passwords.h"
#include "core/switches.h"
#include "races/relationsgrid.h"
#include "races/ui/diplomacyflow.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/access.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using relations::RelationLine;
namespace fs = std::filesystem;

struct RecordingPlayer : MusicPlayer {
    std::vector<std::string> calls;
    void play(const std::string& file) override { calls.push_back("play " + file); }
    void stop() override { calls.push_back("stop"); }
};

class RelationsGridTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 10;
        one = race("Alpha");
        two = race("Beta");
        setSpaceMasterMode(true);
    }
    void TearDown() override {
        setMusicPlayer(nullptr);
        DbTest::TearDown();
    }
    int32_t race(const std::string& title, const Columns& more = {}) {
        return static_cast<int32_t>(build::race(db(), gameID).title(title).hashedPassword(title + "pw").set(more).insert());
    }
    void relate(int32_t a, int32_t b, const std::vector<std::pair<std::string, Variant>>& more) {
        std::vector<std::pair<std::string, Variant>> v = {{"RaceOneID", a}, {"RaceTwoID", b}, {"GameID", gameID}};
        v.insert(v.end(), more.begin(), more.end());
        insert("Relationship", v);
    }
    void income(int32_t r, double v) { insert("EconomicTurns", {{"RaceID", r}, {"Income", v}}); }
    void trade(int32_t a, int32_t b) { insert("Trade", {{"Race1ID", a}, {"Race2ID", b}}); }
    RelationLine line(int32_t raceTwo, bool sm = true) {
        std::vector<RelationLine> lines;
        EXPECT_TRUE(runAction("PopulateGrid", [&] { lines = relations::relationLines(sm ? spaceMaster() : playerOf(one), RaceId(one)); }));
        for (const auto& l : lines)
            if (l.RaceID == raceTwo) return l;
        ADD_FAILURE() << "no line for race " << raceTwo;
        return {};
    }
    static std::vector<std::string> figures(const RelationLine& l) {
        return {l.comm, l.political, l.months, l.tempRC, l.permRC, l.contact, l.nextOffer, l.trade, l.supply};
    }
    long long gameID = 0;
    int32_t one = 0, two = 0;
};

TEST_F(RelationsGridTest, ListsTheRacesOfTheGameByTitle) {
    race("Aardvark", {{"Default", 1}});
    const long long otherGame = build::game(db()).insert();
    build::race(db(), otherGame).title("Elsewhere").insert();
    race("Race 10");
    race("Race 2");
    std::vector<std::string> titles;
    ASSERT_TRUE(runAction("t", [&] {
        for (const auto& l : relations::relationRaces()) titles.push_back(l.RaceTitle);
    }));
    EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Beta", "Race 2", "Race 10"}));
    // Without race one only the names are there.
    std::vector<RelationLine> lines;
    ASSERT_TRUE(runAction("t", [&] { lines = relations::relationLines(spaceMaster(), RaceId()); }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(figures(lines[1]), std::vector<std::string>(9));
}

TEST_F(RelationsGridTest, APairWithoutRowsHasNoContact) {
    const std::vector<std::string> none = {"No Contact", "No Contact", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "No"};
    EXPECT_EQ(figures(line(two)), none);
    EXPECT_EQ(figures(line(one)), none);
    // Only the forward row counts.
    relate(two, one, {{"CommunicationStateID", 6}, {"PoliticalStateID", 4}});
    EXPECT_EQ(figures(line(two)), none);
}

// Comm Status makes the rows with a communication state only, Set Relationship with a political
// state only: the line shows the state set and names the other as not set, never "No Contact".
TEST_F(RelationsGridTest, AStateNotSetIsShownAsNotSet) {
    relate(one, two, {{"CommunicationStateID", 6}});
    EXPECT_EQ(figures(line(two)), (std::vector<std::string>{"Full communication established", relations::kStateNotSet, "N/A", "0", "0",
                                                            "No", "Immediately", "No Treaty", "No"}));
    EXPECT_EQ(relations::actionCaption(line(two).comm), "Offer");
    db().execute("UPDATE Relationship SET CommunicationStateID = 99, PoliticalStateID = 2");
    EXPECT_EQ(figures(line(two)), (std::vector<std::string>{relations::kStateNotSet, "War", "0", "N/A", "N/A", "No", "N/A", "No Treaty", "No"}));
}

TEST_F(RelationsGridTest, FullCommunicationShowsTheModifiersAndTheNextOffer) {
    relate(one, two, {{"CommunicationStateID", 6}, {"PoliticalStateID", 4}, {"MonthsInContact", 7}, {"TemporaryRCMod", -3},
                      {"PermanentRCMod", 2.5}, {"OfferAccepted", 3}, {"InteractionThisMonth", true}, {"AllowSupply", 1}});
    EXPECT_EQ(figures(line(two)), (std::vector<std::string>{"Full communication established", "No Treaty", "N/A", "-3", "2.5",
                                                            "Yes", "On Turn 13", "No Treaty", "Yes"}));
    for (int waiting : {0, -1}) {
        db().execute("UPDATE Relationship SET OfferAccepted = ?", {Variant(waiting)});
        EXPECT_EQ(line(two).nextOffer, "Immediately") << waiting;
    }
    // Any other state: the months counted, the modifiers and the next offer not applicable; the
    // contact column shows this month's interaction, not the contact flag.
    db().execute("UPDATE Relationship SET CommunicationStateID = 4, InteractionThisMonth = 0, ContactThisMonth = -1, AllowSupply = 2");
    EXPECT_EQ(figures(line(two)), (std::vector<std::string>{"Basic signals exchanged", "No Treaty", "7", "N/A", "N/A", "No", "N/A",
                                                            "No Treaty", "No"}));
}

TEST_F(RelationsGridTest, CurrentTradeFollowsTheTreatyThePartnershipAndTheIncomes) {
    relate(one, two, {{"CommunicationStateID", 6}, {"PoliticalStateID", 6}});
    income(one, 250);
    income(two, 400);
    EXPECT_EQ(line(two).trade, "Inactive");
    trade(two, one);  // stored the other way round
    struct Case {
        int state;
        const char* shown;
    };
    for (Case c : {Case{6, "25.0"}, Case{8, "25.0"}, Case{10, "25.0"}, Case{7, "No Treaty"}, Case{4, "No Treaty"}}) {
        db().execute("UPDATE Relationship SET PoliticalStateID = ?", {Variant(c.state)});
        EXPECT_EQ(line(two).trade, c.shown) << c.state;
    }
    // A partner without a ledger row has no income.
    db().execute("UPDATE Relationship SET PoliticalStateID = 9");
    db().execute("DELETE FROM EconomicTurns WHERE RaceID = ?", {Variant(two)});
    EXPECT_EQ(line(two).trade, "0.0");
}

TEST_F(RelationsGridTest, OnlyTheSpaceMasterSeesTheTrueStateAndRejectedNegotiations) {
    relate(one, two, {{"CommunicationStateID", 2}, {"PoliticalStateID", 4}, {"NegotiationsRejected", true}});
    EXPECT_EQ(line(two, true).comm, "Negotiations rejected (NR)");
    EXPECT_EQ(line(two, false).comm, "Contact refused");
    EXPECT_EQ(relations::actionCaption("Full communication established"), "Offer");
    EXPECT_EQ(relations::actionCaption("Full communication established (NR)"), "Communicate");
    EXPECT_EQ(relations::actionCaption("No Contact"), "Communicate");
}

TEST_F(RelationsGridTest, RaceOneNeedsItsPasswordOutsideSpaceMasterMode) {
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(one));
    db().execute("UPDATE Race SET Contacts = 4 WHERE RaceID = ?", {Variant(one)});
    std::optional<relations::RaceOne> chosen;
    std::string refusal;
    chosen = ui::acceptRaceOne(RaceId(one), refusal);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->contacts, 4);
    EXPECT_TRUE(chosen->access.covers(RaceId(one)));
    EXPECT_FALSE(chosen->access.covers(RaceId(two)));
    EXPECT_TRUE(dlg.shown.empty());

    dlg.passwords = {"wrong"};
    chosen = ui::acceptRaceOne(RaceId(two), refusal);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(dlg.shown.front().text, "Please Enter Race Password");
    EXPECT_EQ(refusal, "You are not authorised to view the details of this race");

    dlg.clear();
    dlg.passwords = {"Betapw"};
    refusal.clear();
    chosen = ui::acceptRaceOne(RaceId(two), refusal);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(chosen->contacts, 0);
    EXPECT_TRUE(chosen->access.covers(RaceId(two)));

    dlg.clear();
    chosen = ui::acceptRaceOne(RaceId(12345), refusal);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(refusal, "No Record of Race in cboRace_Click");
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(RelationsGridTest, SelectingALineShowsItsPictureTuneAndSupply) {
    RecordingPlayer player;
    setMusicPlayer(&player);
    fs::create_directories(dir / "Races");
    fs::create_directories(dir / "Music");
    std::ofstream(dir / "Races" / "beta.bmp") << "x";
    std::ofstream(dir / "Music" / "beta.mid") << "x";
    db().execute("UPDATE Race SET RacePic = 'beta.bmp', ThemeTune = 'beta.mid' WHERE RaceID = ?", {Variant(two)});
    relate(one, two, {{"CommunicationStateID", 4}, {"PoliticalStateID", 4}, {"AllowSupply", 1}});
    relate(two, one, {{"CommunicationStateID", 4}, {"PoliticalStateID", 4}, {"AllowSupply", 0}});
    auto select = [&](int32_t a, int32_t b, bool music) {
        relations::RelationSelection s;
        EXPECT_TRUE(runAction("t", [&] { s = relations::selectRelation(RaceId(a), RaceId(b), music); }));
        return s;
    };

    auto s = select(one, two, true);
    ASSERT_TRUE(s.picture);
    EXPECT_EQ(s.picture->filename(), "beta.bmp");
    EXPECT_TRUE(s.supplyTicked);
    EXPECT_EQ(player.calls, std::vector<std::string>{"play " + (dir / "Music" / "beta.mid").string()});
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_FALSE(select(two, one, true).supplyTicked);
    EXPECT_FALSE(select(0, two, true).supplyTicked);

    // Music off: the player is not touched.
    player.calls.clear();
    select(one, two, false);
    EXPECT_TRUE(player.calls.empty());

    // Missing files: said, the picture cleared and the tune stopped; "blank" stops without a word.
    db().execute("UPDATE Race SET RacePic = 'gone.bmp', ThemeTune = 'gone.mid' WHERE RaceID = ?", {Variant(two)});
    s = select(one, two, true);
    EXPECT_FALSE(s.picture);
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
    EXPECT_EQ(s.said, (std::vector<std::string>{
                                  "Cannot find the race picture for the this race. The last known name for this file was gone.bmp. "
                                  "Please try reselecting it in the Race window",
                                  "Cannot find the theme tune for the this race. The last known name for this file was gone.mid. "
                                  "Please try reselecting it in the Race window"}));
    dlg.clear();
    player.calls.clear();
    db().execute("UPDATE Race SET RacePic = '', ThemeTune = 'blank' WHERE RaceID = ?", {Variant(two)});
    EXPECT_FALSE(select(one, two, true).picture);
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
    // Pictures off: none, whatever the name.
    db().execute("UPDATE Race SET RacePic = 'gone.bmp' WHERE RaceID = ?", {Variant(two)});
    game().bNoFlags = true;
    EXPECT_FALSE(select(one, two, false).picture);
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::test
