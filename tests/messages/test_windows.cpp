// The message window as a user drives it: the default race's inbox in red, opening a message,
// composing and sending, deleting, and the menu's refusals.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/messages.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/windows.h"
#include "messages/ui/frmMessages.h"
#include "messages/ui/install.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class MessageWindowTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        resetServices();
        ui::installMessageWindows();
    }
    void TearDown() override {
        resetServices();
        MessagesTest::TearDown();
    }
    static QStringList column(QTableView* t, int c) {
        QStringList out;
        for (int r = 0; r < t->model()->rowCount(); ++r) out << t->model()->index(r, c).data().toString();
        return out;
    }
    static QColor colour(QTableView* t, int r) {
        return t->model()->index(r, 0).data(Qt::ForegroundRole).value<QColor>();
    }
};

TEST_F(MessageWindowTest, TheDefaultRacesInboxOpensInRedAndReadingTurnsItBlack) {
    setLoggedOnRace(RaceId(a));
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), 2, "Admiral Vex", "Fleet Arrival", "Home Fleet arrived", "Turn 10, Imp 1", 10);
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(a))), 8, "Logistics Minister", "Supplies", "Loaded", "Turn 10, Imp 0", 10);
    ASSERT_TRUE(MDICaptionText().ends_with(" - You've Got Mail"));

    ui::frmMessages w;
    EXPECT_EQ(w.grantedRace(), RaceId(static_cast<int32_t>(a)));
    EXPECT_FALSE(MDICaptionText().ends_with(" - You've Got Mail"));
    auto* grid = child<QTableView>(w, "grdMessages");
    EXPECT_EQ(column(grid, 0), (QStringList{"Fleet Arrival", "Supplies"}));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Author");
    EXPECT_EQ(colour(grid, 0), QColor(Qt::red));

    grid->selectRow(0);
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtMessage")->toPlainText(), "Home Fleet arrived");
    EXPECT_FALSE(colour(grid, 0).isValid());  // black now, and still listed
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from Message where \"Read\" = 1"), 1);

    child<QCheckBox>(w, "chkSupply")->setChecked(false);  // takes effect at the next listing
    child<QCheckBox>(w, "chkRd")->click();
    EXPECT_EQ(column(grid, 0), (QStringList{"Fleet Arrival"}));
    EXPECT_EQ(count("select \"Read\" from RaceMessages where RaceID = ?", {Variant(a)}), 1);
}

// The list has a heading one line tall and takes most of the room a taller window gives.
TEST_F(MessageWindowTest, TheListGrowsWithTheWindowUnderAOneLineHeading) {
    ui::frmMessages w;
    w.resize(900, 600);
    w.show();
    QApplication::processEvents();
    auto* grid = child<QTableView>(w, "grdMessages");
    auto* text = child<QPlainTextEdit>(w, "txtMessage");
    EXPECT_LT(grid->horizontalHeader()->height(), 2 * grid->fontMetrics().height());
    const int gridBefore = grid->height(), textBefore = text->height();
    w.resize(900, 900);
    QApplication::processEvents();
    EXPECT_GT(grid->height() - gridBefore, text->height() - textBefore);
    EXPECT_GT(grid->height() - gridBefore, 150);

    // A letter being written takes the room of the hidden list, and gives it back.
    const int reading = text->height();
    click(w, "cmdNew");
    QApplication::processEvents();
    EXPECT_GT(text->height(), reading + grid->height() / 2);
    click(w, "cmdNew");
    QApplication::processEvents();
    EXPECT_EQ(text->height(), reading);
}

TEST_F(MessageWindowTest, ComposingSendsToTheChosenRaceAndTheOutboxShowsIt) {
    setLoggedOnRace(RaceId(a));
    ui::frmMessages w;
    EXPECT_EQ(items(child<QComboBox>(w, "cboTo")),
              (QStringList{"All Races", "Arcturan League", "Bellatrix Union", "Cygni Compact"}));
    click(w, "cmdNew");
    EXPECT_TRUE(child<QTableView>(w, "grdMessages")->isHidden());
    // The compose mode's caption keeps a key of its own.
    EXPECT_EQ(child<QPushButton>(w, "cmdNew")->text().remove('&'), "Return to Inbox");
    EXPECT_FALSE(ui::mnemonicOf(child<QPushButton>(w, "cmdNew")->text()).isNull());
    click(w, "cmdSend");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{mail::kEmptyText});

    child<QComboBox>(w, "cboTo")->setCurrentIndex(2);
    child<QSpinBox>(w, "txtDelay")->setValue(1);
    child<QPlainTextEdit>(w, "txtMessage")->setPlainText("Truce?");
    click(w, "cmdSend");
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and ArrivalTurn = 11", {Variant(b)}), 1);
    EXPECT_EQ(ui::storedConfirmation(&w), "Sent the letter to Bellatrix Union");
    dlg.answers.push_back(Answer::No);
    click(w, "cmdSend");  // the same again: asked, and refused
    EXPECT_EQ(count("select count(*) from Message"), 1);

    click(w, "cmdNew");
    child<QAbstractButton>(w, "Option2")->click();
    auto* grid = child<QTableView>(w, "grdMessages");
    EXPECT_EQ(column(grid, 1), (QStringList{"Bellatrix Union"}));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Sent To");
    grid->selectRow(0);
    click(w, "cmdDelete");  // the sender's copy only
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from Message where \"Delete\" = 0 and \"Read\" = 0"), 1);
}

