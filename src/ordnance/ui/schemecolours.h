#pragma once
// The combat windows' two looks painted on a window: its own background and each control by the
// first two letters of its name, as the shared colour rules of `ordnance/colours` give them.
#include <cstdint>

class QWidget;

namespace vt::ui {

// `window` is searched for named controls; `background` (the window itself when null) takes the
// window's own colour.
void applyInterfaceColours(QWidget* window, int32_t scheme, QWidget* background = nullptr);

}  // namespace vt::ui
