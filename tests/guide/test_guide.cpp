// The referee's guide: the README's sections it shows, its pictures, its find box, and F1 in the
// main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>
#include <QTextImageFormat>
#include <algorithm>
#include <filesystem>

#include "core/services.h"
#include "core/ui/MDI.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "guide/guide.h"
#include "guide/ui/frmGuide.h"
#include "guide/ui/install.h"
#include "support/fixture.h"

using namespace vt;

namespace {

std::string readme() {
    QFile f(":/guide/README.md");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(GuideText, ShowsEveryRefereeSectionOfTheReadmeAndNoneOfTheBuildOnes) {
    const std::string all = readme();
    const auto readmeHeadings = guide::sectionHeadings(all);
    const auto shown = guide::sectionHeadings(guide::guideMarkdown(all));
    // A left-out heading renamed in the README would put its section into the guide unnoticed.
    for (const auto& left : guide::sectionsLeftOut()) {
        if (left == "Install the program" && !has(readmeHeadings, left)) continue;
        EXPECT_TRUE(has(readmeHeadings, left)) << left;
        EXPECT_FALSE(has(shown, left)) << left;
    }
    for (const auto& h : readmeHeadings)
        if (!has(guide::sectionsLeftOut(), h)) {
            EXPECT_TRUE(has(shown, h)) << h;
        }
    EXPECT_TRUE(has(shown, "A first month, step by step"));
    EXPECT_TRUE(has(shown, "Taking a month back and sending results"));
    // The title and opening stay.
    EXPECT_EQ(guide::guideMarkdown(all).rfind("# Veltrane Assistant\n", 0), 0u);
}

// An installed referee has no build and no source tree: nothing of the guide may send them there.
TEST(GuideText, NamesNoDevelopersScriptNorBuildFolder) {
    const std::string md = guide::guideMarkdown(readme());
    for (const char* path : {"scripts/", "tests/", "build/", ".ci/", guide::kDevelopersBegin.data()})
        EXPECT_EQ(md.find(path), std::string::npos) << path;
    EXPECT_NE(md.find("    vtdb restore DIR --list"), std::string::npos);
}

TEST(GuideText, LeavesOutTheDevelopersLinesAndNamesTheInstalledTool) {
    const std::string md = "# T\none\n<!-- developers -->\n`tests/x` walks it.\n<!-- /developers -->\ntwo\n"
                           "    build/tools/vtdb month DIR   # and build/tools/vtdb dump\n";
    EXPECT_EQ(guide::guideMarkdown(md), "# T\none\ntwo\n    vtdb month DIR   # and vtdb dump\n");
}

TEST(GuideText, SectionsEndAtTheNextHeadingOutsideCode) {
    const std::string md =
        "# T\nopening\n## Run the tests\nbuild text\n```\n## not a heading\n```\nstill build text\n"
        "## Walk\nwalk text\n## For developers\ndev\n";
    EXPECT_EQ(guide::guideMarkdown(md), "# T\nopening\n## Walk\nwalk text\n");
    EXPECT_EQ(guide::sectionHeadings(md), (std::vector<std::string>{"Run the tests", "Walk", "For developers"}));
}

class GuideWindow : public test::DbTest {
protected:
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
};

TEST_F(GuideWindow, ShowsEveryScreenshotFittedToTheText) {
    ui::frmGuide w;
    w.show();
    const std::string md = guide::guideMarkdown(readme());
    std::size_t pictures = 0;
    for (std::size_t at = md.find("!["); at != std::string::npos; at = md.find("![", at + 1)) ++pictures;
    ASSERT_GT(pictures, 3u);
    QTextDocument* doc = w.text()->document();
    std::size_t shown = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat()) continue;
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            SCOPED_TRACE(image.name().toStdString());
            EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().isNull());
            EXPECT_GT(image.width(), 0);
            EXPECT_LE(image.width(), w.text()->width());
            ++shown;
        }
    EXPECT_EQ(shown, pictures);
    EXPECT_TRUE(w.text()->toPlainText().contains("Game Details"));
    // The folder the walk's steps happen in.
    const auto* folder = w.findChild<QLabel*>("lblFolder");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->text(), "Game folder: " + QString::fromStdString(std::filesystem::current_path().string()));
}

TEST_F(GuideWindow, FindsForwardBackwardAndRoundAndSaysWhenNothingMatches) {
    ui::frmGuide w;
    auto* find = w.findChild<QLineEdit*>("txtFind");
    auto* found = w.findChild<QLabel*>("lblFound");
    find->setText("Restore an Earlier Month");
    ASSERT_TRUE(w.findText());
    const int first = w.text()->textCursor().selectionStart();
    EXPECT_EQ(w.text()->textCursor().selectedText(), "Restore an Earlier Month");
    ASSERT_TRUE(w.findText());
    const int second = w.text()->textCursor().selectionStart();
    EXPECT_GT(second, first);
    ASSERT_TRUE(w.findText(true));
    EXPECT_EQ(w.text()->textCursor().selectionStart(), first);
    // From the first, backwards goes round to the last.
    ASSERT_TRUE(w.findText(true));
    EXPECT_GE(w.text()->textCursor().selectionStart(), second);
    EXPECT_TRUE(found->text().isEmpty());

    // Nothing found: the reader stays where the last find left them, either way.
    const int at = w.text()->textCursor().selectionStart();
    find->setText("no such words in the guide");
    for (bool backwards : {false, true}) {
        EXPECT_FALSE(w.findText(backwards));
        EXPECT_EQ(w.text()->textCursor().selectionStart(), at);
    }
    EXPECT_EQ(found->text(), "\"no such words in the guide\" is not in the guide");
}

TEST_F(GuideWindow, F1InTheMainWindowOpensIt) {
    ui::installGuideWindows();
    ui::installKeyDispatcher();
    ui::MDI mdi;
    mdi.show();
    QApplication::setActiveWindow(&mdi);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
    QTest::keyClick(&mdi, Qt::Key_F1);
    QWidget* w = ui::findForm(win::frmGuide);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Referee's Guide");
    w->close();
}

// The guide says every window closes with Escape; the one entry that starts another program (the
// calculator) is named as the main menu shows it, with its key, and said not to close so.
TEST_F(GuideWindow, NamesTheCalculatorAsTheOneThingEscapeDoesNotClose) {
    ui::MDI mdi;
    QAction* calc = mdi.findChild<QAction*>("mnuCalc");
    ASSERT_TRUE(calc);
    QString menu;
    for (QAction* top : mdi.menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(calc)) menu = top->text();
    ASSERT_FALSE(menu.isEmpty());
    const auto plain = [](QString t) { return t.remove('&').toStdString(); };
    const std::string named = plain(menu) + " > " + plain(calc->text()) + " (" +
                              calc->shortcut().toString(QKeySequence::PortableText).toStdString() + ")";
    EXPECT_EQ(named, "Miscellaneous > Win95 Calculator (Shift+F2)");
    // Lines of the guide joined, as the text reads on screen.
    std::string md = guide::guideMarkdown(readme());
    std::replace(md.begin(), md.end(), '\n', ' ');
    EXPECT_NE(md.find("Every window closes with Escape"), std::string::npos);
    EXPECT_NE(md.find(named + " starts your computer's own calculator, a program apart, which Escape does not close"),
              std::string::npos);
}

}  // namespace
