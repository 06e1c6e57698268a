#include "maps/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "maps/ui/frmAltMap.h"
#include "maps/ui/frmMap.h"
#include "maps/ui/frmSystemMap.h"

namespace vt::ui {

void installMapWindows() {
    auto& s = services();
    s.windows[win::frmAltMap] = frmAltMap::make;
    s.windows[win::frmMap] = frmMap::make;
    s.windows[win::frmSystemMap] = frmSystemMap::make;
    s.openGalacticMap = frmAltMap::OpenGGM;
    s.centreMap = [](long systemID) {
        if (auto* map = frmAltMap::loaded()) map->CentreMap(static_cast<int32_t>(systemID));
    };
    s.centreSystemMap = [](long systemID, bool raise) {
        auto* map = frmMap::loaded();
        if (!map) return;
        map->CentreOnSystemID(static_cast<int32_t>(systemID));
        if (raise) {
            map->raise();
            map->activateWindow();
        }
    };
}

}  // namespace vt::ui
