// The one filter that keeps characters out of what is typed into a window's boxes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/inputfilter.h"

using namespace vt::ui;

TEST(InputFilter, KeepsTheCharactersOutOfItsScopeOnly) {
    QWidget blocked, open, partly;
    auto* inBlocked = new QLineEdit(&blocked);
    auto* inOpen = new QLineEdit(&open);
    auto* notes = new QLineEdit(&partly);
    auto* name = new QLineEdit(&partly);
    blockTyped(&blocked);
    blockTyped(notes, "'(");  // one box of the window only, two characters

    QTest::keyClicks(inBlocked, "it's (x)");
    QTest::keyClicks(inOpen, "it's");
    QTest::keyClicks(notes, "it's (x)");
    QTest::keyClicks(name, "it's (x)");
    EXPECT_EQ(inBlocked->text(), "its (x)");
    EXPECT_EQ(inOpen->text(), "it's");
    EXPECT_EQ(notes->text(), "its x)");
    EXPECT_EQ(name->text(), "it's (x)");
}
