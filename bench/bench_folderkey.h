#pragma once
// The database key of the installation in `folder` (a campaign folder holds its own).
#include <filesystem>
#include <string>

#include "core/installsettings.h"

inline std::string folderKey(const std::filesystem::path& folder) {
    return vt::InstallSettings::load((folder / vt::InstallSettings::kFileName).string()).databasePassword;
}
