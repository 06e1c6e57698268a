// What every window gets when it first shows: mnemonics on its buttons and a size that fits the
// screen, scrolling where the content is larger.
#include <QApplication>
#include <QRadioButton>
#include <QLineEdit>
#include <QGridLayout>
#include <QFormLayout>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {
namespace {

const QRect kSmallScreen(0, 0, 1366, 728);  // 1366x768 less a task bar

TEST(WindowPrep, MnemonicsAreAddedWithoutTakingLettersInUse) {
    QSet<QChar> used;
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"&Save", "&Save"},          // kept, and S is now taken
        {"Set Order", "Set &Order"},  // the next word's first letter
        {"Sun", "S&un"},              // every word start taken: another letter
        {"Close", "&Close"},
        {"Copy", "Co&py"},            // C and O taken, P free
    };
    for (const auto& c : cases) EXPECT_EQ(withMnemonic(c.text, used), QString(c.expected)) << c.text;
    EXPECT_EQ(withMnemonic("", used), QString());
    EXPECT_EQ(withMnemonic("Sou", used), QString("Sou"));  // nothing left: no mnemonic

    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* print = new QPushButton("Print", &w);
    auto* preview = new QPushButton("&Preview", &w);
    l->addWidget(print);
    l->addWidget(preview);
    addMnemonics(&w);
    EXPECT_EQ(print->text(), "P&rint");  // P belongs to Preview already
    EXPECT_EQ(preview->text(), "&Preview");
}

TEST(WindowPrep, ButtonsMoveAsideSoThatMoreGetAMnemonic) {
    // First come first served would leave "Flag" without one: "Fleet" takes F, L and E go to
    // "Load" and "Edit", A and G to "Age" and "Go".
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    QList<QPushButton*> buttons;
    for (const char* text : {"Fleet", "Load", "Edit", "Age", "Go", "Flag"}) {
        buttons << new QPushButton(text, &w);
        l->addWidget(buttons.back());
    }
    addMnemonics(&w);
    QSet<QChar> letters;
    for (QPushButton* b : buttons) {
        const QChar m = mnemonicOf(b->text());
        EXPECT_FALSE(m.isNull()) << b->text().toStdString();
        EXPECT_FALSE(letters.contains(m)) << b->text().toStdString();
        letters.insert(m);
    }
    EXPECT_EQ(buttons.front()->text(), "Flee&t");  // moved aside to a letter no one wants
    EXPECT_EQ(buttons.back()->text(), "&Flag");

    // Pages of one stack are never shown together: each page may use the same letter.
    QWidget tabs;
    auto* tl = new QVBoxLayout(&tabs);
    auto* stack = new QStackedWidget(&tabs);
    tl->addWidget(stack);
    auto* one = new QPushButton("Save", stack);
    auto* two = new QPushButton("Save", stack);
    stack->addWidget(one);
    stack->addWidget(two);
    auto* outside = new QPushButton("Stop", &tabs);
    tl->addWidget(outside);
    addMnemonics(&tabs);
    EXPECT_EQ(one->text(), "&Save");
    EXPECT_EQ(two->text(), "&Save");
    EXPECT_EQ(outside->text(), "S&top");  // shown with both pages
}

// Tick boxes, choices and the captions of boxes take the letters the buttons leave, moving no
// button; a caption a form left without a buddy gets the box after it in its row, so that its
// letter works, while a caption before a figure shown as text gets none.
TEST(WindowPrep, TickBoxesChoicesAndCaptionsTakeTheLettersLeftFree) {
    QWidget w;
    auto* form = new QFormLayout;
    auto* speedBox = new QLineEdit(&w);
    auto* speed = new QLabel("Speed", &w);
    form->addRow(speed, speedBox);
    auto* grid = new QGridLayout;
    auto* classes = new QComboBox(&w);
    auto* cls = new QLabel("Class", &w);
    grid->addWidget(cls, 0, 0);
    grid->addWidget(classes, 0, 1);
    auto* total = new QLabel("Total", &w);
    auto* figure = new QLabel("12", &w);  // a figure, not a box
    grid->addWidget(total, 1, 0);
    grid->addWidget(figure, 1, 1);
    auto* transit = new QCheckBox("Transit", &w);
    auto* ship = new QRadioButton("Ship", &w);
    auto* save = new QPushButton("Save", &w);
    auto* layout = new QVBoxLayout(&w);
    layout->addLayout(form);
    layout->addLayout(grid);
    for (QWidget* c : std::initializer_list<QWidget*>{transit, ship, save}) layout->addWidget(c);
    addMnemonics(&w);

    EXPECT_EQ(save->text(), "&Save");  // the button chose first
    EXPECT_EQ(speed->buddy(), speedBox);
    EXPECT_EQ(cls->buddy(), classes);
    EXPECT_EQ(total->buddy(), nullptr);
    EXPECT_EQ(total->text(), "Total");
    QSet<QChar> letters{'S'};
    for (const QString& text : {speed->text(), cls->text(), transit->text(), ship->text()}) {
        const QChar m = mnemonicOf(text);
        EXPECT_FALSE(m.isNull()) << text.toStdString();
        EXPECT_FALSE(letters.contains(m)) << text.toStdString();
        letters.insert(m);
    }
}