// Letters that arrive or are deleted elsewhere while the window is open are listed at once, the
// chosen letter kept; a letter being written keeps its text, and the list follows on returning.
TEST_F(MessageWindowTest, TheListFollowsLettersChangedElsewhereAndKeepsTheChosenOne) {
    setLoggedOnRace(RaceId(a));
    AddRaceMessage(RaceId(static_cast<int32_t>(a)), 2, "Admiral Vex", "Fleet Arrival", "Home Fleet arrived", "Turn 10, Imp 1", 10);
    ui::frmMessages w;
    auto* grid = child<QTableView>(w, "grdMessages");
    auto* text = child<QPlainTextEdit>(w, "txtMessage");
    grid->selectRow(0);
    QApplication::processEvents();  // the window's own mark of the letter as read lists nothing anew
    EXPECT_EQ(text->toPlainText(), "Home Fleet arrived");
    auto arrive = [&](const char* subject) {
        runAction("arrive", [&] {
            AddRaceMessage(RaceId(static_cast<int32_t>(a)), 8, "Logistics Minister", subject, "Loaded", "Turn 10, Imp 2", 10);
        });
        QApplication::processEvents();
    };
    // Listed as a fresh window lists them: the letter read is left out, its text stays in view.
    arrive("Supplies");
    EXPECT_EQ(column(grid, 0), (QStringList{"Supplies"}));
    EXPECT_EQ(colour(grid, 0), QColor(Qt::red));
    EXPECT_EQ(text->toPlainText(), "Home Fleet arrived");

    // With read letters listed, the chosen one stays chosen.
    child<QCheckBox>(w, "chkRd")->click();
    grid->selectRow(1);
    QApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), "Loaded");
    arrive("Ammunition");
    EXPECT_EQ(column(grid, 0), (QStringList{"Fleet Arrival", "Supplies", "Ammunition"}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(text->toPlainText(), "Loaded");

    // A letter being written keeps its text; the list follows on returning to it.
    click(w, "cmdNew");
    text->setPlainText("Draft");
    arrive("Fuel");
    EXPECT_EQ(text->toPlainText(), "Draft");
    click(w, "cmdNew");
    EXPECT_EQ(column(grid, 0), (QStringList{"Fleet Arrival", "Supplies", "Ammunition", "Fuel"}));

    runAction("delete elsewhere", [&] { db().execute("UPDATE Message SET \"Delete\" = 1 WHERE Subject = 'Supplies'"); });
    QApplication::processEvents();
    EXPECT_EQ(column(grid, 0), (QStringList{"Fleet Arrival", "Ammunition", "Fuel"}));
}

TEST_F(MessageWindowTest, ARefusedRaceLeavesTheRaceShownBefore) {
    AddRaceMessage(RaceId(RaceId(static_cast<int32_t>(b))), 1, "x", "Secret", "text", "Turn 10", 10);
    ui::frmMessages w;
    EXPECT_EQ(w.grantedRace(), RaceId());  // no default race: nothing picked
    auto* race = child<QComboBox>(w, "cboRace");
    dlg.passwords = {"pw-b"};
    race->setCurrentIndex(race->findText("Bellatrix Union"));
    emit race->activated(race->currentIndex());
    EXPECT_EQ(child<QTableView>(w, "grdMessages")->model()->rowCount(), 1);
    race->setCurrentIndex(race->findText("Cygni Compact"));
    emit race->activated(race->currentIndex());  // cancelled
    EXPECT_TRUE(dlg.sawText("You are not authorised to view the messages of this race"));
    // The box goes back to the race whose messages are still listed.
    EXPECT_EQ(race->currentText(), "Bellatrix Union");
    EXPECT_EQ(w.grantedRace(), RaceId(static_cast<int32_t>(b)));
    EXPECT_EQ(child<QTableView>(w, "grdMessages")->model()->rowCount(), 1);
}

TEST_F(MessageWindowTest, SpaceMasterEntriesRefuseWithoutThePassword) {
    for (const char* entry : {"mnuCompare", "mnuStart", "mnuChart"}) {
        dlg.clear();
        ui::runMenuEntry(entry);
        EXPECT_TRUE(dlg.sawText("You must have Spacemaster permission to view this information - Sorry")) << entry;
    }
}

}  // namespace
}  // namespace vt::test
