#include "games/ui/install.h"

#include "core/services.h"
#include "games/ui/frmGame.h"

namespace vt::ui {

void installGameWindows() { services().showGameWindow = execGameWindow; }

}  // namespace vt::ui
