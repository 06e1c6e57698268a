#pragma once
// A short line at the foot of a window saying what a command has just stored, so that a save is
// never silent. It lies over the window's foot (the layout keeps its size) and goes after a few
// seconds or at the window's next confirmation.
#include <QString>

class QWidget;

namespace vt::ui {

void confirmStored(QWidget* window, const QString& text);
// What the window's line says now; empty when it shows none.
QString storedConfirmation(const QWidget* window);

}  // namespace vt::ui
