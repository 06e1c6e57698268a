#pragma once
// The main window's menu bar: eight top menus, four sub-menus under "Empires" and every entry
// with its caption, shortcut, objectName and guard. Entries open windows that the other parts of
// the program install here; an entry whose window (or run) is not installed yet stays greyed.
// The hot keys run the same entries through runMenuEntry().
#include <QString>
#include <QStringList>
#include <functional>

#include "core/menuguards.h"

class QMainWindow;
class QWidget;

namespace vt::ui {

// Builds the whole menu tree on `mdi` (called once by the main window).
void buildMainMenu(QMainWindow* mdi);

// A part of the program makes its window reachable: `make` builds the window (which calls
// formLoad, and usually sets WA_DeleteOnClose) and returns it unshown; the menu shows it, once
// per name. Modal entries run a QDialog with exec(). Installing enables the entries that open that window; an empty `make`
// takes it away again.
void installWindow(const QString& formName, std::function<QWidget*()> make);
bool windowInstalled(const QString& formName);
// Opens an installed window as a menu entry does (brought to the front when already open);
// nullptr when not installed.
QWidget* openWindow(const QString& formName, bool modal = false);

// Runs other parts provide, by name, with one argument where they take one:
// "EndTurn", "NextImpulse", "LaunchSystemWindow", "OpenGGM", "ReplenishMagazines" (race),
// "SetRaceHIValues" (race), "DisplayRaceEconomics", "RefreshMap" (0). An empty `run` takes it away.
void installRun(const QString& name, std::function<void(long)> run);
bool runInstalled(const QString& name);
// Calls an installed run; nothing when it is not installed.
void callRun(const QString& name, long arg = 0);

// Runs a menu entry by its objectName exactly as when chosen; false when there is no such entry
// or it is greyed (its window or run is not installed).
bool runMenuEntry(const QString& name);
// Whether the entry can be chosen now.
bool menuEntryAvailable(const QString& name);
// Greys or enables every entry by what is installed (done again whenever a menu opens).
void updateMenuAvailability();

// Commands the hot keys share with the menu, in the variants they need. Each runs its guard
// first and is meant to be called inside an action.
// The order-of-battle tree window of `kind` (TreeKind), refusing with `refusal` without a race.
void openTreeWindow(int kind, const char* refusal);
// The old map from the default race's home system, under `loadingCaption`; with
// `habitability` the race's habitability values are loaded first.
void openOldMap(const char* loadingCaption, bool habitability);
// The unit design window; `newDesign` starts it without a design (nOpenDesignID = 0).
void openDesignWindow(bool newDesign);
// Opens `formName` behind `guard`, showing `loadingCaption` (when given) until it is open.
void openGuarded(const QString& formName, const Guard& guard, const char* loadingCaption = nullptr,
                 bool modal = false);

// The objectNames of every entry, in menu order (for checks that walk the whole tree).
QStringList menuEntryNames();

}  // namespace vt::ui
