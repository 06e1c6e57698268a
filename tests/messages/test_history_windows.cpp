// The game history, race events and turn notes windows.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/action.h"
#include "core/context.h"
#include "core/textlog.h"
#include "messages/ui/frmHistory.h"
#include "reports/engine.h"
#include "reports/ui/qtreportoutput.h"
#include "support.h"
#include "support/currentgame.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class HistoryWindowsTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        setCurrentGameTurn(5);
        for (int t = 1; t <= 5; ++t)
            insert("ReportTurn", {{"GameID", g}, {"RaceID", a}, {"GameTurn", t}, {"RaceName", "Arcturan League"},
                                  {"Notes", t == 5 ? "Fifth\r\nturn\r\n" : "None"}, {"TechAdvance", ""}});
    }
};

TEST_F(HistoryWindowsTest, TurnNotesListTheTurnsAndSaveTheShownNote) {
    setLoggedOnRace(RaceId(a));
    ui::frmRecordHistory w;
    auto* turns = child<QComboBox>(w, "cboTurn");
    EXPECT_EQ(items(turns), (QStringList{"1", "2", "3", "4", "5"}));
    auto* box = child<QPlainTextEdit>(w, "txtRH");
    EXPECT_EQ(box->toPlainText(), "Fifth\nturn\n");
    EXPECT_EQ(box->textCursor().position(), 10);  // before the last line break
    box->setPlainText("Fifth\nturn, amended");
    click(w, "cmdUpdate");
    EXPECT_EQ(db().scalar("select Notes from ReportTurn where GameTurn = 5").toText(), "Fifth\r\nturn, amended");
    turns->setCurrentIndex(0);
    emit turns->activated(0);
    EXPECT_EQ(box->toPlainText(), "None");
}

// A month ended with the window open offers the new turn; the turn chosen and the note being
// typed stay. A month restored takes back the turns past it.
TEST_F(HistoryWindowsTest, TurnNotesFollowTheMonthWhileOpen) {
    setLoggedOnRace(RaceId(a));
    ui::frmRecordHistory w;
    auto* turns = child<QComboBox>(w, "cboTurn");
    auto* box = child<QPlainTextEdit>(w, "txtRH");
    box->setPlainText("Half typed");
    runAction("month", [&] {
        db().execute("UPDATE Game SET GameTurn = 6 WHERE GameID = ?", {Variant(g)});
        insert("ReportTurn", {{"GameID", g}, {"RaceID", a}, {"GameTurn", 6}, {"RaceName", "Arcturan League"},
                              {"Notes", "None"}, {"TechAdvance", ""}});
    });
    setCurrentGameTurn(6);
    QApplication::processEvents();
    EXPECT_EQ(items(turns), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(turns->currentText(), "5");
    EXPECT_EQ(box->toPlainText(), "Half typed");
    turns->setCurrentIndex(5);
    emit turns->activated(5);
    EXPECT_EQ(box->toPlainText(), "None");
    box->setPlainText("Sixth");
    click(w, "cmdUpdate");
    EXPECT_EQ(db().scalar("select Notes from ReportTurn where GameTurn = 6").toText(), "Sixth");

    runAction("restore", [&] { db().execute("UPDATE Game SET GameTurn = 4 WHERE GameID = ?", {Variant(g)}); });
    setCurrentGameTurn(4);
    QApplication::processEvents();
    EXPECT_EQ(items(turns), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(turns->currentText(), "4");
    EXPECT_EQ(box->toPlainText(), "None");
}

TEST_F(HistoryWindowsTest, RaceEventsShowTheDefaultRaceAndRefuseOthersWithoutPassword) {
    appendText(db(), TextLog::RaceHistory, a, "Founded\r\n");
    setLoggedOnRace(RaceId(a));
    ui::frmRaceHistory w;
    auto* box = child<QPlainTextEdit>(w, "txtRH");
    EXPECT_EQ(box->toPlainText(), "Founded\n");
    auto* race = child<QComboBox>(w, "cboRace");
    race->setCurrentIndex(race->findText("Bellatrix Union"));
    emit race->activated(race->currentIndex());
    EXPECT_EQ(box->toPlainText(), "You are not authorised to view the history of this race");
}

// Events written while the window is open (a month's end, the fleet and unit windows) show at once
// for the race shown, without its password asked again; a race refused stays refused.
TEST_F(HistoryWindowsTest, RaceEventsFollowWhatIsWrittenWhileOpen) {
    appendText(db(), TextLog::RaceHistory, a, "Founded\r\n");
    setLoggedOnRace(RaceId(a));
    ui::frmRaceHistory w;
    auto* box = child<QPlainTextEdit>(w, "txtRH");
    runAction("month", [&] { appendText(db(), TextLog::RaceHistory, a, "Month 6\r\n"); });
    QApplication::processEvents();
    EXPECT_EQ(box->toPlainText(), "Founded\nMonth 6\n");
    EXPECT_EQ(box->textCursor().position(), box->toPlainText().size() - 1);

    auto* race = child<QComboBox>(w, "cboRace");
    race->setCurrentIndex(race->findText("Bellatrix Union"));
    emit race->activated(race->currentIndex());
    const auto asked = std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const Shown& x) { return x.kind == "password"; });
    runAction("month", [&] { appendText(db(), TextLog::RaceHistory, b, "Theirs\r\n"); });
    QApplication::processEvents();
    EXPECT_EQ(box->toPlainText(), "You are not authorised to view the history of this race");
    EXPECT_EQ(std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const Shown& x) { return x.kind == "password"; }), asked);
}

