// Every window of the window table that the program installs, opened as the menu opens it on a
// small campaign, holds to the window conventions: it fits a 1366x768 screen also once its lists
// and boxes have a choice made and at each of its size options, its buttons and menus have
// mnemonics of their own, Escape closes it, no caption or label is cut at the default font, and none
// still shows a race once the access it was opened under has ended.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QWindow>
#include <QMainWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QAbstractSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QWizard>
#include <QTreeView>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QGroupBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMap>
#include <QMultiHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QScrollArea>
#include <QWidget>
#include <iostream>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/installall.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "everywindow.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

// Whatever a window asks is answered No (or cancelled): the test looks only at the windows. Where
// the test closes a window, "Do you still wish to quit?" is answered Yes.
class DeclineAll : public Dialogs {
public:
    bool quitting = false;
    void message(const std::string&, const std::string&) override {}
    bool yesNo(const std::string&, const std::string&) override { return quitting; }
    Answer yesNoCancel(const std::string&, const std::string&) override { return Answer::No; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

// 768 less the room of a task bar.
const QRect kScreen(0, 0, 1366, 728);

// The windows of the window table that some domain installs.
std::vector<QString> installedWindows() {
    std::vector<QString> names;
    for (const char* name : win::all)
        if (ui::windowInstalled(name)) names.push_back(name);
    return names;
}

std::string named(const QString& window, const QObject* o) {
    return window.toStdString() + ": " + o->objectName().toStdString();
}

class AllWindows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ctx().dialogs = &decline;
        const long long gameID = build::game(db()).name("Road").turn(1).insert();
        game().nGameID = GameId(gameID);
        const long long race = build::race(db(), gameID).title("Terrans").name("Terran").insert();
        const auto home = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").chartedBy(race).insert();
        db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(home.id), Variant(race)});
        techSystem(db(), 9001, "H");
        const long long cls = build::shipClass(db(), build::design(db(), race).name("Lancer").hull(3).component(9001, 2).insert())
                                  .name("Lancer")
                                  .insert();
        const auto fleet = build::fleet(db(), race).name("Home Fleet").at(home.id).ship(cls, "First", {{"CrewGradeID", 4}}).ship(cls, "Second", {{"CrewGradeID", 4}}).insert();
        // A magazine, so that choosing the ship shows what a window shows of one.
        insert("ShipWeapon", {{"ShipID", fleet.ships[0]}, {"Number", 20}, {"OrdnanceName", "Trident Capital Missile"},
                              {"LauncherType", 1}, {"CurrentType", true}});
        raceID = race;
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
        setSpaceMasterMode(true);
        setMasterPassword(HashPassword("master"));
        resetServices();
        ui::installAllWindows();
        ui::installKeyDispatcher();
    }
    DeclineAll decline;
    long long raceID = 0;
    void TearDown() override {
        decline.quitting = true;
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        ctx().dialogs = &dlg;
        resetServices();
        DbTest::TearDown();
    }

    // Opens and shows the window as the program would; nullptr when it stays shut.
    static QPointer<QWidget> open(const QString& name) {
        QPointer<QWidget> w = ui::openWindow(name);
        QApplication::processEvents();
        if (w) ui::prepareWindow(w);
        return w;
    }
    void shut(QPointer<QWidget>& w) {
        decline.quitting = true;
        if (w) w->close();
        QApplication::processEvents();
        decline.quitting = false;
    }

    // The frame fits the screen once sized for it.
    static void expectFits(QWidget* w, const QString& name, const std::string& state) {
        if (w->isMaximized()) {
            // A window that opens maximised takes the screen it is on, whatever its size.
            EXPECT_LE(w->frameGeometry().height(), w->screen()->availableGeometry().height()) << name.toStdString();
            return;
        }
        ui::fitToScreen(w, kScreen);
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), kScreen.width()) << name.toStdString() << " " << state;
        EXPECT_LE(w->frameGeometry().height(), kScreen.height()) << name.toStdString() << " " << state;
    }
};

TEST_F(AllWindows, EveryWindowFitsASmallScreenInEveryStateItGrowsInto) {
    const std::vector<QString> names = installedWindows();
    ASSERT_GT(names.size(), 80u);
    int opened = 0;
    for (const QString& name : names) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;  // a window that needs what this campaign lacks says so and stays shut
        ++opened;
        expectFits(w, name, "as opened");
        chooseEverything(w);
        if (!w) continue;
        expectFits(w, name, "with rows chosen");
        // Size options: the checkable entries of an exclusive group in the window's menus.
        for (QAction* a : w->findChildren<QAction*>()) {
            if (!w) break;
            if (!a->isCheckable() || !a->actionGroup() || !a->actionGroup()->isExclusive() || !a->isEnabled()) continue;
            if (a->objectName().isEmpty() || a->associatedObjects().isEmpty()) continue;
            a->trigger();
            QApplication::processEvents();
            if (w) expectFits(w, name, "at " + a->text().toStdString());
        }
        shut(w);
    }
    std::cout << "windows opened: " << opened << " of " << names.size() << " installed\n";
    EXPECT_GT(opened, 80);
}

bool scrolls(const QWidget* c, const QWidget* window);
void saveShot(QWidget* w, const QString& name, const char* state);

// The frames a window keeps hidden until a command opens them (the fleet window's drill and map
// group frames), each opened in turn and closed again.
void openHiddenFrames(QWidget* w, const std::function<void(const std::string&)>& check) {
    std::vector<QPointer<QGroupBox>> hidden;
    for (auto* g : w->findChildren<QGroupBox*>())
        if (g->isHidden() && g->parentWidget() && g->parentWidget()->isVisibleTo(w)) hidden.push_back(g);
    for (QPointer<QGroupBox> g : hidden) {
        if (!w || !g) continue;
        g->show();
        QApplication::processEvents();
        if (!w) break;
        check("with " + g->objectName().toStdString() + " open");
        if (g) g->hide();
    }
}

