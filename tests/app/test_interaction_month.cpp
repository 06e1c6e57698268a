// The month's fleet interaction report across the end of a month: impulses append to it, the month's
// end empties it (and the open interaction window with it), and the new month's first impulse
// starts it again with nothing of the month before.
#include <QApplication>
#include <QPlainTextEdit>

#include "core/access.h"
#include "core/gamesettings.h"
#include "core/monthrun.h"
#include "core/textlog.h"
#include "fleets/ui/frmCompareFleets.h"
#include "fleets/ui/movewindows.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "turn/endturn.h"

namespace vt::test {
namespace {

class InteractionMonth : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).impulse(1).hashedSMPassword("master").insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 4;
        game().nGameImpulse = 1;
        game().nGrowthFreq = 1;
        setSpaceMasterMode(true);
        const long long terrans = build::race(db(), gameID).title("Terrans").insert();
        const long long zeth = build::race(db(), gameID).title("Zeth").insert();
        setLoggedOnRace(RaceId(terrans));
        // Two races' fleets in one system: every impulse reports them meeting.
        const long long sol = build::system(db(), gameID).number(7).surveyedBy(terrans, "Sol").surveyedBy(zeth, "Zsol").insert().id;
        build::fleet(db(), terrans).name("Home Fleet").at(sol).set("ShowFleet", 1).insert();
        build::fleet(db(), zeth).name("Raiders").at(sol).set("ShowFleet", 1).insert();
    }
    std::string report() { return shownText(db(), TextLog::CompareFleets, gameID); }
    bool impulse() {
        dlg.answers = {Answer::Yes};
        const bool played = ui::nextImpulseCommand();
        QApplication::processEvents();
        return played;
    }
    long long gameID = 0;
};

int timesFoundIn(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(InteractionMonth, TheMonthsEndEmptiesTheReportAndTheNewMonthStartsItAgain) {
    ui::frmCompareFleets w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* text = child<QPlainTextEdit>(w, "txtCF");
    ASSERT_TRUE(impulse());
    ASSERT_TRUE(impulse());
    EXPECT_EQ(timesFoundIn(report(), "IMPULSE "), 2);
    EXPECT_TRUE(text->toPlainText().contains("IMPULSE 2"));

    month::NoProgress quiet;
    ASSERT_TRUE(turn::EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& { return quiet; }).ended);
    QApplication::processEvents();
    EXPECT_EQ(report(), "");
    EXPECT_EQ(text->toPlainText(), "") << "the open window still shows the month before";
    EXPECT_EQ(text->textCursor().position(), 0);

    // The new month's first impulse is the whole report: one block, the systems met, the mail line.
    ASSERT_TRUE(impulse());
    const std::string month5 = report();
    EXPECT_EQ(month5.rfind("\r\n" + std::string(93, '=') + "\r\n" + std::string(93, '=') + "\r\nIMPULSE 1\r\n", 0), 0u) << month5;
    EXPECT_EQ(timesFoundIn(month5, "IMPULSE "), 1) << month5;
    EXPECT_NE(month5.find("\r\nSystem 7\r\n"), std::string::npos) << month5;
    QString shown = QString::fromStdString(month5);
    shown.replace("\r\n", "\n");
    EXPECT_EQ(text->toPlainText(), shown);
}

}  // namespace
}  // namespace vt::test