// A caption the window sets once it is shown (an entry mode's "C&ancel") keeps its letter, and a
// tick box or frame holding that letter moves to another of its own: set before or after the
// tick box took it, the letters end unique before the button is next seen.
TEST(WindowPrep, ACaptionSetLaterTakesItsLetterFromATickBox) {
    for (const bool tickBoxFirst : {true, false}) {
        SCOPED_TRACE(tickBoxFirst ? "tick box settled first" : "caption set first");
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* growth = new QCheckBox("Fr&actional PU Growth Off", &w);
        auto* frame = new QGroupBox("&Alpha", &w);
        auto* update = new QPushButton("&Save", &w);
        auto* add = new QPushButton("&New", &w);
        for (QWidget* c : std::initializer_list<QWidget*>{growth, frame, update, add}) layout->addWidget(c);
        if (!tickBoxFirst) update->setText("C&ancel");
        w.show();
        prepareWindow(&w);
        if (tickBoxFirst) update->setText("C&ancel");
        add->setText("&Save");
        for (int i = 0; i < 5 && (mnemonicOf(growth->text()) == 'A' || mnemonicOf(frame->title()) == 'A'); ++i) {
            w.repaint();
            QApplication::processEvents();
        }
        EXPECT_EQ(update->text(), "C&ancel");
        EXPECT_EQ(add->text(), "&Save");
        const QList<QChar> letters{mnemonicOf(growth->text()), mnemonicOf(frame->title()), 'A', 'S'};
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), 4) << growth->text().toStdString() << " "
                                                                          << frame->title().toStdString();
        EXPECT_FALSE(mnemonicOf(growth->text()).isNull());
        EXPECT_FALSE(mnemonicOf(frame->title()).isNull());
    }
}

TEST(WindowPrep, WindowsFitTheSmallScreenAndScrollWhenLarger) {
    // A window that fits keeps its layout's size.
    QWidget small;
    auto* sl = new QVBoxLayout(&small);
    sl->addWidget(new QLabel("Short"));
    fitToScreen(&small, kSmallScreen);
    EXPECT_TRUE(kSmallScreen.contains(small.frameGeometry()));
    EXPECT_EQ(small.findChild<QScrollArea*>("windowScroll"), nullptr);

    // One whose content cannot shrink that far scrolls inside a window that fits.
    QWidget large;
    large.resize(1351, 982);
    auto* ll = new QVBoxLayout(&large);
    auto* tall = new QWidget;
    tall->setMinimumSize(1400, 1100);
    ll->addWidget(tall);
    large.move(200, 100);
    fitToScreen(&large, kSmallScreen);
    EXPECT_LE(large.width(), kSmallScreen.width());
    EXPECT_LE(large.height(), kSmallScreen.height());
    EXPECT_GE(large.x(), 0);
    ASSERT_NE(large.findChild<QScrollArea*>("windowScroll"), nullptr);
    EXPECT_EQ(tall->window(), &large);
    EXPECT_NE(tall->parentWidget(), &large);  // inside the scroll area now

    // The main window keeps its size where the screen has room for it, and shrinks where not.
    QMainWindow main;
    main.resize(1024, 768);
    main.move(170, 60);
    fitToScreen(&main, kSmallScreen);
    EXPECT_EQ(main.width(), 1024);
    EXPECT_LE(main.height(), kSmallScreen.height() - 40);
    EXPECT_TRUE(kSmallScreen.contains(main.geometry()));
}

TEST(WindowPrep, AGreyedControlSaysWhyWhateverGreyedIt) {
    QWidget w;
    auto* b = new QPushButton("Print", &w);
    b->setToolTip("Prints the system");
    QString why = "No system is shown.";
    explainGreyed(b, [&] { return why; });
    b->setEnabled(false);
    EXPECT_EQ(b->toolTip(), "No system is shown.");
    why = "Save the system first.";  // asked again as the tooltip shows
    QHelpEvent show(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(b, &show);
    EXPECT_EQ(b->toolTip(), "Save the system first.");
    b->setEnabled(true);
    EXPECT_EQ(b->toolTip(), "Prints the system");
    why.clear();  // no reason to give: the tooltip is left alone
    b->setToolTip("Set elsewhere");
    b->setEnabled(false);
    EXPECT_EQ(b->toolTip(), "Set elsewhere");
}

TEST(WindowPrep, AMessageBoxWithALongTextSizesItself) {
    QString text;
    for (int i = 0; i < 40; ++i) text += "The first step in setting up a new game is to create the races. ";
    QMessageBox box(QMessageBox::Question, "Veltrane Assistant", text, QMessageBox::Yes | QMessageBox::No);
    prepareWindow(&box);
    box.show();
    EXPECT_FALSE(box.findChild<QScrollArea*>("windowScroll"));
    EXPECT_GT(box.width(), 300);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes");
}

// A frame counts once it holds the client area and begins above or beside it. The two frames Qt
// gives while the window manager is still framing a window, seen at start-up when keys came in
// early, counted as a frame without a title bar, and the main window opened with its title bar
// above the screen's top.
TEST(WindowPrep, AFrameCountsOnlyOnceItHoldsTheClientAreaFromAboveOrBeside) {
    const QRect client(240, 142, 885, 469);
    struct Case {
        QRect frame;
        bool framed;
        const char* what;
    } cases[] = {
        {QRect(239, 122, 887, 494), true, "a title bar above and borders beside"},
        {QRect(240, 112, 885, 499), true, "a title bar alone"},
        {QRect(238, 142, 889, 471), true, "borders beside alone"},
        {client, false, "no frame yet"},
        {QRect(240, 142, 1, 1), false, "a frame of 1x1 at the client's corner"},
        {QRect(240, 142, 887, 494), false, "the coming frame's size at the client's corner"},
        {QRect(260, 162, 887, 494), false, "a frame that does not hold the client area"},
    };
    for (const Case& c : cases) EXPECT_EQ(framedAround(c.frame, client), c.framed) << c.what;
}

}  // namespace
}  // namespace vt::ui
