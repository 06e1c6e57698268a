#pragma once
// The main window's menu bar: eight top menus, four sub-menus under "Empires" and every entry
// with its caption, shortcut, objectName and guard. Entries open windows that the other parts of
// the program install here; an entry whose window (or run) is not installed yet stays greyed.
// The hot keys run the same entries through runMenuEntry().
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include <type_traits>

#include "core/menuguards.h"
#include "core/services.h"
#include "row/ids.h"

class QMainWindow;
class QWidget;

namespace vt::ui {

// Builds the whole menu tree on `mdi` (called once by the main window).
void buildMainMenu(QMainWindow* mdi);

// A part of the program makes its window reachable (into services().windows): `make` builds the
// window for what it is opened on (it calls formLoad) and returns it unshown; the menu shows it,
// once per name, and deletes it when it closes. Modal entries run a QDialog with exec().
// Installing enables the entries that open that window; an empty `make` takes it away again.
void installWindow(const QString& formName, WindowMaker make);
// The same for a window that is opened on nothing.
template <class F>
    requires std::is_invocable_r_v<QWidget*, F>
void installWindow(const QString& formName, F make) {
    installWindow(formName, WindowMaker([make = std::move(make)](const OpenArgs&) { return make(); }));
}
bool windowInstalled(const QString& formName);
// Opens an installed window on `args` as a menu entry does (brought to the front when already
// open, in which case `args` are not read); nullptr when not installed or when modal.
QWidget* openWindow(const QString& formName, const OpenArgs& args = {}, bool modal = false);

// Runs a menu entry by its objectName exactly as when chosen; false when there is no such entry
// or it is greyed (its window or run is not installed). A hot key passes what its window shows
// as `args`; the menu passes nothing.
bool runMenuEntry(const QString& name, const OpenArgs& args = {});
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
// The unit design window on `designID` (0: a new design).
void openDesignWindow(ShipDesignId designID);
// Opens `formName` on `args` behind `guard`, showing `loadingCaption` (when given) until it is open.
void openGuarded(const QString& formName, const Guard& guard, const char* loadingCaption = nullptr,
                 bool modal = false, const OpenArgs& args = {});

// "Win95 Calculator" on a machine where no calculator can be started.
inline const char* kCalculatorUnavailable = "Calculator Is Unavailable At This Time";

// The objectNames of every entry, in menu order (for checks that walk the whole tree).
QStringList menuEntryNames();

// The entries that open a window: the entry's objectName, its caption as shown and the window.
struct MenuWindowEntry {
    QString name, caption, form;
};
std::vector<MenuWindowEntry> menuWindowEntries();

}  // namespace vt::ui
