#pragma once
// Characters the user may not type into a window's boxes (the apostrophe, which stored names and
// notes never hold). One filter for the whole program sees the keys; a window only marks what it
// keeps them out of.
#include <QString>

class QWidget;

namespace vt::ui {

// Keeps the typed `chars` out of `scope` and every box inside it (a window, or one box).
void blockTyped(QWidget* scope, const QString& chars = QStringLiteral("'"));

}  // namespace vt::ui
