#include "everywindow.h"

#include <QApplication>
#include <QWidget>

#include "autodesign/ui/install.h"
#include "classes/ui/install.h"
#include "combat/ui/calcwindow.h"
#include "command/ui/install.h"
#include "core/context.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "designs/ui/install.h"
#include "economy/ui/install.h"
#include "fleets/ui/install.h"
#include "freight/ui/install.h"
#include "games/ui/install.h"
#include "maps/ui/install.h"
#include "messages/ui/install.h"
#include "ordnance/ui/install.h"
#include "races/ui/install.h"
#include "racewizard/ui/install.h"
#include "research/ui/install.h"
#include "ships/ui/install.h"
#include "shipyards/ui/install.h"
#include "support/builders.h"
#include "tactical/ui/install.h"
#include "turn/ui/install.h"
#include "universe/ui/install.h"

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
    logon().nDefaultRaceID = static_cast<int32_t>(raceID);
    logon().sDefaultRaceTitle = "Terrans";
    logon().bSM = true;
    logon().MasterPassword = HashPassword("master");
    resetServices();
    ui::installGameWindows();
    ui::installRaceWindows();
    ui::installUniverseWindows();
    ui::installDesignWindows();
    ui::installMapWindows();
    ui::installFreightWindows();
    ui::installFleetWindows();
    ui::installShipyardWindows();
    ui::installShipWindows();
    ui::installClassWindows();
    ui::installOrdnanceWindows();
    ui::installCombatWindows();
    ui::installCommandWindows();
    ui::installMessageWindows();
    ui::installTurnWindows();
    ui::installAutoDesignWindows();
    ui::installRaceWizardWindows();
    ui::installTacticalWindows();
    ui::installResearchWindows();
    ui::installEconomyWindows();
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
