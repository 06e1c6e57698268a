#include "universe/homesystem.h"

#include "core/action.h"
#include "core/context.h"
#include "core/state.h"

namespace vt {

int32_t runHomeSystem(SystemGenerator& g) {
    if (!windowValues().bNewRaceHomeSystem) return 0;
    RunResult run;
    if (!runAction("cmdGenerate_Click", [&] { run = NewSystem(g); })) return 0;
    if (run.outcome != RunOutcome::Generated) return 0;
    std::string name = g.plan().Name;
    for (;;) {
        auto entered = dialogs().inputText(kEnterSystemName, {}, name);
        if (!entered) {
            bool cancelled = false;
            runAction("cmdDelete_Click", [&] { cancelled = CancelGeneratedSystem(g); });
            if (cancelled || !g.bGeneratingSystem) return 0;
            continue;
        }
        name = *entered;
        bool saved = false;
        if (!runAction("cmdSave_Click", [&] { saved = SaveGeneratedSystem(g, name); })) continue;
        if (saved) return g.nNewSystemID;
    }
}

int32_t generateHomeSystem(GenerationChooser* chooser) {
    SystemGenerator g(switches().bUse1024 ? SystemLayout::Full : SystemLayout::Small);
    g.chooser = chooser;
    return runHomeSystem(g);
}

}  // namespace vt
