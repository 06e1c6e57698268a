#include "universe/ui/systemeditui.h"

#include <optional>
#include <string>

#include "core/access.h"
#include "core/action.h"
#include "core/context.h"
#include "core/ui/runcommand.h"
#include "universe/systemedit.h"
#include "universe/ui/frmAstColonies.h"
#include "universe/ui/frmMoon.h"
#include "universe/ui/frmPlanet.h"

namespace vt::ui {

bool createAsteroidColoniesInteractive(QWidget* parent, int32_t beltID) {
    return CreateAsteroidColonies(beltID, [parent]() -> std::optional<AstColonyCounts> {
        frmAstColonies dlg(parent);
        dlg.exec();
        return dlg.counts();
    });
}

bool depopulateSystemInteractive(QWidget*, SystemId systemID) {
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kNotClearedDepopulate);
        return false;
    }
    DepopulateSystem depop{referee, systemID};
    if (!dialogs().yesNo(kDepopulateQuestion1, kDepopulateTitle1) || !dialogs().yesNo(kDepopulateQuestion2, kDepopulateTitle2))
        return false;
    return runShown(depop);
}

bool saveSystemNameInteractive(QWidget*, int32_t systemID, const QString& newName) {
    return RenameSystem(SystemId(systemID), newName.toStdString());
}

bool deleteSystemInteractive(QWidget*, SystemId systemID) {
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kNotClearedDeleteSystem);
        return false;
    }
    DeleteSystem del{referee, systemID};
    if (!mayRun(del)) return false;
    if (!dialogs().yesNo(kDeleteSystemQuestion1) || !dialogs().yesNo(kDeleteSystemQuestion2)) return false;
    return runShown(del);
}

bool editPlanetInteractive(QWidget* parent, int32_t planetID) {
    if (!MayModifyPlanets()) return false;
    frmPlanet dlg(planetID, parent);
    dlg.exec();
    return dlg.changed();
}

bool editMoonInteractive(QWidget* parent, int32_t moonID) {
    if (!MayModifyPlanets()) return false;
    frmMoon dlg(frmMoon::Purpose::Edit, moonID, parent);
    dlg.exec();
    return dlg.changed();
}

bool addMoonInteractive(QWidget* parent, int32_t planetID) {
    if (!MayModifyPlanets()) return false;
    frmMoon dlg(frmMoon::Purpose::Add, planetID, parent);
    dlg.exec();
    return dlg.changed();
}

}  // namespace vt::ui
