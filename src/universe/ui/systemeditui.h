#pragma once
// The system window's editing commands, each one call for a button: they ask, check the right
// the command needs, open the command's dialog where it has one, and write. Each returns true
// when it changed the database, so the window shows the system (or the belt) again.
#include <QString>
#include <cstdint>

#include "row/ids.h"

class QWidget;

namespace vt::ui {

// "Ast Colony" on the chosen asteroid belt.
bool createAsteroidColoniesInteractive(QWidget* parent, int32_t beltID);
// "Depopulate".
bool depopulateSystemInteractive(QWidget* parent, SystemId systemID);
// The second press of a window's two-step "Rename": saves the name typed in its own box after
// the checks, asking whether the bodies take names after it. False when refused.
bool saveSystemNameInteractive(QWidget* parent, int32_t systemID, const QString& newName);
// "Delete Sys". After true the system is gone: the window refills its list.
bool deleteSystemInteractive(QWidget* parent, SystemId systemID);
// "Edit Planet", "Edit Moon" and "Add Moon" (the planet that gets the moon).
bool editPlanetInteractive(QWidget* parent, int32_t planetID);
bool editMoonInteractive(QWidget* parent, int32_t moonID);
bool addMoonInteractive(QWidget* parent, int32_t planetID);

}  // namespace vt::ui
