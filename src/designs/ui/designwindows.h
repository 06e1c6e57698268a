#pragma once
// The design windows as the services registry opens them: each built for what the caller hands
// over, deleted when closed.
#include <QWidget>

#include "core/services.h"

namespace vt::ui {

// "Unit Design" for the default race on `args.designID` (-1 new, 0 the first design, else that one).
QWidget* makeDesignWindow(const OpenArgs& args);
// The component order window for `args.raceID` (the default race when 0) on `args.designID`.
QWidget* makeSetOrderWindow(const OpenArgs& args);
// "Hull Types" and "Maintenance Costs".
QWidget* makeHullsWindow(const OpenArgs& args);
QWidget* makeMaintWindow(const OpenArgs& args);

}  // namespace vt::ui