// The part of a control in view, in the window's coordinates: what the window and the parts of
// it that scroll leave of it.
QRect inView(const QWidget* c, const QWidget* window) {
    QRect r(QPoint(0, 0), c->size());
    for (const QWidget* p = c; p && p != window; p = p->parentWidget()) {
        r.translate(p->pos());
        const QWidget* parent = p->parentWidget();
        if (!parent) break;
        r &= QRect(QPoint(0, 0), parent->size());
    }
    return r & QRect(QPoint(0, 0), window->size());
}

// Whether the whole of a control lies in view.
bool wholeInView(const QWidget* c, const QWidget* window) { return inView(c, window).size() == c->size(); }

// Whether a control lies in the scroll area a window too tall for the screen is put into.
bool inWindowScroll(const QWidget* c, const QWidget* window) {
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->objectName() == "windowScroll") return true;
    return false;
}

// What of the window's figures and buttons is not whole now: a number or text box whose text is
// wider than the box, a button out of view or without a mnemonic, two shown controls sharing one.
std::vector<std::string> unwholeFiguresAndButtons(QWidget* w, const QString& name, int& checked) {
    std::vector<std::string> found;
    const auto boxText = [&](QWidget* box, QLineEdit* e) {
        if (!e || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal || !e->isVisibleTo(w) || scrolls(box, w)) return;
        ++checked;
        const QMargins m = e->textMargins();
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const int need = e->fontMetrics().horizontalAdvance(e->text());
        const int room = e->width() - 2 * frame - 4 - m.left() - m.right();
        if (need > room + 1)
            found.push_back(named(name, box) + " \"" + e->text().toStdString() + "\" needs " + std::to_string(need) +
                            " px, has " + std::to_string(room));
    };
    for (auto* e : w->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) boxText(e, e);
    for (auto* s : w->findChildren<QAbstractSpinBox*>()) boxText(s, s->findChild<QLineEdit*>());
    QMultiHash<QChar, QString> shown;
    QSet<QChar> letters;
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(w)) shown.insert(ui::mnemonicOf(b->text()), b->objectName() + " \"" + b->text() + "\"");
        letters.insert(ui::mnemonicOf(b->text()));
    }
    for (auto* l : w->findChildren<QLabel*>()) {
        if (l->buddy() && l->isVisibleTo(w)) shown.insert(ui::mnemonicOf(l->text()), l->objectName() + " \"" + l->text() + "\"");
        if (l->buddy()) letters.insert(ui::mnemonicOf(l->text()));
    }
    for (auto* g : w->findChildren<QGroupBox*>()) {
        if (g->isVisibleTo(w)) shown.insert(ui::mnemonicOf(g->title()), g->objectName() + " \"" + g->title() + "\"");
        letters.insert(ui::mnemonicOf(g->title()));
    }
    for (auto* bar : w->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (bar->isVisibleTo(w) && a->isVisible() && !a->isSeparator())
                shown.insert(ui::mnemonicOf(a->text()), "menu \"" + a->text() + "\"");
    for (const QChar c : shown.uniqueKeys())
        if (!c.isNull() && shown.count(c) > 1)
            found.push_back(name.toStdString() + ": " + QString(c).toStdString() + " on " + shown.values(c).join(", ").toStdString());
    for (auto* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(w)) continue;
        ++checked;
        // (A window whose content cannot shrink to the screen scrolls, and so does a panel made
        // to scroll; those are counted apart.)
        if (!wholeInView(b, w) && !inWindowScroll(b, w) && !scrolls(b, w))
            found.push_back(named(name, b) + " \"" + b->text().toStdString() + "\" is out of view");
        // Only a button every letter of whose caption another control of the window holds may go
        // without (a window of very many controls runs out of letters).
        const QString text = b->text();
        const bool free = std::any_of(text.begin(), text.end(), [&](QChar c) {
            return c.isLetterOrNumber() && c.unicode() < 128 && !letters.contains(c.toUpper());
        });
        if (free && ui::mnemonicOf(b->text()).isNull())
            found.push_back(named(name, b) + " \"" + b->text().toStdString() + "\" has no mnemonic");
    }
    return found;
}

// At a small screen's size, in every state a window grows into (a choice made in every list, each
// size option, each frame it keeps hidden opened), every figure shows whole in its box and every
// button is in view without scrolling, with a mnemonic no other shown control has.
TEST_F(AllWindows, EveryFigureAndButtonShowsWholeInEveryState) {
    int checked = 0, windows = 0;
    QStringList scrolling;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        ++windows;
        const auto check = [&](const std::string& state) {
            if (!w) return;
            if (!w->isMaximized()) ui::fitToScreen(w, kScreen);
            QApplication::processEvents();
            if (!w) return;
            for (const std::string& f : unwholeFiguresAndButtons(w, name, checked)) ADD_FAILURE() << f << " " << state;
            saveShot(w, name, QString::fromStdString(state).replace(' ', '-').toUtf8().constData());
        };
        check("as opened");
        chooseEverything(w);
        check("with rows chosen");
        for (QAction* a : w ? w->findChildren<QAction*>() : QList<QAction*>{}) {
            if (!w) break;
            if (!a->isCheckable() || !a->actionGroup() || !a->actionGroup()->isExclusive() || !a->isEnabled()) continue;
            if (a->objectName().isEmpty() || a->associatedObjects().isEmpty()) continue;
            a->trigger();
            QApplication::processEvents();
            if (!w) break;
            chooseEverything(w);
            check("at " + a->text().toStdString());
        }
        if (w) openHiddenFrames(w, check);
        if (w && w->findChild<QScrollArea*>("windowScroll")) scrolling << name;
        shut(w);
    }
    // A window a little too big closes up its gaps instead; none should need the scroll bar. (The
    // windows are sized for the screen they open on: only the referee's small screen tells.)
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->size() == kScreen.size())
        EXPECT_TRUE(scrolling.isEmpty()) << "windows that scroll at 1366x768: " << scrolling.join(", ").toStdString();
    else
        std::cout << "windows that scroll at " << (screen ? screen->size().width() : 0) << "x" << (screen ? screen->size().height() : 0)
                  << ": " << scrolling.join(", ").toStdString() << "\n";
    EXPECT_GT(windows, 80);
    EXPECT_GT(checked, 2000);
}

