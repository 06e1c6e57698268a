#pragma once
// The registry of loaded windows by name. Every window of the program calls formLoad() when it is
// built (it registers and takes its remembered position) and formUnload() when it closes (it
// stores its position and leaves the registry). Each name exists at most once at a time.
#include <QList>
#include <QMargins>
#include <QString>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "core/changes.h"

class QObject;
class QWidget;

namespace vt::ui {

// Registers `w` under its objectName and, when `restorePosition`, moves it to its remembered
// position for the current game or centres it on the screen; otherwise it is centred.
void formLoad(QWidget* w, bool restorePosition = true);
// Stores the position of `w` (unless `savePosition` is false) and removes it from the registry.
// Called from the window's close handler once the close is accepted.
void formUnload(QWidget* w, bool savePosition = true);
// The same, raising the failure of the position's save (a VtError) instead of showing it: for a
// caller that stored something more before, which tells what was saved and what was not.
void formUnloadRaising(QWidget* w);

// Loaded windows in the order they were loaded (the main window first).
QList<QWidget*> loadedForms();
// The loaded window of exactly that name (case included), or nullptr.
QWidget* findForm(const QString& name);
bool CheckForForm(const QString& name);
// Closes every loaded window of exactly that name.
void UnloadFormByName(const QString& name);
// Closes one loaded window; true when it went.
bool unloadForm(QWidget* w);

// Shows the window of that name when it is loaded (raised and activated), else builds it with
// `make` (which must call formLoad) and shows it modelessly.
QWidget* showSingle(const QString& name, const std::function<QWidget*()>& make);
// Brings an open window to the front: shown, a minimised one back to its size, raised and active.
void bringForward(QWidget* w);

// Moves a window to its remembered position or centres it on the screen.
void placeWindow(QWidget* w);
// Whether the window was placed by placeWindow: it opens where it was last closed.
bool keepsItsPlace(const QWidget* w);
// The frame the window manager gives a window, as last seen on a framed one; nullopt until a
// window has been framed.
std::optional<QMargins> seenWindowFrame();
// Whether a window whose frame Qt gives as `frame` around its client area `client` is framed:
// the frame holds the client area and begins above or beside it. While the window manager is
// still framing it, Qt may give a frame of 1x1, or the coming frame's size at the client area's own
// corner, which read as a frame would have no title bar: the window would then be placed with its
// title bar off the screen's top.
bool framedAround(const QRect& frame, const QRect& client);
bool framedNow(const QWidget* w);

// Widens a window so that its whole caption shows on its title bar beside the title bar's
// buttons (the window manager cuts a caption longer than the window).
void fitTitle(QWidget* w);

// A window that shows records of `tables` shows them again after each committed change to them
// (core/changes.h); the listener lives as long as `owner`. It runs when control is back in the
// event loop, so never in the middle of the command that wrote (which may still use what the
// window shows), and outside any transaction: it reads in actions of its own. Changes announced
// meanwhile come to it together.
void onRecordsChanged(QObject* owner, std::vector<std::string> tables, ChangeListener listener);

// Twips per pixel used for stored positions (15, as on a 96 dpi screen).
constexpr int kTwipsPerPixel = 15;

}  // namespace vt::ui
