#include "core/services.h"

namespace vt {

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

}  // namespace vt
