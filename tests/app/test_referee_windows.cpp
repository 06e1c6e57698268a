// A window that shows more than one race, or another race's rows, belongs to the access it was
// opened with: once the referee's mode ends and a player logs on, no window still open shows a
// race other than the player's.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <iostream>

#include "core/passwords.h"
#include "core/ui/windowregistry.h"
#include "everywindow.h"
#include "races/logon.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class RefereeWindows : public EveryWindow {
protected:
    void SetUp() override {
        EveryWindow::SetUp();
        addBattle();
    }
    // What only the raiders and the referee know: their fleet, class, group and home system's name.
    static QStringList raidersShown(QWidget* w) {
        static const QStringList marks = {"Raider Fleet", "Talon", "Raiders", "Krall Prime"};
        const QStringList texts = shownTexts(w);
        QStringList found;
        for (const QString& mark : marks)
            if (std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(mark); })) found << mark;
        return found;
    }
    static void shut(QPointer<QWidget>& w) {
        if (w) w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w) delete w.data();
    }
};

// Each window opened from the Space Master's menu as the referee, viewing the raiders, with its
// lists chosen; then the mode goes off and the home race's player logs on.
TEST_F(RefereeWindows, NoWindowShowsAnotherRaceOnceTheRefereesModeEndsAndAPlayerLogsOn) {
    int showed = 0, closed = 0;
    std::string stayed;
    for (const QString& name : installedWindows()) {
        setSpaceMasterMode(true);
        setLoggedOnRace(RaceId(static_cast<int32_t>(otherRaceID)));
        setLoggedOnRaceTitle("Kraal Hegemony");
        setLoggedOnUnderSpaceMaster(true);
        OpenArgs args;
        args.access = currentAccess();  // as the menu hands it: the referee's
        QPointer<QWidget> w = ui::openWindow(name, args);
        if (w) chooseEverything(w);
        if (!w || !w->isVisible() || raidersShown(w).isEmpty()) {
            shut(w);
            continue;
        }
        ++showed;
        SpacemasterOff();
        std::string refusal;
        EXPECT_TRUE(LogOnAsRace({RaceId(static_cast<int32_t>(raceID)), "Terrans", ""}, "", refusal)) << refusal;
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!w || !w->isVisible()) ++closed;
        else if (const QStringList left = raidersShown(w); !left.isEmpty())
            stayed += "\n  " + name.toStdString() + " still shows " + left.join(", ").toStdString();
        shut(w);
    }
    EXPECT_EQ(stayed, "") << "windows showing another race to the logged-on player";
    std::cout << showed << " windows showed the other race, " << closed << " closed with the referee's mode\n";
    // The referee's windows that compare the races are among those that showed the raiders.
    EXPECT_GT(showed, 10);
    EXPECT_GT(closed, 5);
}

}  // namespace
}  // namespace vt::test