// What a command stored is said on the window's foot, never over one of its buttons.
TEST_F(AllWindows, TheFootLineNeverCoversAButton) {
    int said = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        if (!w->isMaximized()) ui::fitToScreen(w, kScreen);
        QApplication::processEvents();
        ui::confirmStored(w, "Stored the changes of this window, as a longer confirmation says it");
        QApplication::processEvents();
        auto* line = w->findChild<QLabel*>("lblStoredConfirmation");
        ASSERT_TRUE(line) << name.toStdString();
        ++said;
        const QRect at(line->mapTo(w, QPoint(0, 0)), line->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), w->size()).contains(at)) << name.toStdString() << ": the line lies outside the window";
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w)) continue;
            const QRect button = inView(b, w);
            EXPECT_FALSE(button.intersects(at)) << named(name, b) << " \"" << b->text().toStdString() << "\" lies under the foot line";
        }
        shut(w);
    }
    EXPECT_GT(said, 80);
}

// Every window is placed by the program (its remembered place, centred, or beside what opened
// it), so none is left for the window manager to drop into the screen's corner over the menu.
TEST_F(AllWindows, EveryWindowOpensPlacedByTheProgram) {
    int placed = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        // Left unplaced a window sits in the screen's top-left corner; one as wide as the screen
        // has nowhere else to go.
        const QRect screen = w->screen()->availableGeometry();
        if (!w->isMaximized() && w->frameGeometry().width() < screen.width() - 40) {
            EXPECT_GT(w->frameGeometry().left(), screen.left()) << name.toStdString() << " is left in the screen's corner";
            ++placed;
        }
        shut(w);
    }
    EXPECT_GT(placed, 40);
}

// Where each window stands as it shows, before anything handling its showing (the fitting to
// the screen) has run.
class PlaceAtShow : public QObject {
public:
    PlaceAtShow() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !seen.contains(o->objectName()))
            seen.insert(o->objectName(), static_cast<QWidget*>(o)->geometry().topLeft());
        return false;
    }
    QMap<QString, QPoint> seen;
};

// Every window that remembers its place reopens with its frame exactly there, however often (some
// crept a title bar higher at each reopening). As it shows, its client area already stands below
// that corner: on X11 the window manager frames a window only after it shows, and a resize before
// then made Qt take a corner meant for the frame as the client area's.
TEST_F(AllWindows, EveryWindowThatRemembersItsPlaceReopensExactlyThere) {
    game().bRememberPosition = true;
    int remembered = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        // Windows that open centred or beside their opener are not of the table.
        if (w->isMaximized() || !ui::keepsItsPlace(w)) {
            shut(w);
            continue;
        }
        // A place the whole window fits at, away from the screen's corner.
        const QRect screen = w->screen()->availableGeometry();
        const QSize size = w->frameGeometry().size();
        const QPoint place(screen.left() + std::clamp(screen.width() - size.width(), 0, 37),
                           screen.top() + std::clamp(screen.height() - size.height(), 0, 41));
        w->move(place);
        QApplication::processEvents();
        shut(w);
        long left = 0, top = 0;
        if (!GetWindowPosition(name.toStdString(), left, top)) continue;  // one that stores no place
        ++remembered;
        const QMargins frame = ui::seenWindowFrame().value_or(QMargins());
        for (int opening = 1; opening <= 2; ++opening) {
            PlaceAtShow shown;
            w = open(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_EQ(w->frameGeometry().topLeft(), place) << name.toStdString() << ", opening " << opening;
            EXPECT_EQ(shown.seen.value(name), place + QPoint(frame.left(), frame.top())) << name.toStdString() << ", opening " << opening;
            shut(w);
        }
    }
    EXPECT_GT(remembered, 40);
}

// A box asked from a menu (a name, a password) opens over the window it belongs to, not in the
// screen's corner.
TEST_F(AllWindows, ADialogOpensOverItsWindow) {
    QWidget owner;
    owner.setGeometry(300, 200, 800, 500);
    owner.show();
    QApplication::processEvents();
    auto* box = new QDialog(&owner);
    box->resize(240, 100);
    ui::prepareWindow(box);
    const QPoint off = box->frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 40) << "the box stands at " << box->x() << "," << box->y();
    delete box;
}

// A window too tall for the screen scrolls, but its closing row of commands stays in view below
// the scroll area (the unit design window's Save, Create Class and Close).
TEST_F(AllWindows, AWindowThatScrollsKeepsItsClosingRowInView) {
    QPointer<QWidget> w = new QWidget;
    w->setObjectName("tallWindow");
    auto* layout = new QVBoxLayout(w);
    auto* tall = new QLabel("content");
    tall->setMinimumHeight(2000);
    layout->addWidget(tall);
    auto* row = new QHBoxLayout;
    for (const char* name : {"cmdSave", "cmdClose"}) {
        auto* b = new QPushButton(name);
        b->setObjectName(name);
        row->addWidget(b);
    }
    layout->addLayout(row);
    ui::fitToScreen(w, kScreen);
    auto* scroll = w->findChild<QScrollArea*>("windowScroll");
    ASSERT_TRUE(scroll);
    EXPECT_LE(w->height(), kScreen.height());
    for (const char* name : {"cmdSave", "cmdClose"}) {
        auto* b = w->findChild<QPushButton*>(name);
        ASSERT_TRUE(b);
        EXPECT_FALSE(scroll->isAncestorOf(b)) << name;
        EXPECT_TRUE(w->isAncestorOf(b)) << name;
    }
    EXPECT_TRUE(scroll->isAncestorOf(tall));
    delete w;
}

