#pragma once
// The system window's editing actions, each one call for a button: they ask, get the right the
// command needs, open the command's dialog where it has one, build the command and run it. Each
// returns true when it changed the database, so the window shows the system (or the belt) again.
#include <QString>
#include <functional>
#include <optional>

#include "core/access.h"
#include "row/ids.h"
#include "universe/systemedit.h"

class QWidget;

namespace vt::ui {

// What a button of the planet or moon dialog did.
struct EditResult {
    bool close = false;  // the dialog closes (written, or nothing left to write)
    bool written = false;
    EditField focus = EditField::None;
};

// "Ast Colony" on the chosen asteroid belt for the acting race. `askCounts` shows the Asteroid
// Colonies dialog (nullopt: closed without an answer); none opens the dialog itself.
bool createAsteroidColoniesInteractive(QWidget* parent, const RaceAccess& access, RaceId raceID, PlanetId beltID,
                                       const std::function<std::optional<AstColonyCounts>()>& askCounts = {});
// "Depopulate".
bool depopulateSystemInteractive(QWidget* parent, SystemId systemID);
// The second press of a window's two-step "Rename": saves the race's name typed in its own box
// after the checks, asking whether the bodies take names after it. False when refused.
bool saveSystemNameInteractive(QWidget* parent, const RaceAccess& access, RaceId raceID, SystemId systemID,
                               const QString& newName);
// "Delete Sys". After true the system is gone: the window refills its list.
bool deleteSystemInteractive(QWidget* parent, SystemId systemID);
// "Edit Planet", "Edit Moon" and "Add Moon" (the planet that gets the moon).
bool editPlanetInteractive(QWidget* parent, PlanetId planetID);
bool editMoonInteractive(QWidget* parent, MoonId moonID);
bool addMoonInteractive(QWidget* parent, PlanetId planetID);

// Save Planet of the population panel: the name cut to its length, the entries checked, the
// Space Master asked where the slots change, the IU questions of a panel without IU boxes.
PopulationSave savePopulationInteractive(const RaceAccess& access, RaceId viewer, BodyKey body, PopulationEntry e);
// A growth switch clicked: the Space Master's right asked. False when refused or the body is gone.
bool setGrowthSwitchInteractive(BodyKey body, int slot, bool on);

// The right to open the planet and moon dialogs: the Space Master's access, or none after the
// message.
RaceAccess modifyPlanetsAccess();
// The planet and moon dialogs' buttons with the access they opened with.
EditResult savePlanetInteractive(const RaceAccess& referee, PlanetId planetID, const PlanetEntry& e);
EditResult deletePlanetInteractive(const RaceAccess& referee, PlanetId planetID);
EditResult addMoonInteractive(const RaceAccess& referee, PlanetId planetID, const MoonEntry& e);
EditResult saveMoonInteractive(const RaceAccess& referee, MoonId moonID, const MoonEntry& e);
EditResult deleteMoonInteractive(const RaceAccess& referee, MoonId moonID);

}  // namespace vt::ui
