#pragma once
// The movement windows and the impulse as the fleets install them (ui/install.cpp).
#include "core/services.h"

class QWidget;

namespace vt::ui {

QWidget* makeFleetMoveWindow(const OpenArgs& args);
QWidget* makeCompareFleetsWindow(const OpenArgs& args);

// "Next Move Impulse": the checks, the password outside Space Master mode and the question, the
// impulse as one command, its notes, then the interaction window (refreshed when
// open, opened when the report asks for it), the movement window, the caption and the galactic map.
// True when the impulse was played.
bool nextImpulseCommand();

}  // namespace vt::ui