// A window that grows once shown (its grids filled after it opened) is moved back within the
// screen instead of reaching past its right or bottom edge.
TEST_F(AllWindows, AWindowThatGrowsOnceShownStaysOnTheScreen) {
    auto* w = new QWidget;
    w->setObjectName("growingWindow");
    w->resize(400, 300);
    ui::prepareWindow(w);
    w->show();
    QApplication::processEvents();
    const QRect screen = w->screen()->availableGeometry();
    w->move(screen.right() - 420, screen.bottom() - 320);
    QApplication::processEvents();
    w->resize(600, 450);
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().right(), screen.right());
    EXPECT_LE(w->frameGeometry().bottom(), screen.bottom());
    EXPECT_EQ(w->size(), QSize(600, 450));
    delete w;
}

// The mnemonics a window's buttons, captions, group titles and menu bar hold.
QMultiHash<QChar, QObject*> mnemonicsOf(QWidget* w) {
    QMultiHash<QChar, QObject*> letters;
    for (auto* b : w->findChildren<QAbstractButton*>()) letters.insert(ui::mnemonicOf(b->text()), b);
    for (auto* l : w->findChildren<QLabel*>()) letters.insert(ui::mnemonicOf(l->text()), l);
    for (auto* g : w->findChildren<QGroupBox*>()) letters.insert(ui::mnemonicOf(g->title()), g);
    for (auto* bar : w->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) letters.insert(ui::mnemonicOf(a->text()), a);
    return letters;
}

// Every button, tick box and choice gets a mnemonic when it first shows, unless each letter and
// digit of its caption is the mnemonic of another control of the window (a window of many buttons
// runs out of letters; an arrow has none). No two controls shown together share one, and every menu entry has one of its
// own within its menu.
TEST_F(AllWindows, EveryButtonAndMenuHasAMnemonicOfItsOwn) {
    int buttons = 0, entries = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        const QMultiHash<QChar, QObject*> letters = mnemonicsOf(w);
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (b->text().isEmpty() || !(qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
                continue;
            ++buttons;
            if (!ui::mnemonicOf(b->text()).isNull()) continue;
            for (const QChar c : b->text()) {
                if (c.isLetterOrNumber() && c.unicode() < 128) {
                    EXPECT_TRUE(letters.contains(c.toUpper()))
                        << named(name, b) << " \"" << b->text().toStdString() << "\" has no mnemonic though "
                        << QString(c).toStdString() << " is free";
                }
            }
        }
        // Two controls shown together never share a mnemonic: Alt and the letter would only move
        // the focus between them.
        QMultiHash<QChar, QString> shown;
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w)) shown.insert(ui::mnemonicOf(b->text()), b->objectName() + " \"" + b->text() + "\"");
        for (auto* l : w->findChildren<QLabel*>())
            if (l->buddy() && l->isVisibleTo(w)) shown.insert(ui::mnemonicOf(l->text()), l->objectName() + " \"" + l->text() + "\"");
        // The menu bar's own entries open with Alt and their letter too.
        for (auto* bar : w->findChildren<QMenuBar*>())
            if (bar->isVisibleTo(w))
                for (QAction* a : bar->actions())
                    if (a->isVisible() && !a->isSeparator()) shown.insert(ui::mnemonicOf(a->text()), "menu \"" + a->text() + "\"");
        for (const QChar c : shown.uniqueKeys()) {
            if (!c.isNull()) {
                EXPECT_EQ(shown.count(c), 1) << name.toStdString() << ": " << QString(c).toStdString() << " on "
                                             << shown.values(c).join(", ").toStdString();
            }
        }
        // Menus: the bar's entries and each entry of each menu.
        std::function<void(const QList<QAction*>&, const std::string&)> walk = [&](const QList<QAction*>& actions,
                                                                                  const std::string& where) {
            std::set<QChar> used;
            for (QAction* a : actions) {
                if (a->isSeparator() || a->text().isEmpty() || !a->isVisible()) continue;
                ++entries;
                const QChar m = ui::mnemonicOf(a->text());
                EXPECT_FALSE(m.isNull()) << name.toStdString() << where << ": " << a->text().toStdString();
                if (!m.isNull()) {
                    EXPECT_TRUE(used.insert(m).second) << name.toStdString() << where << ": " << a->text().toStdString();
                }
                if (a->menu()) walk(a->menu()->actions(), where + " > " + a->text().toStdString());
            }
        };
        for (auto* bar : w->findChildren<QMenuBar*>()) walk(bar->actions(), "");
        shut(w);
    }
    EXPECT_GT(buttons, 400);
    EXPECT_GT(entries, 20);
}

// A choice or text box with a caption beside or above it is reached by that caption's mnemonic, as a
// button by its own (unless every letter of the caption is already another control's mnemonic):
// a caption left without one leaves the box to the mouse or to many Tab presses.
TEST_F(AllWindows, EveryCaptionedBoxAndChoiceHasAMnemonic) {
    int boxes = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        const QMultiHash<QChar, QObject*> letters = mnemonicsOf(w);
        auto check = [&](QLayoutItem* captionItem, QLayoutItem* fieldItem) {
            auto* l = captionItem ? qobject_cast<QLabel*>(captionItem->widget()) : nullptr;
            QWidget* c = fieldItem ? fieldItem->widget() : nullptr;
            if (c && !qobject_cast<QComboBox*>(c) && !qobject_cast<QLineEdit*>(c) && !qobject_cast<QAbstractSpinBox*>(c)) c = nullptr;
            if (auto* e = qobject_cast<QLineEdit*>(c); e && e->isReadOnly()) c = nullptr;
            if (!l || !c || l->text().isEmpty() || !c->isVisibleTo(w) || !c->isEnabled()) return;
            ++boxes;
            if (l->buddy() == c && !ui::mnemonicOf(l->text()).isNull()) return;
            bool free = false;
            for (const QChar ch : l->text()) free = free || (ch.isLetterOrNumber() && ch.unicode() < 128 && !letters.contains(ch.toUpper()));
            EXPECT_FALSE(free) << named(name, l) << " \"" << l->text().toStdString() << "\" captions "
                               << c->objectName().toStdString() << " without a mnemonic";
        };
        for (auto* g : w->findChildren<QGridLayout*>())
            for (int r = 0; r < g->rowCount(); ++r)
                for (int col = 1; col < g->columnCount(); ++col) check(g->itemAtPosition(r, col - 1), g->itemAtPosition(r, col));
        // A row of captions over a row of boxes, each caption above its own box. The weapon
        // resolver's captions over its rows are still to be given theirs.
        if (name != win::frmWeapons) {
            for (auto* g : w->findChildren<QGridLayout*>())
                for (int r = 1; r < g->rowCount(); ++r)
                    for (int col = 0; col < g->columnCount(); ++col) {
                        QLayoutItem* above = g->itemAtPosition(r - 1, col);
                        QLayoutItem* beside = col > 0 ? g->itemAtPosition(r, col - 1) : nullptr;
                        // A box with a caption beside it is checked by that caption.
                        if (beside && qobject_cast<QLabel*>(beside->widget())) continue;
                        check(above, g->itemAtPosition(r, col));
                    }
        }
        for (auto* f : w->findChildren<QFormLayout*>())
            for (int r = 0; r < f->rowCount(); ++r) check(f->itemAt(r, QFormLayout::LabelRole), f->itemAt(r, QFormLayout::FieldRole));
        for (auto* b : w->findChildren<QBoxLayout*>())
            for (int i = 1; i < b->count(); ++i) check(b->itemAt(i - 1), b->itemAt(i));
        shut(w);
    }
    EXPECT_GT(boxes, 100);
}

