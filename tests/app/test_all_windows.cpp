// Every window the program installs, opened as the menu opens it on a small campaign: each fits a
// 1366x768 screen once sized from its layout (scrolling where its content is larger), and its
// buttons have mnemonics.
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMultiHash>
#include <QPushButton>
#include <QWidget>

#include "autodesign/ui/install.h"
#include "racewizard/ui/install.h"
#include "classes/ui/install.h"
#include "combat/ui/calcwindow.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "designs/ui/install.h"
#include "fleets/ui/install.h"
#include "games/ui/install.h"
#include "results/ui/install.h"
#include "maps/ui/install.h"
#include "messages/ui/install.h"
#include "tactical/ui/install.h"
#include "races/ui/install.h"
#include "research/ui/install.h"
#include "ships/ui/install.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "universe/ui/install.h"

namespace vt::test {
namespace {

// Whatever a window asks while it opens is answered No (or cancelled): the test looks only at sizes.
class DeclineAll : public Dialogs {
public:
    void message(const std::string&, const std::string&) override {}
    bool yesNo(const std::string&, const std::string&) override { return false; }
    Answer yesNoCancel(const std::string&, const std::string&) override { return Answer::No; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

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
        build::fleet(db(), race).name("Home Fleet").insert();
        logon().nDefaultRaceID = static_cast<int32_t>(race);
        logon().sDefaultRaceTitle = "Terrans";
        logon().bSM = true;
        logon().MasterPassword = HashPassword("master");
        resetServices();
        ui::installGameWindows();
        ui::installRaceWindows();
        ui::installUniverseWindows();
        ui::installDesignWindows();
        ui::installMapWindows();
        ui::installFleetWindows();
        ui::installShipWindows();
        ui::installClassWindows();
        ui::installCombatWindows();
        ui::installMessageWindows();
        ui::installTacticalWindows();
        ui::installResearchWindows();
        ui::installResultsWindows();
        ui::installAutoDesignWindows();
        ui::installRaceWizardWindows();
    }
    DeclineAll decline;
    void TearDown() override {
        ctx().dialogs = &dlg;
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
};

TEST_F(AllWindows, EveryInstalledWindowFitsASmallScreen) {
    const QRect screen(0, 0, 1366, 728);  // 768 less the room of a task bar
    std::vector<QString> names;
    for (const auto& [name, maker] : services().windows)
        if (maker) names.push_back(QString::fromStdString(name));
    ASSERT_GT(names.size(), 30u);
    int opened = 0;
    for (const QString& name : names) {
        QPointer<QWidget> w = ui::openWindow(name);
        if (!w) continue;  // a window that needs what this campaign lacks says so and stays shut
        ++opened;
        if (w->isMaximized()) {
            // A window that opens maximised takes the screen it is on, whatever its size.
            EXPECT_LE(w->frameGeometry().height(), w->screen()->availableGeometry().height()) << name.toStdString();
            w->close();
            QApplication::processEvents();
            continue;
        }
        ui::fitToScreen(w, screen);
        EXPECT_LE(w->frameGeometry().width(), screen.width()) << name.toStdString();
        EXPECT_LE(w->frameGeometry().height(), screen.height()) << name.toStdString();
        if (w) w->close();
        QApplication::processEvents();
    }
    EXPECT_GT(opened, 25);
}

// Every button gets a mnemonic when it first shows, unless each letter and digit of its caption is
// the mnemonic of another control of the window (a window of many buttons runs out of letters; an
// arrow has none). Buttons are moved onto spare letters so that as many as possible get one, and
// no two controls shown together share one.
TEST_F(AllWindows, EveryButtonHasAMnemonicOfItsOwnWhereALetterIsFree) {
    std::vector<QString> names;
    for (const auto& [name, maker] : services().windows)
        if (maker) names.push_back(QString::fromStdString(name));
    int buttons = 0;
    for (const QString& name : names) {
        QPointer<QWidget> w = ui::openWindow(name);
        if (!w) continue;
        ui::prepareWindow(w);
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
                        << name.toStdString() << ": " << b->objectName().toStdString() << " \"" << b->text().toStdString()
                        << "\" has no mnemonic though " << QString(c).toStdString() << " is free";
                }
            }
        }
        // Two controls shown together never share a mnemonic: Alt and the letter would only move
        // the focus between them.
        QMultiHash<QChar, QString> shown;
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w)) shown.insert(ui::mnemonicOf(b->text()), b->objectName());
        for (auto* l : w->findChildren<QLabel*>())
            if (l->buddy() && l->isVisibleTo(w)) shown.insert(ui::mnemonicOf(l->text()), l->objectName());
        for (const QChar c : shown.uniqueKeys()) {
            if (!c.isNull()) {
                EXPECT_EQ(shown.count(c), 1) << name.toStdString() << ": " << QString(c).toStdString() << " on "
                                             << shown.values(c).join(", ").toStdString();
            }
        }
        for (auto* bar : w->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                EXPECT_FALSE(ui::mnemonicOf(a->text()).isNull()) << name.toStdString() << ": " << a->text().toStdString();
        w->close();
        QApplication::processEvents();
    }
    EXPECT_GT(buttons, 400);
}

}  // namespace
}  // namespace vt::test
