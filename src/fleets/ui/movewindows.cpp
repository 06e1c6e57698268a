#include "fleets/ui/movewindows.h"

#include "core/action.h"
#include "core/state.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/ui/windowregistry.h"
#include "fleets/impulse.h"
#include "fleets/ui/frmCompareFleets.h"
#include "fleets/ui/frmFleetMove.h"

namespace vt::ui {

QWidget* makeFleetMoveWindow(const OpenArgs& args) { return new frmFleetMove(args); }
QWidget* makeCompareFleetsWindow(const OpenArgs&) { return new frmCompareFleets; }

void nextImpulseCommand() {
    const int before = game().nGameImpulse;
    fleets::ImpulseResult r;
    if (!runAction("NextImpulse", [&] { r = fleets::NextImpulse(); })) {
        game().nGameImpulse = before;
        return;
    }
    if (!r.played) return;
    if (auto* open = qobject_cast<frmCompareFleets*>(findForm(win::frmCompareFleets))) open->DisplayFleetInfo();
    else if (r.showInteractions) showSingle(win::frmCompareFleets, [] { return new frmCompareFleets; });
    if (auto* moves = qobject_cast<frmFleetMove*>(findForm(win::frmFleetMove))) moves->UpdateFleetMoves();
    SetMDICaption();
}

}  // namespace vt::ui
