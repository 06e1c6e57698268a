#pragma once
// A figure wider than the box that shows it is shown whole: with its sign and as many leading
// digits as the box has room for, as a power of ten. A line edit shows the end of a text too long
// for it, so a large debt read "55432592293888.00", its sign and leading digits cut off. Kept to
// boxes that show a figure (read-only or greyed): a box being typed into is the typist's.
#include <QString>

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace vt::ui {

// `whole` as it fits `room` pixels at `metrics`: itself when it fits or is no figure; else the
// figure as a power of ten with the most significant digits that fit (at least one).
QString fittedFigure(const QString& whole, const QFontMetrics& metrics, int room);

// Keeps every figure box of `window` (read-only or greyed line edits) showing its figure whole as
// its text or its size changes (prepareWindow calls it for every window).
void fitFigures(QWidget* window);
// What a fitted box was given to show, whole (its text when it was not fitted).
QString wholeFigure(const QLineEdit* box);

}  // namespace vt::ui
