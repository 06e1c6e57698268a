#include "maps/ui/install.h"

#include "core/services.h"
#include "core/ui/windowregistry.h"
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
    s.centreMap = [](SystemId systemID) {
        if (auto* map = frmAltMap::loaded()) map->CentreMap(systemID);
    };
    s.centreSystemMap = [](SystemId systemID, bool raise) {
        auto* map = frmMap::loaded();
        if (!map) return;
        map->CentreOnSystemID(systemID);
        if (raise) bringForward(map);
    };
}

}  // namespace vt::ui
