#pragma once
// Number and name boxes of the windows. A number box carries its field (core/numberbox.h), so it is
// read with the range its message names, and the button that stores what it holds; a name box
// keeps the length of its column. Both are marked on the box, so the checks that walk every
// window find them.
#include <optional>
#include <string>

#include "core/numberbox.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace vt::ui {

// Marks `box` as a number box of `field`, stored by `commit` (nullptr: read when it changes or is
// left, or by a calculation that stores nothing).
void numberBox(QLineEdit* box, const NumberField& field, QAbstractButton* commit = nullptr);
// A number box whose value `commit` does not store itself but a figure worked out from it (a fund
// from a desired loadout): read and refused as any number box.
void figureBox(QLineEdit* box, const NumberField& field, QAbstractButton* commit);
bool feedsFigure(const QLineEdit* box);
// The field `box` was marked with, if any.
std::optional<NumberField> numberFieldOf(const QLineEdit* box);
QAbstractButton* commitOf(const QLineEdit* box);

// The value of a marked number box; when refused, its range message, the box shows again what
// it showed before the typing (what is stored), and the focus goes to the box with it selected.
std::optional<double> boxNumber(QLineEdit* box);
// The marked number boxes of `window` the user typed into show again what they showed before
// (a refused store wrote nothing); true when one did.
bool showStoredBoxes(QWidget* window);
// What the marked number boxes of `window` show is stored now (a store went through).
void keepShownBoxes(QWidget* window);
// The value without any message (for totals recalculated while typing); nothing when refused.
std::optional<double> boxNumberQuietly(const QLineEdit* box);

// A name box holds at most `limit` characters (what its column keeps).
void nameBox(QLineEdit* box, int limit);

// Asks for a number in an input window and reads the answer as a box: nothing when cancelled, or
// when refused (after the range message).
std::optional<double> askNumber(const std::string& prompt, const std::string& title, const NumberField& f);
// Asks for a name in an input window, held to `limit` characters (core/namelength): nothing when
// cancelled (an empty answer is the caller's to refuse).
std::optional<std::string> askName(const std::string& prompt, const std::string& title, const std::string& thing, int limit);
// As askName, the answer put into `name`: false when cancelled or when nothing was typed (an
// empty name makes or renames nothing).
bool askNameInto(std::string& name, const std::string& prompt, const std::string& title, const std::string& thing, int limit);

}  // namespace vt::ui
