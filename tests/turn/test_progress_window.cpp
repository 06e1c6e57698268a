// The progress window of the month's run: the log of the steps, the bar, and no closing mid-run.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "support/fixture.h"
#include "support/widgets.h"
#include "turn/ui/frmProgress.h"

namespace vt::turn::test {

namespace {

class ProgressWindow : public vt::test::DbTest {};

TEST_F(ProgressWindow, LogsEachAnnouncedStepAndShowsHowFarTheRunIs) {
    ui::frmProgress w;
    w.show();
    auto* step = vt::test::child<QLabel>(w, "lblStep");
    w.announce("Calculating Orbital Motion", true, 0, 4);
    // A step of the caption alone, or of none, leaves the label on the step the log shows last.
    w.announce("Calculating Bonus PTU", false, 1, 4);
    EXPECT_EQ(step->text(), "Calculating Orbital Motion");
    w.announce("", false, 1, 4);
    EXPECT_EQ(step->text(), "Calculating Orbital Motion");
    w.announce("Reloading magazines", true, 2, 4);
    w.line("    Terran Federation");
    EXPECT_EQ(step->text(), "Reloading magazines");
    auto* text = vt::test::child<QPlainTextEdit>(w, "txtProgress");
    EXPECT_EQ(text->toPlainText().toStdString(), "Calculating Orbital Motion\nReloading magazines\n    Terran Federation");
    auto* bar = vt::test::child<QProgressBar>(w, "barProgress");
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(w.windowTitle().toStdString(), "Progress of End Turn Sequence");
    // The run cannot be left half-way; once it has ended the window may go.
    w.close();
    EXPECT_TRUE(w.isVisible());
    w.finish();
    w.close();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

}  // namespace vt::turn::test
