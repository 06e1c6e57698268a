#pragma once
// A short line at the foot of a window saying what a command has just stored, so that a save is
// never silent. It lies over the window's foot (the layout keeps its size) and goes after a few
// seconds or at the window's next confirmation.
#include <QString>

class QWidget;

namespace vt::ui {

void confirmStored(QWidget* window, const QString& text);
// The strip at the window's foot the line takes, kept free by its layout from the start (every
// window is given it as it is prepared), so the line appearing moves no button.
void reserveFootRoom(QWidget* window);
// What the window's line says now; empty when it shows none.
QString storedConfirmation(const QWidget* window);

}  // namespace vt::ui
