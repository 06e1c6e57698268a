#pragma once
// What every window gets when it first shows, whoever made it: mnemonics on its buttons, its
// figure boxes showing their figures whole (core/ui/figurefit.h), and a
// size taken from its layout that fits the screen's available area, with scroll bars where the
// content needs more room than the screen has.
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QWidget;

namespace vt::ui {

// The character after a single '&' (upper case), or a null QChar.
QChar mnemonicOf(const QString& text);

// The text with a mnemonic: kept when it has one; otherwise the first letter of a word, then any
// letter or digit, not in `used`. The chosen character goes into `used`.
QString withMnemonic(const QString& text, QSet<QChar>& used);

// Gives every push button of the window without a mnemonic one of its own.
void addMnemonics(QWidget* window);
// Shares the letters out again after captions changed; a prepared window does it by itself before
// a changed caption is next painted.
void settleMnemonics(QWidget* window);
// Keeps the mnemonic of a label, tick box or frame title where its form put it, as a button's
// stays, for the letters the referee's guide names: a button without one may not take it.
inline constexpr const char* kLetterKept = "vtLetterKept";
inline void keepLetter(QWidget* w) { w->setProperty(kLetterKept, true); }
// Changes a button's caption and keeps it a mnemonic: its letter where the new caption has it,
// else one no other control of its window holds.
void setCaption(QAbstractButton* button, const QString& text);

// Gives every entry of these actions' menus (and their sub-menus) without a mnemonic one of its
// own within its menu.
void addMenuMnemonics(const QList<QAction*>& actions);

// Sizes the window from its layout within `available` (a screen's available geometry): content
// larger than that scrolls. Keeps the window's frame inside `available`.
void fitToScreen(QWidget* window, const QRect& available);
// Moves the window so that its whole frame lies within `available` (its size kept).
void keepOnScreen(QWidget* window, const QRect& available);

// Enables a control when it can act; when it cannot, greys it with a tooltip saying why. The
// control's own tooltip comes back once it is usable again.
void setUsable(QWidget* control, bool usable, const QString& whyNot);

// For a control greyed from many places: whenever it is greyed its tooltip says `why()` (when that
// is not empty, else the tooltip is left as it is); its own tooltip comes back once it is usable.
void explainGreyed(QWidget* control, std::function<QString()> why);
// Asks every reason of the window's greyed controls again (after a change that greys several).
void refreshGreyedReasons(QWidget* window);

// Frames that open in one place of a window: showing one hides the others, so the window never
// has to hold them all, and their buttons may share mnemonics.
void oneFrameAtATime(const QList<QWidget*>& frames);

// Lets the contents of a frame scroll within it (a long list of tick boxes), so that the window
// around it fits a small screen with its commands in view.
void scrollWithin(QWidget* frame, int leastHeight);

// Keeps a figure box wide enough for `widest` (the widest figure it shows) at its font.
void roomForFigure(QLineEdit* box, const QString& widest);

// The two above, once per window, with the available area of the window's screen.
void prepareWindow(QWidget* window);

}  // namespace vt::ui
