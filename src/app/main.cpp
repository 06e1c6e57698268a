// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>

#include "core/context.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/ui/MDI.h"
#include "core/ui/keycommands_ui.h"
#include "fleets/ui/frmFleets.h"
#include "fleets/ui/movewindows.h"
#include "games/ui/frmGame.h"
#include "maps/ui/frmAltMap.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "classes/ui/frmClass.h"
#include "classes/ui/frmCreateOB.h"
#include "classes/ui/frmRefit.h"
#include "classes/ui/frmSelectClassName.h"
#include "combat/ui/calcwindow.h"
#include "designs/ui/designwindows.h"
#include "races/ui/frmRace.h"
#include "ships/ui/frmDamagedShips.h"
#include "ships/ui/frmShip.h"
#include "races/ui/frmSelectRace.h"
#include "reports/ui/qtreportoutput.h"
#include "universe/habitability.h"
#include "universe/ui/frmSurveying.h"
#include "universe/ui/frmModifyWP.h"
#include "universe/ui/frmSystemData.h"
#include "universe/ui/frmTransferSys.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/frmSystem1024.h"
#include "universe/homesystem.h"
#include "universe/ui/frmOptions.h"
#include "universe/ui/frmWPChance.h"

namespace {

// What the shell reaches of the domains built on it: their windows by name and their runs.
// Filled once, before the main window is built; what is missing stays greyed.
void fillServices() {
    auto& s = vt::services();
    s.showGameWindow = vt::ui::execGameWindow;
    s.showRacePicker = [] { vt::ui::showSelectRace(); };
    s.windows["frmRace"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmRace; };
    s.windows["frmTransferSys"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmTransferSys; };
    s.windows["frmSystemData"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmSystemData; };
    s.windows["frmModifyWP"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmModifyWP; };
    s.windows["frmSurveying"] = [](const vt::OpenArgs& a) -> QWidget* {
        return new vt::ui::frmSurveying(static_cast<int32_t>(a.systemID));
    };
    s.setRaceHIValues = [](long raceID) { vt::SetRaceHIValues(static_cast<int32_t>(raceID)); };
    // The system window in its two layouts; "Use 1024 for System View" picks one.
    s.windows["frmSystem"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmSystem(a); };
    s.windows["frmSystem1024"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmSystem1024(a); };
    s.launchSystemWindow = vt::ui::LaunchSystemWindow;
    // Anyone may look at the modifiers; saving them asks for the Space Master's rights.
    s.windows["frmWPChance"] = [](const vt::OpenArgs&) -> QWidget* {
        auto* w = new vt::ui::frmWPChance;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    };
    // A new race's home system: a controlled run whose every choice goes to the choice dialog.
    s.generateHomeSystem = [] {
        vt::ui::WindowChooser chooser;
        return vt::generateHomeSystem(&chooser);
    };
    s.windows["frmDesign"] = vt::ui::makeDesignWindow;
    s.windows["frmSetOrder"] = vt::ui::makeSetOrderWindow;
    s.windows["frmHulls"] = vt::ui::makeHullsWindow;
    s.windows["frmMaint"] = vt::ui::makeMaintWindow;
    s.windows["frmAltMap"] = vt::ui::frmAltMap::make;
    s.openGalacticMap = vt::ui::frmAltMap::OpenGGM;
    s.windows["frmFleets"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmFleets(a); };
    // Fleet movement: the impulse, the movement window and the interaction report.
    s.nextImpulse = vt::ui::nextImpulseCommand;
    s.windows["frmFleetMove"] = vt::ui::makeFleetMoveWindow;
    s.windows["frmCompareFleets"] = vt::ui::makeCompareFleetsWindow;
    s.centreMap = [](long systemID) {
        if (auto* map = vt::ui::frmAltMap::loaded()) map->CentreMap(static_cast<int32_t>(systemID));
    };
    s.windows["frmShip"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmShip(a); };
    s.windows["frmDamagedShips"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmDamagedShips; };
    // Ship classes: the class window (on a handed-over class), the fast order of battle, the
    // refit cost table (for the default race) and the class name picker (modal).
    s.windows["frmClass"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmClass(a); };
    s.windows["frmCreateOB"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmCreateOB; };
    s.windows["frmRefit"] = vt::ui::makeRefitWindow;
    s.windows["frmSelectClassName"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmSelectClassName; };
    s.pickClassName = []() -> std::optional<std::pair<long, std::string>> {
        auto c = vt::ui::pickClassName();
        if (!c) return std::nullopt;
        return std::pair<long, std::string>(c->raceID, c->name);
    };
    // The rules calculators of the "Combat Results" and "Calculations" menus.
    vt::ui::installCombatWindows();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    QApplication::setApplicationVersion("7.0.0");
    vt::ui::applyProgramStyle();
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;
    // The working folder is the installation folder.
    vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    fillServices();
    vt::reports::ui::installReportOutput();
    vt::ui::installKeyDispatcher();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    vt::ctx().dialogs = nullptr;
    return rc;
}
