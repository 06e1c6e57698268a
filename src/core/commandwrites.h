#pragma once
// Windows store game rows through commands only. The actions that stored game rows outside any
// command are noted here by name, so a walk over the windows can find a writer called directly.
#include <string>
#include <vector>

namespace vt {

std::vector<std::string> actionsWritingOutsideCommands();
void clearActionsWritingOutsideCommands();
// How many times a listed command has been tried (checked or run), for a walk over the windows
// that must reach every control that writes.
long long commandsTried();

// A window's own settings (its size and colours, the sides and report options it showed last) are
// no race's rows and need no right: they are stored inside this scope, which keeps them off the
// list above.
class WindowSettingWrite {
public:
    WindowSettingWrite();
    ~WindowSettingWrite();
    WindowSettingWrite(const WindowSettingWrite&) = delete;
    WindowSettingWrite& operator=(const WindowSettingWrite&) = delete;

private:
    long long rowsAtStart_ = 0;
};

}  // namespace vt