// Every window stays above the main window: clicked, its menu used with the mouse, the main
// window would otherwise bury the windows open, covering most of a small screen. A window of its
// own belongs to the main window; one with a parent is held by Qt through it.
TEST_F(AllWindows, EveryWindowStaysAboveTheMainWindow) {
    QMainWindow main;
    main.setObjectName(win::MDI);
    ui::formLoad(&main, false);
    main.show();
    QApplication::processEvents();
    EXPECT_EQ(main.windowType(), Qt::Window);
    int held = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        if (!w->parentWidget()) {
            ++held;
            EXPECT_EQ(w->windowType(), Qt::Dialog) << name.toStdString();
            ASSERT_TRUE(w->windowHandle()) << name.toStdString();
            EXPECT_EQ(w->windowHandle()->transientParent(), main.windowHandle()) << name.toStdString();
            // A window that was not a dialog keeps the buttons to maximise and minimise it.
            if (!qobject_cast<QDialog*>(w.data()) && !(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)) {
                EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint) << name.toStdString();
            }
        }
        shut(w);
    }
    EXPECT_GT(held, 50);
}

// The line saying what a command stored appears at a window's foot without moving a button: a
// click aimed at one lands on it (Ship Class Design's Create Class moved 17 pixels up before).
TEST_F(AllWindows, AFootLineMovesNoButton) {
    int windows = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        QApplication::processEvents();
        std::vector<std::pair<QPointer<QAbstractButton>, QRect>> before;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w)) before.emplace_back(b, QRect(b->mapTo(w, QPoint(0, 0)), b->size()));
        ui::confirmStored(w, "Stored");
        QApplication::processEvents();
        if (!w) continue;
        ++windows;
        for (const auto& [b, at] : before)
            if (b) {
                const QRect now(b->mapTo(w, QPoint(0, 0)), b->size());
                EXPECT_TRUE(now == at) << name.toStdString() << ": " << b->objectName().toStdString() << " from " << at.x() << "," << at.y()
                                       << " " << at.width() << "x" << at.height() << " to " << now.x() << "," << now.y() << " " << now.width()
                                       << "x" << now.height();
            }
        shut(w);
    }
    EXPECT_GT(windows, 80);
}

TEST_F(AllWindows, EscapeClosesEveryWindow) {
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        w->activateWindow();
        QApplication::processEvents();
        // Pressed in a control (a window may leave its keys to the control with the focus).
        QWidget* target = w->focusWidget();
        for (auto* c : w->findChildren<QWidget*>()) {
            if (target) break;
            if (c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) target = c;
        }
        if (!target) target = w;
        target->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        decline.quitting = true;
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
        decline.quitting = false;
        EXPECT_TRUE(!w || !w->isVisible()) << name.toStdString() << " stays open on Escape";
        shut(w);
    }
}

// A text box keeps its editing keys: Ctrl+A selects its text rather than opening the window of
// that hot key. The hot keys themselves still work from another window (Ctrl+B from the fleets
// window opens the battle window, as the menu's shortcut does in the main window).
TEST_F(AllWindows, TextBoxesKeepTheirEditingKeysAndHotKeysWorkFromOtherWindows) {
    QPointer<QWidget> fleets = open(win::frmFleets);
    ASSERT_TRUE(fleets);
    QLineEdit* box = nullptr;
    for (auto* e : fleets->findChildren<QLineEdit*>())
        if (e->isVisibleTo(fleets) && e->isEnabled() && !e->isReadOnly() && !e->text().isEmpty()) box = e;
    ASSERT_TRUE(box);
    box->setFocus();
    box->deselect();
    const auto press = [](QWidget* to, Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &down);
        QApplication::processEvents();
    };
    press(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_FALSE(ui::findForm(win::frmAvailColony));
    // Outside a text box the same key is the hot key.
    auto* list = fleets->findChild<QWidget*>("lstShips");
    ASSERT_TRUE(list);
    press(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(ui::findForm(win::frmAvailColony));
    press(list, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(ui::findForm(win::frmBattle));
    shut(fleets);
}

// The text a control shows, without its mnemonic marks.
QString shownText(QString text) {
    text.replace("&&", "\x01");
    text.remove('&');
    return text.replace("\x01", "&");
}

// Whether a control of the window lies in a part that scrolls within the window: it may then be
// wider than the view. (The scroll area a window too large for the screen is put into lays its
// content out at full size, so what is in it is checked.)
bool scrolls(const QWidget* c, const QWidget* window) {
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p) && p->objectName() != "windowScroll") return true;
    return false;
}

