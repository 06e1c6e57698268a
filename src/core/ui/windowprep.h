#pragma once
// What every window gets when it first shows, whoever made it: mnemonics on its buttons, and a
// size taken from its layout that fits the screen's available area, with scroll bars where the
// content needs more room than the screen has.
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace vt::ui {

// The character after a single '&' (upper case), or a null QChar.
QChar mnemonicOf(const QString& text);

// The text with a mnemonic: kept when it has one; otherwise the first letter of a word, then any
// letter or digit, not in `used`. The chosen character goes into `used`.
QString withMnemonic(const QString& text, QSet<QChar>& used);

// Gives every push button of the window without a mnemonic one of its own.
void addMnemonics(QWidget* window);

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

// The two above, once per window, with the available area of the window's screen.
void prepareWindow(QWidget* window);

}  // namespace vt::ui
