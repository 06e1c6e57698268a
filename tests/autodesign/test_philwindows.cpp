// The racial design philosophy window and the racial design window.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "autodesign/philosophy.h"
#include "autodesign/philwindow.h"
#include "core/action.h"
#include "autodesign/ui/frmDesignPhil.h"
#include "autodesign/ui/frmRacialDesign.h"
#include "autodesign_fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class PhilosophyWindow : public AutoDesignTest {
protected:
    void SetUp() override {
        AutoDesignTest::SetUp();
        db().execute("update Race set DesignPhilosophy = ? where RaceID = ?", {Variant("RACIAL HULLS\r\nGraded\r\n"), Variant(raceID)});
        other = build::race(db(), gameID).title("Bellatrix").hashedPassword("pw").insert();
        db().execute("update Race set DesignPhilosophy = 'Theirs' where RaceID = ?", {Variant(other)});
        hidden = build::race(db(), gameID).title("Natives").isDefault().insert();
        long long elsewhere = build::game(db()).name("Elsewhere").insert();
        build::race(db(), elsewhere).title("Stranger").insert();
    }
    std::string stored(long long race) {
        return db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(race)}).toTextOr("");
    }
    void choose(QComboBox* box, const char* title) {
        box->setCurrentIndex(box->findText(title));
        emit box->activated(box->currentIndex());
    }
    long long other = 0, hidden = 0;
};

TEST_F(PhilosophyWindow, ShowsTheDefaultRaceAndSavesTheShownRaceOnly) {
    setLoggedOnRace(RaceId(raceID));
    ui::frmDesignPhil w;
    w.show();
    auto* races = child<QComboBox>(w, "cboRace");
    EXPECT_EQ(items(races), (QStringList{"Bellatrix", "Valdari"}));
    auto* box = child<QPlainTextEdit>(w, "txtPhil");
    EXPECT_EQ(box->toPlainText(), "RACIAL HULLS\nGraded\n");

    // Another race: a cancelled password refuses it; the box and the text stay the race shown
    // before, and nothing of the other race is shown or written.
    choose(races, "Bellatrix");
    EXPECT_EQ(races->currentText(), "Valdari");
    EXPECT_EQ(box->toPlainText(), "RACIAL HULLS\nGraded\n");
    EXPECT_EQ(stored(other), "Theirs");
    EXPECT_TRUE(w.isVisible());

    // With its password (asked again on every choice) it is shown and saved, and the window closes.
    dlg.passwords.push_back("pw");
    choose(races, "Bellatrix");
    EXPECT_EQ(box->toPlainText(), "Theirs");
    box->setPlainText("Line one\nLine two");
    click(w, "cmdSave");
    EXPECT_EQ(stored(other), "Line one\r\nLine two");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PhilosophyWindow, SpaceMasterSeesEveryRaceAndPrintNeedsARace) {
    setSpaceMasterMode(true);
    ui::frmDesignPhil w;
    auto* races = child<QComboBox>(w, "cboRace");
    EXPECT_EQ(races->currentIndex(), -1);
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtPhil")->toPlainText().isEmpty());
    child<QPushButton>(w, "cmdPrint")->setEnabled(true);
    click(w, "cmdPrint");
    EXPECT_TRUE(dlg.sawText(autodesign::kNoRaceSelected));
    choose(races, "Bellatrix");
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtPhil")->toPlainText(), "Theirs");
}

TEST_F(PhilosophyWindow, RaceListFollowsChangesAndKeepsTheRaceShown) {
    setLoggedOnRace(RaceId(raceID));
    ui::frmDesignPhil w;
    runAction("rename", [&] {
        db().execute("update Race set RaceTitle = 'Aldari' where RaceID = ?", {Variant(other)});
    });
    refreshWindows();
    auto* races = child<QComboBox>(w, "cboRace");
    EXPECT_EQ(items(races), (QStringList{"Aldari", "Valdari"}));
    EXPECT_EQ(races->currentText(), "Valdari");
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtPhil")->toPlainText(), "RACIAL HULLS\nGraded\n");
}

// A philosophy stored elsewhere (New RDP of the automated design window) shows in the open window,
// so a Save there does not put the old text back; text the user is editing stays.
TEST_F(PhilosophyWindow, TheShownPhilosophyFollowsOneStoredElsewhere) {
    setLoggedOnRace(RaceId(raceID));
    ui::frmDesignPhil w;
    w.show();
    auto* box = child<QPlainTextEdit>(w, "txtPhil");
    runAction("elsewhere", [&] { autodesign::rollAndStorePhilosophy(RaceId(raceID), nullptr); });
    refreshWindows();
    const std::string rolled = stored(raceID);
    ASSERT_NE(rolled, "RACIAL HULLS\r\nGraded\r\n");
    EXPECT_EQ(box->toPlainText().replace("\n", "\r\n").toStdString(), rolled);
    click(w, "cmdSave");
    EXPECT_EQ(stored(raceID), rolled);

    ui::frmDesignPhil editing;
    editing.show();
    auto* typed = child<QPlainTextEdit>(editing, "txtPhil");
    typed->setPlainText("Mine");
    typed->document()->setModified(true);
    runAction("elsewhere", [&] { db().execute("update Race set DesignPhilosophy = 'Theirs' where RaceID = ?", {Variant(raceID)}); });
    refreshWindows();
    EXPECT_EQ(typed->toPlainText(), "Mine");
}

TEST(PhilosophyPrint, WrapsLongLinesAfterTheFirstSpaceFromPosition111) {
    std::string line(200, 'x');
    line[99] = ' ';
    line[129] = ' ';
    const std::string exact(110, 'y');
    const std::string noSpace(150, 'z');
    auto lines = autodesign::wrapPhilosophyForPrint(exact + "\r\n" + noSpace + "\r\n" + line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], exact);
    EXPECT_EQ(lines[1], noSpace);
    EXPECT_EQ(lines[2].size(), 130u);
    EXPECT_EQ(lines[3].size(), 70u);
}

TEST_F(PhilosophyWindow, RacialDesignListsEveryRaceOfTheGame) {
    ui::frmRacialDesign w;
    auto* races = child<QComboBox>(w, "cboRace");
    EXPECT_EQ(items(races), (QStringList{"Bellatrix", "Natives", "Valdari"}));
    EXPECT_EQ(races->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(w, "txtAmmo")->text(), "");
}

}  // namespace
}  // namespace vt::test