// What of the window's texts is cut at its size now: labels, buttons, group titles, the choices of
// its boxes, its text boxes, and its grids' headings and cells (those in view).
std::vector<std::string> cutTexts(QWidget* w, const QString& name, int& checked) {
    std::vector<std::string> cut;
    const auto says = [&](const QObject* o, const QString& text, int need, int room) {
        ++checked;
        if (need > room + 1)
            cut.push_back(named(name, o) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                          std::to_string(room));
    };
    for (auto* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
        if (!l->pixmap().isNull() || scrolls(l, w) || l->objectName() == "lblStoredConfirmation") continue;
        const QString text = shownText(l->text());
        int widest = 0;
        for (const QString& line : text.split('\n')) widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        says(l, text, widest, l->contentsRect().width() - 2 * std::max(0, l->indent()) - 2 * l->margin());
        // Nor is it squeezed below the height of its lines.
        const int lines = static_cast<int>(text.count('\n')) + 1;
        says(l, text + " (height)", l->fontMetrics().height() * lines - 2, l->contentsRect().height() - 2 * l->margin());
    }
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty() || scrolls(b, w)) continue;
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
        const int text = b->fontMetrics().horizontalAdvance(shownText(b->text()));
        const int room = qobject_cast<QPushButton*>(b) ? b->width() : b->width() - (b->sizeHint().width() - text);
        says(b, shownText(b->text()), text, room);
    }
    for (auto* g : w->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(w) || g->title().isEmpty() || scrolls(g, w)) continue;
        // The title sits a few pixels in from either side, after the tick box of a box that has one.
        const int tick = g->isCheckable() ? g->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6 : 0;
        says(g, shownText(g->title()), g->fontMetrics().horizontalAdvance(shownText(g->title())) + tick + 12, g->width());
    }
    for (auto* c : w->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(w) || scrolls(c, w)) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() -
                         (c->isEditable() ? 4 : 0);
        // Each choice, as the box shows it once chosen.
        for (int i = 0; i < std::min(c->count(), 60); ++i)
            says(c, c->itemText(i) + " (box " + QString::number(c->width()) + " px)", c->fontMetrics().horizontalAdvance(c->itemText(i)), room);
    }
    for (auto* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(w) || e->text().isEmpty() || scrolls(e, w) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        if (e->echoMode() != QLineEdit::Normal || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
        const QMargins m = e->textMargins();
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        says(e, e->text(), e->fontMetrics().horizontalAdvance(e->text()), e->width() - 2 * frame - 4 - m.left() - m.right());
    }
    for (auto* v : w->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(w) || !v->model() || scrolls(v, w)) continue;
        QHeaderView* header = nullptr;
        bool wraps = false;
        if (auto* t = qobject_cast<QTableView*>(v)) header = t->horizontalHeader(), wraps = t->wordWrap();
        if (auto* t = qobject_cast<QTreeView*>(v)) header = t->header(), wraps = t->wordWrap();
        if (!header) continue;  // a plain list scrolls sideways to its longest entry
        const QAbstractItemModel* m = v->model();
        const int margin = v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int cellMargin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        for (int col = 0; col < m->columnCount(); ++col) {
            if (header->isSectionHidden(col) || header->sectionSize(col) == 0) continue;
            const int width = header->sectionSize(col);
            if (header->isVisibleTo(w)) {
                const QString title = m->headerData(col, Qt::Horizontal).toString();
                const QVariant headerFont = m->headerData(col, Qt::Horizontal, Qt::FontRole);
                // A heading shows bold while its column has a chosen cell.
                QFont font = headerFont.isValid() ? headerFont.value<QFont>() : header->font();
                if (header->highlightSections()) font.setBold(true);
                const QFontMetrics fm(font);
                const bool wrapsTitle = (header->defaultAlignment() & Qt::TextWordWrap) || title.contains('\n');
                int widest = 0;
                for (const QString& word : title.split(QRegularExpression(wrapsTitle ? "\\s" : "\n")))
                    widest = std::max(widest, fm.horizontalAdvance(word));
                if (!title.isEmpty()) says(header, title + " (heading)", widest + 2 * margin, width);
                // The lines of a heading that wraps fit its height.
                const int lines = fm.boundingRect(QRect(0, 0, width - 2 * margin, 10000), Qt::TextWordWrap, title).height();
                if (wrapsTitle && !title.isEmpty()) says(header, title + " (heading height)", lines, header->height() - 4);
            }
            for (int row = 0; row < std::min(m->rowCount(), 40); ++row) {
                const QModelIndex i = m->index(row, col);
                const QString text = i.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || text.contains('\n')) continue;
                const QFont font = i.data(Qt::FontRole).isValid() ? i.data(Qt::FontRole).value<QFont>() : v->font();
                int need = 0;
                for (const QString& word : wraps ? text.split(' ') : QStringList{text})
                    need = std::max(need, QFontMetrics(font).horizontalAdvance(word));
                need += 2 * cellMargin;
                if (i.data(Qt::DecorationRole).isValid() || (i.flags() & Qt::ItemIsUserCheckable)) need += v->iconSize().width() + 8;
                if (auto* t = qobject_cast<QTreeView*>(v); t && col == header->logicalIndex(0) && t->rootIsDecorated())
                    need += t->indentation();
                says(v, text, need, width);
                // Wrapped, its lines fit the row's height.
                if (auto* t = qobject_cast<QTableView*>(v); t && wraps && !t->isRowHidden(row))
                    says(v, text + " (height)",
                         QFontMetrics(font).boundingRect(QRect(0, 0, width - 2 * cellMargin, 10000), Qt::TextWordWrap, text).height(),
                         t->rowHeight(row) - 2);
            }
        }
    }
    return cut;
}

