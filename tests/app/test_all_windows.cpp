// Every window of the window table that the program installs, opened as the menu opens it on a
// small campaign, holds to the window conventions: it fits a 1366x768 screen also once its lists
// and boxes have a choice made and at each of its size options, its buttons and menus have
// mnemonics of their own, Escape closes it, and no caption or label is cut at the default font.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMultiHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <iostream>
#include <algorithm>
#include <map>
#include <set>

#include "app/installall.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "support/builders.h"
#include "support/fixture.h"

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
        game().nGameID = gameID;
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
        logon().nDefaultRaceID = static_cast<int32_t>(race);
        logon().sDefaultRaceTitle = "Terrans";
        logon().bSM = true;
        logon().MasterPassword = HashPassword("master");
        resetServices();
        ui::installAllWindows();
        ui::installKeyDispatcher();
    }
    DeclineAll decline;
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

// The states a window grows into: a choice made in each box and list (boxes first, in the order
// they were built, as a user fills a window from the top), then each of its size options.
void chooseEverything(QWidget* w) {
    for (int pass = 0; pass < 2 && w; ++pass) {
        for (QPointer<QComboBox> c : w->findChildren<QComboBox*>()) {
            if (!c || !c->isEnabled() || !c->isVisibleTo(w) || c->count() == 0) continue;
            const int i = std::max(0, c->currentIndex());
            c->setCurrentIndex(i);
            if (c) emit c->activated(i);
            QApplication::processEvents();
            if (!w) return;
        }
        for (QPointer<QAbstractItemView> v : w->findChildren<QAbstractItemView*>()) {
            if (!v || !v->isVisibleTo(w) || !v->model() || v->model()->rowCount() == 0 || !v->selectionModel()) continue;
            const QModelIndex first = v->model()->index(0, 0);
            v->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (v) emit v->clicked(first);
            QApplication::processEvents();
            if (!w) return;
        }
    }
}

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

// Every button gets a mnemonic when it first shows, unless each letter and digit of its caption is
// the mnemonic of another control of the window (a window of many buttons runs out of letters; an
// arrow has none). No two controls shown together share one, and every menu entry has one of its
// own within its menu.
TEST_F(AllWindows, EveryButtonAndMenuHasAMnemonicOfItsOwn) {
    int buttons = 0, entries = 0;
    for (const QString& name : installedWindows()) {
        QPointer<QWidget> w = open(name);
        if (!w) continue;
        QMultiHash<QChar, QObject*> letters;
        for (auto* b : w->findChildren<QAbstractButton*>()) letters.insert(ui::mnemonicOf(b->text()), b);
        for (auto* l : w->findChildren<QLabel*>()) letters.insert(ui::mnemonicOf(l->text()), l);
        for (auto* g : w->findChildren<QGroupBox*>()) letters.insert(ui::mnemonicOf(g->title()), g);
        for (auto* b : w->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) continue;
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
                if (!m.isNull())
                    EXPECT_TRUE(used.insert(m).second) << name.toStdString() << where << ": " << a->text().toStdString();
                if (a->menu()) walk(a->menu()->actions(), where + " > " + a->text().toStdString());
            }
        };
        for (auto* bar : w->findChildren<QMenuBar*>()) walk(bar->actions(), "");
        shut(w);
    }
    EXPECT_GT(buttons, 400);
    EXPECT_GT(entries, 20);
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

TEST_F(AllWindows, NoCaptionOrLabelIsCutAtTheDefaultFont) {
    int labels = 0;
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
        for (auto* l : w->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(w) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
            if (!l->pixmap().isNull() || scrolls(l, w)) continue;
            ++labels;
            const QString text = shownText(l->text());
            int widest = 0;
            for (const QString& line : text.split('\n')) widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
            EXPECT_GE(l->contentsRect().width() - 2 * std::max(0, l->indent()) - 2 * l->margin() + 1, widest)
                << named(name, l) << " \"" << text.toStdString() << "\" is cut";
        }
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w) || b->text().isEmpty() || scrolls(b, w)) continue;
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
            ++labels;
            const int text = b->fontMetrics().horizontalAdvance(shownText(b->text()));
            const int room = qobject_cast<QPushButton*>(b) ? b->width() : b->width() - (b->sizeHint().width() - text);
            EXPECT_GE(room + 1, text) << named(name, b) << " \"" << shownText(b->text()).toStdString() << "\" is cut";
        }
        shut(w);
    }
    EXPECT_GT(labels, 800);
}

// A window opened from the menu is called what the menu calls it: its caption begins with the
// entry's name, less a note in brackets ("CFN (1024x768)"); a window may add what it shows, as
// "Political Offers - Spacemaster View". A window two entries open bears the name of one of them.
TEST_F(AllWindows, EveryWindowIsCalledWhatItsMenuEntryCallsIt) {
    std::map<QString, QStringList> names;
    for (const auto& entry : ui::menuWindowEntries())
        names[entry.form] << QString(entry.caption).remove(QRegularExpression(R"(\s*\(.*\)$)"));
    int compared = 0;
    for (const auto& [form, captions] : names) {
        if (!ui::windowInstalled(form)) continue;
        QPointer<QWidget> w = open(form);
        if (!w) continue;
        ++compared;
        const QString title = w->windowTitle().remove("[*]").trimmed();
        EXPECT_TRUE(std::any_of(captions.begin(), captions.end(),
                                [&](const QString& c) { return title.startsWith(c, Qt::CaseInsensitive); }))
            << form.toStdString() << " is \"" << title.toStdString() << "\" but the menu calls it \""
            << captions.join("\" or \"").toStdString() << "\"";
        shut(w);
    }
    EXPECT_GT(compared, 40);
}

}  // namespace
}  // namespace vt::test