// Once the preview closes, Game History has the focus again, though the main window took it when
// the question before the preview closed (a key pressed then, Escape among them, reached the main window).
TEST_F(HistoryWindowsTest, GameHistoryHasTheFocusAgainOnceItsPreviewCloses) {
    struct FocusToMain : ScriptedDialogs {
        QWidget* main = nullptr;
        bool yesNo(const std::string& text, const std::string& title) override {
            shown.push_back({"yesNo", text, title});
            main->activateWindow();
            QApplication::processEvents();
            return true;  // the preview
        }
    } asking;
    reports::ui::QtReportOutput out;
    reports::setReportOutput(&out);
    QWidget main;
    main.show();
    asking.main = &main;
    auto* w = new ui::frmGameHistory;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), w);
    QWidget* previewOver = nullptr;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "ReportPreview" && top->isVisible()) {
                previewOver = top->parentWidget();
                static_cast<QDialog*>(top)->reject();
            }
    });
    closer.start(20);
    Dialogs* before = ctx().dialogs;
    ctx().dialogs = &asking;
    click(*w, "cmdReport");
    ctx().dialogs = before;
    QApplication::processEvents();
    EXPECT_EQ(previewOver, w);
    EXPECT_EQ(QApplication::activeWindow(), w);
    // So a key pressed now, Escape among them, goes to Game History.
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget()->window(), w);
    }
    delete w;
    reports::setReportOutput(nullptr);
}

TEST_F(HistoryWindowsTest, GameHistoryRunsTheTurnReport) {
    reports::PdfFileOutput out((dir / "history.pdf").string());
    reports::setReportOutput(&out);
    ui::frmGameHistory w;
    EXPECT_EQ(child<QLineEdit>(w, "txtFrom")->text(), "5");
    click(w, "chkTurn");
    click(w, "chkTurn");  // unticked: from the first turn
    EXPECT_EQ(child<QLineEdit>(w, "txtFrom")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "txtTo")->text(), "5");
    click(w, "chkRace");
    EXPECT_TRUE(child<QComboBox>(w, "cboRace")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Arcturan League");
    dlg.answers.push_back(Answer::Yes);
    click(w, "cmdReport");
    EXPECT_EQ(out.deliveries(), 1);
    EXPECT_EQ(out.lastDestination(), reports::Destination::Preview);
    EXPECT_TRUE(dlg.sawText("Do you want to view the information before printing?"));

    child<QLineEdit>(w, "txtFrom")->setText("one");
    click(w, "cmdReport");
    EXPECT_TRUE(dlg.sawText("From must be a whole number from 0 to 32767"));
    EXPECT_EQ(out.deliveries(), 1);
    reports::setReportOutput(nullptr);
}

}  // namespace
}  // namespace vt::test