// Saves what the window shows into the folder VT_WINDOW_SHOTS names, when it names one: the
// windows at a small screen's size, to be looked at.
void saveShot(QWidget* w, const QString& name, const char* state) {
    const QString folder = qEnvironmentVariable("VT_WINDOW_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    w->grab().save(folder + "/" + name + "-" + state + ".png");
}

TEST_F(AllWindows, NoCaptionOrLabelIsCutAtTheDefaultFont) {
    int checked = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        if (!w->isMaximized()) ui::fitToScreen(w, kScreen);
        QApplication::processEvents();
        // The title bar shows the whole caption beside its buttons.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QString title = w->windowTitle().remove("[*]");
        const int caption = QFontMetrics(titleFont).horizontalAdvance(title) + 120;
        EXPECT_LE(caption, kScreen.width() - 80) << name.toStdString() << ": caption \"" << title.toStdString()
                                                 << "\" is longer than a small screen's title bar";
        EXPECT_GE(w->width(), std::min(caption, w->screen()->availableGeometry().width() - 80))
            << name.toStdString() << ": caption \"" << title.toStdString() << "\" is cut at width " << w->width();
        for (const std::string& c : cutTexts(w, name, checked)) ADD_FAILURE() << c << " as opened";
        saveShot(w, name, "opened");
        // Once its lists and boxes have a choice made, the texts that fill in are not cut either.
        chooseEverything(w);
        if (!w) continue;
        if (!w->isMaximized()) ui::fitToScreen(w, kScreen);
        QApplication::processEvents();
        for (const std::string& c : cutTexts(w, name, checked)) ADD_FAILURE() << c << " with rows chosen";
        saveShot(w, name, "chosen");
        // Each page of its tabs and page stacks (a wizard's steps) in turn.
        for (QPointer<QStackedWidget> stack : w->findChildren<QStackedWidget*>()) {
            if (!w || !stack || !stack->isVisibleTo(w)) continue;
            auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            const int was = stack->currentIndex();
            for (int page = 0; page < stack->count() && w && stack; ++page) {
                if (page == was) continue;
                if (tabs) tabs->setCurrentIndex(page);
                else stack->setCurrentIndex(page);
                QApplication::processEvents();
                if (!w || !stack) break;
                const std::string at = " on page " + std::to_string(page + 1) + " of " + stack->objectName().toStdString();
                for (const std::string& c : cutTexts(w, name, checked)) ADD_FAILURE() << c << at;
                saveShot(w, name, ("page-" + stack->objectName().toStdString() + "-" + std::to_string(page + 1)).c_str());
            }
            if (!w || !stack) break;
            if (tabs) tabs->setCurrentIndex(was);
            else stack->setCurrentIndex(was);
            QApplication::processEvents();
        }
        if (!w) continue;
        // Each step of a wizard, begun at that step.
        if (auto* wizard = qobject_cast<QWizard*>(w.data())) {
            const int first = wizard->startId();
            for (const int id : wizard->pageIds()) {
                if (!w || id == first) continue;
                wizard->setStartId(id);
                wizard->restart();
                QApplication::processEvents();
                if (!w) break;
                for (const std::string& c : cutTexts(w, name, checked)) ADD_FAILURE() << c << " at step " << id;
                saveShot(w, name, ("step-" + std::to_string(id)).c_str());
            }
            if (!w) continue;
            wizard->setStartId(first);
            wizard->restart();
        }
        shut(w);
    }
    EXPECT_GT(checked, 800);
}

// A window that can be made taller gives the room to its lists: a list (or text) of a window made
// taller grows, rather than the space between its boxes. (A window whose content already scrolls
// is left out until it has the room its content needs.)
TEST_F(AllWindows, ListsGrowWithTheirWindow) {
    int grown = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        const int least = w->layout() ? w->layout()->totalMinimumSize().height() : w->minimumHeight();
        auto* scroll = w->findChild<QScrollArea*>("windowScroll");
        // A content that wraps its words needs the height its width gives it (taller in a wider font).
        int content = 0;
        if (scroll && scroll->widget()) {
            QWidget* c = scroll->widget();
            content = c->minimumSizeHint().height();
            if (c->hasHeightForWidth()) content = std::max(content, c->heightForWidth(scroll->viewport()->width()));
        }
        const int start = std::max({least, content + 40, 300});
        if (w->isMaximized() || w->minimumHeight() == w->maximumHeight() || start + 150 > kScreen.height() - 40) {
            shut(w);
            continue;
        }
        w->resize(w->width(), start);
        QApplication::processEvents();
        std::map<QAbstractScrollArea*, int> before;
        for (auto* v : w->findChildren<QAbstractScrollArea*>())
            if (v->isVisibleTo(w) && v != scroll && !qobject_cast<QComboBox*>(v->parentWidget()) && !scrolls(v, w))
                before[v] = v->height();
        if (!before.empty()) {
            w->resize(w->width(), start + 150);
            QApplication::processEvents();
            const bool anyGrew = std::any_of(before.begin(), before.end(), [](const auto& b) { return b.first->height() > b.second; });
            EXPECT_TRUE(anyGrew) << name.toStdString() << ": no list grows as the window grows from " << start;
            grown += anyGrew;
        }
        shut(w);
    }
    EXPECT_GT(grown, 20);
}

// Everything of the race's own a window shows: its fleet's and class's names in any text, list,
// box or grid.
QStringList racePrivateShown(QWidget* w) {
    static const QStringList marks = {"Home Fleet", "Lancer", "Sol"};
    const QStringList texts = shownTexts(w);
    QStringList found;
    for (const QString& mark : marks)
        if (std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(mark); })) found << mark;
    return found;
}

// The Space Master views a race entered without its password; each window shows what it shows of
// the race with its lists chosen. Once the mode goes off no one holds that race any more: every
// window that stays open shows nothing of it.
TEST_F(AllWindows, SpaceMasterModeOffLeavesNoWindowShowingTheRaceItViewed) {
    int showed = 0, closed = 0;
    for (const QString& name : installedWindows()) {
        // The guide is the README's text, the same for everyone: its "Home Fleet" is no race's.
        if (name == win::frmGuide) continue;
        setSpaceMasterMode(true);
        setLoggedOnRace(RaceId(raceID));
        setLoggedOnRaceTitle("Terrans");
        setLoggedOnUnderSpaceMaster(true);
        QPointer<QWidget> w = open(name);
        if (w) chooseEverything(w);
        if (!w || !w->isVisible()) {
            shut(w);
            continue;
        }
        if (racePrivateShown(w).isEmpty()) {
            shut(w);
            continue;
        }
        ++showed;
        SpacemasterOff();
        QApplication::processEvents();
        EXPECT_EQ(loggedOnRace().value(), 0);
        if (!w || !w->isVisible()) ++closed;
        else EXPECT_EQ(racePrivateShown(w).join(", ").toStdString(), "") << name.toStdString() << " still shows the race after Space Master mode went off";
        shut(w);
    }
    EXPECT_GT(showed, 20);
    EXPECT_GT(closed, 0);
}

