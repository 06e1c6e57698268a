#include "everywindow.h"

#include <QApplication>
#include <QWidget>

#include "app/installall.h"
#include "core/context.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "support/builders.h"

namespace vt::test {

void EveryWindow::SetUp() {
    DbTest::SetUp();
    ctx().dialogs = &answers;
    gameID = build::game(db()).name("Road").turn(1).insert();
    game().nGameID = gameID;
    raceID = build::race(db(), gameID).title("Terrans").name("Terran").insert();
    homeSystemID = build::system(db(), gameID).number(1).planet("T").surveyedBy(raceID, "Sol").chartedBy(raceID).insert().id;
    db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(homeSystemID), Variant(raceID)});
    fleetID = build::fleet(db(), raceID).name("Home Fleet").insert().id;
    logon().nDefaultRaceID = RaceId(raceID);
    logon().sDefaultRaceTitle = "Terrans";
    logon().bSM = true;
    logon().MasterPassword = HashPassword("master");
    resetServices();
    ui::installAllWindows();  // as the program does at start-up, so a new domain is covered
}

void EveryWindow::TearDown() {
    ctx().dialogs = &dlg;
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetServices();
    DbTest::TearDown();
}

std::vector<QString> EveryWindow::installedWindows() {
    std::vector<QString> names;
    for (const auto& [name, maker] : services().windows)
        if (maker) names.push_back(QString::fromStdString(name));
    return names;
}

}  // namespace vt::test
