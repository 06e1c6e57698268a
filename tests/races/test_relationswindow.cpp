// The relations window, opened offscreen and driven through its controls with scripted dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/ui/confirm.h"
#include "core/passwords.h"
#include "core/action.h"
#include "core/dice.h"
#include "races/ui/frmRelations.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

using ui::frmRelations;

class RelationsWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(10);
        one = race("Alpha", 200, 10, 20);
        two = race("Beta", 0, 120, 0);
        three = race("Gamma", 0, 0, 90);
        setLoggedOnRace(RaceId(one));
        setSpaceMasterMode(true);
    }
    void TearDown() override {
        w.reset();
        DbTest::TearDown();
    }
    int32_t race(const std::string& title, int r, int g, int b) {
        return static_cast<int32_t>(build::race(db(), gameID).title(title).hashedPassword(title + "pw").colour(r, g, b).insert());
    }
    void relate(int32_t a, int32_t b, int comm, int political, const std::vector<std::pair<std::string, Variant>>& more = {}) {
        std::vector<std::pair<std::string, Variant>> v = {
            {"RaceOneID", a}, {"RaceTwoID", b}, {"GameID", gameID}, {"CommunicationStateID", comm}, {"PoliticalStateID", political}};
        v.insert(v.end(), more.begin(), more.end());
        insert("Relationship", v);
    }
    long long value(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    frmRelations& open() {
        w = std::make_unique<frmRelations>();
        return *w;
    }
    template <class T>
    T* get(const char* name) {
        return child<T>(*w, name);
    }
    QTableView* grid() { return get<QTableView>("grdRelations"); }
    void select(int32_t raceID) { ASSERT_TRUE(ui::selectId(*grid()->selectionModel(), raceID)); }
    QString cell(int32_t raceID, int column) {
        auto* m = w->model();
        return m->data(m->index(m->rowOfId(raceID), column), Qt::DisplayRole).toString();
    }
    QColor colour(int32_t raceID, int column) {
        auto* m = w->model();
        return m->data(m->index(m->rowOfId(raceID), column), Qt::ForegroundRole).value<QColor>();
    }
    void choose(QComboBox* c, int itemData) {
        const int i = c->findData(itemData);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    std::unique_ptr<frmRelations> w;
    long long gameID = 0;
    int32_t one = 0, two = 0, three = 0;
};

TEST_F(RelationsWindowTest, SpaceMasterViewShowsTheDefaultRaceAndSetsStatesByHand) {
    relate(one, three, 6, 9, {{"TemporaryRCMod", 4}});
    relate(one, two, 3, 4);
    open();
    EXPECT_EQ(w->windowTitle(), "Racial Relationships - Spacemaster View");
    EXPECT_EQ(get<QComboBox>("cboRace")->currentText(), "Alpha");
    EXPECT_EQ(w->raceOne(), one);
    EXPECT_EQ(cell(two, 1), "Hostile silence");
    EXPECT_EQ(cell(three, 1), "Full communication established");
    EXPECT_EQ(cell(three, 4), "4");
    // The offer column shows its longest text whole.
    ASSERT_EQ(cell(three, 7), "Immediately");
    auto* grid = get<QTableView>("grdRelations");
    EXPECT_LE(grid->fontMetrics().horizontalAdvance("Immediately") + 8, grid->columnWidth(7));
    for (const char* c : {"cmdSetComm", "cmdState", "cmdTempRC", "cmdPermRC", "cmdComm", "cboComm", "cboOffer", "fraModifiers"})
        EXPECT_FALSE(get<QWidget>(c)->isHidden()) << c;
    EXPECT_EQ(get<QComboBox>("cboComm")->count(), 6);
    EXPECT_EQ(get<QComboBox>("cboOffer")->count(), 10);
    // The action button waits for a line to act on.
    EXPECT_FALSE(get<QPushButton>("cmdComm")->isEnabled());
    EXPECT_EQ(get<QPushButton>("cmdComm")->toolTip(), "Attempt communication or offer new political state");

    // No line selected: the hand settings do nothing.
    click(*w, "cmdTempRC");
    click(*w, "cmdTrade");
    EXPECT_TRUE(dlg.shown.empty());

    select(three);
    EXPECT_EQ(w->actionCaption(), "Offer");
    EXPECT_EQ(colour(three, 1), QColor(Qt::red));
    select(two);
    EXPECT_EQ(w->actionCaption(), "Communicate");
    EXPECT_EQ(colour(three, 0), QColor(Qt::black));

    // Comm Status sets both rows (making the missing one); the grid shows it on the same line and
    // the caption follows.
    choose(get<QComboBox>("cboComm"), 6);
    dlg.answers = {Answer::Yes};
    click(*w, "cmdSetComm");
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE CommunicationStateID = 6 AND "
                    "((RaceOneID = ?1 AND RaceTwoID = ?2) OR (RaceOneID = ?2 AND RaceTwoID = ?1))",
                    {Variant(one), Variant(two)}),
              2);
    EXPECT_EQ(cell(two, 1), "Full communication established");
    EXPECT_EQ(w->actionCaption(), "Offer");
    EXPECT_EQ(w->raceTwo(), two);
    // Every stored change says so at the window's foot.
    EXPECT_EQ(ui::storedConfirmation(w.get()),
              "Stored the communication status with " + cell(two, 0) + ": " + get<QComboBox>("cboComm")->itemText(get<QComboBox>("cboComm")->findData(6)));
    EXPECT_EQ(colour(two, 0), QColor(Qt::red));

    // A typed modifier that is no number is refused and changes nothing.
    dlg.clear();
    dlg.inputs = {std::string("lots")};
    click(*w, "cmdTempRC");
    EXPECT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(cell(two, 4), "0");
    dlg.inputs = {std::string("-3")};
    click(*w, "cmdTempRC");
    EXPECT_EQ(cell(two, 4), "-3");
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Stored the temporary RC modifier towards " + cell(two, 0) + ": -3");
}