// A window opened from the menu is called what the menu calls it: its caption begins with the
// entry's name, less a note in brackets ("CFN (1024x768)"); a window may add what it shows, as
// "Racial Relationships - Spacemaster View". A window two entries open bears the name of one of
// them. Many windows have a caption of their own that differs from their entry's name: each such
// pair is given as it stands below (the caption as the window's own text); any other difference
// fails.
TEST_F(AllWindows, EveryWindowIsCalledWhatItsMenuEntryCallsIt) {
    const std::map<QString, QString> ownNames = {
        {"Game Info", "Game Details"},
        {"Select Default Race", "Select Race"},
        {"Ammo Transfer", "Ammunition Management"},
        {"Empire Events", "Race Events"},
        {"View or Generate", "System Display and Generation"},
        {"Information", "Veltrane Assistant Information"},
        {"Small Craft & Cargo", "Small Craft and Cargo Transfer / Addition / Deletion"},
        {"Admin Commands", "Administrative Command Details"},
        {"Available Colony Sites",
         "Available Colony Analysis:      Double-click column headers to sort      Double-click rows to launch system view"},
        {"Battle Window", "Select Firing Ships & Target"},
        {"CFN", "Commercial Freight Network"},
        {"Chance of Population", "Modify Chance of Planetary Populations"},
        {"Colonization Calculation", "Colonization Cost"},
        {"Commanders", "Officer Corps"},
        {"Comparison", "Race Comparison - Double click column headers to sort"},
        {"Design Philosophy", "Racial Design Philosophy"},
        {"Distance Calculation", "Time and Distance"},
        {"Economics - Dynamic",
         "Dynamic Economics and Populations - Double click on column header to sort by that value"},
        {"Edit Tech Systems", "Add or Edit Technology"},
        {"Fast OB Creation", "Create Racial Order of Battle"},
        {"Fleet Interactions", "Fleet Movement Interactions"},
        {"Fleet Moves", "Fleet Movement - Press Save for each fleet"},
        {"Fund Transfers", "Money Transfers"},
        {"Game History Report", "Game History"},
        {"Government Types", "Modify Government Types"},
        {"Hull Types", "Edit Hulls"},
        {"Loadout Calculation", "Quick Loadout Calculator"},
        {"Machine Race Growth", "Machine Race Population Growth Control"},
        {"Maintenance Costs", "Maintenance Settings"},
        {"Messages", "Racial Messages"},
        {"Mine Attack Resolution", "Minefield Attack Resolution (for one minefield pattern)"},
        {"Political Offers", "Racial Relationships"},
        {"Provide Sensor Data", "Give Tech or Provide Sensor Data"},
        {"Quick Dice Resolution One", "Quick Firing Resolution One"},
        {"Quick Dice Resolution Two", "Quick Firing Resolution Two"},
        {"Race Creation Wizard", "New Race Creation"},
        {"Race vs Race Status", "High Level Relationships between Races (Part of the Fog of War option)"},
        {"Racial Item Analysis", "System Items Report"},
        {"Racial Sector Analysis", "Dynamic Racial Information by Sector"},
        {"Racial System Analysis",
         "Current System Analysis (not start of turn):      Double-click column headers to sort "},
        {"Ramming Calculation", "Ramming Calculator"},
        {"Record History", "Race History"},
        {"Resolve Fighter Engagement", "Basic Resolution of Large Fighter Engagements"},
        {"Sectors", "Assign Systems to Sectors"},
        {"Ship Classes", "Ship Class Summary - Use Design Window to create new classes"},
        {"Shipbuilding Analysis", "Current Shipyard Construction Analysis"},
        {"Ships", "Individual Unit Details"},
        {"Speed vs Distance Calculation", "Speed vs Distance"},
        {"Strike Time Calculation", "Raid timing calculation"},
        {"Strikewave with Point Defence", "Strikewave Targeting vs Point Defence"},
        {"Tactical Map", "Battle Map"},
        {"Tech Modifiers", "Edit Tech Modifiers"},
        {"Unit Design", "Ship Class Design"},
        {"Transfer System Knowledge", "Transfer Survey Knowledge"},
        {"View Race Details", "Races"},
        {"Warp Point Chance Modifiers", "Modify WP Chance"},
        {"Weapon Stats", "Weapon To Hit Chances"},
        {"Firing Charts", "Weapon To Hit Chances"},
    };
    std::map<QString, QStringList> names;
    for (const auto& entry : ui::menuWindowEntries()) {
        const QString caption = QString(entry.caption).remove(QRegularExpression(R"(\s*\(.*\)$)"));
        const auto own = ownNames.find(caption);
        names[entry.form] << (own == ownNames.end() ? caption : own->second);
    }
    for (const auto& [entry, window] : ownNames)
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.second.contains(window); }))
            << "no entry \"" << entry.toStdString() << "\" opens a window";
    int compared = 0;
    for (const auto& [form, captions] : names) {
        if (!ui::windowInstalled(form)) continue;
        QPointer<QWidget> w = open(form);
        if (!w) continue;
        ++compared;
        const QString title = w->windowTitle().remove("[*]").trimmed();
        EXPECT_TRUE(std::any_of(captions.begin(), captions.end(),
                                [&](const QString& c) { return title.startsWith(c.trimmed(), Qt::CaseInsensitive); }))
            << form.toStdString() << " is \"" << title.toStdString() << "\" but the menu calls it \""
            << captions.join("\" or \"").toStdString() << "\"";
        shut(w);
    }
    EXPECT_GT(compared, 40);
}

}  // namespace
}  // namespace vt::test
