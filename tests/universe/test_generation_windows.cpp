// The generation choice dialog and the warp point chance modifiers window, offscreen.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gen_support.h"
#include "universe/ui/frmOptions.h"
#include "universe/ui/frmWPChance.h"

namespace vt::test {
namespace {

class WindowTest : public GenTest {};

QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

TEST_F(WindowTest, OptionsDialogAnswersFromItsListOrItsTypedBox) {
    ui::frmOptions yesNo({option::Asteroids, "Should Planet #2 become asteroids?", 0});
    EXPECT_EQ(yesNo.objectName(), "frmOptions");
    EXPECT_EQ(yesNo.windowTitle(), "Should Planet #2 become asteroids?");
    auto* list = yesNo.findChild<QComboBox*>("cboOptions");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), "No");
    list->setCurrentIndex(1);
    button(yesNo, "cmdSelect")->click();
    EXPECT_EQ(yesNo.result(), QDialog::Accepted);
    EXPECT_EQ(yesNo.answer().button, OptionButton::Select);
    EXPECT_EQ(yesNo.answer().value, 1);
    EXPECT_TRUE(button(yesNo, "cmdStar")->isEnabled());

    // A radian next to the companion is refused and the dialog stays open.
    ui::frmOptions radian({option::WarpPointRadian, "Select warp point radian (1-12) for WP 1", 1});
    EXPECT_FALSE(button(radian, "cmdStar")->isEnabled());
    EXPECT_NE(button(radian, "cmdStar")->toolTip().indexOf("only the questions about"), -1);  // says why
    auto* box = radian.findChild<QLineEdit*>("txtOption");
    EXPECT_FALSE(radian.findChild<QComboBox*>("cboOptions")->isVisibleTo(&radian));
    box->setText("12");
    button(radian, "cmdSelect")->click();
    EXPECT_EQ(dlg.lastMessage(), kRadianTooClose);
    EXPECT_NE(radian.result(), QDialog::Accepted);
    box->setText("7");
    button(radian, "cmdSelect")->click();
    EXPECT_EQ(radian.result(), QDialog::Accepted);
    EXPECT_EQ(radian.answer().value, 7);

    // The moon count answers -1 for every random button; closing answers no moons.
    ui::frmOptions moons({option::MoonCount, "Select number of moons for Planet #1", 0});
    EXPECT_EQ(moons.answer().button, OptionButton::Closed);
    EXPECT_EQ(moons.answer().value, 0);
    button(moons, "cmdAllRandom")->click();
    EXPECT_EQ(moons.answer().button, OptionButton::AllRandom);
    EXPECT_EQ(moons.answer().value, -1);
}

// Escape ends the run, from the list or the typed box alike; the close box answers the value held.
TEST_F(WindowTest, EscapeInTheChoiceDialogEndsTheRun) {
    for (int code : {option::Asteroids, option::WarpPointRadian}) {
        ui::frmOptions d({code, "A question", 0});
        d.show();
        QWidget* box = code == option::Asteroids ? static_cast<QWidget*>(d.findChild<QComboBox*>("cboOptions"))
                                                 : static_cast<QWidget*>(d.findChild<QLineEdit*>("txtOption"));
        box->setFocus();
        if (code == option::WarpPointRadian) d.findChild<QLineEdit*>("txtOption")->setText("7");
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(d.answer().button, OptionButton::Ended) << code;
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    ui::frmOptions closed({option::Asteroids, "A question", 0});
    closed.show();
    closed.close();
    EXPECT_EQ(closed.answer().button, OptionButton::Closed);
}

TEST_F(WindowTest, WarpPointChanceWindowShowsDefaultsAndSaves) {
    db().execute("update StarType set WPModifier = 3");
    {
        ui::frmWPChance w;
        EXPECT_EQ(w.windowTitle(), "Modify WP Chance");
        EXPECT_EQ(w.starBox(StarTypeId(8))->objectName(), "txtST_7");
        EXPECT_EQ(w.starBox(StarTypeId(8))->text(), "3");
        EXPECT_EQ(w.systemBox(SystemTypeId(2))->text(), "22");
        EXPECT_EQ(w.systemBox(SystemTypeId(1)), nullptr);
        button(w, "cmdDefault")->click();
        EXPECT_EQ(w.starBox(StarTypeId(1))->text(), "15");
        button(w, "cmdCancel")->click();
    }
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 3);
    ui::frmWPChance w;
    button(w, "cmdDefault")->click();
    w.systemBox(SystemTypeId(4))->setText("12 and more");
    button(w, "cmdSave")->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 3);
    w.systemBox(SystemTypeId(4))->setText("12");
    button(w, "cmdSave")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar("select WPModifier from StarType where StarTypeID = 1").toLong(), 15);
    EXPECT_EQ(db().scalar("select WPModifier from SystemType where SystemTypeID = 4").toLong(), 12);
}

// A controlled run driven through the dialog's own rules: the chooser checks typed answers as
// the window does.
TEST_F(WindowTest, ControlledRunThroughTheDialogRules) {
    struct DialogRules : ScriptedChooser {
        OptionAnswer choose(const OptionQuestion& q) override {
            asked.push_back(q);
            if (q.nOptionType == option::SystemNumber) {
                OptionCheck c = checkTypedOption(q, "51");  // refused: too high
                EXPECT_FALSE(c.accepted);
                c = checkTypedOption(q, "17");
                return {OptionButton::Select, c.value};
            }
            if (q.nOptionType == option::SystemType) return {OptionButton::Select, 3};
            return {OptionButton::AllRandom, randomAnswer(q.nOptionType)};
        }
    } chooser;
    SystemGenerator g;
    g.chooser = &chooser;
    dlg.answers = {Answer::No};  // not fully surveyed
    RunResult r = newSystem(g, true);
    ASSERT_EQ(r.outcome, RunOutcome::Generated);
    EXPECT_EQ(g.plan().SystemNumber, 17);
    EXPECT_EQ(g.plan().stars.size(), 2u);
    EXPECT_EQ(chooser.asked.size(), 3u);  // number, type, then All Random at the first star type
}

}  // namespace
}  // namespace vt::test
