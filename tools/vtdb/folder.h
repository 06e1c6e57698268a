#pragma once
// What every vtdb command reads of the folder it is given: its settings (the folder's veltrane.ini,
// else the current folder's), each refused value told on standard error once.
#include <filesystem>

#include "core/installsettings.h"

namespace vt::tools {

InstallSettings folderSettings(const std::filesystem::path& dir);
// The same for an ini file named outright.
InstallSettings loadSettings(const std::filesystem::path& ini);

}  // namespace vt::tools
