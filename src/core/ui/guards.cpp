#include "core/ui/guards.h"

#include "core/action.h"

namespace vt {

std::optional<RaceAccess> guardAccess(const Guard& g) {
    GuardOutcome o = decideGuard(g);
    if (!o.access) dialogs().message(o.refusal ? o.refusal : "");
    return o.access;
}

}  // namespace vt
