#pragma once
// The shell's commands, as the main menu and the hot keys call them. Each runs as one action
// (errors roll back and show the standard error box).
#include <QString>
#include <functional>

#include "core/switches.h"

class QWidget;

namespace vt::ui {

// The main window, or nullptr before it is built.
QWidget* mainWindow();

// "Spacemaster On" / "Spacemaster Off".
void spacemasterOn();
void spacemasterOff();

// "Select Default Race": opens the race picker (services().showRacePicker). Until it is
// installed, the menu entry and hot key are disabled.
bool racePickerAvailable();
void selectDefaultRace();

// The game window "Game Details" (services().showGameWindow), shown modally by start-up, by
// ReopenDatabase and by "Game Info". Without it start-up goes on.
bool gameWindowAvailable();
void showGameWindow();

// Former setters of the two services above, kept until their callers fill services() directly.
void setRacePickerOpener(std::function<void()> open);
void setGameWindowOpener(std::function<void()> showModal);

// "Select Database" and "Compact Database".
void selectDatabase();
void compactDatabase();
// Repeats the database part of start-up after another game database was chosen.
void ReopenDatabase();
// The answer to a game file another program replaced or changed under the open game: every
// window closes, the game is opened again from the file as it is now, or closed when it cannot
// be, and the user is told what happened, that nothing was written to it, and which it was.
void reopenChangedGame();

// "Information", "About".
void showInformation();
void showAbout();

// "Exit": asks "Are you sure you want to quit?" and closes the main window on Yes.
void exitProgram();

// The four switch entries: flips the switch and its tick (closing the system window first for
// Use1024 and AllSensors).
void flipSwitchCommand(SwitchKind k);
// Sets the ticks of mnu1024, mnuSound, mnuMusic and mnuSensors from the switches.
void syncSwitchTicks();
// The menu entry (QAction objectName) of a switch.
QString switchActionName(SwitchKind k);

// The main caption.
void SetMDICaption();
void setLoadingCaption(const QString& text);

// Restores the main window's menu colours (scheme 1) unless they already show.
void restoreMenuColours();

}  // namespace vt::ui