TEST_F(RelationsWindowTest, TheActionButtonAttemptsCommunicationAndThenOffers) {
    open();
    select(one);
    EXPECT_FALSE(get<QPushButton>("cmdComm")->isEnabled());
    select(two);
    auto* button = get<QPushButton>("cmdComm");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(w->actionCaption(), "Communicate");

    // The frame's modifiers count: 10 less 2 ships, so 90 is full communication.
    get<QCheckBox>("chkNPR")->setChecked(true);
    get<QLineEdit>("txtShips")->setText("2 ships");
    dice::script({90});
    click(*w, "cmdComm");
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Communication Modifiers");
    EXPECT_NE(dlg.shown[0].text.find("On screen modifiers:\t\t8\r\n"), std::string::npos);
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE CommunicationStateID = 6 AND PoliticalStateID = 4"), 2);
    EXPECT_EQ(w->actionCaption(), "Offer");
    EXPECT_EQ(button->text(), "O&ffer");
    EXPECT_EQ(cell(two, 1), "Full communication established");
    EXPECT_EQ(get<QLineEdit>("txtContacts")->text(), "1");
    EXPECT_TRUE(get<QCheckBox>("chkNPR")->isChecked());
    EXPECT_EQ(get<QLineEdit>("txtShips")->text(), "2 ships");
    EXPECT_EQ(w->raceTwo(), two);

    // Now the button offers the state chosen in the offer box.
    dlg.clear();
    click(*w, "cmdComm");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please select a political offer"});
    choose(get<QComboBox>("cboOffer"), 5);
    dlg.clear();
    dice::script({90});
    click(*w, "cmdComm");
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(cell(two, 2), "Non-Aggression Pact");
    EXPECT_EQ(cell(two, 7), "On Turn 16");
    EXPECT_EQ(w->actionCaption(), "Offer");
}

TEST_F(RelationsWindowTest, TradeNeedsATreatyAndShowsInTheGrid) {
    relate(one, two, 6, 4);
    relate(two, one, 6, 4);
    insert("EconomicTurns", {{"RaceID", one}, {"Income", 250}});
    insert("EconomicTurns", {{"RaceID", two}, {"Income", 400}});
    open();
    select(two);
    click(*w, "cmdTrade");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Trade can only be on if a trade treaty is in place"});
    EXPECT_EQ(value("SELECT count(*) FROM Trade"), 0);

    ASSERT_TRUE(runAction("elsewhere", [&] { db().execute("UPDATE Relationship SET PoliticalStateID = 6"); }));
    refreshWindows();
    EXPECT_EQ(cell(two, 8), "Inactive");
    dlg.clear();
    click(*w, "cmdTrade");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Trade now active"});
    EXPECT_EQ(cell(two, 8), "25.0");
}

