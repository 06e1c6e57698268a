#include "fleets/ui/movewindows.h"

#include "core/action.h"
#include "core/access.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/ui/runcommand.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/ui/windowregistry.h"
#include "fleets/impulse.h"
#include "fleets/ui/frmCompareFleets.h"
#include "fleets/ui/frmFleetMove.h"

namespace vt::ui {

QWidget* makeFleetMoveWindow(const OpenArgs& args) { return new frmFleetMove(args); }
QWidget* makeCompareFleetsWindow(const OpenArgs&) { return new frmCompareFleets; }

bool nextImpulseCommand() {
    std::optional<std::string> refusal;
    if (!runAction("NextImpulse", [&] { refusal = fleets::impulseRefusal(); })) return false;
    if (refusal) {
        dialogs().message(*refusal);
        return false;
    }
    // The password outside Space Master mode, which stays as it was.
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee.spaceMaster()) {
        dialogs().message(fleets::kNoMovePermission);
        return false;
    }
    if (!dialogs().yesNo(fleets::kAskEndImpulse)) return false;
    const int before = game().nGameImpulse;
    fleets::PlayImpulse play{referee};
    if (!runShown(play)) {
        game().nGameImpulse = before;
        return false;
    }
    const fleets::ImpulseResult& r = play.result;
    for (const std::string& n : r.notes) dialogs().message(n);
    if (!r.played) return false;
    if (auto* open = qobject_cast<frmCompareFleets*>(findForm(win::frmCompareFleets))) open->DisplayFleetInfo();
    else if (r.showInteractions) showSingle(win::frmCompareFleets, [] { return new frmCompareFleets; });
    if (auto* moves = qobject_cast<frmFleetMove*>(findForm(win::frmFleetMove))) moves->UpdateFleetMoves();
    SetMDICaption();
    return true;
}

}  // namespace vt::ui
