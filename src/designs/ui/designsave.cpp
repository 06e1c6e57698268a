#include "designs/ui/designsave.h"

#include "core/action.h"
#include "core/dialogs.h"
#include "core/namelength.h"
#include "core/ui/runcommand.h"

namespace vt::ui {

bool runSaveDesign(SaveDesign& cmd) {
    keepNameLength(cmd.design.name, kMaxDesignName, "design");
    // Whether it may run as far as the questions go: the answer to the classes' is still to come.
    SaveDesign asked = cmd;
    asked.updateClasses = true;
    const bool may = mayRun(asked);
    cmd.elsewhere = asked.elsewhere;
    if (!may) return false;
    SaveQuestions q;
    if (!runAction("cmdUpdate", [&] { q = saveQuestions(cmd.design); })) return false;
    for (const std::string& w : q.warnings) dialogs().message(w);
    if (q.updateClasses) {
        if (!dialogs().yesNo(*q.updateClasses)) return false;
        cmd.updateClasses = true;
        cmd.updateShips = dialogs().yesNo(*q.updateShips);
    }
    if (!runShown(cmd)) return false;
    if (!cmd.mismatch.empty()) dialogs().message(cmd.mismatch, kMismatchTitle);
    return true;
}

}  // namespace vt::ui
