#include "economy/ui/toolwindows.h"

#include "core/services.h"
#include "core/state.h"
#include "core/windowids.h"
#include "economy/ui/frmAvailColony.h"
#include "economy/ui/frmColonizationCost.h"
#include "economy/ui/frmFundTransfer.h"
#include "economy/ui/frmJRill.h"
#include "economy/ui/frmMachine.h"
#include "economy/ui/frmNPRSpend.h"
#include "economy/ui/frmPCF.h"
#include "economy/ui/frmPopChance.h"

namespace vt::ui {

void installEconomyToolWindows() {
    auto& s = services();
    s.windows[win::frmFundTransfer] = [](const OpenArgs&) -> QWidget* { return new frmFundTransfer; };
    s.windows[win::frmJRill] = [](const OpenArgs&) -> QWidget* { return new frmJRill; };
    s.windows[win::frmMachine] = [](const OpenArgs&) -> QWidget* { return new frmMachine; };
    s.windows[win::frmPCF] = [](const OpenArgs&) -> QWidget* { return new frmPCF; };
    s.windows[win::frmAvailColony] = [](const OpenArgs&) -> QWidget* { return new frmAvailColony; };
    s.windows[win::frmColonizationCost] = [](const OpenArgs&) -> QWidget* { return new frmColonizationCost; };
    s.windows[win::frmPopChance] = [](const OpenArgs&) -> QWidget* { return new frmPopChance; };
    // Opened by the economics window for its race and the money it has to spend.
    s.windows[win::frmNPRSpend] = [](const OpenArgs&) -> QWidget* {
        return new frmNPRSpend(windowValues().nEconomicsRaceID, windowValues().nNPRSpendFunds);
    };
    s.refreshNPRSpend = [] { followNPRSpend(windowValues().nEconomicsRaceID, windowValues().nNPRSpendFunds); };
}

}  // namespace vt::ui