TEST_F(RelationsWindowTest, PlayerViewAsksForOtherRacesAndKeepsThePairShown) {
    setSpaceMasterMode(false);
    relate(one, two, 4, 4);
    relate(two, one, 4, 4);
    open();
    EXPECT_EQ(w->windowTitle(), "Racial Relationships - Non-Spacemaster View");
    for (const char* c : {"cmdSetComm", "cmdState", "cmdTempRC", "cmdPermRC", "cmdComm", "cboComm", "cboOffer", "fraModifiers"})
        EXPECT_TRUE(get<QWidget>(c)->isHidden()) << c;
    EXPECT_FALSE(get<QPushButton>("cmdTrade")->isEnabled());
    EXPECT_FALSE(get<QWidget>("chkSupply")->isHidden());

    // A wrong password keeps race one, and the Race box shows it again.
    dlg.passwords = {"wrong"};
    choose(get<QComboBox>("cboRace"), two);
    EXPECT_EQ(dlg.lastMessage(), "You are not authorised to view the details of this race");
    EXPECT_EQ(w->raceOne(), one);
    EXPECT_EQ(get<QComboBox>("cboRace")->currentText(), "Alpha");

    // Selecting writes nothing; the supply box writes the forward row only.
    select(two);
    EXPECT_FALSE(get<QCheckBox>("chkSupply")->isChecked());
    EXPECT_EQ(value("SELECT count(*) FROM Relationship WHERE AllowSupply <> 0"), 0);
    click(*w, "chkSupply");
    EXPECT_EQ(value("SELECT AllowSupply FROM Relationship WHERE RaceOneID = ? AND RaceTwoID = ?", {Variant(one), Variant(two)}), 1);
    EXPECT_EQ(value("SELECT AllowSupply FROM Relationship WHERE RaceOneID = ? AND RaceTwoID = ?", {Variant(two), Variant(one)}), 0);
    EXPECT_EQ(cell(two, 9), "Yes");
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Allowed supply lines for " + cell(two, 0));
    select(three);
    click(*w, "chkSupply");
    EXPECT_FALSE(get<QCheckBox>("chkSupply")->isChecked());
    EXPECT_EQ(cell(three, 9), "No");
    select(two);
    EXPECT_TRUE(get<QCheckBox>("chkSupply")->isChecked());

    // The right password shows the other race's relations.
    dlg.passwords = {"Betapw"};
    choose(get<QComboBox>("cboRace"), two);
    EXPECT_EQ(w->raceOne(), two);
    EXPECT_EQ(cell(one, 2), "No Treaty");
}

TEST_F(RelationsWindowTest, RaceColoursAndTheChoiceWithoutADefaultRace) {
    setLoggedOnRace({});
    open();
    // No race chosen: names only, and the last line shows as selected.
    EXPECT_EQ(w->raceOne(), 0);
    EXPECT_EQ(cell(two, 1), "");
    EXPECT_EQ(w->raceTwo(), three);

    get<QCheckBox>("chkColour")->click();
    EXPECT_EQ(w->raceTwo(), 0);
    EXPECT_EQ(colour(one, 0), QColor(200, 10, 20));
    EXPECT_EQ(colour(two, 0), QColor(0, 120, 0));
    EXPECT_FALSE(colour(two, 1).isValid());
    select(two);
    select(one);
    EXPECT_EQ(colour(two, 0), QColor(Qt::black));
    EXPECT_EQ(colour(three, 0), QColor(0, 0, 90));

    // Relations changed elsewhere show at once.
    choose(get<QComboBox>("cboRace"), one);
    ASSERT_TRUE(runAction("elsewhere", [&] { relate(one, three, 3, 2); }));
    refreshWindows();
    EXPECT_EQ(cell(three, 2), "War");
    ASSERT_TRUE(runAction("elsewhere", [&] { race("Delta", 1, 2, 3); }));
    refreshWindows();
    EXPECT_EQ(items(get<QComboBox>("cboRace")), QStringList({"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(get<QComboBox>("cboRace")->currentText(), "Alpha");
    EXPECT_EQ(w->model()->rowCount(), 4);

    // Escape and Close both close it.
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w->show();
    click(*w, "cmdClose");
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace vt::test
