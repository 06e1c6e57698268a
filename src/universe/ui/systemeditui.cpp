#include "universe/ui/systemeditui.h"

#include <optional>
#include <string>

#include "core/action.h"
#include "core/context.h"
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

bool depopulateSystemInteractive(QWidget*, int32_t systemID) { return DepopulateSystem(SystemId(systemID)); }

bool saveSystemNameInteractive(QWidget*, int32_t systemID, const QString& newName) {
    return RenameSystem(SystemId(systemID), newName.toStdString());
}

bool deleteSystemInteractive(QWidget*, int32_t systemID) { return DeleteSystem(SystemId(systemID)); }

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
