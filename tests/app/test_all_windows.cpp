// Every window the program installs, opened as the menu opens it on a small campaign: each fits a
// 1366x768 screen once sized from its layout (scrolling where its content is larger).
#include <QApplication>
#include <QPointer>
#include <QScreen>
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

}  // namespace
}  // namespace vt::test
